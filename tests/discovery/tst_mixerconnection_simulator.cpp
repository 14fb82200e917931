// Picking, releasing and picking again a mixer end to end: the mixer manager
// on the test thread, the connectivity manager on its communications thread,
// the real connection and the simulated mixer on loopback. Browsing is
// replaced by a browser that reports nothing; the tests report the mixer.

#include "CarilloDevice.h"
#include "ManagersWithoutBrowsing.h"
#include "MixerConnectionProbe.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QtTest>

class tst_MixerConnectionSimulator : public QObject
{
    Q_OBJECT

    ManagersWithoutBrowsing managers;

    // Connection states, read on the communications thread.
    QList<ConnectionState> connectionStates() { return mixerConnectionStates(managers.cm, TestTimeout::bound()); }

    // Online, synchronised and free to send changes.
    bool settled() { return mixerConnectionSettled(managers.cm, TestTimeout::bound()); }

private slots:
    void initTestCase() { QVERIFY(managers.start()); }

    void cleanupTestCase() { QVERIFY(managers.shutDown()); }

    void pickReleaseAndPickAgain()
    {
        // The simulated mixer holds the show the picked mixer will get (the
        // offline mixer's show, or the library's default show), so the
        // connection finds the two in step and asks nothing.
        MixerManager* mixers = managers.mixers;
        SimulatedMixer::Config config;
        Show* show = managers.showPickedMixerGets(TolvanEnums::CORVANE_model(12));
        QVERIFY(show);
        config.showCrc = show->getCrc();
        SimulatedMixer simulator{ config };
        QVERIFY(simulator.start());
        const BonjourRecord record(QString::fromUtf8("Hollins\u2022Simulated"), QHostAddress(QHostAddress::LocalHost),
                                  simulator.port());
        mixers->addDetectedMixerFromRecord(record);
        QCOMPARE(mixers->getDetectedDevices().size(), 1);
        Device* mixer = mixers->getDetectedDevices().first();

        mixers->addConnectedMixerFromDetected(mixer);
        QCOMPARE(mixers->getCurrentDevice(), mixer);
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QTRY_COMPARE_WITH_TIMEOUT(mixer->name(), QStringLiteral("Simulated"), TestTimeout::bound());

        // Released for an offline device: the connection closes and stays.
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(connectionStates(), QList<ConnectionState>{ ConnectionState::Disconnected }, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(mixers->getKeptDevices(), QList<Device*>{ mixer }, TestTimeout::bound());

        // Reported again and picked: the same connection, wired anew.
        mixers->addDetectedMixerFromRecord(record);
        QCOMPARE(mixers->getDetectedDevices().last(), mixer);
        mixers->addConnectedMixerFromDetected(mixer);
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });

        // Failure: the report of the service reconnects through the same
        // connection, without a second one.
        ConnectivityManager* manager = managers.cm;
        QVERIFY(managers.onCommsThread([manager] {
            CarilloDevice* c = manager->getMixerConnections().first();
            c->disconnectFromDevice(true);
            manager->connectionFail(c, 0);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(connectionStates(), QList<ConnectionState>{ ConnectionState::Failed }, TestTimeout::bound());
        mixers->addDetectedMixerFromRecord(record);
        QTRY_COMPARE_WITH_TIMEOUT(connectionStates(), QList<ConnectionState>{ ConnectionState::Online }, TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
        QCOMPARE(mixers->getCurrentDevice(), mixer);

        // Wired exactly once after release, re-pick and reconnect: one report
        // of the connection reaches the mixer once. (A parameter change cannot
        // show this: the send phase merges repeats of one change.)
        QSignalSpy loads(qobject_cast<OrvDevice*>(mixer), &OrvDevice::loadShow);
        QVERIFY(managers.onCommsThread([manager] { emit manager->getMixerConnections().first()->events().load_current_show(); }));
        QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, TestTimeout::bound());
        // A second wiring's report was posted with the first: once a call
        // through the communications thread has come back, it is delivered.
        QVERIFY(managers.onCommsThread([] {}));
        QCoreApplication::processEvents();
        QCOMPARE(loads.count(), 1);

        // After release, re-pick and reconnect a change is still sent, once.
        QTRY_VERIFY_WITH_TIMEOUT(settled(), TestTimeout::bound());
        const int start = simulator.frameCount();
        Parameter* parameter = qobject_cast<OrvDevice*>(mixer)->parameterModel()->globalParameterFromID(0);
        QVERIFY(parameter);
        const QVariant changed = parameter->getValue() == parameter->getMax() ? parameter->getMin() : parameter->getMax();
        parameter->setValue(changed, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const auto set = SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER);
        const int first = simulator.waitForFrame(set, TestTimeout::bound(), start);
        QVERIFY(first >= 0);
        // No second send of the one change.
        QCOMPARE(simulator.waitForFrame(set, 1000, first + 1), -1);

        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QTRY_COMPARE_WITH_TIMEOUT(connectionStates(), QList<ConnectionState>{ ConnectionState::Disconnected }, TestTimeout::bound());
    }
};

QTEST_MAIN(tst_MixerConnectionSimulator)
#include "tst_mixerconnection_simulator.moc"
