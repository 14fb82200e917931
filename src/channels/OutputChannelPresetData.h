#pragma once

#include "PresetValues.h"

class Channel;

// The value map of a whole output channel: the block switches, alignment
// delay, colour, name and picture, with the graphic-EQ, compressor and
// output-EQ maps nested under "graphicequalizer", "compressor" and
// "outputequalizer".
class OutputChannelPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map, const QString &channelPictureBase);

private:
    OutputChannelPresetData() = delete;
};
