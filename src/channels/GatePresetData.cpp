/*
 * Resets and pastes gate settings only where a gate exists, while copy also answers for channels
 * without one. A table pairs each key with a Channel getter, so the three operations cover the
 * same rows, with the model handled beside it. For a channel without a gate, copy reads from the
 * mixer's first input instead and takes default values rather than current ones.
 */
#include "GatePresetData.h"

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"

namespace {

struct Row
{
    const char *key;
    Parameter *(Channel::*parameter)() const;
};

const Row kRows[] = {
    { "threshold", &Channel::gateThreshParameter },
    { "range", &Channel::gateRangeParameter },
    { "attack", &Channel::gateAttackParameter },
    { "hold", &Channel::gateHoldParameter },
    { "release", &Channel::gateReleaseParameter },
};

} // namespace

void GatePresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel || !channel->hasGate())
        return;
    QList<Parameter *> list;
    for (const Row &row : kRows)
        list.append((channel->*row.parameter)());
    PresetValues::applyDefaultsToParameters(list);
}

void GatePresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel)
        return;
    // A channel without a gate gives the neutral gate of input 1, so a
    // whole-channel map always holds a complete gate.
    Channel *source = channel;
    bool defaults = false;
    if (!channel->hasGate()) {
        OrvDevice *device = channel->getDevice();
        OrvDeviceChannelModel *model = device ? device->channelModel() : nullptr;
        // Instance 0 is input 1. Without a mixer or a channel model there is no source, and the
        // map is left untouched.
        source = model ? model->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0, Channel::ALWAYS_LINKED_NO) : nullptr;
        defaults = true;
        if (!source)
            return;
    }
    // The model and the rows both go through this choice, so input 1's current settings do not end
    // up in another channel's map.
    auto value = [defaults](Parameter *p) { return defaults ? p->getDefaultValue() : p->getValue(); };
    if (Parameter *model = source->gateModelParameter())
        map.insert(QStringLiteral("model"), value(model));
    for (const Row &row : kRows) {
        if (Parameter *parameter = (source->*row.parameter)())
            map.insert(QLatin1String(row.key), value(parameter));
    }
}

void GatePresetData::pasteToChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasGate())
        return;
    // The model is written before the rows, and a map without one selects model 0 whatever the
    // parameter's default.
    if (map.contains(QStringLiteral("model")))
        applyMapValueToParameter(map, QStringLiteral("model"), channel->gateModelParameter());
    else
        PresetValues::setUser(channel->gateModelParameter(), QVariant(0));
    for (const Row &row : kRows)
        applyMapValueToParameter(map, QLatin1String(row.key), (channel->*row.parameter)());
}
