// Finding, picking, losing and finding again a mixer through real DNS-SD.
//
// Runs inside the private network namespace of netns-dnssd.sh, whose
// avahi-daemon publishes "Hollins•Stage" (port 50001), "Garrow•Booth" (50002)
// and "Elstow•Side" (50003) on veth0 169.254.10.1 and veth1 169.254.10.2. The
// connectivity manager runs on its own communications thread as in the
// program, browsing through the real QZeroConf; the mixer manager runs on
// this (the GUI) thread, joined to it by the program's own start-up wiring.
// A simulated mixer answers on port 50001 at every address of the namespace
// (and, for the booth mixer's pick, a simulated Garrow on 50002).
// Nothing here reaches beyond the namespace.

#include "CarilloDevice.h"
#include "ConnectivityManager.h"
#include "Device.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "MixerConnectionProbe.h"
#include "QueuedCall.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "SimulatedMixer.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace {

const QString serviceType = QStringLiteral("_carillo._tcp");
const QString stageName = QString::fromUtf8("Hollins\u2022Stage");
const QString boothName = QString::fromUtf8("Garrow\u2022Booth");
const QString sideName = QString::fromUtf8("Elstow\u2022Side");
constexpr quint16 stagePort = 50001;
constexpr quint16 boothPort = 50002;

QStringList recordNames(const QList<Device*>& devices)
{
    QStringList names;
    for (Device* device : devices)
        names << (device->record() ? device->record()->name : QString());
    return names;
}

Device* byName(const QList<Device*>& devices, const QString& name)
{
    for (Device* device : devices) {
        if (device->record() && device->record()->name == name)
            return device;
    }
    return nullptr;
}

bool isNamespaceAddress(const QHostAddress& address)
{
    return address == QHostAddress(QStringLiteral("169.254.10.1"))
        || address == QHostAddress(QStringLiteral("169.254.10.2"));
}

} // namespace

