// Start-up to the first frame of the window: the program against a minimal
// Qt Quick application with the same QML modules and an empty window. Each
// is started as its own process, alternately, several times; the time runs
// from just before the process is started to its first swapped frame, both
// as wall time and as the process's CPU time (every thread), and the
// resident memory is read at that frame. Ratios are taken per pair of
// neighbouring runs, then their median. The program's first frame is its
// splash; the first frame that shows its mixer view (the "ready" frame, what
// the user waits for) is reported beside it against the same minimal's first
// frame, with the goals: at most 2.0x the minimal's CPU and +50 MiB resident
// on a restart, 3x on a first start. The shared libraries mapped at each
// frame are counted, and those of the media stack (Qt Multimedia, the sound
// server's client, codecs) named: none should be loaded before a song plays.
//
// Two series: "restart" starts both programs again and again in one private
// home (settings, libraries and caches as the first, unmeasured, run left
// them), as a sound engineer restarts the program; "first start" gives every
// run a fresh home.
//
// The program measures the screen with a temporary application object before
// its real one; that step is reported on its own, and the ratios are given
// with and without it.
//
// The program's renderer is the third argument: "default" (as it chooses
// itself; its renderer probe runs in a child process, whose CPU time is
// reported beside the program's, when no answer kept in the home holds: on
// a restart the unmeasured first run's answer is taken, on a first start
// every run probes), "software" or "opengl" (QT_QUICK_BACKEND
// set for the program alone). The minimal always draws with Qt's default
// renderer, so the yardstick is the same in every mode. Besides the medians
// each figure of the ready frame is given with its range over the runs,
// and the resident memory of Mesa's OpenGL driver (its module, GLX and
// dispatch libraries and LLVM) at it.
//
// Run under a display that does not reset when a client leaves, as no
// desktop does (a plain Xvfb resets when its last client goes, which the
// temporary application object would trigger):
//
//     xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/bench/startup/bench_startup [runs] [restart|first|both] [default|software|opengl]
//
// The driver also keeps a display connection of its own open for the whole
// run, so the server never sees its last client leave.

#include "FirstFrameProbe.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Frame {
    double ms = -1;
    double cpuMs = -1;
    double childrenCpuMs = 0;  // child processes ended by then (the renderer probe)
    double rssMiB = -1;
    double driverMiB = -1;     // resident of the OpenGL driver
    int libraries = -1;       // shared libraries mapped
    int mediaLibraries = -1;  // of them Qt Multimedia, the sound server's client and codecs
    QByteArray mediaNames;
    double heapMiB = -1, anonymousMiB = -1, librariesMiB = -1, filesMiB = -1;  // resident, by kind
};

struct Sample {
    Frame first;
    Frame ready;
    QMap<QByteArray, QPair<double, double>> marks;  // name -> (wall ms, CPU ms)
    QMap<QByteArray, double> threadsAtFirst;         // thread name -> CPU ms at the first frame
    QMap<QByteArray, double> threadsAtReady;         // thread name -> CPU ms at the ready frame
    QByteArray renderer;                             // the scene graph's, as the window reports it

    bool valid() const { return first.ms >= 0 && ready.ms >= 0; }
    double markWall(const char* name) const { return marks.value(name).first; }
    double markCpu(const char* name) const { return marks.value(name).second; }
};

// HOME and the XDG folders inside home.
QProcessEnvironment environmentIn(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QDir root(home);
    const QStringList folders = { "config", "data", "cache", "runtime", "tmp" };
    for (const QString& folder : folders)
        root.mkpath(folder);
    QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("TESSARA_BENCH_HOME", home);
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", root.filePath("config"));
    environment.insert("XDG_DATA_HOME", root.filePath("data"));
    environment.insert("XDG_CACHE_HOME", root.filePath("cache"));
    environment.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    environment.insert("TMPDIR", root.filePath("tmp"));
    return environment;
}

void takeFrame(Frame& frame, const QList<QByteArray>& words)
{
    frame.ms = words.value(1).toLongLong() / 1e6;
    frame.rssMiB = words.value(3).toLongLong() / 1024.0;
    frame.cpuMs = words.value(5).toLongLong() / 1e6;
    frame.childrenCpuMs = words.value(7).toLongLong() / 1e6;
}

