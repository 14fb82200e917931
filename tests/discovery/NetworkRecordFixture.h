#pragma once

// The Wi-Fi configuration record written out field by field at its byte
// offsets, independently of NetworkInfo, to pin its layout.

#include <QByteArray>
#include <QMetaType>
#include <QVector>
#include <QtGlobal>

struct NetworkRecordFields {
    quint32 mode = 0;
    QByteArray apSsid;
    QByteArray apPassword;
    quint8 apSecurity = 0;
    quint8 apChannel = 0;
    quint8 apBroadcast = 0;
    quint8 externalStatic = 0;
    quint32 externalAddress = 0;
    quint32 externalSubnet = 0;
    quint32 externalGateway = 0;
    QByteArray clientSsid;
    QByteArray clientPassword;
    quint8 clientSecurity = 0;
    quint8 clientEncryption = 0;
    quint8 clientChannel = 0;
    quint8 clientStatic = 0;
    quint32 clientAddress = 0;
    quint32 clientSubnet = 0;
    quint32 clientGateway = 0;
};
Q_DECLARE_METATYPE(NetworkRecordFields)

inline void putLe32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}

inline void putField(QByteArray &bytes, int offset, int size, const QByteArray &text)
{
    Q_ASSERT(text.size() <= size);
    for (int i = 0; i < text.size(); ++i)
        bytes[offset + i] = text.at(i);
}

// The 260 bytes the application writes for these fields: every byte it does
// not write from the model is zero.
inline QByteArray encodeNetworkRecord(const NetworkRecordFields &f)
{
    QByteArray b(260, '\0');
    putLe32(b, 0, f.mode);
    putField(b, 4, 36, f.apSsid);
    putField(b, 40, 64, f.apPassword);
    b[104] = char(f.apSecurity);
    b[106] = char(f.apChannel);
    b[107] = char(f.apBroadcast);
    b[124] = char(f.externalStatic);
    putLe32(b, 128, f.externalAddress);
    putLe32(b, 132, f.externalSubnet);
    putLe32(b, 136, f.externalGateway);
    putField(b, 140, 36, f.clientSsid);
    putField(b, 176, 64, f.clientPassword);
    b[240] = char(f.clientSecurity);
    b[241] = char(f.clientEncryption);
    b[242] = char(f.clientChannel);
    b[244] = char(f.clientStatic);
    putLe32(b, 248, f.clientAddress);
    putLe32(b, 252, f.clientSubnet);
    putLe32(b, 256, f.clientGateway);
    return b;
}

// Payload words of record bytes: word k = bytes 4k..4k+3, little-endian.
inline QVector<quint32> recordWords(const QByteArray &bytes)
{
    QVector<quint32> words(bytes.size() / 4);
    for (int k = 0; k < words.size(); ++k) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + 4 * k;
        words[k] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    return words;
}
