#include "PlatformDelegateCpp.h"
#include "TestTimeout.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// Counts every PrepareForSleep on the system bus, whoever sends it. The
// connection hands a signal to all its receivers at once, so once the
// witness has one, any other receiver has had its chance at it too.
class SleepWitness : public QObject
{
    Q_OBJECT

public:
    int seen = 0;
    bool listen()
    {
        return QDBusConnection::systemBus().connect(QString(), "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                                    "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    }

    // Sends the signal until the witness has one: its match rule reaches
    // the bus after listen() returns, so a first signal can pass it by.
    // Whatever was sent before then has reached the bus's other clients.
    bool sendUntilSeen(const QDBusConnection& from, const QDBusMessage& signal)
    {
        return QTest::qWaitFor([&] {
            if (seen == 0)
                from.send(signal);
            return seen > 0;
        }, TestTimeout::bound());
    }

public slots:
    void prepareForSleep(bool) { ++seen; }
};

// Drives the delegate through a private message bus standing in for the
// system bus, with a fake logind on it.
class TestPlatformDelegate : public QObject
{
    Q_OBJECT

private:
    QProcess m_bus;
    QString m_address;

    static QDBusMessage prepareForSleep(bool sleeping)
    {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                                         "PrepareForSleep");
        signal << sleeping;
        return signal;
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        m_bus.start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        QVERIFY(m_bus.waitForStarted(5000));
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        // Must be set before the first use of the system bus in this process.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    }

    void cleanupTestCase()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }

    void sleepAndWakeFromLogind()
    {
        // logind owns its name before any program subscribes, as on a real
        // system; subscribing first races the name-owner notice.
        QDBusConnection logind = QDBusConnection::connectToBus(m_address, "fake-logind");
        QVERIFY(logind.isConnected());
        QVERIFY(logind.registerService("org.freedesktop.login1"));

        PlatformDelegateCpp delegate;
        QVERIFY(delegate.registerForNotifications());
        QVERIFY(delegate.registerForNotifications()); // once only
        QSignalSpy sleep(&delegate, &PlatformDelegateCpp::applicationWillSleep);
        QSignalSpy wake(&delegate, &PlatformDelegateCpp::applicationWillWake);

        QTest::ignoreMessage(QtDebugMsg, "* Received sleep notification");
        QVERIFY(logind.send(prepareForSleep(true)));
        QTRY_COMPARE(sleep.count(), 1);
        QTest::ignoreMessage(QtDebugMsg, "* Received wake notification");
        QVERIFY(logind.send(prepareForSleep(false)));
        QTRY_COMPARE(wake.count(), 1);
        QCOMPARE(sleep.count(), 1);

        delegate.unregisterFromNotifications();
        QVERIFY(!delegate.isRegistered());
        SleepWitness witness;
        QVERIFY(witness.listen());
        QVERIFY(witness.sendUntilSeen(logind, prepareForSleep(true)));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sleep.count(), 1);
        QDBusConnection::disconnectFromBus("fake-logind");
    }

    void otherSendersAreIgnored()
    {
        QDBusConnection logind = QDBusConnection::connectToBus(m_address, "fake-logind-2");
        QVERIFY(logind.registerService("org.freedesktop.login1"));
        PlatformDelegateCpp delegate;
        QVERIFY(delegate.registerForNotifications());
        QSignalSpy sleep(&delegate, &PlatformDelegateCpp::applicationWillSleep);
        QDBusConnection impostor = QDBusConnection::connectToBus(m_address, "impostor");
        QVERIFY(impostor.isConnected());

        SleepWitness witness;
        QVERIFY(witness.listen());
        QVERIFY(witness.sendUntilSeen(impostor, prepareForSleep(true)));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sleep.count(), 0);

        QTest::ignoreMessage(QtDebugMsg, "* Received sleep notification");
        QVERIFY(logind.send(prepareForSleep(true)));
        QTRY_COMPARE(sleep.count(), 1);
        QDBusConnection::disconnectFromBus("impostor");
        QDBusConnection::disconnectFromBus("fake-logind-2");
    }
};

QTEST_GUILESS_MAIN(TestPlatformDelegate)
#include "dbus_platformdelegate.moc"