class NetnsMixers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    ConnectivityManager* cm = nullptr;
    MixerManager* mixers = nullptr;
    qint64 harnessStagePublisher = 0;
    QList<QProcess*> publishers; // started by this program
    std::unique_ptr<SimulatedMixer> simulator;
    OrvDevice* mixer = nullptr;            // the stage mixer, once listed
    CarilloDevice* connection = nullptr;   // its device connection, once picked

    // Runs work on the communications thread and waits for it while this
    // thread keeps serving events (a connection may be blocked on a call
    // into this thread meanwhile).
    bool onCommsThread(const std::function<void()>& work) { return queuedRun(cm, work, TestTimeout::bound()); }

    QList<CarilloDevice*> connections()
    {
        auto result = std::make_shared<QList<CarilloDevice*>>();
        ConnectivityManager* manager = cm;
        onCommsThread([manager, result] { *result = manager->getMixerConnections(); });
        return *result;
    }

    QList<ConnectionState> connectionStates() { return mixerConnectionStates(cm, TestTimeout::bound()); }

    bool browsing()
    {
        auto on = std::make_shared<bool>(false);
        ConnectivityManager* manager = cm;
        onCommsThread([manager, on] {
            *on = manager->isBrowsing() && manager->getBrowser() && manager->getBrowser()->browserExists();
        });
        return *on;
    }

    // Online, synchronised and free to send changes.
    bool settled() { return mixerConnectionSettled(cm, TestTimeout::bound()); }

    // The opening of a connection as the mixer sees it, step by step.
    static bool connectSequenceSeen(const SimulatedMixer& mixer)
    {
        const SimulatedMixer::FramePredicate steps[] = {
            SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT),
            SimulatedMixer::fromApp(CARILLO_ID_GET_SOFT_INFO),
            SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE),
        };
        int at = 0;
        for (const auto& step : steps) {
            at = mixer.waitForFrame(step, TestTimeout::bound(), at);
            if (at < 0)
                return false;
        }
        return true;
    }

    static std::unique_ptr<SimulatedMixer> switchOnMixer()
    {
        SimulatedMixer::Config config;
        config.port = stagePort;
        config.listenAddress = QHostAddress(QHostAddress::AnyIPv4);
        config.model = 12;
        config.userName = QStringLiteral("Stage");
        // The mixer holds the show the offline mixer has (the library's
        // default show), so connecting asks nothing about shows.
        if (auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()))
            config.showCrc = offline->currentShowSummary().crc;
        auto mixer = std::make_unique<SimulatedMixer>(config);
        if (!mixer->start())
            return nullptr;
        return mixer;
    }

    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(TestTimeout::bound())) {
            process.kill();
            process.waitForFinished(1000);
        }
        return QString::fromLocal8Bit(process.readAll());
    }

    // Whether the daemon still resolves a service of ours on this port.
    static bool daemonResolves(quint16 port)
    {
        const QStringList lines = run(QStringLiteral("avahi-browse"), { QStringLiteral("-rpt"), serviceType })
                                      .split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char(';'));
            if (f.size() >= 9 && f.at(0) == QLatin1String("=") && f.at(8).toUInt() == port)
                return true;
        }
        return false;
    }

    bool publish(const QString& name, quint16 port)
    {
        auto* process = new QProcess(this);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral("avahi-publish"),
                       { QStringLiteral("-s"), name, serviceType, QString::number(port) });
        publishers << process;
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("Established under name") && process->state() != QProcess::NotRunning
               && waited.elapsed() < TestTimeout::bound()) {
            process->waitForReadyRead(100);
            output += process->readAll();
        }
        if (!output.contains("Established under name")) {
            qWarning("avahi-publish %s: %s", qPrintable(name), output.constData());
            return false;
        }
        return true;
    }

    // Withdraws the stage service, whoever publishes it.
    bool withdrawStage()
    {
        if (harnessStagePublisher > 0) {
            const bool sent = ::kill(pid_t(harnessStagePublisher), SIGTERM) == 0;
            harnessStagePublisher = 0;
            return sent;
        }
        for (QProcess* process : qAsConst(publishers)) {
            if (process->arguments().value(1) == stageName && process->state() == QProcess::Running) {
                process->terminate();
                return process->waitForFinished(TestTimeout::bound());
            }
        }
        return false;
    }

    // The mixer and its service go away: the connection fails and the
    // mixer is shown offline.
    void switchOff()
    {
        QVERIFY(simulator);
        simulator->stop();
        QVERIFY(withdrawStage());
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(connectionStates(), QList<ConnectionState>{ ConnectionState::Failed }, TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(!daemonResolves(stagePort), TestTimeout::bound());
    }

    // The mixer listens and announces itself again: it is reconnected
    // without being picked, over the same device connection, and a change
    // made now reaches the mixer once.
    void switchOn()
    {
        simulator = switchOnMixer();
        QVERIFY(simulator);
        QVERIFY(publish(stageName, stagePort));
        QVERIFY(connectSequenceSeen(*simulator));
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(settled(), TestTimeout::bound());
        QCOMPARE(connections(), QList<CarilloDevice*>{ connection });
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), 1);
        QCOMPARE(mixers->getCurrentDevice(), mixer);
        QCOMPARE(mixers->getConnectedDevices(), QList<Device*>{ mixer });

        // Wired once: one report of the connection reaches the mixer once.
        QSignalSpy loads(mixer, &OrvDevice::loadShow);
        CarilloDevice* c = connection;
        QVERIFY(onCommsThread([c] { emit c->events().load_current_show(); }));
        QTRY_COMPARE_WITH_TIMEOUT(loads.count(), 1, TestTimeout::bound());
        // A second wiring's report was posted with the first: once a call
        // through the communications thread has come back, it is delivered.
        QVERIFY(onCommsThread([] {}));
        QCoreApplication::processEvents();
        QCOMPARE(loads.count(), 1);

        const int from = simulator->frameCount();
        Parameter* parameter = mixer->parameterModel()->globalParameterFromID(0);
        QVERIFY(parameter);
        const QVariant changed = parameter->getValue() == parameter->getMax() ? parameter->getMin() : parameter->getMax();
        parameter->setValue(changed, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const auto set = SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER);
        const int sent = simulator->waitForFrame(set, TestTimeout::bound(), from);
        QVERIFY(sent >= 0);
        QCOMPARE(simulator->waitForFrame(set, 1500, sent + 1), -1);
    }

