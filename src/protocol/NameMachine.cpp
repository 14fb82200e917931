#include "NameMachine.h"

#include "StateEvent.h"

NameMachine::NameMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* NameMachine::hitWaypoint(name_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == NAME_START) {
        if (!running) {
            running = true;
            step = NAME_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == NAME_CANCEL) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
