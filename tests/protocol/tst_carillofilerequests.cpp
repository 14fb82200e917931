/*
 * Checks the payload words that the file request builders produce, and how postFile() cuts file
 * data out of a buffer. The table rows pair a built message with the id, words and last argument
 * expected of it, and one shared check reads them. The other cases call postFile() directly, first
 * for ranges it must refuse with a null message, then to unpack the data words and compare them
 * with the source bytes.
 */
#include "CarilloFileRequests.h"
#include "BuilderTestKit.h"
#include "PackedText.h"

using namespace buildertest;

class TestCarilloFileRequests : public QObject
{
    Q_OBJECT

private slots:
    void payloads_data()
    {
        payloadColumns();
        QByteArray fiveBytes("ABCDE");
        const quint32 show0 = word("Show"), show1 = 0;

        using R = CarilloFileRequests;
        requestRow("get file info", R::getFileInfo(3, 17), 9, { 2, 3 }, 17);
        // The true argument sets the top bit of the first word; with false, as in the upload row,
        // the bit stays clear.
        requestRow("open file for download", R::openFile("Show", CARILLO_FILE_SHOW, true, 4), 10,
                   { 0x80000004u, show0, show1 }, 4);
        requestRow("open file for upload", R::openFile("Show", CARILLO_FILE_FIRMWARE, false, 5), 10,
                   { 1, show0, show1 }, 5);
        requestRow("close file", R::closeFile(9, 6), 11, { 9 }, 6);
        // The second argument, 484, travels last, behind 1000 and 968; postFile() moves its count
        // to the end in the same way.
        requestRow("get file", R::getFile(9, 484, 1000, 968, 7), 12, { 9, 1000, 968, 484 }, 7);
        requestRow("post file 5 bytes", R::postFile(9, 5, 5, 0, &fiveBytes, 8), 13,
                   { 9, 5, 0, 5, word("ABCD"), 'E' }, 8);
        // Offset 3 and count 2 pick D and E, packed from the low byte up into 0x4544.
        requestRow("post file from offset", R::postFile(9, 2, 5, 3, &fiveBytes, 8), 13,
                   { 9, 5, 3, 2, quint32('D') | quint32('E') << 8 }, 8);
        requestRow("post file end marker", R::postFile(9, 0, 5, 5, nullptr, 8), 13, { 9, 5, 5, 0 }, 8);
    }
    void payloads() { verifyPayload(); }

    void postFileRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<quint32>("count");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<bool>("built");
        QTest::newRow("count without data") << 4u << 0u << false << false;
        QTest::newRow("reads past the end") << 4u << 3u << true << false;
        QTest::newRow("offset past the end") << 1u << 6u << true << false;
        // 0xFFFFFFFF + 2 wraps to 1 in 32 bits, so a plain comparison of that sum with the 5 bytes
        // would let it through.
        QTest::newRow("offset overflow") << 2u << 0xFFFFFFFFu << true << false;
        QTest::newRow("the last byte") << 1u << 4u << true << true;
    }
    void postFileRefusesWhatItCannotRead()
    {
        QFETCH(quint32, count);
        QFETCH(quint32, offset);
        QFETCH(bool, withData);
        QFETCH(bool, built);
        const QByteArray data("01234");
        QScopedPointer<CarilloMessage> m(
            CarilloFileRequests::postFile(1, count, 5, offset, withData ? &data : nullptr, 1));
        QCOMPARE(bool(m), built);
    }

    void fileDataFollowsThePackedRule()
    {
        QRandomGenerator rng(5);
        for (int count : { 1, 2, 3, 4, 5, 483, 484 }) {
            QByteArray data(600, Qt::Uninitialized);
            for (char& c : data)
                c = char(rng.bounded(256));
            QScopedPointer<CarilloMessage> m(CarilloFileRequests::postFile(2, quint32(count), 600, 7, &data, 1));
            const Decoded d = decode(m.data());
            // Four words precede the data, which rounds up to whole words: 5 bytes take 2, while
            // 483 and 484 both take 121.
            QCOMPARE(d.words.size(), 4 + (count + 3) / 4);
            const QByteArray back = PackedText::unpackBytes(d.words.constData() + 4, d.words.size() - 4);
            QCOMPARE(back.left(count), data.mid(7, count));
            QCOMPARE(back.mid(count), QByteArray(back.size() - count, '\0'));
        }
    }
};

QTEST_GUILESS_MAIN(TestCarilloFileRequests)
#include "tst_carillofilerequests.moc"
