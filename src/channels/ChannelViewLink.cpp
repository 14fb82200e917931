/*
 * Forwards questions about a mixer's views to the link installed last. The static helpers check
 * the device and the link before the virtual call, so through them an implementation never
 * receives a null device. The link is a plain pointer that is not deleted here; installing null
 * returns to having no views.
 */
#include "ChannelViewLink.h"

namespace {

ChannelViewLink *&link()
{
    static ChannelViewLink *installed = nullptr;
    return installed;
}

} // namespace

ChannelViewLink::~ChannelViewLink() = default;

void ChannelViewLink::install(ChannelViewLink *installed)
{
    link() = installed;
}

ChannelViewLink *ChannelViewLink::installed()
{
    return link();
}

Channel *ChannelViewLink::masterChannelOf(OrvDevice *device)
{
    return device && link() ? link()->masterChannel(device) : nullptr;
}

ChannelLayout *ChannelViewLink::channelLayoutOf(OrvDevice *device)
{
    return device && link() ? link()->channelLayout(device) : nullptr;
}

Parameter *ChannelViewLink::lastChangedParameterOf(OrvDevice *device)
{
    return device && link() ? link()->lastChangedParameter(device) : nullptr;
}

void ChannelViewLink::showParameterInReadout(OrvDevice *device, Parameter *parameter, bool force)
{
    if (device && link())
        link()->showInReadout(device, parameter, force);
}
