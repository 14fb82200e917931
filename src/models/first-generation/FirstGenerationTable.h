#pragma once

#include "ParameterTable.h"

#include <QtGlobal>

// Parameter tables of the first-generation mixers: the Dunmore family (the
// 32-channel rack mixers, model values 5 and 8) and the Ardwick family (the
// 16-channel mixers and every model without a table of its own).
//
// The tables are not typed out row by row: they are written as block
// definitions (one block per channel kind, the same run of rows for every
// instance, runs repeated per send, group or band) and expanded once per
// family into the row lists below. The definitions speak in OrvEnums kinds;
// the expansion stores each kind as the family's own code (the code map's
// reverse), so the rows read exactly as the mixers' tables do. The accessors
// of both parameter models compute their rows from the same definitions, so
// a table and its accessors cannot drift apart.

enum class FirstGenerationFamily { Dunmore, Ardwick };

// The families' own code spaces (FirstGenerationCodeMap translates them).
// Only the codes that something names are spelt out.
enum Dunmore_effect : qint32 {
    DUNMORE_EFFECT_NULL = 0,
    DUNMORE_EFFECT_USERBANK = 9,   // the view-group assignments
    DUNMORE_EFFECT_VIEWGROUP = 26  // the view-group access limit of a controller slot
};
enum Dunmore_parameter : qint32 { DUNMORE_PARAMETER_NULL = 0 };
enum Ardwick_parameter : qint32 { ARDWICK_PARAMETER_NULL = 0 };

// One row of a descriptor table (snapshot, global, show, info): thirteen
// 32-bit fields, the instances counted from 1 (0 where the kind is null).
struct FirstGenerationParameterDescriptor {
    qint32 channel;            // the family's channel code
    qint32 channelInstance;
    qint32 effect;             // the family's section code
    qint32 effectInstance;
    qint32 qualifier;          // an OrvEnums::OrvQualifier value
    qint32 qualifierInstance;
    qint32 parameter;          // the family's parameter code
    qint32 linkedRow;          // same control on the stereo partner, or -1
    qint32 destinationLinkRow; // same control toward the paired destination, or -1
    quint16 format;            // TOLVAN_format 0 to 3
    quint32 rawMinimum;
    quint32 rawMaximum;
    quint32 rawDefault;
};

// One row of a label table. The default text is table content only: every
// label parameter starts as the empty text and gets its text from the mixer,
// a recalled snapshot or the user.
struct FirstGenerationLabelDescriptor {
    qint32 channel;
    qint32 channelInstance;
    qint32 effect;
    qint32 effectInstance;
    qint32 qualifier;
    qint32 qualifierInstance;
    qint32 parameter;
    qint32 linkedRow;
    qint32 destinationLinkRow;
    quint16 format;            // always TOLVAN_FORMAT_STRING
    char defaultText[66];      // zero-terminated
};

typedef FirstGenerationParameterDescriptor Dunmore_parameter_descriptor;
typedef FirstGenerationParameterDescriptor Ardwick_parameter_descriptor;
typedef FirstGenerationLabelDescriptor Dunmore_label_descriptor;
typedef FirstGenerationLabelDescriptor Ardwick_label_descriptor;

using FirstGenerationList = ParameterTableList;
using FirstGenerationAccessor = ParameterTableAccessor;

// The expanded tables of one family and the row rule of every accessor.
class FirstGenerationTable
    : public ParameterTable<FirstGenerationParameterDescriptor, FirstGenerationLabelDescriptor>
{
public:
    explicit FirstGenerationTable(FirstGenerationFamily family);

    FirstGenerationFamily family() const { return m_family; }

private:
    friend class FirstGenerationTableBuilder;

    FirstGenerationFamily m_family;
};
