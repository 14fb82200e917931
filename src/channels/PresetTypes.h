#pragma once

// The preset types by number. They live here, below the preset object, so
// that the channels' preset clipboard and the value maps can name them; the
// preset object's own enumeration takes its values from these.
namespace PresetTypes {
enum Type : int {
    Invalid = -1,
    Equalizer = 0,
    Compressor = 1,
    Gate = 2,
    GraphicEqualizer = 3,
    Reverb = 4,
    Delay = 5,
    InputChannel = 6,
    OutputChannel = 7,
    OutputEqualizer = 8,
    FX = 9,
    First = Equalizer,
    Last = FX
};
} // namespace PresetTypes
