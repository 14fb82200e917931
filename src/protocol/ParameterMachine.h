#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QString>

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
// Its transitions are one table (transitionTable() prints it), one member
// function per transition.
class ParameterMachine : public QObject
{
    Q_OBJECT

public:
    // Where the change stands: the last step of the exchange it took.
    enum class Step {
        None,         // never started
        Started,      // SET SHOW sent
        SetShowAcked, // the device took the request
        Locked,       // the device's level-2 lock: the value or name sent
        SetAcked,     // the value acknowledged; the show checksum asked
        StringAcked,  // the name acknowledged; the show checksum asked
        DeviceChange, // another controller's change; the show checksum asked
        CrcReceived,  // applied to the show, the show checksum compared
        ShowOkAcked,  // SHOW OK acknowledged
        Unlocked,     // level 2 released: the change is done
        Disconnected, // the device was told the show is corrupt
    };
    Q_ENUM(Step)

    ParameterMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(parameter_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }
    int getPid() const { return pid; }
    quint32 getValue() const { return value; }
    QString getName() const { return name; }

private:
    using Transition = MachineTransition<ParameterMachine, parameter_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput* input);
    StateEvent* deviceChange(const WaypointInput* input);
    StateEvent* refused(const WaypointInput*);
    StateEvent* acknowledged(const WaypointInput*);
    StateEvent* sendChange(const WaypointInput*);
    StateEvent* askShowCrc(const WaypointInput*);
    StateEvent* applyAndCompare(const WaypointInput* input);
    StateEvent* finish(const WaypointInput*);
    StateEvent* showCorrupt(const WaypointInput*);
    StateEvent* cancel(const WaypointInput*);

    void reset(const WaypointInput* input);
    StateEvent* showCrcQuestion() const;

    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    bool ownRequest = false;
    bool confirmed = false;
    int pid = -1;
    quint32 value = 0xFFFFFFFFu;
    QString name;
};
