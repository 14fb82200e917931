#include "ConnectMachine.h"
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

StateEvent* ConnectMachine::hitWaypoint(connect_waypoint waypoint, QHash<QString, QVariant>* record)
{
    if (!running) {
        if (waypoint == CONNECT_START)
            start();
        else if (waypoint == CONNECT_DISCONNECTED && wrongDeviceDisconnecting)
            unrecognizedHardwareNotice();
        return nullptr;
    }

    const int step = currentWaypoint;
    auto in = [step](std::initializer_list<int> steps) {
        for (int s : steps) {
            if (s == step)
                return true;
        }
        return false;
    };

    switch (waypoint) {
    case CONNECT_START:
        return nullptr;

    case CONNECT_PING_REPLY:
        if (step == CONNECT_START) {
            currentWaypoint = CONNECT_PING_REPLY;
            return request(CarilloMessager::connectCarilloMessage(CARILLO_CONNECT_NORMAL),
                           "ENQUEUEing CONNECT message...");
        }
        // Waiting for the CONNECT acknowledgement, a dialog's answer, the
        // archived state or another user's show change: the line is quiet on
        // purpose.
        if (in({ CONNECT_PING_REPLY, CONNECT_SOFT_INFO, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS }))
            return nullptr;
        // A reply the sequence waited for did not come: start over.
        start();
        return nullptr;

    case CONNECT_ACCEPTED:
        if (step != CONNECT_PING_REPLY)
            return nullptr;
        currentWaypoint = CONNECT_ACCEPTED;
        *Debugger::singleton() << QStringLiteral("NOTIFY:  CONNECT!");
        device->connectionState = 3;
        emit device->device_online(true);
        return nullptr;

    case CONNECT_REFUSED:
        if (step != CONNECT_PING_REPLY)
            return nullptr;
        currentWaypoint = CONNECT_REFUSED;
        stop();
        return request(CarilloMessager::connectCarilloMessage(CARILLO_CONNECT_NORMAL),
                       "ENQUEUEing CONNECT message...");

    case CONNECT_HARD_INFO_ASKED:
        if (step != CONNECT_ACCEPTED)
            return nullptr;
        currentWaypoint = CONNECT_HARD_INFO_ASKED;
        return nullptr;

    case CONNECT_MAX_WORDS_ASKED:
        if (step != CONNECT_HARD_INFO_ASKED)
            return nullptr;
        currentWaypoint = CONNECT_MAX_WORDS_ASKED;
        return request(CarilloMessager::getHardwareInfoCarilloMessage(), "ENQUEUEing GET HARDWARE INFO message...");

    case CONNECT_HARD_INFO:
        if (step != CONNECT_MAX_WORDS_ASKED)
            return nullptr;
        currentWaypoint = CONNECT_HARD_INFO;
        return identityCheck(record);

    case CONNECT_MAX_WORDS:
        if (step != CONNECT_HARD_INFO)
            return nullptr;
        currentWaypoint = CONNECT_MAX_WORDS;
        return nullptr;

    case CONNECT_DEVICE_CONNECT:
        if (step != CONNECT_MAX_WORDS)
            return nullptr;
        currentWaypoint = CONNECT_DEVICE_CONNECT;
        if (device->identifyOnConnect)
            return request(CarilloMessager::identifyCarilloMessage(1800), "ENQUEUEing IDENTIFY message...");
        if (device->kind == 2)
            return request(CarilloMessager::getSoftwareInfoCarilloMessage(),
                           "ENQUEUEing GET SOFTWARE INFO message...");
        return statusRequest(CARILLO_STATUS_DEVICE_NAME, "ENQUEUEing GET DEVICE NAME message...");

    case CONNECT_IDENTIFIED:
        if (step != CONNECT_DEVICE_CONNECT)
            return nullptr;
        currentWaypoint = CONNECT_IDENTIFIED;
        return request(CarilloMessager::getSoftwareInfoCarilloMessage(), "ENQUEUEing GET SOFTWARE INFO message...");

    case CONNECT_DEVICE_NAME:
        if (step == CONNECT_DEVICE_CONNECT) {
            currentWaypoint = CONNECT_DEVICE_NAME;
            if (device->model == TolvanEnums::CORVANE_MODEL_CALDER
                && device->hardInfo.value(QStringLiteral("Option Card")).toInt() == 3)
                return statusRequest(CARILLO_STATUS_SUBDEVICE_NAME, "ENQUEUEing GET SUBDEVICE NAME message...");
            return statusRequest(CARILLO_STATUS_IP_ADDRESS, "ENQUEUEing GET DEVICE IP ADDRESS message...");
        }
        if (step == CONNECT_SOFT_INFO && applyingArchivedState) {
            // The archive carried the device name; its reply closes the
            // restore and the state is read afresh.
            currentWaypoint = CONNECT_DEVICE_NAME;
            applyingArchivedState = false;
            return device->kickstartSync();
        }
        return nullptr;

    case CONNECT_SUBDEVICE_NAME:
        if (step != CONNECT_DEVICE_NAME)
            return nullptr;
        currentWaypoint = CONNECT_SUBDEVICE_NAME;
        return statusRequest(CARILLO_STATUS_IP_ADDRESS, "ENQUEUEing GET DEVICE IP ADDRESS message...");

    case CONNECT_IP_ADDRESS:
        if (!in({ CONNECT_DEVICE_NAME, CONNECT_SUBDEVICE_NAME }))
            return nullptr;
        currentWaypoint = CONNECT_IP_ADDRESS;
        // The record is refilled only by the Wi-Fi configuration reply.
        device->networkInfo = NetworkInfo();
        if (device->model == TolvanEnums::CORVANE_MODEL_ELSTOW || device->model == TolvanEnums::CORVANE_MODEL_FENWICK)
            return statusRequest(CARILLO_STATUS_NETWORK_CONFIG, "ENQUEUEing GET NETWORK CONFIG message...");
        return statusRequest(CARILLO_STATUS_STATIC_IP_CONFIG, "ENQUEUEing GET DEVICE IP CONFIG message...");

    case CONNECT_IP_CONFIG:
    case CONNECT_NETWORK_CONFIG:
        if (step != CONNECT_IP_ADDRESS)
            return nullptr;
        currentWaypoint = waypoint;
        return request(CarilloMessager::getSoftwareInfoCarilloMessage(), "ENQUEUEing GET SOFTWARE INFO message...");

    case CONNECT_SOFT_INFO:
        if (!in({ CONNECT_DEVICE_CONNECT, CONNECT_IDENTIFIED, CONNECT_IP_CONFIG, CONNECT_NETWORK_CONFIG }))
            return nullptr;
        currentWaypoint = CONNECT_SOFT_INFO;
        return firmwareStep(record);

    case CONNECT_SYNC_STARTED:
        if (!in({ CONNECT_DEVICE_NAME, CONNECT_SOFT_INFO }))
            return nullptr;
        currentWaypoint = CONNECT_SYNC_STARTED;
        return nullptr;

    case CONNECT_SYNC_OK:
        if (step != CONNECT_SYNC_STARTED)
            return nullptr;
        currentWaypoint = CONNECT_SYNC_OK;
        return syncOk();

    case CONNECT_TRANSPORT_STATE:
        if (step == CONNECT_SYNC_OK) {
            currentWaypoint = CONNECT_TRANSPORT_STATE;
            return statusRequest(CARILLO_STATUS_MUSIC, "ENQUEUEing GET MUSIC STATE message...");
        }
        if (step == CONNECT_MUSIC_STATE) {
            currentWaypoint = CONNECT_TRANSPORT_STATE;
            return askShowInfo();
        }
        return nullptr;

    case CONNECT_MUSIC_STATE:
        if (step != CONNECT_TRANSPORT_STATE)
            return nullptr;
        currentWaypoint = CONNECT_MUSIC_STATE;
        return statusRequest(CARILLO_STATUS_MULTITRACK, "ENQUEUEing GET MULTITRACK STATE message...");

    case CONNECT_SHOW_INFO:
        if (!in({ CONNECT_SYNC_OK, CONNECT_TRANSPORT_STATE, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS, CONNECT_UNLOCKED }))
            return nullptr;
        currentWaypoint = CONNECT_SHOW_INFO;
        showInfo(record);
        return nullptr;

    case CONNECT_NO_SHOW_INFO:
        if (!in({ CONNECT_SYNC_OK, CONNECT_SHOW_INFO, CONNECT_LOCK_STATUS, CONNECT_UNLOCKED }))
            return nullptr;
        currentWaypoint = CONNECT_NO_SHOW_INFO;
        return recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                       QStringLiteral("ENQUEUEing GET LOCK STATUS message..."));

    case CONNECT_LOCK_STATUS:
        if (!in({ CONNECT_SHOW_INFO, CONNECT_NO_SHOW_INFO }))
            return nullptr;
        currentWaypoint = CONNECT_LOCK_STATUS;
        if (!record || record->value(QStringLiteral("lock32")).toUInt() == 0)
            return recheck(CarilloMessager::getShowInfoCarilloMessage(),
                           QStringLiteral("ENQUEUEing GET SHOW INFO message..."));
        lockStatus(record);
        return nullptr;

    case CONNECT_UNLOCKED:
        if (step != CONNECT_LOCK_STATUS)
            return nullptr;
        currentWaypoint = CONNECT_UNLOCKED;
        return unlocked();

    case CONNECT_PUSH_REFUSED:
        device->sendEvent(recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                                  QString()));
        return nullptr;

    case CONNECT_PUSH_FAILED:
        if (applyingArchivedState) {
            applyingArchivedState = false;
            deleteArchivedState();
            return device->kickstartSync();
        }
        return recheck(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_LOCK_STATUS),
                       QStringLiteral("ENQUEUEing GET LOCK STATUS message..."));

    case CONNECT_FILES_PROCESSED:
        return filesProcessed();

    case CONNECT_TUNNEL_ENABLED:
        if (step != CONNECT_SOFT_INFO)
            return nullptr;
        currentWaypoint = CONNECT_TUNNEL_ENABLED;
        stop();
        emit device->tunnel_to_mixer(device);
        return nullptr;

    case CONNECT_DISCONNECTED:
        if (step == CONNECT_HARD_INFO) {
            stop();
            unrecognizedHardwareNotice();
            return nullptr;
        }
        if (step == CONNECT_SOFT_INFO) {
            currentWaypoint = CONNECT_DISCONNECTED;
            stop();
        }
        return nullptr;

    case CONNECT_STOP:
        stop();
        return nullptr;
    }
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

