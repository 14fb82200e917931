#pragma once

#include "OrvDeviceDefinition.h"

// The 32-channel rack mixers (Calder, Jessop): matrices, option-card slots,
// Dante and AES connectors, no Wi-Fi.
class CalderDefinition : public OrvDeviceDefinition
{
public:
    int majorXmlVersion() const override;
    int minorXmlVersion() const override;
    QMap<OrvEnums::OrvChannel, int> channelInstanceMap() const override;
    ChannelTypeList channelTypes() const override;
    ChannelTypeList inputChannelTypes() const override;
    ChannelTypeList masterChannelTypes() const override;
    ChannelTypeList matrixInputChannelTypes() const override;
    ChannelTypeList muteGroupAssignableInputTypes() const override;
    ChannelTypeList muteGroupAssignableOutputTypes() const override;
    bool hasWifi() const override;
};
