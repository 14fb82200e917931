#include "ConnectMachine.h"
#include "DeviceAlerts.h"
#include "ConnectSupport.h"
#include "ConnectionTimings.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "MachineContext.h"
#include "CarilloMessager.h"
#include "Debugger.h"
#include "DeviceNames.h"
#include "DisconnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "GuiThreadCall.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "NetworkInfo.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "PostMachine.h"
#include "ProgressBarController.h"
#include "PullMachine.h"
#include "ShowLibraryLink.h"
#include "ShowRecheck.h"
#include "SkerryDeviceInfo.h"
#include "StateEvent.h"
#include "SubscribeMachine.h"
#include "TempFolder.h"
#include "TolvanUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>


using namespace ConnectSupport;

ConnectMachine::ConnectMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
    , showRechecks(new ShowRecheck(
          device, maxRechecks, [this] { return running; }, [this] { giveUpRechecks(); }, this))
{
}

void ConnectMachine::setUrlOpener(std::function<void(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

// ---- Start and stop ------------------------------------------------------------

void ConnectMachine::start()
{
    running = true;
    currentWaypoint = CONNECT_START;
    deviceXmlVersion = 0;
    fullUpdate = false;
    deviceShowKnown = false;
    deviceShowCrc = 0;
    awaitingShowChange = false;
    wrongDeviceDisconnecting = false;
    showRechecks->reset();
    // No changed parameter goes out until the device's state is in step.
    device->session().changesLocked = true;
}

void ConnectMachine::stop()
{
    running = false;
    showRechecks->dropHeld();
}

// ---- The waypoint graph -----------------------------------------------------------

// Each row: the event, the steps it is taken from (none listed: any step,
// the action decides), the step it leads to (kStay: the action sets it, or
// nothing changes) and the action. The first row whose event and step match
// is taken; an event from any other step is ignored.
namespace {

constexpr int kStay = -1;

} // namespace

struct ConnectMachine::Transition {
    connect_waypoint event;
    std::vector<connect_waypoint> from;
    int to;
    StateEvent* (ConnectMachine::*action)(const WaypointInput* input);
    const char* does;
};

const std::vector<ConnectMachine::Transition>& ConnectMachine::transitions()
{
    using M = ConnectMachine;
    static const std::vector<Transition> table {
        { CONNECT_START, {}, kStay, &M::nothing, "nothing (already running)" },
        { CONNECT_PING_REPLY, { CONNECT_START }, CONNECT_PING_REPLY, &M::sendConnect, "CONNECT" },
        // Waiting for the CONNECT acknowledgement, a dialog's answer, the
        // archived state or another user's show change: the line is quiet
        // on purpose.
        { CONNECT_PING_REPLY, { CONNECT_PING_REPLY, CONNECT_SOFT_INFO, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS }, kStay,
          &M::nothing, "nothing (quiet on purpose)" },
        // A reply the sequence waited for did not come: start over.
        { CONNECT_PING_REPLY, {}, kStay, &M::restart, "start over" },
        { CONNECT_ACCEPTED, { CONNECT_PING_REPLY }, CONNECT_ACCEPTED, &M::accepted, "online" },
        { CONNECT_REFUSED, { CONNECT_PING_REPLY }, CONNECT_REFUSED, &M::refused, "stop, CONNECT again" },
        { CONNECT_HARD_INFO_ASKED, { CONNECT_ACCEPTED }, CONNECT_HARD_INFO_ASKED, &M::nothing, "nothing" },
        { CONNECT_MAX_WORDS_ASKED, { CONNECT_HARD_INFO_ASKED }, CONNECT_MAX_WORDS_ASKED, &M::askHardwareInfo,
          "GET HARDWARE INFO" },
        { CONNECT_HARD_INFO, { CONNECT_MAX_WORDS_ASKED }, CONNECT_HARD_INFO, &M::identityCheck, "identity check" },
        { CONNECT_MAX_WORDS, { CONNECT_HARD_INFO }, CONNECT_MAX_WORDS, &M::nothing, "nothing" },
        { CONNECT_DEVICE_CONNECT, { CONNECT_MAX_WORDS }, CONNECT_DEVICE_CONNECT, &M::deviceConnected,
          "IDENTIFY, GET SOFTWARE INFO (speaker) or GET DEVICE NAME" },
        { CONNECT_IDENTIFIED, { CONNECT_DEVICE_CONNECT }, CONNECT_IDENTIFIED, &M::askSoftwareInfo,
          "GET SOFTWARE INFO" },
        { CONNECT_DEVICE_NAME, { CONNECT_DEVICE_CONNECT }, CONNECT_DEVICE_NAME, &M::deviceNamed,
          "GET SUBDEVICE NAME (model 5 with card 3) or GET DEVICE IP ADDRESS" },
        { CONNECT_DEVICE_NAME, { CONNECT_SOFT_INFO }, kStay, &M::archivedStateNamed,
          "the archived state's name closes its restore: synchronise" },
        { CONNECT_SUBDEVICE_NAME, { CONNECT_DEVICE_NAME }, CONNECT_SUBDEVICE_NAME, &M::askAddress,
          "GET DEVICE IP ADDRESS" },
        { CONNECT_IP_ADDRESS, { CONNECT_DEVICE_NAME, CONNECT_SUBDEVICE_NAME }, CONNECT_IP_ADDRESS,
          &M::askNetworkConfiguration, "GET NETWORK CONFIG (models 9 and 10) or GET DEVICE IP CONFIG" },
        { CONNECT_IP_CONFIG, { CONNECT_IP_ADDRESS }, CONNECT_IP_CONFIG, &M::askSoftwareInfo, "GET SOFTWARE INFO" },
        { CONNECT_NETWORK_CONFIG, { CONNECT_IP_ADDRESS }, CONNECT_NETWORK_CONFIG, &M::askSoftwareInfo,
          "GET SOFTWARE INFO" },
        { CONNECT_SOFT_INFO, { CONNECT_DEVICE_CONNECT, CONNECT_IDENTIFIED, CONNECT_IP_CONFIG, CONNECT_NETWORK_CONFIG },
          CONNECT_SOFT_INFO, &M::firmwareStep, "firmware decision" },
        { CONNECT_SYNC_STARTED, { CONNECT_DEVICE_NAME, CONNECT_SOFT_INFO }, CONNECT_SYNC_STARTED, &M::nothing,
          "nothing" },
        { CONNECT_SYNC_OK, { CONNECT_SYNC_STARTED }, CONNECT_SYNC_OK, &M::syncOk, "meters, recorder or show" },
        { CONNECT_TRANSPORT_STATE, { CONNECT_SYNC_OK }, CONNECT_TRANSPORT_STATE, &M::askMusicState,
          "GET MUSIC STATE" },
        { CONNECT_TRANSPORT_STATE, { CONNECT_MUSIC_STATE }, CONNECT_TRANSPORT_STATE, &M::firstShowInfo,
          "GET SHOW INFO" },
        { CONNECT_MUSIC_STATE, { CONNECT_TRANSPORT_STATE }, CONNECT_MUSIC_STATE, &M::askMultitrackState,
          "GET MULTITRACK STATE" },
        { CONNECT_SHOW_INFO,
          { CONNECT_SYNC_OK, CONNECT_TRANSPORT_STATE, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS, CONNECT_UNLOCKED },
          CONNECT_SHOW_INFO, &M::showInfo, "show comparison" },
        { CONNECT_NO_SHOW_INFO, { CONNECT_SYNC_OK, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS, CONNECT_UNLOCKED },
          CONNECT_NO_SHOW_INFO, &M::askLockStatus, "GET LOCK STATUS (recheck)" },
        { CONNECT_LOCK_STATUS, { CONNECT_SHOW_INFO, CONNECT_NO_SHOW_INFO }, CONNECT_LOCK_STATUS, &M::lockStatus,
          "GET SHOW INFO (recheck) when unlocked, else wait for the change" },
        { CONNECT_UNLOCKED, { CONNECT_LOCK_STATUS }, CONNECT_UNLOCKED, &M::unlocked, "GET SHOW INFO" },
        { CONNECT_PUSH_REFUSED, {}, kStay, &M::pushRefused, "GET LOCK STATUS (recheck)" },
        { CONNECT_PUSH_FAILED, {}, kStay, &M::pushFailed,
          "synchronise after an archived state, else GET LOCK STATUS (recheck)" },
        { CONNECT_FILES_PROCESSED, {}, kStay, &M::filesProcessed, "the archived state's next part" },
        { CONNECT_TUNNEL_ENABLED, { CONNECT_SOFT_INFO }, CONNECT_TUNNEL_ENABLED, &M::tunnelEnabled,
          "stop, tunnel to the mixer" },
        { CONNECT_DISCONNECTED, { CONNECT_HARD_INFO }, kStay, &M::unrecognizedHardware,
          "stop, unrecognized hardware notice" },
        { CONNECT_DISCONNECTED, { CONNECT_SOFT_INFO }, CONNECT_DISCONNECTED, &M::stopped, "stop" },
        { CONNECT_STOP, {}, kStay, &M::stopped, "stop" },
    };
    return table;
}

QString ConnectMachine::transitionTable()
{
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
    if (!running) {
        if (waypoint == CONNECT_START)
            start();
        else if (waypoint == CONNECT_DISCONNECTED && wrongDeviceDisconnecting)
            unrecognizedHardwareNotice();
        return nullptr;
    }
    const connect_waypoint step = currentWaypoint;
    for (const Transition& t : transitions()) {
        if (t.event != waypoint)
            continue;
        if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), step) == t.from.end())
            continue;
        if (t.to != kStay)
            currentWaypoint = connect_waypoint(t.to);
        return (this->*t.action)(record);
    }
    return nullptr;
}

