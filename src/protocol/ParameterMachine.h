#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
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
// This application's change: SET SHOW asks the mixer (PARAMETER_START); its
// reply, the level-2 lock, the value or name sent, its acknowledgement, the
// show checksum reply (the change applied to the show, then compared: SHOW
// OK or DISCONNECT code 6), the SHOW OK reply and the level-2 unlock follow.
// Another controller's change starts the stopped machine at the checksum
// question (PARAMETER_DEVICE_CHANGE). Id 0 stands for the show name.
class ParameterMachine : public QObject
{
    Q_OBJECT

public:
    ParameterMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(parameter_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last step reached; -1 before the first start.
    int getStep() const { return step; }
    int getPid() const { return pid; }
    quint32 getValue() const { return value; }
    QString getName() const { return name; }

private:
    void reset(const WaypointInput* input);
    StateEvent* showCrcQuestion() const;

    bool running = false;
    int step = -1;
    MachineContext* device;
    bool ownRequest = false;
    bool confirmed = false;
    int pid = -1;
    quint32 value = 0xFFFFFFFFu;
    QString name;
};
