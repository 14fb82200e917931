/*
 * Pins down the frame layer byte for byte: messages from several builders are compared with frames
 * written out by hand, so a change in byte order, header layout or checksum shows at once. The
 * remaining cases cover stamping a sequence number into a finished frame, the table of ids whose
 * replies carry data, and encoding a frame as the peer would send it.
 */
#include "CarilloFrame.h"
#include "BuilderTestKit.h"
#include "CarilloFileRequests.h"
#include "CarilloParameterRequests.h"
#include "CarilloReplies.h"
#include "CarilloSystemRequests.h"

using namespace buildertest;
using namespace codectest;

class TestCarilloFrame : public QObject
{
    Q_OBJECT

private slots:
    void goldenBytes_data()
    {
        QTest::addColumn<MessagePtr>("message");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray fiveBytes("ABCDE");
        // The header ends in the 16-bit complement of the sum of its first six bytes: AB + 01 is
        // AC, which gives FF53. A payload ends in the 32-bit complement of its byte sum, so the
        // nack's single 7 gives FFFFFFF8.
        QTest::newRow("ping") << MessagePtr(CarilloSystemRequests::ping()) << hex("AB 00 00 00 00 01 FF 53");
        QTest::newRow("application nack")
            << MessagePtr(CarilloReplies::nack(CARILLO_ID_TRIGGER_SYSTEM_EVENT, 7, 0x21))
            << hex("AB 21 00 01 01 06 FF 2B 00000007 FFFFFFF8");
        // "Show" travels with each group of four bytes reversed.
        QTest::newRow("string set Show")
            << MessagePtr(CarilloParameterRequests::singleStringSet(3, 0, "Show"))
            << hex("AB 00 00 04 00 18 FF 38 00000000 00010300 776F6853 00000000 FFFFFE5A");
        QTest::newRow("file post 5 bytes")
            << MessagePtr(CarilloFileRequests::postFile(1, 5, 5, 0, &fiveBytes, 2))
            << hex("AB 00 00 06 00 0D FF 41 00000001 00000005 00000000 00000005 44434241 00000045 FFFFFEA5");
    }
    void goldenBytes()
    {
        QFETCH(MessagePtr, message);
        QFETCH(QByteArray, bytes);
        QVERIFY(message);
        QCOMPARE(message->getBytes()->toHex(' '), bytes.toHex(' '));
    }

    void insertSequenceNumber()
    {
        QScopedPointer<CarilloMessage> m(CarilloFileRequests::postFile(1, 0, 0, 0, nullptr, 3));
        const QByteArray shared = *m->getBytes();  // a copy sharing the data
        QCOMPARE(m->insertSequenceNumber(0x107), m.data());
        // The message keeps the whole number, while the frame has one byte for it: 0x107 travels
        // as 7. The decode below also shows that the header checksum was renewed.
        QCOMPARE(m->getSequenceNumber(), 0x107u);
        const Decoded d = decode(m.data());
        QVERIFY(d.ok);
        QCOMPARE(int(d.sequence), 7);
        QCOMPARE(shared.at(1), '\0');  // detached before the change
        QCOMPARE(m->getBytes()->mid(8), shared.mid(8));

        // Seven bytes are one short of a header, so the call must return null and leave both bytes
        // and number as they were.
        CarilloMessage tooShort(new QByteArray(7, '\xAB'), false, false, CARILLO_ID_PING, 0);
        QVERIFY(tooShort.insertSequenceNumber(5) == nullptr);
        QCOMPARE(*tooShort.getBytes(), QByteArray(7, '\xAB'));
        QCOMPARE(tooShort.getSequenceNumber(), 0u);
    }

    void nonTrivialReply()
    {
        const QSet<int> withData { 2, 3, 4, 9, 10, 12, 14, 18, 23 };
        // The range runs past both ends of the set, so negative and unknown ids must answer false
        // too.
        for (int id = -1; id < 40; ++id)
            QVERIFY2(CarilloFrame::nonTrivialReply(id) == withData.contains(id), qPrintable(QString::number(id)));
    }

    void encodeSpeaksForThePeer()
    {
        const QByteArray f = CarilloFrame::encode(24, 0x0A, 3, { 0, 0x10200, word("Show"), 0 });
        QCOMPARE(f, rawFrame(24, 0x0A, 3, { 0, 0x10200, word("Show"), 0 }));
        // 65536 words are one more than a 16-bit length can express, and the result is an empty
        // array instead of a truncated length.
        QVERIFY(CarilloFrame::encode(19, 0, 0, QVector<quint32>(65536)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCarilloFrame)
#include "tst_carilloframe.moc"
