// Keyed-archive property-list reader: any bytes, including references out of
// the table, cycles and deep nesting, must come back as a (possibly empty)
// map without a crash, a hang or unbounded memory.

#include "NsKeyHolder.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QVariantMap map = NsKeyHolder::readArchiveFromData(bytes);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        (void)it.value().toMap();
    return 0;
}
