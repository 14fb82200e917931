#pragma once

#include "FirstGenerationTable.h"
#include "OrvEnums.h"
#include "OrvTypes.h"

#include <vector>

class Parameter;
class QObject;

// Tables and parameter creation of the 16-channel mixers (model values 1 to 3) and every model without a table of its own.
namespace Ardwick {

// The expanded tables, built once and shared by every model of the family.
const FirstGenerationTable& table();
// The row rule of each per-control accessor, by OrvParameterAccessors::Id.
const std::vector<FirstGenerationAccessor>& accessors();

// A new parameter of a descriptor row, owned by the program for QML.
Parameter* createParameter(QObject* parent, int pid, Orv_target target, Ardwick_parameter_descriptor row);
// A new string parameter of a label row; it starts as the empty text.
Parameter* createParameter(QObject* parent, int labelId, Orv_target target, Ardwick_label_descriptor row);
// The parameter kind of a parameter code, or -1.
OrvEnums::OrvParameter parameterTypeFrom(Ardwick_parameter code);

} // namespace Ardwick
