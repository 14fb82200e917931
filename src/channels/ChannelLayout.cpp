#include "ChannelLayout.h"

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"

ChannelLayout::ChannelLayout(OrvDevice *device)
    : QObject(device ? static_cast<QObject *>(device->channelModel()) : nullptr)
    , m_device(device)
{
    if (m_device && m_device->channelModel())
        m_masterChannel = m_device->channelModel()->mainout();
}
