#pragma once

#include "ConnectivityManager.h"
#include "MixerManager.h"
#include "SilentBrowser.h"
#include "TessaraApplication.h"

// The connectivity and mixer managers wired as the program's start-up wires
// them (with the application's wiring of a mixer's parameters to its
// connection), over a browser that finds nothing: mixers come by address
// only. Null when the connectivity manager could not be made.
inline ConnectivityManager* startManagersWithoutBrowsing(MixerManager* mixers)
{
    ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    auto* manager = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    if (manager) {
        TessaraApplication::connectMixerManager(manager, mixers);
        mixers->connectedDevicesEmpty(nullptr);
    }
    return manager;
}
