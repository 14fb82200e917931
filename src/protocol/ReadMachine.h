#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum read_waypoint {
    READ_START = 0,
    READ_FILE_RECEIVED = 1,
    READ_SHOW_CRC = 2,
    READ_CONFIRMED = 3,
    READ_DISCONNECTED = 4,
    READ_UNLOCKED = 5,
    READ_STOP = 6,
};

// The download of show images and notes that another controller changed on
// the mixer: one queued file at a time (READ_START), then the show checksum
// asked and compared once the last queued file is in the show.
class ReadMachine : public QObject
{
    Q_OBJECT

public:
    ReadMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(read_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    void applyToShow();
    bool running = false;
    int step = -1;
    MachineContext* device;
};
