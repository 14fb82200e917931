// The channel view's pages under a continuous drag with the analyser on:
//
//   graphic EQ   draw mode, the finger sweeping across all 31 bands and back
//   compressor   the threshold handle dragged up and down the graph
//
// Each runs for 10 s (after a second of warm-up) with the mixer's analyser
// switched on for the channel and its 31 band meters, and the page's level
// meters, fed with new readings every 50 ms. Reported: frames per second,
// the GUI thread's CPU time and the whole process's, as a share of one core.
//
//   xvfb-run -a ./bench_channelview [graphic|compressor] [seconds]
//
// Under Xvfb with Mesa's llvmpipe the render thread's rasterising shows in
// the process figure; the GUI thread's is what the views cost.

#include "AccessLimits.h"
#include "Channel.h"
#include "ChannelPresenter.h"
#include "ChannelServices.h"
#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "MeterPresenterManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "QmlTestSupport.h"
#include "QuickTestDefaults.h"
#include "RtaManager.h"
#include "TestHome.h"
#include "../GuiThreadStall.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Called on the GUI thread.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// What the pages ask of the mixer list: the current mixer.
class Mixers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* currentDevice READ currentDevice CONSTANT)
public:
    explicit Mixers(QObject* device)
        : m_device(device)
    {
    }
    QObject* currentDevice() const { return m_device; }

private:
    QObject* m_device;
};

using GuiThreadStall::findItem;

