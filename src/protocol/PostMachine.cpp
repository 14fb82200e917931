#include "PostMachine.h"

#include "StateEvent.h"

PostMachine::PostMachine(CarilloDevice* device, int processId, QObject* parent)
    : QObject(parent)
    , device(device)
    , processId(processId)
{
}

StateEvent* PostMachine::hitWaypoint(post_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == POST_START) {
        if (!running) {
            running = true;
            step = POST_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == POST_FINISH) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
