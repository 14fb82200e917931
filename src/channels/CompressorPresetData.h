#pragma once

#include "PresetValues.h"

class Channel;

// The value map of a channel's compressor: "model", "threshold", "ratio",
// "attack", "release", "gain", "knee". A paste without "model" selects model 0.
class CompressorPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    CompressorPresetData() = delete;
};
