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
