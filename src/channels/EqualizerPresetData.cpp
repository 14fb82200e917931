/*
 * Resets, copies and pastes the four bands, the model and the high-pass filter of a parametric
 * equalizer. Key tables indexed by band 0 to 3 are shared by copy and paste, so both use the same
 * names. Paste keeps a fixed order: the model, the bands found in the map, one batch of defaults
 * for the bands it lacks, and the high-pass filter last.
 */
#include "EqualizerPresetData.h"

#include "Channel.h"
#include "Parameter.h"

namespace {

const char *const kGain[] = { "gain1", "gain2", "gain3", "gain4" };
const char *const kFreq[] = { "freq1", "freq2", "freq3", "freq4" };
const char *const kQ[] = { "q1", "q2", "q3", "q4" };

// Only the two shelving bands have a type.
const char *typeKey(int band)
{
    // Bands 1 and 2 give null, which callers take to mean that there is no type key to copy or
    // paste.
    return band == 0 ? "type1" : band == 3 ? "type4" : nullptr;
}

void copyValue(PresetValueMap &map, const char *key, Parameter *parameter)
{
    if (parameter)
        map.insert(QLatin1String(key), parameter->getValue());
}

} // namespace

void EqualizerPresetData::applyDefaultsToChannel(Channel *channel)
{
    if (!channel || !channel->hasParametricEqualizer())
        return;
    PresetValues::applyDefaultsToParameters(channel->eqGainParameters());
    PresetValues::applyDefaultsToParameters(channel->eqFrequencyParameters());
    PresetValues::applyDefaultsToParameters(channel->eqQParameters());
    PresetValues::applyDefaultsToParameters(channel->eqTypeParameters());
    // Only the filter's frequency is reset; its switch and the equalizer model keep their values.
    if (channel->hasHighPassFilter())
        PresetValues::applyDefaultsToParameters({ channel->hpfFrequencyParameter() });
}

void EqualizerPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasParametricEqualizer())
        return;
    copyValue(map, "model", channel->eqModelParameter());
    for (int band = 0; band < 4; ++band) {
        copyValue(map, kGain[band], channel->eqGainParameter(band));
        copyValue(map, kFreq[band], channel->eqFrequencyParameter(band));
        copyValue(map, kQ[band], channel->eqQParameter(band));
        if (const char *key = typeKey(band))
            copyValue(map, key, channel->eqTypeParameter(band));
    }
    if (channel->hasHighPassFilter()) {
        copyValue(map, "hpffreq", channel->hpfFrequencyParameter());
        copyValue(map, "hpfEnable", channel->hpfEnableParameter());
    } else {
        // Fixed values stand in for the filter this channel lacks, so a later paste onto a channel
        // that has one still finds both keys.
        map.insert(QStringLiteral("hpffreq"), QVariant(20.0f));
        map.insert(QStringLiteral("hpfEnable"), QVariant(false));
    }
}

void EqualizerPresetData::pasteToChannel(Channel *channel, PresetValueMap &map)
{
    if (!channel || !channel->hasParametricEqualizer())
        return;
    Parameter *model = channel->eqModelParameter();
    // A missing model falls back to the parameter's own default here, unlike the compressor and
    // gate, which select model 0.
    if (model) {
        if (map.contains(QStringLiteral("model")))
            applyMapValueToParameter(map, QStringLiteral("model"), model);
        else
            PresetValues::applyDefaultsToParameters({ model });
    }

    QList<Parameter *> toDefaults;
    auto apply = [&](const char *key, Parameter *parameter) {
        // A control the channel lacks gets neither a value nor a default.
        if (!parameter)
            return;
        const QString k = QLatin1String(key);
        // If all 14 band parameters exist and the map holds only "gain1", that one is written and
        // the other 13 are collected for their defaults.
        if (map.contains(k))
            applyMapValueToParameter(map, k, parameter);
        else
            toDefaults.append(parameter);
    };
    for (int band = 0; band < 4; ++band) {
        apply(kGain[band], channel->eqGainParameter(band));
        apply(kFreq[band], channel->eqFrequencyParameter(band));
        apply(kQ[band], channel->eqQParameter(band));
        if (const char *key = typeKey(band))
            apply(key, channel->eqTypeParameter(band));
    }
    PresetValues::applyDefaultsToParameters(toDefaults);

    if (channel->hasHighPassFilter()) {
        applyMapValueToParameter(map, QStringLiteral("hpffreq"), channel->hpfFrequencyParameter());
        // The high-pass switch belongs to the map only for EQ model 1, read
        // after the model above was applied.
        if (model && model->getValue().toInt() == 1)
            applyMapValueToParameter(map, QStringLiteral("hpfEnable"), channel->hpfEnableParameter());
    }
}
