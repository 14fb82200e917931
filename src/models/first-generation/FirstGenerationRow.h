#ifndef FIRSTGENERATIONROW_H
#define FIRSTGENERATIONROW_H

#include <QHash>
#include <QList>
#include <QtGlobal>

#include "OrvTypes.h"

class MeterParameter;
class Parameter;
class QObject;

// One described row of a first-generation parameter table. The interim
// first-generation models describe only the rows their named accessors
// return; every other row is a placeholder: unsigned, full range, default 0,
// no address (row 0, the null row, is bool 0..1).
struct FirstGenerationRow
{
    int row;
    TOLVAN_format format;
    int channel;
    int channelInstance;
    int effect;
    int effectInstance;
    int parameter;
    int linkedRow;
    quint32 rawMin;
    quint32 rawMax;
    quint32 rawDefault;
};

namespace FirstGenerationRows {

quint32 floatWord(float value);

// One solo row per instance (bool, default off); linkable kinds pair
// instance 1 with 2, 3 with 4 and so on.
void appendSoloBlock(QList<FirstGenerationRow> &rows, int firstRow, int channel, int count,
                     bool linkedInPairs, int stride = 1);

// Row `row` of a numeric table: the described row when `described` holds it,
// else a placeholder.
Parameter *makeRow(QObject *parent, Orv_target target, int row,
                   const QHash<int, FirstGenerationRow> &described);
// Row `row` of a label table: a string parameter without address.
Parameter *makeLabel(QObject *parent, Orv_target target, int row);
// Meter `id`: ids 3 to 33 are the analyser bands.
MeterParameter *makeMeter(QObject *parent, int id);

QHash<int, FirstGenerationRow> byRow(const QList<FirstGenerationRow> &rows);

} // namespace FirstGenerationRows

#endif // FIRSTGENERATIONROW_H
