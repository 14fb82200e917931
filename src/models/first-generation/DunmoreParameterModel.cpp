#include "DunmoreParameterModel.h"

#include "FirstGenerationRow.h"
#include "OrvEnums.h"

namespace {

using namespace FirstGenerationRows;
using E = OrvEnums;

// Table lengths.
constexpr int kSnapshotRows = 8618;
constexpr int kGlobalRows = 679;
constexpr int kShowRows = 79;
constexpr int kInfoRows = 175;
constexpr int kSnapshotLabelRows = 90;
constexpr int kGlobalLabelRows = 12;
constexpr int kShowLabelRows = 101;
constexpr int kMeters = 398;

// Global rows of the named operations and the solo blocks.
constexpr int kSoloLocation = 2;
constexpr int kTemperature = 7;
constexpr int kLastSnapshot = 8;
constexpr int kSnapshotDirty = 9;
constexpr int kFnGenEnable = 18;
constexpr int kFnGenFader = 19;
constexpr int kFnGenFunction = 20;
constexpr int kFnGenFrequency = 21;
constexpr int kRtaEnable = 22;
constexpr int kRtaInput = 23;
constexpr int kInputSolo = 24;
constexpr int kIpadinSolo = 56;
constexpr int kFxsendSolo = 60;
constexpr int kFxreturnSolo = 64;
constexpr int kSubgroupSolo = 68;
constexpr int kAuxSolo = 74;
constexpr int kVcaSolo = 88;
constexpr int kMatrixSolo = 94;
constexpr int kMonitorLrDefeat = 131;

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
    appendSoloBlock(rows, kInputSolo, E::ORVCHANNEL_INPUT, 32, true);
    appendSoloBlock(rows, kIpadinSolo, E::ORVCHANNEL_IPADIN, 4, true);
    appendSoloBlock(rows, kFxsendSolo, E::ORVCHANNEL_FXSEND, 4, false);
    appendSoloBlock(rows, kFxreturnSolo, E::ORVCHANNEL_FXRETURN, 4, false);
    appendSoloBlock(rows, kSubgroupSolo, E::ORVCHANNEL_SUBGROUP, 6, true);
    appendSoloBlock(rows, kAuxSolo, E::ORVCHANNEL_AUX, 14, true);
    appendSoloBlock(rows, kVcaSolo, E::ORVCHANNEL_VCA, 6, false);
    appendSoloBlock(rows, kMatrixSolo, E::ORVCHANNEL_MATRIX, 6, true);
    return rows;
}

} // namespace

DunmoreParameterModel::DunmoreParameterModel(QObject *parent)
    : OrvDeviceParameterModel(parent)
{
    createParameters();
    buildDictionaryTree();
}

void DunmoreParameterModel::createParameters()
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

Parameter *DunmoreParameterModel::globalInBlock(int base, int count, int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    return m_globalParameters.value(base + index, nullptr);
}

Parameter *DunmoreParameterModel::temperature() { return m_globalParameters.value(kTemperature); }
Parameter *DunmoreParameterModel::lastSnapshot() { return m_globalParameters.value(kLastSnapshot); }
Parameter *DunmoreParameterModel::snapshotDirty() { return m_globalParameters.value(kSnapshotDirty); }
Parameter *DunmoreParameterModel::rtaEnable() { return m_globalParameters.value(kRtaEnable); }
Parameter *DunmoreParameterModel::rtaInputChannel() { return m_globalParameters.value(kRtaInput); }
Parameter *DunmoreParameterModel::functionGeneratorFader() { return m_globalParameters.value(kFnGenFader); }
Parameter *DunmoreParameterModel::functionGeneratorFrequency() { return m_globalParameters.value(kFnGenFrequency); }
Parameter *DunmoreParameterModel::functionGeneratorFunction() { return m_globalParameters.value(kFnGenFunction); }
Parameter *DunmoreParameterModel::functionGeneratorEnable() { return m_globalParameters.value(kFnGenEnable); }
Parameter *DunmoreParameterModel::soloLocation() { return m_globalParameters.value(kSoloLocation); }
Parameter *DunmoreParameterModel::lrDefeat() { return m_globalParameters.value(kMonitorLrDefeat); }
int DunmoreParameterModel::infoCrcId() { return 1; }
int DunmoreParameterModel::imageCrcId() { return 3; }
int DunmoreParameterModel::imageCrcId(int n) { return 110 + n; }
int DunmoreParameterModel::notesCrcId() { return 11; }
Parameter *DunmoreParameterModel::imageCrc() { return m_infoParameters.value(imageCrcId()); }
Parameter *DunmoreParameterModel::notesCrc() { return m_infoParameters.value(notesCrcId()); }
int DunmoreParameterModel::showNameId() { return 1; }
Parameter *DunmoreParameterModel::showName() { return m_showStringParameters.value(showNameId()); }

Parameter *DunmoreParameterModel::inputSolo(int input) { return globalInBlock(kInputSolo, 32, input); }
Parameter *DunmoreParameterModel::ipadinSolo(int ipadin) { return globalInBlock(kIpadinSolo, 4, ipadin); }
Parameter *DunmoreParameterModel::fxsendSolo(int fxsend) { return globalInBlock(kFxsendSolo, 4, fxsend); }
Parameter *DunmoreParameterModel::fxreturnSolo(int fxreturn) { return globalInBlock(kFxreturnSolo, 4, fxreturn); }
Parameter *DunmoreParameterModel::subgroupSolo(int subgroup) { return globalInBlock(kSubgroupSolo, 6, subgroup); }
Parameter *DunmoreParameterModel::auxSolo(int aux) { return globalInBlock(kAuxSolo, 14, aux); }
Parameter *DunmoreParameterModel::vcaSolo(int vca) { return globalInBlock(kVcaSolo, 6, vca); }
Parameter *DunmoreParameterModel::matrixSolo(int matrix) { return globalInBlock(kMatrixSolo, 6, matrix); }
Parameter *DunmoreParameterModel::monitorLr_defeat(int monitor) { return globalInBlock(kMonitorLrDefeat, 1, monitor); }