// ---- The actions of the transitions ---------------------------------------------

StateEvent* ConnectMachine::nothing(const WaypointInput*)
{
    return nullptr;
}

StateEvent* ConnectMachine::sendConnect(const WaypointInput*)
{
    return request(CarilloMessager::connectCarilloMessage(CARILLO_CONNECT_NORMAL), "ENQUEUEing CONNECT message...");
}

StateEvent* ConnectMachine::restart(const WaypointInput*)
{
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
    stop();
    return sendConnect(nullptr);
}

StateEvent* ConnectMachine::askHardwareInfo(const WaypointInput*)
{
    return request(CarilloMessager::getHardwareInfoCarilloMessage(), "ENQUEUEing GET HARDWARE INFO message...");
}

StateEvent* ConnectMachine::deviceConnected(const WaypointInput*)
{
    if (device->wiring().identifyOnConnect)
        return request(CarilloMessager::identifyCarilloMessage(1800), "ENQUEUEing IDENTIFY message...");
    if (device->identity().kind == DeviceKind::Speaker)
        return askSoftwareInfo(nullptr);
    return statusRequest(CARILLO_STATUS_DEVICE_NAME, "ENQUEUEing GET DEVICE NAME message...");
}

StateEvent* ConnectMachine::askSoftwareInfo(const WaypointInput*)
{
    return request(CarilloMessager::getSoftwareInfoCarilloMessage(), "ENQUEUEing GET SOFTWARE INFO message...");
}

