/*
 * Converts between payload words and wire bytes. Outgoing words pass through build, which fills a
 * decoded frame, lets pack serialise and free it, and wraps the bytes in a CarilloMessage; encode
 * takes the same path but returns plain bytes. payloadOf goes the other way and reads the words
 * back from a message.
 */
#include "CarilloFrame.h"

#include "carillo_codec.h"

#include <QtEndian>

#include <cstring>
#include <new>

bool CarilloFrame::nonTrivialReply(int id)
{
    if (id < 2 || id > 23)
        return false;
    // Bit n of the mask stands for id n + 2: id 9 tests bit 7, which is set, and id 5 tests bit 3,
    // which is clear. The range check above keeps the shift from going negative or past the mask's
    // width.
    return ((0x211587u >> (id - 2)) & 1u) != 0;
}

// Takes over the frame, so callers must not touch it afterwards, even when null comes back. The
// frame is freed last because its size and contents are still needed for the buffer.
QByteArray* CarilloFrame::pack(carillo_message* frame, quint8 sequence)
{
    if (!frame)
        return nullptr;
    CARILLO_MSG_pack(frame, sequence);
    auto* bytes = new (std::nothrow) QByteArray;
    if (bytes) {
        bytes->resize(int(CARILLO_MSG_bytes(frame)));
        if (bytes->size() == int(CARILLO_MSG_bytes(frame))) {
            CARILLO_MSG_write(bytes->data(), frame);
        } else {
            delete bytes;
            bytes = nullptr;
        }
    }
    CARILLO_MSG_free(frame);
    return bytes;
}

QByteArray CarilloFrame::encode(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload)
{
    carillo_message* frame = nullptr;
    if (quint32(payload.size()) > maxPayloadWords || !CARILLO_MSG_alloc(&frame, unsigned(payload.size())))
        return QByteArray();
    frame->length = quint16(payload.size());
    frame->flags = flags;
    frame->id = id;
    if (!payload.isEmpty())
        std::memcpy(frame->payload, payload.constData(), size_t(payload.size()) * sizeof(quint32));
    QByteArray* bytes = pack(frame, sequence);
    if (!bytes)
        return QByteArray();
    QByteArray result = *bytes;
    delete bytes;
    return result;
}

CarilloMessage* CarilloFrame::build(carillo_message_id id, quint8 flags, quint8 sequence, bool reply,
                                    const quint32* words, int count)
{
    carillo_message* frame = nullptr;
    // The upper limit also protects the 16-bit length field, where 65536 words would be stored as
    // 0.
    if (count < 0 || quint32(count) > maxPayloadWords || !CARILLO_MSG_alloc(&frame, unsigned(count)))
        return nullptr;
    frame->length = quint16(count);
    frame->flags = flags;
    frame->id = id;
    if (count > 0)
        std::memcpy(frame->payload, words, size_t(count) * sizeof(quint32));
    QByteArray* bytes = pack(frame, sequence);
    if (!bytes)
        return nullptr;
    auto* message = new (std::nothrow) CarilloMessage(bytes, reply, false, id, sequence);
    // The bytes still belong to this function if the message could not be allocated, so they are
    // deleted here.
    if (!message)
        delete bytes;
    return message;
}

CarilloMessage* CarilloFrame::request(carillo_message_id id, const QVector<quint32>& words)
{
    return build(id, 0x00, 0, false, words.constData(), words.size());
}

CarilloMessage* CarilloFrame::request(carillo_message_id id, std::initializer_list<quint32> head,
                                      const QVector<quint32>& tail)
{
    QVector<quint32> words;
    words.reserve(int(head.size()) + tail.size());
    for (quint32 w : head)
        words.append(w);
    words += tail;
    return request(id, words);
}

CarilloMessage* CarilloFrame::reply(carillo_message_id id, quint8 sequence, const QVector<quint32>& words)
{
    return build(id, CARILLO_FLAG_REPLY, sequence, true, words.constData(), words.size());
}

QVector<quint32> CarilloFrame::payloadOf(const CarilloMessage& message)
{
    const QByteArray* bytes = message.getBytes();
    if (!bytes || bytes->size() < 8)
        return {};
    const auto* frame = reinterpret_cast<const uchar*>(bytes->constData());
    const int count = qFromBigEndian<quint16>(frame + 2);
    // A frame with payload has 8 header bytes, the words and 4 closing bytes, so 2 words need at
    // least 20 bytes.
    if (count == 0 || bytes->size() < 12 + 4 * count)
        return {};
    // The flag governs the payload words only; the length above is read as big-endian either way.
    const bool little = (frame[4] & CARILLO_FLAG_LITTLE_ENDIAN) != 0;
    QVector<quint32> words(count);
    for (int i = 0; i < count; ++i)
        words[i] = little ? qFromLittleEndian<quint32>(frame + 8 + 4 * i) : qFromBigEndian<quint32>(frame + 8 + 4 * i);
    return words;
}
