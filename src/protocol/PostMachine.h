#pragma once

#include "FileTransferObject.h"
#include "MachineTable.h"
#include "WaypointInputs.h"
#include <QObject>
#include <QPointer>
#include <QString>

class MachineContext;
class SpacedPoll;
class StateEvent;

enum post_waypoint {
    POST_START = 0,
    POST_OPEN_REFUSED = 1,
    POST_OPENED = 2,
    POST_ACKED = 3,
    POST_INFO_READY = 4,
    POST_INFO_BUSY = 5,
    POST_INFO_FAILED = 6,
    POST_CLOSED = 7,
    POST_FINISH = 9,
};

// One file upload to the device; made per transfer with its own process id
// and kept in the connection's transferMachines until it ends.
//
// FILE OPEN (write) -> FILE POST in chunks of 4 x fileChunkWords bytes, each
// sent once the previous one was accepted -> a FILE POST of no bytes ends the
// data -> GET INFO until the device has taken the file (busy answers polled
// again, spaced and bounded) -> FILE CLOSE -> PROCESS FILES, whose result
// drives the show push, the image and notes upload, the archived state and
// the firmware update.
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send). Its transitions are
// one table (transitionTable() prints it), one member function per
// transition.
class PostMachine : public QObject
{
    Q_OBJECT

public:
    // Where the upload stands: the last step of the exchange it took.
    enum class Step {
        None,        // never started
        Started,     // FILE OPEN sent
        OpenRefused, // the device refused to open the file
        Opened,      // the file is open; the first chunk sent
        Acked,       // a chunk taken; the next one, the end or GET FILE INFO sent
        InfoBusy,    // the device takes the file; asked again
        InfoReady,   // the device took the file; FILE CLOSE sent
        InfoFailed,  // the device could not take it; FILE CLOSE sent
        Closed,      // the file closed on the device
    };
    Q_ENUM(Step)

    PostMachine(MachineContext* device, int processId, QObject* parent = nullptr);

    StateEvent* hitWaypoint(post_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }

    // The transfer's key in the connection's transferMachines; every request
    // of the machine carries it.
    int getProcessId() const { return processId; }
    // The upload this machine sends.
    void setFileToPost(FileTransferObject* transfer) { fileToPost = transfer; }
    FileTransferObject* getFileToPost() const { return fileToPost.data(); }

    // Prepares the upload: step Started, offsets and chunk counts from the data,
    // the transfer's CRC-32. Returns that CRC.
    quint32 reset();

    quint32 getSize() const { return size; }
    qint32 getRemaining() const { return remaining; }

    // The device did not accept a chunk: the upload is given up (its file
    // closed, the transfer marked failed, the machine ended) and reported.
    void chunkRefused();
    // Ends the machine at once; nothing is sent.
    void end();

private:
    using Transition = MachineTransition<PostMachine, post_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput*);
    StateEvent* openRefused(const WaypointInput* input);
    StateEvent* opened(const WaypointInput* input);
    StateEvent* acked(const WaypointInput*);
    StateEvent* infoBusy(const WaypointInput* input);
    StateEvent* closeFile(const WaypointInput*);
    StateEvent* closed(const WaypointInput*);
    StateEvent* finish(const WaypointInput*);

    StateEvent* chunk(quint32 at, quint32 count, const QString& text);
    StateEvent* closeAttempt() const;
    quint32 chunkBytes() const;

    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    int processId;
    quint32 fileId = 0xFFFFFFFFu;
    quint32 size = 0;
    quint32 offset = 0;
    quint32 chunks = 0;
    qint32 remaining = 0;
    QPointer<FileTransferObject> fileToPost;
    SpacedPoll* poll = nullptr;
};
