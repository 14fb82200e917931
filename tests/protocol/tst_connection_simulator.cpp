// The connection end to end against the simulated mixer, through each of the
// mixer's failure modes that concern the connection itself, one slot each
// over a shared harness: every one ends in a defined state (recovered,
// restarted or reported as failed) within a bounded time, never in a hang.
//
// The tick is driven by a fast timer (2 ms instead of 25 ms): the protocol's
// timing is counted in ticks, so a five-second reply time-out passes in a
// fraction of a second of wall time.

#include "CarilloDevice.h"
#include "ConnectionTimings.h"
#include "ConnectionLifecycle.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "CarilloFrame.h"
#include "ConnectionTestRig.h"
#include "DeviceRequests.h"
#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "SimulatedMixer.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TestTimeout.h"
#include "WiredConnection.h"

#include <QTimer>
#include <QtTest>

#include <memory>

class TestConnectionSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noReplyToConnect();
    void nackThenAccepted();
    void nackForever();
    void tryLaterOnConnect();
    void damagedReply();
    void damagedReplyHeader();
    void damagedDeviceMessage();
    void lateReply();
    void connectionDropped();
    void silence();
    void powerCycle();
    void anotherController();
    void unaskedReplies_data();
    void unaskedReplies();
    void unpackableShowPush();

private:
    std::unique_ptr<TestHome> home;
};

namespace {

using F = SimulatedMixer::Failure;

struct Harness {
    SimulatedMixer mixer;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;
    QTimer ticker;
    QList<bool> online;
    std::unique_ptr<QSignalSpy> fail;

    // Connects, with the failure rule in force from the start.
    bool start(const SimulatedMixer::FailureRule& initial = SimulatedMixer::FailureRule())
    {
        if (!mixer.start())
            return false;
        if (initial.mode != SimulatedMixer::Failure::None)
            mixer.setFailure(initial);
        record.reset(new BonjourRecord(QStringLiteral("Hollins\u2022Simulated"),
                                       QHostAddress(QHostAddress::LocalHost), mixer.port()));
        device.reset(new CarilloDevice(record.get()));
        device->link().setTickSource(nullptr);
        fail.reset(new QSignalSpy(&device->events(), &ConnectionEvents::device_fail));
        QObject::connect(&device->events(), &ConnectionEvents::device_online, device.get(),
                         [this](bool on) { online.append(on); });
        // These cases are about the connection itself.
        releaseOnceOnline(*device);
        QObject::connect(&ticker, &QTimer::timeout, &device->link(), &DeviceLink::tick);
        ticker.start(2);
        device->lifecycle().connectToDevice();
        return true;
    }

    bool isOnline() const { return !online.isEmpty() && online.last() && device->isReady(); }

    bool waitOnline(int connections)
    {
        return waitFor([&] { return isOnline() && mixer.connectionCount() >= connections; }, TestTimeout::bound());
    }

    int framesFromApp(int id, int connection)
    {
        int n = 0;
        for (const SimFrame& f : mixer.framesMatching(SimulatedMixer::fromApp(id))) {
            if (f.connection == connection)
                ++n;
        }
        return n;
    }
};

SimulatedMixer::FailureRule failure(SimulatedMixer::Failure mode, int id, int sub = -1, quint32 code = 0,
                                    int count = 1)
{
    SimulatedMixer::FailureRule rule;
    rule.mode = mode;
    rule.messageId = id;
    rule.subCode = sub;
    rule.code = code;
    rule.count = count;
    return rule;
}

} // namespace

void TestConnectionSimulator::initTestCase()
{
    home.reset(new TestHome);
}

void TestConnectionSimulator::init()
{
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(true);
    dialog->setTitleText(QString());
}

// No reply to CONNECT: restarted, then online.
void TestConnectionSimulator::noReplyToConnect()
{
    Harness h;
    QVERIFY(h.start(failure(F::NoReply, CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT)));
    QVERIFY(h.waitOnline(2));
    QCOMPARE(h.framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, 1), 1);
}

// NACK 5 three times: resent with the same sequence, then accepted.
void TestConnectionSimulator::nackThenAccepted()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::Nack, CARILLO_ID_SET_APP_PARAMETER, -1, 5, 3));
    h.device->enqueueMessage(CarilloParameterRequests::singleSet(5, 0, 1, 1234));
    QVERIFY(waitFor([&] { return h.mixer.parameter(5, 1) == 1234u; }, TestTimeout::bound()));
    const QList<SimFrame> sets = h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER));
    QCOMPARE(sets.size(), 4);
    for (const SimFrame& f : sets)
        QCOMPARE(f.sequence, sets.first().sequence);
    QVERIFY(waitFor([&] { return h.device->link().replyTimeoutSeconds() == 0; }, TestTimeout::bound()));
    QCOMPARE(h.mixer.connectionCount(), 1);
}

