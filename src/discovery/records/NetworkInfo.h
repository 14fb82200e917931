#pragma once

#include <QByteArray>
#include <QDebug>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <QtGlobal>

// A mixer's whole network configuration as the mixer and the application
// exchange it: 260 bytes, multi-byte numbers little-endian. The bytes are
// kept as they are, so a record read from a mixer goes back byte for byte
// (alignment bytes and fields the application does not use included).
//
//   0  mode (u32)
//   4  access point: SSID[36], password[64], security, encryption, channel,
//      broadcast, then an address part
// 124  external router: an address part
// 140  client: the same shape as the access point
//
// An address part is a static flag byte, three alignment bytes and the
// address, subnet mask and gateway (u32 each, host-order numbers with the
// first part of the dotted quad in the most significant byte).
//
// Texts are written as UTF-8 from the start of their zero-filled field (plain
// ASCII, as the settings views admit, is one byte per character), cut at a
// character boundary to the field. They are read up to the first zero byte or
// the end of the field, as UTF-8 when valid and Latin-1 otherwise.
//
// The record is carried whole inside a QVariant (meta type "NetworkInfo");
// debug output of a record never shows its passwords.
class NetworkInfo
{
public:
    static constexpr int size = 260;
    static constexpr int words = 65;
    static constexpr int ssidSize = 36;
    static constexpr int passwordSize = 64;

    // The two parts with a name, a password and codes, by their offset.
    enum Station { AccessPoint = 4, Client = 140 };
    // The three address parts, by the offset of their static flag.
    enum Addressing { AccessPointAddressing = 108, ExternalAddressing = 124, ClientAddressing = 244 };

    // Offsets inside a station part and an address part.
    enum : int {
        StationSsid = 0,
        StationPassword = 36,
        StationSecurity = 100,
        StationEncryption = 101,
        StationChannel = 102,
        StationBroadcast = 103,
        AddressingStatic = 0,
        AddressingAddress = 4,
        AddressingSubnet = 8,
        AddressingGateway = 12,
    };

    // All 260 bytes zero.
    NetworkInfo();

    // The record of exactly size bytes; false (and *out untouched) otherwise.
    static bool fromBytes(const QByteArray &bytes, NetworkInfo *out);
    QByteArray toBytes() const;

    // Word k is bytes 4k..4k+3 as a little-endian number, as the record
    // travels in payload words. fromWords reads exactly 65 words.
    static NetworkInfo fromWords(const quint32 *words);
    static bool fromWords(const QVector<quint32> &words, NetworkInfo *out);
    QVector<quint32> toWords() const;

    quint32 mode() const;
    void setMode(quint32 mode);

    QString ssid(Station station) const;
    void setSsid(Station station, const QString &ssid);
    QString password(Station station) const;
    void setPassword(Station station, const QString &password);
    quint8 security(Station station) const;
    void setSecurity(Station station, quint8 code);
    quint8 encryption(Station station) const;
    void setEncryption(Station station, quint8 code);
    quint8 channel(Station station) const;
    void setChannel(Station station, quint8 channel);
    bool broadcast(Station station) const;
    void setBroadcast(Station station, bool broadcast);

    bool isStatic(Addressing part) const;
    void setStatic(Addressing part, bool isStatic);
    quint32 address(Addressing part) const;
    void setAddress(Addressing part, quint32 address);
    quint32 subnet(Addressing part) const;
    void setSubnet(Addressing part, quint32 subnet);
    quint32 gateway(Addressing part) const;
    void setGateway(Addressing part, quint32 gateway);

    // Raw access by offset, for the fields above and the bytes between them.
    quint8 byteAt(int offset) const { return m_bytes[offset]; }
    quint32 wordAt(int offset) const;

    bool operator==(const NetworkInfo &other) const;
    bool operator!=(const NetworkInfo &other) const { return !(*this == other); }

    // Registers "NetworkInfo" for queued calls and its debug output.
    // Thread-safe and idempotent.
    static void registerMetaType();

private:
    void setWordAt(int offset, quint32 value);
    QString textAt(int offset, int fieldSize) const;
    void setTextAt(int offset, int fieldSize, const QString &text);

    quint8 m_bytes[size];
};

Q_DECLARE_METATYPE(NetworkInfo)

// Every field but the passwords, which show only whether they are set.
QDebug operator<<(QDebug debug, const NetworkInfo &info);
