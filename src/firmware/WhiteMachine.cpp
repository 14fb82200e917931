#include "WhiteMachine.h"

#include "FileObject.h"
#include "StateEvent.h"

WhiteMachine::WhiteMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

WhiteMachine::~WhiteMachine()
{
    qDeleteAll(files);
}

StateEvent* WhiteMachine::hitWaypoint(white_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == WHITE_WAYPOINT_START) {
        if (!running) {
            running = true;
            step = WHITE_WAYPOINT_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == WHITE_WAYPOINT_ABORT) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
