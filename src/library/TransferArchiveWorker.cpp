/*
 * Does the slow file work of a show transfer on pool threads and hands the outcome back through
 * futures. Packing and unpacking each return a plain result struct instead of touching shared
 * objects, so the caller reads it once the future finishes. File stamps taken at two moments can
 * be compared to tell whether a file changed in between.
 */
#include "TransferArchiveWorker.h"
#include "LogCategories.h"

#include "OrvDeviceCompression.h"
#include "Show.h"
#include "ShowMetaInfo.h"

#include <QFile>
#include <QtConcurrent>

#include <memory>
#include <sys/stat.h>

FileStamp FileStamp::of(const QString& path)
{
    FileStamp stamp;
    struct stat info {};
    // A failed stat leaves the default stamp, so two missing files compare equal while a missing
    // and an existing one differ.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.size = qint64(info.st_size);
    // Seconds and nanoseconds are joined in one number, so 5 s and 20 ns become 5000000020 and two
    // writes within the same second can still be told apart.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

QList<FileStamp> FileStamp::of(const QStringList& paths)
{
    QList<FileStamp> stamps;
    stamps.reserve(paths.size());
    for (const QString& path : paths)
        stamps.append(of(path));
    return stamps;
}

QFuture<TransferArchiveWorker::Packed> TransferArchiveWorker::pack(const QStringList& files, const QString& path,
                                                                    int level)
{
    // The arguments are captured by value because the job may still run after the caller's strings
    // are gone.
    return QtConcurrent::run([files, path, level] {
        Packed packed;
        packed.ok = OrvDeviceCompression::writeTransferArchive(files, path, level, &packed.error);
        return packed;
    });
}

TransferArchiveWorker::Unpacked TransferArchiveWorker::unpackNow(const QString& zipPath, const QString& workFolder,
                                                                 TolvanEnums::CORVANE_model model)
{
    Unpacked unpacked;
    const QString folder = workFolder + QStringLiteral("/show");
    if (OrvDeviceCompression::unzipSingleShow(zipPath, folder, &unpacked.notWritten).isEmpty())
        return unpacked;
    if (!ShowMetaInfo::writeDefaultShowMetaInfoToPath(folder + QStringLiteral("/Show.meta"), model)) {
        unpacked.notWritten = true;
        return unpacked;
    }
    // Set before the show is read: an archive that unpacks but does not load comes back with ok
    // true and loads false, and its crc stays 0.
    unpacked.ok = true;
    unpacked.showFolder = folder;
    // Read without a parent and dropped here: the library loads the show
    // again on its own thread once the folder is in place.
    std::unique_ptr<Show> probe(Show::loadShowFromPath(nullptr, folder, &unpacked.storedCrc));
    if (probe) {
        unpacked.loads = true;
        unpacked.crc = probe->getCrc();
    }
    return unpacked;
}

QFuture<TransferArchiveWorker::Unpacked> TransferArchiveWorker::unpack(const QString& zipPath, const QString& workFolder,
                                                                        TolvanEnums::CORVANE_model model)
{
    return QtConcurrent::run([zipPath, workFolder, model] { return unpackNow(zipPath, workFolder, model); });
}
