/*
 * Drives the exchange that follows a full connect. Each reply or event arrives as a waypoint in
 * hitWaypoint(), which finds the first table row matching the event and the current step, moves
 * the step and runs the row's action. The action's request, if it has one, goes back to the caller
 * for sending, so the sequence advances on replies and never waits. The running flag and the step
 * live here, and the phase objects end the sequence through stop() and goOffline(). A stopped
 * sequence needs CONNECT_START, which resets the phases and holds changed parameters back until
 * syncOk() releases them.
 */
#include "ConnectMachine.h"
#include "ConnectSupport.h"
#include "MachineContext.h"
#include "SubscribeMachine.h"

#include "CarilloSystemRequests.h"
#include "Debugger.h"
#include "MixerModelTable.h"
#include "NetworkInfo.h"
#include "StateEvent.h"

#include <algorithm>

using namespace ConnectSupport;

// The phases get this object twice: as the ConnectSequence they call back, a conversion the
// private base allows only inside the class, and as the QObject parent that deletes them. The
// machine is still being built, so a phase's constructor may keep the reference but must not call
// stop(), which needs showPhase.
ConnectMachine::ConnectMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
    , identityPhase(new ConnectIdentity(device, *this, this))
    , firmwarePhase(new ConnectFirmware(device, *this, this))
    , showPhase(new ConnectShowComparison(device, *this, this))
{
}

