// The connect sequence end to end: a real connection, its handlers and the
// connect sequence against the simulated mixer on loopback, from the TCP
// connect to a synchronised mixer object, through the sequence's branches
// and through the mixer's failures.
//
// The tick is driven by a fast timer (2 ms instead of 25 ms); the protocol's
// timing is counted in ticks, so its time-outs pass quickly in wall time.
// Every wait is for a condition, bounded.

#include "DialogPress.h"
#include "UpdateFlow.h"
#include "FileObject.h"
#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ConnectMachine.h"
#include "ShowRecheck.h"
#include "ConnectionTestRig.h"
#include "GenericDialogController.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "PostMachine.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "SimulatedMixer.h"
#include "SubscribeMachine.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TestTimeout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr quint32 simulatorShowCrc = 0x5EED0001u;

using Predicate = SimulatedMixer::FramePredicate;

struct Harness {
    SimulatedMixer mixer;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;
    std::unique_ptr<OrvDevice> orv;
    QTimer ticker;
    int ticks = 0;
    QList<bool> online;
    int loadCurrent = 0;
    int goOffline = 0;
    // The tick; the protocol's own 25 ms where wall-clock spacing matters.
    int tickMs = 2;

    explicit Harness(const SimulatedMixer::Config& config)
        : mixer(config)
    {
    }

    ~Harness()
    {
        ticker.stop();
        device.reset();
        orv.reset();
    }

    // Connects a connection for model (the service's model) with a mixer
    // object whose current show carries hostCrc.
    bool start(int model = 12, quint32 hostCrc = simulatorShowCrc, int previousModel = 12)
    {
        if (!mixer.start())
            return false;
        const QString name = OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(model))
                             + QStringLiteral("\u2022Simulated");
        record.reset(new BonjourRecord(name, QHostAddress(QHostAddress::LocalHost), mixer.port()));
        device.reset(new CarilloDevice(record.get()));
        device->link().setTickSource(nullptr);
        orv.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                        QStringLiteral("Simulated")));
        if (!orv)
            return false;
        orv->setParent(nullptr);
        auto* show = new Show(orv.get());
        show->setCrc(hostCrc);
        show->setDeviceModel(TolvanEnums::CORVANE_model(model));
        orv->setCurrentShow(show);
        orv->setPreviousModel(TolvanEnums::CORVANE_model(previousModel));
        device->setDevice(orv.get());

        // The wiring the connectivity manager makes, on one thread here.
        QObject::connect(&device->events(), &ConnectionEvents::device_online, device.get(), [this](bool on) {
            online.append(on);
            orv->setOnline(on);
        });
        QObject::connect(&device->events(), &ConnectionEvents::update_parameters, orv.get(), &Device::update_parameters);
        QObject::connect(&device->events(), &ConnectionEvents::syncing_changed, orv.get(), &OrvDevice::syncingDidChange);
        QObject::connect(&device->events(), &ConnectionEvents::load_current_show, device.get(), [this] { ++loadCurrent; });
        QObject::connect(&device->events(), &ConnectionEvents::go_offline, device.get(), [this] { ++goOffline; });
        // The connectivity manager's part: a failed connection is opened again.
        QObject::connect(&device->events(), &ConnectionEvents::device_fail, device.get(), [this](CarilloDevice*, uint) {
            QTimer::singleShot(200, device.get(), [this] { device->lifecycle().connectToDevice(); });
        });
        QObject::connect(&ticker, &QTimer::timeout, device.get(), [this] {
            ++ticks;
            device->link().tick();
        });
        ticker.start(tickMs);
        device->lifecycle().connectToDevice();
        return true;
    }

    ConnectMachine* machine() const { return device->machines().connectMachine; }
    bool isOnline() const { return !online.isEmpty() && online.last() && device->isReady(); }
    bool synchronised() const
    {
        return isOnline() && !machine()->isRunning() && !device->session().changesLocked() && loadCurrent > 0;
    }
    bool waitSynchronised() { return waitFor([&] { return synchronised(); }, TestTimeout::bound()); }

    // The requests of the sequence the mixer received on one connection, as
    // "id:word0".
    QStringList requests(int connection = 1) const
    {
        QStringList out;
        for (const SimFrame& f : mixer.framesMatching([](const SimFrame& f) { return !f.isReply() && f.direction == SimFrame::FromApp; })) {
            if (f.connection != connection || f.id == CARILLO_ID_PING || f.id == CARILLO_ID_SET_APP_PARAMETER
                || f.id == CARILLO_ID_SET_APP_STRING)
                continue;
            out << (f.payload.isEmpty() ? QString::number(f.id) : QStringLiteral("%1:%2").arg(f.id).arg(f.payload[0]));
        }
        return out;
    }
};

SimulatedMixer::Config config()
{
    SimulatedMixer::Config c;
    c.model = 12;
    c.showCrc = simulatorShowCrc;
    return c;
}

GenericDialogController* dialog()
{
    QCoreApplication::processEvents();
    return GenericDialogController::singleton();
}

