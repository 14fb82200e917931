/*
 * Creates the shared catalogue object on the first singleton() call.
 */
#include "SkerryDeviceInfo.h"

SkerryDeviceInfo* SkerryDeviceInfo::singleton()
{
    static SkerryDeviceInfo* const instance = new SkerryDeviceInfo;
    return instance;
}

SkerryDeviceInfo::SkerryDeviceInfo(QObject* parent)
    : QObject(parent)
{
}
