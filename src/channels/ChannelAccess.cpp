/*
 * Maps a channel to the access limit that governs it and answers from that whether channels are
 * limited. The test of one channel follows a linked pair to its right side, and the questions
 * about masters run it over the current mixer's list. Nothing is cached, so answers reflect limits
 * and links at the time of the call.
 */
#include "ChannelAccess.h"

#include "AccessLimits.h"
#include "Channel.h"
#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"

namespace {

using E = OrvEnums;

// Without a mixer or channel model the list is empty, not an error.
QList<Channel *> currentMasters()
{
    OrvDevice *device = ChannelServices::currentDevice();
    if (!device || !device->channelModel())
        return QList<Channel *>();
    return device->channelModel()->masterChannels();
}

} // namespace

ChannelAccess::ChannelAccess(QObject *parent)
    : QObject(parent)
{
}

AccessLimit *ChannelAccess::getAccessLimitForChannel(Channel *channel)
{
    if (!channel)
        return nullptr;
    AccessLimits *limits = AccessLimits::singleton();
    const int instance = channel->getInstance();
    switch (channel->getType()) {
    case E::ORVCHANNEL_FXSEND: return limits->fx();
    case E::ORVCHANNEL_SUBGROUP: return limits->subgroup(instance);
    case E::ORVCHANNEL_AUX: return limits->aux(instance);
    case E::ORVCHANNEL_VCA: return limits->vca(instance);
    case E::ORVCHANNEL_MATRIX: return limits->matrix(instance);
    case E::ORVCHANNEL_MAINOUT: return limits->lr();
    case E::ORVCHANNEL_MUTEGROUP: return limits->muteGroups();
    case E::ORVCHANNEL_VIEWGROUP: return limits->viewGroups();
    // Inputs and other types without a case have no limit; isChannelLimited reads null as not
    // limited.
    default: return nullptr;
    }
}

bool ChannelAccess::isChannelLimited(Channel *channel)
{
    // With aux 3 linked as left to aux 4 and only the limit of 4 on, the first pass finds nothing,
    // steps to 4 and returns true.
    for (Channel *current = channel; current;) {
        AccessLimit *limit = getAccessLimitForChannel(current);
        if (limit && limit->enabled())
            return true;
        if (!current->isLinked() || !current->isLeftChannel())
            break;
        Channel *right = current->rightChannel();
        // A right channel equal to the current one would loop forever, so it ends the walk, as
        // null does.
        current = right != current ? right : nullptr;
    }
    return false;
}

bool ChannelAccess::isChannelNotLimited(Channel *channel)
{
    return !isChannelLimited(channel);
}

bool ChannelAccess::allMastersChannelsLimited()
{
    // With no masters at all the answer is true.
    for (Channel *master : currentMasters()) {
        if (!isChannelLimited(master))
            return false;
    }
    return true;
}

bool ChannelAccess::moreThanOneMasterAvailable()
{
    int available = 0;
    for (Channel *master : currentMasters()) {
        if (!isChannelLimited(master) && ++available == 2)
            return true;
    }
    return false;
}

bool ChannelAccess::hasNormalAndHybridMasters()
{
    return true;
}

bool ChannelAccess::allInputChannelViewsLimited()
{
    AccessLimits *limits = AccessLimits::singleton();
    return limits->inputRouting()->enabled() && limits->inputDSP()->enabled() && limits->fx()->enabled();
}

bool ChannelAccess::allMasterChannelViewsLimited()
{
    AccessLimits *limits = AccessLimits::singleton();
    return limits->masterDSP()->enabled() && limits->masterRouting()->enabled();
}

Channel *ChannelAccess::firstAvailableInputChannel()
{
    OrvDevice *device = ChannelServices::currentDevice();
    if (!device || !device->channelModel())
        return nullptr;
    return device->channelModel()->getChannel(E::ORVCHANNEL_INPUT, 0, Channel::ALWAYS_LINKED_NO);
}

Channel *ChannelAccess::firstAvailableMasterChannel()
{
    const QList<Channel *> masters = currentMasters();
    for (Channel *master : masters) {
        if (!isChannelLimited(master))
            return master;
    }
    // When every master is limited the first is returned all the same; an empty list gives null.
    return masters.value(0, nullptr);
}
