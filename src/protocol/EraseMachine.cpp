#include "EraseMachine.h"

#include "StateEvent.h"

EraseMachine::EraseMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* EraseMachine::hitWaypoint(erase_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == ERASE_START) {
        if (!running) {
            running = true;
            step = ERASE_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == ERASE_REFUSED || waypoint == ERASE_RESET) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
