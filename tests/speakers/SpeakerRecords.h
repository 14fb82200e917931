#pragma once

// The names and array records speaker boxes are met and sorted by, for the
// tests of the speaker model and of the speaker lists.

#include "BonjourRecord.h"
#include "array_info.h"

#include <QHostAddress>
#include <QString>

namespace SpeakerRecords {

const QChar kBullet(0x2022);

inline QString boxName(const QString& model, quint32 serial)
{
    return model + kBullet + QString::asprintf("%06X", unsigned(serial));
}

inline BonjourRecord boxRecord(const QString& model, quint32 serial)
{
    return BonjourRecord(boxName(model, serial), QHostAddress::LocalHost, 50001);
}

inline array_info arrayRecord(int size, int index, quint32 below = 0, bool changed = false)
{
    array_info info;
    info.changed = changed;
    info.array_size = quint8(size);
    info.array_index = quint8(index);
    info.array_id_below = below;
    return info;
}

const QString A = QStringLiteral("SKERRY_A");

} // namespace SpeakerRecords
