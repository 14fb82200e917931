/*
 * Test data builders for the recorder tests: each status struct holds readable field values, and
 * its bytes() lays them out at fixed offsets in a zero-filled block. The put helpers overwrite
 * bytes in place and never grow the block on purpose, so offsets must lie inside the size
 * allocated first. Bytes no field covers stay zero.
 */
#pragma once

#include <QByteArray>

// The recording module's blocks as the connection hands them to the recorder
// models: multi-byte fields little-endian, names NUL-padded in their fields.

inline void put8(QByteArray& b, int offset, int value)
{
    b[offset] = char(value);
}

// Lowest byte first, whatever the host's byte order: 0x01020304 at offset 8 gives 04 03 02 01 in
// bytes 8 to 11.
inline void put32(QByteArray& b, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((value >> (8 * i)) & 0xFF);
}

inline void put64(QByteArray& b, int offset, quint64 value)
{
    put32(b, offset, quint32(value));
    put32(b, offset + 4, quint32(value >> 32));
}

// A multitrack status block (356 bytes) with the fields the tests set.
struct MultitrackStatus {
    int drive = 2;
    int loop = 0;
    int playAll = 1;
    int state = 1;
    int recordEnabled = 1;
    int playEnabled = 1;
    quint32 position = 0;
    quint32 length = 0;
    QByteArray song;
    int channels = 2;
    int bits = 24;
    quint32 recordPosition = 0;
    QByteArray recording;
    quint64 freeBytes = 0;
    int revision = 0;

    QByteArray bytes() const
    {
        QByteArray b(356, '\0');
        put8(b, 0, drive);
        put8(b, 3, loop);
        put8(b, 4, playAll);
        put8(b, 5, state);
        put8(b, 6, recordEnabled);
        put8(b, 7, playEnabled);
        put32(b, 8, position);
        put32(b, 12, length);
        // Replacing as many bytes as the name has keeps the block at 356 bytes. The field runs
        // from 16 to 272, so a name of up to 256 bytes keeps a closing NUL.
        b.replace(16, song.size(), song);
        put8(b, 273, channels);
        put8(b, 274, bits);
        put32(b, 276, recordPosition);
        // This field ends where the free space begins, at 344: at most 63 bytes leave a NUL.
        b.replace(280, recording.size(), recording);
        put64(b, 344, freeBytes);
        put8(b, 352, revision);
        return b;
    }
};

// Not a prefix of the multitrack layout: shuffle takes byte 4, which moves playAll to 5 and state
// to 6.
struct MusicStatus {
    int drive = 2;
    int loop = 0;
    int shuffle = 0;
    int playAll = 1;
    int state = 1;
    quint32 position = 0;
    quint32 length = 0;
    QByteArray song;
    int revision = 0;

    QByteArray bytes() const
    {
        QByteArray b(276, '\0');
        put8(b, 0, drive);
        put8(b, 3, loop);
        put8(b, 4, shuffle);
        put8(b, 5, playAll);
        put8(b, 6, state);
        put32(b, 8, position);
        put32(b, 12, length);
        b.replace(16, song.size(), song);
        put8(b, 272, revision);
        return b;
    }
};

inline QByteArray transportBlock(int module, int phase, int drive)
{
    QByteArray b(20, '\0');
    b[16] = char(module);
    b[17] = char(phase);
    b[18] = char(drive);
    return b;
}
