#pragma once

// Writes zip archives entry by entry, hostile ones included (names that
// climb out, links, sizes that lie), for the tests of what reads archives.

#include <QFile>
#include <QMetaType>
#include <QList>
#include <QString>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <zlib.h>

namespace ziptest {

struct RawEntry
{
    QString name;
    QByteArray bytes;
    quint32 unixMode = 0100644;
    // A declared size other than the real one (raw entries only).
    qint64 declaredSize = -1;
    // Not negative: the entry holds this many zero bytes instead of bytes,
    // deflated (declaredSize may still lie about them).
    qint64 zeros = -1;
};

// The raw deflate stream of count zero bytes and their CRC, made cheaply
// for large counts: a MiB of zeros deflated with a full flush gives the
// same bytes every time, so those bytes are repeated.
inline QByteArray deflatedZeros(qint64 count, quint32* crc)
{
    constexpr qint64 chunk = 1 << 20;
    static const QByteArray zeroChunk(int(chunk), '\0');
    const auto deflated = [](qint64 n, int flush) {
        z_stream stream {};
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_RLE);
        QByteArray out(int(n / 100 + 1024), Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeroChunk.constData()));
        stream.avail_in = uInt(n);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.resize(out.size() - int(stream.avail_out));
        deflateEnd(&stream);
        return out;
    };
    const QByteArray whole = deflated(chunk, Z_FULL_FLUSH);
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef*>(zeroChunk.constData()), uInt(chunk));
    QByteArray out;
    out.reserve(int(count / chunk * whole.size() + 4096));
    uLong sum = crc32(0, nullptr, 0);
    for (qint64 done = 0; done + chunk <= count; done += chunk) {
        out += whole;
        sum = crc32_combine(sum, chunkCrc, chunk);
    }
    const qint64 rest = count % chunk;
    if (rest > 0) {
        out += deflated(rest, Z_FULL_FLUSH);
        sum = crc32_combine(sum, crc32(0, reinterpret_cast<const Bytef*>(zeroChunk.constData()), uInt(rest)), rest);
    }
    out += deflated(0, Z_FINISH);
    *crc = quint32(sum);
    return out;
}

inline bool writeZip(const QString& path, const QList<RawEntry>& entries)
{
    QFile::remove(path);
    QuaZip zip(path);
    zip.setZip64Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const RawEntry& entry : entries) {
        QuaZipNewInfo info(entry.name);
        info.externalAttr = entry.unixMode << 16;
        QuaZipFile file(&zip);
        if (entry.zeros >= 0) {
            quint32 crc = 0;
            const QByteArray deflated = deflatedZeros(entry.zeros, &crc);
            info.uncompressedSize = ulong(entry.declaredSize >= 0 ? entry.declaredSize : entry.zeros);
            if (!file.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, 9, true))
                return false;
            file.write(deflated);
            file.close();
        } else if (entry.declaredSize < 0) {
            if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, 6))
                return false;
            file.write(entry.bytes);
            file.close();
        } else {
            // Stored raw, with a size that lies.
            info.uncompressedSize = ulong(entry.declaredSize);
            const quint32 crc = quint32(
                crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.constData()), uInt(entry.bytes.size())));
            if (!file.open(QIODevice::WriteOnly, info, nullptr, crc, 0, 0, true))
                return false;
            file.write(entry.bytes);
            file.close();
        }
        if (file.getZipError() != ZIP_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// An archive of count empty stored entries named prefix + number, written
// byte by byte (QuaZip takes minutes for tens of thousands of entries).
inline bool writeManyEntryZip(const QString& path, int count, const QString& prefix)
{
    QByteArray local;
    QByteArray central;
    const auto u16 = [](QByteArray& out, quint32 v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](QByteArray& out, quint32 v) { u16(out, v & 0xFFFF); u16(out, v >> 16); };
    for (int i = 0; i < count; ++i) {
        const QByteArray name = (prefix + QString::number(i)).toUtf8();
        const quint32 offset = quint32(local.size());
        u32(local, 0x04034b50); u16(local, 20); u16(local, 0); u16(local, 0); u16(local, 0); u16(local, 0);
        u32(local, 0); u32(local, 0); u32(local, 0); u16(local, quint32(name.size())); u16(local, 0);
        local.append(name);
        u32(central, 0x02014b50); u16(central, 0x0314); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, 0); u32(central, 0); u32(central, 0);
        u16(central, quint32(name.size())); u16(central, 0); u16(central, 0); u16(central, 0); u16(central, 0);
        u32(central, 0100644u << 16); u32(central, offset);
        central.append(name);
    }
    QByteArray end;
    u32(end, 0x06054b50); u16(end, 0); u16(end, 0); u16(end, quint32(count)); u16(end, quint32(count));
    u32(end, quint32(central.size())); u32(end, quint32(local.size())); u16(end, 0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray all = local + central + end;
    return file.write(all) == all.size();
}

} // namespace ziptest

using ziptest::RawEntry;
using ziptest::writeZip;
using ziptest::writeManyEntryZip;
Q_DECLARE_METATYPE(ziptest::RawEntry)
