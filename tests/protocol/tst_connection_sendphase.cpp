// The parameter send phase: the user's changes, handed over as values by the
// outbox once per turn of the event loop, reach the device once per phase
// with their latest values, strings first, at most one SET per target (split
// only at the device's maximum message size); the device's own reports are
// not sent back, and nothing is sent under a ticket that is no longer open.

#include "CarilloParameterRequests.h"
#include "ConnectionTestRig.h"
#include "PackedText.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "ConnectionLifecycle.h"
#include "Parameter.h"

#include <QtTest>

#include <map>
#include <memory>

using Frame = ConnectionTestPeer::Frame;
using Words = QVector<quint32>;

class TestConnectionSendPhase : public QObject
{
    Q_OBJECT

private slots:
    void manyMovesWithinAPhaseSendTheLastValue();
    void onePerTargetInTargetOrder();
    void stringsGoFirst();
    void largeSetSplitAtMaximumMessageWords_data();
    void largeSetSplitAtMaximumMessageWords();
    void mixerReportIsNotSentBack();
    void changesWaitWhileLocked();
    void targetsWithoutList_data();
    void targetsWithoutList();
    void batchesOfAPartedDeviceAreNotSent();
    void changeOutlivesItsParameter();
    void takenBackGoesOutOnceWithTheLastValue();
    void unansweredCountsEachReasonToWait_data();
    void unansweredCountsEachReasonToWait();
    void aWaitingRequestTakesTheNewerValueWhereItPassesNothing_data();
    void aWaitingRequestTakesTheNewerValueWhereItPassesNothing();
};

namespace {

std::unique_ptr<Parameter> makeParameter(unsigned pid, int target, TOLVAN_format format = TOLVAN_FORMAT_INT)
{
    return std::make_unique<Parameter>(nullptr, pid, format, target, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0u, 100000u,
                                       0u, false);
}

// The application's side of the rig's connection: one outbox under a ticket
// opened as for a device joined to the connection; it goes with the
// connection.
ParameterOutbox& outboxOf(CarilloDevice* device)
{
    auto* outbox = device->findChild<ParameterOutbox*>();
    if (!outbox)
        outbox = new ParameterOutbox(device->sendPhase(), device->sendPhase().openTicket(device), device);
    return *outbox;
}

void watch(Parameter* p, CarilloDevice* device)
{
    outboxOf(device).watch({ p });
}

// The end of the test's turn of the event loop: the outbox hands over.
void handOver()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Ticks through one whole cycle (so one send phase runs) and returns what
// reached the peer, answering nothing.
QList<Frame> cycle(ConnectionRig& rig)
{
    handOver();
    rig.tick(DeviceLink::tickPhases);
    return rig.peer.take();
}

// Ticks, acknowledging every request, until count requests have arrived.
QList<Frame> collect(ConnectionRig& rig, int count, int maxTicks = 400)
{
    QList<Frame> all;
    handOver();
    for (int i = 0; i < maxTicks && all.size() < count; ++i) {
        rig.tick();
        for (const Frame& f : rig.peer.take()) {
            all.append(f);
            rig.peer.ack(f);
            rig.deliver();
        }
    }
    return all;
}

} // namespace

void TestConnectionSendPhase::manyMovesWithinAPhaseSendTheLastValue()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto fader = makeParameter(17, ORV_TARGET_SNAPSHOT);
    watch(fader.get(), rig.device.get());

    for (int v = 1; v <= 50; ++v)
        fader->setValueFromQml(v * 10);
    // Taken as they were made, handed over together at the end of the turn.
    QCOMPARE(outboxOf(rig.device.get()).pendingCount(), 50);
    QCOMPARE(rig.device->sendPhase().changedParameterCount(), 0);
    handOver();
    QCOMPARE(outboxOf(rig.device.get()).pendingCount(), 0);
    QCOMPARE(rig.device->sendPhase().changedParameterCount(), 1);
    const QList<Frame> f = cycle(rig);
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_SET_APP_PARAMETER));
    QCOMPARE(f[0].words, (Words { 17, 0x00010500, 500 }));
    QCOMPARE(rig.device->sendPhase().changedParameterCount(), 0);
}

