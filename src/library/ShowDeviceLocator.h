#pragma once

#include <QList>
#include <functional>

class OrvDevice;

// How the shows find the mixer objects their operations address: the current
// mixer and the connected mixers. The mixer list, which sits above the show
// library, installs both sources when it is created; tests install their own.
// Without a source the shows see no mixer and apply every edit locally.
// GUI thread only.
class ShowDeviceLocator
{
public:
    using CurrentSource = std::function<OrvDevice*()>;
    using ConnectedSource = std::function<QList<OrvDevice*>()>;

    static void install(CurrentSource current, ConnectedSource connected);
    static void uninstall();

    static OrvDevice* currentDevice();
    static QList<OrvDevice*> connectedDevices();

private:
    ShowDeviceLocator() = delete;
};
