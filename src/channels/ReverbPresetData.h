#pragma once

#include "PresetValues.h"

class Channel;

// Reverb presets of an earlier layout: nothing reads them any more, so both
// operations change no parameter. Reverbs now travel as effect presets.
class ReverbPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    ReverbPresetData() = delete;
};
