// "Show.dat" reader. The first input byte picks the model whose layout the
// rest is read with (second generation, and the first-generation models that
// have the oldest form). A file that parses holds at most 99 snapshots and,
// in the current form, builds back to the same bytes (the trailer aside).

#include "ShowData.h"
#include "ShowFuzzSupport.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // fuzzseeds.cpp numbers its seeds by this list.
    static const TolvanEnums::CORVANE_model models[] = {
        TolvanEnums::CORVANE_MODEL_HOLLINS, TolvanEnums::CORVANE_MODEL_GARROW, TolvanEnums::CORVANE_MODEL_ARDWICK,
        TolvanEnums::CORVANE_MODEL_BEXLEY, TolvanEnums::CORVANE_MODEL_CALDER, TolvanEnums::CORVANE_MODEL_GENERIC,
    };
    const TolvanEnums::CORVANE_model model = models[data[0] % (sizeof models / sizeof models[0])];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));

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
    return 0;
}
