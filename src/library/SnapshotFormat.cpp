// The byte layout of "Snapshot%1.dat" without the mixer object; the fuzz
// target of the snapshot reader compiles this alone.

#include "FileChecksum.h"
#include "Snapshot.h"

#include <QtEndian>

namespace {

// Going through a four-byte buffer fixes the byte order as little-endian whatever the host's own
// order is.
void appendWord(QByteArray& out, quint32 word)
{
    char buffer[4];
    qToLittleEndian<quint32>(word, buffer);
    out.append(buffer, 4);
}

} // namespace

// The version and stored CRC are set as soon as the header is read, so they hold even when a block
// then proves too short; a file under 24 bytes leaves every output untouched. The two blocks are
// filled before the checksum is compared, so on BadChecksum they hold the damaged data.
Snapshot::ParseResult Snapshot::parse(const QByteArray& file, QByteArray* values, QByteArray* strings,
                                      quint32* version, quint32* storedCrc)
{
    if (file.size() < headerSize)
        return ParseResult::ShortFile;
    const char* data = file.constData();
    quint32 header[6];
    for (int i = 0; i < 6; ++i)
        header[i] = qFromLittleEndian<quint32>(data + 4 * i);
    *version = header[0];
    *storedCrc = header[1];
    // Every position and length in 64 bits, against the file's size, before
    // anything is copied.
    const quint64 size = quint64(file.size());
    const quint64 valueStart = quint64(header[2]) * 4;
    const quint64 valueLength = quint64(header[3]) * 4;
    const quint64 stringStart = quint64(header[4]) * 4;
    const quint64 stringLength = quint64(header[5]) * 4;
    // Each length is compared with what is left after its start, so no sum is needed. In a
    // 100-byte file a block starting at byte 24 has 76 bytes left: 19 words fit, 20 do not.
    if (valueStart > size || valueLength > size - valueStart || stringStart > size
        || stringLength > size - stringStart)
        return ParseResult::ShortFile;
    *values = file.mid(int(valueStart), int(valueLength));
    *strings = file.mid(int(stringStart), int(stringLength));
    const QByteArray body = *values + *strings;
    return fileChecksum(body) == header[1] ? ParseResult::Ok : ParseResult::BadChecksum;
}

QByteArray Snapshot::build(quint32 version, const QByteArray& values, const QByteArray& strings)
{
    // Offsets and lengths are in words, so both blocks must be multiples of 4 bytes. Ten values
    // give v = 10 and a string block at word 16, byte 64.
    const quint32 v = quint32(values.size() / 4);
    const quint32 stringWords = quint32(strings.size() / 4);
    QByteArray out;
    out.reserve(headerSize + values.size() + strings.size());
    appendWord(out, version);
    appendWord(out, fileChecksum(values + strings));
    appendWord(out, 6);
    appendWord(out, v);
    appendWord(out, 6 + v);
    appendWord(out, stringWords);
    out.append(values);
    out.append(strings);
    return out;
}
