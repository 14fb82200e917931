#include "RunningCopy.h"
#include "LibraryFolder.h"
#include "LogCategories.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const RunningCopy::lockFileName = ".running-copy.lock";
const char* const RunningCopy::comeForwardRequest = "come-forward\n";
const char* const RunningCopy::comeForwardAnswer = "forward\n";

namespace {

// A lock taken (fd), held by another process, or not to be had here.
struct Lock {
    int fd = -1;
    bool held = false;
    int error = 0;
};

// An exclusive lock on what path names, opened with flags; held tells
// that another holds it.
Lock lockOpened(const QString& path, int flags)
{
    Lock lock;
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        lock.error = errno;
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lock.error = errno;
        lock.held = lock.error == EWOULDBLOCK;
        ::close(fd);
        return lock;
    }
    lock.fd = fd;
    return lock;
}

Lock takeLock(const QString& path)
{
    return lockOpened(path, O_RDONLY | O_CREAT);
}

// The folder itself, opened read-only: the same lock by any path to it.
Lock lockFolder(const QString& folder)
{
    return lockOpened(folder, O_RDONLY | O_DIRECTORY);
}

// The byte of the folder a serving copy holds a shared lock on. An
// open-file-description lock: the process's other opens of the folder (a
// listing) do not drop it, as they would a process-wide record lock, and
// it does not meet the folder's flock.
struct flock servingRange(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    return range;
}

