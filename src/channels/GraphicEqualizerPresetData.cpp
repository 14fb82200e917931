/*
 * Resets, copies and pastes the 31 band gains of a graphic equalizer, doing nothing on a channel
 * without one. Copy and paste build their keys from the same zero-based band number, so the first
 * band is "gain0", whereas the parametric equalizer's first band is "gain1".
 */
#include "GraphicEqualizerPresetData.h"

#include "Channel.h"
#include "Parameter.h"

namespace {

constexpr int kBands = 31;

QString gainKey(int band)
{
    return QStringLiteral("gain") + QString::number(band);
}

} // namespace

void GraphicEqualizerPresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel || !channel->hasGraphicEqualizer())
        return;
    PresetValues::applyDefaultsToParameters(channel->geqGainParameters());
}

void GraphicEqualizerPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasGraphicEqualizer())
        return;
    for (int band = 0; band < kBands; ++band) {
        // A band without a parameter leaves no key in the map.
        if (Parameter *parameter = channel->geqGainParameter(band))
            map.insert(gainKey(band), parameter->getValue());
    }
}

void GraphicEqualizerPresetData::pasteToChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasGraphicEqualizer())
        return;
    for (int band = 0; band < kBands; ++band)
        applyMapValueToParameter(map, gainKey(band), channel->geqGainParameter(band));
}
