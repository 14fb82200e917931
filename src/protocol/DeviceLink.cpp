/*
 * Carries one connection's messages over a TCP socket, with one awaited request at a time. While
 * the link is live, each tick ends in sendNext, which writes at most one frame: a pending resend
 * first, otherwise the head of the queue. Received bytes pass through the fifo to the parser, and
 * dispatchFrame checks replies against the requests in flight before the sink sees them.
 * Time-outs, silence and exhausted resends are reported to the owner, which handles the restart.
 * The socket must exist before start, because start connects its readyRead signal.
 */
#include "DeviceLink.h"
#include "LogCategories.h"

#include "CarilloFrame.h"
#include "CarilloMessage.h"
#include "CarilloReplies.h"
#include "CarilloSystemRequests.h"
#include "CommsTick.h"
#include "StateEvent.h"

#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

QPointer<CommsTick> DeviceLink::defaultTickSource;

DeviceLink::DeviceLink(LinkOwner& linkOwner, FrameSink& frameSink, QObject* parent)
    : QObject(parent)
    , owner(linkOwner)
    , sink(frameSink)
{
    for (qint32& id : processIds)
        id = -1;
    for (qint16& id : inFlight)
        id = -1;
}

DeviceLink::~DeviceLink()
{
    disconnectTick();
    CARILLO_FIFO_free(&fifo);
    dropSocket();
    qDeleteAll(outgoingQueue);
    outgoingQueue.clear();
    delete outstandingRequest;
}

// ---- Socket -------------------------------------------------------------------------

QTcpSocket* DeviceLink::createSocket()
{
    // Overwrites current, so an earlier socket has to be released or dropped first.
    current = new QTcpSocket(this);
    return current;
}

void DeviceLink::releaseSocket()
{
    if (!current)
        return;
    // deleteLater leaves the object alive until the event loop runs again, so this may be called
    // from a slot the socket itself triggered. dropSocket deletes at once and does not allow that.
    QTcpSocket* s = current;
    s->disconnect();
    s->deleteLater();
    current = nullptr;
}

void DeviceLink::dropSocket()
{
    if (!current)
        return;
    current->disconnect();
    current->abort();
    delete current;
    current = nullptr;
}

void DeviceLink::drainAndClose(QDeadlineTimer deadline)
{
    QTcpSocket* s = current;
    if (!s)
        return;
    // The end is the socket's own: no slot runs in it.
    s->disconnect();
    // Qt's wait functions take a negative time as no limit, so the floor of 1 ms keeps each wait
    // bounded even when the deadline passes between the test and the call.
    while (s->bytesToWrite() > 0 && !deadline.hasExpired()
           && s->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) {
    }
#ifdef Q_OS_UNIX
    // FIN now, while the socket still reads: what the mixer sends until it
    // closes too is read and dropped, so nothing is left unread.
    if (::shutdown(int(s->socketDescriptor()), SHUT_WR) == 0) {
        while (s->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            s->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            s->readAll();
        }
    }
#endif
    // current stays set after the close; releasing or dropping the socket is left to the caller.
    s->disconnectFromHost();
    if (s->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        s->waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())));
}

// ---- Life -----------------------------------------------------------------------------

void DeviceLink::start()
{
    // Everything from an earlier run is reset, including the queue and the outstanding request. A
    // message queued before start is therefore deleted unsent, and the first requests must be
    // queued after it.
    live = true;
    graceCounter = 1;
    silenceCounter = 0;
    elapsedWait = 0;
    tickPhase = 0;
    nextSequence = 1;
    lastReplySequence = 0;
    lastReplyId = 0;
    lastReplyAnswered = false;
    lastReplyLength = 0;
    lastReplyChecksum = 0;
    for (qint16& id : inFlight)
        id = -1;
    replyTimeout = 0;
    resendPending = false;
    resendCount = 0;
    bytesWrittenCount = 0;
    bytesReadCount = 0;

    CARILLO_FIFO_free(&fifo);
    if (!CARILLO_FIFO_alloc(&fifo, receiveBufferBytes))
        qCWarning(lcProtocol, "Could not allocate the receive buffer of a connection");
    qDeleteAll(outgoingQueue);
    outgoingQueue.clear();
    delete outstandingRequest;
    outstandingRequest = nullptr;

    if (current) {
        current->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(current, &QIODevice::readyRead, this, &DeviceLink::bytesReceived, Qt::UniqueConnection);
    }
    connectTick();
}

