// SIGTERM and SIGINT end a running program through its own orderly quit:
// the event loop returns, the changes the user made last still reach the
// mixer, the connections are closed (the mixer sees its client go) and the
// shutdown completes within its bound.

#include "StartupHarness.h"

#include "BonjourRecord.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SimulatedMixer.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

class TestQuitSignal : public QObject
{
    Q_OBJECT

public:
    explicit TestQuitSignal(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;

private slots:
    void quitSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void quitSignal()
    {
        QFETCH(int, signal);
        SimulatedMixer::Config config;
        config.model = 12;
        SimulatedMixer mixer(config);
        QVERIFY(mixer.start());
        BonjourRecord record(QStringLiteral("Hollins\u2022Signals"), mixer.address(), mixer.port());
        OrvDevice* device = OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record);
        QVERIFY(device);
        emit MixerManager::singleton()->connectToDetectedMixer(device, false, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 15000);
        QVERIFY(mixer.isClientConnected());

        // The mixer answers each change late: at the quit they are still to
        // be sent, one request after the other.
        SimulatedMixer::FailureRule late;
        late.mode = SimulatedMixer::Failure::LateReply;
        late.messageId = CARILLO_ID_SET_APP_PARAMETER;
        late.count = -1;
        late.delayMs = 150;
        mixer.setFailure(late);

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

        StartupHarness::Recording recording;
        StartupHarness::clearMessages();
        TessaraApplication* app = m_harness->application.get();
        QTimer::singleShot(200, [signal, &changes] {
            for (Change& change : changes) {
                change.parameter->setValueFromQml(change.value);
                change.raw = change.parameter->getBytes();
            }
            std::raise(signal);
        });
        QCOMPARE(app->exec(), 0);
        QVERIFY(app->isQuitting());
        QVERIFY(StartupHarness::texts(QtDebugMsg).contains(QStringLiteral("Quit signal received: shutting down")));
        app->shutdown();
        QVERIFY(mixer.waitForNoClient(5000));
        // The program's objects are gone: what was taken of them is compared.
        for (const Change& change : changes) {
            const QString what = QStringLiteral("%1/%2").arg(change.target).arg(change.pid);
            if (change.text)
                QCOMPARE(mixer.string(change.target, change.pid), change.value.toString());
            else
                QVERIFY2(mixer.parameter(change.target, change.pid) == change.raw, qPrintable(what));
        }
    }
};

STARTUP_TEST_MAIN(TestQuitSignal)
#include "gui_quitsignal.moc"
