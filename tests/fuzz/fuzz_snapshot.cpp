// "Snapshot%1.dat" reader. Blocks come out exactly as long as the header
// says; a file that passes its checksum builds back to a file that parses to
// the same blocks. The first byte may ask for the header to be repaired
// (FileFixups.h), so that mutated blocks get past the checksum.

#include "FileChecksum.h"
#include "FileFixups.h"
#include "ShowFuzzSupport.h"
#include "Snapshot.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

namespace {

// The header's block positions and lengths cut to the file (a block that
// starts inside the header or past the end is moved to just after the
// header, as the checksum cannot cover itself), then its CRC-32 word set to
// the checksum of the two blocks.
void fixSnapshotChecksum(QByteArray& bytes)
{
    using FileFixups::putWord;
    using FileFixups::wordAt;
    if (bytes.size() < Snapshot::headerSize)
        return;
    const quint32 words = quint32(bytes.size() / 4);
    const quint32 first = Snapshot::headerSize / 4;
    for (int block : { 8, 16 }) {
        quint32 start = wordAt(bytes, block);
        if (start < first || start > words) {
            start = first;
            putWord(bytes, block, start);
        }
        if (wordAt(bytes, block + 4) > words - start)
            putWord(bytes, block + 4, words - start);
    }
    const QByteArray values = bytes.mid(int(wordAt(bytes, 8)) * 4, int(wordAt(bytes, 12)) * 4);
    const QByteArray strings = bytes.mid(int(wordAt(bytes, 16)) * 4, int(wordAt(bytes, 20)) * 4);
    putWord(bytes, 4, fileChecksum(values + strings));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileFixups::Input in = FileFixups::take(data, size);
    if (in.repair)
        fixSnapshotChecksum(in.bytes);
    const QByteArray& bytes = in.bytes;
    QByteArray values;
    QByteArray strings;
    quint32 version = 0;
    quint32 crc = 0;
    const Snapshot::ParseResult result = Snapshot::parse(bytes, &values, &strings, &version, &crc);
    if (result == Snapshot::ParseResult::ShortFile)
        return 0;
    if (in.repair)
        SHOW_FUZZ_CHECK(result == Snapshot::ParseResult::Ok);
    SHOW_FUZZ_CHECK(quint64(values.size()) == quint64(qFromLittleEndian<quint32>(bytes.constData() + 12)) * 4);
    SHOW_FUZZ_CHECK(quint64(strings.size()) == quint64(qFromLittleEndian<quint32>(bytes.constData() + 20)) * 4);
    if (result != Snapshot::ParseResult::Ok || values.size() % 4 != 0)
        return 0;
    const QByteArray rebuilt = Snapshot::build(version, values, strings);
    QByteArray againValues;
    QByteArray againStrings;
    quint32 againVersion = 0;
    quint32 againCrc = 0;
    SHOW_FUZZ_CHECK(Snapshot::parse(rebuilt, &againValues, &againStrings, &againVersion, &againCrc)
                    == Snapshot::ParseResult::Ok);
    SHOW_FUZZ_CHECK(againValues == values && againStrings == strings && againCrc == crc);
    return 0;
}
