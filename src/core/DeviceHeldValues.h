#pragma once

#include "ParameterBatch.h"

#include <QHash>
#include <QSet>
#include <QString>

// What a device holds as an event of its own arrives (a snapshot it
// stores): the stamp a report arriving then carries, which says which of the
// changes made here it has not taken yet, and the values of its parameters
// as the connection last saw them: the device's reports, and the changes it
// answered since. Keyed as ChangeStamp::keyOf keys them; numbers as their raw
// words, labels as text. Plain values, copied between threads.
struct DeviceHeldValues {
    ChangeStamp stamp;
    QHash<quint64, quint32> words;
    QHash<quint64, QString> texts;
    // The keys whose value the device took from its last snapshot recall
    // since: the value the recall set stands (Device::noteRecalled).
    QSet<quint64> recalledSince;
};