void TestConnectionSendPhase::onePerTargetInTargetOrder()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto snapB = makeParameter(40, ORV_TARGET_SNAPSHOT);
    auto global = makeParameter(3, ORV_TARGET_GLOBAL);
    auto snapA = makeParameter(12, ORV_TARGET_SNAPSHOT);
    for (Parameter* p : { snapB.get(), global.get(), snapA.get() })
        watch(p, rig.device.get());

    snapB->setValueFromQml(7);
    global->setValueFromQml(1);
    snapA->setValueFromQml(99);
    const QList<Frame> f = collect(rig, 2);
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].words, (Words { 3, 0x00010200, 1 }));
    // Multi form: first pid, 0x20000000 | n << 16 | target << 8, first value, pairs.
    QCOMPARE(f[1].words, (Words { 12, 0x20020500, 99, 40, 7 }));
}

void TestConnectionSendPhase::stringsGoFirst()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto fader = makeParameter(1, ORV_TARGET_SNAPSHOT);
    auto name = makeParameter(5, ORV_TARGET_SNAPSHOT, TOLVAN_FORMAT_STRING);
    watch(fader.get(), rig.device.get());
    watch(name.get(), rig.device.get());

    fader->setValueFromQml(64);
    name->setValueFromQml(QStringLiteral("Kick"));
    const QList<Frame> f = collect(rig, 2);
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_SET_APP_STRING));
    QCOMPARE(f[0].word(0), 5u);
    QCOMPARE(f[0].word(1), 0x00010500u);
    QCOMPARE(PackedText::unpackString(f[0].words.constData() + 2, f[0].words.size() - 2),
             QStringLiteral("Kick"));
    QCOMPARE(f[1].id, quint8(CARILLO_ID_SET_APP_PARAMETER));
    QCOMPARE(f[1].words, (Words { 1, 0x00010500, 64 }));
}

void TestConnectionSendPhase::largeSetSplitAtMaximumMessageWords_data()
{
    QTest::addColumn<int>("maxWords");
    QTest::addColumn<int>("messages");
    // 130 pairs; a frame of n pairs is 2n + 4 words.
    QTest::newRow("first contact, 128 words") << 128 << 3;
    QTest::newRow("large device limit") << 16384 << 1;
}

void TestConnectionSendPhase::largeSetSplitAtMaximumMessageWords()
{
    QFETCH(int, maxWords);
    QFETCH(int, messages);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    rig.device->session().setMaxMessageWords(quint32(maxWords));
    std::vector<std::unique_ptr<Parameter>> params;
    for (unsigned pid = 100; pid < 230; ++pid) {
        params.push_back(makeParameter(pid, ORV_TARGET_SNAPSHOT));
        watch(params.back().get(), rig.device.get());
        params.back()->setValueFromQml(int(pid) * 2);
    }

    const QList<Frame> f = collect(rig, messages);
    QCOMPARE(f.size(), messages);
    QVERIFY(rig.peer.take().isEmpty());
    QList<QPair<quint32, quint32>> pairs;
    for (const Frame& m : f) {
        QCOMPARE(m.id, quint8(CARILLO_ID_SET_APP_PARAMETER));
        QVERIFY(m.words.size() + 3 <= maxWords); // the whole frame fits
        const int n = (m.words.size() - 1) / 2;
        QCOMPARE(m.word(1), 0x20000500u | (n <= 127 ? quint32(n) << 16 : 0u));
        pairs.append({ m.word(0), m.word(2) });
        for (int i = 3; i + 1 < m.words.size(); i += 2)
            pairs.append({ m.word(i), m.word(i + 1) });
    }
    QCOMPARE(pairs.size(), 130);
    for (int i = 0; i < pairs.size(); ++i)
        QCOMPARE(pairs[i], qMakePair(quint32(100 + i), quint32((100 + i) * 2)));
    if (messages == 1)
        QCOMPARE(f[0].words.size(), 261);
}