StateEvent* ConnectMachine::deviceNamed(const WaypointInput*)
{
    if (device->identity().model == TolvanEnums::CORVANE_MODEL_CALDER
        && device->session().hardInfo.value(QStringLiteral("Option Card")).toInt() == 3)
        return statusRequest(CARILLO_STATUS_SUBDEVICE_NAME, "ENQUEUEing GET SUBDEVICE NAME message...");
    return askAddress(nullptr);
}

// The archive carried the device name; its reply closes the restore and the
// state is read afresh.
StateEvent* ConnectMachine::archivedStateNamed(const WaypointInput*)
{
    if (!applyingArchivedState)
        return nullptr;
    currentWaypoint = CONNECT_DEVICE_NAME;
    applyingArchivedState = false;
    return device->kickstartSync();
}

StateEvent* ConnectMachine::askAddress(const WaypointInput*)
{
    return statusRequest(CARILLO_STATUS_IP_ADDRESS, "ENQUEUEing GET DEVICE IP ADDRESS message...");
}

StateEvent* ConnectMachine::askNetworkConfiguration(const WaypointInput*)
{
    // The record is refilled only by the Wi-Fi configuration reply.
    device->session().networkInfo = NetworkInfo();
    if (device->identity().model == TolvanEnums::CORVANE_MODEL_ELSTOW || device->identity().model == TolvanEnums::CORVANE_MODEL_FENWICK)
        return statusRequest(CARILLO_STATUS_NETWORK_CONFIG, "ENQUEUEing GET NETWORK CONFIG message...");
    return statusRequest(CARILLO_STATUS_STATIC_IP_CONFIG, "ENQUEUEing GET DEVICE IP CONFIG message...");
}

