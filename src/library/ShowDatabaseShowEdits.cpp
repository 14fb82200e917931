// The show edits a connection hands to the library: each reaches the mixer's
// current show through the show's remote, finish or cancel form, and is
// recorded in operations() under that form's name.

#include "ShowDatabase.h"

#include "OrvDevice.h"
#include "Show.h"

namespace {

// Every edit here writes its record line first and looks up the device's current show second, so a
// call with no device or no show still leaves a record but changes nothing. The show is looked up
// afresh on each call and not kept, so a finish or cancel acts on whichever show is current by
// then. File edits share one rule: a negative id means the notes, zero and up an image. The
// checksum query at the end only reads and leaves no record.
Show* currentShow(OrvDevice* device)
{
    return device ? device->getCurrentShow() : nullptr;
}

// The show's method name for a file edit: notes (file id -1) or picture and
// user image (0, and 1 to 64).
QString fileOperation(const char* notes, const char* image, int fileId)
{
    // Id 3 gives the image name followed by " 3"; id -1 gives the notes name alone, with no
    // number.
    return fileId < 0 ? QString::fromLatin1(notes) : QStringLiteral("%1 %2").arg(QLatin1String(image)).arg(fileId);
}

} // namespace

void ShowDatabase::remoteLoadSnapshot(OrvDevice* device, int index)
{
    record(QStringLiteral("remoteLoadSnapshotAtIndex %1").arg(index));
    if (Show* show = currentShow(device))
        show->remoteLoadSnapshotAtIndex(index);
}

void ShowDatabase::remoteStoreSnapshot(OrvDevice* device, int index, quint32 timestamp)
{
    record(QStringLiteral("remoteStoreSnapshotAtIndex %1 %2").arg(index).arg(timestamp));
    if (Show* show = currentShow(device))
        show->remoteStoreSnapshotAtIndex(index, timestamp);
}

// Takes no index: which snapshot is being finished is left to the show.
void ShowDatabase::finishStoreSnapshot(OrvDevice* device)
{
    record(QStringLiteral("finishStoreSnapshot"));
    if (Show* show = currentShow(device))
        show->finishStoreSnapshot();
}

void ShowDatabase::remoteNameSnapshot(OrvDevice* device, int index, QString name, quint32 timestamp)
{
    record(QStringLiteral("remoteSetSnapshotNameAtIndex %1 %2 %3").arg(index).arg(name).arg(timestamp));
    if (Show* show = currentShow(device))
        show->remoteSetSnapshotNameAtIndex(index, name, timestamp);
}

void ShowDatabase::remoteDeleteSnapshot(OrvDevice* device, int index, quint32 timestamp)
{
    record(QStringLiteral("remoteDeleteSnapshotAtIndex %1 %2").arg(index).arg(timestamp));
    if (Show* show = currentShow(device))
        show->remoteDeleteSnapshotAtIndex(index, timestamp);
}

void ShowDatabase::finishDeleteSnapshot(OrvDevice* device)
{
    record(QStringLiteral("finishDeleteSnapshot"));
    if (Show* show = currentShow(device))
        show->finishDeleteSnapshot();
}

void ShowDatabase::remoteSetShowParameter(OrvDevice* device, quint32 pid, QVariant value, quint32 timestamp)
{
    // Only the record converts the value: text such as "abc" is recorded as 0, while the show
    // still gets the QVariant as it came.
    record(QStringLiteral("remoteSetShowParameterAt %1 %2 %3").arg(pid).arg(value.toUInt()).arg(timestamp));
    if (Show* show = currentShow(device))
        show->remoteSetShowParameterAt(pid, value, timestamp);
}

void ShowDatabase::remoteSetShowName(OrvDevice* device, QString name, quint32 timestamp)
{
    record(QStringLiteral("remoteSetName %1 %2").arg(name).arg(timestamp));
    if (Show* show = currentShow(device))
        show->remoteSetName(name, timestamp);
}

void ShowDatabase::remoteAddShowFile(OrvDevice* device, int fileId, QString path, quint32 lockTime)
{
    // The id is part of the operation, so it comes before the path: id 5, path a.png and lock time
    // 9 record "remoteAddUserImageAt 5 a.png 9", and id -1 records "remoteAddNotesAt a.png 9".
    record(QStringLiteral("%1 %2 %3")
               .arg(fileOperation("remoteAddNotesAt", "remoteAddUserImageAt", fileId), path)
               .arg(lockTime));
    Show* show = currentShow(device);
    if (!show)
        return;
    if (fileId < 0)
        show->remoteAddNotesAt(path, lockTime);
    else
        show->remoteAddUserImageAt(path, fileId, lockTime);
}

void ShowDatabase::remoteRemoveShowFile(OrvDevice* device, int fileId, quint32 lockTime)
{
    record(QStringLiteral("%1 %2").arg(fileOperation("remoteRemoveNotes", "remoteRemoveUserImageAt", fileId)).arg(lockTime));
    Show* show = currentShow(device);
    if (!show)
        return;
    if (fileId < 0)
        show->remoteRemoveNotes(lockTime);
    else
        show->remoteRemoveUserImageAt(fileId, lockTime);
}

void ShowDatabase::finishSetShowFile(OrvDevice* device, int fileId)
{
    // Neither the record nor the show's call carries the image's id, so ids 0 and 7 end in the
    // same finishSetImage.
    record(fileId < 0 ? QStringLiteral("finishSetNotes") : QStringLiteral("finishSetImage"));
    Show* show = currentShow(device);
    if (!show)
        return;
    if (fileId < 0)
        show->finishSetNotes();
    else
        show->finishSetImage();
}

void ShowDatabase::cancelSetShowFile(OrvDevice* device, int fileId)
{
    // As with finishing, the id only chooses between notes and image here.
    record(fileId < 0 ? QStringLiteral("cancelSetNotes") : QStringLiteral("cancelSetImage"));
    Show* show = currentShow(device);
    if (!show)
        return;
    if (fileId < 0)
        show->cancelSetNotes();
    else
        show->cancelSetImage();
}

// Returns 0 without a device or current show, which the value alone does not tell apart from a
// checksum of 0.
quint32 ShowDatabase::showFileCrc(OrvDevice* device, int fileId)
{
    const Show* show = currentShow(device);
    if (!show)
        return 0;
    if (fileId < 0)
        return show->crcForNotes();
    return show->crcForImageAtIndex(fileId);
}
