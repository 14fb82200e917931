/*
 * Spaces and bounds repeated requests to the device. An ask ends in one of three ways: the request
 * comes back as an event, waits in held for the single-shot timer, or is deleted when the bound is
 * passed. lastAsk measures the spacing from the last request that went out, and held owns the
 * waiting request until the timer or dropHeld takes it.
 */
#include "ShowRecheck.h"

#include "CarilloMessage.h"
#include "ConnectionTimings.h"
#include "MachineContext.h"
#include "StateEvent.h"

#include <QTimer>

ShowRecheck::ShowRecheck(MachineContext* device, int limit, std::function<bool()> running,
                         std::function<void()> giveUp, QObject* parent)
    : QObject(parent)
    , device(device)
    , limit(limit)
    , running(std::move(running))
    , giveUp(std::move(giveUp))
{
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &ShowRecheck::timerFired);
}

ShowRecheck::~ShowRecheck()
{
    delete held;
}

void ShowRecheck::reset()
{
    asked = 0;
    lastAsk.invalidate();
    dropHeld();
}

void ShowRecheck::dropHeld()
{
    timer->stop();
    delete held;
    held = nullptr;
}

StateEvent* ShowRecheck::ask(CarilloMessage* message, const QString& text, bool mayHold)
{
    // Counted before the test: with a limit of 3, the fourth ask deletes its request and gives up.
    if (++asked > limit) {
        delete message;
        giveUp();
        return nullptr;
    }
    const int intervalMs = ConnectionTimings::current().busyRecheckMs;
    const qint64 since = lastAsk.isValid() ? lastAsk.elapsed() : qint64(intervalMs);
    if (!mayHold || since >= intervalMs) {
        lastAsk.start();
        return new StateEvent(message, text);
    }
    dropHeld();
    held = message;
    // Only the remainder is waited: 200 ms into a 500 ms interval, the timer runs 300 ms.
    timer->start(int(intervalMs - since));
    return nullptr;
}

void ShowRecheck::timerFired()
{
    CarilloMessage* message = held;
    held = nullptr;
    if (!message)
        return;
    if (!running()) {
        delete message;
        return;
    }
    lastAsk.start();
    device->enqueueMessage(message);
}

bool ShowRecheck::isDue() const
{
    return !lastAsk.isValid() || lastAsk.elapsed() >= ConnectionTimings::current().busyRecheckMs;
}
