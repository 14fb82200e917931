/*
 * Gives the Dunmore family its single shared table, the accessor row rules derived from it, and
 * parameter creation through the Dunmore code maps.
 */
#include "Dunmore.h"

#include "FirstGenerationCodeMap.h"
#include "FirstGenerationParameterFactory.h"

namespace Dunmore {

const FirstGenerationTable& table()
{
    // Built on the first call and kept for the life of the process, so returned references stay
    // valid.
    static const FirstGenerationTable instance(FirstGenerationFamily::Dunmore);
    return instance;
}

const std::vector<FirstGenerationAccessor>& accessors()
{
    // Calls table(), so asking for the accessors first also builds the tables.
    static const std::vector<FirstGenerationAccessor> instance = table().perControlAccessors();
    return instance;
}

Parameter* createParameter(QObject* parent, int pid, Orv_target target, Dunmore_parameter_descriptor row)
{
    return FirstGenerationParameterFactory::create(parent, pid, target, row, FirstGenerationCodeMap::dunmore());
}

Parameter* createParameter(QObject* parent, int labelId, Orv_target target, Dunmore_label_descriptor row)
{
    return FirstGenerationParameterFactory::create(parent, labelId, target, row, FirstGenerationCodeMap::dunmore());
}

OrvEnums::OrvEffect effectTypeFrom(Dunmore_effect code)
{
    return FirstGenerationCodeMap::dunmore().sectionKind(code);
}

OrvEnums::OrvParameter parameterTypeFrom(Dunmore_parameter code)
{
    return FirstGenerationCodeMap::dunmore().parameterKind(code);
}

} // namespace Dunmore
