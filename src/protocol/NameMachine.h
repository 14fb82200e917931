#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum name_waypoint {
    NAME_START = 0,
    NAME_LOCKED = 1,
    NAME_SNAPSHOT_NAMED = 2,
    NAME_UNLOCKED = 3,
    NAME_CRC_RECEIVED = 4,
    NAME_DISCONNECTED = 5,
    NAME_CANCEL = 6,
};

// A snapshot rename on the mixer, asked by this application or made by another controller.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints. It enqueues its one request
// itself and never hands back a step (hitWaypoint returns null).
//
// This application's edit: NAME_START sets the snapshot lock and sends the
// request; the mixer's level-4 lock (NAME_LOCKED), its own message as performed
// (NAME_SNAPSHOT_NAMED, applied to the show), the level-4 unlock (NAME_UNLOCKED) and the show
// checksum reply (NAME_CRC_RECEIVED) follow; equal checksums end the run (NAME_CANCEL), a
// mismatch ends it at the DISCONNECT reply (NAME_DISCONNECTED). Another
// controller's edit starts the stopped machine at NAME_SNAPSHOT_NAMED directly.
class NameMachine : public QObject
{
    Q_OBJECT

public:
    NameMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(name_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last step reached; -1 before the first start.
    int getStep() const { return step; }
    quint32 getSnapshot() const { return snapshot; }
    quint32 getTimestamp() const { return timestamp; }
    QString getName() const { return name; }

private:
    void start(const WaypointInput* input);
    void applyToShow();

    bool running = false;
    int step = -1;
    MachineContext* device;
    quint32 snapshot = 0;
    QString name;
    quint32 timestamp = 0;
};
