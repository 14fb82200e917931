#pragma once

#include "WaypointInputs.h"

#include <QObject>

class ConnectSequence;
class MachineContext;
class StateEvent;

// The connect sequence's identity check: the hardware information the
// device reported against the model this connection was made for. A device
// of another model of this maker closes the connection with the "Device
// Mismatch" dialog; hardware this program does not serve is sent DISCONNECT
// and owed the unrecognised-hardware notice, which is shown when that
// DISCONNECT's reply arrives (also after the close has stopped the
// sequence). Owned by the ConnectMachine; communications thread.
class ConnectIdentity : public QObject
{
    Q_OBJECT

public:
    ConnectIdentity(MachineContext* device, ConnectSequence& sequence, QObject* parent = nullptr);

    // A new sequence: no notice owed.
    void reset() { wrongDeviceDisconnecting = false; }
    // The identity check on the hardware information: GET MAX MESSAGE WORDS
    // for this connection's model (or the other half of the combined model),
    // DISCONNECT for hardware this program cannot serve, null with the
    // connection closed, the sequence stopped and the dialog raised for
    // another model.
    StateEvent* check(const WaypointInput* record);
    // DISCONNECT went out for unrecognised hardware and its notice is owed.
    bool isNoticeOwed() const { return wrongDeviceDisconnecting; }
    // Shows the unrecognised-hardware notice; no longer owed.
    void unrecognizedHardwareNotice();

private:
    void showDeviceMismatchDialog(quint32 reportedModel);

    MachineContext* device;
    ConnectSequence& sequence;
    // DISCONNECT went out for hardware this program cannot serve. Its reply
    // closes the connection, which stops the sequence before the reply
    // reaches it; the notice is still owed then.
    bool wrongDeviceDisconnecting = false;
};
