// The file work of a push and of a pull, off the GUI thread.
//
// Push: the archive is packed on a worker from the moment the push starts,
// so the 200 ms before its second half cover the packing. The second half
// (show operations locked) announces the archive once the packing is done,
// and only when the show's files are still those that were packed;
// otherwise it packs again. The archive goes to the connection past the
// mixer's show gate, asked then: no pass is kept over the wait.
//
// Pull: the connection says when the downloaded archive is whole; a worker
// unpacks it into a work folder of the library and reads the show there
// while the connection asks the mixer for the show's checksum. The hand-over
// (addPulledShowForDevice, GUI thread) then only moves the folder into
// place and lists the show. An archive that changed since, or that nobody
// prepared, is unpacked by the hand-over itself as before.

#include "ShowDatabase.h"
#include "DiskRoom.h"
#include "LogCategories.h"

#include "OrvDevice.h"
#include "OrvDeviceCompression.h"
#include "Show.h"
#include "TransferArchiveWorker.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QMutexLocker>
#include <QPointer>
#include <QScopeGuard>
#include <QtConcurrent>

namespace {

// Packings of one push: the first, and one more when the show's files
// changed under it.
constexpr int maxPackings = 2;

} // namespace

// ---- Push ---------------------------------------------------------------------------

struct ShowDatabase::PendingPush
{
    QPointer<OrvDevice> device;
    QPointer<Show> show;
    QStringList files;
    QList<FileStamp> stamps;  // the files as they were when the packing started
    QString archive;          // the worker's file in the work folder
    int attempt = 1;
    bool packed = false;      // the worker is done
    bool waiting = false;     // the second half has run and waits for the archive
    bool abandoned = false;   // replaced by another push of the device
    TransferArchiveWorker::Packed result;
};

void ShowDatabase::startPacking(Show* show, OrvDevice* device, int attempt)
{
    if (PendingPush* old = m_pushes.take(device)) {
        if (old->packed) {
            QFile::remove(old->archive);
            delete old;
        } else {
            old->abandoned = true;  // it goes when its worker is done
        }
    }
    auto* push = new PendingPush;
    push->device = device;
    push->show = show;
    push->attempt = attempt;
    push->files = OrvDeviceCompression::transferArchiveFiles(show, false);
    push->stamps = FileStamp::of(push->files);
    m_pushes.insert(device, push);
    const QString folder = tempDirectoryPath();
    if (folder.isEmpty()) {
        push->packed = true;
        push->result.error = QStringLiteral("no work folder");
        return;
    }
    // A name of its own: two mixers' pushes may pack at once.
    push->archive = QStringLiteral("%1/Show.zip.packing-%2").arg(folder).arg(++m_packings);
    auto* watcher = new QFutureWatcher<TransferArchiveWorker::Packed>(this);
    connect(watcher, &QFutureWatcher<TransferArchiveWorker::Packed>::finished, this, [this, watcher, push] {
        push->result = watcher->result();
        watcher->deleteLater();
        packingFinished(push);
    });
    watcher->setFuture(TransferArchiveWorker::pack(push->files, push->archive, OrvDeviceCompression::transferArchiveLevel));
}

void ShowDatabase::signalPushShowOntoDevice(Show* show, OrvDevice* device)
{
    if (!device)
        return;
    if (!device->lockAllShowOperations()) {
        emit pushShowFailed(device, QString());
        return;
    }
    if (!show) {
        failPush(device, QStringLiteral("there is no show to send."));
        return;
    }
    PendingPush* push = m_pushes.value(device);
    if (!push || push->show != show || push->device != device) {
        startPacking(show, device, 1);
        push = m_pushes.value(device);
    }
    push->waiting = true;
    if (push->packed)
        deliverPush(push);
}

void ShowDatabase::packingFinished(PendingPush* push)
{
    push->packed = true;
    if (push->abandoned) {
        QFile::remove(push->archive);
        delete push;
        return;
    }
    if (push->waiting)
        deliverPush(push);
}

