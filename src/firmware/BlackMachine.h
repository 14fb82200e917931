#pragma once

#include "UpdateFlow.h"

// The firmware update of a device running its main application.
//
// Stand-in until the flow is built: it behaves as the connection's base
// flow (BLACK_WAYPOINT_START starts it, BLACK_WAYPOINT_ABORT stops it, every other
// waypoint is ignored and returns null).
class BlackMachine : public UpdateFlow
{
    Q_OBJECT

public:
    BlackMachine(CarilloDevice* device, QObject* parent = nullptr);
    ~BlackMachine() override;

    StateEvent* hitWaypoint(int waypoint, QHash<QString, QVariant>* input) override;
};
