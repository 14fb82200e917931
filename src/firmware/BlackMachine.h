#pragma once

#include "FirmwareUpdateMachine.h"
#include "MachineTable.h"
#include "ParameterUpgrade.h"
#include "WaypointInputs.h"

#include <QList>
#include <QString>
#include <QVector>

// The firmware update of a mixer running its main application. The connect
// sequence fills the file list and starts it; the connection's handlers hit
// its waypoints (black_waypoint) and send the request it hands back.
//
// Paths: confirmation -> (archive: show pull, SYNC CURRENT STATE, the state
// dump, "current_state.bin") -> either SET BOOT CODE and a reboot into the
// updater (a full update, continued by the WhiteMachine) or BEGIN UPDATE,
// each file posted, PROCESS FILES and a reboot into the main application.
//
// Runs on the communications thread; the dialog's buttons reach its slots
// there (queued). Dialog and progress are the shared GUI-side controllers,
// posted to. Its transitions are one table (transitionTable() prints it),
// one member function per transition.
class BlackMachine : public FirmwareUpdateMachine
{
    Q_OBJECT

public:
    // Where the update stands, numbered as the waypoint that leads there.
    enum class Step {
        None = -1,            // never started
        Start = BLACK_WAYPOINT_START,
        SoftInfo = BLACK_WAYPOINT_SOFT_INFO,       // the user is asked
        BootCodeSet = BLACK_WAYPOINT_BOOT_CODE_SET, // reboot into the updater
        ShowInfo = BLACK_WAYPOINT_SHOW_INFO,       // the show is pulled
        ShowPulled = BLACK_WAYPOINT_SHOW_PULLED,   // SYNC CURRENT STATE asked
        SyncStarted = BLACK_WAYPOINT_SYNC_STARTED, // the state is archived
        Parameters = BLACK_WAYPOINT_PARAMETERS,
        Strings = BLACK_WAYPOINT_STRINGS,
        SyncOk = BLACK_WAYPOINT_SYNC_OK,           // the archive written
        UpdateBegun = BLACK_WAYPOINT_UPDATE_BEGUN, // the files are posted
        FileOpened = BLACK_WAYPOINT_FILE_OPENED,
        FileSent = BLACK_WAYPOINT_FILE_SENT,
        FileClosed = BLACK_WAYPOINT_FILE_CLOSED,
        ProcessSuccess = BLACK_WAYPOINT_PROCESS_SUCCESS, // reboot into the application
        ProcessFailure = BLACK_WAYPOINT_PROCESS_FAILURE,
        Rebooted = BLACK_WAYPOINT_REBOOTED,
        Disconnected = BLACK_WAYPOINT_DISCONNECTED,
        TimedOut = BLACK_WAYPOINT_TIMER,
        Aborted = BLACK_WAYPOINT_ABORT,
    };
    Q_ENUM(Step)

    BlackMachine(MachineContext* device, QObject* parent = nullptr);
    ~BlackMachine() override;

    StateEvent* hitWaypoint(int waypoint, const WaypointInput* input) override;
    static QString transitionTable();
    int getStep() const override { return int(step); }

    // Begins the confirmed update (full or component).
    void performUpdate();
    // Builds and writes "current_state.bin" from the archive state; false
    // when nothing was written.
    bool updateCurrentState();
    // The first request of the archive-and-update sequence.
    StateEvent* archiveBasedOnModel(TolvanEnums::CORVANE_model model, QString& deviceVersion);

    bool isFullUpdateStarted() const { return fullUpdateStarted; }
    void clearFullUpdateStarted() { fullUpdateStarted = false; }

    // The archive state of one update, indexed by the mixer's own ids.
    QVector<current_state_initializer> globalInitializers;
    QVector<current_state_initializer> snapshotInitializers;
    QList<QString> snapshotLabels;
    QList<QString> globalLabels;

    // The confirmation's buttons: "Yes, Update", "No, Go Offline".
    enum class UpdateAnswer { Update, GoOffline };

public slots:
    void mixerUpdateButtonPressed(UpdateAnswer answer);

private:
    using Transition = MachineTransition<BlackMachine, black_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput*);
    StateEvent* confirm(const WaypointInput*);
    StateEvent* rebootIntoUpdater(const WaypointInput*);
    StateEvent* pullShow(const WaypointInput*);
    StateEvent* disconnectForUpdate(const WaypointInput*);
    StateEvent* syncState(const WaypointInput*);
    StateEvent* startArchive(const WaypointInput*);
    StateEvent* archiveValues(const WaypointInput* input);
    StateEvent* archiveLabels(const WaypointInput* input);
    StateEvent* writeArchive(const WaypointInput*);
    StateEvent* postFirstFile(const WaypointInput*);
    StateEvent* nextFileOrProcess(const WaypointInput*);
    StateEvent* rebootIntoApplication(const WaypointInput*);
    StateEvent* otherUserConnected(const WaypointInput*);

    // BEGIN UPDATE, or SET BOOT CODE for a full update.
    StateEvent* beginOrBoot();
    void createArchiveState();
    void showConfirmation(const QString& text);

    Step step = Step::None;

    bool fullUpdateStarted = false;
    bool archiveCreated = false;
};
