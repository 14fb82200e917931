#pragma once

#include "WaypointInputs.h"

#include <QObject>

class ConnectSequence;
class MachineContext;
class ManifestObject;
class StateEvent;

// The connect sequence's firmware phase: the decision on the software
// information (go on, update from the main application or the updater, the
// "Version Mismatch" dialog for firmware newer than this program, or the
// end of the connection), the tunnel test of model 8, and the state
// archived before an update, posted back to the same mixer afterwards.
// Owned by the ConnectMachine; communications thread. The firmware update
// flows read and write the state below.
class ConnectFirmware : public QObject
{
    Q_OBJECT

public:
    ConnectFirmware(MachineContext* device, ConnectSequence& sequence, QObject* parent = nullptr);

    // A new sequence: the data-format version and the update kind forgotten.
    void reset();
    // The firmware decision on the software information: the request that
    // goes on (SYNC CURRENT STATE, ENABLE TUNNEL, DISCONNECT of a speaker's
    // updater) or null when an update flow, a dialog, the archived state's
    // restore or the end of the connection takes over.
    StateEvent* decide(const WaypointInput* record);
    // ENABLE TUNNEL while the tunnel is armed; otherwise re-arms it and tells
    // the disconnect machine.
    StateEvent* testTunnel(bool warn);
    // Sends the user to a newer application and goes offline; true on a
    // mobile platform.
    bool appUpdate();

    // The archived state's restore, while one runs (applyingArchivedState):
    // its files processed, GET DEVICE NAME (the archive carried the name);
    // null when none runs.
    StateEvent* archivedStateProcessed();
    // Its device name answered: the restore is over, the state is read afresh.
    StateEvent* archivedStateApplied();
    // Its post failed: the archive is deleted, the state is read afresh.
    StateEvent* archivedStateFailed();

    // The device's data-format version when it differs from this program's
    // (0: the same); set by the decision, read by the main update flow.
    quint8 deviceXmlVersion = 0;
    // The update replaces the whole firmware (SET BOOT CODE first); set by
    // the decision, cleared by the main update flow once it acts on it.
    bool fullUpdate = false;
    // The main update flow archived the state; posted back at the next
    // connect to the same mixer.
    bool archivedStatePending = false;
    // The archived state is being posted back.
    bool applyingArchivedState = false;
    // Model 8 tunnels to its mixer; disarmed by the disconnect machine.
    bool tunnelArmed = true;

    // The answers to "Version Mismatch".
    enum class AppUpdateAnswer { Download, WorkOffline };

public slots:
    void appUpdateButtonPressed(AppUpdateAnswer answer);
    // The firmware notice on a phone: its "OK" goes offline.
    void kickButtonPressed();

private:
    StateEvent* speakerFirmwareStep(quint32 xml, quint32 app);
    void startUpdaterFlow(ManifestObject* manifest);
    void startMainUpdateFlow(ManifestObject* manifest, const WaypointInput* record);
    // SYNC CURRENT STATE, or the archived state's post to the mixer it was
    // taken from.
    StateEvent* archivedStateCheck();
    void showVersionMismatchDialog();
    void showFirmwareNotice();
    void deleteArchivedState();

    MachineContext* device;
    ConnectSequence& sequence;
};
