#pragma once

// The built-in channel icons as picture numbers: icon i is picture
// FirstPicture + i (0 is no picture, 1.. the show's user images). The icon
// list itself (OrvDeviceIcons) checks its length against Count.
namespace ChannelIcons {
constexpr int FirstPicture = 1000;
constexpr int Count = 33;
} // namespace ChannelIcons
