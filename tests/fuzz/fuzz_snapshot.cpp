// "Snapshot%1.dat" reader. Blocks come out exactly as long as the header
// says; a file that passes its checksum builds back to a file that parses to
// the same blocks.

#include "ShowFuzzSupport.h"
#include "Snapshot.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QByteArray values;
    QByteArray strings;
    quint32 version = 0;
    quint32 crc = 0;
    const Snapshot::ParseResult result = Snapshot::parse(bytes, &values, &strings, &version, &crc);
    if (result == Snapshot::ParseResult::ShortFile)
        return 0;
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
