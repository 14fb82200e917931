/*
 * Keeps the two installed callbacks in function-local statics and calls them anew on each query,
 * so no device pointer is cached here and an answer is as current as its callback.
 */
#include "ShowDeviceLocator.h"

namespace {

ShowDeviceLocator::CurrentSource& currentSource()
{
    static ShowDeviceLocator::CurrentSource source;
    return source;
}

ShowDeviceLocator::ConnectedSource& connectedSource()
{
    static ShowDeviceLocator::ConnectedSource source;
    return source;
}

} // namespace

void ShowDeviceLocator::install(CurrentSource current, ConnectedSource connected)
{
    currentSource() = std::move(current);
    connectedSource() = std::move(connected);
}

void ShowDeviceLocator::uninstall()
{
    currentSource() = nullptr;
    connectedSource() = nullptr;
}

OrvDevice* ShowDeviceLocator::currentDevice()
{
    // Calling an empty std::function throws, so a missing source is answered with null.
    return currentSource() ? currentSource()() : nullptr;
}

QList<OrvDevice*> ShowDeviceLocator::connectedDevices()
{
    return connectedSource() ? connectedSource()() : QList<OrvDevice*>();
}
