/*
 * Stores meter readings and announces each change with two signals; a reading equal to the current
 * one does nothing.
 */
#include "MeterParameter.h"

#include <cstring>

namespace {

// Copies the bit pattern, where a plain cast would convert the number and lose its fraction.
unsigned floatWord(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

} // namespace

MeterParameter::MeterParameter(QObject* parent, int target, int pid, int meterType)
    : Parameter(parent, unsigned(pid), TOLVAN_FORMAT_FLOAT, target, meterType, 0, 0, 0, 0, 0, 0, 0,
                floatWord(-300.0f), floatWord(0.0f), floatWord(-300.0f), false)
{
}

void MeterParameter::setValue(QVariant value, ParameterEnums::SPECIAL_SETTER setter)
{
    if (value == getValue())
        return;
    replaceValue(value);
    emit valueChanged();
    emit valueChangedByObject(setter);
}
