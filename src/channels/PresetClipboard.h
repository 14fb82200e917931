#pragma once

#include <QHash>
#include <QObject>

#include "PresetValues.h"

class Channel;

// The clipboard of processing blocks: one copied value map per preset type,
// so an equalizer and a compressor can sit on it together. It serves the
// equalizer, compressor, gate, graphic-EQ, output-EQ and effect types
// through the same value maps that presets store; whole channels go through
// the channel clipboard. Entries outlive a change of mixer.
//
// The type arguments are preset type numbers (PresetTypes, the values of
// Preset::PresetType). GUI thread only.
class PresetClipboard : public QObject
{
    Q_OBJECT

public:
    static PresetClipboard* singleton();

    explicit PresetClipboard(QObject* parent = nullptr);
    ~PresetClipboard() override;

    // Replaces the type's entry; false for a null channel or an unserved
    // type, which is left empty.
    Q_INVOKABLE bool copyPresetFromChannel(int type, Channel* channel);
    // False for a null channel, an unserved type or nothing held.
    Q_INVOKABLE bool pastePresetIntoChannel(int type, Channel* channel);
    Q_INVOKABLE bool presetEmptyForType(int type) const;

    void clearPresetClipboardForType(int type);
    void clearAllPresetClipboards();


private:
    QHash<int, PresetValueMap*> m_clipboards;
};
