#pragma once

// Shared by the tests of the codec's message builders: a built frame read
// back through the receive buffer, and one table form for "this builder
// gives this frame" (columns, request and reply rows, and the check).

#include "CarilloMessage.h"
#include "CodecTestUtil.h"
#include "carillo_codec.h"

#include <QSharedPointer>
#include <QtTest>

using MessagePtr = QSharedPointer<CarilloMessage>;
Q_DECLARE_METATYPE(MessagePtr)
Q_DECLARE_METATYPE(QVector<quint32>)

namespace buildertest {

struct Decoded {
    bool ok = false;
    quint8 sequence = 0, flags = 0, id = 0;
    QVector<quint32> words;
};

// Reads a built frame back through the receive buffer.
inline Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    carillo_fifo fifo {};
    if (!CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE))
        return d;
    carillo_parse_error e {};
    if (CARILLO_FIFO_enqueue_bytes(&fifo, bytes.constData(), unsigned(bytes.size())) == unsigned(bytes.size())
        && CARILLO_FIFO_parse(&fifo, &e) > 0) {
        carillo_message* m = nullptr;
        if (CARILLO_MSG_copy(&fifo, &m)) {
            d.ok = CARILLO_FIFO_bytes_used(&fifo) == 0;  // exactly one frame
            d.sequence = m->sequence;
            d.flags = m->flags;
            d.id = m->id;
            for (int i = 0; i < m->length; ++i)
                d.words.append(m->payload[i]);
            CARILLO_MSG_free(m);
        }
    }
    CARILLO_FIFO_free(&fifo);
    return d;
}

inline Decoded decode(const CarilloMessage* m)
{
    return m && m->getBytes() ? decode(*m->getBytes()) : Decoded();
}

// Packed-string word of four bytes.
inline quint32 word(const char* four)
{
    return quint32(quint8(four[0])) | quint32(quint8(four[1])) << 8 | quint32(quint8(four[2])) << 16
        | quint32(quint8(four[3])) << 24;
}

// ---- Builder tables ---------------------------------------------------------
// A _data function calls payloadColumns() and adds rows; the test function
// calls verifyPayload().

inline void payloadColumns()
{
    QTest::addColumn<MessagePtr>("message");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("isReply");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<int>("processId");
    QTest::addColumn<QVector<quint32>>("words");
}

inline void requestRow(const char* name, CarilloMessage* m, int id, const QVector<quint32>& words, int pid = -1)
{
    QTest::newRow(name) << MessagePtr(m) << id << false << 0 << pid << words;
}

inline void replyRow(const char* name, CarilloMessage* m, int id, int seq, const QVector<quint32>& words)
{
    QTest::newRow(name) << MessagePtr(m) << id << true << seq << -1 << words;
}

inline void verifyPayload()
{
    QFETCH(MessagePtr, message);
    QFETCH(int, id);
    QFETCH(bool, isReply);
    QFETCH(int, sequence);
    QFETCH(int, processId);
    QFETCH(QVector<quint32>, words);
    QVERIFY(message);
    QCOMPARE(int(message->getMessageId()), id);
    QCOMPARE(message->isReply(), isReply);
    QCOMPARE(message->isNoReply(), false);
    QCOMPARE(int(message->getReplyTimeout()), 0);
    QCOMPARE(int(message->getSequenceNumber()), sequence);
    QCOMPARE(message->getProcessId(), processId);
    const Decoded d = decode(message.data());
    QVERIFY(d.ok);
    QCOMPARE(int(d.id), id);
    QCOMPARE(int(d.sequence), sequence);
    // The application's replies carry the reply bit only, never the NACK bit.
    QCOMPARE(int(d.flags), isReply ? 0x01 : 0x00);
    QCOMPARE(d.words, words);
    QCOMPARE(message->messageWords(), words.isEmpty() ? 2 : 3 + words.size());
}

} // namespace buildertest
