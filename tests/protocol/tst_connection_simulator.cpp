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
#include "CarilloMessager.h"
#include "ConnectionTestRig.h"
#include "GenericDialogController.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"

#include <QTimer>
#include <QtTest>

#include <memory>

class TestConnectionSimulator : public QObject
{
    Q_OBJECT

private slots:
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
        // Online, the rest of the connect sequence is stopped and the send
        // phase released: these cases are about the connection itself.
        QObject::connect(
            &device->events(), &ConnectionEvents::device_online, device.get(),
            [this](bool on) {
                if (!on || !device->isReady())
                    return;
                StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
                device->session().changesLocked = false;
            },
            Qt::QueuedConnection);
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
    h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 1, 1234));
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
    h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 1, 99));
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
    h.device->enqueueMessage(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_SUBDEVICE_NAME));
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
    h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 2, 55));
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
    h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 4, 8));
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
    h.device->enqueueMessage(CarilloMessager::getSoftwareInfoCarilloMessage());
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
    h.device->enqueueMessage(CarilloMessager::storeSnapshotCarilloMessage(4, 1000));
    const int at = h.mixer.waitForFrame(SimulatedMixer::replyToApp(CARILLO_ID_TRIGGER_APP_EVENT), TestTimeout::bound(), from);
    QVERIFY(at >= 0);
    QVERIFY(h.mixer.frames().at(at).isDeviceNack());
    QVERIFY(waitFor([&] { return h.device->link().replyTimeoutSeconds() == 0; }, TestTimeout::bound()));
    QCOMPARE(h.mixer.connectionCount(), 1);
    QVERIFY(h.isOnline());
    h.mixer.clearFailure();
}

QTEST_GUILESS_MAIN(TestConnectionSimulator)
#include "tst_connection_simulator.moc"
