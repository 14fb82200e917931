#pragma once

#include "Parameter.h"

// One level meter reading in dB: a float parameter from -300 (silence) to 0.
// The meter type (OrvEnums::TOLVAN_metertype) sits where a table parameter
// keeps its channel kind, so getChannel() answers it. A meter never sends.
class MeterParameter : public Parameter
{
    Q_OBJECT

public:
    MeterParameter(QObject* parent, int target, int pid, int meterType);

    // Changes value and previous value only: no clamp, no echo, no sending.
    void setValue(QVariant value, ParameterEnums::SPECIAL_SETTER setter) override;
};
