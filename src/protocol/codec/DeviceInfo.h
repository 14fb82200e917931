#pragma once

#include <QtGlobal>

// The wired static IP configuration of a mixer, as SET SYSTEM STATE 6 sends
// it and the GET SYSTEM STATUS 6 reply reports it. The three addresses are
// carried as the caller gives them (the mixer reports them with the first
// octet of the dotted address in the most significant byte).
struct DeviceInfo {
    bool isStatic = false;
    quint32 staticAddress = 0;
    quint32 subnetMask = 0;
    quint32 defaultGateway = 0;
};
