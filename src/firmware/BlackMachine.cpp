/*
 * Runs the main firmware update of a mixer as a table-driven state machine: hitWaypoint looks up
 * the waypoint and current step, and the chosen action returns the next message, or null when
 * there is none to send. After the user agrees, the usual path pulls the show, collects the
 * mixer's state into buffers and writes it to disk before any update command is sent. A full
 * update then sets the boot code and reboots into the updater; a component update posts its files,
 * has them processed and reboots into the application. The running flag and the connect machine's
 * fullUpdate flag steer which of these paths is taken.
 */
#include "BlackMachine.h"
#include "DiskRoom.h"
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

// Only the file name; updateCurrentState asks TempFolder for the full path.
const char* const archiveName = "current_state.bin";

} // namespace

BlackMachine::BlackMachine(MachineContext* device, QObject* parent)
    : FirmwareUpdateMachine(UpdateFlow::MainApplication, device, parent)
{
}

BlackMachine::~BlackMachine() = default;

// ---- The transition table ---------------------------------------------------------

const std::vector<BlackMachine::Transition>& BlackMachine::transitions()
{
    using M = BlackMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    // An empty list of from-steps stands for any step, as TIMER and ABORT need, and an empty
    // target leaves the step as it is. The two SOFT_INFO rows overlap at Start: the specific one
    // asks the user, the general one handles the mixer coming back later. BOOT_CODE_SET and
    // UPDATE_BEGUN accept SoftInfo as well as SyncOk because an update without an archive goes
    // straight from the question to the command.
    static const std::vector<Transition> table {
        { stopped, BLACK_WAYPOINT_START, {}, S::Start, &M::start, "nothing" },
        { running, BLACK_WAYPOINT_START, {}, {}, nullptr, "nothing (already running)" },
        { running, BLACK_WAYPOINT_SOFT_INFO, { S::Start }, S::SoftInfo, &M::confirm, "ask the user" },
        { running, BLACK_WAYPOINT_SOFT_INFO, {}, {}, &M::returned, "stop: the mixer is back" },
        { running, BLACK_WAYPOINT_BOOT_CODE_SET, { S::SoftInfo, S::SyncOk }, S::BootCodeSet, &M::rebootIntoUpdater,
          "stop, REBOOT (1) into the updater" },
        { running, BLACK_WAYPOINT_SHOW_INFO, { S::SoftInfo }, S::ShowInfo, &M::pullShow, "pull the show" },
        // The step stays: the DISCONNECT's reply is taken at SoftInfo.
        { running, BLACK_WAYPOINT_SHOW_INFO_ACK, { S::SoftInfo }, {}, &M::disconnectForUpdate, "DISCONNECT" },
        { running, BLACK_WAYPOINT_SHOW_PULLED, { S::ShowInfo }, S::ShowPulled, &M::syncState,
          "SYNC CURRENT STATE" },
        { running, BLACK_WAYPOINT_SYNC_STARTED, { S::ShowPulled }, S::SyncStarted, &M::startArchive,
          "make the archive state" },
        { running, BLACK_WAYPOINT_PARAMETERS, { S::SyncStarted, S::Parameters, S::Strings }, S::Parameters,
          &M::archiveValues, "archive the values" },
        { running, BLACK_WAYPOINT_STRINGS, { S::SyncStarted, S::Parameters, S::Strings }, S::Strings,
          &M::archiveLabels, "archive the labels" },
        { running, BLACK_WAYPOINT_SYNC_OK, { S::Parameters, S::Strings }, S::SyncOk, &M::writeArchive,
          "write current_state.bin; SET BOOT CODE (full) or BEGIN UPDATE; fail without it" },
        { running, BLACK_WAYPOINT_UPDATE_BEGUN, { S::SoftInfo, S::SyncOk }, S::UpdateBegun, &M::postFirstFile,
          "post the first file" },
        { running, BLACK_WAYPOINT_FILE_OPENED, { S::UpdateBegun, S::FileClosed }, S::FileOpened, &M::filePosting,
          "progress text" },
        { running, BLACK_WAYPOINT_FILE_SENT, { S::FileOpened }, S::FileSent, &M::fileChecking, "progress text" },
        { running, BLACK_WAYPOINT_FILE_CLOSED, { S::FileSent }, S::FileClosed, &M::nextFileOrProcess,
          "post the next file, else PROCESS FILES" },
        { running, BLACK_WAYPOINT_PROCESS_SUCCESS, { S::FileClosed }, S::ProcessSuccess, &M::rebootIntoApplication,
          "REBOOT (2) into the application" },
        { running, BLACK_WAYPOINT_PROCESS_FAILURE, { S::FileClosed }, S::ProcessFailure, &M::installFailed,
          "fail the update" },
        { running, BLACK_WAYPOINT_REBOOTED, { S::ProcessSuccess }, S::Rebooted, nullptr, "nothing" },
        { running, BLACK_WAYPOINT_DISCONNECTED, { S::SoftInfo }, S::Disconnected, &M::otherUserConnected,
          "stop, other-user notice after a full update's start" },
        { running, BLACK_WAYPOINT_TIMER, {}, S::TimedOut, &M::stopped, "stop, end the update" },
        { running, BLACK_WAYPOINT_ABORT, {}, S::Aborted, &M::stopped, "stop, end the update" },
    };
    return table;
}

