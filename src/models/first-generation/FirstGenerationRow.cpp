/*
 * Creates the parameters and meters of the interim first-generation models, which describe only
 * some of their rows. Described rows are collected in a list, indexed with byRow, and looked up by
 * makeRow, which falls back to a placeholder.
 */
#include "FirstGenerationRow.h"

#include <cstring>

#include "MeterParameter.h"
#include "OrvEnums.h"
#include "Parameter.h"

namespace FirstGenerationRows {

// Copies the bit pattern instead of converting the number, so 1.0f gives 0x3F800000, not 1.
quint32 floatWord(float value)
{
    quint32 word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// With linkedInPairs, i ^ 1 swaps the neighbours 0 and 1, 2 and 3: firstRow 24 and stride 1 link
// row 24 to 25 and row 25 to 24. The count must then be even, or the last row would link past the
// block.
void appendSoloBlock(QList<FirstGenerationRow> &rows, int firstRow, int channel, int count,
                     bool linkedInPairs, int stride)
{
    for (int i = 0; i < count; ++i) {
        const int row = firstRow + stride * i;
        const int partner = firstRow + stride * (i ^ 1);
        rows.append({ row, TOLVAN_FORMAT_BOOL, channel, i + 1, OrvEnums::ORVEFFECT_NULL, 0,
                      OrvEnums::ORVPARAMETER_SOLO, linkedInPairs ? partner : -1, 0, 1, 0 });
    }
}

Parameter *makeRow(QObject *parent, Orv_target target, int row,
                   const QHash<int, FirstGenerationRow> &described)
{
    FirstGenerationRow r { row, TOLVAN_FORMAT_UINT, 0, 0, 0, 0, 0, -1, 0, 0xFFFFFFFFu, 0 };
    if (row == 0)
        r = { 0, TOLVAN_FORMAT_BOOL, 0, 0, 0, 0, 0, -1, 0, 1, 0 };
    // Looked up last, so a described row replaces the placeholder, row 0 included.
    auto it = described.constFind(row);
    if (it != described.constEnd())
        r = it.value();
    return new Parameter(parent, unsigned(row), r.format, target, r.channel,
                         quint16(r.channelInstance), r.effect, quint16(r.effectInstance),
                         OrvEnums::ORVQUALIFIER_NULL, 0, r.parameter, unsigned(r.linkedRow),
                         r.rawMin, r.rawMax, r.rawDefault, false);
}

Parameter *makeLabel(QObject *parent, Orv_target target, int row)
{
    return new Parameter(parent, unsigned(row), TOLVAN_FORMAT_STRING, target, 0, 0, 0, 0, 0, 0,
                         row == 0 ? 0 : OrvEnums::ORVPARAMETER_NAME, 0xFFFFFFFFu, 0, 0, 0, false);
}

MeterParameter *makeMeter(QObject *parent, int id)
{
    const bool rtaBand = id >= 3 && id <= 33;
    return new MeterParameter(parent, ORV_TARGET_METER, id,
                              rtaBand ? OrvEnums::METERTYPE_RTA_BAND : OrvEnums::METERTYPE_NORMAL);
}

// Inserting an existing key replaces its value, so of two descriptions of one row the later wins.
QHash<int, FirstGenerationRow> byRow(const QList<FirstGenerationRow> &rows)
{
    QHash<int, FirstGenerationRow> hash;
    for (const FirstGenerationRow &row : rows)
        hash.insert(row.row, row);
    return hash;
}

} // namespace FirstGenerationRows
