#include "ConnectMachine.h"
#include "ConnectionTimings.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "CarilloDevice.h"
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

namespace {

const char* const cookieName = "mac.cookie";
const char* const archivedStateName = "current_state.bin";

std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    };
    return opener;
}

StateEvent* request(CarilloMessage* message, const char* text)
{
    return new StateEvent(message, QString::fromLatin1(text));
}

StateEvent* statusRequest(carillo_status_code code, const char* text)
{
    return request(CarilloMessager::getSystemStatusCarilloMessage(code), text);
}

QString applicationName()
{
    return QCoreApplication::applicationName();
}

// The manifest of a mixer model, null for the models without one.
ManifestObject* manifestForModel(int model)
{
    const char* name = nullptr;
    switch (model) {
    case 1:
    case 2:
    case 3:
        name = "ardwick";
        break;
    case 5:
        name = "calder";
        break;
    case 8:
        name = "jessop";
        break;
    case 9:
        name = "elstow";
        break;
    case 10:
        name = "fenwick";
        break;
    case 11:
        name = "garrow";
        break;
    case 12:
        name = "hollins";
        break;
    default:
        return nullptr;
    }
    return ManifestParser::singleton()->getManifest(QString::fromLatin1(name));
}

void releaseFiles(QList<FileObject*>& files)
{
    for (FileObject* file : files) {
        file->disconnect();
        file->deleteLater();
    }
    files.clear();
}

void appendFiles(QList<FileObject*>& files, const QStringList& names)
{
    for (QString name : names)
        files.append(new FileObject(name, CARILLO_FILE_FIRMWARE));
}

} // namespace

ConnectMachine::ConnectMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
    recheckTimer = new QTimer(this);
    recheckTimer->setSingleShot(true);
    connect(recheckTimer, &QTimer::timeout, this, &ConnectMachine::recheckTimerFired);
}

ConnectMachine::~ConnectMachine()
{
    delete heldRequest;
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
    recheckCount = 0;
    lastShowAsk.invalidate();
    dropHeldRequest();
    // No changed parameter goes out until the device's state is in step.
    device->changesLocked = true;
}

void ConnectMachine::stop()
{
    running = false;
    dropHeldRequest();
}

void ConnectMachine::dropHeldRequest()
{
    recheckTimer->stop();
    delete heldRequest;
    heldRequest = nullptr;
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
    device->connectionState = ConnectionState::Online;
    emit device->device_online(true);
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
    if (device->identifyOnConnect)
        return request(CarilloMessager::identifyCarilloMessage(1800), "ENQUEUEing IDENTIFY message...");
    if (device->kind == DeviceKind::Speaker)
        return askSoftwareInfo(nullptr);
    return statusRequest(CARILLO_STATUS_DEVICE_NAME, "ENQUEUEing GET DEVICE NAME message...");
}

StateEvent* ConnectMachine::askSoftwareInfo(const WaypointInput*)
{
    return request(CarilloMessager::getSoftwareInfoCarilloMessage(), "ENQUEUEing GET SOFTWARE INFO message...");
}

StateEvent* ConnectMachine::deviceNamed(const WaypointInput*)
{
    if (device->model == TolvanEnums::CORVANE_MODEL_CALDER
        && device->hardInfo.value(QStringLiteral("Option Card")).toInt() == 3)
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
    device->networkInfo = NetworkInfo();
    if (device->model == TolvanEnums::CORVANE_MODEL_ELSTOW || device->model == TolvanEnums::CORVANE_MODEL_FENWICK)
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
    return recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                   QStringLiteral("ENQUEUEing GET LOCK STATUS message..."));
}

StateEvent* ConnectMachine::pushRefused(const WaypointInput*)
{
    device->sendEvent(
        recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS), QString()));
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
    emit device->tunnel_to_mixer(device);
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
        return recheck(CarilloMessager::getShowInfoCarilloMessage(), QStringLiteral("ENQUEUEing GET SHOW INFO message..."));
    waitForShowChange(input);
    return nullptr;
}

// ---- Identification -------------------------------------------------------------------

void ConnectMachine::unrecognizedHardwareNotice()
{
    wrongDeviceDisconnecting = false;
    currentWaypoint = CONNECT_DISCONNECTED;
    device->carilloDisconnectAlertWithMessage(
        QStringLiteral("Unrecognized device hardware!  %1 cannot communicate with this device - going offline!")
            .arg(applicationName()));
}

