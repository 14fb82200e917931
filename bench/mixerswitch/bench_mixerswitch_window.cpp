// The window's longest stall when the user switches it to another mixer:
// the program's own start-up in a 1920 x 1080 window, two simulated model-12
// mixers found on the network, every value and label of each other than the
// model's default (and other than the other mixer's), and the offline demo
// mixer. Each round clicks, in the devices list:
// - offline to connected: mixer A, from the offline mixer;
// - connected to connected: mixer B, from A;
// - connected to offline: the offline Hollins, from B (it takes over B's
//   values).
// Before each click the bench's own set-up (opening the devices list, the
// mixer settling) is finished and the event loop has idled for a second. A
// 1 ms timer on the GUI thread notes each turn of the event loop; a stall is
// the time between two turns, counted from the click (a gap begun before the
// click counts from the click). For each kind of switch it prints the longest
// stall
// - to the new mixer on screen: from the click to the first frame after the
//   mixer view's strips show the new mixer's channels (goal under 100 ms);
// - of the whole switch: from the click to a second after the new mixer is
//   settled (a connected mixer synchronised, its state dump applied).
// It also prints the GUI thread's CPU time in the click's own turn (the
// switch itself, without waiting for the processor), which a busy machine
// does not inflate. A warm-up round is not counted.
//
// Run under a display (Xvfb with Mesa's llvmpipe; the program picks its
// renderer, QT_QUICK_BACKEND=opengl or software forces one):
//
//     LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/mixerswitch/bench_mixerswitch_window [rounds]
//
// Not a test: it asserts nothing and is never run by the test command.

