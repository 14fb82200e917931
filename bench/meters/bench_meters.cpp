// The meters' cost on the GUI thread, in three runs of the same length:
//   1. the 342 meters of a 32-channel mixer fed at the mixer's rate, each
//      with a presenter, the manager's 30 ms timer moving them;
//   2. the same feed without presenters (what the feed itself costs);
//   3. no meter shown: the manager's timer alone, with no presenter;
// then the cost of one ballistics tick over 342 presenters, measured
// directly. CPU time is the GUI thread's own (CLOCK_THREAD_CPUTIME_ID).
//
//   bench_meters [--seconds N] [--rate-ms M]   (default 20 s, 50 ms)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "MeterParameter.h"
#include "MeterPresenter.h"
#include "MeterPresenterManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "TestHome.h"

namespace {

// Reads the calling thread's own CPU clock, so work on other threads does not show. A single
// reading means little; callers subtract two taken on the same thread.
double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// A reading per meter per report: slow programme-like swings with a fast
// flutter, sometimes up to the clip threshold.
float levelFor(int meter, int report)
{
    // Neighbouring meters are 0.37 rad apart and each report advances 0.09 rad, so one slow swing
    // takes about 70 reports, or 3.5 s at 50 ms. The result stays within -59 to -1; meter 0 at
    // report 0 gives -30.
    const double phase = 0.37 * meter + 0.09 * report;
    return float(-30.0 + 26.0 * std::sin(phase) + 3.0 * std::sin(7.1 * phase));
}

struct Counts
{
    long long value = 0;
    long long peak = 0;
    long long clip = 0;
};

struct RunResult
{
    // Normalised by the measured wall time, so runs of slightly different length compare directly.
    double cpuMsPerSecond;
    double wallSeconds;
    int reports;
    int ticks;
    // Totals over the whole run and all presenters; main() divides them by wallSeconds.
    Counts notifications;
};

// Builds a fresh manager per run, while the mixer is shared and keeps its last meter values.
// Blocks in the event loop until the quit timer fires, so a QCoreApplication must exist.
RunResult run(OrvDevice *mixer, bool withPresenters, bool feed, int seconds, int rateMs, bool managerTimer = true)
{
    MeterPresenterManager manager;
    if (!managerTimer)
        manager.timer()->stop();
    const QList<MeterParameter *> meters = mixer->parameterModel()->meterParameterList();
    Counts counts;
    if (withPresenters) {
        for (MeterParameter *meter : meters) {
            MeterPresenter *p = manager.presenterForParameter(meter);
            QObject::connect(p, &MeterPresenter::valueChanged, [&counts] { ++counts.value; });
            QObject::connect(p, &MeterPresenter::peakValueChanged, [&counts] { ++counts.peak; });
            QObject::connect(p, &MeterPresenter::meterClippingChanged, [&counts] { ++counts.clip; });
        }
    }
    int ticks = 0;
    // Counts timeouts, not meter movements, so idle ticks are included.
    QObject::connect(manager.timer(), &QTimer::timeout, [&ticks] { ++ticks; });

    int reports = 0;
    QTimer feeder;
    // Qt's default coarse timer may drift by 5 % of the interval, which would alter the feed rate.
    feeder.setTimerType(Qt::PreciseTimer);
    feeder.setInterval(rateMs);
    // The list position doubles as the meter id. The report number rises after the loop, so all
    // meters in one pass share it.
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        for (int id = 0; id < meters.size(); ++id)
            mixer->update_meter(id, QVariant(levelFor(id, reports)));
        ++reports;
    });
    if (feed)
        feeder.start();

    QElapsedTimer wall;
    wall.start();
    // Taken after the presenters are built and connected, which keeps set-up cost out of the
    // result.
    const double cpuStart = threadCpuMs();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double cpu = threadCpuMs() - cpuStart;
    const double wallSeconds = wall.elapsed() / 1000.0;
    feeder.stop();
    // For example, 400 ms of CPU over 20 s gives 20 ms per second.
    return { cpu / wallSeconds, wallSeconds, reports, ticks, counts };
}

// Calls update() directly and averages its duration in microseconds; with the timer stopped and no
// event loop entered here, no other tick interferes.
double tickMicroseconds(OrvDevice *mixer)
{
    MeterPresenterManager manager;
    manager.timer()->stop();
    qint64 now = 0;
    // The manager reads this simulated time, so 3000 rounds cover 90 s without waiting.
    manager.setClock([&now] { return now; });
    const QList<MeterParameter *> meters = mixer->parameterModel()->meterParameterList();
    for (MeterParameter *meter : meters)
        manager.presenterForParameter(meter);
    const int rounds = 3000;
    QElapsedTimer timer;
    double total = 0;
    for (int r = 0; r < rounds; ++r) {
        // New levels are set before the stopwatch starts, so their cost is left out.
        for (int id = 0; id < meters.size(); ++id)
            meters.at(id)->setValue(levelFor(id, r), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Advances before the update, so each tick sees 30 ms elapsed.
        now += 30;
        timer.start();
        manager.update();
        total += double(timer.nsecsElapsed()) / 1000.0;
    }
    return total / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    int seconds = 20;
    int rateMs = 50;
    const QStringList args = app.arguments();
    // Stops one short of the end so that i + 1 is valid; a trailing option without a value is
    // ignored. Text that is not a number converts to 0 and is raised to 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--seconds"))
            seconds = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--rate-ms"))
            rateMs = qMax(1, args.at(i + 1).toInt());
    }

    std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->defaultDevice());
    const int meterCount = mixer->parameterModel()->meterParameterList().size();
    std::printf("meters: %d, fed every %d ms, %d s per run\n", meterCount, rateMs, seconds);

    const RunResult fed = run(mixer.get(), true, true, seconds, rateMs);
    std::printf("1. %d presenters fed:   %.2f ms CPU per s (%.1f %% of one core); %d reports, %d ticks;"
                " per second %.0f level, %.0f peak, %.1f clip notifications\n",
                meterCount, fed.cpuMsPerSecond, fed.cpuMsPerSecond / 10.0, fed.reports, fed.ticks,
                fed.notifications.value / fed.wallSeconds, fed.notifications.peak / fed.wallSeconds,
                fed.notifications.clip / fed.wallSeconds);

    // The manager's timer runs here too, so subtracting this from the first run leaves the
    // presenters' share.
    const RunResult feedOnly = run(mixer.get(), false, true, seconds, rateMs);
    std::printf("2. feed, no presenters: %.2f ms CPU per s; presenters add %.2f ms per s\n",
                feedOnly.cpuMsPerSecond, fed.cpuMsPerSecond - feedOnly.cpuMsPerSecond);

    const RunResult idle = run(mixer.get(), false, false, seconds, rateMs);
    // Differs from the idle run in the stopped timer alone, so the difference is the timer's cost.
    const RunResult quiet = run(mixer.get(), false, false, seconds, rateMs, false);
    std::printf("3. no view shown:       %.3f ms CPU per s with the manager's timer (%d ticks), %.3f ms without;"
                " the timer costs %.3f ms per s\n",
                idle.cpuMsPerSecond, idle.ticks, quiet.cpuMsPerSecond, idle.cpuMsPerSecond - quiet.cpuMsPerSecond);

    std::printf("4. one tick over %d presenters: %.1f us\n", meterCount, tickMicroseconds(mixer.get()));
    return 0;
}
