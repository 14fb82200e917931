#include "BlackMachine.h"

#include "FileObject.h"
#include "StateEvent.h"

BlackMachine::BlackMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

BlackMachine::~BlackMachine()
{
    qDeleteAll(files);
}

StateEvent* BlackMachine::hitWaypoint(black_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == BLACK_WAYPOINT_START) {
        if (!running) {
            running = true;
            step = BLACK_WAYPOINT_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == BLACK_WAYPOINT_ABORT) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
