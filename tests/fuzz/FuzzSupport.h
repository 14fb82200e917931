#pragma once

// Helpers shared by the libFuzzer targets of the protocol codec: a reader of
// the fuzzer's input, a hard check that aborts (so libFuzzer keeps the input),
// and decoding of built frames through the receive buffer.

#include "CarilloMessage.h"
#include "carillo_codec.h"

#include <QByteArray>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);    \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

// Takes values off the front of the input; yields zeros once it runs dry.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : p(data), n(size) {}

    uint8_t u8() { return n ? (--n, *p++) : 0; }
    uint16_t u16() { return uint16_t(u8() | (u8() << 8)); }
    uint32_t u32() { return uint32_t(u16()) | (uint32_t(u16()) << 16); }
    bool flag() { return u8() & 1; }
    size_t left() const { return n; }

    QByteArray bytes(size_t count)
    {
        if (count > n)
            count = n;
        QByteArray b(reinterpret_cast<const char*>(p), int(count));
        p += count;
        n -= count;
        return b;
    }
    QByteArray rest() { return bytes(n); }

private:
    const uint8_t* p;
    size_t n;
};

struct Frame {
    uint8_t sequence = 0, flags = 0, id = 0;
    QVector<uint32_t> words;  // payload without the checksum word
};

// Decodes bytes that must hold exactly one valid frame.
inline Frame decodeOne(const QByteArray& bytes)
{
    // The smallest ring that holds the frame keeps each run cheap.
    unsigned size = 16;
    while (size <= unsigned(bytes.size()))
        size *= 2;
    carillo_fifo fifo {};
    FUZZ_CHECK(CARILLO_FIFO_alloc(&fifo, size));
    FUZZ_CHECK(CARILLO_FIFO_enqueue_bytes(&fifo, bytes.constData(), unsigned(bytes.size())) == unsigned(bytes.size()));
    carillo_parse_error error {};
    const unsigned words = CARILLO_FIFO_parse(&fifo, &error);
    FUZZ_CHECK(error.code == 0);
    FUZZ_CHECK(words > 0);
    carillo_message* m = nullptr;
    FUZZ_CHECK(CARILLO_MSG_copy(&fifo, &m));
    FUZZ_CHECK(CARILLO_FIFO_bytes_used(&fifo) == 0);
    FUZZ_CHECK(words == (m->length ? m->length + 3u : 2u));
    Frame f;
    f.sequence = m->sequence;
    f.flags = m->flags;
    f.id = m->id;
    for (unsigned i = 0; i < m->length; ++i)
        f.words.append(m->payload[i]);
    CARILLO_MSG_free(m);
    CARILLO_FIFO_free(&fifo);
    return f;
}

// Decodes a built request or reply and checks what every builder promises.
inline Frame decodeMessage(const CarilloMessage* m, carillo_message_id id, bool reply)
{
    FUZZ_CHECK(m && m->getBytes());
    FUZZ_CHECK(m->getMessageId() == id);
    FUZZ_CHECK(m->isReply() == reply);
    FUZZ_CHECK(!m->isNoReply());
    FUZZ_CHECK(m->getReplyTimeout() == 0);
    const Frame f = decodeOne(*m->getBytes());
    FUZZ_CHECK(f.id == id);
    FUZZ_CHECK(f.flags == (reply ? CARILLO_FLAG_REPLY : 0));
    FUZZ_CHECK(f.sequence == uint8_t(m->getSequenceNumber()));
    FUZZ_CHECK(m->messageWords() == (f.words.isEmpty() ? 2 : 3 + f.words.size()));
    return f;
}

using MessagePtr = std::unique_ptr<CarilloMessage>;

} // namespace fuzz
