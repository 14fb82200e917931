/*
 * Builds the fixed list of channel icon addresses once and hands them out by position, through one
 * shared instance.
 */
#include "OrvDeviceIcons.h"

OrvDeviceIcons* OrvDeviceIcons::singleton()
{
    // Created on the first call and never deleted.
    static OrvDeviceIcons* const instance = new OrvDeviceIcons;
    return instance;
}

OrvDeviceIcons::OrvDeviceIcons(QObject* parent)
    : QObject(parent)
{
    // The order is the icon index: "kick" is 0 and "missing" is 32, so moving a name changes which
    // picture an index shows.
    static const char* const names[] = {
        "kick", "snare", "big_toms", "high_hat", "cymbals", "full_drumkit", "cowbell", "rock_bass",
        "smooth_bass", "rock_guitar", "clean_guitar", "metal_guitar", "acoustic_guitar", "upright_bass",
        "cello", "violin", "brass", "piano", "organ", "synth", "synth_drumkit", "female", "male", "choir",
        "ipod", "gate", "comp", "mixer", "reverb", "delay", "main_LR_channel", "aux_channel", "missing",
    };
    static_assert(sizeof(names) / sizeof(names[0]) == ChannelIcons::Count, "the icon list and ChannelIcons::Count differ");
    for (const char* name : names)
        m_icons.append(QStringLiteral("qrc:/images/icons/icn_%1.png").arg(QLatin1String(name)));
}

QString OrvDeviceIcons::iconAtIndex(int index) const
{
    // An index outside the list gives an empty string.
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QString();
}
