#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum write_waypoint {
    WRITE_START = 0,
    WRITE_REFUSED = 1,
    WRITE_REMOTE = 2,
    WRITE_ACCEPTED = 3,
    WRITE_LOCKED = 4,
    WRITE_PROCESSED = 5,
    WRITE_PROCESS_FAILED = 6,
    WRITE_SET_DONE = 7,
    WRITE_SHOW_CRC = 8,
    WRITE_CONFIRMED = 9,
    WRITE_DISCONNECTED = 10,
    WRITE_UNLOCKED = 11,
    WRITE_RESET = 12,
};

// The upload of a show image or the show notes to the mixer, and the first
// step of taking in such a file that another controller changed.
//
// This application's write: WRITE SHOW (WRITE_START), its reply, the mixer's
// level-2 lock, the upload of the current transfer and PROCESS FILES, SET
// APP PARAMETER of the file's checksum, the show checksum compared (SHOW OK
// or DISCONNECT code 6), the SHOW OK reply and the level-2 unlock. A checksum
// the mixer reports (WRITE_REMOTE) is confirmed at once when the show holds
// the same file, else the file is queued for the read machine. File ids: -1
// the notes, 0 the show picture, 1 to 64 the user images.
class WriteMachine : public QObject
{
    Q_OBJECT

public:
    WriteMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(write_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

private:
    StateEvent* remoteChange(const WaypointInput* input);
    void cancelOnShow();
    bool running = false;
    int step = -1;
    MachineContext* device;
    bool awaiting = false;
    bool accepted = false;
    bool remote = false;
    bool notes = false;
    int fileId = 0;
    // The file's checksum parameter id; -1 once its SET was sent.
    int crcPid = -1;
};
