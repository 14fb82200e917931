#pragma once

#include "BonjourRecord.h"
#include "ConnectivityManager.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "QueuedCall.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "SilentBrowser.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "TestTimeout.h"

#include <functional>
#include <memory>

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

// A test program's managers over a browser that finds nothing, in a home of
// their own: started in initTestCase, shut down in cleanupTestCase. The
// managers are singletons, so one per program. The test reports the mixers
// found itself.
class ManagersWithoutBrowsing
{
public:
    std::unique_ptr<TestHome> home;
    MixerManager* mixers = nullptr;
    ConnectivityManager* cm = nullptr;

    // A fresh home, then the managers; false when either failed.
    bool start()
    {
        home = std::make_unique<TestHome>();
        if (!home->isValid())
            return false;
        mixers = MixerManager::singleton();
        cm = startManagersWithoutBrowsing(mixers);
        return cm != nullptr;
    }

    // Shuts the connectivity manager down on its thread and frees it; false
    // when the shut-down did not finish (the manager is then left alone).
    bool shutDown()
    {
        if (!cm)
            return true;
        ConnectivityManager* manager = cm;
        if (!onCommsThread([manager] { manager->shutDown(); }))
            return false;
        ConnectivityManager::free_instance();
        cm = nullptr;
        return true;
    }

    // Runs work on the communications thread and waits for it while this
    // thread keeps serving events: the connection's blocking calls into this
    // thread (the current show, the offline hand-over) must not deadlock.
    bool onCommsThread(const std::function<void()>& work) const { return queuedRun(cm, work, TestTimeout::bound()); }

    // The show a mixer of model gets when it is picked: the offline mixer's
    // when it is of that model, else the library's default show. A simulated
    // mixer holding it is found in step at connect and asked nothing.
    Show* showPickedMixerGets(TolvanEnums::CORVANE_model model) const
    {
        auto* offline = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
        Show* show = offline && offline->isCompatible(model) ? offline->getCurrentShow() : nullptr;
        if (show)
            return show;
        std::unique_ptr<OrvDevice> standard(
            OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("M")));
        return ShowDatabase::singleton()->defaultShowForDevice(standard.get());
    }

    // Reports the mixer of record as found; the mixer object found at its
    // port (the latest, when an earlier one had the port), or null.
    Device* reportFound(const BonjourRecord& record) const
    {
        mixers->addDetectedMixerFromRecord(record);
        Device* mixer = nullptr;
        for (Device* found : mixers->getDetectedDevices()) {
            if (found->record()->port == record.port)
                mixer = found;
        }
        return mixer;
    }
};
