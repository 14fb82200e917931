#pragma once

#include "FirstGenerationCodeMap.h"
#include "FirstGenerationTable.h"
#include "OrvTypes.h"

class Parameter;
class QObject;

// Creates the Parameter of one table row: the codes go through the family's
// code maps (a code outside a map gives -1 and the parameter is made all the
// same), the instances pass as their low 16 bits, and the parameter is
// marked as owned by the program so QML never deletes it.
class FirstGenerationParameterFactory
{
public:
    static Parameter* create(QObject* parent, int pid, Orv_target target,
                             const FirstGenerationParameterDescriptor& row, const FirstGenerationCodeMap& map);
    // Labels pass no raw words and no text: every label starts empty.
    static Parameter* create(QObject* parent, int pid, Orv_target target, const FirstGenerationLabelDescriptor& row,
                             const FirstGenerationCodeMap& map);
};
