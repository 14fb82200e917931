#pragma once

#include "NetworkInfo.h"

#include <QMetaType>

// The network changes the window sends to a mixer's connection (besides the
// device name, a DeviceNameRequest). collapseTunnel: the change goes through
// the disconnect that ends a tunnel.

// A change of the wired IP configuration: addresses as unsigned 32-bit
// numbers, host order.
struct IpChangeRequest {
    bool collapseTunnel = false;
    bool isStatic = false;
    quint32 staticAddress = 0;
    quint32 subnetMask = 0;
    quint32 defaultGateway = 0;
};

// The whole network configuration of a model with Wi-Fi.
struct WifiChangeRequest {
    NetworkInfo info;
    bool collapseTunnel = false;
};

Q_DECLARE_METATYPE(IpChangeRequest)
Q_DECLARE_METATYPE(WifiChangeRequest)
