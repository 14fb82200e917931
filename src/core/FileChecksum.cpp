/*
 * Computes a CRC-32 one byte at a time, looking up each step in a 256-entry table instead of
 * shifting bit by bit.
 */
#include "FileChecksum.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table {};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> crcTable = makeTable();

} // namespace

quint32 fileChecksum(const void* data, qint64 length)
{
    // Null or empty input gives 0, which is also what the loop yields for no bytes (~0xFFFFFFFF).
    if (!data || length <= 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    quint32 crc = 0xFFFFFFFFu;
    for (qint64 i = 0; i < length; ++i)
        crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
