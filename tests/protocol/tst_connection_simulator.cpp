// The connection end to end against the simulated mixer, through each of the
// mixer's failure modes that concern the connection itself: every one ends
// in a defined state (recovered, restarted or reported as failed) within a
// bounded time, never in a hang.
//
// The tick is driven by a fast timer (2 ms instead of 25 ms): the protocol's
// timing is counted in ticks, so a five-second reply time-out passes in a
// fraction of a second of wall time.

#include "CarilloDevice.h"
#include "CarilloMessager.h"
#include "ConnectionTestRig.h"
#include "GenericDialogController.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"

#include <QTimer>
#include <QtTest>

#include <memory>

enum class Fault {
    NoReplyToConnect,
    NackThenAccepted,
    NackForever,
    TryLaterOnConnect,
    DamagedReply,
    DamagedReplyHeader,
    DamagedDeviceMessage,
    LateReply,
    DropAfterFrames,
    Silence,
    PowerCycle,
    Collision,
};
Q_DECLARE_METATYPE(Fault)

class TestConnectionSimulator : public QObject
{
    Q_OBJECT

private slots:
    void failureMode_data();
    void failureMode();
};

namespace {


struct Harness {
    SimulatedMixer mixer;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;
    QTimer ticker;
    QList<bool> online;

