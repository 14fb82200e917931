/*
 * Answers the table queries by building a temporary OrvBrindle16Definition for each call and
 * returning its result, so an edit to the tables there reaches this class too. Only the Wi-Fi
 * answer is given here. Nothing is kept between calls, so they may come in any order.
 */
#include "Orv2Brindle16Definition.h"

#include "OrvBrindle16Definition.h"

// The later edition keeps the channel structure and tables of the first one;
// it has no Wi-Fi.

int Orv2Brindle16Definition::majorXmlVersion() const
{
    return OrvBrindle16Definition().majorXmlVersion();
}

int Orv2Brindle16Definition::minorXmlVersion() const
{
    return OrvBrindle16Definition().minorXmlVersion();
}

QMap<OrvEnums::OrvChannel, int> Orv2Brindle16Definition::channelInstanceMap() const
{
    return OrvBrindle16Definition().channelInstanceMap();
}

ChannelTypeList Orv2Brindle16Definition::channelTypes() const
{
    return OrvBrindle16Definition().channelTypes();
}

ChannelTypeList Orv2Brindle16Definition::inputChannelTypes() const
{
    return OrvBrindle16Definition().inputChannelTypes();
}

ChannelTypeList Orv2Brindle16Definition::masterChannelTypes() const
{
    return OrvBrindle16Definition().masterChannelTypes();
}

ChannelTypeList Orv2Brindle16Definition::muteGroupAssignableInputTypes() const
{
    return OrvBrindle16Definition().muteGroupAssignableInputTypes();
}

ChannelTypeList Orv2Brindle16Definition::muteGroupAssignableOutputTypes() const
{
    return OrvBrindle16Definition().muteGroupAssignableOutputTypes();
}

// Has to stay a literal: forwarded like the rest, it would become true.
bool Orv2Brindle16Definition::hasWifi() const { return false; }