bool waitDialog(const QString& title)
{
    return waitFor([&] { return dialog()->isShown() && dialog()->getTitleText() == title; }, TestTimeout::bound());
}

QString status(int code) { return QStringLiteral("14:%1").arg(code); }

quint32 floatWord(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// A parameter of the mixer object that the user changes while the mixer's
// state dump is on its way: an input's fader or name, with the value the dump
// brings, the user's and the mixer's next one. Its changes go out through an
// outbox, as the application's wiring sends them.
enum DumpChangeMoment { ChangedOnceDumpAsked, ChangedOnceConnected, ChangedAsConnectionStarts };

struct DumpChange {
    Harness& h;
    const bool name;
    // The changed parameter; a name is given through its channel, as the
    // window gives it, a value written as a view writes it.
    const Parameter* parameter = nullptr;
    Channel* named = nullptr;
    Parameter* value = nullptr;
    const QVariant dumped;
    const QVariant moved;
    const QVariant later;

    DumpChange(Harness& harness, bool isName)
        : h(harness)
        , name(isName)
        , dumped(isName ? QVariant(QStringLiteral("Dump")) : QVariant(-10.0f))
        , moved(isName ? QVariant(QStringLiteral("Vocal")) : QVariant(-25.0f))
        , later(isName ? QVariant(QStringLiteral("Later")) : QVariant(-5.0f))
    {
        OrvDeviceParameterModel* model = h.orv->parameterModel();
        if (!model)
            return;
        auto* outbox = new ParameterOutbox(h.device->sendPhase(), h.device->sendPhase().openTicket(h.orv.get()), h.orv.get());
        outbox->watch(readOnlyParameters(model->snapshotParameterList()) + model->snapshotStringParameterList());
        if (name) {
            named = h.orv->channelModel()->input(2);
            parameter = named ? named->nameParameter() : nullptr;
        } else {
            parameter = value = model->inputFader(0);
        }
        if (parameter)
            setOnMixer(parameter, dumped);
    }

    // The user's change to moved.
    void userMoves()
    {
        if (named)
            QVERIFY(named->giveName(moved.toString(), Channel::NameTyped));
        else
            value->setValueFromQml(moved);
    }

    void setOnMixer(const Parameter* p, const QVariant& value)
    {
        if (name)
            h.mixer.setString(5, p->getPid(), value.toString());
        else if (value.type() == QVariant::Bool)
            h.mixer.setParameter(5, p->getPid(), value.toBool() ? 1 : 0);
        else
            h.mixer.setParameter(5, p->getPid(), floatWord(value.toFloat()));
    }

    bool mixerHolds(const QVariant& value) const
    {
        return name ? h.mixer.string(5, parameter->getPid()) == value.toString()
                    : h.mixer.parameter(5, parameter->getPid()) == floatWord(value.toFloat());
    }

    // Once synchronised, with the dump applied: the mixer and the mixer
    // object hold the user's value; the next state dump brings the mixer's
    // value again.
    void expectKept()
    {
        QVERIFY(h.waitSynchronised());
        QVERIFY(waitFor([&] { return !h.orv->hasPendingReports(); }, TestTimeout::bound()));
        QCOMPARE(parameter->getValue(), moved);
        QVERIFY(waitFor([&] { return mixerHolds(moved); }, TestTimeout::bound()));
        QCOMPARE(parameter->getValue(), moved);

        setOnMixer(parameter, later);
        const int from = h.mixer.frameCount();
        h.device->sendEvent(h.device->kickstartSync());
        QVERIFY(h.mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_OK),
                                     TestTimeout::bound(), from)
                >= 0);
        QVERIFY(waitFor([&] { return parameter->getValue() == later; }, TestTimeout::bound()));
    }
};

} // namespace

Q_DECLARE_METATYPE(SimulatedMixer::FailureRule)

class TestConnectSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void normalPath();
    void userChangeDuringStateDumpStays_data();
    void userChangeDuringStateDumpStays();
    void userChangeBeforeItsDumpValueStays_data();
    void userChangeBeforeItsDumpValueStays();
    void unsupportedHardware();
    void deviceMismatch();
    void refusedConnect();
    void versionMismatch_data();
    void versionMismatch();
    void updateHandOver_data();
    void updateHandOver();
    void archivedState_data();
    void archivedState();
    void showSynchronisation_data();
    void showSynchronisation();
    void pushAtConnectFails_data();
    void pushAtConnectFails();
    void lockStatusWait();
    void malformedReport_data();
    void malformedReport();
    void messageSizeTooSmall();
    void faults_data();
    void faults();
    void lostMidway_data();
    void lostMidway();

private:
    std::unique_ptr<TestHome> home;
};

void TestConnectSimulator::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    ConnectMachine::setUrlOpener([](const QUrl&) {});
}

void TestConnectSimulator::init()
{
    GenericDialogController::singleton()->reset(true);
    QCoreApplication::processEvents();
    ShowDatabase::singleton()->removeAllShows();
    ShowDatabase::singleton()->clearOperations();
    QFile::remove(TempFolder::filePath(QStringLiteral("current_state.bin")));
}

