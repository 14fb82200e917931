// A burst of fader moves against the simulated mixer (model 12 on loopback),
// answering on time and 100-400 ms late (a busy Wi-Fi link): input 1's fader
// moved a given number of times over a given time, evenly, each move to a
// value of its own, through the program's send phase on the connection's
// real 25 ms tick. Each run reports
// - last move to mixer: from the last move to the simulated mixer holding
//   its value;
// - SETs: the SETs of the fader the mixer received from the first move on,
//   and how many of them carried the last value.
// The median and range over the runs are printed per answer time; a run
// that does not end within its bound (60 s) is said.
//
//     build/bench/slowmixer/bench_slowmixer [runs, default 3] [moves, default 150] [seconds, default 10]
//
// Not a test: it asserts nothing and is never run by the test command.

#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "SimulatedMixer.h"
#include "WiredConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Run {
    qint64 lastMoveToMixerMs = -1;
    int sets = 0;
    int setsOfLastValue = 0;
};

Run burst(WiredConnection& h, int moves, int spanMs, int step)
{
    Parameter* fader = h.mixer->parameterModel()->inputFader(0);
    const int target = fader->getTarget();
    const int pid = fader->getPid();
    const int from = h.sim.frameCount();
    // Values of their own: 0.1 dB apart, below what the run before left.
    const double top = -10.0 - (step % 5) * 0.05;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < moves; ++i) {
        // The moves evenly over the span, the last at its end.
        const qint64 due = moves > 1 ? qint64(spanMs) * i / (moves - 1) : 0;
        while (clock.elapsed() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(due - clock.elapsed()));
        fader->setValueFromQml(top - 0.1 * i);
    }
    const quint32 last = fader->getBytes();
    QElapsedTimer sinceLast;
    sinceLast.start();
    Run run;
    while (sinceLast.elapsed() < 60000) {
        if (h.sim.parameter(target, pid) == last) {
            run.lastMoveToMixerMs = sinceLast.elapsed();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // Whatever was still on its way arrives before the count.
    while (h.device->link().queuedCount() > 0 || h.device->link().replyTimeoutSeconds() != 0) {
        if (sinceLast.elapsed() > 90000)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const QList<quint32> sent = h.sim.valuesSet(target, pid, from);
    run.sets = sent.size();
    run.setsOfLastValue = int(sent.count(last));
    return run;
}

void report(const char* name, QVector<Run> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.lastMoveToMixerMs < b.lastMoveToMixerMs; });
    QVector<int> sets;
    for (const Run& r : runs)
        sets.append(r.sets);
    std::sort(sets.begin(), sets.end());
    const bool allEnded = std::all_of(runs.cbegin(), runs.cend(), [](const Run& r) { return r.lastMoveToMixerMs >= 0; });
    std::printf("%-28s last move to mixer: median %6lld ms (%lld-%lld)%s; SETs: median %d (%d-%d); the last value sent",
                name, runs.at(runs.size() / 2).lastMoveToMixerMs, runs.first().lastMoveToMixerMs,
                runs.last().lastMoveToMixerMs, allEnded ? "" : " [a run did not end within 60 s]",
                sets.at(sets.size() / 2), sets.first(), sets.last());
    for (const Run& r : runs)
        std::printf(" %dx", r.setsOfLastValue);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    const int moves = argc > 2 ? qMax(1, atoi(argv[2])) : 150;
    const int seconds = argc > 3 ? qMax(1, atoi(argv[3])) : 10;

    WiredConnection h;
    if (!h.start(&WiredConnection::everyParameter)) {
        std::fprintf(stderr, "bench_slowmixer: the simulated mixer did not come online\n");
        return 1;
    }
    // The connection's own tick.
    h.ticker.setInterval(25);
    std::printf("%d moves of input 1's fader over %d s, %d runs each, on the 25 ms tick\n", moves, seconds, runs);

    struct Mode {
        const char* name;
        int delayMs;
        int delayMaxMs;
    };
    const Mode modes[] = { { "answers on time", 0, 0 }, { "answers 100-400 ms late", 100, 400 } };
    int step = 0;
    for (const Mode& mode : modes) {
        QVector<Run> results;
        for (int i = 0; i < runs; ++i) {
            h.sim.setFailure(mode.delayMaxMs > 0
                                 ? SimulatedMixer::FailureRule::lateAnswers(mode.delayMs, mode.delayMaxMs, quint32(1 + i))
                                 : SimulatedMixer::FailureRule());
            results.append(burst(h, moves, seconds * 1000, step++));
            h.sim.clearFailure();
        }
        report(mode.name, results);
    }
    return 0;
}
