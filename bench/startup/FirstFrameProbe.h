#pragma once

// Shared by the two measured programs: at the first frame their window shows,
// prints the time since the driver started the process and the resident
// memory, then ends the event loop.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace FirstFrameProbe {

inline qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The driver hands its clock reading at the start of the process in
// "TESSARA_BENCH_T0_NS".
inline void watch(QQuickWindow* window)
{
    if (!window) {
        std::printf("NO_WINDOW\n");
        std::fflush(stdout);
        QTimer::singleShot(0, [] { QCoreApplication::exit(2); });
        return;
    }
    const qint64 t0 = qgetenv("TESSARA_BENCH_T0_NS").toLongLong();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [t0] {
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            const qint64 elapsed = monotonicNs() - t0;
            std::printf("FIRST_FRAME_NS %lld RSS_KIB %lld\n", static_cast<long long>(elapsed),
                        static_cast<long long>(residentKiB()));
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        },
        Qt::DirectConnection);
}

} // namespace FirstFrameProbe
