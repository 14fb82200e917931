// A model-12 mixer (the simulated mixer on loopback, added by address) streams
// every subscribed meter at its 100 ms rate for 20 s while the program's own
// managers run it: the connection on the communications thread, the mixer
// object on this (GUI) thread. Prints the CPU time each thread spends per
// second of streaming, and the meter readings applied per second.

#include "ManagersWithoutBrowsing.h"
#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "SimulatedMixer.h"
#include "TestHome.h"
#include "../BenchProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <pthread.h>
#include <time.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int streamSeconds = 20;

double cpuSeconds(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;

    SimulatedMixer::Config config;
    config.port = 50001;
    config.model = 12;
    config.meterIntervalMs = 100;
    config.maxLifetimeMs = (streamSeconds + 60) * 1000;
    SimulatedMixer simulator(config);
    if (!simulator.start()) {
        std::fprintf(stderr, "port 50001 on 127.0.0.1 is taken\n");
        return 1;
    }
    // Levels move like a live mix: every meter changes between two sends.
    // Driven from a thread of its own, so none of it counts against ours.
    QThread levels;
    levels.start();
    QTimer mover;
    mover.setInterval(config.meterIntervalMs / 2);
    mover.moveToThread(&levels);
    int step = 0;
    QObject::connect(&mover, &QTimer::timeout, [&simulator, &step] {
        ++step;
        for (int m = 0; m < simulator.meterCount(); ++m)
            simulator.setMeterLevel(m, -60.0f + float((m * 7 + step) % 60));
    });
    QMetaObject::invokeMethod(&mover, [&mover] { mover.start(); });

    MixerManager* mixers = MixerManager::singleton();
    ConnectivityManager* connectivity = startManagersWithoutBrowsing(mixers);
    if (!connectivity)
        return 1;
    mixers->addConnectedMixerFromIPAddress(QStringLiteral("127.0.0.1"), TolvanEnums::CORVANE_model(12));
    auto* mixer = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
    if (!mixer)
        return 1;

    // Readings applied to the mixer object's meters.
    qint64 readings = 0;
    for (MeterParameter* meter : mixer->parameterModel()->meterParameterList())
        QObject::connect(meter, &Parameter::valueChanged, [&readings] { ++readings; });

    QElapsedTimer wait;
    wait.start();
    while (!(mixer->isOnline() && !mixer->isSyncing() && readings > 0) && wait.elapsed() < 30000)
        runEventLoop(20);
    if (readings == 0) {
        std::fprintf(stderr, "no meter reading arrived\n");
        return 1;
    }
    runEventLoop(1000);

    pthread_t comms {};
    QMetaObject::invokeMethod(connectivity, [&comms] { comms = pthread_self(); }, Qt::BlockingQueuedConnection);
    clockid_t commsClock {};
    pthread_getcpuclockid(comms, &commsClock);

    const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double comms0 = cpuSeconds(commsClock);
    const qint64 readings0 = readings;
    QElapsedTimer wall;
    wall.start();
    runEventLoop(streamSeconds * 1000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double gui = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0;
    const double commsCpu = cpuSeconds(commsClock) - comms0;

    std::printf("meters subscribed: %d, streamed for %.1f s\n", simulator.meterCount(), seconds);
    std::printf("meter readings applied: %.0f per second\n", double(readings - readings0) / seconds);
    std::printf("GUI thread CPU: %.1f ms per second\n", 1000.0 * gui / seconds);
    std::printf("communications thread CPU: %.1f ms per second\n", 1000.0 * commsCpu / seconds);

    QMetaObject::invokeMethod(&mover, [&mover] { mover.stop(); }, Qt::BlockingQueuedConnection);
    levels.quit();
    levels.wait();
    mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
    runEventLoop(500);
    QMetaObject::invokeMethod(connectivity, [connectivity] { connectivity->shutDown(); }, Qt::BlockingQueuedConnection);
    ConnectivityManager::free_instance();
    return 0;
}
