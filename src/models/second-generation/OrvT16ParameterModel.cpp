#include "OrvT16ParameterModel.h"

#include "Brindle16.h"
#include "OrvParameterAccessors.h"

OrvT16ParameterModel::OrvT16ParameterModel(QObject* parent) : OrvDeviceParameterModel(parent)
{
    OrvT16ParameterModel::createParameters();
    buildDictionaryTree();
}

template <typename Row>
void OrvT16ParameterModel::fill(QList<Parameter*>& list, const std::vector<Row>& rows, Orv_target target)
{
    list.clear();
    list.reserve(int(rows.size()));
    for (size_t row = 0; row < rows.size(); ++row)
        appendParameter(list, Brindle16::createParameter(this, int(row), target, rows[row]));
}

void OrvT16ParameterModel::createParameters()
{
    const BrindleTable& table = Brindle16::table();
    fill(m_snapshotParameters, table.descriptors(BrindleList::Snapshot), ORV_TARGET_SNAPSHOT);
    fill(m_globalParameters, table.descriptors(BrindleList::Global), ORV_TARGET_GLOBAL);
    fill(m_showParameters, table.descriptors(BrindleList::Show), ORV_TARGET_SHOW);
    fill(m_infoParameters, table.descriptors(BrindleList::Info), ORV_TARGET_INFO);
    fill(m_snapshotStringParameters, table.labels(BrindleList::SnapshotString), ORV_TARGET_SNAPSHOT);
    fill(m_globalStringParameters, table.labels(BrindleList::GlobalString), ORV_TARGET_GLOBAL);
    fill(m_showStringParameters, table.labels(BrindleList::ShowString), ORV_TARGET_SHOW);

    const std::vector<qint32>& meterTypes = table.meterTypes();
    m_meterParameters.clear();
    m_meterParameters.reserve(int(meterTypes.size()));
    for (size_t id = 0; id < meterTypes.size(); ++id)
        appendMeter(new MeterParameter(this, ORV_TARGET_METER, int(id), meterTypes[id]));
}

Parameter* OrvT16ParameterModel::element(const BrindleAccessor& accessor, int a, int b) const
{
    const int row = accessor.row(a, b);
    if (row < 0)
        return nullptr;
    const QList<Parameter*>* list = nullptr;
    switch (accessor.list) {
    case BrindleList::Snapshot: list = &m_snapshotParameters; break;
    case BrindleList::Global: list = &m_globalParameters; break;
    case BrindleList::Show: list = &m_showParameters; break;
    case BrindleList::Info: list = &m_infoParameters; break;
    case BrindleList::SnapshotString: list = &m_snapshotStringParameters; break;
    case BrindleList::GlobalString: list = &m_globalStringParameters; break;
    case BrindleList::ShowString: list = &m_showStringParameters; break;
    case BrindleList::Meter:
        return row < m_meterParameters.size() ? m_meterParameters.at(row) : nullptr;
    case BrindleList::None: break;
    }
    return list && row < list->size() ? list->at(row) : nullptr;
}

Parameter* OrvT16ParameterModel::temperature()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("temperature");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::lastSnapshot()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("lastSnapshot");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::snapshotDirty()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("snapshotDirty");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::rtaEnable()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("rtaEnable");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::rtaInputChannel()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("rtaInputChannel");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::functionGeneratorFader()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("functionGeneratorFader");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::functionGeneratorFrequency()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("functionGeneratorFrequency");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::functionGeneratorFunction()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("functionGeneratorFunction");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::functionGeneratorEnable()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("functionGeneratorEnable");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::soloLocation()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("soloLocation");
    return element(accessor, 0, 0);
}

// The monitor's left/right defeat.
Parameter* OrvT16ParameterModel::lrDefeat()
{
    return monitorLr_defeat(0);
}

int OrvT16ParameterModel::infoCrcId()
{
    static const int id = Brindle16::table().accessor("infoCrc").row();
    return id;
}

int OrvT16ParameterModel::imageCrcId()
{
    static const int id = Brindle16::table().accessor("showImageCrc").row();
    return id;
}

// User images count from 1 here; -1 for an image the show cannot hold.
int OrvT16ParameterModel::imageCrcId(int n)
{
    return Brindle16::accessors()[OrvParameterAccessors::imageCrc].row(n - 1);
}

int OrvT16ParameterModel::notesCrcId()
{
    static const int id = Brindle16::table().accessor("notesCrc").row();
    return id;
}

Parameter* OrvT16ParameterModel::imageCrc()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("showImageCrc");
    return element(accessor, 0, 0);
}

Parameter* OrvT16ParameterModel::notesCrc()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("notesCrc");
    return element(accessor, 0, 0);
}

int OrvT16ParameterModel::showNameId()
{
    static const int id = Brindle16::table().accessor("showName").row();
    return id;
}

Parameter* OrvT16ParameterModel::showName()
{
    static const BrindleAccessor accessor = Brindle16::table().accessor("showName");
    return element(accessor, 0, 0);
}

// Every per-control accessor reads the row its table gives; the ones the
// tables lack answer null, as in the base. A meter accessor's rule always
// points into the meter list (checked when the rules are resolved), so the
// cast to MeterParameter is exact.
#define ORV_ACCESSOR1(Result, name, a) \
    Result* OrvT16ParameterModel::name(int a) \
    { \
        return static_cast<Result*>(element(Brindle16::accessors()[OrvParameterAccessors::name], a, 0)); \
    }
#define ORV_ACCESSOR2(Result, name, a, b) \
    Result* OrvT16ParameterModel::name(int a, int b) \
    { \
        return static_cast<Result*>(element(Brindle16::accessors()[OrvParameterAccessors::name], a, b)); \
    }
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
