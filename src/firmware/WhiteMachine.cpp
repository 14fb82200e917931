#include "WhiteMachine.h"

WhiteMachine::WhiteMachine(CarilloDevice* device, QObject* parent)
    : UpdateFlow(UpdateFlow::Updater, device, parent)
{
}

WhiteMachine::~WhiteMachine() = default;

StateEvent* WhiteMachine::hitWaypoint(int waypoint, QHash<QString, QVariant>* input)
{
    return UpdateFlow::hitWaypoint(waypoint, input);
}
