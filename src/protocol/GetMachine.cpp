#include "GetMachine.h"

#include "StateEvent.h"

GetMachine::GetMachine(CarilloDevice* device, int processId, QObject* parent)
    : QObject(parent)
    , device(device)
    , processId(processId)
{
}

StateEvent* GetMachine::hitWaypoint(get_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == GET_START) {
        if (!running) {
            running = true;
            step = GET_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == GET_ABORT) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
