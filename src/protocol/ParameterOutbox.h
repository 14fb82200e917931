#pragma once

#include "Device.h"
#include "ParameterBatch.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CarilloDevice;
class Parameter;
class ParameterSendPhase;

// The GUI-thread half of a connection's send phase: hears the
// valueReadyToBeSent of a device's parameters, takes each change as a value
// (target, id, raw word or text) where it is made, and hands the changes of
// one turn of the event loop to the connection as one batch under the
// ticket the connection opened for this device. The batch travels inside
// the queued call itself, made here before the call is posted and owned by
// it: nothing of it is shared with this thread or written after it left. The connection never reads
// a Parameter, and a batch that arrives after the device was parted from
// the connection carries a ticket that is no longer taken.
//
// The pairing of one device with one connection: it holds the device and
// the connection's send phase, tells the device of each change it takes
// with the number of its batch (the one clock reports are compared on) and
// is reached through the device (Device::outbox, flushChanges), never
// looked for. Lives on the parameters' thread, a child of the device.
class ParameterOutbox : public QObject, public DeviceOutbox
{
    Q_OBJECT

public:
    // Read only: the outbox hears and reads the parameters, never writes them.
    using ParameterLists = std::function<QList<const Parameter*>()>;

    // Joins (on) or parts (off) the device's parameters and the connection.
    // Runs on the connection's thread: the ticket is opened or closed here at
    // once; the outbox is made or removed on the device's thread afterwards,
    // where parameters() is called (never if the device is gone by then).
    static void wire(bool on, CarilloDevice& connection, Device* device, ParameterLists parameters);

    // The outbox of device sending to phase under ticket (opened there
    // beforehand): the device's pairing with that connection.
    ParameterOutbox(ParameterSendPhase& phase, quint64 ticket, Device* device);
    // One for parameters of no device (nothing here to protect).
    ParameterOutbox(ParameterSendPhase& phase, quint64 ticket, QObject* parent = nullptr);
    ~ParameterOutbox() override;

    // Hears each parameter's changes from now on.
    void watch(const QList<const Parameter*>& parameters);

    quint64 ticket() const { return sendTicket; }
    // Compared only: the phase lives on the connection's thread.
    const ParameterSendPhase* sendPhase() const { return phase; }
    const QObject* sendsTo() const override;
    // Changes taken and not yet handed over.
    int pendingCount() const { return pending.words.size() + pending.texts.size(); }
    // The number of the last batch begun by any outbox (any thread may ask).
    static quint64 lastBatchSerial();
    // Hands the changes taken so far over now (the device is about to be
    // parted from the connection: they go ahead of the parting).
    void flush() override;

private:
    ParameterOutbox(ParameterSendPhase& phase, quint64 ticket, QObject* parent, Device* device);
    // The change just made to parameter, taken as a value.
    void take(const Parameter* parameter);

    const ParameterSendPhase* phase;
    // Where the batches go: the same phase, called on its thread.
    QPointer<ParameterSendPhase> receiver;
    const quint64 sendTicket;
    ParameterBatch pending;
    bool flushPosted = false;
};