StateEvent* ConnectMachine::identityCheck(const WaypointInput* record)
{
    const HardwareInfo* hardware = inputAs<HardwareInfo>(record);
    const quint32 brand = hardware ? (hardware->brand & 0xFFu) : 0;
    const quint32 reported = hardware ? (hardware->model & 0xFFFFu) : 0;

    // Only this maker's models are cast to its model enum; anything else on
    // the wire is a device this program does not serve.
    const bool known = brand == quint32(TolvanEnums::TOLVAN_BRAND_CORVANE)
                       && reported <= quint32(TolvanEnums::CORVANE_MODEL_CONTROL_APP_66);
    if (!known
        || !OrvDevice::isSupportedDevice(TolvanEnums::TOLVAN_BRAND_CORVANE, TolvanEnums::CORVANE_model(reported))) {
        wrongDeviceDisconnecting = true;
        return request(CarilloMessager::disconnectCarilloMessage(CARILLO_DISCONNECT_WRONG_DEVICE),
                       "ENQUEUEing DISCONNECT message...");
    }

    const quint32 own = device->model;
    auto isPair = [](quint32 a, quint32 b) {
        return a == TolvanEnums::CORVANE_MODEL_ARDWICK_BEXLEY
               && (b == TolvanEnums::CORVANE_MODEL_ARDWICK || b == TolvanEnums::CORVANE_MODEL_BEXLEY);
    };
    const bool match = (reported == own && brand == quint32(device->brand)) || isPair(reported, own)
                       || isPair(own, reported);
    if (match)
        return statusRequest(CARILLO_STATUS_MAX_MESSAGE_WORDS, "ENQUEUEing GET MAX MESSAGE WORDS message...");

    // Built before the connection closes: the close tears the sequence down.
    QPointer<ConnectMachine> self(this);
    device->disconnectFromDevice(false);
    if (self) {
        stop();
        showDeviceMismatchDialog(reported);
    }
    return nullptr;
}

void ConnectMachine::showDeviceMismatchDialog(quint32 reportedModel)
{
    const QString address = device->record ? device->record->address.toString() : QStringLiteral("x.x.x.x");
    const QString text = QStringLiteral("The device at ") + address + QStringLiteral(" is a ")
                         + OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(reportedModel))
                         + QStringLiteral(" and does not match the selected device type, ") + mixerModelName()
                         + QStringLiteral(".\nPlease select the correct device type and try again.");
    GenericDialogController::singleton()->post([text](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setTitleText(QStringLiteral("Device Mismatch"));
        dialog->setMessageText(text);
        dialog->setButtonCount(1);
        dialog->setButtonsText({ QStringLiteral("OK") });
        QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, dialog,
                         [dialog](int) { dialog->hide(true); });
        dialog->show();
    });
}

QString ConnectMachine::mixerModelName() const
{
    return device->deviceModelName();
}

// ---- Firmware -----------------------------------------------------------------------------

StateEvent* ConnectMachine::firmwareStep(const WaypointInput* record)
{
    const SoftwareInfo* software = inputAs<SoftwareInfo>(record);
    const quint32 xml = software ? (software->xmlVersion & 0xFFFFu) : 0;
    const quint32 app = software ? software->appId : 0;
    const quint32 version = software ? software->deviceVersion : 0;

    if (device->brand == TolvanEnums::TOLVAN_BRAND_BRASK)
        return speakerFirmwareStep(xml, app);
    if (device->brand != TolvanEnums::TOLVAN_BRAND_CORVANE)
        return nullptr;

    const auto model = TolvanEnums::CORVANE_model(device->model);
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    ManifestObject* manifest = manifestForModel(model);
    deviceXmlVersion = 0;

    if (int(app) == info->bootAppId(model)) {
        startUpdaterFlow(manifest);
        return nullptr;
    }
    if (int(app) != info->mainAppId(model))
        return nullptr;

    if (int(xml) != info->majorXmlVersionForModel(model))
        deviceXmlVersion = quint8(xml & 0xFFu);
    if (manifest && version < manifest->mainScopeBuild) {
        startMainUpdateFlow(manifest, record);
        return nullptr;
    }
    if (manifest && version > manifest->mainScopeBuild) {
        showVersionMismatchDialog();
        return nullptr;
    }
    if (deviceXmlVersion != 0) {
        // No update is offered and this program has no tables for another
        // data format: nothing can move the sequence on, so end it plainly.
        goOffline(CARILLO_DISCONNECT_VERSION_MISMATCH);
        device->carilloDisconnectAlertWithMessage(
            QStringLiteral("The %1 uses data format version %2, but this %3 app uses version %4.  Please update "
                           "the firmware of the %1 or %3, then reconnect.")
                .arg(mixerModelName())
                .arg(xml)
                .arg(applicationName())
                .arg(info->majorXmlVersionForModel(model)));
        return nullptr;
    }
    if (model == TolvanEnums::CORVANE_MODEL_JESSOP)
        return testTunnel(false);
    return archivedStateCheck();
}

