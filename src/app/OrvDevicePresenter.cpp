/*
 * Picks a mixer's starting channels from its models, then changes the master on request and
 * remembers the one before.
 */
#include "OrvDevicePresenter.h"

#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"

OrvDevicePresenter::OrvDevicePresenter(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
    if (!m_device || !m_device->channelModel() || !m_device->parameterModel())
        return;

    OrvDeviceChannelModel *channels = m_device->channelModel();
    m_channelLayout = new ChannelLayout(m_device);
    m_inputChannel = channels->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0, Channel::ALWAYS_LINKED_NO);
    m_masterChannel = channels->firstUnlimitedMasterChannel();
    m_previousMasterChannel = m_masterChannel;
    m_selectedChannel = m_masterChannel;
}

void OrvDevicePresenter::setMasterChannel(Channel *channel)
{
    if (!channel || !channel->isValid() || channel->isAccessLimited())
        return;
    // The pair is reduced before the comparison, so choosing the right side of the pair already
    // shown changes nothing and the previous master is kept.
    if (channel->isLinked())
        channel = channel->leftChannel();
    if (channel == m_masterChannel)
        return;
    m_previousMasterChannel = m_masterChannel;
    m_masterChannel = channel;
    emit masterChannelChanged();
}