void TestConnectSimulator::cleanup()
{
    ManifestParser::singleton()->removeManifest(QStringLiteral("hollins"));
}

void TestConnectSimulator::normalPath()
{
    Harness h(config());
    // Values of the mixer that the state dump must bring over.
    const int globalPid = 3;
    const int snapshotPid = 10;
    h.mixer.setParameter(2, globalPid, 1);
    h.mixer.setParameter(5, snapshotPid, 0x3F000000u);
    QVERIFY(h.start());
    QVERIFY(h.waitSynchronised());

    QCOMPARE(h.online, QList<bool> { true });
    QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_SHOW_INFO);
    QVERIFY(h.device->machines().subscribeMachine->isRunning() || h.mixer.meterList().size() > 0
            || h.device->machines().subscribeMachine->getStep() >= 0);
    QCOMPARE(h.loadCurrent, 1);

    const QStringList requests = h.requests();
    const QStringList expected { QStringLiteral("6:0"), QStringLiteral("3"),   status(2), status(3),
                                 status(4),             status(6),             QStringLiteral("4"),
                                 QStringLiteral("6:6") };
    QCOMPARE(requests.mid(0, expected.size()), expected);
    QVERIFY(requests.contains(QStringLiteral("9:5")));
    QVERIFY(requests.indexOf(QStringLiteral("9:5")) > requests.indexOf(QStringLiteral("6:6")));

    // The mixer object holds the mixer's state: every global and snapshot
    // parameter as the simulator has it.
    OrvDeviceParameterModel* model = h.orv->parameterModel();
    QVERIFY(model);
    for (int target : { 2, 5 }) {
        const QList<Parameter*> list = target == 2 ? model->globalParameterList() : model->snapshotParameterList();
        QCOMPARE(list.size(), h.mixer.parameterCount(target));
        for (Parameter* p : list) {
            if (p->getBytes() != h.mixer.parameter(target, p->getPid()))
                QFAIL(qPrintable(QStringLiteral("target %1 pid %2: %3 != %4").arg(target).arg(p->getPid())
                                     .arg(p->getBytes()).arg(h.mixer.parameter(target, p->getPid()))));
        }
    }
    QCOMPARE(model->globalParameterList().at(globalPid)->getBytes(), 1u);
    QCOMPARE(model->snapshotParameterList().at(snapshotPid)->getBytes(), 0x3F000000u);
    qInfo("synchronised after %d ticks", h.ticks);
}

void TestConnectSimulator::userChangeDuringStateDumpStays_data()
{
    QTest::addColumn<bool>("name");  // an input's name, or its fader

    QTest::newRow("a fader moved") << false;
    QTest::newRow("a name changed") << true;
}

// The state dump is applied a slice at a time, and the user may change a
// parameter whose value from the dump is still waiting its turn. The change
// goes out after the dump, so the mixer holds it: the mixer object keeps it
// too, the dump's older value is not applied over it, and a later report of
// the mixer is.
void TestConnectSimulator::userChangeDuringStateDumpStays()
{
    QFETCH(bool, name);
    Harness h(config());
    QVERIFY(h.start());
    DumpChange change(h, name);
    QVERIFY(change.parameter);

    // The first changes, and the changed one later, in the same message of
    // the dump; the first one's listener takes up a whole slice.
    OrvDeviceParameterModel* model = h.orv->parameterModel();
    const Parameter* first = name ? model->inputName(0) : model->inputMute(0);
    QVERIFY(first && first->getPid() < change.parameter->getPid() && change.parameter->getPid() < 100);
    change.setOnMixer(first, name ? QVariant(QStringLiteral("Kick")) : QVariant(true));
    bool once = false;
    bool changedWhileWaiting = false;
    QObject::connect(first, &Parameter::valueChanged, h.orv.get(), [&] {
        if (once)
            return;
        once = true;
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() <= Device::reportSliceMs) {
        }
        // The user, in the turn after this slice.
        QMetaObject::invokeMethod(h.orv.get(), [&] {
            changedWhileWaiting = h.orv->hasPendingReports() && change.parameter->getValue() != change.dumped;
            change.userMoves();
        }, Qt::QueuedConnection);
    });

    change.expectKept();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(changedWhileWaiting);
}

void TestConnectSimulator::userChangeBeforeItsDumpValueStays_data()
{
    QTest::addColumn<bool>("name");  // an input's name, or its fader
    // When the user changes it: in the turn after the dump was asked for;
    // once the mixer accepted the CONNECT, many requests before the dump is
    // asked for; or as the connection starts, before the mixer object hears
    // of it (in the program the connection runs on a thread of its own).
    QTest::addColumn<int>("when");

    QTest::newRow("a fader moved once the dump was asked for") << false << int(ChangedOnceDumpAsked);
    QTest::newRow("a name changed once the dump was asked for") << true << int(ChangedOnceDumpAsked);
    QTest::newRow("a fader moved once connected") << false << int(ChangedOnceConnected);
    QTest::newRow("a name changed once connected") << true << int(ChangedOnceConnected);
    QTest::newRow("a fader moved as the connection starts") << false << int(ChangedAsConnectionStarts);
    QTest::newRow("a name changed as the connection starts") << true << int(ChangedAsConnectionStarts);
}

