// A thousand switches between two connected mixers and the offline mixer
// while faders move, end to end: the mixer manager on the test thread, the
// connectivity manager with every connection on its communications thread,
// joined by the program's start-up wiring (the application's MixerWiring
// included), and two simulated mixers on loopback. Run under the sanitizers,
// it shows that no thread reads the other's objects while mixers come and go
// (the offline mixers are deleted at each switch away from them), that
// nothing is sent for a mixer once it is parted from its connection, and
// that a mixer's changes still reach its own mixer, and only that one,
// afterwards.

#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ConnectMachine.h"
#include "ConnectionLifecycle.h"
#include "ConnectionTimings.h"
#include "ConnectivityManager.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "ParameterOutbox.h"
#include "Parameter.h"
#include "QueuedCall.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ManagersWithoutBrowsing.h"
#include "MixerConnectionProbe.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QtTest>

#include <memory>

namespace {

constexpr int switches = 1000;
// Every so many switches the test waits until the mixer picked last is
// online and synchronised, and checks that a change reaches it.
constexpr int settleEvery = 100;

// A numeric snapshot parameter of the model with at least span steps between
// its bounds, other than skip; -1 when there is none.
int numericSnapshotPid(OrvDevice* mixer, quint32 span, int skip)
{
    const QList<Parameter*> list = mixer->parameterModel()->snapshotParameterList();
    for (Parameter* p : list) {
        if (p->getPid() == skip || p->getLinkedPid() >= 0)
            continue;
        if ((p->getFormat() == TOLVAN_FORMAT_INT || p->getFormat() == TOLVAN_FORMAT_UINT)
            && p->getMax().toLongLong() - p->getMin().toLongLong() >= qint64(span))
            return p->getPid();
    }
    return -1;
}

// The SET APP PARAMETER frames from the program that carry value for pid
// (single or multi form).
int setsCarrying(const SimulatedMixer& mixer, quint32 pid, quint32 value)
{
    int found = 0;
    for (const SimFrame& f : mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER))) {
        if (f.size() < 3)
            continue;
        if (f.word(0) == pid && f.word(2) == value)
            ++found;
        for (int i = 3; i + 1 < f.size(); i += 2) {
            if (f.word(i) == pid && f.word(i + 1) == value)
                ++found;
        }
    }
    return found;
}

} // namespace

class tst_MixerSwitchSimulator : public QObject, protected ManagersWithoutBrowsing
{
    Q_OBJECT

    // The connection serving mixer is online, synchronised, free to send
    // changes and done with its connect sequence; read on its thread.
    bool settled(Device* mixer) { return mixerConnectionSettled(cm, mixer, TestTimeout::bound()); }

    // Two simulated mixers holding the show a picked mixer gets, listed.
    struct Pair {
        std::unique_ptr<SimulatedMixer> sims[2];
        BonjourRecord records[2];
        OrvDevice* picked[2] = {}; // their mixer objects
    };
    int pairRun = 0;
    bool startPair(Pair& pair)
    {
        std::unique_ptr<OrvDevice> model(
            OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(12), QStringLiteral("M")));
        auto* offlineNow = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
        Show* show = offlineNow && offlineNow->isDummy() && offlineNow->isCompatible(TolvanEnums::CORVANE_model(12))
            ? offlineNow->getCurrentShow()
            : nullptr;
        if (!show)
            show = ShowDatabase::singleton()->defaultShowForDevice(model.get());
        if (!show)
            return false;
        ++pairRun;
        for (int i = 0; i < 2; ++i) {
            SimulatedMixer::Config config;
            config.showCrc = show->getCrc();
            config.userName = QStringLiteral("T%1%2").arg(pairRun).arg(QLatin1Char(char('a' + i)));
            config.mac = QStringLiteral("02:00:00:5E:2%1:0%2").arg(pairRun % 10).arg(i + 1);
            pair.sims[i] = std::make_unique<SimulatedMixer>(config);
            if (!pair.sims[i]->start())
                return false;
            pair.records[i] = BonjourRecord(QStringLiteral("Hollins\u2022") + config.userName,
                                            QHostAddress(QHostAddress::LocalHost), pair.sims[i]->port());
            mixers->addDetectedMixerFromRecord(pair.records[i]);
            for (Device* d : mixers->getDetectedDevices()) {
                if (d->record() && d->record()->name == pair.records[i].name)
                    pair.picked[i] = qobject_cast<OrvDevice*>(d);
            }
            if (!pair.picked[i])
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Two thousand connects and disconnects: their log lines say nothing
        // here.
        QLoggingCategory::setFilterRules(QStringLiteral("tessara.discovery.debug=false"));
        QVERIFY(start());
    }

