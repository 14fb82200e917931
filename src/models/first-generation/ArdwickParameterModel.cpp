#include "ArdwickParameterModel.h"

#include "FirstGenerationRow.h"
#include "OrvEnums.h"

namespace {

using namespace FirstGenerationRows;
using E = OrvEnums;

// Table lengths.
constexpr int kSnapshotRows = 2486;
constexpr int kGlobalRows = 84;
constexpr int kShowRows = 39;
constexpr int kInfoRows = 175;
constexpr int kSnapshotLabelRows = 46;
constexpr int kGlobalLabelRows = 1;
constexpr int kShowLabelRows = 101;
constexpr int kMeters = 208;

// Global rows of the named operations and the solo blocks.
constexpr int kSoloLocation = 2;
constexpr int kTemperature = 8;
constexpr int kLastSnapshot = 9;
constexpr int kSnapshotDirty = 10;
constexpr int kFnGenEnable = 16;
constexpr int kFnGenFader = 17;
constexpr int kFnGenFunction = 18;
constexpr int kFnGenFrequency = 19;
constexpr int kRtaEnable = 20;
constexpr int kRtaInput = 21;
constexpr int kInputSolo = 22;
constexpr int kIpadinSolo = 38;
constexpr int kFxsendSolo = 40;
constexpr int kFxreturnSolo = 42;
constexpr int kSubgroupSolo = 44;
constexpr int kAuxSolo = 49;     // every second row: solo, then the aux's function assign
constexpr int kVcaSolo = 61;
constexpr int kMonitorLrDefeat = 80;

QList<FirstGenerationRow> describedGlobalRows()
{
    QList<FirstGenerationRow> rows {
        { kSoloLocation, TOLVAN_FORMAT_INT, 0, 0, 0, 0, E::ORVPARAMETER_SOLO_LOCATION, -1, 0, 2, 2 },
        { kTemperature, TOLVAN_FORMAT_FLOAT, 0, 0, 0, 0, E::ORVPARAMETER_TEMPERATURE, -1,
          floatWord(0), floatWord(40), floatWord(20) },
        { kLastSnapshot, TOLVAN_FORMAT_INT, 0, 0, 0, 0, E::ORVPARAMETER_LAST_SNAPSHOT, -1,
          0xFFFFFFFFu, 99, 0xFFFFFFFFu },
        { kSnapshotDirty, TOLVAN_FORMAT_BOOL, 0, 0, 0, 0, E::ORVPARAMETER_SNAPSHOT_DIRTY, -1, 0, 1, 0 },
        { kFnGenEnable, TOLVAN_FORMAT_BOOL, 0, 0, E::ORVEFFECT_FUNCTION_GENERATOR, 1,
          E::ORVPARAMETER_ENABLE, -1, 0, 1, 0 },
        { kFnGenFader, TOLVAN_FORMAT_FLOAT, 0, 0, E::ORVEFFECT_FUNCTION_GENERATOR, 1,
          E::ORVPARAMETER_FADER, -1, floatWord(-120), floatWord(0), floatWord(-120) },
        { kFnGenFunction, TOLVAN_FORMAT_INT, 0, 0, E::ORVEFFECT_FUNCTION_GENERATOR, 1,
          E::ORVPARAMETER_FUNCTION, -1, 0, 5, 0 },
        { kFnGenFrequency, TOLVAN_FORMAT_FLOAT, 0, 0, E::ORVEFFECT_FUNCTION_GENERATOR, 1,
          E::ORVPARAMETER_FREQ, -1, floatWord(20), floatWord(20000), floatWord(100) },
        { kRtaEnable, TOLVAN_FORMAT_BOOL, 0, 0, E::ORVEFFECT_RTA, 1, E::ORVPARAMETER_ENABLE, -1, 0, 1, 0 },
        { kRtaInput, TOLVAN_FORMAT_INT, 0, 0, E::ORVEFFECT_RTA, 1, E::ORVPARAMETER_INPUT, -1, 0, 17000, 10000 },
        { kMonitorLrDefeat, TOLVAN_FORMAT_BOOL, E::ORVCHANNEL_MONITOR, 1, 0, 0,
          E::ORVPARAMETER_LR_DEFEAT, -1, 0, 1, 0 },
    };
    appendSoloBlock(rows, kInputSolo, E::ORVCHANNEL_INPUT, 16, true);
    appendSoloBlock(rows, kIpadinSolo, E::ORVCHANNEL_IPADIN, 2, true);
    appendSoloBlock(rows, kFxsendSolo, E::ORVCHANNEL_FXSEND, 2, false);
    appendSoloBlock(rows, kFxreturnSolo, E::ORVCHANNEL_FXRETURN, 2, false);
    appendSoloBlock(rows, kSubgroupSolo, E::ORVCHANNEL_SUBGROUP, 4, true);
    appendSoloBlock(rows, kAuxSolo, E::ORVCHANNEL_AUX, 6, true, 2);
    appendSoloBlock(rows, kVcaSolo, E::ORVCHANNEL_VCA, 4, false);
    return rows;
}

} // namespace