void DeviceLink::stop()
{
    // The receive loops test live after each frame, so a handler may stop the link in the middle
    // of a batch. The queue is left alone: takeQueued can still collect unsent messages until the
    // next start deletes them.
    live = false;
    disconnectTick();
    if (current)
        disconnect(current, &QIODevice::readyRead, this, &DeviceLink::bytesReceived);
    graceCounter = 0;
    silenceCounter = 0;
    elapsedWait = 0;
    CARILLO_FIFO_free(&fifo);
}

// ---- Tick source ------------------------------------------------------------------------

void DeviceLink::setDefaultTickSource(CommsTick* source)
{
    defaultTickSource = source;
}

void DeviceLink::setTickSource(CommsTick* source)
{
    const bool wasConnected = !connectedTickSource.isNull();
    if (wasConnected)
        disconnectTick();
    // Null is a choice too: tickSourceSet then keeps the default source out, and the link gets no
    // ticks. A link with no tick connected picks up a new source only at its next start.
    tickSource = source;
    tickSourceSet = true;
    if (wasConnected && live)
        connectTick();
}

void DeviceLink::connectTick()
{
    CommsTick* source = tickSourceSet ? tickSource.data() : defaultTickSource.data();
    if (!source)
        return;
    connect(source, &CommsTick::comms_timer_fired, this, &DeviceLink::tick, Qt::UniqueConnection);
    connectedTickSource = source;
}

void DeviceLink::disconnectTick()
{
    if (connectedTickSource)
        disconnect(connectedTickSource.data(), &CommsTick::comms_timer_fired, this, &DeviceLink::tick);
    connectedTickSource = nullptr;
}

// ---- Sending ------------------------------------------------------------------------------

void DeviceLink::enqueue(CarilloMessage* message)
{
    if (message)
        outgoingQueue.append(message);
}

void DeviceLink::send(StateEvent* event)
{
    if (!event)
        return;
    WIRE_LOG(event->text);
    // The message moves to the queue, which owns it from here; only the emptied event is deleted.
    enqueue(event->takeMessage());
    delete event;
}

QList<CarilloMessage*> DeviceLink::takeQueued()
{
    // The caller owns the returned messages and has to delete them or queue them again.
    QList<CarilloMessage*> taken;
    taken.swap(outgoingQueue);
    return taken;
}

void DeviceLink::replaceQueued(int index, CarilloMessage* message)
{
    if (!message)
        return;
    // The message is taken over in either case, so one for an index outside the queue is deleted
    // here. A null message leaves the queued one in place.
    if (index < 0 || index >= outgoingQueue.size()) {
        delete message;
        return;
    }
    delete outgoingQueue.at(index);
    outgoingQueue[index] = message;
}

bool DeviceLink::replyQueued() const
{
    for (const CarilloMessage* m : outgoingQueue) {
        if (m->isReply())
            return true;
    }
    return false;
}

void DeviceLink::writeFrame(const CarilloMessage* message)
{
    // A socket already released takes nothing; the time-out or the
    // keep-alive restarts the connection.
    if (current && message->getBytes()) {
        const qint64 n = current->write(*message->getBytes());
        if (n > 0)
            bytesWrittenCount += quint64(n);
    }
}

void DeviceLink::sendNext()
{
    if (!live)
        return;

    // A resend goes out before anything queued, with its old sequence number. elapsedWait is not
    // reset, so all resends share the time-out of the first send.
    if (resendPending) {
        resendPending = false;
        if (outstandingRequest) {
            if (resendCount >= maxResends) {
                // The device keeps refusing this request: start over rather
                // than repeat it for ever.
                qCWarning(lcProtocol, "Request %s refused %d times; restarting the connection",
                          CARILLO_MSG_id_string(outstandingRequest->getMessageId()), resendCount + 1);
                owner.resendsExhausted();
                return;
            }
            ++resendCount;
            writeFrame(outstandingRequest);
            return;
        }
    }

    if (outgoingQueue.isEmpty())
        return;

    // Strictly first in, first out: a reply at the head leaves even while a request is awaited,
    // but one queued behind a held request waits with it. Replies keep the sequence number they
    // were built with and are not tracked.
    CarilloMessage* head = outgoingQueue.first();
    if (head->isReply()) {
        outgoingQueue.removeFirst();
        writeFrame(head);
        delete head;
        return;
    }

    // A request stays queued until the awaited one settles. If that one is a REBOOT, the link is
    // restarted instead of waiting out the reply.
    if (replyTimeout != 0) {
        if (outstandingRequest && outstandingRequest->getMessageId() == CARILLO_ID_REBOOT)
            owner.restartLink(2000, 'a');
        return;
    }

    outgoingQueue.removeFirst();
    head->insertSequenceNumber(nextSequence);
    processIds[nextSequence] = head->getProcessId();
    // -1 marks a number with no reply expected, so a request flagged as needing none leaves
    // nothing to match.
    inFlight[nextSequence] = head->isNoReply() ? qint16(-1) : qint16(head->getMessageId());
    // Numbers run 1 to 255 and then 1 again. 0 is not handed out, which lets lastReplySequence use
    // it for none.
    nextSequence = nextSequence == 255 ? 1 : quint8(nextSequence + 1);

    // A PING is tracked in inFlight but does not hold up the queue. Awaited requests stay owned as
    // outstandingRequest for a resend; others are deleted once written.
    const bool awaited = head->getMessageId() != CARILLO_ID_PING && !head->isNoReply();
    if (awaited) {
        replyTimeout = head->getReplyTimeout() != 0 ? head->getReplyTimeout() : defaultReplyTimeoutSeconds;
        elapsedWait = 1;
        delete outstandingRequest;
        outstandingRequest = head;
        resendCount = 0;
    }
    writeFrame(head);
    if (!awaited)
        delete head;
}

