#pragma once

class Channel;

// Delay presets of an earlier layout: nothing reads them any more; the reset
// changes no parameter. Delays now travel as effect presets.
class DelayPresetData
{
public:
    static void applyDefaultsToChannel(Channel *channel);

private:
    DelayPresetData() = delete;
};
