#include "BlackMachine.h"
#include "DeviceAlerts.h"
#include "LogCategories.h"

#include "MachineContext.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "FileObject.h"
#include "NetworkInfo.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "PullMachine.h"
#include "StateArchive.h"
#include "StateEvent.h"
#include "TempFolder.h"
#include "UpdateTimings.h"

#include <QSaveFile>

namespace {

const char* const archiveName = "current_state.bin";

} // namespace

BlackMachine::BlackMachine(MachineContext* device, QObject* parent)
    : FirmwareUpdateMachine(UpdateFlow::MainApplication, device, parent)
{
}

BlackMachine::~BlackMachine() = default;

StateEvent* BlackMachine::hitWaypoint(int waypoint, const WaypointInput* input)
{
    if (!running) {
        if (waypoint == BLACK_WAYPOINT_START) {
            running = true;
            step = BLACK_WAYPOINT_START;
            fullUpdateStarted = false;
        }
        return nullptr;
    }
    ConnectFirmware& connect = device->machines().connectMachine->firmware();
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    auto at = [this](std::initializer_list<int> steps) {
        for (int s : steps) {
            if (s == step)
                return true;
        }
        return false;
    };

    switch (waypoint) {
    case BLACK_WAYPOINT_START:
        return nullptr;

    case BLACK_WAYPOINT_SOFT_INFO:
        if (step == BLACK_WAYPOINT_START) {
            step = BLACK_WAYPOINT_SOFT_INFO;
            showConfirmation(confirmationText());
            return nullptr;
        }
        mixerReturned();
        return nullptr;

    case BLACK_WAYPOINT_BOOT_CODE_SET: {
        if (!at({ BLACK_WAYPOINT_SOFT_INFO, BLACK_WAYPOINT_SYNC_OK }))
            return nullptr;
        step = BLACK_WAYPOINT_BOOT_CODE_SET;
        progressText(QStringLiteral("Booting into firmware updater.\nThis may take a while..."), false);
        const UpdateTimings& t = UpdateTimings::current();
        const int delay = isWifiModel(model()) ? t.updaterRebootWifiMs : t.updaterRebootMs;
        // The updater takes over when the mixer comes back.
        running = false;
        return rebootInto(info->bootAppId(model()), delay, delay + t.rebootMarginMs, "ENQUEUEing REBOOT (1) message...");
    }

    case BLACK_WAYPOINT_SHOW_INFO:
        if (step != BLACK_WAYPOINT_SOFT_INFO)
            return nullptr;
        step = BLACK_WAYPOINT_SHOW_INFO;
        progressText(QStringLiteral("Archiving mixer's current Show..."), false);
        device->sendEvent(device->machines().pullMachine->hitWaypoint(PULL_START, nullptr));
        return nullptr;

    case BLACK_WAYPOINT_SHOW_INFO_ACK:
        // The step stays: the DISCONNECT's reply is taken at step 1.
        if (step != BLACK_WAYPOINT_SOFT_INFO)
            return nullptr;
        return request(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_UPDATING),
                       "ENQUEUEing DISCONNECT message...");

    case BLACK_WAYPOINT_SHOW_PULLED:
        if (step != BLACK_WAYPOINT_SHOW_INFO)
            return nullptr;
        step = BLACK_WAYPOINT_SHOW_PULLED;
        device->machines().connectMachine->showComparison().archivedShowPending = true;
        return request(CarilloSystemRequests::syncCurrentState(), "ENQUEUEing SYNC CURRENT STATE message...");

    case BLACK_WAYPOINT_SYNC_STARTED:
        if (step != BLACK_WAYPOINT_SHOW_PULLED)
            return nullptr;
        step = BLACK_WAYPOINT_SYNC_STARTED;
        createArchiveState();
        return nullptr;

    case BLACK_WAYPOINT_PARAMETERS:
    case BLACK_WAYPOINT_STRINGS: {
        if (!at({ BLACK_WAYPOINT_SYNC_STARTED, BLACK_WAYPOINT_PARAMETERS, BLACK_WAYPOINT_STRINGS }))
            return nullptr;
        step = waypoint;
        const StateRun* run = inputAs<StateRun>(input);
        if (!run || !archiveCreated)
            return nullptr;
        const quint32 pid = run->pid;
        const auto target = Orv_target(run->target);
        const bool increment = run->increment;
        const quint16 count = run->count;
        const TOLVAN_xml_version version = connect.deviceXmlVersion;
        if (waypoint == BLACK_WAYPOINT_PARAMETERS) {
            const QByteArray& bytes = run->words;
            saveCurrentStatePID(pid, model(), version, target, globalInitializers.data(), snapshotInitializers.data(),
                                increment, count, reinterpret_cast<const quint32*>(bytes.constData()),
                                quint32(bytes.size() / 4));
        } else {
            const QByteArray& bytes = run->words;
            // Never more words than the bytes actually carried.
            const quint32 words = qMin(run->length, quint32(bytes.size() / 4));
            saveCurrentStatePID(pid, model(), version, target,
                                target == ORV_TARGET_SNAPSHOT ? &snapshotLabels : &globalLabels, increment, count,
                                bytes.constData(), quint16(qMin(words, 0xFFFFu)));
        }
        return nullptr;
    }

    case BLACK_WAYPOINT_SYNC_OK:
        if (!at({ BLACK_WAYPOINT_PARAMETERS, BLACK_WAYPOINT_STRINGS }))
            return nullptr;
        step = BLACK_WAYPOINT_SYNC_OK;
        if (!updateCurrentState()) {
            // Without the archive the mixer's state would be lost: nothing
            // is sent for the update.
            failUpdate(QStringLiteral("The state of the %1 could not be archived, so its firmware was not "
                                      "updated.  Please reconnect to try again.")
                           .arg(device->deviceModelName()));
            return nullptr;
        }
        if (connect.fullUpdate) {
            connect.fullUpdate = false;
            return request(CarilloSystemRequests::setBootCode(CARILLO_BOOT_CODE_UPDATE),
                           "ENQUEUEing SET BOOT CODE message...");
        }
        return request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message...");

    case BLACK_WAYPOINT_UPDATE_BEGUN:
        if (!at({ BLACK_WAYPOINT_SOFT_INFO, BLACK_WAYPOINT_SYNC_OK }))
            return nullptr;
        step = BLACK_WAYPOINT_UPDATE_BEGUN;
        return postNextFile(true);

    case BLACK_WAYPOINT_FILE_OPENED:
        if (!at({ BLACK_WAYPOINT_UPDATE_BEGUN, BLACK_WAYPOINT_FILE_CLOSED }))
            return nullptr;
        step = BLACK_WAYPOINT_FILE_OPENED;
        progressText(fileStepText(QStringLiteral("Posting file %1 of %2...")));
        return nullptr;

    case BLACK_WAYPOINT_FILE_SENT:
        if (step != BLACK_WAYPOINT_FILE_OPENED)
            return nullptr;
        step = BLACK_WAYPOINT_FILE_SENT;
        progressText(fileStepText(QStringLiteral("Computing CRC for file %1 of %2...")));
        return nullptr;

    case BLACK_WAYPOINT_FILE_CLOSED:
        if (step != BLACK_WAYPOINT_FILE_SENT)
            return nullptr;
        step = BLACK_WAYPOINT_FILE_CLOSED;
        if (!files.isEmpty())
            return postNextFile(false);
        progressText(QStringLiteral("Processing update files..."));
        return request(CarilloSystemRequests::processFiles(), "ENQUEUEing PROCESS FILES message...");

    case BLACK_WAYPOINT_PROCESS_SUCCESS: {
        if (step != BLACK_WAYPOINT_FILE_CLOSED)
            return nullptr;
        step = BLACK_WAYPOINT_PROCESS_SUCCESS;
        const UpdateTimings& t = UpdateTimings::current();
        return rebootInto(info->mainAppId(model()), t.componentRebootMs, t.componentTimerMs,
                          "ENQUEUEing REBOOT (2) message...");
    }

    case BLACK_WAYPOINT_PROCESS_FAILURE:
        if (step != BLACK_WAYPOINT_FILE_CLOSED)
            return nullptr;
        step = BLACK_WAYPOINT_PROCESS_FAILURE;
        failInstall();
        return nullptr;

    case BLACK_WAYPOINT_REBOOTED:
        if (step == BLACK_WAYPOINT_PROCESS_SUCCESS)
            step = BLACK_WAYPOINT_REBOOTED;
        return nullptr;

    case BLACK_WAYPOINT_DISCONNECTED:
        if (step != BLACK_WAYPOINT_SOFT_INFO)
            return nullptr;
        step = BLACK_WAYPOINT_DISCONNECTED;
        running = false;
        if (fullUpdateStarted) {
            fullUpdateStarted = false;
            device->alerts().disconnectAlert(
                QStringLiteral("Another user appears to be connected to the %1!  Please disconnect all other Apps "
                               "before updating.")
                    .arg(device->deviceModelName()));
        }
        return nullptr;

    case BLACK_WAYPOINT_TIMER:
    case BLACK_WAYPOINT_ABORT:
        step = waypoint;
        running = false;
        endUpdate();
        return nullptr;

    default:
        endUpdate();
        return nullptr;
    }
}