    void cleanupTestCase() { QVERIFY(shutDown()); }

    void switchesWhileFadersMove()
    {
        // Both simulated mixers hold the show the picked mixers get, so no
        // connection stops to ask about shows.
        std::unique_ptr<OrvDevice> model(
            OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(12), QStringLiteral("M")));
        Show* show = showPickedMixerGets(TolvanEnums::CORVANE_model(12));
        QVERIFY(show);
        // The fader moved on the mixer in use, and the control moved on a
        // mixer right after it was parted from its connection (to values no
        // show or state dump holds: counted down from its maximum).
        const int fader = numericSnapshotPid(model.get(), 2 * switches + 2, -1);
        const int parted = numericSnapshotPid(model.get(), 2 * switches + 2, fader);
        QVERIFY(fader >= 0 && parted >= 0);
        OrvDeviceParameterModel* table = model->parameterModel();
        const qint64 faderMin = table->snapshotParameterFromID(fader)->getMin().toLongLong();
        const qint64 faderMax = table->snapshotParameterFromID(fader)->getMax().toLongLong();
        const qint64 partedMax = table->snapshotParameterFromID(parted)->getMax().toLongLong();
        auto marker = [partedMax](int step) { return QVariant(int(partedMax - 1 - step)); };

        std::unique_ptr<SimulatedMixer> sims[2];
        BonjourRecord records[2];
        const char* names[2] = { "A", "B" };
        for (int i = 0; i < 2; ++i) {
            SimulatedMixer::Config config;
            config.showCrc = show->getCrc();
            config.userName = QString::fromLatin1(names[i]);
            config.mac = QStringLiteral("02:00:00:5E:10:0%1").arg(i + 1);
            sims[i] = std::make_unique<SimulatedMixer>(config);
            QVERIFY(sims[i]->start());
            records[i] = BonjourRecord(QStringLiteral("Hollins\u2022") + config.userName,
                                       QHostAddress(QHostAddress::LocalHost), sims[i]->port());
            mixers->addDetectedMixerFromRecord(records[i]);
        }
        QCOMPARE(mixers->getDetectedDevices().size(), 2);
        OrvDevice* picked[2] = { qobject_cast<OrvDevice*>(mixers->getDetectedDevices().at(0)),
                                 qobject_cast<OrvDevice*>(mixers->getDetectedDevices().at(1)) };
        QVERIFY(picked[0] && picked[1]);

        // A, B, offline, B, A, offline: every switch between the two and
        // every disconnect from either, each way.
        const int order[6] = { 0, 1, -1, 1, 0, -1 };
        int markers = 0;
        int settles = 0;
        int sinceSettle = 0;
        for (int step = 0; step < switches; ++step) {
            // The offline mixer is deleted by the switch: only a connected
            // one is looked at afterwards.
            auto* current = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
            OrvDevice* parting = current && !current->isDummy() ? current : nullptr;
            const int pick = order[step % 6];
            if (pick < 0) {
                mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
            } else {
                // A mixer released earlier is kept; reported again, it is
                // listed and can be picked.
                mixers->addDetectedMixerFromRecord(records[pick]);
                mixers->addConnectedMixerFromDetected(picked[pick]);
            }
            auto* now = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
            QVERIFY(now);
            QCOMPARE(now == picked[0] || now == picked[1], pick >= 0);

            // Moved in the same turn as the switch: the mixer parted from its
            // connection must send nothing of it, however late its outbox
            // hands it over.
            if (parting) {
                parting->parameterModel()->snapshotParameterFromID(parted)->setValueFromQml(marker(step));
                ++markers;
            }
            Parameter* f = now->parameterModel()->snapshotParameterFromID(fader);
            f->setValueFromQml(int(faderMin + 1 + step));
            QCoreApplication::processEvents();

            if (++sinceSettle >= settleEvery && pick >= 0) {
                // Online and synchronised, a change reaches this mixer and
                // not the other.
                sinceSettle = 0;
                ++settles;
                QVERIFY2(QTest::qWaitFor([&] { return settled(now); }, TestTimeout::bound()),
                         qPrintable(QStringLiteral("switch %1: the connection did not settle").arg(step)));
                const int value = int(faderMax - step);
                f->setValueFromQml(value);
                QTRY_COMPARE_WITH_TIMEOUT(sims[pick]->parameter(ORV_TARGET_SNAPSHOT, fader), quint32(value),
                                          TestTimeout::bound());
                QVERIFY(sims[1 - pick]->parameter(ORV_TARGET_SNAPSHOT, fader) != quint32(value));
            }
        }
        QVERIFY(markers > switches / 2);
        QVERIFY(settles >= switches / settleEvery - 1);

