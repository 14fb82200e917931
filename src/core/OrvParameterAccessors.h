#pragma once

// Ids of the per-control accessors of OrvDeviceParameterModel, expanded from
// OrvParameterAccessors.def in the same order. A table-driven model can use
// them to map every accessor to its rows with one table.
namespace OrvParameterAccessors {

enum Id : int {
#define ORV_ACCESSOR1(Result, name, a) name,
#define ORV_ACCESSOR2(Result, name, a, b) name,
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
    AccessorCount
};

// The accessor's function name; null outside 0..AccessorCount-1.
const char* accessorName(int id);
// 1 or 2; 0 outside the range.
int accessorArgumentCount(int id);
// True for the accessors that read the meter list (MeterParameter*).
bool accessorReturnsMeter(int id);
// False for the channels' names, which QML does not reach; false outside
// the range.
bool accessorIsInvokable(int id);

} // namespace OrvParameterAccessors
