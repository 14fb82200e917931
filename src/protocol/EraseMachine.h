#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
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

// The removal of show images or the show notes on the mixer, asked by this
// application (SET SHOW, the level-2 lock, SET APP PARAMETER of the files'
// checksums as 0, the show checksum compared) or reported by the mixer for
// another controller (a checksum 0, or a multiple delete of user images).
class EraseMachine : public QObject
{
    Q_OBJECT

public:
    EraseMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(erase_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    StateEvent* showCrcQuestion() const;
    bool running = false;
    int step = -1;
    MachineContext* device;
    bool awaiting = false;
    bool active = false;
    // This application's own deletion (not one reported by the mixer).
    bool own = false;
    // Files to delete: -1 the notes, 0 the show picture, 1 to 64 user images.
    QList<int> fileIds;
};
