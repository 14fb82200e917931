/*
 * Drives the update of a mixer that runs its updater, as a table-driven state machine. Handlers
 * hit waypoints, the table matches them against the run state and the current step, and the chosen
 * action either returns a request to send or works on the dialogs. When no full update is being
 * continued, the flow pauses at the boot code until a dialog button calls back, and
 * performUpdate() then enqueues the request that leads to the next waypoint. Files pass through
 * the same steps one after another until the list is empty, and a reboot into the main application
 * ends the flow.
 */
#include "WhiteMachine.h"
#include "LogCategories.h"

#include "BlackMachine.h"
#include "MachineContext.h"
#include "CarilloSystemRequests.h"
#include "OrvDeviceInfo.h"
#include "StateEvent.h"
#include "TolvanUtils.h"
#include "UpdateTimings.h"

#include <QCoreApplication>

WhiteMachine::WhiteMachine(MachineContext* device, QObject* parent)
    : FirmwareUpdateMachine(UpdateFlow::Updater, device, parent)
{
}

WhiteMachine::~WhiteMachine() = default;

// ---- The transition table ---------------------------------------------------------

const std::vector<WhiteMachine::Transition>& WhiteMachine::transitions()
{
    using M = WhiteMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    // A row gives run state, waypoint, accepted steps, next step, action and a text of the effect.
    // The SOFT_INFO row for Start stands before the open one: the first such waypoint asks for the
    // boot code, a later one means that the mixer is back and stops the run.
    static const std::vector<Transition> table {
        { stopped, WHITE_WAYPOINT_START, {}, S::Start, &M::start, "nothing" },
        { running, WHITE_WAYPOINT_START, {}, {}, nullptr, "nothing (already running)" },
        { running, WHITE_WAYPOINT_SOFT_INFO, { S::Start }, S::SoftInfo, &M::askBootCode, "GET BOOT CODE" },
        { running, WHITE_WAYPOINT_SOFT_INFO, {}, {}, &M::returned, "stop: the mixer is back" },
        { running, WHITE_WAYPOINT_BOOT_CODE, { S::SoftInfo }, S::BootCode, &M::bootCode,
          "BEGIN UPDATE when a full update continues, else ask the user" },
        { running, WHITE_WAYPOINT_UPDATE_BEGUN, { S::BootCode }, S::UpdateBegun, &M::postFirstFile,
          "post the first file" },
        { running, WHITE_WAYPOINT_FILE_OPENED, { S::UpdateBegun, S::ProcessSuccess }, S::FileOpened, &M::filePosting,
          "progress text" },
        { running, WHITE_WAYPOINT_FILE_SENT, { S::FileOpened }, S::FileSent, &M::fileChecking, "progress text" },
        { running, WHITE_WAYPOINT_FILE_CLOSED, { S::FileSent }, S::FileClosed, &M::fileProcessing, "progress text" },
        { running, WHITE_WAYPOINT_PROCESS_SUCCESS, { S::FileClosed }, S::ProcessSuccess, &M::nextFileOrReboot,
          "post the next file, else REBOOT (2) into the application" },
        { running, WHITE_WAYPOINT_PROCESS_FAILURE, { S::FileClosed }, S::ProcessFailure, &M::installFailed,
          "fail the update" },
        { running, WHITE_WAYPOINT_REBOOTED, { S::ProcessSuccess }, S::Rebooted, nullptr, "nothing" },
        { running, WHITE_WAYPOINT_CANCELLED, { S::SoftInfo }, {}, &M::cancelled, "stop" },
        { running, WHITE_WAYPOINT_TIMER, {}, S::TimedOut, &M::stopped, "stop, end the update" },
        { running, WHITE_WAYPOINT_ABORT, {}, S::Aborted, &M::stopped, "stop, end the update" },
    };
    return table;
}

QString WhiteMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

// The range test relies on START being the lowest and ABORT the highest waypoint, so a new one
// must be numbered between them. The actions below change running but not step, which is handed to
// the table.
StateEvent* WhiteMachine::hitWaypoint(int waypoint, const WaypointInput* input)
{
    // A waypoint the flow does not know ends a running update.
    if (running && (waypoint < WHITE_WAYPOINT_START || waypoint > WHITE_WAYPOINT_ABORT)) {
        endUpdate();
        return nullptr;
    }
    return MachineTable::take(transitions(), *this, running, white_waypoint(waypoint), step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* WhiteMachine::start(const WaypointInput*)
{
    // Just one row of the table accepts a stopped machine, and this is its action; until it has
    // run, the other waypoints have no row to match.
    running = true;
    return nullptr;
}

StateEvent* WhiteMachine::askBootCode(const WaypointInput*)
{
    return request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_BOOT_CODE),
                   "ENQUEUEing GET BOOT CODE message...");
}

