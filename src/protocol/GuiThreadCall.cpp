#include "GuiThreadCall.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {
// One lock and one condition for every pending call: setQuitting must wake
// each waiter, and there are rarely more than one or two at a time.
std::mutex callMutex;
std::condition_variable callCondition;
bool quittingFlag = false;

enum class CallState { Waiting, Running, Done, Dropped };

struct PendingCall
{
    std::function<void()> call;
    CallState state = CallState::Waiting;
};

// Destroyed with the last copy of the queued functor. When Qt discards the
// event unrun (its receiver was deleted), the waiter must not wait forever.
struct DropGuard
{
    explicit DropGuard(std::shared_ptr<PendingCall> p) : pending(std::move(p)) {}
    DropGuard(const DropGuard&) = delete;
    DropGuard& operator=(const DropGuard&) = delete;
    std::shared_ptr<PendingCall> pending;
    ~DropGuard()
    {
        std::lock_guard<std::mutex> lock(callMutex);
        if (pending->state == CallState::Waiting) {
            pending->state = CallState::Dropped;
            callCondition.notify_all();
        }
    }
};

// Runs the pending call of guard, unless its caller gave up meanwhile.
void start(const std::shared_ptr<DropGuard>& guard)
{
    PendingCall& p = *guard->pending;
    {
        std::lock_guard<std::mutex> lock(callMutex);
        if (p.state != CallState::Waiting)
            return; // the caller gave up: the program is quitting
        p.state = CallState::Running;
    }
    p.call();
    std::lock_guard<std::mutex> lock(callMutex);
    p.state = CallState::Done;
    callCondition.notify_all();
}

} // namespace

bool GuiThreadCall::run(QObject* context, const std::function<void()>& call)
{
    return runInTurn(context, nullptr, call);
}

bool GuiThreadCall::runInTurn(QObject* context, const std::function<void(std::function<void()>)>& place,
                              const std::function<void()>& call)
{
    if (!context || isQuitting())
        return false;
    if (context->thread() == QThread::currentThread()) {
        call();
        return true;
    }

    auto pending = std::make_shared<PendingCall>();
    pending->call = call;
    auto guard = std::make_shared<DropGuard>(pending);
    const bool posted = QMetaObject::invokeMethod(
        context,
        [guard, place] {
            if (place)
                place([guard] { start(guard); });
            else
                start(guard);
        },
        Qt::QueuedConnection);
    guard.reset();
    if (!posted)
        return false;

    // Quitting is checked under the same lock that setQuitting takes, so a
    // caller either sees it and gives up, or is woken by it: there is no gap
    // in which the GUI thread waits for this thread while this thread waits
    // for the GUI thread. A call already running is waited for, so captures
    // by reference stay valid while it runs.
    // closingDown() wakes nobody, hence the periodic look.
    std::unique_lock<std::mutex> lock(callMutex);
    while (!callCondition.wait_for(lock, std::chrono::milliseconds(100), [&] {
        return pending->state == CallState::Done || pending->state == CallState::Dropped
            || (pending->state == CallState::Waiting && (quittingFlag || QCoreApplication::closingDown()));
    })) {
    }
    if (pending->state == CallState::Waiting) {
        pending->state = CallState::Dropped;
        return false;
    }
    return pending->state == CallState::Done;
}

void GuiThreadCall::setQuitting(bool quitting)
{
    std::lock_guard<std::mutex> lock(callMutex);
    quittingFlag = quitting;
    callCondition.notify_all();
}

bool GuiThreadCall::isQuitting()
{
    {
        std::lock_guard<std::mutex> lock(callMutex);
        if (quittingFlag)
            return true;
    }
    return QCoreApplication::closingDown();
}
