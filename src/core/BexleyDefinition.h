#pragma once

#include "OrvDeviceDefinition.h"

// The first-generation 8-channel mixer (Bexley): the Ardwick structure with
// fewer inputs and auxes.
class BexleyDefinition : public OrvDeviceDefinition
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
