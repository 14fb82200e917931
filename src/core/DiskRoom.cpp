#include "DiskRoom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>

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
    return commit(file, nullptr);
}

bool DiskRoom::commit(QSaveFile& file, bool* folderRefused)
{
    // The reason is read before cancelWriting() puts its own text in its
    // place.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (folderRefused && refuses(file))
            *folderRefused = true;
        file.cancelWriting();
    }
    if (file.commit())
        return true;
    if (folderRefused && refuses(file))
        *folderRefused = true;
    return false;
}

bool DiskRoom::refuses(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EACCES:
        return true;
    default:
        return false;
    }
}

bool DiskRoom::refuses(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return false;
    // Qt words a failed call's errno with qt_error_string() and keeps that
    // text; the number itself may have been overwritten by later calls.
    const QString why = file.errorString();
    for (int systemError : { ENOSPC, EDQUOT, EROFS, EACCES }) {
        if (why == qt_error_string(systemError))
            return true;
    }
    return false;
}

bool DiskRoom::copyFile(const QString& from, const QString& to, bool* folderRefused)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile destination(to);
    // An earlier file that cannot be replaced is said in Qt's own words;
    // the errno of the check that found it says why.
    errno = 0;
    if (!destination.open(QIODevice::WriteOnly)) {
        if (folderRefused && (refuses(destination) || refuses(errno)))
            *folderRefused = true;
        return false;
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        // A write the disk cut short returns what it took and leaves no
        // error on the file: the system's error of the call that stopped it
        // says why.
        errno = 0;
        if (destination.write(chunk) != chunk.size()) {
            if (folderRefused && (refuses(destination) || refuses(errno)))
                *folderRefused = true;
            destination.cancelWriting();
            break;
        }
    }
    if (source.error() != QFileDevice::NoError)
        destination.cancelWriting();
    return commit(destination, folderRefused);
}

bool DiskRoom::makePath(const QString& path, bool* folderRefused)
{
    errno = 0;
    if (QDir().mkpath(path))
        return true;
    if (folderRefused && refuses(errno))
        *folderRefused = true;
    return false;
}

bool DiskRoom::rename(const QString& from, const QString& to, bool* folderRefused)
{
    errno = 0;
    if (QDir().rename(from, to))
        return true;
    if (folderRefused && refuses(errno))
        *folderRefused = true;
    return false;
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
