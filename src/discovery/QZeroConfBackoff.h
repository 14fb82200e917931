#pragma once

#include <QtGlobal>

// When to try again to reach the DNS-SD daemon after failures: the first
// retry at once, then after 1 s, doubling up to 30 s. A browse that has
// proved healthy resets the schedule.
//
// QZeroConf keeps one schedule per thread (forCurrentThread), shared by all
// its objects there: an owner that answers a browser error by replacing the
// object still gets the back-off instead of a tight retry loop.
// Times are milliseconds on a monotonic clock (now() gives the current time).
class QZeroConfBackoff
{
public:
    static constexpr int FirstDelayMs = 1000;
    static constexpr int MaxDelayMs = 30000;

    // Delay before the next attempt after this many failures in a row.
    static int delayAfterFailures(int failures);

    void recordFailure(qint64 nowMs);
    void recordSuccess();

    int failures() const { return m_failures; }
    // Milliseconds until the next attempt is due; 0 when it is due now.
    qint64 remainingMs(qint64 nowMs) const;

    static qint64 now();
    static QZeroConfBackoff &forCurrentThread();

private:
    int m_failures = 0;
    qint64 m_dueMs = 0;
};
