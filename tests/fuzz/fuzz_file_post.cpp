// FILE POST and FILE GET: the data slice a post carries comes back byte for
// byte (first byte least significant in its word), and a slice outside the
// data is refused rather than read.

#include "CarilloFileRequests.h"
#include "FuzzSupport.h"
#include "PackedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    const uint32_t fileId = in.u32();
    const uint32_t fileSize = in.u32();
    const uint8_t shape = in.u8();
    // Offsets and counts mostly near the data, sometimes anywhere.
    const uint32_t offset = (shape & 1) ? in.u32() : in.u16() % 64;
    const uint32_t count = (shape & 2) ? in.u32() : in.u16() % 2048;
    const int32_t processId = int32_t(in.u32());
    const QByteArray payload = in.rest();
    const bool withData = !(shape & 4);

    fuzz::MessagePtr m(CarilloFileRequests::postFile(fileId, count, fileSize, offset,
                                                     withData ? &payload : nullptr, processId));
    const bool inside = count == 0 || (withData && uint64_t(offset) + count <= uint64_t(payload.size()));
    FUZZ_CHECK(bool(m) == inside);
    if (m) {
        FUZZ_CHECK(m->getProcessId() == processId);
        const fuzz::Frame f = fuzz::decodeMessage(m.get(), CARILLO_ID_FILE_POST, false);
        FUZZ_CHECK(f.words.size() == 4 + int((uint64_t(count) + 3) / 4));
        FUZZ_CHECK(f.words[0] == fileId && f.words[1] == fileSize && f.words[2] == offset && f.words[3] == count);
        const QByteArray back = PackedText::unpackBytes(f.words.constData() + 4, f.words.size() - 4);
        FUZZ_CHECK(back.left(int(count)) == payload.mid(int(offset), int(count)));
        FUZZ_CHECK(back.mid(int(count)) == QByteArray(back.size() - int(count), '\0'));
        // The packed-data words agree with the builder's own packing rule.
        const QVector<quint32> packed = PackedText::packData(payload.constData() + offset, int(count));
        FUZZ_CHECK(packed == f.words.mid(4));
    }

    fuzz::MessagePtr get(CarilloFileRequests::getFile(fileId, count, fileSize, offset, processId));
    const fuzz::Frame g = fuzz::decodeMessage(get.get(), CARILLO_ID_FILE_GET, false);
    FUZZ_CHECK(g.words == QVector<uint32_t>({ fileId, fileSize, offset, count }));
    FUZZ_CHECK(get->getProcessId() == processId);
    return 0;
}
