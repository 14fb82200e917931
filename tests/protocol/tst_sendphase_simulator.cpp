// The user's changes of a model-12 mixer object, checked where they arrive:
// at the simulated mixer. A name and a value that share an id (a name's id
// is its label id, a value's its table row) both arrive, in one turn and
// across a lock; a switch's every change within one send phase arrives, in
// order; and a value no range holds (NaN) or of the wrong type is refused
// from either side, kept out of the parameter and off the wire.
//
// The tick is driven by a fast timer on the test thread; the connect
// sequence is stopped once the mixer is online, as in the handlers' test.

#include "DialogPress.h"
#include "HandlerTestKit.h"
#include "WiredConnection.h"
#include "Channel.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "PackedText.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "ConnectionLifecycle.h"
#include "PullMachine.h"
#include "StateEvent.h"

#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "ConnectionTimings.h"
#include "GenericDialogController.h"
#include "MessageCapture.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The application's wiring sends every value and label.
struct Harness : WiredConnection {
    bool start() { return WiredConnection::start(&WiredConnection::everyParameter); }

    // Changes held by another controller's lock.
    bool lock()
    {
        device->session().lockedByController = true;
        return true;
    }
    void unlock() { device->session().lockedByController = false; }

    // The program's SETs from frame from on, one line per value in the order
    // the mixer took them: "name <target>/<id> = <text>" and
    // "value <target>/<id> = <word>".
    QStringList sets(int from) const
    {
        QStringList lines;
        for (const SimFrame& f : sim.frames().mid(from)) {
            if (f.direction != SimFrame::FromApp || f.isReply() || f.damaged || f.size() < 3)
                continue;
            const int target = int((f.word(1) >> 8) & 0xFF);
            if (f.id == CARILLO_ID_SET_APP_STRING) {
                lines << QStringLiteral("name %1/%2 = %3")
                             .arg(target)
                             .arg(f.word(0))
                             .arg(PackedText::unpackString(f.payload.constData() + 2, f.size() - 2));
            } else if (f.id == CARILLO_ID_SET_APP_PARAMETER) {
                // Single form [id, address, value]; multi form [first id,
                // address, first value, (id, value)...].
                const auto line = [target](quint32 id, quint32 word) {
                    return QStringLiteral("value %1/%2 = %3").arg(target).arg(id).arg(word);
                };
                lines << line(f.word(0), f.word(2));
                for (int i = 3; i + 1 < f.size(); i += 2)
                    lines << line(f.word(i), f.word(i + 1));
            }
        }
        return lines;
    }
};

QString nameLine(const Parameter* p, const QString& text)
{
    return QStringLiteral("name %1/%2 = %3").arg(p->getTarget()).arg(p->getPid()).arg(text);
}

QString valueLine(const Parameter* p, quint32 word)
{
    return QStringLiteral("value %1/%2 = %3").arg(p->getTarget()).arg(p->getPid()).arg(word);
}

// Another value within the parameter's range than the one it holds.
QVariant otherValue(const Parameter* p)
{
    if (p->isBool())
        return !p->getValue().toBool();
    return p->getValue() == p->getMax() ? p->getMin() : p->getMax();
}

quint32 floatWord(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

} // namespace

class TestSendPhaseSimulator : public QObject
{
    Q_OBJECT

    std::unique_ptr<Harness> h;
    int names = 0;

