#include "SubscribeMachine.h"

#include "StateEvent.h"

SubscribeMachine::SubscribeMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* SubscribeMachine::hitWaypoint(subscribe_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == SUBSCRIBE_START) {
        if (!running) {
            running = true;
            step = SUBSCRIBE_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == SUBSCRIBE_STOP) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