// The user changes a parameter once the connection is made, before any of
// the dump's values has arrived. The connection holds the change until the
// dump is in, so it goes out after the dump and the mixer holds it: the
// dump's older value, arriving later, is not applied over it, and a later
// report of the mixer is.
void TestConnectSimulator::userChangeBeforeItsDumpValueStays()
{
    QFETCH(bool, name);
    QFETCH(int, when);
    Harness h(config());
    QVERIFY(h.start());
    DumpChange change(h, name);
    QVERIFY(change.parameter);

    bool changedFirst = false;
    const auto changeNow = [&] {
        // The dump is not in yet, and when connected, not asked for.
        changedFirst = !h.orv->hasPendingReports() && change.parameter->getValue() != change.dumped
                       && (when == ChangedOnceDumpAsked || h.machine()->getCurrentWaypoint() < CONNECT_SYNC_STARTED);
        change.userMoves();
    };
    const auto changeNextTurn = [&] {
        if (!changedFirst)
            QMetaObject::invokeMethod(h.orv.get(), changeNow, Qt::QueuedConnection);
    };
    if (when == ChangedAsConnectionStarts) {
        // Changed the moment the connection starts, before anything of it
        // reaches the mixer object.
        QObject::connect(&h.device->events(), &ConnectionEvents::connection_started, h.orv.get(),
                         [&](quint64) {
                             if (!changedFirst)
                                 changeNow();
                         },
                         Qt::DirectConnection);
    } else if (when == ChangedOnceConnected) {
        QObject::connect(&h.device->events(), &ConnectionEvents::device_online, h.orv.get(), [&](bool on) {
            if (on)
                changeNextTurn();
        });
    } else {
        QObject::connect(&h.device->events(), &ConnectionEvents::syncing_changed, h.orv.get(), [&](bool syncing) {
            if (syncing)
                changeNextTurn();
        });
    }

    change.expectKept();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(changedFirst);
}

void TestConnectSimulator::unsupportedHardware()
{
    SimulatedMixer::Config c = config();
    c.brand = 2;
    Harness h(c);
    QVERIFY(h.start());
    QVERIFY(waitDialog(QStringLiteral("Disconnection Notice")));
    QCOMPARE(dialog()->getMessageText(),
             QStringLiteral("Unrecognized device hardware!  Tessara cannot communicate with this device - going offline!"));
    QVERIFY(!h.machine()->isRunning());
    QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_DISCONNECTED);
    const QList<SimFrame> disconnects = h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT));
    QCOMPARE(disconnects.size(), 1);
    QCOMPARE(disconnects[0].word(1), quint32(CARILLO_DISCONNECT_WRONG_DEVICE));
}

void TestConnectSimulator::deviceMismatch()
{
    Harness h(config());
    QVERIFY(h.start(11));
    QVERIFY(waitDialog(QStringLiteral("Device Mismatch")));
    QVERIFY(dialog()->getMessageText().startsWith(QStringLiteral("The device at 127.0.0.1 is a ")));
    QVERIFY(!h.machine()->isRunning());
    QVERIFY(waitFor([&] { return !h.device->isReady(); }, TestTimeout::bound()));
    QCOMPARE(h.online.last(), false);
    // Nothing after the identity was read.
    QVERIFY(!h.requests().contains(status(2)));
}

// NACK 2 to CONNECT: the sequence stops, the connection is opened again
// 5000 ms later and then synchronises.
void TestConnectSimulator::refusedConnect()
{
    Harness h(config());
    QVERIFY(h.start());
    SimulatedMixer::FailureRule rule;
    rule.mode = SimulatedMixer::Failure::Nack;
    rule.messageId = CARILLO_ID_TRIGGER_SYSTEM_EVENT;
    rule.subCode = CARILLO_SE_CONNECT;
    rule.code = 2;  // try later
    rule.count = 1;
    h.mixer.setFailure(rule);
    QVERIFY(waitFor([&] { return h.device->lifecycle().reconnectDelay() == 5000; }, TestTimeout::bound()));
    QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_REFUSED);
    QVERIFY(!h.machine()->isRunning());
    QVERIFY(h.waitSynchronised());
    QCOMPARE(h.mixer.connectionCount(), 2);
}

void TestConnectSimulator::versionMismatch_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<quint32>("code");
    QTest::newRow("download") << 1 << quint32(CARILLO_DISCONNECT_VERSION_MISMATCH);
    QTest::newRow("work offline") << 2 << quint32(CARILLO_DISCONNECT_USER_REQUEST);
}

