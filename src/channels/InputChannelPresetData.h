#pragma once

#include "PresetValues.h"

class Channel;

// The value map of a whole input channel: the block switches, colour, name and
// picture, with the equalizer, gate and compressor maps nested under
// "equalizer", "gate" and "compressor". A paste never clears a name; a user
// picture (index below 1000) is taken into the current show from
// channelPictureBase + ".png".
class InputChannelPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map, const QString &channelPictureBase);

private:
    InputChannelPresetData() = delete;
};
