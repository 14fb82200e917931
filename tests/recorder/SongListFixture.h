#pragma once

#include <QByteArray>
#include <QList>

// Song list files as the recording module writes them: a 268-byte header and
// 680-byte records, little-endian.
struct SongRow {
    QByteArray name;
    int bits = 24;
    int channels = 2;
    qint32 rate = 48000;
};

inline void putLittleEndian32(QByteArray& bytes, int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

// announced: the record count written in the header (-1: the rows' count).
inline QByteArray songListFile(int revision, const QList<SongRow>& rows, bool valid = true, int announced = -1)
{
    QByteArray bytes(268, '\0');
    bytes[0] = char(valid ? 1 : 0);
    bytes[2] = char(revision);
    putLittleEndian32(bytes, 260, 1);
    putLittleEndian32(bytes, 264, announced < 0 ? rows.size() : announced);
    for (const SongRow& row : rows) {
        QByteArray record(680, '\0');
        record.replace(12, qMin(256, row.name.size()), row.name.left(256));
        record[268] = char(row.bits);
        record[269] = char(row.channels);
        putLittleEndian32(record, 272, row.rate);
        bytes += record;
    }
    return bytes;
}
