#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QString>

class MachineContext;
class OrvDevice;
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

// The push of a show from the library onto the mixer: PUSH SHOW, the
// device's level-3 lock, the upload of the archive the library packed (the
// connection's current transfer), PROCESS FILES, the device's show checksum
// compared with the pushed show's (SHOW OK, or DISCONNECT code 6 when they
// differ), the device's unlock, and finally the show checksum SET on the
// device. A push refused by another controller (NACK 3) or a failed
// processing cancels the push and reloads the mixer's current show.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send). Its transitions are
// one table (transitionTable() prints it), one member function per
// transition.
class PushMachine : public QObject
{
    Q_OBJECT

public:
    // Where the push stands: the last step of the exchange it took.
    enum class Step {
        None,          // never started
        Started,       // PUSH SHOW sent
        Accepted,      // the device took the request
        Locked,        // the device's level-3 lock: the archive is uploaded
        Processed,     // the device processed it; the show checksum is asked
        ProcessFailed, // the device could not process it
        ShowCrc,       // the show checksum compared
        Confirmed,     // SHOW OK acknowledged
        Unlocked,      // level 3 released: the push is done
        Disconnected,  // the device was told the show is corrupt
    };
    Q_ENUM(Step)

    PushMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(push_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }

public slots:
    // A refused push: as PUSH_REFUSED without the awaiting test and without
    // cancelling the pushed show; hands the refusal to a running connect
    // sequence. The notice says reason, or the show collision when it is
    // empty.
    StateEvent* pushShowFailed(const QString& reason = QString());

private:
    using Transition = MachineTransition<PushMachine, push_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput*);
    StateEvent* refused(const WaypointInput*);
    StateEvent* acceptedByDevice(const WaypointInput*);
    StateEvent* upload(const WaypointInput*);
    StateEvent* askShowCrc(const WaypointInput*);
    StateEvent* processFailed(const WaypointInput*);
    StateEvent* compareShowCrc(const WaypointInput* input);
    StateEvent* finish(const WaypointInput*);
    StateEvent* showCorrupt(const WaypointInput*);
    StateEvent* reset(const WaypointInput*);

    void cancel();
    OrvDevice* mixer() const;

    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    bool awaiting = false;
    bool accepted = false;
};
