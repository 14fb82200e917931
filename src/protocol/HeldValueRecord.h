#pragma once

#include "DeviceHeldValues.h"
#include "ParameterBatch.h"

#include <QHash>
#include <QString>

class CarilloMessage;

// What the device holds of its parameters, as far as its connection has
// seen: the last value it reported of each (whether the window took it or
// kept a newer change of the user's), or the value of a change of ours it
// answered since. The device's own word, in the order it came, never a
// guess from what was sent: a change it refused, or one still waiting for
// its answer, is not what it holds.
//
// Fed by the connection as the device's reports and answers arrive; read
// when the device refuses a change for good (the window is to show what the
// device holds again) and when it stores a snapshot (the program's copy is
// to hold what the device stored). Keys as ChangeStamp::keyOf. A snapshot
// recall changes the scene's values without a report: the values known
// from before it are marked, and the mixer object puts the recalled ones in
// their place. Owned by the connection, on its thread; started afresh with
// each link.
class HeldValueRecord
{
public:
    // One message of the device's values or labels.
    void reported(const ParameterBatch& batch);
    // The device answered request, a SET of the user's changes: it holds
    // their values now.
    void answered(const CarilloMessage& request);
    // What the device holds of the parameters request (a SET it refused)
    // carried, as a report of them; those it never reported are left out.
    ParameterBatch heldFor(const CarilloMessage& request) const;
    // Every value known, with stamp: what an event of the device arriving
    // now holds.
    DeviceHeldValues now(const ChangeStamp& stamp) const;
    // The device recalled a snapshot: its scene's values and labels are
    // the recalled ones now, which the connection does not see (the mixer
    // object applies the recall from the library's copy).
    void recalled();
    // The link started afresh: the device's state is read again.
    void clear();

private:
    // Of a scene's key: its value came before the last recall.
    bool beforeRecall(quint64 key) const;

    QHash<quint64, quint32> words;
    QHash<quint64, QString> texts;
    // When each key's value came, counted in events; the last recall's.
    QHash<quint64, quint64> when;
    quint64 events = 0;
    quint64 lastRecall = 0;
};
