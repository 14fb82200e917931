#include "OrvDeviceIcons.h"

OrvDeviceIcons* OrvDeviceIcons::singleton()
{
    static OrvDeviceIcons* const instance = new OrvDeviceIcons;
    return instance;
}

OrvDeviceIcons::OrvDeviceIcons(QObject* parent)
    : QObject(parent)
{
}
