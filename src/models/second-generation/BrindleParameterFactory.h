#pragma once

#include "BrindleCodeMap.h"
#include "BrindleTable.h"
#include "OrvTypes.h"

class Parameter;
class QObject;

// Creates the Parameter of one table row: the codes go through the code maps,
// the instances pass as they stand (also where their kind maps to -1), and
// the parameter is marked as owned by the program so QML never deletes it.
class BrindleParameterFactory
{
public:
    static Parameter* create(QObject* parent, int pid, Orv_target target, const BrindleParameterDescriptor& row);
    // Labels pass no raw words: every label starts as the empty text.
    static Parameter* create(QObject* parent, int pid, Orv_target target, const BrindleLabelDescriptor& row);
};
