/*
 * Plays the mixer's end of a TCP connection with one controller at a time. Bytes read from the
 * socket go into a FIFO, come out as parsed frames, are logged, pass the active failure rule and
 * reach a handler chosen by message id; answers and the mixer's own messages leave through send.
 * State shared with other threads sits behind s: slots and timer callbacks take its mutex, while
 * helpers such as send, closeClient and listenLocked expect it to be held. The server and timers
 * exist only after start, and after shutdown the device does not listen again.
 */
#include "SimulatedMixerDevice.h"

#include "CarilloFrame.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The connection: life cycle, framing, failure rules, the dispatch of requests
// to the servers, and the system events that open and close a session.

using namespace SimulatedMixerWords;

namespace {

using Failure = SimulatedMixer::Failure;
using ShowEdit = SimulatedMixer::ShowEdit;

} // namespace

SimulatedMixerDevice::SimulatedMixerDevice(SimulatedMixerShared* shared)
    : s(shared)
{
}

SimulatedMixerDevice::~SimulatedMixerDevice()
{
    // The FIFO's buffer comes from CARILLO_FIFO_alloc, so it has to be handed back explicitly.
    CARILLO_FIFO_free(&fifo);
}

// ---- Life cycle ---------------------------------------------------------------

bool SimulatedMixerDevice::start()
{
    // The server and the timers are null until this has run, which is why methods such as shutdown
    // and resetSession test them first.
    QMutexLocker lock(&s->mutex);
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, &SimulatedMixerDevice::onNewConnection);
    meterTimer = new QTimer(this);
    connect(meterTimer, &QTimer::timeout, this, &SimulatedMixerDevice::onMeterTick);
    secondControllerTimer = new QTimer(this);
    secondControllerTimer->setSingleShot(true);
    connect(secondControllerTimer, &QTimer::timeout, this, [this] {
        QMutexLocker l(&s->mutex);
        finishSecondController();
    });
    lifetimeTimer = new QTimer(this);
    lifetimeTimer->setSingleShot(true);
    connect(lifetimeTimer, &QTimer::timeout, this, &SimulatedMixerDevice::onLifetimeOver);
    holdTimer = new QTimer(this);
    holdTimer->setSingleShot(true);
    connect(holdTimer, &QTimer::timeout, this, [this] {
        QMutexLocker l(&s->mutex);
        // True lets waiting connections through once the hold time is over.
        endHoldLocked(true);
    });
    // A lifetime of zero or less becomes 1 ms, so the device then stops almost as soon as the
    // event loop runs.
    lifetimeTimer->start(qMax(1, s->config.maxLifetimeMs));
    s->port = s->config.port;
    return listenLocked();
}

// Expects the mutex to be held. Besides start, the end of a power cycle and a failed attempt to
// hold connects come through here.
bool SimulatedMixerDevice::listenLocked()
{
    if (shutDown || !server)
        return false;
    if (!server->listen(s->config.listenAddress, s->port)) {
        qWarning("SimulatedMixer: cannot listen on port %u: %s", unsigned(s->port),
                 qPrintable(server->errorString()));
        return false;
    }
    // With a configured port of 0 the system picks a free one. Keeping the real number means that
    // listening again after a power cycle uses the same port.
    s->port = server->serverPort();
    s->listening = true;
    s->changed.wakeAll();
    return true;
}

void SimulatedMixerDevice::shutdown()
{
    QMutexLocker lock(&s->mutex);
    // Set before anything is closed: a power cycle may still have a timer pending, and
    // listenLocked refuses to open the port again once this is true.
    shutDown = true;
    closeClient(false);
    // Also stops holdTimer, so that timer is missing from the list below.
    endHoldLocked(false);
    if (server)
        server->close();
    s->listening = false;
    if (meterTimer)
        meterTimer->stop();
    if (lifetimeTimer)
        lifetimeTimer->stop();
    if (secondControllerTimer)
        secondControllerTimer->stop();
    s->changed.wakeAll();
}

