#include "ParameterOutbox.h"

#include "CarilloDevice.h"
#include "Device.h"
#include "Parameter.h"
#include "ParameterSendPhase.h"

#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <atomic>

namespace {

std::atomic<quint64> batchSerials { 0 };

// Every outbox, whatever its thread: each thread flushes only its own.
// Never destroyed: outboxes may outlive static destruction's start.
QBasicMutex outboxesLock;
QSet<ParameterOutbox*>& outboxes()
{
    static auto* all = new QSet<ParameterOutbox*>;
    return *all;
}

// Removes the device's outboxes for phase but keep. Posted in the order of
// the joinings and partings, so what it removes is never newer than them.
void removeOutboxes(QObject* device, const ParameterSendPhase* phase, const ParameterOutbox* keep)
{
    const QList<ParameterOutbox*> outboxes = device->findChildren<ParameterOutbox*>(QString(), Qt::FindDirectChildrenOnly);
    for (ParameterOutbox* outbox : outboxes) {
        if (outbox != keep && outbox->sendPhase() == phase)
            delete outbox;
    }
}

} // namespace

void ParameterOutbox::wire(bool on, CarilloDevice& connection, QObject* device, ParameterLists parameters)
{
    if (!device)
        return;
    ParameterSendPhase* phase = &connection.sendPhase();
    if (!on) {
        phase->closeTicket(device);
        QMetaObject::invokeMethod(
            device, [device, phase] { removeOutboxes(device, phase, nullptr); }, Qt::QueuedConnection);
        return;
    }
    const quint64 ticket = phase->openTicket(device);
    // Posted to the device: dropped with it should it go first.
    QMetaObject::invokeMethod(
        device,
        [device, phase, ticket, parameters] {
            auto* outbox = new ParameterOutbox(*phase, ticket, device);
            // One outbox per device and connection: an earlier one sends
            // under a ticket that is no longer taken.
            removeOutboxes(device, phase, outbox);
            if (parameters)
                outbox->watch(parameters());
        },
        Qt::QueuedConnection);
}

ParameterOutbox::ParameterOutbox(ParameterSendPhase& sendPhase, quint64 ticket, QObject* parent)
    : QObject(parent)
    , phase(&sendPhase)
    , sendTicket(ticket)
{
    qRegisterMetaType<ParameterBatch>("ParameterBatch");
    // Queued when the connection is on another thread.
    connect(this, &ParameterOutbox::changesReady, &sendPhase, &ParameterSendPhase::takeChanges);
    QMutexLocker locker(&outboxesLock);
    outboxes().insert(this);
}

ParameterOutbox::~ParameterOutbox()
{
    QMutexLocker locker(&outboxesLock);
    outboxes().remove(this);
}

void ParameterOutbox::flushAll()
{
    QList<ParameterOutbox*> own;
    {
        QMutexLocker locker(&outboxesLock);
        for (ParameterOutbox* outbox : qAsConst(outboxes())) {
            if (outbox->thread() == QThread::currentThread())
                own.append(outbox);
        }
    }
    // Only this thread deletes its outboxes, and it is here.
    for (ParameterOutbox* outbox : qAsConst(own))
        outbox->flush();
}

void ParameterOutbox::watch(const QList<Parameter*>& parameters)
{
    // Each change names its parameter: sender() would walk every connection
    // of this outbox for each change.
    for (Parameter* parameter : parameters) {
        if (parameter)
            connect(parameter, &Parameter::valueReadyToBeSent, this, [this, parameter] { take(parameter); });
    }
}

quint64 ParameterOutbox::lastBatchSerial()
{
    return batchSerials.load();
}

void ParameterOutbox::take(const Parameter* parameter)
{
    if (pending.isEmpty())
        pending.serial = ++batchSerials;
    // The device's reports not yet applied leave this change in place.
    if (auto* device = qobject_cast<Device*>(parent()))
        device->noteLocalChange(parameter, pending.serial);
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
    emit changesReady(sendTicket, batch);
}