// ---- Tick ------------------------------------------------------------------------------------

void DeviceLink::tick()
{
    if (!live)
        return;

    switch (tickPhase) {
    case 0:
        if (replyTimeout != 0) {
            // elapsedWait starts at 1 and grows by 100 once every four ticks. With a 5 second
            // time-out the limit is 5000: after 50 passes it stands at 5001, and pass 51 restarts
            // the link. Setting it to 0 then makes both tests fail, so the restart is asked for
            // only once.
            const quint32 limit = quint32(replyTimeout) * 1000u;
            if (elapsedWait != 0 && elapsedWait < limit) {
                elapsedWait += 100;
            } else if (elapsedWait >= limit) {
                elapsedWait = 0;
                owner.restartLink(0, 'd');
            }
        } else {
            keepAlive();
        }
        owner.tickPhaseRun(0);
        tickPhase = 1;
        break;
    case 1:
        tickPhase = 2;
        break;
    case 2:
        owner.tickPhaseRun(2);
        tickPhase = 3;
        break;
    default:
        tickPhase = 0;
        break;
    }
    // The owner's calls above may have stopped the link, which is why sendNext tests live again.
    sendNext();
}

void DeviceLink::keepAlive()
{
    // Counted in passes of phase 0 with no reply awaited. From graceCounter 1, pass 10 ends the
    // grace, passes 20, 30 and 40 each queue a PING, and pass 50 restarts the link. Setting
    // graceCounter back to 1 begins the whole count again.
    if (graceCounter != 0) {
        if (graceCounter == 10) {
            graceCounter = 0;
            silenceCounter = 1;
        } else {
            ++graceCounter;
        }
        return;
    }
    switch (silenceCounter) {
    // Idle after a restart was asked for; counting resumes only when a new grace period ends.
    case 0:
        return;
    case 10:
    case 20:
    case 30:
        ++silenceCounter;
        enqueue(CarilloSystemRequests::ping());
        return;
    case 40:
        silenceCounter = 0;
        owner.restartLink(0, 'c');
        return;
    default:
        ++silenceCounter;
        return;
    }
}

// ---- Receiving ---------------------------------------------------------------------------------

void DeviceLink::bytesReceived()
{
    QTcpSocket* from = current;
    if (!from)
        return;
    // Take from the socket only what fits; the rest waits there until the
    // frames in the buffer have been handled, so nothing is ever dropped.
    while (live && current == from && fifo.buffer) {
        if (!parseReceivedFrames(from))
            return;
        const qint64 available = from->bytesAvailable();
        if (available <= 0)
            return;
        const unsigned room = CARILLO_FIFO_bytes_empty(&fifo);
        if (room == 0) {
            // Cannot happen with whole frames below the buffer size; leave
            // the bytes in the socket rather than spin.
            qCWarning(lcProtocol, "Receive buffer full");
            return;
        }
        const QByteArray chunk = from->read(qMin<qint64>(available, qint64(room)));
        if (chunk.isEmpty())
            return;
        CARILLO_FIFO_enqueue_bytes(&fifo, chunk.constData(), unsigned(chunk.size()));
        bytesReadCount += quint64(chunk.size());
    }
}