void SimulatedMixerDevice::onLifetimeOver()
{
    qWarning("SimulatedMixer: maximum lifetime reached, stopping");
    // shutdown takes the mutex itself, so it is not taken here.
    shutdown();
}

// Keeps a single client: of several pending connections the last one taken stays. Bytes that came
// before readyRead was connected would raise no signal, so onReadyRead is queued for them; it runs
// after this method has given up the mutex, which it takes itself.
void SimulatedMixerDevice::onNewConnection()
{
    QMutexLocker lock(&s->mutex);
    while (QTcpSocket* incoming = server->nextPendingConnection()) {
        if (shutDown) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        closeClient(false);  // a reconnecting controller replaces the old socket
        socket = incoming;
        // Turns off the gathering of small writes, so short frames leave without waiting for more
        // data.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &SimulatedMixerDevice::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &SimulatedMixerDevice::onDisconnected);
        // A fresh buffer drops any half frame of the previous connection, which would otherwise be
        // read as the start of the new stream.
        CARILLO_FIFO_free(&fifo);
        CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE);
        resetSession();
        // The running number marks which connection a frame belongs to; late and held requests are
        // compared with it before they are handled.
        connectionId = ++s->connections;
        s->clientConnected = true;
        s->changed.wakeAll();
    }
    // Anything that arrived with the connection is handled at once.
    if (socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &SimulatedMixerDevice::onReadyRead, Qt::QueuedConnection);
}

// Clears what belongs to one session. State kept in s survives, as do the late and held requests,
// which are dropped later when their connection number no longer matches.
void SimulatedMixerDevice::resetSession()
{
    hardInfoAsked = maxWordsAsked = appMaxWordsReceived = appMaxWordsAnswered = deviceConnectSent = false;
    subscribed = false;
    pendingUnlockLevel = 0;
    openFiles.clear();
    waitingFiles.clear();
    processBusyLeft = -1;
    nextSequence = 1;
    if (meterTimer)
        meterTimer->stop();
}

// Expects the mutex to be held and does nothing without a client.
void SimulatedMixerDevice::closeClient(bool graceful)
{
    if (!socket)
        return;
    QTcpSocket* old = socket;
    socket = nullptr;
    // Must come before abort, which emits disconnected at once: onDisconnected would then run
    // inside this call and ask for the mutex the caller already holds.
    disconnect(old, nullptr, this, nullptr);
    if (graceful) {
        // Let what was written reach the peer; the socket goes when it closes.
        connect(old, &QTcpSocket::disconnected, old, &QObject::deleteLater);
        old->disconnectFromHost();
    } else {
        old->abort();
        old->deleteLater();
    }
    resetSession();
    s->clientConnected = false;
    s->changed.wakeAll();
}

void SimulatedMixerDevice::onDisconnected()
{
    QMutexLocker lock(&s->mutex);
    // Ignores a signal from a socket that is no longer the current one, so that it cannot end the
    // session of its successor.
    if (sender() != socket)
        return;
    QTcpSocket* old = socket;
    socket = nullptr;
    disconnect(old, nullptr, this, nullptr);
    // Deletion is put off because this code runs inside a signal of that very socket.
    old->deleteLater();
    resetSession();
    s->clientConnected = false;
    s->changed.wakeAll();
}

// Closes the listener as well as the client, so connects are refused while the mixer is off. The
// port number stays in s->port for the restart; a negative time counts as 0.
void SimulatedMixerDevice::powerCycle(int offMs)
{
    QMutexLocker lock(&s->mutex);
    closeClient(false);
    endHoldLocked(false);
    if (server)
        server->close();
    s->listening = false;
    s->changed.wakeAll();
    QTimer::singleShot(qMax(0, offMs), this, [this] {
        QMutexLocker l(&s->mutex);
        // Does nothing if shutdown came in the meantime.
        listenLocked();
    });
}

