#pragma once

#include "WaypointInputs.h"
#include "carillo_vocabulary.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <vector>

class MachineContext;
class CarilloMessage;
class ManifestObject;
class QTimer;
class ShowRecheck;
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
// Runs on the communications thread. Dialogs and the progress text are
// posted to the GUI thread; the show library is called blocking queued.
//
// The rechecks of the device's show (show information and lock status asked
// again) are spaced and bounded by a ShowRecheck and end after maxRechecks
// with a notice: the sequence then goes offline as if the user had chosen to.
class ConnectMachine : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxRechecks = 20;

    ConnectMachine(MachineContext* device, QObject* parent = nullptr);

    // Advances the sequence; record carries the reply's fields for the
    // waypoints that have them (null otherwise). Returns the next request or
    // null.
    StateEvent* hitWaypoint(connect_waypoint waypoint, const WaypointInput* record);
    // The waypoint graph as text, one transition a line: event, the steps it
    // is taken from, the step it leads to and what it does.
    static QString transitionTable();
    bool isRunning() const { return running; }
    connect_waypoint getCurrentWaypoint() const { return currentWaypoint; }

    // ENABLE TUNNEL while the tunnel is armed; otherwise re-arms it and tells
    // the disconnect machine.
    StateEvent* testTunnel(bool warn);
    // Sends the user to a newer application and goes offline; true on a
    // mobile platform.
    bool appUpdate();

    // The answers of the show comparison.
    void useDeviceShow();
    void useHostShow();
    void cancelShowAlert();

    // The show rechecks of the running sequence.
    const ShowRecheck& rechecks() const { return *showRechecks; }

    // Opens a web page; by default the desktop's URL opener on the GUI
    // thread. Tests replace it.
    static void setUrlOpener(std::function<void(const QUrl&)> opener);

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

public slots:
    // "Show Synchronization": 1 the device's show, 2 the application's, 3
    // go offline.
    void show3ButtonPressed(int button);
    // A two-button show dialog: 1 the device's show, 2 go offline.
    void show2ButtonPressed(int button);
    // "Version Mismatch": 1 download, 2 work offline.
    void appUpdateButtonPressed(int button);
    // The firmware notice on a phone.
    void kickButtonPressed(int button);

private:
    // Tests place the sequence at a step that takes a whole exchange to reach.
    friend struct CarilloDeviceConnectTestAccess;

    struct Transition;
    static const std::vector<Transition>& transitions();

    // The transitions' actions; each takes the waypoint's input.
    StateEvent* nothing(const WaypointInput*);
    StateEvent* sendConnect(const WaypointInput*);
    StateEvent* restart(const WaypointInput*);
    StateEvent* accepted(const WaypointInput*);
    StateEvent* refused(const WaypointInput*);
    StateEvent* askHardwareInfo(const WaypointInput*);
    StateEvent* identityCheck(const WaypointInput* record);
    StateEvent* deviceConnected(const WaypointInput*);
    StateEvent* askSoftwareInfo(const WaypointInput*);
    StateEvent* deviceNamed(const WaypointInput*);
    StateEvent* archivedStateNamed(const WaypointInput*);
    StateEvent* askAddress(const WaypointInput*);
    StateEvent* askNetworkConfiguration(const WaypointInput*);
    StateEvent* firmwareStep(const WaypointInput* record);
    StateEvent* syncOk(const WaypointInput*);
    StateEvent* askMusicState(const WaypointInput*);
    StateEvent* firstShowInfo(const WaypointInput*);
    StateEvent* askMultitrackState(const WaypointInput*);
    StateEvent* showInfo(const WaypointInput* input);
    StateEvent* askLockStatus(const WaypointInput*);
    StateEvent* lockStatus(const WaypointInput* input);
    StateEvent* unlocked(const WaypointInput*);
    StateEvent* pushRefused(const WaypointInput*);
    StateEvent* pushFailed(const WaypointInput*);
    StateEvent* filesProcessed(const WaypointInput*);
    StateEvent* tunnelEnabled(const WaypointInput*);
    StateEvent* unrecognizedHardware(const WaypointInput*);
    StateEvent* stopped(const WaypointInput*);

    void start();
    void stop();
    void unrecognizedHardwareNotice();
    StateEvent* speakerFirmwareStep(quint32 xml, quint32 app);
    void startUpdaterFlow(ManifestObject* manifest);
    void startMainUpdateFlow(ManifestObject* manifest, const WaypointInput* record);
    StateEvent* archivedStateCheck();
    void compareShows(const WaypointInput* record);
    void showInformationDialog();
    void showVersionMismatchDialog();
    void showFirmwareNotice();
    void showDeviceMismatchDialog(quint32 reportedModel);
    void waitForShowChange(const WaypointInput* record);
    // The MAC of the cookie's first line equals the device's (never for an
    // empty one).
    bool cookieMatchesDevice() const;
    void deleteArchivedState();
    void goOffline(carillo_disconnect_code code);
    // The first show-information request of a sequence (not a recheck).
    StateEvent* askShowInfo();
    void giveUpRechecks();
    QString mixerModelName() const;

    bool running = false;
    connect_waypoint currentWaypoint = connect_waypoint(-1);
    MachineContext* device;
    // DISCONNECT went out for hardware this program cannot serve. Its reply
    // closes the connection, which stops the sequence before the reply
    // reaches it; the notice is still owed then.
    bool wrongDeviceDisconnecting = false;
    ShowRecheck* showRechecks;
};
