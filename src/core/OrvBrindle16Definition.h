/*
 * Declares a stateless set of overrides that answer a device definition's questions from
 * constants, so a caller can build a temporary, ask it one thing and drop it.
 */
#pragma once

#include "OrvDeviceDefinition.h"

// The second-generation 16-channel mixer with Wi-Fi (Elstow).
class OrvBrindle16Definition : public OrvDeviceDefinition
{
public:
    int majorXmlVersion() const override;
    int minorXmlVersion() const override;
    QMap<OrvEnums::OrvChannel, int> channelInstanceMap() const override;
    ChannelTypeList channelTypes() const override;
    ChannelTypeList inputChannelTypes() const override;
    ChannelTypeList masterChannelTypes() const override;
    ChannelTypeList muteGroupAssignableInputTypes() const override;
    ChannelTypeList muteGroupAssignableOutputTypes() const override;
    bool hasWifi() const override;
};