void TestConnectSimulator::versionMismatch()
{
    QFETCH(int, button);
    QFETCH(quint32, code);

    SimulatedMixer::Config c = config();
    auto* manifest = new ManifestObject(uchar(OrvDeviceInfo::singleton()->totalFirmwareComponents(TolvanEnums::CORVANE_MODEL_HOLLINS) + 1));
    manifest->mainScopeBuild = c.deviceVersion - 1;
    ManifestParser::singleton()->fileManifest(QStringLiteral("hollins"), manifest);
    Harness h(c);
    QVERIFY(h.start());
    QVERIFY(waitDialog(QStringLiteral("Version Mismatch")));
    QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_SOFT_INFO);
    QVERIFY(pressWhenReadable(dialog(), button));
    const int at = h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), TestTimeout::bound());
    QVERIFY(at >= 0);
    QCOMPARE(h.mixer.frames().at(at).word(1), code);
    QCOMPARE(h.goOffline, 1);
    QVERIFY(!h.machine()->isRunning());
    QVERIFY(!h.requests().contains(QStringLiteral("6:6")));
    delete manifest;
}

// An older firmware hands over to the update flow of the main application
// with the differing components' files; a device in its updater to the
// updater flow with the OS files.
void TestConnectSimulator::updateHandOver_data()
{
    QTest::addColumn<quint32>("app");
    QTest::addColumn<bool>("black");
    QTest::newRow("main application, older") << 2u << true;
    QTest::newRow("updater") << 1u << false;
}

void TestConnectSimulator::updateHandOver()
{
    QFETCH(quint32, app);
    QFETCH(bool, black);

    const auto m = TolvanEnums::CORVANE_MODEL_HOLLINS;
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    SimulatedMixer::Config c = config();
    c.appId = app;
    auto* manifest = new ManifestObject(uchar(info->totalFirmwareComponents(m) + 1));
    manifest->mainScopeBuild = c.deviceVersion + 1;
    int changed = info->firstMainComponentId(m);
    while (changed == info->firmwareOSComponentId(m) || changed == info->firmwareInterfaceComponentId(m))
        ++changed;
    for (int id = 0; id < manifest->components.size(); ++id) {
        manifest->components[id]->build = 5;
        manifest->components[id]->files = QStringList { QStringLiteral("part%1.bin").arg(id) };
        c.componentVersions.insert(quint32(id), id == changed ? 4u : 5u);
    }
    ManifestParser::singleton()->fileManifest(QStringLiteral("hollins"), manifest);
    Harness h(c);
    QVERIFY(h.start());
    QVERIFY(waitFor([&] { return h.device->machines().blackMachine->isRunning() || h.device->machines().whiteMachine->isRunning(); },
                    TestTimeout::bound()));
    QVERIFY(!h.machine()->isRunning());
    if (black) {
        QVERIFY(h.device->machines().blackMachine->isRunning());
        QCOMPARE(h.device->machines().blackMachine->files.size(), 1);
        QCOMPARE(h.device->machines().blackMachine->files[0]->name, QStringLiteral("part%1.bin").arg(changed));
        QCOMPARE(int(h.device->machines().blackMachine->fileCount), 1);
        QVERIFY(!h.machine()->firmware().fullUpdate);
    } else {
        QVERIFY(h.device->machines().whiteMachine->isRunning());
        QCOMPARE(h.device->machines().whiteMachine->files.size(), 1);
        QCOMPARE(h.device->machines().whiteMachine->files[0]->name,
                 QStringLiteral("part%1.bin").arg(info->firmwareOSComponentId(m)));
    }
    QVERIFY(!h.requests().contains(QStringLiteral("6:6")));
    h.ticker.stop();
    h.device.reset();
    delete manifest;
}

// The archived state goes back only to the mixer whose MAC the cookie holds
// (the cookie is written as the mixer's hardware information is read).
void TestConnectSimulator::archivedState_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("restored");
    QTest::newRow("the mixer the archive came from") << QStringLiteral("02:00:00:5E:10:01") << true;
    QTest::newRow("another mixer") << QStringLiteral("02:00:00:5E:10:07") << false;
}

