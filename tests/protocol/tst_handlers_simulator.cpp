// The handlers end to end against the simulated mixer: the state dump of a
// model-12 mixer reaches every Parameter and label of the mixer object, a
// value changed on the mixer updates its Parameter without being sent back,
// and the meter subscription makes the meters flow and follows a fast list
// change.
//
// The tick is driven by a fast timer; the connect sequence is stopped once
// the mixer is online, and the test starts the synchronisation and the
// subscription itself, as the sequence would.

#include "HandlerTestKit.h"
#include "WiredConnection.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "ConnectionLifecycle.h"

#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "SimulatedMixer.h"
#include "SubscribeMachine.h"
#include "TestTimeout.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {


// The meters reach the mixer object; what the application would send back
// (of its global values) goes through the send phase.
struct Harness : WiredConnection {
    bool start()
    {
        return WiredConnection::start([](OrvDeviceParameterModel* m) { return readOnlyParameters(m->globalParameterList()); },
                                      [this] {
                                          QObject::connect(&device->events(), &ConnectionEvents::update_meter,
                                                           mixer.get(), &OrvDevice::update_meter);
                                      });
    }
};

} // namespace

class TestHandlersSimulator : public QObject
{
    Q_OBJECT

private slots:
    void stateDumpReachesParameters();
    void mixerChangeIsNotSentBack();
    void meterSubscription();
};

void TestHandlersSimulator::stateDumpReachesParameters()
{
    Harness h;
    h.sim.setString(2, 0, QString::fromUtf8("K\xC3\xBC" "che"));
    h.sim.setString(5, 3, QStringLiteral("Lead vox"));
    QVERIFY(h.start());
    QSignalSpy spy(&h.device->events(), &ConnectionEvents::update_parameters);
    QVERIFY(h.syncState());
    QVERIFY(waitFor([&] { return !h.device->isReady() || h.device->link().queuedCount() == 0; }, TestTimeout::bound()));

    OrvDeviceParameterModel* m = h.mixer->parameterModel();
    const int globals = h.sim.parameterCount(2);
    const int snapshots = h.sim.parameterCount(5);
    QCOMPARE(globals, m->globalParameterList().size());
    QCOMPARE(snapshots, m->snapshotParameterList().size());
    int values = 0;
    for (const QList<QVariant>& args : spy)
        values += args[0].value<ParameterBatch>().words.size();
    QCOMPARE(values, globals + snapshots);
    // One batch per message: the runs carry many values each.
    QVERIFY(spy.size() < values / 100);
    int mismatches = 0;
    for (int pid = 0; pid < globals; ++pid)
        mismatches += h.sim.parameter(2, pid) != m->globalParameterList()[pid]->syncedBytes();
    for (int pid = 0; pid < snapshots; ++pid)
        mismatches += h.sim.parameter(5, pid) != m->snapshotParameterList()[pid]->syncedBytes();
    QCOMPARE(mismatches, 0);
    QCOMPARE(m->globalStringParameterList()[0]->syncedText(), QString::fromUtf8("K\xC3\xBC" "che"));
    QCOMPARE(m->snapshotStringParameterList()[3]->syncedText(), QStringLiteral("Lead vox"));
    // Nothing of the dump was refused.
    QCOMPARE(h.sim.framesMatching([](const SimFrame& f) { return f.isReply() && f.direction == SimFrame::FromApp
                                                                && f.id == CARILLO_ID_SET_APP_PARAMETER
                                                                && !f.payload.isEmpty(); })
                 .size(),
             0);
}

void TestHandlersSimulator::mixerChangeIsNotSentBack()
{
    Harness h;
    QVERIFY(h.start());
    QVERIFY(h.syncState());
    // A switch of the mixer's globals, flipped on the mixer.
    const QList<Parameter*> globals = h.mixer->parameterModel()->globalParameterList();
    int pid = 0;
    while (pid < globals.size() && !globals[pid]->isBool())
        ++pid;
    QVERIFY(pid < globals.size());
    Parameter* p = globals[pid];
    const quint32 before = p->syncedBytes();
    const int from = h.sim.frameCount();
    h.sim.consoleSetParameter(2, pid, before ? 0u : 1u);
    QVERIFY(waitFor([&] { return p->syncedBytes() != before; }, TestTimeout::bound()));
    QCOMPARE(p->syncedBytes(), h.sim.parameter(2, pid));
    // Several send phases later, no SET of it has left.
    QVERIFY(h.sendPhasesPassed());
    QCOMPARE(h.sim.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), from).size(), 0);
    QCOMPARE(h.device->sendPhase().changedParameterCount(), 0);
}

void TestHandlersSimulator::meterSubscription()
{
    Harness h;
    QVERIFY(h.start());
    SubscribeMachine* s = h.device->machines().subscribeMachine;
    h.device->sendEvent(s->hitWaypoint(SUBSCRIBE_START, nullptr));
    QVERIFY(h.sim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SUBSCRIBE_APP_PARAMETER), TestTimeout::bound()) >= 0);
    QVERIFY(waitFor([&] { return s->getStep() == 2 && !s->isUpdating(); }, TestTimeout::bound()));
    QCOMPARE(h.sim.meterList().size(), 341);

    MeterParameter* meter = h.mixer->parameterModel()->meterParameterList()[7];
    h.sim.setMeterLevel(7, -12.5f);
    QVERIFY(waitFor([&] { return qFuzzyCompare(meter->getValue().toFloat(), -12.5f); }, TestTimeout::bound()));

    // The first change sends a new list at once; a second one while that
    // list is in flight follows as one fast list change when it is
    // acknowledged. SUBSCRIBE is not repeated.
    const int from = h.sim.frameCount();
    h.device->sendPhase().updateDisplayedMeters();
    h.device->sendPhase().updateDisplayedMeters();
    QVERIFY(waitFor([&] { return !s->isUpdating(); }, TestTimeout::bound()));
    QVERIFY(h.sendPhasesPassed());
    QCOMPARE(h.sim.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_CREATE_PARAMETER_LIST), from).size(), 2);
    QCOMPARE(h.sim.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SUBSCRIBE_APP_PARAMETER), from).size(), 0);
    h.sim.setMeterLevel(7, -3.0f);
    QVERIFY(waitFor([&] { return qFuzzyCompare(meter->getValue().toFloat(), -3.0f); }, TestTimeout::bound()));
}

QTEST_GUILESS_MAIN(TestHandlersSimulator)
#include "tst_handlers_simulator.moc"
