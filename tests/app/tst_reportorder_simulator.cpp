// A snapshot event of the mixer takes its turn behind the mixer's reports
// received before it, end to end: the mixer manager on the test thread, the
// connectivity manager with the connection on its communications thread,
// joined by the program's start-up wiring, the show library and the
// simulated mixer on loopback. Another controller's burst of changes is
// still being applied a slice at a time when the snapshot event arrives: the
// recall lands after the burst, and the stored snapshot holds the burst's
// values.

#include "DeviceLink.h"
#include "ManagersWithoutBrowsing.h"
#include "MixerConnectionProbe.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SimulatedMixer.h"
#include "Snapshot.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A whole-number parameter without a stereo partner, with room for a few
// distinct values.
bool roomyNumber(Parameter* p)
{
    const bool numeric = p->getFormat() == TOLVAN_FORMAT_INT || p->getFormat() == TOLVAN_FORMAT_UINT;
    return numeric && p->getLinkedPid() < 0 && p->getMax().toLongLong() - p->getMin().toLongLong() >= 8;
}

// Two such snapshot parameters, the first before the second and close to it.
bool pickPair(OrvDeviceParameterModel* model, int* first, int* second)
{
    int previous = -1;
    for (Parameter* p : model->snapshotParameterList()) {
        if (!roomyNumber(p))
            continue;
        if (previous >= 0 && p->getPid() - previous >= 2 && p->getPid() - previous < 100) {
            *first = previous;
            *second = p->getPid();
            return true;
        }
        previous = p->getPid();
    }
    return false;
}

// A value of p other than its current one, step steps above its minimum.
quint32 valueOf(Parameter* p, int step)
{
    return quint32(p->getMin().toLongLong() + 1 + step);
}

// The value the snapshot file at path holds for pid; -1 when unreadable.
qint64 storedValue(const QString& path, OrvDevice* mixer, int pid)
{
    QByteArray values;
    QByteArray strings;
    if (!Snapshot::readFromFile(path, mixer, &values, &strings) || values.size() < 4 * (pid + 1))
        return -1;
    return qFromLittleEndian<quint32>(values.constData() + 4 * pid);
}

// What keeps the user's SET unanswered while the mixer reports: a request
// held before it, its own answer held, a refusal, NACKs until the link
// gives up; or its own answer held while the SET written before it in the
// same turn, of the parameter the mixer then reports, is answered.
enum Hold { BehindEarlier, AnsweredLate, Refused, Abandoned, TurnPartlyAnswered };

} // namespace

class tst_ReportOrderSimulator : public QObject
{
    Q_OBJECT

    ManagersWithoutBrowsing managers;

    // Connected, synchronised, its show loaded and nothing left to apply.
    bool settled(OrvDevice* mixer)
    {
        return mixerConnectionSettled(managers.cm, mixer, TestTimeout::bound()) && mixer->isSynchronised()
            && !mixer->hasPendingReports() && mixer->getCurrentShow();
    }

    // The simulated mixer started, found, picked and settled; null when not.
    // The show a model 12 mixer gets; picked offline first when the mixer
    // is to recall a snapshot of it (the offline mixer stores it).
    Show* showOfModel12(bool offlineFirst)
    {
        const auto model = TolvanEnums::CORVANE_model(12);
        if (offlineFirst)
            managers.mixers->addConnectedMixerFromOffline(model);
        return managers.showPickedMixerGets(model);
    }

    OrvDevice* connected(SimulatedMixer& sim, const SimulatedMixer::Config& config)
    {
        if (!sim.start())
            return nullptr;
        const BonjourRecord record(QStringLiteral("Hollins\u2022") + config.userName, QHostAddress(QHostAddress::LocalHost),
                                   sim.port());
        auto* mixer = qobject_cast<OrvDevice*>(managers.reportFound(record));
        if (!mixer)
            return nullptr;
        managers.mixers->addConnectedMixerFromDetected(mixer);
        if (managers.mixers->getCurrentDevice() != mixer || !QTest::qWaitFor([&] { return settled(mixer); }, TestTimeout::bound()))
            return nullptr;
        return mixer;
    }

private slots:
    void initTestCase() { QVERIFY(managers.start()); }

    void cleanupTestCase() { QVERIFY(managers.shutDown()); }

