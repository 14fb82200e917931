/*
 * Binds the shared first-generation code to the Ardwick family: the tables are built on first use,
 * and parameter creation and code lookup pass on the family's code map.
 */
#include "Ardwick.h"

#include "FirstGenerationCodeMap.h"
#include "FirstGenerationParameterFactory.h"

namespace Ardwick {

const FirstGenerationTable& table()
{
    static const FirstGenerationTable instance(FirstGenerationFamily::Ardwick);
    return instance;
}

const std::vector<FirstGenerationAccessor>& accessors()
{
    // Derived from table(), so the first call builds that too; callers need no set order.
    static const std::vector<FirstGenerationAccessor> instance = table().perControlAccessors();
    return instance;
}

Parameter* createParameter(QObject* parent, int pid, Orv_target target, Ardwick_parameter_descriptor row)
{
    return FirstGenerationParameterFactory::create(parent, pid, target, row, FirstGenerationCodeMap::ardwick());
}

// Chosen over the other overload by the row's type alone.
Parameter* createParameter(QObject* parent, int labelId, Orv_target target, Ardwick_label_descriptor row)
{
    return FirstGenerationParameterFactory::create(parent, labelId, target, row, FirstGenerationCodeMap::ardwick());
}

OrvEnums::OrvParameter parameterTypeFrom(Ardwick_parameter code)
{
    return FirstGenerationCodeMap::ardwick().parameterKind(code);
}

} // namespace Ardwick
