#pragma once

#include <QString>

// What a preset's "meta" file says, read or to be written (PresetFormat);
// Qt Core only, so that Preset.h stays light for whoever names a preset type.
struct PresetMeta
{
    QString name;
    int type = 0;
    int era = 0;
    int fxType = -1;
};
