#ifndef TIDEWELLMULTITRACKINTERFACE_H
#define TIDEWELLMULTITRACKINTERFACE_H

#include <QByteArray>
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

    static constexpr int transportBlockBytes = 20;
    static constexpr int statusBlockBytes = 356;
    // The last transport block received; empty before the first.
    QByteArray transportBlock() const { return m_transportBlock; }
    // The last status block received; empty before the first.
    QByteArray statusBlock() const { return m_statusBlock; }
    bool isStatusValid() const { return m_statusValid; }

    // The name of the last song-list file handed over (stand-in until the
    // song lists are read).
    QString lastTransportFile() const { return m_lastTransportFile; }

public slots:
    // From the connection: the named song list was downloaded into the
    // private temporary folder. For now only remembered and signalled.
    void handleTransportFile(QString fileName);
    // From the connection: copies the 20-byte transport block during the call.
    void handleTransportMessage(void *block);
    // From the connection: copies the 356-byte status block during the call.
    void handleStatusMessage(void *block);
    // The mixer went online or offline: what it reported before no longer
    // holds. Forgets the transport and status blocks and signals both.
    void connectivityChanged();

signals:
    void transportFileReceived(QString fileName);
    void transportStateChanged();
    void statusChanged();
    void sendCommand(uint command, uint data);
    void sendStringCommand(uint command, QString data);
    // true: transport and multitrack status; false: music player status
    void getStatus(bool transportAndMultitrack);
    void requestTransportFile(QString fileName);

private:
    OrvDevice *m_device;
    QString m_lastTransportFile;
    QByteArray m_transportBlock;
    QByteArray m_statusBlock;
    bool m_statusValid = false;
};

#endif // TIDEWELLMULTITRACKINTERFACE_H