void TestConnectSimulator::archivedState()
{
    QFETCH(QString, mac);
    QFETCH(bool, restored);

    SimulatedMixer::Config c = config();
    c.mac = mac;
    Harness h(c);
    {
        QFile f(TempFolder::filePath(QStringLiteral("current_state.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(256, '\7'));
    }
    QVERIFY(h.start());
    h.machine()->firmware().archivedStatePending = true;
    const QString expectedMac = QStringLiteral("02:00:00:5E:10:01");
    QVERIFY(waitFor([&] { return h.machine()->getCurrentWaypoint() >= CONNECT_HARD_INFO; }, TestTimeout::bound()));
    {
        // Replaces what the hardware-information handler wrote for this
        // mixer: the archive's mixer is always expectedMac.
        QFile f(TempFolder::filePath(QStringLiteral("mac.cookie")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(expectedMac.toUtf8());
    }
    if (restored) {
        QVERIFY(waitFor([&] { return h.machine()->firmware().applyingArchivedState; }, TestTimeout::bound()));
        QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_SOFT_INFO);
        QVERIFY(!h.requests().contains(QStringLiteral("6:6")));
    } else {
        QVERIFY(h.waitSynchronised());
        QVERIFY(!h.machine()->firmware().applyingArchivedState);
        QVERIFY(QFile::exists(TempFolder::filePath(QStringLiteral("current_state.bin"))));
    }
    QVERIFY(!h.machine()->firmware().archivedStatePending);
}

void TestConnectSimulator::showSynchronisation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("offline");

    QTest::newRow("the mixer's show, known to the library")
        << 1 << QStringLiteral("loadShowWithCrcOntoDevice %1").arg(simulatorShowCrc, 8, 16, QLatin1Char('0')) << false;
    QTest::newRow("the computer's show") << 2 << QStringLiteral("pushCurrentShowToDevice") << false;
    QTest::newRow("go offline") << 3 << QString() << true;
}

void TestConnectSimulator::showSynchronisation()
{
    QFETCH(int, button);
    QFETCH(QString, operation);
    QFETCH(bool, offline);

    Show known;
    known.setCrc(simulatorShowCrc);
    ShowDatabase::singleton()->addShow(&known);
    Harness h(config());
    QVERIFY(h.start(12, simulatorShowCrc + 1));
    QVERIFY(waitDialog(QStringLiteral("Show Synchronization")));
    QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_SHOW_INFO);
    QVERIFY(!h.device->session().changesLocked());
    QVERIFY(pressWhenReadable(dialog(), button));
    QCoreApplication::processEvents();
    if (!operation.isEmpty())
        QVERIFY(waitFor([&] { return ShowDatabase::singleton()->operations().contains(operation); }, TestTimeout::bound()));
    if (offline) {
        QVERIFY(h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT),
                                     TestTimeout::bound()) >= 0);
        QCOMPARE(h.goOffline, 1);
        QVERIFY(!h.machine()->isRunning());
    }
    ShowDatabase::singleton()->removeAllShows();
}

// A push of the computer's show that cannot start (the show lock refused,
// the archive not built, the archive not opened) sends the sequence back to
// the lock status and the show comparison, and leaves no pushed show behind,
// so the next answer pushes again.
void TestConnectSimulator::pushAtConnectFails_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("lock refused") << QStringLiteral("lock");
    QTest::newRow("archive not built") << QStringLiteral("archive");
    QTest::newRow("archive not opened") << QStringLiteral("open");
}

void TestConnectSimulator::pushAtConnectFails()
{
    QFETCH(QString, cause);

    Harness h(config());
    QVERIFY(h.start(12, simulatorShowCrc + 1));
    // The application's wiring between the mixer object, the show library
    // and the connection.
    ShowDatabase* library = ShowDatabase::singleton();
    QObject::connect(h.orv.get(), &OrvDevice::trigger_push_show, &h.device.get()->requests(),
                     &DeviceRequests::triggerPushShow);
    QObject::connect(library, &ShowDatabase::pushShowFailed, &h.device.get()->requests(), &DeviceRequests::pushShowFailed,
                     Qt::QueuedConnection);
    // The computer's show is in the library but has no files: its archive
    // cannot be built.
    library->addShow(h.orv->getCurrentShow());

    for (int round = 1; round <= 2; ++round) {
        QVERIFY(waitFor([&] { return dialog()->isShown() && h.machine()->getCurrentWaypoint() == CONNECT_SHOW_INFO; },
                        TestTimeout::bound()));
        const int from = h.mixer.frameCount();
        if (round == 1 && cause == QLatin1String("open")) {
            // Packed, then gone before the connection opens it.
            h.device->requests().triggerPushShow(h.orv.get(), TempFolder::filePath(QStringLiteral("missing.zip")));
        } else {
            if (round == 1 && cause == QLatin1String("lock"))
                QVERIFY(h.orv->lockAllShowOperations());
            QVERIFY(pressWhenReadable(dialog(), 2));
        }
        const int asked = h.mixer.waitForFrame(
            SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_LOCK_STATUS), TestTimeout::bound(), from);
        QVERIFY2(asked >= 0, qPrintable(cause));
        // Lock status 0: the show is compared again and the dialog returns.
        QVERIFY(waitFor([&] { return h.machine()->showComparison().rechecks().count() == 2 * round
                                     && h.machine()->getCurrentWaypoint() == CONNECT_SHOW_INFO
                                     && dialog()->isShown(); },
                        TestTimeout::bound()));
        QVERIFY(!h.orv->getPushedShow());
        if (cause == QLatin1String("lock"))
            h.orv->unlockShowOperations();
    }
    QVERIFY(h.machine()->isRunning());
    QVERIFY(h.isOnline());
    QVERIFY(!h.orv->isShowOperationsLocked());
    library->removeAllShows();
}

