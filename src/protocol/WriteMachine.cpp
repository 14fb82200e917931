#include "WriteMachine.h"

#include "StateEvent.h"

WriteMachine::WriteMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* WriteMachine::hitWaypoint(write_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == WRITE_START) {
        if (!running) {
            running = true;
            step = WRITE_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == WRITE_REFUSED || waypoint == WRITE_RESET) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
