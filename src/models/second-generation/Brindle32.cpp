/*
 * Holds the tables of the 32-channel family, expanded once on first use, and passes parameter
 * creation and code lookup to the shared Brindle helpers.
 */
#include "Brindle32.h"

#include "BrindleCodeMap.h"
#include "BrindleParameterFactory.h"

namespace Brindle32 {

const BrindleTable& table()
{
    // The ten XLR outputs are the eight auxes plus main left and right, so the last two counts
    // belong together.
    static const BrindleTable instance(BrindleCounts{32, 8, 10});
    return instance;
}

const std::vector<BrindleAccessor>& accessors()
{
    static const std::vector<BrindleAccessor> instance = table().perControlAccessors();
    return instance;
}

Parameter* createParameter(QObject* parent, int pid, Orv_target target, OrvT32_parameter_descriptor row)
{
    return BrindleParameterFactory::create(parent, pid, target, row);
}

Parameter* createParameter(QObject* parent, int pid, Orv_target target, OrvT32_label_descriptor row)
{
    return BrindleParameterFactory::create(parent, pid, target, row);
}

OrvEnums::OrvParameter parameterTypeFrom(OrvT32_parameter code)
{
    return BrindleCodeMap::parameterKind(code);
}

} // namespace Brindle32