private slots:
    void initTestCase()
    {
        const QByteArray list = qgetenv("TESSARA_NETNS_PUBLISHERS");
        if (list.isEmpty())
            QSKIP("needs the namespace of netns-dnssd.sh; run it through CTest (label netns)");
        QFile file(QString::fromLocal8Bit(list));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        while (!file.atEnd()) {
            const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
            if (f.size() == 4 && f.at(3) == stageName)
                harnessStagePublisher = f.at(0).toLongLong();
        }
        QVERIFY2(harnessStagePublisher > 0, "the harness did not publish the stage service");

        home = std::make_unique<TestHome>();
        QVERIFY(home->isValid());
        // Start-up order: the connectivity manager (and its thread), the
        // mixer manager, the program's wiring, then the placeholder.
        cm = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
        QVERIFY(cm);
        QVERIFY(cm->thread() != QThread::currentThread());
        QCOMPARE(cm->thread()->objectName(), QStringLiteral("CommsThread"));
        mixers = MixerManager::singleton();
        TessaraApplication::connectMixerManager(cm, mixers);
        mixers->connectedDevicesEmpty(nullptr);
        QVERIFY(mixers->getCurrentDevice());
    }

    void cleanupTestCase()
    {
        if (cm) {
            ConnectivityManager* manager = cm;
            QVERIFY(onCommsThread([manager] { manager->shutDown(); }));
            ConnectivityManager::free_instance();
        }
        simulator.reset();
        for (QProcess* process : qAsConst(publishers)) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    void viewListsTheMixer()
    {
        // Browsing starts with the view; the stage mixer is listed, built
        // from its service, and so is the booth mixer. The model-9 service
        // never is.
        cm->mixersViewWillAppear();
        QTRY_VERIFY_WITH_TIMEOUT(byName(mixers->getDetectedDevices(), stageName), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(byName(mixers->getDetectedDevices(), boothName), TestTimeout::bound());
        mixer = qobject_cast<OrvDevice*>(byName(mixers->getDetectedDevices(), stageName));
        QVERIFY(mixer);
        QCOMPARE(int(mixer->model()), 12);
        QCOMPARE(mixer->name(), QStringLiteral("Stage"));
        QVERIFY(!mixer->isDummy());
        QVERIFY2(isNamespaceAddress(mixer->record()->address), qPrintable(mixer->record()->address.toString()));
        QCOMPARE(mixer->record()->port, stagePort);
        QVERIFY(!mixer->isOnline());
        QVERIFY(mixers->getCurrentDevice() != mixer);
    }

    void pickedMixerGoesOnline()
    {
        QVERIFY(mixer);
        simulator = switchOnMixer();
        QVERIFY(simulator);
        mixers->addConnectedMixerFromDetected(mixer);
        QCOMPARE(mixers->getCurrentDevice(), mixer);
        QVERIFY(connectSequenceSeen(*simulator));
        QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(settled(), TestTimeout::bound());
        connection = connections().value(0);
        QCOMPARE(connections().size(), 1);
        QCOMPARE(connectionStates(), QList<ConnectionState>{ ConnectionState::Online });
        QCOMPARE(simulator->connectionCount(), 1);
        // Still listed while connected.
        QCOMPARE(byName(mixers->getDetectedDevices(), stageName), mixer);
    }

    void switchedOnAgainComesBack()
    {
        QVERIFY(mixer && connection);
        switchOff();
        if (QTest::currentTestFailed())
            return;
        // Failed, not ended by the mixer: it stays current, connected and
        // listed, and browsing goes on for its return.
        QTRY_VERIFY_WITH_TIMEOUT(browsing(), TestTimeout::bound());
        QCOMPARE(mixers->getCurrentDevice(), mixer);
        QCOMPARE(mixers->getConnectedDevices(), QList<Device*>{ mixer });
        QCOMPARE(byName(mixers->getDetectedDevices(), stageName), mixer);
        QVERIFY(!mixers->getKeptDevices().contains(mixer));

        switchOn();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(recordNames(mixers->getDetectedDevices()).count(stageName), 1);
    }

    void hidingTheViewKeepsOnlyTheCurrentMixer()
    {
        QVERIFY(mixer);
        Device* booth = byName(mixers->getDetectedDevices(), boothName);
        QVERIFY(booth);
        cm->mixersViewWillDisappear();
        QCOMPARE(mixers->getDetectedDevices(), QList<Device*>{ mixer });
        QTRY_VERIFY_WITH_TIMEOUT(!browsing(), TestTimeout::bound());
        // What the stopped browser posted before has been delivered once a
        // call through the communications thread has come back.
        QVERIFY(onCommsThread([] {}));
        QCoreApplication::processEvents();
        QCOMPARE(mixers->getDetectedDevices(), QList<Device*>{ mixer });
        QVERIFY(mixers->getKeptDevices().contains(booth));
        QCOMPARE(mixers->getCurrentDevice(), mixer);
        QVERIFY(mixer->isOnline());
        QVERIFY(!byName(mixers->getDetectedDevices() + mixers->getKeptDevices(), sideName));
    }

    // The usual case: the mixer list is closed when the mixer is switched
    // off and on. Browsing switches itself on after the failure.
    void switchedOnAgainWithTheViewClosedComesBack()
    {
        QVERIFY(mixer && connection);
        QVERIFY(!browsing());
        switchOff();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(browsing(), TestTimeout::bound());
        QCOMPARE(mixers->getCurrentDevice(), mixer);
        QCOMPARE(mixers->getConnectedDevices(), QList<Device*>{ mixer });
        switchOn();
    }

    // Names that came and went are kept light: the booth mixer, let go with
    // the list, holds no parameters, nor does it once listed again. Picked,
    // it is made whole, connects to the mixer behind its service and takes
    // that mixer's values.
    void keptNameIsLightUntilPicked()
    {
        QVERIFY(mixer);
        // Kept with the list, or listed again by the browsing that the
        // stage mixer's loss switched on.
        auto* booth = qobject_cast<OrvDevice*>(byName(mixers->getKeptDevices() + mixers->getDetectedDevices(), boothName));
        QVERIFY(booth);
        QVERIFY(!booth->isWhole());
        QVERIFY(!booth->parameterModel());
        QVERIFY(mixer->isWhole());

        cm->mixersViewWillAppear();
        QTRY_COMPARE_WITH_TIMEOUT(byName(mixers->getDetectedDevices(), boothName), booth, TestTimeout::bound());
        QVERIFY(!booth->isWhole());

        // A Garrow behind the booth service, holding the default show of its
        // model (the show the pick gives it) and values of its own.
        SimulatedMixer::Config config;
        config.port = boothPort;
        config.listenAddress = QHostAddress(QHostAddress::AnyIPv4);
        config.model = 11;
        config.userName = QStringLiteral("Booth");
        std::unique_ptr<OrvDevice> garrow(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_model(11), QStringLiteral("Garrow")));
        Show* show = ShowDatabase::singleton()->defaultShowForDevice(garrow.get());
        QVERIFY(show);
        config.showCrc = show->getCrc();
        SimulatedMixer boothMixer(config);
        QVERIFY(boothMixer.start());
        const int globalPid = 3;
        const int snapshotPid = 10;
        boothMixer.setParameter(2, globalPid, 1);
        boothMixer.setParameter(5, snapshotPid, 0x3F000000u);

        mixers->addConnectedMixerFromDetected(booth);
        QCOMPARE(mixers->getCurrentDevice(), booth);
        QVERIFY(booth->isWhole());
        QTRY_VERIFY_WITH_TIMEOUT(booth->isOnline(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(mixerConnectionSettled(cm, booth, TestTimeout::bound()), TestTimeout::bound());
        OrvDeviceParameterModel* model = booth->parameterModel();
        QCOMPARE(model->globalParameterList().size(), boothMixer.parameterCount(2));
        QCOMPARE(model->snapshotParameterList().size(), boothMixer.parameterCount(5));
        QCOMPARE(model->globalParameterFromID(globalPid)->getBytes(), quint32(1));
        QCOMPARE(model->snapshotParameterFromID(snapshotPid)->getBytes(), quint32(0x3F000000u));
        // The stage mixer was released, whole as it was.
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QVERIFY(mixer->isWhole());

        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(11));
        QTRY_VERIFY_WITH_TIMEOUT(!booth->isOnline(), TestTimeout::bound());
        cm->mixersViewWillDisappear();
    }
};

int main(int argc, char** argv)
{
    // No display inside the namespace.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    NetnsMixers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "netns_mixers.moc"
