#pragma once

#include "FirmwareUpdateMachine.h"
#include "MachineTable.h"
#include "WaypointInputs.h"

// The firmware update of a mixer running its updater (boot) application:
// after a full update began in the main application, or when the mixer was
// found there by itself. The connect sequence fills the file list with the
// manifest's OS files and starts it; the connection's handlers hit its
// waypoints (white_waypoint).
//
// Path: GET BOOT CODE -> (a full update continues, otherwise the user is
// asked) BEGIN UPDATE -> each file posted and processed -> REBOOT into the
// main application. Runs on the communications thread. Its transitions are
// one table (transitionTable() prints it), one member function per
// transition.
class WhiteMachine : public FirmwareUpdateMachine
{
    Q_OBJECT

public:
    // Where the update stands, numbered as the waypoint that leads there.
    enum class Step {
        None = -1,                                 // never started
        Start = WHITE_WAYPOINT_START,
        SoftInfo = WHITE_WAYPOINT_SOFT_INFO,       // GET BOOT CODE asked
        BootCode = WHITE_WAYPOINT_BOOT_CODE,       // continued, or the user asked
        UpdateBegun = WHITE_WAYPOINT_UPDATE_BEGUN, // the files are posted
        FileOpened = WHITE_WAYPOINT_FILE_OPENED,
        FileSent = WHITE_WAYPOINT_FILE_SENT,
        FileClosed = WHITE_WAYPOINT_FILE_CLOSED,
        ProcessSuccess = WHITE_WAYPOINT_PROCESS_SUCCESS, // next file, or reboot
        ProcessFailure = WHITE_WAYPOINT_PROCESS_FAILURE,
        Rebooted = WHITE_WAYPOINT_REBOOTED,
        TimedOut = WHITE_WAYPOINT_TIMER,
        Aborted = WHITE_WAYPOINT_ABORT,
    };
    Q_ENUM(Step)

    WhiteMachine(MachineContext* device, QObject* parent = nullptr);
    ~WhiteMachine() override;

    StateEvent* hitWaypoint(int waypoint, const WaypointInput* input) override;
    static QString transitionTable();
    int getStep() const override { return int(step); }
    void performUpdate();

    // The confirmation's buttons: "Yes, Update", "No, Reboot", "No, Go
    // Offline"; the phone's notice has only the last two.
    enum class UpdateAnswer { Update, Reboot, GoOffline };

public slots:
    void mixerUpdateButtonPressed(UpdateAnswer answer);
    // The phone's notice.
    void kickButtonPressed(UpdateAnswer answer);

private:
    using Transition = MachineTransition<WhiteMachine, white_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput*);
    StateEvent* askBootCode(const WaypointInput*);
    StateEvent* bootCode(const WaypointInput* input);
    StateEvent* postFirstFile(const WaypointInput*);
    StateEvent* fileProcessing(const WaypointInput*);
    StateEvent* nextFileOrReboot(const WaypointInput*);
    StateEvent* cancelled(const WaypointInput*);

    void showConfirmation(bool wifiWarning);
    StateEvent* finalReboot();
    void reboot();

    Step step = Step::None;
};
