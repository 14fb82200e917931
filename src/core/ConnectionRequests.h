#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// What the window asks a connection for, one small struct per kind of
// request: the mixer object's trigger signals carry them to the connection's
// request slots, queued across threads (registerConnectionRequestTypes()
// before the first queued use). The network settings have their own
// (IpChangeRequest, WifiChangeRequest).

// A snapshot recalled, stored, deleted or renamed: its index, the new name
// (a rename only) and the show's time stamp of the change (0: none).
struct SnapshotRequest {
    int snapshot = 0;
    QString name;
    quint32 timestamp = 0;
};

// A show file sent to the mixer, or show files deleted there. File ids: -1
// the notes, 0 the show picture, 1 to 64 the user images. path: the file to
// send (empty: the show's own picture or user image of that id); fileIds:
// the files to delete.
struct ShowFileRequest {
    int fileId = 0;
    QString path;
    QList<int> fileIds;
    quint32 timestamp = 0;
};

// A show parameter set (pid from 1, its raw value), or the show renamed
// (name).
struct ShowValueRequest {
    int pid = 0;
    quint32 value = 0;
    QString name;
    quint32 timestamp = 0;
};

// The device renamed; collapseTunnel: the change goes through the
// disconnect that ends a tunnel.
struct DeviceNameRequest {
    QString name;
    bool collapseTunnel = false;
};

bool operator==(const SnapshotRequest& a, const SnapshotRequest& b);
bool operator==(const ShowFileRequest& a, const ShowFileRequest& b);
bool operator==(const ShowValueRequest& a, const ShowValueRequest& b);
bool operator==(const DeviceNameRequest& a, const DeviceNameRequest& b);

Q_DECLARE_METATYPE(SnapshotRequest)
Q_DECLARE_METATYPE(ShowFileRequest)
Q_DECLARE_METATYPE(ShowValueRequest)
Q_DECLARE_METATYPE(DeviceNameRequest)

// Registers the request types by name for queued connections, and their
// comparison for QVariant. Thread-safe and idempotent.
void registerConnectionRequestTypes();
