#include "PushMachine.h"

#include "StateEvent.h"

PushMachine::PushMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* PushMachine::hitWaypoint(push_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == PUSH_START) {
        if (!running) {
            running = true;
            step = PUSH_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == PUSH_REFUSED || waypoint == PUSH_RESET) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
