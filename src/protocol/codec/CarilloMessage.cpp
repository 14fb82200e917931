/*
 * Holds an encoded frame with its queue data and lets the sequence number be stamped after
 * encoding, so a queued frame need not be built again.
 */
#include "CarilloMessage.h"

#include "carillo_codec.h"

CarilloMessage::CarilloMessage(QByteArray* bytes, bool reply, bool noReply, carillo_message_id id,
                               quint32 sequence, QObject* parent)
    : QObject(parent)
    , sequenceNumber(sequence)
    , replyFlag(reply)
    , noReplyFlag(noReply)
    , messageId(id)
    , bytes(bytes)
{
}

CarilloMessage::~CarilloMessage()
{
    delete bytes;
}

CarilloMessage* CarilloMessage::insertSequenceNumber(quint32 n)
{
    if (!bytes || bytes->size() < int(CARILLO_HEADER_BYTES))
        return nullptr;
    // data() detaches the bytes from any shared copy before they change.
    CARILLO_MSG_stuff_sequence(reinterpret_cast<unsigned char*>(bytes->data()),
                               static_cast<unsigned char>(n & 0xFFu));
    // The full number stays here while the header carries its low byte: 300 travels as 44.
    sequenceNumber = n;
    return this;
}

int CarilloMessage::messageWords() const
{
    return bytes ? (bytes->size() + 3) / 4 : 0;
}
