#include "Preset.h"

Preset::Preset(QObject* parent)
    : QObject(parent)
{
}
