/*
 * Handles a channel's block switches, colour, name and picture itself and hands the blocks to the
 * equalizer, gate and compressor helpers. Copy fills a separate map for each block and stores it
 * under that block's key; paste takes them out again. The helpers check for their own block, so
 * the channel is passed on untested. Paste writes the switches first, then the blocks, then
 * colour, name and picture.
 */
#include "InputChannelPresetData.h"

#include "Channel.h"
#include "CompressorPresetData.h"
#include "EqualizerPresetData.h"
#include "GatePresetData.h"
#include "Parameter.h"

namespace {

void copyValue(PresetValueMap &map, const QString &key, Parameter *parameter)
{
    if (parameter)
        map.insert(key, parameter->getValue());
}

} // namespace

void InputChannelPresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel)
        return;
    QList<Parameter *> list;
    // The switches are gathered here because the block resets called below do not touch them.
    if (channel->hasParametricEqualizer()) {
        list.append(channel->eqEnableParameter());
        if (channel->hasHighPassFilter())
            list.append(channel->hpfEnableParameter());
    }
    if (channel->hasGate())
        list.append(channel->gateEnableParameter());
    if (channel->hasCompressor())
        list.append(channel->compEnableParameter());
    list.append(channel->colorIndexParameter());
    PresetValues::applyDefaultsToParameters(list);
    EqualizerPresetData::applyDefaultsToChannel(channel);
    GatePresetData::applyDefaultsToChannel(channel);
    CompressorPresetData::applyDefaultsToChannel(channel);
    (void)channel->giveName(QString(), Channel::NamePasted);
    PresetValues::setUser(channel->imageIndexParameter(), 0);
}

void InputChannelPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel)
        return;
    if (channel->hasParametricEqualizer()) {
        copyValue(map, QStringLiteral("eqEnable"), channel->eqEnableParameter());
        // The switch is stored at this level and again inside the nested equalizer map, so the two
        // maps can each be pasted alone.
        if (channel->hasHighPassFilter())
            copyValue(map, QStringLiteral("hpfEnable"), channel->hpfEnableParameter());
        else
            map.insert(QStringLiteral("hpfEnable"), false);
    }
    if (channel->hasGate())
        copyValue(map, QStringLiteral("gateEnable"), channel->gateEnableParameter());
    if (channel->hasCompressor())
        copyValue(map, QStringLiteral("compEnable"), channel->compEnableParameter());
    copyValue(map, QStringLiteral("channelColor"), channel->colorIndexParameter());

    PresetValueMap equalizer;
    EqualizerPresetData::copyFromChannel(channel, equalizer);
    // The insert stores a copy, so each block map must be filled before it goes in.
    map.insert(QStringLiteral("equalizer"), equalizer);
    PresetValueMap gate;
    // A channel without a gate gets input 1's default gate values here, although "gateEnable" was
    // left out above.
    GatePresetData::copyFromChannel(channel, gate);
    map.insert(QStringLiteral("gate"), gate);
    PresetValueMap compressor;
    CompressorPresetData::copyFromChannel(channel, compressor);
    map.insert(QStringLiteral("compressor"), compressor);

    PresetValues::copyNameAndPicture(channel, map);
}

void InputChannelPresetData::pasteToChannel(Channel *channel, PresetValueMap &map,
                                            const QString &channelPictureBase)
{
    if (!channel)
        return;
    applyMapValueToParameter(map, QStringLiteral("eqEnable"), channel->eqEnableParameter());
    // The equalizer paste below can write this switch again from its nested map when the EQ model
    // is 1; the nested value then comes last.
    applyMapValueToParameter(map, QStringLiteral("hpfEnable"), channel->hpfEnableParameter());
    applyMapValueToParameter(map, QStringLiteral("gateEnable"), channel->gateEnableParameter());
    applyMapValueToParameter(map, QStringLiteral("compEnable"), channel->compEnableParameter());

    // Absent blocks paste as empty maps, which resets them.
    PresetValueMap equalizer = map.value(QStringLiteral("equalizer")).toMap();
    EqualizerPresetData::pasteToChannel(channel, equalizer);
    // Each block needs a named local, since the helpers take the map by non-const reference and
    // cannot bind to the temporary from toMap.
    PresetValueMap gate = map.value(QStringLiteral("gate")).toMap();
    GatePresetData::pasteToChannel(channel, gate);
    PresetValueMap compressor = map.value(QStringLiteral("compressor")).toMap();
    CompressorPresetData::pasteToChannel(channel, compressor);

    applyMapValueToParameter(map, QStringLiteral("channelColor"), channel->colorIndexParameter());
    PresetValues::pasteNameAndPicture(channel, map, channelPictureBase);
}
