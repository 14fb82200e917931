#include "TidewellMultitrackInterface.h"

#include "OrvDevice.h"

TidewellMultitrackInterface::TidewellMultitrackInterface(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}