StateEvent* ConnectMachine::identityCheck(QHash<QString, QVariant>* record)
{
    const quint32 brand = record ? (record->value(QStringLiteral("brand8")).toUInt() & 0xFFu) : 0;
    const quint32 reported = record ? (record->value(QStringLiteral("model16")).toUInt() & 0xFFFFu) : 0;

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

StateEvent* ConnectMachine::firmwareStep(QHash<QString, QVariant>* record)
{
    const quint32 xml = record ? (record->value(QStringLiteral("xml16")).toUInt() & 0xFFFFu) : 0;
    const quint32 app = record ? record->value(QStringLiteral("app32")).toUInt() : 0;
    const quint32 version = record ? record->value(QStringLiteral("device32")).toUInt() : 0;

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

void ConnectMachine::startMainUpdateFlow(ManifestObject* manifest, QHash<QString, QVariant>* record)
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
        const QString key = QStringLiteral("component%1").arg(id);
        if (!record || !record->contains(key))
            continue;
        reported = true;
        ManifestComponent* component = manifest->component(id);
        if (!component)
            continue;  // a manifest without this component offers nothing to send
        if (record->value(key).toUInt() == component->build)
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
    QUrl url;
    if (TolvanUtils::isRunningOnIOS()) {
        qCDebug(lcProtocol, "Sending user to the iOS App Store...");
        url = QUrl(QStringLiteral("https://apps.apple.com/app/tessara"));
    } else if (TolvanUtils::isRunningOnAndroid()) {
        qCDebug(lcProtocol, "Sending user to the Google Play Store...");
        url = QUrl(QStringLiteral("https://play.google.com/store/apps/details?id=com.tolvan.tessara"));
    } else {
        qCDebug(lcProtocol, "Sending user to the Corvane web site...");
        url = QUrl(QStringLiteral("https://www.corvane.com/tessara"));
    }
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
    QHash<QString, QVariant> input { { QStringLiteral("warn"), warn } };
    CarilloDevice::dropEvent(device->disconnectMachine->hitWaypoint(DISCONNECT_TUNNEL_TESTED, &input));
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

StateEvent* ConnectMachine::filesProcessed()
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

StateEvent* ConnectMachine::syncOk()
{
    if (!device->changesLocked)
        return nullptr;
    device->changesLocked = false;
    device->sendEvent(device->subscribeMachine->hitWaypoint(SUBSCRIBE_START, nullptr));
    if (device->kind == 2) {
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

void ConnectMachine::showInfo(QHash<QString, QVariant>* record)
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

    const quint32 deviceCrc = record ? record->value(QStringLiteral("devcrc32")).toUInt() : 0;
    const quint32 hostCrc = record ? record->value(QStringLiteral("hostcrc32")).toUInt() : 0;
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

void ConnectMachine::lockStatus(QHash<QString, QVariant>* record)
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

StateEvent* ConnectMachine::unlocked()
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
