#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum pull_waypoint {
    PULL_START = 0,
    PULL_REFUSED = 1,
    PULL_DEVICE_CRC = 2,
    PULL_CHECK_CRC = 3,
    PULL_READY_NOW = 4,
    PULL_READY = 5,
    PULL_LOCKED = 6,
    PULL_UNLOCKED = 7,
    PULL_UNLOCKED_2 = 8,
    PULL_UNLOCKED_3 = 9,
    PULL_UNLOCKED_4 = 10,
    PULL_FILE_READY = 11,
    PULL_FILE_DATA = 12,
    PULL_FILE_CLOSED = 13,
    PULL_SHOW_CRC = 14,
    PULL_DISCONNECTED = 15,
    PULL_RESET = 16,
    PULL_CLEANUP = 17,
};

// The pull of the mixer's show into the show library.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: PULL_START starts it (running, step 0)
// and it waits there; PULL_REFUSED, PULL_RESET, PULL_CLEANUP stop it. Every other waypoint is ignored
// and returns null.
class PullMachine : public QObject
{
    Q_OBJECT

public:
    PullMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(pull_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

    // Read and set by the connection's handlers: a pull is in progress, a
    // pull waits behind the read machine, the pull is to start over.
    bool pulling = false;
    bool pending = false;
    bool repeat = false;

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
