#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class QTcpServer;
class QTcpSocket;

// The developer's log server: once its message handler is installed, every
// Qt message of every thread is streamed to one TCP client as its UTF-8 text
// and a line feed. It listens on the loopback addresses only, so the stream
// never leaves the machine. A new client replaces (and closes) the previous
// one; nothing is kept while no client is connected; the client is never
// read from.
class ZavuduzezuServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 43354;

    // The server the message handler forwards to: created on the handler's
    // first call, living on the application's thread until the process ends.
    static ZavuduzezuServer* singleton();
    // Port of the singleton, for tests that must not collide (0 picks a free
    // one). Only effective before the singleton exists.
    static void setSingletonPort(quint16 port);

    // Forwards the message text, whatever its type and context, to the
    // singleton by a queued call. A message raised on a thread that is
    // already forwarding one (by Qt's socket code, say) goes to standard
    // error instead, so forwarding never feeds itself.
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    // Listens at once on 127.0.0.1 and, where available, ::1.
    explicit ZavuduzezuServer(quint16 port = defaultPort, QObject* parent = nullptr);
    ~ZavuduzezuServer() override;

    bool isListening() const;
    // The port actually bound (useful with port 0); 0 when not listening.
    quint16 serverPort() const;
    QList<QHostAddress> listeningAddresses() const;
    bool hasClient() const { return !m_client.isNull(); }

signals:
    // A text was handed to the client; emitted while forwarding, so anything
    // a receiver logs is not forwarded again.
    void messageWritten(const QString& text);

public slots:
    void write(const QString& text);
    void newConnection();
    void socketDisconnected();

private:
    ZavuduzezuServer(quint16 port, QObject* parent, bool listenNow);
    void listenOn(quint16 port);

    QList<QTcpServer*> m_listeners;
    QPointer<QTcpSocket> m_client;
};
