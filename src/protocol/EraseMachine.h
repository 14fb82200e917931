#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QList>
#include <QObject>
#include <QString>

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
//
// An operation machine of the connection; its transitions are one table
// (transitionTable() prints it), one member function per transition.
class EraseMachine : public QObject
{
    Q_OBJECT

public:
    // Where the deletion stands: the last step of the exchange it took.
    enum class Step {
        None,         // never started
        Started,      // SET SHOW sent
        Remote,       // another controller's deleted file reported
        RemoteImages, // another controller's deleted user images reported
        Accepted,     // the device took the request
        Locked,       // the device's level-2 lock: the checksums are set to 0
        SetDone,      // the checksums set; the show checksum asked
        ShowCrc,      // removed from the show, the show checksum compared
        Confirmed,    // SHOW OK acknowledged
        Disconnected, // the device was told the deletion failed
        Unlocked,     // level 2 released: the deletion is done
    };
    Q_ENUM(Step)

    EraseMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(erase_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }

private:
    using Transition = MachineTransition<EraseMachine, erase_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* remoteFile(const WaypointInput* input);
    StateEvent* remoteImages(const WaypointInput* input);
    StateEvent* start(const WaypointInput* input);
    StateEvent* refused(const WaypointInput*);
    StateEvent* acceptedByDevice(const WaypointInput*);
    StateEvent* clearFileCrcs(const WaypointInput*);
    StateEvent* askShowCrc(const WaypointInput*);
    StateEvent* removeAndCompare(const WaypointInput* input);
    StateEvent* deletionFailed(const WaypointInput*);
    StateEvent* finish(const WaypointInput*);
    StateEvent* reset(const WaypointInput*);

    // Another controller's report begins a run (not while an own deletion
    // is in flight: false).
    bool beginRemote(Step at);
    void removeFromShow(int fileId);
    StateEvent* showCrcQuestion() const;
    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    bool awaiting = false;
    bool active = false;
    // This application's own deletion (not one reported by the mixer).
    bool own = false;
    // Files to delete: -1 the notes, 0 the show picture, 1 to 64 user images.
    QList<int> fileIds;
};
