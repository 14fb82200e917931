/*
 * Tests the frame encoder and the ring-buffer parser, first apart and then joined. The encoding
 * tests hold both encode(), which drives the codec, and the helper rawFrame() to fixed bytes; the
 * parser tests then use rawFrame() to build their input. Bytes enter the ring, a parse call looks
 * for a whole frame or reports a damaged one, and a copy call takes the frame out, which is the
 * order the parser needs. The stream tests run that loop through feed() and drain() and compare
 * the resulting list of events.
 */
#include "CodecTestUtil.h"
#include "carillo_codec.h"

#include <QtTest>

using namespace codectest;

// Declares both types to Qt's meta-type system so that they can be columns of a test table and be
// read back with QFETCH.
Q_DECLARE_METATYPE(QVector<quint32>)
Q_DECLARE_METATYPE(codectest::Feed)

namespace {

QByteArray encode(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& words)
{
    // Builds a frame with the codec itself. The fields are filled in before the pack call, because
    // the checksums depend on them. A failed allocation, or a write whose length differs from the
    // announced size, gives an empty array, so the caller's comparison fails instead of reading a
    // half-written frame.
    carillo_message* m = nullptr;
    if (!CARILLO_MSG_alloc(&m, unsigned(words.size())))
        return {};
    m->length = quint16(words.size());
    m->flags = flags;
    m->id = id;
    for (int i = 0; i < words.size(); ++i)
        m->payload[i] = words[i];
    CARILLO_MSG_pack(m, sequence);
    QByteArray out(int(CARILLO_MSG_bytes(m)), '\0');
    const unsigned written = CARILLO_MSG_write(out.data(), m);
    // Freed before the length check, so both outcomes of the return release the message.
    CARILLO_MSG_free(m);
    return int(written) == out.size() ? out : QByteArray();
}

bool headerChecksumValid(const QByteArray& f)
{
    // Adds the six bytes ahead of the checksum and compares the complement's low 16 bits with
    // bytes 6 and 7, high byte first. For AB 05 00 00 00 01 the sum is 0xB1, so the checksum must
    // be 0xFF4E.
    quint32 sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += quint8(f[i]);
    return quint16(~sum) == quint16((quint8(f[6]) << 8) | quint8(f[7]));
}

// Owns the ring storage for one test. A failing QCOMPARE returns from the test at once, and the
// destructor still frees the buffer then. The allocation result is not kept, so the size has to be
// a power of two: with a refused size, put() would take 0 bytes.
struct Fifo {
    carillo_fifo f {};
    explicit Fifo(unsigned size = CARILLO_FIFO_DEFAULT_SIZE) { CARILLO_FIFO_alloc(&f, size); }
    ~Fifo() { CARILLO_FIFO_free(&f); }
    unsigned put(const QByteArray& b) { return CARILLO_FIFO_enqueue_bytes(&f, b.constData(), unsigned(b.size())); }
};

// The bytes within the first two words all differ, so a swapped byte order shows up. Their sum is
// 10 + 736 + 1020 = 1766 or 0x6E6, and the payload checksum is its complement, 0xFFFFF919.
const QVector<quint32> threeWords { 0x01020304u, 0xA0B0C0D0u, 0xFFFFFFFFu };

} // namespace

class TestFrameCodec : public QObject
{
    Q_OBJECT

private slots:
    // ---- encoding -----------------------------------------------------------