ArdwickParameterModel::ArdwickParameterModel(QObject *parent)
    : OrvDeviceParameterModel(parent)
{
    createParameters();
    buildDictionaryTree();
}

void ArdwickParameterModel::createParameters()
{
    const QHash<int, FirstGenerationRow> none;
    const QHash<int, FirstGenerationRow> global = byRow(describedGlobalRows());

    auto fill = [this](QList<Parameter *> &list, Orv_target target, int count,
                       const QHash<int, FirstGenerationRow> &described) {
        list.clear();
        for (int row = 0; row < count; ++row)
            appendParameter(list, makeRow(this, target, row, described));
    };
    auto fillLabels = [this](QList<Parameter *> &list, Orv_target target, int count) {
        list.clear();
        for (int row = 0; row < count; ++row)
            appendParameter(list, makeLabel(this, target, row));
    };

    fill(m_snapshotParameters, ORV_TARGET_SNAPSHOT, kSnapshotRows, none);
    fill(m_globalParameters, ORV_TARGET_GLOBAL, kGlobalRows, global);
    fill(m_showParameters, ORV_TARGET_SHOW, kShowRows, none);
    fill(m_infoParameters, ORV_TARGET_INFO, kInfoRows, none);
    fillLabels(m_snapshotStringParameters, ORV_TARGET_SNAPSHOT, kSnapshotLabelRows);
    fillLabels(m_globalStringParameters, ORV_TARGET_GLOBAL, kGlobalLabelRows);
    fillLabels(m_showStringParameters, ORV_TARGET_SHOW, kShowLabelRows);
    m_meterParameters.clear();
    for (int id = 0; id < kMeters; ++id)
        appendMeter(makeMeter(this, id));
}

Parameter *ArdwickParameterModel::globalInBlock(int base, int count, int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    return m_globalParameters.value(base + index, nullptr);
}

Parameter *ArdwickParameterModel::temperature() { return m_globalParameters.value(kTemperature); }
Parameter *ArdwickParameterModel::lastSnapshot() { return m_globalParameters.value(kLastSnapshot); }
Parameter *ArdwickParameterModel::snapshotDirty() { return m_globalParameters.value(kSnapshotDirty); }
Parameter *ArdwickParameterModel::rtaEnable() { return m_globalParameters.value(kRtaEnable); }
Parameter *ArdwickParameterModel::rtaInputChannel() { return m_globalParameters.value(kRtaInput); }
// The oscillator rows exist but the interface offers no oscillator on this
// model, which it learns from these nulls.
Parameter *ArdwickParameterModel::functionGeneratorFader() { return nullptr; }
Parameter *ArdwickParameterModel::functionGeneratorFrequency() { return nullptr; }
Parameter *ArdwickParameterModel::functionGeneratorFunction() { return nullptr; }
Parameter *ArdwickParameterModel::functionGeneratorEnable() { return nullptr; }
Parameter *ArdwickParameterModel::soloLocation() { return m_globalParameters.value(kSoloLocation); }
Parameter *ArdwickParameterModel::lrDefeat() { return m_globalParameters.value(kMonitorLrDefeat); }
int ArdwickParameterModel::infoCrcId() { return 1; }
int ArdwickParameterModel::imageCrcId() { return 3; }
int ArdwickParameterModel::imageCrcId(int n) { return 110 + n; }
int ArdwickParameterModel::notesCrcId() { return 11; }
Parameter *ArdwickParameterModel::imageCrc() { return m_infoParameters.value(imageCrcId()); }
Parameter *ArdwickParameterModel::notesCrc() { return m_infoParameters.value(notesCrcId()); }
int ArdwickParameterModel::showNameId() { return 1; }
Parameter *ArdwickParameterModel::showName() { return m_showStringParameters.value(showNameId()); }

Parameter *ArdwickParameterModel::inputSolo(int input) { return globalInBlock(kInputSolo, 16, input); }
Parameter *ArdwickParameterModel::ipadinSolo(int ipadin) { return globalInBlock(kIpadinSolo, 2, ipadin); }
Parameter *ArdwickParameterModel::fxsendSolo(int fxsend) { return globalInBlock(kFxsendSolo, 2, fxsend); }
Parameter *ArdwickParameterModel::fxreturnSolo(int fxreturn) { return globalInBlock(kFxreturnSolo, 2, fxreturn); }
Parameter *ArdwickParameterModel::subgroupSolo(int subgroup) { return globalInBlock(kSubgroupSolo, 4, subgroup); }
Parameter *ArdwickParameterModel::auxSolo(int aux)
{
    if (aux < 0 || aux >= 6)
        return nullptr;
    return m_globalParameters.value(kAuxSolo + 2 * aux, nullptr);
}
Parameter *ArdwickParameterModel::vcaSolo(int vca) { return globalInBlock(kVcaSolo, 4, vca); }
Parameter *ArdwickParameterModel::monitorLr_defeat(int monitor) { return globalInBlock(kMonitorLrDefeat, 1, monitor); }
