#pragma once

// Frame codec of the device-control protocol: plain records and free
// functions that build, write and check frames, and the receive ring buffer
// that cuts frames out of the TCP byte stream. Nothing here throws; functions
// that can fail return 1 for success and 0 for failure. Records are allocated
// and released only through the alloc/free functions below.
//
// Frame on the wire (header fields big-endian):
//   0  start 0xAB
//   1  sequence
//   2  N, payload length in 32-bit words (2 bytes)
//   4  flags (CARILLO_FLAG_*)
//   5  id (carillo_message_id)
//   6  header checksum: low 16 bits of ~(sum of bytes 0..5) (2 bytes)
//   8  N payload words, big-endian unless CARILLO_FLAG_LITTLE_ENDIAN
//   8+4N payload checksum, only when N > 0: ~(32-bit sum of the 4N payload
//        bytes), in the payload's byte order
// A frame is 8 bytes when N is 0 and 12 + 4N bytes otherwise.
//
// Used on the communications thread only; one receive buffer per connection,
// no locks.
//
// Receive loop of a connection (nothing received is ever dropped):
//   while (socket->bytesAvailable() > 0) {
//       read at most CARILLO_FIFO_bytes_empty(&fifo) bytes from the socket
//       and CARILLO_FIFO_enqueue_bytes them;
//       for (;;) {
//           unsigned words = CARILLO_FIFO_parse(&fifo, &error);
//           if (words == 0) {
//               if (error.code == 0) break;       // needs more bytes
//               report error (NACK 6 to error.sequence / error.id); continue;
//           }
//           CARILLO_MSG_copy(&fifo, &frame); handle it; CARILLO_MSG_free(frame);
//       }
//   }
// The socket does not signal again for bytes left unread, hence the outer
// loop. A full buffer always yields a frame or discards bytes, so the loop
// cannot stall; a frame behind a damaged one is handled at once.

#include "carillo_vocabulary.h"

#include <cstdint>

// One decoded (or to-be-encoded) frame in host order.
struct carillo_message {
    unsigned char start;     // 0xAB once packed or decoded
    unsigned char sequence;
    uint16_t length;         // N, payload words
    unsigned char flags;
    unsigned char id;        // carillo_message_id; any byte value may arrive
    uint16_t checksum;       // header checksum
    uint32_t* payload;       // N + 1 words (the last is the payload checksum);
                             // null when N is 0; owned by the record
};

// Receive ring buffer of one connection. Used bytes are
// (write_index - read_index) & mask; it holds at most size - 1 bytes.
struct carillo_fifo {
    uint32_t write_index;
    uint32_t read_index;
    uint32_t size;              // a non-zero power of two
    uint32_t mask;              // size - 1
    uint32_t awaiting_payload;  // the header at read_index passed its checksum,
                                // the rest of its frame has not arrived yet
    unsigned char* buffer;      // size bytes, zero-filled; null without storage
};

// Filled by CARILLO_FIFO_parse.
struct carillo_parse_error {
    uint32_t code;           // 0 none, CARILLO_ERROR_BAD_CHECKSUM (6)
    unsigned char sequence;  // copied from the damaged frame's header
    unsigned char flags;
    unsigned char id;
};

// Size of the receive buffer a connection allocates: large enough for the
// biggest frame either side announces (16384 payload words), with room to
// spare so that a full frame never has to wait for space.
static const uint32_t CARILLO_FIFO_DEFAULT_SIZE = 256u * 1024u;

static const unsigned char CARILLO_START_BYTE = 0xAB;
static const uint32_t CARILLO_HEADER_BYTES = 8;

// ---- Frames -----------------------------------------------------------------

// Allocates a zeroed record and, when words > 0, a payload of words + 1 words
// (the extra one takes the payload checksum). The caller then fills length,
// flags, id and the first N payload words. Returns 0 and leaves *out untouched
// when an allocation fails or words exceeds what the 16-bit length can carry.
int CARILLO_MSG_alloc(carillo_message** out, unsigned words);

