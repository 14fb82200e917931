#pragma once

#include "ArdwickParameterModel.h"
#include "DunmoreParameterModel.h"
#include "OrvDeviceParameterModel.h"
#include "../ParameterModelTestSupport.h"

// Model values as the tests name them: 5 stands for the Dunmore family
// (Calder, Jessop), 1 for the Ardwick family.
constexpr int kDunmoreModel = 5;
constexpr int kArdwickModel = 1;

inline bool isDunmore(int modelValue)
{
    return modelValue == 5 || modelValue == 8;
}

// The parameter model the device factory gives a first-generation model value.
inline OrvDeviceParameterModel* createFirstGenerationModel(int modelValue, QObject* parent = nullptr)
{
    if (isDunmore(modelValue))
        return new DunmoreParameterModel(parent);
    return new ArdwickParameterModel(parent);
}