void sendMouse(QQuickView& view, QEvent::Type type, const QPointF& at)
{
    QMouseEvent event(type, at, at, view.mapToGlobal(at.toPoint()), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

} // namespace

int main(int argc, char** argv)
{
    QString scenario = QStringLiteral("graphic");
    double seconds = 10.0;
    for (int i = 1; i < argc; ++i) {
        if (std::atof(argv[i]) > 0)
            seconds = std::atof(argv[i]);
        else
            scenario = QString::fromLatin1(argv[i]);
    }
    QGuiApplication app(argc, argv);
    TestHome home;

    QQmlEngine engine;
    QuickTestDefaults::publish(&engine, "screenshots");
    QuickTestDefaults::publishOfflineMixers(&engine);
    QmlTestSupport::prepareEngine(&engine);
    auto* mixer = qobject_cast<OrvDevice*>(engine.rootContext()->contextProperty(QStringLiteral("_testMixer12")).value<QObject*>());
    ChannelServices::setCurrentDeviceProvider([mixer] { return mixer; });
    MeterPresenterManager::singleton()->setCurrentDevice(mixer);
    Mixers mixers(mixer);
    QQmlContext* context = engine.rootContext();
    context->setContextProperty(QStringLiteral("_mixers"), &mixers);
    context->setContextProperty(QStringLiteral("_accessLimits"), AccessLimits::singleton());
    context->setContextProperty(QStringLiteral("_globalSettings"), GlobalSettings::singleton());
    context->setContextProperty(QStringLiteral("_meterpresentermanager"), MeterPresenterManager::singleton());
    context->setContextProperty(QStringLiteral("_channelPresenter"), ChannelPresenter::singleton());

    const bool graphic = scenario == QLatin1String("graphic");
    Channel* channel = graphic ? mixer->channelModel()->aux(0) : mixer->channelModel()->input(0);
    mixer->presenter()->setViewIsMixerView(false);
    mixer->presenter()->setSelectedChannel(channel);
    mixer->rtaManager()->setRtaEnabled(true, channel);

    const QByteArray document = "import QtQuick 2.15\nimport testsupport 1.0\nimport channel 1.0\nimport presets 1.0\n"
        "WindowValues {\n"
        "  property real _pointX: 1\n  property real _pointY: 1\n"
        "  property var _sizeClasses: QtObject { property int horizontalSizeClass: 1; property int verticalSizeClass: 1 }\n"
        "  RtaPopover { id: rtaPopover }\n  ModernVintagePopover { id: modernVintagePopover }\n"
        "  PresetsPopover { id: presetPopover }\n"
        "  Loader { anchors.fill: parent; source: \"" + QByteArray(graphic ? "qrc:/qml/channel/GraphicEqualizerView.qml"
                                                                            : "qrc:/qml/channel/DynamicsView.qml")
        + "\"; onLoaded: item.channel = _mixers.currentDevice.presenter.selectedChannel }\n"
        "}\n";
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(&engine);
    component.setData(document, QUrl(QStringLiteral("qrc:/bench/channelview.qml")));
    QObject* object = component.create();
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, object);
    view.resize(1024, 727);
    view.show();

    // The page's controls, once it is laid out.
    QQuickItem* root = view.rootObject();
    QQuickItem* target = nullptr;
    QQuickItem* graph = nullptr;
    std::function<QPointF(double)> pointAt;
    QTimer::singleShot(300, [&] {
        if (graphic) {
            QQuickItem* page = findItem(root, QStringLiteral("graphicEqualizerView"));
            page->setProperty("drawMode", true);
            QCoreApplication::processEvents();
            target = findItem(root, QStringLiteral("geqDrawArea"));
            // Across all 31 bands and back, the height following along.
            pointAt = [&](double t) {
                const double phase = std::fmod(t, 2.0);
                const double across = phase < 1 ? phase : 2 - phase;
                return target->mapToScene(QPointF(2 + across * (target->width() - 4),
                                                  target->height() * (0.5 + 0.35 * std::sin(t * 5))));
            };
        } else {
            graph = findItem(root, QStringLiteral("compressorGraph"));
            target = findItem(root, QStringLiteral("compressorThresholdHandle"));
            // The handle's centre travels from the top of the graph to the
            // foot and back.
            pointAt = [&](double t) {
                const double phase = std::fmod(t, 2.0);
                const double down = phase < 1 ? phase : 2 - phase;
                return graph->mapToScene(QPointF(graph->width() * (1 + channel->compThreshParameter()->getValue().toDouble() / 80),
                                                 2 + down * (graph->height() - 4)));
            };
        }
        sendMouse(view, QEvent::MouseButtonPress, graphic ? pointAt(0)
                                                          : target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
    });

    // The mixer's readings: the analyser's bands and every meter of the
    // channel, every 50 ms.
    int tick = 0;
    QTimer readings;
    readings.setInterval(50);
    QObject::connect(&readings, &QTimer::timeout, [&] {
        ++tick;
        for (int b = 0; b < 31; ++b)
            mixer->parameterModel()->rtaMeterBand(b)->setValue(-40 + 25 * std::sin(b / 3.0 + tick / 7.0),
                                                               ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        for (Parameter* p : channel->compMeterParameters() + channel->gateMeterParameters() + channel->stripMeterParameters()) {
            if (p)
                p->setValue(-30 + 20 * std::sin(tick / 5.0), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        }
    });
    readings.start();

    bool measuring = false;
    // The edits the drag made, to show it took hold.
    int edits = 0;
    const QList<Parameter*> edited = graphic ? channel->geqGainParameters() : QList<Parameter*> { channel->compThreshParameter() };
    for (Parameter* p : edited)
        QObject::connect(p, &Parameter::valueChanged, [&] { if (measuring) ++edits; });

    int frames = 0;
    int steps = 0;
    QElapsedTimer clock;
    double gui0 = 0, process0 = 0;
    // One drag step per frame shown: a second across and a second back.
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (!target)
            return;
        if (measuring)
            ++frames;
        ++steps;
        sendMouse(view, QEvent::MouseMove, pointAt(steps / 60.0));
    }, Qt::QueuedConnection);
    QTimer::singleShot(1300, [&] {
        measuring = true;
        frames = 0;
        clock.start();
        gui0 = threadCpuSeconds();
        process0 = processCpuSeconds();
    });
    QTimer::singleShot(int(1300 + seconds * 1000), [&] {
        const double wall = clock.elapsed() / 1000.0;
        const double gui = threadCpuSeconds() - gui0;
        const double process = processCpuSeconds() - process0;
        sendMouse(view, QEvent::MouseButtonRelease, pointAt(steps / 60.0));
        std::printf("%s, analyser on: %.1f s, %d frames, %.1f frames/s, %d edits; GUI thread %.0f %% of a core, "
                    "process %.0f %%\n",
                    graphic ? "graphic EQ draw mode across 31 bands" : "compressor threshold handle", wall, frames,
                    frames / wall, edits, 100.0 * gui / wall, 100.0 * process / wall);
        app.quit();
    });
    return app.exec();
}

#include "bench_channelview.moc"
