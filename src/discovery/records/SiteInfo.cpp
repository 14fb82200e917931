/*
 * Decodes site survey results into records of 44 raw bytes. decodeSurvey checks the length of a
 * whole result first, then cuts it into runs of 11 words and passes each to fromWords. The signal
 * strength and the SSID are decoded from the raw bytes on each call.
 */
#include "SiteInfo.h"

#include "PackedText.h"

#include <cstring>
#include <limits>

SiteInfo::SiteInfo()
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

SiteInfo SiteInfo::fromWords(const quint32 *words)
{
    SiteInfo info;
    for (int k = 0; k < SiteInfo::words; ++k) {
        const quint32 w = words[k];
        quint8 *p = info.m_bytes + 4 * k;
        p[0] = quint8(w);
        p[1] = quint8(w >> 8);
        p[2] = quint8(w >> 16);
        p[3] = quint8(w >> 24);
    }
    return info;
}

bool SiteInfo::fromBytes(const QByteArray &bytes, SiteInfo *out)
{
    if (bytes.size() != size || !out)
        return false;
    std::memcpy(out->m_bytes, bytes.constData(), size);
    return true;
}

QByteArray SiteInfo::toBytes() const
{
    return QByteArray(reinterpret_cast<const char *>(m_bytes), size);
}

bool SiteInfo::decodeSurvey(const quint32 *words, qint64 wordCount, QVector<SiteInfo> *out)
{
    if (!words || !out || wordCount < 1)
        return false;
    const quint64 count = words[0];
    // Two networks need 1 + 11 * 2 = 23 words, and any other length is refused. A single word
    // holding 0 is a valid, empty survey.
    if (quint64(wordCount) != 1 + quint64(SiteInfo::words) * count)
        return false;
    // Also keeps the conversion int(count) below in range.
    if (count > quint64(std::numeric_limits<int>::max() / size))
        return false;  // more than a list can hold
    QVector<SiteInfo> list;
    list.reserve(int(count));
    for (quint64 i = 0; i < count; ++i)
        list.append(fromWords(words + 1 + SiteInfo::words * i));
    *out = list;
    return true;
}

quint32 SiteInfo::signalStrength() const
{
    return quint32(m_bytes[4]) | quint32(m_bytes[5]) << 8 | quint32(m_bytes[6]) << 16 | quint32(m_bytes[7]) << 24;
}

QString SiteInfo::ssid() const
{
    const char *p = reinterpret_cast<const char *>(m_bytes + 8);
    const void *zero = std::memchr(p, 0, ssidSize);
    // An SSID of 36 bytes fills the field and has no zero byte to end it.
    const int length = zero ? int(static_cast<const char *>(zero) - p) : ssidSize;
    return PackedText::textFromBytes(QByteArray(p, length));
}

bool SiteInfo::operator==(const SiteInfo &other) const
{
    return std::memcmp(m_bytes, other.m_bytes, size) == 0;
}
