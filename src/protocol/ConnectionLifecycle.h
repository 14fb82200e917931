#pragma once

#include "DeviceLink.h"
#include "ParameterSendPhase.h"
#include "carillo_vocabulary.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QObject>

class CarilloDevice;
class CarilloMessage;
class OrvDevice;
class QHostAddress;
class QTimer;

// When a connection opens, closes and opens again: the socket's life, the
// watchdog over opening it and over a silent device, the delay before a
// reopen, the full or fast start of the link and its tear-down, and the
// sending of the user's last changes before a close. It is the link's owner:
// the link's restarts and the tick's own phases (a device disconnect carried
// out, the parameter send phase) come here.
//
// Its phase, in one variable; every handler switches on it once. A close is
// closeConnection and what calls it (disconnectFromDevice, a socket error,
// the watchdog, the device's disconnect, a reset, the quit's end); a reopen
// (connectToDevice, the delay's end, a fast identify, a reset) aborts the
// socket there is and opens a new one.
//
//   Closed    no socket; a reopen may wait on the delay timer.
//             -> Opening: a reopen.
//   Opening   the socket connects under the watchdog.
//             -> Ready: connected (full or fast connection, the link starts).
//             -> Closed: a socket error, the watchdog, a close.
//             -> Opening: a reopen.
//   Reopening as Opening, after a draining the user came back during: what
//             the user changed meanwhile is held and goes out after the
//             state dump, as a change made during the dump (at quit: once
//             the socket connects, if it does within quitReplyWaitMs).
//   Ready     the link is live. -> Draining: closeAfterSending or the quit,
//             with changes to send. -> Closing, or Closed without a socket:
//             a close. -> Opening: a reopen.
//   Draining  the operations have stopped; only the user's last changes
//             (and answers to the device) are written, one request at a
//             time, for at most closeSendingMs; changes another
//             controller's lock holds wait for its end meanwhile, and go
//             out then. -> DrainingThenReopen:
//             connectToDevice. Ended only by endDraining:
//             -> Closing (Closed without a socket): all answered, cut off,
//                refused, or a socket error (what is still held or queued
//                is given up: settleHeldChanges);
//             -> Closed: the peer gone;
//             -> Drained: superseded by a close, a reopen, the quit or the
//                connection's end.
//   DrainingThenReopen  as Draining; the user came back, so an end other
//             than Drained goes on to Reopening (the changes held are kept
//             for it, but for those another controller's lock still holds:
//             given up at the leave's end all the same). -> Draining:
//             closeAfterSending or the quit (what was changed meanwhile goes
//             out too).
//   Drained   passing, within the call that superseded a draining: the link
//             is still live with its operations stopped, so only the link
//             is stopped. -> Closing or Closed: a close. -> Opening or
//             Reopening: a reopen. -> Closed: shutDown.
//   Closing   the socket was asked to close in order. -> Closed: its
//             disconnect. -> Opening: a reopen.
//
// The protocol side restarts only through resetConnectionWithDelay. Owned by
// the connection, on its thread.
class ConnectionLifecycle : public QObject, public LinkOwner
{
    Q_OBJECT

public:
    enum class Phase { Closed, Opening, Reopening, Ready, Draining, DrainingThenReopen, Drained, Closing };

    explicit ConnectionLifecycle(CarilloDevice& connection);

    Phase phase() const { return current; }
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

    // The close at quit of closing (the connections in use first), when
    // their thread ends right after: the one quit sequence, driven here with
    // the thread's loop no longer running, every connection at once, a tick
    // of tickMs at a time. Each reopening socket first gets one shared
    // quitReplyWaitMs to connect; then:
    // - the user's last changes start going out as for closeAfterSending (a
    //   draining goes on, never to reopen), in every phase with a link, the
    //   connect sequence's hold included: once per parameter, with its last
    //   value, so that no bound cuts it off behind superseded values (what
    //   another controller's lock holds goes out once it ends, within the
    //   bound);
    // - a tick of each link, then what the devices answer is read, until
    //   every change is answered, at each connection's own bound
    //   (closeSendingMs from the start of its draining), when an answer is
    //   awaited longer than quitReplyWaitMs, or when the link gives up;
    // - each connection ends in order (what is written goes out, the mixer
    //   is told with FIN and read from until it closes too), and only what
    //   is still open after closeBoundMs is aborted. A socket closed with
    //   unread data, or receiving after it closed, answers the mixer with a
    //   reset. What could not be sent by then is said on the standard error
    //   and in the log (settleHeldChanges).
    static void closeAtQuit(const QList<ConnectionLifecycle*>& closing, int tickMs, int closeBoundMs);
    // A socket reopening for what the user changed while the last changes
    // went out, not yet connected.
    bool awaitsReopening() const;

