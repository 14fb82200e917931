// The receive side: the receive buffer, frame cutting, the answers to what
// the routes' handlers (MessageRoutes) return, the NACK rules and damaged
// frames.

#include "CarilloDevice.h"
#include "LogCategories.h"

#include "CarilloMessager.h"
#include "ConnectMachine.h"
#include "ConnectionTimings.h"
#include "MessageRoutes.h"
#include "DeleteMachine.h"
#include "EraseMachine.h"
#include "NameMachine.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "StateEvent.h"
#include "StoreMachine.h"
#include "WriteMachine.h"

#include <QTcpSocket>


// ---- Receive ----------------------------------------------------------------------

void CarilloDevice::bytesReceived()
{
    QTcpSocket* current = socket;
    if (!current)
        return;
    // Take from the socket only what fits; the rest waits there until the
    // frames in the buffer have been handled, so nothing is ever dropped.
    while (ready && socket == current && fifo.buffer) {
        if (!parseReceivedFrames(current))
            return;
        const qint64 available = current->bytesAvailable();
        if (available <= 0)
            return;
        const unsigned room = CARILLO_FIFO_bytes_empty(&fifo);
        if (room == 0) {
            // Cannot happen with whole frames below the buffer size; leave
            // the bytes in the socket rather than spin.
            qCWarning(lcProtocol, "Receive buffer full");
            return;
        }
        const QByteArray chunk = current->read(qMin<qint64>(available, qint64(room)));
        if (chunk.isEmpty())
            return;
        CARILLO_FIFO_enqueue_bytes(&fifo, chunk.constData(), unsigned(chunk.size()));
        bytesReadCount += quint64(chunk.size());
    }
}

bool CarilloDevice::parseReceivedFrames(QTcpSocket* current)
{
    carillo_parse_error error {};
    while (ready && socket == current && fifo.buffer) {
        if (CARILLO_FIFO_parse(&fifo, &error) == 0) {
            if (error.code == 0)
                return true;
            carilloHandleParserError(&error);
            continue;
        }
        carillo_message* frame = nullptr;
        if (!CARILLO_MSG_copy(&fifo, &frame))
            continue;
        dispatchFrame(frame);
        CARILLO_MSG_free(frame);
    }
    return false;
}

void CarilloDevice::dispatchFrame(carillo_message* frame)
{
    incomingSequence = frame->sequence;
    if (frame->flags & CARILLO_FLAG_REPLY) {
        if (frame->sequence == lastReplySequence && !(frame->flags & CARILLO_FLAG_PEND))
            return; // a repeat of the reply just handled
        lastReplySequence = frame->sequence;
        const bool answers = answersOutstanding(frame->sequence);
        if (frame->flags & CARILLO_FLAG_NACK) {
            // A NACK without its error word carries no known code.
            const quint32 code = frame->length > 0 ? frame->payload[0] : 0u;
            carilloHandleNack(frame->id, carillo_error_code(code));
        } else {
            carilloHandleReply(frame);
        }
        // Only the reply to the waiting request ends the wait: a late PING
        // reply must not release the request sent after it.
        if (answers && replyTimeout != 0 && !resendPending) {
            replyTimeout = 0;
            elapsedWait = 0;
        }
    } else {
        carilloHandleMessage(frame);
    }
}

bool CarilloDevice::answersOutstanding(quint8 sequence) const
{
    return replyTimeout != 0 && outstandingRequest
        && quint8(outstandingRequest->getSequenceNumber() & 0xFFu) == sequence;
}

bool CarilloDevice::requestResend(quint8 sequence)
{
    if (!answersOutstanding(sequence))
        return false;
    graceCounter = 1;
    resendPending = true;
    lastReplySequence = 0;
    return true;
}

// ---- Replies ----------------------------------------------------------------------

void CarilloDevice::carilloHandleReply(carillo_message* frame)
{
    Exchange x;
    x.frame = frame;
    const quint32 code = MessageRoutes::routeReply(*this, x);
    if (code != 0) {
        WIRE_LOG(x.error);
        if (CarilloMessager::nonTrivialReply(frame->id))
            cleanUp();
    } else {
        graceCounter = 1;
    }
    if (frame->flags & CARILLO_FLAG_PEND) {
        const auto id = carillo_message_id(frame->id);
        enqueueMessage(code == 0 ? CarilloMessager::ackCarilloReply(id, frame->sequence)
                                 : CarilloMessager::nackCarilloReply(id, code, frame->sequence));
    }
    if (x.next) {
        WIRE_LOG(x.note);
        enqueueMessage(x.next);
    }
}