void ConnectMachine::setUrlOpener(std::function<void(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

// ---- Start and stop ------------------------------------------------------------

void ConnectMachine::start()
{
    // Serves a first start as well as restart() in mid-sequence. Nothing is sent from here:
    // CONNECT goes out when the next CONNECT_PING_REPLY finds the step at CONNECT_START.
    running = true;
    currentWaypoint = CONNECT_START;
    firmwarePhase->reset();
    identityPhase->reset();
    showPhase->reset();
    // No changed parameter goes out until the device's state is in step.
    device->session().heldForConnect = true;
}

void ConnectMachine::stop()
{
    running = false;
    showPhase->stopped();
}

void ConnectMachine::goOffline(carillo_disconnect_code code)
{
    // Stopping first means that waypoints hit while the connection is being closed find no running
    // sequence and bring out no further step of it.
    stop();
    device->report(MachineReport::GoOffline);
    device->enqueueMessage(CarilloSystemRequests::disconnect(code));
}

// ---- The waypoint graph -----------------------------------------------------------

// Each row: the event, the steps it is taken from (none listed: any step,
// the action decides), the step it leads to (kStay: the action sets it, or
// nothing changes) and the action (none: nothing is done). The first row
// whose event and step match is taken; an event from any other step is
// ignored. The sequence's own actions are its member functions; the phases'
// are called through the lambdas.
namespace {

constexpr int kStay = -1;

using ConnectAction = StateEvent* (*)(ConnectMachine& machine, const WaypointInput* input);

// A member action of the sequence as a row's action.
template <StateEvent* (ConnectMachine::*F)(const WaypointInput*)>
StateEvent* own(ConnectMachine& machine, const WaypointInput* input)
{
    // The member is a template argument, so each instance is a plain function whose address fits
    // ConnectAction, as a lambda without captures does. The private members are named inside
    // transitions(), where access to them is allowed.
    return (machine.*F)(input);
}

} // namespace

struct ConnectMachine::Transition {
    connect_waypoint event;
    std::vector<connect_waypoint> from;
    int to;
    ConnectAction action;
    // Text for transitionTable() alone. It does not affect the sequence, so it has to be changed
    // by hand together with the action.
    const char* does;
};

const std::vector<ConnectMachine::Transition>& ConnectMachine::transitions()
{
    using M = ConnectMachine;
    using In = const WaypointInput*;
    // Built once, on the first call. Row order matters where several rows fit: the
    // CONNECT_PING_REPLY row for any step has to follow the two with listed steps, or each ping
    // reply would start the sequence over and CONNECT would never be sent from here.
    static const std::vector<Transition> table {
        { CONNECT_START, {}, kStay, nullptr, "nothing (already running)" },
        { CONNECT_PING_REPLY, { CONNECT_START }, CONNECT_PING_REPLY, own<&M::sendConnect>, "CONNECT" },
        // Waiting for the CONNECT acknowledgement, a dialog's answer, the
        // archived state or another user's show change: the line is quiet
        // on purpose.
        { CONNECT_PING_REPLY, { CONNECT_PING_REPLY, CONNECT_SOFT_INFO, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS }, kStay,
          nullptr, "nothing (quiet on purpose)" },
        // A reply the sequence waited for did not come: start over.
        { CONNECT_PING_REPLY, {}, kStay, own<&M::restart>, "start over" },
        { CONNECT_ACCEPTED, { CONNECT_PING_REPLY }, CONNECT_ACCEPTED, own<&M::accepted>, "online" },
        { CONNECT_REFUSED, { CONNECT_PING_REPLY }, CONNECT_REFUSED, own<&M::refused>, "stop, CONNECT again" },
        { CONNECT_HARD_INFO_ASKED, { CONNECT_ACCEPTED }, CONNECT_HARD_INFO_ASKED, nullptr, "nothing" },
        { CONNECT_MAX_WORDS_ASKED, { CONNECT_HARD_INFO_ASKED }, CONNECT_MAX_WORDS_ASKED, own<&M::askHardwareInfo>,
          "GET HARDWARE INFO" },
        { CONNECT_HARD_INFO, { CONNECT_MAX_WORDS_ASKED }, CONNECT_HARD_INFO,
          [](M& m, In in) { return m.identityPhase->check(in); }, "identity check" },
        { CONNECT_MAX_WORDS, { CONNECT_HARD_INFO }, CONNECT_MAX_WORDS, nullptr, "nothing" },
        { CONNECT_DEVICE_CONNECT, { CONNECT_MAX_WORDS }, CONNECT_DEVICE_CONNECT, own<&M::deviceConnected>,
          "IDENTIFY, GET SOFTWARE INFO (speaker) or GET DEVICE NAME" },
        { CONNECT_IDENTIFIED, { CONNECT_DEVICE_CONNECT }, CONNECT_IDENTIFIED, own<&M::askSoftwareInfo>,
          "GET SOFTWARE INFO" },
        { CONNECT_DEVICE_NAME, { CONNECT_DEVICE_CONNECT }, CONNECT_DEVICE_NAME, own<&M::deviceNamed>,
          "GET SUBDEVICE NAME (model 5 with card 3) or GET DEVICE IP ADDRESS" },
        { CONNECT_DEVICE_NAME, { CONNECT_SOFT_INFO }, kStay, own<&M::archivedStateNamed>,
          "the archived state's name closes its restore: synchronise" },
        { CONNECT_SUBDEVICE_NAME, { CONNECT_DEVICE_NAME }, CONNECT_SUBDEVICE_NAME, own<&M::askAddress>,
          "GET DEVICE IP ADDRESS" },
        { CONNECT_IP_ADDRESS, { CONNECT_DEVICE_NAME, CONNECT_SUBDEVICE_NAME }, CONNECT_IP_ADDRESS,
          own<&M::askNetworkConfiguration>, "GET NETWORK CONFIG (models 9 and 10) or GET DEVICE IP CONFIG" },
        { CONNECT_IP_CONFIG, { CONNECT_IP_ADDRESS }, CONNECT_IP_CONFIG, own<&M::askSoftwareInfo>,
          "GET SOFTWARE INFO" },
        { CONNECT_NETWORK_CONFIG, { CONNECT_IP_ADDRESS }, CONNECT_NETWORK_CONFIG, own<&M::askSoftwareInfo>,
          "GET SOFTWARE INFO" },
        { CONNECT_SOFT_INFO, { CONNECT_DEVICE_CONNECT, CONNECT_IDENTIFIED, CONNECT_IP_CONFIG, CONNECT_NETWORK_CONFIG },
          CONNECT_SOFT_INFO, [](M& m, In in) { return m.firmwarePhase->decide(in); }, "firmware decision" },
        { CONNECT_SYNC_STARTED, { CONNECT_DEVICE_NAME, CONNECT_SOFT_INFO }, CONNECT_SYNC_STARTED, nullptr,
          "nothing" },
        { CONNECT_SYNC_OK, { CONNECT_SYNC_STARTED }, CONNECT_SYNC_OK, own<&M::syncOk>, "meters, recorder or show" },
        { CONNECT_TRANSPORT_STATE, { CONNECT_SYNC_OK }, CONNECT_TRANSPORT_STATE, own<&M::askMusicState>,
          "GET MUSIC STATE" },
        { CONNECT_TRANSPORT_STATE, { CONNECT_MUSIC_STATE }, CONNECT_TRANSPORT_STATE,
          [](M& m, In) { return m.showPhase->askShowInfo(); }, "GET SHOW INFO" },
        { CONNECT_MUSIC_STATE, { CONNECT_TRANSPORT_STATE }, CONNECT_MUSIC_STATE, own<&M::askMultitrackState>,
          "GET MULTITRACK STATE" },
        { CONNECT_SHOW_INFO,
          { CONNECT_SYNC_OK, CONNECT_TRANSPORT_STATE, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS, CONNECT_UNLOCKED },
          CONNECT_SHOW_INFO,
          [](M& m, In in) -> StateEvent* {
              // compare() sends what follows by itself, so the row returns null. The return type
              // is spelled out because a bare nullptr would make the lambda return std::nullptr_t,
              // and it would no longer convert to ConnectAction.
              m.showPhase->compare(in);
              return nullptr;
          },
          "show comparison" },
        { CONNECT_NO_SHOW_INFO, { CONNECT_SYNC_OK, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS, CONNECT_UNLOCKED },
          CONNECT_NO_SHOW_INFO, [](M& m, In) { return m.showPhase->askLockStatus(); }, "GET LOCK STATUS (recheck)" },
        { CONNECT_LOCK_STATUS, { CONNECT_SHOW_INFO, CONNECT_NO_SHOW_INFO }, CONNECT_LOCK_STATUS,
          [](M& m, In in) { return m.showPhase->lockStatus(in); },
          "GET SHOW INFO (recheck) when unlocked, else wait for the change" },
        { CONNECT_UNLOCKED, { CONNECT_LOCK_STATUS }, CONNECT_UNLOCKED, [](M& m, In) { return m.showPhase->unlocked(); },
          "GET SHOW INFO" },
        { CONNECT_PUSH_REFUSED, {}, kStay,
          [](M& m, In) -> StateEvent* {
              m.showPhase->recheckLockStatus();
              return nullptr;
          },
          "GET LOCK STATUS (recheck)" },
        { CONNECT_PUSH_FAILED, {}, kStay, own<&M::pushFailed>,
          "synchronise after an archived state, else GET LOCK STATUS (recheck)" },
        { CONNECT_FILES_PROCESSED, {}, kStay, [](M& m, In) { return m.firmwarePhase->archivedStateProcessed(); },
          "the archived state's next part" },
        { CONNECT_TUNNEL_ENABLED, { CONNECT_SOFT_INFO }, CONNECT_TUNNEL_ENABLED, own<&M::tunnelEnabled>,
          "stop, tunnel to the mixer" },
        { CONNECT_DISCONNECTED, { CONNECT_HARD_INFO }, kStay, own<&M::unrecognizedHardware>,
          "stop, unrecognized hardware notice" },
        { CONNECT_DISCONNECTED, { CONNECT_SOFT_INFO }, CONNECT_DISCONNECTED, own<&M::stopped>, "stop" },
        { CONNECT_STOP, {}, kStay, own<&M::stopped>, "stop" },
    };
    return table;
}

QString ConnectMachine::transitionTable()
{
    // Reads the same rows that hitWaypoint() uses. The first gives "0 from any -> same: nothing
    // (already running)", the second "1 from 0 -> 1: CONNECT".
    QStringList lines;
    for (const Transition& t : transitions()) {
        QStringList from;
        for (connect_waypoint w : t.from)
            from << QString::number(int(w));
        lines << QStringLiteral("%1 from %2 -> %3: %4")
                     .arg(int(t.event))
                     .arg(from.isEmpty() ? QStringLiteral("any") : from.join(QLatin1Char(',')))
                     .arg(t.to == kStay ? QStringLiteral("same") : QString::number(t.to))
                     .arg(QLatin1String(t.does));
    }
    return lines.join(QLatin1Char('\n'));
}

StateEvent* ConnectMachine::hitWaypoint(connect_waypoint waypoint, const WaypointInput* record)
{
    // A stopped sequence takes no table row. Among running ones, CONNECT_MAX_WORDS_ASKED (6) at
    // step 4 moves the step to 6 and returns GET HARDWARE INFO, while the same event at step 7
    // matches no row, changes nothing and returns null.
    if (!running) {
        if (waypoint == CONNECT_START) {
            start();
        } else if (waypoint == CONNECT_DISCONNECTED && identityPhase->isNoticeOwed()) {
            // The sequence can already be stopped when the disconnect arrives. An owed notice is
            // then given here, as unrecognizedHardware() does for a running sequence.
            currentWaypoint = CONNECT_DISCONNECTED;
            identityPhase->unrecognizedHardwareNotice();
        }
        return nullptr;
    }
    const connect_waypoint step = currentWaypoint;
    for (const Transition& t : transitions()) {
        if (t.event != waypoint)
            continue;
        if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), step) == t.from.end())
            continue;
        // The step moves before the action runs, so a waypoint hit from within the action is
        // judged from the new step.
        if (t.to != kStay)
            currentWaypoint = connect_waypoint(t.to);
        return t.action ? t.action(*this, record) : nullptr;
    }
    return nullptr;
}

