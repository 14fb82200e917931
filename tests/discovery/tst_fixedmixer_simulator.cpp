// A mixer added by its address, end to end: the entry stored in the settings
// file, the mixer built from it and connected through the real connectivity
// manager on its communications thread to the simulated mixer, listening on
// 127.0.0.1 at the fixed port of added mixers. Browsing is replaced by a
// browser that reports nothing: an added mixer needs none.

#include "ConnectionTimings.h"
#include "CarilloDevice.h"
#include "DeviceIdentity.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ManagersWithoutBrowsing.h"
#include "MixerConnectionProbe.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr quint16 fixedPort = 50001;
const auto hollins = TolvanEnums::CORVANE_model(12);
const auto garrow = TolvanEnums::CORVANE_model(11);

QString fixedName()
{
    return QString::fromUtf8("Hollins\u2022Hollins<127.0.0.1>");
}

} // namespace

class tst_FixedMixerSimulator : public QObject
{
    Q_OBJECT

    ManagersWithoutBrowsing managers;
    std::unique_ptr<SimulatedMixer> simulator;

    // States of every mixer connection, read on the communications thread.
    QList<ConnectionState> connectionStates() { return mixerConnectionStates(managers.cm, TestTimeout::bound()); }

    // The pending retry delay of the one mixer connection (-1: none).
    int connectionRetryDelay()
    {
        int delay = -2;
        ConnectivityManager* manager = managers.cm;
        if (!managers.onCommsThread([manager, &delay] {
                const QList<CarilloDevice*> connections = manager->getMixerConnections();
                delay = connections.isEmpty() ? -1 : manager->addressRetryDelay(connections.first());
            }))
            return -2;
        return delay;
    }

    // Every mixer connection as "service name/model it speaks to", in order
    // of creation, read on the communications thread.
    QStringList connectionServices()
    {
        QStringList services;
        ConnectivityManager* manager = managers.cm;
        managers.onCommsThread([manager, &services] {
            for (CarilloDevice* connection : manager->getMixerConnections()) {
                const DeviceIdentity& identity = connection->identity();
                services << (identity.record ? identity.record->name : QString()) + QLatin1Char('/')
                                + QString::number(identity.model);
            }
        });
        return services;
    }

    // The service name of the connection linked to that mixer ("" for none).
    QString serviceServing(Device* mixer)
    {
        QString service;
        ConnectivityManager* manager = managers.cm;
        managers.onCommsThread([manager, mixer, &service] {
            for (CarilloDevice* connection : manager->getMixerConnections()) {
                if (connection->getDevice() == mixer && connection->identity().record)
                    service = connection->identity().record->name;
            }
        });
        return service;
    }

    // Puts an offline device in the added mixer's place and waits until its
    // connection is closed and the mixer object knows it: picked again while
    // it still said online, it would look connected before it is.
    void release()
    {
        const QPointer<Device> previous = managers.mixers->getCurrentDevice();
        managers.mixers->addConnectedMixerFromOffline(hollins);
        QVERIFY(qobject_cast<OrvDevice*>(managers.mixers->getCurrentDevice())->isDummy());
        QTRY_COMPARE_WITH_TIMEOUT(connectionStates(), QList<ConnectionState>{ ConnectionState::Disconnected }, TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(!previous || !previous->isOnline(), TestTimeout::bound());
    }

    // Adds the mixer by address and waits until it is online with its own name.
    Device* addAndConnect(const QString& address)
    {
        managers.mixers->addConnectedMixerFromIPAddress(address, hollins);
        Device* mixer = managers.mixers->getCurrentDevice();
        if (!mixer || mixer->record()->name != fixedName())
            return nullptr;
        if (!SimulatedMixer::waitUntil([mixer] { return mixer->isOnline(); }, TestTimeout::bound()))
            return nullptr;
        if (!SimulatedMixer::waitUntil([mixer] { return mixer->name() == QLatin1String("Stage Left"); }, TestTimeout::bound()))
            return nullptr;
        return mixer;
    }

private slots:
    void initTestCase()
    {
        // The back-off of the added mixer, waited out while it is away; not
        // much shorter, so that the retries stay a handful.
        ConnectionTimings& timings = ConnectionTimings::current();
        timings.addressRetryFirstMs = 200;
        timings.addressRetryMaxMs = 1000;
        QVERIFY(managers.start());

        SimulatedMixer::Config config;
        config.port = fixedPort;
        config.userName = QStringLiteral("Stage Left");
        // Another run may hold the port for a moment.
        QVERIFY2(QTest::qWaitFor([&] {
            auto candidate = std::make_unique<SimulatedMixer>(config);
            if (candidate->start())
                simulator = std::move(candidate);
            return simulator != nullptr;
        }, TestTimeout::bound()), "port 50001 on 127.0.0.1 stays taken");
    }

    void cleanupTestCase()
    {
        if (managers.cm && !qobject_cast<OrvDevice*>(managers.mixers->getCurrentDevice())->isDummy())
            managers.mixers->addConnectedMixerFromOffline(hollins);
        QVERIFY(managers.shutDown());
        simulator.reset();
    }

    // An address that does not parse is neither stored nor connected.
    void unparsableAddressBuildsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("octet above 255") << QStringLiteral("300.1.1.1");
        QTest::newRow("empty") << QString();
    }

