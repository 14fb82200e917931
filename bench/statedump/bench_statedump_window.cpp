// The window's longest stall while a model-12 mixer's state dump is applied:
// the program's own start-up in a 1920 x 1080 window, then a simulated
// model-12 mixer connected as the current mixer, which sends its full state
// dump (every global and snapshot value and label). A 1 ms timer on the GUI
// thread notes each turn of the event loop; a stall is the time between two
// turns. Two series of connections:
// - zeros: the simulated mixer's own tables (every value and label zero or
//   empty);
// - non-default: every value differs from the model's default and every
//   label from its default name, so each report changes a Parameter.
// For each it prints the longest stall while the dump is applied (from the
// mixer reporting that it syncs to the window being told it is
// synchronised; goal under 100 ms), the longest stall of the whole connect
// (from the click to a second after synchronised, the views following the
// new mixer included) and the time to synchronised. The bench's own set-up
// (the simulated mixer's values, the mixer found) is finished and the event
// loop has idled for a second before the click, and each stall is counted
// from the start of its stretch (a gap begun before it counts from there).
//
// Run under a display (Xvfb with Mesa's llvmpipe):
//
//     LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/statedump/bench_statedump_window [rounds]
//
// Not a test: it asserts nothing and is never run by the test command.

#include "BonjourRecord.h"
#include "ConnectivityManager.h"
#include "GenericDialogController.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "../BenchProcess.h"
#include "../GuiThreadStall.h"
#include "../ProgramWindow.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// A value of parameter other than its default, inside its bounds: halfway
// to the farther bound for a fraction, one step for a whole number or a
// switch.
quint32 otherThanDefault(Parameter* p)
{
    const QVariant def = p->getDefaultValue();
    const QVariant min = p->getMin();
    const QVariant max = p->getMax();
    QVariant other;
    if (p->getFormat() == TOLVAN_FORMAT_FLOAT) {
        const double d = def.toDouble();
        const double far = std::abs(max.toDouble() - d) >= std::abs(d - min.toDouble()) ? max.toDouble() : min.toDouble();
        other = float(d + (far - d) / 2);
    } else if (p->getFormat() == TOLVAN_FORMAT_BOOL) {
        other = !def.toBool();
    } else {
        const qint64 d = def.toLongLong();
        other = d + 1 <= max.toLongLong() ? d + 1 : d - 1;
    }
    p->setLocalValue(other, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    return p->getBytes();
}

// Every global and snapshot value and label of a model 12 other than its
// default, set on the simulated mixer before it is connected.
void setNonDefaults(SimulatedMixer& simulator)
{
    std::unique_ptr<OrvDevice> scratch(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Values")));
    scratch->setParent(nullptr);
    OrvDeviceParameterModel* m = scratch->parameterModel();
    const QList<Parameter*> globals = m->globalParameterList();
    for (int pid = 0; pid < globals.size(); ++pid)
        simulator.setParameter(ORV_TARGET_GLOBAL, pid, otherThanDefault(globals[pid]));
    const QList<Parameter*> snapshot = m->snapshotParameterList();
    for (int pid = 0; pid < snapshot.size(); ++pid)
        simulator.setParameter(ORV_TARGET_SNAPSHOT, pid, otherThanDefault(snapshot[pid]));
    for (int pid = 0; pid < m->globalStringParameterList().size(); ++pid)
        simulator.setString(ORV_TARGET_GLOBAL, pid, QStringLiteral("Global %1").arg(pid + 1));
    for (int pid = 0; pid < m->snapshotStringParameterList().size(); ++pid)
        simulator.setString(ORV_TARGET_SNAPSHOT, pid, QStringLiteral("Ch %1").arg(pid + 1));
}

struct Round {
    double dumpStallMs = -1;
    double beforeDumpStallMs = -1;
    double afterDumpStallMs = -1;
    double connectStallMs = -1;
    double toSynchronisedMs = -1;
};

bool connectRound(GuiThreadStall::Probe& probe, bool nonDefault, int round, Round& result)
{
    MixerManager* mixers = MixerManager::singleton();
    auto* offline = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
    SimulatedMixer::Config config;
    config.model = 12;
    config.showCrc = offline ? offline->currentShowSummary().crc : 0;
    config.meterIntervalMs = 1000;
    SimulatedMixer simulator(config);
    if (nonDefault)
        setNonDefaults(simulator);
    if (!simulator.start()) {
        std::fprintf(stderr, "the simulated mixer could not listen\n");
        return false;
    }
    // A name of its own: a mixer found again under a known name is the
    // object found before.
    mixers->addDetectedMixerFromRecord(BonjourRecord(QString::fromUtf8("Hollins\u2022Bench %1 %2")
                                                         .arg(nonDefault ? "values" : "zeros")
                                                         .arg(round),
                                                     QHostAddress(QHostAddress::LocalHost), simulator.port()));
    auto* mixer = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().value(mixers->getDetectedDevices().size() - 1));
    if (!mixer) {
        std::fprintf(stderr, "the mixer was not found\n");
        return false;
    }
    qint64 syncing = -1;
    qint64 synchronised = -1;
    QObject::connect(mixer, &OrvDevice::isSyncingChanged, mixer, [&] {
        if (mixer->isSyncing() && syncing < 0)
            syncing = probe.now();
    });
    QObject::connect(mixer, &OrvDevice::isSynchronisedChanged, mixer, [&] {
        if (mixer->isSynchronised() && synchronised < 0)
            synchronised = probe.now();
    });
    // The set-up's own work (the mixer found, its list entry built) is done
    // before the click.
    runEventLoop(1000);
    probe.clear();
    const qint64 click = probe.now();
    mixers->addConnectedMixerFromDetected(mixer);
    auto* cm = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    if (!QTest::qWaitFor([&] { return synchronised >= 0 && mixerConnectionSettled(cm, mixer, 2000); }, 120000)) {
        GenericDialogController* dialog = GenericDialogController::singleton();
        std::fprintf(stderr, "the mixer did not synchronise (online %d, syncing %d, synchronised %d/%lld, settled %d, dialog %s)\n",
                     mixer->isOnline(), mixer->isSyncing(), mixer->isSynchronised(), synchronised,
                     mixerConnectionSettled(cm, mixer, 2000), dialog->isShown() ? qPrintable(dialog->getTitleText()) : "none");
        return false;
    }
    runEventLoop(1000);
    QObject::disconnect(mixer, nullptr, mixer, nullptr);
    result.dumpStallMs = probe.longestFrom(syncing, synchronised);
    result.beforeDumpStallMs = probe.longestFrom(click, syncing);
    result.afterDumpStallMs = probe.longestFrom(synchronised, -1);
    result.connectStallMs = probe.longestFrom(click, -1);
    result.toSynchronisedMs = double(synchronised - click) / 1e6;

    mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
    if (!simulator.waitForNoClient(30000)) {
        std::fprintf(stderr, "the connection did not close\n");
        return false;
    }
    runEventLoop(1000);
    return true;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

double worst(const QVector<double>& v)
{
    return v.isEmpty() ? -1 : *std::max_element(v.begin(), v.end());
}

bool series(GuiThreadStall::Probe& probe, bool nonDefault, int rounds)
{
    QVector<double> dump, before, after, connect, sync;
    for (int round = 0; round < rounds; ++round) {
        Round r;
        if (!connectRound(probe, nonDefault, round, r))
            return false;
        dump << r.dumpStallMs;
        before << r.beforeDumpStallMs;
        after << r.afterDumpStallMs;
        connect << r.connectStallMs;
        sync << r.toSynchronisedMs;
    }
    std::printf("%s values, %d connections:\n", nonDefault ? "non-default" : "zero", rounds);
    std::printf("  longest GUI-thread stall while the dump is applied: median %.1f ms, worst %.1f ms (goal: under "
                "100 ms)\n",
                median(dump), worst(dump));
    std::printf("  longest GUI-thread stall of the whole connect:      median %.1f ms, worst %.1f ms\n", median(connect),
                worst(connect));
    std::printf("    of which from the click to the dump:              median %.1f ms, worst %.1f ms\n", median(before),
                worst(before));
    std::printf("    of which from synchronised to a second after:     median %.1f ms, worst %.1f ms\n", median(after),
                worst(after));
    std::printf("  click to synchronised:                               median %.0f ms\n", median(sync));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    application.start();
    if (!shownProgramWindow(application, 10000, QSize(1920, 1080)))
        return 1;
    // What start-up builds in the background is done before the first
    // connection.
    runEventLoop(3000);

    GuiThreadStall::Probe probe;
    std::printf("mixer model 12, window 1920 x 1080\n");
    if (!series(probe, false, rounds) || !series(probe, true, rounds))
        return 1;
    return 0;
}
