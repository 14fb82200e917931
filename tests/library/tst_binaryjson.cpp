/*
 * Checks that a JSON object survives writing and reading through BinaryJson, and that toObject
 * returns false for bytes that are no sound document. Four of the refused rows are cut or patched
 * from one valid document, with the root's size in the four bytes at offset 8.
 */
#include "BinaryJson.h"

#include <QtTest>

// The stored binary JSON: what is written reads back, and damaged headers are
// refused before Qt's own validation sees them.
class tst_BinaryJson : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QJsonObject object;
        object.insert(QStringLiteral("name"), QStringLiteral("Vocal"));
        object.insert(QStringLiteral("type"), 3);
        QJsonObject read;
        QVERIFY(BinaryJson::toObject(BinaryJson::fromObject(object), &read));
        QCOMPARE(read, object);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray valid = BinaryJson::fromObject(QJsonObject{ { QStringLiteral("a"), 1 } });
        QByteArray wrapped = valid;
        // A root size that wraps when added to the header size.
        wrapped.replace(8, 4, QByteArray("\xff\xff\xff\xff", 4));
        QByteArray beyond = valid;
        // The explicit length of 4 is needed because the literal begins with a zero byte, at which
        // a plain conversion would stop. Read little-endian the size is 256, more than this small
        // document holds.
        beyond.replace(8, 4, QByteArray("\x00\x01\x00\x00", 4));
        QByteArray tiny = valid;
        // A size of 4 covers the size field alone, not the rest of the root's fixed part.
        tiny.replace(8, 4, QByteArray("\x04\x00\x00\x00", 4));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << valid.left(12);
        QTest::newRow("size wraps") << wrapped;
        QTest::newRow("size beyond the data") << beyond;
        QTest::newRow("size below the root") << tiny;
        QTest::newRow("found by fuzzing")
            << QByteArray::fromHex("71626a7301000000ffffffffffffff71626a73010000000a0000ff0a00000001"
                                   "00000000000000000100000000000000");
        QTest::newRow("text") << QByteArray("{\"a\": 1}");
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QJsonObject object;
        QVERIFY(!BinaryJson::toObject(bytes, &object));
    }
};

QTEST_GUILESS_MAIN(tst_BinaryJson)
#include "tst_binaryjson.moc"
