#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum erase_waypoint {
    ERASE_START = 0,
    ERASE_REFUSED = 1,
    ERASE_REMOTE = 2,
    ERASE_REMOTE_IMAGES = 3,
    ERASE_ACCEPTED = 4,
    ERASE_LOCKED = 5,
    ERASE_SET_DONE = 6,
    ERASE_SHOW_CRC = 7,
    ERASE_CONFIRMED = 8,
    ERASE_DISCONNECTED = 9,
    ERASE_UNLOCKED = 10,
    ERASE_RESET = 11,
};

// The removal of show images or the show notes on the mixer.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: ERASE_START starts it (running, step 0)
// and it waits there; ERASE_REFUSED, ERASE_RESET stop it. Every other waypoint is ignored
// and returns null.
class EraseMachine : public QObject
{
    Q_OBJECT

public:
    EraseMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(erase_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
