#include <QtTest>

#include "QZeroConf.h"
#include "QZeroConfBackoff.h"

#include <QPointer>

// QZeroConf where no DNS-SD daemon can be reached: the system bus address
// points at a socket that does not exist, so every attempt fails at once.
// Browsing with a daemon is covered by the network-namespace test.
class tst_QZeroConf : public QObject
{
    Q_OBJECT

    static QZeroConfBackoff &backoff() { return QZeroConfBackoff::forCurrentThread(); }

private slots:
    void initTestCase()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tessara-test/system_bus_socket");
        qRegisterMetaType<QZeroConfService>();
        qRegisterMetaType<QZeroConf::error_t>();
    }

    void init() { backoff().recordSuccess(); }

    void failsWithoutDaemonAndBacksOff()
    {
        QZeroConf zeroConf;
        QSignalSpy errors(&zeroConf, &QZeroConf::error);
        QSignalSpy removed(&zeroConf, &QZeroConf::serviceRemoved);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for _carillo._tcp failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for _carillo._tcp failed"));

        zeroConf.startBrowser(QStringLiteral("_carillo._tcp"), QAbstractSocket::IPv4Protocol);
        QVERIFY(zeroConf.browserExists());
        QCOMPARE(errors.count(), 0); // failures are reported from the event loop

        // The first failure retries at once, the second waits a second.
        QTRY_COMPARE(errors.count(), 2);
        QCOMPARE(errors.at(0).at(0).value<QZeroConf::error_t>(), QZeroConf::browserFailed);
        QCOMPARE(errors.at(1).at(0).value<QZeroConf::error_t>(), QZeroConf::browserFailed);
        QCOMPARE(backoff().failures(), 2);
        QVERIFY(zeroConf.nextAttemptInMs() > 0);
        QVERIFY(zeroConf.nextAttemptInMs() <= QZeroConfBackoff::FirstDelayMs);
        QVERIFY(zeroConf.browserExists()); // still browsing, waiting for the daemon

        zeroConf.stopBrowser();
        QVERIFY(!zeroConf.browserExists());
        QCOMPARE(zeroConf.nextAttemptInMs(), -1);
        QCOMPARE(removed.count(), 0);
    }

    void startWhileBrowsingIsAnError_data()
    {
        QTest::addColumn<int>("earlierFailures");
        QTest::newRow("trying now") << 0;
        QTest::newRow("waiting out the back-off") << 3;
    }

    void startWhileBrowsingIsAnError()
    {
        QFETCH(int, earlierFailures);
        for (int i = 0; i < earlierFailures; ++i)
            backoff().recordFailure(QZeroConfBackoff::now());

        QZeroConf zeroConf;
        QSignalSpy errors(&zeroConf, &QZeroConf::error);
        zeroConf.startBrowser(QStringLiteral("_carillo._tcp"));
        QCOMPARE(errors.count(), 0);
        if (earlierFailures)
            QVERIFY(zeroConf.nextAttemptInMs() > 0);

        QTest::ignoreMessage(QtWarningMsg, "QZeroConf: a browse for _carillo._tcp is already running");
        zeroConf.startBrowser(QStringLiteral("_carillo._tcp"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<QZeroConf::error_t>(), QZeroConf::browserFailed);
        QVERIFY(zeroConf.browserExists());
        zeroConf.stopBrowser();
    }

    void idleStopsAndRefusedStartsDoNothing()
    {
        QZeroConf zeroConf;
        QSignalSpy errors(&zeroConf, &QZeroConf::error);
        QSignalSpy removed(&zeroConf, &QZeroConf::serviceRemoved);

        zeroConf.stopBrowser();
        QTest::ignoreMessage(QtWarningMsg,
                             "QZeroConf: only IPv4 browsing is available; not browsing for _carillo._tcp");
        zeroConf.startBrowser(QStringLiteral("_carillo._tcp"), QAbstractSocket::IPv6Protocol);
        QVERIFY(!zeroConf.browserExists());
        QCOMPARE(zeroConf.nextAttemptInMs(), -1);
        zeroConf.stopBrowser();
        QCoreApplication::processEvents();
        QCOMPARE(errors.count(), 0);
        QCOMPARE(removed.count(), 0);
        QVERIFY(zeroConf.services().isEmpty());
    }

    void restartAfterStop()
    {
        QZeroConf zeroConf;
        QSignalSpy errors(&zeroConf, &QZeroConf::error);
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for _carillo._tcp failed"));
        zeroConf.startBrowser(QStringLiteral("_carillo._tcp"));
        zeroConf.stopBrowser();
        zeroConf.startBrowser(QStringLiteral("_carillo._tcp"));
        QVERIFY(zeroConf.browserExists());
        // The first browse's queued failure is dropped with it; the second
        // fails, retries at once, fails again and then waits.
        QTRY_COMPARE(errors.count(), 2);
        QCOMPARE(backoff().failures(), 2);
        QVERIFY(zeroConf.nextAttemptInMs() > 0);
        zeroConf.stopBrowser();
    }

    void deletedWithWorkPending_data()
    {
        QTest::addColumn<int>("errorsFirst");
        QTest::newRow("failure still queued") << 0;
        QTest::newRow("retry timer running") << 2;
    }

    void deletedWithWorkPending()
    {
        QFETCH(int, errorsFirst);
        QPointer<QZeroConf> zeroConf = new QZeroConf;
        QSignalSpy errors(zeroConf.data(), &QZeroConf::error);
        for (int i = 0; i < errorsFirst; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for"));
        zeroConf->startBrowser(QStringLiteral("_carillo._tcp"));
        if (errorsFirst)
            QTRY_COMPARE(errors.count(), errorsFirst);
        delete zeroConf;
        // A queued failure must not reach the dead object: one queued after
        // it marks its delivery.
        bool marked = false;
        QMetaObject::invokeMethod(this, [&marked] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(marked);
        QCOMPARE(errors.count(), errorsFirst);
    }

    // The owner of the browser answers every error by stopping, deleting and
    // replacing it, from inside the error signal: the replacement does not
    // skip the back-off, so the attempts stay on the schedule.
    void replacedOnEveryErrorKeepsTheBackoff()
    {
        int errors = 0;
        QZeroConf *current = nullptr;
        std::function<void()> replace;
        const auto make = [&] {
            current = new QZeroConf;
            QObject::connect(current, &QZeroConf::error, current, [&] {
                ++errors;
                replace();
            });
            current->startBrowser(QStringLiteral("_carillo._tcp"));
        };
        replace = [&] {
            current->stopBrowser();
            delete current;
            make();
        };
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for"));
        make();
        QTRY_COMPARE_WITH_TIMEOUT(errors, 3, 10000);
        QCOMPARE(backoff().failures(), 3);
        // The third failure set a two-second wait that the fresh object keeps.
        QVERIFY(current->nextAttemptInMs() > QZeroConfBackoff::FirstDelayMs);
        QCOMPARE(errors, 3);
        current->stopBrowser();
        delete current;
    }
};

QTEST_GUILESS_MAIN(tst_QZeroConf)
#include "tst_qzeroconf.moc"
