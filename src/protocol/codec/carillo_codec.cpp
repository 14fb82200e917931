/*
 * Turns message records into wire frames and cuts received bytes back into records. Outgoing, a
 * record passes through alloc, pack and write in that order, because write copies the checksums
 * that pack stored and computes none itself. Incoming, bytes enter the ring by enqueue, parse
 * finds and checks a frame without removing it, and copy then moves it out as a record. Copy has
 * to follow a successful parse directly, since it checks that the frame is complete but not its
 * start byte or checksums. The ring's indices and awaiting_payload carry the state from one call
 * to the next, and both indices are kept below size.
 */
#include "carillo_codec.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Works on the six header bytes in wire order, so pack, stuff_sequence and parse get the same
// result. For AB 01 00 00 00 01 the sum is 0xAD and the checksum 0xFF52.
uint16_t headerChecksum(const unsigned char* h)
{
    const uint32_t sum = uint32_t(h[0]) + h[1] + h[2] + h[3] + h[4] + h[5];
    return uint16_t(~sum & 0xFFFFu);
}

// The sum of a word's bytes does not depend on their order, so pack can compute it from host-order
// words and still match ringSum, which runs over the received bytes.
uint32_t byteSum(uint32_t word)
{
    return (word & 0xFFu) + ((word >> 8) & 0xFFu) + ((word >> 16) & 0xFFu) + (word >> 24);
}

// The unsigned subtraction may wrap; the mask puts it right. With size 8, write 2 and read 6, the
// result is 4.
unsigned used(const carillo_fifo* f)
{
    return (f->write_index - f->read_index) & f->mask;
}

// Does not check that the byte has arrived; the caller must have compared used() with the offset
// first.
unsigned char at(const carillo_fifo* f, uint32_t offset)
{
    return f->buffer[(f->read_index + offset) & f->mask];
}

// Copies n bytes starting offset bytes after the read index out of the ring.
void peek(const carillo_fifo* f, uint32_t offset, unsigned char* out, uint32_t n)
{
    const uint32_t pos = (f->read_index + offset) & f->mask;
    // The part that fits before the end of the storage; the rest continues at its start. With size
    // 16, pos 12 and n 8, four bytes come from each end.
    const uint32_t first = f->size - pos < n ? f->size - pos : n;
    std::memcpy(out, f->buffer + pos, first);
    if (first < n)
        std::memcpy(out + first, f->buffer, n - first);
}

// Sum of n bytes starting offset bytes after the read index, in place.
uint32_t ringSum(const carillo_fifo* f, uint32_t offset, uint32_t n)
{
    // Cannot overflow: the longest payload, 65535 words of 0xFF bytes, sums to about 67 million.
    uint32_t sum = 0;
    uint32_t pos = (f->read_index + offset) & f->mask;
    while (n > 0) {
        const uint32_t run = f->size - pos < n ? f->size - pos : n;
        const unsigned char* p = f->buffer + pos;
        for (uint32_t i = 0; i < run; ++i)
            sum += p[i];
        n -= run;
        pos = (pos + run) & f->mask;
    }
    return sum;
}

// The 12 is the 8-byte header plus the 4-byte payload checksum, so 2 words make 20 bytes. The
// largest length, 65535 words, gives 262152 bytes, more than a ring of the default size holds.
uint32_t frameBytes(uint32_t words)
{
    return words == 0 ? CARILLO_HEADER_BYTES : 12u + 4u * words;
}

// Indexed directly by message id, so the order must follow carillo_message_id.
const char* const idNames[] = {
    "INVALID ID", "PING", "ADVERTIZE HARD INFO", "GET HARD INFO", "GET SOFT INFO",
    "REBOOT", "TRIGGER SYSTEM EVENT", "TRIGGER APP EVENT", "TEST", "GET INFO",
    "FILE OPEN", "FILE CLOSE", "FILE GET", "FILE POST", "GET SYSTEM STATUS",
    "SET SYSTEM STATE", "RESET SYSTEM STATE", "SUBSCRIBE SYSTEM STATE",
    "GET APP PARAMETER", "SET APP PARAMETER", "RESET APP PARAMETER",
    "SUBSCRIBE APP PARAMETER", "CREATE PARAMETER LIST", "GET APP STRING",
    "SET APP STRING", "RESET APP STRING"
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(sizeof(idNames) / sizeof(idNames[0]) == CARILLO_ID_LAST + 1, "one name per id");

} // namespace

