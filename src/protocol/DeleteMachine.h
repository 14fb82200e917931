#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum delete_waypoint {
    DELETE_START = 0,
    DELETE_LOCKED = 1,
    DELETE_SNAPSHOT_DELETED = 2,
    DELETE_UNLOCKED = 3,
    DELETE_CRC_RECEIVED = 4,
    DELETE_DISCONNECTED = 5,
    DELETE_CANCEL = 6,
};

// A snapshot delete on the mixer, asked by this application or made by another controller.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints. It enqueues its one request
// itself and never hands back a step (hitWaypoint returns null).
//
// This application's edit: DELETE_START sets the snapshot lock and sends the
// request; the mixer's level-4 lock (DELETE_LOCKED), its own message as performed
// (DELETE_SNAPSHOT_DELETED, applied to the show), the level-4 unlock (DELETE_UNLOCKED) and the show
// checksum reply (DELETE_CRC_RECEIVED) follow; equal checksums end the run (DELETE_CANCEL), a
// mismatch ends it at the DISCONNECT reply (DELETE_DISCONNECTED). Another
// controller's edit starts the stopped machine at DELETE_SNAPSHOT_DELETED directly.
class DeleteMachine : public QObject
{
    Q_OBJECT

public:
    DeleteMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(delete_waypoint waypoint, const WaypointInput* input);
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
