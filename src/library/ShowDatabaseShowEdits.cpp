// The show edits a connection hands to the library: stand-ins that record
// each call and reach the show where its remote form exists.

#include "ShowDatabase.h"

#include "OrvDevice.h"
#include "Show.h"

namespace {

Show* currentShow(OrvDevice* device)
{
    return device ? device->getCurrentShow() : nullptr;
}

// The show's method name for a file edit: notes or user image.
QString fileOperation(const char* notes, const char* image, int fileId)
{
    return fileId < 0 ? QString::fromLatin1(notes) : QStringLiteral("%1 %2").arg(QLatin1String(image)).arg(fileId);
}

} // namespace

void ShowDatabase::remoteLoadSnapshot(OrvDevice* device, int index)
{
    Q_UNUSED(device)
    record(QStringLiteral("remoteLoadSnapshotAtIndex %1").arg(index));
}

void ShowDatabase::remoteStoreSnapshot(OrvDevice* device, int index, quint32 timestamp)
{
    Q_UNUSED(device)
    record(QStringLiteral("remoteStoreSnapshotAtIndex %1 %2").arg(index).arg(timestamp));
}

void ShowDatabase::finishStoreSnapshot(OrvDevice* device)
{
    Q_UNUSED(device)
    record(QStringLiteral("finishStoreSnapshot"));
}

void ShowDatabase::remoteNameSnapshot(OrvDevice* device, int index, QString name, quint32 timestamp)
{
    Q_UNUSED(device)
    record(QStringLiteral("remoteSetSnapshotNameAtIndex %1 %2 %3").arg(index).arg(name).arg(timestamp));
}

void ShowDatabase::remoteDeleteSnapshot(OrvDevice* device, int index, quint32 timestamp)
{
    Q_UNUSED(device)
    record(QStringLiteral("remoteDeleteSnapshotAtIndex %1 %2").arg(index).arg(timestamp));
}

void ShowDatabase::finishDeleteSnapshot(OrvDevice* device)
{
    Q_UNUSED(device)
    record(QStringLiteral("finishDeleteSnapshot"));
}

void ShowDatabase::remoteSetShowParameter(OrvDevice* device, quint32 pid, QVariant value, quint32 timestamp)
{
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
    Q_UNUSED(device)
    record(QStringLiteral("%1 %2 %3")
               .arg(fileOperation("remoteAddNotesAt", "remoteAddUserImageAt", fileId), path)
               .arg(lockTime));
}

void ShowDatabase::remoteRemoveShowFile(OrvDevice* device, int fileId, quint32 lockTime)
{
    Q_UNUSED(device)
    record(QStringLiteral("%1 %2").arg(fileOperation("remoteRemoveNotes", "remoteRemoveUserImageAt", fileId)).arg(lockTime));
}

void ShowDatabase::finishSetShowFile(OrvDevice* device, int fileId)
{
    Q_UNUSED(device)
    record(fileId < 0 ? QStringLiteral("finishSetNotes") : QStringLiteral("finishSetImage"));
}

void ShowDatabase::cancelSetShowFile(OrvDevice* device, int fileId)
{
    Q_UNUSED(device)
    record(fileId < 0 ? QStringLiteral("cancelSetNotes") : QStringLiteral("cancelSetImage"));
}

quint32 ShowDatabase::showFileCrc(OrvDevice* device, int fileId)
{
    const Show* show = currentShow(device);
    if (!show)
        return 0;
    if (fileId < 0)
        return show->getNotesCrc();
    if (fileId == 0)
        return show->getShowImageCrc();
    return show->userImageChecksum(fileId - 1);
}
