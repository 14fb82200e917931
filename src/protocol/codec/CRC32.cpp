/*
 * Computes CRC-32 a byte at a time from a table built at compile time.
 */
#include "CRC32.h"

namespace {

constexpr std::array<uint32_t, 256> buildTable()
{
    std::array<uint32_t, 256> t {};
    for (uint32_t n = 0; n < 256; ++n) {
        // For n = 128, seven shifts bring the set bit down to bit 0 and the eighth applies the
        // polynomial, giving 0xEDB88320.
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[n] = c;
    }
    return t;
}

static_assert(buildTable()[1] == 0x77073096u && buildTable()[255] == 0x2D02EF8Du,
              "reflected 0xEDB88320 table");

} // namespace

// Constant-initialised: valid before any constructor or thread runs.
extern const std::array<uint32_t, 256> CRC32_table = buildTable();

unsigned char CRC32_table_inited = 0;

void CRC32_init()
{
    CRC32_table_inited = 1;
}

uint32_t CRC32_bytes(const void* data, uint32_t length)
{
    if (length == 0 || !data)
        return 0;
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    // For the single byte 0x61 the index is 0xFF ^ 0x61 = 0x9E, and the complemented result is
    // 0xE8B7BE43.
    for (uint32_t i = 0; i < length; ++i)
        crc = CRC32_table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}
