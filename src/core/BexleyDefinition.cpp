/*
 * Answers from a temporary ArdwickDefinition wherever the two mixers agree, so a change to that
 * class's versions or type lists changes this mixer as well. Only the instance map is adjusted
 * after it is fetched. The Wi-Fi answer is given here and does not follow the other class.
 */
#include "BexleyDefinition.h"

#include "ArdwickDefinition.h"

// The 8-channel mixer shares the 16-channel mixer's structure and tables;
// only its numbers of inputs and auxes are smaller.

int BexleyDefinition::majorXmlVersion() const { return ArdwickDefinition().majorXmlVersion(); }

int BexleyDefinition::minorXmlVersion() const { return ArdwickDefinition().minorXmlVersion(); }

QMap<OrvEnums::OrvChannel, int> BexleyDefinition::channelInstanceMap() const
{
    QMap<OrvEnums::OrvChannel, int> map = ArdwickDefinition().channelInstanceMap();
    // Inserting an existing key replaces its value: 8 takes the place of 16 inputs, and 4 below
    // that of 6 auxes.
    map.insert(OrvEnums::ORVCHANNEL_INPUT, 8);
    map.insert(OrvEnums::ORVCHANNEL_AUX, 4);
    return map;
}

ChannelTypeList BexleyDefinition::channelTypes() const { return ArdwickDefinition().channelTypes(); }

ChannelTypeList BexleyDefinition::inputChannelTypes() const { return ArdwickDefinition().inputChannelTypes(); }

ChannelTypeList BexleyDefinition::masterChannelTypes() const { return ArdwickDefinition().masterChannelTypes(); }

ChannelTypeList BexleyDefinition::muteGroupAssignableInputTypes() const
{
    return ArdwickDefinition().muteGroupAssignableInputTypes();
}

ChannelTypeList BexleyDefinition::muteGroupAssignableOutputTypes() const
{
    return ArdwickDefinition().muteGroupAssignableOutputTypes();
}

bool BexleyDefinition::hasWifi() const { return false; }
