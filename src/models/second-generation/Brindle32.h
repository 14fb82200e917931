#pragma once

#include "BrindleTable.h"
#include "OrvEnums.h"
#include "OrvTypes.h"

class Parameter;
class QObject;

// Tables and parameter creation of the second-generation 32-channel models (model values 10 and 12).
namespace Brindle32 {

// The expanded tables, built once and shared by every model of the family.
const BrindleTable& table();
// The row rule of each per-control accessor, by OrvParameterAccessors::Id.
const std::vector<BrindleAccessor>& accessors();

// A new parameter of a descriptor row, owned by the program for QML.
Parameter* createParameter(QObject* parent, int pid, Orv_target target, OrvT32_parameter_descriptor row);
// A new string parameter of a label row; it starts as the empty text.
Parameter* createParameter(QObject* parent, int pid, Orv_target target, OrvT32_label_descriptor row);
// The parameter kind of a table parameter code, or -1.
OrvEnums::OrvParameter parameterTypeFrom(OrvT32_parameter code);

} // namespace Brindle32