void TestConnectionSendPhase::mixerReportIsNotSentBack()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto fader = makeParameter(8, ORV_TARGET_SNAPSHOT);
    watch(fader.get(), rig.device.get());

    fader->externalBytesReceived(false, TOLVAN_FORMAT_INT, 321, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    QCOMPARE(fader->getValue().toInt(), 321);
    QCOMPARE(outboxOf(rig.device.get()).pendingCount(), 0);
    QVERIFY(cycle(rig).isEmpty());

    // Setting the value the mixer reported changes nothing either.
    fader->setValueFromQml(321);
    QVERIFY(cycle(rig).isEmpty());
}

void TestConnectionSendPhase::changesWaitWhileLocked()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto fader = makeParameter(2, ORV_TARGET_GLOBAL);
    watch(fader.get(), rig.device.get());

    rig.device->session().lockedByController = true;
    fader->setValueFromQml(5);
    QVERIFY(cycle(rig).isEmpty());
    fader->setValueFromQml(9);
    QVERIFY(cycle(rig).isEmpty());
    QCOMPARE(rig.device->sendPhase().changedParameterCount(), 1);

    rig.device->session().lockedByController = false;
    const QList<Frame> f = cycle(rig);
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].words, (Words { 2, 0x00010200, 9 }));
}

void TestConnectionSendPhase::targetsWithoutList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("sent");
    QTest::newRow("mixer, snapshot") << QStringLiteral("Garrow\u2022A") << 5 << true;
    QTest::newRow("mixer, target 6 has no list") << QStringLiteral("Garrow\u2022A") << 6 << false;
    QTest::newRow("mixer, meters are never sent") << QStringLiteral("Garrow\u2022A") << 1 << false;
    QTest::newRow("model 8 mixer has no lists") << QStringLiteral("Jessop\u2022A") << 5 << false;
    QTest::newRow("speaker, target 11") << QStringLiteral("SKERRY_A\u20221A2B3C") << 11 << true;
    QTest::newRow("speaker, target 12 has no list") << QStringLiteral("SKERRY_A\u20221A2B3C") << 12 << false;
}

void TestConnectionSendPhase::targetsWithoutList()
{
    QFETCH(QString, name);
    QFETCH(int, target);
    QFETCH(bool, sent);
    ConnectionRig rig;
    QVERIFY(rig.build(name));
    rig.device->wiring().fastConnectWanted = false; // a speaker's full connection
    rig.device->lifecycle().connectToDevice();
    QVERIFY(rig.waitReady(1));
    QVERIFY(rig.goOnline());
    auto p = makeParameter(30, target);
    watch(p.get(), rig.device.get());

    p->setValueFromQml(77);
    const QList<Frame> f = cycle(rig);
    QCOMPARE(f.size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(f[0].words, (Words { 30, quint32(target) << 8 | 0x00010000u, 77 }));
}

void TestConnectionSendPhase::batchesOfAPartedDeviceAreNotSent()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    ParameterSendPhase& phase = rig.device->sendPhase();
    QObject first;
    QObject second;
    ParameterBatch batch;
    batch.words.append({ ORV_TARGET_SNAPSHOT, 4, 11 });

    const quint64 a = phase.openTicket(&first);
    phase.takeChanges(a, batch);
    // Parting a device that does not hold the ticket closes nothing.
    phase.closeTicket(&second);
    QCOMPARE(phase.changedParameterCount(), 1);
    // Parted: what it handed over and what it hands over late are dropped.
    phase.closeTicket(&first);
    QCOMPARE(phase.changedParameterCount(), 0);
    phase.takeChanges(a, batch);
    QCOMPARE(phase.changedParameterCount(), 0);
    QVERIFY(cycle(rig).isEmpty());

    // Another device joined: only its own ticket is taken.
    const quint64 b = phase.openTicket(&second);
    QVERIFY(b != a);
    phase.takeChanges(a, batch);
    QCOMPARE(phase.changedParameterCount(), 0);
    batch.words[0].raw = 12;
    phase.takeChanges(b, batch);
    const QList<Frame> f = cycle(rig);
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].words, (Words { 4, 0x00010500, 12 }));
}

