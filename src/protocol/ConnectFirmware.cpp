// The connect sequence: the firmware decision, the update flows it starts, and the state archived before an update.

#include "ConnectFirmware.h"
#include "ConnectSequence.h"
#include "ConnectSupport.h"
#include "DeviceAlerts.h"
#include "DeviceTransfers.h"
#include "DisconnectMachine.h"
#include "LogCategories.h"
#include "MachineContext.h"
#include "UpdateFlow.h"

#include "CarilloSystemRequests.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "OrvDeviceInfo.h"
#include "ProgressBarController.h"
#include "SkerryDeviceInfo.h"
#include "StateEvent.h"
#include "TempFolder.h"
#include "TolvanUtils.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

using namespace ConnectSupport;

// Decides what follows once a device has reported its software: go on to synchronising, start a
// firmware update, raise a dialog or end the connection. The decision compares the running
// application, data-format version and build with the device tables and the manifest. A returned
// event is the next request to send; null means that no request follows from here, often because
// an update flow, a dialog or a file transfer has taken over. Update flows are filled with their
// files and started only after the sequence is stopped. A state archived before an update is
// posted back once, and every way out of that restore leads to a fresh sync.
ConnectFirmware::ConnectFirmware(MachineContext* device, ConnectSequence& sequence, QObject* parent)
    : QObject(parent)
    , device(device)
    , sequence(sequence)
{
}

void ConnectFirmware::reset()
{
    // archivedStatePending is deliberately not touched here: the archive belongs to the next
    // connect to the same mixer and has to outlive the start of a new sequence.
    deviceXmlVersion = 0;
    fullUpdate = false;
}

// ---- Firmware -----------------------------------------------------------------------------

StateEvent* ConnectFirmware::decide(const WaypointInput* record)
{
    // Without a usable record all three values are 0 and go through the same comparisons as
    // reported ones.
    const SoftwareInfo* software = inputAs<SoftwareInfo>(record);
    const quint32 xml = software ? (software->xmlVersion & 0xFFFFu) : 0;
    const quint32 app = software ? software->appId : 0;
    const quint32 version = software ? software->deviceVersion : 0;

    if (device->identity().brand == TolvanEnums::TOLVAN_BRAND_BRASK)
        return speakerFirmwareStep(xml, app);
    if (device->identity().brand != TolvanEnums::TOLVAN_BRAND_CORVANE)
        return nullptr;

    // The cast is made only after the brand test above, as the model number has this meaning for
    // that brand alone.
    const auto model = TolvanEnums::CORVANE_model(device->identity().model);
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    ManifestObject* manifest = manifestForModel(model);
    deviceXmlVersion = 0;

    // A device in its updater is handled before any version comparison, because it needs firmware
    // whatever build it reports.
    if (int(app) == info->bootAppId(model)) {
        startUpdaterFlow(manifest);
        return nullptr;
    }
    if (int(app) != info->mainAppId(model))
        return nullptr;

    if (int(xml) != info->majorXmlVersionForModel(model))
        deviceXmlVersion = quint8(xml & 0xFFu);
    // The build is compared before the data format, since an update also cures a format
    // difference. With a manifest build of 120, a device at 118 is updated, one at 121 gets the
    // dialog and one at 120 goes on.
    if (manifest && version < manifest->mainScopeBuild) {
        startMainUpdateFlow(manifest, record);
        return nullptr;
    }
    if (manifest && version > manifest->mainScopeBuild) {
        showVersionMismatchDialog();
        return nullptr;
    }
    // Reached only when the builds are equal or there is no manifest to compare with.
    if (deviceXmlVersion != 0) {
        // No update is offered and this program has no tables for another
        // data format: nothing can move the sequence on, so end it plainly.
        sequence.goOffline(CARILLO_DISCONNECT_VERSION_MISMATCH);
        device->alerts().disconnectAlert(
            QStringLiteral("The %1 uses data format version %2, but this %3 app uses version %4.  Please update "
                           "the firmware of the %1 or %3, then reconnect.")
                .arg(device->deviceModelName())
                .arg(xml)
                .arg(applicationName())
                .arg(info->majorXmlVersionForModel(model)));
        return nullptr;
    }
    // This model tests its tunnel instead of looking for an archived state.
    if (model == TolvanEnums::CORVANE_MODEL_JESSOP)
        return testTunnel(false);
    return archivedStateCheck();
}

StateEvent* ConnectFirmware::speakerFirmwareStep(quint32 xml, quint32 app)
{
    // decide() returns for speakers before it clears deviceXmlVersion, so this step relies on
    // reset() having done so. A value left from before would keep the sync below from starting
    // even when the formats match.
    SkerryDeviceInfo* info = SkerryDeviceInfo::singleton();
    if (int(xml) != int(info->xmlVersion()))
        deviceXmlVersion = quint8(xml & 0xFFu);
    // A speaker in its updater gets no update flow from here: the sequence is stopped, the device
    // is reported offline, and DISCONNECT is returned as the last request.
    if (int(app) == info->bootAppId()) {
        sequence.stop();
        device->report(MachineReport::GoOffline);
        return request(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_USER_REQUEST),
                       "ENQUEUEing DISCONNECT message...");
    }
    // Synchronising needs both the main application and an equal data format; otherwise the result
    // is null.
    if (int(app) == info->mainAppId() && deviceXmlVersion == 0) {
        device->session().syncCompare = true;
        device->announceSyncing(true);
        return request(CarilloSystemRequests::syncCurrentState(),
                       "ENQUEUEing SYNC CURRENT STATE message...");
    }
    return nullptr;
}

