#pragma once

#include "PresetValues.h"

class Channel;

// The value map of an output's equalizer and filters: the parametric keys
// of EqualizerPresetData and "hpfEnable", "hpffreq", "hpfslope", "lpfEnable",
// "lpffreq", "lpfslope". A paste without "lpffreq" opens the low-pass filter
// fully; effect channels and VCAs take no paste.
class OutputEqualizerPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    OutputEqualizerPresetData() = delete;
};
