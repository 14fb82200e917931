#pragma once

#include "LabelText.h"

#include <QByteArray>
#include <QString>
#include <QVector>

struct carillo_message;

// The packing rules of the texts and data inside payload words, both ways.
// Stateless; any thread.
//
// Packed string: UTF-8, NUL-terminated, zero-filled to whole words; S = (L + 4)
// / 4 words for L bytes. Each word holds four consecutive bytes with the first
// in the least significant byte, so on the big-endian wire each group of four
// is reversed ("Show" travels as 'w','o','h','S', 0,0,0,0). At most 254 bytes.
// Packed data (FILE POST, FILE GET replies) follows the same rule without the
// terminator.
class PackedText
{
public:
    // Longest text the packed-string encoding carries.
    static constexpr int maxTextBytes = 254;
    // Longest name or label sent to a mixer (a label slot holds 64 bytes with
    // its NUL); longer texts are cut at a character boundary.
    static constexpr int maxLabelBytes = LabelText::maxBytes;

    // ---- Packing ------------------------------------------------------------
    // Packed-string words of UTF-8 bytes (S = (L + 4) / 4 words, the last one
    // zero-filled). Empty result when the bytes exceed maxTextBytes.
    static QVector<quint32> packString(const QByteArray& utf8);
    // Packed-data words of count bytes (no terminator; (count + 3) / 4 words).
    static QVector<quint32> packData(const char* data, int count);
    // UTF-8 of a name or label, cut to maxBytes at a character boundary.
    static QByteArray labelBytes(const QString& text, int maxBytes = maxLabelBytes);
    // Cuts UTF-8 bytes to at most maxBytes without splitting a character.
    static QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);

    // ---- Unpacking (received frames) ----------------------------------------
    // The bytes of count payload words in packed order (first byte = least
    // significant byte of each host-order word).
    static QByteArray unpackBytes(const quint32* words, int count);
    // The payload of a decoded frame as bytes in packed order, without the
    // checksum word; empty for a header-only frame.
    static QByteArray payloadBytes(const carillo_message* message);
    // A packed string read back: bytes up to the first zero byte (or the end
    // of the words), decoded with textFromBytes.
    static QString unpackString(const quint32* words, int count);
    // Text from a mixer: UTF-8 when the bytes are valid UTF-8 (what the
    // application sent comes back intact), Latin-1 otherwise.
    static QString textFromBytes(const QByteArray& bytes);
    static bool isValidUtf8(const char* data, int size);

    PackedText() = delete;
};