// ---- The sequence's own actions ---------------------------------------------------------

StateEvent* ConnectMachine::sendConnect(const WaypointInput*)
{
    return request(CarilloSystemRequests::connect(CARILLO_CONNECT_NORMAL), "ENQUEUEing CONNECT message...");
}

StateEvent* ConnectMachine::restart(const WaypointInput*)
{
    // A ping reply at step 6, for instance, ends up here: the step returns to 0, and only the
    // following ping reply sends CONNECT.
    start();
    return nullptr;
}

StateEvent* ConnectMachine::accepted(const WaypointInput*)
{
    *Debugger::singleton() << QStringLiteral("NOTIFY:  CONNECT!");
    device->report(MachineReport::Online);
    return nullptr;
}

StateEvent* ConnectMachine::refused(const WaypointInput*)
{
    // The sequence has ended before CONNECT goes out again, so an acceptance of it is ignored
    // unless a CONNECT_START has come first.
    stop();
    return sendConnect(nullptr);
}

StateEvent* ConnectMachine::askHardwareInfo(const WaypointInput*)
{
    return request(CarilloSystemRequests::getHardwareInfo(), "ENQUEUEing GET HARDWARE INFO message...");
}

StateEvent* ConnectMachine::deviceConnected(const WaypointInput*)
{
    // This test comes first, so a connection wired to identify does so whatever the device's kind.
    // Its path through CONNECT_IDENTIFIED and the speaker's direct one both skip name and address,
    // which is why the table accepts CONNECT_SOFT_INFO from steps 9 and 10 too.
    if (device->wiring().identifyOnConnect)
        return request(CarilloSystemRequests::identify(1800), "ENQUEUEing IDENTIFY message...");
    if (device->identity().kind == DeviceKind::Speaker)
        return askSoftwareInfo(nullptr);
    return statusRequest(CARILLO_STATUS_DEVICE_NAME, "ENQUEUEing GET DEVICE NAME message...");
}

