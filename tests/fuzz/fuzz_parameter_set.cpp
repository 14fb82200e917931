// Parameter SETs: the split multi-parameter SET stays within the maximum
// message words and carries every (id, value) pair once, in order; the single
// GET and SET carry their address word.

#include "CarilloAddress.h"
#include "CarilloParameterRequests.h"
#include "FuzzSupport.h"

// The input becomes a target, a word limit and a pair list; the split messages are decoded and
// flattened back into one list to compare with the pairs, and the first pair then also goes
// through the single SET and GET.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    const uint8_t target = in.u8();
    const uint8_t shape = in.u8();
    const uint32_t maxWords = (shape & 1) ? in.u32() : in.u16() % 300;
    QVector<CarilloParameterWord> pairs;
    // The shortest pair is one id byte and one value byte, so a lone last byte is dropped.
    while (in.left() >= 2) {
        // Ids and values compressed so that long lists come cheaply.
        const uint32_t pid = (shape & 2) ? in.u32() : in.u8();
        // A single byte is repeated in all four positions: 0x12 gives 0x12121212.
        const uint32_t value = (shape & 4) ? in.u32() : in.u8() * 0x01010101u;
        pairs.append({ pid, value });
    }

    const QList<CarilloMessage*> messages = CarilloParameterRequests::multiSetsWithin(target, pairs, maxWords);
    FUZZ_CHECK(messages.isEmpty() == pairs.isEmpty());
    const uint32_t per = CarilloParameterRequests::parametersPerSet(maxWords);
    FUZZ_CHECK(per >= 1);
    QVector<uint32_t> all;
    for (CarilloMessage* m : messages) {
        // One pair already needs 6 words: two of header, three of payload and the checksum. A
        // smaller limit cannot be met, yet one pair per message is still sent.
        if (maxWords >= 6)
            FUZZ_CHECK(uint32_t(m->messageWords()) <= maxWords);
        const fuzz::Frame f = fuzz::decodeMessage(m, CARILLO_ID_SET_APP_PARAMETER, false);
        FUZZ_CHECK(f.words.size() >= 3 && f.words.size() % 2 == 1);
        const uint32_t n = uint32_t(f.words.size() - 1) / 2;
        FUZZ_CHECK(n <= per);
        // The count field holds at most 127; a larger n is written as 0. Three pairs for target 5
        // give 0x20030500.
        FUZZ_CHECK(f.words[1] == 0x20000000u + ((n <= 127 ? n : 0u) << 16) + (uint32_t(target) << 8));
        const CarilloAddress a = CarilloAddress::decode(f.words[1]);
        FUZZ_CHECK(a.effectiveForm() == CarilloAddress::MULTI && a.target == target && a.reserved == 0
                   && a.subFlags == 0 && !a.descending);
        // The address word sits between the first id and its value; later pairs follow unbroken
        // from index 3.
        all << f.words[0] << f.words[2];
        for (int i = 3; i < f.words.size(); i += 2)
            all << f.words[i] << f.words[i + 1];
    }
    qDeleteAll(messages);
    QVector<uint32_t> expected;
    for (const CarilloParameterWord& p : pairs)
        expected << p.pid << p.value;
    // Comparing across message borders catches a pair lost, doubled or moved by the split.
    FUZZ_CHECK(all == expected);

    if (!pairs.isEmpty()) {
        const CarilloParameterWord p = pairs.first();
        // shape only supplies an arbitrary second argument here; the words expected below do not
        // depend on it.
        fuzz::MessagePtr set(CarilloParameterRequests::singleSet(target, shape, p.pid, p.value));
        const fuzz::Frame s = fuzz::decodeMessage(set.get(), CARILLO_ID_SET_APP_PARAMETER, false);
        FUZZ_CHECK(s.words == QVector<uint32_t>({ p.pid, 0x10000u + (uint32_t(target) << 8), p.value }));
        fuzz::MessagePtr get(CarilloParameterRequests::singleGet(p.pid, target));
        const fuzz::Frame g = fuzz::decodeMessage(get.get(), CARILLO_ID_GET_APP_PARAMETER, false);
        FUZZ_CHECK(g.words == QVector<uint32_t>({ p.pid, 0x10000u + (uint32_t(target) << 8) }));
    }
    return 0;
}
