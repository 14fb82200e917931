/*
 * Starts the log server through its starter, checks that it listens on loopback addresses, and
 * sends one qDebug line through it to a connected client. The second test then asks the kernel
 * which addresses hold the port. That test starts nothing itself, so it relies on the first having
 * run and on the port still being open after stop().
 */
#include "LogClient.h"
#include "ZavuduzezuServer.h"
#include "ZavuduzezuStarter.h"

#include <QtTest>

// The log server on its real port. Holds the "logport" resource lock so no
// two test processes bind it at once.
class TestLogPort : public QObject
{
    Q_OBJECT

private slots:
    void streamsOnTheWellKnownPort()
    {
        ZavuduzezuStarter starter;
        starter.start();
        ZavuduzezuServer* server = ZavuduzezuServer::singleton();
        QVERIFY2(server->isListening(), "port 43354 is taken by another program");
        QCOMPARE(server->serverPort(), quint16(43354));
        for (const QHostAddress& address : server->listeningAddresses())
            QVERIFY(address.isLoopback());

        LogClient client;
        QVERIFY(client.connectTo(QHostAddress::LocalHost, 43354));
        QTRY_VERIFY(server->hasClient());
        qDebug("hello %s", "log");
        QCOMPARE(client.lines(1), QList<QByteArray>{"hello log"});
        starter.stop();
    }

    void listensOnLoopbackOnly()
    {
        const QList<QByteArray> kernel = kernelListeningAddresses(43354);
        QVERIFY(!kernel.isEmpty());
        for (const QByteArray& address : kernel)
            QVERIFY2(address == "0100007F" || address == "00000000000000000000000001000000", address.constData());
    }
};

QTEST_GUILESS_MAIN(TestLogPort)
#include "net_logport.moc"
