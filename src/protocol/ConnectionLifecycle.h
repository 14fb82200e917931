#pragma once

#include "DeviceLink.h"
#include "carillo_vocabulary.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QObject>

class CarilloDevice;
class QHostAddress;
class QTimer;

// When a connection opens, closes and opens again: the socket's life, the
// watchdog over opening it and over a silent device, the delay before a
// reopen, the full or fast start of the link and its tear-down. It is the
// link's owner: the link's restarts and the tick's own phases (a device
// disconnect carried out, the parameter send phase) come here.
//
// Life cycle: closed (no socket) -> opening (openSocket, watchdog) ->
// ready (a full or fast connection starts the link) -> closed again through
// closeConnection. The protocol side restarts only through
// resetConnectionWithDelay. Owned by the connection, on its thread.
class ConnectionLifecycle : public QObject, public LinkOwner
{
    Q_OBJECT

public:
    explicit ConnectionLifecycle(CarilloDevice& connection);

    // Closes and reopens after the pending delay plus ms; at once when both
    // are 0 or a fast identify is wanted. reason is the log letter.
    void resetConnectionWithDelay(uint ms, char reason);
    void closeConnection(char reason, bool fromNotify = false);
    // Carries out the device's request to disconnect (on the tick after its
    // DISCONNECT message was acknowledged).
    void disconnectDevice(carillo_disconnect_code code);
    // Adds ms to the delay before the next reopen.
    void playDeadForMSeconds(uint ms) { delayPending += ms; }
    quint32 pendingDelay() const { return delayPending; }
    // The delay asked for by a running reconnect delay, -1 when none runs.
    int reconnectDelay() const;
    bool isWatchdogActive() const;
    // Tells the mixer object whether a state dump runs; remembered so a
    // lost connection can clear it.
    void announceSyncing(bool syncing);
    // The connection goes away: timers stopped, the link torn down and its
    // socket dropped.
    void shutDown();

    // The link's owner.
    void restartLink(uint delayMs, char reason) override;
    void resendsExhausted() override;
    void tickPhaseRun(int phase) override;

public slots:
    // Called by the connectivity manager.
    void connectToDevice();
    void disconnectFromDevice(bool fromNotify = false);
    // The user leaves the mixer (a switch to another one): what the user
    // changed while it was current goes out first. The send phase runs
    // (unless another controller locks changes: then what it holds is
    // dropped, as the lock's end never comes on this connection), the
    // operations stop at once as for a close, and the link writes the queued
    // parameter changes, one request at a time, for at most closeSendingMs;
    // then the socket closes. Nothing new is taken meanwhile. The user back
    // on this mixer (connectToDevice) reopens once the sending has ended,
    // however it ends; leaving it again before then sends what was changed
    // meanwhile too and closes as before.
    void closeAfterSending();
    // The close at quit, when the thread ends right after: the user's last
    // changes go out first as for closeAfterSending, driven here a tick of
    // tickMs at a time; then the connection ends in order (what is written
    // goes out, the mixer is told with FIN and read from until it closes
    // too), and only what is still open at the deadline is aborted. A socket
    // closed with unread data, or receiving after it closed, answers the
    // mixer with a reset.
    void closeInOrder(QDeadlineTimer deadline, int tickMs);
    // The user's last changes are still going out before a close.
    bool isSendingBeforeClose() const { return sendingBeforeClose; }
    void killPolling();
    void connectedIdentify();
    void detectedIdentify();

private:
    void fullConnection();
    void fastConnection();
    void socketDisconnected();
    void socketError(QAbstractSocket::SocketError error);
    void reopen();
    void watchdogExpired();
    void openSocket(const QHostAddress& address, quint16 port);
    // Releases the socket (deferred); peerClosed: its disconnected signal.
    void releaseSocket(bool peerClosed);
    void initializeConnection();
    void tearDownConnection();
    // Stops a live link, and the operations with it unless they were stopped
    // already (the sending before a close stops them as it begins).
    void stopLink(bool operationsStopped);
    // What a close stops besides the link.
    void stopOperations();
    // Starts the sending before a close; false when none of the user's
    // changes is left to send (the caller closes at once).
    bool beginSending();
    // Every change written is answered and none is left to write.
    bool sendingDone() const;
    // The sending before a close ends: the link stops and the socket closes,
    // and it reopens when the user came back meanwhile.
    void finishSending();
    // The sending before a close is over (done, cut off, or the connection
    // goes); true when the user came back meanwhile and wants it reopened.
    bool endSending();

    CarilloDevice& c;
    bool closing = false;
    bool fastIdentifyWanted = false;
    quint32 delayPending = 0;
    bool syncingAnnounced = false; // the mixer object was told it is syncing
    QTimer* delayTimer = nullptr;
    int askedReconnectDelay = -1; // what the running delay timer was asked to wait
    QTimer* watchdogTimer = nullptr;
    bool sendingBeforeClose = false;
    bool reopenAfterSending = false; // the user came back while sending
    QTimer* sendingTimer = nullptr;
};
