// The mixer view under load: the program's own start-up in a 1920 x 1080
// window, a model-12 mixer object connected to the simulated mixer, every
// strip that fits on screen, and all the mixer's meters moving at the
// mixer's rate (a new reading for each meter in every meter message). Over
// the measured period it reports
// - frames per second as the view runs (frames come only when something
//   moved), with the meters at rest, and with the window asked to redraw
//   after every frame (what the scene can sustain),
// - CPU time of the GUI thread, the render thread and Mesa's rasteriser
//   threads per second of wall time, with the event loop sleeping while idle
//   as the program's does (goal: render thread and rasteriser together at
//   most half a core as it runs),
// - the yardstick, in the same run: a bare Qt Quick scene of the same size
//   with as many meter bars (plain rectangles) moved every frame, redrawn
//   after every frame; the mixer view's frame time against its (goal: at
//   most 1.5x),
// - the time from a fader drag event to the frame that shows the cap moved
//   (the first frame synchronised after it),
// - at rest, over 10 s each, with the meters held (readings still coming,
//   each the same as before) and with no meter reports (the offline mixer
//   again): frames, and the GUI thread's wake-ups by timer (timer events
//   delivered on it, the bench's own left out), with the timers that woke it
//   (goal: none of either).
//
// Both renderers, at 1280 x 800 and 1920 x 1080: without arguments beyond
// the seconds the bench runs itself once per renderer and size
// (QT_QUICK_BACKEND "opengl" and "software"), and names the renderer the
// program would choose here by default. With a size ("1280x800") it runs
// that one case under the renderer the environment gives. The software
// renderer draws on the GUI thread: its drawing CPU is that thread's time
// from each frame's synchronisation to its swap.
//
// Not a test: it asserts nothing and is never run by the test command.

#include "BonjourRecord.h"
#include "Channel.h"
#include "ConnectivityManager.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"
#include "RendererChoice.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "../BenchProcess.h"
#include "../ProgramWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickView>
#include <QQuickWindow>
#include <QProcess>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double threadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

double percentile(QVector<double> values, double p)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int i = qBound(0, int(std::lround(p * (values.size() - 1))), values.size() - 1);
    return values[i];
}

// CPU seconds so far of this process's threads whose name starts with one
// of the prefixes (the render thread, Mesa's rasteriser threads).
double threadsCpuSeconds(const QStringList& prefixes)
{
    double seconds = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile schedstat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromLatin1(comm.readAll().trimmed());
        for (const QString& prefix : prefixes) {
            if (name.startsWith(prefix)) {
                seconds += schedstat.readAll().split(' ').value(0).toLongLong() / 1e9;
                break;
            }
        }
    }
    return seconds;
}

double renderCpuSeconds() { return threadsCpuSeconds({ QStringLiteral("QSGRenderThread") }); }
double rasteriserCpuSeconds() { return threadsCpuSeconds({ QStringLiteral("llvmpipe") }); }

struct Period {
    double seconds = 0;
    int frames = 0;
    double guiCpu = 0;
    double renderCpu = 0;
    double rasteriserCpu = 0;

    double framesPerSecond() const { return seconds > 0 ? frames / seconds : 0; }
    double frameMs() const { return frames > 0 ? 1000 * seconds / frames : -1; }
    double renderPercent() const { return seconds > 0 ? 100 * renderCpu / seconds : 0; }
    double rasteriserPercent() const { return seconds > 0 ? 100 * rasteriserCpu / seconds : 0; }
};