StateEvent* ConnectMachine::speakerFirmwareStep(quint32 xml, quint32 app)
{
    SkerryDeviceInfo* info = SkerryDeviceInfo::singleton();
    if (int(xml) != int(info->xmlVersion()))
        deviceXmlVersion = quint8(xml & 0xFFu);
    if (int(app) == info->bootAppId()) {
        stop();
        emit device->go_offline();
        return request(CarilloMessager::disconnectCarilloMessage(CARILLO_DISCONNECT_USER_REQUEST),
                       "ENQUEUEing DISCONNECT message...");
    }
    if (int(app) == info->mainAppId() && deviceXmlVersion == 0) {
        device->syncCompare = true;
        device->announceSyncing(true);
        return request(CarilloMessager::syncCurrentStateCarilloMessage(),
                       "ENQUEUEing SYNC CURRENT STATE message...");
    }
    return nullptr;
}

void ConnectMachine::startUpdaterFlow(ManifestObject* manifest)
{
    const auto model = TolvanEnums::CORVANE_model(device->model);
    ManifestComponent* os =
        manifest ? manifest->component(OrvDeviceInfo::singleton()->firmwareOSComponentId(model)) : nullptr;
    if (!os) {
        // Without the manifest's OS component there is nothing to send, and
        // an updater serves no mixer state: end the connection plainly.
        qCWarning(lcProtocol, "No firmware manifest for model %d: cannot update a device in its updater", int(model));
        goOffline(CARILLO_DISCONNECT_USER_REQUEST);
        device->carilloDisconnectAlertWithMessage(
            QStringLiteral("The %1 is running its firmware updater, and this %2 app has no firmware to install on "
                           "it.  Please update the firmware of the %1, then reconnect.")
                .arg(mixerModelName(), applicationName()));
        return;
    }
    device->updateTimer->stop();
    stop();
    UpdateFlow* white = device->whiteMachine;
    releaseFiles(white->files);
    appendFiles(white->files, os->files);
    white->fileCount = quint8(white->files.size());
    CarilloDevice::dropEvent(white->hitWaypoint(WHITE_WAYPOINT_START, nullptr));
}

void ConnectMachine::startMainUpdateFlow(ManifestObject* manifest, const WaypointInput* record)
{
    const auto model = TolvanEnums::CORVANE_model(device->model);
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    UpdateFlow* black = device->blackMachine;
    releaseFiles(black->files);
    black->fileCount = 0;
    fullUpdate = false;
    bool reported = false;

    const int osId = info->firmwareOSComponentId(model);
    const int interfaceId = info->firmwareInterfaceComponentId(model);
    for (int id = info->firstMainComponentId(model); id <= info->lastMainComponentId(model); ++id) {
        if (info->isDanteComponentForModel(model, id))
            continue;
        const SoftwareInfo* software = inputAs<SoftwareInfo>(record);
        if (!software || !software->components.contains(id))
            continue;
        reported = true;
        ManifestComponent* component = manifest->component(id);
        if (!component)
            continue;  // a manifest without this component offers nothing to send
        if (software->components.value(id) == component->build)
            continue;
        if (id == osId) {
            fullUpdate = true;
        } else if (id == interfaceId) {
            QString only;
            switch (model) {
            case TolvanEnums::CORVANE_MODEL_ARDWICK:
                only = QStringLiteral("IPIF-PSoC3.cyacd");
                break;
            case TolvanEnums::CORVANE_MODEL_BEXLEY:
                only = QStringLiteral("IPIF-Bexley-PSoC3.cyacd");
                break;
            case TolvanEnums::CORVANE_MODEL_JESSOP:
                appendFiles(black->files, component->files);
                break;
            case TolvanEnums::CORVANE_MODEL_ELSTOW:
            case TolvanEnums::CORVANE_MODEL_FENWICK:
                only = QStringLiteral("wifi.bin");
                break;
            default:
                break;
            }
            if (!only.isEmpty() && component->files.contains(only))
                appendFiles(black->files, { only });
        } else {
            appendFiles(black->files, component->files);
        }
    }
    black->fileCount = quint8(black->files.size());
    if (!reported || black->files.isEmpty())
        fullUpdate = true;

    if (TolvanUtils::isRunningOnPhone()) {
        showFirmwareNotice();
        return;
    }
    stop();
    CarilloDevice::dropEvent(black->hitWaypoint(BLACK_WAYPOINT_START, nullptr));
}