// A positive time holds connects for that many milliseconds, 0 ends the hold, and a negative time
// holds with no timer, until a call with 0, a power cycle or shutdown.
void SimulatedMixerDevice::holdConnects(int heldMs)
{
    QMutexLocker lock(&s->mutex);
    if (heldMs == 0) {
        endHoldLocked(true);
        return;
    }
    // If a hold is already on, the plug stays and only its time is set anew.
    if (!connectPlug && !plugConnectsLocked())
        return;
    if (heldMs > 0)
        holdTimer->start(heldMs);
    else
        holdTimer->stop();
}

bool SimulatedMixerDevice::plugConnectsLocked()
{
    if (shutDown || !server || !s->listening)
        return false;
    bool ipv4 = false;
    const quint32 ip = s->config.listenAddress.toIPv4Address(&ipv4);
    if (!ipv4) {
        qWarning("SimulatedMixer: connects are held on IPv4 listen addresses only");
        return false;
    }
    // A queue of no waiting connection beyond the one the mixer's own plug
    // takes: Qt listens with a longer one, so the socket is made here.
    server->close();
    // Non-blocking, so that accept4 in endHoldLocked returns at once if the queue turns out to be
    // empty.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    sockaddr_in at {};
    at.sin_family = AF_INET;
    at.sin_port = htons(s->port);
    at.sin_addr.s_addr = htonl(ip);
    // The steps stop at the first failure. SO_REUSEADDR allows the port to be bound again while
    // earlier connections on it are still winding down. The last step hands the descriptor to the
    // Qt server.
    const bool listening = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0
        && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, 0) == 0
        && server->setSocketDescriptor(fd);
    if (!listening) {
        qWarning("SimulatedMixer: cannot listen anew to hold connects on port %u", unsigned(s->port));
        if (fd >= 0)
            ::close(fd);
        s->listening = false;
        // Goes back to ordinary listening. The result is false either way, since no hold is in
        // place.
        listenLocked();
        return false;
    }
    // Must precede the plug's connect: otherwise Qt would take the plug from the queue as a client
    // and leave room for others.
    server->pauseAccepting();
    connectPlug = new QTcpSocket(this);
    // An address of 0 means all interfaces, which suits listening; the plug needs a concrete
    // destination and uses loopback.
    connectPlug->connectToHost(QHostAddress(ip == 0 ? quint32(INADDR_LOOPBACK) : ip), s->port);
    // The kernel completes the handshake from the listen queue, so this can succeed although
    // nobody accepts. The mutex stays held during the wait, for up to 3 seconds.
    if (!connectPlug->waitForConnected(3000)) {
        qWarning("SimulatedMixer: the queue of connections could not be filled");
        endHoldLocked(true);
        return false;
    }
    return true;
}