void TestConnectSimulator::lockStatusWait()
{
    Harness h(config());
    // The rechecks are spaced in wall-clock time; at the real tick the
    // keep-alive stays quiet meanwhile, as it does in the program.
    h.tickMs = 25;
    h.mixer.setShowInfoAvailable(false);
    h.mixer.setLockStatus(2);
    QVERIFY(h.start());
    QVERIFY(waitFor([&] { return h.machine()->showComparison().awaitingShowChange; }, TestTimeout::bound()));
    QCOMPARE(h.machine()->getCurrentWaypoint(), CONNECT_LOCK_STATUS);
    QVERIFY(h.orv->isAllShowOperationsLocked());
    // The other controller finishes; the show is checked again.
    h.mixer.setShowInfoAvailable(true);
    h.mixer.setLockStatus(0);
    h.mixer.sendUnlockChanges(2);
    QVERIFY(h.waitSynchronised());
    QVERIFY(!h.orv->isShowOperationsLocked());
}

// A malformed value report of a synchronised mixer is refused with the NACK
// its fault calls for, and the session goes on: values still arrive, nothing
// is stopped, nothing is disconnected.
void TestConnectSimulator::malformedReport_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVector<quint32>>("payload");
    QTest::addColumn<int>("nack");

    const int set = CARILLO_ID_SET_APP_PARAMETER;
    // Address words: count << 16 | target << 8 (run form).
    QTest::newRow("parameter of a target without a list") << set << QVector<quint32> { 0, 0x00017F00u, 5 } << 10;
    QTest::newRow("parameter run longer than its payload") << set << QVector<quint32> { 0, 0x00030200u, 5 } << 7;
    // "abcd" fills its word: no terminator inside the payload.
    QTest::newRow("string without its terminator")
        << int(CARILLO_ID_SET_APP_STRING) << QVector<quint32> { 0, 0x00010200u, 0x64636261u } << 7;
}

void TestConnectSimulator::malformedReport()
{
    QFETCH(int, id);
    QFETCH(QVector<quint32>, payload);
    QFETCH(int, nack);

    Harness h(config());
    const int pid = 3;
    h.mixer.setParameter(2, pid, 0);
    QVERIFY(h.start());
    QVERIFY(h.waitSynchronised());
    QVERIFY(h.device->machines().subscribeMachine->isRunning());
    const int from = h.mixer.frameCount();
    h.mixer.sendMessage(quint8(id), payload);
    // The application's NACK is a reply carrying the error code.
    const int refused = h.mixer.waitForFrame(SimulatedMixer::replyFromApp(id), TestTimeout::bound(), from);
    QVERIFY(refused >= 0);
    QCOMPARE(h.mixer.frames().at(refused).payload, QVector<quint32> { quint32(nack) });

    // A value changed on the mixer afterwards still arrives and is answered;
    // a DISCONNECT would have gone out before that answer.
    h.mixer.consoleSetParameter(2, pid, 1);
    QVERIFY(h.mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), refused + 1) >= 0);
    QCOMPARE(h.orv->parameterModel()->globalParameterList().at(pid)->getBytes(), 1u);
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), from)
                .isEmpty());
    QVERIFY(h.isOnline());
    QVERIFY(h.device->machines().subscribeMachine->isRunning());
    QCOMPARE(h.goOffline, 0);
    QVERIFY(!dialog()->isShown());
}

// A mixer that takes messages of at most 16 words is refused at once, with a
// notice that says so; the notice outlasts the mixer's DISCONNECT reply.
void TestConnectSimulator::messageSizeTooSmall()
{
    SimulatedMixer::Config c = config();
    c.maxMessageWords = 16;
    Harness h(c);
    QVERIFY(h.start());
    const int disconnect = h.mixer.waitForFrame(
        SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), TestTimeout::bound());
    QVERIFY(disconnect >= 0);
    QCOMPARE(h.mixer.frames().at(disconnect).word(1), quint32(CARILLO_DISCONNECT_WRONG_DEVICE));
    QVERIFY(waitFor([&] { return !h.device->isReady(); }, TestTimeout::bound()));
    QVERIFY(waitDialog(QStringLiteral("Disconnection Notice")));
    QVERIFY2(dialog()->getMessageText().contains(QStringLiteral("largest message of 16 words")),
             qPrintable(dialog()->getMessageText()));
    // The bounds the check uses, counted as the mixer counts its messages.
    QVERIFY2(dialog()->getMessageText().contains(QStringLiteral("messages of 128 to 65538 words, header and checksum included")),
             qPrintable(dialog()->getMessageText()));
    QCOMPARE(h.goOffline, 1);
    QVERIFY(!h.machine()->isRunning());
    QCOMPARE(int(h.device->session().maxMessageWords), 128);
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE))
                .isEmpty());
}

