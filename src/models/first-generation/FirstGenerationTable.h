#ifndef FIRSTGENERATIONTABLE_H
#define FIRSTGENERATIONTABLE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <vector>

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

// The eight lists of a parameter model, in the order they are filled.
enum class FirstGenerationList {
    None = -1,
    Snapshot = 0,
    Global,
    Show,
    Info,
    SnapshotString,
    GlobalString,
    ShowString,
    Meter
};

// Where an accessor finds its row: base + a * strideA + b * strideB within
// one list, for 0 <= a < countA and 0 <= b < countB. Accessors without an
// argument use a = b = 0, one-argument accessors b = 0.
struct FirstGenerationAccessor {
    FirstGenerationList list = FirstGenerationList::None;
    int arity = 0;
    int base = 0;
    int strideA = 0;
    int countA = 0;
    int strideB = 0;
    int countB = 0;

    bool isValid() const { return list != FirstGenerationList::None; }

    // The row for the arguments, or -1 when the accessor is missing or an
    // argument lies outside its range.
    int row(int a = 0, int b = 0) const
    {
        if (list == FirstGenerationList::None || a < 0 || a >= countA || b < 0 || b >= countB)
            return -1;
        return base + a * strideA + b * strideB;
    }
};

// The expanded tables of one family and the row rule of every accessor.
class FirstGenerationTable
{
public:
    explicit FirstGenerationTable(FirstGenerationFamily family);

    FirstGenerationFamily family() const { return m_family; }

    // Snapshot, Global, Show or Info.
    const std::vector<FirstGenerationParameterDescriptor>& descriptors(FirstGenerationList list) const;
    // SnapshotString, GlobalString or ShowString.
    const std::vector<FirstGenerationLabelDescriptor>& labels(FirstGenerationList list) const;
    // One OrvEnums::TOLVAN_metertype per meter id.
    const std::vector<qint32>& meterTypes() const { return m_meterTypes; }

    // Number of rows of any list.
    int rowCount(FirstGenerationList list) const;

    // The accessor of that name (the model's accessor name; the zero-argument
    // rows of the info table are named "infoCrc", "showImageCrc" and
    // "notesCrc"); invalid when the tables have no such accessor.
    FirstGenerationAccessor accessor(const QByteArray& name) const;
    QList<QByteArray> accessorNames() const;

    // The rule of each per-control accessor of OrvDeviceParameterModel,
    // indexed by OrvParameterAccessors::Id; invalid where the tables hold no
    // such control. An entry whose argument count or list kind disagrees with
    // the accessor's declaration is logged and left invalid.
    std::vector<FirstGenerationAccessor> perControlAccessors() const;

private:
    friend class FirstGenerationTableBuilder;

    FirstGenerationFamily m_family;
    std::vector<FirstGenerationParameterDescriptor> m_descriptors[4];
    std::vector<FirstGenerationLabelDescriptor> m_labels[3];
    std::vector<qint32> m_meterTypes;
    QHash<QByteArray, FirstGenerationAccessor> m_accessors;
};

#endif // FIRSTGENERATIONTABLE_H
