// Handlers of the application-event messages (snapshots) and of the replies
// to the application's show and transport events. Those not built yet answer
// "not implemented" (error 8) until they are written here.

#include "CarilloDevice.h"

#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "EraseMachine.h"
#include "StateEvent.h"
#include "WriteMachine.h"

namespace {

// Turns the show-ready, push and show-ok replies into waypoints on the operation machines, and
// refuses the snapshot events and the remaining replies with the unimplemented code and a text
// naming the message. The handlers that do act check the frame length first, so a malformed reply
// fills the error text and returns before any machine hears of it. They drop whatever event a
// waypoint returns, so none of them sends a message itself.
quint32 notImplemented(carillo_message* frame, QString& error)
{
    error = QStringLiteral("Handler for %1 not implemented").arg(QLatin1String(CARILLO_MSG_id_string(frame->id)));
    return CARILLO_ERROR_UNIMPLEMENTED;
}

} // namespace

quint32 CarilloDevice::handleLoadSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** next, QString& note, CarilloMessage** reply)
{
    // These stay as the caller set them: the refusal hands back neither a follow-up message nor a
    // prepared reply.
    Q_UNUSED(next) Q_UNUSED(note) Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleStoreSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleDeleteSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleNameSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    Q_UNUSED(reply)
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleShowReadyReply(carillo_message* frame, QString& error)
{
    // [6, ready]: 0 the device prepares its show (a level-1 lock follows),
    // non-zero the show is ready at once.
    if (frame->length != 2) {
        // Returning here keeps payload[1] from being read out of a one-byte reply.
        error = QString::asprintf("SHOW READY reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(QString::asprintf("#H%02X -> RECEIVED SHOW READY reply!", unsigned(frame->sequence)));
    // A second byte of 0 hits PULL_READY; 1, or any other non-zero value, hits PULL_READY_NOW.
    dropEvent(pullMachine->hitWaypoint(frame->payload[1] != 0 ? PULL_READY_NOW : PULL_READY, nullptr));
    return 0;
}

quint32 CarilloDevice::handlePushShowReply(carillo_message* frame, QString& error)
{
    // Only the length is tested: a two-byte reply returns the bad-length code and the push machine
    // is not told.
    if (frame->length != 1) {
        error = QString::asprintf("PUSH SHOW reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(QString::asprintf("#H%02X -> RECEIVED PUSH SHOW reply!", unsigned(frame->sequence)));
    dropEvent(pushMachine->hitWaypoint(PUSH_ACCEPTED, nullptr));
    return 0;
}

quint32 CarilloDevice::handleWriteShowReply(carillo_message* frame, QString& error)
{
    // The non-zero code makes carilloHandleReply treat this reply as failed, with a cleanUp if its
    // id counts as non-trivial.
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleSetShowReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}

quint32 CarilloDevice::handleShowOkReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1) {
        error = QString::asprintf("SHOW OK reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    writeToLog(QString::asprintf("#H%02X -> RECEIVED SHOW OK reply!", unsigned(frame->sequence)));
    // Nothing here checks which operation the confirmation belongs to: all five machines are told
    // in turn, idle ones included, each with its own waypoint.
    dropEvent(pushMachine->hitWaypoint(PUSH_CONFIRMED, nullptr));
    dropEvent(readMachine->hitWaypoint(READ_CONFIRMED, nullptr));
    dropEvent(parameterMachine->hitWaypoint(PARAMETER_SHOW_OK_ACKED, nullptr));
    dropEvent(writeMachine->hitWaypoint(WRITE_CONFIRMED, nullptr));
    dropEvent(eraseMachine->hitWaypoint(ERASE_CONFIRMED, nullptr));
    return 0;
}

quint32 CarilloDevice::handleApplicationEventReply(carillo_message* frame, QString& error)
{
    return notImplemented(frame, error);
}
