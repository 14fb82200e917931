#pragma once

#include "PresetValues.h"

class Channel;

// The value map of an input's gate: "model", "threshold", "range", "attack",
// "hold", "release". A channel without a gate copies the neutral gate of
// input 1, so a whole-channel map always holds a complete gate.
class GatePresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    GatePresetData() = delete;
};
