// Shutdown of the started program while it is connected to a (simulated)
// mixer and while the communications thread waits in a blocking call into the
// GUI thread: the event loop's result comes back, the communications thread
// ends within its bound, its connection is closed, and no object is used or
// destroyed from the wrong thread.

#include "StartupHarness.h"

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ConnectivityManager.h"
#include "ConnectivityManagerController.h"
#include "GuiThreadCall.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "QueuedCall.h"
#include "SimulatedMixer.h"

#include <QApplication>
#include <QSemaphore>

// The GUI-side object the communications thread calls into.
class GuiProbe : public QObject
{
    Q_OBJECT

public:
    QAtomicInt answered { 0 };
    QAtomicInt answeredAfterQuitting { 0 };

public slots:
    void answer() { answered.storeRelease(1); }
    void answerAfterQuitting() { answeredAfterQuitting.storeRelease(1); }
};

class TestShutdown : public QObject
{
    Q_OBJECT

public:
    explicit TestShutdown(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;
    std::unique_ptr<SimulatedMixer> m_mixer;
    OrvDevice* m_device = nullptr;

    static ConnectivityManager* manager()
    {
        return qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    }
    static int connectionCount()
    {
        int count = -1;
        ConnectivityManager* m = manager();
        queuedCall(m, [m] { return int(m->getMixerConnections().size()); }, &count);
        return count;
    }

private slots:
    void initTestCase()
    {
        SimulatedMixer::Config config;
        config.model = 12;
        m_mixer.reset(new SimulatedMixer(config));
        QVERIFY(m_mixer->start());
    }

    // Through the wiring start-up made: the mixer manager's request reaches
    // the connectivity manager on the communications thread.
    void connectToTheSimulatedMixer()
    {
        BonjourRecord record(QStringLiteral("Hollins\u2022Shutdown"), m_mixer->address(), m_mixer->port());
        m_device = OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record);
        QVERIFY(m_device);
        emit MixerManager::singleton()->connectToDetectedMixer(m_device, false, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->isOnline(), 15000);
        QVERIFY(m_mixer->isClientConnected());
        QCOMPARE(connectionCount(), 1);
    }

    void quitWhileACallIntoTheGuiThreadIsPending()
    {
        StartupHarness::Recording recording;
        StartupHarness::clearMessages();
        TessaraApplication* app = m_harness->application.get();
        GuiProbe probe;
        QAtomicInt callAfterQuitting { -1 };
        QSemaphore quitting;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &probe, [&] { quitting.release(); });

        // The communications thread asks the loop to end, waits until it has,
        // and only then calls into the GUI thread: a call made just before it
        // could see the quitting mark, so it is pending when the loop is gone.
        QMetaObject::invokeMethod(
            manager(),
            [&] {
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(42); }, Qt::QueuedConnection);
                quitting.acquire();
                QMetaObject::invokeMethod(&probe, "answer", Qt::BlockingQueuedConnection);
                // Once quitting, no blocking call is made any more.
                callAfterQuitting.storeRelease(GuiThreadCall::run(&probe, [&probe] { QMetaObject::invokeMethod(&probe, "answerAfterQuitting"); }) ? 1 : 0);
            },
            Qt::QueuedConnection);

        QCOMPARE(app->exec(), 42);
        QVERIFY(app->isQuitting());
        QVERIFY(app->releaseCommunications());

        QCOMPARE(probe.answered.loadAcquire(), 1);
        QCOMPARE(callAfterQuitting.loadAcquire(), 0);
        QCOMPARE(probe.answeredAfterQuitting.loadAcquire(), 0);
        QVERIFY(!ConnectivityManagerController::controller);
        QVERIFY(!ConnectivityManagerController::connectivityManager);
        // The connection was closed, not left to die with the process.
        QTRY_VERIFY_WITH_TIMEOUT(!m_mixer->isClientConnected(), 5000);
        QCOMPARE(StartupHarness::wrongThreadWarnings(), QStringList());
    }

    void cleanupTestCase()
    {
        m_mixer.reset();
    }
};

STARTUP_TEST_MAIN(TestShutdown)
#include "gui_shutdown.moc"
