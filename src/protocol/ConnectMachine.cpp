#include "ConnectMachine.h"

#include "CarilloDevice.h"
#include "CarilloMessager.h"
#include "Debugger.h"
#include "StateEvent.h"

ConnectMachine::ConnectMachine(CarilloDevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void ConnectMachine::start()
{
    running = true;
    currentWaypoint = CONNECT_START;
    deviceXmlVersion = 0;
    fullUpdate = false;
    deviceShowKnown = false;
    deviceShowCrc = 0;
    awaitingShowChange = false;
    // No changed parameter goes out until the device's state is in step.
    device->changesLocked = true;
}

StateEvent* ConnectMachine::hitWaypoint(connect_waypoint waypoint, QHash<QString, QVariant>* record)
{
    Q_UNUSED(record)
    if (!running) {
        if (waypoint == CONNECT_START)
            start();
        return nullptr;
    }

    switch (waypoint) {
    case CONNECT_PING_REPLY:
        if (currentWaypoint == CONNECT_START) {
            currentWaypoint = CONNECT_PING_REPLY;
            return new StateEvent(CarilloMessager::connectCarilloMessage(CARILLO_CONNECT_NORMAL),
                                  QStringLiteral("ENQUEUEing CONNECT message..."));
        }
        if (currentWaypoint == CONNECT_PING_REPLY || currentWaypoint == CONNECT_SOFT_INFO
            || currentWaypoint == CONNECT_SHOW_INFO || currentWaypoint == CONNECT_LOCK_STATUS)
            return nullptr;
        start();
        return nullptr;
    case CONNECT_ACCEPTED:
        if (currentWaypoint != CONNECT_PING_REPLY)
            return nullptr;
        currentWaypoint = CONNECT_ACCEPTED;
        *Debugger::singleton() << QStringLiteral("NOTIFY:  CONNECT!");
        device->connectionState = 3;
        emit device->device_online(true);
        // The later steps of the sequence are not built yet: end here and let
        // the send phase run.
        running = false;
        device->changesLocked = false;
        return nullptr;
    case CONNECT_REFUSED:
        if (currentWaypoint != CONNECT_PING_REPLY)
            return nullptr;
        currentWaypoint = CONNECT_REFUSED;
        running = false;
        return new StateEvent(CarilloMessager::connectCarilloMessage(CARILLO_CONNECT_NORMAL),
                              QStringLiteral("ENQUEUEing CONNECT message..."));
    case CONNECT_STOP:
        running = false;
        return nullptr;
    default:
        return nullptr;
    }
}
