#include "RtaManager.h"

#include "OrvDevice.h"

RtaManager::RtaManager(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}
