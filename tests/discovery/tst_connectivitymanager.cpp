/*
 * Tests how ConnectivityManager browses for services as views come and go, devices fail and
 * firmware is updated. The manager gets its browser from a static factory, which the test class
 * points at a scripted one. Announcements go from that browser's signals into the manager, which
 * caches and filters them and passes on what fits the current view, and signal spies count the
 * outcome. The browser's own start and stop counters show what the manager did to it. The factory
 * has to be in place before a manager first starts to browse, and the list of browsers made is
 * emptied before each test.
 */
#include <QtTest>

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ConnectivityManager.h"
#include "QZeroConf.h"

#include <QPointer>

#include <atomic>
#include <thread>

namespace {

// A browser whose services the test announces; stopping it reports every
// known service as removed, as the real one does.
class ScriptedBrowser : public QZeroConf
{
public:
    // A second start without a stop between is answered with an error and does not count. A
    // manager that restarts must therefore stop first, or it sees browserFailed and starts stays
    // where it was.
    void startBrowser(const QString& type, QAbstractSocket::NetworkLayerProtocol protocol) override
    {
        if (running) {
            emit error(browserFailed);
            return;
        }
        lastType = type;
        lastProtocol = protocol;
        running = true;
        ++starts;
    }
    void stopBrowser() override
    {
        running = false;
        ++stops;
        // The list is copied and cleared before the first signal goes out, so a slot that calls
        // back into this browser finds it already stopped and empty, and the loop runs over a list
        // nobody else changes.
        const QList<QZeroConfService> gone = known;
        known.clear();
        for (const QZeroConfService& service : gone)
            emit serviceRemoved(service);
    }
    bool browserExists() const override { return running; }

    // Appends without looking for an equal entry, so announcing one name twice emits serviceAdded
    // twice. Duplicates are left for the manager to handle.
    void announce(const QString& name, const QString& ip = QStringLiteral("127.0.0.1"))
    {
        const QZeroConfService service = make(name, ip);
        known.append(service);
        emit serviceAdded(service);
    }
    void withdraw(const QString& name)
    {
        const QZeroConfService service = make(name, QStringLiteral("127.0.0.1"));
        known.removeAll(service);
        emit serviceRemoved(service);
    }
    static QZeroConfService make(const QString& name, const QString& ip)
    {
        return QZeroConfService(name, QStringLiteral("_carillo._tcp"), QStringLiteral("local"),
                                QStringLiteral("host.local"), QHostAddress(ip), 50001);
    }

    bool running = false;
    int starts = 0;
    int stops = 0;
    QString lastType;
    QAbstractSocket::NetworkLayerProtocol lastProtocol = QAbstractSocket::UnknownNetworkLayerProtocol;
    QList<QZeroConfService> known;
};

QString bullet(const char* model, const char* rest)
{
    return QString::fromLatin1(model) + QChar(0x2022) + QString::fromLatin1(rest);
}

} // namespace

class tst_ConnectivityManager : public QObject
{
    Q_OBJECT

    QList<QPointer<ScriptedBrowser>> browsers;

    // The browser made last, which is the current one after a rebuild. It is null before the
    // manager has asked for one and also once that browser is deleted.
    ScriptedBrowser* browser() const { return browsers.isEmpty() ? nullptr : browsers.last().data(); }

private slots:
    void initTestCase()
    {
        // The factory is static, so setting it once serves the managers of all tests here. Each
        // call records the new browser, which lets a test count how many were made.
        ConnectivityManager::browserFactory = [this] {
            auto* made = new ScriptedBrowser;
            browsers.append(made);
            return made;
        };
    }

    // Without this, browsers from an earlier test would count in browsers.size(), and browser()
    // could return an old entry before the new manager makes its own.
    void init() { browsers.clear(); }

