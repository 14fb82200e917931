// The EQ curve while one band is dragged without pause for 10 s: frames per
// second and the process's CPU load (GUI and render threads together).
//
//   xvfb-run -a ./bench_eqcurve            OpenGL (Mesa under Xvfb)
//   xvfb-run -a ./bench_eqcurve software   Qt Quick's software renderer
//   ... [seconds]                          another duration
//
// Every frame moves band 2 one step along a sweep (frequency and gain, as a
// handle drag writes them), so every frame recomputes the whole curve.

#include "Channel.h"
#include "EqualizerWidget.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "Parameter.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    bool software = false;
    double seconds = 10.0;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "software") == 0)
            software = true;
        else if (std::atof(argv[i]) > 0)
            seconds = std::atof(argv[i]);
    }
    if (software)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    TestHome home;

    std::unique_ptr<OrvDevice> mixer(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(12), QStringLiteral("Bench")));
    Channel* channel = mixer->channelModel()->mainout();
    for (Parameter* p : { channel->eqEnableParameter(), channel->hpfEnableParameter(), channel->lpfEnableParameter() }) {
        if (p)
            p->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }

    QQuickWindow window;
    window.resize(1000, 420);
    window.setColor(Qt::black);
    auto* curve = new EqualizerWidget(window.contentItem());
    curve->setSize(QSizeF(1000, 420));
    curve->setLineWidth(4);
    curve->setChannel(channel);
    window.show();

    Parameter* frequency = channel->eqFrequencyParameters().at(1);
    Parameter* gain = channel->eqGainParameters().at(1);
    int frames = 0;
    int step = 0;
    QElapsedTimer clock;
    double cpuStart = 0;
    bool started = false;

    // One drag step per swapped frame; the first second warms up.
    auto drag = [&] {
        const double t = step++ / 240.0;
        frequency->setValueFromQml(float(std::pow(10.0, 1.5 + 2.5 * (0.5 + 0.5 * std::sin(t * 2 * M_PI)))));
        gain->setValueFromQml(float(12.0 * std::sin(t * 3 * M_PI)));
    };
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (started)
            ++frames;
        drag();
    }, Qt::QueuedConnection);
    QTimer::singleShot(1000, [&] {
        started = true;
        frames = 0;
        clock.start();
        cpuStart = cpuSeconds();
    });
    QTimer::singleShot(int(1000 + seconds * 1000), [&] {
        const double wall = clock.elapsed() / 1000.0;
        const double cpu = cpuSeconds() - cpuStart;
        std::printf("backend: %s (%s)\n", software ? "software" : "OpenGL",
                    software ? "Qt Quick software renderer" : "Mesa");
        std::printf("dragged for %.1f s: %d frames, %.1f frames/s, CPU %.0f %% of one core\n", wall, frames,
                    frames / wall, 100.0 * cpu / wall);
        app.quit();
    });
    drag();
    return app.exec();
}
