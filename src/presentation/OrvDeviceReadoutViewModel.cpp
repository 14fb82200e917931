#include "OrvDeviceReadoutViewModel.h"

#include "OrvDevice.h"

OrvDeviceReadoutViewModel::OrvDeviceReadoutViewModel(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}

void OrvDeviceReadoutViewModel::setCurrentChannel(Channel *channel)
{
    if (!channel || channel == m_currentChannel)
        return;
    m_currentChannel = channel;
    emit currentChannelChanged();
}
