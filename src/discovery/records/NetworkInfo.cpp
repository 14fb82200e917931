/*
 * Keeps a network configuration as its raw 260-byte image and reads or writes the fields in place
 * at fixed offsets. Whole records enter through fromBytes or fromWords and leave through toBytes
 * or toWords without being decoded, so bytes that have no named accessor survive the round trip.
 * The accessors add the base offset of a part to the offset of a field inside it, then use wordAt
 * and setWordAt for numbers, textAt and setTextAt for texts, or touch a single byte directly. The
 * stream operator at the end prints a record for the logs.
 */
#include "NetworkInfo.h"

#include "CarilloSystemRequests.h"
#include "DottedQuad.h"
#include "PackedText.h"

#include <cstring>

NetworkInfo::NetworkInfo()
{
    // The array has no initializer of its own, and operator== compares all of it, alignment bytes
    // included, so no leftover memory may remain in it.
    std::memset(m_bytes, 0, sizeof m_bytes);
}

bool NetworkInfo::fromBytes(const QByteArray &bytes, NetworkInfo *out)
{
    if (bytes.size() != size || !out)
        return false;
    std::memcpy(out->m_bytes, bytes.constData(), size);
    return true;
}

QByteArray NetworkInfo::toBytes() const
{
    return QByteArray(reinterpret_cast<const char *>(m_bytes), size);
}

// The pointer carries no length: the caller must supply all 65 words, which fill the 260 bytes
// exactly.
NetworkInfo NetworkInfo::fromWords(const quint32 *words)
{
    NetworkInfo info;
    for (int k = 0; k < NetworkInfo::words; ++k)
        info.setWordAt(4 * k, words[k]);
    return info;
}

bool NetworkInfo::fromWords(const QVector<quint32> &words, NetworkInfo *out)
{
    if (words.size() != NetworkInfo::words || !out)
        return false;
    *out = fromWords(words.constData());
    return true;
}

QVector<quint32> NetworkInfo::toWords() const
{
    QVector<quint32> result(words);
    for (int k = 0; k < words; ++k)
        result[k] = wordAt(4 * k);
    return result;
}

