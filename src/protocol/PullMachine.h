#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class OrvDevice;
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

// The pull of the mixer's show into the show library: SHOW READY, the
// device's level-1 lock while it packs its show, the download of "Show.zip",
// the device's show checksum, and the library taking the archive in. A failed
// archive is tried again up to three times; the fourth failure in a row asks
// the device to DISCONNECT (code 6) and tells the user on its reply. A show
// the library already has is loaded instead of pulled.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send). Requests marked "at
// once" are enqueued on the connection directly.
class PullMachine : public QObject
{
    Q_OBJECT

public:
    PullMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(pull_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }
    int getRetries() const { return retries; }

    // The device reports its show checksum ("crc32"): loads the library's
    // show with it, or (re)starts a pull when the library lacks it.
    void pullWithInput(OrvDevice* mixer, const WaypointInput* fields);

    // Read and set by the connection's handlers: a pull is in progress, a
    // pull waits behind the read machine, the pull is to start over.
    bool pulling = false;
    bool pending = false;
    bool repeat = false;
    bool fetching = false;
    bool superseded = false;
    bool refused = false;

private:
    StateEvent* start();
    StateEvent* startOver();
    StateEvent* drop();
    StateEvent* preliminary(pull_waypoint waypoint);
    StateEvent* showCrc(const WaypointInput* input);
    StateEvent* giveUpEvent();
    OrvDevice* mixer() const;

    bool running = false;
    int step = -1;
    MachineContext* device;
    int retries = 0;
};