// NACK 6 for ever: restarted with an alert.
void TestConnectionSimulator::nackForever()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::Nack, CARILLO_ID_SET_APP_PARAMETER, -1, 6, -1));
    h.device->enqueueMessage(CarilloParameterRequests::singleSet(5, 0, 1, 99));
    QVERIFY(waitFor([&] { return h.mixer.connectionCount() >= 2; }, TestTimeout::bound()));
    QCOMPARE(h.framesFromApp(CARILLO_ID_SET_APP_PARAMETER, 1), 1 + DeviceLink::maxResends);
    QCOMPARE(GenericDialogController::singleton()->getTitleText(), QStringLiteral("Disconnection Notice"));
    h.mixer.clearFailure();
    QVERIFY(h.waitOnline(2));
}

// NACK 2 to CONNECT: reopened 5000 ms later.
void TestConnectionSimulator::tryLaterOnConnect()
{
    // The delay asked for is read once the close has run; the timer waits
    // only a hundredth of it.
    const ConnectionTimings saved = ConnectionTimings::current();
    const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
    ConnectionTimings::current().reconnectDelayPercent = 1;
    Harness h;
    QVERIFY(h.start(failure(F::Nack, CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT, 2)));
    QList<int> askedDelays;
    QObject::connect(
        &h.device->events(), &ConnectionEvents::device_online, h.device.get(),
        [&](bool on) {
            if (!on)
                askedDelays.append(h.device->lifecycle().reconnectDelay());
        },
        Qt::QueuedConnection);
    QVERIFY(h.waitOnline(2));
    QCOMPARE(askedDelays.value(0), 5000);
}

// A damaged data reply is asked for again.
void TestConnectionSimulator::damagedReply()
{
    Harness h;
    QVERIFY(h.start());
    // The option card's name: a data reply the connect sequence of this
    // model never asks for.
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::BadPayloadChecksum, CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SUBDEVICE_NAME));
    h.device->enqueueMessage(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_SUBDEVICE_NAME));
    const auto asked = SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SUBDEVICE_NAME);
    QVERIFY(waitFor([&] { return h.mixer.framesMatching(asked).size() == 2; }, TestTimeout::bound()));
    const QList<SimFrame> asks = h.mixer.framesMatching(asked);
    QCOMPARE(asks[0].sequence, asks[1].sequence);
    QVERIFY(waitFor([&] { return h.device->link().replyTimeoutSeconds() == 0; }, TestTimeout::bound()));
    QCOMPARE(h.mixer.connectionCount(), 1);
    QVERIFY(h.isOnline());
}

// A damaged reply header is lost: time-out, restarted.
void TestConnectionSimulator::damagedReplyHeader()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::BadHeaderChecksum, CARILLO_ID_SET_APP_PARAMETER));
    h.device->enqueueMessage(CarilloParameterRequests::singleSet(5, 0, 2, 55));
    QVERIFY(h.waitOnline(2));
    QCOMPARE(h.mixer.parameter(5, 2), 55u);
}

// A damaged device message is answered NACK 6.
void TestConnectionSimulator::damagedDeviceMessage()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::BadPayloadChecksum, CARILLO_ID_SET_APP_PARAMETER));
    const int from = h.mixer.frameCount();
    h.mixer.consoleSetParameter(5, 3, 77);
    const int at = h.mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), from);
    QVERIFY(at >= 0);
    QCOMPARE(h.mixer.frames().at(at).payload, QVector<quint32> { 6 });
    QCOMPARE(h.mixer.connectionCount(), 1);
    QVERIFY(h.isOnline());
}

// A reply after the time-out: restarted.
void TestConnectionSimulator::lateReply()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    SimulatedMixer::FailureRule late = failure(F::LateReply, CARILLO_ID_SET_APP_PARAMETER);
    late.delayMs = 3000;
    h.mixer.setFailure(late);
    h.device->enqueueMessage(CarilloParameterRequests::singleSet(5, 0, 4, 8));
    QVERIFY(h.waitOnline(2));
}

// The connection dropped: the failure reported.
void TestConnectionSimulator::connectionDropped()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    SimulatedMixer::FailureRule drop = failure(F::DropAfterFrames, -1);
    drop.after = 1;
    h.mixer.setFailure(drop);
    const ConnectionTimings saved = ConnectionTimings::current();
    const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
    ConnectionTimings::current().watchdogMs = 100;
    h.device->enqueueMessage(CarilloSystemRequests::getSoftwareInfo());
    QVERIFY(waitFor([&] { return !h.device->isReady(); }, TestTimeout::bound()));
    QCOMPARE(h.online.last(), false);
    // Reported when the watchdog restarted with the loss expires.
    QVERIFY(waitFor([&] { return !h.fail->isEmpty(); }, TestTimeout::bound()));
    QCOMPARE(h.fail->size(), 1);
}

