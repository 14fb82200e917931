#include "PresetClipboard.h"

PresetClipboard* PresetClipboard::singleton()
{
    static PresetClipboard* const instance = new PresetClipboard;
    return instance;
}

PresetClipboard::PresetClipboard(QObject* parent)
    : QObject(parent)
{
}
