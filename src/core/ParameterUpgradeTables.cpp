// The pure part of the stored-data upgrade: row counts per version, the
// table walks and the one value conversion. Depends on nothing but its
// arguments, so the file readers' fuzz targets can compile it alone.

#include "ParameterUpgrade.h"

#include <cstring>

namespace {

enum Kind { Global, Show, Info, Snapshot, SnapshotLabel, GlobalLabel, KindCount };

// Row counts of the first-generation families per major version; a zero
// count means the version is not one of the family's.
struct VersionCounts
{
    int version;
    int rows[KindCount];
};

// global, show, info, snapshot, snapshot labels, global labels
const VersionCounts ardwickCounts[] = {
    { 3, { 27, 28, 174, 1373, 27, 0 } },  { 4, { 34, 28, 174, 1781, 28, 0 } },
    { 5, { 35, 28, 174, 1977, 28, 0 } },  { 6, { 35, 28, 174, 1977, 28, 0 } },
    { 7, { 48, 36, 175, 2455, 46, 0 } },  { 8, { 84, 39, 175, 2438, 46, 0 } },
    { 9, { 84, 39, 175, 2445, 46, 0 } },  { 10, { 84, 39, 175, 2486, 46, 0 } },
};
const int ardwickCurrent = 10;

const VersionCounts calderCounts[] = {
    { 1, { 95, 73, 175, 7571, 88, 4 } },
    { 2, { 299, 77, 175, 8114, 88, 9 } },
    { 3, { 311, 77, 175, 8128, 88, 9 } },
    { 4, { 679, 79, 175, 8618, 90, 12 } },
};
const int calderCurrent = 4;

const int brindle16Rows[KindCount] = { 88, 47, 175, 3232, 58, 0 };
const int brindle32Rows[KindCount] = { 108, 65, 175, 5258, 76, 0 };

template <size_t N>
int familyLast(const VersionCounts (&table)[N], int current, TOLVAN_xml_version version, Kind kind)
{
    const int wanted = version == 0 ? current : int(version);
    for (const VersionCounts& entry : table) {
        if (entry.version == wanted)
            return entry.rows[kind] > 0 ? entry.rows[kind] - 1 : 0;
    }
    return 0;
}

int lastRow(TolvanEnums::CORVANE_model model, TOLVAN_xml_version version, Kind kind)
{
    switch (model) {
    case TolvanEnums::CORVANE_MODEL_ARDWICK:
    case TolvanEnums::CORVANE_MODEL_BEXLEY:
        return familyLast(ardwickCounts, ardwickCurrent, version, kind);
    case TolvanEnums::CORVANE_MODEL_CALDER:
        return familyLast(calderCounts, calderCurrent, version, kind);
    case TolvanEnums::CORVANE_MODEL_ELSTOW:
    case TolvanEnums::CORVANE_MODEL_GARROW:
        return brindle16Rows[kind] > 0 ? brindle16Rows[kind] - 1 : 0;
    case TolvanEnums::CORVANE_MODEL_FENWICK:
    case TolvanEnums::CORVANE_MODEL_HOLLINS:
        return brindle32Rows[kind] > 0 ? brindle32Rows[kind] - 1 : 0;
    default:
        return 0;
    }
}

// The rows that held a delay in version 5 of model 1 and a distance later.
bool isDelayRow(int row)
{
    return row >= 1486 && row <= 1972 && (row - 1486) % 81 == 0;
}

} // namespace

const pid_initializer* initializerFromPID(int row, unsigned char kind, TolvanEnums::CORVANE_model model,
                                          TOLVAN_xml_version savedMajorVersion)
{
    // The walk would start at the table of version current - 1; no mapping
    // tables are carried, so every walk ends before its first step.
    Q_UNUSED(row) Q_UNUSED(kind) Q_UNUSED(model) Q_UNUSED(savedMajorVersion)
    return nullptr;
}

int labelInitializerFromPID(int labelRow, unsigned char kind, TolvanEnums::CORVANE_model model,
                            TOLVAN_xml_version savedMajorVersion)
{
    Q_UNUSED(labelRow) Q_UNUSED(kind) Q_UNUSED(model) Q_UNUSED(savedMajorVersion)
    return -1;
}

carillo_parameter_value updateValue(carillo_parameter_value word, int savedRow, Orv_target target,
                                    TolvanEnums::CORVANE_model model, TOLVAN_xml_version savedMajorVersion)
{
    if (model != TolvanEnums::CORVANE_MODEL_ARDWICK || target != ORV_TARGET_SNAPSHOT || savedMajorVersion != 5
        || !isDelayRow(savedRow))
        return word;
    float delay;
    std::memcpy(&delay, &word, sizeof delay);
    quint32 factorBits = 0x3EAF9DB3u; // 0.343 rounded up by one unit in the last place
    float factor;
    std::memcpy(&factor, &factorBits, sizeof factor);
    const float distance = delay * factor;
    quint32 result;
    std::memcpy(&result, &distance, sizeof result);
    return result;
}

int globalParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion)
{
    return lastRow(model, majorVersion, Global);
}

int showParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion)
{
    return lastRow(model, majorVersion, Show);
}

int infoParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion)
{
    return lastRow(model, majorVersion, Info);
}

int snapshotParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion)
{
    return lastRow(model, majorVersion, Snapshot);
}

int globalLabelParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion)
{
    return model == TolvanEnums::CORVANE_MODEL_CALDER ? lastRow(model, majorVersion, GlobalLabel) : 0;
}

int snapshotLabelParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion)
{
    return lastRow(model, majorVersion, SnapshotLabel);
}
