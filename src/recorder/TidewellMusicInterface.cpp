#include "TidewellMusicInterface.h"

#include "OrvDevice.h"

TidewellMusicInterface::TidewellMusicInterface(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}
