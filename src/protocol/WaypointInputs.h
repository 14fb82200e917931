#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <variant>

// What the operation machines' waypoints take from the device's replies and
// from the request slots: one small struct per kind of input, with named,
// typed fields. A waypoint hit carries at most one (WaypointInput); each
// waypoint reads only the kind it expects (inputAs), and a missing or other
// input reads as that kind's defaults.

// GET HARDWARE INFO: the device's brand, model and MAC address.
struct HardwareInfo {
    quint32 brand = 0;
    quint32 model = 0;
    qint64 mac = 0;
};

// GET SOFTWARE INFO: data-format version, running application, device
// version and the reported component versions (id -> build).
struct SoftwareInfo {
    quint32 xmlVersion = 0;
    quint32 appId = 0;
    quint32 deviceVersion = 0;
    QMap<int, quint32> components;
};

// GET SHOW INFO: the device's show checksum, and the current show's here.
struct ShowInfo {
    quint32 deviceCrc = 0;
    quint32 hostCrc = 0;
};

// GET LOCK STATUS: the show-lock level the device reports (0: unlocked).
struct LockStatus {
    quint32 level = 0;
};

// GET BOOT CODE.
struct BootCode {
    quint32 code = 0;
};

// A show checksum the device reported: the whole show's (pid -1) or one of
// its files' (the info id of that checksum).
struct ShowChecksum {
    quint32 crc = 0;
    int pid = -1;
};

// GET FILE INFO of an open file: its size and CRC-32 when ready, the
// device's progress while busy.
struct FileInfo {
    quint32 bytes = 0;
    quint32 crc = 0;
    quint32 progress = 0;
};

// FILE OPEN: the device's file id, or its error code when it refused.
struct FileOpen {
    quint32 id = 0;
    int error = 0;
};

// A snapshot stored, deleted or named: by this application (snapshot from
// the request, time 0 until the device stamps it) or on the device.
struct SnapshotEdit {
    quint32 snapshot = 0;
    QString name;
    quint32 timestamp = 0;
};

// A show file written or erased (file ids: -1 the notes, 0 the show picture,
// 1 to 64 the user images), or the user images a snapshot change leaves
// unused.
struct ShowFileEdit {
    int fileId = 0;
    QVariantList fileIds;
    QVariantList imageIndices;
    quint32 timestamp = 0;
};

// A show value or the show name changed: pid 0 is the name.
struct ShowValueEdit {
    int pid = 0;
    quint32 value = 0;
    QString name;
    quint32 timestamp = 0;
};

// A run of values or labels of the device's state, archived by the update
// flow: words holds the values, or the labels' packed bytes (words long).
struct StateRun {
    quint32 pid = 0;
    int target = 0;
    bool increment = true;
    quint16 count = 0;
    QByteArray words;
    quint32 length = 0;
};

// The device's name and wired address as the user changed them.
struct NetworkChange {
    QString name;
    bool isStatic = false;
    quint32 staticAddress = 0;
    quint32 subnetMask = 0;
    quint32 defaultGateway = 0;
};

using WaypointInput = std::variant<std::monostate, HardwareInfo, SoftwareInfo, ShowInfo, LockStatus, BootCode,
                                   ShowChecksum, FileInfo, FileOpen, SnapshotEdit, ShowFileEdit, ShowValueEdit,
                                   StateRun, NetworkChange>;

// The checksum a ShowChecksum input carries (0 without one), and its info id
// (-1 without one).
inline quint32 crcOf(const WaypointInput* input)
{
    const ShowChecksum* c = input ? std::get_if<ShowChecksum>(input) : nullptr;
    return c ? c->crc : 0u;
}

inline int crcPidOf(const WaypointInput* input)
{
    const ShowChecksum* c = input ? std::get_if<ShowChecksum>(input) : nullptr;
    return c ? c->pid : -1;
}

// The input as the kind a waypoint expects; null when there is none or it is
// of another kind.
template <typename T>
const T* inputAs(const WaypointInput* input)
{
    return input ? std::get_if<T>(input) : nullptr;
}