bool DeviceLink::parseReceivedFrames(QTcpSocket* from)
{
    carillo_parse_error error {};
    while (live && current == from && fifo.buffer) {
        // Zero without an error code means that no whole frame is buffered yet, so the caller may
        // read more. With a code, a damaged frame is reported and parsing goes on. The function
        // returns false once a handler has ended the link or changed its socket.
        if (CARILLO_FIFO_parse(&fifo, &error) == 0) {
            if (error.code == 0)
                return true;
            parserError(error);
            continue;
        }
        carillo_message* frame = nullptr;
        if (!CARILLO_MSG_copy(&fifo, &frame))
            continue;
        // The copy is freed right after the dispatch, so a sink that needs the frame longer must
        // copy it.
        dispatchFrame(frame);
        CARILLO_MSG_free(frame);
    }
    return false;
}

void DeviceLink::dispatchFrame(carillo_message* frame)
{
    if (!(frame->flags & CARILLO_FLAG_REPLY)) {
        sink.messageReceived(frame);
        return;
    }
    const quint8 sequence = frame->sequence;
    if (!isInFlight(frame->id, sequence)) {
        // The device asks again about a reply already taken: PEND must be set and NACK clear, and
        // the frame must equal the last accepted reply.
        if ((frame->flags & (CARILLO_FLAG_PEND | CARILLO_FLAG_NACK)) == CARILLO_FLAG_PEND && repeatsLastReply(frame))
            sink.replyAskedAgain(frame);
        else
            WIRE_LOG(QString::asprintf("#H%02X -> Reply (id %d) to no request in flight dropped", unsigned(sequence),
                                       int(frame->id)));
        return;
    }
    lastReplySequence = sequence;
    lastReplyId = frame->id;
    lastReplyAnswered = !(frame->flags & CARILLO_FLAG_NACK);
    lastReplyLength = frame->length;
    // The word after the payload is the checksum. Together with id, sequence and length it
    // identifies a repeat without keeping the whole reply.
    lastReplyChecksum = frame->length > 0 ? frame->payload[frame->length] : 0u;
    // Worked out before the sink runs, because its handlers may change the state this depends on.
    // resendPending, in contrast, is read afterwards, to see whether a resend was asked for.
    const bool answers = answersOutstanding(sequence);
    if (frame->flags & CARILLO_FLAG_NACK) {
        // A NACK without its error word carries no known code.
        const quint32 code = frame->length > 0 ? frame->payload[0] : 0u;
        sink.nackReceived(frame->id, carillo_error_code(code), sequence);
    } else {
        sink.replyReceived(frame);
    }
    // Answered, unless the request is to go again (a resend keeps its
    // sequence number).
    if (!(answers && resendPending))
        inFlight[sequence] = -1;
    // Only the reply to the waiting request ends the wait: a late PING
    // reply must not release the request sent after it.
    if (answers && replyTimeout != 0 && !resendPending) {
        // replyTimeout alone tells whether a request is awaited. outstandingRequest stays
        // allocated after it settles, until the next awaited request replaces it.
        replyTimeout = 0;
        elapsedWait = 0;
        if (outstandingRequest)
            sink.requestSettled(*outstandingRequest);
    }
}

bool DeviceLink::repeatsLastReply(const carillo_message* frame) const
{
    return lastReplyAnswered && frame->sequence == lastReplySequence && frame->id == lastReplyId
        && frame->length == lastReplyLength && (frame->length == 0 || frame->payload[frame->length] == lastReplyChecksum);
}

bool DeviceLink::answersOutstanding(quint8 sequence) const
{
    return replyTimeout != 0 && outstandingRequest
        && quint8(outstandingRequest->getSequenceNumber() & 0xFFu) == sequence;
}

bool DeviceLink::requestResend(quint8 sequence)
{
    // Only the awaited request is still held and can be repeated; for any other sequence number
    // nothing changes and the result is false.
    if (!answersOutstanding(sequence))
        return false;
    graceCounter = 1;
    resendPending = true;
    // Forgets the last reply, so the answer to the resend, which bears the same number, is not
    // measured against it.
    lastReplySequence = 0;
    return true;
}

void DeviceLink::parserError(const carillo_parse_error& error)
{
    if (error.flags & CARILLO_FLAG_REPLY) {
        // A damaged reply that carries data is asked for again; one without
        // data changes nothing.
        if (CarilloFrame::nonTrivialReply(error.id))
            requestResend(error.sequence);
        return;
    }
    // The refusal carries the sequence number of the damaged request, so the device can match the
    // two. A request flagged as needing no acknowledgement is passed over.
    if (!(error.flags & CARILLO_FLAG_NO_ACK)) {
        enqueue(CarilloReplies::nack(carillo_message_id(error.id), CARILLO_ERROR_BAD_CHECKSUM, error.sequence));
    }
}
