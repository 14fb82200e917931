// Start-up to the first frame of the window: the program against a minimal
// Qt Quick application with the same QML modules and an empty window. Each
// is started as its own process, alternately, several times; the time runs
// from just before the process is started to its first swapped frame, and
// the resident memory is read at that frame. Run under a display (Xvfb):
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/startup/bench_startup [runs]

#include "FirstFrameProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

struct Sample {
    double ms = -1;
    qint64 rssKiB = -1;
};

Sample runOnce(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const qint64 t0 = FirstFrameProbe::monotonicNs();
    environment.insert(QStringLiteral("TESSARA_BENCH_T0_NS"), QString::number(t0));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, QStringList());
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Sample sample;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("FIRST_FRAME_NS "))
            continue;
        const QList<QByteArray> words = line.split(' ');
        sample.ms = words.value(1).toLongLong() / 1e6;
        sample.rssKiB = words.value(3).toLongLong();
    }
    return sample;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    if (n == 0)
        return -1;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString tessara = dir.filePath(QStringLiteral("bench_startup_tessara"));
    const QString minimal = dir.filePath(QStringLiteral("bench_startup_minimal"));

    // One unmeasured run each, so both find the libraries in the page cache.
    runOnce(tessara);
    runOnce(minimal);

    QVector<double> tessaraMs, minimalMs, tessaraRss, minimalRss;
    for (int i = 0; i < runs; ++i) {
        const Sample a = runOnce(tessara);
        const Sample b = runOnce(minimal);
        if (a.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d: no first frame (is a display available?)\n", i + 1);
            return 1;
        }
        tessaraMs << a.ms;
        minimalMs << b.ms;
        tessaraRss << double(a.rssKiB);
        minimalRss << double(b.rssKiB);
    }

    const double t = median(tessaraMs);
    const double m = median(minimalMs);
    std::printf("Start-up to the first frame, median of %d runs each\n", runs);
    std::printf("  Tessara:         %8.1f ms   RSS %8.1f MiB\n", t, median(tessaraRss) / 1024.0);
    std::printf("  minimal Qt Quick:%8.1f ms   RSS %8.1f MiB\n", m, median(minimalRss) / 1024.0);
    std::printf("  ratio (Tessara / minimal): time %.2f, memory %.2f\n", t / m, median(tessaraRss) / median(minimalRss));
    return 0;
}
