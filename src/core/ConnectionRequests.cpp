/*
 * Gives the request structs equality and makes them known to Qt's meta-type system. The registered
 * comparators call these operators, so a field added to a struct also belongs in its operator, or
 * requests differing only there count as equal.
 */
#include "ConnectionRequests.h"

bool operator==(const SnapshotRequest& a, const SnapshotRequest& b)
{
    // The timestamp counts, so the same request made at two times is unequal.
    return a.snapshot == b.snapshot && a.name == b.name && a.timestamp == b.timestamp;
}

bool operator==(const ShowFileRequest& a, const ShowFileRequest& b)
{
    return a.fileId == b.fileId && a.path == b.path && a.fileIds == b.fileIds && a.timestamp == b.timestamp;
}

bool operator==(const ShowValueRequest& a, const ShowValueRequest& b)
{
    return a.pid == b.pid && a.value == b.value && a.name == b.name && a.timestamp == b.timestamp;
}

bool operator==(const DeviceNameRequest& a, const DeviceNameRequest& b)
{
    // No timestamp is compared here.
    return a.name == b.name && a.collapseTunnel == b.collapseTunnel;
}

void registerConnectionRequestTypes()
{
    // A static's initializer runs once, even with several threads calling, so repeated calls
    // register nothing again.
    static const bool done = [] {
        qRegisterMetaType<SnapshotRequest>("SnapshotRequest");
        qRegisterMetaType<ShowFileRequest>("ShowFileRequest");
        qRegisterMetaType<ShowValueRequest>("ShowValueRequest");
        qRegisterMetaType<DeviceNameRequest>("DeviceNameRequest");
        // Requests held in a QVariant compare by value.
        QMetaType::registerEqualsComparator<SnapshotRequest>();
        QMetaType::registerEqualsComparator<ShowFileRequest>();
        QMetaType::registerEqualsComparator<ShowValueRequest>();
        QMetaType::registerEqualsComparator<DeviceNameRequest>();
        return true;
    }();
    Q_UNUSED(done)
}
