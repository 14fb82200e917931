// Stereo linking against the simulated model-12 mixer: a link asked for by
// the user sends exactly the link parameter, the copied values stay local;
// a link in the state the mixer reports while it is read is only announced,
// and the same report afterwards runs the full local link without sending.

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "ConnectionLifecycle.h"
#include "CarilloSystemRequests.h"
#include "Channel.h"
#include "ChannelLinker.h"
#include "ChannelServices.h"
#include "ConnectMachine.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SimulatedMixer.h"
#include "StateEvent.h"
#include "TestHome.h"
#include "TestTimeout.h"
#include "WiredConnection.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {


template <typename Condition>
bool waitFor(Condition condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// A connection and a mixer object wired as the connectivity manager wires
// them, minus the threads; the connect sequence is stopped once online. The
// channels find the mixer object as the current one.
struct Harness : WiredConnection {
    bool start()
    {
        return WiredConnection::start(&WiredConnection::everyParameter, [this] {
            ChannelServices::setCurrentDeviceProvider([this] { return mixer.get(); });
            QObject::connect(&device->events(), &ConnectionEvents::syncing_changed, mixer.get(),
                             &OrvDevice::syncingDidChange);
        });
    }

    bool syncState()
    {
        return WiredConnection::syncState() && waitFor([&] { return !mixer->isSyncing(); }, TestTimeout::bound());
    }

    int framesFromApp(quint8 id, int from) { return sim.framesMatching(SimulatedMixer::fromApp(id), from).size(); }

    Channel *input(int i) const
    {
        return mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, i, Channel::ALWAYS_LINKED_NO);
    }

    ~Harness() override
    {
        ticker.stop();
        device.reset();
        ChannelServices::setCurrentDeviceProvider(nullptr);
    }
};

} // namespace

class tst_LinkerSimulator : public QObject
{
    Q_OBJECT

private slots:
    void userLinkSendsOnlyTheLinkParameter()
    {
        Harness h;
        QVERIFY(h.start());
        QVERIFY(h.syncState());
        QVERIFY(h.sendPhasesPassed());
        Channel *left = h.input(4);
        Channel *right = h.input(5);
        Parameter *leftFader = left->faderParameter();
        Parameter *rightFader = right->faderParameter();
        QCOMPARE(leftFader->getTarget(), 5);
        rightFader->setLocalValue(rightFader->getMax(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const quint32 leftOnMixer = h.sim.parameter(5, leftFader->getPid());

        const int from = h.sim.frameCount();
        h.mixer->channelLinker()->linkChannel(right);
        QCOMPARE(leftFader->getValue(), rightFader->getValue());
        QVERIFY(h.sendPhasesPassed());
        QVERIFY(waitFor([&] { return h.sim.parameter(5, right->linkParameter()->getPid()) == 1u; }, TestTimeout::bound()));
        QCOMPARE(h.framesFromApp(CARILLO_ID_SET_APP_PARAMETER, from), 1);
        QCOMPARE(h.framesFromApp(CARILLO_ID_SET_APP_STRING, from), 0);
        const SimFrame set = h.sim.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), from).first();
        QVERIFY2(set.payload.contains(quint32(right->linkParameter()->getPid())), qPrintable(set.toString()));
        // The copy to the left channel stayed in the application.
        QCOMPARE(h.sim.parameter(5, leftFader->getPid()), leftOnMixer);
        QCOMPARE(h.sim.parameter(5, left->linkParameter()->getPid()), 0u);
        QCOMPARE(h.device->sendPhase().changedParameterCount(), 0);
    }

    void mixerLinkWhileSyncingIsOnlyAnnounced()
    {
        Harness h;
        QVERIFY(h.start());
        Channel *left = h.input(8);
        Channel *right = h.input(9);
        const int leftFaderPid = left->faderParameter()->getPid();
        const int rightFaderPid = right->faderParameter()->getPid();
        // The mixer holds the pair linked with different faders.
        h.sim.setParameter(5, right->linkParameter()->getPid(), 1);
        std::unique_ptr<OrvDevice> scratch(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Scratch")));
        Parameter *loud = scratch->parameterModel()->snapshotParameterFromID(rightFaderPid);
        loud->setLocalValue(loud->getMax(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(loud->getBytes() != h.sim.parameter(5, leftFaderPid));
        h.sim.setParameter(5, rightFaderPid, loud->getBytes());
        // The left channel's rows come before the right channel's link row
        // in the dump, so a full link would leave the right fader on the left.
        QSignalSpy links(h.mixer->channelLinker(), &ChannelLinker::linkDidChange);
        QVERIFY(h.syncState());
        QVERIFY(right->isLinked());
        QCOMPARE(links.count(), 1);
        QCOMPARE(right->faderParameter()->getBytes(), h.sim.parameter(5, rightFaderPid));
        QCOMPARE(left->faderParameter()->getBytes(), h.sim.parameter(5, leftFaderPid));

        // The same report after the read links locally, and sends nothing.
        Channel *left2 = h.input(10);
        Channel *right2 = h.input(11);
        right2->faderParameter()->setLocalValue(right2->faderParameter()->getMax(),
                                                ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QVERIFY(h.sendPhasesPassed());
        const int from = h.sim.frameCount();
        h.sim.consoleSetParameter(5, right2->linkParameter()->getPid(), 1);
        QVERIFY(waitFor([&] { return right2->isLinked(); }, TestTimeout::bound()));
        QCOMPARE(links.count(), 2);
        QCOMPARE(left2->faderParameter()->getValue(), right2->faderParameter()->getValue());
        QVERIFY(h.sendPhasesPassed());
        QCOMPARE(h.framesFromApp(CARILLO_ID_SET_APP_PARAMETER, from), 0);
    }
};

QTEST_MAIN(tst_LinkerSimulator)
#include "tst_linker_simulator.moc"
