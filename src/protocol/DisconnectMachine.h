#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum disconnect_waypoint {
    DISCONNECT_START = 0,
    DISCONNECT_TUNNEL_TESTED = 1,
    DISCONNECT_LABEL_SET = 2,
    DISCONNECT_CANCEL = 3,
};

// Takes the device-name, IP and Wi-Fi changes that ask to collapse a tunnel.
// No tunnel is ever marked for collapse, so a start takes the record and ends
// at once: nothing is sent and the change is dropped.
class DisconnectMachine : public QObject
{
    Q_OBJECT

public:
    DisconnectMachine(MachineContext* device, QObject* parent = nullptr);

    // Returns no step in every case.
    StateEvent* hitWaypoint(disconnect_waypoint waypoint, const WaypointInput* record);
    bool isRunning() const { return running; }
    int getStep() const { return step; }

private:
    bool running = false;
    int step = -1;
    MachineContext* device;
    QString name;
    bool isStatic = false;
    quint32 staticAddress = 0;
    quint32 subnetMask = 0;
    quint32 defaultGateway = 0;
    bool warn = false;
};
