#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

// One Wi-Fi network found by a mixer's site survey: 44 bytes (11 payload
// words, each holding four record bytes little-endian).
//
//  0  authentication (security code)    1  encryption code
//  2  channel                           3  a further byte, only logged
//  4  signal strength (u32)             8  SSID[36], up to the first zero
class SiteInfo
{
public:
    static constexpr int size = 44;
    static constexpr int words = 11;
    static constexpr int ssidSize = 36;

    // All bytes zero.
    SiteInfo();

    static SiteInfo fromWords(const quint32 *words);
    static bool fromBytes(const QByteArray &bytes, SiteInfo *out);
    QByteArray toBytes() const;

    // A survey result: a count n followed directly by n records. Decodes it
    // when the words hold exactly 1 + 11 n words (checked in 64-bit
    // arithmetic, so no count can wrap around); false otherwise, leaving
    // *out untouched.
    static bool decodeSurvey(const quint32 *words, qint64 wordCount, QVector<SiteInfo> *out);

    quint8 authenticationMode() const { return m_bytes[0]; }
    quint8 encryptionMode() const { return m_bytes[1]; }
    quint8 channel() const { return m_bytes[2]; }
    quint8 extra() const { return m_bytes[3]; }
    quint32 signalStrength() const;
    // The bytes up to the first zero byte or the end of the field, as UTF-8
    // when valid and Latin-1 otherwise (ASCII is one character per byte).
    QString ssid() const;

    bool operator==(const SiteInfo &other) const;

private:
    quint8 m_bytes[size];
};

Q_DECLARE_TYPEINFO(SiteInfo, Q_MOVABLE_TYPE);