    void snapshotEventAfterBurst_data()
    {
        QTest::addColumn<bool>("recall");  // a recall, or a store
        QTest::addColumn<bool>("userMoves"); // a fader moved while it waits
        QTest::addColumn<bool>("picksAnother"); // another mixer picked while it waits
        QTest::newRow("recall") << true << false << false;
        QTest::newRow("recall, a fader moved as it waits") << true << true << false;
        QTest::newRow("recall, another mixer picked as it waits") << true << false << true;
        QTest::newRow("store") << false << false << false;
    }

    void snapshotEventAfterBurst()
    {
        QFETCH(bool, recall);
        QFETCH(bool, userMoves);
        QFETCH(bool, picksAnother);
        MixerManager* mixers = managers.mixers;
        const auto model = TolvanEnums::CORVANE_model(12);
        Show* show = showOfModel12(recall);
        QVERIFY(show);

        // The parameters: the run of another controller's burst from first
        // to changed, and the fader the user moves, outside the burst, so
        // only the recall and the user set it.
        std::unique_ptr<OrvDevice> standard(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("M")));
        int firstPid = -1;
        int changedPid = -1;
        QVERIFY(pickPair(standard->parameterModel(), &firstPid, &changedPid));
        int movedPid = -1;
        for (Parameter* p : standard->parameterModel()->snapshotParameterList()) {
            if (p->getPid() > changedPid && roomyNumber(p)) {
                movedPid = p->getPid();
                break;
            }
        }
        QVERIFY(movedPid >= 0);

        // The snapshot a recall brings, stored while offline so that the
        // mixer holds the same show.
        const int index = show->snapshotCount();
        quint32 storedMoved = 0;
        quint32 scene = 0;
        if (recall) {
            auto* offline = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
            QVERIFY(offline && offline->getCurrentShow() == show);
            Parameter* sceneParameter = offline->parameterModel()->snapshotParameterFromID(changedPid);
            scene = valueOf(sceneParameter, 1);
            sceneParameter->setValueFromQml(Parameter::valueFromBytes(sceneParameter->getFormat(), scene));
            storedMoved = offline->parameterModel()->snapshotParameterFromID(movedPid)->getBytes();
            show->storeSnapshotAtIndex(index);
            QCOMPARE(show->snapshotCount(), index + 1);
        }

        // The simulated mixer holds the show the mixer object gets: no show
        // is asked about at connect.
        SimulatedMixer::Config config;
        config.showCrc = show->getCrc();
        const int row = recall ? (userMoves ? 4 : picksAnother ? 5 : 1) : 2;
        config.userName = QStringLiteral("Row%1").arg(row);
        config.mac = QStringLiteral("02:00:00:5E:20:%1").arg(row, 2, 10, QLatin1Char('0'));
        // The mixer picked while the recall waits, found and connected
        // before; its value of the recalled parameter is neither the burst's
        // nor the recall's.
        SimulatedMixer::Config otherConfig = config;
        otherConfig.userName = QStringLiteral("Other");
        otherConfig.mac = QStringLiteral("02:00:00:5E:20:06");
        SimulatedMixer other(otherConfig);
        OrvDevice* otherMixer = nullptr;
        if (picksAnother) {
            other.setParameter(ORV_TARGET_SNAPSHOT, changedPid, valueOf(standard->parameterModel()->snapshotParameterFromID(changedPid), 4));
            otherMixer = connected(other, otherConfig);
            QVERIFY(otherMixer);
        }
        SimulatedMixer sim(config);
        // The library's show edits keep the mixer's checksum.
        sim.setShowEditHandler([](const SimulatedMixer::ShowEdit& edit) { return edit.oldCrc; });
        OrvDevice* mixer = connected(sim, config);
        QVERIFY(mixer);
        const auto quiet = [&] { return settled(mixer); };
        Show* current = mixer->getCurrentShow();
        QVERIFY(!current->getPath().isEmpty());
        QCOMPARE(current->getCrc(), config.showCrc);

        OrvDeviceParameterModel* table = mixer->parameterModel();
        Parameter* first = table->snapshotParameterFromID(firstPid);
        Parameter* changed = table->snapshotParameterFromID(changedPid);
        Parameter* moved = table->snapshotParameterFromID(movedPid);
        // Neither what the mixer holds nor what the recall brings.
        quint32 userValue = valueOf(moved, 5);
        for (int step = 6; userValue == moved->getBytes() || userValue == storedMoved; ++step)
            userValue = valueOf(moved, step);