StateEvent* ConnectMachine::askSoftwareInfo(const WaypointInput*)
{
    return request(CarilloSystemRequests::getSoftwareInfo(), "ENQUEUEing GET SOFTWARE INFO message...");
}

StateEvent* ConnectMachine::deviceNamed(const WaypointInput*)
{
    // A missing "Option Card" entry converts to 0, not 3, and the address is asked at once. With
    // card 3 the address waits for CONNECT_SUBDEVICE_NAME, whose row calls askAddress().
    if (mixerModel(device->identity().model).hasOptionCard
        && device->session().hardInfo.value(QStringLiteral("Option Card")).toInt() == 3)
        return statusRequest(CARILLO_STATUS_SUBDEVICE_NAME, "ENQUEUEing GET SUBDEVICE NAME message...");
    return askAddress(nullptr);
}

// The archive carried the device name; its reply closes the restore and the
// state is read afresh.
StateEvent* ConnectMachine::archivedStateNamed(const WaypointInput*)
{
    if (!firmwarePhase->applyingArchivedState)
        return nullptr;
    // Leaving CONNECT_SOFT_INFO keeps a second name reply from closing the restore twice, and
    // CONNECT_SYNC_STARTED is accepted from this step as well.
    currentWaypoint = CONNECT_DEVICE_NAME;
    return firmwarePhase->archivedStateApplied();
}

