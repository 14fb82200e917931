#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

enum parameter_waypoint {
    PARAMETER_START = 0,
    PARAMETER_NACK = 1,
    PARAMETER_SET_SHOW_ACKED = 2,
    PARAMETER_LOCKED = 3,
    PARAMETER_SET_ACKED = 4,
    PARAMETER_STRING_ACKED = 5,
    PARAMETER_DEVICE_CHANGE = 6,
    PARAMETER_CRC_RECEIVED = 7,
    PARAMETER_SHOW_OK_ACKED = 8,
    PARAMETER_UNLOCKED = 9,
    PARAMETER_DISCONNECTED = 10,
    PARAMETER_CANCEL = 11,
};

// A change of a show parameter or of the show's name, agreed with the mixer.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// Stand-in until the machine is built: PARAMETER_START starts it (running, step 0)
// and it waits there; PARAMETER_NACK, PARAMETER_CANCEL stop it. Every other waypoint is ignored
// and returns null.
class ParameterMachine : public QObject
{
    Q_OBJECT

public:
    ParameterMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(parameter_waypoint waypoint, QHash<QString, QVariant>* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    CarilloDevice* device;
};