    // How the changes the send phase holds move on.
    enum class HeldChanges {
        Turn,     // a send turn: out, unless changes are locked
        LastTurn, // the quit's: the requests not yet written come back first, so that
                  // each parameter goes once, with its last value
        GiveUp,   // nothing will send them any more (the bound of a leave or a quit
                  // ended, the connection closed): taken back, and said
        Afresh,   // a mixer object joins, or a new connection starts: the device's
                  // state wins, so they count no more; but the changes a leave still
                  // sends end as the leave's, whoever joins meanwhile (the same mixer
                  // picked again)
        Refused,  // the device refused a request of them for good: said, and the window
                  // shows what the device holds again
    };
    // The one end of a change the connection holds (another controller's
    // lock, the connect sequence, a reopen, the queue at a quit or a
    // leave): it goes out as soon as the device may take it, or, once
    // nothing can send it any more, it is given up here: the changes held
    // and the requests never written count no more (the window takes the
    // device's values at the next connect) and are said, in the log and on
    // the standard error, and at a leave in an alert. refused: the request
    // the device refused (Refused only). Only the user's changes are said:
    // what the program sets itself (the snapshot's tracking) is not.
    void settleHeldChanges(HeldChanges how, const CarilloMessage* refused = nullptr);

public slots:
    // Called by the connectivity manager.
    void connectToDevice();
    void disconnectFromDevice(bool fromNotify = false);
    // The user leaves the mixer (a switch to another one): what the user
    // changed while it was current goes out first. The send phase runs,
    // the connect sequence's hold ended (unless another controller locks
    // changes: then what it holds waits for the lock's end, as the log
    // says), the operations stop at once as for a close, and the link
    // writes the queued parameter changes, one request at a time, for at
    // most closeSendingMs;
    // then the socket closes. What is still held or queued then is given up
    // and said (settleHeldChanges). Nothing new is taken meanwhile. The user back
    // on this mixer (connectToDevice) reopens once the sending has ended,
    // however it ends (the mixer object joining again leaves the changes it
    // sends as they are), and what the user changes meanwhile goes out after
    // the reopened connection's state dump; leaving it again before then
    // sends what was changed meanwhile too and closes as before.
    void closeAfterSending();
    // The user's last changes are still going out before a close.
    bool isSendingBeforeClose() const { return current == Phase::Draining || current == Phase::DrainingThenReopen; }
    void killPolling();
    void connectedIdentify();
    void detectedIdentify();

private:
    // The steps of closeAtQuit.
    void awaitReopening(QDeadlineTimer until);
    void beginQuitClose();
    bool quitSendingStep();
    void awaitAnswers(QDeadlineTimer until);
    void finishQuitClose(QDeadlineTimer closeBound);

    // How a draining ends.
    enum class DrainEnd {
        Sent,       // all answered, cut off at its bound, or refused: the socket closes in order
        Failed,     // a socket error: closed as after an error
        PeerClosed, // the device closed: the socket is released
        Superseded, // another close, a new socket or the quit takes over: never reopens
    };

