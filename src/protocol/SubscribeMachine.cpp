/*
 * Sends the connection's meter ids as a parameter list and subscribes to it once per run, after
 * the first list is acknowledged. The updating flag spans the whole exchange: it is set when a
 * list goes out and cleared by an acknowledgement that has nothing more to send. A change marked
 * in between is picked up by that acknowledgement.
 */
#include "SubscribeMachine.h"

#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "StateEvent.h"

namespace {
const quint32 meterListId = 1;
}

SubscribeMachine::SubscribeMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

bool SubscribeMachine::createNewList()
{
    listChanged = false;
    const QList<QVariant*>& ids = device->getMeterIds();
    if (ids.isEmpty())
        return false;
    meterList.clear();
    for (QVariant* id : ids) {
        // A skipped id takes no position: ids 5, 0 and 9 give the list 5, 9, so the second
        // reported value belongs to 9.
        if (id && id->toUInt() != 0)
            meterList.append(id);
    }
    return true;
}

void SubscribeMachine::updateMeterList()
{
    if (!running || updating)
        return;
    updating = true;
    if (!createNewList()) {
        // Nothing was sent, so no acknowledgement would come to clear the flag.
        updating = false;
        return;
    }
    device->enqueueMessage(CarilloParameterRequests::createList(meterList, meterListId));
}

StateEvent* SubscribeMachine::listRequest(const char* text) const
{
    return new StateEvent(CarilloParameterRequests::createList(meterList, meterListId),
                          QString::fromLatin1(text));
}

StateEvent* SubscribeMachine::hitWaypoint(subscribe_waypoint waypoint, const WaypointInput* input)
{
    Q_UNUSED(input)
    if (!running) {
        if (waypoint != SUBSCRIBE_START)
            return nullptr;
        running = true;
        step = 0;
        // updateMeterList() returns without sending unless running is set and updating is clear.
        listChanged = updating = subscribed = false;
        updateMeterList();
        return nullptr;
    }

    switch (waypoint) {
    case SUBSCRIBE_START:
        return nullptr;
    case SUBSCRIBE_LIST_CREATED:
        step = 1;
        // The first acknowledgement leaves updating set, so a change marked now waits for the
        // subscription's own reply.
        if (updating && !subscribed) {
            subscribed = true;
            return new StateEvent(CarilloParameterRequests::subscribeMeterList(meterListId,
                                                                               device->session().subscriptionValue),
                                  QStringLiteral("ENQUEUE:  Subscribing new meter list..."));
        }
        if (listChanged && createNewList())
            return listRequest("ENQUEUE:  Fast list change!  Setting new meter list...");
        updating = false;
        return nullptr;
    case SUBSCRIBE_SUBSCRIBED:
        if (step != 1)
            return nullptr;
        step = 2;
        if (!updating)
            return nullptr;
        if (listChanged && createNewList())
            return listRequest("ENQUEUE:  Fast list change!  Setting new meter list...");
        updating = false;
        return nullptr;
    case SUBSCRIBE_STOP:
        running = false;
        updating = false;
        return nullptr;
    }
    return nullptr;
}
