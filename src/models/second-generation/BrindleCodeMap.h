#pragma once

#include "BrindleTable.h"
#include "OrvEnums.h"

// The code maps of the second-generation tables: the tables speak in their
// own channel, section and parameter codes, the rest of the program in
// OrvEnums. Both model families use the same maps. A code outside a map, or
// one without a kind (the effects processors' rows), maps to -1.
class BrindleCodeMap
{
public:
    static OrvEnums::OrvChannel channelKind(qint32 code);
    static OrvEnums::OrvEffect sectionKind(qint32 code);
    // Qualifiers are stored as OrvEnums values; only null to low are passed on.
    static OrvEnums::OrvQualifier qualifier(qint32 code);
    static OrvEnums::OrvParameter parameterKind(qint32 code);
};
