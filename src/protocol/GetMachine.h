#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class MachineContext;
#include "FileTransferObject.h"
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
// running, taken out of transferMachines and released later.
class GetMachine : public QObject
{
    Q_OBJECT

public:

    GetMachine(MachineContext* device, int processId, QObject* parent = nullptr);
    ~GetMachine() override;

    StateEvent* hitWaypoint(get_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // The last waypoint accepted; -1 before the first start.
    int getStep() const { return step; }

    // The transfer's key in the connection's transferMachines; every request
    // of the machine carries it.
    int getProcessId() const { return processId; }
    void setFileToGet(FileTransferObject* transfer);
    FileTransferObject* getFileToGet() const { return transfer.data(); }
    // The data of the last FILE GET reply (taken).
    void setPacketData(QByteArray* data);

    quint32 getFileId() const { return fileId; }
    quint32 getSize() const { return size; }
    quint32 getReceived() const { return received; }
    quint32 getChunks() const { return chunks; }
    qint32 getRemaining() const { return remaining; }
    // True once the file has been opened on the device (a FILE CLOSE is owed).
    bool isOpened() const { return step >= GET_OPENED && step != GET_CLOSED; }

    // Ends the machine at once (not running, out of the table, released
    // later). Nothing is sent.
    void end();

private:
    StateEvent* infoReady(const WaypointInput* input);
    StateEvent* data();
    StateEvent* closed();
    StateEvent* closeRequest(const QString& text);
    StateEvent* nextRequest(const QString& text);
    quint32 chunkBytes() const;

    bool running = false;
    int step = -1;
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
