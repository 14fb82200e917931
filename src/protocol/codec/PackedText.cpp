/*
 * Converts between bytes or text and the 32-bit words of a payload, with the first byte in the
 * lowest bits of each word. Text going out is encoded as UTF-8, optionally cut to a label, and
 * packed with a terminating NUL. Text coming in is unpacked, ended at the first NUL and decoded as
 * UTF-8 if valid, otherwise as Latin-1.
 */
#include "PackedText.h"

#include "carillo_codec.h"

// ---- Packing ----------------------------------------------------------------

QVector<quint32> PackedText::packString(const QByteArray& utf8)
{
    if (utf8.size() > maxTextBytes)
        return {};
    // The NUL of the packed form lands in the zero fill of the last word.
    QVector<quint32> words = packData(utf8.constData(), utf8.size());
    // Only a length divisible by four leaves no zero fill. Four bytes therefore take two words,
    // five bytes also take two, and empty text takes one zero word, so an empty result means the
    // text was too long.
    if (utf8.size() % 4 == 0)
        words.append(0u);
    return words;
}

// No terminator or length is added: one to three trailing zero bytes cannot be told from fill once
// packed.
QVector<quint32> PackedText::packData(const char* data, int count)
{
    QVector<quint32> words;
    if (count <= 0 || !data)
        return words;
    words.resize((count + 3) / 4);
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    const int whole = count / 4;
    for (int i = 0; i < whole; ++i) {
        const unsigned char* p = b + 4 * i;
        words[i] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    // The leftover bytes fill the last word from its low end. With count 5, whole is 1 and b[4]
    // becomes the low byte of words[1].
    if (count % 4) {
        quint32 w = 0;
        for (int k = 0; k < count % 4; ++k)
            w |= quint32(b[4 * whole + k]) << (8 * k);
        words[whole] = w;
    }
    return words;
}

QByteArray PackedText::cutUtf8(const QByteArray& utf8, int maxBytes)
{
    return LabelText::cutUtf8(utf8, maxBytes);
}

QByteArray PackedText::labelBytes(const QString& text, int maxBytes)
{
    return cutUtf8(text.toUtf8(), maxBytes);
}

// ---- Unpacking --------------------------------------------------------------

QByteArray PackedText::unpackBytes(const quint32* words, int count)
{
    QByteArray bytes;
    if (!words || count <= 0)
        return bytes;
    bytes.resize(4 * count);
    char* p = bytes.data();
    for (int i = 0; i < count; ++i, p += 4) {
        const quint32 w = words[i];
        p[0] = char(w & 0xFF);
        p[1] = char((w >> 8) & 0xFF);
        p[2] = char((w >> 16) & 0xFF);
        p[3] = char(w >> 24);
    }
    return bytes;
}

QByteArray PackedText::payloadBytes(const carillo_message* message)
{
    if (!message || message->length == 0 || !message->payload)
        return QByteArray();
    return unpackBytes(message->payload, message->length);
}

QString PackedText::unpackString(const quint32* words, int count)
{
    // Cutting at the first NUL removes both terminator and fill; without a NUL all bytes count as
    // text.
    QByteArray bytes = unpackBytes(words, count);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return textFromBytes(bytes);
}

bool PackedText::isValidUtf8(const char* data, int size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    int i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        quint32 cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;  // continuation byte, overlong C0/C1 lead, or beyond F4
        }
        // Checked before the loop so that a sequence broken off at the end is rejected without
        // reading past size.
        if (size - i - 1 < extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        // The lead byte alone does not exclude these: E0 80 80 passes the loop but decodes to 0.
        // Two-byte forms need no test, as C2 already starts at 0x80.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;  // overlong or out of range
        // For example, ED A0 80 decodes to 0xD800.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;  // surrogates are not characters
        i += extra + 1;
    }
    return true;
}

QString PackedText::textFromBytes(const QByteArray& bytes)
{
    // The sized forms keep every byte; the QByteArray forms stop at a NUL.
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return QString::fromUtf8(bytes.constData(), bytes.size());
    // Latin-1 maps each byte to one character, so invalid input still gives text: a lone E9
    // becomes é.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}
