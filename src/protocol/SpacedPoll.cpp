/*
 * Repeats a question at a minimum spacing and measures how long the asking has gone on. Two clocks
 * do this: last runs from the latest request sent and sets the spacing, first runs from the first
 * ask and is compared with the limit. An early request waits in held until fire enqueues it.
 */
#include "SpacedPoll.h"
#include "LogCategories.h"

#include "MachineContext.h"
#include "CarilloMessage.h"
#include "StateEvent.h"

#include <QTimer>

SpacedPoll::SpacedPoll(MachineContext* device, Limit limit, QObject* parent)
    : QObject(parent)
    , device(device)
    , limit(limit)
    , timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &SpacedPoll::fire);
}

SpacedPoll::~SpacedPoll()
{
    delete held;
}

StateEvent* SpacedPoll::ask(CarilloMessage* request, const QString& text)
{
    if (!request)
        return nullptr;
    if (askCount++ == 0)
        first.start();
    const int intervalMs = ConnectionTimings::current().busyRecheckMs;
    const qint64 since = last.isValid() ? last.elapsed() : qint64(intervalMs);
    if (since >= intervalMs) {
        last.start();
        return new StateEvent(request, text);
    }
    // At most one request waits; a newer ask replaces it and restarts the timer for the time
    // remaining.
    delete held;
    held = request;
    heldText = text;
    timer->start(int(intervalMs - since));
    return nullptr;
}

bool SpacedPoll::exhausted() const
{
    // Strictly longer: at a limit of 5000 ms, exactly 5000 elapsed is not yet exhausted.
    return askCount > 0 && first.isValid() && first.elapsed() > limitMs();
}

void SpacedPoll::reset()
{
    timer->stop();
    delete held;
    held = nullptr;
    askCount = 0;
    first.invalidate();
    last.invalidate();
}

void SpacedPoll::fire()
{
    CarilloMessage* message = held;
    held = nullptr;
    if (!message)
        return;
    if (!device || !device->isReady()) {
        delete message;
        return;
    }
    last.start();
    WIRE_LOG(heldText);
    device->enqueueMessage(message);
}

int SpacedPoll::limitMs() const
{
    return ConnectionTimings::current().*limit;
}