void ShowDatabase::deliverPush(PendingPush* push)
{
    m_pushes.remove(push->device.data());
    const std::unique_ptr<PendingPush> done(push);
    OrvDevice* device = push->device;
    if (!device) {
        QFile::remove(push->archive);
        return;
    }
    // Where the archive goes; an archive of an earlier push is removed
    // whatever this one's outcome.
    const QString path = getNewZipFileLocation(QStringLiteral("Show.zip"));
    // The archive holds the show as it is now, locked: the same files,
    // none rewritten since they were packed.
    const bool current = push->result.ok && push->show
        && OrvDeviceCompression::transferArchiveFiles(push->show, false) == push->files
        && FileStamp::of(push->files) == push->stamps;
    if (!current) {
        QFile::remove(push->archive);
        if (push->show && push->attempt < maxPackings) {
            startPacking(push->show, device, push->attempt + 1);
            PendingPush* again = m_pushes.value(device);
            again->waiting = true;
            if (again->packed)
                deliverPush(again);
            return;
        }
        // A show that cannot be packed whole is not offered to a mixer.
        qCWarning(lcLibrary, "OrvDeviceCompression::zipSingleShow caught exception: %s",
                  qUtf8Printable(push->result.ok ? QStringLiteral("the show changed while it was packed")
                                                 : push->result.error));
        failPush(device, push->result.ok ? QStringLiteral("the show kept changing while it was packed.")
                                         : QStringLiteral("it could not be packed (%1).").arg(push->result.error));
        return;
    }
    if (path.isEmpty() || !QFile::rename(push->archive, path)) {
        QFile::remove(push->archive);
        qCWarning(lcLibrary, "OrvDeviceCompression::zipSingleShow caught exception: the archive cannot be put in place");
        failPush(device, QStringLiteral("its packed archive could not be put in the temporary folder."));
        return;
    }
    // The archive leaves only past the mixer's show gate, asked again now:
    // the mixer's show may have become one this computer does not store
    // since the Load began. Refused (said), nothing is sent and the push
    // ends as the connection ends one it refuses.
    const bool sent = device->throughShowGate<ShowDoor::PushShow>(
        QStringLiteral("pushShowToDevice"), [&](const auto& pass) { device->triggerPushShow(pass, path); },
        notLoadedText(push->show));
    if (!sent) {
        QFile::remove(path);
        cancelShowPushForDevice(device);
        device->unlockShowOperations();
    }
}

void ShowDatabase::failPush(OrvDevice* device, const QString& cause)
{
    // Nothing to send: the push ends here and the mixer keeps its show.
    cancelShowPushForDevice(device);
    device->unlockShowOperations();
    emit pushShowFailed(device, QStringLiteral("The show could not be sent to the mixer: %1").arg(cause));
}

// ---- Pull ---------------------------------------------------------------------------

struct ShowDatabase::PreparedPull
{
    QString zipPath;
    FileStamp archive;  // the archive as it was when the unpacking started
    QString workFolder;
    QFuture<TransferArchiveWorker::Unpacked> future;
};

void ShowDatabase::preparePulledShow(const QString& zipPath, OrvDevice* device)
{
    const QString work = newWorkFolder();
    if (work.isEmpty())
        return;
    auto prepared = std::make_shared<PreparedPull>();
    prepared->zipPath = zipPath;
    prepared->archive = FileStamp::of(zipPath);
    prepared->workFolder = work;
    const TolvanEnums::CORVANE_model model = device ? device->model() : TolvanEnums::CORVANE_MODEL_GENERIC;
    prepared->future = TransferArchiveWorker::unpack(zipPath, work, model);
    std::shared_ptr<PreparedPull> replaced;
    {
        QMutexLocker locker(&m_pullLock);
        replaced = std::move(m_preparedPull);
        m_preparedPull = prepared;
    }
    if (replaced) {
        // Removed once its worker is done with it, off this thread.
        QtConcurrent::run([replaced] {
            replaced->future.waitForFinished();
            QDir(replaced->workFolder).removeRecursively();
        });
    }
}

void ShowDatabase::awaitPulledShow(const QString& zipPath)
{
    std::shared_ptr<PreparedPull> prepared;
    {
        QMutexLocker locker(&m_pullLock);
        prepared = m_preparedPull;
    }
    if (prepared && prepared->zipPath == zipPath)
        prepared->future.waitForFinished();
}