// Counts a window's swapped frames (emitted on the render thread) and
// measures a period of the event loop. Where no render thread of its own
// draws (the software renderer's loop), the drawing thread's CPU from each
// frame's synchronisation to its swap is the render CPU.
struct FrameCounter {
    std::atomic<int> frames { 0 };
    std::atomic<qint64> drawNs { 0 };
    double syncStart = 0;
    explicit FrameCounter(QQuickWindow* window)
    {
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [this] { syncStart = threadCpuSeconds(); },
                         Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            ++frames;
            drawNs += qint64((threadCpuSeconds() - syncStart) * 1e9);
        }, Qt::DirectConnection);
    }
    static bool ownRenderThread() { return renderCpuSeconds() > 0; }
    Period measure(double length)
    {
        Period p;
        const int f0 = frames;
        const double c0 = threadCpuSeconds();
        const double r0 = renderCpuSeconds();
        const double l0 = rasteriserCpuSeconds();
        const qint64 d0 = drawNs;
        QElapsedTimer t;
        t.start();
        runEventLoop(int(length * 1000));
        p.seconds = t.elapsed() / 1000.0;
        p.frames = frames - f0;
        p.guiCpu = threadCpuSeconds() - c0;
        p.renderCpu = ownRenderThread() ? renderCpuSeconds() - r0 : (drawNs - d0) / 1e9;
        p.rasteriserCpu = rasteriserCpuSeconds() - l0;
        return p;
    }
    // With the window asked to redraw after every frame: what it sustains.
    Period continuous(QQuickWindow* window, double length)
    {
        QMetaObject::Connection again = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                         &QQuickWindow::update, Qt::QueuedConnection);
        window->update();
        const Period p = measure(length);
        QObject::disconnect(again);
        return p;
    }
};

// Counts the timer events delivered on the GUI thread (an application event
// filter sees every event of the objects that live there), by receiver,
// leaving out the one that ends the bench's own periods.
struct WakeCounter : QObject {
    QHash<QString, int> byTimer;
    int total = 0;
    bool counting = false;
    WakeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Timer && receiver->objectName() != QLatin1String("benchPeriodEnd")) {
            ++total;
            QString name = QString::fromLatin1(receiver->metaObject()->className());
            if (!receiver->objectName().isEmpty())
                name += QLatin1Char(' ') + receiver->objectName();
            else if (receiver->parent())
                name += QStringLiteral(" in ") + QString::fromLatin1(receiver->parent()->metaObject()->className());
            ++byTimer[name];
        }
        return false;
    }
    void start()
    {
        byTimer.clear();
        total = 0;
        counting = true;
    }
    // The timers that woke the thread, most first.
    QString stop()
    {
        counting = false;
        QList<QPair<int, QString>> sorted;
        for (auto it = byTimer.cbegin(); it != byTimer.cend(); ++it)
            sorted << qMakePair(it.value(), it.key());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList parts;
        for (int i = 0; i < sorted.size() && i < 6; ++i)
            parts << QStringLiteral("%1 %2").arg(sorted[i].first).arg(sorted[i].second);
        return parts.join(QStringLiteral(", "));
    }
};

// A period at rest: frames, CPU and the GUI thread's wake-ups by timer.
struct RestPeriod {
    Period period;
    int wakeUps = 0;
    QString timers;
};

// The yardstick: a bare Qt Quick scene of the window's size with as many
// meter bars (plain rectangles in rows of the strips' pitch) moved every
// frame, as the mixer view draws them.
const char kBareScene[] = R"(
import QtQuick 2.15
Rectangle {
    id: scene
    color: "#1c1c1e"
    property int bars: 0
    property real phase: 0
    Repeater {
        model: scene.bars
        Rectangle {
            readonly property int columns: Math.max(1, Math.floor((scene.width - 8) / 15.5))
            readonly property int column: index % columns
            readonly property int row: Math.floor(index / columns)
            x: 8 + column * 15.5
            y: 40 + row * 330
            width: 6
            height: 300 * (0.5 + 0.5 * Math.sin(scene.phase + index * 0.37))
            color: "#3dbe29"
        }
    }
}
)";

} // namespace