// Silence: the keep-alive restarts the connection.
void TestConnectionSimulator::silence()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::Silence, -1, -1, 0, -1));
    // Unanswered keep-alive PINGs restart the connection.
    QVERIFY(waitFor([&] { return h.mixer.connectionCount() >= 2; }, TestTimeout::bound()));
    QVERIFY(h.framesFromApp(CARILLO_ID_PING, 1) >= 3);
    h.mixer.clearFailure();
    QVERIFY(waitFor([&] { return h.isOnline(); }, TestTimeout::bound()));
}

// A power cycle: the failure reported, then reconnected.
void TestConnectionSimulator::powerCycle()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    {
        const ConnectionTimings saved = ConnectionTimings::current();
        const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
        ConnectionTimings::current().watchdogMs = 100;
        h.mixer.powerCycle(300);
        QVERIFY(waitFor([&] { return !h.device->isReady(); }, TestTimeout::bound()));
        // Reported when the watchdog restarted with the loss expires.
        QVERIFY(waitFor([&] { return !h.fail->isEmpty(); }, TestTimeout::bound()));
        QCOMPARE(h.fail->size(), 1);
    }
    QVERIFY(waitFor([&] { return h.mixer.isListening(); }, TestTimeout::bound()));
    h.device->lifecycle().connectToDevice(); // as the connectivity manager does when the mixer reappears
    QVERIFY(h.waitOnline(2));
}

// Another controller: the edit refused, the connection kept.
void TestConnectionSimulator::anotherController()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    h.mixer.setFailure(failure(F::SecondController, -1, -1, 0, -1));
    const int from = h.mixer.frameCount();
    h.device->enqueueMessage(CarilloShowRequests::storeSnapshot(4, 1000));
    const int at = h.mixer.waitForFrame(SimulatedMixer::replyToApp(CARILLO_ID_TRIGGER_APP_EVENT), TestTimeout::bound(), from);
    QVERIFY(at >= 0);
    QVERIFY(h.mixer.frames().at(at).isDeviceNack());
    QVERIFY(waitFor([&] { return h.device->link().replyTimeoutSeconds() == 0; }, TestTimeout::bound()));
    QCOMPARE(h.mixer.connectionCount(), 1);
    QVERIFY(h.isOnline());
    h.mixer.clearFailure();
}

// Replies to requests the program never sent, a storm of them on every
// sequence number, reach no handler: the stored MAC stays the mixer's, no
// name or hardware information is reported, none of them is answered (each
// asks for an answer), and the connection goes on as before. (The name would
// be reported only for a mixer added by address; the harness has none.)
void TestConnectionSimulator::unaskedReplies_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QVector<quint32>>("words");

    const int pend = CARILLO_FLAG_REPLY | CARILLO_FLAG_PEND;
    // Model 12 of brand 1, MAC 00:00:00:00:00:00.
    QTest::newRow("GET HARD INFO") << int(CARILLO_ID_GET_HARD_INFO) << pend << QVector<quint32> { 0x100C0000u, 0 };
    QTest::newRow("device name") << int(CARILLO_ID_GET_SYSTEM_STATUS) << pend
                                 << QVector<quint32> { CARILLO_STATUS_DEVICE_NAME, 0x64726F46u, 0 };
    QTest::newRow("DISCONNECT") << int(CARILLO_ID_TRIGGER_SYSTEM_EVENT) << pend
                                << QVector<quint32> { CARILLO_SE_DISCONNECT };
    QTest::newRow("id 0") << 0 << pend << QVector<quint32>();
}

