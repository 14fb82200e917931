#pragma once

#include <QObject>

// The tick that drives the connections: emitted every 25 ms on the
// communications thread by whoever owns that thread's timer (the
// connectivity manager, a layer above, derives from it) and installed as the
// connections' tick source.
class CommsTick : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void comms_timer_fired();
};
