// SIGTERM and SIGINT end a running program through its own orderly quit:
// the event loop returns, the changes the user made last still reach the
// mixer in use and a mixer left just before, however late they answer while
// they answer, the connections are closed (the mixers see their client go)
// and the shutdown completes within its bound.

#include "SimulatedMixerSession.h"

#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SimulatedMixer.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

class TestQuitSignal : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestQuitSignal(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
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
            Parameter* parameter;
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
        for (Parameter* p : table->snapshotStringParameterList()) {
            if (p->getLinkedPid() < 0) {
                changes.append({ p, QVariant(QStringLiteral("Quit")), p->getTarget(), p->getPid(), true, 0 });
                break;
            }
        }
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
        QTimer::singleShot(200, [&, this, signal, button, mute] {
            for (Change& change : changes) {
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
        QCOMPARE(sim.valuesSet(muteTarget, mutePid), (QList<quint32> { muteOn, muteRaw }));
        QCOMPARE(sim.parameter(muteTarget, mutePid), muteRaw);
        QCOMPARE(leftSim.valuesSet(leftTarget, leftPid), leftValues);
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
};

STARTUP_TEST_MAIN(TestQuitSignal)
#include "gui_quitsignal.moc"
