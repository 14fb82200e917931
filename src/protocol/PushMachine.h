#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum push_waypoint {
    PUSH_START = 0,
    PUSH_REFUSED = 1,
    PUSH_ACCEPTED = 2,
    PUSH_LOCKED = 3,
    PUSH_PROCESSED = 4,
    PUSH_PROCESS_FAILED = 5,
    PUSH_SHOW_CRC = 6,
    PUSH_CONFIRMED = 7,
    PUSH_UNLOCKED = 8,
    PUSH_DISCONNECTED = 9,
    PUSH_RESET = 10,
};

// The push of a show from the library onto the mixer.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: PUSH_START starts it (running, step 0)
// and it waits there; PUSH_REFUSED, PUSH_RESET stop it. Every other waypoint is ignored
// and returns null.
class PushMachine : public QObject
{
    Q_OBJECT

public:
    PushMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(push_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
