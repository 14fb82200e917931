#pragma once

#include "WaypointInputs.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class MachineContext;
class StateEvent;

enum subscribe_waypoint {
    SUBSCRIBE_START = 0,
    SUBSCRIBE_LIST_CREATED = 1,
    SUBSCRIBE_SUBSCRIBED = 2,
    SUBSCRIBE_STOP = 3,
};

// The meter subscription of a connection: tells the device which meter ids
// form parameter list 1 (CREATE PARAMETER LIST) and subscribes to that list
// (SUBSCRIBE APP PARAMETER). The device then reports the list's values as
// list-form SETs, which the connection maps back to meter ids through
// meterList().
//
// An operation machine of the connection: it advances only when the
// connection's handlers hit its waypoints, and hands back the next request
// in a StateEvent (null when there is nothing to send).
//
// At most one list request is outstanding: a change asked for while one is
// on its way is sent (as the "fast list change") when its acknowledgement
// arrives. A list change after the subscription sends only the new list; the
// subscription follows the list's content. Communications thread only.
class SubscribeMachine : public QObject
{
    Q_OBJECT

public:
    SubscribeMachine(MachineContext* device, QObject* parent = nullptr);

    StateEvent* hitWaypoint(subscribe_waypoint waypoint, const WaypointInput* input);
    bool isRunning() const { return running; }
    // -1 before the first start; 0 started; 1 a list was acknowledged; 2 the
    // following SUBSCRIBE or list change was acknowledged.
    int getStep() const { return step; }

    // Starts a list change when running and none is on its way; enqueues its
    // request itself.
    void updateMeterList();
    // Rebuilds the list from the connection's meter ids (id 0 left out) and
    // clears the change mark; false, the list unchanged, when the connection
    // offers no meter ids.
    bool createNewList();

    // The displayed meters changed since the list was last built.
    void markListChanged() { listChanged = true; }
    // A list change is on its way; list reports are dropped meanwhile.
    bool isUpdating() const { return updating; }
    // The ids in list order: the value at position i of a list report belongs
    // to the id at position i. The pointers are the connection's.
    const QList<QVariant*>& getMeterList() const { return meterList; }

private:
    StateEvent* listRequest(const char* text) const;

    bool running = false;
    int step = -1;
    MachineContext* device;
    bool listChanged = false;
    QList<QVariant*> meterList;
    bool updating = false;
    bool subscribed = false;
};
