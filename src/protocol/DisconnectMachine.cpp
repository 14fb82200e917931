#include "DisconnectMachine.h"

#include "StateEvent.h"

DisconnectMachine::DisconnectMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* DisconnectMachine::hitWaypoint(disconnect_waypoint waypoint, QHash<QString, QVariant>* record)
{
    if (waypoint != DISCONNECT_START || running)
        return nullptr;
    running = true;
    step = DISCONNECT_START;
    name.clear();
    isStatic = false;
    staticAddress = subnetMask = defaultGateway = 0;
    warn = false;
    if (record) {
        name = record->value(QStringLiteral("name")).toString();
        isStatic = record->value(QStringLiteral("isStatic")).toBool();
        staticAddress = record->value(QStringLiteral("staticAddress")).toUInt();
        subnetMask = record->value(QStringLiteral("subnetMask")).toUInt();
        defaultGateway = record->value(QStringLiteral("defaultGateway")).toUInt();
    }
    // No tunnel is marked for collapse: the change ends here.
    running = false;
    return nullptr;
}
