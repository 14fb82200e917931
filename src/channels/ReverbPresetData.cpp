/*
 * Both functions hand over an empty list, so no parameter is set.
 */
#include "ReverbPresetData.h"

void ReverbPresetData::applyDefaultsToChannel(Channel *)
{
    PresetValues::applyDefaultsToParameters({});
}

void ReverbPresetData::pasteToChannel(Channel *, PresetValueMap &)
{
    PresetValues::applyDefaultsToParameters({});
}
