/*
 * Passes an empty list to the defaults helper and ignores the channel.
 */
#include "DelayPresetData.h"

#include "PresetValues.h"

void DelayPresetData::applyDefaultsToChannel(Channel *)
{
    PresetValues::applyDefaultsToParameters({});
}
