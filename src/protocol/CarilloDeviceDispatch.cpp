// The frames the link hands over: the answers to what the routes' handlers
// (MessageRoutes) return and the NACK rules.

#include "CarilloDevice.h"
#include "DeviceAlerts.h"
#include "LogCategories.h"

#include "CarilloFrame.h"
#include "CarilloReplies.h"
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



// ---- Frames from the link -----------------------------------------------------------

void CarilloDevice::replyReceived(carillo_message* frame)
{
    carilloHandleReply(frame);
}

void CarilloDevice::nackReceived(quint8 id, carillo_error_code code, quint8 sequence)
{
    carilloHandleNack(id, code, sequence);
}

void CarilloDevice::messageReceived(carillo_message* frame)
{
    carilloHandleMessage(frame);
}

// ---- Replies ----------------------------------------------------------------------

void CarilloDevice::carilloHandleReply(carillo_message* frame)
{
    Exchange x;
    x.frame = frame;
    const quint32 code = MessageRoutes::routeReply(*this, x);
    if (code != 0) {
        WIRE_LOG(x.error);
        // When the id counts as trivial, a failure is only logged and the running operations go
        // on.
        if (CarilloFrame::nonTrivialReply(frame->id))
            cleanUp();
    } else {
        deviceLink->restartGrace();
    }
    // With this flag the reply is itself answered. cleanUp has already run by now, so after a
    // failure any DISCONNECT it queued stands ahead of this NACK.
    if (frame->flags & CARILLO_FLAG_PEND) {
        const auto id = carillo_message_id(frame->id);
        enqueueMessage(code == 0 ? CarilloReplies::ack(id, frame->sequence)
                                 : CarilloReplies::nack(id, code, frame->sequence));
    }
    // Queued last so that it follows the answer above; a non-zero code does not hold it back.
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
        // The handler may have prepared a reply before it failed; it is freed because the NACK
        // takes its place.
        delete reply;
        reply = CarilloReplies::nack(id, code, frame->sequence);
        // A refused value report changes nothing: its NACK answers it, and
        // the session with the operations under way goes on.
        if (id != CARILLO_ID_SET_APP_PARAMETER && id != CARILLO_ID_SET_APP_STRING)
            cleanUp();
    }
    // Nothing may be answered, so even a NACK built above is deleted. The cleanUp that went with
    // it has still happened.
    if (frame->flags & CARILLO_FLAG_NO_ACK) {
        delete reply;
    } else {
        deviceLink->restartGrace();
        // A handler that succeeds without preparing a reply of its own gets a plain ACK.
        enqueueMessage(reply ? reply : CarilloReplies::ack(id, frame->sequence));
    }
    if (x.next) {
        WIRE_LOG(x.note);
        enqueueMessage(x.next);
    }
}

// ---- NACKs and damaged frames ---------------------------------------------------------

bool CarilloDevice::carilloHandleNack(unsigned char id, carillo_error_code code, quint8 sequence)
{
    // Where a resend is asked for, the result is what the link's requestResend returns; the other
    // paths return false.
    switch (quint32(code)) {
    case 5:
    case CARILLO_ERROR_BAD_CHECKSUM:
        return deviceLink->requestResend(sequence);
    case 3: {
        // These five machines are told without asking which one was refused. The three snapshot
        // machines are told further down, and only while the snapshot lock is held.
        StateEvent::drop(operationMachines.pullMachine->hitWaypoint(PULL_REFUSED, nullptr));
        StateEvent::drop(operationMachines.pushMachine->hitWaypoint(PUSH_REFUSED, nullptr));
        StateEvent::drop(operationMachines.parameterMachine->hitWaypoint(PARAMETER_NACK, nullptr));
        StateEvent::drop(operationMachines.writeMachine->hitWaypoint(WRITE_REFUSED, nullptr));
        StateEvent::drop(operationMachines.eraseMachine->hitWaypoint(ERASE_REFUSED, nullptr));
        if (sessionState.snapshotLockHeld) {
            // Refused before the mixer locked anything: this application's
            // own snapshot edit holds the lock, and nothing follows to free it.
            const bool ownRefused = (operationMachines.storeMachine->isRunning() && operationMachines.storeMachine->getStep() == 0)
                || (operationMachines.deleteMachine->isRunning() && operationMachines.deleteMachine->getStep() == 0)
                || (operationMachines.nameMachine->isRunning() && operationMachines.nameMachine->getStep() == 0);
            // ownRefused is worked out before these cancels, because they can change the running
            // state and step it is read from.
            StateEvent::drop(operationMachines.storeMachine->hitWaypoint(STORE_CANCEL, nullptr));
            StateEvent::drop(operationMachines.deleteMachine->hitWaypoint(DELETE_CANCEL, nullptr));
            StateEvent::drop(operationMachines.nameMachine->hitWaypoint(NAME_CANCEL, nullptr));
            // With the store machine running at step 0, for example, the flag is cleared and the
            // lock released. At step 1, with the other two idle, ownRefused is false and the lock
            // stays, though the alert is shown either way.
            if (ownRefused) {
                sessionState.snapshotLockHeld = false;
                releaseShowEditLock();
            }
            deviceAlerts->collisionAlert(QStringLiteral(
                "Another user is trying to modify the show right now - please try again later!"));
        }
        return false;
    }
    case 2:
        if (operationMachines.connectMachine->isRunning()) {
            // A null event means the connect machine did not take the refusal as its own, and
            // control falls through to the resend below.
            if (StateEvent* event = operationMachines.connectMachine->hitWaypoint(CONNECT_REFUSED, nullptr)) {
                // The answer only says the refusal concerned this CONNECT.
                StateEvent::drop(event);
                resetConnectionWithDelay(uint(ConnectionTimings::current().tryLaterReconnectMs), 'b');
                return false;
            }
        }
        return deviceLink->requestResend(sequence);
    default:
        // A refused value change only has its frame requested again and leaves the operations
        // alone. The same code on any other id resets them through cleanUp.
        if (id == CARILLO_ID_SET_APP_PARAMETER || id == CARILLO_ID_SET_APP_STRING)
            return deviceLink->requestResend(sequence);
        cleanUp();
        return false;
    }
}