StateEvent* ConnectMachine::askAddress(const WaypointInput*)
{
    return statusRequest(CARILLO_STATUS_IP_ADDRESS, "ENQUEUEing GET DEVICE IP ADDRESS message...");
}

StateEvent* ConnectMachine::askNetworkConfiguration(const WaypointInput*)
{
    // The record is refilled only by the Wi-Fi configuration reply.
    device->session().networkInfo = NetworkInfo();
    if (mixerModel(device->identity().model).hasWifi)
        return statusRequest(CARILLO_STATUS_NETWORK_CONFIG, "ENQUEUEing GET NETWORK CONFIG message...");
    return statusRequest(CARILLO_STATUS_STATIC_IP_CONFIG, "ENQUEUEing GET DEVICE IP CONFIG message...");
}

// The state is in step: changes may go out, the meters are subscribed; a
// speaker is done, model 5 asks its recorder's state, the rest compare shows.
StateEvent* ConnectMachine::syncOk(const WaypointInput*)
{
    if (!device->session().heldForConnect)
        return nullptr;
    device->session().heldForConnect = false;
    // An action can return only one request, so the subscription is sent directly and the return
    // value stays free for the recorder or show question below.
    device->sendEvent(device->machines().subscribeMachine->hitWaypoint(SUBSCRIBE_START, nullptr));
    if (device->identity().kind == DeviceKind::Speaker) {
        stop();
        return nullptr;
    }
    // The recorder's round takes steps 18, 19, 20 and 19 again: transport, music and multitrack
    // state are asked in turn, and the second CONNECT_TRANSPORT_STATE, now coming from 20, asks
    // for the show information.
    if (mixerModel(device->identity().model).recorder == MixerRecorder::Drive)
        return statusRequest(CARILLO_STATUS_TRANSPORT, "ENQUEUEing GET TRANSPORT STATE message...");
    return showPhase->askShowInfo();
}

StateEvent* ConnectMachine::askMusicState(const WaypointInput*)
{
    return statusRequest(CARILLO_STATUS_MUSIC, "ENQUEUEing GET MUSIC STATE message...");
}

StateEvent* ConnectMachine::askMultitrackState(const WaypointInput*)
{
    return statusRequest(CARILLO_STATUS_MULTITRACK, "ENQUEUEing GET MULTITRACK STATE message...");
}

StateEvent* ConnectMachine::pushFailed(const WaypointInput*)
{
    // The event is taken from any step, so this flag alone tells a failed archived state from a
    // failed show push.
    if (firmwarePhase->applyingArchivedState)
        return firmwarePhase->archivedStateFailed();
    return showPhase->askLockStatus();
}

StateEvent* ConnectMachine::tunnelEnabled(const WaypointInput*)
{
    // CONNECT_START does nothing while the sequence runs, so it is stopped before the report to
    // let a following connect start anew.
    stop();
    device->report(MachineReport::TunnelToMixer);
    return nullptr;
}

StateEvent* ConnectMachine::unrecognizedHardware(const WaypointInput*)
{
    stop();
    currentWaypoint = CONNECT_DISCONNECTED;
    identityPhase->unrecognizedHardwareNotice();
    return nullptr;
}

StateEvent* ConnectMachine::stopped(const WaypointInput*)
{
    stop();
    return nullptr;
}
