#pragma once

// The one bound for a test's wait on a state (QTRY_*_WITH_TIMEOUT,
// QTest::qWaitFor, QSignalSpy::wait). A passing test never waits it out, so
// it is generous: what a loaded two-core machine or a sanitizer build needs.
// TESSARA_TEST_TIMEOUT_SCALE multiplies it (e.g. 3 under ThreadSanitizer or
// valgrind).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>
#include <QtTest/qtestcase.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace TestTimeout {

inline double scale()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("TESSARA_TEST_TIMEOUT_SCALE").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

// Milliseconds to wait for a state before the test fails.
inline int bound()
{
    static const int ms = int(30000 * scale());
    return ms;
}

// For a thread with no event loop to wait on (one standing in for another
// controller while the test's own thread is held in a quit): whether
// holds() came true before over was set or the bound ended. It is looked
// at once more after over, so a state reached just before is not missed.
template <typename Holds>
bool pollFromThread(Holds holds, const std::atomic<bool>& over)
{
    const QDeadlineTimer deadline(bound());
    for (;;) {
        const bool last = over || deadline.hasExpired();
        if (holds())
            return true;
        if (last)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace TestTimeout

// QtTest's own QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE wait a fixed 5 s,
// which a sanitizer build on a busy machine outlasts with nothing wrong:
// where this header is included they wait the one bound too.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestTimeout::bound())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestTimeout::bound())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestTimeout::bound())
