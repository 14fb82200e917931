#pragma once

#include "PresetValues.h"

class Channel;

// The value map of an output's graphic equalizer: "gain0" to "gain30".
class GraphicEqualizerPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    GraphicEqualizerPresetData() = delete;
};