void TestConnectionSendPhase::changeOutlivesItsParameter()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto gone = makeParameter(9, ORV_TARGET_SNAPSHOT);
    auto kept = makeParameter(10, ORV_TARGET_SNAPSHOT);
    watch(gone.get(), rig.device.get());
    watch(kept.get(), rig.device.get());

    gone->setValueFromQml(1);
    kept->setValueFromQml(2);
    // The mixer object went away between the edit and the phase: its change
    // was taken as a value when it was made, and nothing reads the object.
    gone.reset();
    const QList<Frame> f = cycle(rig);
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].words, (Words { 9, 0x20020500, 1, 10, 2 }));
}

// Before the quit's last sending the unwritten requests come back: each
// parameter goes out once, with its last value (a value the phase holds is
// later than the queue's), and any other request stays as it was.
void TestConnectionSendPhase::takenBackGoesOutOnceWithTheLastValue()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto later = makeParameter(18, ORV_TARGET_SNAPSHOT);
    watch(later.get(), rig.device.get());
    later->setValueFromQml(30);
    handOver();

    DeviceLink& link = rig.device->link();
    const QList<CarilloMessage*> before = link.takeQueued();
    using R = CarilloParameterRequests;
    QList<CarilloMessage*> unsent { R::singleSet(ORV_TARGET_SNAPSHOT, 0, 17, 10), R::singleGet(42, 4),
                                    R::multiSet(ORV_TARGET_SNAPSHOT, { { 17, 20 }, { 18, 1 } }),
                                    R::singleStringSet(ORV_TARGET_SNAPSHOT, 3, QStringLiteral("A")),
                                    R::singleStringSet(ORV_TARGET_SNAPSHOT, 3, QStringLiteral("B")) };
    ParameterSendPhase& phase = rig.device->sendPhase();
    const QList<CarilloMessage*> rest = phase.takeBack(before + unsent);
    QCOMPARE(rest.size(), before.size() + 1);
    QCOMPARE(rest.last(), unsent[1]);
    qDeleteAll(rest);
    phase.hold();
    phase.run();

    const QList<CarilloMessage*> sent = link.takeQueued();
    QCOMPARE(sent.size(), 2);
    quint8 target = 0;
    quint32 pid = 0;
    QString text;
    QVERIFY(R::readStringSet(*sent[0], target, pid, text));
    QCOMPARE(text, QStringLiteral("B"));
    QVector<CarilloParameterWord> pairs;
    QVERIFY(R::readSet(*sent[1], target, pairs));
    QCOMPARE(pairs.size(), 2);
    QCOMPARE(pairs[0].pid, 17u);
    QCOMPARE(pairs[0].value, 20u);
    QCOMPARE(pairs[1].pid, 18u);
    QCOMPARE(pairs[1].value, quint32(later->getBytes()));
    qDeleteAll(sent);
}

void TestConnectionSendPhase::unansweredCountsEachReasonToWait_data()
{
    // How the requests carrying the change end.
    QTest::addColumn<QString>("end");
    QTest::newRow("answered") << QStringLiteral("answered");
    QTest::newRow("refused for good") << QStringLiteral("refused");
    QTest::newRow("refused, sent again, answered") << QStringLiteral("resent");
    QTest::newRow("the link started afresh") << QStringLiteral("restarted");
    QTest::newRow("taken back at a quit, sent again, answered") << QStringLiteral("takenBack");
    QTest::newRow("a new ticket") << QStringLiteral("ticket");
}