#include "BonjourRecord.h"
#include "ChannelLayout.h"
#include "ConnectivityManager.h"
#include "GuiDriver.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "Parameter.h"
#include "RootPresenter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "../OtherValues.h"
#include "../GuiThreadStall.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every global and snapshot value and label of a model 12 other than its
// default; share tells the two mixers apart, prefix their labels.
void setNonDefaults(SimulatedMixer& simulator, int share, const QString& prefix)
{
    std::unique_ptr<OrvDevice> scratch(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Values")));
    scratch->setParent(nullptr);
    OrvDeviceParameterModel* m = scratch->parameterModel();
    const QList<Parameter*> globals = m->globalParameterList();
    for (int pid = 0; pid < globals.size(); ++pid)
        simulator.setParameter(ORV_TARGET_GLOBAL, pid, otherThanDefault(globals[pid], share));
    const QList<Parameter*> snapshot = m->snapshotParameterList();
    for (int pid = 0; pid < snapshot.size(); ++pid)
        simulator.setParameter(ORV_TARGET_SNAPSHOT, pid, otherThanDefault(snapshot[pid], share));
    for (int pid = 0; pid < m->globalStringParameterList().size(); ++pid)
        simulator.setString(ORV_TARGET_GLOBAL, pid, QStringLiteral("%1 G%2").arg(prefix).arg(pid + 1));
    for (int pid = 0; pid < m->snapshotStringParameterList().size(); ++pid)
        simulator.setString(ORV_TARGET_SNAPSHOT, pid, QStringLiteral("%1 %2").arg(prefix).arg(pid + 1));
}

struct Figures {
    QVector<double> onScreen;
    QVector<double> whole;
    QVector<double> clickCpu;
};

// The GUI thread's CPU time so far, in ms: what the click's own turn costs
// however busy the machine is.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

class Bench
{
public:
    explicit Bench(QQmlApplicationEngine* engine)
        : gui(engine)
    {
    }

    bool setUp()
    {
        auto* offline = current();
        if (!offline)
            return fail("no offline mixer");
        const char* names[2] = { "A", "B" };
        for (int i = 0; i < 2; ++i) {
            SimulatedMixer::Config config;
            config.model = 12;
            config.showCrc = offline->currentShowSummary().crc;
            config.userName = QStringLiteral("Bench %1").arg(names[i]);
            config.mac = QStringLiteral("02:00:00:5E:20:0%1").arg(i + 1);
            config.meterIntervalMs = 100;
            config.maxLifetimeMs = 24 * 3600 * 1000;
            sims[i] = std::make_unique<SimulatedMixer>(config);
            setNonDefaults(*sims[i], i + 1, QString::fromLatin1(names[i]));
            if (!sims[i]->start())
                return fail("the simulated mixer could not listen");
            records[i] = BonjourRecord(QStringLiteral("Hollins\u2022") + config.userName,
                                       QHostAddress(QHostAddress::LocalHost), sims[i]->port());
            MixerManager::singleton()->addDetectedMixerFromRecord(records[i]);
            mixers[i] = qobject_cast<OrvDevice*>(MixerManager::singleton()->getDetectedDevices().value(i));
            if (!mixers[i])
                return fail("the mixer was not found");
        }
        return true;
    }

    // Offline to A, A to B, B to offline; each switch's figures go to its
    // kind unless figures is null.
    bool round(Figures* figures)
    {
        return pick(QStringLiteral("detectedCell_Bench A"), mixers[0], figures ? &figures[0] : nullptr)
               && pick(QStringLiteral("detectedCell_Bench B"), mixers[1], figures ? &figures[1] : nullptr)
               && pick(QStringLiteral("offlineCell_Hollins"), nullptr, figures ? &figures[2] : nullptr);
    }

private:
    static OrvDevice* current() { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }
    static ConnectivityManager* cm()
    {
        return qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    }
    static bool fail(const char* what)
    {
        std::fprintf(stderr, "%s\n", what);
        return false;
    }

    // The mixer view shows the current mixer's channels: its first strip
    // is the first of the current mixer's layout.
    bool showsCurrent() const
    {
        OrvDevice* now = current();
        QQuickItem* view = gui.find(QStringLiteral("mixerView"), nullptr, false);
        if (!now || !view || view->property("device").value<QObject*>() != now)
            return false;
        const QList<Channel*> layout = now->presenter()->getChannelLayout()->getCurrentLayout();
        QQuickItem* row = gui.find(QStringLiteral("stripRow"), view, false);
        QQuickItem* first = nullptr;
        if (row) {
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (first)
                    return;
                if (item->objectName().startsWith(QLatin1String("strip_")) && item->x() == 0
                    && item->parentItem() && item->parentItem()->x() == 0 && item->isVisible())
                    first = item;
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(row);
        }
        return first && !layout.isEmpty() && first->property("channel").value<QObject*>() == layout.first();
    }

    // target null: the offline mixer.
    bool pick(const QString& cell, OrvDevice* target, Figures* figures)
    {
        // Set-up: the devices list open, its cell at rest, the mixer in use
        // settled, then a second of idle event loop.
        if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_DEVICES
            && !gui.click(QStringLiteral("devicesButton")))
            return fail("no devices button");
        if (!gui.waitSlideoverOpen(QStringLiteral("devices")))
            return fail("the devices list did not open");
        // Browsing again, the list hears of both mixers, as DNS-SD would
        // tell it (closed, it stopped browsing and dropped them).
        for (const BonjourRecord& record : records)
            MixerManager::singleton()->addDetectedMixerFromRecord(record);
        QQuickItem* item = gui.waitFor(cell);
        if (!item || !GuiDriver::waitAtRest(item)) {
            QStringList cells;
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
                if (i->objectName().contains(QLatin1String("Cell_")))
                    cells << i->objectName() + (i->isVisible() ? QString() : QStringLiteral(" (hidden)"));
                for (QQuickItem* child : i->childItems())
                    walk(child);
            };
            walk(gui.window()->contentItem());
            return fail(qPrintable(QStringLiteral("no %1 among %2").arg(cell, cells.join(QStringLiteral(", ")))));
        }
        runEventLoop(1000);

        QQuickWindow* window = gui.window();
        OrvDevice* before = current();
        bool shown = false;
        qint64 shownFrame = -1;
        const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
            if (shown && shownFrame < 0)
                shownFrame = probe.now();
        });
        const QPoint at = gui.centreOf(item);
        probe.clear();
        const qint64 click = probe.now();
        const double cpuBefore = threadCpuMs();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        const double clickCpu = threadCpuMs() - cpuBefore;
        const bool arrived = QTest::qWaitFor(
            [&] {
                if (!shown && current() != before && showsCurrent()) {
                    shown = true;
                    window->update();
                }
                return shownFrame >= 0;
            },
            60000);
        QObject::disconnect(frames);
        if (!arrived)
            return fail(qPrintable(QStringLiteral("the window did not show the mixer of %1").arg(cell)));
        OrvDevice* now = current();
        if ((target && now != target) || (!target && !now->isDummy()))
            return fail("another mixer was picked");
        if (target
            && !QTest::qWaitFor([&] { return target->isSynchronised() && mixerConnectionSettled(cm(), target, 2000); },
                                120000))
            return fail("the mixer did not settle");
        runEventLoop(1000);
        if (figures) {
            figures->onScreen << probe.longestFrom(click, shownFrame);
            figures->whole << probe.longestFrom(click, -1);
            figures->clickCpu << clickCpu;
        }
        return true;
    }

    GuiDriver gui;
    GuiThreadStall::Probe probe;
    std::unique_ptr<SimulatedMixer> sims[2];
    BonjourRecord records[2];
    OrvDevice* mixers[2] = { nullptr, nullptr };
};

QString range(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    QStringList all;
    for (double x : v)
        all << QString::number(x, 'f', 1);
    return QStringLiteral("%1-%2 ms (%3)").arg(v.first(), 0, 'f', 1).arg(v.last(), 0, 'f', 1).arg(all.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char* argv[])
{
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    application.start();
    const QList<QObject*> roots = application.engine()->rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    window->resize(1920, 1080);
    GuiDriver gui(application.engine());
    if (!gui.waitMainWindowUp()) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    runEventLoop(2000);

    Bench bench(application.engine());
    if (!bench.setUp() || !bench.round(nullptr))
        return 1;
    Figures figures[3];
    for (int round = 0; round < rounds; ++round) {
        if (!bench.round(figures))
            return 1;
    }
    const char* kinds[3] = { "offline to connected", "connected to connected", "connected to offline" };
    std::printf("mixer model 12, window 1920 x 1080, renderer %s, %d rounds, non-default values\n",
                window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL",
                rounds);
    std::printf("longest GUI-thread stall from the click (min-max, each round):\n");
    for (int kind = 0; kind < 3; ++kind) {
        std::printf("  %-24s to the new mixer on screen: %s (goal: under 100 ms)\n", kinds[kind],
                    qPrintable(range(figures[kind].onScreen)));
        std::printf("  %-24s whole switch:               %s\n", "", qPrintable(range(figures[kind].whole)));
        std::printf("  %-24s CPU of the click's turn:    %s\n", "", qPrintable(range(figures[kind].clickCpu)));
    }
    std::fflush(stdout);
    return 0;
}
