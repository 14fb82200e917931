/*
 * Counts failures in a row and turns the count into a due time, which callers compare with the
 * same clock; a success clears both.
 */
#include "QZeroConfBackoff.h"

#include <QDeadlineTimer>

#include <algorithm>

int QZeroConfBackoff::delayAfterFailures(int failures)
{
    if (failures <= 1)
        return 0;
    // 1 s << 5 already exceeds the cap; stop shifting before it can overflow.
    const int doublings = std::min(failures - 2, 5);
    // Two failures give 1000 << 0 = 1000 ms, six give 16000, seven give 32000, cut to 30000.
    return std::min(FirstDelayMs << doublings, MaxDelayMs);
}

void QZeroConfBackoff::recordFailure(qint64 nowMs)
{
    if (m_failures < 1000)
        ++m_failures;
    m_dueMs = nowMs + delayAfterFailures(m_failures);
}

void QZeroConfBackoff::recordSuccess()
{
    m_failures = 0;
    m_dueMs = 0;
}

qint64 QZeroConfBackoff::remainingMs(qint64 nowMs) const
{
    return std::max<qint64>(0, m_dueMs - nowMs);
}

qint64 QZeroConfBackoff::now()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

QZeroConfBackoff &QZeroConfBackoff::forCurrentThread()
{
    thread_local QZeroConfBackoff schedule;
    return schedule;
}
