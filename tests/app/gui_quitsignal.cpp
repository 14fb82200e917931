// SIGTERM and SIGINT end a running program through its own orderly quit:
// the event loop returns, the connections are closed (the mixer sees its
// client go) and the shutdown completes within its bound.

#include "StartupHarness.h"

#include "BonjourRecord.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "SimulatedMixer.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

class TestQuitSignal : public QObject
{
    Q_OBJECT

public:
    explicit TestQuitSignal(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;

private slots:
    void quitSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void quitSignal()
    {
        QFETCH(int, signal);
        SimulatedMixer::Config config;
        config.model = 12;
        SimulatedMixer mixer(config);
        QVERIFY(mixer.start());
        BonjourRecord record(QStringLiteral("Hollins\u2022Signals"), mixer.address(), mixer.port());
        OrvDevice* device = OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record);
        QVERIFY(device);
        emit MixerManager::singleton()->connectToDetectedMixer(device, false, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 15000);
        QVERIFY(mixer.isClientConnected());

        StartupHarness::Recording recording;
        StartupHarness::clearMessages();
        TessaraApplication* app = m_harness->application.get();
        QTimer::singleShot(200, [signal] { std::raise(signal); });
        QCOMPARE(app->exec(), 0);
        QVERIFY(app->isQuitting());
        QVERIFY(StartupHarness::texts(QtDebugMsg).contains(QStringLiteral("Quit signal received: shutting down")));
        app->shutdown();
        QVERIFY(mixer.waitForNoClient(5000));
    }
};

STARTUP_TEST_MAIN(TestQuitSignal)
#include "gui_quitsignal.moc"