// The manifest may be null here, unlike in startMainUpdateFlow. Only the files of the OS component
// are sent to a device in its updater.
void ConnectFirmware::startUpdaterFlow(ManifestObject* manifest)
{
    const auto model = TolvanEnums::CORVANE_model(device->identity().model);
    ManifestComponent* os =
        manifest ? manifest->component(OrvDeviceInfo::singleton()->firmwareOSComponentId(model)) : nullptr;
    if (!os) {
        // Without the manifest's OS component there is nothing to send, and
        // an updater serves no mixer state: end the connection plainly.
        qCWarning(lcProtocol, "No firmware manifest for model %d: cannot update a device in its updater", int(model));
        sequence.goOffline(CARILLO_DISCONNECT_USER_REQUEST);
        device->alerts().disconnectAlert(
            QStringLiteral("The %1 is running its firmware updater, and this %2 app has no firmware to install on "
                           "it.  Please update the firmware of the %1, then reconnect.")
                .arg(device->deviceModelName(), applicationName()));
        return;
    }
    device->alerts().stopUpdateDeadline();
    // Stopped before the flow starts, so that the connect sequence and the update do not both
    // drive the device.
    sequence.stop();
    UpdateFlow* white = device->machines().whiteMachine;
    // Released first so that files from an earlier run are not sent along with this one's.
    releaseFiles(white->files);
    appendFiles(white->files, os->files);
    // Counted after the list is filled. The count is a quint8, so the list must stay within 255
    // files.
    white->fileCount = quint8(white->files.size());
    StateEvent::drop(white->hitWaypoint(WHITE_WAYPOINT_START, nullptr));
}

// Collects the files of the components whose build differs and decides between a partial and a
// full update. The manifest must not be null; decide() checks it before calling.
void ConnectFirmware::startMainUpdateFlow(ManifestObject* manifest, const WaypointInput* record)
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
        // Components the device did not report are left out, even if the manifest has files for
        // them.
        if (!software || !software->components.contains(id))
            continue;
        // Set before the builds are compared, so a component that is already up to date still
        // counts as reported.
        reported = true;
        ManifestComponent* component = manifest->component(id);
        if (!component)
            continue;  // a manifest without this component offers nothing to send
        // Any difference qualifies, not just an older build: 7 on the device against 6 in the
        // manifest is replaced too.
        if (software->components.value(id) == component->build)
            continue;
        // A changed OS asks for the full update and adds no files to the list itself.
        if (id == osId) {
            fullUpdate = true;
        } else if (id == interfaceId) {
            // The model's table limits what is sent for the interface: "*" takes all its files, a
            // name takes that one file if the component has it, and an empty entry takes none.
            const QString only = QString::fromLatin1(mixerModel(model).interfaceFirmwareFile);
            if (only == QLatin1String("*"))
                appendFiles(black->files, component->files);
            else if (!only.isEmpty() && component->files.contains(only))
                appendFiles(black->files, { only });
        } else {
            appendFiles(black->files, component->files);
        }
    }
    black->fileCount = quint8(black->files.size());
    // Falls back to the full update when nothing was reported or no file was collected. If one
    // component differs and brings two files, fileCount is 2 and fullUpdate stays false; if every
    // build matches, the list is empty and fullUpdate becomes true.
    if (!reported || black->files.isEmpty())
        fullUpdate = true;

    // A phone shows the notice in place of the update. The sequence is not stopped here; the
    // notice's OK button takes the connection offline.
    if (TolvanUtils::isRunningOnPhone()) {
        showFirmwareNotice();
        return;
    }
    sequence.stop();
    StateEvent::drop(black->hitWaypoint(BLACK_WAYPOINT_START, nullptr));
}

void ConnectFirmware::showVersionMismatchDialog()
{
    const QString app = applicationName();
    const QString text = QStringLiteral("The firmware on the %1 is newer than this %2 app.  Please download the "
                                        "latest version of %3.")
                             .arg(device->deviceModelName(), app, app);
    // The dialog is built in a posted closure, by which time either object may be gone; a QPointer
    // then reads as null instead of dangling. The text is composed beforehand, so the closure
    // needs neither device nor sequence.
    QPointer<ConnectFirmware> self(this);
    QPointer<QObject> owner(sequence.dialogOwner());
    GenericDialogController::singleton()->post([self, owner, text, app](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(owner.data());
        dialog->setTitleText(QStringLiteral("Version Mismatch"));
        dialog->setMessageText(text);
        dialog->setChoices(self, {
            { QStringLiteral("Download %1").arg(app), [self] { self->appUpdateButtonPressed(AppUpdateAnswer::Download); } },
            { QStringLiteral("Work Offline"), [self] { self->appUpdateButtonPressed(AppUpdateAnswer::WorkOffline); } },
        });
        dialog->show();
    });
}

