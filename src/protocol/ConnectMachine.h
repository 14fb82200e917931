#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class CarilloDevice;
class StateEvent;

// The steps of the connect sequence; the value hit is also the value stored
// as the current waypoint. 5 has no step.
enum connect_waypoint {
    CONNECT_START = 0,
    CONNECT_PING_REPLY = 1,
    CONNECT_ACCEPTED = 2,
    CONNECT_REFUSED = 3,
    CONNECT_HARD_INFO_ASKED = 4,
    CONNECT_MAX_WORDS_ASKED = 6,
    CONNECT_HARD_INFO = 7,
    CONNECT_MAX_WORDS = 8,
    CONNECT_DEVICE_CONNECT = 9,
    CONNECT_IDENTIFIED = 10,
    CONNECT_DEVICE_NAME = 11,
    CONNECT_SUBDEVICE_NAME = 12,
    CONNECT_IP_ADDRESS = 13,
    CONNECT_IP_CONFIG = 14,
    CONNECT_NETWORK_CONFIG = 15,
    CONNECT_SOFT_INFO = 16,
    CONNECT_SYNC_STARTED = 17,
    CONNECT_SYNC_OK = 18,
    CONNECT_TRANSPORT_STATE = 19,
    CONNECT_MUSIC_STATE = 20,
    CONNECT_SHOW_INFO = 21,
    CONNECT_NO_SHOW_INFO = 22,
    CONNECT_LOCK_STATUS = 23,
    CONNECT_UNLOCKED = 24,
    CONNECT_PUSH_REFUSED = 25,
    CONNECT_PUSH_FAILED = 26,
    CONNECT_FILES_PROCESSED = 27,
    CONNECT_TUNNEL_ENABLED = 28,
    CONNECT_DISCONNECTED = 29,
    CONNECT_STOP = 30,
};

// The connect sequence of a full connection: started by the connection at
// every full connect, advanced by the handlers of the device's replies and
// messages.
//
// Stand-in until the sequence is built. It runs only the opening: the start
// holds the send phase (changesLocked); the first PING reply in step 0 sends
// CONNECT; a PING reply in a later waiting step other than 1 returns to step
// 0; the CONNECT acknowledgement in step 1 reports the device online
// (connectionState 3, device_online(true)) and, as the identification,
// firmware, state and show steps are not built yet, ends the sequence there
// and releases the send phase. A refusal (NACK 2) in step 1 stops it and
// answers CONNECT; CONNECT_STOP stops it. Every other waypoint is ignored.
class ConnectMachine : public QObject
{
    Q_OBJECT

public:
    ConnectMachine(CarilloDevice* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(connect_waypoint waypoint, QHash<QString, QVariant>* record);
    bool isRunning() const { return running; }
    connect_waypoint getCurrentWaypoint() const { return currentWaypoint; }

    // Shared with the firmware update flows and the show pull.
    quint8 deviceXmlVersion = 0;
    bool fullUpdate = false;
    bool deviceShowKnown = false;
    quint32 deviceShowCrc = 0;
    bool archivedStatePending = false;
    bool applyingArchivedState = false;
    bool archivedShowPending = false;
    bool awaitingShowChange = false;
    bool tunnelArmed = true;

private:
    void start();

    bool running = false;
    connect_waypoint currentWaypoint = connect_waypoint(-1);
    CarilloDevice* device;
};
