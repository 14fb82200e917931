#pragma once

#include "OrvDeviceDefinition.h"

// The first-generation 16-channel mixer (Ardwick, also the Ardwick-Bexley
// updater): record buses, no output connectors, no Wi-Fi.
class ArdwickDefinition : public OrvDeviceDefinition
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