    void fullConnection();
    void fastConnection();
    void socketDisconnected();
    void socketError(QAbstractSocket::SocketError error);
    void reopen(Phase opening = Phase::Opening);
    void watchdogExpired();
    // opening: Opening, or Reopening to keep what the user changed meanwhile.
    void openSocket(const QHostAddress& address, quint16 port, Phase opening);
    // Releases the socket (deferred); peerClosed: its disconnected signal.
    void releaseSocket(bool peerClosed);
    // Starts the link afresh; keepChanges: Reopening's changes are kept.
    void initializeConnection(bool keepChanges);
    // The link starts (full or fast connection): the changes taken before
    // the ones a new connection sends, for the mixer object.
    quint64 startLink();
    void tearDownConnection();
    // Stops a live link, and the operations with it unless the phase is
    // Drained (the sending before a close stopped them as it began).
    void stopLink();
    // What a close stops besides the link.
    void stopOperations();
    // Starts the sending before a close; false when none of the user's
    // changes is left to send (the caller closes at once). The connect
    // sequence's hold ends here: what it held goes out.
    bool beginSending();
    // A change's parameter in words for the user, its value's format, and
    // whether the program sets it itself.
    struct HeldName {
        QString name;
        int format = -1;
        bool own = false;
    };
    static HeldName heldName(const OrvDevice* mixer, quint64 key);
    // A change's name: the one taken as the sending before a close began,
    // else the wired mixer object's.
    HeldName nameOf(quint64 key) const;
    // Names every change the sending before a close may still send (held,
    // queued or written), while the mixer object is wired.
    void nameChangesToSend();
    // A change in words, as the user made it: "input 1 fader -30.00",
    // "input 1 name "Vocal"".
    static QString changeText(const HeldName& named, const ParameterSendPhase::UnsentChange& change);
    // The user's changes of unsent in words, in order; the program's own
    // (the snapshot's tracking) left out.
    QStringList userChanges(const QVector<ParameterSendPhase::UnsentChange>& unsent) const;
    // The text that says which of the user's changes (names, as
    // userChanges gives them) were not sent, and why; empty when none.
    QString unsentText(const QStringList& names, const QString& why) const;
    // What the mixer keeps of refused changes: its values, in words
    // (changeText), and whether the window shows them.
    static QString keptText(const QStringList& kept, bool shown);
    // Says the user's changes of unsent, given up because of why, in the log
    // and on the standard error, and (but at quit) in an alert.
    void sayUnsent(const QVector<ParameterSendPhase::UnsentChange>& unsent, const QString& why);
    // The device refused request for good: the window shows what the
    // device holds again, and the user's changes of it are said, by name:
    // in place in a notice, at a leave's or a quit's end with the others
    // refused there (sayRefused).
    void changeRefused(const CarilloMessage& request);
    // A user's change the device refused while the last changes went out.
    struct Refusal {
        HeldName name;
        ParameterSendPhase::UnsentChange asked; // the last value the user asked for
        ParameterSendPhase::UnsentChange kept;  // the device's own value; key 0 when not known
    };
    // Says, as a leave's or a quit's sending ends, the user's changes the
    // device refused meanwhile, once: in the log and on the standard error,
    // and at a leave in one alert with what the device keeps of each and
    // what the window shows.
    void sayRefused();
    // A leave's last changes held by another controller's lock: they wait
    // for its end before the close.
    bool heldByLock() const;
    // Every change written is answered, none is left to write and none is
    // held by a lock.
    bool sendingDone() const;
    // The one way out of the draining: decides between closing and
    // reopening. Superseded leaves the link and the socket to its caller,
    // in the phase Drained.
    void endDraining(DrainEnd end);
    // The socket asked to close in order: Closing until its disconnect.
    void closeSocketInOrder();
    // closeConnection once the draining is over.
    void close(char reason);

    CarilloDevice& c;
    Phase current = Phase::Closed;
    bool fastIdentifyWanted = false;
    quint32 delayPending = 0;
    bool syncingAnnounced = false; // the mixer object was told it is syncing
    QTimer* delayTimer = nullptr;
    int askedReconnectDelay = -1; // what the running delay timer was asked to wait
    QTimer* watchdogTimer = nullptr;
    QTimer* sendingTimer = nullptr;
    QDeadlineTimer drainingBound;  // the sending timer's end, read at quit
    QDeadlineTimer answerAwaited;  // at quit: the answer awaited, given up after
    bool quitting = false;         // the quit (or the connection's end) closes it: nothing to alert
    // The names and formats of the changes the sending before a close
    // sends, taken as it begins (the mixer object parts from the connection
    // right after) and as the user leaves again.
    QHash<quint64, HeldName> heldNames;
    // The mixer object a leave's sending started with, which then parts from
    // the connection: a refusal shows it, and its stand-in in the window,
    // what the mixer holds.
    QPointer<OrvDevice> leftMixer;
    // What the device refused while the last changes went out, to be said
    // as the sending ends.
    QVector<Refusal> refusals;
};
