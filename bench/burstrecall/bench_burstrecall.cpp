// A snapshot recall made on the mixer right behind another controller's
// burst of every value: the program's own start-up in a 1920 x 1080 window,
// connected to a simulated model-12 mixer. The snapshot recalled was stored
// from the mixer beforehand; each run sends every snapshot value of the
// model (5,258), each other than it stands, in SETs as large as the message
// size allows, then the recall's LOAD SNAPSHOT at once. The recall takes its turn
// behind the burst. Meanwhile the user moves a fader (a global value, every
// 10 ms), so the program always has something to send. Each run reports
// - recall drawn: from the snapshot event sent by the mixer to the first
//   frame drawn after the first strip's fader cap stands at the recalled
//   value again (having shown the burst's value first);
// - longest gap to the mixer: the longest time in that stretch in which no
//   frame from the program reached the mixer (replies included).
// The median and range over the runs are printed, with the goal of 500 ms
// for both. A warm-up run is not counted.
//
// Run under a display (Xvfb with Mesa's llvmpipe; the program picks its
// renderer, QT_QUICK_BACKEND=opengl or software forces one):
//
//     xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/bench/burstrecall/bench_burstrecall [runs]
//
// Not a test: it asserts nothing and is never run by the test command.

#include "BonjourRecord.h"
#include "Channel.h"
#include "ConnectivityManager.h"
#include "GuiDriver.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "Show.h"
#include "ShowTwin.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "../OtherValues.h"
#include "carillo_vocabulary.h"
#include "../BenchProcess.h"
#include "../ProgramWindow.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using Values = QVector<QPair<int, quint32>>;

