#pragma once

#include <QAtomicInt>
#include <QMetaObject>
#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

// Runs fn on target's thread and waits for its result while the calling
// thread keeps handling events. A test on the GUI thread must never block on
// the communications thread: that thread may itself be waiting in a blocking
// call into the GUI thread, and both would wait for ever.
// Returns false (and leaves *out alone) when no answer came within timeoutMs.
template <typename Result, typename Fn>
bool queuedCall(QObject* target, Fn fn, Result* out, int timeoutMs = 5000)
{
    struct Answer
    {
        QAtomicInt done { 0 };
        Result value {};
    };
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(
        target,
        [answer, fn] {
            answer->value = fn();
            answer->done.storeRelease(1);
        },
        Qt::QueuedConnection);
    if (!QTest::qWaitFor([&] { return answer->done.loadAcquire() == 1; }, timeoutMs))
        return false;
    *out = answer->value;
    return true;
}

// Runs work on target's thread and waits for it in the same way; false when
// it did not finish within timeoutMs.
inline bool queuedRun(QObject* target, const std::function<void()>& work, int timeoutMs = 5000)
{
    auto done = std::make_shared<QAtomicInt>(0);
    QMetaObject::invokeMethod(
        target,
        [work, done] {
            work();
            done->storeRelease(1);
        },
        Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return done->loadAcquire() == 1; }, timeoutMs);
}
