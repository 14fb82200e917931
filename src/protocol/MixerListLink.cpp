#include "MixerListLink.h"

#include <atomic>

#include "GuiThreadCall.h"

namespace {
std::atomic<MixerListLink*> installedLink { nullptr };
}

MixerListLink::~MixerListLink()
{
    MixerListLink* self = this;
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

bool MixerListLink::returnToOffline(TolvanEnums::CORVANE_model model)
{
    MixerListLink* link = installedLink.load();
    return link && GuiThreadCall::run(link->linkContext(), [link, model] { link->addConnectedMixerFromOffline(model, false); });
}
