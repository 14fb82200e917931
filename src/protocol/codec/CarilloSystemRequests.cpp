/*
 * Builds the requests that concern the mixer itself: information, session events, status and
 * state. Simple ones send an id with few or no words; system events and state changes put a
 * selecting code first and its arguments after it. The label goes through PackedText, while the
 * network record is converted word by word here because some of its words must be altered on the
 * way.
 */
#include "CarilloSystemRequests.h"

#include "CarilloFrame.h"
#include "PackedText.h"

CarilloMessage* CarilloSystemRequests::ping()
{
    return CarilloFrame::request(CARILLO_ID_PING, {});
}

CarilloMessage* CarilloSystemRequests::getHardwareInfo()
{
    return CarilloFrame::request(CARILLO_ID_GET_HARD_INFO, {});
}

CarilloMessage* CarilloSystemRequests::getSoftwareInfo()
{
    return CarilloFrame::request(CARILLO_ID_GET_SOFT_INFO, {});
}

CarilloMessage* CarilloSystemRequests::reboot(quint32 appId)
{
    return CarilloFrame::request(CARILLO_ID_REBOOT, { appId });
}

// ---- System events ----------------------------------------------------------

CarilloMessage* CarilloSystemRequests::connect(carillo_connect_code code)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_CONNECT, code });
}

// Uses the same event code as connect; the extra third word is what sets the two requests apart.
CarilloMessage* CarilloSystemRequests::fastConnect(carillo_connect_code code, quint32 value)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_CONNECT, code, value });
}

CarilloMessage* CarilloSystemRequests::disconnect(carillo_disconnect_code code)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, code });
}

CarilloMessage* CarilloSystemRequests::identify(quint32 ms)
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_IDENTIFY, ms });
}

CarilloMessage* CarilloSystemRequests::syncCurrentState()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_SYNC_CURRENT_STATE });
}

CarilloMessage* CarilloSystemRequests::beginUpdate()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_BEGIN_UPDATE });
}

CarilloMessage* CarilloSystemRequests::processFiles()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_PROCESS_FILES });
}

CarilloMessage* CarilloSystemRequests::enableTunnel()
{
    return CarilloFrame::request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_ENABLE_TUNNEL });
}

// ---- System status and state ------------------------------------------------

CarilloMessage* CarilloSystemRequests::getSystemStatus(quint32 code)
{
    return CarilloFrame::request(CARILLO_ID_GET_SYSTEM_STATUS, { code });
}

CarilloMessage* CarilloSystemRequests::setBootCode(carillo_boot_code code)
{
    return CarilloFrame::request(CARILLO_ID_SET_SYSTEM_STATE, { CARILLO_STATUS_BOOT_CODE, code });
}

CarilloMessage* CarilloSystemRequests::setSystemLabel(const QString& name)
{
    return CarilloFrame::request(CARILLO_ID_SET_SYSTEM_STATE, { CARILLO_STATUS_DEVICE_NAME },
                                 PackedText::packString(PackedText::labelBytes(name)));
}

// The flag goes out as a full word, 1 or 0, and the addresses follow unchanged, without byte
// swapping. They are sent even when isStatic is false.
CarilloMessage* CarilloSystemRequests::setStaticIpConfig(const DeviceInfo& info)
{
    return CarilloFrame::request(CARILLO_ID_SET_SYSTEM_STATE,
                                 { CARILLO_STATUS_STATIC_IP_CONFIG, info.isStatic ? 1u : 0u, info.staticAddress,
                                   info.subnetMask, info.defaultGateway });
}

CarilloMessage* CarilloSystemRequests::setNetworkConfig(const QByteArray& record)
{
    constexpr int recordWords = 65;
    // The exact size, 65 * 4 = 260 bytes, keeps the four-byte reads below inside the record.
    if (record.size() != recordWords * 4)
        return nullptr;
    // Unsigned bytes matter here: a plain char may be signed, and a byte such as 0xFF would then
    // spread ones over the upper bits of the word.
    const auto* b = reinterpret_cast<const unsigned char*>(record.constData());
    QVector<quint32> words;
    words.reserve(recordWords + 1);
    words.append(CARILLO_STATUS_NETWORK_CONFIG);
    for (int k = 0; k < recordWords; ++k) {
        const unsigned char* p = b + 4 * k;
        // Shifting the bytes together gives the same word on any host: 01 02 03 04 becomes
        // 0x04030201.
        quint32 w = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        // k counts record words, not payload words, which lie one further on because of the
        // leading code. Word 9 covers record bytes 36 to 39, and word 27 keeps byte 108 while
        // dropping 109 to 111.
        if (k == 9 || k == 43)
            w = 0;  // the last four bytes of each SSID field: keeps it terminated
        else if (k == 27 || k == 31 || k == 61)
            w = p[0];  // a static flag byte; the three bytes after it are alignment
        words.append(w);
    }
    return CarilloFrame::request(CARILLO_ID_SET_SYSTEM_STATE, words);
}
