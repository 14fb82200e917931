// The description of an archive picked for import: any bytes as "meta_descr"
// or "meta.xml" give a text (possibly empty) without a crash, and the older
// form never yields more than it was given.

#include "ImportDescription.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    (void)ImportDescription::fromBinary(bytes);
    const QString older = ImportDescription::fromOlderXml(bytes);
    SHOW_FUZZ_CHECK(older.size() <= bytes.size());
    return 0;
}