std::shared_ptr<ShowDatabase::PreparedPull> ShowDatabase::takePreparedPull(const QString& zipPath)
{
    std::shared_ptr<PreparedPull> prepared;
    {
        QMutexLocker locker(&m_pullLock);
        prepared = std::move(m_preparedPull);
    }
    if (!prepared)
        return nullptr;
    prepared->future.waitForFinished();
    if (prepared->zipPath == zipPath && FileStamp::of(zipPath) == prepared->archive)
        return prepared;
    QDir(prepared->workFolder).removeRecursively();
    return nullptr;
}

bool ShowDatabase::addPulledShowForDevice(QString path, OrvDevice* device, quint32 ifMatchesCrc,
                                          bool addRegardlessOfCrc)
{
    record(QStringLiteral("addPulledShowForDevice %1").arg(ifMatchesCrc, 8, 16, QLatin1Char('0')));
    return takePulledShow(path, device, ifMatchesCrc, addRegardlessOfCrc, nullptr);
}

bool ShowDatabase::replacePulledShowForDevice(QString path, OrvDevice* device, quint32 crc)
{
    record(QStringLiteral("replacePulledShowForDevice %1").arg(crc, 8, 16, QLatin1Char('0')));
    // Only a listed show with a folder has a place to take; else the show
    // read comes beside as any pulled show.
    Show* current = device ? device->getCurrentShow() : nullptr;
    if (current && (current->getPath().isEmpty() || indexOf(current) < 0))
        current = nullptr;
    return takePulledShow(path, device, crc, false, current);
}

bool ShowDatabase::takePulledShow(const QString& path, OrvDevice* device, quint32 ifMatchesCrc,
                                  bool addRegardlessOfCrc, Show* inPlaceOf)
{
    m_pullNotWritten = false;
    // The downloaded archive has served its turn, taken in or refused: a
    // retry downloads it again.
    const auto removeArchive = qScopeGuard([&path] { QFile::remove(path); });
    // Unpacked (and checked) into a fresh folder inside the library's work
    // folder: by the worker when the connection said so, else here.
    QString work;
    TransferArchiveWorker::Unpacked unpacked;
    if (const std::shared_ptr<PreparedPull> prepared = takePreparedPull(path)) {
        work = prepared->workFolder;
        unpacked = prepared->future.result();
    } else {
        work = newWorkFolder();
        if (work.isEmpty()) {
            m_pullNotWritten = true;
            return false;
        }
        unpacked = TransferArchiveWorker::unpackNow(
            path, work, device ? device->model() : TolvanEnums::CORVANE_MODEL_GENERIC);
    }
    const auto removeWork = qScopeGuard([&work] { QDir(work).removeRecursively(); });
    m_pullNotWritten = unpacked.notWritten;
    if (!unpacked.ok || !unpacked.loads || (!addRegardlessOfCrc && unpacked.storedCrc != ifMatchesCrc))
        return false;
    if (Show* existing = showWithCrc(unpacked.crc)) {
        m_pulledShow = existing;
        return true;
    }
    if (inPlaceOf)
        return putInPlaceOf(inPlaceOf, unpacked.showFolder);
    const QString folder = moveIntoPlace(unpacked.showFolder);
    m_pullNotWritten = folder.isEmpty();
    Show* show = folder.isEmpty() ? nullptr : Show::loadShowFromPath(this, folder, nullptr);
    if (!show) {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        return false;
    }
    appendShow(show);
    // Nothing links to the show yet: one the next start would not list is
    // not taken, said as the folder's refusal.
    if (!saveMetaFile()) {
        withdrawAddedShows({ show }, true);
        m_pullNotWritten = true;
        return false;
    }
    m_pulledShow = show;
    return true;
}

QString ShowDatabase::folderRefusedPull()
{
    // The path is set once, when the library is built.
    return m_pullNotWritten ? m_path : QString();
}

QString ShowDatabase::folderRefusedEditOf(OrvDevice* device)
{
    Show* show = device ? device->getCurrentShow() : nullptr;
    return show && show->takeWriteRefused() ? m_path : QString();
}
