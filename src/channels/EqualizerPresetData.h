#pragma once

#include "PresetValues.h"

class Channel;

// The value map of a channel's parametric equalizer and its high-pass filter:
// "model", "gain1" to "gain4", "freq1" to "freq4", "q1" to "q4", the shelf types
// "type1" and "type4", "hpffreq" and "hpfEnable". Every operation needs a
// parametric equalizer; a missing band key is reset to its default on paste.
class EqualizerPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    EqualizerPresetData() = delete;
};