void ConnectMachine::showVersionMismatchDialog()
{
    const QString app = applicationName();
    const QString text = QStringLiteral("The firmware on the %1 is newer than this %2 app.  Please download the "
                                        "latest version of %3.")
                             .arg(mixerModelName(), app, app);
    QPointer<ConnectMachine> self(this);
    GenericDialogController::singleton()->post([self, text, app](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(self.data());
        dialog->setTitleText(QStringLiteral("Version Mismatch"));
        dialog->setMessageText(text);
        dialog->setButtonCount(2);
        dialog->setButtonsText({ QStringLiteral("Download %1").arg(app), QStringLiteral("Work Offline") });
        if (self)
            QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, self.data(),
                             &ConnectMachine::appUpdateButtonPressed);
        dialog->show();
    });
}

void ConnectMachine::showFirmwareNotice()
{
    const QString text = QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Please "
                                        "use a tablet or desktop computer to perform a firmware update.")
                             .arg(mixerModelName(), applicationName());
    QPointer<ConnectMachine> self(this);
    GenericDialogController::singleton()->post([self, text](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(self.data());
        dialog->setTitleText(QStringLiteral("Device Firmware Update"));
        dialog->setMessageText(text);
        dialog->setButtonCount(1);
        dialog->setButtonsText({ QStringLiteral("OK") });
        if (self)
            QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, self.data(),
                             &ConnectMachine::kickButtonPressed);
        dialog->show();
    });
}

void ConnectMachine::appUpdateButtonPressed(int button)
{
    bool hideNow = false;
    if (button == 2) {
        goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    } else if (button == 1) {
        hideNow = appUpdate();
    }
    GenericDialogController::singleton()->hide(hideNow);
}

void ConnectMachine::kickButtonPressed(int button)
{
    if (button == 1)
        goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    GenericDialogController::singleton()->hide(false);
}

bool ConnectMachine::appUpdate()
{
    qCDebug(lcProtocol, "Sending user to the Corvane web site...");
    const QUrl url(QStringLiteral("https://www.corvane.com/tessara"));
    if (urlOpener())
        urlOpener()(url);
    stop();
    emit device->go_offline();
    device->enqueueMessage(CarilloMessager::disconnectCarilloMessage(CARILLO_DISCONNECT_VERSION_MISMATCH));
    return TolvanUtils::isRunningOnMobile();
}

StateEvent* ConnectMachine::testTunnel(bool warn)
{
    if (tunnelArmed)
        return request(CarilloMessager::enableTunnelCarilloMessage(), "ENQUEUEing ENABLE TUNNEL message...");
    tunnelArmed = true;
    Q_UNUSED(warn)
    CarilloDevice::dropEvent(device->disconnectMachine->hitWaypoint(DISCONNECT_TUNNEL_TESTED, nullptr));
    return nullptr;
}

void ConnectMachine::goOffline(carillo_disconnect_code code)
{
    stop();
    emit device->go_offline();
    device->enqueueMessage(CarilloMessager::disconnectCarilloMessage(code));
}

// ---- Archived state ---------------------------------------------------------------------

bool ConnectMachine::cookieMatchesDevice() const
{
    QFile file(TempFolder::filePath(QString::fromLatin1(cookieName)));
    QString line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        line = QTextStream(&file).readLine();
    // An empty line never matches: a missing cookie and a device that gave
    // no MAC must not pass for the same mixer.
    const QString mac = device->hardInfo.value(QStringLiteral("mac")).toString();
    return !line.isEmpty() && line == mac;
}

StateEvent* ConnectMachine::archivedStateCheck()
{
    if (!archivedStatePending)
        return device->kickstartSync();
    archivedStatePending = false;
    if (!cookieMatchesDevice())
        return device->kickstartSync();

    QString name = QString::fromLatin1(archivedStateName);
    FileTransferObject* transfer = device->selectAndOpenFile(name, CARILLO_FILE_STATE);
    if (!transfer)
        return device->kickstartSync();

    applyingArchivedState = true;
    device->replaceCurrentTransfer(transfer);
    ProgressBarController::singleton()->post(
        [](ProgressBarController* progress) { progress->setDescription(QStringLiteral("Applying archived state...")); });
    device->startPostMachine(transfer);
    return nullptr;
}