        // Another controller's burst: the run from first to changed, then
        // the snapshot event at once. Applying the first value takes up a
        // whole slice, and the event has reached the program meanwhile.
        const quint32 burst = valueOf(changed, 2);
        sim.setParameter(ORV_TARGET_SNAPSHOT, firstPid, valueOf(first, first->getBytes() == valueOf(first, 3) ? 4 : 3));
        sim.setParameter(ORV_TARGET_SNAPSHOT, changedPid, burst);
        const quint32 count = quint32(changedPid - firstPid + 1);
        QVector<quint32> words { quint32(firstPid), (count > 127 ? 0u : count << 16) | (quint32(ORV_TARGET_SNAPSHOT) << 8) };
        for (int pid = firstPid; pid <= changedPid; ++pid)
            words.append(sim.parameter(ORV_TARGET_SNAPSHOT, pid));
        const int event = recall ? CARILLO_AE_LOAD_SNAPSHOT : CARILLO_AE_STORE_SNAPSHOT;
        const int from = sim.frameCount();
        bool once = false;
        bool spun = false;
        const QMetaObject::Connection slow = connect(first, &Parameter::valueChanged, this, [&] {
            if (once)
                return;
            once = true;
            QElapsedTimer spent;
            spent.start();
            bool sent = false;
            while (spent.elapsed() < TestTimeout::bound()) {
                // A recall is answered at once: nothing stops the connection
                // while the burst is still being applied.
                const auto seen = recall ? SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT, event)
                                         : SimulatedMixer::toApp(CARILLO_ID_TRIGGER_APP_EVENT, event);
                if (!sent && sim.framesMatching(seen, from).size() > 0) {
                    sent = true;
                    spent.restart();
                }
                // The event frame is out; the connection takes it in well
                // within a few slices.
                if (sent && spent.elapsed() > 4 * Device::reportSliceMs) {
                    spun = mixer->hasPendingReports();
                    break;
                }
            }
            // In a turn of its own, before the rest of the burst and the
            // recall are applied.
            if (userMoves)
                QMetaObject::invokeMethod(
                    this, [&] { moved->setValueFromQml(Parameter::valueFromBytes(moved->getFormat(), userValue)); }, Qt::QueuedConnection);
            if (picksAnother)
                QMetaObject::invokeMethod(
                    this, [&] { mixers->addConnectedMixerFromDetected(otherMixer); }, Qt::QueuedConnection);
        });
        sim.sendMessage(CARILLO_ID_SET_APP_PARAMETER, words);
        if (recall)
            sim.consoleLoadSnapshot(index);
        else
            sim.consoleStoreSnapshot(index);

        QVERIFY(QTest::qWaitFor([&] { return once; }, TestTimeout::bound()));
        disconnect(slow);
        QVERIFY(spun);
        if (recall) {
            // The recall follows the burst: its value stands.
            const QString recalled = QStringLiteral("remoteLoadSnapshotAtIndex %1").arg(index);
            QVERIFY(QTest::qWaitFor(
                [&] { return !mixer->hasPendingReports() && ShowDatabase::singleton()->operations().contains(recalled); },
                TestTimeout::bound()));
            if (picksAnother) {
                // Nothing of the mixer left lands on the one picked: it
                // shows its own mixer's value.
                QCOMPARE(mixers->getCurrentDevice(), otherMixer);
                QVERIFY(QTest::qWaitFor([&] { return settled(otherMixer); }, TestTimeout::bound()));
                QCOMPARE(otherMixer->parameterModel()->snapshotParameterFromID(changedPid)->getBytes(),
                         other.parameter(ORV_TARGET_SNAPSHOT, changedPid));
                mixers->addConnectedMixerFromOffline(model);
                return;
            }
            QCOMPARE(changed->getBytes(), scene);
            // The user's move reached the mixer after its recall, and
            // stands on both sides.
            if (userMoves) {
                QCOMPARE(moved->getBytes(), userValue);
                QTRY_COMPARE_WITH_TIMEOUT(sim.parameter(ORV_TARGET_SNAPSHOT, movedPid), userValue, TestTimeout::bound());
            } else {
                QCOMPARE(moved->getBytes(), storedMoved);
            }
        } else {
            // The store follows the burst: the snapshot holds the mixer's
            // value, as the mixer's own snapshot does.
            QTRY_COMPARE_WITH_TIMEOUT(current->snapshotCount(), index + 1, TestTimeout::bound());
            QVERIFY(QTest::qWaitFor([&] { return !mixer->hasPendingReports(); }, TestTimeout::bound()));
            QCOMPARE(changed->getBytes(), burst);
            Snapshot* stored = current->snapshotAtIndex(index);
            QVERIFY(stored);
            QCOMPARE(storedValue(stored->getPath(), mixer, changedPid), qint64(burst));
        }
        QVERIFY(QTest::qWaitFor(quiet, TestTimeout::bound()));
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
    }

    // Another controller reports a parameter the user changed while the
    // user's SET for it is not yet answered: queued behind an earlier
    // request the mixer holds, or itself answered late. The mixer takes the
    // user's SET after its own report, so the report's value is older and
    // is skipped; a value of another parameter in the same report lands; a
    // SET the mixer refuses, or one given up after its resends, blocks no
    // later report. A recall the mixer reports meanwhile is stamped alike.
    // At rest the window shows what the mixer holds.

    void reportAgainstAnswered_data()
    {
        QTest::addColumn<int>("hold");
        QTest::addColumn<bool>("recall"); // the mixer's recall instead of a report
        QTest::newRow("SET behind an earlier request held") << int(BehindEarlier) << false;
        QTest::newRow("SET answered late") << int(AnsweredLate) << false;
        QTest::newRow("SET refused") << int(Refused) << false;
        QTest::newRow("SET given up after its resends") << int(Abandoned) << false;
        QTest::newRow("recall, SET behind an earlier request held") << int(BehindEarlier) << true;
        QTest::newRow("recall, SET answered late") << int(AnsweredLate) << true;
        QTest::newRow("report of a change answered, another of its turn answered late") << int(TurnPartlyAnswered) << false;
    }

    void reportAgainstAnswered()
    {
        QFETCH(int, hold);
        QFETCH(bool, recall);
        MixerManager* mixers = managers.mixers;
        const auto model = TolvanEnums::CORVANE_model(12);
        Show* show = showOfModel12(recall);
        QVERIFY(show);

        // The parameter the user moves and another one, both of the
        // snapshot; for the request held before the user's SET, a global
        // one (another SET, written first).
        std::unique_ptr<OrvDevice> standard(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("M")));
        int movedPid = -1;
        int otherPid = -1;
        QVERIFY(pickPair(standard->parameterModel(), &movedPid, &otherPid));
        int holderPid = -1;
        for (Parameter* p : standard->parameterModel()->globalParameterList()) {
            if (roomyNumber(p) && p->getPid() != movedPid && p->getPid() != otherPid) {
                holderPid = p->getPid();
                break;
            }
        }
        QVERIFY(holderPid >= 0);

        // The snapshot the mixer recalls, stored while offline: the mixer
        // holds the same show.
        const int index = show->snapshotCount();
        quint32 recallMoved = 0;
        quint32 recallOther = 0;
        if (recall) {
            auto* offline = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
            QVERIFY(offline && offline->getCurrentShow() == show);
            Parameter* p = offline->parameterModel()->snapshotParameterFromID(movedPid);
            Parameter* q = offline->parameterModel()->snapshotParameterFromID(otherPid);
            recallMoved = valueOf(p, p->getBytes() == valueOf(p, 3) ? 4 : 3);
            recallOther = valueOf(q, q->getBytes() == valueOf(q, 3) ? 4 : 3);
            p->setValueFromQml(Parameter::valueFromBytes(p->getFormat(), recallMoved));
            q->setValueFromQml(Parameter::valueFromBytes(q->getFormat(), recallOther));
            show->storeSnapshotAtIndex(index);
            QCOMPARE(show->snapshotCount(), index + 1);
        }

        SimulatedMixer::Config config;
        config.showCrc = show->getCrc();
        const int row = 10 + 2 * hold + (recall ? 1 : 0);
        config.userName = QStringLiteral("Answered%1").arg(row);
        config.mac = QStringLiteral("02:00:00:5E:21:%1").arg(row, 2, 10, QLatin1Char('0'));
        SimulatedMixer sim(config);
        sim.setShowEditHandler([](const SimulatedMixer::ShowEdit& edit) { return edit.oldCrc; });
        OrvDevice* mixer = connected(sim, config);
        QVERIFY(mixer);
        OrvDeviceParameterModel* table = mixer->parameterModel();
        Parameter* moved = table->snapshotParameterFromID(movedPid);
        Parameter* other = table->snapshotParameterFromID(otherPid);
        Parameter* holder = table->globalParameterFromID(holderPid);
        QVERIFY(moved && other && holder);

        // Values none of which either side holds yet.
        const auto fresh = [](Parameter* p, std::initializer_list<quint32> taken) {
            for (int step = 1;; ++step) {
                const quint32 v = valueOf(p, step);
                if (v != p->getBytes() && std::find(taken.begin(), taken.end(), v) == taken.end())
                    return v;
            }
        };
        const quint32 userValue = fresh(moved, { recallMoved });
        const quint32 consoleMoved = fresh(moved, { recallMoved, userValue });
        const quint32 consoleOther = fresh(other, { recallOther });
        const quint32 holderValue = fresh(holder, {});
        const quint32 consoleHolder = fresh(holder, { holderValue });

        // The mixer holds the request before the user's SET, or the SET
        // itself, or refuses it.
        SimulatedMixer::FailureRule rule;
        rule.messageId = CARILLO_ID_SET_APP_PARAMETER;
        rule.subCode = hold == BehindEarlier ? holderPid : movedPid;
        rule.mode = hold == Refused || hold == Abandoned ? SimulatedMixer::Failure::Nack : SimulatedMixer::Failure::LateReply;
        // Refused for good; asked again until the link gives up.
        rule.code = hold == Refused ? 3 : 10;
        rule.count = hold == Abandoned ? 1 + DeviceLink::maxResends : 1;
        rule.delayMs = 1500;
        sim.setFailure(rule);

        const int from = sim.frameCount();
        const int connections = sim.connectionCount();
        // In one turn: one batch, its SETs written in turn (the global one
        // first).
        if (hold == BehindEarlier || hold == TurnPartlyAnswered)
            holder->setValueFromQml(Parameter::valueFromBytes(holder->getFormat(), holderValue));
        moved->setValueFromQml(Parameter::valueFromBytes(moved->getFormat(), userValue));
        if (hold == BehindEarlier || hold == AnsweredLate || hold == TurnPartlyAnswered) {
            // The held request has reached the mixer: the user's SET is
            // queued behind it, or written and not answered.
            QVERIFY(sim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER, rule.subCode),
                                     TestTimeout::bound(), from) >= 0);
        } else if (hold == Refused) {
            QVERIFY(sim.waitForFrame([](const SimFrame& f) { return f.isDeviceNack() && f.id == CARILLO_ID_SET_APP_PARAMETER; },
                                     TestTimeout::bound(), from) >= 0);
        } else {
            // The connection starts again, and the mixer's state is read
            // anew.
            QVERIFY(QTest::qWaitFor([&] { return sim.connectionCount() > connections; }, TestTimeout::bound()));
            QVERIFY(QTest::qWaitFor([&] { return settled(mixer); }, TestTimeout::bound()));
        }

        // Another controller: the mixer's report of both values, or its
        // recall.
        if (recall) {
            QVector<quint32> values;
            for (int pid = 0; pid <= qMax(movedPid, otherPid); ++pid)
                values.append(sim.parameter(ORV_TARGET_SNAPSHOT, pid));
            values[movedPid] = recallMoved;
            values[otherPid] = recallOther;
            sim.consoleLoadSnapshot(index, values, QStringList());
            const QString recalled = QStringLiteral("remoteLoadSnapshotAtIndex %1").arg(index);
            QVERIFY(QTest::qWaitFor([&] { return ShowDatabase::singleton()->operations().contains(recalled); },
                                    TestTimeout::bound()));
        } else if (hold == TurnPartlyAnswered) {
            // The global one, answered already: the mixer holds the
            // report's value after the user's.
            sim.consoleSetParameters(ORV_TARGET_GLOBAL, { { holderPid, consoleHolder } });
            sim.consoleSetParameters(ORV_TARGET_SNAPSHOT, { { otherPid, consoleOther } });
        } else {
            sim.consoleSetParameters(ORV_TARGET_SNAPSHOT, { { movedPid, consoleMoved }, { otherPid, consoleOther } });
        }

        // The other value lands; the report's value of the moved one came
        // before it.
        QTRY_COMPARE_WITH_TIMEOUT(other->getBytes(), recall ? recallOther : consoleOther, TestTimeout::bound());
        // At rest: the user's SET taken after the report where the mixer
        // took it, the report's value where it did not.
        const bool userLast = hold == BehindEarlier || hold == AnsweredLate || hold == TurnPartlyAnswered;
        const quint32 finalMoved = userLast ? userValue : recall ? recallMoved : consoleMoved;
        QTRY_COMPARE_WITH_TIMEOUT(sim.parameter(ORV_TARGET_SNAPSHOT, movedPid), finalMoved, TestTimeout::bound());
        QVERIFY(sim.waitForCommands());
        QVERIFY(QTest::qWaitFor([&] { return settled(mixer); }, TestTimeout::bound()));
        QCOMPARE(moved->getBytes(), sim.parameter(ORV_TARGET_SNAPSHOT, movedPid));
        QCOMPARE(other->getBytes(), sim.parameter(ORV_TARGET_SNAPSHOT, otherPid));
        // The held request lands too (a recall in the window moves globals
        // of its own, as the current snapshot).
        if (hold == BehindEarlier && !recall)
            QCOMPARE(holder->getBytes(), sim.parameter(ORV_TARGET_GLOBAL, holderPid));
        if (hold == TurnPartlyAnswered) {
            QCOMPARE(sim.parameter(ORV_TARGET_GLOBAL, holderPid), consoleHolder);
            QCOMPARE(holder->getBytes(), consoleHolder);
        }
        mixers->addConnectedMixerFromOffline(model);
    }

    // The connection drops in the middle of a state dump the mixer asks to
    // send: the mixer is offline at once while what it sent before the drop
    // is still being applied, a slice at a time (the window keeps
    // answering), and all of it lands, the last value sent included.
    void dropInDumpLandsInSlices()
    {
        MixerManager* mixers = managers.mixers;
        Show* show = managers.showPickedMixerGets(TolvanEnums::CORVANE_model(12));
        QVERIFY(show);
        SimulatedMixer::Config config;
        config.showCrc = show->getCrc();
        config.userName = QStringLiteral("Drop");
        config.mac = QStringLiteral("02:00:00:5E:20:03");
        SimulatedMixer sim(config);
        OrvDevice* mixer = connected(sim, config);
        QVERIFY(mixer);

        // The first and the last value of the dump's snapshot part that
        // reach the program, each other than the program holds.
        OrvDeviceParameterModel* table = mixer->parameterModel();
        Parameter* first = nullptr;
        Parameter* last = nullptr;
        for (Parameter* p : table->snapshotParameterList()) {
            if (p->getPid() < 2048 && roomyNumber(p)) {
                if (!first)
                    first = p;
                last = p;
            }
        }
        const int firstPid = first ? first->getPid() : -1;
        QVERIFY(first && last && firstPid < last->getPid());
        const quint32 firstValue = valueOf(first, first->getBytes() == valueOf(first, 3) ? 4 : 3);
        const quint32 lastValue = valueOf(last, last->getBytes() == valueOf(last, 3) ? 4 : 3);
        sim.setParameter(ORV_TARGET_SNAPSHOT, firstPid, firstValue);
        sim.setParameter(ORV_TARGET_SNAPSHOT, last->getPid(), lastValue);

        // Applying the first value takes up a whole slice, until the
        // connection has seen the drop.
        bool once = false;
        const QMetaObject::Connection slow = connect(first, &Parameter::valueChanged, this, [&] {
            if (once || first->getBytes() != firstValue)
                return;
            once = true;
            QElapsedTimer spent;
            spent.start();
            bool gone = false;
            while (spent.elapsed() < TestTimeout::bound()) {
                if (!gone && !sim.isClientConnected()) {
                    gone = true;
                    spent.restart();
                }
                if (gone && spent.elapsed() > 4 * Device::reportSliceMs)
                    break;
            }
        });
        bool offline = false;
        bool pendingWhenOffline = false;
        const QMetaObject::Connection online = connect(mixer, &Device::onlineChanged, this, [&] {
            if (!mixer->isOnline() && once && !offline) {
                offline = true;
                pendingWhenOffline = mixer->hasPendingReports();
            }
        });
        // The dump: the globals, then four messages of snapshot values
        // (pids 0 to 2047), then the drop.
        SimulatedMixer::FailureRule drop;
        drop.mode = SimulatedMixer::Failure::DropInStateDump;
        drop.after = 5;
        sim.setFailure(drop);
        sim.sendMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_SYNC_CURRENT_STATE });
        QVERIFY(QTest::qWaitFor([&] { return offline; }, TestTimeout::bound()));
        disconnect(slow);
        disconnect(online);
        QVERIFY(pendingWhenOffline);
        QVERIFY(QTest::qWaitFor([&] { return last->getBytes() == lastValue; }, TestTimeout::bound()));
        QCOMPARE(first->getBytes(), firstValue);
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
    }
};

QTEST_MAIN(tst_ReportOrderSimulator)
#include "tst_reportorder_simulator.moc"