StateEvent* WhiteMachine::bootCode(const WaypointInput* input)
{
    // Without a BootCode input the code counts as 0, and without a BlackMachine no full update
    // counts as started.
    const quint32 code = inputAs<BootCode>(input) ? inputAs<BootCode>(input)->code : 0u;
    auto* black = qobject_cast<BlackMachine*>(device->machines().blackMachine);
    const bool fullUpdateStarted = black && black->isFullUpdateStarted();
    // The flag is read first and then cleared on either path, so one full update started in the
    // main application is continued once and a later boot code is not mistaken for its
    // continuation.
    if (black)
        black->clearFullUpdateStarted();
    if (code == CARILLO_BOOT_CODE_UPDATE && fullUpdateStarted)
        return request(CarilloSystemRequests::beginUpdate(), "ENQUEUEing BEGIN UPDATE message...");
    showConfirmation(false);
    return nullptr;
}

StateEvent* WhiteMachine::postFirstFile(const WaypointInput*)
{
    return postNextFile(true);
}

StateEvent* WhiteMachine::fileProcessing(const WaypointInput*)
{
    progressText(fileStepText(QStringLiteral("Processing file %1 of %2...")));
    return nullptr;
}

StateEvent* WhiteMachine::nextFileOrReboot(const WaypointInput*)
{
    // FILE_OPENED is accepted from ProcessSuccess as well as from UpdateBegun, which lets a second
    // file run through the same steps as the first. The loop ends when a processed file leaves the
    // list empty.
    if (!files.isEmpty())
        return postNextFile(false);
    return finalReboot();
}

StateEvent* WhiteMachine::cancelled(const WaypointInput*)
{
    running = false;
    return nullptr;
}

StateEvent* WhiteMachine::finalReboot()
{
    const UpdateTimings& t = UpdateTimings::current();
    // With the default waits the connection plays dead for 120000 ms and the timer gives up at
    // 135000, which leaves the mixer 15000 ms to return.
    return rebootInto(OrvDeviceInfo::singleton()->mainAppId(model()), t.finalRebootMs, t.finalTimerMs,
                      "ENQUEUEing REBOOT (2) message...");
}

// On a phone the first question becomes a notice without an update button. The Wi-Fi warning skips
// that test, as it is asked only after the user chose to update.
void WhiteMachine::showConfirmation(bool wifiWarning)
{
    // Going offline declines: the answer that changes nothing on the mixer
    // has the first focus and Escape; only its own button starts the update.
    if (!wifiWarning && TolvanUtils::isRunningOnPhone()) {
        ask(QStringLiteral("The %1 requires a firmware update to work with this version of %2.  Please use a tablet "
                           "or desktop computer to perform a firmware update.")
                .arg(device->deviceModelName(), QCoreApplication::applicationName()),
            {
                { QStringLiteral("Reboot"), [this] { kickButtonPressed(UpdateAnswer::Reboot); } },
                { QStringLiteral("Go Offline"), [this] { kickButtonPressed(UpdateAnswer::GoOffline); },
                  GenericDialogController::DeclineRole },
            });
        return;
    }
    ask(wifiWarning ? wifiWarningText() : confirmationText(),
        {
            { QStringLiteral("Yes, Update"), [this] { mixerUpdateButtonPressed(UpdateAnswer::Update); } },
            { QStringLiteral("No, Reboot"), [this] { mixerUpdateButtonPressed(UpdateAnswer::Reboot); } },
            { QStringLiteral("No, Go Offline"), [this] { mixerUpdateButtonPressed(UpdateAnswer::GoOffline); },
              GenericDialogController::DeclineRole },
        });
}

// For a declined update: unlike finalReboot() it passes no waits, because both callers have
// already ended the run.
void WhiteMachine::reboot()
{
    device->enqueueMessage(
        CarilloSystemRequests::reboot(quint32(OrvDeviceInfo::singleton()->mainAppId(model()))));
}

// Wi-Fi models need two "Yes, Update" answers: the first sets wifiWarningShown and asks again with
// the warning, the second clears it and starts. Other models start at the first. Declining clears
// the flag too, so the next confirmation begins with the first question.
void WhiteMachine::mixerUpdateButtonPressed(UpdateAnswer answer)
{
    switch (answer) {
    case UpdateAnswer::Update:
        if (wifiWarningShown) {
            wifiWarningShown = false;
            performUpdate();
        } else if (isWifiModel(device->identity().model)) {
            wifiWarningShown = true;
            showConfirmation(true);
        } else {
            performUpdate();
        }
        // Returns past hideDialog(), since the warning or the progress display has just been put
        // up.
        return;
    case UpdateAnswer::Reboot:
        wifiWarningShown = false;
        running = false;
        reboot();
        break;
    case UpdateAnswer::GoOffline:
        wifiWarningShown = false;
        running = false;
        goOffline();
        break;
    }
    hideDialog();
}

void WhiteMachine::kickButtonPressed(UpdateAnswer answer)
{
    // The run ends before anything is sent. An answer other than GoOffline reboots the mixer.
    running = false;
    if (answer == UpdateAnswer::GoOffline)
        goOffline();
    else
        reboot();
    hideDialog();
}

void WhiteMachine::performUpdate()
{
    // Enqueued here rather than returned as in bootCode(), because a button press has no waypoint
    // caller to take the event. The machine is still running in step BootCode, so UPDATE_BEGUN is
    // accepted next.
    showUpdateProgress(QStringLiteral("Beginning full firmware update..."));
    device->enqueueMessage(CarilloSystemRequests::beginUpdate());
}
