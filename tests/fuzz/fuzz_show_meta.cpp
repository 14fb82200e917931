// "Show.meta" reader: plain XML or a keyed archive. A plain file is accepted
// only for the two supported models.

#include "ShowFuzzSupport.h"
#include "ShowMetaInfo.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    int model = -1;
    quint32 version = 0;
    bool fromArchive = false;
    const bool accepted = ShowMetaInfo::parse(bytes, &model, &version, &fromArchive);
    if (accepted && !fromArchive)
        SHOW_FUZZ_CHECK(model == TolvanEnums::CORVANE_MODEL_GARROW || model == TolvanEnums::CORVANE_MODEL_HOLLINS);
    if (fromArchive)
        SHOW_FUZZ_CHECK(accepted);
    return 0;
}
