#pragma once

// The one bound for a test's wait on a state (QTRY_*_WITH_TIMEOUT,
// QTest::qWaitFor, QSignalSpy::wait). A passing test never waits it out, so
// it is generous: what a loaded two-core machine or a sanitizer build needs.
// TESSARA_TEST_TIMEOUT_SCALE multiplies it (e.g. 3 under ThreadSanitizer or
// valgrind).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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

} // namespace TestTimeout
