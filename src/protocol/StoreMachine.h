#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum store_waypoint {
    STORE_START = 0,
    STORE_LOCKED = 1,
    STORE_SNAPSHOT_STORED = 2,
    STORE_ABORT = 3,
    STORE_UNLOCKED = 4,
    STORE_CRC_RECEIVED = 5,
    STORE_DISCONNECTED = 6,
    STORE_CANCEL = 7,
};

// A snapshot store on the mixer, asked by this application or made by another controller.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints. It enqueues its one request
// itself and never hands back a step (hitWaypoint returns null).
//
// This application's edit: STORE_START sets the snapshot lock and sends the
// request; the mixer's level-4 lock (STORE_LOCKED), its own message as performed
// (STORE_SNAPSHOT_STORED, applied to the show), the level-4 unlock (STORE_UNLOCKED) and the show
// checksum reply (STORE_CRC_RECEIVED) follow; equal checksums end the run (STORE_CANCEL), a
// mismatch ends it at the DISCONNECT reply (STORE_DISCONNECTED). Another
// controller's edit starts the stopped machine at STORE_SNAPSHOT_STORED directly.
class StoreMachine : public QObject
{
    Q_OBJECT

public:
    StoreMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(store_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last step reached; -1 before the first start.
    int getStep() const { return step; }
    quint32 getSnapshot() const { return snapshot; }
    quint32 getTimestamp() const { return timestamp; }

private:
    void start(const WaypointInput* input);
    void applyToShow();

    bool running = false;
    int step = -1;
    MachineContext* device;
    quint32 snapshot = 0;
    quint32 timestamp = 0;
};
