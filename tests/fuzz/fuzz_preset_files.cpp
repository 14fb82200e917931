// Preset file reader: any bytes as a "meta" or "data" file must give a
// refusal or a bounded map without a crash, and what is read must write back.
// The first byte may ask for the binary JSON's root size to be fitted to the
// bytes (FileFixups.h), so that a mutation that adds or removes bytes still
// reaches Qt's validation and the readers behind it.

#include "FileFixups.h"
#include "PresetFormat.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileFixups::Input in = FileFixups::take(data, size);
    if (in.repair)
        FileFixups::fitBinaryJsonRootSize(in.bytes);
    const QByteArray& bytes = in.bytes;
    PresetFormat::Meta meta;
    if (PresetFormat::readMeta(bytes, &meta))
        (void)PresetFormat::writeMeta(meta);
    const QVariantMap map = PresetFormat::readData(bytes);
    SHOW_FUZZ_CHECK(PresetFormat::nesting(map) <= PresetFormat::maxNesting);
    if (!map.isEmpty())
        (void)PresetFormat::readData(PresetFormat::writeData(map));
    return 0;
}
