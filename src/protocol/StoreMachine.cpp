#include "StoreMachine.h"

#include "StateEvent.h"

StoreMachine::StoreMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* StoreMachine::hitWaypoint(store_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == STORE_START) {
        if (!running) {
            running = true;
            step = STORE_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == STORE_CANCEL) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
