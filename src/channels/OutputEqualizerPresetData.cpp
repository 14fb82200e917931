/*
 * Resets, captures and restores the four EQ bands and the high-pass and low-pass filters of an
 * output channel. Copy and paste both walk the table that rows() builds, so a setting added there
 * takes part in both. The defaults do not use that table; they go by what the channel reports it
 * has.
 */
#include "OutputEqualizerPresetData.h"

#include "Channel.h"
#include "Parameter.h"

namespace {

// Indexed by zero-based band, so band 0 is "gain1"; each of the three tables needs an entry for
// every band that rows() loops over.
const char *const kGain[] = { "gain1", "gain2", "gain3", "gain4" };
const char *const kFreq[] = { "freq1", "freq2", "freq3", "freq4" };
const char *const kQ[] = { "q1", "q2", "q3", "q4" };

// Only the outer bands have a type key: band 0 gives "type1" and band 3 "type4", while null for 1
// and 2 makes rows() leave the type out.
const char *typeKey(int band)
{
    return band == 0 ? "type1" : band == 3 ? "type4" : nullptr;
}

// Every key of the map with its parameter, in copy and paste order.
QList<QPair<QString, Parameter *>> rows(Channel *channel)
{
    // Always 21 rows: the model, 4 x 3 band values, 2 types and 6 filter settings. Rows with a
    // null parameter stay in, so callers must test the pointer.
    QList<QPair<QString, Parameter *>> list;
    auto add = [&list](const char *key, Parameter *parameter) {
        list.append(qMakePair(QString::fromLatin1(key), parameter));
    };
    add("model", channel->eqModelParameter());
    for (int band = 0; band < 4; ++band) {
        add(kGain[band], channel->eqGainParameter(band));
        add(kFreq[band], channel->eqFrequencyParameter(band));
        add(kQ[band], channel->eqQParameter(band));
        if (const char *key = typeKey(band))
            add(key, channel->eqTypeParameter(band));
    }
    add("hpfEnable", channel->hpfEnableParameter());
    add("hpffreq", channel->hpfFrequencyParameter());
    add("hpfslope", channel->hpfSlopeParameter());
    add("lpfEnable", channel->lpfEnableParameter());
    add("lpffreq", channel->lpfFrequencyParameter());
    add("lpfslope", channel->lpfSlopeParameter());
    return list;
}

} // namespace

void OutputEqualizerPresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel)
        return;
    if (channel->hasParametricEqualizer()) {
        PresetValues::applyDefaultsToParameters(channel->eqGainParameters());
        PresetValues::applyDefaultsToParameters(channel->eqFrequencyParameters());
        PresetValues::applyDefaultsToParameters(channel->eqQParameters());
        PresetValues::applyDefaultsToParameters(channel->eqTypeParameters());
    }
    if (channel->hasHighPassFilter())
        PresetValues::applyDefaultsToParameters(
            { channel->hpfEnableParameter(), channel->hpfFrequencyParameter(), channel->hpfSlopeParameter() });
    if (channel->hasLowPassFilter())
        PresetValues::applyDefaultsToParameters(
            { channel->lpfEnableParameter(), channel->lpfFrequencyParameter(), channel->lpfSlopeParameter() });
}

void OutputEqualizerPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel)
        return;
    for (const auto &row : rows(channel)) {
        if (row.second)
            map.insert(row.first, row.second->getValue());
    }
}

void OutputEqualizerPresetData::pasteToChannel(Channel *channel, PresetValueMap &map)
{
    // FX and VCA channels are left untouched, even by the fallbacks for missing keys below.
    if (!channel || channel->isFx() || channel->isVca())
        return;
    for (const auto &row : rows(channel)) {
        Parameter *parameter = row.second;
        if (!parameter)
            continue;
        // An absent key normally leaves its parameter as it is. With an empty map, the gains keep
        // their values and only the model and the low-pass frequency are set.
        if (map.contains(row.first)) {
            applyMapValueToParameter(map, row.first, parameter);
        } else if (row.first == QLatin1String("model")) {
            PresetValues::applyDefaultsToParameters({ parameter });
        } else if (row.first == QLatin1String("lpffreq")) {
            // A map without a low-pass frequency opens the filter fully.
            PresetValues::setUser(parameter, parameter->getMax());
        }
    }
}
