// "Show.dat" reader. The first input byte picks the model whose layout the
// rest is read with (second generation, and the first-generation models that
// have the oldest form); its top bit asks for the trailing CRC-32 to be
// repaired (FileFixups.h). A file that parses holds at most 99 snapshots and
// builds back to the same bytes (the trailer aside); a repaired one of its
// layout's size passes its checksum and builds back to exactly its bytes.

#include "FileChecksum.h"
#include "FileFixups.h"
#include "ShowData.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace {

// The CRC-32 that ends the file set to the checksum of what it covers (all
// but the first word and itself), as the writer leaves it.
void fixShowDataTrailer(QByteArray& bytes)
{
    if (bytes.size() < 8)
        return;
    FileFixups::putWord(bytes, bytes.size() - 4, fileChecksum(bytes.constData() + 4, bytes.size() - 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // fuzzseeds.cpp numbers its seeds by this list.
    static const TolvanEnums::CORVANE_model models[] = {
        TolvanEnums::CORVANE_MODEL_HOLLINS, TolvanEnums::CORVANE_MODEL_GARROW, TolvanEnums::CORVANE_MODEL_ARDWICK,
        TolvanEnums::CORVANE_MODEL_BEXLEY, TolvanEnums::CORVANE_MODEL_CALDER, TolvanEnums::CORVANE_MODEL_GENERIC,
    };
    const TolvanEnums::CORVANE_model model = models[(data[0] & 0x7F) % (sizeof models / sizeof models[0])];
    const bool repair = data[0] & 0x80;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (repair)
        fixShowDataTrailer(bytes);

    ShowDataContents contents;
    QString error;
    if (!ShowData::parse(bytes, model, &contents, &error)) {
        SHOW_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    SHOW_FUZZ_CHECK(contents.postamble.snapshotCount <= ShowData::maxSnapshotCount);
    (void)ShowData::textOfField(contents.preamble.name);
    for (const ShowSnapshotRecord& record : contents.postamble.records)
        (void)ShowData::textOfField(record.name);

    QByteArray words(contents.parameterWords.size() * 4, '\0');
    for (int i = 0; i < contents.parameterWords.size(); ++i) {
        const quint32 w = contents.parameterWords.at(i);
        std::memcpy(words.data() + 4 * i, &w, 4);
    }
    ShowMetaHdrPostamble_tag postamble = contents.postamble;
    const QByteArray rebuilt = ShowData::build(contents.preamble, words,
                                               contents.hasExpansion ? &contents.expansion : nullptr, &postamble);
    SHOW_FUZZ_CHECK(rebuilt.size() <= bytes.size());
    SHOW_FUZZ_CHECK(std::memcmp(rebuilt.constData(), bytes.constData(), size_t(rebuilt.size() - 4)) == 0);
    if (repair && rebuilt.size() == bytes.size()) {
        SHOW_FUZZ_CHECK(contents.computedCrc == contents.storedCrc);
        SHOW_FUZZ_CHECK(rebuilt == bytes);
    }
    return 0;
}