        // Settled on the last pick, nothing more is on its way: not one SET
        // carried a value moved on a mixer after it was parted.
        auto* last = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
        if (last == picked[0] || last == picked[1])
            QVERIFY(QTest::qWaitFor([&] { return settled(last); }, TestTimeout::bound()));
        for (const auto& sim : sims) {
            for (int step = 0; step < switches; ++step)
                QCOMPARE(setsCarrying(*sim, quint32(parted), quint32(marker(step).toInt())), 0);
        }
        // Each mixer was connected again and again, each time through its
        // one connection.
        QVERIFY(sims[0]->connectionCount() > switches / 6);
        QVERIFY(sims[1]->connectionCount() > switches / 6);
        int connections = 0;
        ConnectivityManager* manager = cm;
        QVERIFY(queuedCall(manager, [manager] { return manager->getMixerConnections().size(); }, &connections,
                           TestTimeout::bound()));
        QCOMPARE(connections, 2);
    }

    // The mixer in use asks to end the connection just as the user picks
    // another one: its end takes the user back to the offline mixer only
    // while it is still the one in use, so the new pick stays.
    void aMixerLeavingAsTheUserSwitchesKeepsTheNewPick()
    {
        Pair pair;
        QVERIFY(startPair(pair));
        mixers->addConnectedMixerFromDetected(pair.picked[0]);
        QVERIFY(QTest::qWaitFor([&] { return settled(pair.picked[0]); }, TestTimeout::bound()));

        // The mixer's DISCONNECT, acknowledged and carried out by the
        // connection, whose return to the offline mixer then waits for this
        // thread: it is not served before the pick below.
        SimulatedMixer& left = *pair.sims[0];
        left.sendMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, CARILLO_DISCONNECT_USER_REQUEST });
        QDeadlineTimer bound(TestTimeout::bound());
        while (left.isClientConnected() && !bound.hasExpired())
            QThread::msleep(5);
        QVERIFY(!left.isClientConnected());
        QVERIFY(!left.framesMatching(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT)).isEmpty());

        mixers->addConnectedMixerFromDetected(pair.picked[1]);
        QCOMPARE(mixers->getCurrentDevice(), pair.picked[1]);
        QVERIFY(QTest::qWaitFor([&] { return settled(pair.picked[1]); }, TestTimeout::bound()));
        QCOMPARE(mixers->getCurrentDevice(), pair.picked[1]);
        QVERIFY(pair.sims[1]->isClientConnected());
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QVERIFY(pair.sims[1]->waitForNoClient(TestTimeout::bound()));
    }

    // A fader moved while the mixer picked is read (its connect sequence
    // holds the changes until its state is in step), then a switch away:
    // the change still reaches the mixer left.
    void aChangeHeldWhileReadingTheStateReachesTheMixerLeft()
    {
        Pair pair;
        QVERIFY(startPair(pair));
        SimulatedMixer& sim = *pair.sims[0];
        OrvDevice* mixer = pair.picked[0];
        SimulatedMixer::FailureRule slowState;
        slowState.mode = SimulatedMixer::Failure::LateReply;
        slowState.messageId = CARILLO_ID_TRIGGER_SYSTEM_EVENT;
        slowState.subCode = CARILLO_SE_SYNC_CURRENT_STATE;
        slowState.delayMs = 1500;
        sim.setFailure(slowState);
        mixers->addConnectedMixerFromDetected(mixer);
        const auto sync = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE);
        QVERIFY(sim.waitForFrame(sync, TestTimeout::bound()) >= 0);
        Parameter* fader = mixer->parameterModel()->snapshotParameterFromID(numericSnapshotPid(mixer, 4, -1));
        QVERIFY(fader);
        const qint64 low = fader->getMin().toLongLong();
        fader->setValueFromQml(int(fader->getValue().toLongLong() == low + 2 ? low + 3 : low + 2));
        const quint32 moved = fader->getBytes();
        QVERIFY(moved != sim.parameter(fader->getTarget(), fader->getPid()));
        mixer->flushChanges();
        QVERIFY(!settled(mixer));

        mixers->addConnectedMixerFromDetected(pair.picked[1]);
        QCOMPARE(mixers->getCurrentDevice(), pair.picked[1]);
        QVERIFY(sim.waitForNoClient(TestTimeout::bound()));
        QCOMPARE(sim.parameter(fader->getTarget(), fader->getPid()), moved);
        QCOMPARE(sim.connectionCount(), 1);
        QVERIFY(QTest::qWaitFor([&] { return settled(pair.picked[1]); }, TestTimeout::bound()));
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QVERIFY(pair.sims[1]->waitForNoClient(TestTimeout::bound()));
    }

    void tapThenSwitchAway_data()
    {
        QTest::addColumn<bool>("sameTurn"); // the switch in the tap's own turn
        QTest::addColumn<bool>("offline");  // to the offline mixer, not the other one
        // Back to the tapped mixer at once, while its connection still
        // sends: "stay" there, go "away" again, the mixer "drops" the
        // connection meanwhile, the press is never answered ("unanswered"),
        // or a "fader" is moved there before it reopens; or the program quits
        // at once ("quit", last: nothing connects after it).
        QTest::addColumn<QString>("back");
        // The release waits behind the press's unanswered request...
        QTest::newRow("release queued behind the press") << false << false << QString();
        QTest::newRow("release queued, to the offline mixer") << false << true << QString();
        // ... or both are still to be handed to the connection.
        QTest::newRow("tap not yet handed over") << true << false << QString();
        QTest::newRow("tap not yet handed over, to the offline mixer") << true << true << QString();
        QTest::newRow("switched back at once") << false << false << QStringLiteral("stay");
        QTest::newRow("switched back and away again") << false << false << QStringLiteral("away");
        QTest::newRow("switched back, the mixer drops the connection") << false << false << QStringLiteral("drops");
        QTest::newRow("switched back, the press unanswered") << false << false << QStringLiteral("unanswered");
        QTest::newRow("switched back, then a fader moved") << false << false << QStringLiteral("fader");
        QTest::newRow("quit right after the switch") << false << false << QStringLiteral("quit");
    }

    // A momentary button tapped (press and release), then a switch to another
    // mixer: the tapped mixer gets the press and the release, in order, and
    // is not left with talkback on.
    void tapThenSwitchAway()
    {
        QFETCH(bool, sameTurn);
        QFETCH(bool, offline);
        QFETCH(QString, back);
        Pair pair;
        QVERIFY(startPair(pair));
        auto& sims = pair.sims;
        auto& records = pair.records;
        auto& picked = pair.picked;

        mixers->addConnectedMixerFromDetected(picked[0]);
        QCOMPARE(mixers->getCurrentDevice(), picked[0]);
        QVERIFY(QTest::qWaitFor([&] { return settled(picked[0]); }, TestTimeout::bound()));
        Parameter* talkback = picked[0]->parameterModel()->talkbackEnable(0);
        QVERIFY(talkback);
        QVERIFY(!talkback->getValue().toBool());
        const int target = talkback->getTarget();
        const int pid = talkback->getPid();
        auto newestTicket = [](QObject* mixer) {
            quint64 newest = 0;
            for (ParameterOutbox* outbox : mixer->findChildren<ParameterOutbox*>())
                newest = qMax(newest, outbox->ticket());
            return newest;
        };
        const quint64 firstTicket = newestTicket(picked[0]);

        // The mixer holds the press unanswered (or never answers it) until
        // the row has made its situation, however slow the machine: the
        // release has to wait for it.
        SimulatedMixer::FailureRule hold;
        hold.mode = back == QLatin1String("unanswered") ? SimulatedMixer::Failure::NoReply : SimulatedMixer::Failure::HeldReply;
        hold.messageId = CARILLO_ID_SET_APP_PARAMETER;
        hold.subCode = pid;
        sims[0]->setFailure(hold);
        // Whatever ends the row, nothing stays held for the rows after it.
        const auto released = qScopeGuard([&] {
            sims[0]->clearFailure();
            sims[0]->releaseHeld();
        });
        ConnectivityManager* manager = cm;
        const int closeSendingMs = ConnectionTimings::current().closeSendingMs;
        if (back == QLatin1String("unanswered")) {
            // Given up on before long, yet not before the switch back.
            const int givenUpMs = int(1500 * TestTimeout::scale());
            QVERIFY(queuedRun(manager, [givenUpMs] { ConnectionTimings::current().closeSendingMs = givenUpMs; },
                              TestTimeout::bound()));
        }
        auto restoreTimings = qScopeGuard([&] {
            queuedRun(manager, [closeSendingMs] { ConnectionTimings::current().closeSendingMs = closeSendingMs; },
                      TestTimeout::bound());
        });
        CarilloDevice* tapped = nullptr;
        QVERIFY(queuedCall(manager, [manager, mixer = picked[0]] {
            for (CarilloDevice* c : manager->getMixerConnections()) {
                if (c->getDevice() == mixer)
                    return c;
            }
            return static_cast<CarilloDevice*>(nullptr);
        }, &tapped, TestTimeout::bound()));
        QVERIFY(tapped);
        // The tapped mixer's connection as the program holds it: sending its
        // last changes before the close, and whether it reopens after.
        const auto tappedConnection = [&](bool* sending, bool* reopens) {
            QPair<bool, bool> state { false, false };
            const bool asked = queuedCall(manager, [manager, connection = tapped] {
                // Looked up, not trusted: a connection that has ended is gone.
                if (!manager->getMixerConnections().contains(connection))
                    return qMakePair(false, false);
                return qMakePair(connection->lifecycle().isSendingBeforeClose(), connection->lifecycle().awaitsReopening());
            }, &state, TestTimeout::bound());
            *sending = state.first;
            *reopens = state.second;
            return asked;
        };
        const auto waitTappedConnection = [&](bool reopens) {
            return QTest::qWaitFor([&] {
                bool sending = false;
                bool reopening = false;
                return tappedConnection(&sending, &reopening) && sending && reopening == reopens;
            }, TestTimeout::bound());
        };
        // The program's connection to the tapped mixer has taken the switch
        // back (it connects, or waits for the old one's sending first).
        const auto takenBack = [&] {
            return QTest::qWaitFor([&] {
                bool taken = false;
                queuedCall(manager, [manager, mixer = picked[0]] {
                    for (CarilloDevice* c : manager->getMixerConnections()) {
                        if (c->getDevice() == mixer && c->wiring().state != ConnectionState::Disconnected)
                            return true;
                    }
                    return false;
                }, &taken, TestTimeout::bound());
                return taken;
            }, TestTimeout::bound());
        };
        // The press on the wire, unanswered, and the release not sent yet.
        int press = -1;
        const auto pressUnanswered = [&] {
            const auto setsOfTalkback = [&](const SimFrame& f) {
                return f.direction == SimFrame::FromApp && !f.isReply() && f.id == CARILLO_ID_SET_APP_PARAMETER
                    && f.size() > 0 && f.word(0) == quint32(pid);
            };
            if (press < 0 || sims[0]->framesMatching(setsOfTalkback, press).size() != 1)
                return false;
            const SimFrame tap = sims[0]->frames().at(press);
            return sims[0]->framesMatching([&](const SimFrame& f) {
                return f.direction == SimFrame::ToApp && f.isReply() && f.id == tap.id && f.sequence == tap.sequence;
            }, press).isEmpty();
        };
        const int mark = sims[0]->frameCount();
        talkback->setValueFromQml(true);
        talkback->setValueFromQml(false);
        const auto waitForPress = [&] {
            press = sims[0]->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER, pid), TestTimeout::bound(), mark);
            return press >= 0;
        };
        if (!sameTurn)
            QVERIFY(waitForPress());
        if (offline) {
            mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        } else {
            mixers->addConnectedMixerFromDetected(picked[1]);
            QCOMPARE(mixers->getCurrentDevice(), picked[1]);
        }
        if (sameTurn)
            QVERIFY(waitForPress());
        // The switch has reached the tapped mixer's connection while the
        // press is unanswered: the release waits behind it.
        QVERIFY2(waitTappedConnection(false), "the switch did not reach the tapped mixer's connection");
        QVERIFY2(pressUnanswered(), "the press was answered, or the release sent, before the switch");

        if (back == QLatin1String("quit")) {
            // The quit begins before the program has read the press's answer.
            QVERIFY(onCommsThread([this, &sims] {
                sims[0]->releaseHeld();
                cm->shutDown();
            }));
            QCOMPARE(sims[0]->valuesSet(target, pid), (QList<quint32> { 1u, 0u }));
            QCOMPARE(sims[0]->parameter(target, pid), 0u);
            QVERIFY(sims[0]->waitForNoClient(TestTimeout::bound()));
            QVERIFY(sims[1]->valuesSet(target, pid).isEmpty());
            return;
        }
        if (!back.isEmpty()) {
            // The tapped mixer again, before its old connection is done.
            mixers->addDetectedMixerFromRecord(records[0]);
            mixers->addConnectedMixerFromDetected(picked[0]);
            QCOMPARE(mixers->getCurrentDevice(), picked[0]);
            QVERIFY2(takenBack(), "the switch back did not reach the tapped mixer's connection");
            // Moved while the old connection still sends: the user's change
            // outlives the reopening and its state dump.
            Parameter* fader = nullptr;
            quint32 moved = 0;
            if (back == QLatin1String("fader")) {
                // Once its changes go to the connection again, as a user's
                // hand comes after the pick.
                QTRY_VERIFY_WITH_TIMEOUT(newestTicket(picked[0]) > firstTicket, TestTimeout::bound());
                fader = picked[0]->parameterModel()->snapshotParameterFromID(numericSnapshotPid(picked[0], 4, -1));
                QVERIFY(fader);
                const qint64 low = fader->getMin().toLongLong();
                fader->setValueFromQml(int(fader->getValue().toLongLong() == low + 2 ? low + 3 : low + 2));
                moved = fader->getBytes();
                QVERIFY(moved != sims[0]->parameter(fader->getTarget(), fader->getPid()));
                picked[0]->flushChanges();
                QCOMPARE(sims[0]->connectionCount(), 1);
            }
            QVERIFY2(pressUnanswered(), "the press was answered before the switch back");
            if (back == QLatin1String("drops")) {
                SimulatedMixer::FailureRule drop;
                drop.mode = SimulatedMixer::Failure::DropAfterFrames;
                drop.after = 1;
                sims[0]->setFailure(drop);
            }
            if (back == QLatin1String("away")) {
                mixers->addConnectedMixerFromDetected(picked[1]);
                QCOMPARE(mixers->getCurrentDevice(), picked[1]);
                QVERIFY2(waitTappedConnection(false), "the switch away again did not reach the tapped mixer's connection");
                QVERIFY(pressUnanswered());
                sims[0]->releaseHeld();
            } else {
                sims[0]->releaseHeld();
                // Connected afresh once the old connection is done, however
                // it ended, and the window and the mixer agree.
                QVERIFY(QTest::qWaitFor([&] { return settled(picked[0]); }, TestTimeout::bound()));
                QCOMPARE(sims[0]->connectionCount(), 2);
                QTRY_COMPARE_WITH_TIMEOUT(talkback->getBytes(), sims[0]->parameter(target, pid), TestTimeout::bound());
                QVERIFY(sims[1]->valuesSet(target, pid).isEmpty());
                if (fader) {
                    QTRY_COMPARE_WITH_TIMEOUT(sims[0]->parameter(fader->getTarget(), fader->getPid()), moved,
                                              TestTimeout::bound());
                    QCOMPARE(fader->getBytes(), moved);
                }
                if (back != QLatin1String("stay"))
                    return;
            }
        } else {
            sims[0]->releaseHeld();
        }

        QTRY_COMPARE_WITH_TIMEOUT(sims[0]->valuesSet(target, pid), (QList<quint32> { 1u, 0u }), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(sims[0]->parameter(target, pid), 0u, TestTimeout::bound());
        if (back == QLatin1String("stay")) {
            QTRY_COMPARE_WITH_TIMEOUT(talkback->getBytes(), 0u, TestTimeout::bound());
            return;
        }
        QVERIFY(sims[0]->waitForNoClient(TestTimeout::bound()));
        QCOMPARE(sims[0]->connectionCount(), 1);
        QVERIFY(sims[1]->valuesSet(target, pid).isEmpty());
        if (!offline)
            QVERIFY(QTest::qWaitFor([&] { return settled(picked[1]); }, TestTimeout::bound()));
    }
};

QTEST_MAIN(tst_MixerSwitchSimulator)
#include "tst_mixerswitch_simulator.moc"
