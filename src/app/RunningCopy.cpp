#include "RunningCopy.h"
#include "LogCategories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const char* const RunningCopy::lockFileName = ".running-copy.lock";
const char* const RunningCopy::comeForwardRequest = "come-forward\n";
const char* const RunningCopy::comeForwardAnswer = "forward\n";

RunningCopy::RunningCopy(const QString& libraryFolder, QObject* parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(QDir(libraryFolder).absolutePath()))
{
}

RunningCopy::~RunningCopy()
{
    if (m_server)
        m_server->close();
    // The file stays: removing it could take it from under a copy that has
    // just opened it, and a free lock on it is no lock.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString RunningCopy::userLibraryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString RunningCopy::socketPath(const QString& libraryFolder)
{
    // The runtime folder is private to the user and meant for sockets; the
    // folder's own path may be too long for a socket's name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QFile::encodeName(QDir::cleanPath(QDir(libraryFolder).absolutePath()));
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/tessara-") + QString::fromLatin1(digest);
}

bool RunningCopy::claim()
{
    if (m_lockFd >= 0)
        return true;
    QDir().mkpath(m_folder);
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + QLatin1String(lockFileName));
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcApp, "No lock on the library %s (%s): another copy started on it is not kept out",
                  qUtf8Printable(m_folder), std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        qCWarning(lcApp, "No lock on the library %s (%s): another copy started on it is not kept out",
                  qUtf8Printable(m_folder), std::strerror(error));
        return true;
    }
    m_lockFd = fd;
    listen();
    return true;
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