void TestConnectionSimulator::unaskedReplies()
{
    QFETCH(int, id);
    QFETCH(int, flags);
    QFETCH(QVector<quint32>, words);

    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    // The mixer's own opening questions are answered (the last asks the
    // program's largest message),
    QVERIFY(h.mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_GET_SYSTEM_STATUS,
                                                              CARILLO_STATUS_MAX_MESSAGE_WORDS),
                                 TestTimeout::bound()) >= 0);
    // and nothing of the program's own waits any more.
    QVERIFY(waitFor([&] { return h.device->link().replyTimeoutSeconds() == 0 && h.device->link().queuedCount() == 0; },
                    TestTimeout::bound()));
    const QString cookiePath = TempFolder::filePath(QStringLiteral("mac.cookie"));
    {
        QFile cookie(cookiePath);
        QVERIFY(cookie.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cookie.write("02:00:00:5E:10:01");
    }
    const qint64 mac = h.device->identity().macAddress;
    QSignalSpy hardInfo(&h.device->events(), &ConnectionEvents::got_hard_info);
    QSignalSpy name(&h.device->events(), &ConnectionEvents::got_device_name);

    const int from = h.mixer.frameCount();
    QByteArray storm;
    for (int sequence = 1; sequence <= 255; ++sequence)
        storm += CarilloFrame::encode(quint8(id), quint8(flags), quint8(sequence), words);
    h.mixer.sendRaw(storm);
    // Frames are handled in order: once this PING is answered, the storm was.
    h.mixer.sendMessage(CARILLO_ID_PING, {});
    QVERIFY(h.mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_PING), TestTimeout::bound(), from) >= 0);

    QCOMPARE(h.mixer.framesMatching(SimulatedMixer::replyFromApp(id), from).size(), 0);
    QCOMPARE(h.framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, 1), 1); // the CONNECT only: no DISCONNECT
    QFile cookie(cookiePath);
    QVERIFY(cookie.open(QIODevice::ReadOnly));
    QCOMPARE(cookie.readAll(), QByteArray("02:00:00:5E:10:01"));
    QCOMPARE(h.device->identity().macAddress, mac);
    QCOMPARE(hardInfo.count(), 0);
    QCOMPARE(name.count(), 0);
    QCOMPARE(h.mixer.connectionCount(), 1);
    QVERIFY(h.isOnline());

    // A reply the program asked for is taken as before.
    h.device->enqueueMessage(CarilloSystemRequests::getHardwareInfo());
    QVERIFY(waitFor([&] { return hardInfo.count() == 1; }, TestTimeout::bound()));
    QCOMPARE(h.device->identity().macAddress, Q_INT64_C(0x0200005E1001));
    QCOMPARE(hardInfo.at(0).at(0).toMap().value(QStringLiteral("mac")).toString(), QStringLiteral("02:00:00:5E:10:01"));
}

// A show whose files cannot be packed is not pushed, and the notice says
// so, not that another user holds the show.
void TestConnectionSimulator::unpackableShowPush()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.waitOnline(1));
    std::unique_ptr<OrvDevice> orv(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Simulated")));
    QVERIFY(orv);
    orv->setParent(nullptr);
    // The application's wiring between the mixer object, the show library
    // and the connection.
    ShowDatabase* library = ShowDatabase::singleton();
    QObject::connect(orv.get(), &OrvDevice::trigger_push_show, &h.device->requests(), &DeviceRequests::triggerPushShow);
    QObject::connect(library, &ShowDatabase::pushShowFailed, &h.device->requests(), &DeviceRequests::pushShowFailed,
                     Qt::QueuedConnection);
    OrvDevice* mixer = orv.get();
    ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
    library->initializeShows();
    const auto cleanup = qScopeGuard([&] {
        QObject::disconnect(library, nullptr, &h.device->requests(), nullptr);
        h.device->setDevice(nullptr);
        if (Show* current = orv->getCurrentShow())
            current->unloadFromDevice(orv.get());
        library->removeAllShows();
        ShowDeviceLocator::uninstall();
    });

    // A show whose "Show.dat" is gone (a snapshot file that does not read
    // is refused before the packing).
    Show* show = library->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, orv->parameterModel(), true);
    QVERIFY(show);
    library->loadShowOntoDevice(show, orv.get(), nullptr);
    show->storeNewSnapshot();
    QVERIFY(QFile::remove(show->getPath() + QStringLiteral("/Show.dat")));
    h.device->setDevice(orv.get());
    orv->setOnline(true);

    const int from = h.mixer.frameCount();
    library->pushShowToDevice(show, orv.get());
    GenericDialogController* dialog = GenericDialogController::singleton();
    QVERIFY(waitFor([&] { QCoreApplication::processEvents(); return dialog->isShown(); }, TestTimeout::bound()));
    QCOMPARE(dialog->getTitleText(), QStringLiteral("Show Synchronization"));
    const QString text = dialog->getMessageText();
    QVERIFY2(text.startsWith(QStringLiteral("The show could not be sent to the mixer: it could not be packed (")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Show.dat")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Another user")));
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_PUSH_SHOW), from).isEmpty());
    QVERIFY(!orv->getPushedShow());
    QVERIFY(!orv->isShowOperationsLocked());
    QVERIFY(h.isOnline());
}

QTEST_GUILESS_MAIN(TestConnectionSimulator)
#include "tst_connection_simulator.moc"
