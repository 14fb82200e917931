#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QString>

class MachineContext;
class StateEvent;

// The waypoints of a snapshot edit, the same for a store, a delete and a
// rename.
enum snapshot_waypoint {
    SNAPSHOT_START = 0,
    SNAPSHOT_LOCKED = 1,
    // The mixer's own message: the snapshot stored, deleted or named.
    SNAPSHOT_PERFORMED = 2,
    // A level-2 or level-3 unlock (only a store listens).
    SNAPSHOT_ABORT = 3,
    SNAPSHOT_UNLOCKED = 4,
    SNAPSHOT_CRC_RECEIVED = 5,
    SNAPSHOT_DISCONNECTED = 6,
    SNAPSHOT_CANCEL = 7,
};

// Which edit a snapshot edit machine carries.
enum class SnapshotEditKind { Store, Delete, Name };

// A snapshot store, delete or rename on the mixer, asked by this
// application or made by another controller; the connection has one machine
// of each kind. The kinds differ only in their request and in what the show
// library is told.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints. It enqueues its one request
// itself and never hands back a step (hitWaypoint returns null). Its
// transitions are one table (transitionTable() prints it), one member
// function per transition.
//
// This application's edit: SNAPSHOT_START sets the snapshot lock and sends
// the request; the mixer's level-4 lock (SNAPSHOT_LOCKED), its own message as
// performed (SNAPSHOT_PERFORMED, applied to the show), the level-4 unlock
// (SNAPSHOT_UNLOCKED) and the show checksum reply (SNAPSHOT_CRC_RECEIVED)
// follow; equal checksums end the run (SNAPSHOT_CANCEL), a mismatch ends it
// at the DISCONNECT reply (SNAPSHOT_DISCONNECTED). Another controller's edit
// starts the stopped machine at SNAPSHOT_PERFORMED directly.
class SnapshotEditMachine : public QObject
{
    Q_OBJECT

public:
    // Where the edit stands: the last step of the exchange it took.
    enum class Step {
        None,         // never started
        Started,      // the request sent
        Locked,       // the device's level-4 lock
        Performed,    // the device performed the edit; applied to the show
        Unlocked,     // level 4 released; the show checksum asked
        CrcReceived,  // the show checksum came
        Disconnected, // the device was told the show is corrupt
    };
    Q_ENUM(Step)

    SnapshotEditMachine(SnapshotEditKind kind, MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(snapshot_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    SnapshotEditKind kind() const { return editKind; }
    bool isRunning() const { return running; }
    Step getStep() const { return step; }
    // The new name of a rename.
    QString getName() const { return name; }

private:
    using Transition = MachineTransition<SnapshotEditMachine, snapshot_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput* input);
    StateEvent* remoteEdit(const WaypointInput* input);
    StateEvent* applyToShow(const WaypointInput*);
    StateEvent* finishOnShow(const WaypointInput*);
    StateEvent* stop(const WaypointInput*);

    void takeEdit(const WaypointInput* input);

    const SnapshotEditKind editKind;
    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    quint32 snapshot = 0;
    quint32 timestamp = 0;
    QString name;
};