void ConnectFirmware::showFirmwareNotice()
{
    const QString text = QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Please "
                                        "use a tablet or desktop computer to perform a firmware update.")
                             .arg(device->deviceModelName(), applicationName());
    // Guarded pointers for the same reason as in the version mismatch dialog.
    QPointer<ConnectFirmware> self(this);
    QPointer<QObject> owner(sequence.dialogOwner());
    GenericDialogController::singleton()->post([self, owner, text](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setOwner(owner.data());
        dialog->setTitleText(QStringLiteral("Device Firmware Update"));
        dialog->setMessageText(text);
        dialog->setChoices(self, { { QStringLiteral("OK"), [self] { self->kickButtonPressed(); },
                                     GenericDialogController::AcknowledgeRole } });
        dialog->show();
    });
}

void ConnectFirmware::appUpdateButtonPressed(AppUpdateAnswer answer)
{
    // Only the download answer can make this true, through the result of appUpdate(), which is
    // true on a mobile platform.
    bool hideNow = false;
    if (answer == AppUpdateAnswer::WorkOffline)
        sequence.goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    else
        hideNow = appUpdate();
    GenericDialogController::singleton()->hide(hideNow);
}

void ConnectFirmware::kickButtonPressed()
{
    sequence.goOffline(CARILLO_DISCONNECT_USER_REQUEST);
    GenericDialogController::singleton()->hide(false);
}

bool ConnectFirmware::appUpdate()
{
    qCDebug(lcProtocol, "Sending user to the Corvane web site...");
    const QUrl url(QStringLiteral("https://www.corvane.com/tessara"));
    // The opener may be unset. No page is opened then, but the connection still goes offline.
    if (urlOpener())
        urlOpener()(url);
    sequence.goOffline(CARILLO_DISCONNECT_VERSION_MISMATCH);
    return TolvanUtils::isRunningOnMobile();
}

StateEvent* ConnectFirmware::testTunnel(bool warn)
{
    // Sending the request leaves the tunnel armed. If it was disarmed, this call only re-arms it
    // and informs the disconnect machine, and it is the next call that sends ENABLE TUNNEL.
    if (tunnelArmed)
        return request(CarilloSystemRequests::enableTunnel(), "ENQUEUEing ENABLE TUNNEL message...");
    tunnelArmed = true;
    Q_UNUSED(warn)
    StateEvent::drop(device->machines().disconnectMachine->hitWaypoint(DISCONNECT_TUNNEL_TESTED, nullptr));
    return nullptr;
}

// ---- Archived state ---------------------------------------------------------------------

StateEvent* ConnectFirmware::archivedStateCheck()
{
    // The usual case: nothing was archived, so the sync starts directly.
    if (!archivedStatePending)
        return device->kickstartSync();
    // Cleared before the checks that follow, so a pending archive gets one attempt, even if the
    // device does not match or the file cannot be opened.
    archivedStatePending = false;
    if (!cookieMatchesDevice(*device))
        return device->kickstartSync();

    QString name = QString::fromLatin1(archivedStateName);
    FileTransferObject* transfer = device->transfers().selectAndOpenFile(name, CARILLO_FILE_STATE);
    if (!transfer)
        return device->kickstartSync();

    // Set before the post starts, because archivedStateProcessed() ignores the end of a transfer
    // unless this flag is on.
    applyingArchivedState = true;
    device->transfers().replaceCurrentTransfer(transfer);
    ProgressBarController::singleton()->post(
        [](ProgressBarController* progress) { progress->setDescription(QStringLiteral("Applying archived state...")); });
    device->transfers().startPostMachine(transfer);
    return nullptr;
}

StateEvent* ConnectFirmware::archivedStateProcessed()
{
    if (!applyingArchivedState)
        return nullptr;
    // The file has served its purpose once processed. applyingArchivedState stays on until the
    // device name is answered and archivedStateApplied() ends the restore.
    deleteArchivedState();
    return statusRequest(CARILLO_STATUS_DEVICE_NAME, "ENQUEUEing GET DEVICE NAME message...");
}

// The archive carried the device name; its reply closes the restore and the
// state is read afresh.
StateEvent* ConnectFirmware::archivedStateApplied()
{
    applyingArchivedState = false;
    return device->kickstartSync();
}

StateEvent* ConnectFirmware::archivedStateFailed()
{
    // Cleared before the sync starts, so later transfers are not taken for part of the restore.
    applyingArchivedState = false;
    deleteArchivedState();
    return device->kickstartSync();
}

void ConnectFirmware::deleteArchivedState()
{
    const QString path = TempFolder::filePath(QString::fromLatin1(archivedStateName));
    // A missing file or an empty path is accepted quietly, so this can be called whether or not an
    // archive is on disk.
    if (!path.isEmpty() && QFile::exists(path)) {
        QFile::remove(path);
        qCDebug(lcProtocol, "Deleted file %s from disk!", qPrintable(path));
    }
}

