#pragma once

// Repairs of the file-reader fuzz targets. A mutated file almost never keeps
// the checksum or the declared length its reader checks first, so nearly
// every mutation would be refused there and never reach the parser behind.
// The first input byte chooses: bit 0 set repairs the rest before it is
// read, clear leaves it as it is (so the refusals stay fuzzed too); the show
// data fuzzer takes the top bit of its model byte instead. The generated
// seeds carry that byte (tests/fuzz/fuzzseeds.cpp). The repairs that only
// one format needs live in its target. Qt Core only.

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace FileFixups {

struct Input {
    bool repair = false;
    QByteArray bytes;
};

// The repair choice and the bytes after it.
inline Input take(const uint8_t* data, size_t size)
{
    Input in;
    if (size == 0)
        return in;
    in.repair = data[0] & 1;
    in.bytes = QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1));
    return in;
}

inline quint32 wordAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline void putWord(QByteArray& bytes, int offset, quint32 word)
{
    char little[4];
    qToLittleEndian<quint32>(word, little);
    bytes.replace(offset, 4, little, 4);
}

// Qt binary JSON: the root's size word (after the 8-byte header) set to what
// follows the header, so an insertion or deletion keeps the document's size
// in step with its bytes.
inline void fitBinaryJsonRootSize(QByteArray& bytes)
{
    constexpr int header = 8;
    if (bytes.size() < header + 12)
        return;
    putWord(bytes, header, quint32(bytes.size() - header));
}

} // namespace FileFixups
