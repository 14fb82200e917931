#include "DeleteMachine.h"

#include "StateEvent.h"

DeleteMachine::DeleteMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* DeleteMachine::hitWaypoint(delete_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == DELETE_START) {
        if (!running) {
            running = true;
            step = DELETE_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == DELETE_CANCEL) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