// Expects the mutex to be held. With accept false the plug is only dropped; shutdown and
// powerCycle use that because they close the listener next.
void SimulatedMixerDevice::endHoldLocked(bool accept)
{
    if (holdTimer)
        holdTimer->stop();
    if (!connectPlug)
        return;
    // The plug is the only connection the full queue let in: taken out of
    // it, it leaves room for the next handshake.
    if (accept && server && server->isListening()) {
        // Takes the plug's own end straight from the kernel queue, so Qt does not report it as a
        // new client.
        const int taken = ::accept4(int(server->socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
        if (taken >= 0)
            ::close(taken);
        server->resumeAccepting();
    }
    connectPlug->abort();
    connectPlug->deleteLater();
    connectPlug = nullptr;
}

// ---- Sending --------------------------------------------------------------------

quint8 SimulatedMixerDevice::takeSequence()
{
    // Numbers run from 1 to 255 and then start at 1 again, so 0 is not used for the mixer's own
    // messages.
    const quint8 sequence = nextSequence;
    nextSequence = nextSequence == 255 ? 1 : quint8(nextSequence + 1);
    return sequence;
}

quint32 SimulatedMixerDevice::now() const
{
    return quint32(QDateTime::currentSecsSinceEpoch());
}

// Expects the mutex to be held. The wake-up lets threads waiting on s->changed look at the log
// again.
void SimulatedMixerDevice::record(SimFrame::Direction direction, quint8 sequence, quint8 flags, quint8 id,
                                  const QVector<quint32>& payload, bool damaged)
{
    SimFrame f;
    f.direction = direction;
    f.sequence = sequence;
    f.flags = flags;
    f.id = id;
    f.payload = payload;
    f.timeMs = s->clock.elapsed();
    f.connection = connectionId;
    f.damaged = damaged;
    s->frames.append(f);
    s->changed.wakeAll();
}

// Under the Silence rule a frame is neither sent nor logged.
void SimulatedMixerDevice::send(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload)
{
    if (!socket || failureIs(Failure::Silence))
        return;
    // Set before encoding, so that the encoded header carries the flag.
    if (s->config.littleEndian)
        flags |= CARILLO_FLAG_LITTLE_ENDIAN;
    QByteArray bytes = CarilloFrame::encode(id, flags, sequence, payload);
    if (bytes.isEmpty())
        return;
    // Tests the flags, not the configuration, so a caller that passes the flag itself gets swapped
    // words too.
    if (flags & CARILLO_FLAG_LITTLE_ENDIAN) {
        // The codec writes big-endian; the payload words and the checksum word
        // (a byte sum, the same in either order) are turned around.
        char* b = bytes.data();
        // Starts after the header, which keeps its byte order. Each group of four is reversed: 11
        // 22 33 44 becomes 44 33 22 11.
        for (int i = int(CARILLO_HEADER_BYTES); i + 4 <= bytes.size(); i += 4) {
            std::swap(b[i], b[i + 3]);
            std::swap(b[i + 1], b[i + 2]);
        }
    }
    bool damaged = false;
    // The damage is done after encoding, when the checksums are in place. XOR with a nonzero value
    // is sure to change the byte. Without a payload the last byte would belong to the header,
    // hence the extra test for the second rule.
    if (failureMatches(Failure::BadHeaderChecksum, id, payload)) {
        bytes[7] = char(bytes[7] ^ 0x5A);
        damaged = true;
        consumeFailure();
    } else if (!payload.isEmpty() && failureMatches(Failure::BadPayloadChecksum, id, payload)) {
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
        damaged = true;
        consumeFailure();
    }
    record(SimFrame::ToApp, sequence, flags, id, payload, damaged);
    socket->write(bytes);
}

// Repeats the id and sequence number of the request, which tie the answer to it.
void SimulatedMixerDevice::reply(const SimFrame& request, const QVector<quint32>& payload)
{
    send(request.id, CARILLO_FLAG_REPLY, request.sequence, payload);
}

void SimulatedMixerDevice::nack(const SimFrame& request, quint32 code)
{
    send(request.id, CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK, request.sequence, { code });
}

void SimulatedMixerDevice::message(quint8 id, const QVector<quint32>& payload, quint8 flags)
{
    // Tested before takeSequence, so messages without a client use up no sequence numbers.
    if (!socket)
        return;
    send(id, flags, takeSequence(), payload);
}

// ---- Failures -------------------------------------------------------------------

bool SimulatedMixerDevice::failureMatches(Failure mode, quint8 id, const QVector<quint32>& payload) const
{
    const SimulatedMixer::FailureRule& f = s->failure;
    if (f.mode != mode)
        return false;
    // A negative messageId matches any id.
    if (f.messageId >= 0 && f.messageId != id)
        return false;
    // A negative subCode matches any payload; otherwise the first word must equal it, and an empty
    // payload does not match.
    if (f.subCode >= 0 && (payload.isEmpty() || payload[0] != quint32(f.subCode)))
        return false;
    return true;
}

void SimulatedMixerDevice::consumeFailure()
{
    // A negative count keeps the rule until it is replaced or cleared.
    if (s->failure.count < 0)
        return;
    // A count of 2 allows two hits: the first leaves 1, the second leaves 0 and clears the rule. A
    // count of 0 behaves like 1.
    if (--s->failure.count <= 0) {
        s->failure = SimulatedMixer::FailureRule();
        s->failureCounter = 0;
    }
}

void SimulatedMixerDevice::setFailure(const SimulatedMixer::FailureRule& failure)
{
    QMutexLocker lock(&s->mutex);
    // Ends a running hold first, before a new one saves the lock status again.
    if (secondControllerHolding)
        finishSecondController();
    s->failure = failure;
    s->failureCounter = 0;
    // The same seed gives the same series of random delays, so a run can be repeated.
    lateDelays.seed(failure.seed);
    if (failure.mode == Failure::PowerCycle) {
        s->failure = SimulatedMixer::FailureRule();
        // powerCycle takes the mutex itself, so it is released first. The rule is already cleared,
        // as the cycle happens just once.
        lock.unlock();
        powerCycle(failure.delayMs);
        return;
    }
    if (failure.mode == Failure::SecondController) {
        secondControllerHolding = true;
        savedLockStatus = s->lockStatus;
        s->lockStatus = 2;
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, now() });
        // Without a positive delay no timer runs, and the hold lasts until the next setFailure or
        // clearFailure.
        if (failure.delayMs > 0)
            secondControllerTimer->start(failure.delayMs);
    }
}

