#pragma once

// The built-in channel icons as picture numbers: icon i is picture
// FirstPicture + i (0 is no picture, 1.. the show's user images). The icon
// list itself (OrvDeviceIcons) checks its length against Count.
namespace ChannelIcons {
constexpr int FirstPicture = 1000;
constexpr int Count = 33;

// A channel's picture number that names one of the show's user images.
constexpr bool isUserPicture(int picture)
{
    return picture >= 1 && picture < FirstPicture;
}
} // namespace ChannelIcons
