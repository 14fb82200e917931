/*
 * Holds one process-wide pointer to the mixer list and passes a mixer's return on to the list's
 * thread.
 */
#include "MixerListLink.h"

#include <atomic>

#include "GuiThreadCall.h"

namespace {
std::atomic<MixerListLink*> installedLink { nullptr };
}

MixerListLink::~MixerListLink()
{
    MixerListLink* self = this;
    // Clears the pointer only if it still names this object, so a newer link stays installed.
    installedLink.compare_exchange_strong(self, nullptr);
}

void MixerListLink::install(MixerListLink* link)
{
    installedLink.store(link);
}

MixerListLink* MixerListLink::installed()
{
    return installedLink.load();
}

bool MixerListLink::returnToOffline(const QObject* mixer, TolvanEnums::CORVANE_model model)
{
    MixerListLink* link = installedLink.load();
    if (!link || !mixer)
        return false;
    return GuiThreadCall::run(link->linkContext(), [link, mixer, model] {
        if (link->currentMixer() == mixer)
            link->addConnectedMixerFromOffline(model, false);
    });
}