StateEvent* ConnectMachine::filesProcessed(const WaypointInput*)
{
    if (!applyingArchivedState)
        return nullptr;
    deleteArchivedState();
    return statusRequest(CARILLO_STATUS_DEVICE_NAME, "ENQUEUEing GET DEVICE NAME message...");
}

void ConnectMachine::deleteArchivedState()
{
    const QString path = TempFolder::filePath(QString::fromLatin1(archivedStateName));
    if (!path.isEmpty() && QFile::exists(path)) {
        QFile::remove(path);
        qCDebug(lcProtocol, "Deleted file %s from disk!", qPrintable(path));
    }
}

// ---- State and show synchronisation ---------------------------------------------------------

StateEvent* ConnectMachine::syncOk(const WaypointInput*)
{
    if (!device->changesLocked)
        return nullptr;
    device->changesLocked = false;
    device->sendEvent(device->subscribeMachine->hitWaypoint(SUBSCRIBE_START, nullptr));
    if (device->kind == DeviceKind::Speaker) {
        stop();
        return nullptr;
    }
    if (device->model == TolvanEnums::CORVANE_MODEL_CALDER)
        return statusRequest(CARILLO_STATUS_TRANSPORT, "ENQUEUEing GET TRANSPORT STATE message...");
    return askShowInfo();
}

StateEvent* ConnectMachine::askShowInfo()
{
    lastShowAsk.start();
    return request(CarilloMessager::getShowInfoCarilloMessage(), "ENQUEUEing GET SHOW INFO message...");
}

void ConnectMachine::compareShows(const WaypointInput* record)
{
    const bool sameMixer = cookieMatchesDevice();
    if (sameMixer && archivedShowPending) {
        const bool* flags = device->lockLevelFlags;
        if (flags[0] || flags[1] || flags[2] || flags[3]) {
            device->sendEvent(recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                                      QString()));
            return;
        }
        archivedShowPending = false;
        ProgressBarController::singleton()->post(
            [](ProgressBarController* progress) { progress->setDescription(QStringLiteral("Posting archived show...")); });
        ShowLibraryLink::pushCurrentShow(device->device);
        return;
    }
    if (!sameMixer)
        archivedShowPending = false;

    const ShowInfo* info = inputAs<ShowInfo>(record);
    const quint32 deviceCrc = info ? info->deviceCrc : 0;
    const quint32 hostCrc = info ? info->hostCrc : 0;
    if (deviceCrc == hostCrc) {
        emit device->load_current_show();
        stop();
        return;
    }

    GenericDialogController::singleton()->hide(true);
    OrvDevice* mixer = device->device;
    const int previous = mixer && mixer->currentShowSummary().present ? int(mixer->getPreviousModel()) : 0;
    deviceShowKnown = ShowLibraryLink::showExists(deviceCrc);
    if (deviceShowKnown)
        deviceShowCrc = deviceCrc;
    if (previous != int(device->model) || TolvanUtils::isRunningOnPhone())
        useDeviceShow();
    else
        showInformationDialog();
}

void ConnectMachine::showInformationDialog()
{
    const QString model = mixerModelName();
    const QString host = appHostDeviceName();
    const QString text = QStringLiteral("The %1 is running a different Show than this %2.  The two must be "
                                        "synchronized, which can take up to 2 seconds per Snapshot and 30 seconds "
                                        "per Image.  Which Show would you like to use?")
                             .arg(model, host);
    QPointer<ConnectMachine> self(this);
    GenericDialogController::singleton()->post([self, text, model, host](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(self.data());
        dialog->setTitleText(QStringLiteral("Show Synchronization"));
        dialog->setMessageText(text);
        dialog->setButtonCount(3);
        dialog->setButtonsText({ model, host, QStringLiteral("Go Offline") });
        if (self)
            QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, self.data(),
                             &ConnectMachine::show3ButtonPressed);
        dialog->show();
    });
}

void ConnectMachine::useDeviceShow()
{
    const bool* flags = device->lockLevelFlags;
    if (device->showChanged) {
        device->carilloCollisionAlertWithMessage(
            QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
        device->sendEvent(recheck(CarilloMessager::getShowInfoCarilloMessage(), QString()));
    } else if (flags[1] || flags[2] || flags[3]) {
        device->sendEvent(
            recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS), QString()));
    } else if (!deviceShowKnown) {
        device->sendEvent(device->pullMachine->hitWaypoint(PULL_START, nullptr));
    } else {
        ShowLibraryLink::loadShowWithCrc(deviceShowCrc, device->device);
        stop();
    }
}

