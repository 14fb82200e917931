#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum write_waypoint {
    WRITE_START = 0,
    WRITE_REFUSED = 1,
    WRITE_REMOTE = 2,
    WRITE_ACCEPTED = 3,
    WRITE_LOCKED = 4,
    WRITE_PROCESSED = 5,
    WRITE_PROCESS_FAILED = 6,
    WRITE_SET_DONE = 7,
    WRITE_SHOW_CRC = 8,
    WRITE_CONFIRMED = 9,
    WRITE_DISCONNECTED = 10,
    WRITE_UNLOCKED = 11,
    WRITE_RESET = 12,
};

// The upload of a show image or the show notes to the mixer.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: WRITE_START starts it (running, step 0)
// and it waits there; WRITE_REFUSED, WRITE_RESET stop it. Every other waypoint is ignored
// and returns null.
class WriteMachine : public QObject
{
    Q_OBJECT

public:
    WriteMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(write_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
