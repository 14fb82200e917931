/*
 * Resets, captures and restores a whole output channel through one nested value map. Each of the
 * three operations deals with the channel's own switches, delay and colour here, then hands the
 * same channel to the graphic-EQ, compressor and output-EQ classes for their parts. Copy and paste
 * are tied together only by their key strings, so a key changed in one has to change in the other.
 * A null channel makes each operation a no-op.
 */
#include "OutputChannelPresetData.h"

#include "Channel.h"
#include "CompressorPresetData.h"
#include "GraphicEqualizerPresetData.h"
#include "OutputEqualizerPresetData.h"
#include "Parameter.h"

namespace {

// A null parameter leaves its key out of the map, and paste can tell that absence from a stored
// false or 0.
void copyValue(PresetValueMap &map, const QString &key, Parameter *parameter)
{
    if (parameter)
        map.insert(key, parameter->getValue());
}

} // namespace

void OutputChannelPresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel)
        return;
    QList<Parameter *> list;
    if (channel->hasGraphicEqualizer())
        list.append(channel->geqEnableParameter());
    if (channel->hasParametricEqualizer())
        list.append(channel->eqEnableParameter());
    if (channel->hasCompressor())
        list.append(channel->compEnableParameter());
    if (channel->hasAlignmentDelay())
        list.append(channel->alignmentDelayDistanceParameter());
    list.append(channel->colorIndexParameter());
    PresetValues::applyDefaultsToParameters(list);
    GraphicEqualizerPresetData::applyDefaultsToChannel(channel);
    OutputEqualizerPresetData::applyDefaultsToChannel(channel);
    CompressorPresetData::applyDefaultsToChannel(channel);
    (void)channel->giveName(QString(), Channel::NamePasted);
    PresetValues::setUser(channel->imageIndexParameter(), 0);
}

void OutputChannelPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel)
        return;
    // No capability checks are needed here, unlike in the defaults, because copyValue passes over
    // null parameters.
    copyValue(map, QStringLiteral("geqEnable"), channel->geqEnableParameter());
    copyValue(map, QStringLiteral("compEnable"), channel->compEnableParameter());
    copyValue(map, QStringLiteral("eqEnable"), channel->eqEnableParameter());
    copyValue(map, QStringLiteral("alignDelayDist"), channel->alignmentDelayDistanceParameter());

    // Each nested map is filled before it is inserted: the insert stores a copy, so values added
    // to the local map afterwards would not reach the result.
    PresetValueMap graphic;
    GraphicEqualizerPresetData::copyFromChannel(channel, graphic);
    map.insert(QStringLiteral("graphicequalizer"), graphic);
    PresetValueMap compressor;
    CompressorPresetData::copyFromChannel(channel, compressor);
    map.insert(QStringLiteral("compressor"), compressor);
    PresetValueMap output;
    OutputEqualizerPresetData::copyFromChannel(channel, output);
    map.insert(QStringLiteral("outputequalizer"), output);

    copyValue(map, QStringLiteral("channelColor"), channel->colorIndexParameter());
    PresetValues::copyNameAndPicture(channel, map);
}

void OutputChannelPresetData::pasteToChannel(Channel *channel, PresetValueMap &map,
                                             const QString &channelPictureBase)
{
    if (!channel)
        return;
    applyMapValueToParameter(map, QStringLiteral("geqEnable"), channel->geqEnableParameter());
    applyMapValueToParameter(map, QStringLiteral("compEnable"), channel->compEnableParameter());
    if (Parameter *eq = channel->eqEnableParameter()) {
        // Presence decides, not the value: a stored false switches the EQ off, while a map without
        // the key switches it on.
        if (map.contains(QStringLiteral("eqEnable")))
            applyMapValueToParameter(map, QStringLiteral("eqEnable"), eq);
        else
            PresetValues::setUser(eq, true);
    }
    // The high-pass switch can also come from the nested output-EQ map, which is pasted further
    // down and so has the last word when both hold the key.
    applyMapValueToParameter(map, QStringLiteral("hpfEnable"), channel->hpfEnableParameter());
    applyMapValueToParameter(map, QStringLiteral("gateEnable"), channel->gateEnableParameter());
    // A map without a distance sets the delay to 0, so the target's earlier delay does not survive
    // the paste.
    if (Parameter *distance = channel->alignmentDelayDistanceParameter()) {
        if (map.contains(QStringLiteral("alignDelayDist")))
            applyMapValueToParameter(map, QStringLiteral("alignDelayDist"), distance);
        else
            PresetValues::setUser(distance, 0.0f);
    }
    applyMapValueToParameter(map, QStringLiteral("channelColor"), channel->colorIndexParameter());

    // A missing nested map becomes an empty one, and the paste below still runs with it, applying
    // that class's own rules for absent keys.
    PresetValueMap graphic = map.value(QStringLiteral("graphicequalizer")).toMap();
    GraphicEqualizerPresetData::pasteToChannel(channel, graphic);
    PresetValueMap compressor = map.value(QStringLiteral("compressor")).toMap();
    CompressorPresetData::pasteToChannel(channel, compressor);
    PresetValueMap output = map.value(QStringLiteral("outputequalizer")).toMap();
    OutputEqualizerPresetData::pasteToChannel(channel, output);

    PresetValues::pasteNameAndPicture(channel, map, channelPictureBase);
}
