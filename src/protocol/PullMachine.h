#pragma once

#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QString>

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
// once" are enqueued on the connection directly. Its transitions are one
// table (transitionTable() prints it), one member function per transition.
class PullMachine : public QObject
{
    Q_OBJECT

public:
    // Where the pull stands: the last step of the exchange it took.
    enum class Step {
        None,         // never started
        Started,      // SHOW READY sent
        ReadyNow,     // the device has its show packed already
        Ready,        // the device packs its show
        Locked,       // the device's level-1 lock
        Unlocked,     // level 1 released: the download runs
        FileReady,    // the archive's file information
        FileData,     // the archive's data
        FileClosed,   // the archive is whole; the show checksum is asked
        ShowCrc,      // the show checksum came, the library took the archive
        Disconnected, // the device was told the archive is corrupt
    };
    Q_ENUM(Step)

    PullMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(pull_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }
    int getRetries() const { return retries; }

    // The device reports its show checksum ("crc32"): loads the library's
    // show with it, or (re)starts a pull when the library lacks it.
    void pullWithInput(OrvDevice* mixer, const WaypointInput* fields);

    // The mixer's show still differs from the mixer object's after an edit
    // both made (record: the mixer's show checksum): as PULL_CHECK_CRC, and
    // a show pulled for it takes the place of the mixer object's show in the
    // library instead of coming beside it. A later report of another show
    // checksum pulls beside again.
    StateEvent* readAgain(const WaypointInput* record);
    bool readsInPlace() const { return inPlace; }

    // Read and set by the connection's handlers: a pull is in progress, a
    // pull waits behind the read machine, the pull is to start over.
    bool pulling = false;
    bool pending = false;
    bool repeat = false;
    bool fetching = false;
    bool superseded = false;
    bool refused = false;
    // The mixer's show came but this computer could not store it: the mixer
    // object holds no show, so that nothing of the library is taken for the
    // mixer's, until a pull stores it, a show the library has is loaded, or
    // the connection starts again. The state is the mixer object's own
    // (OrvDevice::isShowNotStored, whose show gate refuses the window's show
    // requests meanwhile): read and set there, never held twice.
    bool showNotStored() const;
    void setShowNotStored(bool notStored);
    // A show edit the mixer made (asked by the window or another controller)
    // that this computer's disk refused (folderText says which folder): the
    // mixer's show is now stored nowhere here, so the same state as a pull
    // that could not be stored, with the mixer kept connected.
    void editNotStored(const QString& folderText);
    // The one answer to a show edit whose checksum then differs from the
    // mixer's: when a write of the edit into the library folder failed, this
    // computer refused the edit (the library is as it was), so
    // editNotStored and true - the mixer is not at fault and stays
    // connected. False otherwise: the show here is corrupt and the caller
    // disconnects.
    bool editRefusedByFolder();

private:
    using Transition = MachineTransition<PullMachine, pull_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput* = nullptr);
    StateEvent* startOver(const WaypointInput* = nullptr);
    StateEvent* drop(const WaypointInput* = nullptr);
    StateEvent* clearFlags(const WaypointInput*);
    StateEvent* otherLockReleased(const WaypointInput*);
    StateEvent* lockReleased(const WaypointInput*);
    StateEvent* deviceShowCrc(const WaypointInput*);
    StateEvent* checkDeviceShow(const WaypointInput* input);
    StateEvent* refusedByDevice(const WaypointInput*);
    StateEvent* download(const WaypointInput*);
    StateEvent* archiveData(const WaypointInput*);
    StateEvent* archiveClosed(const WaypointInput*);
    StateEvent* showCrc(const WaypointInput* input);
    StateEvent* archiveCorrupt(const WaypointInput*);
    StateEvent* cleanUp(const WaypointInput*);
    // This computer refused the whole show for lack of room or rights in a
    // folder (folderText says which): the pull ends, the mixer stays
    // connected with no show on the mixer object, the user is told.
    StateEvent* notStored(const QString& folderText);
    // A superseded pull is dropped, one to repeat starts over (true); else
    // nothing happens (false).
    bool droppedOrStartedOver();
    OrvDevice* mixer() const;

    bool running = false;
    // The pull that runs replaces the mixer object's show (readAgain);
    // askedInPlace marks the check readAgain starts.
    bool inPlace = false;
    bool askedInPlace = false;
    Step step = Step::None;
    MachineContext* device;
    int retries = 0;
};
