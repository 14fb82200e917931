// The program as shipped carries no firmware: through its own start-up no
// manifest is kept, and a mixer reporting any firmware version is accepted
// and synchronised as it is, without an update being offered or started.

#include "StartupHarness.h"

#include "BonjourRecord.h"
#include "GenericDialogController.h"
#include "ManifestParser.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "SimulatedMixer.h"

// Two checks against the running application: the parser's answers when no manifest was filed,
// then a data-driven connection to a simulated mixer, run once for each version row.
class TestShippedStartup : public QObject
{
    Q_OBJECT

public:
    explicit TestShippedStartup(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;

private slots:
    void noManifests()
    {
        // The family name doubles as the failure message, so a manifest that turns up is named in
        // the log.
        for (const char* family : { "ardwick", "calder", "jessop", "elstow", "fenwick", "garrow", "hollins" })
            QVERIFY2(!ManifestParser::singleton()->getManifest(QString::fromLatin1(family)), family);
        // For a family without a manifest the getter answers this placeholder text, not an empty
        // string.
        QCOMPARE(ManifestParser::singleton()->getModelMainVersion(QStringLiteral("hollins")),
                 QStringLiteral("unknown model"));
    }

    void anyVersionIsUsed_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<QString>("name");
        // The rows sit near both ends of the 32-bit range. The second has its top bit set, so the
        // column and the config stay unsigned.
        QTest::newRow("very old") << 0x00010000u << QStringLiteral("Old");
        QTest::newRow("very new") << 0xFFFF0000u << QStringLiteral("New");
    }

    void anyVersionIsUsed()
    {
        QFETCH(quint32, version);
        QFETCH(QString, name);
        SimulatedMixer::Config config;
        config.model = 12;
        config.deviceVersion = version;
        // Components 3 to 6 report the same number as the device itself, so the mixer is
        // consistent and merely differs from anything a release would carry.
        config.componentVersions = { { 3, version }, { 4, version }, { 5, version }, { 6, version } };
        SimulatedMixer mixer(config);
        QVERIFY(mixer.start());

        BonjourRecord record(QStringLiteral("Hollins\u2022") + name, mixer.address(), mixer.port());
        OrvDevice* device = OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record);
        QVERIFY(device);
        emit MixerManager::singleton()->connectToDetectedMixer(device, false, nullptr);
        // QTRY keeps the event loop turning while it waits; a plain check here would fail before
        // the connection had a chance to come up.
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 15000);
        // Synchronised: the state read, the meters subscribed.
        QVERIFY(mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE),
                                   15000) >= 0);
        QVERIFY(mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SUBSCRIBE_APP_PARAMETER), 15000) >= 0);
        // These absence checks come after the two sync frames have been seen. Made earlier, they
        // would pass simply because nothing had been sent yet.
        QVERIFY(mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_REBOOT)).isEmpty());
        QVERIFY(mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_BEGIN_UPDATE))
                    .isEmpty());
        QVERIFY(mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_SYSTEM_STATE, CARILLO_STATUS_BOOT_CODE))
                    .isEmpty());
        const QString title = GenericDialogController::singleton()->getTitleText();
        // Another dialog may be open at this point; the test fails just for the two firmware
        // titles, and prints the one it found.
        QVERIFY2(!GenericDialogController::singleton()->isShown()
                     || (title != QLatin1String("Device Firmware Update") && title != QLatin1String("Version Mismatch")),
                 qPrintable(title));
        // MixerManager is shared by both rows, so the connection is closed and its end awaited
        // before this row's mixer goes out of scope.
        emit MixerManager::singleton()->disconnectFromMixer(device, false, false, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!mixer.isClientConnected(), 15000);
    }
};

STARTUP_TEST_MAIN(TestShippedStartup)
#include "gui_shipped_startup.moc"
