#pragma once

// The far end of one connection for the connection engine's tests and its
// benchmark: a QTcpServer on 127.0.0.1 that records every frame the
// connection writes and lets the test send any frame back, byte-exact.
// Optionally it answers the opening handshake and parameter SETs itself.
//
// Thread use: one thread at a time runs the server (the test thread, or a
// thread of its own in the benchmark); the recorded frames and counters are
// guarded and may be read from any thread.

#include "CarilloFrame.h"
#include "carillo_codec.h"
#include "carillo_vocabulary.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>

#include <functional>

class ConnectionTestPeer
{
public:
    struct Frame {
        quint8 sequence = 0;
        quint8 flags = 0;
        quint8 id = 0;
        QVector<quint32> words;
        bool damaged = false;
        qint64 receivedNs = 0;  // on the peer's clock

        quint32 word(int i) const { return i < words.size() ? words[i] : 0xDEADBEEFu; }
        bool isReply() const { return flags & CARILLO_FLAG_REPLY; }
    };

    ConnectionTestPeer()
    {
        clock.start();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { accept(); });
    }

    ~ConnectionTestPeer()
    {
        CARILLO_FIFO_free(&fifo);
    }

    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }

    // Answer PING and CONNECT requests and ACK SET APP PARAMETER and SET APP
    // STRING requests without the test's help.
    void setAutoAnswer(bool on)
    {
        QMutexLocker l(&lock);
        autoAnswer = on;
    }

    // Called for each frame as it arrives (on the peer's thread).
    void setObserver(std::function<void(const Frame&)> observer) { frameObserver = std::move(observer); }

    QTcpSocket* socket() const { return current.data(); }
    int connections() const
    {
        QMutexLocker l(&lock);
        return connectionCount;
    }
    quint64 receivedBytes() const
    {
        QMutexLocker l(&lock);
        return received;
    }
    quint64 sentBytes() const
    {
        QMutexLocker l(&lock);
        return sent;
    }
    qint64 nowNs() const { return clock.nsecsElapsed(); }

    // The frames recorded since the last take, oldest first.
    QList<Frame> take()
    {
        QMutexLocker l(&lock);
        QList<Frame> f = frames;
        frames.clear();
        return f;
    }

    void send(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& words = {})
    {
        sendRaw(CarilloFrame::encode(id, flags, sequence, words));
    }
    // A device message (flags as given, the peer's own sequence).
    void sendMessage(quint8 id, const QVector<quint32>& words = {}, quint8 flags = 0)
    {
        send(id, flags, nextSequence++, words);
        if (nextSequence == 0)
            nextSequence = 1;
    }
    void ack(const Frame& f, const QVector<quint32>& words = {})
    {
        send(f.id, CARILLO_FLAG_REPLY, f.sequence, words);
    }
    void nack(const Frame& f, quint32 code)
    {
        send(f.id, CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK, f.sequence, { code });
    }
    void sendRaw(const QByteArray& bytes)
    {
        if (!current)
            return;
        current->write(bytes);
        current->flush();
        QMutexLocker l(&lock);
        sent += quint64(bytes.size());
    }
    void close()
    {
        if (current)
            current->disconnectFromHost();
    }

    // A frame with a damaged payload checksum (the header stays valid).
    static QByteArray damaged(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& words)
    {
        QByteArray bytes = CarilloFrame::encode(id, flags, sequence, words);
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
        return bytes;
    }

private:
    void accept()
    {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            if (current) {
                current->disconnect(&server);
                current->deleteLater();
            }
            current = s;
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            CARILLO_FIFO_free(&fifo);
            CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE);
            {
                QMutexLocker l(&lock);
                ++connectionCount;
                received = 0;
                sent = 0;
                frames.clear();
            }
            nextSequence = 1;
            QObject::connect(s, &QTcpSocket::readyRead, &server, [this, s] { readFrom(s); });
        }
    }

    void readFrom(QTcpSocket* s)
    {
        if (s != current)
            return;
        const QByteArray bytes = s->readAll();
        const qint64 at = clock.nsecsElapsed();
        {
            QMutexLocker l(&lock);
            received += quint64(bytes.size());
        }
        CARILLO_FIFO_enqueue_bytes(&fifo, bytes.constData(), unsigned(bytes.size()));
        carillo_parse_error error {};
        for (;;) {
            if (CARILLO_FIFO_parse(&fifo, &error) == 0) {
                if (error.code == 0)
                    break;
                Frame f;
                f.sequence = error.sequence;
                f.flags = error.flags;
                f.id = error.id;
                f.damaged = true;
                f.receivedNs = at;
                record(f);
                continue;
            }
            carillo_message* m = nullptr;
            if (!CARILLO_MSG_copy(&fifo, &m))
                continue;
            Frame f;
            f.sequence = m->sequence;
            f.flags = m->flags;
            f.id = m->id;
            for (unsigned i = 0; i < m->length; ++i)
                f.words.append(m->payload[i]);
            f.receivedNs = at;
            CARILLO_MSG_free(m);
            record(f);
        }
    }

    void record(const Frame& f)
    {
        bool answer;
        {
            QMutexLocker l(&lock);
            frames.append(f);
            answer = autoAnswer;
        }
        if (frameObserver)
            frameObserver(f);
        if (!answer || f.isReply() || f.damaged)
            return;
        if (f.id == CARILLO_ID_PING || f.id == CARILLO_ID_SET_APP_PARAMETER || f.id == CARILLO_ID_SET_APP_STRING)
            ack(f);
        else if (f.id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && f.word(0) == CARILLO_SE_CONNECT)
            ack(f, { CARILLO_SE_CONNECT });
    }

    QTcpServer server;
    QPointer<QTcpSocket> current;
    carillo_fifo fifo {};
    QElapsedTimer clock;
    mutable QMutex lock;
    QList<Frame> frames;
    quint64 received = 0;
    quint64 sent = 0;
    int connectionCount = 0;
    bool autoAnswer = false;
    quint8 nextSequence = 1;
    std::function<void(const Frame&)> frameObserver;
};
