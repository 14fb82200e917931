#include "ZavuduzezuServer.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<quint16> g_singletonPort{ZavuduzezuServer::defaultPort};

// Set while this thread is inside the handler or writing to the client.
thread_local bool t_forwarding = false;

struct ForwardingScope
{
    ForwardingScope() { t_forwarding = true; }
    ~ForwardingScope() { t_forwarding = false; }
};

void writeToStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace

ZavuduzezuServer* ZavuduzezuServer::singleton()
{
    // A function-local static: created once even when two threads log at the
    // same moment.
    static ZavuduzezuServer* const instance = [] {
        const quint16 port = g_singletonPort.load();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || app->thread() == QThread::currentThread())
            return new ZavuduzezuServer(port);
        // First message from another thread: the server still lives on the
        // application's thread, where its sockets are made.
        auto* server = new ZavuduzezuServer(port, nullptr, false);
        server->moveToThread(app->thread());
        QMetaObject::invokeMethod(server, [server, port] { server->listenOn(port); }, Qt::QueuedConnection);
        return server;
    }();
    return instance;
}

void ZavuduzezuServer::setSingletonPort(quint16 port)
{
    g_singletonPort.store(port);
}

void ZavuduzezuServer::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_forwarding) {
        writeToStandardError(type, context, message);
        return;
    }
    ForwardingScope scope;
    ZavuduzezuServer* server = singleton();
    if (!server)
        return;
    QMetaObject::invokeMethod(server, [server, message] { server->write(message); }, Qt::QueuedConnection);
}

ZavuduzezuServer::ZavuduzezuServer(quint16 port, QObject* parent)
    : ZavuduzezuServer(port, parent, true)
{
}

ZavuduzezuServer::ZavuduzezuServer(quint16 port, QObject* parent, bool listenNow)
    : QObject(parent)
{
    if (listenNow)
        listenOn(port);
}

void ZavuduzezuServer::listenOn(quint16 port)
{
    const QHostAddress addresses[] = {QHostAddress(QHostAddress::LocalHost),
                                      QHostAddress(QHostAddress::LocalHostIPv6)};
    for (const QHostAddress& address : addresses) {
        auto* listener = new QTcpServer(this);
        connect(listener, &QTcpServer::newConnection, this, &ZavuduzezuServer::newConnection);
        // Both loopback listeners share one port; with port 0 the second takes
        // the port the first was given. A failure leaves that listener idle.
        const quint16 wanted = m_listeners.isEmpty() ? port : serverPort();
        if (listener->listen(address, wanted))
            m_listeners.append(listener);
        else
            delete listener;
    }
}

ZavuduzezuServer::~ZavuduzezuServer() = default;

bool ZavuduzezuServer::isListening() const
{
    return !m_listeners.isEmpty();
}

quint16 ZavuduzezuServer::serverPort() const
{
    return m_listeners.isEmpty() ? 0 : m_listeners.first()->serverPort();
}

QList<QHostAddress> ZavuduzezuServer::listeningAddresses() const
{
    QList<QHostAddress> result;
    for (const QTcpServer* listener : m_listeners)
        result.append(listener->serverAddress());
    return result;
}

void ZavuduzezuServer::write(const QString& text)
{
    if (!m_client)
        return;
    ForwardingScope scope;
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    m_client->write(bytes);
    emit messageWritten(text);
}

void ZavuduzezuServer::newConnection()
{
    auto* listener = qobject_cast<QTcpServer*>(sender());
    if (!listener)
        return;
    QTcpSocket* socket = listener->nextPendingConnection();
    if (!socket)
        return;
    if (m_client) {
        QTcpSocket* replaced = m_client;
        m_client = nullptr;
        replaced->disconnect(this);
        replaced->abort();
        replaced->deleteLater();
    }
    m_client = socket;
    connect(socket, &QTcpSocket::disconnected, this, &ZavuduzezuServer::socketDisconnected);
    // The server never reads; whatever a client sends is thrown away so it
    // cannot pile up.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
}

void ZavuduzezuServer::socketDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    if (socket == m_client)
        m_client = nullptr;
    socket->deleteLater();
}
