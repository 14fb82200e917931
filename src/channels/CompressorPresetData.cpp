/*
 * Resets a channel's compressor and moves its settings to and from a keyed value map. One table
 * pairs each key with the Channel getter for its parameter, so all three operations walk the same
 * rows in the same order. The model stays outside the table because it is treated differently:
 * copy stores it if present, paste writes it before the rows, and reset leaves it alone.
 */
#include "CompressorPresetData.h"

#include "Channel.h"
#include "Parameter.h"

namespace {

struct Row
{
    const char *key;
    // A pointer to a const Channel getter, not to a parameter, so one table serves every channel.
    Parameter *(Channel::*parameter)() const;
};

const Row kRows[] = {
    { "threshold", &Channel::compThreshParameter },
    { "ratio", &Channel::compRatioParameter },
    { "attack", &Channel::compAttackParameter },
    { "release", &Channel::compReleaseParameter },
    { "gain", &Channel::compGainParameter },
    { "knee", &Channel::compKneeParameter },
};

} // namespace

void CompressorPresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel || !channel->hasCompressor())
        return;
    QList<Parameter *> list;
    for (const Row &row : kRows)
        list.append((channel->*row.parameter)());
    PresetValues::applyDefaultsToParameters(list);
}

void CompressorPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasCompressor())
        return;
    if (Parameter *model = channel->compModelParameter())
        map.insert(QStringLiteral("model"), model->getValue());
    for (const Row &row : kRows) {
        if (Parameter *parameter = (channel->*row.parameter)())
            map.insert(QLatin1String(row.key), parameter->getValue());
    }
}

void CompressorPresetData::pasteToChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasCompressor())
        return;
    // A map without a model selects model 0, whatever the default.
    if (map.contains(QStringLiteral("model")))
        applyMapValueToParameter(map, QStringLiteral("model"), channel->compModelParameter());
    else
        PresetValues::setUser(channel->compModelParameter(), QVariant(0));
    for (const Row &row : kRows)
        applyMapValueToParameter(map, QLatin1String(row.key), (channel->*row.parameter)());
}
