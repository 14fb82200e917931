#ifndef TIDEWELLMUSICINTERFACE_H
#define TIDEWELLMUSICINTERFACE_H

#include <QObject>
#include <QString>

class OrvDevice;

// Model of a mixer's stereo music player; for now the device link
// and the request signals that a connection carries to the mixer.
class TidewellMusicInterface : public QObject
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, which owns it.
    explicit TidewellMusicInterface(OrvDevice *device);

signals:
    void sendCommand(uint command, uint data);
    void sendStringCommand(uint command, QString data);
    // true: transport and multitrack status; false: music player status
    void getStatus(bool transportAndMultitrack);
    void requestTransportFile(QString fileName);

private:
    OrvDevice *m_device;
};

#endif // TIDEWELLMUSICINTERFACE_H
