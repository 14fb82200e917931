// Time from the TCP connect to a synchronised mixer object for a model-12
// mixer (the simulated mixer on loopback, sending its full state dump), with
// the number of connection ticks it took. Two series: the tick as fast as
// the event loop allows (the time is the program's and the simulator's own
// work; idle ticks are counted too), and the program's own 25 ms tick (the
// wall time a user waits, and the ticks the sequence needs).
//
// The link counts its time-outs in ticks (a reply waits 200 ticks, 5 s at the
// program's tick; silence is ended after as many). At a 0 ms tick those lapse
// within a fraction of a millisecond, so a simulator thread that answers a
// little late has the connection restarted, and the new connection runs the
// whole sequence and state dump again. Such a run measured a time-out, not a
// connect: it is run again, and how many were is reported.

#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ConnectMachine.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Show.h"
#include "SimulatedMixer.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Run {
    qint64 ns = -1;
    int ticks = 0;
    int parameters = 0;
    int restarts = 0;  // connections closed (and reopened) during the run
};

Run connectOnce(int tickMs)
{
    SimulatedMixer::Config config;
    config.model = 12;
    config.showCrc = 0x5EED0001u;
    SimulatedMixer mixer(config);
    Run run;
    if (!mixer.start())
        return run;

    BonjourRecord record(QStringLiteral("Hollins\u2022Bench"), QHostAddress(QHostAddress::LocalHost), mixer.port());
    std::unique_ptr<CarilloDevice> device(new CarilloDevice(&record));
    device->link().setTickSource(nullptr);
    std::unique_ptr<OrvDevice> orv(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    orv->setParent(nullptr);
    auto* show = new Show(orv.get());
    show->setCrc(config.showCrc);
    orv->setCurrentShow(show);
    orv->setPreviousModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
    device->setDevice(orv.get());
    QObject::connect(&device->events(), &ConnectionEvents::update_parameters, orv.get(), &Device::update_parameters);
    bool loaded = false;
    QObject::connect(&device->events(), &ConnectionEvents::load_current_show, device.get(), [&] { loaded = true; });
    QObject::connect(&device->events(), &ConnectionEvents::update_parameters, device.get(),
                     [&](const ParameterBatch& batch) { run.parameters += batch.words.size(); });
    QObject::connect(&device->events(), &ConnectionEvents::device_online, device.get(), [&](bool online) {
        if (!online)
            ++run.restarts;
    });

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, device.get(), [&] {
        ++run.ticks;
        device->link().tick();
    });

    QElapsedTimer clock;
    clock.start();
    device->lifecycle().connectToDevice();
    ticker.start(tickMs);
    QDeadlineTimer deadline(30000);
    while (!(loaded && device->isReady() && !device->machines().connectMachine->isRunning()
             && !device->session().changesLocked())) {
        if (deadline.hasExpired())
            return Run();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    run.ns = clock.nsecsElapsed();
    ticker.stop();
    device.reset();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const int runs = 7;
    const int maxRestarted = 10 * runs;
    connectOnce(0);  // warm-up: tables, sockets, first allocations
    for (int tickMs : { 0, 25 }) {
        QList<Run> results;
        int restarted = 0;
        while (results.size() < runs) {
            const Run r = connectOnce(tickMs);
            if (r.ns < 0) {
                std::fprintf(stderr, "run %d did not synchronise\n", int(results.size()));
                return 1;
            }
            if (r.restarts > 0) {
                if (++restarted > maxRestarted) {
                    std::fprintf(stderr, "%d runs at a %d ms tick had their connection restarted\n", restarted,
                                 tickMs);
                    return 1;
                }
                continue;
            }
            results << r;
        }
        std::sort(results.begin(), results.end(), [](const Run& a, const Run& b) { return a.ns < b.ns; });
        const Run& median = results.at(runs / 2);
        std::printf("connect to synchronised, model 12, full state dump, tick every %d ms (%d runs)\n", tickMs, runs);
        std::printf("  median %.2f ms, best %.2f ms, worst %.2f ms; ticks (median run) %d; parameter reports %d\n",
                    median.ns / 1e6, results.first().ns / 1e6, results.last().ns / 1e6, median.ticks,
                    median.parameters);
        std::printf("  runs restarted by a lapsed time-out and run again: %d\n", restarted);
    }
    return 0;
}
