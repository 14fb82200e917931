/*
 * Checks that Qt log messages reach a TCP client of the log server as plain UTF-8 lines. The
 * server is a singleton started once for all tests, so each test that reads messages attaches a
 * new LogClient, which takes the place of the one before. Server and client live in the same
 * thread: the event loop has to run for the server to accept, notice a disconnect or close a
 * connection, hence the waiting helpers.
 */
#include "LogClient.h"
#include "ZavuduzezuServer.h"
#include "ZavuduzezuStarter.h"

#include <QThread>
#include <QtTest>

// Runs against a server on a free port, so it can run beside any other test.
class TestZavuduzezuServer : public QObject
{
    Q_OBJECT

private:
    // Runs from initTestCase() to cleanupTestCase(); a test that stops it has to start it again
    // for the tests after it.
    ZavuduzezuStarter m_starter;
    ZavuduzezuServer* server() { return ZavuduzezuServer::singleton(); }

    // A client that the server has taken as its receiver.
    bool attach(LogClient& client)
    {
        // A completed connect does not yet mean that the server has accepted the client, and
        // messages sent before that are lost.
        if (!client.connectTo(QHostAddress::LocalHost, server()->serverPort()))
            return false;
        // The server is ready when a marker message reaches this client.
        const bool ready = QTest::qWaitFor([&] {
            // Logged again on each poll, because earlier markers may have gone out before the
            // client was taken.
            qDebug("marker");
            // Collected across polls, since a line can arrive in pieces.
            client.buffer += client.socket.readAll();
            return client.buffer.contains("marker\n");
        }, TestTimeout::bound());
        if (!ready)
            return false;
        // Several markers may have been sent; the leftovers must not show up in the lines a test
        // compares.
        client.drain();
        return true;
    }

private slots:
    void initTestCase()
    {
        // Port 0 lets the system choose a free port. It has to be set before the start, and
        // serverPort() then tells the real number.
        ZavuduzezuServer::setSingletonPort(0);
        m_starter.start();
        QVERIFY(server()->isListening());
        QVERIFY(server()->serverPort() != 0);
    }
    void cleanupTestCase() { m_starter.stop(); }

    void listensOnLoopbackOnly()
    {
        const QList<QHostAddress> addresses = server()->listeningAddresses();
        QVERIFY(!addresses.isEmpty());
        for (const QHostAddress& address : addresses)
            QVERIFY2(address.isLoopback(), qPrintable(address.toString()));

        const QList<QByteArray> kernel = kernelListeningAddresses(server()->serverPort());
        QVERIFY(!kernel.isEmpty());
        for (const QByteArray& address : kernel)
            QVERIFY2(address == "0100007F" || address == "00000000000000000000000001000000", address.constData());
    }

    void messagesBeforeConnectingAreLost()
    {
        qDebug("before anyone listens");
        LogClient client;
        QVERIFY(attach(client));
        qDebug("after");
        QCOMPARE(client.lines(1), QList<QByteArray>{"after"});
        QVERIFY(!client.drain().contains("before"));
    }

    void textArrivesAsUtf8Lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QString("plain text");
        QTest::newRow("non-ascii") << QString::fromUtf8("Grüße • ✓ 日本");
        // An empty message still arrives as a line of its own.
        QTest::newRow("empty") << QString();
    }
    void textArrivesAsUtf8Lines()
    {
        QFETCH(QString, text);
        LogClient client;
        QVERIFY(attach(client));
        // Passed as an argument so that a percent sign in the text is not read as a format.
        qWarning("%s", qUtf8Printable(text));
        QCOMPARE(client.lines(1), QList<QByteArray>{text.toUtf8()});
    }

    void everyTypeIsForwardedWithoutDecoration()
    {
        LogClient client;
        QVERIFY(attach(client));
        qDebug("debug %d", 1);
        qInfo("info %d", 2);
        qWarning("warning %d", 3);
        qCritical("critical %d", 4);
        QCOMPARE(client.lines(4), (QList<QByteArray>{"debug 1", "info 2", "warning 3", "critical 4"}));
    }

    void messagesFromAnotherThreadArriveInOrder()
    {
        LogClient client;
        QVERIFY(attach(client));
        QThread* worker = QThread::create([] {
            for (int i = 0; i < 50; ++i)
                qDebug("comms %d", i);
        });
        worker->start();
        // No event loop runs here during the wait, so the messages have to be kept, in order,
        // until lines() reads them.
        QVERIFY(worker->wait(5000));
        delete worker;
        QList<QByteArray> expected;
        for (int i = 0; i < 50; ++i)
            expected.append(QByteArray("comms ") + QByteArray::number(i));
        QCOMPARE(client.lines(50), expected);
    }

    void newClientReplacesAndClosesOld()
    {
        LogClient first;
        QVERIFY(attach(first));
        LogClient second;
        QVERIFY(attach(second));
        // The server closes the replaced connection.
        QTRY_COMPARE(first.socket.state(), QAbstractSocket::UnconnectedState);
        // Removes markers that reached the first client while the second was still waiting to be
        // accepted.
        first.drain();
        qDebug("only for the second");
        QCOMPARE(second.lines(1), QList<QByteArray>{"only for the second"});
        QVERIFY(!first.drain().contains("second"));
        QVERIFY(server()->hasClient());
    }

    void clientGoneMeansNoClient()
    {
        {
            LogClient client;
            QVERIFY(attach(client));
            client.socket.disconnectFromHost();
        }
        // The server learns of the disconnect through the event loop, so the state is polled.
        QTRY_VERIFY(!server()->hasClient());
        qDebug("into the void"); // dropped, nothing kept
        LogClient later;
        QVERIFY(attach(later));
        QVERIFY(!later.drain().contains("void"));
    }

    void stopAndStartAgain()
    {
        LogClient client;
        QVERIFY(attach(client));
        // Stopping ends the forwarding but not the connection: the same client gets the starter's
        // own message and the next one after the restart.
        m_starter.stop();
        qDebug("to standard error only");
        m_starter.start();
        qDebug("forwarded again");
        QCOMPARE(client.lines(2), (QList<QByteArray>{"Starting...", "forwarded again"}));
    }

    void messagesRaisedWhileForwardingAreNotForwarded()
    {
        LogClient client;
        QVERIFY(attach(client));
        int inner = 0;
        // Logs from inside the forwarding of a message. The handler reacts to "outer" alone, so
        // its own warning cannot set it off again.
        auto connection = connect(server(), &ZavuduzezuServer::messageWritten, this, [&inner](const QString& text) {
            if (text == QLatin1String("outer")) {
                ++inner;
                qWarning("raised while forwarding");
            }
        });
        qDebug("outer");
        qDebug("next");
        QCOMPARE(client.lines(2), (QList<QByteArray>{"outer", "next"}));
        // The lambda refers to a local variable, so the connection must not outlive this function.
        disconnect(connection);
        // Proves that the warning was really raised; otherwise its absence would mean nothing.
        QCOMPARE(inner, 1);
        QVERIFY(!client.drain().contains("raised"));
    }

    void clientInputIsIgnored()
    {
        LogClient client;
        QVERIFY(attach(client));
        // 64 KiB of unasked input must not disturb the stream towards the client.
        client.socket.write(QByteArray(64 * 1024, 'x'));
        QVERIFY(client.socket.waitForBytesWritten(5000));
        qDebug("still streaming");
        QCOMPARE(client.lines(1), QList<QByteArray>{"still streaming"});
    }
};

QTEST_GUILESS_MAIN(TestZavuduzezuServer)
#include "tst_zavuduzezuserver.moc"