// The send phase's one record of what the device has not answered: a key
// counts once while its change is held here and once more per request that
// carries it, queued or written; every way a request ends takes its count
// away, so the key is gone once none is left.
void TestConnectionSendPhase::unansweredCountsEachReasonToWait()
{
    QFETCH(QString, end);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    auto fader = makeParameter(17, ORV_TARGET_SNAPSHOT);
    watch(fader.get(), rig.device.get());
    ParameterSendPhase& phase = rig.device->sendPhase();
    const quint64 key = ChangeStamp::keyOf(ORV_TARGET_SNAPSHOT, 17, false);
    const auto owed = [&phase, key] { return phase.changesBeforeReports().unanswered.value(key); };

    fader->setValueFromQml(10);
    handOver();
    QCOMPARE(owed(), 1); // held
    const QList<Frame> first = cycle(rig);
    QCOMPARE(first.size(), 1);
    QCOMPARE(owed(), 1); // written
    fader->setValueFromQml(20);
    handOver();
    QCOMPARE(owed(), 2); // written, and held
    QVERIFY(cycle(rig).isEmpty());
    QCOMPARE(owed(), 2); // written, and queued behind it
    QCOMPARE(phase.changedParameterCount(), 0);

    // Answers every request as it is written, with a NACK of code for the
    // first when code is not 0; true once nothing is left to write.
    const auto answerAll = [&rig](quint32 code) {
        for (int i = 0; i < 400; ++i) {
            rig.tick();
            for (const Frame& f : rig.peer.take()) {
                if (code != 0)
                    rig.peer.nack(f, code);
                else
                    rig.peer.ack(f);
                code = 0;
                rig.deliver();
            }
            if (rig.device->link().queuedCount() == 0 && rig.device->link().replyTimeoutSeconds() == 0)
                return true;
        }
        return false;
    };
    if (end == QLatin1String("answered")) {
        rig.peer.ack(first[0]);
        QVERIFY(rig.deliver());
        QCOMPARE(owed(), 1);
        QVERIFY(answerAll(0));
    } else if (end == QLatin1String("refused")) {
        rig.peer.nack(first[0], 3);
        QVERIFY(rig.deliver());
        QCOMPARE(owed(), 1);
        QVERIFY(answerAll(3));
    } else if (end == QLatin1String("resent")) {
        rig.peer.nack(first[0], 5);
        QVERIFY(rig.deliver());
        QCOMPARE(owed(), 2); // the same request, to go again
        QVERIFY(answerAll(0));
    } else if (end == QLatin1String("restarted")) {
        phase.linkStarted();
    } else if (end == QLatin1String("takenBack")) {
        const QList<CarilloMessage*> rest = phase.takeBack(rig.device->link().takeQueued());
        QVERIFY(rest.isEmpty());
        QCOMPARE(owed(), 2); // written, and held again
        phase.hold();
        phase.run();
        QCOMPARE(owed(), 2); // written, and queued again
        rig.peer.ack(first[0]);
        QVERIFY(rig.deliver());
        QVERIFY(answerAll(0));
    } else {
        phase.openTicket(rig.device.get());
    }
    QCOMPARE(owed(), 0);
    QVERIFY(phase.changesBeforeReports().unanswered.isEmpty());
}


namespace {

// A frame as the rows below write it: "values 5/1=20,5/2=5" for a SET,
// "name 5/5=Two" for a label, "get" for a GET APP PARAMETER.
QString described(const Frame& f)
{
    if (f.id == CARILLO_ID_SET_APP_STRING)
        return QStringLiteral("name %1/%2=%3")
            .arg((f.word(1) >> 8) & 0xFF)
            .arg(f.word(0))
            .arg(PackedText::unpackString(f.words.constData() + 2, f.words.size() - 2));
    if (f.id != CARILLO_ID_SET_APP_PARAMETER)
        return f.id == CARILLO_ID_GET_APP_PARAMETER ? QStringLiteral("get") : QStringLiteral("id %1").arg(f.id);
    const quint32 target = (f.word(1) >> 8) & 0xFF;
    QStringList pairs { QStringLiteral("%1/%2=%3").arg(target).arg(f.word(0)).arg(f.word(2)) };
    for (int i = 3; i + 1 < f.words.size(); i += 2)
        pairs << QStringLiteral("%1/%2=%3").arg(target).arg(f.word(i)).arg(f.word(i + 1));
    return QStringLiteral("values ") + pairs.join(QLatin1Char(','));
}

} // namespace

