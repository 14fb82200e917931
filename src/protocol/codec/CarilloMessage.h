#pragma once

#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QObject>

// One encoded outgoing frame as the connection queues it: the wire bytes plus
// what the queue needs to know about them. Built through CarilloFrame; owned by
// the caller, then by the connection's queue. Communications thread only.
class CarilloMessage : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of bytes (the complete encoded frame). The reply
    // time-out starts at 0 (the connection's default) and the process id at
    // -1 (no transfer).
    CarilloMessage(QByteArray* bytes, bool reply, bool noReply, carillo_message_id id,
                   quint32 sequence, QObject* parent = nullptr);
    ~CarilloMessage() override;

    // Stamps the low 8 bits of n into header byte 1, recomputes the header
    // checksum, stores n as the sequence number and returns this message.
    // Bytes shorter than a header are left alone and null is returned.
    CarilloMessage* insertSequenceNumber(quint32 n);

    // Size of the encoded frame in 32-bit words, rounded up; the measure the
    // mixer's maximum message words applies to.
    int messageWords() const;

    // The encoded frame, as written to the socket; null only if constructed so.
    const QByteArray* getBytes() const { return bytes; }

    quint32 getSequenceNumber() const { return sequenceNumber; }
    // True for every reply the application sends (ACK, NACK, data replies).
    bool isReply() const { return replyFlag; }
    // True when the connection must not wait for a reply.
    bool isNoReply() const { return noReplyFlag; }
    // Seconds to wait for the reply; 0 means the connection's default (5 s).
    quint8 getReplyTimeout() const { return replyTimeout; }
    void setReplyTimeout(quint8 seconds) { replyTimeout = seconds; }
    carillo_message_id getMessageId() const { return messageId; }
    // The transfer this request belongs to, -1 for none.
    qint32 getProcessId() const { return processId; }
    void setProcessId(qint32 id) { processId = id; }
    // A SET carrying the user's changes: the number its sender knows it by,
    // to hear when the device has answered it. 0 for every other message.
    quint64 getChangeTag() const { return changeTag; }
    void setChangeTag(quint64 tag) { changeTag = tag; }

private:
    quint32 sequenceNumber;
    bool replyFlag;
    bool noReplyFlag;
    quint8 replyTimeout = 0;
    carillo_message_id messageId;
    QByteArray* bytes;
    qint32 processId = -1;
    quint64 changeTag = 0;

    Q_DISABLE_COPY(CarilloMessage)
};
