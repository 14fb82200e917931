/*
 * Lets channel code reach the layers above it without depending on them. Each of the three
 * providers sits in a function-local static that a setter replaces and a getter calls anew on each
 * query, so no answer is cached here. An unset provider is an empty std::function, which the
 * getters test first because calling it would throw.
 */
#include "ChannelServices.h"

namespace {

// Installed on the GUI thread at start-up, before any reader runs.
ChannelServices::DeviceProvider &deviceProvider()
{
    static ChannelServices::DeviceProvider provider;
    return provider;
}

ChannelServices::IconPathProvider &iconProvider()
{
    static ChannelServices::IconPathProvider provider;
    return provider;
}

ChannelServices::UserImagePathProvider &userImageProvider()
{
    static ChannelServices::UserImagePathProvider provider;
    return provider;
}

} // namespace

void ChannelServices::setCurrentDeviceProvider(DeviceProvider provider)
{
    deviceProvider() = std::move(provider);
}

void ChannelServices::setIconPathProvider(IconPathProvider provider)
{
    iconProvider() = std::move(provider);
}

void ChannelServices::setUserImagePathProvider(UserImagePathProvider provider)
{
    userImageProvider() = std::move(provider);
}

CurrentDeviceNotifier *ChannelServices::notifier()
{
    static CurrentDeviceNotifier *const instance = new CurrentDeviceNotifier;
    return instance;
}

OrvDevice *ChannelServices::currentDevice()
{
    return deviceProvider() ? deviceProvider()() : nullptr;
}

QString ChannelServices::iconPath(int index)
{
    return iconProvider() ? iconProvider()(index) : QString();
}

QString ChannelServices::userImagePath(Show *show, int index)
{
    // A null show or negative index is answered here, so the provider gets a show and an index
    // from 0 up.
    if (!show || index < 0 || !userImageProvider())
        return QString();
    return userImageProvider()(show, index);
}