void BlackMachine::showConfirmation(const QString& text)
{
    ask(text, { QStringLiteral("Yes, Update"), QStringLiteral("No, Go Offline") },
        [this](int button) { mixerUpdateButtonPressed(button); });
}

void BlackMachine::mixerUpdateButtonPressed(int button)
{
    if (button == 1) {
        if (isWifiModel(model()) && !wifiWarningShown) {
            wifiWarningShown = true;
            showConfirmation(wifiWarningText());
            return;
        }
        wifiWarningShown = false;
        performUpdate();
        return;
    }
    wifiWarningShown = false;
    if (button == 2) {
        running = false;
        goOffline();
    }
    hideDialog();
}

void BlackMachine::performUpdate()
{
    ConnectFirmware& connect = device->machines().connectMachine->firmware();
    const bool full = connect.fullUpdate;
    showUpdateProgress(full ? QStringLiteral("Beginning full firmware update...")
                            : QStringLiteral("Beginning component firmware update..."));

    QString deviceVersion = device->session().softInfo.value(QStringLiteral("deviceVersion")).toString();
    if (full) {
        fullUpdateStarted = true;
        device->sendEvent(archiveBasedOnModel(model(), deviceVersion));
        return;
    }
    QString manifestName = QStringLiteral("manifest.xml");
    files.append(new FileObject(manifestName, CARILLO_FILE_FIRMWARE));
    fileCount = quint8(fileCount + 1);
    if (connect.deviceXmlVersion != 0)
        device->sendEvent(archiveBasedOnModel(model(), deviceVersion));
    else
        device->sendEvent(request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message..."));
}

StateEvent* BlackMachine::archiveBasedOnModel(TolvanEnums::CORVANE_model forModel, QString& deviceVersion)
{
    QString digits = deviceVersion.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const quint32 version = digits.toUInt(&ok, 16);
    const bool old = digits.isEmpty() || !ok || version < 0x40000u;
    const bool noArchive = ((forModel == TolvanEnums::CORVANE_MODEL_ARDWICK || forModel == TolvanEnums::CORVANE_MODEL_BEXLEY) && old)
                           || forModel == TolvanEnums::CORVANE_MODEL_JESSOP;
    if (noArchive) {
        ConnectFirmware& connect = device->machines().connectMachine->firmware();
        if (connect.fullUpdate) {
            connect.fullUpdate = false;
            return request(CarilloSystemRequests::setBootCode(CARILLO_BOOT_CODE_UPDATE),
                           "ENQUEUEing SET BOOT CODE message...");
        }
        return request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message...");
    }
    return request(CarilloShowRequests::getShowInfo(), "ENQUEUEing GET SHOW INFO message...");
}

void BlackMachine::createArchiveState()
{
    const TOLVAN_xml_version version = device->machines().connectMachine->firmware().deviceXmlVersion;
    const auto m = model();
    globalInitializers = QVector<current_state_initializer>(qMax(0, globalParametersForModel(m, version)) + 1);
    snapshotInitializers = QVector<current_state_initializer>(qMax(0, snapshotParametersForModel(m, version)) + 1);
    globalLabels.clear();
    snapshotLabels.clear();
    for (int i = 0; i <= globalLabelParametersForModel(m, version); ++i)
        globalLabels.append(QString());
    for (int i = 0; i <= snapshotLabelParametersForModel(m, version); ++i)
        snapshotLabels.append(QString());
    archiveCreated = true;
}

bool BlackMachine::updateCurrentState()
{
    const auto m = model();
    StateArchiveInput input;
    input.model = m;
    input.version = device->machines().connectMachine->firmware().deviceXmlVersion;
    input.device = device->getDevice();
    input.name = device->getDevice() ? device->getDevice()->name() : QString();
    if (isWifiModel(m)) {
        input.networkBlock = device->session().networkInfo.toBytes();
    } else {
        const DeviceInfo& ip = device->session().deviceInfo;
        input.networkBlock = staticIpBlock(ip.isStatic, ip.staticAddress, ip.subnetMask, ip.defaultGateway);
    }
    input.snapshots = snapshotInitializers;
    input.globals = globalInitializers;
    input.snapshotLabels = snapshotLabels;
    input.globalLabels = globalLabels;
    const QByteArray bytes = buildStateArchive(input);
    if (bytes.isEmpty())
        return false;

    const QString path = TempFolder::filePath(QString::fromLatin1(archiveName));
    if (path.isEmpty()) {
        qCWarning(lcFirmware, "Could not write %s: no private temporary folder", archiveName);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcFirmware, "Could not write %s: %s", archiveName, qPrintable(file.errorString()));
        return false;
    }
    qCDebug(lcFirmware, "Wrote file %s to disk!", archiveName);
    device->machines().connectMachine->firmware().archivedStatePending = true;
    return true;
}
