/*
 * Records a network change and ends within the same call. Each accepted start first clears the
 * values of the one before, so an input that is no NetworkChange leaves them empty, and running is
 * false again on return, so the next start is accepted.
 */
#include "DisconnectMachine.h"

#include "StateEvent.h"

DisconnectMachine::DisconnectMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* DisconnectMachine::hitWaypoint(disconnect_waypoint waypoint, const WaypointInput* record)
{
    if (waypoint != DISCONNECT_START || running)
        return nullptr;
    running = true;
    step = DISCONNECT_START;
    name.clear();
    isStatic = false;
    staticAddress = subnetMask = defaultGateway = 0;
    warn = false;
    if (const NetworkChange* change = inputAs<NetworkChange>(record)) {
        name = change->name;
        isStatic = change->isStatic;
        staticAddress = change->staticAddress;
        subnetMask = change->subnetMask;
        defaultGateway = change->defaultGateway;
    }
    // No tunnel is marked for collapse: the change ends here.
    running = false;
    return nullptr;
}
