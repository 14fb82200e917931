#include "TempFolder.h"
#include "FolderRemover.h"
#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QMutex g_lock;
// Fallback folders made with mkdtemp, one per temporary location (tests move
// the location around), reused while they stay private.
QHash<QString, QString> g_fallbacks;

// A copy's folder is "run-" and a random name; its lock is the file of the
// same name with ".lock" added, beside it, held with flock() for the life of
// the process. The system releases the lock when the process ends, however
// it ends, so a free lock means the copy is gone.
const QString copyPrefix = QStringLiteral("run-");
const QString lockSuffix = QStringLiteral(".lock");

struct OwnFolder
{
    QString name;
    int lockFd = -1;
};
// This copy's folder in each per-user folder it has used.
QHash<QString, OwnFolder> g_own;

// True when path names a real directory (not a link) owned by us, with no
// access for group or others (tightened when we own it).
bool isPrivateDirectory(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

bool ensurePrivateDirectory(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
        return isPrivateDirectory(path);
    return false;
}

QString sharedPathLocked()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    base = QDir::cleanPath(base);
    const QString preferred = base + QStringLiteral("/tessara-") + QString::number(::getuid());

    if (ensurePrivateDirectory(QFile::encodeName(preferred)))
        return preferred;

    const QString known = g_fallbacks.value(base);
    if (!known.isEmpty() && isPrivateDirectory(QFile::encodeName(known)))
        return known;

    QByteArray pattern = QFile::encodeName(preferred + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) != nullptr) {
        const QString made = QFile::decodeName(pattern);
        qCWarning(lcCore, "Temporary folder %s is not private to this user; using %s instead",
                 qPrintable(preferred), qPrintable(made));
        g_fallbacks.insert(base, made);
        return made;
    }
    qCWarning(lcCore, "Could not create a private temporary folder under %s", qPrintable(base));
    return QString();
}

// Takes the lock at lockPath, which must not exist yet. The file is made and
// locked under a passing name first and only then linked to its own name,
// so no other copy ever finds it there unlocked. -1 when lockPath exists or
// the file cannot be made.
int takeLock(const QString& shared, const QByteArray& lockPath)
{
    QByteArray passing = QFile::encodeName(shared + QStringLiteral("/.new-XXXXXX"));
    const int fd = ::mkostemp(passing.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::link(passing.constData(), lockPath.constData()) == 0;
    ::unlink(passing.constData());
    if (!taken) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether fd still is the file at lockPath (the folder may have been removed
// under the running program).
bool stillHolds(int fd, const QByteArray& lockPath)
{
    struct stat held;
    struct stat there;
    return fd >= 0 && ::fstat(fd, &held) == 0 && ::stat(lockPath.constData(), &there) == 0
        && held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

QString randomName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = copyPrefix;
    for (int i = 0; i < 10; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))]);
    return name;
}

QString ownFolderLocked(const QString& shared)
{
    OwnFolder& own = g_own[shared];
    if (!own.name.isEmpty()) {
        const QString folder = shared + QLatin1Char('/') + own.name;
        const QByteArray lock = QFile::encodeName(folder + lockSuffix);
        if (!stillHolds(own.lockFd, lock)) {
            if (own.lockFd >= 0)
                ::close(own.lockFd);
            own.lockFd = takeLock(shared, lock);
        }
        if (own.lockFd >= 0 && ensurePrivateDirectory(QFile::encodeName(folder)))
            return folder;
        if (own.lockFd >= 0) {
            ::unlink(lock.constData());
            ::close(own.lockFd);
        }
        own = OwnFolder();
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = randomName();
        const QString folder = shared + QLatin1Char('/') + name;
        const QByteArray lock = QFile::encodeName(folder + lockSuffix);
        const int fd = takeLock(shared, lock);
        if (fd < 0)
            continue;
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
            ::unlink(lock.constData());
            ::close(fd);
            continue;
        }
        own.name = name;
        own.lockFd = fd;
        return folder;
    }
    qCWarning(lcCore, "Could not create this copy's temporary folder in %s", qPrintable(shared));
    return QString();
}

} // namespace

QString TempFolder::sharedPath()
{
    QMutexLocker locker(&g_lock);
    return sharedPathLocked();
}

QString TempFolder::path()
{
    QMutexLocker locker(&g_lock);
    const QString shared = sharedPathLocked();
    return shared.isEmpty() ? QString() : ownFolderLocked(shared);
}

bool TempFolder::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString TempFolder::filePath(const QString& name)
{
    if (!isPlainFileName(name)) {
        qCWarning(lcCore, "Temporary file name refused: \"%s\" is not a plain file name", qPrintable(name));
        return QString();
    }
    const QString folder = keptNames().contains(name) ? sharedPath() : path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

const QStringList& TempFolder::keptNames()
{
    static const QStringList names = { QStringLiteral("current_state.bin"), QStringLiteral("mac.cookie") };
    return names;
}

bool TempFolder::isHeldByRunningCopy(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path + lockSuffix).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void TempFolder::removeLeftovers()
{
    const QString own = path();
    if (own.isEmpty())
        return;
    const QString shared = QFileInfo(own).absolutePath();
    const QString asideTemplate = own + QStringLiteral("/.leftover-XXXXXX");
    const QFileInfoList entries =
        QDir(shared).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    int running = 0;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString full = entry.absoluteFilePath();
        if (keptNames().contains(name) || full == own || full == own + lockSuffix)
            continue;
        if (name.startsWith(copyPrefix)) {
            const bool isLock = name.endsWith(lockSuffix);
            if (isHeldByRunningCopy(isLock ? full.chopped(lockSuffix.size()) : full)) {
                if (!isLock)
                    ++running;
                continue;
            }
        }
        ++removed;
        if (!entry.isDir() || entry.isSymLink())
            QFile::remove(full);
        else
            FolderRemover::removeAside(full, asideTemplate);
    }
    if (removed > 0)
        qCInfo(lcCore, "Removing %d entries an earlier run left in the temporary folder", removed);
    if (running > 0)
        qCInfo(lcCore, "%d other running copies of the program keep their temporary folders", running);
}
