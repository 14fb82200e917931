#pragma once

#include "WaypointInputs.h"
#include "FirmwareUpdateMachine.h"

// The firmware update of a mixer running its updater (boot) application:
// after a full update began in the main application, or when the mixer was
// found there by itself. The connect sequence fills the file list with the
// manifest's OS files and starts it; the connection's handlers hit its
// waypoints (white_waypoint).
//
// Path: GET BOOT CODE -> (a full update continues, otherwise the user is
// asked) BEGIN UPDATE -> each file posted and processed -> REBOOT into the
// main application. Runs on the communications thread.
class WhiteMachine : public FirmwareUpdateMachine
{
    Q_OBJECT

public:
    WhiteMachine(MachineContext* device, QObject* parent = nullptr);
    ~WhiteMachine() override;

    StateEvent* hitWaypoint(int waypoint, const WaypointInput* input) override;
    void performUpdate();

public slots:
    // 1 "Yes, Update", 2 "No, Reboot", 3 "No, Go Offline".
    void mixerUpdateButtonPressed(int button);
    // The phone's notice: 1 "Reboot", 2 "Go Offline".
    void kickButtonPressed(int button);

private:
    void showConfirmation(bool wifiWarning);
    StateEvent* finalReboot();
    void reboot();
};