// Prints the very rows that drive the machine, so the text cannot drift from the behaviour.
QString BlackMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

// The range check relies on START being the lowest and ABORT the highest waypoint; a new waypoint
// must be placed between them, or it would end the update. With no update running, an out-of-range
// number goes on to the table, whose only row for a stopped machine is START.
StateEvent* BlackMachine::hitWaypoint(int waypoint, const WaypointInput* input)
{
    // A waypoint the flow does not know ends a running update.
    if (running && (waypoint < BLACK_WAYPOINT_START || waypoint > BLACK_WAYPOINT_ABORT)) {
        endUpdate();
        return nullptr;
    }
    return MachineTable::take(transitions(), *this, running, black_waypoint(waypoint), step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* BlackMachine::start(const WaypointInput*)
{
    // Clearing fullUpdateStarted keeps a full update from an earlier run from raising the
    // other-user notice in this one.
    running = true;
    fullUpdateStarted = false;
    return nullptr;
}

StateEvent* BlackMachine::confirm(const WaypointInput*)
{
    // Nothing is sent while the question is open; the flow continues from
    // mixerUpdateButtonPressed.
    showConfirmation(confirmationText());
    return nullptr;
}

StateEvent* BlackMachine::rebootIntoUpdater(const WaypointInput*)
{
    progressText(QStringLiteral("Booting into firmware updater.\nThis may take a while..."), false);
    const UpdateTimings& t = UpdateTimings::current();
    // Wi-Fi models have a delay of their own. The second time passed to rebootInto is built from
    // the same delay plus rebootMarginMs, so changing one delay moves both.
    const int delay = isWifiModel(model()) ? t.updaterRebootWifiMs : t.updaterRebootMs;
    // The updater takes over when the mixer comes back.
    running = false;
    return rebootInto(OrvDeviceInfo::singleton()->bootAppId(model()), delay, delay + t.rebootMarginMs,
                      "ENQUEUEing REBOOT (1) message...");
}

StateEvent* BlackMachine::pullShow(const WaypointInput*)
{
    progressText(QStringLiteral("Archiving mixer's current Show..."), false);
    // The pull machine's first event is sent here directly, so null is returned to avoid handing
    // the caller a second one. The flow resumes at SHOW_PULLED.
    device->sendEvent(device->machines().pullMachine->hitWaypoint(PULL_START, nullptr));
    return nullptr;
}

StateEvent* BlackMachine::disconnectForUpdate(const WaypointInput*)
{
    return request(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_UPDATING), "ENQUEUEing DISCONNECT message...");
}

StateEvent* BlackMachine::syncState(const WaypointInput*)
{
    // Set before the sync request, once the show has been pulled, on the connect machine, whose
    // comparison outlives this step.
    device->machines().connectMachine->showComparison().archivedShowPending = true;
    return request(CarilloSystemRequests::syncCurrentState(), "ENQUEUEing SYNC CURRENT STATE message...");
}

StateEvent* BlackMachine::startArchive(const WaypointInput*)
{
    // The buffers must exist before the first PARAMETERS or STRINGS waypoint, because the two
    // archive actions discard runs until archiveCreated is set.
    createArchiveState();
    return nullptr;
}

StateEvent* BlackMachine::archiveValues(const WaypointInput* input)
{
    const StateRun* run = inputAs<StateRun>(input);
    // An input that is not a StateRun is ignored without ending the update.
    if (!run || !archiveCreated)
        return nullptr;
    const QByteArray& bytes = run->words;
    // The word count comes from the bytes received, rounded down: 10 bytes count as 2 words. Both
    // initializer buffers are passed, and the run's target tells which one it concerns.
    saveCurrentStatePID(run->pid, model(), device->machines().connectMachine->firmware().deviceXmlVersion,
                        Orv_target(run->target), globalInitializers.data(), snapshotInitializers.data(),
                        run->increment, run->count, reinterpret_cast<const quint32*>(bytes.constData()),
                        quint32(bytes.size() / 4));
    return nullptr;
}

StateEvent* BlackMachine::archiveLabels(const WaypointInput* input)
{
    const StateRun* run = inputAs<StateRun>(input);
    if (!run || !archiveCreated)
        return nullptr;
    const auto target = Orv_target(run->target);
    const QByteArray& bytes = run->words;
    // Never more words than the bytes actually carried.
    const quint32 words = qMin(run->length, quint32(bytes.size() / 4));
    // Any target other than the snapshot goes to the global labels. The limit of 0xFFFF comes
    // before the cast because the count is 16 bits wide: 70000 words would otherwise wrap to 4464.
    saveCurrentStatePID(run->pid, model(), device->machines().connectMachine->firmware().deviceXmlVersion, target,
                        target == ORV_TARGET_SNAPSHOT ? &snapshotLabels : &globalLabels, run->increment, run->count,
                        bytes.constData(), quint16(qMin(words, 0xFFFFu)));
    return nullptr;
}

StateEvent* BlackMachine::writeArchive(const WaypointInput*)
{
    if (!updateCurrentState()) {
        // Without the archive the mixer's state would be lost: nothing
        // is sent for the update.
        failUpdate(QStringLiteral("The state of the %1 could not be archived, so its firmware was not "
                                  "updated.  Please reconnect to try again.")
                       .arg(device->deviceModelName()));
        return nullptr;
    }
    return beginOrBoot();
}

// The common end of both routes, called after the archive is written and by archiveBasedOnModel
// when none is made. The fullUpdate flag is used up here, so another call would send BEGIN UPDATE;
// fullUpdateStarted remains set for the other-user notice.
StateEvent* BlackMachine::beginOrBoot()
{
    ConnectFirmware& connect = device->machines().connectMachine->firmware();
    if (connect.fullUpdate) {
        connect.fullUpdate = false;
        return request(CarilloSystemRequests::setBootCode(CARILLO_BOOT_CODE_UPDATE),
                       "ENQUEUEing SET BOOT CODE message...");
    }
    return request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message...");
}

StateEvent* BlackMachine::postFirstFile(const WaypointInput*)
{
    return postNextFile(true);
}

StateEvent* BlackMachine::nextFileOrProcess(const WaypointInput*)
{
    // Runs after each closed file, so the queue empties one file at a time and PROCESS FILES goes
    // out once, when nothing is left to post.
    if (!files.isEmpty())
        return postNextFile(false);
    progressText(QStringLiteral("Processing update files..."));
    return request(CarilloSystemRequests::processFiles(), "ENQUEUEing PROCESS FILES message...");
}

StateEvent* BlackMachine::rebootIntoApplication(const WaypointInput*)
{
    // Unlike the reboot into the updater, the machine keeps running here, so that REBOOTED or the
    // timer can still be taken.
    const UpdateTimings& t = UpdateTimings::current();
    return rebootInto(OrvDeviceInfo::singleton()->mainAppId(model()), t.componentRebootMs, t.componentTimerMs,
                      "ENQUEUEing REBOOT (2) message...");
}

StateEvent* BlackMachine::otherUserConnected(const WaypointInput*)
{
    // The step is still SoftInfo both while the question is open and after the user has agreed,
    // until the mixer's next answer. fullUpdateStarted tells these apart: the notice appears only
    // when a full update had been started, and otherwise the machine stops silently.
    running = false;
    if (fullUpdateStarted) {
        fullUpdateStarted = false;
        device->alerts().disconnectAlert(
            QStringLiteral("Another user appears to be connected to the %1!  Please disconnect all other Apps "
                           "before updating.")
                .arg(device->deviceModelName()));
    }
    return nullptr;
}

void BlackMachine::showConfirmation(const QString& text)
{
    // Going offline declines: the answer that changes nothing on the mixer
    // has the first focus and Escape; only its own button starts the update.
    ask(text, {
        { QStringLiteral("Yes, Update"), [this] { mixerUpdateButtonPressed(UpdateAnswer::Update); } },
        { QStringLiteral("No, Go Offline"), [this] { mixerUpdateButtonPressed(UpdateAnswer::GoOffline); },
          GenericDialogController::DeclineRole },
    });
}

// On a Wi-Fi model the first Update answer only shows the warning, and the second one starts the
// update. Both ways out clear wifiWarningShown, so the next update warns again.
void BlackMachine::mixerUpdateButtonPressed(UpdateAnswer answer)
{
    if (answer == UpdateAnswer::Update) {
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
    // Cleared before going offline, so waypoints hit from then on meet a stopped machine.
    running = false;
    goOffline();
    hideDialog();
}

void BlackMachine::performUpdate()
{
    ConnectFirmware& connect = device->machines().connectMachine->firmware();
    // Read before any request is made, since beginOrBoot clears the flag.
    const bool full = connect.fullUpdate;
    showUpdateProgress(full ? QStringLiteral("Beginning full firmware update...")
                            : QStringLiteral("Beginning component firmware update..."));

    // A missing deviceVersion gives an empty string, which archiveBasedOnModel treats as old
    // firmware.
    QString deviceVersion = device->session().softInfo.value(QStringLiteral("deviceVersion")).toString();
    if (full) {
        // Full updates queue no file here: their next step is the boot code and the reboot, after
        // the archive where one is made.
        fullUpdateStarted = true;
        device->sendEvent(archiveBasedOnModel(model(), deviceVersion));
        return;
    }
    QString manifestName = QStringLiteral("manifest.xml");
    // The manifest is queued before the request goes out, because UPDATE_BEGUN posts from this
    // queue.
    files.append(new FileObject(manifestName, CARILLO_FILE_FIRMWARE));
    fileCount = quint8(fileCount + 1);
    // A deviceXmlVersion of 0 means no archive for a component update: it goes straight to BEGIN
    // UPDATE.
    if (connect.deviceXmlVersion != 0)
        device->sendEvent(archiveBasedOnModel(model(), deviceVersion));
    else
        device->sendEvent(request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message..."));
}

// Decides whether the state can be archived first. The request for the show info starts the
// archive route, while beginOrBoot skips it.
StateEvent* BlackMachine::archiveBasedOnModel(TolvanEnums::CORVANE_model forModel, QString& deviceVersion)
{
    QString digits = deviceVersion.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const quint32 version = digits.toUInt(&ok, 16);
    // The version is read as hexadecimal with or without the prefix: "0x3FFFF" is old, "40000" is
    // not. Text that is empty or does not parse also counts as old, which on the two models below
    // means no archive.
    const bool old = digits.isEmpty() || !ok || version < 0x40000u;
    const bool noArchive = ((forModel == TolvanEnums::CORVANE_MODEL_ARDWICK || forModel == TolvanEnums::CORVANE_MODEL_BEXLEY) && old)
                           || forModel == TolvanEnums::CORVANE_MODEL_JESSOP;
    if (noArchive)
        return beginOrBoot();
    return request(CarilloShowRequests::getShowInfo(), "ENQUEUEing GET SHOW INFO message...");
}

// Replaces the buffers of any earlier run, so no old values can end up in a new archive.
void BlackMachine::createArchiveState()
{
    const TOLVAN_xml_version version = device->machines().connectMachine->firmware().deviceXmlVersion;
    const auto m = model();
    // One entry more than the parameter count keeps an index equal to the count valid: 10
    // parameters give entries 0 to 10. A negative count is raised to 0 and still gives one entry.
    globalInitializers = QVector<current_state_initializer>(qMax(0, globalParametersForModel(m, version)) + 1);
    snapshotInitializers = QVector<current_state_initializer>(qMax(0, snapshotParametersForModel(m, version)) + 1);
    globalLabels.clear();
    snapshotLabels.clear();
    // The inclusive bound adds the same extra entry for the labels, so a count of 0 gives one
    // empty string.
    for (int i = 0; i <= globalLabelParametersForModel(m, version); ++i)
        globalLabels.append(QString());
    for (int i = 0; i <= snapshotLabelParametersForModel(m, version); ++i)
        snapshotLabels.append(QString());
    archiveCreated = true;
}

// Gathers the buffers and the session's network settings into one archive and writes it to disk. A
// false result makes writeArchive fail the update, so each failure has to return before the
// pending flag is set.
bool BlackMachine::updateCurrentState()
{
    const auto m = model();
    StateArchiveInput input;
    input.model = m;
    input.version = device->machines().connectMachine->firmware().deviceXmlVersion;
    input.device = device->getDevice();
    input.name = device->getDevice() ? device->getDevice()->name() : QString();
    // Wi-Fi models store their whole network record, the others only the static IP settings.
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
    // An empty result means the archive could not be built; stopping here avoids writing an empty
    // file.
    if (bytes.isEmpty())
        return false;

    const QString path = TempFolder::filePath(QString::fromLatin1(archiveName));
    if (path.isEmpty()) {
        qCWarning(lcFirmware, "Could not write %s: no private temporary folder", archiveName);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an earlier archive untouched. The conditions must stay in this order:
    // open, write all bytes, then commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !DiskRoom::commit(file)) {
        qCWarning(lcFirmware, "Could not write %s: %s", archiveName, qPrintable(file.errorString()));
        return false;
    }
    qCDebug(lcFirmware, "Wrote file %s to disk!", archiveName);
    // Set only after the commit has succeeded, so the flag never announces a file that was not
    // written.
    device->machines().connectMachine->firmware().archivedStatePending = true;
    return true;
}
