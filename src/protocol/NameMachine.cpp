/*
 * Follows one snapshot rename with a step counter that moves on only when the waypoint fitting the
 * current step arrives; others change nothing. start() copies the edit out of the input, so later
 * waypoints need none, and applyToShow() hands that copy to the show library.
 */
#include "NameMachine.h"

#include "MachineContext.h"
#include "CarilloShowRequests.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

NameMachine::NameMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void NameMachine::start(const WaypointInput* input)
{
    running = true;
    ShowEditSupport::readSnapshotEdit(input, &snapshot, &timestamp);
    const SnapshotEdit* edit = inputAs<SnapshotEdit>(input);
    name = edit ? edit->name : QString();
}

void NameMachine::applyToShow()
{
    OrvDevice* mixer = device->getDevice();
    const int index = int(snapshot);
    const quint32 time = timestamp;
    const QString text = name;
    // Captures local copies instead of this, so the call does not depend on a later start().
    ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteNameSnapshot(mixer, index, text, time); });
}

StateEvent* NameMachine::hitWaypoint(name_waypoint waypoint, const WaypointInput* input)
{
    if (!running) {
        if (waypoint == NAME_START) {
            start(input);
            step = 0;
            // While this is set, ParameterHandlers::handleShowCrcReply treats a checksum reply as
            // the end of a snapshot edit.
            device->session().snapshotLockHeld = true;
            device->sendEvent(new StateEvent(CarilloShowRequests::nameSnapshot(snapshot, name, timestamp),
                                             QStringLiteral("ENQUEUEing NAME SNAPSHOT message...")));
        } else if (waypoint == NAME_SNAPSHOT_NAMED) {
            // Another controller's rename.
            start(input);
            // Lock and request belong to the other controller, so NAME_UNLOCKED is the next
            // waypoint that counts.
            step = 2;
            applyToShow();
        }
        return nullptr;
    }
    switch (waypoint) {
    case NAME_LOCKED:
        if (step == 0)
            step = 1;
        break;
    case NAME_SNAPSHOT_NAMED:
        if (step == 1) {
            step = 2;
            applyToShow();
        }
        break;
    case NAME_UNLOCKED:
        if (step == 2)
            step = 3;
        break;
    case NAME_CRC_RECEIVED:
        if (step == 3)
            step = 4;
        break;
    case NAME_DISCONNECTED:
        if (step == 4) {
            step = 5;
            running = false;
        }
        break;
    case NAME_CANCEL:
        running = false;
        break;
    default:
        break;
    }
    return nullptr;
}
