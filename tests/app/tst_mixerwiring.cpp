#include <QtTest>

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "LocalDiskAudioInterface.h"
#include "MeterParameter.h"
#include "MeterPresenter.h"
#include "MeterPresenterManager.h"
#include "MixerManager.h"
#include "MixerWiring.h"
#include "OrvDevice.h"
#include "ShowDatabase.h"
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

// The application's wiring of the current mixer to the meter presenters, the
// recorder, the player and the local player, on the mixer list as start-up
// joins them.
class tst_MixerWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        QVERIFY(home->isValid());
        qRegisterMetaType<Device*>("Device*");
        MixerWiring::singleton()->attach(MixerManager::singleton());
    }

    // A change of current mixer discards every meter presenter; the next
    // request for the same meter makes a new one.
    void presentersClearedOnChange()
    {
        MixerManager manager;
        MixerWiring::singleton()->attach(&manager);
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
        // Its recorder and player are built when it is picked.
        manager->addConnectedMixerFromDetected(mixer);
        auto* recorder = qobject_cast<TidewellMultitrackInterface*>(orv(mixer)->multitrackInterface());
        auto* player = qobject_cast<TidewellMusicInterface*>(orv(mixer)->musicInterface());
        QVERIFY(recorder && player);
        manager->setCurrentDevice(mixer);
        manager->setCurrentDevice(mixer);
        QCOMPARE(manager->getCurrentDevice(), mixer);

        recorder->handleStatusMessage(QByteArray(TidewellMultitrackInterface::statusBlockBytes, '\7'));
        player->handleStatusMessage(QByteArray(TidewellMusicInterface::statusBlockBytes, '\7'));
        QVERIFY(recorder->isStatusValid() && player->isStatusValid());
        const auto meter = meterAt(-10.0f);
        MeterPresenter* presenter = MeterPresenterManager::singleton()->presenterForParameter(meter.get());
        QSignalSpy transport(recorder, &TidewellMultitrackInterface::transportStateChanged);
        QSignalSpy multitrack(recorder, &TidewellMultitrackInterface::multitrackStateChanged);
        QSignalSpy music(player, &TidewellMusicInterface::musicStateChanged);
        QSignalSpy reset(presenter, &MeterPresenter::valueChanged);

        mixer->setOnline(true);
        QCOMPARE(transport.count(), 1);
        QCOMPARE(multitrack.count(), 1);
        QCOMPARE(music.count(), 1);
        QCOMPARE(reset.count(), 0); // online: the meters keep their readings
        // What the mixer reported before the change is forgotten.
        QVERIFY(!recorder->isStatusValid() && recorder->getAllDisabled());
        QVERIFY(!player->isStatusValid() && player->getAllDisabled());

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

    // A push the show library could not start reaches the mixer's
    // connection while the two are wired, and no longer once unwired.
    void pushFailureReachesConnection()
    {
        BonjourRecord record = mixerRecord("Hollins", "Rack");
        CarilloDevice connection(&record);
        OrvDevice mixer(false, &record);
        ShowDatabase* library = ShowDatabase::singleton();
        MixerWiring::wireConnection(true, &mixer, &connection);
        QVERIFY(QObject::disconnect(library, &ShowDatabase::pushShowFailed, &connection.requests(),
                                    &DeviceRequests::pushShowFailed));
        MixerWiring::wireConnection(true, &mixer, &connection);
        MixerWiring::wireConnection(false, &mixer, &connection);
        QVERIFY(!QObject::disconnect(library, &ShowDatabase::pushShowFailed, &connection.requests(),
                                     &DeviceRequests::pushShowFailed));
    }
};

QTEST_MAIN(tst_MixerWiring)
#include "tst_mixerwiring.moc"
