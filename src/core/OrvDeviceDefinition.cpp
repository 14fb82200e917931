/*
 * Splits a family's list of kinds into a count map and an ordered kind list, and supplies the
 * empty default for matrix inputs.
 */
#include "OrvDeviceDefinition.h"

ChannelTypeList OrvDeviceDefinition::matrixInputChannelTypes() const
{
    return {};
}

QMap<OrvEnums::OrvChannel, int> OrvDeviceDefinition::instanceMapOf(const QList<KindCount>& kinds)
{
    QMap<OrvEnums::OrvChannel, int> map;
    // A kind listed twice keeps its last count here, but appears twice in kindsOf.
    for (const KindCount& k : kinds)
        map.insert(k.kind, k.count);
    return map;
}

ChannelTypeList OrvDeviceDefinition::kindsOf(const QList<KindCount>& kinds)
{
    ChannelTypeList list;
    list.reserve(kinds.size());
    for (const KindCount& k : kinds)
        list.append(k.kind);
    return list;
}
