#include "ReadMachine.h"

#include "StateEvent.h"

ReadMachine::ReadMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* ReadMachine::hitWaypoint(read_waypoint waypoint, QHash<QString, QVariant>* input)
{
    Q_UNUSED(input)
    if (waypoint == READ_START) {
        if (!running) {
            running = true;
            step = READ_START;
        }
        return nullptr;
    }
    if (!running)
        return nullptr;
    if (waypoint == READ_STOP) {
        running = false;
        step = waypoint;
    }
    return nullptr;
}
