#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum subscribe_waypoint {
    SUBSCRIBE_START = 0,
    SUBSCRIBE_LIST_CREATED = 1,
    SUBSCRIBE_SUBSCRIBED = 2,
    SUBSCRIBE_STOP = 3,
};

// The meter subscription of a connection: creates the meter list on the device and subscribes to it.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: SUBSCRIBE_START starts it (running, step 0)
// and it waits there; SUBSCRIBE_STOP stop it. Every other waypoint is ignored
// and returns null.
class SubscribeMachine : public QObject
{
    Q_OBJECT

public:
    SubscribeMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(subscribe_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
