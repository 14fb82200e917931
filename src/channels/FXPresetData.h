#pragma once

#include "PresetValues.h"

class Channel;

// The value map of an effects processor: "typeid" and "fxgeneric_1" upwards,
// one per typed row of that type. The type is switched before its rows are
// written; rows a map lacks are reset to their defaults.
class FXPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);
    static void copyFromChannel(Channel *channel, PresetValueMap &map);
    static void pasteToChannel(Channel *channel, PresetValueMap &map);

private:
    FXPresetData() = delete;
};
