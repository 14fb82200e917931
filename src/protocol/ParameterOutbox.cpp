#include "ParameterOutbox.h"

#include "CarilloDevice.h"
#include "Device.h"
#include "Parameter.h"
#include "ParameterSendPhase.h"

#include <QMetaObject>

#include <atomic>

namespace {

std::atomic<quint64> batchSerials { 0 };

// Removes the device's outbox for phase. Posted in the
// order of the joinings and partings, so what it removes is never newer
// than them.
void removeOutbox(Device* device, const ParameterSendPhase* phase)
{
    DeviceOutbox* outbox = device->outbox();
    if (outbox && outbox->sendsTo() == phase)
        delete outbox;
}

} // namespace

void ParameterOutbox::wire(bool on, CarilloDevice& connection, Device* device, ParameterLists parameters)
{
    if (!device)
        return;
    ParameterSendPhase* phase = &connection.sendPhase();
    if (!on) {
        phase->closeTicket(device);
        QMetaObject::invokeMethod(
            device, [device, phase] { removeOutbox(device, phase); }, Qt::QueuedConnection);
        return;
    }
    const quint64 ticket = phase->openTicket(device);
    // Posted to the device: dropped with it should it go first.
    QMetaObject::invokeMethod(
        device,
        [device, phase, ticket, parameters] {
            // One outbox per device and connection: an earlier one sends
            // under a ticket that is no longer taken.
            removeOutbox(device, phase);
            auto* outbox = new ParameterOutbox(*phase, ticket, device);
            if (parameters)
                outbox->watch(parameters());
        },
        Qt::QueuedConnection);
}

ParameterOutbox::ParameterOutbox(ParameterSendPhase& sendPhase, quint64 ticket, Device* device)
    : ParameterOutbox(sendPhase, ticket, static_cast<QObject*>(device), device)
{
}

ParameterOutbox::ParameterOutbox(ParameterSendPhase& sendPhase, quint64 ticket, QObject* parent)
    : ParameterOutbox(sendPhase, ticket, parent, nullptr)
{
}

ParameterOutbox::ParameterOutbox(ParameterSendPhase& sendPhase, quint64 ticket, QObject* parent, Device* device)
    : QObject(parent)
    , DeviceOutbox(device)
    , phase(&sendPhase)
    , receiver(&sendPhase)
    , sendTicket(ticket)
{
}

ParameterOutbox::~ParameterOutbox() = default;

void ParameterOutbox::watch(const QList<const Parameter*>& parameters)
{
    // Each change names its parameter: sender() would walk every connection
    // of this outbox for each change.
    for (const Parameter* parameter : parameters) {
        if (parameter)
            connect(parameter, &Parameter::valueReadyToBeSent, this, [this, parameter] { take(parameter); });
    }
}

const QObject* ParameterOutbox::sendsTo() const
{
    return phase;
}

quint64 ParameterOutbox::lastBatchSerial()
{
    return batchSerials.load();
}

void ParameterOutbox::take(const Parameter* parameter)
{
    if (pending.isEmpty())
        pending.serial = ++batchSerials;
    // The device's reports older than this change leave it in place.
    if (pairedDevice)
        pairedDevice->noteLocalChange(parameter, pending.serial,
                                      ChangeStamp::keyOf(parameter->getTarget(), parameter->getPid(),
                                                         parameter->getFormat() == TOLVAN_FORMAT_STRING));
    if (parameter->getFormat() == TOLVAN_FORMAT_STRING)
        pending.texts.append({ parameter->getTarget(), parameter->getPid(), parameter->getValue().toString() });
    else
        pending.words.append({ parameter->getTarget(), parameter->getPid(), parameter->syncedBytes(),
                               parameter->getFormat() == TOLVAN_FORMAT_BOOL });
    // Once per turn of the event loop: the changes of this turn go together.
    if (!flushPosted) {
        flushPosted = true;
        QMetaObject::invokeMethod(this, &ParameterOutbox::flush, Qt::QueuedConnection);
    }
}

void ParameterOutbox::flush()
{
    flushPosted = false;
    if (pending.isEmpty())
        return;
    ParameterBatch batch;
    batch.words.swap(pending.words);
    batch.texts.swap(pending.texts);
    batch.serial = pending.serial;
    ParameterSendPhase* to = receiver.data();
    if (!to)
        return;
    // Moved into the call, which owns it from here (a signal's argument
    // would be copied by Qt after the call was announced, unseen by the
    // thread checker); queued when the connection is on another thread.
    QMetaObject::invokeMethod(
        to, [to, ticket = sendTicket, batch = std::move(batch)] { to->takeChanges(ticket, batch); }, Qt::AutoConnection);
}
