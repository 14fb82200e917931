#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum get_waypoint {
    GET_START = 0,
    GET_OPEN_REFUSED = 1,
    GET_OPENED = 2,
    GET_INFO_READY = 3,
    GET_INFO_BUSY = 4,
    GET_INFO_FAILED = 5,
    GET_DATA = 6,
    GET_VERIFIED = 7,
    GET_CLOSED = 8,
    GET_ABORT = 9,
};

// One file download from the device; made per transfer with its own process id.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: GET_START starts it (running, step 0)
// and it waits there; GET_ABORT stop it. Every other waypoint is ignored
// and returns null.
class GetMachine : public QObject
{
    Q_OBJECT

public:
    GetMachine(CarilloDevice* device, int processId, QObject* parent = nullptr);

    StateEvent* hitWaypoint(get_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

    // The transfer's key in the connection's transferMachines; every request
    // of the machine carries it.
    int getProcessId() const { return processId; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
    int processId;
};
