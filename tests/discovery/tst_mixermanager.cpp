#include <QtTest>

#include "BonjourRecord.h"
#include "GlobalSettings.h"
#include "LocalDiskAudioInterface.h"
#include "MeterParameter.h"
#include "MeterPresenter.h"
#include "MeterPresenterManager.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "Show.h"
#include "TestHome.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"

#include <QPointer>

#include <memory>

namespace {

BonjourRecord mixerRecord(const char* model, const char* rest, const char* ip = "127.0.0.1")
{
    return BonjourRecord(QString::fromLatin1(model) + QChar(0x2022) + QString::fromLatin1(rest),
                         QHostAddress(QString::fromLatin1(ip)), 50001);
}

OrvDevice* orv(Device* device)
{
    return qobject_cast<OrvDevice*>(device);
}

// A meter reading of level dB, with no mixer behind it.
std::unique_ptr<MeterParameter> meterAt(float level)
{
    auto meter = std::make_unique<MeterParameter>(nullptr, 6, 0, 0);
    meter->setValue(QVariant(level), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    return meter;
}

} // namespace

// The mixer manager on its own: its reports to the connectivity manager are
// observed through its signals.
class tst_MixerManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        QVERIFY(home->isValid());
        qRegisterMetaType<Device*>("Device*");
    }

    void placeholderAtStart()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        QCOMPARE(manager.getConnectedDevices().size(), 1);
        QVERIFY(manager.getCurrentDevice());
        QCOMPARE(manager.getCurrentDevice()->name(), QStringLiteral("Offline Hollins"));
        QVERIFY(orv(manager.getCurrentDevice())->isDummy());
        QVERIFY(manager.getDetectedDevices().isEmpty());
        QVERIFY(manager.getKeptDevices().isEmpty());
        QVERIFY(!manager.getWiredDevice());
        QVERIFY(!manager.getTunnelledDevice());
    }

    void reportsFilteredByModel_data()
    {
        QTest::addColumn<BonjourRecord>("record");
        QTest::addColumn<bool>("detected");
        QTest::newRow("Hollins") << mixerRecord("Hollins", "Stage") << true;
        QTest::newRow("Garrow") << mixerRecord("Garrow", "FOH") << true;
        QTest::newRow("Jessop is refused") << mixerRecord("Jessop", "Old") << false;
        QTest::newRow("speaker") << mixerRecord("SKERRY_A", "Box") << false;
        QTest::newRow("no brand") << BonjourRecord(QStringLiteral("Printer"), QHostAddress::LocalHost, 631) << false;
    }

    void reportsFilteredByModel()
    {
        QFETCH(BonjourRecord, record);
        QFETCH(bool, detected);
        MixerManager manager;
        QSignalSpy changed(&manager, &MixerManager::detectedDevicesChanged);
        manager.addDetectedMixerFromRecord(record);
        QCOMPARE(manager.getDetectedDevices().size(), detected ? 1 : 0);
        QCOMPARE(manager.getDetectedDevicesAsObjects().size(), detected ? 1 : 0);
        QCOMPARE(changed.count(), detected ? 1 : 0);
        // A second report of the same service adds nothing.
        manager.addDetectedMixerFromRecord(record);
        QCOMPARE(manager.getDetectedDevices().size(), detected ? 1 : 0);
    }

    void addressChangeUpdatesRecord()
    {
        MixerManager manager;
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage", "127.0.0.1"));
        Device* device = manager.getDetectedDevices().value(0);
        QVERIFY(device);
        manager.updateDetectedMixerFromRecord(mixerRecord("Hollins", "Stage", "127.0.0.9"));
        QCOMPARE(manager.getDetectedDevices().size(), 1);
        QCOMPARE(device->record()->address, QHostAddress(QStringLiteral("127.0.0.9")));
    }

    void removedMixerIsKeptAndReused()
    {
        MixerManager manager;
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        manager.addDetectedMixerFromRecord(mixerRecord("Garrow", "FOH"));
        QPointer<Device> stage = manager.getDetectedDevices().value(0);
        manager.removeDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(manager.getDetectedDevices().size(), 1);
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ stage.data() });

        // Reported again: the same object, at the end of the list.
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(manager.getDetectedDevices().size(), 2);
        QCOMPARE(manager.getDetectedDevices().last(), stage.data());
        QVERIFY(manager.getKeptDevices().isEmpty());

        // A removal for an unknown name does nothing.
        manager.removeDetectedMixerFromRecord(mixerRecord("Hollins", "Elsewhere"));
        QCOMPARE(manager.getDetectedDevices().size(), 2);
    }

    void pickFromPlaceholder_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("showModel");
        QTest::addColumn<bool>("placeholderShow");
        QTest::newRow("Hollins takes the placeholder's show") << QStringLiteral("Hollins") << 12 << true;
        QTest::newRow("Garrow gets its default show") << QStringLiteral("Garrow") << 11 << false;
    }

    void pickFromPlaceholder()
    {
        QFETCH(QString, model);
        QFETCH(int, showModel);
        QFETCH(bool, placeholderShow);
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        QPointer<OrvDevice> placeholder = orv(manager.getCurrentDevice());
        QPointer<Show> oldShow = placeholder->getCurrentShow();
        QVERIFY(oldShow);
        manager.addDetectedMixerFromRecord(mixerRecord(model.toLatin1().constData(), "Stage"));
        Device* mixer = manager.getDetectedDevices().value(0);
        QVERIFY(mixer);
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);
        QSignalSpy released(&manager, &MixerManager::mixerReleased);
        QSignalSpy removed(&manager, &MixerManager::deviceRemoved);
        QSignalSpy disconnects(&manager, &MixerManager::disconnectFromMixer);

        manager.addConnectedMixerFromDetected(mixer);
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QCOMPARE(manager.getConnectedDevices(), QList<Device*>{ mixer });
        QCOMPARE(connects.count(), 1);
        QCOMPARE(connects.at(0).at(0).value<Device*>(), mixer);
        QVERIFY(placeholder.isNull());
        QCOMPARE(released.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(disconnects.count(), 0);
        Show* show = orv(mixer)->getCurrentShow();
        QVERIFY(show);
        QCOMPARE(int(show->getDeviceModel()), showModel);
        if (placeholderShow)
            QCOMPARE(show, oldShow.data());
        // Still listed as detected while connected.
        QCOMPARE(manager.getDetectedDevices(), QList<Device*>{ mixer });

        // Picking it again does nothing.
        manager.addConnectedMixerFromDetected(mixer);
        QCOMPARE(connects.count(), 1);
    }

    void pickAnotherReleasesCurrent()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "A"));
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "B"));
        Device* a = manager.getDetectedDevices().value(0);
        Device* b = manager.getDetectedDevices().value(1);
        manager.addConnectedMixerFromDetected(a);
        QSignalSpy released(&manager, &MixerManager::mixerReleased);
        QSignalSpy removed(&manager, &MixerManager::deviceRemoved);
        QSignalSpy disconnects(&manager, &MixerManager::disconnectFromMixer);
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");

        manager.addConnectedMixerFromDetected(b);
        QCOMPARE(manager.getCurrentDevice(), b);
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.at(0).at(0).value<Device*>(), a);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(disconnects.count(), 1);
        QCOMPARE(disconnects.at(0).at(0).value<Device*>(), a);
        // A stays detected until the connectivity manager answers the release.
        QVERIFY(manager.getDetectedDevices().contains(a));
        manager.removeDetectedMixerFromRecord(BonjourRecord(a->record()));
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ a });
    }

    void connectedMixerSurvivesRemovalAndReconnects()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        Device* mixer = manager.getDetectedDevices().value(0);
        manager.addConnectedMixerFromDetected(mixer);
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);

        manager.removeDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QVERIFY(manager.getDetectedDevices().contains(mixer));
        QVERIFY(!mixer->isOnline());
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(connects.count(), 1);
        mixer->setOnline(true);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        QCOMPARE(connects.count(), 1); // online: no reconnect
        mixer->setOnline(false);
    }

    void clearKeepsCurrentMixer()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "A"));
        manager.addDetectedMixerFromRecord(mixerRecord("Garrow", "B"));
        Device* a = manager.getDetectedDevices().value(0);
        Device* b = manager.getDetectedDevices().value(1);
        manager.addConnectedMixerFromDetected(a);
        manager.clearDetectedMixers();
        QCOMPARE(manager.getDetectedDevices(), QList<Device*>{ a });
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ b });
    }

    void offlineTakesOverValues_data()
    {
        QTest::addColumn<int>("offlineModel");
        QTest::addColumn<bool>("copied");
        QTest::newRow("Hollins copies") << 12 << true;
        QTest::newRow("Garrow does not") << 11 << false;
    }

    void offlineTakesOverValues()
    {
        QFETCH(int, offlineModel);
        QFETCH(bool, copied);
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addDetectedMixerFromRecord(mixerRecord("Hollins", "Stage"));
        Device* mixer = manager.getDetectedDevices().value(0);
        manager.addConnectedMixerFromDetected(mixer);
        Parameter* source = orv(mixer)->parameterModel()->snapshotParameterFromID(0);
        QVERIFY(source);
        const QVariant changed = source->getValue() == source->getMax() ? source->getMin() : source->getMax();
        source->setLocalValue(changed, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        mixer->setOnline(true);
        QSignalSpy released(&manager, &MixerManager::mixerReleased);
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");

        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(offlineModel));
        OrvDevice* offline = orv(manager.getCurrentDevice());
        QVERIFY(offline && offline->isDummy());
        QCOMPARE(int(offline->model()), offlineModel);
        QCOMPARE(released.count(), 1);
        QVERIFY(manager.getDetectedDevices().contains(mixer));
        Parameter* target = offline->parameterModel()->snapshotParameterFromID(0);
        QVERIFY(target);
        QCOMPARE(target->getValue() == changed, copied);
        QVERIFY(offline->getCurrentShow());
        QCOMPARE(int(offline->getCurrentShow()->getDeviceModel()), offlineModel);
        mixer->setOnline(false);

        // An offline device replaced by another is deleted.
        QPointer<OrvDevice> first = offline;
        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QVERIFY(first.isNull());
        QCOMPARE(manager.getConnectedDevices().size(), 1);
    }

    void addByAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1")
                                  << QString::fromUtf8("Hollins\u2022Hollins<127.0.0.1>");
        QTest::newRow("short form refused") << QStringLiteral("127.1") << QString();
        QTest::newRow("empty refused") << QString() << QString();
        QTest::newRow("host name refused") << QStringLiteral("localhost") << QString();
    }

    void addByAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        Device* placeholder = manager.getCurrentDevice();
        QSignalSpy connects(&manager, &MixerManager::connectToDetectedMixer);
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        if (name.isEmpty()) {
            QCOMPARE(manager.getCurrentDevice(), placeholder);
            QCOMPARE(connects.count(), 0);
            return;
        }
        Device* mixer = manager.getCurrentDevice();
        QVERIFY(mixer != placeholder);
        QCOMPARE(mixer->record()->name, name);
        QCOMPARE(mixer->record()->address, QHostAddress(address));
        QCOMPARE(mixer->record()->port, quint16(50001));
        QCOMPARE(connects.count(), 1);
        QVERIFY(manager.getDetectedDevices().isEmpty());

        // The same fixed device again while connected: nothing.
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QCOMPARE(connects.count(), 1);
        // Still nothing once the mixer has reported its own name into its
        // record: the entry names the connected mixer all the same.
        mixer->updateRecordName(QStringLiteral("Hollins"), QStringLiteral("Stage Left"));
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(12));
        QCOMPARE(manager.getCurrentDevice(), mixer);
        QCOMPARE(connects.count(), 1);
        // Another model at the same address is another fixed device.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        manager.addConnectedMixerFromIPAddress(address, TolvanEnums::CORVANE_model(11));
        QCOMPARE(connects.count(), 2);
        Device* garrow = manager.getCurrentDevice();
        QVERIFY(garrow != mixer);
        QCOMPARE(manager.getKeptDevices(), QList<Device*>{ mixer });

        // Replaced: kept, never deleted.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QCOMPARE(manager.getKeptDevices(), (QList<Device*>{ mixer, garrow }));
    }

    // A change of current mixer discards every meter presenter; the next
    // request for the same meter makes a new one.
    void presentersClearedOnChange()
    {
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        MeterPresenterManager* meters = MeterPresenterManager::singleton();
        const auto meter = meterAt(-10.0f);
        QPointer<MeterPresenter> first = meters->presenterForParameter(meter.get());
        QPointer<MeterPresenter> unbound = meters->presenterForParameter(nullptr);
        QVERIFY(first && unbound);
        QCOMPARE(meters->presenterForParameter(meter.get()), first.data());
        QCOMPARE(first->getReportedValue(), -10.0f);

        manager.addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(11));
        QVERIFY(first.isNull());
        QVERIFY(unbound.isNull());
        QCOMPARE(meters->presenterCount(), 0);
        MeterPresenter* again = meters->presenterForParameter(meter.get());
        QVERIFY(again);
        QCOMPARE(meters->presenterCount(), 1);
        // The new presenter takes the meter's reading, and follows it.
        QCOMPARE(again->getReportedValue(), -10.0f);
        meter->setValue(QVariant(-20.0f), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(again->getReportedValue(), -20.0f);
    }

    void resetUnlessCurrentOnline_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("current mixer online: values kept") << true;
        QTest::newRow("current mixer offline: silenced") << false;
    }

    void resetUnlessCurrentOnline()
    {
        QFETCH(bool, online);
        MixerManager* manager = MixerManager::singleton();
        manager->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        Device* current = manager->getCurrentDevice();
        QVERIFY(current);
        const auto meter = meterAt(-10.0f);
        MeterPresenter* presenter = MeterPresenterManager::singleton()->presenterForParameter(meter.get());
        QSignalSpy value(presenter, &MeterPresenter::valueChanged);
        QSignalSpy peak(presenter, &MeterPresenter::peakValueChanged);
        QSignalSpy clip(presenter, &MeterPresenter::meterClippingChanged);

        // Going online resets nothing; going offline resets through the
        // current mixer's own onlineChanged.
        current->setOnline(true);
        QCOMPARE(presenter->getReportedValue(), -10.0f);
        QCOMPARE(value.count(), 0);
        if (!online)
            current->setOnline(false);
        else
            MeterPresenterManager::singleton()->resetMeterPresenters();
        QCOMPARE(presenter->getReportedValue(), online ? -10.0f : -300.0f);
        QCOMPARE(value.count(), online ? 0 : 1);
        QCOMPARE(peak.count(), online ? 0 : 1);
        QCOMPARE(clip.count(), online ? 0 : 1);
        QCOMPARE(presenter->getValue(), -300.0f);
        QCOMPARE(presenter->getPeakValue(), -300.0f);
        QVERIFY(!presenter->getMeterClipping());
        current->setOnline(false);
    }

    // Made current twice, a mixer is wired once: each online change reaches
    // the recorder, the player and the meters exactly once.
    void currentTwiceWiredOnce()
    {
        MixerManager* manager = MixerManager::singleton();
        manager->addDetectedMixerFromRecord(mixerRecord("Calder", "Rack"));
        Device* mixer = manager->getDetectedDevices().value(0);
        QVERIFY(mixer);
        auto* recorder = qobject_cast<TidewellMultitrackInterface*>(orv(mixer)->multitrackInterface());
        auto* player = qobject_cast<TidewellMusicInterface*>(orv(mixer)->musicInterface());
        QVERIFY(recorder && player);
        manager->addConnectedMixerFromDetected(mixer);
        manager->setCurrentDevice(mixer);
        manager->setCurrentDevice(mixer);
        QCOMPARE(manager->getCurrentDevice(), mixer);

        quint8 block[TidewellMultitrackInterface::statusBlockBytes] = { 7 };
        recorder->handleStatusMessage(block);
        player->handleStatusMessage(block);
        QVERIFY(recorder->isStatusValid() && player->isStatusValid());
        const auto meter = meterAt(-10.0f);
        MeterPresenter* presenter = MeterPresenterManager::singleton()->presenterForParameter(meter.get());
        QSignalSpy transport(recorder, &TidewellMultitrackInterface::transportStateChanged);
        QSignalSpy multitrack(recorder, &TidewellMultitrackInterface::statusChanged);
        QSignalSpy music(player, &TidewellMusicInterface::statusChanged);
        QSignalSpy reset(presenter, &MeterPresenter::valueChanged);

        mixer->setOnline(true);
        QCOMPARE(transport.count(), 1);
        QCOMPARE(multitrack.count(), 1);
        QCOMPARE(music.count(), 1);
        QCOMPARE(reset.count(), 0); // online: the meters keep their readings
        // What the mixer reported before the change is forgotten.
        QVERIFY(!recorder->isStatusValid() && recorder->statusBlock().isEmpty());
        QVERIFY(!player->isStatusValid() && player->statusBlock().isEmpty());

        mixer->setOnline(false);
        QCOMPARE(transport.count(), 2);
        QCOMPARE(multitrack.count(), 2);
        QCOMPARE(music.count(), 2);
        QCOMPARE(reset.count(), 1);

        // The local player is wired as well.
        QVERIFY(QObject::disconnect(mixer, &Device::onlineChanged, LocalDiskAudioInterface::singleton(),
                                    &LocalDiskAudioInterface::connectivityChanged));
        manager->setCurrentDevice(mixer);

        // Replaced by an offline device, the mixer stays wired: its online
        // changes still silence the meters of the offline current device.
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting current device...");
        manager->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        MeterPresenter* offlineMeter = MeterPresenterManager::singleton()->presenterForParameter(meter.get());
        QCOMPARE(offlineMeter->getReportedValue(), -10.0f);
        mixer->setOnline(true);
        QCOMPARE(offlineMeter->getReportedValue(), -300.0f);
        QCOMPARE(transport.count(), 3);
        mixer->setOnline(false);
    }

    // A fixed device stored through the settings comes back with them at the
    // next start and builds the same mixer.
    void fixedDeviceRestoredFromSettings()
    {
        const QString path = home->path() + QStringLiteral("/fixed.ini");
        {
            GlobalSettings settings(path);
            settings.addFixedIP(QStringLiteral("127.0.0.1"), TolvanEnums::CORVANE_model(12));
            settings.addFixedIP(QStringLiteral("127.0.0.1"), TolvanEnums::CORVANE_model(12));
            settings.addFixedIP(QStringLiteral("127.1"), TolvanEnums::CORVANE_model(12));
        }
        GlobalSettings restored(path);
        const QStringList entries = restored.getFixedIPs();
        QCOMPARE(entries, QStringList{ QStringLiteral("12/127.0.0.1") });

        const QStringList parts = entries.first().split(QLatin1Char('/'));
        MixerManager manager;
        manager.connectedDevicesEmpty(nullptr);
        manager.addConnectedMixerFromIPAddress(parts.at(1), TolvanEnums::CORVANE_model(parts.at(0).toInt()));
        QCOMPARE(manager.getCurrentDevice()->record()->name, QString::fromUtf8("Hollins\u2022Hollins<127.0.0.1>"));
    }
};

QTEST_MAIN(tst_MixerManager)
#include "tst_mixermanager.moc"
