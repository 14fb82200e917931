/*
 * Tracks one snapshot store through a step counter, where a waypoint counts only at the step that
 * expects it. A local start sends the request and waits for the lock at step 0; a store reported
 * while the machine is idle enters at step 2 and changes the show at once. From there both share
 * the unlock, checksum and disconnect steps.
 */
#include "StoreMachine.h"

#include "MachineContext.h"
#include "CarilloShowRequests.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

StoreMachine::StoreMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void StoreMachine::start(const WaypointInput* input)
{
    running = true;
    ShowEditSupport::readSnapshotEdit(input, &snapshot, &timestamp);
}

void StoreMachine::applyToShow()
{
    // The lambda captures these copies and not the machine, so a later start() cannot change the
    // values it passes on.
    OrvDevice* mixer = device->getDevice();
    const int index = int(snapshot);
    const quint32 time = timestamp;
    ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteStoreSnapshot(mixer, index, time); });
}

StateEvent* StoreMachine::hitWaypoint(store_waypoint waypoint, const WaypointInput* input)
{
    if (!running) {
        if (waypoint == STORE_START) {
            start(input);
            step = 0;
            device->session().snapshotLockHeld = true;
            device->sendEvent(new StateEvent(CarilloShowRequests::storeSnapshot(snapshot, timestamp),
                                             QStringLiteral("ENQUEUEing STORE SNAPSHOT message...")));
        } else if (waypoint == STORE_SNAPSHOT_STORED) {
            // Another controller's store.
            start(input);
            step = 2;
            applyToShow();
        }
        return nullptr;
    }
    switch (waypoint) {
    case STORE_LOCKED:
        if (step == 0)
            step = 1;
        break;
    case STORE_SNAPSHOT_STORED:
        // A repeated message finds step 2 here, so one run does not apply its store twice.
        if (step == 1) {
            step = 2;
            applyToShow();
        }
        break;
    case STORE_ABORT:
    case STORE_CANCEL:
        // step keeps its value, so getStep() still tells how far the run came.
        running = false;
        break;
    case STORE_UNLOCKED:
        if (step == 2)
            step = 4;
        break;
    case STORE_CRC_RECEIVED:
        if (step == 4) {
            step = 5;
            OrvDevice* mixer = device->getDevice();
            ShowLibraryLink::onLibrary([mixer](ShowLibraryLink* link) { link->finishStoreSnapshot(mixer); });
        }
        break;
    case STORE_DISCONNECTED:
        if (step == 5) {
            step = 6;
            running = false;
        }
        break;
    default:
        break;
    }
    return nullptr;
}
