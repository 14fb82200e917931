#include "ParameterMachine.h"

#include "StateEvent.h"

ParameterMachine::ParameterMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* ParameterMachine::hitWaypoint(parameter_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == PARAMETER_START) {
        if (!running) {
            running = true;
            step = PARAMETER_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == PARAMETER_NACK || waypoint == PARAMETER_CANCEL) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