// The name of a library folder in the runtime folder: its device and inode,
// the same by every path to it; for a folder that cannot be looked at, its
// path.
QString libraryKey(const QString& libraryFolder)
{
    const QByteArray path = QFile::encodeName(libraryFolder);
    struct stat status {};
    if (::stat(path.constData(), &status) == 0)
        return QStringLiteral("tessara-%1-%2").arg(qulonglong(status.st_dev)).arg(qulonglong(status.st_ino));
    return QStringLiteral("tessara-")
           + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

RunningCopy::RunningCopy(const QString& libraryFolder, QObject* parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(QDir(libraryFolder).absolutePath()))
{
}

RunningCopy::~RunningCopy()
{
    stopListening();
    // The files stay: removing one could take it from under a copy that has
    // just opened it, and a free lock on it is no lock.
    for (const int fd : { m_folderFd, m_lockFd, m_runtimeLockFd }) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString RunningCopy::userLibraryFolder()
{
    return LibraryFolder::fix();
}

QString RunningCopy::runtimeFolder()
{
    // Named but missing (a session that did not make it): made private, as
    // the folder must be; Qt checks its owner and mode below.
    const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
    if (!named.isEmpty() && !QFileInfo::exists(QFile::decodeName(named)))
        ::mkdir(named.constData(), 0700);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return folder;
    // A folder of this user's alone in the temporary folder: one that
    // another user made, or that others may write, is not taken.
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/tessara-runtime-" + QByteArray::number(::geteuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat status {};
    if (::lstat(own.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 077) != 0)
        return QString();
    return QFile::decodeName(own);
}

QString RunningCopy::socketPath() const
{
    // The runtime folder is private to the user and meant for sockets; the
    // folder's own path may be too long for a socket's name.
    const QString folder = runtimeFolder();
    return (folder.isEmpty() ? QDir::tempPath() : folder) + QLatin1Char('/') + libraryKey(m_folder);
}

QString RunningCopy::runtimeLockPath() const
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + libraryKey(m_folder) + QStringLiteral(".lock");
}

bool RunningCopy::claim()
{
    if (holdsLock())
        return true;
    QDir().mkpath(m_folder);
    // The folder itself keeps out every copy on it, by any path and of any
    // user who can read it; the library's file keeps out older copies; the
    // runtime folder's keeps out this user's copies where the folder cannot
    // be locked. Any one held: another copy runs.
    const Lock folder = lockFolder(m_folder);
    const QString runtimePath = runtimeLockPath();
    const Lock runtime = runtimePath.isEmpty() ? Lock { -1, false, ENOENT } : takeLock(runtimePath);
    const Lock library = takeLock(m_folder + QLatin1Char('/') + QLatin1String(lockFileName));
    if (folder.held || runtime.held || library.held) {
        for (const Lock& lock : { folder, runtime, library }) {
            if (lock.fd >= 0)
                ::close(lock.fd);
        }
        return false;
    }
    if (folder.fd < 0)
        qCInfo(lcApp, "No lock on the library folder %s (%s)", qUtf8Printable(m_folder), std::strerror(folder.error));
    if (library.fd < 0)
        qCInfo(lcApp, "No lock in the library %s (%s)", qUtf8Printable(m_folder), std::strerror(library.error));
    if (runtime.fd < 0) {
        qCInfo(lcApp, "No lock in the runtime folder for %s (%s)", qUtf8Printable(m_folder),
               std::strerror(runtime.error));
    }
    if (folder.fd < 0 && library.fd < 0 && runtime.fd < 0) {
        qCWarning(lcApp, "No lock on the library %s: another copy started on it is not kept out",
                  qUtf8Printable(m_folder));
        return true;
    }
    m_folderFd = folder.fd;
    m_lockFd = library.fd;
    m_runtimeLockFd = runtime.fd;
    listen();
    // Serving once it listens: a start that meets the lock before then
    // waits for it rather than taking it for a copy out of reach.
    if (m_folderFd >= 0) {
        struct flock range = servingRange(F_RDLCK);
        m_serving = ::fcntl(m_folderFd, F_OFD_SETLK, &range) == 0;
        if (!m_serving)
            qCInfo(lcApp, "Later starts cannot tell that this copy serves them (%s)", std::strerror(errno));
    }
    return true;
}

bool RunningCopy::holderServes() const
{
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Any shared lock on the byte stands in the way of an exclusive one.
    struct flock probe = servingRange(F_WRLCK);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    return asked && probe.l_type != F_UNLCK;
}

RunningCopy::Follow RunningCopy::follow(int askBoundMs, int endBoundMs)
{
    const QDeadlineTimer deadline(endBoundMs);
    Answer answer = askToComeForward(askBoundMs);
    if (answer == Answer::Forward)
        return Follow::BroughtForward;
    if (answer == Answer::Unreachable && holderServes())
        return Follow::HeldElsewhere;
    // It is quitting (it stops serving as its quit begins and holds the
    // library to its end), it is busy or it hangs.
    qCInfo(lcApp, "A running copy holds this library and does not answer; waiting up to %d ms for it to end",
           endBoundMs);
    for (;;) {
        if (claim()) {
            qCInfo(lcApp, "The copy that held this library has ended; this start goes on");
            return Follow::Claimed;
        }
        if (deadline.hasExpired())
            break;
        // One that serves is not quitting: it was busy, or had not begun
        // to serve when first asked.
        if (holderServes()) {
            const qint64 left = std::max<qint64>(1, deadline.remainingTime());
            answer = askToComeForward(int(std::min<qint64>(askBoundMs, left)));
            if (answer == Answer::Forward)
                return Follow::BroughtForward;
            if (answer == Answer::Unreachable && holderServes())
                return Follow::HeldElsewhere;
        }
        QThread::msleep(50);
    }
    // A holder that does not tell whether it serves (an older copy) is
    // asked once more, as it was first.
    if (!holderServes() && askToComeForward(askBoundMs) == Answer::Forward)
        return Follow::BroughtForward;
    return Follow::NoAnswer;
}

void RunningCopy::stopListening()
{
    // Not serving first: a start from now on waits for this copy's end.
    if (m_serving) {
        struct flock range = servingRange(F_UNLCK);
        ::fcntl(m_folderFd, F_OFD_SETLK, &range);
        m_serving = false;
    }
    if (!m_server)
        return;
    // Removes the socket's file too: a later start is refused at once.
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void RunningCopy::listen()
{
    const QString name = socketPath();
    // Only the lock's holder listens, so a socket file found here is one a
    // copy that ended left behind.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qCWarning(lcApp, "Later starts cannot reach this copy (%s): %s", qUtf8Printable(name),
                  qUtf8Printable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &RunningCopy::serveNext);
}

void RunningCopy::serveNext()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                // A request is one short line; anything longer is not one.
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == comeForwardRequest) {
                qCInfo(lcApp, "Another start on this library: bringing the window to the front");
                emit comeForwardAsked();
                socket->write(comeForwardAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

RunningCopy::Answer RunningCopy::askToComeForward(int boundMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(boundMs)) {
        // No socket, or none listening on it: nothing of this library's
        // holder here. A full queue of a copy that hangs times out instead.
        const QLocalSocket::LocalSocketError error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                       || error == QLocalSocket::SocketAccessError
                   ? Answer::Unreachable
                   : Answer::Silent;
    }
    socket.write(comeForwardRequest);
    if (!socket.waitForBytesWritten(boundMs))
        return Answer::Silent;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(boundMs))
            return Answer::Silent;
    }
    return socket.readLine(64) == comeForwardAnswer ? Answer::Forward : Answer::Silent;
}
