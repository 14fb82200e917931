#pragma once

// The waits of the firmware update flows, in milliseconds: how long the
// connection plays dead after a reboot it asked for, and when the update
// timer gives up on the mixer coming back (the play-dead time plus a
// margin). Tests shorten them; the program never changes them.
struct UpdateTimings {
    int updaterRebootWifiMs = 105000;  // into the updater, models 9 and 10
    int updaterRebootMs = 20000;       // into the updater, other models
    int rebootMarginMs = 15000;        // update timer = play-dead + margin
    int componentRebootMs = 12000;     // after processed components
    int componentTimerMs = 27000;
    int finalRebootMs = 120000;        // out of the updater
    int finalTimerMs = 135000;

    static UpdateTimings& current();
};
