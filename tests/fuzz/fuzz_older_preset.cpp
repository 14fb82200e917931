// Older ".xml" preset reader: any bytes read as a keyed archive and converted
// must give bounded "meta" and "data" files that read back, without a crash.

#include "NsKeyHolder.h"
#include "PresetFormat.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QVariantMap archive = NsKeyHolder::readArchiveFromData(bytes);
    if (archive.isEmpty())
        return 0;
    const PresetFormat::Converted converted = PresetFormat::convertArchive(archive);
    PresetFormat::Meta meta;
    SHOW_FUZZ_CHECK(PresetFormat::readMeta(converted.meta, &meta));
    SHOW_FUZZ_CHECK(meta.name == converted.name);
    SHOW_FUZZ_CHECK(PresetFormat::nesting(PresetFormat::readData(converted.data)) <= PresetFormat::maxNesting);
    if (!converted.picture.isNull())
        SHOW_FUZZ_CHECK(converted.picture.width() <= PresetFormat::maxPictureSide);
    return 0;
}
