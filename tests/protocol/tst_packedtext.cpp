/*
 * Checks how text is packed into 32-bit words for the mixer and read back. The first tests drive
 * the PackedText functions directly; others build whole requests, decode them and unpack the words
 * behind the fixed arguments, so the length limits of the request builders are covered too. Text
 * coming from the mixer is tested separately, because bytes that are not valid UTF-8 must still
 * give readable text.
 */
#include "PackedText.h"
#include "BuilderTestKit.h"
#include "CarilloFileRequests.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"

using namespace buildertest;

// Qt Test runs each slot once per row of the slot with the same name plus _data, so the column
// names and types there must match the QFETCH calls.
class TestPackedText : public QObject
{
    Q_OBJECT

private slots:
    void packedStrings_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<int>("words");
        // A terminating zero byte is part of the count, so n bytes take n / 4 + 1 words and even
        // empty text takes one.
        QTest::newRow("empty") << QByteArray() << 1;
        QTest::newRow("3 bytes") << QByteArray("abc") << 1;
        QTest::newRow("4 bytes take one more word") << QByteArray("Show") << 2;
        QTest::newRow("5 bytes") << QByteArray("Shows") << 2;
        QTest::newRow("252 bytes") << QByteArray(252, 'x') << 64;
        QTest::newRow("254 bytes, the most") << QByteArray(254, 'x') << 64;
        // 255 bytes and a terminator would still fill exactly 64 words, so the refusal comes from
        // a limit on the text length, not from the word count. Zero words stands for refused.
        QTest::newRow("255 bytes refused") << QByteArray(255, 'x') << 0;
    }
    void packedStrings()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(int, words);
        const QVector<quint32> packed = PackedText::packString(utf8);
        QCOMPARE(packed.size(), words);
        if (words == 0)
            return;
        const QByteArray bytes = PackedText::unpackBytes(packed.constData(), packed.size());
        // unpackBytes keeps the zero padding: "Show" takes 2 words and comes back with 4 zero
        // bytes behind it. unpackString drops them.
        QCOMPARE(bytes, utf8 + QByteArray(4 * words - utf8.size(), '\0'));
        QCOMPARE(PackedText::unpackString(packed.constData(), packed.size()), QString::fromUtf8(utf8));
    }

    void longTextsAreRefusedOrCut_data()
    {
        QTest::addColumn<MessagePtr>("message");
        QTest::addColumn<int>("fixedWords");
        QTest::addColumn<QString>("sent");  // null when no message is expected

        const QString ascii70(70, 'n');
        const QString accents = QString(40, QChar(0x00E9));                      // 2 bytes each
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB9").repeated(20);  // 4 bytes each
        const QString long255(255, 'f');
        const QString long254(254, 'f');
        QTest::newRow("snapshot name cut to 63 bytes")
            << MessagePtr(CarilloShowRequests::nameSnapshot(1, ascii70, 0)) << 3 << ascii70.left(63);
        // 31 characters make 62 bytes; a 32nd would end at byte 64, past the limit of 63.
        QTest::newRow("device name cut before a 2-byte character")
            << MessagePtr(CarilloSystemRequests::setSystemLabel(accents)) << 1 << accents.left(31);
        // 15 characters make 60 bytes. Each is a surrogate pair in QString, hence 2 * 15 units.
        QTest::newRow("label cut before a 4-byte character")
            << MessagePtr(CarilloParameterRequests::singleStringSet(2, 1, emoji)) << 2 << emoji.left(2 * 15);
        QTest::newRow("label of exactly 63 bytes kept")
            << MessagePtr(CarilloParameterRequests::singleStringSet(2, 1, ascii70.left(63))) << 2 << ascii70.left(63);
        QTest::newRow("file name of 254 bytes")
            << MessagePtr(CarilloFileRequests::openFile(long254, CARILLO_FILE_BROWSE, true, 1)) << 1 << long254;
        QTest::newRow("file name of 255 bytes refused")
            << MessagePtr(CarilloFileRequests::openFile(long255, CARILLO_FILE_BROWSE, true, 1)) << 1 << QString();
        QTest::newRow("transport text of 255 bytes refused")
            << MessagePtr(CarilloShowRequests::transportCommand(1000, long255)) << 2 << QString();
    }
    void longTextsAreRefusedOrCut()
    {
        QFETCH(MessagePtr, message);
        QFETCH(int, fixedWords);
        QFETCH(QString, sent);
        // Only a null QString means refusal; an empty but non-null one would expect a message.
        if (sent.isNull()) {
            QVERIFY(!message);
            return;
        }
        QVERIFY(message);
        const Decoded d = decode(message.data());
        QVERIFY(d.ok);
        const QVector<quint32> text = d.words.mid(fixedWords);
        QCOMPARE(PackedText::unpackString(text.constData(), text.size()), sent);
        // Rounds up with the terminator included: 63 bytes give 67 / 4 = 16 words, 254 give 64.
        QCOMPARE(text.size(), (sent.toUtf8().size() + 4) / 4);
    }

    void textFromMixer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Main") << "Main";
        QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
        QTest::newRow("4-byte utf-8") << QByteArray("\xF0\x9F\x8E\xB9") << QString::fromUtf8("\xF0\x9F\x8E\xB9");
        // One invalid sequence makes the whole text be read as Latin-1, one character per byte.
        QTest::newRow("latin-1") << QByteArray("Caf\xE9") << QString::fromLatin1("Caf\xE9");
        QTest::newRow("truncated sequence") << QByteArray("ab\xC3") << QString::fromLatin1("ab\xC3");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromLatin1("\xC0\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QString::fromLatin1("\xED\xA0\x80");
        // The explicit length is needed, since a plain literal would end at the NUL.
        QTest::newRow("embedded NUL kept") << QByteArray("a\0b", 3) << QString::fromUtf8("a\0b", 3);
        QTest::newRow("embedded NUL kept, latin-1") << QByteArray("\xE9\0x", 3) << QString::fromLatin1("\xE9\0x", 3);
        // These bytes would encode U+110000, the first value past the Unicode range.
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString::fromLatin1("\xF4\x90\x80\x80");
    }
    void textFromMixer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(PackedText::textFromBytes(bytes), text);
    }

    void whatWasSentComesBackIntact()
    {
        for (const QString& name : { QString::fromUtf8("B\xC3\xBChne"), QString::fromUtf8("\xE9\x9F\xB3\xE9\x9F\xBF"),
                                     QString("Kick"), QString() }) {
            QScopedPointer<CarilloMessage> m(CarilloParameterRequests::singleStringSet(2, 4, name));
            const Decoded d = decode(m.data());
            QCOMPARE(PackedText::unpackString(d.words.constData() + 2, d.words.size() - 2), name);
        }
    }

    void unpackStringStopsAtTheEnd()
    {
        // No terminator inside the words: the text runs to the end of them.
        const QVector<quint32> w { word("abcd"), word("efgh") };
        QCOMPARE(PackedText::unpackString(w.constData(), w.size()), QString("abcdefgh"));
        // A null pointer gives empty text even with a non-zero word count.
        QCOMPARE(PackedText::unpackString(nullptr, 3), QString());
    }
};

QTEST_GUILESS_MAIN(TestPackedText)
#include "tst_packedtext.moc"