    OrvDeviceParameterModel* model() const { return h->mixer->parameterModel(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nameAndValueOfOneIdBothArrive_data();
    void nameAndValueOfOneIdBothArrive();
    void switchSendsEveryChangeInOrder_data();
    void switchSendsEveryChangeInOrder();
    void switchHeldByALockGoesOnceWithItsLastValue();
    void valueOutOfAnyRangeIsRefused_data();
    void valueOutOfAnyRangeIsRefused();
    void heldByALockAtALeaveOrAQuit_data();
    void heldByALockAtALeaveOrAQuit();
    void aSlowMixerKeepsUpWithTheHand_data();
    void aSlowMixerKeepsUpWithTheHand();
};

void TestSendPhaseSimulator::initTestCase()
{
    h = std::make_unique<Harness>();
    QVERIFY(h->start());
    // The ids the cases rely on: input 1's routing A, colour and mute rows,
    // and the input names' label ids.
    QCOMPARE(model()->inputRoutinga(0)->getPid(), 1);
    QCOMPARE(model()->inputColor(0)->getPid(), 6);
    QCOMPARE(model()->inputMute(0)->getPid(), 8);
    QCOMPARE(model()->inputName(0)->getPid(), 1);
    QCOMPARE(model()->inputName(5)->getPid(), 6);
    QCOMPARE(model()->inputName(7)->getPid(), 8);
}

void TestSendPhaseSimulator::cleanupTestCase()
{
    h.reset();
}

void TestSendPhaseSimulator::nameAndValueOfOneIdBothArrive_data()
{
    QTest::addColumn<QString>("row");     // input 1's value row
    QTest::addColumn<int>("nameInput");   // the input (0-based) whose name changes
    QTest::addColumn<bool>("nameFirst");
    QTest::addColumn<bool>("acrossLock"); // each change in a phase of its own, held by a lock

    QTest::newRow("colour, then the name of its id, one turn") << "colour" << 5 << false << false;
    QTest::newRow("name, then routing A of its id, one turn") << "routing A" << 0 << true << false;
    QTest::newRow("mute, then the name of its id, across a lock") << "mute" << 7 << false << true;
    QTest::newRow("name, then mute of its id, across a lock") << "mute" << 7 << true << true;
    QTest::newRow("different ids, one turn") << "mute" << 0 << false << false;
    QTest::newRow("different ids, across a lock") << "mute" << 0 << true << true;
}

void TestSendPhaseSimulator::nameAndValueOfOneIdBothArrive()
{
    QFETCH(QString, row);
    QFETCH(int, nameInput);
    QFETCH(bool, nameFirst);
    QFETCH(bool, acrossLock);
    Parameter* value = row == QLatin1String("colour")      ? model()->inputColor(0)
                       : row == QLatin1String("routing A") ? model()->inputRoutinga(0)
                                                           : model()->inputMute(0);
    // The name is typed as the window types it, through its channel.
    Channel* named = h->mixer->channelModel()->input(nameInput);
    const Parameter* name = named ? named->nameParameter() : nullptr;
    QVERIFY(value && name);
    const QVariant newValue = otherValue(value);
    const QString text = QStringLiteral("Name %1").arg(++names);

    const int from = h->sim.frameCount();
    if (acrossLock)
        QVERIFY(h->lock());
    for (int step = 0; step < 2; ++step) {
        if ((step == 0) == nameFirst)
            QVERIFY(named->giveName(text, Channel::NameTyped));
        else
            value->setValueFromQml(newValue);
        // Changes held for a while come in batches of their own.
        if (acrossLock)
            QVERIFY(h->sendPhasesPassed());
    }
    if (acrossLock) {
        QCOMPARE(h->sets(from), QStringList());
        h->unlock();
    }
    QVERIFY(waitFor([&] { return h->sim.string(name->getTarget(), name->getPid()) == text; }, TestTimeout::bound()));
    QVERIFY(waitFor([&] { return h->sim.parameter(value->getTarget(), value->getPid()) == value->getBytes(); },
                    TestTimeout::bound()));
    QVERIFY(h->sendPhasesPassed());
    // Each once, the name first (strings go first in a phase).
    QCOMPARE(h->sets(from), (QStringList { nameLine(name, text), valueLine(value, value->getBytes()) }));
}

void TestSendPhaseSimulator::switchSendsEveryChangeInOrder_data()
{
    QTest::addColumn<int>("taps");
    QTest::addColumn<bool>("held");  // the taps held by a lock, sent in one phase after it

    QTest::newRow("a tap within one turn") << 1 << false;
    // Every change in order holds for one send turn only: what a lock held
    // goes out once, with its value at the unlock.
    QTest::newRow("a tap while changes are held") << 1 << true;
    QTest::newRow("two taps while changes are held") << 2 << true;
}

void TestSendPhaseSimulator::switchSendsEveryChangeInOrder()
{
    QFETCH(int, taps);
    QFETCH(bool, held);
    Parameter* talk = model()->talkbackEnable(0);
    QVERIFY(talk && talk->isBool());
    QCOMPARE(talk->getValue().toBool(), false);
    // A fader moved back and forth in the same turns still sends only its
    // last value.
    Parameter* fader = model()->inputFader(0);
    const QVariant faderBefore = fader->getValue();

    const int from = h->sim.frameCount();
    if (held)
        QVERIFY(h->lock());
    QStringList expected;
    for (int tap = 0; tap < taps; ++tap) {
        // A momentary button: press and release.
        talk->setValueFromQml(true);
        fader->setValueFromQml(-20.0);
        talk->setValueFromQml(false);
        fader->setValueFromQml(faderBefore);
        if (held)
            QVERIFY(h->sendPhasesPassed());
        else
            expected << valueLine(talk, 1) << valueLine(talk, 0);
    }
    if (held) {
        QCOMPARE(h->sets(from), QStringList());
        h->unlock();
        expected << valueLine(talk, 0);
    }
    QVERIFY(waitFor([&] { return h->sets(from).size() > expected.size(); }, TestTimeout::bound()));
    QVERIFY(h->sendPhasesPassed());
    QStringList sent = h->sets(from);
    QCOMPARE(sent.removeAll(valueLine(fader, fader->getBytes())), 1);
    QCOMPARE(sent, expected);
    QCOMPARE(h->sim.parameter(talk->getTarget(), talk->getPid()), 0u);
}

// A mute turned off and on again while another controller holds the lock:
// the channel is never unmuted on the mixer.
void TestSendPhaseSimulator::switchHeldByALockGoesOnceWithItsLastValue()
{
    Parameter* mute = model()->inputMute(0);
    QVERIFY(mute && mute->isBool());
    mute->setValueFromQml(true);
    QVERIFY(waitFor([&] { return h->sim.parameter(mute->getTarget(), mute->getPid()) == 1u; }, TestTimeout::bound()));
    QVERIFY(h->sendPhasesPassed());

    const int from = h->sim.frameCount();
    QVERIFY(h->lock());
    mute->setValueFromQml(false);
    QVERIFY(h->sendPhasesPassed());
    mute->setValueFromQml(true);
    QVERIFY(h->sendPhasesPassed());
    QCOMPARE(h->sets(from), QStringList());
    h->unlock();
    QVERIFY(waitFor([&] { return !h->sets(from).isEmpty(); }, TestTimeout::bound()));
    QVERIFY(h->sendPhasesPassed());
    QCOMPARE(h->sets(from), QStringList { valueLine(mute, 1) });
    QCOMPARE(h->sim.parameter(mute->getTarget(), mute->getPid()), 1u);

    mute->setValueFromQml(false);
    QVERIFY(waitFor([&] { return h->sim.parameter(mute->getTarget(), mute->getPid()) == 0u; }, TestTimeout::bound()));
}

void TestSendPhaseSimulator::valueOutOfAnyRangeIsRefused_data()
{
    QTest::addColumn<bool>("fromWire");  // in the mixer's state dump, or set from QML
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("held");  // invalid: the value before stays

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Input 1's fader: -120 to 10 dB. The QML rows first: a state dump
    // starts the connect sequence, which holds changes from then on.
    for (bool wire : { false, true }) {
        const char* side = wire ? "wire" : "qml";
        QTest::addRow("%s: NaN", side) << wire << QVariant(nan) << QVariant();
        QTest::addRow("%s: -NaN", side) << wire << QVariant(-nan) << QVariant();
        QTest::addRow("%s: +Inf", side) << wire << QVariant(inf) << QVariant(10.0f);
        QTest::addRow("%s: -Inf", side) << wire << QVariant(-inf) << QVariant(-120.0f);
        QTest::addRow("%s: 1e30", side) << wire << QVariant(1e30f) << QVariant(10.0f);
        QTest::addRow("%s: -1e30", side) << wire << QVariant(-1e30f) << QVariant(-120.0f);
        QTest::addRow("%s: in range", side) << wire << QVariant(-7.5f) << QVariant(-7.5f);
        if (wire)
            continue;
        // The wire carries only words for a value; a string comes from QML.
        QTest::newRow("qml: a string") << false << QVariant(QStringLiteral("abc")) << QVariant();
        QTest::newRow("qml: a numeral") << false << QVariant(QStringLiteral("3")) << QVariant();
        QTest::newRow("qml: no value") << false << QVariant() << QVariant();
    }
}

void TestSendPhaseSimulator::valueOutOfAnyRangeIsRefused()
{
    QFETCH(bool, fromWire);
    QFETCH(QVariant, input);
    QFETCH(QVariant, held);
    Parameter* fader = model()->inputFader(0);
    QVERIFY(fader && fader->getFormat() == TOLVAN_FORMAT_FLOAT);
    QCOMPARE(fader->getMin().toFloat(), -120.0f);
    QCOMPARE(fader->getMax().toFloat(), 10.0f);

    // A known start the mixer holds too.
    h->sim.setParameter(5, fader->getPid(), floatWord(-30.0f));
    fader->setLocalValue(-30.0f, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);

    const int from = h->sim.frameCount();
    if (!held.isValid())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refuses the value")));
    if (fromWire) {
        // In the mixer's state dump.
        h->sim.setParameter(5, fader->getPid(), floatWord(input.toFloat()));
        QVERIFY(h->syncState());
    } else {
        fader->setValueFromQml(input);
    }
    QVERIFY(h->sendPhasesPassed());

    const QVariant expected = held.isValid() ? held : QVariant(-30.0f);
    QCOMPARE(fader->getValue().toFloat(), expected.toFloat());
    QCOMPARE(fader->syncedBytes(), floatWord(expected.toFloat()));
    // The mixer's reports are never sent back; a change from QML is sent
    // once, with the value held.
    QStringList sent;
    if (!fromWire && held.isValid()) {
        sent << valueLine(fader, floatWord(held.toFloat()));
        QVERIFY(waitFor([&] { return h->sim.parameter(5, fader->getPid()) == floatWord(held.toFloat()); },
                        TestTimeout::bound()));
        QVERIFY(h->sendPhasesPassed());
    }
    QStringList faderSets = h->sets(from).filter(QRegularExpression(QStringLiteral("^value 5/%1 = ").arg(fader->getPid())));
    QCOMPARE(faderSets, sent);
}

void TestSendPhaseSimulator::heldByALockAtALeaveOrAQuit_data()
{
    QTest::addColumn<bool>("quit");     // the quit's close, or a leave
    QTest::addColumn<bool>("released"); // the lock ends within the bound
    QTest::addColumn<bool>("again");    // the same mixer picked again while the leave waits
    QTest::addColumn<bool>("refused");  // the mixer refuses the change (NACK 3) once the lock ends
    QTest::newRow("leave, lock released within the bound") << false << true << false << false;
    QTest::newRow("leave, lock kept past the bound") << false << false << false << false;
    QTest::newRow("quit, lock released within the bound") << true << true << false << false;
    QTest::newRow("quit, lock kept past the bound") << true << false << false << false;
    QTest::newRow("picked again then unlocked") << false << true << true << false;
    QTest::newRow("picked again, lock never released") << false << false << true << false;
    QTest::newRow("leave, lock released, the change refused") << false << true << false << true;
    QTest::newRow("quit, lock released, the change refused") << true << true << false << true;
}

// Another controller's snapshot lock holds the user's change as the user
// leaves the mixer or quits: the change goes out once the lock ends within
// the bound of the close; held past it, it is given up and said (an alert
// at a leave, a warning at a quit), and nothing of it is left to count. The
// same mixer picked again while the leave waits changes none of it: the
// change is the leave's, and the reopened connection shows what the mixer
// holds. Refused once the lock ends, it is said as given up, and the mixer
// object shows what the mixer holds.
void TestSendPhaseSimulator::heldByALockAtALeaveOrAQuit()
{
    QFETCH(bool, quit);
    QFETCH(bool, released);
    QFETCH(bool, again);
    QFETCH(bool, refused);
    Harness own;
    QVERIFY(own.start());
    // The harness stops the connect sequence where it stands: nothing of
    // its show pull is to start over at the unlock.
    StateEvent::drop(own.device->machines().pullMachine->hitWaypoint(PULL_RESET, nullptr));
    // What the mixer holds, as its state dump says.
    QVERIFY(own.syncState());
    Parameter* fader = own.mixer->parameterModel()->inputFader(0);
    QVERIFY(fader);
    const quint32 before = fader->getBytes();
    ConnectionTimings::current().closeSendingMs = 1500;

    own.sim.sendLockChanges(4);
    QVERIFY(waitFor([&] { return own.device->session().lockedByController; }, TestTimeout::bound()));
    const int from = own.sim.frameCount();
    fader->setValueFromQml(otherValue(fader));
    const quint32 user = fader->getBytes();
    QVERIFY(user != before);
    // The program's own bookkeeping, held with it, is never counted.
    Parameter* dirty = own.mixer->parameterModel()->snapshotDirty();
    QVERIFY(dirty);
    dirty->setValueFromQml(!dirty->getValue().toBool());
    QVERIFY(own.sendPhasesPassed());
    QCOMPARE(own.sets(from), QStringList());
    if (refused) {
        SimulatedMixer::FailureRule refuse;
        refuse.mode = SimulatedMixer::Failure::Nack;
        refuse.messageId = CARILLO_ID_SET_APP_PARAMETER;
        refuse.code = 3;
        refuse.count = -1;
        own.sim.setFailure(refuse);
    }

    GenericDialogController* dialog = GenericDialogController::singleton();
    const auto saysNotSent = [dialog] {
        return dialog->isShown() && dialog->getTitleText() == QLatin1String("Changes Not Sent");
    };
    const auto faderAt = [fader](quint32 raw) {
        return QStringLiteral("input 1 fader %1").arg(QString::number(Parameter::valueFromBytes(fader->getFormat(), raw).toDouble(), 'f', 2));
    };
    // Refused, with the value the mixer keeps (the mixer object alone takes
    // it here: no window shows it in its place).
    const QString notSent = QStringLiteral("1 change to the Hollins \"Simulated\" could not be sent (%1): %2.")
                                .arg(refused ? QStringLiteral("refused by the mixer")
                                             : QStringLiteral("another controller held the mixer's changes"),
                                     faderAt(user))
        + (refused ? QStringLiteral(" The mixer keeps its own value: %1.").arg(faderAt(before)) : QString());
    if (!quit && (!released || refused))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(notSent));
    const bool sent = released && !refused;
    if (quit) {
        // The quit drives the connection itself; the other controller
        // ends its lock once the quit says that it waits for it (ended
        // before, the change would go out as any change does), or keeps it.
        own.ticker.stop();
        std::optional<MessageCapture> log;
        log.emplace();
        std::atomic<bool> closed { false };
        std::atomic<bool> unlocked { false };
        std::thread otherController;
        if (released) {
            otherController = std::thread([&own, &log, &closed, &unlocked] {
                if (TestTimeout::pollFromThread(
                        [&log] { return log->contains(QStringLiteral("closes once another controller's lock ends")); },
                        closed)) {
                    own.sim.sendUnlockChanges(4);
                    unlocked = true;
                }
            });
        }
        QElapsedTimer quitTime;
        quitTime.start();
        ConnectionLifecycle::closeAtQuit({ &own.device->lifecycle() }, 2, 1000);
        closed = true;
        if (otherController.joinable())
            otherController.join();
        // The quit waited for the lock, to its bound when it was kept.
        if (!released)
            QVERIFY2(quitTime.elapsed() >= 1500, qPrintable(QString::number(quitTime.elapsed())));
        // Said on the standard error: what waits, and what was given up, the
        // user's change alone.
        const QString said = log->messages().join(QLatin1Char('\n'));
        QVERIFY2(log->contains(QStringLiteral("closes once another controller's lock ends (at most 1500 ms): 1 change waits for it.")),
                 qPrintable(said));
        QCOMPARE(log->messages(QtWarningMsg).filter(QStringLiteral("could not be sent")),
                 sent ? QStringList() : QStringList { notSent });
        log.reset();
        if (released)
            QVERIFY2(unlocked, "The quit never said that it waited for another controller's lock");
        QVERIFY(!saysNotSent());
    } else {
        own.device->lifecycle().closeAfterSending();
        // The mixer object parts from the connection as the leave begins.
        own.device->sendPhase().closeTicket(own.mixer.get());
        own.device->setDevice(nullptr);
        QObject::disconnect(&own.device->events(), &ConnectionEvents::update_parameters, own.mixer.get(),
                            &Device::update_parameters);
        QVERIFY(own.device->lifecycle().isSendingBeforeClose());
        if (again) {
            // Picked again as the program picks a mixer: joined first, then
            // the connection asked to open.
            own.device->setDevice(own.mixer.get());
            QObject::connect(&own.device->events(), &ConnectionEvents::update_parameters, own.mixer.get(),
                             &Device::update_parameters);
            own.device->sendPhase().openTicket(own.mixer.get());
            own.device->lifecycle().connectToDevice();
            QCOMPARE(own.device->lifecycle().phase(), ConnectionLifecycle::Phase::DrainingThenReopen);
            QVERIFY(own.sendPhasesPassed());
            QCOMPARE(own.sets(from), QStringList());
        }
        if (released)
            own.sim.sendUnlockChanges(4);
        if (!sent) {
            // Said once, in its own alert: the mixer's refusal under another
            // controller's snapshot lock raises no show collision notice.
            QStringList earlier;
            QVERIFY(waitFor(
                [&] {
                    if (dialog->isShown() && !saysNotSent()) {
                        earlier << dialog->getTitleText();
                        (void)dialog->press(dialog->getEscapeButton());
                    }
                    return saysNotSent();
                },
                TestTimeout::bound()));
            QCOMPARE(earlier, QStringList());
            QVERIFY2(dialog->getMessageText().startsWith(notSent), qPrintable(dialog->getMessageText()));
            QVERIFY(pressWhenReadable(dialog, dialog->getEscapeButton()));
            QVERIFY(waitFor([&] { return !saysNotSent(); }, TestTimeout::bound()));
        }
    }
    if (again) {
        // The reopened connection reads the mixer's state: the window ends
        // with what the mixer holds.
        QVERIFY2(waitFor([&] { return own.sim.connectionCount() == 2 && own.device->isReady(); }, TestTimeout::bound()),
                 qPrintable(QStringLiteral("connections %1 ready %2 phase %3 %4").arg(own.sim.connectionCount()).arg(own.device->isReady()).arg(int(own.device->lifecycle().phase())).arg([&]{ QStringList l; for (const SimFrame& f : own.sim.frames().mid(from)) l << QStringLiteral("%1%2:%3").arg(f.direction == SimFrame::FromApp ? ">" : "<").arg(f.id).arg(f.size() ? f.word(0) : 0); return l.join(' '); }())));
        QVERIFY(own.syncState());
        QVERIFY(own.sendPhasesPassed());
    } else {
        QVERIFY(own.sim.waitForNoClient(TestTimeout::bound()));
        QCOMPARE(own.sim.connectionCount(), 1);
    }
    const QStringList faderSets = own.sets(from).filter(QRegularExpression(QStringLiteral("^value 5/%1 = ").arg(fader->getPid())));
    QCOMPARE(faderSets, released ? QStringList { valueLine(fader, user) } : QStringList());
    QCOMPARE(own.sim.parameter(fader->getTarget(), fader->getPid()), sent ? user : before);
    // The window shows it: the mixer object reconnected, or left with the
    // change refused.
    if (again || (refused && !quit))
        QVERIFY(waitFor([&] { return fader->getBytes() == own.sim.parameter(fader->getTarget(), fader->getPid()); },
                        TestTimeout::bound()));
    QVERIFY(!saysNotSent());
    QCOMPARE(own.device->sendPhase().changedParameterCount(), 0);
    QVERIFY(own.device->sendPhase().changesBeforeReports().unanswered.isEmpty());
    ConnectionTimings::current() = ConnectionTimings();
}

void TestSendPhaseSimulator::aSlowMixerKeepsUpWithTheHand_data()
{
    QTest::addColumn<bool>("late");     // the mixer answers 100-400 ms late, or at once
    QTest::addColumn<bool>("twoAndAName"); // input 1's and 2's faders and input 2's name, or input 1's fader
    QTest::newRow("answers on time, one fader") << false << false;
    QTest::newRow("answers on time, two faders and a name") << false << true;
    QTest::newRow("answers 100-400 ms late, one fader") << true << false;
    QTest::newRow("answers 100-400 ms late, two faders and a name") << true << true;
}

// A burst of fader moves, each taken by a send turn of its own (a hand
// faster than the mixer answers), with input 2 renamed in the middle of it
// in the same turn as a move of its fader. However late the mixer answers,
// a value waiting to be written takes the newer one in its place: once the
// last move's turn has run, at most the request in flight and the one
// waiting reach the mixer, and the mixer ends holding the last values. Each
// value sent is one the user moved to, in the order moved, and the last
// one goes once; the name goes before the values its fader was moved to
// from its turn on.
void TestSendPhaseSimulator::aSlowMixerKeepsUpWithTheHand()
{
    QFETCH(bool, late);
    QFETCH(bool, twoAndAName);
    Harness own;
    QVERIFY(own.start());
    OrvDeviceParameterModel* table = own.mixer->parameterModel();
    const int faderCount = twoAndAName ? 2 : 1;
    Parameter* faders[2] = { table->inputFader(0), table->inputFader(1) };
    Channel* named = own.mixer->channelModel()->input(1);
    const Parameter* name = named ? named->nameParameter() : nullptr;
    QVERIFY(faders[0] && faders[1] && name);
    if (late)
        own.sim.setFailure(SimulatedMixer::FailureRule::lateAnswers(100, 400, 96));

    ParameterSendPhase& phase = own.device->sendPhase();
    const int from = own.sim.frameCount();
    const int moves = 40;
    const int renamedAt = moves / 2;
    const QString text = QStringLiteral("Burst");
    QVector<quint32> moved[2];
    for (int i = 0; i < moves; ++i) {
        if (twoAndAName && i == renamedAt)
            QVERIFY(named->giveName(text, Channel::NameTyped));
        for (int f = 0; f < faderCount; ++f) {
            faders[f]->setValueFromQml(-10.0 - 0.5 * i - 0.25 * f);
            moved[f].append(faders[f]->getBytes());
        }
        // Handed over and sent on by a send turn before the next move.
        QVERIFY(waitFor([&] {
            return phase.changesTakenUpTo() >= ParameterOutbox::lastBatchSerial() && phase.changedParameterCount() == 0;
        }, TestTimeout::bound()));
    }
    const int afterLastMove = own.sim.frameCount();

    QVERIFY(waitFor([&] {
        for (int f = 0; f < faderCount; ++f) {
            if (own.sim.parameter(faders[f]->getTarget(), faders[f]->getPid()) != moved[f].last())
                return false;
        }
        return !twoAndAName || own.sim.string(name->getTarget(), name->getPid()) == text;
    }, TestTimeout::bound()));
    own.sim.clearFailure();
    QVERIFY(own.sendPhasesPassed());

    const QStringList sent = own.sets(from);
    const QStringList sentAfterLastMove = own.sets(afterLastMove);
    const int nameAt = sent.indexOf(nameLine(name, text));
    QCOMPARE(sent.count(nameLine(name, text)), twoAndAName ? 1 : 0);
    for (int f = 0; f < faderCount; ++f) {
        const QString prefix = QStringLiteral("value %1/%2 = ").arg(faders[f]->getTarget()).arg(faders[f]->getPid());
        int before = -1;
        int count = 0;
        for (int line = 0; line < sent.size(); ++line) {
            if (!sent.at(line).startsWith(prefix))
                continue;
            ++count;
            const int index = moved[f].indexOf(sent.at(line).mid(prefix.size()).toUInt());
            QVERIFY2(index > before, qPrintable(QStringLiteral("fader %1: %2 after move %3").arg(f + 1).arg(sent.at(line)).arg(before)));
            before = index;
            if (twoAndAName && f == 1 && index >= renamedAt)
                QVERIFY2(line > nameAt, qPrintable(QStringLiteral("%1 before the name").arg(sent.at(line))));
        }
        QCOMPARE(before, moves - 1);
        QCOMPARE(sent.count(valueLine(faders[f], moved[f].last())), 1);
        // The last move's turn found at most one request in flight and one
        // waiting: none queued behind for each move.
        const int later = sentAfterLastMove.filter(prefix).size();
        QVERIFY2(later <= 2, qPrintable(QStringLiteral("fader %1: %2 SETs after the last move").arg(f + 1).arg(later)));
        if (late)
            QVERIFY2(count < moves, qPrintable(QStringLiteral("fader %1: %2 SETs for %3 moves").arg(f + 1).arg(count).arg(moves)));
        qInfo("fader %d: %d SETs for %d moves, %d after the last move", f + 1, count, moves, later);
    }
    QCOMPARE(phase.changedParameterCount(), 0);
    QVERIFY(phase.changesBeforeReports().unanswered.isEmpty());
}

QTEST_GUILESS_MAIN(TestSendPhaseSimulator)
#include "tst_sendphase_simulator.moc"