void TestConnectionSendPhase::aWaitingRequestTakesTheNewerValueWhereItPassesNothing_data()
{
    // Send turns while the mixer has not answered the first SET (fader A to
    // 10): each turn's changes ("A=20 B=5": faders A and B of the snapshot,
    // G a global value, N a name, S a switch; "get": another request), and
    // what reaches the mixer after that first SET once it answers.
    QTest::addColumn<QStringList>("turns");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("a value waiting takes the newer one") << QStringList { "A=20", "A=30", "A=40" }
                                                         << QStringList { "values 5/1=40" };
    QTest::newRow("another value of the target joins its waiting SET")
        << QStringList { "A=20", "B=5", "A=30 B=6" } << QStringList { "values 5/1=30,5/2=6" };
    QTest::newRow("a name waiting takes the newer text") << QStringList { "N=One", "N=Two" }
                                                         << QStringList { "name 5/5=Two" };
    QTest::newRow("a value passes no name waiting behind its SET")
        << QStringList { "A=20", "N=Kick", "A=30", "A=40" }
        << QStringList { "values 5/1=20", "name 5/5=Kick", "values 5/1=40" };
    QTest::newRow("a name and its fader in one turn: the name first")
        << QStringList { "A=20", "N=Kick A=30" } << QStringList { "values 5/1=20", "name 5/5=Kick", "values 5/1=30" };
    QTest::newRow("a value passes no other request")
        << QStringList { "A=20", "get", "A=30" } << QStringList { "values 5/1=20", "get", "values 5/1=30" };
    QTest::newRow("a switch's every change goes, in order")
        << QStringList { "S=1", "S=0", "S=1" } << QStringList { "values 5/8=1", "values 5/8=0", "values 5/8=1" };
    QTest::newRow("a value joins the SET behind a switch's") << QStringList { "S=1", "A=20", "A=30" }
                                                             << QStringList { "values 5/8=1,5/1=30" };
    QTest::newRow("one turn's targets in order, each in its waiting SET")
        << QStringList { "G=1", "A=20", "A=30 G=2" } << QStringList { "values 2/3=2", "values 5/1=30" };
    QTest::newRow("one turn's targets in order, the later waiting first")
        << QStringList { "A=20", "G=1", "A=30 G=2" } << QStringList { "values 5/1=20", "values 2/3=2", "values 5/1=30" };
}

// What waits to be written is replaced, not queued behind: the gate of the
// send turn over each way a change can meet a request waiting in the queue.
void TestConnectionSendPhase::aWaitingRequestTakesTheNewerValueWhereItPassesNothing()
{
    QFETCH(QStringList, turns);
    QFETCH(QStringList, sent);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    std::map<QString, std::unique_ptr<Parameter>> p;
    p["A"] = makeParameter(1, ORV_TARGET_SNAPSHOT);
    p["B"] = makeParameter(2, ORV_TARGET_SNAPSHOT);
    p["G"] = makeParameter(3, ORV_TARGET_GLOBAL);
    p["N"] = makeParameter(5, ORV_TARGET_SNAPSHOT, TOLVAN_FORMAT_STRING);
    p["S"] = makeParameter(8, ORV_TARGET_SNAPSHOT, TOLVAN_FORMAT_BOOL);
    for (auto& named : p)
        watch(named.second.get(), rig.device.get());

    p["A"]->setValueFromQml(10);
    QList<Frame> first = cycle(rig);
    QCOMPARE(first.size(), 1);
    QCOMPARE(described(first[0]), QStringLiteral("values 5/1=10"));
    for (const QString& turn : turns) {
        for (const QString& step : turn.split(QLatin1Char(' '))) {
            if (step == QLatin1String("get")) {
                rig.device->enqueueMessage(CarilloParameterRequests::singleGet(42, 4));
                continue;
            }
            Parameter* parameter = p.at(step.section(QLatin1Char('='), 0, 0)).get();
            const QString value = step.section(QLatin1Char('='), 1);
            if (parameter->getFormat() == TOLVAN_FORMAT_STRING)
                parameter->setValueFromQml(value);
            else if (parameter->getFormat() == TOLVAN_FORMAT_BOOL)
                parameter->setValueFromQml(value == QLatin1String("1"));
            else
                parameter->setValueFromQml(value.toInt());
        }
        // Nothing goes while the first SET waits for its answer.
        QVERIFY(cycle(rig).isEmpty());
    }
    rig.peer.ack(first[0]);
    QVERIFY(rig.deliver());
    QStringList got;
    for (const Frame& f : collect(rig, sent.size() + 1)) {
        if (f.id != CARILLO_ID_PING)
            got << described(f);
    }
    QCOMPARE(got, sent);
    QVERIFY(rig.device->sendPhase().changesBeforeReports().unanswered.isEmpty());
}

QTEST_GUILESS_MAIN(TestConnectionSendPhase)
#include "tst_connection_sendphase.moc"
