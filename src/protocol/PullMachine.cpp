#include "PullMachine.h"

#include "StateEvent.h"

PullMachine::PullMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* PullMachine::hitWaypoint(pull_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == PULL_START) {
        if (!running) {
            running = true;
            step = PULL_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == PULL_REFUSED || waypoint == PULL_RESET || waypoint == PULL_CLEANUP) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
