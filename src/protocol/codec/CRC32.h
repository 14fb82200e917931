#pragma once

// The standard CRC-32 (IEEE 802.3, zlib): reflected polynomial 0xEDB88320,
// initial value all ones, final complement. Used for file transfers and for
// the checksums of shows, snapshots, images, notes and the state archive.

#include <array>
#include <cstdint>

// Lookup table, one entry per byte value. It is computed at compile time, so
// it is valid before CRC32_init runs and safe to read from any thread.
extern const std::array<uint32_t, 256> CRC32_table;

// Set by CRC32_init; kept for callers that check it.
extern unsigned char CRC32_table_inited;

// Marks the table as built. Start-up calls it once; calling it again, or not
// at all, changes nothing in the results of CRC32_bytes.
void CRC32_init();

// CRC-32 of one contiguous buffer; 0 for length 0. There is no running value
// to continue from: every call covers one whole buffer.
uint32_t CRC32_bytes(const void* data, uint32_t length);
