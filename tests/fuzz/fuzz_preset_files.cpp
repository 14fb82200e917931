// Preset file reader: any bytes as a "meta" or "data" file must give a
// refusal or a bounded map without a crash, and what is read must write back.

#include "PresetFormat.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    PresetFormat::Meta meta;
    if (PresetFormat::readMeta(bytes, &meta))
        (void)PresetFormat::writeMeta(meta);
    const QVariantMap map = PresetFormat::readData(bytes);
    SHOW_FUZZ_CHECK(PresetFormat::nesting(map) <= PresetFormat::maxNesting);
    if (!map.isEmpty())
        (void)PresetFormat::readData(PresetFormat::writeData(map));
    return 0;
}
