// SIGTERM and SIGINT end a running program through its own orderly quit:
// the event loop returns, the changes the user made last still reach the
// mixer in use and a mixer left just before, however late they answer while
// they answer, the connections are closed (the mixers see their client go)
// and the shutdown completes within its bound. A name typed and not
// finished when the program is ended (SIGTERM, the window's close) reaches
// the mixer.
//
// The program quits once per process: each row runs in a process of its own
// (ctest starts one per row); a later row in the same process is skipped.

#include "SimulatedMixerSession.h"

#include "Channel.h"
#include "ConnectionLifecycle.h"
#include "ConnectionTimings.h"
#include "DeviceLink.h"
#include "GenericDialogController.h"
#include "MixerManager.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "ParameterOutbox.h"
#include "SimulatedMixer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <thread>

class TestQuitSignal : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestQuitSignal(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // The program quits once per process: true the first time.
    static bool firstQuit()
    {
        static bool quit = false;
        const bool first = !quit;
        quit = true;
        return first;
    }

    // The program started and a found Hollins (model 12) picked.
    bool startConnected()
    {
        if (!startGui())
            return false;
        SimulatedMixer::Config config;
        config.model = 12;
        return connectFound(config);
    }

    // Whether the quit says, before it ends, that a connection waits for
    // another controller's lock: the line is logged as the waiting begins,
    // on the communications thread, while the test's thread is in the quit.
    static bool quitSeenWaitingForLock(const std::atomic<bool>& quitOver)
    {
        return TestTimeout::pollFromThread(
            [] {
                return !StartupHarness::texts(QtInfoMsg)
                            .filter(QStringLiteral("closes once another controller's lock ends"))
                            .isEmpty();
            },
            quitOver);
    }

private slots:
    void quitSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void quitSignal()
    {
        QFETCH(int, signal);
        if (!firstQuit())
            QSKIP("The program quits once per process: this row runs in a process of its own.");
        QVERIFY(startGui());
        SimulatedMixer::FailureRule late;
        late.mode = SimulatedMixer::Failure::LateReply;
        late.messageId = CARILLO_ID_SET_APP_PARAMETER;
        late.count = -1;

        // A mixer left just before the quit, whose last changes still go
        // out: answered late, a mute turned on and off twice in one turn.
        SimulatedMixerSession left;
        SimulatedMixer::Config leftConfig;
        leftConfig.model = 12;
        leftConfig.userName = QStringLiteral("Left");
        leftConfig.mac = QStringLiteral("02:00:00:5E:10:02");
        QVERIFY(left.connectFound(leftConfig, {}, QStringLiteral("Left")));
        SimulatedMixer& leftSim = *left.simulator;
        late.delayMs = 700;
        leftSim.setFailure(late);
        Parameter* leftMute = left.input(1)->muteParameter();
        const quint32 leftStart = leftMute->getBytes();
        QList<quint32> leftValues;
        for (int i = 0; i < 4; ++i) {
            leftMute->setValueFromQml(!leftMute->getValue().toBool());
            leftValues << leftMute->getBytes();
        }
        QCOMPARE(leftValues.last(), leftStart);
        QVERIFY(leftSim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound()) >= 0);

        // Picked in the devices list as a user picks it: the window shows it.
        SimulatedMixer::Config config;
        config.model = 12;
        QVERIFY(connectFound(config));
        QCOMPARE(int(mixer->model()), 12);
        OrvDevice* device = mixer;
        SimulatedMixer& sim = *simulator;
        QVERIFY(sim.isClientConnected());

        // The mixer answers each change late: at the quit they are still to
        // be sent, one request after the other, the mute's second change
        // after the answer to its first.
        late.delayMs = 400;
        sim.setFailure(late);

        // Changes made in the quit's own turn: a name and values of two
        // kinds of target.
        struct Change {
            Parameter* parameter; // null for the name
            QVariant value;
            int target;
            int pid;
            bool text;
            quint32 raw; // what the mixer is to hold, taken as it is made
        };
        QList<Change> changes;
        OrvDeviceParameterModel* table = device->parameterModel();
        for (const QList<Parameter*>& list : { table->snapshotParameterList(), table->globalParameterList() }) {
            int taken = 0;
            for (Parameter* p : list) {
                if (taken == 3 || p->getLinkedPid() >= 0)
                    continue;
                if (p->getFormat() == TOLVAN_FORMAT_INT || p->getFormat() == TOLVAN_FORMAT_UINT) {
                    const qint64 low = p->getMin().toLongLong();
                    if (p->getMax().toLongLong() - low < 2)
                        continue;
                    changes.append({ p, QVariant(int(p->getValue().toLongLong() == low + 1 ? low + 2 : low + 1)),
                                     p->getTarget(), p->getPid(), false, 0 });
                    ++taken;
                }
            }
        }
        // The name typed as the window types it, through its channel.
        Channel* named = device->channelModel()->input(0);
        const Parameter* name = named ? named->nameParameter() : nullptr;
        QVERIFY(name);
        changes.append({ nullptr, QVariant(QStringLiteral("Quit")), name->getTarget(), name->getPid(), true, 0 });
        QCOMPARE(changes.size(), 7);

        // And a mute clicked on and off again in the window.
        TessaraApplication* app = m_harness->application.get();
        QQuickItem* button = gui.waitFor(QStringLiteral("muteButton"), strip(QStringLiteral("2")));
        QVERIFY(button && GuiDriver::waitAtRest(button));
        auto* mute = qobject_cast<Parameter*>(button->property("parameter").value<QObject*>());
        QVERIFY(mute);
        const int muteTarget = mute->getTarget();
        const int mutePid = mute->getPid();
        quint32 muteRaw = 0;
        quint32 muteOn = 0;
        bool leftStillSending = false;

        StartupHarness::Recording recording;
        StartupHarness::clearMessages();
        const int leftTarget = leftMute->getTarget();
        const int leftPid = leftMute->getPid();
        QTimer::singleShot(200, [&, this, signal, button, mute, named] {
            for (Change& change : changes) {
                if (!change.parameter) {
                    (void)named->giveName(change.value.toString(), Channel::NameTyped);
                    continue;
                }
                change.parameter->setValueFromQml(change.value);
                change.raw = change.parameter->getBytes();
            }
            const quint32 before = mute->getBytes();
            QTest::mouseClick(gui.window(), Qt::LeftButton, Qt::NoModifier, gui.centreOf(button));
            muteOn = mute->getBytes();
            QTest::mouseClick(gui.window(), Qt::LeftButton, Qt::NoModifier, gui.centreOf(button));
            muteRaw = mute->getBytes();
            // The mixer left still has changes to send: both connections
            // send at the quit.
            leftStillSending = leftSim.valuesSet(leftTarget, leftPid).size() < leftValues.size();
            if (muteOn != before && muteRaw == before)
                std::raise(signal);
            else
                QCoreApplication::exit(1);
        });
        QCOMPARE(app->exec(), 0);
        QVERIFY(app->isQuitting());
        QVERIFY(StartupHarness::texts(QtDebugMsg).contains(QStringLiteral("Quit signal received: shutting down")));
        app->shutdown();
        QVERIFY(sim.waitForNoClient(5000));
        QVERIFY(leftSim.waitForNoClient(5000));
        QVERIFY(leftStillSending);
        // Each parameter's last value goes out first, the values it
        // superseded not at all: the click and its undoing leave one SET.
        QCOMPARE(sim.valuesSet(muteTarget, mutePid), (QList<quint32> { muteRaw }));
        QCOMPARE(sim.parameter(muteTarget, mutePid), muteRaw);
        // The left mixer: what was written before the quit, then the last.
        const QList<quint32> leftSet = leftSim.valuesSet(leftTarget, leftPid);
        QVERIFY(!leftSet.isEmpty() && leftSet.size() <= leftValues.size());
        QCOMPARE(leftSet.last(), leftValues.last());
        QCOMPARE(leftSet.mid(0, leftSet.size() - 1), leftValues.mid(0, leftSet.size() - 1));
        QCOMPARE(leftSim.parameter(leftTarget, leftPid), leftStart);
        // The program's objects are gone: what was taken of them is compared.
        for (const Change& change : changes) {
            const QString what = QStringLiteral("%1/%2").arg(change.target).arg(change.pid);
            if (change.text)
                QCOMPARE(sim.string(change.target, change.pid), change.value.toString());
            else
                QVERIFY2(sim.parameter(change.target, change.pid) == change.raw, qPrintable(what));
        }
    }

    // A name typed into the channel menu's field and not finished (no
    // Return, no press outside) when the program is ended, by SIGTERM or by
    // the window's close: the quit ends the editing as a press outside does,
    // so the name reaches the mixer before the connection closes.
    void aNameTypedAndNotFinishedReachesTheMixerAtQuit_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("SIGTERM") << QStringLiteral("SIGTERM");
        QTest::newRow("close") << QStringLiteral("close");
    }
    void aNameTypedAndNotFinishedReachesTheMixerAtQuit()
    {
        QFETCH(QString, end);
        if (!firstQuit())
            QSKIP("The program quits once per process: this row runs in a process of its own.");
        QVERIFY(startConnected());
        SimulatedMixer& sim = *simulator;
        const Parameter* name = input(7)->nameParameter();
        QVERIFY(name);
        const int target = name->getTarget();
        const int pid = name->getPid();
        QVERIFY(QTest::qWaitFor([&] { return sim.string(target, pid) == name->getValue().toString(); },
                                TestTimeout::bound()));
        const QString before = name->getValue().toString();

        gui.window()->requestActivate();
        QVERIFY2(QTest::qWaitForWindowActive(gui.window()), "set-up lost: the window never became the active one");
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("8")))));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QQuickItem* field = gui.waitFor(QStringLiteral("channelNameField"), popover);
        QVERIFY(field);
        // Each key reaches the field only while the window is active and
        // the field focused: checked right before it is sent, so that a
        // text short of what was typed is the field's doing.
        QVERIFY2(QTest::qWaitFor([&] { return gui.click(field) && gui.keyboardLost(field).isEmpty(); },
                                 TestTimeout::bound()),
                 qPrintable(gui.keyboardLost(field)));
        QTest::keyClick(gui.window(), Qt::Key_End);
        for (const char c : { 'K', 'i', 'c', 'k' }) {
            const QString lost = gui.keyboardLost(field);
            QVERIFY2(lost.isEmpty(), qPrintable(lost));
            QTest::keyClick(gui.window(), c);
        }
        const QString typed = before + QStringLiteral("Kick");
        QCOMPARE(field->property("text").toString(), typed);
        QCOMPARE(name->getValue().toString(), before);
        QVERIFY(field->hasActiveFocus());

        TessaraApplication* app = m_harness->application.get();
        QQuickWindow* window = gui.window();
        QTimer::singleShot(0, [end, window] {
            if (end == QLatin1String("SIGTERM"))
                std::raise(SIGTERM);
            else
                window->close();
        });
        QCOMPARE(app->exec(), 0);
        QVERIFY(app->isQuitting());
        app->shutdown();
        QVERIFY(sim.waitForNoClient(5000));
        QCOMPARE(sim.string(target, pid), typed);
    }

    void lastValuesInEveryPhase_data()
    {
        // The phase of the mixer in use at the quit: "draining" (left while
        // it answered late and picked again at once: its last changes still
        // go out, the reopening waits), "toggled" (a mute clicked seven
        // times on a mixer answering each late), "reading" (picked again and
        // reading the mixer's state, which holds the user's changes),
        // "connecting" (picked again as in "draining", the changes out, the
        // connection reopened waits for the mixer to take it: a fader moved
        // meanwhile goes out once it does, within the quit's wait), and
        // "unanswered" (the same, but the mixer never takes it: the quit
        // still ends, the fader's value has nowhere to go, and says so),
        // "unlocked" (another controller holds the mixer's changes while
        // the user moves a fader; it releases them once the quit waits for
        // them: the fader's value goes out then) and "locked" (the lock
        // outlasts the quit's bound: the fader's value is given up, and the
        // quit says so on the standard error and in the log). Only the
        // user's change is named, never the snapshot's tracking the move
        // sets. (A change refused once the lock ends:
        // aRefusedChangeIsSaidOnceAtTheQuit.)
        QTest::addColumn<QString>("phase");
        QTest::newRow("left, picked again, a fader moved while its last changes go out") << QStringLiteral("draining");
        QTest::newRow("a mute toggled seven times, answered late") << QStringLiteral("toggled");
        QTest::newRow("picked again, a fader moved while it reads the state") << QStringLiteral("reading");
        QTest::newRow("picked again, a fader moved while it reconnects") << QStringLiteral("connecting");
        QTest::newRow("picked again, a fader moved, the mixer never takes the connection")
            << QStringLiteral("unanswered");
        QTest::newRow("a fader moved under another controller's lock, released within the quit")
            << QStringLiteral("unlocked");
        QTest::newRow("a fader moved under another controller's lock, kept past the quit")
            << QStringLiteral("locked");
    }

    // Whatever the phase of the mixer in use, the user's last value of each
    // parameter reaches it before the program ends: sent first, the values
    // it superseded dropped, so no bound on the quit cuts it off.
    void lastValuesInEveryPhase()
    {
        QFETCH(QString, phase);
        if (!firstQuit())
            QSKIP("The program quits once per process: this row runs in a process of its own.");
        QVERIFY(startConnected());
        OrvDevice* device = mixer;
        SimulatedMixer& sim = *simulator;
        MixerManager* mixers = MixerManager::singleton();
        const BonjourRecord record(QString::fromUtf8("Hollins\u2022Simulated"), QHostAddress(QHostAddress::LocalHost),
                                   sim.port());
        auto newestTicket = [device] {
            quint64 newest = 0;
            for (ParameterOutbox* outbox : device->findChildren<ParameterOutbox*>())
                newest = qMax(newest, outbox->ticket());
            return newest;
        };
        auto pickAgain = [&] {
            const quint64 before = newestTicket();
            mixers->addDetectedMixerFromRecord(record);
            mixers->addConnectedMixerFromDetected(device);
            // Its changes go to the connection again, as a user's hand
            // comes after the pick.
            return mixers->getCurrentDevice() == device
                && QTest::qWaitFor([&] { return newestTicket() > before; }, TestTimeout::bound());
        };
        auto dragFader = [&] {
            QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
            QQuickItem* cap = fader ? gui.waitFor(QStringLiteral("faderCap"), fader) : nullptr;
            if (!cap || !GuiDriver::waitAtRest(fader))
                return false;
            const QPoint start = gui.at(cap, cap->width() / 2, cap->height() / 2);
            gui.drag(start, start - QPoint(0, 60));
            return GuiDriver::waitAtRest(fader);
        };
        SimulatedMixer::FailureRule late;
        late.mode = SimulatedMixer::Failure::LateReply;
        late.messageId = CARILLO_ID_SET_APP_PARAMETER;
        late.count = -1;

        // The phase of the connection serving the mixer, and whether its
        // socket still connects, read on the communications thread.
        auto connectPending = [device] {
            bool connecting = false;
            ConnectivityManager* manager = connectivity();
            queuedRun(manager, [&] {
                for (CarilloDevice* connection : manager->getMixerConnections()) {
                    QTcpSocket* s = connection->link().socket();
                    if (connection->getDevice() == device)
                        connecting = connection->lifecycle().phase() == ConnectionLifecycle::Phase::Reopening && s
                            && s->state() == QAbstractSocket::ConnectingState;
                }
            }, TestTimeout::bound());
            return connecting;
        };

        Parameter* level = input(0)->faderParameter();
        Parameter* mute = input(1)->muteParameter();
        const quint32 levelStart = level->getBytes();
        const quint32 muteStart = mute->getBytes();
        quint32 muteLast = muteStart;
        const bool reconnecting = phase == QLatin1String("connecting") || phase == QLatin1String("unanswered");
        if (phase == QLatin1String("draining") || reconnecting) {
            // Left with a mute's changes still to go out one by one, then
            // picked again at once: the reopening waits for them. Where it
            // reconnects, the mixer then leaves the handshake of the
            // connection reopened unanswered (not refused: TCP tries it
            // again by itself).
            late.delayMs = reconnecting ? 500 : 700;
            sim.setFailure(late);
            const int mark = sim.frameCount();
            for (int i = 0; i < 4; ++i)
                mute->setValueFromQml(!mute->getValue().toBool());
            muteLast = mute->getBytes();
            QVERIFY(sim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), mark)
                    >= 0);
            if (reconnecting)
                sim.holdConnects(-1);
            mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
            QVERIFY(pickAgain());
            if (reconnecting) {
                // The mute's changes are out, the connection reopened waits.
                QVERIFY(sim.waitForNoClient(TestTimeout::bound()));
                QCOMPARE(sim.valuesSet(mute->getTarget(), mute->getPid()).last(), muteLast);
                QVERIFY(connectPending());
            }
            QVERIFY(dragFader());
            QCOMPARE(sim.connectionCount(), 1);
            if (reconnecting) {
                QVERIFY(connectPending());
                sim.clearFailure();
            } else {
                // Still the old connection, still sending.
                QVERIFY(sim.valuesSet(mute->getTarget(), mute->getPid()).size() < 4);
            }
            if (phase == QLatin1String("connecting")) {
                // TCP tries the handshake again 1 s after its first, then
                // at growing intervals: the quit waits long enough for the
                // next try after the mixer takes connections again.
                QVERIFY(queuedRun(connectivity(), [] { ConnectionTimings::current().quitReplyWaitMs = 5000; },
                                  TestTimeout::bound()));
            }
        } else if (phase == QLatin1String("unlocked") || phase == QLatin1String("locked")) {
            // The snapshot's tracking clear: the move sets it.
            Parameter* dirty = device->parameterModel()->snapshotDirty();
            dirty->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            QVERIFY(QTest::qWaitFor([&] { return sim.parameter(dirty->getTarget(), dirty->getPid()) == 0u; }, TestTimeout::bound()));
            // Another controller's snapshot lock holds the mixer's changes.
            sim.sendLockChanges(4);
            QVERIFY(QTest::qWaitFor([device] { return device->showLockLevel() != 0; }, TestTimeout::bound()));
            const int mark = sim.frameCount();
            QVERIFY(dragFader());
            QVERIFY(sim.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), mark).isEmpty());
            QVERIFY(device->parameterModel()->snapshotDirty()->getValue().toBool());
            // The quit's bound, short enough for a test.
            QVERIFY(queuedRun(connectivity(), [] { ConnectionTimings::current().closeSendingMs = 2000; },
                              TestTimeout::bound()));
        } else if (phase == QLatin1String("toggled")) {
            late.delayMs = 850;
            sim.setFailure(late);
            QQuickItem* button = gui.waitFor(QStringLiteral("muteButton"), strip(QStringLiteral("2")));
            QVERIFY(button && GuiDriver::waitAtRest(button));
            QCOMPARE(parameterOf(button), mute);
            const int mark = sim.frameCount();
            for (int i = 0; i < 7; ++i) {
                QVERIFY(gui.click(button));
                if (i == 0) {
                    // The first goes out; the others wait behind it.
                    QVERIFY(sim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER),
                                             TestTimeout::bound(), mark) >= 0);
                }
            }
            muteLast = mute->getBytes();
            QVERIFY(muteLast != muteStart);
        } else {
            // Left with nothing to send, then picked again: the mixer is
            // asked for its state and answers late.
            mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
            QVERIFY(sim.waitForNoClient(TestTimeout::bound()));
            SimulatedMixer::FailureRule slowState;
            slowState.mode = SimulatedMixer::Failure::LateReply;
            slowState.messageId = CARILLO_ID_TRIGGER_SYSTEM_EVENT;
            slowState.subCode = CARILLO_SE_SYNC_CURRENT_STATE;
            slowState.delayMs = 700; // within the quit's wait for an answer
            sim.setFailure(slowState);
            const int mark = sim.frameCount();
            QVERIFY(pickAgain());
            const auto sync = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE);
            QVERIFY(sim.waitForFrame(sync, TestTimeout::bound(), mark) >= 0);
            QVERIFY(dragFader());
        }
        const quint32 levelLast = level->getBytes();
        // The user's value, as the quit names it.
        const QString named = QStringLiteral("input 1 fader %1").arg(QString::number(level->getValue().toDouble(), 'f', 2));
        if (phase != QLatin1String("toggled"))
            QVERIFY(levelLast != levelStart);

        TessaraApplication* app = m_harness->application.get();
        StartupHarness::Recording recording;
        StartupHarness::clearMessages();
        std::thread otherController;
        std::atomic<bool> quitOver { false };
        std::atomic<bool> released { false };
        QTimer::singleShot(0, [&sim, &otherController, &quitOver, &released, phase] {
            // The mixer takes connections again once the quit has begun.
            if (phase == QLatin1String("connecting"))
                sim.holdConnects(500);
            // The other controller releases its lock once the quit is seen
            // waiting for it: released before, the fader's value would go
            // out as any change does, and the row would prove nothing.
            if (phase == QLatin1String("unlocked")) {
                otherController = std::thread([&sim, &quitOver, &released] {
                    if (quitSeenWaitingForLock(quitOver)) {
                        sim.sendUnlockChanges(4);
                        released = true;
                    }
                });
            }
            std::raise(SIGTERM);
        });
        QElapsedTimer quitTime;
        quitTime.start();
        const int exitCode = app->exec();
        const bool quitting = app->isQuitting();
        // The connections' close runs on the communications thread from
        // the quit's start; it has ended once the shutdown returns.
        app->shutdown();
        const qint64 quitMs = quitTime.elapsed();
        quitOver = true;
        if (otherController.joinable())
            otherController.join();
        QCOMPARE(exitCode, 0);
        QVERIFY(quitting);
        if (phase == QLatin1String("unlocked"))
            QVERIFY2(released, "The quit never said that it waited for another controller's lock");
        // Kept, the lock held the quit to its bound.
        if (phase == QLatin1String("locked"))
            QVERIFY2(quitMs >= 2000, qPrintable(QStringLiteral("the quit ended after %1 ms").arg(quitMs)));
        // Ended within its bound, whatever the mixer did.
        QVERIFY(StartupHarness::texts(QtWarningMsg).filter(QStringLiteral("did not finish")).isEmpty());
        QVERIFY(sim.waitForNoClient(5000));
        const QStringList notSent = StartupHarness::texts(QtWarningMsg).filter(QStringLiteral("could not be sent"));
        if (phase == QLatin1String("unanswered") || phase == QLatin1String("locked")) {
            // Nothing reached the mixer after the changes that went out
            // before: the quit ended with the handshake still unanswered,
            // or the lock still standing, and said what it did not send.
            QCOMPARE(sim.connectionCount(), 1);
            QCOMPARE(sim.parameter(level->getTarget(), level->getPid()), levelStart);
            QCOMPARE(sim.parameter(mute->getTarget(), mute->getPid()), muteLast);
            QCOMPARE(notSent.size(), 1);
            const QString why = phase == QLatin1String("locked") ? QStringLiteral("another controller held the mixer's changes")
                                                                 : QStringLiteral("the connection was not open");
            if (phase == QLatin1String("unanswered"))
                QVERIFY2(notSent.first().contains(QStringLiteral("to the Hollins \"Simulated\" could not be sent (%1): ").arg(why))
                             && notSent.first().contains(QStringLiteral("input 1 fader")),
                         qPrintable(notSent.first()));
            else
                QVERIFY2(notSent.first().contains(QStringLiteral("1 change to the Hollins \"Simulated\" could not be sent (%1): %2.")
                                                      .arg(why, named)),
                         qPrintable(notSent.first()));
            return;
        }
        QVERIFY2(notSent.isEmpty(), qPrintable(notSent.join(QLatin1Char('\n'))));
        QCOMPARE(sim.parameter(level->getTarget(), level->getPid()), levelLast);
        QCOMPARE(sim.parameter(mute->getTarget(), mute->getPid()), muteLast);
        if (phase == QLatin1String("connecting")) {
            // Taken within the quit: the connection reopened carried the
            // user's change alone, no connect sequence.
            QCOMPARE(sim.connectionCount(), 2);
            const auto onReopened = [](const SimulatedMixer::FramePredicate& match) {
                return [match](const SimFrame& f) { return f.connection == 2 && match(f); };
            };
            const auto connect = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT);
            QVERIFY(sim.framesMatching(onReopened(connect)).isEmpty());
            QCOMPARE(sim.framesMatching(onReopened(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER))).size(), 1);
        }
        const QList<quint32> muteSet = sim.valuesSet(mute->getTarget(), mute->getPid());
        if (phase == QLatin1String("toggled")) {
            // What was written before the quit, then the last value alone.
            QVERIFY2(muteSet.size() <= 3, qPrintable(QStringLiteral("%1 SETs").arg(muteSet.size())));
            QCOMPARE(muteSet.last(), muteLast);
        }
    }

    // A change of the user's that the mixer refuses for good at the quit's
    // end (another controller holds the show), a fader dragged or a name
    // typed: on the mixer in use, held by another controller's lock, which
    // ends once the quit waits for it, and refused then; or, with no lock,
    // on a mixer left just before the quit, the change waiting behind a
    // request the mixer answers late, within the quit, and refused as it
    // goes out. It is said once, on the standard error and in the log, as
    // the user's change with the value the mixer keeps; no alert comes,
    // neither the show's collision notice nor one for the snapshot's
    // tracking the drag sets, refused with it. The mixer keeps its value.
    void aRefusedChangeIsSaidOnceAtTheQuit_data()
    {
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("locked");
        QTest::newRow("fader, lock held then refused") << false << true;
        QTest::newRow("fader, refused without a lock, left just before") << false << false;
        QTest::newRow("name, lock held then refused") << true << true;
        QTest::newRow("name, refused without a lock, left just before") << true << false;
    }
    void aRefusedChangeIsSaidOnceAtTheQuit()
    {
        QFETCH(bool, name);
        QFETCH(bool, locked);
        if (!firstQuit())
            QSKIP("The program quits once per process: this row runs in a process of its own.");
        QVERIFY(startConnected());
        OrvDevice* device = mixer;
        SimulatedMixer& sim = *simulator;
        Channel* channel = input(0);
        const Parameter* p = name ? channel->nameParameter() : channel->faderParameter();
        QVERIFY(p);
        const int target = p->getTarget();
        const int pid = p->getPid();
        const auto inWords = [name, p] {
            return name ? QStringLiteral("input 1 name \"%1\"").arg(p->getValue().toString())
                        : QStringLiteral("input 1 fader %1").arg(QString::number(p->getValue().toDouble(), 'f', 2));
        };

        // What the mixer holds, in the window: 0 dB, or the name "Base".
        if (name) {
            sim.consoleSetString(target, pid, QStringLiteral("Base"));
            QTRY_COMPARE_WITH_TIMEOUT(p->getValue().toString(), QStringLiteral("Base"), TestTimeout::bound());
        } else {
            sim.consoleSetParameter(target, pid, SimulatedMixer::floatWord(0.0f));
            QTRY_COMPARE_WITH_TIMEOUT(p->getBytes(), SimulatedMixer::floatWord(0.0f), TestTimeout::bound());
        }
        const QString kept = inWords();
        waitUntilWireDrained();
        // The snapshot's tracking set, so that clearing it goes out.
        Parameter* dirty = device->parameterModel()->snapshotDirty();
        dirty->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(QTest::qWaitFor([&] { return sim.parameter(dirty->getTarget(), dirty->getPid()) == 1u; }, TestTimeout::bound()));
        QSignalSpy notices(device, &OrvDevice::requestRefused);
        const SimulatedMixer::FailureRule refuse = showCollision(name ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER);
        // The snapshot's tracking clear: the drag sets it. Without a lock,
        // the mixer answers the clearing late, once the quit waits for it:
        // the user's change waits behind it.
        const bool late = !locked;
        if (late) {
            SimulatedMixer::FailureRule slow;
            slow.mode = SimulatedMixer::Failure::LateReply;
            slow.messageId = CARILLO_ID_SET_APP_PARAMETER;
            slow.delayMs = 2500;
            QVERIFY(queuedRun(connectivity(), [] { ConnectionTimings::current().quitReplyWaitMs = 4500; }, TestTimeout::bound()));
            sim.setFailure(slow);
        }
        const int cleared = sim.frameCount();
        dirty->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (late)
            QVERIFY(sim.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), cleared) >= 0);
        else
            QVERIFY(QTest::qWaitFor([&] { return sim.parameter(dirty->getTarget(), dirty->getPid()) == 0u; }, TestTimeout::bound()));
        if (locked) {
            sim.sendLockChanges(4);
            QVERIFY(QTest::qWaitFor([device] { return device->showLockLevel() != 0; }, TestTimeout::bound()));
            // The quit's bound, short enough for a test.
            QVERIFY(queuedRun(connectivity(), [] { ConnectionTimings::current().closeSendingMs = 2000; }, TestTimeout::bound()));
        }
        sim.setFailure(refuse);
        const int mark = sim.frameCount();

        // The user's change, in the window: a name typed, or a fader
        // dragged.
        if (name) {
            gui.window()->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(gui.window()));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("1")))));
            QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
            QQuickItem* field = gui.waitFor(QStringLiteral("channelNameField"), popover);
            gui.typeInto(field, QStringLiteral("Vocal"));
            QTRY_COMPARE(p->getValue().toString(), QStringLiteral("Vocal"));
        } else {
            QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
            QQuickItem* cap = fader ? gui.waitFor(QStringLiteral("faderCap"), fader) : nullptr;
            QVERIFY(cap && GuiDriver::waitAtRest(fader));
            const QPoint start = gui.at(cap, cap->width() / 2, cap->height() / 2);
            gui.drag(start, start - QPoint(0, 60));
            QVERIFY(GuiDriver::waitAtRest(fader));
            QVERIFY(dirty->getValue().toBool());
        }
        const QString asked = inWords();
        QVERIFY(asked != kept);
        QVERIFY(sim.framesMatching(SimulatedMixer::fromApp(refuse.messageId), mark).isEmpty());
        // Without a lock, the mixer is left: its change still waits.
        if (!locked) {
            MixerManager::singleton()->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
            QVERIFY(MixerManager::singleton()->getCurrentDevice() != device);
        }

        TessaraApplication* app = m_harness->application.get();
        StartupHarness::Recording recording;
        StartupHarness::clearMessages();
        std::thread otherController;
        std::atomic<bool> quitOver { false };
        std::atomic<bool> released { false };
        QTimer::singleShot(0, [&sim, &otherController, &quitOver, &released, locked] {
            // The other controller releases its lock once the quit is seen
            // waiting for it: released before, the change would be refused
            // as any change is, in place.
            if (locked) {
                otherController = std::thread([&sim, &quitOver, &released] {
                    if (quitSeenWaitingForLock(quitOver)) {
                        sim.sendUnlockChanges(4);
                        released = true;
                    }
                });
            }
            std::raise(SIGTERM);
        });
        const int exitCode = app->exec();
        app->shutdown();
        quitOver = true;
        if (otherController.joinable())
            otherController.join();
        QCOMPARE(exitCode, 0);
        if (locked)
            QVERIFY2(released, "The quit never said that it waited for another controller's lock");
        QVERIFY(sim.waitForNoClient(5000));
        QVERIFY(!sim.framesMatching([&refuse](const SimFrame& f) { return f.isDeviceNack() && f.id == refuse.messageId; }, mark).isEmpty());
        // Said once, as the user's change, with what the mixer keeps.
        QCOMPARE(StartupHarness::texts(QtWarningMsg).filter(QStringLiteral("could not be sent")),
                 QStringList { QStringLiteral("1 change to the Hollins \"Simulated\" could not be sent (refused by the mixer): %1. "
                                              "The mixer keeps its own value: %2.").arg(asked, kept) });
        QCOMPARE(name ? QVariant(sim.string(target, pid)) : QVariant(sim.parameter(target, pid)),
                 name ? QVariant(QStringLiteral("Base")) : QVariant(SimulatedMixer::floatWord(0.0f)));
        // No alert, nor a notice, once what the quit left to the window has
        // run.
        QCoreApplication::processEvents();
        GenericDialogController* dialog = GenericDialogController::singleton();
        QVERIFY2(!dialog->isShown() && dialog->waitingCount() == 0, qPrintable(dialog->getTitleText()));
        QCOMPARE(notices.count(), 0);
    }
};

STARTUP_TEST_MAIN(TestQuitSignal)
#include "gui_quitsignal.moc"
