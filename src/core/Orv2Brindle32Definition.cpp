/*
 * Forwards the table queries to a temporary OrvBrindle32Definition, which itself starts from the
 * 16-channel tables. An edit to either of those classes therefore shows up here. The Wi-Fi answer
 * alone is decided in this class.
 */
#include "Orv2Brindle32Definition.h"

#include "OrvBrindle32Definition.h"

// The later edition keeps the channel structure and tables of the first one;
// it has no Wi-Fi.

int Orv2Brindle32Definition::majorXmlVersion() const
{
    return OrvBrindle32Definition().majorXmlVersion();
}

int Orv2Brindle32Definition::minorXmlVersion() const
{
    return OrvBrindle32Definition().minorXmlVersion();
}

QMap<OrvEnums::OrvChannel, int> Orv2Brindle32Definition::channelInstanceMap() const
{
    // The counts arrive in two steps: inputs start at 16 in the 16-channel map and are raised to
    // 32 before they are returned here.
    return OrvBrindle32Definition().channelInstanceMap();
}

ChannelTypeList Orv2Brindle32Definition::channelTypes() const
{
    return OrvBrindle32Definition().channelTypes();
}

ChannelTypeList Orv2Brindle32Definition::inputChannelTypes() const
{
    return OrvBrindle32Definition().inputChannelTypes();
}

ChannelTypeList Orv2Brindle32Definition::masterChannelTypes() const
{
    return OrvBrindle32Definition().masterChannelTypes();
}

ChannelTypeList Orv2Brindle32Definition::muteGroupAssignableInputTypes() const
{
    return OrvBrindle32Definition().muteGroupAssignableInputTypes();
}

ChannelTypeList Orv2Brindle32Definition::muteGroupAssignableOutputTypes() const
{
    return OrvBrindle32Definition().muteGroupAssignableOutputTypes();
}

bool Orv2Brindle32Definition::hasWifi() const { return false; }
