#pragma once

#include <QMetaType>
#include <QtGlobal>

// Where one speaker box hangs in which array, as the box reports it in its
// answer to a fast connect. Travels by value through queued signals under the
// meta-type name "array_info".
struct array_info {
    bool changed = false;        // false: first report of a fast connect; true: a change while polled
    qint32 angle = 90;
    quint8 array_size = 1;
    quint8 array_index = 1;
    quint32 array_id_above = 0;  // serial of the box above, 24 bits used
    quint32 array_id_below = 0;  // serial of the box below, 24 bits used
};

Q_DECLARE_METATYPE(array_info)
