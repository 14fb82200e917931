// The frames the link hands over: the answers to what the routes' handlers
// (MessageRoutes) return and the NACK rules.

#include "MessageDispatcher.h"

#include "CarilloDevice.h"
#include "CarilloFrame.h"
#include "CarilloMessage.h"
#include "CarilloReplies.h"
#include "ConnectMachine.h"
#include "ConnectionLifecycle.h"
#include "ConnectionTimings.h"
#include "DeviceAlerts.h"
#include "EraseMachine.h"
#include "LogCategories.h"
#include "MessageRoutes.h"
#include "ParameterMachine.h"
#include "ParameterSendPhase.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "SnapshotEditMachine.h"
#include "StateEvent.h"
#include "WriteMachine.h"

MessageDispatcher::MessageDispatcher(CarilloDevice& connection)
    : c(connection)
{
}

// ---- Replies ----------------------------------------------------------------------

void MessageDispatcher::replyReceived(carillo_message* frame)
{
    Exchange x;
    x.frame = frame;
    const quint32 code = MessageRoutes::routeReply(c, x);
    lastReplyCode = code;
    if (code != 0) {
        WIRE_LOG(x.error);
        if (CarilloFrame::nonTrivialReply(frame->id))
            c.cleanUp();
    } else {
        c.link().restartGrace();
    }
    if (frame->flags & CARILLO_FLAG_PEND) {
        const auto id = carillo_message_id(frame->id);
        c.enqueueMessage(code == 0 ? CarilloReplies::ack(id, frame->sequence)
                                 : CarilloReplies::nack(id, code, frame->sequence));
    }
    if (x.next) {
        WIRE_LOG(x.note);
        c.enqueueMessage(x.next);
    }
}

void MessageDispatcher::replyAskedAgain(carillo_message* frame)
{
    // The same answer again; what the reply said was taken the first time.
    if (lastReplyCode == 0)
        c.link().restartGrace();
    const auto id = carillo_message_id(frame->id);
    c.enqueueMessage(lastReplyCode == 0 ? CarilloReplies::ack(id, frame->sequence)
                                        : CarilloReplies::nack(id, lastReplyCode, frame->sequence));
}

void MessageDispatcher::requestSettled(const CarilloMessage& request)
{
    const quint64 tag = request.getChangeTag();
    const bool refused = tag != 0 && tag == refusedTag;
    refusedTag = 0;
    if (tag == 0)
        return;
    if (!refused)
        c.heldValues().answered(request);
    // Answered or refused, the change blocks no later report.
    c.sendPhase().requestSettled(tag);
    // The window is told what the device holds of them, as a report
    // arriving now (changes the user made since stay), and the user why.
    if (refused)
        c.lifecycle().settleHeldChanges(ConnectionLifecycle::HeldChanges::Refused, &request);
}

bool MessageDispatcher::noteRefusedChange(quint8 id, quint8 sequence)
{
    if (id != CARILLO_ID_SET_APP_PARAMETER && id != CARILLO_ID_SET_APP_STRING)
        return false;
    const CarilloMessage* request = c.link().outstanding();
    if (!request || request->getChangeTag() == 0 || quint8(request->getSequenceNumber() & 0xFFu) != sequence)
        return false;
    refusedTag = request->getChangeTag();
    return true;
}

// ---- Device messages -------------------------------------------------------------------

void MessageDispatcher::messageReceived(carillo_message* frame)
{
    Exchange x;
    x.frame = frame;
    const quint32 code = MessageRoutes::routeMessage(c, x);
    CarilloMessage* reply = x.reply;
    const auto id = carillo_message_id(frame->id);
    if (code != 0) {
        WIRE_LOG(x.error);
        delete reply;
        reply = CarilloReplies::nack(id, code, frame->sequence);
        // A refused value report changes nothing: its NACK answers it, and
        // the session with the operations under way goes on.
        if (id != CARILLO_ID_SET_APP_PARAMETER && id != CARILLO_ID_SET_APP_STRING)
            c.cleanUp();
    }
    if (frame->flags & CARILLO_FLAG_NO_ACK) {
        delete reply;
    } else {
        c.link().restartGrace();
        c.enqueueMessage(reply ? reply : CarilloReplies::ack(id, frame->sequence));
    }
    if (x.next) {
        WIRE_LOG(x.note);
        c.enqueueMessage(x.next);
    }
}

// ---- NACKs and damaged frames ---------------------------------------------------------

void MessageDispatcher::nackReceived(quint8 id, carillo_error_code code, quint8 sequence)
{
    const ConnectionMachines& m = c.machines();
    switch (quint32(code)) {
    case 5:
    case CARILLO_ERROR_BAD_CHECKSUM:
        c.link().requestResend(sequence);
        return;
    case 3: {
        // A refused change is said once, by its own name, as it settles:
        // the show's collision notice is not its word.
        const bool changeRefused = noteRefusedChange(id, sequence);
        StateEvent::drop(m.pullMachine->hitWaypoint(PULL_REFUSED, nullptr));
        StateEvent::drop(m.pushMachine->hitWaypoint(PUSH_REFUSED, nullptr));
        StateEvent::drop(m.parameterMachine->hitWaypoint(PARAMETER_NACK, nullptr));
        StateEvent::drop(m.writeMachine->hitWaypoint(WRITE_REFUSED, nullptr));
        StateEvent::drop(m.eraseMachine->hitWaypoint(ERASE_REFUSED, nullptr));
        if (c.session().snapshotLockHeld) {
            // Refused before the mixer locked anything: this application's
            // own snapshot edit holds the lock, and nothing follows to free it.
            const bool ownRefused = (m.storeMachine->isRunning() && m.storeMachine->getStep() == SnapshotEditMachine::Step::Started)
                || (m.deleteMachine->isRunning() && m.deleteMachine->getStep() == SnapshotEditMachine::Step::Started)
                || (m.nameMachine->isRunning() && m.nameMachine->getStep() == SnapshotEditMachine::Step::Started);
            StateEvent::drop(m.storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            StateEvent::drop(m.deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            StateEvent::drop(m.nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            if (ownRefused) {
                c.session().snapshotLockHeld = false;
                c.releaseShowEditLock();
            }
            if (ownRefused || !changeRefused)
                c.alerts().collisionAlert(QStringLiteral(
                    "Another user is trying to modify the show right now - please try again later!"));
        }
        return;
    }
    case 2:
        if (m.connectMachine->isRunning()) {
            if (StateEvent* event = m.connectMachine->hitWaypoint(CONNECT_REFUSED, nullptr)) {
                // The answer only says the refusal concerned this CONNECT.
                StateEvent::drop(event);
                c.lifecycle().resetConnectionWithDelay(uint(ConnectionTimings::current().tryLaterReconnectMs), 'b');
                return;
            }
        }
        c.link().requestResend(sequence);
        return;
    default:
        if (id == CARILLO_ID_SET_APP_PARAMETER || id == CARILLO_ID_SET_APP_STRING)
            c.link().requestResend(sequence);
        else
            c.cleanUp();
        return;
    }
}
