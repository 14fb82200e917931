#include "ChannelLinker.h"

#include "OrvDevice.h"

ChannelLinker::ChannelLinker(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}