    void writesGoldenBytes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QVector<quint32>>("words");
        QTest::addColumn<QByteArray>("bytes");
        // Byte order on the wire: start byte, sequence, length (high byte first), flags, id, then
        // the header checksum. Without payload words the frame ends there, with no second
        // checksum.
        QTest::newRow("PING seq 5") << 1 << 0 << 5 << QVector<quint32>() << hex("AB 05 00 00 00 01 FF 4E");
        QTest::newRow("NACK 7 to id 6 seq 0x21")
            << 6 << 1 << 0x21 << QVector<quint32> { 7 } << hex("AB 21 00 01 01 06 FF 2B 00000007 FFFFFFF8");
        QTest::newRow("three words")
            << 19 << 0 << 0 << threeWords
            << hex("AB 00 00 03 00 13 FF 3E 01020304 A0B0C0D0 FFFFFFFF FFFFF919");
    }
    void writesGoldenBytes()
    {
        QFETCH(int, id);
        QFETCH(int, flags);
        QFETCH(int, sequence);
        QFETCH(QVector<quint32>, words);
        QFETCH(QByteArray, bytes);
        // Both builders must give the same bytes, since later tests use rawFrame() as the
        // reference. Comparing hex text makes a mismatch readable in the test log.
        QCOMPARE(encode(quint8(id), quint8(flags), quint8(sequence), words).toHex(' '), bytes.toHex(' '));
        QCOMPARE(rawFrame(quint8(id), quint8(flags), quint8(sequence), words).toHex(' '), bytes.toHex(' '));
    }

    void encodedSize_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<unsigned>("bytes");
        QTest::newRow("header only") << 0 << 8u;
        QTest::newRow("one word") << 1 << 16u;
        QTest::newRow("three words") << 3 << 24u;
        // A payload costs four bytes for each word plus four for its checksum, on top of the
        // 8-byte header: 12 + 4 * 65535 = 262152. An empty payload has no checksum word and stays
        // at 8.
        QTest::newRow("largest") << 65535 << 12u + 4u * 65535u;
    }
    void encodedSize()
    {
        QFETCH(int, words);
        QFETCH(unsigned, bytes);
        carillo_message* m = nullptr;
        QVERIFY(CARILLO_MSG_alloc(&m, unsigned(words)));
        m->length = quint16(words);
        QCOMPARE(CARILLO_MSG_bytes(m), bytes);
        // A message without words has a null payload, so code that reads the payload must look at
        // the length first.
        QCOMPARE(m->payload == nullptr, words == 0);
        if (words > 0)
            QCOMPARE(m->payload[words], 0u);  // room for the checksum word, zeroed
        CARILLO_MSG_free(m);
    }

    void allocRefusesUnencodableLength()
    {
        // A marker value that is only compared, never dereferenced: it shows that a refused
        // allocation leaves the caller's pointer alone. 65536 is the first count that no longer
        // fits the 16-bit length field.
        carillo_message* m = reinterpret_cast<carillo_message*>(0x1);
        QCOMPARE(CARILLO_MSG_alloc(&m, 65536), 0);
        QCOMPARE(m, reinterpret_cast<carillo_message*>(0x1));  // untouched
        QCOMPARE(CARILLO_MSG_alloc(nullptr, 1), 0);
        CARILLO_MSG_free(nullptr);
    }

    void stuffSequenceRewritesHeaderOnly()
    {
        QByteArray f = encode(19, 0, 0, threeWords);
        const QByteArray payload = f.mid(8);
        // Each round rewrites the same buffer, so the header checksum must be right after a rise
        // and after a fall of the sequence. With 7 the header sum is 0xAB + 7 + 3 + 19 = 0xC8 and
        // the checksum 0xFF37. The payload checksum does not cover the header and must stay as it
        // was.
        for (int seq : { 7, 1, 255 }) {
            CARILLO_MSG_stuff_sequence(reinterpret_cast<unsigned char*>(f.data()), quint8(seq));
            QCOMPARE(quint8(f[1]), quint8(seq));
            QVERIFY(headerChecksumValid(f));
            QCOMPARE(f.mid(8), payload);
            QCOMPARE(f, encode(19, 0, quint8(seq), threeWords));
        }
    }

    void idNames_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "INVALID ID";
        QTest::newRow("1") << 1 << "PING";
        QTest::newRow("2") << 2 << "ADVERTIZE HARD INFO";
        QTest::newRow("13") << 13 << "FILE POST";
        QTest::newRow("19") << 19 << "SET APP PARAMETER";
        QTest::newRow("25") << 25 << "RESET APP STRING";
        // 25 is the highest id here with a name of its own; 26, 255 and negative values must reach
        // the fallback text instead of indexing past a table.
        QTest::newRow("26") << 26 << "UNRECOGNIZED ID";
        QTest::newRow("255") << 255 << "UNRECOGNIZED ID";
        QTest::newRow("-1") << -1 << "UNRECOGNIZED ID";
    }
    void idNames()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(QString(CARILLO_MSG_id_string(id)), name);
    }

    // ---- receive buffer -----------------------------------------------------

    void fifoAlloc_data()
    {
        QTest::addColumn<unsigned>("size");
        QTest::addColumn<int>("ok");
        QTest::addColumn<unsigned>("empty");
        QTest::newRow("zero") << 0u << 0 << 0u;
        QTest::newRow("not a power of two") << 65535u << 0 << 0u;
        // The usable room is one byte less than the size, so a full ring of 65536 bytes holds
        // 65535. Sizes of zero or not a power of two are refused and leave no room at all.
        QTest::newRow("64 KiB") << 65536u << 1 << 65535u;
        QTest::newRow("default") << CARILLO_FIFO_DEFAULT_SIZE << 1 << CARILLO_FIFO_DEFAULT_SIZE - 1;
    }
    void fifoAlloc()
    {
        QFETCH(unsigned, size);
        QFETCH(int, ok);
        QFETCH(unsigned, empty);
        carillo_fifo f {};
        QCOMPARE(CARILLO_FIFO_alloc(&f, size), ok);
        QCOMPARE(CARILLO_FIFO_bytes_empty(&f), empty);
        // A buffer without storage takes nothing and never yields a frame.
        const QByteArray ping = rawFrame(1, 0, 5, {});
        if (!ok) {
            QCOMPARE(CARILLO_FIFO_enqueue_bytes(&f, ping.constData(), 8), 0u);
            // The error starts with code 5, so the check for 0 below proves that the parser clears
            // it even when there is no storage.
            carillo_parse_error e { 5, 0, 0, 0 };
            QCOMPARE(CARILLO_FIFO_parse(&f, &e), 0u);
            QCOMPARE(e.code, 0u);
        }
        // Called after a refused allocation too, so freeing has to cope with a buffer that was
        // never set.
        CARILLO_FIFO_free(&f);
        QVERIFY(f.buffer == nullptr);
    }

    // A 16384-word frame takes 12 + 65536 = 65548 bytes, 13 more than a 64 KiB ring can hold, so
    // the default size may not be lowered to that.
    void defaultBufferHoldsTheLargestFrameEitherSideAnnounces()
    {
        // The application accepts 16384-word payloads; such a frame must fit.
        QVERIFY(12u + 4u * 16384u <= CARILLO_FIFO_DEFAULT_SIZE - 1);
        QVERIFY(CARILLO_FIFO_DEFAULT_SIZE >= 256u * 1024u);
    }

    void parseResults_data()
    {
        // The parser returns the frame length in 32-bit words: 2 for a bare header, otherwise 2 +
        // N + 1 with the payload checksum, so N = 3 gives 6.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<unsigned>("words");
        QTest::newRow("header only") << rawFrame(1, 0, 5, {}) << 2u;
        QTest::newRow("N = 3") << rawFrame(19, 0, 9, threeWords) << 6u;
    }
    void parseResults()
    {
        QFETCH(QByteArray, frame);
        QFETCH(unsigned, words);
        Fifo fifo;
        carillo_parse_error e {};
        // Every byte but the last: nothing yet, and no error.
        for (int i = 0; i < frame.size() - 1; ++i) {
            QCOMPARE(fifo.put(frame.mid(i, 1)), 1u);
            QCOMPARE(CARILLO_FIFO_parse(&fifo.f, &e), 0u);
            QCOMPARE(e.code, 0u);
        }
        fifo.put(frame.right(1));
        QCOMPARE(CARILLO_FIFO_parse(&fifo.f, &e), words);
        // The frame stays in place until it is copied out.
        QCOMPARE(CARILLO_FIFO_bytes_used(&fifo.f), unsigned(frame.size()));
        carillo_message* m = nullptr;
        // Copying is what consumes the frame: the used count drops to 0 and the message has to be
        // freed by the test.
        QVERIFY(CARILLO_MSG_copy(&fifo.f, &m));
        QCOMPARE(CARILLO_FIFO_bytes_used(&fifo.f), 0u);
        QCOMPARE(m->start, quint8(0xAB));
        // Works the parser's return value out again from the delivered length, which ties the two
        // calls together.
        QCOMPARE(unsigned(m->length == 0 ? 2 : m->length + 3), words);
        QCOMPARE(m->checksum, quint16((quint8(frame[6]) << 8) | quint8(frame[7])));
        if (m->length) {
            quint32 sum = 0;
            // Sums the payload bytes only: the 8 header bytes and the 4 checksum bytes at the end
            // are left out.
            for (int i = 8; i < frame.size() - 4; ++i)
                sum += quint8(frame[i]);
            QCOMPARE(m->payload[m->length], ~sum);  // the checksum word is delivered too
        }
        CARILLO_MSG_free(m);
    }

    void streams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<codectest::Feed>("how");

        const QByteArray ping = rawFrame(1, 0, 5, {});
        const QString pingEvent = frameEvent(1, 0, 5, {});
        const QByteArray set = rawFrame(19, 0, 9, threeWords);
        const QString setEvent = frameEvent(19, 0, 9, threeWords);
        // Flag 0x80 marks a little-endian payload. The expected event lists the same words as for
        // the big-endian frame, so the parser has to undo the byte order.
        const QByteArray setLittle = rawFrame(19, 0x80, 9, threeWords);
        QByteArray damaged = set;
        // Byte 12 is the first byte of the second word: 0xA0 becomes 0xB0, the payload sum grows
        // by 16 and no longer matches its checksum.
        damaged[12] = char(damaged[12] ^ 0x10);  // one payload bit
        QByteArray badHeader = set;
        // Changes the low byte of the header checksum. Such a header cannot be told from garbage,
        // so no error event is expected for it.
        badHeader[7] = char(badHeader[7] ^ 0x01);
        // Valid header checksum announcing more than the buffer can hold.
        const QByteArray oversize = rawFrame(19, 0, 3, QVector<quint32>(65535, 0)).left(8);
        QByteArray reply = rawFrame(3, 0x03, 0x42, { 1, 2 });  // reply with PEND
        const QString replyEvent = frameEvent(3, 0x03, 0x42, { 1, 2 });

        struct Row {
            const char* name;
            QByteArray stream;
            QStringList expected;
        };
        // An error event lists code, sequence, flags and id. In the last row the first two payload
        // words spell the bytes AB 05 00 00 00 01 FF 4E, which is the PING with sequence 5.
        // Changing byte 20, in the fourth word, spoils the outer checksum, so the parser reports
        // the outer frame and then finds that PING.
        const QList<Row> rows {
            { "one frame", set, { setEvent } },
            { "merged frames", ping + set + reply + ping, { pingEvent, setEvent, replyEvent, pingEvent } },
            { "garbage before", QByteArray("\x01\x02garbage\xff", 11) + set, { setEvent } },
            { "stray start bytes in garbage", QByteArray("\xAB\x00\xAB\xAB\x13\x00\x00\x00\xAB\x01", 10) + ping + set,
              { pingEvent, setEvent } },
            { "little-endian payload", setLittle + set, { frameEvent(19, 0x80, 9, threeWords), setEvent } },
            { "damaged payload then good frame", damaged + set,
              { errorEvent(6, 9, 0, 19), setEvent } },
            { "damaged little-endian payload", QByteArray(setLittle).replace(16, 1, "\x55") + ping,
              { errorEvent(6, 9, 0x80, 19), pingEvent } },
            { "damaged header checksum skipped silently", badHeader + ping, { pingEvent } },
            { "oversize header skipped", oversize + set + ping, { setEvent, pingEvent } },
            // The bytes after a damaged frame's start byte are searched again:
            // a frame lying inside its payload is found.
            { "frame inside a damaged frame",
              rawFrame(24, 0, 1, { 0xAB050000u, 0x0001FF4Eu, 0, 0 }).replace(20, 1, "\x01") + rawFrame(1, 0, 6, {}),
              { errorEvent(6, 1, 0, 24), pingEvent, frameEvent(1, 0, 6, {}) } },
        };
        // Each stream runs in three ways with one expected list, since the events may not depend
        // on how the bytes are split between reads.
        for (const Row& row : rows) {
            QTest::addRow("%s, whole", row.name) << row.stream << row.expected << Whole;
            QTest::addRow("%s, byte by byte", row.name) << row.stream << row.expected << ByteByByte;
            QTest::addRow("%s, random splits", row.name) << row.stream << row.expected << RandomSplits;
        }
    }
    void streams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, expected);
        QFETCH(codectest::Feed, how);
        QCOMPARE(feed(stream, how), expected);
    }

    void damagedPayloadCostsOneByte()
    {
        // A payload error gives up only the start byte: of the 24 bytes, 23 stay in the ring and
        // are searched again. The error still carries sequence, flags and id from the header,
        // whose own checksum was good.
        QByteArray damaged = rawFrame(19, 0, 9, threeWords);
        damaged[9] = char(damaged[9] ^ 0x01);
        Fifo fifo;
        fifo.put(damaged);
        carillo_parse_error e {};
        QCOMPARE(CARILLO_FIFO_parse(&fifo.f, &e), 0u);
        QCOMPARE(e.code, 6u);
        QCOMPARE(e.sequence, quint8(9));
        QCOMPARE(e.flags, quint8(0));
        QCOMPARE(e.id, quint8(19));
        QCOMPARE(CARILLO_FIFO_bytes_used(&fifo.f), unsigned(damaged.size() - 1));
        // The next call starts clean: the rest holds no start byte.
        QCOMPARE(CARILLO_FIFO_parse(&fifo.f, &e), 0u);
        QCOMPARE(e.code, 0u);
    }

    void framesWrapTheRing()
    {
        // A 64-byte ring; the frame starts at every position once, so header,
        // payload and checksum each straddle the end somewhere.
        const QByteArray set = rawFrame(19, 0x80, 9, threeWords);
        const QString setEvent = frameEvent(19, 0x80, 9, threeWords);
        // Filler, a PING and more filler pass through the ring first, which moves the point where
        // the frame starts. For start = 39 that is 39 + 8 + 15 = 62 bytes, two short of the ring's
        // size, so the frame's header runs over the end.
        for (int start = 0; start < 64; ++start) {
            Fifo fifo(64);
            QStringList events;
            fifo.put(QByteArray(start % 40, 'x'));
            drain(&fifo.f, &events);
            fifo.put(rawFrame(1, 0, 1, {}));
            drain(&fifo.f, &events);
            fifo.put(QByteArray(start % 24, 'y'));
            drain(&fifo.f, &events);
            QCOMPARE(fifo.put(set), unsigned(set.size()));
            drain(&fifo.f, &events);
            QCOMPARE(events, QStringList({ frameEvent(1, 0, 1, {}), setEvent }));
            QCOMPARE(CARILLO_FIFO_bytes_used(&fifo.f), 0u);
        }
    }

    void fullBufferTakesOnlyWhatFits()
    {
        Fifo fifo(64);
        const QByteArray data(100, 'z');
        // Only 63 of the 100 bytes are taken. The caller must look at the returned count and offer
        // the rest again after draining.
        QCOMPARE(fifo.put(data), 63u);
        QCOMPARE(CARILLO_FIFO_bytes_empty(&fifo.f), 0u);
        QCOMPARE(fifo.put(data), 0u);

        // Nothing received is ever dropped: a long stream through a small
        // buffer arrives whole.
        QByteArray stream;
        QStringList expected;
        for (int i = 0; i < 50; ++i) {
            // Payloads run from 0 to 8 words, so the longest frame is 12 + 32 = 44 bytes and fits
            // the 63 usable ones. Each word repeats the loop index in its four bytes: i = 10 gives
            // one word, 0x0A0A0A0A.
            const QVector<quint32> words(i % 9, quint32(i) * 0x01010101u);
            stream += rawFrame(quint8(i % 26), 0, quint8(i), words);
            expected << frameEvent(quint8(i % 26), 0, quint8(i), words);
        }
        QCOMPARE(feed(stream, Whole, 64), expected);
        QCOMPARE(feed(stream, RandomSplits, 64, 7), expected);
    }

    void frameFillingTheWholeBuffer_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("delivered");
        // 64-byte ring holds 63 bytes: 12 + 4 * 12 = 60 fits, 12 + 4 * 13 = 64 does not.
        QTest::newRow("largest that fits") << 12 << true;
        QTest::newRow("one word too many") << 13 << false;
    }
    void frameFillingTheWholeBuffer()
    {
        QFETCH(int, words);
        QFETCH(bool, delivered);
        const QVector<quint32> payload(words, 0x11223344u);
        const QByteArray ping = rawFrame(1, 0, 2, {});
        // A frame that can never fit gives neither a frame event nor an error event, and the PING
        // behind it must still arrive; waiting for the frame to complete would block the ring for
        // good.
        QStringList expected;
        if (delivered)
            expected << frameEvent(19, 0, 1, payload);
        expected << frameEvent(1, 0, 2, {});
        QCOMPARE(feed(rawFrame(19, 0, 1, payload) + ping, ByteByByte, 64), expected);
    }

    void copyRefusesWithoutAWholeFrame()
    {
        Fifo fifo;
        carillo_message* m = nullptr;
        QCOMPARE(CARILLO_MSG_copy(&fifo.f, &m), 0);
        // 20 of the frame's 24 bytes are there. The copy must refuse, leave those bytes for the
        // rest to join, and leave the output pointer null.
        fifo.put(rawFrame(19, 0, 9, threeWords).left(20));
        QCOMPARE(CARILLO_MSG_copy(&fifo.f, &m), 0);
        QCOMPARE(CARILLO_FIFO_bytes_used(&fifo.f), 20u);
        QCOMPARE(CARILLO_MSG_copy(nullptr, &m), 0);
        QVERIFY(m == nullptr);
        QCOMPARE(CARILLO_FIFO_parse(nullptr, nullptr), 0u);
    }

    void encodeThenParseRoundTrip()
    {
        // The fixed seed makes a failure repeatable. The frames come from encode(), so here the
        // codec's own encoder and parser are checked against each other.
        QRandomGenerator rng(42);
        QByteArray stream;
        QStringList expected;
        for (int i = 0; i < 200; ++i) {
            QVector<quint32> words(int(rng.bounded(20)));
            for (quint32& w : words)
                w = rng.generate();
            const quint8 id = quint8(rng.bounded(256));
            const quint8 seq = quint8(rng.bounded(256));
            // Values below 16 keep the little-endian flag 0x80 out of the random frames.
            const quint8 flags = quint8(rng.bounded(16));
            stream += encode(id, flags, seq, words);
            expected << frameEvent(id, flags, seq, words);
        }
        QCOMPARE(feed(stream, RandomSplits, 1024, 3), expected);
    }
};

QTEST_APPLESS_MAIN(TestFrameCodec)
#include "tst_framecodec.moc"
