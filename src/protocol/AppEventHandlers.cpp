// Handlers of the application-event messages (snapshots) and of the replies
// to the application's show and transport events.

#include "AppEventHandlers.h"
#include "HandlerSupport.h"
#include "LogCategories.h"

#include "CarilloReplies.h"
#include "ConnectMachine.h"
#include "EraseMachine.h"
#include "PackedText.h"
#include "ParameterSendPhase.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "ShowLibraryLink.h"
#include "SnapshotEditMachine.h"
#include "StateEvent.h"
#include "WriteMachine.h"

using namespace HandlerSupport;

namespace {

// Fills in the error text and returns the code for the caller to pass on, so a handler can reject
// an index in one statement.
quint32 badSnapshot(QString& error, quint32 index)
{
    error = QString::asprintf("Invalid snapshot ID %d", int(index));
    return CARILLO_ERROR_INVALID_VALUE;
}

} // namespace

// A message with a bad length or index returns an error code and sets no reply. A valid one is
// acknowledged with its own sequence number whichever branch handles it, without waiting for the
// recall to finish. Index 0 is accepted here, while the store, delete and name handlers take 1 to
// 99.
quint32 AppEventHandlers::handleLoadSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** next,
                                                 QString& note, CarilloMessage** reply)
{
    // The frame must be known to hold two entries before payload[1] is read.
    if (frame->length != 2)
        return badLength(error, "LOAD SNAPSHOT message of unexpected length %d", frame);
    const quint32 index = frame->payload[1];
    if (index >= 100)
        return badSnapshot(error, index);
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED LOAD SNAPSHOT (%d) message!", unsigned(frame->sequence),
                                 int(index)));
    // Done ahead of the choice below, so it applies both when the whole state is asked for again
    // and when the snapshot is recalled.
    c.heldValues().recalled();
    // While the state is taken whole (a pull, or the connect sequence past
    // its synchronisation), or the mixer's show is not stored here (no
    // snapshot of it to recall), the whole state is asked for again instead.
    if (c.machines().pullMachine->pulling || c.machines().pullMachine->showNotStored()
        || (c.machines().connectMachine->isRunning() && !c.session().heldForConnect)) {
        // Only this branch passes next and note on; the other one leaves them as the caller set
        // them.
        StateEvent::forward(c.kickstartSync(), next, note);
    } else {
        // The posted task can run after this handler has returned, so the lambda copies the mixer
        // pointer and the index and does not refer to the frame.
        OrvDevice* mixer = c.getDevice();
        // Nothing here needs the recall done: the connection goes on (and
        // answers) while the reports before it are still being applied. It
        // is the mixer's word of now, as a report arriving now: what the
        // user changes from here on reaches the mixer after it, and stays.
        ShowLibraryLink::postToLibrary(mixer, c.sendPhase().changesBeforeReports(),
                                       [mixer, index](ShowLibraryLink* link) { link->remoteLoadSnapshot(mixer, int(index)); });
    }
    *reply = CarilloReplies::applicationEvent(CARILLO_AE_LOAD_SNAPSHOT, frame->sequence);
    return 0;
}

// STORE, DELETE and NAME SNAPSHOT: the edit as the mixer performed it. Only
// inside a level-4 lock does it reach the snapshot machines; otherwise it is
// acknowledged and logged only.
quint32 AppEventHandlers::handleStoreSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    // Entry 1 is the snapshot index and entry 2 the timestamp that is kept as the lock's.
    if (frame->length != 3)
        return badLength(error, "STORE SNAPSHOT message of unexpected length %d", frame);
    const quint32 index = frame->payload[1];
    if (index < 1 || index > 99)
        return badSnapshot(error, index);
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED STORE SNAPSHOT (%d) message!", unsigned(frame->sequence),
                                 int(index)));
    if (c.session().snapshotLockHeld) {
        c.session().lockTimestamp = frame->payload[2];
        // The edit is a local, so the pointer given to the machine is good only until this block
        // ends, and whatever is needed later has to be copied. The name is empty because this
        // message carries none.
        const WaypointInput edit = SnapshotEdit { quint32(index), QString(), frame->payload[2] };
        StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_PERFORMED, &edit));
    }
    *reply = CarilloReplies::applicationEvent(CARILLO_AE_STORE_SNAPSHOT, frame->sequence);
    return 0;
}

// Takes the same path as the store handler, with the edit going to deleteMachine instead. Without
// the lock the session's timestamp is left alone as well, but the reply is still set.
quint32 AppEventHandlers::handleDeleteSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    if (frame->length != 3)
        return badLength(error, "DELETE SNAPSHOT message of unexpected length %d", frame);
    const quint32 index = frame->payload[1];
    if (index < 1 || index > 99)
        return badSnapshot(error, index);
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED DELETE SNAPSHOT (%d) message!", unsigned(frame->sequence),
                                 int(index)));
    if (c.session().snapshotLockHeld) {
        c.session().lockTimestamp = frame->payload[2];
        const WaypointInput edit = SnapshotEdit { quint32(index), QString(), frame->payload[2] };
        StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_PERFORMED, &edit));
    }
    *reply = CarilloReplies::applicationEvent(CARILLO_AE_DELETE_SNAPSHOT, frame->sequence);
    return 0;
}

