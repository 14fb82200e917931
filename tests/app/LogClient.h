#pragma once

#include "TestTimeout.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>
#include <QTest>

// A log server client for tests: connects over loopback and collects the
// lines the server sends.
class LogClient
{
public:
    bool connectTo(const QHostAddress& address, quint16 port)
    {
        socket.connectToHost(address, port);
        return socket.waitForConnected(5000);
    }

    // Waits until count whole lines have arrived (or the wait bound passed).
    QList<QByteArray> lines(int count)
    {
        // The caller checks what arrived.
        static_cast<void>(QTest::qWaitFor([&] {
            buffer += socket.readAll();
            return buffer.count('\n') >= count;
        }, TestTimeout::bound()));
        QList<QByteArray> result;
        for (int i = 0; i < count && buffer.contains('\n'); ++i) {
            const int end = buffer.indexOf('\n');
            result.append(buffer.left(end));
            buffer.remove(0, end + 1);
        }
        return result;
    }

    // Everything logged so far that reached this client: a marker logged
    // now arrives after all of it (the marker line is dropped). A client the
    // server has closed gets nothing more: what it holds is all.
    QByteArray drain()
    {
        if (socket.state() != QAbstractSocket::ConnectedState) {
            QByteArray all = buffer + socket.readAll();
            buffer.clear();
            return all;
        }
        static int serial = 0;
        const QByteArray marker = "drain marker " + QByteArray::number(++serial) + '\n';
        qDebug("%s", marker.trimmed().constData());
        static_cast<void>(QTest::qWaitFor([&] {
            buffer += socket.readAll();
            return buffer.contains(marker);
        }, TestTimeout::bound()));
        const int at = buffer.indexOf(marker);
        QByteArray all = at < 0 ? buffer : buffer.left(at);
        buffer.clear();
        return all;
    }

    QTcpSocket socket;
    QByteArray buffer;
};

// Local addresses with a TCP socket listening on port, from the kernel's
// tables ("0100007F" is 127.0.0.1, "00000000000000000000000001000000" is ::1).
inline QList<QByteArray> kernelListeningAddresses(quint16 port)
{
    QList<QByteArray> result;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // header
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() < 4 || fields.at(3) != "0A") // 0A: listening
                continue;
            const QList<QByteArray> local = fields.at(1).split(':');
            if (local.size() == 2 && local.at(1).toUShort(nullptr, 16) == port)
                result.append(local.at(0));
        }
    }
    return result;
}
