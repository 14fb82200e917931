/*
 * Answers queries about an accessor id by indexing a constant table expanded from the same .def
 * list as the Id enum, so row n describes id n. Each query checks the range before it indexes.
 */
#include "OrvParameterAccessors.h"

#include <cstring>

namespace OrvParameterAccessors {

namespace {

struct Row {
    const char* name;
    int arguments;
    bool meter;
    bool invokable;
};

const Row rows[] = {
#define ORV_ACCESSOR1(Result, name, a) {#name, 1, std::strcmp(#Result, "MeterParameter") == 0, true},
#define ORV_ACCESSOR2(Result, name, a, b) {#name, 2, std::strcmp(#Result, "MeterParameter") == 0, true},
#define ORV_NAME_ACCESSOR1(Result, name, a) {#name, 1, false, false},
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1
};

// Stops the build when the list yields an id without a row or a row without an id; it compares
// counts, not order.
static_assert(sizeof rows / sizeof rows[0] == AccessorCount, "one row per accessor id");

bool inRange(int id)
{
    return id >= 0 && id < AccessorCount;
}

} // namespace

const char* accessorName(int id)
{
    return inRange(id) ? rows[id].name : nullptr;
}

int accessorArgumentCount(int id)
{
    return inRange(id) ? rows[id].arguments : 0;
}

bool accessorReturnsMeter(int id)
{
    return inRange(id) && rows[id].meter;
}

bool accessorIsInvokable(int id)
{
    return inRange(id) && rows[id].invokable;
}

} // namespace OrvParameterAccessors
