#include "RunningCopy.h"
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

Lock takeLock(const QString& path)
{
    Lock lock;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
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

// The key of a library folder in the runtime folder's names.
QString libraryKey(const QString& libraryFolder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QDir(libraryFolder).absolutePath()));
    return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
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
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    if (m_runtimeLockFd >= 0)
        ::close(m_runtimeLockFd);
}

QString RunningCopy::userLibraryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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

QString RunningCopy::socketPath(const QString& libraryFolder)
{
    // The runtime folder is private to the user and meant for sockets; the
    // folder's own path may be too long for a socket's name.
    const QString folder = runtimeFolder();
    return (folder.isEmpty() ? QDir::tempPath() : folder) + QStringLiteral("/tessara-") + libraryKey(libraryFolder);
}

QString RunningCopy::runtimeLockPath(const QString& libraryFolder)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tessara-") + libraryKey(libraryFolder) + QStringLiteral(".lock");
}

bool RunningCopy::claim()
{
    if (holdsLock())
        return true;
    QDir().mkpath(m_folder);
    // The library's own file keeps out copies of other users on the folder;
    // the runtime folder's keeps out this user's copies when that file
    // cannot be opened (a run under sudo left it, the folder cannot be
    // written). Either one held: another copy runs.
    const QString runtimePath = runtimeLockPath(m_folder);
    const Lock runtime = runtimePath.isEmpty() ? Lock { -1, false, ENOENT } : takeLock(runtimePath);
    const Lock library = takeLock(m_folder + QLatin1Char('/') + QLatin1String(lockFileName));
    if (runtime.held || library.held) {
        for (const Lock& lock : { runtime, library }) {
            if (lock.fd >= 0)
                ::close(lock.fd);
        }
        return false;
    }
    if (library.fd < 0)
        qCInfo(lcApp, "No lock in the library %s (%s)", qUtf8Printable(m_folder), std::strerror(library.error));
    if (runtime.fd < 0) {
        qCInfo(lcApp, "No lock in the runtime folder for %s (%s)", qUtf8Printable(m_folder),
               std::strerror(runtime.error));
    }
    if (library.fd < 0 && runtime.fd < 0) {
        qCWarning(lcApp, "No lock on the library %s: another copy started on it is not kept out",
                  qUtf8Printable(m_folder));
        return true;
    }
    m_lockFd = library.fd;
    m_runtimeLockFd = runtime.fd;
    listen();
    return true;
}

bool RunningCopy::claimWithin(int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!claim()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void RunningCopy::stopListening()
{
    if (!m_server)
        return;
    // Removes the socket's file too: a later start is refused at once.
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void RunningCopy::listen()
{
    const QString name = socketPath(m_folder);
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

bool RunningCopy::askToComeForward(int boundMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(m_folder));
    if (!socket.waitForConnected(boundMs))
        return false;
    socket.write(comeForwardRequest);
    if (!socket.waitForBytesWritten(boundMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(boundMs))
            return false;
    }
    return socket.readLine(64) == comeForwardAnswer;
}
