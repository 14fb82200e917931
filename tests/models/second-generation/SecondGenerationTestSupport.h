#pragma once

#include "OrvDeviceParameterModel.h"
#include "../ParameterModelTestSupport.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"

// The parameter model of a second-generation model value (9 to 12), built as
// the device factory builds it.
inline OrvDeviceParameterModel* createSecondGenerationModel(int modelValue, QObject* parent = nullptr)
{
    switch (modelValue) {
    case 9:
    case 11:
        return new OrvT16ParameterModel(parent);
    case 10:
    case 12:
        return new OrvT32ParameterModel(parent);
    default:
        return nullptr;
    }
}

inline bool isThirtyTwoChannel(int modelValue)
{
    return modelValue == 10 || modelValue == 12;
}