quint32 AppEventHandlers::handleNameSnapshotMessage(carillo_message* frame, QString& error, CarilloMessage** reply)
{
    // The name has no fixed length, so this is a minimum: three fixed entries and at least one of
    // text. It also keeps the count passed to unpackString() at 1 or more; a frame of 6 entries
    // has 3 of text, starting at payload[3].
    if (frame->length < 4)
        return badLength(error, "NAME SNAPSHOT message of unexpected length %d", frame);
    const quint32 index = frame->payload[1];
    const QString name = PackedText::unpackString(frame->payload + 3, int(frame->length) - 3);
    if (index < 1 || index > 99)
        return badSnapshot(error, index);
    WIRE_LOG(QString::asprintf("#D%02X -> RECEIVED NAME SNAPSHOT (%d,%s) message!", unsigned(frame->sequence),
                                 int(index), qUtf8Printable(name)));
    if (c.session().snapshotLockHeld) {
        c.session().lockTimestamp = frame->payload[2];
        // Unlike the store and delete edits, this one carries the new name along with the index
        // and timestamp.
        const WaypointInput edit = SnapshotEdit { quint32(index), name, frame->payload[2] };
        StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_PERFORMED, &edit));
    }
    *reply = CarilloReplies::applicationEvent(CARILLO_AE_NAME_SNAPSHOT, frame->sequence);
    return 0;
}

// The two answers reach the pull machine as different waypoints, since after PULL_READY a lock is
// still to come. Like the other reply handlers it has no reply parameter: an answer is not itself
// answered.
quint32 AppEventHandlers::handleShowReadyReply(carillo_message* frame, QString& error)
{
    // [6, ready]: 0 the device prepares its show (a level-1 lock follows),
    // non-zero the show is ready at once.
    if (frame->length != 2) {
        error = QString::asprintf("SHOW READY reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED SHOW READY reply!", unsigned(frame->sequence)));
    StateEvent::drop(c.machines().pullMachine->hitWaypoint(frame->payload[1] != 0 ? PULL_READY_NOW : PULL_READY, nullptr));
    return 0;
}

// The frame has a single entry, so its arrival is all the news there is. It gives the push machine
// PUSH_ACCEPTED; PUSH_CONFIRMED comes separately, from handleShowOkReply().
quint32 AppEventHandlers::handlePushShowReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1) {
        error = QString::asprintf("PUSH SHOW reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED PUSH SHOW reply!", unsigned(frame->sequence)));
    StateEvent::drop(c.machines().pushMachine->hitWaypoint(PUSH_ACCEPTED, nullptr));
    return 0;
}

// Works like the push reply: WRITE_ACCEPTED is reported here, and WRITE_CONFIRMED comes from
// handleShowOkReply().
quint32 AppEventHandlers::handleWriteShowReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1)
        return badLength(error, "WRITE SHOW reply of unexpected length %d", frame);
    WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED WRITE SHOW reply!", unsigned(frame->sequence)));
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_ACCEPTED, nullptr));
    return 0;
}

// The reply does not say which operation it belongs to, so both the parameter and the erase
// machine get their waypoint. Nothing here checks which one is waiting, so each has to cope with a
// waypoint meant for the other.
quint32 AppEventHandlers::handleSetShowReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1)
        return badLength(error, "SET SHOW reply of unexpected length %d", frame);
    WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED SET SHOW reply!", unsigned(frame->sequence)));
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_SET_SHOW_ACKED, nullptr));
    StateEvent::drop(c.machines().eraseMachine->hitWaypoint(ERASE_ACCEPTED, nullptr));
    return 0;
}

// One SHOW OK reply serves five machines, and the frame does not tell which of them asked. Each
// gets its own confirming waypoint, in the order push, read, parameter, write, erase. Another
// machine that waits for this reply needs its own line here, or it would not hear of it.
quint32 AppEventHandlers::handleShowOkReply(carillo_message* frame, QString& error)
{
    if (frame->length != 1) {
        error = QString::asprintf("SHOW OK reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(QString::asprintf("#H%02X -> RECEIVED SHOW OK reply!", unsigned(frame->sequence)));
    StateEvent::drop(c.machines().pushMachine->hitWaypoint(PUSH_CONFIRMED, nullptr));
    StateEvent::drop(c.machines().readMachine->hitWaypoint(READ_CONFIRMED, nullptr));
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_SHOW_OK_ACKED, nullptr));
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_CONFIRMED, nullptr));
    StateEvent::drop(c.machines().eraseMachine->hitWaypoint(ERASE_CONFIRMED, nullptr));
    return 0;
}

quint32 AppEventHandlers::handleApplicationEventReply(carillo_message* frame, QString& error)
{
    // The event number is wanted in the error text too, so it is read before the length is
    // checked. An empty frame has no payload[0] to read and is reported as event 0.
    const int event = frame->length >= 1 ? int(frame->payload[0]) : 0;
    if (frame->length != 1) {
        error = QString::asprintf("APPLICATION EVENT (%d) reply of unexpected length %d", event, int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    // The acknowledgement is only logged; no machine gets a waypoint from it.
    WIRE_LOG(QString::asprintf("#H%02X -> ACK to APPLICATION EVENT (%d) received!", unsigned(frame->sequence), event));
    return 0;
}
