#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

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
// in a StateEvent (null when there is nothing to send).
class PushMachine : public QObject
{
    Q_OBJECT

public:
    PushMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(push_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }
    bool isAwaiting() const { return awaiting; }
    bool isAccepted() const { return accepted; }

public slots:
    // A refused push: as PUSH_REFUSED without the awaiting test and without
    // cancelling the pushed show; hands the refusal to a running connect
    // sequence. The notice says reason, or the show collision when it is
    // empty.
    StateEvent* pushShowFailed(const QString& reason = QString());

private:
    void cancel();
    OrvDevice* mixer() const;

    bool running = false;
    int step = -1;
    MachineContext* device;
    bool awaiting = false;
    bool accepted = false;
};
