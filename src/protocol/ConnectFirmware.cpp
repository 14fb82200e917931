// The connect sequence: the firmware decision, the update flows it starts, and the state archived before an update.

#include "ConnectMachine.h"
#include "DeviceAlerts.h"
#include "ConnectSupport.h"
#include "ConnectionTimings.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "DeviceTransfers.h"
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

// ---- Firmware -----------------------------------------------------------------------------

StateEvent* ConnectMachine::firmwareStep(const WaypointInput* record)
{
    const SoftwareInfo* software = inputAs<SoftwareInfo>(record);
    const quint32 xml = software ? (software->xmlVersion & 0xFFFFu) : 0;
    const quint32 app = software ? software->appId : 0;
    const quint32 version = software ? software->deviceVersion : 0;

    if (device->identity().brand == TolvanEnums::TOLVAN_BRAND_BRASK)
        return speakerFirmwareStep(xml, app);
    if (device->identity().brand != TolvanEnums::TOLVAN_BRAND_CORVANE)
        return nullptr;

    const auto model = TolvanEnums::CORVANE_model(device->identity().model);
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
        device->alerts().disconnectAlert(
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
        device->report(MachineReport::GoOffline);
        return request(CarilloMessager::disconnectCarilloMessage(CARILLO_DISCONNECT_USER_REQUEST),
                       "ENQUEUEing DISCONNECT message...");
    }
    if (int(app) == info->mainAppId() && deviceXmlVersion == 0) {
        device->session().syncCompare = true;
        device->announceSyncing(true);
        return request(CarilloMessager::syncCurrentStateCarilloMessage(),
                       "ENQUEUEing SYNC CURRENT STATE message...");
    }
    return nullptr;
}

void ConnectMachine::startUpdaterFlow(ManifestObject* manifest)
{
    const auto model = TolvanEnums::CORVANE_model(device->identity().model);
    ManifestComponent* os =
        manifest ? manifest->component(OrvDeviceInfo::singleton()->firmwareOSComponentId(model)) : nullptr;
    if (!os) {
        // Without the manifest's OS component there is nothing to send, and
        // an updater serves no mixer state: end the connection plainly.
        qCWarning(lcProtocol, "No firmware manifest for model %d: cannot update a device in its updater", int(model));
        goOffline(CARILLO_DISCONNECT_USER_REQUEST);
        device->alerts().disconnectAlert(
            QStringLiteral("The %1 is running its firmware updater, and this %2 app has no firmware to install on "
                           "it.  Please update the firmware of the %1, then reconnect.")
                .arg(mixerModelName(), applicationName()));
        return;
    }
    device->alerts().stopUpdateDeadline();
    stop();
    UpdateFlow* white = device->machines().whiteMachine;
    releaseFiles(white->files);
    appendFiles(white->files, os->files);
    white->fileCount = quint8(white->files.size());
    StateEvent::drop(white->hitWaypoint(WHITE_WAYPOINT_START, nullptr));
}

void ConnectMachine::startMainUpdateFlow(ManifestObject* manifest, const WaypointInput* record)
{
    const auto model = TolvanEnums::CORVANE_model(device->identity().model);
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    UpdateFlow* black = device->machines().blackMachine;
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
    StateEvent::drop(black->hitWaypoint(BLACK_WAYPOINT_START, nullptr));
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
    device->report(MachineReport::GoOffline);
    device->enqueueMessage(CarilloMessager::disconnectCarilloMessage(CARILLO_DISCONNECT_VERSION_MISMATCH));
    return TolvanUtils::isRunningOnMobile();
}

StateEvent* ConnectMachine::testTunnel(bool warn)
{
    if (tunnelArmed)
        return request(CarilloMessager::enableTunnelCarilloMessage(), "ENQUEUEing ENABLE TUNNEL message...");
    tunnelArmed = true;
    Q_UNUSED(warn)
    StateEvent::drop(device->machines().disconnectMachine->hitWaypoint(DISCONNECT_TUNNEL_TESTED, nullptr));
    return nullptr;
}

void ConnectMachine::goOffline(carillo_disconnect_code code)
{
    stop();
    device->report(MachineReport::GoOffline);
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
    const QString mac = device->session().hardInfo.value(QStringLiteral("mac")).toString();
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
    FileTransferObject* transfer = device->transfers().selectAndOpenFile(name, CARILLO_FILE_STATE);
    if (!transfer)
        return device->kickstartSync();

    applyingArchivedState = true;
    device->transfers().replaceCurrentTransfer(transfer);
    ProgressBarController::singleton()->post(
        [](ProgressBarController* progress) { progress->setDescription(QStringLiteral("Applying archived state...")); });
    device->transfers().startPostMachine(transfer);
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

