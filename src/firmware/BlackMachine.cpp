#include "BlackMachine.h"

BlackMachine::BlackMachine(CarilloDevice* device, QObject* parent)
    : UpdateFlow(UpdateFlow::MainApplication, device, parent)
{
}

BlackMachine::~BlackMachine() = default;

StateEvent* BlackMachine::hitWaypoint(int waypoint, QHash<QString, QVariant>* input)
{
    return UpdateFlow::hitWaypoint(waypoint, input);
}
