/*
 * Keeps one heap-allocated value map per preset type and moves values between a channel and that
 * map through the type's own preset data class. A copy replaces the entry and lets the class fill
 * it; a paste hands the held map back to the same class, so both switches have to serve the same
 * types. The clipboard owns its maps and deletes them on replacement, clearing or destruction.
 */
#include "PresetClipboard.h"

#include "CompressorPresetData.h"
#include "EqualizerPresetData.h"
#include "FXPresetData.h"
#include "GatePresetData.h"
#include "GraphicEqualizerPresetData.h"
#include "OutputEqualizerPresetData.h"
#include "PresetTypes.h"

PresetClipboard* PresetClipboard::singleton()
{
    static PresetClipboard* const instance = new PresetClipboard;
    return instance;
}

PresetClipboard::PresetClipboard(QObject* parent)
    : QObject(parent)
{
}

PresetClipboard::~PresetClipboard()
{
    clearAllPresetClipboards();
}

bool PresetClipboard::copyPresetFromChannel(int type, Channel* channel)
{
    if (!channel)
        return false;
    // The old map has to go first, because QHash::insert would overwrite its pointer without
    // freeing it. A null channel has already returned, so it leaves the earlier copy in place.
    clearPresetClipboardForType(type);
    PresetValueMap* map = new PresetValueMap;
    // Inserted before it is filled, so an unserved type such as Reverb (4) ends with an empty map,
    // which pasting and presetEmptyForType treat as nothing held.
    m_clipboards.insert(type, map);
    switch (type) {
    case PresetTypes::Equalizer:
        EqualizerPresetData::copyFromChannel(channel, *map);
        return true;
    case PresetTypes::Compressor:
        CompressorPresetData::copyFromChannel(channel, *map);
        return true;
    case PresetTypes::Gate:
        GatePresetData::copyFromChannel(channel, *map);
        return true;
    case PresetTypes::GraphicEqualizer:
        GraphicEqualizerPresetData::copyFromChannel(channel, *map);
        return true;
    case PresetTypes::OutputEqualizer:
        OutputEqualizerPresetData::copyFromChannel(channel, *map);
        return true;
    case PresetTypes::FX:
        FXPresetData::copyFromChannel(channel, *map);
        return true;
    default:
        return false;
    }
}

bool PresetClipboard::pastePresetIntoChannel(int type, Channel* channel)
{
    PresetValueMap* map = m_clipboards.value(type, nullptr);
    if (!channel || !map || map->isEmpty())
        return false;
    switch (type) {
    case PresetTypes::Equalizer:
        EqualizerPresetData::pasteToChannel(channel, *map);
        return true;
    case PresetTypes::Compressor:
        CompressorPresetData::pasteToChannel(channel, *map);
        return true;
    case PresetTypes::Gate:
        GatePresetData::pasteToChannel(channel, *map);
        return true;
    case PresetTypes::GraphicEqualizer:
        GraphicEqualizerPresetData::pasteToChannel(channel, *map);
        return true;
    case PresetTypes::OutputEqualizer:
        OutputEqualizerPresetData::pasteToChannel(channel, *map);
        return true;
    case PresetTypes::FX:
        FXPresetData::pasteToChannel(channel, *map);
        return true;
    default:
        return false;
    }
}

bool PresetClipboard::presetEmptyForType(int type) const
{
    const PresetValueMap* map = m_clipboards.value(type, nullptr);
    return !map || map->isEmpty();
}

void PresetClipboard::clearPresetClipboardForType(int type)
{
    // For an absent type take returns null, and deleting null does nothing.
    delete m_clipboards.take(type);
}

void PresetClipboard::clearAllPresetClipboards()
{
    // This frees the maps but leaves their dangling pointers in the hash, so clear must follow.
    qDeleteAll(m_clipboards);
    m_clipboards.clear();
}
