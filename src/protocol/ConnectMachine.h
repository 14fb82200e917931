#pragma once

#include "ConnectFirmware.h"
#include "ConnectIdentity.h"
#include "ConnectSequence.h"
#include "ConnectShowComparison.h"
#include "WaypointInputs.h"
#include "carillo_vocabulary.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

class MachineContext;
class StateEvent;

// The steps of the connect sequence; the value hit is also the value stored
// as the current waypoint. 5 has no step.
enum connect_waypoint : int {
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

// The connect sequence of a full connection: CONNECT, the device's opening
// questions, the identity check, name, address and network configuration,
// software information with the firmware decision, the archived state after
// an update, the state synchronisation, the meter subscription, the recorder
// state (model 5) and the comparison of the device's show with the show
// library. Started by the connection at every full connect and advanced only
// by the handlers of the device's replies and messages (and a few other
// machines), which pass its step results on to the outgoing queue.
//
// The sequence keeps the waypoint graph (one table of transitions), the
// current step and its start and stop; the opening and the state
// synchronisation are its own, the rest is delegated to one object per
// phase, each with its state: the identity check (ConnectIdentity), the
// firmware decision and the archived state (ConnectFirmware), and the show
// comparison with its rechecks (ConnectShowComparison).
//
// Runs on the communications thread. Dialogs and the progress text are
// posted to the GUI thread; the show library is called blocking queued.
class ConnectMachine : public QObject, private ConnectSequence
{
    Q_OBJECT

public:
    ConnectMachine(MachineContext* device, QObject* parent = nullptr);

    // Advances the sequence; record carries the reply's fields for the
    // waypoints that have them (null otherwise). Returns the next request or
    // null.
    StateEvent* hitWaypoint(connect_waypoint waypoint, const WaypointInput* record);
    // The waypoint graph as text, one transition a line: event, the steps it
    // is taken from, the step it leads to and what it does.
    static QString transitionTable();
    bool isRunning() const override { return running; }
    connect_waypoint getCurrentWaypoint() const { return currentWaypoint; }
    // For tests: places the sequence at a step without the exchange that
    // leads there, where that exchange cannot be played (a speaker's
    // hardware passes no identity check). Nothing else changes.
    void placeAt(connect_waypoint step) { currentWaypoint = step; }

    // The phases, with the state the update flows, the show pull and tests
    // read and write.
    ConnectFirmware& firmware() { return *firmwarePhase; }
    ConnectShowComparison& showComparison() { return *showPhase; }

    // Opens a web page; by default the desktop's URL opener on the GUI
    // thread. Tests replace it.
    static void setUrlOpener(std::function<void(const QUrl&)> opener);

private:
    struct Transition;
    static const std::vector<Transition>& transitions();

    void start();
    // ConnectSequence, for the phases.
    void stop() override;
    void goOffline(carillo_disconnect_code code) override;
    QObject* dialogOwner() override { return this; }

    // The sequence's own transitions' actions; each takes the waypoint's
    // input. The phases' are called from the table.
    StateEvent* sendConnect(const WaypointInput*);
    StateEvent* restart(const WaypointInput*);
    StateEvent* accepted(const WaypointInput*);
    StateEvent* refused(const WaypointInput*);
    StateEvent* askHardwareInfo(const WaypointInput*);
    StateEvent* deviceConnected(const WaypointInput*);
    StateEvent* askSoftwareInfo(const WaypointInput*);
    StateEvent* deviceNamed(const WaypointInput*);
    StateEvent* archivedStateNamed(const WaypointInput*);
    StateEvent* askAddress(const WaypointInput*);
    StateEvent* askNetworkConfiguration(const WaypointInput*);
    StateEvent* syncOk(const WaypointInput*);
    StateEvent* askMusicState(const WaypointInput*);
    StateEvent* askMultitrackState(const WaypointInput*);
    StateEvent* pushFailed(const WaypointInput*);
    StateEvent* tunnelEnabled(const WaypointInput*);
    StateEvent* unrecognizedHardware(const WaypointInput*);
    StateEvent* stopped(const WaypointInput*);

    bool running = false;
    connect_waypoint currentWaypoint = connect_waypoint(-1);
    MachineContext* device;
    ConnectIdentity* identityPhase;
    ConnectFirmware* firmwarePhase;
    ConnectShowComparison* showPhase;
};
