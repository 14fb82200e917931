#pragma once

#include "ConnectionSession.h"
#include "DeviceHeldValues.h"
#include "DeviceIdentity.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class CarilloMessage;
class ConnectMachine;
class DeviceAlerts;
class DeviceTransfers;
class DisconnectMachine;
class EraseMachine;
class OrvDevice;
class ParameterMachine;
class PullMachine;
class PushMachine;
class ReadMachine;
class StateEvent;
class SnapshotEditMachine;
class SubscribeMachine;
class UpdateFlow;
class WriteMachine;

// Where a connection stands, as the connectivity manager keeps it.
enum class ConnectionState {
    New,
    FastConnecting,
    Connecting,
    Online,
    Failed,
    Disconnected,
};

// What the connectivity manager keeps on a connection: where it stands and
// how it is to connect next. Plain data, written on the connection's thread.
struct ConnectionWiring {
    ConnectionState state = ConnectionState::New;
    // A speaker is reached with a fast connection first.
    bool fastConnectWanted = true;
    // A speaker in the discovery poll: its connection identifies and closes.
    bool polling = false;
    // The device shows itself (flashes) once the connection is up.
    bool identifyOnConnect = false;
};

// The operation machines of one connection, one of each kind, created with
// it and released before it; file transfers have their own (DeviceTransfers).
struct ConnectionMachines {
    UpdateFlow* blackMachine = nullptr;
    ConnectMachine* connectMachine = nullptr;
    SnapshotEditMachine* deleteMachine = nullptr;
    DisconnectMachine* disconnectMachine = nullptr;
    EraseMachine* eraseMachine = nullptr;
    SnapshotEditMachine* nameMachine = nullptr;
    ParameterMachine* parameterMachine = nullptr;
    PullMachine* pullMachine = nullptr;
    PushMachine* pushMachine = nullptr;
    ReadMachine* readMachine = nullptr;
    SnapshotEditMachine* storeMachine = nullptr;
    UpdateFlow* whiteMachine = nullptr;
    WriteMachine* writeMachine = nullptr;
    SubscribeMachine* subscribeMachine = nullptr;
};

// What the connection tells its listeners on a machine's behalf.
enum class MachineReport {
    Online,          // the connect sequence finished: state Online, device_online(true)
    GoOffline,       // go_offline
    LoadCurrentShow, // load_current_show
    TunnelToMixer,   // tunnel_to_mixer with the connection
    BeginUpdate,     // begin_update
    EndUpdate,       // end_update
};

// The part of a connection its operation machines see: the outgoing queue,
// the shared session and transfers, the device's identity and reports, the
// notices shown to the user. The connection implements it; every call runs
// on the communications thread.
class MachineContext
{
public:
    // ---- Messages -------------------------------------------------------------
    virtual bool isReady() const = 0;
    // Appends to the outgoing queue (ignores null); sent on a later tick.
    virtual void enqueueMessage(CarilloMessage* message) = 0;
    // A machine step whose request is sent: enqueued, the event released.
    virtual void sendEvent(StateEvent* event) = 0;
    // SYNC CURRENT STATE as a machine step; syncing_changed(true).
    virtual StateEvent* kickstartSync() = 0;

    // ---- What the machines share ------------------------------------------------
    virtual ConnectionSession& session() = 0;
    virtual DeviceTransfers& transfers() = 0;
    virtual const ConnectionMachines& machines() const = 0;

    // ---- The device ---------------------------------------------------------------
    // The mixer object the connection feeds (null until wired).
    virtual OrvDevice* getDevice() const = 0;
    virtual const DeviceIdentity& identity() const = 0;
    virtual bool isWired() const = 0;
    virtual const ConnectionWiring& wiring() const = 0;
    // The model's name as the user knows it, for texts.
    virtual QString deviceModelName() const = 0;
    virtual const QList<QVariant*>& getMeterIds() const = 0;
    // What the device holds as an event of its own arrives now: the stamp a
    // report arriving now carries and the values the connection saw it hold.
    virtual DeviceHeldValues deviceHolds() const = 0;

    // ---- Connection state -----------------------------------------------------------
    virtual void announceSyncing(bool syncing) = 0;
    // Adds ms to the delay before the next reopen.
    virtual void playDeadForMSeconds(uint ms) = 0;
    virtual void disconnectFromDevice(bool fromNotify = false) = 0;
    virtual void report(MachineReport what) = 0;

    // ---- Notices ----------------------------------------------------------------------
    virtual DeviceAlerts& alerts() = 0;
    // A transfer cannot go on: the running operations are reset, or the text
    // is shown at once when none was running.
    virtual void transferProblem(const QString& text) = 0;

protected:
    virtual ~MachineContext() = default;
};
