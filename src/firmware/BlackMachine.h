#pragma once

#include "WaypointInputs.h"
#include "FirmwareUpdateMachine.h"
#include "ParameterUpgrade.h"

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
// posted to.
class BlackMachine : public FirmwareUpdateMachine
{
    Q_OBJECT

public:
    BlackMachine(MachineContext* device, QObject* parent = nullptr);
    ~BlackMachine() override;

    StateEvent* hitWaypoint(int waypoint, const WaypointInput* input) override;

    // Begins the confirmed update (full or component).
    void performUpdate();
    // Builds and writes "current_state.bin" from the archive state; false
    // when nothing was written.
    bool updateCurrentState();
    // The first request of the archive-and-update sequence.
    StateEvent* archiveBasedOnModel(TolvanEnums::CORVANE_model model, QString& deviceVersion);

    bool isFullUpdateStarted() const { return fullUpdateStarted; }
    void clearFullUpdateStarted() { fullUpdateStarted = false; }
    bool hasArchiveState() const { return archiveCreated; }

    // The archive state of one update, indexed by the mixer's own ids.
    QVector<current_state_initializer> globalInitializers;
    QVector<current_state_initializer> snapshotInitializers;
    QList<QString> snapshotLabels;
    QList<QString> globalLabels;

public slots:
    // The confirmation's buttons: 1 "Yes, Update", 2 "No, Go Offline".
    void mixerUpdateButtonPressed(int button);

private:
    void createArchiveState();
    void showConfirmation(const QString& text);

    bool fullUpdateStarted = false;
    bool archiveCreated = false;
};