// Requests already queued as late or held are not touched; they are still handled later if their
// connection is the current one.
void SimulatedMixerDevice::clearFailure()
{
    QMutexLocker lock(&s->mutex);
    if (secondControllerHolding)
        finishSecondController();
    s->failure = SimulatedMixer::FailureRule();
    s->failureCounter = 0;
}

void SimulatedMixerDevice::dropForFailure()
{
    // Cleared first, so the connection that follows is not dropped by the same rule.
    s->failure = SimulatedMixer::FailureRule();
    s->failureCounter = 0;
    if (socket)
        socket->flush();  // what was sent before the drop reaches the peer
    closeClient(false);
}

// ---- Receiving ------------------------------------------------------------------

void SimulatedMixerDevice::onReadyRead()
{
    QMutexLocker lock(&s->mutex);
    // The socket is tested on each round because handling a frame can close the client and set it
    // to null.
    while (socket && socket->bytesAvailable() > 0) {
        const unsigned room = CARILLO_FIFO_bytes_empty(&fifo);
        if (room == 0)
            break;
        // Reads no more than the FIFO can take; the rest stays in the socket until parsing has
        // made room.
        const QByteArray chunk = socket->read(qMin<qint64>(room, socket->bytesAvailable()));
        if (chunk.isEmpty())
            break;
        CARILLO_FIFO_enqueue_bytes(&fifo, chunk.constData(), unsigned(chunk.size()));
        while (socket) {
            carillo_parse_error error {};
            const unsigned words = CARILLO_FIFO_parse(&fifo, &error);
            if (words == 0) {
                // Zero words without an error code means that the frame is not complete yet, so
                // parsing waits for more bytes.
                if (error.code == 0)
                    break;
                // Logged with an empty payload and marked as damaged; only the header fields
                // reported by the parser are kept.
                record(SimFrame::FromApp, error.sequence, error.flags, error.id, {}, true);
                // A damaged request is refused like the application refuses one.
                if (!(error.flags & CARILLO_FLAG_REPLY)) {
                    SimFrame damaged;
                    damaged.id = error.id;
                    damaged.sequence = error.sequence;
                    nack(damaged, CARILLO_ERROR_BAD_CHECKSUM);
                }
                continue;
            }
            carillo_message* m = nullptr;
            if (!CARILLO_MSG_copy(&fifo, &m))
                break;
            SimFrame f;
            f.direction = SimFrame::FromApp;
            f.sequence = m->sequence;
            f.flags = m->flags;
            f.id = m->id;
            for (int i = 0; i < m->length; ++i)
                f.payload.append(m->payload[i]);
            // The words have been copied into the frame by now, so the C message can go before any
            // handler runs.
            CARILLO_MSG_free(m);
            f.timeMs = s->clock.elapsed();
            f.connection = connectionId;
            // Logged before it is handled, so the request stands ahead of its reply in the log.
            s->frames.append(f);
            s->changed.wakeAll();
            handleFrame(f);
        }
    }
}