    void mixersViewStartsAndStopsBrowsing()
    {
        ConnectivityManager manager;
        QSignalSpy cleared(&manager, &ConnectivityManager::clearDetectedMixers);
        QSignalSpy removed(&manager, &ConnectivityManager::removeDetectedMixerFromRecord);
        // The browser is made on demand: constructing the manager does not call the factory.
        QVERIFY(!manager.getBrowser());

        manager.mixersViewWillAppear();
        QVERIFY(browser());
        QCOMPARE(browser()->starts, 1);
        QCOMPARE(browser()->lastType, QStringLiteral("_carillo._tcp"));
        QCOMPARE(browser()->lastProtocol, QAbstractSocket::IPv4Protocol);
        QVERIFY(manager.isBrowsing());

        // Shown again while browsing: stop, then start.
        manager.mixersViewWillAppear();
        QCOMPARE(browser()->stops, 1);
        QCOMPARE(browser()->starts, 2);

        browser()->announce(bullet("Hollins", "Stage"));
        manager.mixersViewWillDisappear();
        QVERIFY(!manager.isBrowsing());
        QVERIFY(!browser()->running);
        // Leaving the view clears the mixers with one signal. The scripted browser did emit
        // serviceRemoved for the Hollins service while stopping, yet the manager passes none of it
        // on and still empties its cache.
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(removed.count(), 0); // a stop tells the managers nothing
        QCOMPARE(manager.recordCount(), 0);
        QCOMPARE(manager.getViewMode(), 0);
    }

    // Moving straight from the mixers view to the controllers view ends browsing without clearing
    // the detected mixers. The late disappear call of the mixers view arrives in mode 2 and must
    // not reset it. Only the controllers view's own disappear call brings the mode back to 0.
    void controllersViewStopsBrowsing()
    {
        ConnectivityManager manager;
        QSignalSpy cleared(&manager, &ConnectivityManager::clearDetectedMixers);
        manager.mixersViewWillAppear();
        manager.controllersViewWillAppear();
        QVERIFY(!manager.isBrowsing());
        QCOMPARE(manager.getViewMode(), 2);
        manager.mixersViewWillDisappear(); // not its own mode: ignored
        manager.controllersViewWillDisappear();
        QVERIFY(!manager.isBrowsing());
        QCOMPARE(manager.getViewMode(), 0);
        QCOMPARE(cleared.count(), 0);
    }

    // The views set the mode on the GUI thread while the communications
    // thread reads it for every service it reports. Under scripts/tsan.sh
    // this shows an unsynchronised mode.
    void viewModeReadAcrossThreads()
    {
        ConnectivityManager manager;
        // The escape takes exactly four hex digits, so the name is SKERRY_A, the bullet and then
        // 1A2B3C.
        const QZeroConfService speaker = ScriptedBrowser::make(QStringLiteral("SKERRY_A\u20221A2B3C"),
                                                               QStringLiteral("127.0.0.1"));
        std::atomic<bool> done { false };
        // Atomic because the direct connection runs the lambda on whichever thread emits, here the
        // comms thread.
        std::atomic<int> reported { 0 };
        QObject::connect(&manager, &ConnectivityManager::updateDetectedSpeakerFromRecord, &manager,
                         [&reported](BonjourRecord) { ++reported; }, Qt::DirectConnection);
        std::atomic<int> calls { 0 };
        std::thread comms([&] {
            // The second condition guarantees at least one call even if the main thread finishes
            // its 500 rounds before this thread gets going.
            while (!done || calls == 0) {
                // A direct invocation runs the slot on this thread rather than queuing it to the
                // manager's, which is what makes the two threads meet on the mode.
                if (QMetaObject::invokeMethod(&manager, "serviceUpdated", Qt::DirectConnection,
                                              Q_ARG(QZeroConfService, speaker)))
                    ++calls;
            }
        });
        for (int i = 0; i < 500; ++i) {
            manager.controllersViewWillAppear();
            manager.controllersViewWillDisappear();
        }
        done = true;
        // The thread uses locals of this function by reference, so it must end before they do.
        // Joining also makes the final counts stable.
        comms.join();
        QVERIFY(calls > 0);
        QCOMPARE(manager.getViewMode(), 0);
        // The main thread switches only between modes 2 and 0, and neither is the speakers view,
        // so no speaker report may come out.
        QCOMPARE(reported.load(), 0);
    }