// ---- Frames -----------------------------------------------------------------

namespace {

// The payload of a record about to be filled from the ring needs no zeroing;
// one for the caller to fill does.
carillo_message* allocRecord(unsigned words, bool zeroed)
{
    if (words > 0xFFFFu)
        return nullptr;
    // Zeroing the record leaves payload null, which a header-only frame keeps and CARILLO_MSG_free
    // accepts.
    auto* m = static_cast<carillo_message*>(std::calloc(1, sizeof(carillo_message)));
    if (!m)
        return nullptr;
    if (words > 0) {
        const size_t n = size_t(words) + 1;
        m->payload = static_cast<uint32_t*>(zeroed ? std::calloc(n, sizeof(uint32_t))
                                                   : std::malloc(n * sizeof(uint32_t)));
        if (!m->payload) {
            std::free(m);
            return nullptr;
        }
    }
    return m;
}

} // namespace

// The word count is not stored in the record: length stays 0 until the caller sets it. It must not
// be set above words, because pack and write trust it for the payload's extent.
int CARILLO_MSG_alloc(carillo_message** out, unsigned words)
{
    if (!out)
        return 0;
    carillo_message* m = allocRecord(words, true);
    if (!m)
        return 0;
    *out = m;
    return 1;
}

void CARILLO_MSG_free(carillo_message* message)
{
    if (!message)
        return;
    std::free(message->payload);
    std::free(message);
}

unsigned CARILLO_MSG_bytes(const carillo_message* message)
{
    return frameBytes(message->length);
}

void CARILLO_MSG_pack(carillo_message* message, unsigned char sequence)
{
    message->start = CARILLO_START_BYTE;
    message->sequence = sequence;
    // The same bytes that write sends. Length, flags and id must therefore be final before
    // packing; a later change needs another pack.
    const unsigned char h[6] = { message->start, message->sequence,
                                 static_cast<unsigned char>(message->length >> 8),
                                 static_cast<unsigned char>(message->length & 0xFF),
                                 message->flags, message->id };
    message->checksum = headerChecksum(h);
    if (message->length > 0 && message->payload) {
        uint32_t sum = 0;
        for (unsigned i = 0; i < message->length; ++i)
            sum += byteSum(message->payload[i]);
        message->payload[message->length] = ~sum;
    }
}

unsigned CARILLO_MSG_write(char* destination, const carillo_message* message)
{
    auto* d = reinterpret_cast<unsigned char*>(destination);
    d[0] = message->start;
    d[1] = message->sequence;
    d[2] = static_cast<unsigned char>(message->length >> 8);
    d[3] = static_cast<unsigned char>(message->length & 0xFF);
    d[4] = message->flags;
    d[5] = message->id;
    d[6] = static_cast<unsigned char>(message->checksum >> 8);
    d[7] = static_cast<unsigned char>(message->checksum & 0xFF);
    if (message->length > 0) {
        unsigned char* p = d + CARILLO_HEADER_BYTES;
        // The bound is inclusive because payload[length] holds the checksum, which goes out as the
        // last word.
        for (unsigned i = 0; i <= message->length; ++i, p += 4) {
            const uint32_t w = message->payload ? message->payload[i] : 0;
            p[0] = static_cast<unsigned char>(w >> 24);
            p[1] = static_cast<unsigned char>(w >> 16);
            p[2] = static_cast<unsigned char>(w >> 8);
            p[3] = static_cast<unsigned char>(w);
        }
    }
    return CARILLO_MSG_bytes(message);
}

// The payload checksum does not cover the header, so a written frame can get a new sequence
// without touching its payload.
void CARILLO_MSG_stuff_sequence(unsigned char* frame, unsigned char sequence)
{
    frame[1] = sequence;
    const uint16_t c = headerChecksum(frame);
    frame[6] = static_cast<unsigned char>(c >> 8);
    frame[7] = static_cast<unsigned char>(c & 0xFF);
}