void SimulatedMixerDevice::handleFrame(const SimFrame& frame)
{
    if (failureIs(Failure::DropAfterFrames)) {
        // Counts each frame, replies included. With after set to 3, two frames are processed and
        // the third closes the connection unanswered; values below 1 count as 1.
        if (++s->failureCounter >= qMax(1, s->failure.after)) {
            dropForFailure();
            return;
        }
    }
    if (failureIs(Failure::Silence))
        return;
    // The application's replies leave here, so the rules below apply to requests only.
    if (frame.isReply()) {
        handleAppReply(frame);
        return;
    }
    if (failureMatches(Failure::NoReply, frame.id, frame.payload)) {
        consumeFailure();
        return;
    }
    if (failureMatches(Failure::Nack, frame.id, frame.payload)) {
        // Read before consumeFailure, which may reset the rule and its code with it.
        const quint32 code = s->failure.code;
        consumeFailure();
        nack(frame, code);
        return;
    }
    if (failureMatches(Failure::HeldReply, frame.id, frame.payload)) {
        consumeFailure();
        // The due time is not used here: the request waits until releaseHeld is called.
        heldRequests.append({ frame, connectionId, 0 });
        return;
    }
    if (failureMatches(Failure::LateReply, frame.id, frame.payload)) {
        const SimulatedMixer::FailureRule& f = s->failure;
        int delay = qMax(0, f.delayMs);
        // With delayMs 100 and delayMaxMs 300 the remainder of a division by 201 adds 0 to 200,
        // giving 100 to 300 ms. A maximum not above delayMs leaves the delay fixed.
        if (f.delayMaxMs > delay)
            delay += int(lateDelays() % quint32(f.delayMaxMs - delay + 1));
        consumeFailure();
        const qint64 now = s->clock.elapsed();
        // Not earlier than the last one queued, so late requests keep their order. At time 300
        // with a delay of 100, behind a request due at 500, the result is 500 and not 400.
        // Requests that miss the rule are handled at once and may overtake them.
        const qint64 due = qMax(now + delay, lateRequests.isEmpty() ? now : lateRequests.last().dueMs);
        lateRequests.append({ frame, connectionId, due });
        QTimer::singleShot(int(due - now), Qt::PreciseTimer, this, [this] {
            QMutexLocker lock(&s->mutex);
            handleLateRequests();
        });
        return;
    }
    handleRequest(frame);
}

// Expects the mutex to be held. Handles everything that is due, so the timer of a later request
// may find nothing left to do.
void SimulatedMixerDevice::handleLateRequests()
{
    while (!lateRequests.isEmpty() && lateRequests.first().dueMs <= s->clock.elapsed()) {
        const LateRequest late = lateRequests.takeFirst();
        // Dropped with its connection, as a real mixer's would be.
        if (socket && connectionId == late.connection)
            handleRequest(late.frame);
    }
    // A timer that fired a little before the clock says: once more.
    if (!lateRequests.isEmpty() && lateRequests.first().dueMs > s->clock.elapsed())
        QTimer::singleShot(int(lateRequests.first().dueMs - s->clock.elapsed()) + 1, Qt::PreciseTimer, this, [this] {
            QMutexLocker lock(&s->mutex);
            handleLateRequests();
        });
}