// The renderer the program is started with: empty for its own choice.
QString programRenderer;

Sample runOnce(const QString& program, const QString& home, bool isTessara)
{
    QProcess process;
    QProcessEnvironment environment = environmentIn(home);
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    if (isTessara && !programRenderer.isEmpty())
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), programRenderer);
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
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("MARK ")) {
            sample.marks.insert(words.value(1), qMakePair(words.value(2).toLongLong() / 1e6,
                                                          words.value(3).toLongLong() / 1e6));
        } else if (line.startsWith("THREAD FIRST_FRAME_NS ")) {
            sample.threadsAtFirst.insert(words.value(2), words.value(3).toLongLong() / 1e6);
        } else if (line.startsWith("THREAD READY_NS ")) {
            sample.threadsAtReady.insert(words.value(2), words.value(3).toLongLong() / 1e6);
        } else if (line.startsWith("RENDERER ")) {
            sample.renderer = words.value(1);
        } else if (line.startsWith("MEM ")) {
            Frame& frame = words.value(1) == "READY_NS" ? sample.ready : sample.first;
            frame.heapMiB = words.value(2).toLongLong() / 1024.0;
            frame.anonymousMiB = words.value(3).toLongLong() / 1024.0;
            frame.librariesMiB = words.value(4).toLongLong() / 1024.0;
            frame.filesMiB = words.value(5).toLongLong() / 1024.0;
            frame.driverMiB = words.value(6).toLongLong() / 1024.0;
        } else if (line.startsWith("LIBS ")) {
            Frame& frame = words.value(1) == "READY_NS" ? sample.ready : sample.first;
            frame.libraries = words.value(2).toInt();
            frame.mediaLibraries = words.value(3).toInt();
            frame.mediaNames = words.value(4);
        } else if (line.startsWith("FIRST_FRAME_NS ")) {
            takeFrame(sample.first, words);
        } else if (line.startsWith("READY_NS ")) {
            takeFrame(sample.ready, words);
        }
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

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

using Field = std::function<double(const Sample&)>;

double med(const QVector<Sample>& samples, const Field& field)
{
    QVector<double> values;
    for (const Sample& s : samples)
        values << field(s);
    return median(values);
}

// Median of the per-pair ratios.
double ratio(const QVector<Sample>& a, const QVector<Sample>& b, const Field& fa, const Field& fb)
{
    QVector<double> values;
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        values << fa(a[i]) / fb(b[i]);
    return median(values);
}

// The smallest and the largest of the per-run values, as "min-max".
QByteArray range(const QVector<double>& values, const char* format = "%.2f")
{
    if (values.isEmpty())
        return QByteArray("-");
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    char text[64];
    std::snprintf(text, sizeof text, (QByteArray(format) + '-' + format).constData(), *low, *high);
    return QByteArray(text);
}

QVector<double> perRun(const QVector<Sample>& samples, const Field& field)
{
    QVector<double> values;
    for (const Sample& s : samples)
        values << field(s);
    return values;
}

QVector<double> perPair(const QVector<Sample>& a, const QVector<Sample>& b, const std::function<double(const Sample&, const Sample&)>& field)
{
    QVector<double> values;
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        values << field(a[i], b[i]);
    return values;
}

double difference(const QVector<Sample>& a, const QVector<Sample>& b, const Field& field)
{
    QVector<double> values;
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        values << field(a[i]) - field(b[i]);
    return median(values);
}

Field span(const char* from, const char* to, bool cpu)
{
    return [=](const Sample& s) { return cpu ? s.markCpu(to) - s.markCpu(from) : s.markWall(to) - s.markWall(from); };
}

Field toFirstFrame(const char* from, bool cpu)
{
    return [=](const Sample& s) { return cpu ? s.first.cpuMs - s.markCpu(from) : s.first.ms - s.markWall(from); };
}

