#pragma once

#include "OrvParameterAccessors.h"
#include "LogCategories.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <vector>

// What the expanded parameter tables of every mixer generation share: the
// eight lists of a parameter model, the row rule of an accessor, and the
// look-ups over the rows. Each generation keeps its own row types and block
// definitions, and fills the lists through its own builder.

// The eight lists of a parameter model, in the order they are filled.
enum class ParameterTableList {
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
struct ParameterTableAccessor {
    ParameterTableList list = ParameterTableList::None;
    int arity = 0;
    int base = 0;
    int strideA = 0;
    int countA = 0;
    int strideB = 0;
    int countB = 0;

    bool isValid() const { return list != ParameterTableList::None; }

    // The row for the arguments, or -1 when the accessor is missing or an
    // argument lies outside its range.
    int row(int a = 0, int b = 0) const
    {
        if (list == ParameterTableList::None || a < 0 || a >= countA || b < 0 || b >= countB)
            return -1;
        return base + a * strideA + b * strideB;
    }
};

template <typename Descriptor, typename Label>
class ParameterTable
{
public:
    // Snapshot, Global, Show or Info.
    const std::vector<Descriptor>& descriptors(ParameterTableList list) const
    {
        static const std::vector<Descriptor> none;
        const int i = int(list);
        return (i >= 0 && i < 4) ? m_descriptors[i] : none;
    }
    // SnapshotString, GlobalString or ShowString.
    const std::vector<Label>& labels(ParameterTableList list) const
    {
        static const std::vector<Label> none;
        const int i = int(list) - int(ParameterTableList::SnapshotString);
        return (i >= 0 && i < 3) ? m_labels[i] : none;
    }
    // One OrvEnums::TOLVAN_metertype per meter id.
    const std::vector<qint32>& meterTypes() const { return m_meterTypes; }

    // Number of rows of any list.
    int rowCount(ParameterTableList list) const
    {
        switch (list) {
        case ParameterTableList::Snapshot:
        case ParameterTableList::Global:
        case ParameterTableList::Show:
        case ParameterTableList::Info:
            return int(descriptors(list).size());
        case ParameterTableList::SnapshotString:
        case ParameterTableList::GlobalString:
        case ParameterTableList::ShowString:
            return int(labels(list).size());
        case ParameterTableList::Meter:
            return int(m_meterTypes.size());
        case ParameterTableList::None:
            break;
        }
        return 0;
    }

    // The accessor of that name (the model's accessor name; the zero-argument
    // rows of the info table are named "infoCrc", "showImageCrc" and
    // "notesCrc"); invalid when the tables have no such accessor.
    ParameterTableAccessor accessor(const QByteArray& name) const { return m_accessors.value(name); }
    QList<QByteArray> accessorNames() const { return m_accessors.keys(); }

    // The rule of each per-control accessor of OrvDeviceParameterModel,
    // indexed by OrvParameterAccessors::Id; invalid where the tables hold no
    // such control. An entry whose argument count or list kind disagrees with
    // the accessor's declaration is logged and left invalid.
    std::vector<ParameterTableAccessor> perControlAccessors() const
    {
        std::vector<ParameterTableAccessor> result(size_t(OrvParameterAccessors::AccessorCount));
        for (int id = 0; id < OrvParameterAccessors::AccessorCount; ++id) {
            const char* name = OrvParameterAccessors::accessorName(id);
            const ParameterTableAccessor acc = m_accessors.value(QByteArray(name));
            if (!acc.isValid())
                continue;
            const bool meter = acc.list == ParameterTableList::Meter;
            if (acc.arity != OrvParameterAccessors::accessorArgumentCount(id)
                || meter != OrvParameterAccessors::accessorReturnsMeter(id)) {
                qCWarning(lcCore, "ParameterTable: the table's %s does not match its declaration", name);
                continue;
            }
            result[size_t(id)] = acc;
        }
        return result;
    }

protected:
    // Ends the filling: trims the lists and adds name(snapshot), which reads
    // the snapshot labels from label id 2 on.
    void finishFilling()
    {
        for (auto& rows : m_descriptors)
            rows.shrink_to_fit();
        for (auto& rows : m_labels)
            rows.shrink_to_fit();
        m_meterTypes.shrink_to_fit();

        ParameterTableAccessor name;
        name.list = ParameterTableList::SnapshotString;
        name.arity = 1;
        name.base = 2;
        name.strideA = 1;
        name.countA = rowCount(ParameterTableList::SnapshotString) - 2;
        name.countB = 1;
        m_accessors.insert("name", name);
    }

    std::vector<Descriptor> m_descriptors[4];
    std::vector<Label> m_labels[3];
    std::vector<qint32> m_meterTypes;
    QHash<QByteArray, ParameterTableAccessor> m_accessors;
};