// The mixer goes silent, drops the connection or refuses at a step of the
// sequence: the connection ends in a defined state within a bounded time and
// is synchronised again once the mixer behaves.
void TestConnectSimulator::faults_data()
{
    // The mixer's failure from the start; cutWhenAsked: the mixer also goes
    // away (power cycled) once the step's request arrives.
    QTest::addColumn<SimulatedMixer::FailureRule>("failure");
    QTest::addColumn<bool>("cutWhenAsked");

    const struct {
        const char* name;
        int id;
        int sub;
    } steps[] = {
        { "GET HARD INFO", CARILLO_ID_GET_HARD_INFO, -1 },
        { "max message words", CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MAX_MESSAGE_WORDS },
        { "device name", CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_DEVICE_NAME },
        { "IP configuration", CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_STATIC_IP_CONFIG },
        { "GET SOFT INFO", CARILLO_ID_GET_SOFT_INFO, -1 },
        { "SYNC CURRENT STATE", CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE },
        { "show information", CARILLO_ID_GET_INFO, 5 },
    };
    auto rule = [](SimulatedMixer::Failure mode, int id, int sub, quint32 code = 0) {
        SimulatedMixer::FailureRule r;
        r.mode = mode;
        r.messageId = id;
        r.subCode = sub;
        r.code = code;
        r.count = -1;
        return r;
    };
    using F = SimulatedMixer::Failure;
    for (const auto& s : steps) {
        const QString name = QLatin1String(s.name);
        QTest::newRow(qPrintable(QStringLiteral("silent at %1").arg(name))) << rule(F::NoReply, s.id, s.sub) << false;
        QTest::newRow(qPrintable(QStringLiteral("refusing %1").arg(name)))
            << rule(F::Nack, s.id, s.sub, CARILLO_ERROR_UNHANDLED_CODE) << false;
        QTest::newRow(qPrintable(QStringLiteral("dropping at %1").arg(name))) << rule(F::NoReply, s.id, s.sub) << true;
    }
    QTest::newRow("silent altogether") << rule(F::Silence, -1, -1) << false;
}

void TestConnectSimulator::faults()
{
    QFETCH(SimulatedMixer::FailureRule, failure);
    QFETCH(bool, cutWhenAsked);

    Harness h(config());
    QVERIFY(h.start());
    h.mixer.setFailure(failure);
    if (cutWhenAsked) {
        const int at = h.mixer.waitForFrame(SimulatedMixer::fromApp(failure.messageId, failure.subCode), TestTimeout::bound());
        QVERIFY(at >= 0);
        h.mixer.powerCycle(200);
    }
    // A defined state: restarted (a new connection), or reset and waiting to
    // reconnect; never synchronised with the fault in place.
    QVERIFY(waitFor([&] { return h.mixer.connectionCount() >= 2 || h.device->lifecycle().reconnectDelay() > 0
                                 || (!h.device->isReady() && !h.machine()->isRunning()); },
                    TestTimeout::bound()));
    QVERIFY(!h.synchronised());
    // The mixer behaves again: the connection comes back, synchronised.
    h.mixer.clearFailure();
    const int before = h.loadCurrent;
    QVERIFY(waitFor([&] { return h.loadCurrent > before && h.synchronised(); }, 3 * TestTimeout::bound()));
}

// The mixer goes away in the middle of the sequence: the mixer object is left
// offline and not syncing, the question the sequence asked is taken down, and
// the connection comes back synchronised once the mixer answers again.
void TestConnectSimulator::lostMidway_data()
{
    QTest::addColumn<bool>("inDump");
    QTest::newRow("mid-dump") << true;
    QTest::newRow("mid-dialog") << false;
}

void TestConnectSimulator::lostMidway()
{
    QFETCH(bool, inDump);

    SimulatedMixer::Config c = config();
    c.dumpValuesPerMessage = 64; // a dump of several messages
    Harness h(c);
    QList<bool> syncing;
    if (inDump) {
        SimulatedMixer::FailureRule rule;
        rule.mode = SimulatedMixer::Failure::DropInStateDump;
        rule.after = 2;
        QVERIFY(h.start());
        h.mixer.setFailure(rule);
        QObject::connect(&h.device->events(), &ConnectionEvents::syncing_changed, h.device.get(),
                         [&](bool on) { syncing.append(on); });
        // Cleared with the lost connection, before the next one starts.
        QVERIFY(waitFor([&] { return syncing.size() >= 2; }, TestTimeout::bound()));
        QCOMPARE(syncing.mid(0, 2), (QList<bool>{ true, false }));
        QCOMPARE(h.mixer.connectionCount(), 1);
    } else {
        QVERIFY(h.start(12, simulatorShowCrc + 1));
        QVERIFY(waitDialog(QStringLiteral("Show Synchronization")));
        h.mixer.powerCycle(500);
        QVERIFY(waitFor([&] { return !dialog()->isShown(); }, TestTimeout::bound()));
        QVERIFY(!h.orv->isSyncing());
        QVERIFY(!h.orv->isOnline());
        // Back with the show the computer has: no question this time.
        h.mixer.setShowCrc(simulatorShowCrc + 1);
    }
    const int before = h.loadCurrent;
    QVERIFY(waitFor([&] { return h.loadCurrent > before && h.synchronised(); }, 3 * TestTimeout::bound()));
    QVERIFY(!h.orv->isSyncing());
    QVERIFY(!dialog()->isShown());
    if (inDump) {
        QCOMPARE(h.mixer.connectionCount(), 2);
    }
}

QTEST_GUILESS_MAIN(TestConnectSimulator)
#include "tst_connect_simulator.moc"
