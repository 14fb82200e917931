#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QString>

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
// asked and compared once the last queued file is in the show. Its
// transitions are one table (transitionTable() prints it), one member
// function per transition.
class ReadMachine : public QObject
{
    Q_OBJECT

public:
    // Where the read stands: the last step of the exchange it took.
    enum class Step {
        None,         // never started
        Started,      // a queued file is downloaded
        FileReceived, // the file is in; the show checksum asked
        ShowCrc,      // the file put in the show, the show checksum compared
        Confirmed,    // SHOW OK acknowledged
        Disconnected, // the device was told the file is corrupt
        Unlocked,     // the lock released: the read is done
    };
    Q_ENUM(Step)

    ReadMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(read_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }

private:
    using Transition = MachineTransition<ReadMachine, read_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput*);
    StateEvent* askShowCrc(const WaypointInput*);
    StateEvent* applyAndCompare(const WaypointInput* input);
    StateEvent* fileCorrupt(const WaypointInput*);
    StateEvent* finish(const WaypointInput*);
    StateEvent* stop(const WaypointInput*);

    void applyToShow();
    bool running = false;
    Step step = Step::None;
    MachineContext* device;
};