int SimulatedMixerDevice::releaseHeld()
{
    QMutexLocker lock(&s->mutex);
    int handled = 0;
    // The list is emptied before the loop, so it cannot change while it is walked. Requests go
    // straight to handleRequest, past the failure rules, and so are not caught by the same rule
    // again.
    const QList<LateRequest> held = std::exchange(heldRequests, {});
    for (const LateRequest& request : held) {
        // Dropped with its connection, as a real mixer's would be.
        if (socket && connectionId == request.connection) {
            handleRequest(request.frame);
            ++handled;
        }
    }
    // Counts handled requests only: of three held, one from an earlier connection, the result is
    // 2.
    return handled;
}

// Replies of the application to the mixer's own requests and messages.
void SimulatedMixerDevice::handleAppReply(const SimFrame& frame)
{
    // Second step of the opening exchange: once the hardware question is answered, the mixer asks
    // for the maximum message size. The content of the reply is not looked at, and maxWordsAsked
    // stops a repeated reply from asking again.
    if (frame.id == CARILLO_ID_GET_HARD_INFO && hardInfoAsked && !maxWordsAsked) {
        maxWordsAsked = true;
        message(CARILLO_ID_GET_SYSTEM_STATUS, { CARILLO_STATUS_MAX_MESSAGE_WORDS });
    } else if (frame.id == CARILLO_ID_GET_SYSTEM_STATUS && frame.size() == 2
               && frame.word(0) == CARILLO_STATUS_MAX_MESSAGE_WORDS && maxWordsAsked) {
        appMaxWordsReceived = true;
        maybeSendDeviceConnect();
    }
}

// Both sides must have learned the other's maximum message size. Either half may come last, and
// deviceConnectSent keeps the event to one per opening exchange.
void SimulatedMixerDevice::maybeSendDeviceConnect()
{
    if (appMaxWordsReceived && appMaxWordsAnswered && !deviceConnectSent) {
        deviceConnectSent = true;
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_CONNECT, CARILLO_CONNECT_NORMAL });
    }
}

void SimulatedMixerDevice::handleRequest(const SimFrame& frame)
{
    // Comes before the dispatch, so a show edit is refused whichever message carries it.
    if (secondControllerHolding && isShowEditRequest(frame)) {
        nack(frame, 3);
        return;
    }
    switch (frame.id) {
    case CARILLO_ID_INVALID_ID:
        nack(frame, CARILLO_ERROR_INVALID_ID);
        return;
    case CARILLO_ID_PING:
        ack(frame);
        return;
    case CARILLO_ID_GET_HARD_INFO:
        handleGetHardInfo(frame);
        return;
    case CARILLO_ID_GET_SOFT_INFO:
        handleGetSoftInfo(frame);
        return;
    case CARILLO_ID_REBOOT:
        handleReboot(frame);
        return;
    case CARILLO_ID_TRIGGER_SYSTEM_EVENT:
        handleSystemEvent(frame);
        return;
    case CARILLO_ID_TRIGGER_APP_EVENT:
        handleAppEvent(frame);
        return;
    case CARILLO_ID_TEST:
        nack(frame, CARILLO_ERROR_UNIMPLEMENTED);
        return;
    case CARILLO_ID_GET_INFO:
        handleGetInfo(frame);
        return;
    case CARILLO_ID_FILE_OPEN:
        handleFileOpen(frame);
        return;
    case CARILLO_ID_FILE_CLOSE:
        handleFileClose(frame);
        return;
    case CARILLO_ID_FILE_GET:
        handleFileGet(frame);
        return;
    case CARILLO_ID_FILE_POST:
        handleFilePost(frame);
        return;
    case CARILLO_ID_GET_SYSTEM_STATUS:
        handleGetSystemStatus(frame);
        return;
    case CARILLO_ID_SET_SYSTEM_STATE:
        handleSetSystemState(frame);
        return;
    case CARILLO_ID_GET_APP_PARAMETER:
        handleGetParameter(frame);
        return;
    case CARILLO_ID_SET_APP_PARAMETER:
        handleSetParameter(frame);
        return;
    case CARILLO_ID_SUBSCRIBE_APP_PARAMETER:
        handleSubscribe(frame);
        return;
    case CARILLO_ID_CREATE_PARAMETER_LIST:
        handleCreateList(frame);
        return;
    case CARILLO_ID_SET_APP_STRING:
        handleSetString(frame);
        return;
    default:
        nack(frame, CARILLO_ERROR_UNIMPLEMENTED);
        return;
    }
}

