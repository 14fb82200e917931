#pragma once

#include "UpdateFlow.h"

// The firmware update of a device running its updater application.
//
// Stand-in until the flow is built: it behaves as the connection's base
// flow (WHITE_WAYPOINT_START starts it, WHITE_WAYPOINT_ABORT stops it, every other
// waypoint is ignored and returns null).
class WhiteMachine : public UpdateFlow
{
    Q_OBJECT

public:
    WhiteMachine(CarilloDevice* device, QObject* parent = nullptr);
    ~WhiteMachine() override;

    StateEvent* hitWaypoint(int waypoint, QHash<QString, QVariant>* input) override;
};
