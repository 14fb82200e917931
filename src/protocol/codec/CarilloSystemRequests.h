#pragma once

#include "CarilloMessage.h"
#include "DeviceInfo.h"
#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QString>

class NetworkInfo;

// Builders of the requests about the mixer as a system and the session with
// it: information, system events (connect, disconnect, identify, update) and
// the system status and state. Stateless; communications thread. Each
// returns a new message or null, as CarilloFrame describes.
class CarilloSystemRequests
{
public:
    static CarilloMessage* ping();
    static CarilloMessage* getHardwareInfo();
    static CarilloMessage* getSoftwareInfo();
    static CarilloMessage* reboot(quint32 appId);

    // ---- System events ------------------------------------------------------
    static CarilloMessage* connect(carillo_connect_code code);
    static CarilloMessage* fastConnect(carillo_connect_code code, quint32 value);
    static CarilloMessage* disconnect(carillo_disconnect_code code);
    static CarilloMessage* identify(quint32 ms);
    static CarilloMessage* syncCurrentState();
    static CarilloMessage* beginUpdate();
    static CarilloMessage* processFiles();
    static CarilloMessage* enableTunnel();

    // ---- System status and state --------------------------------------------
    static CarilloMessage* getSystemStatus(quint32 code);
    static CarilloMessage* setBootCode(carillo_boot_code code);
    // The name is cut to PackedText::maxLabelBytes at a character boundary.
    static CarilloMessage* setSystemLabel(const QString& name);
    static CarilloMessage* setStaticIpConfig(const DeviceInfo& info);
    // The 260-byte Wi-Fi configuration record as 65 little-endian words after
    // the code 18; record words 9 and 43 go out as 0 and words 27, 31 and 61
    // carry only their first byte. No message unless record holds 260 bytes.
    static CarilloMessage* setNetworkConfig(const QByteArray& record);
    // The same from the record type (defined beside NetworkInfo, so that the
    // codec alone builds without the network settings).
    static CarilloMessage* setNetworkConfig(const NetworkInfo& record);

    CarilloSystemRequests() = delete;
};