StateEvent* ConnectMachine::askMusicState(const WaypointInput*)
{
    return statusRequest(CARILLO_STATUS_MUSIC, "ENQUEUEing GET MUSIC STATE message...");
}

StateEvent* ConnectMachine::firstShowInfo(const WaypointInput*)
{
    return askShowInfo();
}

StateEvent* ConnectMachine::askMultitrackState(const WaypointInput*)
{
    return statusRequest(CARILLO_STATUS_MULTITRACK, "ENQUEUEing GET MULTITRACK STATE message...");
}

StateEvent* ConnectMachine::askLockStatus(const WaypointInput*)
{
    return showRechecks->ask(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                   QStringLiteral("ENQUEUEing GET LOCK STATUS message..."));
}

StateEvent* ConnectMachine::pushRefused(const WaypointInput*)
{
    device->sendEvent(
        showRechecks->ask(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS), QString()));
    return nullptr;
}

StateEvent* ConnectMachine::pushFailed(const WaypointInput*)
{
    if (applyingArchivedState) {
        applyingArchivedState = false;
        deleteArchivedState();
        return device->kickstartSync();
    }
    return askLockStatus(nullptr);
}

StateEvent* ConnectMachine::tunnelEnabled(const WaypointInput*)
{
    stop();
    device->report(MachineReport::TunnelToMixer);
    return nullptr;
}

StateEvent* ConnectMachine::unrecognizedHardware(const WaypointInput*)
{
    stop();
    unrecognizedHardwareNotice();
    return nullptr;
}

StateEvent* ConnectMachine::stopped(const WaypointInput*)
{
    stop();
    return nullptr;
}

StateEvent* ConnectMachine::showInfo(const WaypointInput* input)
{
    compareShows(input);
    return nullptr;
}

StateEvent* ConnectMachine::lockStatus(const WaypointInput* input)
{
    const LockStatus* status = inputAs<LockStatus>(input);
    if (!status || status->level == 0)
        return showRechecks->ask(CarilloMessager::getShowInfoCarilloMessage(), QStringLiteral("ENQUEUEing GET SHOW INFO message..."));
    waitForShowChange(input);
    return nullptr;
}

// ---- Spaced and bounded rechecks ---------------------------------------------------------

void ConnectMachine::giveUpRechecks()
{
    qCWarning(lcProtocol, "The device's show did not settle after %d checks; going offline", maxRechecks);
    goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    device->alerts().disconnectAlert(
        QStringLiteral("The %1 did not settle its Show after %2 checks.  Please reconnect and resync.")
            .arg(mixerModelName())
            .arg(maxRechecks));
}

