#pragma once

#include "carillo_codec.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

class CarilloMessage;
class CommsTick;
class QTcpSocket;
class StateEvent;

// Where a link hands the frames it cuts from the receive buffer, by kind.
class FrameSink
{
public:
    virtual void replyReceived(carillo_message* frame) = 0;
    // The reply (not NACK) handled last, repeated whole with PEND: the
    // device did not get the answer and asks for it again.
    virtual void replyAskedAgain(carillo_message* frame) = 0;
    virtual void nackReceived(quint8 id, carillo_error_code code, quint8 sequence) = 0;
    virtual void messageReceived(carillo_message* frame) = 0;
    // The wait for request is over: the device answered it, or refused it
    // for good (a NACK that asks for no resend). Called after the handlers of
    // the answer.
    virtual void requestSettled(const CarilloMessage& request) = 0;

protected:
    ~FrameSink() = default;
};

// What a link asks of the connection that owns it.
class LinkOwner
{
public:
    // The link gave up on the device (reply time-out, silence, a device that
    // reboots): close and reopen after delayMs; reason is the log letter.
    virtual void restartLink(uint delayMs, char reason) = 0;
    // The request in flight was refused maxResends + 1 times.
    virtual void resendsExhausted() = 0;
    // The tick's own work in phases 0 (after the time-out and keep-alive
    // checks) and 2 (the parameter send phase); the frame is written after.
    virtual void tickPhaseRun(int phase) = 0;

protected:
    ~LinkOwner() = default;
};

// The bytes of one connection: the socket, the receive buffer, the outgoing
// queue with the one request waiting for its reply, and the tick that writes
// at most one frame per tick and runs the reply time-out, the resends and the
// keep-alive. What the frames mean is the sink's; when to open, close and
// reopen is the owner's. Lives on the communications thread with its owner.
//
// A link is live from start() (the socket connected: receive buffer
// allocated, counters reset, queue emptied, tick and receive connected) to
// stop(). Only a live link reads, ticks and writes.
//
// Sending: enqueue() appends to one first-in, first-out queue; a frame not
// yet written may give its place to another (replaceQueued: the send phase's
// newer values of the same parameters). Each tick
// runs one phase (0: reply time-out or keep-alive; 2: the send phase) and then
// writes at most one frame. One request waits for its reply at a time; PINGs
// and replies never wait. A reply or NACK ends the wait only for the request
// whose sequence number it carries; the sink hears of each wait so ended
// (requestSettled). A request dropped instead (the link started afresh) is
// heard of by nothing.
//
// Receiving replies: a reply or NACK reaches the sink's handlers only when
// its id and sequence number are those of a request in flight (written and
// not yet answered: the waiting request, and PINGs). The reply handled last
// repeated with PEND is the device asking again for its answer, which the
// sink gives again without handling it twice. Anything else answers nothing
// this link asked and is dropped before any handler.
//
// Receiving: what fits of the socket's bytes moves into the receive buffer
// (256 KiB; the rest stays in the socket until the buffer has room, nothing
// is dropped); each complete frame goes to the sink.
class DeviceLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int tickPhases = 4;
    static constexpr quint8 defaultReplyTimeoutSeconds = 5;
    static constexpr quint32 receiveBufferBytes = CARILLO_FIFO_DEFAULT_SIZE;
    // Resends of one request before the link gives up on it.
    static constexpr int maxResends = 5;

    DeviceLink(LinkOwner& owner, FrameSink& sink, QObject* parent = nullptr);
    ~DeviceLink() override;

    // ---- Socket ---------------------------------------------------------------
    // A new socket, not yet connecting; the owner connects to its signals
    // and then to the device. One socket at a time: release the one before.
    QTcpSocket* createSocket();
    QTcpSocket* socket() const { return current; }
    // Cuts the socket loose and releases it later (none: nothing).
    void releaseSocket();
    // Aborts and releases the socket at once (the owner goes away).
    void dropSocket();
    // Writes what is queued in the socket, sends FIN, reads until the device
    // closes too, all within the deadline; nothing of the owner runs meanwhile.
    void drainAndClose(QDeadlineTimer deadline);

    // ---- Life -----------------------------------------------------------------
    void start();
    void stop();
    bool isLive() const { return live; }

    // ---- Sending --------------------------------------------------------------
    // Appends to the outgoing queue (ignores null); sent on a later tick.
    void enqueue(CarilloMessage* message);
    // A machine step whose request is sent: logged, enqueued, released.
    void send(StateEvent* event);
    // Takes every queued frame out (its caller owns them).
    QList<CarilloMessage*> takeQueued();
    // The frame queued at index, not yet written, gives way to message,
    // which takes its place; the old one is deleted (message is deleted
    // when no frame is queued there, ignored when null).
    void replaceQueued(int index, CarilloMessage* message);
    int queuedCount() const { return outgoingQueue.size(); }
    const QList<CarilloMessage*>& queued() const { return outgoingQueue; }
    bool replyQueued() const;

    // ---- Tick -------------------------------------------------------------------
    // The object whose comms_timer_fired() drives the link while it is live.
    // Until one is set, the default source (the connectivity manager installs
    // itself). Null: no tick is connected and the owner calls tick() itself
    // (tests drive the tick so).
    void setTickSource(CommsTick* source);
    static void setDefaultTickSource(CommsTick* source);
    void tick();
    // Something came from the device: the keep-alive starts counting again.
    void restartGrace() { graceCounter = 1; }

    // ---- Receiving ----------------------------------------------------------------
    // Sets the resend flag for the request in flight (a NACK asking for it or
    // a damaged data reply); false for another sequence.
    bool requestResend(quint8 sequence);

    // ---- State, read by the owner and tests -----------------------------------------
    // The request waiting for its reply, null when none was sent yet.
    const CarilloMessage* outstanding() const { return outstandingRequest; }
    // Seconds; non-zero exactly while a reply is awaited.
    quint8 replyTimeoutSeconds() const { return replyTimeout; }
    quint8 grace() const { return graceCounter; }
    quint8 silence() const { return silenceCounter; }
    quint8 phase() const { return tickPhase; }
    bool isResendPending() const { return resendPending; }
    // Bytes handed to the socket and taken from it since the link started.
    quint64 bytesWritten() const { return bytesWrittenCount; }
    quint64 bytesRead() const { return bytesReadCount; }
    // The process id recorded for the frame last sent with that sequence.
    qint32 processIdForSequence(quint8 sequence) const { return processIds[sequence]; }
    // True while the request written with that id and sequence awaits its
    // answer.
    bool isInFlight(quint8 id, quint8 sequence) const { return inFlight[sequence] == qint16(id); }

