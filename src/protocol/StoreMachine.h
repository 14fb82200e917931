#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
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
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: STORE_START starts it (running, step 0)
// and it waits there; STORE_CANCEL stop it. Every other waypoint is ignored
// and returns null.
class StoreMachine : public QObject
{
    Q_OBJECT

public:
    StoreMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(store_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
