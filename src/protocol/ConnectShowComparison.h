#pragma once

#include "WaypointInputs.h"

#include <QObject>

class ConnectSequence;
class MachineContext;
class ShowRecheck;
class StateEvent;

// The connect sequence's last phase: the device's show against this
// computer's. Equal shows load as they are; otherwise the device's show is
// loaded from the library or pulled, or this computer's pushed, as the
// "Show Synchronization" dialog (or the previous model) decides; a show
// archived before an update is pushed back to the same mixer. While another
// user holds the show lock the phase waits for the change to end.
//
// The rechecks of the device's show (show information and lock status asked
// again) are spaced and bounded by a ShowRecheck and end after maxRechecks
// with a notice: the sequence then goes offline as if the user had chosen to.
// Owned by the ConnectMachine; communications thread. The show pull and the
// firmware update flows read and write the state below.
class ConnectShowComparison : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxRechecks = 20;

    ConnectShowComparison(MachineContext* device, ConnectSequence& sequence, QObject* parent = nullptr);

    // A new sequence: nothing known of the device's show, no rechecks.
    void reset();
    // The sequence stopped: a held recheck is dropped.
    void stopped();

    // The first GET SHOW INFO of a sequence (not a recheck).
    StateEvent* askShowInfo();
    // The show information: the comparison and what follows from it.
    void compare(const WaypointInput* record);
    // GET LOCK STATUS as a recheck (null while it is held for its spacing).
    StateEvent* askLockStatus();
    // GET LOCK STATUS as a recheck, sent by the phase.
    void recheckLockStatus();
    // The lock status: GET SHOW INFO (recheck) when unlocked, else waits for
    // the other user's change.
    StateEvent* lockStatus(const WaypointInput* input);
    // The show lock released: GET SHOW INFO when the phase waited for it.
    StateEvent* unlocked();

    // The answers of the comparison.
    void useDeviceShow();
    void useHostShow();
    void cancelShowAlert();

    // The show rechecks of the running sequence.
    const ShowRecheck& rechecks() const { return *showRechecks; }

    // The device's show is in the library (deviceShowCrc is its checksum);
    // set by the comparison and the show pull.
    bool deviceShowKnown = false;
    quint32 deviceShowCrc = 0;
    // The main update flow pulled the show before the update; pushed back at
    // the next comparison on the same mixer.
    bool archivedShowPending = false;
    // Another user changes the show; the phase waits for the unlock.
    bool awaitingShowChange = false;

    // The answers to "Show Synchronization".
    enum class ShowAnswer { DeviceShow, HostShow, GoOffline };

public slots:
    void show3ButtonPressed(ShowAnswer answer);
    // A two-button show dialog: the device's show or go offline.
    void show2ButtonPressed(ShowAnswer answer);

private:
    void showInformationDialog();
    void waitForShowChange();
    void giveUpRechecks();

    MachineContext* device;
    ConnectSequence& sequence;
    ShowRecheck* showRechecks;
};