bool series(const char* title, bool freshHome, int runs, const QString& tessara, const QString& minimal)
{
    QTemporaryDir shared;
    if (!freshHome) {
        // The unmeasured run leaves the home as a first start does.
        runOnce(tessara, shared.path(), true);
        runOnce(minimal, shared.path(), false);
    }
    const double loadBefore = loadAverage();
    QVector<Sample> a, b;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir fresh;
        const QString home = freshHome ? fresh.path() : shared.path();
        // Alternated, and the order flipped every run.
        Sample t, m;
        if (i % 2 == 0) {
            t = runOnce(tessara, home, true);
            m = runOnce(minimal, home, false);
        } else {
            m = runOnce(minimal, home, false);
            t = runOnce(tessara, home, true);
        }
        if (!t.valid() || !m.valid()) {
            std::fprintf(stderr, "run %d: no first frame (is a display available?)\n", i + 1);
            return false;
        }
        a << t;
        b << m;
    }
    const double loadAfter = loadAverage();

    const Field wall = [](const Sample& s) { return s.first.ms; };
    const Field cpu = [](const Sample& s) { return s.first.cpuMs; };
    const Field rss = [](const Sample& s) { return s.first.rssMiB; };
    const Field readyWall = [](const Sample& s) { return s.ready.ms; };
    const Field readyCpu = [](const Sample& s) { return s.ready.cpuMs; };
    const Field readyRss = [](const Sample& s) { return s.ready.rssMiB; };
    const Field screenWall = span("begin", "screen", false);
    const Field screenCpu = span("begin", "screen", true);
    const Field wallNoScreen = [&](const Sample& s) { return wall(s) - screenWall(s); };
    const Field cpuNoScreen = [&](const Sample& s) { return cpu(s) - screenCpu(s); };

    std::printf("%s: median of %d alternated runs each (load average %.1f -> %.1f)\n", title, runs, loadBefore,
                loadAfter);
    std::printf("  renderer: Tessara %s (%s), minimal %s\n", a.last().renderer.constData(),
                programRenderer.isEmpty() ? "its own choice" : qPrintable("QT_QUICK_BACKEND=" + programRenderer),
                b.last().renderer.constData());
    std::printf("                          wall ms    CPU ms   RSS MiB\n");
    std::printf("  Tessara, first frame:  %8.1f  %8.1f  %8.1f\n", med(a, wall), med(a, cpu), med(a, rss));
    std::printf("  minimal Qt Quick:      %8.1f  %8.1f  %8.1f\n", med(b, wall), med(b, cpu), med(b, rss));
    std::printf("  ratio:                 %8.2f  %8.2f  %+8.1f MiB\n", ratio(a, b, wall, wall), ratio(a, b, cpu, cpu),
                difference(a, b, rss));
    std::printf("  without the screen measurement: ratio wall %.2f, CPU %.2f (the measurement: %.1f ms wall, %.1f ms CPU)\n",
                ratio(a, b, wallNoScreen, wall), ratio(a, b, cpuNoScreen, cpu), med(a, screenWall), med(a, screenCpu));
    const double readyCpuRatio = ratio(a, b, readyCpu, cpu);
    const double readyRssDiff = [&] {
        QVector<double> values;
        for (int i = 0; i < a.size(); ++i)
            values << a[i].ready.rssMiB - b[i].first.rssMiB;
        return median(values);
    }();
    std::printf("  Tessara, ready frame:  %8.1f  %8.1f  %8.1f   ratio %.2f wall, %.2f CPU, %+.1f MiB\n",
                med(a, readyWall), med(a, readyCpu), med(a, readyRss), ratio(a, b, readyWall, wall), readyCpuRatio,
                readyRssDiff);
    std::printf("    (the first frame that shows the mixer view, against the minimal's first frame)\n");
    std::printf("    range over the %d runs: CPU ratio %s, resident %s MiB against the minimal's; Tessara's CPU %s ms, "
                "resident %s MiB, of it the OpenGL driver %s MiB; minimal's CPU %s ms, resident %s MiB\n",
                int(a.size()),
                range(perPair(a, b, [](const Sample& t, const Sample& m) { return t.ready.cpuMs / m.first.cpuMs; })).constData(),
                range(perPair(a, b, [](const Sample& t, const Sample& m) { return t.ready.rssMiB - m.first.rssMiB; }), "%+.1f").constData(),
                range(perRun(a, readyCpu), "%.0f").constData(), range(perRun(a, readyRss), "%.1f").constData(),
                range(perRun(a, [](const Sample& s) { return s.ready.driverMiB; }), "%.1f").constData(),
                range(perRun(b, cpu), "%.0f").constData(), range(perRun(b, rss), "%.1f").constData());
    std::printf("    child processes (the renderer probe when it runs; D-Bus's autolaunch without a session bus): CPU %s ms; Tessara's CPU with them against the minimal's: "
                "ratio %s (median %.2f)\n",
                range(perRun(a, [](const Sample& s) { return s.ready.childrenCpuMs; }), "%.0f").constData(),
                range(perPair(a, b, [](const Sample& t, const Sample& m) { return (t.ready.cpuMs + t.ready.childrenCpuMs) / m.first.cpuMs; })).constData(),
                median(perPair(a, b, [](const Sample& t, const Sample& m) { return (t.ready.cpuMs + t.ready.childrenCpuMs) / m.first.cpuMs; })));
    std::printf("    from the splash to it: %.1f ms wall, %.1f ms CPU, %+.1f MiB\n",
                med(a, [](const Sample& s) { return s.ready.ms - s.first.ms; }),
                med(a, [](const Sample& s) { return s.ready.cpuMs - s.first.cpuMs; }),
                med(a, [](const Sample& s) { return s.ready.rssMiB - s.first.rssMiB; }));
    std::printf("    resident by kind (MiB, heap / anonymous / libraries / other files): ready frame %.1f / %.1f / "
                "%.1f / %.1f, minimal %.1f / %.1f / %.1f / %.1f\n",
                med(a, [](const Sample& s) { return s.ready.heapMiB; }),
                med(a, [](const Sample& s) { return s.ready.anonymousMiB; }),
                med(a, [](const Sample& s) { return s.ready.librariesMiB; }),
                med(a, [](const Sample& s) { return s.ready.filesMiB; }),
                med(b, [](const Sample& s) { return s.first.heapMiB; }),
                med(b, [](const Sample& s) { return s.first.anonymousMiB; }),
                med(b, [](const Sample& s) { return s.first.librariesMiB; }),
                med(b, [](const Sample& s) { return s.first.filesMiB; }));
    const Sample& last = a.last();
    std::printf("  shared libraries: Tessara %d at the splash, %d at the ready frame; minimal %d\n",
                int(med(a, [](const Sample& s) { return double(s.first.libraries); })),
                int(med(a, [](const Sample& s) { return double(s.ready.libraries); })),
                int(med(b, [](const Sample& s) { return double(s.first.libraries); })));
    std::printf("    Qt Multimedia, sound server and codec libraries at the ready frame: %d (%s)\n",
                last.ready.mediaLibraries, last.ready.mediaNames.constData());
    std::printf("  goal (%s): ready frame at most %.1fx the minimal's CPU: %.2fx, %s",
                freshHome ? "first start" : "restart", freshHome ? 3.0 : 2.0, readyCpuRatio,
                readyCpuRatio <= (freshHome ? 3.0 : 2.0) ? "met" : "missed");
    if (!freshHome)
        std::printf("; at most +50 MiB resident: %+.1f MiB, %s", readyRssDiff, readyRssDiff <= 50 ? "met" : "missed");
    std::printf("; no media library before a song is played: %s\n", last.ready.mediaLibraries == 0 ? "met" : "missed");
    std::printf("    CPU by thread at the ready frame (ms):");
    {
        QMap<QByteArray, bool> readyNames;
        for (const Sample& s : a) {
            for (auto it = s.threadsAtReady.cbegin(); it != s.threadsAtReady.cend(); ++it)
                readyNames.insert(it.key(), true);
        }
        for (auto it = readyNames.cbegin(); it != readyNames.cend(); ++it) {
            const QByteArray name = it.key();
            const double ms = med(a, [name](const Sample& s) { return s.threadsAtReady.value(name); });
            if (ms >= 0.5)
                std::printf(" %s %.1f,", name.constData(), ms);
        }
    }
    std::printf("\n");
    std::printf("  Tessara's phases (wall ms / CPU ms):\n");
    std::printf("    process start to main()          %7.1f / %6.1f\n",
                med(a, [](const Sample& s) { return s.markWall("begin"); }),
                med(a, [](const Sample& s) { return s.markCpu("begin"); }));
    std::printf("    screen measurement (temporary)   %7.1f / %6.1f\n", med(a, screenWall), med(a, screenCpu));
    std::printf("    application object               %7.1f / %6.1f\n", med(a, span("screen", "application", false)),
                med(a, span("screen", "application", true)));
    std::printf("    start (objects, QML window)      %7.1f / %6.1f\n", med(a, span("application", "start", false)),
                med(a, span("application", "start", true)));
    std::printf("    to the first frame               %7.1f / %6.1f\n", med(a, toFirstFrame("start", false)),
                med(a, toFirstFrame("start", true)));
    std::printf("    CPU by thread at the first frame (ms):");
    QMap<QByteArray, bool> names;
    for (const Sample& s : a) {
        for (auto it = s.threadsAtFirst.cbegin(); it != s.threadsAtFirst.cend(); ++it)
            names.insert(it.key(), true);
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QByteArray name = it.key();
        const double ms = med(a, [name](const Sample& s) { return s.threadsAtFirst.value(name); });
        if (ms >= 0.5)
            std::printf(" %s %.1f,", name.constData(), ms);
    }
    std::printf("\n");
    std::printf("  minimal's phases (wall ms / CPU ms):\n");
    std::printf("    process start to main()          %7.1f / %6.1f\n",
                med(b, [](const Sample& s) { return s.markWall("begin"); }),
                med(b, [](const Sample& s) { return s.markCpu("begin"); }));
    std::printf("    application object               %7.1f / %6.1f\n", med(b, span("begin", "application", false)),
                med(b, span("begin", "application", true)));
    std::printf("    start (QML window)               %7.1f / %6.1f\n", med(b, span("application", "start", false)),
                med(b, span("application", "start", true)));
    std::printf("    to the first frame               %7.1f / %6.1f\n", med(b, toFirstFrame("start", false)),
                med(b, toFirstFrame("start", true)));
    std::printf("    CPU by thread at the first frame (ms):");
    QMap<QByteArray, bool> minimalNames;
    for (const Sample& s : b) {
        for (auto it = s.threadsAtFirst.cbegin(); it != s.threadsAtFirst.cend(); ++it)
            minimalNames.insert(it.key(), true);
    }
    for (auto it = minimalNames.cbegin(); it != minimalNames.cend(); ++it) {
        const QByteArray name = it.key();
        const double ms = med(b, [name](const Sample& s) { return s.threadsAtFirst.value(name); });
        if (ms >= 0.5)
            std::printf(" %s %.1f,", name.constData(), ms);
    }
    std::printf("\n");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // A display connection held for the whole run (see above).
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString tessara = dir.filePath(QStringLiteral("bench_startup_tessara"));
    const QString minimal = dir.filePath(QStringLiteral("bench_startup_minimal"));

    const QString which = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("both");
    const QString mode = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("default");
    if (mode != QLatin1String("default") && mode != QLatin1String("software") && mode != QLatin1String("opengl")) {
        std::fprintf(stderr, "renderer: default, software or opengl\n");
        return 2;
    }
    programRenderer = mode == QLatin1String("default") ? QString() : mode;

    // One unmeasured run each, so both find the libraries in the page cache.
    {
        QTemporaryDir home;
        runOnce(tessara, home.path(), true);
        runOnce(minimal, home.path(), false);
    }
    if (which != QLatin1String("first") && !series("Restart (one home kept)", false, runs, tessara, minimal))
        return 1;
    if (which != QLatin1String("restart") && !series("First start (a fresh home each run)", true, runs, tessara, minimal))
        return 1;
    return 0;
}
