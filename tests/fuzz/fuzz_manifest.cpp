// Firmware manifest reader: any bytes, read for a model taken from the first
// byte. Whatever the document, only components of the manifest's list are
// filled, each under its own id.

#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "OrvDeviceInfo.h"
#include "ShowFuzzSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    if (size < 1)
        return 0;
    // fuzzseeds.cpp numbers its seeds by this list.
    static const TolvanEnums::CORVANE_model models[] = { TolvanEnums::CORVANE_MODEL_ARDWICK,
                                                         TolvanEnums::CORVANE_MODEL_CALDER,
                                                         TolvanEnums::CORVANE_MODEL_JESSOP,
                                                         TolvanEnums::CORVANE_MODEL_ELSTOW,
                                                         TolvanEnums::CORVANE_MODEL_HOLLINS };
    const TolvanEnums::CORVANE_model model = models[data[0] % 5];
    const int count = OrvDeviceInfo::singleton()->totalFirmwareComponents(model) + 1;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ManifestObject manifest { uchar(count) };
    ManifestParser::singleton()->readManifest(&buffer, model, &manifest);
    SHOW_FUZZ_CHECK(manifest.components.size() == count);
    for (int id = 0; id < manifest.components.size(); ++id) {
        const ManifestComponent* c = manifest.components.at(id);
        SHOW_FUZZ_CHECK(c->id == -1 || c->id == id);
        SHOW_FUZZ_CHECK(c->id != -1 || c->files.isEmpty());
    }
    return 0;
}