// Every value of a list of a model 12, by share.
Values valuesOf(const QList<Parameter*>& list, int share)
{
    Values values;
    for (Parameter* p : list)
        values.append({ p->getPid(), otherThanDefault(p, share, share % 2 == 1) });
    return values;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString figures(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    QStringList all;
    for (double x : v)
        all << QString::number(x, 'f', 0);
    return QStringLiteral("median %1 ms, range %2-%3 ms (%4)")
        .arg(median(v), 0, 'f', 0)
        .arg(v.first(), 0, 'f', 0)
        .arg(v.last(), 0, 'f', 0)
        .arg(all.join(QStringLiteral(", ")));
}

int fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    application.start();
    QQuickWindow* window = shownProgramWindow(application, 120000, QSize(1920, 1080));
    if (!window)
        return 1;
    GuiDriver gui(application.engine());
    if (!gui.waitMainWindowUp())
        return fail("the window did not come up");
    runEventLoop(2000);

    std::unique_ptr<OrvDevice> scratch(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Values")));
    scratch->setParent(nullptr);
    OrvDeviceParameterModel* table = scratch->parameterModel();
    Values snapshot[4];
    for (int share = 1; share <= 3; ++share)
        snapshot[share] = valuesOf(table->snapshotParameterList(), share);
    QVector<quint32> recalled;
    for (const auto& value : snapshot[1])
        recalled.append(value.second);

    auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
    if (!offline)
        return fail("no offline mixer");
    SimulatedMixer::Config config;
    config.model = 12;
    config.showCrc = offline->currentShowSummary().crc;
    config.userName = QStringLiteral("Bench");
    config.meterIntervalMs = 100;
    config.maxLifetimeMs = 24 * 3600 * 1000;
    // The mixer's frame times count from its making: the bench's clock
    // notes that moment.
    QElapsedTimer clock;
    clock.start();
    const qint64 simOrigin = clock.nsecsElapsed();
    SimulatedMixer sim(config);
    if (!sim.start())
        return fail("the simulated mixer could not listen");
    MixerManager* mixers = MixerManager::singleton();
    OrvDevice* mixer = nullptr;
    // The mixer's show after another controller's store: the program's show
    // given the same edit.
    sim.setShowEditHandler([&sim, &mixer](const SimulatedMixer::ShowEdit& edit) {
        const quint32 timestamp = ShowTwin::timestampOf(sim, edit);
        quint32 crc = edit.oldCrc;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (Show* current = mixer ? mixer->getCurrentShow() : nullptr)
                    crc = ShowTwin::crcAfterEdit(current->getPath(), edit, timestamp);
            },
            Qt::BlockingQueuedConnection);
        return crc;
    });
    const BonjourRecord record(QStringLiteral("Hollins\u2022Bench"), QHostAddress(QHostAddress::LocalHost), sim.port());
    mixers->addDetectedMixerFromRecord(record);
    mixer = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().value(0));
    if (!mixer)
        return fail("the mixer was not found");
    mixers->addConnectedMixerFromDetected(mixer);
    auto* cm = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    const auto quiet = [&] {
        return mixers->getCurrentDevice() == mixer && mixer->isSynchronised() && !mixer->hasPendingReports()
            && mixer->getCurrentShow() && mixerConnectionSettled(cm, mixer, 1000);
    };
    if (!QTest::qWaitFor(quiet, 120000))
        return fail("the mixer did not settle");

    QQuickItem* strip = gui.waitFor(QStringLiteral("strip_1"));
    QQuickItem* fader = strip ? gui.waitFor(QStringLiteral("fader"), strip) : nullptr;
    QQuickItem* cap = fader ? gui.waitFor(QStringLiteral("faderCap"), fader) : nullptr;
    Parameter* level = mixer->channelModel()->input(0)->faderParameter();
    if (!cap || fader->property("parameter").value<QObject*>() != level)
        return fail("no fader on the first strip");

    // The snapshot to recall: the mixer's values of share 1, stored on the
    // mixer (the program stores its own copy of them).
    sim.consoleSetParameters(ORV_TARGET_SNAPSHOT, snapshot[1]);
    if (!QTest::qWaitFor([&] { return level->getBytes() == recalled.value(level->getPid()) && quiet(); }, 120000))
        return fail("the snapshot's values did not land");
    Show* show = mixer->getCurrentShow();
    const int index = show->snapshotCount();
    sim.consoleStoreSnapshot(index);
    if (!QTest::qWaitFor([&] { return show->snapshotCount() == index + 1 && quiet(); }, 120000))
        return fail("the snapshot was not stored");
    runEventLoop(500);
    const qreal recalledY = cap->y();

    // The user's fader: a global fraction, moved between two values.
    Parameter* moved = nullptr;
    for (Parameter* p : mixer->parameterModel()->globalParameterList()) {
        if (p->getFormat() == TOLVAN_FORMAT_FLOAT && p->getMax().toFloat() > p->getMin().toFloat()) {
            moved = p;
            break;
        }
    }
    if (!moved)
        return fail("no global fraction to move");
    QTimer user;
    user.setInterval(10);
    user.setTimerType(Qt::PreciseTimer);
    bool up = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
        up = !up;
        moved->setValue(up ? moved->getMax() : moved->getMin(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    });

    QVector<double> drawnMs;
    QVector<double> gapMs;
    for (int run = 0; run <= runs; ++run) {
        if (!QTest::qWaitFor(quiet, 120000)) {
            std::fprintf(stderr, "current %d synchronised %d pending %d show %d settled %d\n",
                         mixers->getCurrentDevice() == mixer, mixer->isSynchronised(), mixer->hasPendingReports(),
                         mixer->getCurrentShow() != nullptr, mixerConnectionSettled(cm, mixer, 1000));
            return fail("the mixer did not settle between runs");
        }
        runEventLoop(500);
        const int share = 2 + run % 2;
        const int from = sim.frameCount();
        bool other = false;
        bool back = false;
        qint64 drawn = -1;
        const QMetaObject::Connection moves = QObject::connect(cap, &QQuickItem::yChanged, [&] {
            const bool atRecalled = std::abs(cap->y() - recalledY) < 0.5;
            if (!other && !atRecalled)
                other = true;
            else if (other && atRecalled && !back) {
                back = true;
                window->update();
            }
        });
        const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
            if (back && drawn < 0)
                drawn = clock.nsecsElapsed();
        });
        user.start();
        sim.consoleSetParameters(ORV_TARGET_SNAPSHOT, snapshot[share]);
        sim.consoleLoadSnapshot(index, recalled, QStringList());
        const bool shown = QTest::qWaitFor([&] { return drawn >= 0; }, 120000);
        user.stop();
        QObject::disconnect(moves);
        QObject::disconnect(frames);
        if (!shown)
            return fail("the recall was not drawn");
        const int at = sim.waitForFrame(SimulatedMixer::toApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_LOAD_SNAPSHOT), 5000, from);
        if (at < 0)
            return fail("no snapshot event");
        const QList<SimFrame> record = sim.frames();
        const qint64 eventMs = record.at(at).timeMs;
        const double drawnSimMs = (drawn - simOrigin) / 1e6;
        double gap = 0;
        double previous = double(eventMs);
        for (int i = at + 1; i < record.size(); ++i) {
            const SimFrame& f = record.at(i);
            if (f.direction != SimFrame::FromApp || f.damaged)
                continue;
            if (f.timeMs > drawnSimMs)
                break;
            gap = std::max(gap, f.timeMs - previous);
            previous = f.timeMs;
        }
        gap = std::max(gap, drawnSimMs - previous);
        if (run > 0) {
            drawnMs << drawnSimMs - eventMs;
            gapMs << gap;
        }
    }

    std::printf("mixer model 12, window 1920 x 1080, renderer %s, burst of %d values, %d runs\n",
                window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL",
                int(snapshot[2].size()), runs);
    std::printf("  snapshot event to recall drawn: %s (goal: under 500 ms)\n", qPrintable(figures(drawnMs)));
    std::printf("  longest gap to the mixer:       %s (goal: under 500 ms)\n", qPrintable(figures(gapMs)));
    std::fflush(stdout);
    return 0;
}
