#pragma once

#include <QVector>
#include <QtGlobal>

#include "OrvTypes.h"

// One typed row of an effect type, in the field order of the device
// parameter tables' descriptor rows. Every effect row has channel 0, no
// instances, no qualifier and no stereo partner; the effect kind is the type
// id (0 on the placeholder row 0).
struct FxRowDescriptor
{
    int channel;
    quint16 channelInstance;
    int effect;
    quint16 effectInstance;
    int qualifier;
    quint16 qualifierInstance;
    int parameter;          // the effect parameter code, 0 to 56
    int linkedRow;
    int destinationLinkRow;
    TOLVAN_format format;
    quint32 rawMin;
    quint32 rawMax;
    quint32 rawDefault;
    const char *accessor;   // prefix_word; null on row 0
};

// One entry of the type index: a type's rows, row 0 included.
struct FxTypeDescriptor
{
    int typeId;
    int rowCount;
    const char *tableName;  // empty for type 0, which has no table
    QVector<FxRowDescriptor> rows;
};

namespace FxTypes {
constexpr int typeCount = 26;        // ids 0 ("None") to 25
constexpr int firstUserType = 2;     // "None" and "Generic" are never offered
constexpr int mirroredGenericValues = 15;
}

// The 26 types in id order, expanded from FxTypeTable.def on first use.
const QVector<FxTypeDescriptor> &g_tFXTable();