    void unparsableAddressBuildsNothing()
    {
        QFETCH(QString, address);
        GlobalSettings* settings = GlobalSettings::singleton();
        const QStringList before = settings->getFixedIPs();
        QSignalSpy listChanged(settings, &GlobalSettings::fixedIPListChanged);
        settings->addFixedIP(address, hollins);
        QCOMPARE(listChanged.count(), 0);
        QCOMPARE(GlobalSettings(GlobalSettings::settingsPath()).getFixedIPs(), before);

        Device* current = managers.mixers->getCurrentDevice();
        const QList<Device*> connected = managers.mixers->getConnectedDevices();
        const QList<ConnectionState> states = connectionStates();
        QSignalSpy connects(managers.mixers, &MixerManager::connectToDetectedMixer);
        managers.mixers->addConnectedMixerFromIPAddress(address, hollins);
        QCOMPARE(managers.mixers->getCurrentDevice(), current);
        QCOMPARE(managers.mixers->getConnectedDevices(), connected);
        QCOMPARE(connects.count(), 0);
        QCOMPARE(connectionStates(), states);
    }

    void storedThenConnected()
    {
        GlobalSettings* settings = GlobalSettings::singleton();
        QSignalSpy listChanged(settings, &GlobalSettings::fixedIPListChanged);
        settings->addFixedIP(QStringLiteral("127.0.0.1"), hollins);
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(settings->getFixedIPs(), QStringList{ QStringLiteral("12/127.0.0.1") });
        QFile file(GlobalSettings::settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("12/127.0.0.1"));

        // Picked from the stored entry, as its cell does.
        const QStringList entry = settings->getFixedIPs().first().split(QLatin1Char('/'));
        QSignalSpy connects(managers.mixers, &MixerManager::connectToDetectedMixer);
        managers.mixers->addConnectedMixerFromIPAddress(entry.at(1), TolvanEnums::CORVANE_model(entry.at(0).toInt()));
        auto* mixer = qobject_cast<OrvDevice*>(managers.mixers->getCurrentDevice());
        QVERIFY(mixer && !mixer->isDummy());
        QCOMPARE(mixer->record()->name, fixedName());
        QCOMPARE(mixer->record()->address, QHostAddress(QStringLiteral("127.0.0.1")));
        QCOMPARE(mixer->record()->port, fixedPort);
        QCOMPARE(mixer->model(), hollins);
        QVERIFY(mixer->wasAddedByIP());
        QCOMPARE(mixer->name(), QStringLiteral("Hollins<127.0.0.1>"));
        QCOMPARE(connects.count(), 1);

        // Online through the real connection, then named by the mixer itself.
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(mixer->name(), QStringLiteral("Stage Left"), TestTimeout::bound());
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), 1);
        QVERIFY(managers.mixers->getDetectedDevices().isEmpty());

        // The same entry picked again while connected: nothing changes.
        managers.mixers->addConnectedMixerFromIPAddress(entry.at(1), TolvanEnums::CORVANE_model(entry.at(0).toInt()));
        QCOMPARE(managers.mixers->getCurrentDevice(), mixer);
        QCOMPARE(connects.count(), 1);
        QCOMPARE(managers.mixers->getConnectedDevices(), QList<Device*>{ mixer });
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), 1);
    }

    // After another device was current, the entry takes the mixer object
    // kept for it again, through the same device connection.
    void pickedAgainUsesSameConnection()
    {
        // Connected, the mixer's record carries the name the mixer reported;
        // its connection keeps the fixed device's service name.
        Device* first = managers.mixers->getCurrentDevice();
        QVERIFY(first->isOnline());
        QCOMPARE(first->record()->name, QString::fromUtf8("Hollins\u2022Stage Left"));
        release();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!first->isOnline(), TestTimeout::bound());
        QCOMPARE(managers.mixers->getKeptDevices(), QList<Device*>{ first });

        Device* second = addAndConnect(QStringLiteral("127.0.0.1"));
        QCOMPARE(second, first);
        QVERIFY(managers.mixers->getKeptDevices().isEmpty());
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), 2);
    }

    // At the next start the settings file alone brings the entry back, and
    // picking it connects again.
    void nextStartConnectsFromSettingsFile()
    {
        release();
        if (QTest::currentTestFailed())
            return;
        GlobalSettings nextStart(GlobalSettings::settingsPath());
        const QStringList entries = nextStart.getFixedIPs();
        QCOMPARE(entries, QStringList{ QStringLiteral("12/127.0.0.1") });
        const QStringList entry = entries.first().split(QLatin1Char('/'));
        QCOMPARE(entry.at(0).toInt(), int(hollins));

        QVERIFY(addAndConnect(entry.at(1)));
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), 3);
    }

    // An added mixer gets no DNS-SD report when it comes back: its connection
    // is retried by itself, with back-off, and ends synchronised on exactly
    // one new connection.
    void comesBackByItself_data()
    {
        QTest::addColumn<bool>("midDump");
        QTest::newRow("switched off while synchronised") << false;
        QTest::newRow("switched off mid-dump") << true;
    }

    void comesBackByItself()
    {
        QFETCH(bool, midDump);
        auto* mixer = qobject_cast<OrvDevice*>(managers.mixers->getCurrentDevice());
        QVERIFY(mixer && !mixer->isDummy());
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline() && !mixer->isSyncing(), TestTimeout::bound());
        const int before = simulator->connectionCount();

        if (midDump) {
            simulator->powerCycle(1500);
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
            SimulatedMixer::FailureRule drop;
            drop.mode = SimulatedMixer::Failure::DropInStateDump;
            drop.after = 1;
            simulator->setFailure(drop);
            // The first connection back is cut in its dump, the next one holds.
            QTRY_VERIFY_WITH_TIMEOUT(simulator->connectionCount() >= before + 2, 3 * TestTimeout::bound());
        } else {
            simulator->powerCycle(6000);
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
            QVERIFY(!mixer->isSyncing());
            QTRY_VERIFY_WITH_TIMEOUT(connectionRetryDelay() > 0, TestTimeout::bound());
        }
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline() && !mixer->isSyncing(), 3 * TestTimeout::bound());
        QCOMPARE(managers.mixers->getCurrentDevice(), mixer);
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), before + (midDump ? 2 : 1));
        QVERIFY(simulator->isClientConnected());
        QCOMPARE(connectionRetryDelay(), -1);
    }

    // A released added mixer is not retried.
    void releasedIsNotRetried()
    {
        release();
        if (QTest::currentTestFailed())
            return;
        const int before = simulator->connectionCount();
        simulator->powerCycle(200);
        // Back and reachable, with no retry armed: nothing would connect.
        QTRY_VERIFY_WITH_TIMEOUT(simulator->isListening(), TestTimeout::bound());
        QCOMPARE(connectionRetryDelay(), -1);
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Disconnected });
        QCOMPARE(simulator->connectionCount(), before);
    }

    // One connection per service name: a mixer added by address takes no
    // connection made for another mixer at its address and port, neither one
    // found on the network nor one of another model. The simulated mixer (a
    // Hollins) is found as "Hollins•Booth", added as a Hollins (earlier
    // tests made that one's connection) and added as a Garrow.
    void addedMixerTakesNoOtherMixersConnection()
    {
        const QString hollinsService = fixedName();
        const QString boothService = QString::fromUtf8("Hollins\u2022Booth");
        const QString garrowService = QString::fromUtf8("Garrow\u2022Garrow<127.0.0.1>");
        const BonjourRecord booth(boothService, QHostAddress(QStringLiteral("127.0.0.1")), fixedPort);
        QCOMPARE(connectionServices(), QStringList{ hollinsService + QStringLiteral("/12") });

        // The found mixer, picked and online, over a connection of its own.
        managers.mixers->addDetectedMixerFromRecord(booth);
        Device* found = managers.mixers->getDetectedDevices().value(0);
        QVERIFY(found && found->record()->name == boothService);
        managers.mixers->addConnectedMixerFromDetected(found);
        QTRY_VERIFY_WITH_TIMEOUT(found->isOnline(), TestTimeout::bound());
        QCOMPARE(serviceServing(found), boothService);

        // The added Hollins in its place: its own connection; the found
        // mixer's is released.
        Device* added = addAndConnect(QStringLiteral("127.0.0.1"));
        QVERIFY(added && added != found);
        QCOMPARE(serviceServing(added), hollinsService);
        QTRY_VERIFY_WITH_TIMEOUT(!found->isOnline(), TestTimeout::bound());
        QCOMPARE(connectionStates(), (QList<ConnectionState>{ ConnectionState::Online, ConnectionState::Disconnected }));

        // The added Garrow in the Hollins's place, while only the found
        // mixer's connection lies released at that address and port: it
        // gets one of its own, which finds a Hollins at the address.
        GenericDialogController* dialog = GenericDialogController::singleton();
        managers.mixers->addConnectedMixerFromIPAddress(QStringLiteral("127.0.0.1"), garrow);
        auto* garrowMixer = qobject_cast<OrvDevice*>(managers.mixers->getCurrentDevice());
        QVERIFY(garrowMixer && !garrowMixer->isDummy() && garrowMixer->model() == garrow);
        QSignalSpy garrowSynchronised(garrowMixer, &OrvDevice::isSynchronisedChanged);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isShown() && dialog->getTitleText() == QLatin1String("Device Mismatch"),
                                 TestTimeout::bound());
        QVERIFY(dialog->getMessageText().startsWith(QStringLiteral("The device at 127.0.0.1 is a Hollins")));
        dialog->hide(true);
        // Nothing of the Hollins's state reached the Garrow.
        QTRY_VERIFY_WITH_TIMEOUT(!garrowMixer->isOnline(), TestTimeout::bound());
        QVERIFY(garrowSynchronised.isEmpty());
        QCOMPARE(connectionServices(), (QStringList{ hollinsService + QStringLiteral("/12"),
                                                     boothService + QStringLiteral("/12"),
                                                     garrowService + QStringLiteral("/11") }));

        // The found mixer picked again: online over its own connection.
        managers.mixers->addDetectedMixerFromRecord(booth);
        QCOMPARE(managers.mixers->getDetectedDevices().value(0), found);
        managers.mixers->addConnectedMixerFromDetected(found);
        QTRY_VERIFY_WITH_TIMEOUT(found->isOnline(), TestTimeout::bound());
        QCOMPARE(serviceServing(found), boothService);
        QCOMPARE(connectionServices().size(), 3);
        managers.mixers->addConnectedMixerFromOffline(hollins);
        QTRY_VERIFY_WITH_TIMEOUT(!found->isOnline(), TestTimeout::bound());
    }
};

QTEST_MAIN(tst_FixedMixerSimulator)
#include "tst_fixedmixer_simulator.moc"