void SimulatedMixerDevice::handleGetInfo(const SimFrame& frame)
{
    // The first word selects the kind of information, so its presence is checked before it is
    // read.
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (frame.word(0) == CARILLO_INFO_SHOW) {
        handleShowInfo(frame);
        return;
    }
    if (frame.word(0) == CARILLO_INFO_FILE) {
        handleFileInfo(frame);
        return;
    }
    nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
}

// ---- System events ----------------------------------------------------------------

void SimulatedMixerDevice::handleSystemEvent(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 event = frame.word(0);
    switch (event) {
    case CARILLO_SE_CONNECT:
        reply(frame, { CARILLO_SE_CONNECT });
        // The mixer's own opening questions, one at a time.
        hardInfoAsked = true;
        // Setting these back lets a second connect event on the same socket run the whole exchange
        // again.
        maxWordsAsked = appMaxWordsReceived = appMaxWordsAnswered = deviceConnectSent = false;
        message(CARILLO_ID_GET_HARD_INFO, {});
        return;
    case CARILLO_SE_DISCONNECT:
        reply(frame, { CARILLO_SE_DISCONNECT });
        // Ends the session but leaves the TCP connection open, so the controller can send a new
        // connect event over it.
        subscribed = false;
        meterTimer->stop();
        pendingUnlockLevel = 0;
        return;
    case CARILLO_SE_IDENTIFY:
        reply(frame, { CARILLO_SE_IDENTIFY });
        return;
    case CARILLO_SE_SYNC_CURRENT_STATE:
        // The acknowledgement goes out before the state itself.
        reply(frame, { CARILLO_SE_SYNC_CURRENT_STATE });
        sendStateDump();
        return;
    case CARILLO_SE_BEGIN_UPDATE:
        // Kept in s and not cleared by resetSession, so it outlasts the connection.
        s->updateBegun = true;
        reply(frame, { CARILLO_SE_BEGIN_UPDATE });
        return;
    case CARILLO_SE_PROCESS_FILES:
        handleProcessFiles(frame);
        return;
    case CARILLO_SE_ENABLE_TUNNEL:
        reply(frame, { CARILLO_SE_ENABLE_TUNNEL });
        return;
    default:
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
}

void SimulatedMixerDevice::sendLockChanges(int level, quint32 time)
{
    QMutexLocker lock(&s->mutex);
    QVector<quint32> words { CARILLO_SE_LOCK_CHANGES, quint32(level) };
    // A time of 0 leaves the word out, so the event has two words instead of three.
    if (time != 0)
        words << time;
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, words);
}

void SimulatedMixerDevice::sendUnlockChanges(int level)
{
    QMutexLocker lock(&s->mutex);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, quint32(level) });
}

void SimulatedMixerDevice::sendDisconnect(quint32 code)
{
    QMutexLocker lock(&s->mutex);
    // Only announces the disconnect; the socket stays open and the session state is unchanged.
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, code });
}

void SimulatedMixerDevice::sendMessage(quint8 id, const QVector<quint32>& payload, quint8 flags)
{
    QMutexLocker lock(&s->mutex);
    message(id, payload, flags);
}

// Writes the bytes exactly as given: no framing, no sequence number and no entry in the log.
// Failure rules do not apply either, so they go out even under Silence.
void SimulatedMixerDevice::sendRaw(const QByteArray& bytes)
{
    QMutexLocker lock(&s->mutex);
    if (socket)
        socket->write(bytes);
}
