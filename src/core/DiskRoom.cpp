#include "DiskRoom.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {

// Enough to need a block of its own on any file system.
constexpr int probeBytes = 4096;

} // namespace

bool DiskRoom::takes(const QString& folder, qint64 bytes)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || storage.isReadOnly())
        return false;
    if (storage.bytesAvailable() >= 0 && storage.bytesAvailable() < bytes)
        return false;
    // Free space alone does not tell: permissions, quotas and a file system
    // that counts no blocks (tmpfs past its size) answer only to a write.
    QTemporaryFile probe(folder + QStringLiteral("/.room-XXXXXX"));
    if (!probe.open())
        return false;
    const QByteArray block(probeBytes, '\0');
    return probe.write(block) == block.size() && probe.flush();
}

bool DiskRoom::commit(QSaveFile& file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError)
        file.cancelWriting();
    return file.commit();
}

QString DiskRoom::libraryFolderText(const QString& folder)
{
    return QStringLiteral("The library folder is full or cannot be written (%1).")
        .arg(QDir::toNativeSeparators(folder));
}

QString DiskRoom::temporaryFolderText(const QString& folder)
{
    return QStringLiteral("The computer's temporary folder is full or cannot be written (%1).")
        .arg(QDir::toNativeSeparators(folder));
}
