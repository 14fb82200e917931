/*
 * Backs the generated accessors with one bounds-checked lookup, so an index outside its list gives
 * null rather than a failed access.
 */
#include "SkerryDeviceParameterModel.h"

#include "MeterParameter.h"
#include "Parameter.h"

SkerryDeviceParameterModel::SkerryDeviceParameterModel(QObject* parent)
    : QObject(parent)
{
}

Parameter* SkerryDeviceParameterModel::parameterAt(ListKind list, qint64 index) const
{
    if (index < 0)
        return nullptr;
    if (list == Meter)
        return index < m_meterParameters.size() ? m_meterParameters.at(index) : nullptr;
    // The order must match ListKind, whose value is the subscript; null holds the place of Meter,
    // handled above.
    const QList<Parameter*>* lists[] = { &m_deviceParameters, &m_statusParameters, &m_userParameters,
                                         &m_profileParameters, &m_throwParameters, &m_voicingParameters,
                                         &m_firParameters, &m_xoverParameters, &m_noiseGateParameters,
                                         nullptr, &m_stringParameters };
    const QList<Parameter*>* chosen = lists[list];
    return index < chosen->size() ? chosen->at(index) : nullptr;
}

#define SKERRY_ACCESSOR0(name, list, index) \
    Parameter* SkerryDeviceParameterModel::name() const { return parameterAt(list, index); }
// The index is worked out in 64 bits: a huge argument lands outside the list instead of wrapping
// round to a valid row.
#define SKERRY_ACCESSOR1(name, list, first, step) \
    Parameter* SkerryDeviceParameterModel::name(int argument) const { return parameterAt(list, qint64(first) + qint64(step) * argument); }
#include "SkerryParameterAccessors.def"
#undef SKERRY_ACCESSOR0
#undef SKERRY_ACCESSOR1
