#ifndef TIDEWELLMULTITRACKINTERFACE_H
#define TIDEWELLMULTITRACKINTERFACE_H

#include <QObject>
#include <QString>

class OrvDevice;

// Model of a mixer's USB-drive multitrack recorder; for now the device link
// and the request signals that a connection carries to the mixer.
class TidewellMultitrackInterface : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit TidewellMultitrackInterface(OrvDevice *device);

signals:
    void sendCommand(uint command, uint data);
    void sendStringCommand(uint command, QString data);
    // true: transport and multitrack status; false: music player status
    void getStatus(bool transportAndMultitrack);
    void requestTransportFile(QString fileName);

private:
    OrvDevice *m_device;
};

#endif // TIDEWELLMULTITRACKINTERFACE_H