// Releases the payload and the record; null is ignored.
void CARILLO_MSG_free(carillo_message* message);

// Encoded size in bytes: 8 when length is 0, else 12 + 4 * length.
unsigned CARILLO_MSG_bytes(const carillo_message* message);

// Sets start and sequence, computes the header checksum and, when length > 0,
// stores the payload checksum in payload[length].
void CARILLO_MSG_pack(carillo_message* message, unsigned char sequence);

// Writes the frame in wire order (every word most significant byte first).
// The destination must hold CARILLO_MSG_bytes(message) bytes. Returns the
// number of bytes written.
unsigned CARILLO_MSG_write(char* destination, const carillo_message* message);

// Rewrites the sequence (byte 1) and the header checksum (bytes 6 and 7) of an
// already written frame; only its first 8 bytes are touched.
void CARILLO_MSG_stuff_sequence(unsigned char* frame, unsigned char sequence);

// Removes the frame at the read index, which CARILLO_FIFO_parse has just
// validated, into a new record with the payload (N + 1 words, checksum word
// included) in host order. Advances the read index past the frame and returns
// 1. Returns 0, consuming nothing, for a null buffer, one without storage or
// one that does not hold a whole frame at its read index. When the record
// cannot be allocated the frame is skipped and 0 is returned.
int CARILLO_MSG_copy(carillo_fifo* fifo, carillo_message** out);

// Name of a message id for log lines; "UNRECOGNIZED ID" above 25 (and below 0).
const char* CARILLO_MSG_id_string(int id);

// ---- Receive buffer ---------------------------------------------------------

// Resets the indices and the awaiting flag and records the size. Returns 0
// when size is 0 or not a power of two (the buffer pointer is left as it was);
// otherwise allocates size zero bytes and returns 1 when that succeeded.
// Free any earlier storage with CARILLO_FIFO_free first.
int CARILLO_FIFO_alloc(carillo_fifo* fifo, unsigned size);

// Releases the storage, if any, and nulls the pointer.
void CARILLO_FIFO_free(carillo_fifo* fifo);

// Free bytes: size - 1 - used. 0 without storage. This is how much the
// connection may read from its socket before the next parse: read at most
// this many bytes, enqueue them, parse and copy every complete frame, and
// repeat while the socket has bytes. Nothing received is ever dropped.
unsigned CARILLO_FIFO_bytes_empty(const carillo_fifo* fifo);

// Used bytes (received, not yet consumed).
unsigned CARILLO_FIFO_bytes_used(const carillo_fifo* fifo);

// Copies in at the write index, wrapping at the end of the storage, at most
// CARILLO_FIFO_bytes_empty bytes of data. Returns how many bytes it took (all
// of them when the caller asked no more than bytes_empty); the caller keeps
// the rest for after the next parse.
unsigned CARILLO_FIFO_enqueue_bytes(carillo_fifo* fifo, const char* data, unsigned length);

// Looks for one complete, valid frame at the read index. Returns its length in
// 32-bit words (2 for a header-only frame, N + 3 otherwise) and leaves it in
// place for CARILLO_MSG_copy. Returns 0 when no complete frame is there yet or
// when a frame with a damaged payload was discarded; error->code then tells
// which (6 with the damaged frame's sequence, flags and id). error->code is
// reset to 0 on entry; error may be null.
//
// Bytes before a start byte are discarded. A header whose checksum fails, or
// which announces a frame larger than the buffer can ever hold, costs one byte
// and no report. A damaged payload costs one byte: the search for the next
// start byte resumes inside the damaged frame. Call it again after copying a
// frame out or after a reported error; it returns 0 with code 0 only when it
// needs more bytes.
unsigned CARILLO_FIFO_parse(carillo_fifo* fifo, carillo_parse_error* error);

// Second stage of CARILLO_FIFO_parse for a header at the read index that has
// passed its checksum.
unsigned parse_payload(carillo_fifo* fifo, carillo_parse_error* error);
