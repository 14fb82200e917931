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

enum get_waypoint {
    GET_START = 0,
    GET_OPEN_REFUSED = 1,
    GET_OPENED = 2,
    GET_INFO_READY = 3,
    GET_INFO_BUSY = 4,
    GET_INFO_FAILED = 5,
    GET_DATA = 6,
    GET_VERIFIED = 7,
    GET_CLOSED = 8,
    GET_ABORT = 9,
};

// One file download from the device; made per transfer with its own process
// id and kept in the connection's transferMachines until it ends.
//
// FILE OPEN (read) -> GET INFO until the device has the file ready (busy
// answers are polled again, spaced and bounded) -> FILE GET in chunks of
// 4 x fileChunkWords bytes, each reply carrying the offset asked for -> the
// FILE GET handler checks length and CRC-32 and writes the file into the
// private temporary folder -> FILE CLOSE -> the file is handed to whoever
// waits for it (recorder song lists, the show pull, the read machine).
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send). To end means: not
// running, taken out of transferMachines and released later. Its
// transitions are one table (transitionTable() prints it), one member
// function per transition.
class GetMachine : public QObject
{
    Q_OBJECT

public:
    // Where the download stands: the last step of the exchange it took.
    enum class Step {
        None,        // never started, or ended before FILE OPEN went out
        Started,     // FILE OPEN sent
        OpenRefused, // the device refused to open the file
        Opened,      // the file is open; GET FILE INFO asked
        InfoBusy,    // the device prepares the file; asked again
        InfoFailed,  // the device could not prepare it; FILE CLOSE asked
        InfoReady,   // size and checksum known; the first FILE GET asked
        Data,        // a chunk came; the next one asked
        Verified,    // the file checked whole; FILE CLOSE asked
        Aborting,    // given up; waits for its FILE CLOSE
        Closed,      // the file closed on the device
    };
    Q_ENUM(Step)

    GetMachine(MachineContext* device, int processId, QObject* parent = nullptr);
    ~GetMachine() override;

    StateEvent* hitWaypoint(get_waypoint waypoint, const WaypointInput* input);
    static QString transitionTable();
    bool isRunning() const { return running; }
    Step getStep() const { return step; }

    // The transfer's key in the connection's transferMachines; every request
    // of the machine carries it.
    int getProcessId() const { return processId; }
    void setFileToGet(FileTransferObject* transfer);
    FileTransferObject* getFileToGet() const { return transfer.data(); }
    // The data of the last FILE GET reply (taken).
    void setPacketData(QByteArray* data);

    quint32 getSize() const { return size; }
    quint32 getReceived() const { return received; }
    qint32 getRemaining() const { return remaining; }

    // Ends the machine at once (not running, out of the table, released
    // later). Nothing is sent.
    void end();

private:
    using Transition = MachineTransition<GetMachine, get_waypoint, Step>;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* start(const WaypointInput*);
    StateEvent* openRefused(const WaypointInput* input);
    StateEvent* opened(const WaypointInput* input);
    StateEvent* infoBusy(const WaypointInput*);
    StateEvent* infoFailed(const WaypointInput*);
    StateEvent* infoReady(const WaypointInput* input);
    StateEvent* data(const WaypointInput*);
    StateEvent* verified(const WaypointInput*);
    StateEvent* closed(const WaypointInput*);
    StateEvent* abortOpened(const WaypointInput*);
    StateEvent* abortUnopened(const WaypointInput*);

    StateEvent* closeRequest(const QString& text);
    // FILE CLOSE of a download given up.
    StateEvent* closeAttempt();
    StateEvent* nextRequest(const QString& text);
    quint32 chunkBytes() const;
    QString fileName() const;

    bool running = false;
    Step step = Step::None;
    MachineContext* device;
    int processId;
    quint32 fileId = 0;
    quint32 size = 0;
    quint32 received = 0;
    quint32 chunks = 0;
    qint32 remaining = 0;
    // The connection owns the transfer (as its current or browse transfer);
    // it may replace and release it while this machine still runs.
    QPointer<FileTransferObject> transfer;
    QByteArray* packet = nullptr;
    SpacedPoll* poll = nullptr;
};