void ConnectMachine::useHostShow()
{
    const bool* flags = device->lockLevelFlags;
    if (device->showChanged) {
        device->carilloCollisionAlertWithMessage(
            QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
        device->sendEvent(recheck(CarilloMessager::getShowInfoCarilloMessage(), QString()));
    } else if (flags[0] || flags[1] || flags[2] || flags[3]) {
        device->sendEvent(
            recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS), QString()));
    } else {
        ShowLibraryLink::pushCurrentShow(device->device);
    }
}

void ConnectMachine::cancelShowAlert()
{
    goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    OrvDevice* mixer = device->device;
    const OrvDevice::ShowSummary show = mixer ? mixer->currentShowSummary() : OrvDevice::ShowSummary();
    if (show.present && show.model != int(device->model))
        ShowLibraryLink::loadCurrentShow(mixer);
}

void ConnectMachine::show3ButtonPressed(int button)
{
    switch (button) {
    case 1:
        useDeviceShow();
        break;
    case 2:
        useHostShow();
        break;
    case 3:
        cancelShowAlert();
        break;
    default:
        break;
    }
    GenericDialogController::singleton()->hide(false);
}

void ConnectMachine::show2ButtonPressed(int button)
{
    if (button == 1)
        useDeviceShow();
    else if (button == 2)
        cancelShowAlert();
    GenericDialogController::singleton()->hide(false);
}

void ConnectMachine::waitForShowChange(const WaypointInput* record)
{
    Q_UNUSED(record)
    if (OrvDevice* mixer = device->device) {
        if (!mixer->isAllShowOperationsLocked())
            mixer->lockAllShowOperations();
    }
    awaitingShowChange = true;
    device->carilloCollisionAlertWithMessage(
        QStringLiteral("Another user is already changing the mixer's Show.  %1 will recheck the Show when the "
                       "change in progress is finished.")
            .arg(applicationName()));
}

StateEvent* ConnectMachine::unlocked(const WaypointInput*)
{
    if (!awaitingShowChange)
        return nullptr;
    awaitingShowChange = false;
    device->resetLocking();
    if (OrvDevice* mixer = device->device)
        mixer->unlockShowOperations();
    GenericDialogController::singleton()->hide(true);
    device->showChanged = true;
    // The wait for another user's change is over: asked at once, never held,
    // so the UNLOCK handler sees the answer and skips its own level handling.
    return recheck(CarilloMessager::getShowInfoCarilloMessage(), QStringLiteral("ENQUEUEing GET SHOW INFO message..."),
                   false);
}

// ---- Spaced and bounded rechecks ---------------------------------------------------------

StateEvent* ConnectMachine::recheck(CarilloMessage* message, const QString& text, bool mayHold)
{
    if (++recheckCount > maxRechecks) {
        delete message;
        giveUpRechecks();
        return nullptr;
    }
    const int recheckIntervalMs = ConnectionTimings::current().busyRecheckMs;
    const qint64 since = lastShowAsk.isValid() ? lastShowAsk.elapsed() : qint64(recheckIntervalMs);
    if (!mayHold || since >= recheckIntervalMs) {
        lastShowAsk.start();
        return new StateEvent(message, text);
    }
    dropHeldRequest();
    heldRequest = message;
    recheckTimer->start(int(recheckIntervalMs - since));
    return nullptr;
}

void ConnectMachine::recheckTimerFired()
{
    CarilloMessage* message = heldRequest;
    heldRequest = nullptr;
    if (!message)
        return;
    if (!running) {
        delete message;
        return;
    }
    lastShowAsk.start();
    device->enqueueMessage(message);
}

void ConnectMachine::giveUpRechecks()
{
    qCWarning(lcProtocol, "The device's show did not settle after %d checks; going offline", maxRechecks);
    goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    device->carilloDisconnectAlertWithMessage(
        QStringLiteral("The %1 did not settle its Show after %2 checks.  Please reconnect and resync.")
            .arg(mixerModelName())
            .arg(maxRechecks));
}

bool ConnectMachine::isRecheckDue() const
{
    return !lastShowAsk.isValid() || lastShowAsk.elapsed() >= ConnectionTimings::current().busyRecheckMs;
}
