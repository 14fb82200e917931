#pragma once

// Shared by the two measured programs: marks named moments of the start-up
// (time since the driver started the process and the process's CPU time,
// all threads) and, at the first frame the window shows, prints them with
// the first frame's own figures and the resident memory. A window whose root
// has the property "mainLoaded" (the program's: its frame has loaded behind
// the splash) is then watched until the first frame after that turns true,
// which is printed as the frame being ready; then the event loop ends.

#include "../BenchProcess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace FirstFrameProbe {

inline qint64 clockNs(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline qint64 monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

// CPU time of the whole process (every thread) since it started.
inline qint64 cpuNs()
{
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

// CPU time of the child processes that ended and were waited for (the
// program's renderer probe).
inline qint64 childrenCpuNs()
{
    rusage usage {};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return 0;
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000
           + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

// The driver hands its clock reading at the start of the process in
// "TESSARA_BENCH_T0_NS".
inline qint64 startNs()
{
    static const qint64 t0 = qgetenv("TESSARA_BENCH_T0_NS").toLongLong();
    return t0;
}

struct Mark {
    const char* name;
    qint64 wallNs;
    qint64 cpuNs;
};

inline std::vector<Mark>& marks()
{
    static std::vector<Mark> list;
    return list;
}

// A moment of the start-up, printed at the first frame as
// "MARK <name> <wall ns> <cpu ns>".
inline void mark(const char* name)
{
    marks().push_back({ name, monotonicNs() - startNs(), cpuNs() });
}

// CPU time of each thread so far, by name (threads of one name summed), as
// "THREAD <label> <name> <ns>" lines.
inline void printThreads(const char* label)
{
    QMap<QByteArray, qint64> byName;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile schedstat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        QByteArray name = comm.readAll().trimmed();
        // Numbered worker threads ("llvmpipe-3") count as one.
        while (!name.isEmpty() && (name.endsWith('-') || (name.back() >= '0' && name.back() <= '9')))
            name.chop(1);
        byName[name.replace(' ', '_')] += schedstat.readAll().split(' ').value(0).toLongLong();
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        std::printf("THREAD %s %s %lld\n", label, it.key().constData(), static_cast<long long>(it.value()));
}

// Whether a shared library is part of the media stack: Qt Multimedia, the
// sound server's client and the audio codecs it brings.
inline bool isMediaLibrary(const QByteArray& name)
{
    static const char* const prefixes[] = { "libQt5Multimedia", "libpulse", "libsndfile", "libFLAC", "libvorbis",
                                            "libogg", "libopus", "libmp3lame", "libmpg123", "libasound",
                                            "libgst", "libasyncns", "libdeclarative_multimedia" };
    for (const char* prefix : prefixes) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

// The shared libraries mapped into the process, as
// "LIBS <label> <count> <media count> <media names, comma-separated>".
inline void printLibraries(const char* label)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QMap<QByteArray, bool> libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash).trimmed();
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (name.contains(".so"))
            libraries.insert(name, true);
    }
    QByteArray media;
    int mediaCount = 0;
    for (auto it = libraries.cbegin(); it != libraries.cend(); ++it) {
        if (!isMediaLibrary(it.key()))
            continue;
        ++mediaCount;
        media += (media.isEmpty() ? "" : ",") + it.key();
    }
    std::printf("LIBS %s %d %d %s\n", label, libraries.size(), mediaCount, media.isEmpty() ? "-" : media.constData());
}

// The resident memory by kind, in KiB, as "MEM <label> <heap> <anonymous>
// <libraries> <other files> <OpenGL driver>": the malloc heap, anonymous
// maps (the JavaScript heap, thread stacks, the rasteriser's buffers, large
// allocations), shared libraries' pages, and other mapped files; then, of
// the libraries, Mesa's OpenGL driver (its DRI or Gallium module, its GLX
// and dispatch libraries, and the LLVM compiler it loads).
inline void printMemory(const char* label)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    qint64 heap = 0, anonymous = 0, libraries = 0, files = 0, driver = 0;
    QByteArray path;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // A mapping's header: "start-end perms offset dev inode [path]".
        if (line.contains('-') && !line.endsWith(" kB") && !line.startsWith("VmFlags")) {
            const QList<QByteArray> words = line.simplified().split(' ');
            path = words.size() > 5 ? words.mid(5).join(' ') : QByteArray();
            continue;
        }
        if (!line.startsWith("Rss:"))
            continue;
        const qint64 kib = line.mid(4).trimmed().split(' ').value(0).toLongLong();
        if (path == "[heap]")
            heap += kib;
        else if (path.isEmpty() || path.startsWith('['))
            anonymous += kib;
        else if (path.contains(".so")) {
            libraries += kib;
            const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
            if (name.startsWith("libLLVM") || name.contains("_dri.so") || name.startsWith("libgallium")
                || name.startsWith("libGLX_mesa") || name.startsWith("libglapi"))
                driver += kib;
        }
        else
            files += kib;
    }
    std::printf("MEM %s %lld %lld %lld %lld %lld\n", label, static_cast<long long>(heap),
                static_cast<long long>(anonymous), static_cast<long long>(libraries), static_cast<long long>(files),
                static_cast<long long>(driver));
}

inline void printFrame(const char* label)
{
    printThreads(label);
    printLibraries(label);
    printMemory(label);
    const qint64 elapsed = monotonicNs() - startNs();
    std::printf("%s %lld RSS_KIB %lld CPU_NS %lld CHILDREN_CPU_NS %lld\n", label, static_cast<long long>(elapsed),
                static_cast<long long>(residentKiB()), static_cast<long long>(cpuNs()),
                static_cast<long long>(childrenCpuNs()));
}

inline void watch(QQuickWindow* window)
{
    if (!window) {
        std::printf("NO_WINDOW\n");
        std::fflush(stdout);
        QTimer::singleShot(0, [] { QCoreApplication::exit(2); });
        return;
    }
    const bool waitsForFrame = window->property("mainLoaded").isValid();
    // Read while the scene is synchronised, when the GUI thread waits for
    // the render thread; the frame then swapped is the first that shows it.
    static std::atomic<bool> loaded { !waitsForFrame };
    if (waitsForFrame) {
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [window] {
                if (window->property("mainLoaded").toBool())
                    loaded = true;
            },
            Qt::DirectConnection);
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            static bool first = true;
            static bool done = false;
            if (done)
                return;
            if (first) {
                first = false;
                const QSGRendererInterface* renderer = window->rendererInterface();
                std::printf("RENDERER %s\n", !renderer ? "unknown"
                                                  : renderer->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                                              : "OpenGL");
                for (const Mark& m : marks())
                    std::printf("MARK %s %lld %lld\n", m.name, static_cast<long long>(m.wallNs),
                                static_cast<long long>(m.cpuNs));
                printFrame("FIRST_FRAME_NS");
            }
            if (!loaded)
                return;
            done = true;
            printFrame("READY_NS");
            std::fflush(stdout);
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        },
        Qt::DirectConnection);
}

} // namespace FirstFrameProbe
