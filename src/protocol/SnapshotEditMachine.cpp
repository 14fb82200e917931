/*
 * Carries one snapshot edit through its exchange with the mixer and mirrors it in the show
 * library. Waypoints enter through hitWaypoint, and the transition table picks the action from the
 * run state and the last step. An edit begins in start or remoteEdit, both of which store the
 * snapshot number, time stamp and name through takeEdit; applyToShow later works from those stored
 * values. A run lasts until stop clears running.
 */
#include "SnapshotEditMachine.h"

#include "MachineContext.h"
#include "CarilloShowRequests.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

SnapshotEditMachine::SnapshotEditMachine(SnapshotEditKind kind, MachineContext* device, QObject* parent)
    : QObject(parent)
    , editKind(kind)
    , device(device)
{
}

// ---- The transition table ---------------------------------------------------------

const std::vector<SnapshotEditMachine::Transition>& SnapshotEditMachine::transitions()
{
    using M = SnapshotEditMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    // Built once, on the first call, and shared by the machines of all three kinds. That works
    // because a row holds member function pointers and no state of one machine. SNAPSHOT_PERFORMED
    // has two rows: a stopped machine must first read the edit from the input, a running one
    // already stored it at its start.
    static const std::vector<Transition> table {
        { stopped, SNAPSHOT_START, {}, S::Started, &M::start,
          "hold the snapshot lock, STORE, DELETE or NAME SNAPSHOT (at once)" },
        { stopped, SNAPSHOT_PERFORMED, {}, S::Performed, &M::remoteEdit,
          "another controller's edit: apply to the show" },
        { running, SNAPSHOT_LOCKED, { S::Started }, S::Locked, nullptr, "nothing" },
        { running, SNAPSHOT_PERFORMED, { S::Locked }, S::Performed, &M::applyToShow, "apply to the show" },
        { running, SNAPSHOT_ABORT, {}, {}, &M::stop, "stop" },
        { running, SNAPSHOT_UNLOCKED, { S::Performed }, S::Unlocked, nullptr, "nothing" },
        { running, SNAPSHOT_CRC_RECEIVED, { S::Unlocked }, S::CrcReceived, &M::finishOnShow,
          "finish a store or delete on the show" },
        { running, SNAPSHOT_DISCONNECTED, { S::CrcReceived }, S::Disconnected, &M::stop, "stop" },
        { running, SNAPSHOT_CANCEL, {}, {}, &M::stop, "stop" },
    };
    return table;
}

QString SnapshotEditMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* SnapshotEditMachine::hitWaypoint(snapshot_waypoint waypoint, const WaypointInput* input)
{
    // None of the actions writes step; it is passed in beside running and moves on there.
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

void SnapshotEditMachine::takeEdit(const WaypointInput* input)
{
    // Shared by both ways into a run, so an edit asked here and one made elsewhere leave the same
    // fields filled. A rename whose input is no SnapshotEdit gets an empty name, so the text of an
    // earlier rename cannot be used again.
    running = true;
    ShowEditSupport::readSnapshotEdit(input, &snapshot, &timestamp);
    if (editKind == SnapshotEditKind::Name) {
        const SnapshotEdit* edit = inputAs<SnapshotEdit>(input);
        name = edit ? edit->name : QString();
    }
}

StateEvent* SnapshotEditMachine::start(const WaypointInput* input)
{
    takeEdit(input);
    // Set before the request is enqueued. The end of the run does not clear it: stop touches only
    // running.
    device->session().snapshotLockHeld = true;
    switch (editKind) {
    case SnapshotEditKind::Store:
        device->sendEvent(new StateEvent(CarilloShowRequests::storeSnapshot(snapshot, timestamp),
                                         QStringLiteral("ENQUEUEing STORE SNAPSHOT message...")));
        break;
    case SnapshotEditKind::Delete:
        device->sendEvent(new StateEvent(CarilloShowRequests::deleteSnapshot(snapshot, timestamp),
                                         QStringLiteral("ENQUEUEing DELETE SNAPSHOT message...")));
        break;
    case SnapshotEditKind::Name:
        device->sendEvent(new StateEvent(CarilloShowRequests::nameSnapshot(snapshot, name, timestamp),
                                         QStringLiteral("ENQUEUEing NAME SNAPSHOT message...")));
        break;
    }
    // The request already went out through sendEvent, so there is no event left for the caller to
    // send.
    return nullptr;
}

StateEvent* SnapshotEditMachine::remoteEdit(const WaypointInput* input)
{
    // Must come first: applyToShow ignores its input and reads the fields filled here.
    takeEdit(input);
    return applyToShow(input);
}

StateEvent* SnapshotEditMachine::applyToShow(const WaypointInput*)
{
    OrvDevice* mixer = device->getDevice();
    // Locals, so that the calls below capture plain values instead of this machine and its
    // members.
    const int index = int(snapshot);
    const quint32 time = timestamp;
    switch (editKind) {
    case SnapshotEditKind::Store:
        // The mixer stored what it holds: a change of the user's it has not
        // taken yet goes into the copy here as the mixer's value, and stays
        // in the window, on its way to the mixer.
        ShowLibraryLink::onLibraryHolding(mixer, device->deviceHolds(),
                                          [=](ShowLibraryLink* link) { link->remoteStoreSnapshot(mixer, index, time); });
        break;
    case SnapshotEditKind::Delete:
        ShowLibraryLink::onLibrary(mixer, [=](ShowLibraryLink* link) { link->remoteDeleteSnapshot(mixer, index, time); });
        break;
    case SnapshotEditKind::Name: {
        const QString text = name;
        ShowLibraryLink::onLibrary(mixer, [=](ShowLibraryLink* link) { link->remoteNameSnapshot(mixer, index, text, time); });
        break;
    }
    }
    return nullptr;
}

StateEvent* SnapshotEditMachine::finishOnShow(const WaypointInput*)
{
    OrvDevice* mixer = device->getDevice();
    // A rename has no second stage: remoteNameSnapshot was all the library needed, so this step
    // does nothing for it.
    if (editKind == SnapshotEditKind::Store)
        ShowLibraryLink::onLibrary(mixer, [mixer](ShowLibraryLink* link) { link->finishStoreSnapshot(mixer); });
    else if (editKind == SnapshotEditKind::Delete)
        ShowLibraryLink::onLibrary(mixer, [mixer](ShowLibraryLink* link) { link->finishDeleteSnapshot(mixer); });
    return nullptr;
}

StateEvent* SnapshotEditMachine::stop(const WaypointInput*)
{
    // The snapshot number, time stamp and name stay, so getName still answers after the run, until
    // the next edit overwrites them.
    running = false;
    return nullptr;
}