// Runs this bench once per renderer and window size, and passes on what
// each run prints.
int runEveryCase(int argc, char* argv[])
{
    QByteArray defaultRenderer;
    {
        QGuiApplication probe(argc, argv);
        const QByteArray glRenderer = RendererChoice::probeGlRenderer();
        defaultRenderer = RendererChoice::preferredFor(glRenderer) == RendererChoice::Renderer::Software ? "software" : "OpenGL";
        std::printf("OpenGL here: %s; the program's default renderer here: %s\n",
                    glRenderer.isEmpty() ? "none" : glRenderer.constData(), defaultRenderer.constData());
    }
    const QString seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("20");
    int result = 0;
    for (const char* renderer : { "opengl", "software" }) {
        for (const char* size : { "1280x800", "1920x1080" }) {
            std::printf("\n== renderer %s, %s ==\n", renderer, size);
            std::fflush(stdout);
            QProcess run;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QString::fromLatin1(renderer));
            run.setProcessEnvironment(environment);
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QString::fromLocal8Bit(argv[0]), { seconds, QString::fromLatin1(size) });
            if (!run.waitForFinished(-1) || run.exitCode() != 0)
                result = 1;
        }
    }
    return result;
}

int main(int argc, char* argv[])
{
    if (argc < 3)
        return runEveryCase(argc, argv);
    const QList<QByteArray> size = QByteArray(argv[2]).split('x');
    const int windowWidth = size.value(0).toInt() > 0 ? size.value(0).toInt() : 1920;
    const int windowHeight = size.value(1).toInt() > 0 ? size.value(1).toInt() : 1080;
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    const double seconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 20.0;
    ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    application.start();
    QQuickWindow* window = shownProgramWindow(application, 10000, QSize(windowWidth, windowHeight));
    if (!window)
        return 1;

    SimulatedMixer::Config config;
    config.model = 12;
    auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
    config.showCrc = offline ? offline->currentShowSummary().crc : 0;
    config.meterIntervalMs = 50;
    config.maxLifetimeMs = int(seconds * 3 + 120) * 1000;
    SimulatedMixer simulator(config);
    if (!simulator.start()) {
        std::fprintf(stderr, "the simulated mixer could not listen\n");
        return 1;
    }
    MixerManager* mixers = MixerManager::singleton();
    mixers->addDetectedMixerFromRecord(BonjourRecord(QString::fromUtf8("Hollins\u2022Bench"),
                                                     QHostAddress(QHostAddress::LocalHost), simulator.port()));
    Device* device = mixers->getDetectedDevices().last();
    mixers->addConnectedMixerFromDetected(device);
    auto* mixer = qobject_cast<OrvDevice*>(device);
    auto* cm = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    if (!QTest::qWaitFor([&] { return mixer->isOnline() && mixerConnectionSettled(cm, 2000); }, 60000)) {
        std::fprintf(stderr, "the mixer did not connect\n");
        return 1;
    }
    QTest::qWait(1500);

    // Every meter moves: a slow wave per meter, phase by id, new each
    // meter message.
    const int meters = simulator.meterCount();
    QElapsedTimer clock;
    clock.start();
    QTimer wave;
    wave.setInterval(config.meterIntervalMs);
    QObject::connect(&wave, &QTimer::timeout, [&] {
        const double t = clock.elapsed() / 1000.0;
        for (int id = 0; id < meters; ++id)
            simulator.setMeterLevel(id, float(-30 + 26 * std::sin(t * 2.1 + id * 0.37)));
    });
    wave.start();

    int strips = 0;
    if (QQuickItem* row = findItem(window->contentItem(), QStringLiteral("stripRow"))) {
        for (QQuickItem* slot : qobject_cast<QQuickItem*>(row->property("contentItem").value<QObject*>())->childItems())
            strips += slot->objectName() == QLatin1String("stripSlot") && slot->property("onScreen").toBool();
    }

    // The level meters drawn (the upright ones; the gain-reduction bars lie).
    int meterBars = 0;
    const std::function<void(QQuickItem*)> countBars = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->inherits("StripMeter") && item->height() > item->width())
            ++meterBars;
        for (QQuickItem* child : item->childItems())
            countBars(child);
    };
    countBars(window->contentItem());

    FrameCounter counter(window);
    runEventLoop(1000);
    const Period natural = counter.measure(seconds);
    const Period continuous = counter.continuous(window, seconds);

    // The mixer still, its meters held (each reading the same as the one
    // before): what it draws and what wakes it while nothing moves, once the
    // meters have fallen (3 s to within a step of their level).
    WakeCounter wakes;
    const auto atRest = [&] {
        RestPeriod rest;
        wakes.start();
        rest.period = counter.measure(10.0);
        rest.wakeUps = wakes.total;
        rest.timers = wakes.stop();
        return rest;
    };
    wave.stop();
    for (int id = 0; id < meters; ++id)
        simulator.setMeterLevel(id, -90);
    runEventLoop(5000);
    const RestPeriod still = atRest();
    wave.start();

    // Fader drag to frame: a move of the cap of input 1, timed to the swap
    // of the first frame synchronised after the parameter took the new value.
    QVector<double> latencies;
    QQuickItem* strip = findItem(window->contentItem(), QStringLiteral("strip_1"));
    QQuickItem* fader = strip ? findItem(strip, QStringLiteral("fader")) : nullptr;
    QQuickItem* cap = fader ? findItem(fader, QStringLiteral("faderCap")) : nullptr;
    Parameter* level = mixer->channelModel()->input(0)->faderParameter();
    if (cap && level) {
        QPoint p = cap->mapToScene(QPointF(cap->width() / 2, cap->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p);
        // The frame that shows a move is the first one synchronised after
        // it (a frame being drawn as the move came shows the old cap).
        // Stages: 0 nothing pending, 1 moved, 2 synchronised; written on the
        // GUI thread before a move and on the render thread, which emits
        // afterSynchronizing and frameSwapped.
        std::atomic<qint64> sent { 0 };
        std::atomic<int> stage { 0 };
        QEventLoop untilShown;
        QMetaObject::Connection synced = QObject::connect(window, &QQuickWindow::afterSynchronizing, [&] {
            int moved = 1;
            stage.compare_exchange_strong(moved, 2);
        });
        QMetaObject::Connection swapped = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
            int shown = 2;
            if (stage.compare_exchange_strong(shown, 0)) {
                latencies << (clock.nsecsElapsed() - sent) / 1e6;
                QMetaObject::invokeMethod(&untilShown, &QEventLoop::quit, Qt::QueuedConnection);
            }
        });
        for (int i = 0; i < 40; ++i) {
            p += QPoint(0, (i / 10) % 2 ? 6 : -6);
            const QVariant before = level->getValue();
            sent = clock.nsecsElapsed();
            stage = 1;
            QTest::mouseMove(window, p);
            if (level->getValue() != before)
                runEventLoop(untilShown, 1000);
            stage = 0;
            runEventLoop(30);
        }
        QObject::disconnect(synced);
        QObject::disconnect(swapped);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p);
    }

    // The yardstick, in the same run, the mixer's window hidden meanwhile.
    window->hide();
    Period bareContinuous;
    {
        QQuickView bare;
        bare.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(bare.engine());
        component.setData(QByteArray(kBareScene), QUrl(QStringLiteral("qrc:/bench/bare.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create(bare.rootContext()));
        if (!root) {
            std::fprintf(stderr, "the bare scene did not load: %s\n", qPrintable(component.errorString()));
            return 1;
        }
        bare.setContent(QUrl(), &component, root);
        root->setProperty("bars", meterBars);
        bare.resize(windowWidth, windowHeight);
        bare.show();
        if (!QTest::qWaitForWindowExposed(&bare)) {
            std::fprintf(stderr, "the bare scene did not show\n");
            return 1;
        }
        // Every bar moves every frame.
        QObject::connect(&bare, &QQuickWindow::frameSwapped, root,
                         [root] { root->setProperty("phase", root->property("phase").toDouble() + 0.05); },
                         Qt::QueuedConnection);
        FrameCounter bareCounter(&bare);
        runEventLoop(1000);
        bareContinuous = bareCounter.continuous(&bare, seconds);
        bare.hide();
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the window did not show again\n");
        return 1;
    }

    const bool software = window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("mixer view, model 12, %s renderer, window %d x %d, %d strips on screen, %d meter bars drawn, %d meters "
                "moving every %d ms\n",
                software ? "software" : "OpenGL", window->width(), window->height(), strips, meterBars, meters,
                config.meterIntervalMs);
    if (software)
        std::printf("  (the software renderer draws on the GUI thread: its render CPU below is that thread's time "
                    "from synchronising to swapping, and is also counted in the GUI thread's)\n");
    std::printf("as it runs:         %.1f frames/s, GUI thread %.1f %%, render thread %.1f %%, rasteriser %.1f %% of one "
                "core (%.1f s)\n",
                natural.framesPerSecond(), 100 * natural.guiCpu / natural.seconds, natural.renderPercent(),
                natural.rasteriserPercent(), natural.seconds);
    std::printf("  goal: render thread and rasteriser together at most 50 %% of one core: %.1f %%, %s\n",
                natural.renderPercent() + natural.rasteriserPercent(),
                natural.renderPercent() + natural.rasteriserPercent() <= 50 ? "met" : "missed");
    const auto printRest = [](const char* label, const RestPeriod& rest) {
        const Period& p = rest.period;
        std::printf("%s %d frames (%.1f/s), %d wake-ups by timer (%.1f/s), GUI thread %.1f %%, render thread %.1f %%, "
                    "rasteriser %.1f %% (%.1f s)%s%s\n",
                    label, p.frames, p.framesPerSecond(), rest.wakeUps, p.seconds > 0 ? rest.wakeUps / p.seconds : 0.0,
                    100 * p.guiCpu / p.seconds, p.renderPercent(), p.rasteriserPercent(), p.seconds,
                    rest.timers.isEmpty() ? "" : "\n  timers: ", qPrintable(rest.timers));
    };
    printRest("meters held:       ", still);
    std::printf("redraw every frame: %.1f frames/s (%.2f ms a frame), GUI thread %.1f %%, render thread %.1f %%, "
                "rasteriser %.1f %% (%.1f s)\n",
                continuous.framesPerSecond(), continuous.frameMs(), 100 * continuous.guiCpu / continuous.seconds,
                continuous.renderPercent(), continuous.rasteriserPercent(), continuous.seconds);
    std::printf("bare scene, %d bars: %.1f frames/s (%.2f ms a frame), render thread %.1f %%, rasteriser %.1f %%\n",
                meterBars, bareContinuous.framesPerSecond(), bareContinuous.frameMs(), bareContinuous.renderPercent(),
                bareContinuous.rasteriserPercent());
    // CPU per frame of the two drawing threads, and what the bare scene's
    // would cost at the mixer view's own frame rate: the floor of a window
    // redrawn whole at that rate.
    const auto drawCpuMs = [](const Period& p) { return p.frames > 0 ? 1000 * (p.renderCpu + p.rasteriserCpu) / p.frames : -1; };
    std::printf("  render thread and rasteriser CPU a frame: mixer view %.1f ms, bare scene %.1f ms (%.2fx); the bare "
                "scene at the mixer view's %.1f frames/s: %.1f %% of one core\n",
                drawCpuMs(continuous), drawCpuMs(bareContinuous), drawCpuMs(continuous) / drawCpuMs(bareContinuous),
                natural.framesPerSecond(), drawCpuMs(bareContinuous) * natural.framesPerSecond() / 10);
    const double frameRatio = continuous.frameMs() / bareContinuous.frameMs();
    std::printf("  goal: the mixer view's frame at most 1.5x the bare scene's: %.2fx, %s\n", frameRatio,
                frameRatio <= 1.5 ? "met" : "missed");
    std::printf("fader drag to frame: median %.1f ms, 95th percentile %.1f ms, max %.1f ms (%d moves)\n",
                percentile(latencies, 0.5), percentile(latencies, 0.95), percentile(latencies, 1.0), int(latencies.size()));
    std::fflush(stdout);

    mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
    // Shut down once the released connection is closed, as the GUI tests do.
    simulator.waitForNoClient(30000);
    // The offline mixer: no meter reports at all.
    wave.stop();
    runEventLoop(5000);
    const RestPeriod offlineRest = atRest();
    printRest("no meter reports:  ", offlineRest);
    std::printf("  goal at rest: no frame and no wake-up by timer: %s\n",
                still.period.frames + still.wakeUps + offlineRest.period.frames + offlineRest.wakeUps == 0 ? "met" : "missed");
    std::fflush(stdout);
    application.shutdown();
    return 0;
}
