/*
 * Builds the index of effect types that the parameter model creates its rows from. The definition
 * file is expanded into a flat array, expand() sorts those entries into one descriptor per type
 * and turns their limits into raw 32-bit words, and g_tFXTable() keeps the result for the life of
 * the program.
 */
#include "FxTypeTable.h"

#include <cstring>

namespace {

// Limits are held as double because it represents every 32-bit integer and every float exactly, so
// one struct fits all formats.
struct FlatRow
{
    int type;
    int row;
    const char *accessor;
    int code;
    TOLVAN_format format;
    double min;
    double max;
    double def;
};

// Every typed row of every type, in the order of the definition file.
const FlatRow kRows[] = {
#define FX_ROW(t, p, n, w, code, fmt, mn, mx, def) \
    { t, n, #p "_" #w, code, TOLVAN_FORMAT_##fmt, double(mn), double(mx), double(def) },
#include "FxTypeTable.def"
#undef FX_ROW
};

const char *const kTableNames[FxTypes::typeCount] = {
    "",
    "gFXGenericParameterTable",
    "gFXReverb_plateParameterTable",
    "gFXReverb_ambienceParameterTable",
    "gFXReverb_small_roomParameterTable",
    "gFXReverb_med_roomParameterTable",
    "gFXReverb_large_roomParameterTable",
    "gFXReverb_hallParameterTable",
    "gFXReverb_cathedralParameterTable",
    "gFXReverb_gatedParameterTable",
    "gFXReverb_springParameterTable",
    "gFXDelay_monoParameterTable",
    "gFXDelay_tape_echoParameterTable",
    "gFXDelay_stereoParameterTable",
    "gFXDelay_ping_pongParameterTable",
    "gFXDelay_multitapParameterTable",
    "gFXPhaserParameterTable",
    "gFXTremoloParameterTable",
    "gFXRotaryParameterTable",
    "gFXChorus_monoParameterTable",
    "gFXChorus_stereoParameterTable",
    "gFXFlangerParameterTable",
    "gFXModdelayParameterTable",
    "gFXSweepfilter_manualParameterTable",
    "gFXSweepfilter_autoParameterTable",
    "gFXSweepfilter_lfoParameterTable",
};

quint32 rawWord(TOLVAN_format format, double value)
{
    switch (format) {
    case TOLVAN_FORMAT_FLOAT: {
        const float f = float(value);
        quint32 raw;
        std::memcpy(&raw, &f, sizeof raw);
        return raw;
    }
    case TOLVAN_FORMAT_INT:
        // Going through qint32 keeps negative limits defined: -12 becomes 0xFFFFFFF4, whereas
        // converting a negative double straight to unsigned is undefined.
        return quint32(qint32(value));
    case TOLVAN_FORMAT_UINT:
        return quint32(value);
    case TOLVAN_FORMAT_BOOL:
        return value != 0.0 ? 1u : 0u;
    default:
        return 0xFFFFFFFFu;
    }
}

FxRowDescriptor placeholderRow()
{
    return { 0, 0, 0, 0, 0, 0, 0, -1, -1, TOLVAN_FORMAT_BOOL, 0u, 1u, 0u, nullptr };
}

QVector<FxTypeDescriptor> expand()
{
    QVector<FxTypeDescriptor> types(FxTypes::typeCount);
    for (int t = 0; t < FxTypes::typeCount; ++t) {
        types[t].typeId = t;
        types[t].tableName = kTableNames[t];
        // Type 0 gets no placeholder, so its row count stays 0.
        if (t > 0)
            types[t].rows.append(placeholderRow());
    }
    for (const FlatRow &r : kRows) {
        QVector<FxRowDescriptor> &rows = types[r.type].rows;
        // Entries may come in any row order. If row 3 came first, the list would grow to four,
        // with rows 1 and 2 zeroed until their own entries fill them.
        if (rows.size() <= r.row)
            rows.resize(r.row + 1);
        rows[r.row] = { 0, 0, r.type, 0, 0, 0, r.code, -1, -1, r.format, rawWord(r.format, r.min),
                        rawWord(r.format, r.max), rawWord(r.format, r.def), r.accessor };
    }
    // Counted only once all rows are placed, since FxParameterModel reads rows up to this number.
    for (FxTypeDescriptor &type : types)
        type.rowCount = type.rows.size();
    return types;
}

} // namespace

const QVector<FxTypeDescriptor> &g_tFXTable()
{
    static const QVector<FxTypeDescriptor> table = expand();
    return table;
}