    bool start(const SimulatedMixer::FailureSpec& initial)
    {
        if (!mixer.start())
            return false;
        if (initial.mode != SimulatedMixer::Failure::None)
            mixer.setFailure(initial);
        record.reset(new BonjourRecord(QStringLiteral("Hollins\u2022Simulated"),
                                       QHostAddress(QHostAddress::LocalHost), mixer.port()));
        device.reset(new CarilloDevice(record.get()));
        device->setTickSource(nullptr);
        QObject::connect(device.get(), &CarilloDevice::device_online, device.get(),
                         [this](bool on) { online.append(on); });
        // Online, the rest of the connect sequence is stopped and the send
        // phase released: these cases are about the connection itself.
        QObject::connect(
            device.get(), &CarilloDevice::device_online, device.get(),
            [this](bool on) {
                if (!on || !device->isReady())
                    return;
                CarilloDevice::dropEvent(device->getConnectMachine()->hitWaypoint(CONNECT_STOP, nullptr));
                device->setChangesLocked(false);
            },
            Qt::QueuedConnection);
        QObject::connect(&ticker, &QTimer::timeout, device.get(), &CarilloDevice::commsTimerFired);
        ticker.start(2);
        device->connectToDevice();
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

SimulatedMixer::FailureSpec failure(SimulatedMixer::Failure mode, int id, int sub = -1, quint32 code = 0,
                                    int count = 1)
{
    SimulatedMixer::FailureSpec spec;
    spec.mode = mode;
    spec.messageId = id;
    spec.subCode = sub;
    spec.code = code;
    spec.count = count;
    return spec;
}

} // namespace

void TestConnectionSimulator::failureMode_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("no reply to CONNECT: restarted, then online") << Fault::NoReplyToConnect;
    QTest::newRow("NACK 5 three times: resent, then accepted") << Fault::NackThenAccepted;
    QTest::newRow("NACK 6 for ever: restarted with an alert") << Fault::NackForever;
    QTest::newRow("NACK 2 to CONNECT: reopened 5000 ms later") << Fault::TryLaterOnConnect;
    QTest::newRow("damaged data reply: asked again") << Fault::DamagedReply;
    QTest::newRow("damaged reply header: lost, time-out, restarted") << Fault::DamagedReplyHeader;
    QTest::newRow("damaged device message: NACK 6") << Fault::DamagedDeviceMessage;
    QTest::newRow("reply after the time-out: restarted") << Fault::LateReply;
    QTest::newRow("connection dropped: failure reported") << Fault::DropAfterFrames;
    QTest::newRow("silence: keep-alive restarts") << Fault::Silence;
    QTest::newRow("power cycle: failure reported, reconnected") << Fault::PowerCycle;
    QTest::newRow("another controller: edit refused, connection kept") << Fault::Collision;
}

void TestConnectionSimulator::failureMode()
{
    QFETCH(Fault, fault);
    using F = SimulatedMixer::Failure;
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(true);
    dialog->setTitleText(QString());

    Harness h;
    SimulatedMixer::FailureSpec initial;
    if (fault == Fault::NoReplyToConnect)
        initial = failure(F::NoReply, CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT);
    if (fault == Fault::TryLaterOnConnect)
        initial = failure(F::Nack, CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT, 2);
    QVERIFY(h.start(initial));
    QSignalSpy fail(h.device.get(), &CarilloDevice::device_fail);

    switch (fault) {
    case Fault::NoReplyToConnect:
        QVERIFY(h.waitOnline(2));
        QCOMPARE(h.framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, 1), 1);
        break;

    case Fault::TryLaterOnConnect:
        QVERIFY(waitFor([&] { return h.device->getReconnectDelay() == 5000; }, TestTimeout::bound()));
        QVERIFY(!h.device->isReady());
        QVERIFY(QMetaObject::invokeMethod(h.device.get(), "delayTimerFired"));
        QVERIFY(h.waitOnline(2));
        break;

    case Fault::NackThenAccepted: {
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::Nack, CARILLO_ID_SET_APP_PARAMETER, -1, 5, 3));
        h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 1, 1234));
        QVERIFY(waitFor([&] { return h.mixer.parameter(5, 1) == 1234u; }, TestTimeout::bound()));
        const QList<SimFrame> sets = h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER));
        QCOMPARE(sets.size(), 4);
        for (const SimFrame& f : sets)
            QCOMPARE(f.sequence, sets.first().sequence);
        QVERIFY(waitFor([&] { return h.device->getReplyTimeout() == 0; }, TestTimeout::bound()));
        QCOMPARE(h.mixer.connectionCount(), 1);
        break;
    }

    case Fault::NackForever:
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::Nack, CARILLO_ID_SET_APP_PARAMETER, -1, 6, -1));
        h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 1, 99));
        QVERIFY(waitFor([&] { return h.mixer.connectionCount() >= 2; }, TestTimeout::bound()));
        QCOMPARE(h.framesFromApp(CARILLO_ID_SET_APP_PARAMETER, 1), 1 + CarilloDevice::maxResends);
        QCOMPARE(dialog->getTitleText(), QStringLiteral("Disconnection Notice"));
        h.mixer.clearFailure();
        QVERIFY(h.waitOnline(2));
        break;

    case Fault::DamagedReply: {
        // The option card's name: a data reply the connect sequence of this
        // model never asks for.
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::BadPayloadChecksum, CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SUBDEVICE_NAME));
        h.device->enqueueMessage(CarilloMessager::getSystemStatusCarilloMessage(CARILLO_STATUS_SUBDEVICE_NAME));
        const auto asked = SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SUBDEVICE_NAME);
        QVERIFY(waitFor([&] { return h.mixer.framesMatching(asked).size() == 2; }, TestTimeout::bound()));
        const QList<SimFrame> asks = h.mixer.framesMatching(asked);
        QCOMPARE(asks[0].sequence, asks[1].sequence);
        QVERIFY(waitFor([&] { return h.device->getReplyTimeout() == 0; }, TestTimeout::bound()));
        QCOMPARE(h.mixer.connectionCount(), 1);
        QVERIFY(h.isOnline());
        break;
    }

    case Fault::DamagedReplyHeader:
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::BadHeaderChecksum, CARILLO_ID_SET_APP_PARAMETER));
        h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 2, 55));
        QVERIFY(h.waitOnline(2));
        QCOMPARE(h.mixer.parameter(5, 2), 55u);
        break;

    case Fault::DamagedDeviceMessage: {
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::BadPayloadChecksum, CARILLO_ID_SET_APP_PARAMETER));
        const int from = h.mixer.frameCount();
        h.mixer.consoleSetParameter(5, 3, 77);
        const int at = h.mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), from);
        QVERIFY(at >= 0);
        QCOMPARE(h.mixer.frames().at(at).payload, QVector<quint32> { 6 });
        QCOMPARE(h.mixer.connectionCount(), 1);
        QVERIFY(h.isOnline());
        break;
    }

    case Fault::LateReply: {
        QVERIFY(h.waitOnline(1));
        SimulatedMixer::FailureSpec late = failure(F::LateReply, CARILLO_ID_SET_APP_PARAMETER);
        late.delayMs = 3000;
        h.mixer.setFailure(late);
        h.device->enqueueMessage(CarilloMessager::singleParameterSetCarilloMessage(5, 0, 4, 8));
        QVERIFY(h.waitOnline(2));
        break;
    }

    case Fault::DropAfterFrames: {
        QVERIFY(h.waitOnline(1));
        SimulatedMixer::FailureSpec drop = failure(F::DropAfterFrames, -1);
        drop.after = 1;
        h.mixer.setFailure(drop);
        h.device->enqueueMessage(CarilloMessager::getSoftwareInfoCarilloMessage());
        QVERIFY(waitFor([&] { return !h.device->isReady(); }, TestTimeout::bound()));
        QCOMPARE(h.online.last(), false);
        QVERIFY(h.device->isWatchdogActive());
        QVERIFY(QMetaObject::invokeMethod(h.device.get(), "watchdogTimerFired"));
        QCOMPARE(fail.size(), 1);
        break;
    }

    case Fault::Silence:
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::Silence, -1, -1, 0, -1));
        // Unanswered keep-alive PINGs restart the connection.
        QVERIFY(waitFor([&] { return h.mixer.connectionCount() >= 2; }, TestTimeout::bound()));
        QVERIFY(h.framesFromApp(CARILLO_ID_PING, 1) >= 3);
        h.mixer.clearFailure();
        QVERIFY(waitFor([&] { return h.isOnline(); }, TestTimeout::bound()));
        break;

    case Fault::PowerCycle:
        QVERIFY(h.waitOnline(1));
        h.mixer.powerCycle(300);
        QVERIFY(waitFor([&] { return !h.device->isReady(); }, TestTimeout::bound()));
        QVERIFY(h.device->isWatchdogActive());
        QVERIFY(QMetaObject::invokeMethod(h.device.get(), "watchdogTimerFired"));
        QCOMPARE(fail.size(), 1);
        QVERIFY(waitFor([&] { return h.mixer.isListening(); }, TestTimeout::bound()));
        h.device->connectToDevice(); // as the connectivity manager does when the mixer reappears
        QVERIFY(h.waitOnline(2));
        break;

    case Fault::Collision: {
        QVERIFY(h.waitOnline(1));
        h.mixer.setFailure(failure(F::SecondController, -1, -1, 0, -1));
        const int from = h.mixer.frameCount();
        h.device->enqueueMessage(CarilloMessager::storeSnapshotCarilloMessage(4, 1000));
        const int at = h.mixer.waitForFrame(SimulatedMixer::replyToApp(CARILLO_ID_TRIGGER_APP_EVENT), TestTimeout::bound(), from);
        QVERIFY(at >= 0);
        QVERIFY(h.mixer.frames().at(at).isDeviceNack());
        QVERIFY(waitFor([&] { return h.device->getReplyTimeout() == 0; }, TestTimeout::bound()));
        QCOMPARE(h.mixer.connectionCount(), 1);
        QVERIFY(h.isOnline());
        h.mixer.clearFailure();
        break;
    }
    }

    h.ticker.stop();
}

QTEST_GUILESS_MAIN(TestConnectionSimulator)
#include "tst_connection_simulator.moc"
