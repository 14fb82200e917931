#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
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
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: DELETE_START starts it (running, step 0)
// and it waits there; DELETE_CANCEL stop it. Every other waypoint is ignored
// and returns null.
class DeleteMachine : public QObject
{
    Q_OBJECT

public:
    DeleteMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(delete_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
