#include "OrvDeviceReadoutViewModel.h"

#include "OrvDevice.h"

OrvDeviceReadoutViewModel::OrvDeviceReadoutViewModel(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}
