#pragma once

#include "OrvDeviceDefinition.h"

// The later edition of the 32-channel mixer (Hollins): the Fenwick structure
// without Wi-Fi.
class Orv2Brindle32Definition : public OrvDeviceDefinition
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