    // The mixer column says whether the name must reach the mixer signals. A row with false is
    // still cached, which the test checks through recordCount().
    void servicesFilteredByBrandAndModel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mixer");
        QTest::newRow("Hollins") << bullet("Hollins", "Stage") << true;
        QTest::newRow("Garrow") << bullet("Garrow", "FOH") << true;
        QTest::newRow("Elstow") << bullet("Elstow", "A") << false;
        QTest::newRow("Fenwick") << bullet("Fenwick", "B") << false;
        QTest::newRow("Calder") << bullet("Calder", "C") << false;
        QTest::newRow("updater") << QStringLiteral("Ardwick_firmware_updater") << false;
        QTest::newRow("unknown") << QStringLiteral("Printer") << false;
        QTest::newRow("speaker outside its view") << bullet("SKERRY_A", "Box") << false;
    }

    // Follows one service through added, updated and removed while the mixers view is shown. Each
    // step must give one mixer signal for a matching name and none for another, and no row may
    // report a speaker.
    void servicesFilteredByBrandAndModel()
    {
        QFETCH(QString, name);
        QFETCH(bool, mixer);
        ConnectivityManager manager;
        QSignalSpy added(&manager, &ConnectivityManager::addDetectedMixerFromRecord);
        QSignalSpy removed(&manager, &ConnectivityManager::removeDetectedMixerFromRecord);
        QSignalSpy updated(&manager, &ConnectivityManager::updateDetectedMixerFromRecord);
        QSignalSpy speakers(&manager, &ConnectivityManager::addDetectedSpeakerFromRecord);
        manager.mixersViewWillAppear();

        browser()->announce(name, QStringLiteral("127.0.0.7"));
        QCOMPARE(added.count(), mixer ? 1 : 0);
        QCOMPARE(manager.recordCount(), 1); // the cache holds every service
        if (mixer) {
            const BonjourRecord record = added.at(0).at(0).value<BonjourRecord>();
            QCOMPARE(record.name, name);
            QCOMPARE(record.address, QHostAddress(QStringLiteral("127.0.0.7")));
            QCOMPARE(record.port, quint16(50001));
        }
        // Emitted directly on the browser, with a new address under the same name, so the manager
        // takes it as a change to a service it already holds.
        emit browser()->serviceUpdated(ScriptedBrowser::make(name, QStringLiteral("127.0.0.8")));
        QCOMPARE(updated.count(), mixer ? 1 : 0);

        browser()->withdraw(name);
        QCOMPARE(removed.count(), mixer ? 1 : 0);
        QCOMPARE(manager.recordCount(), 0);
        QCOMPARE(speakers.count(), 0);
    }

    // A repeated announcement is passed on again, giving two added signals, but replaces rather
    // than adds a record. One withdrawal therefore removes it completely, and the second finds
    // nothing and stays silent, leaving the count at 1.
    void repeatedReportKeepsOneRecord()
    {
        ConnectivityManager manager;
        QSignalSpy added(&manager, &ConnectivityManager::addDetectedMixerFromRecord);
        QSignalSpy removed(&manager, &ConnectivityManager::removeDetectedMixerFromRecord);
        manager.mixersViewWillAppear();
        browser()->announce(bullet("Hollins", "Stage"));
        browser()->announce(bullet("Hollins", "Stage"));
        QCOMPARE(added.count(), 2);
        QCOMPARE(manager.recordCount(), 1);

        browser()->withdraw(QStringLiteral("Unknown"));
        QCOMPARE(removed.count(), 0);
        browser()->withdraw(bullet("Hollins", "Stage"));
        browser()->withdraw(bullet("Hollins", "Stage"));
        QCOMPARE(removed.count(), 1);
    }

    void speakersReportedOnlyInSpeakersView()
    {
        ConnectivityManager manager;
        QSignalSpy speakers(&manager, &ConnectivityManager::addDetectedSpeakerFromRecord);
        QSignalSpy speaking(&manager, &ConnectivityManager::start_speaking);
        manager.speakersViewWillAppear();
        QCOMPARE(speaking.count(), 1);
        // The same name gives no speaker signal in the mixers view, as the filter test shows, so
        // the view decides here.
        browser()->announce(bullet("SKERRY_A", "Box"));
        QCOMPARE(speakers.count(), 1);
    }

    void browserErrorRebuildsBrowser()
    {
        ConnectivityManager manager;
        manager.mixersViewWillAppear();
        // Held separately because browser() returns the replacement as soon as the manager has
        // made it.
        QPointer<ScriptedBrowser> first = browser();
        emit first->error(QZeroConf::browserFailed);
        // Checked straight after the emit, with no turn of the event loop, so the old browser must
        // already be gone by then.
        QVERIFY(first.isNull());
        QCOMPARE(browsers.size(), 2);
        QVERIFY(browser()->running);
        QVERIFY(manager.isBrowsing());
    }

    void failureRestartsBrowsing_data()
    {
        QTest::addColumn<bool>("browsingBefore");
        QTest::addColumn<uint>("delayMs");
        QTest::addColumn<bool>("restartedAtOnce");
        QTest::addColumn<QString>("log");
        QTest::newRow("browsing, no delay") << true << 0u << true << QString();
        QTest::newRow("browsing, delayed") << true << 200u << false
                                           << QStringLiteral("Delaying Bonjour browser restart (200ms)...");
        // With browsing off, a requested delay of 0 still ends in a wait of 1000 ms, and the
        // failure switches browsing on.
        QTest::newRow("browsing off") << false << 0u << false
                                      << QStringLiteral("Delaying automatic Bonjour browser restart (1000ms)...");
    }

    void failureRestartsBrowsing()
    {
        QFETCH(bool, browsingBefore);
        QFETCH(uint, delayMs);
        QFETCH(bool, restartedAtOnce);
        QFETCH(QString, log);
        ConnectivityManager manager;
        QSignalSpy removed(&manager, &ConnectivityManager::removeDetectedMixerFromRecord);
        if (browsingBefore)
            manager.mixersViewWillAppear();
        // Declared before the device that is given its address, so it is destroyed after it.
        BonjourRecord record(bullet("Hollins", "Stage"), QHostAddress::LocalHost, 50001);
        CarilloDevice connection(&record);
        // An expected message that does not arrive fails the test, so this also checks the wording
        // and the delay. It has to be registered before the call that logs.
        if (!log.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(log));

        manager.connectionFail(&connection, delayMs);
        QCOMPARE(connection.wiring().state, ConnectionState::Failed);
        QCOMPARE(removed.count(), 1);
        // isBrowsing() is true even while the restart is still pending and the browser itself is
        // not running.
        QVERIFY(manager.isBrowsing());
        QVERIFY(browser());
        QCOMPARE(browser()->running, restartedAtOnce);
        QCOMPARE(manager.isRestartPending(), !restartedAtOnce);
        // The delayed restart happens by itself.
        QTRY_VERIFY_WITH_TIMEOUT(browser()->running, 10000);
        QVERIFY(manager.isBrowsing());
    }

    // A stop has to cancel the timer too, or browsing would come back two seconds later. The event
    // loop does not run here, so the restart cannot fire before the check.
    void stopCancelsPendingRestart()
    {
        ConnectivityManager manager;
        manager.mixersViewWillAppear();
        BonjourRecord record(bullet("Hollins", "Stage"), QHostAddress::LocalHost, 50001);
        CarilloDevice connection(&record);
        QTest::ignoreMessage(QtDebugMsg, "Delaying Bonjour browser restart (2000ms)...");
        manager.connectionFail(&connection, 2000);
        QVERIFY(manager.isRestartPending());
        emit manager.stop_browsing();
        QVERIFY(!manager.isRestartPending());
        QVERIFY(!manager.isBrowsing());
    }

    // A disconnect during an update is only logged, leaving starts at 1. After endUpdating() the
    // next disconnect restarts at once. One stop and two starts in total show that the held
    // restart was not carried out later as an extra one.
    void firmwareUpdateHoldsRestarts()
    {
        ConnectivityManager manager;
        manager.mixersViewWillAppear();
        manager.beginUpdating();
        QTest::ignoreMessage(QtDebugMsg, "Delaying Bonjour browser restart due to firmware updating...");
        manager.deviceDisconnected();
        QCOMPARE(browser()->starts, 1);
        manager.endUpdating();
        manager.deviceDisconnected();
        QCOMPARE(browser()->stops, 1);
        QCOMPARE(browser()->starts, 2);
    }

    void shutDownStopsBrowsing()
    {
        ConnectivityManager manager;
        manager.mixersViewWillAppear();
        manager.shutDown();
        QVERIFY(!browser()->running);
        QVERIFY(!manager.isBrowsing());
        manager.mixersViewWillAppear(); // nothing starts after shutdown
        QVERIFY(!browser()->running);
    }
};

// Creates the application object whose event loop the delayed restart needs.
QTEST_MAIN(tst_ConnectivityManager)
#include "tst_connectivitymanager.moc"
