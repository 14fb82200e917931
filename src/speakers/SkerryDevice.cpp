/*
 * Feeds the reports of one speaker box into its parameter model and its array record. The factory
 * builds a device only for a supported model and attaches the parameter model; without one, meter
 * and parameter reports are dropped. Array data arrives whole through update_speaker or field by
 * field as status parameters, and both routes write m_arrayInfo before they signal.
 */
#include "SkerryDevice.h"
#include "LogCategories.h"

#include "MeterParameter.h"
#include "Parameter.h"
#include "SkerryDeviceInfo.h"
#include "SkerryParameterModel.h"

#include <QDebug>

namespace {

// Targets of a box's reports.
constexpr int kStatusTarget = 3;
constexpr int kUserTarget = 4;

// Status rows that mirror the array record.
constexpr int kStatusAngle = 1;
constexpr int kStatusArraySize = 28;
constexpr int kStatusArrayIndex = 29;
constexpr int kStatusArrayIdAbove = 30;
constexpr int kStatusArrayIdBelow = 31;

} // namespace

SkerryDevice::SkerryDevice(const BonjourRecord* record, QObject* parent)
    : Device(record, parent)
    , m_serviceName(record ? record->name : QString())
{
    // Model and serial number are both derived from the service name, so it must be set first. A
    // null record leaves it empty.
    m_model = BRASK_name2model(name2modelName(m_serviceName));
    m_serial = BRASK_name2mac(m_serviceName);
}

QString SkerryDevice::serialText() const
{
    // Zero-padded upper-case hex: 0x1A2B gives "001A2B".
    return QString::asprintf("%06X", unsigned(m_serial));
}

void SkerryDevice::setArrayMismatch(bool mismatch)
{
    if (m_arrayMismatch == mismatch)
        return;
    m_arrayMismatch = mismatch;
    emit arrayMismatchChanged();
}

QString SkerryDevice::modelName() const
{
    return name2modelName(m_serviceName);
}

QString SkerryDevice::image() const
{
    return SkerryDeviceInfo::singleton()->image(m_model);
}

QString SkerryDevice::name() const
{
    return serialText();
}

void SkerryDevice::update_speaker(array_info info)
{
    // Stored before either signal, so receivers already see the new record.
    m_arrayInfo = info;
    if (info.changed)
        emit updateArray(this);
    else
        emit triageDevice(this);
}

void SkerryDevice::update_meter(int meterId, const QVariant& level)
{
    if (!m_parameterModel || meterId < 0)
        return;
    // The meter id is the position in this list; ids outside it are ignored.
    const QList<MeterParameter*> meters = m_parameterModel->meterParameterList();
    if (meterId >= meters.size())
        return;
    meters.at(meterId)->setValue(level, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

// Works in two steps: a status report first updates the matching array field, then the value goes
// to the parameter at position pid. The array field is therefore updated even when the list has no
// such row or the user's own change holds the value back.
void SkerryDevice::update_parameter(bool compareOnly, int target, int instance, int pid, uint raw)
{
    if (!m_parameterModel)
        return;
    QList<Parameter*> list;
    if (target == kUserTarget) {
        list = m_parameterModel->userParameterList();
    } else if (target == kStatusTarget) {
        list = m_parameterModel->statusParameterList();
        switch (pid) {
        case kStatusAngle:
            // Kept as a signed number, so 0xFFFFFFFF is -1. Unlike the fields below, a new angle
            // emits no updateArray.
            m_arrayInfo.angle = qint32(raw);
            break;
        case kStatusArraySize:
        case kStatusArrayIndex: {
            // The reference lets size and index share one comparison. For example, 0x102 is stored
            // as 2, and since 258 differs from 2 a repeated report signals again.
            quint8& stored = pid == kStatusArraySize ? m_arrayInfo.array_size : m_arrayInfo.array_index;
            // The whole word is compared, so a word with high bits set
            // reports a change even when its low byte is the stored one.
            if (raw != quint32(stored)) {
                stored = quint8(raw & 0xFFu);
                emit updateArray(this);
            }
            break;
        }
        case kStatusArrayIdAbove:
        case kStatusArrayIdBelow: {
            quint32& stored = pid == kStatusArrayIdAbove ? m_arrayInfo.array_id_above : m_arrayInfo.array_id_below;
            if (raw != stored) {
                stored = raw;
                emit updateArray(this);
            }
            break;
        }
        default:
            break;
        }
    } else {
        qCDebug(lcDiscovery, "target %d out of range", target);
        qCDebug(lcDiscovery, "PARAMETER OUT OF RANGE:  target = %d, instance = %d, PID = %d...", target, instance, pid);
        return;
    }
    // A negative pid is dropped silently, before it could be used as an index.
    if (pid < 0)
        return;
    if (pid >= list.size()) {
        qCDebug(lcDiscovery, "pid %d out of range", pid);
        qCDebug(lcDiscovery, "PARAMETER OUT OF RANGE:  target = %d, instance = %d, PID = %d...", target, instance, pid);
        return;
    }
    Parameter* parameter = list.at(pid);
    // The user's change made since stays: the speaker takes it after this.
    if (changedHereSinceReport(parameter))
        return;
    if (parameter->externalBytesReceived(compareOnly, parameter->getFormat(), raw, ParameterEnums::SPECIAL_SETTER::SETTER_USER))
        ++m_differingValues;
}

void SkerryDevice::update_string_parameter(bool, int target, int labelId, const QString&)
{
    // The model keeps no string parameter a report could reach.
    if (target != kStatusTarget && target != kUserTarget) {
        qCDebug(lcDiscovery, "target %d out of range", target);
        qCDebug(lcDiscovery, "STRING PARAMETER OUT OF RANGE:  target = %d, LID = %d...", target, labelId);
    }
    // With no list to look in, every label id from 0 up is logged as out of range, even for a
    // valid target; negative ids pass silently.
    if (labelId >= 0) {
        qCDebug(lcDiscovery, "lid %d out of range", labelId);
        qCDebug(lcDiscovery, "STRING PARAMETER OUT OF RANGE:  target = %d, LID = %d...", target, labelId);
    }
}

SkerryDeviceFactory* SkerryDeviceFactory::singleton()
{
    static SkerryDeviceFactory* const instance = new SkerryDeviceFactory;
    return instance;
}

SkerryDevice* SkerryDeviceFactory::standardDeviceFromRecord(const BonjourRecord* record) const
{
    // A null record counts as model 0 and goes through the same range check.
    const int model = record ? int(BRASK_name2model(name2modelName(record->name))) : 0;
    if (model < TolvanEnums::BRASK_MODEL_SKERRY_A || model > TolvanEnums::BRASK_MODEL_SKERRY_I) {
        qCWarning(lcDiscovery, "SkerryDeviceFactory: Unsupported Device Model");
        return nullptr;
    }
    // Made without a parent, so whoever receives the device must take ownership.
    auto* device = new SkerryDevice(record);
    device->setParameterModel(new SkerryParameterModel(device));
    return device;
}
