/*
 * Steps a snapshot delete from its request to the end of the checksum exchange, whether it began
 * here or at another controller. start reads the snapshot and timestamp, hitWaypoint moves step
 * forward, and the show library hears of the delete at step 2 and of its end at step 4.
 */
#include "DeleteMachine.h"

#include "MachineContext.h"
#include "CarilloShowRequests.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

DeleteMachine::DeleteMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void DeleteMachine::start(const WaypointInput* input)
{
    running = true;
    ShowEditSupport::readSnapshotEdit(input, &snapshot, &timestamp);
}

void DeleteMachine::applyToShow()
{
    // Copied into locals because the lambda would otherwise capture this and read the members
    // whenever the link runs it.
    OrvDevice* mixer = device->getDevice();
    const int index = int(snapshot);
    const quint32 time = timestamp;
    ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteDeleteSnapshot(mixer, index, time); });
}

StateEvent* DeleteMachine::hitWaypoint(delete_waypoint waypoint, const WaypointInput* input)
{
    if (!running) {
        if (waypoint == DELETE_START) {
            start(input);
            step = 0;
            device->session().snapshotLockHeld = true;
            device->sendEvent(new StateEvent(CarilloShowRequests::deleteSnapshot(snapshot, timestamp),
                                             QStringLiteral("ENQUEUEing DELETE SNAPSHOT message...")));
        } else if (waypoint == DELETE_SNAPSHOT_DELETED) {
            // Another controller's delete.
            start(input);
            // The mixer has already performed this delete, so steps 0 and 1 are skipped and the
            // unlock is expected next.
            step = 2;
            applyToShow();
        }
        return nullptr;
    }
    // A waypoint counts only at its own step, so an early or repeated one changes nothing: a
    // second DELETE_SNAPSHOT_DELETED at step 2 does not delete again.
    switch (waypoint) {
    case DELETE_LOCKED:
        if (step == 0)
            step = 1;
        break;
    case DELETE_SNAPSHOT_DELETED:
        if (step == 1) {
            step = 2;
            applyToShow();
        }
        break;
    case DELETE_UNLOCKED:
        if (step == 2)
            step = 3;
        break;
    case DELETE_CRC_RECEIVED:
        if (step == 3) {
            step = 4;
            OrvDevice* mixer = device->getDevice();
            ShowLibraryLink::onLibrary([mixer](ShowLibraryLink* link) { link->finishDeleteSnapshot(mixer); });
        }
        break;
    case DELETE_DISCONNECTED:
        if (step == 4) {
            step = 5;
            running = false;
        }
        break;
    case DELETE_CANCEL:
        running = false;
        break;
    default:
        break;
    }
    return nullptr;
}
