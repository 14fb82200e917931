/*
 * Fills the colour list once, in the constructor of the one shared instance, and answers every
 * colour lookup by position in it. The order of the entries therefore matters: white sits at 16
 * and the "no colour" entry comes last.
 */
#include "OrvDeviceColors.h"

namespace {
constexpr QRgb kPalette[] = {
    0xEA1A5B, 0xF15F5D, 0xEE3524, 0xF0582A, 0xF9A42B, 0xFFC909,
    0xF6EC3B, 0x9CCC56, 0x4EB96C, 0x85CCA9, 0x21BAAC, 0x64CBE5,
    0x1BA9D5, 0x2E70B7, 0xA276B3, 0x854D9E,
    0xFFFFFF, // white
    0x18191A, // no colour
};
// Has to move along when a colour is inserted before white.
constexpr int kWhiteIndex = 16;
} // namespace

OrvDeviceColors *OrvDeviceColors::singleton()
{
    static OrvDeviceColors instance;
    return &instance;
}

OrvDeviceColors::OrvDeviceColors(QObject *parent)
    : QObject(parent)
{
    for (QRgb rgb : kPalette)
        m_colors.append(QColor(rgb));
}

int OrvDeviceColors::numberOfColors() const
{
    // The last entry stands for "no colour" and is not a palette choice.
    return m_colors.size() - 1;
}

QColor OrvDeviceColors::colorAtIndex(int index) const
{
    // With 18 entries the count is 17, so 0 to 16 pass; -1 and 17 both give the last entry.
    if (index >= 0 && index < numberOfColors())
        return m_colors.at(index);
    return colorNone();
}

QColor OrvDeviceColors::colorNone() const
{
    return m_colors.last();
}

QColor OrvDeviceColors::colorWhite() const
{
    return m_colors.at(kWhiteIndex);
}

QImage OrvDeviceColors::linkIconTintedWithColorIndex(int) const
{
    return QImage();
}

QImage OrvDeviceColors::whiteLinkIcon() const
{
    return QImage();
}

QImage OrvDeviceColors::blackLinkIcon() const
{
    return QImage();
}
