#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "ConnectionTimings.h"

class MachineContext;
class CarilloMessage;
class QTimer;
class StateEvent;

// A question asked again while the device answers "busy": each ask leaves at
// least the busy recheck time (ConnectionTimings) after the previous one, and
// the polling gives up once it has gone on for longer than its limit, a
// member of ConnectionTimings read when asked. An ask that comes too early is held
// and enqueued on the connection by a timer; a held ask is dropped when the
// poll is reset or destroyed. Communications thread only.
class SpacedPoll : public QObject
{
    Q_OBJECT

public:
    using Limit = int ConnectionTimings::*;

    SpacedPoll(MachineContext* device, Limit limit, QObject* parent = nullptr);
    ~SpacedPoll() override;

    // The request now (as an event), or null when it is held for its
    // spacing. Takes the request. Counts as an ask either way.
    StateEvent* ask(CarilloMessage* request, const QString& text);
    // True once asks have gone on for longer than the limit; the caller then
    // gives up instead of asking.
    bool exhausted() const;
    // Forgets the asks so far and drops a held one.
    void reset();

    int asks() const { return askCount; }
    bool isHolding() const { return held != nullptr; }
    int limitMs() const;

private:
    void fire();

    MachineContext* device;
    Limit limit;
    int askCount = 0;
    QElapsedTimer first;
    QElapsedTimer last;
    CarilloMessage* held = nullptr;
    QString heldText;
    QTimer* timer = nullptr;
};
