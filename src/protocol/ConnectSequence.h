#pragma once

#include "carillo_vocabulary.h"

class QObject;

// What a phase of the connect sequence (ConnectIdentity, ConnectFirmware,
// ConnectShowComparison) sees of the sequence it belongs to: whether it
// runs, and the two ways it ends early. The waypoints stay with the
// sequence (ConnectMachine), which implements this; communications thread.
class ConnectSequence
{
public:
    virtual bool isRunning() const = 0;
    // Ends the sequence; a held show recheck is dropped.
    virtual void stop() = 0;
    // Ends the sequence and the connection: go_offline, then DISCONNECT with
    // the code.
    virtual void goOffline(carillo_disconnect_code code) = 0;
    // The owner the sequence's questions are raised for (setOwner): the
    // connection withdraws them by it when it is torn down.
    virtual QObject* dialogOwner() = 0;

protected:
    virtual ~ConnectSequence() = default;
};
