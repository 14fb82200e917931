#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QString>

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
//
// An operation machine of the connection; its transitions are one table
// (transitionTable() prints it), one member function per transition.
class WriteMachine : public QObject
{
    Q_OBJECT

public:
    // Where the write stands: the last step of the exchange it took.
    enum class Step {
        None,          // never started
        Started,       // WRITE SHOW sent
        Remote,        // another controller's file reported
        Accepted,      // the device took the request
        Locked,        // the device's level-2 lock: the file is uploaded
        Processed,     // the device processed it; the file's checksum is set
        ProcessFailed, // the device could not process it
        SetDone,       // the file's checksum set; the show checksum asked
        ShowCrc,       // the show checksum compared
        Confirmed,     // SHOW OK acknowledged
        Disconnected,  // the device was told the file is corrupt
        Unlocked,      // level 2 released: the write is done
    };
    Q_ENUM(Step)

    WriteMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(write_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }

private:
    using Transition = MachineTransition<WriteMachine, write_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* remoteChange(const WaypointInput* input);
    StateEvent* start(const WaypointInput* input);
    StateEvent* refused(const WaypointInput*);
    StateEvent* acceptedByDevice(const WaypointInput*);
    StateEvent* upload(const WaypointInput*);
    StateEvent* setFileCrc(const WaypointInput*);
    StateEvent* processFailed(const WaypointInput*);
    StateEvent* askShowCrc(const WaypointInput*);
    StateEvent* compareShowCrc(const WaypointInput* input);
    StateEvent* fileCorrupt(const WaypointInput*);
    StateEvent* finish(const WaypointInput*);
    StateEvent* reset(const WaypointInput*);

    void cancelOnShow();
    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    bool awaiting = false;
    bool accepted = false;
    bool remote = false;
    bool notes = false;
    int fileId = 0;
    // The file's checksum parameter id; -1 once its SET was sent.
    int crcPid = -1;
};