// ---- Device messages -------------------------------------------------------------------

void CarilloDevice::carilloHandleMessage(carillo_message* frame)
{
    Exchange x;
    x.frame = frame;
    const quint32 code = MessageRoutes::routeMessage(*this, x);
    CarilloMessage* reply = x.reply;
    const auto id = carillo_message_id(frame->id);
    if (code != 0) {
        WIRE_LOG(x.error);
        delete reply;
        reply = CarilloMessager::nackCarilloReply(id, code, frame->sequence);
        // A refused value report changes nothing: its NACK answers it, and
        // the session with the operations under way goes on.
        if (id != CARILLO_ID_SET_APP_PARAMETER && id != CARILLO_ID_SET_APP_STRING)
            cleanUp();
    }
    if (frame->flags & CARILLO_FLAG_NO_ACK) {
        delete reply;
    } else {
        graceCounter = 1;
        enqueueMessage(reply ? reply : CarilloMessager::ackCarilloReply(id, frame->sequence));
    }
    if (x.next) {
        WIRE_LOG(x.note);
        enqueueMessage(x.next);
    }
}

// ---- NACKs and damaged frames ---------------------------------------------------------

bool CarilloDevice::carilloHandleNack(unsigned char id, carillo_error_code code)
{
    const quint8 sequence = incomingSequence;
    switch (quint32(code)) {
    case 5:
    case CARILLO_ERROR_BAD_CHECKSUM:
        return requestResend(sequence);
    case 3: {
        dropEvent(pullMachine->hitWaypoint(PULL_REFUSED, nullptr));
        dropEvent(pushMachine->hitWaypoint(PUSH_REFUSED, nullptr));
        dropEvent(parameterMachine->hitWaypoint(PARAMETER_NACK, nullptr));
        dropEvent(writeMachine->hitWaypoint(WRITE_REFUSED, nullptr));
        dropEvent(eraseMachine->hitWaypoint(ERASE_REFUSED, nullptr));
        if (snapshotLockHeld) {
            // Refused before the mixer locked anything: this application's
            // own snapshot edit holds the lock, and nothing follows to free it.
            const bool ownRefused = (storeMachine->isRunning() && storeMachine->getStep() == 0)
                || (deleteMachine->isRunning() && deleteMachine->getStep() == 0)
                || (nameMachine->isRunning() && nameMachine->getStep() == 0);
            dropEvent(storeMachine->hitWaypoint(STORE_CANCEL, nullptr));
            dropEvent(deleteMachine->hitWaypoint(DELETE_CANCEL, nullptr));
            dropEvent(nameMachine->hitWaypoint(NAME_CANCEL, nullptr));
            if (ownRefused) {
                snapshotLockHeld = false;
                releaseShowEditLock();
            }
            carilloCollisionAlertWithMessage(QStringLiteral(
                "Another user is trying to modify the show right now - please try again later!"));
        }
        return false;
    }
    case 2:
        if (connectMachine->isRunning()) {
            if (StateEvent* event = connectMachine->hitWaypoint(CONNECT_REFUSED, nullptr)) {
                // The answer only says the refusal concerned this CONNECT.
                dropEvent(event);
                resetConnectionWithDelay(uint(ConnectionTimings::current().tryLaterReconnectMs), 'b');
                return false;
            }
        }
        return requestResend(sequence);
    default:
        if (id == CARILLO_ID_SET_APP_PARAMETER || id == CARILLO_ID_SET_APP_STRING)
            return requestResend(sequence);
        cleanUp();
        return false;
    }
}

void CarilloDevice::carilloHandleParserError(carillo_parse_error* error)
{
    if (!error)
        return;
    if (error->flags & CARILLO_FLAG_REPLY) {
        // A damaged reply that carries data is asked for again; one without
        // data changes nothing.
        if (CarilloMessager::nonTrivialReply(error->id))
            requestResend(error->sequence);
        return;
    }
    if (!(error->flags & CARILLO_FLAG_NO_ACK)) {
        enqueueMessage(CarilloMessager::nackCarilloReply(carillo_message_id(error->id), CARILLO_ERROR_BAD_CHECKSUM,
                                                         error->sequence));
    }
}
