#pragma once

#include "CarilloMessage.h"
#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QVector>

#include <initializer_list>

struct carillo_message;

// The wire form of the frames the application sends, and the one place the
// request and reply builders (CarilloSystemRequests, CarilloShowRequests,
// CarilloFileRequests, CarilloParameterRequests, CarilloReplies) turn payload
// words into a CarilloMessage. Stateless; communications thread.
//
// Every builder returns a new CarilloMessage owned by the caller (normally
// handed straight to the connection's queue), or null when the frame cannot
// be built (allocation failure, or arguments the wire cannot carry as noted).
// Requests: flags 0x00, sequence 0 until the connection stamps it, reply flag
// false. Replies: flags 0x01 (never the NACK bit), the id and sequence of the
// device frame answered, reply flag true. No-reply flag false, time-out 0 and
// process id -1 unless a builder takes a process id.
class CarilloFrame
{
public:
    // Largest payload a frame's 16-bit length can announce.
    static constexpr quint32 maxPayloadWords = 0xFFFFu;

    // True for the ids whose replies carry data: 2, 3, 4, 9, 10, 12, 14, 18, 23.
    static bool nonTrivialReply(int id);

    // Encodes a decoded frame (CARILLO_MSG_pack with the sequence, then
    // CARILLO_MSG_write), frees it and returns the new wire bytes, or null
    // when the buffer cannot be allocated (the frame is freed either way).
    static QByteArray* pack(carillo_message* frame, quint8 sequence);

    // Wire bytes of any big-endian frame; empty when it cannot be built (more
    // than 65535 words). For peers and tests that speak the device's side.
    static QByteArray encode(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload);

    // A request of the given payload; null above maxPayloadWords words.
    static CarilloMessage* request(carillo_message_id id, const QVector<quint32>& words);
    // A request whose payload is the head words followed by tail.
    static CarilloMessage* request(carillo_message_id id, std::initializer_list<quint32> head,
                                   const QVector<quint32>& tail);
    // A reply to the device frame of this id and sequence.
    static CarilloMessage* reply(carillo_message_id id, quint8 sequence, const QVector<quint32>& words);

    // The payload words of a message built here, in host order; empty for a
    // header-only frame or bytes too short for what the header announces.
    static QVector<quint32> payloadOf(const CarilloMessage& message);

    CarilloFrame() = delete;

private:
    static CarilloMessage* build(carillo_message_id id, quint8 flags, quint8 sequence, bool reply,
                                 const quint32* words, int count);
};