private slots:
    void bytesReceived();

private:
    void connectTick();
    void disconnectTick();
    void sendNext();
    void keepAlive();
    void writeFrame(const CarilloMessage* message);
    bool answersOutstanding(quint8 sequence) const;
    // Parses every complete frame in the receive buffer; false when the link
    // went down while a frame was handled.
    bool parseReceivedFrames(QTcpSocket* from);
    void dispatchFrame(carillo_message* frame);
    bool repeatsLastReply(const carillo_message* frame) const;
    void parserError(const carillo_parse_error& error);

    LinkOwner& owner;
    FrameSink& sink;
    QTcpSocket* current = nullptr;
    bool live = false;

    carillo_fifo fifo {};
    QList<CarilloMessage*> outgoingQueue;
    CarilloMessage* outstandingRequest = nullptr;
    quint8 replyTimeout = 0;
    quint32 elapsedWait = 0;
    bool resendPending = false;
    int resendCount = 0;
    quint8 nextSequence = 1;
    quint8 lastReplySequence = 0;
    quint8 lastReplyId = 0;
    bool lastReplyAnswered = false;  // the last one handled was a reply, not a NACK
    quint16 lastReplyLength = 0;
    quint32 lastReplyChecksum = 0;   // its payload checksum word
    quint64 bytesWrittenCount = 0;
    quint64 bytesReadCount = 0;
    qint32 processIds[256];
    // By sequence number: the id of the request written with it while its
    // answer is awaited, -1 otherwise.
    qint16 inFlight[256];
    quint8 graceCounter = 0;
    quint8 silenceCounter = 0;
    quint8 tickPhase = 0;

    QPointer<CommsTick> tickSource;
    bool tickSourceSet = false;
    static QPointer<CommsTick> defaultTickSource;
    QPointer<CommsTick> connectedTickSource;

    Q_DISABLE_COPY(DeviceLink)
};