int CARILLO_MSG_copy(carillo_fifo* fifo, carillo_message** out)
{
    if (!fifo || !fifo->buffer || !out)
        return 0;
    const unsigned have = used(fifo);
    if (have < CARILLO_HEADER_BYTES)
        return 0;
    unsigned char h[CARILLO_HEADER_BYTES];
    peek(fifo, 0, h, CARILLO_HEADER_BYTES);
    const uint16_t words = uint16_t((h[2] << 8) | h[3]);
    const uint32_t total = frameBytes(words);
    if (have < total)
        return 0;

    // The payload can stay unzeroed because the loop below fills every one of its words, the
    // checksum included.
    carillo_message* m = allocRecord(words, false);
    if (!m) {
        // Skip the whole frame so the stream stays in step.
        fifo->read_index = (fifo->read_index + total) & fifo->mask;
        return 0;
    }
    m->start = h[0];
    m->sequence = h[1];
    m->length = words;
    m->flags = h[4];
    m->id = h[5];
    m->checksum = uint16_t((h[6] << 8) | h[7]);
    if (words > 0) {
        const bool little = (m->flags & CARILLO_FLAG_LITTLE_ENDIAN) != 0;
        uint32_t pos = (fifo->read_index + CARILLO_HEADER_BYTES) & fifo->mask;
        const uint32_t count = uint32_t(words) + 1;
        uint32_t i = 0;
        while (i < count) {
            // Whole words up to the end of the storage, then the word that
            // straddles it (if any) byte by byte.
            const uint32_t run = std::min(count - i, (fifo->size - pos) / 4);
            const unsigned char* p = fifo->buffer + pos;
            if (little) {
                for (uint32_t k = 0; k < run; ++k)
                    m->payload[i + k] = qFromLittleEndian<uint32_t>(p + 4 * k);
            } else {
                for (uint32_t k = 0; k < run; ++k)
                    m->payload[i + k] = qFromBigEndian<uint32_t>(p + 4 * k);
            }
            i += run;
            pos = (pos + 4 * run) & fifo->mask;
            // Frames may start at any byte, so a word can straddle the end. With 6 bytes left, the
            // first pass takes one word; the next finds 2 bytes left, gets run 0 and assembles the
            // word here.
            if (i < count && run == 0) {
                unsigned char b[4];
                for (int k = 0; k < 4; ++k)
                    b[k] = fifo->buffer[(pos + k) & fifo->mask];
                m->payload[i++] = little ? qFromLittleEndian<uint32_t>(b) : qFromBigEndian<uint32_t>(b);
                pos = (pos + 4) & fifo->mask;
            }
        }
    }
    fifo->read_index = (fifo->read_index + total) & fifo->mask;
    *out = m;
    return 1;
}

const char* CARILLO_MSG_id_string(int id)
{
    if (id < 0 || id > CARILLO_ID_LAST)
        return "UNRECOGNIZED ID";
    return idNames[id];
}

// ---- Receive buffer ---------------------------------------------------------

int CARILLO_FIFO_alloc(carillo_fifo* fifo, unsigned size)
{
    if (!fifo)
        return 0;
    fifo->write_index = 0;
    fifo->read_index = 0;
    fifo->awaiting_payload = 0;
    fifo->size = size;
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 12 & 11 is 8. The
    // masking of the indices works only for such sizes.
    if (size == 0 || (size & (size - 1)) != 0)
        return 0;
    fifo->mask = size - 1;
    fifo->buffer = static_cast<unsigned char*>(std::calloc(size, 1));
    return fifo->buffer ? 1 : 0;
}

void CARILLO_FIFO_free(carillo_fifo* fifo)
{
    if (!fifo)
        return;
    std::free(fifo->buffer);
    fifo->buffer = nullptr;
}

unsigned CARILLO_FIFO_bytes_empty(const carillo_fifo* fifo)
{
    if (!fifo || !fifo->buffer)
        return 0;
    // One byte always stays free, because equal indices mean an empty ring and a full one would
    // look the same.
    return fifo->size - 1 - used(fifo);
}

unsigned CARILLO_FIFO_bytes_used(const carillo_fifo* fifo)
{
    if (!fifo || !fifo->buffer)
        return 0;
    return used(fifo);
}

