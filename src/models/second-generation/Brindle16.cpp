/*
 * Holds the tables of the 16-channel family, expanded once on first use, and passes parameter
 * creation and code lookup to the shared Brindle helpers.
 */
#include "Brindle16.h"

#include "BrindleCodeMap.h"
#include "BrindleParameterFactory.h"

namespace Brindle16 {

const BrindleTable& table()
{
    // The eight XLR outputs are the six auxes plus main left and right, so the last two counts
    // belong together.
    static const BrindleTable instance(BrindleCounts{16, 6, 8});
    return instance;
}

const std::vector<BrindleAccessor>& accessors()
{
    static const std::vector<BrindleAccessor> instance = table().perControlAccessors();
    return instance;
}

Parameter* createParameter(QObject* parent, int pid, Orv_target target, OrvT16_parameter_descriptor row)
{
    return BrindleParameterFactory::create(parent, pid, target, row);
}

Parameter* createParameter(QObject* parent, int pid, Orv_target target, OrvT16_label_descriptor row)
{
    return BrindleParameterFactory::create(parent, pid, target, row);
}

OrvEnums::OrvParameter parameterTypeFrom(OrvT16_parameter code)
{
    return BrindleCodeMap::parameterKind(code);
}

} // namespace Brindle16
