#pragma once

#include "FirstGenerationTable.h"
#include "OrvEnums.h"
#include "OrvTypes.h"

#include <vector>

class Parameter;
class QObject;

// Tables and parameter creation of the 32-channel rack mixers (model values 5 and 8).
namespace Dunmore {

// The expanded tables, built once and shared by every model of the family.
const FirstGenerationTable& table();
// The row rule of each per-control accessor, by OrvParameterAccessors::Id.
const std::vector<FirstGenerationAccessor>& accessors();

// A new parameter of a descriptor row, owned by the program for QML.
Parameter* createParameter(QObject* parent, int pid, Orv_target target, Dunmore_parameter_descriptor row);
// A new string parameter of a label row; it starts as the empty text.
Parameter* createParameter(QObject* parent, int labelId, Orv_target target, Dunmore_label_descriptor row);
// The section kind of a section code, or -1.
OrvEnums::OrvEffect effectTypeFrom(Dunmore_effect code);
// The parameter kind of a parameter code, or -1.
OrvEnums::OrvParameter parameterTypeFrom(Dunmore_parameter code);

} // namespace Dunmore
