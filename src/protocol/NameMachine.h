#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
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
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: NAME_START starts it (running, step 0)
// and it waits there; NAME_CANCEL stop it. Every other waypoint is ignored
// and returns null.
class NameMachine : public QObject
{
    Q_OBJECT

public:
    NameMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(name_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