unsigned CARILLO_FIFO_enqueue_bytes(carillo_fifo* fifo, const char* data, unsigned length)
{
    if (!fifo || !fifo->buffer || !data)
        return 0;
    const unsigned room = CARILLO_FIFO_bytes_empty(fifo);
    const unsigned n = length < room ? length : room;
    const uint32_t pos = fifo->write_index & fifo->mask;
    const uint32_t first = fifo->size - pos < n ? fifo->size - pos : n;
    std::memcpy(fifo->buffer + pos, data, first);
    if (first < n)
        std::memcpy(fifo->buffer, data + first, n - first);
    fifo->write_index = (fifo->write_index + n) & fifo->mask;
    return n;
}

unsigned parse_payload(carillo_fifo* fifo, carillo_parse_error* error)
{
    const uint32_t words = (uint32_t(at(fifo, 2)) << 8) | at(fifo, 3);
    if (words == 0) {
        fifo->awaiting_payload = 0;
        return 2;
    }
    // Tells the next CARILLO_FIFO_parse to skip the header search and come straight here until the
    // rest has arrived.
    fifo->awaiting_payload = 1;
    const uint32_t payloadBytes = 4u * words;
    if (used(fifo) < payloadBytes + 12u)
        return 0;

    const unsigned char flags = at(fifo, 4);
    const uint32_t sum = ringSum(fifo, CARILLO_HEADER_BYTES, payloadBytes);
    unsigned char c[4];
    peek(fifo, CARILLO_HEADER_BYTES + payloadBytes, c, 4);
    const uint32_t received = (flags & CARILLO_FLAG_LITTLE_ENDIAN)
        ? uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24
        : uint32_t(c[3]) | uint32_t(c[2]) << 8 | uint32_t(c[1]) << 16 | uint32_t(c[0]) << 24;

    // Cleared for a good and a bad payload alike, so the next parse checks a header again. After a
    // good one the frame stays at the read index until it is copied out, and parsing again would
    // return it again.
    fifo->awaiting_payload = 0;
    // Two header words, the payload and one checksum word.
    if (uint32_t(~sum) == received)
        return words + 3;

    // Without an error record the caller cannot tell this 0 from the one that means more bytes are
    // needed.
    if (error) {
        error->code = CARILLO_ERROR_BAD_CHECKSUM;
        error->sequence = at(fifo, 1);
        error->flags = flags;
        error->id = at(fifo, 5);
    }
    fifo->read_index = (fifo->read_index + 1) & fifo->mask;
    return 0;
}

unsigned CARILLO_FIFO_parse(carillo_fifo* fifo, carillo_parse_error* error)
{
    if (error)
        error->code = 0;
    if (!fifo || !fifo->buffer)
        return 0;

    while (!fifo->awaiting_payload) {
        if (used(fifo) < CARILLO_HEADER_BYTES)
            return 0;
        if (fifo->buffer[fifo->read_index] != CARILLO_START_BYTE) {
            // Skip to the next start byte, one contiguous run at a time.
            while (fifo->read_index != fifo->write_index) {
                const uint32_t end = fifo->write_index > fifo->read_index ? fifo->write_index : fifo->size;
                const unsigned char* from = fifo->buffer + fifo->read_index;
                const void* hit = std::memchr(from, CARILLO_START_BYTE, end - fifo->read_index);
                if (hit) {
                    fifo->read_index = uint32_t(static_cast<const unsigned char*>(hit) - fifo->buffer);
                    break;
                }
                // Wraps to 0 at the end of the storage; otherwise it equals the write index, which
                // ends the loop with an empty ring.
                fifo->read_index = end & fifo->mask;
            }
            if (fifo->read_index == fifo->write_index)
                return 0;
            if (used(fifo) < CARILLO_HEADER_BYTES)
                return 0;
        }

        unsigned char h[CARILLO_HEADER_BYTES];
        peek(fifo, 0, h, CARILLO_HEADER_BYTES);
        const uint16_t expected = uint16_t((h[6] << 8) | h[7]);
        // The size limit keeps the parser from waiting for a frame that can never fit. With the
        // default size it rejects 65533 words and more, since 12 + 4 * 65533 is 262144 and the
        // ring holds 262143.
        const uint32_t words = (uint32_t(h[2]) << 8) | h[3];
        // A header that fails its checksum, or announces more than the buffer
        // can ever hold, costs one byte and the search goes on.
        if (headerChecksum(h) != expected || frameBytes(words) > fifo->size - 1) {
            fifo->read_index = (fifo->read_index + 1) & fifo->mask;
            continue;
        }
        break;
    }
    return parse_payload(fifo, error);
}
