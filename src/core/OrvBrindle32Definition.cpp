/*
 * Derives its tables from a temporary OrvBrindle16Definition and changes only what differs: four
 * counts and one extra mute group kind. The rest is passed through, so edits to the 16-channel
 * tables take effect here too.
 */
#include "OrvBrindle32Definition.h"

#include "OrvBrindle16Definition.h"

// The 32-channel mixer has the 16-channel mixer's kinds in the same order, with
// more inputs, auxes and connectors, and its effect processors can be muted
// by mute groups.

int OrvBrindle32Definition::majorXmlVersion() const { return OrvBrindle16Definition().majorXmlVersion(); }

int OrvBrindle32Definition::minorXmlVersion() const { return OrvBrindle16Definition().minorXmlVersion(); }

QMap<OrvEnums::OrvChannel, int> OrvBrindle32Definition::channelInstanceMap() const
{
    // This is a copy, and insert replaces the value of a key already present: inputs go from 16 to
    // 32, auxes from 6 to 8, while FX sends keep their 4.
    QMap<OrvEnums::OrvChannel, int> map = OrvBrindle16Definition().channelInstanceMap();
    map.insert(OrvEnums::ORVCHANNEL_INPUT, 32);
    map.insert(OrvEnums::ORVCHANNEL_AUX, 8);
    map.insert(OrvEnums::ORVCHANNEL_XLR, 10);
    map.insert(OrvEnums::ORVCHANNEL_IPAD_USB, 32);
    return map;
}

ChannelTypeList OrvBrindle32Definition::channelTypes() const { return OrvBrindle16Definition().channelTypes(); }

ChannelTypeList OrvBrindle32Definition::inputChannelTypes() const
{
    return OrvBrindle16Definition().inputChannelTypes();
}

ChannelTypeList OrvBrindle32Definition::masterChannelTypes() const
{
    return OrvBrindle16Definition().masterChannelTypes();
}

ChannelTypeList OrvBrindle32Definition::muteGroupAssignableInputTypes() const
{
    // The append works on the returned temporary, so the 16-channel list itself keeps three kinds
    // and this one has four.
    return OrvBrindle16Definition().muteGroupAssignableInputTypes() << OrvEnums::ORVCHANNEL_FX;
}

ChannelTypeList OrvBrindle32Definition::muteGroupAssignableOutputTypes() const
{
    return OrvBrindle16Definition().muteGroupAssignableOutputTypes();
}

bool OrvBrindle32Definition::hasWifi() const { return true; }
