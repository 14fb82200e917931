#pragma once

// What a benchmark reads of its own process, and how it lets time pass.

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>

// The process's resident memory in KiB (VmRSS); -1 when unreadable.
inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Runs the event loop as the program does (it sleeps while there is
// nothing to do) until `loop` quits or the time is up. processEvents() in a
// loop would spin while idle and count the spinning as this thread's work.
inline void runEventLoop(QEventLoop& loop, int ms)
{
    QTimer timeout;
    // Named, so a count of the program's wake-ups can leave it out.
    timeout.setObjectName(QStringLiteral("benchPeriodEnd"));
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(ms);
    loop.exec();
}

inline void runEventLoop(int ms)
{
    QEventLoop loop;
    runEventLoop(loop, ms);
}