quint32 NetworkInfo::wordAt(int offset) const
{
    const quint8 *p = m_bytes + offset;
    // Assembled byte by byte, so neither the host's byte order nor the alignment of offset
    // matters: the bytes 14 00 A8 C0 give 0xC0A80014.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void NetworkInfo::setWordAt(int offset, quint32 value)
{
    quint8 *p = m_bytes + offset;
    p[0] = quint8(value);
    p[1] = quint8(value >> 8);
    p[2] = quint8(value >> 16);
    p[3] = quint8(value >> 24);
}

QString NetworkInfo::textAt(int offset, int fieldSize) const
{
    const char *p = reinterpret_cast<const char *>(m_bytes + offset);
    const void *zero = std::memchr(p, 0, size_t(fieldSize));
    // A text that fills its field has no zero byte; its length is then the field size, as reading
    // on would run into the next field.
    const int length = zero ? int(static_cast<const char *>(zero) - p) : fieldSize;
    return PackedText::textFromBytes(QByteArray(p, length));
}

void NetworkInfo::setTextAt(int offset, int fieldSize, const QString &text)
{
    const QByteArray bytes = PackedText::cutUtf8(text.toUtf8(), fieldSize);
    // Clearing the whole field first removes the tail of a longer old text. A text of exactly
    // fieldSize bytes leaves no zero byte, which textAt accepts.
    std::memset(m_bytes + offset, 0, size_t(fieldSize));
    std::memcpy(m_bytes + offset, bytes.constData(), size_t(bytes.size()));
}

quint32 NetworkInfo::mode() const { return wordAt(0); }
void NetworkInfo::setMode(quint32 mode) { setWordAt(0, mode); }

// The two offsets add up: the client's SSID starts at 140 + 0 and its password at 140 + 36 = 176.
QString NetworkInfo::ssid(Station station) const { return textAt(station + StationSsid, ssidSize); }
void NetworkInfo::setSsid(Station station, const QString &ssid) { setTextAt(station + StationSsid, ssidSize, ssid); }

QString NetworkInfo::password(Station station) const { return textAt(station + StationPassword, passwordSize); }
void NetworkInfo::setPassword(Station station, const QString &password)
{
    setTextAt(station + StationPassword, passwordSize, password);
}

quint8 NetworkInfo::security(Station station) const { return m_bytes[station + StationSecurity]; }
void NetworkInfo::setSecurity(Station station, quint8 code) { m_bytes[station + StationSecurity] = code; }

quint8 NetworkInfo::encryption(Station station) const { return m_bytes[station + StationEncryption]; }
void NetworkInfo::setEncryption(Station station, quint8 code) { m_bytes[station + StationEncryption] = code; }

quint8 NetworkInfo::channel(Station station) const { return m_bytes[station + StationChannel]; }
void NetworkInfo::setChannel(Station station, quint8 channel) { m_bytes[station + StationChannel] = channel; }

// Any nonzero byte reads as true, while the setter writes only 0 or 1.
bool NetworkInfo::broadcast(Station station) const { return m_bytes[station + StationBroadcast] != 0; }
void NetworkInfo::setBroadcast(Station station, bool broadcast)
{
    m_bytes[station + StationBroadcast] = broadcast ? 1 : 0;
}

bool NetworkInfo::isStatic(Addressing part) const { return m_bytes[part + AddressingStatic] != 0; }
void NetworkInfo::setStatic(Addressing part, bool isStatic) { m_bytes[part + AddressingStatic] = isStatic ? 1 : 0; }

quint32 NetworkInfo::address(Addressing part) const { return wordAt(part + AddressingAddress); }
void NetworkInfo::setAddress(Addressing part, quint32 address) { setWordAt(part + AddressingAddress, address); }

quint32 NetworkInfo::subnet(Addressing part) const { return wordAt(part + AddressingSubnet); }
void NetworkInfo::setSubnet(Addressing part, quint32 subnet) { setWordAt(part + AddressingSubnet, subnet); }

quint32 NetworkInfo::gateway(Addressing part) const { return wordAt(part + AddressingGateway); }
void NetworkInfo::setGateway(Addressing part, quint32 gateway) { setWordAt(part + AddressingGateway, gateway); }

bool NetworkInfo::operator==(const NetworkInfo &other) const
{
    // Bytewise, so records with equal fields still differ when an alignment byte does.
    return std::memcmp(m_bytes, other.m_bytes, size) == 0;
}

// Hands the record on as its 260 raw bytes to the overload that takes bytes.
CarilloMessage *CarilloSystemRequests::setNetworkConfig(const NetworkInfo &record)
{
    return setNetworkConfig(record.toBytes());
}

void NetworkInfo::registerMetaType()
{
    // The initializer of a function-local static runs once, even when several threads arrive
    // together; later calls find it done.
    static const bool done = [] {
        qRegisterMetaType<NetworkInfo>("NetworkInfo");
        QMetaType::registerDebugStreamOperator<NetworkInfo>();
        return true;
    }();
    Q_UNUSED(done)
}

namespace {

void writeStation(QDebug &debug, const NetworkInfo &info, NetworkInfo::Station station)
{
    debug << "ssid" << info.ssid(station)
          << "password" << (info.password(station).isEmpty() ? "none" : "set")
          << "security" << info.security(station) << "encryption" << info.encryption(station)
          << "channel" << info.channel(station) << "broadcast" << info.broadcast(station);
}

void writeAddressing(QDebug &debug, const NetworkInfo &info, NetworkInfo::Addressing part)
{
    debug << "static" << info.isStatic(part) << DottedQuad::toText(info.address(part))
          << DottedQuad::toText(info.subnet(part)) << DottedQuad::toText(info.gateway(part));
}

} // namespace

QDebug operator<<(QDebug debug, const NetworkInfo &info)
{
    // Gives the caller's stream settings back on return, since the code below switches between
    // nospace and space.
    QDebugStateSaver saver(debug);
    debug.nospace() << "NetworkInfo(mode " << info.mode();
    debug.space();
    debug << "; access point:";
    writeStation(debug, info, NetworkInfo::AccessPoint);
    debug << "; external:";
    writeAddressing(debug, info, NetworkInfo::ExternalAddressing);
    debug << "; client:";
    writeStation(debug, info, NetworkInfo::Client);
    writeAddressing(debug, info, NetworkInfo::ClientAddressing);
    debug.nospace() << ")";
    return debug;
}
