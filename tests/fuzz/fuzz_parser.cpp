// Frame parser against a straightforward reference over a flat byte array.
//
// The input is a byte stream, optionally repaired so that many of its frames
// carry valid header and payload checksums (otherwise almost nothing gets past
// the header check). The stream goes through a small ring buffer the way the
// connection feeds it: in chunks of fuzzer-chosen sizes, taking only what
// fits, parsing and copying after each chunk. The frames and errors it yields
// must equal those of the reference, and nothing may be lost.

#include "FuzzSupport.h"

#include <QString>
#include <QStringList>

namespace {

uint32_t byteSum(const unsigned char* p, size_t n)
{
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s += p[i];
    return s;
}

// Makes frames of the stream valid: start byte, a length that fits what
// follows, header checksum and (unless the frame asks to stay damaged) the
// payload checksum in the frame's byte order.
void repair(QByteArray& s)
{
    auto* b = reinterpret_cast<unsigned char*>(s.data());
    size_t pos = 0;
    const size_t n = size_t(s.size());
    while (pos + 8 <= n) {
        unsigned char* h = b + pos;
        if (h[0] & 0x01) {  // leave some garbage between frames
            pos += 1 + (h[1] & 0x0F);
            continue;
        }
        h[0] = 0xAB;
        uint32_t words = (uint32_t(h[2]) << 8) | h[3];
        const size_t room = n - pos;
        if (words > 0 && 12 + 4 * size_t(words) > room) {
            words = room >= 12 ? uint32_t((room - 12) / 4) : 0;
            h[2] = uint8_t(words >> 8);
            h[3] = uint8_t(words);
        }
        const uint16_t hc = uint16_t(~byteSum(h, 6));
        h[6] = uint8_t(hc >> 8);
        h[7] = uint8_t(hc);
        if (words == 0) {
            pos += 8;
            continue;
        }
        const uint32_t c = ~byteSum(h + 8, 4 * size_t(words));
        unsigned char* cs = h + 8 + 4 * size_t(words);
        if (!(h[4] & 0x40)) {  // flag bit 0x40 (unused by the protocol) keeps it damaged
            if (h[4] & CARILLO_FLAG_LITTLE_ENDIAN) {
                cs[0] = uint8_t(c);
                cs[1] = uint8_t(c >> 8);
                cs[2] = uint8_t(c >> 16);
                cs[3] = uint8_t(c >> 24);
            } else {
                cs[0] = uint8_t(c >> 24);
                cs[1] = uint8_t(c >> 16);
                cs[2] = uint8_t(c >> 8);
                cs[3] = uint8_t(c);
            }
        }
        pos += 12 + 4 * size_t(words);
    }
}

QString frameEvent(uint8_t id, uint8_t seq, uint8_t flags, const QVector<uint32_t>& words)
{
    QString s = QString("F %1 %2 %3").arg(id).arg(seq).arg(flags);
    for (uint32_t w : words)
        s += ' ' + QString::number(w, 16);
    return s;
}

QString errorEvent(uint32_t code, uint8_t id, uint8_t seq, uint8_t flags)
{
    return QString("E%1 %2 %3 %4").arg(code).arg(id).arg(seq).arg(flags);
}

// The reference: the same rules over the whole stream at once. Returns the
// number of bytes left unconsumed at the end.
size_t reference(const QByteArray& stream, uint32_t capacity, QStringList* events)
{
    const auto* b = reinterpret_cast<const unsigned char*>(stream.constData());
    const size_t n = size_t(stream.size());
    size_t pos = 0;
    for (;;) {
        if (n - pos < 8)
            break;
        if (b[pos] != 0xAB) {
            while (pos < n && b[pos] != 0xAB)
                ++pos;
            if (n - pos < 8)
                break;
        }
        const unsigned char* h = b + pos;
        const uint32_t words = (uint32_t(h[2]) << 8) | h[3];
        const size_t frame = words ? 12 + 4 * size_t(words) : 8;
        if (uint16_t(~byteSum(h, 6)) != uint16_t((h[6] << 8) | h[7]) || frame > capacity) {
            ++pos;
            continue;
        }
        if (words == 0) {
            events->append(frameEvent(h[5], h[1], h[4], {}));
            pos += 8;
            continue;
        }
        if (n - pos < frame)
            break;
        const bool little = h[4] & CARILLO_FLAG_LITTLE_ENDIAN;
        auto wordAt = [&](size_t off) {
            const unsigned char* p = h + off;
            return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                          : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
        };
        if (uint32_t(~byteSum(h + 8, 4 * size_t(words))) != wordAt(8 + 4 * size_t(words))) {
            events->append(errorEvent(6, h[5], h[1], h[4]));
            ++pos;
            continue;
        }
        QVector<uint32_t> w;
        for (uint32_t i = 0; i <= words; ++i)
            w.append(wordAt(8 + 4 * size_t(i)));
        events->append(frameEvent(h[5], h[1], h[4], w));
        pos += frame;
    }
    return n - pos;
}

void drain(carillo_fifo* fifo, QStringList* events)
{
    for (;;) {
        carillo_parse_error error { 0xDEAD, 0, 0, 0 };
        const unsigned words = CARILLO_FIFO_parse(fifo, &error);
        if (words == 0) {
            if (error.code == 0)
                return;
            FUZZ_CHECK(error.code == 6);
            events->append(errorEvent(error.code, error.id, error.sequence, error.flags));
            continue;
        }
        carillo_message* m = nullptr;
        FUZZ_CHECK(CARILLO_MSG_copy(fifo, &m));
        FUZZ_CHECK(m->start == 0xAB);
        FUZZ_CHECK(words == (m->length ? m->length + 3u : 2u));
        QVector<uint32_t> w;
        for (unsigned i = 0; m->length && i <= m->length; ++i)
            w.append(m->payload[i]);
        events->append(frameEvent(m->id, m->sequence, m->flags, w));
        CARILLO_MSG_free(m);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    const uint8_t mode = in.u8();
    const uint32_t fifoSize = (mode & 0x18) == 0x18 ? CARILLO_FIFO_DEFAULT_SIZE : (64u << (mode >> 5));  // 64 .. 8192
    const uint8_t chunkSeed = in.u8();
    QByteArray stream = in.rest();
    if (mode & 0x01)
        repair(stream);

    QStringList expected;
    const size_t left = reference(stream, fifoSize - 1, &expected);

    carillo_fifo fifo {};
    FUZZ_CHECK(CARILLO_FIFO_alloc(&fifo, fifoSize));
    QStringList events;
    int pos = 0;
    uint32_t chunkState = chunkSeed | 1u;
    while (pos < stream.size()) {
        // Chunk sizes from a small generator seeded by the input.
        chunkState = chunkState * 1103515245u + 12345u;
        int chunk = (mode & 0x02) ? stream.size() - pos : 1 + int((chunkState >> 16) % (mode & 0x04 ? 7 : 300));
        chunk = qMin(chunk, stream.size() - pos);
        const unsigned room = CARILLO_FIFO_bytes_empty(&fifo);
        const unsigned took = CARILLO_FIFO_enqueue_bytes(&fifo, stream.constData() + pos, unsigned(chunk));
        FUZZ_CHECK(took == qMin(unsigned(chunk), room));
        pos += int(took);
        const unsigned before = CARILLO_FIFO_bytes_used(&fifo);
        drain(&fifo, &events);
        // A full buffer always lets the parser make progress.
        FUZZ_CHECK(!(took == 0 && CARILLO_FIFO_bytes_used(&fifo) == before));
    }
    FUZZ_CHECK(events == expected);
    // The ring may keep a few trailing bytes the reference, seeing the whole
    // stream, already skipped as garbage; never fewer.
    FUZZ_CHECK(CARILLO_FIFO_bytes_used(&fifo) >= left);
    CARILLO_FIFO_free(&fifo);
    return 0;
}
