// The description of an archive picked for import: any bytes as "meta_descr"
// or "meta.xml" give a text (possibly empty) without a crash, and the older
// form never yields more than it was given. The first byte may ask for the
// binary JSON's root size to be fitted to the bytes (FileFixups.h).

#include "FileFixups.h"
#include "ImportDescription.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileFixups::Input in = FileFixups::take(data, size);
    if (in.repair)
        FileFixups::fitBinaryJsonRootSize(in.bytes);
    (void)ImportDescription::fromBinary(in.bytes);
    const QString older = ImportDescription::fromOlderXml(in.bytes);
    SHOW_FUZZ_CHECK(older.size() <= in.bytes.size());
    return 0;
}
