#pragma once

#include "OrvDeviceParameterModel.h"

// A model's labels (the channels' names among them) as the model holds them,
// writable: for the tests and benchmarks of the parameter tables themselves,
// which reach every row as the model does (its lists are protected). The
// program reads the labels only and names a channel through its Channel; a
// test standing in for the mixer reports a label through the mixer object
// (OrvDevice::update_string_parameter), never through these.
struct ModelLabels : OrvDeviceParameterModel {
    static QList<Parameter*> snapshot(const OrvDeviceParameterModel* m)
    {
        return m->*&ModelLabels::m_snapshotStringParameters;
    }
    static QList<Parameter*> global(const OrvDeviceParameterModel* m) { return m->*&ModelLabels::m_globalStringParameters; }
};
