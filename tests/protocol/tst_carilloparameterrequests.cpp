/*
 * Checks the builders and readers for parameter messages: single and multi-form SETs, string SETs,
 * gets and lists. The helpers turn parameters and decoded payloads into the same flat list of pid
 * and value, so a test can compare what went in with what came out regardless of how it was split
 * into messages. Further cases cover the limits of the count field and of the message length, the
 * reading of live parameters and variants, and the address word that the payloads carry. The
 * read-back cases run the builders' output through the readers again.
 */
#include "CarilloParameterRequests.h"
#include "BuilderTestKit.h"
#include "CarilloAddress.h"
#include "CarilloFrame.h"
#include "Parameter.h"

using namespace buildertest;

namespace {

QVector<quint32> pairsOf(const QVector<CarilloParameterWord>& p)
{
    QVector<quint32> w;
    for (const CarilloParameterWord& x : p)
        w << x.pid << x.value;
    return w;
}

// Pids step by 3 from 100 and values start at 0xC0000000, so each number occurs once and a lost,
// doubled, swapped or reordered pair shows in a comparison.
QVector<CarilloParameterWord> someParameters(int n)
{
    QVector<CarilloParameterWord> p;
    for (int i = 0; i < n; ++i)
        p.append({ quint32(100 + 3 * i), 0xC0000000u + quint32(i) });
    return p;
}

// Words of a multi-form SET decoded back into (pid, value) pairs.
QVector<quint32> multiPairs(const QVector<quint32>& words)
{
    QVector<quint32> w;
    if (words.size() < 3)
        return w;
    // The address word sits between the first pid and its value, so the first pair is words 0 and
    // 2; the later pairs follow without gaps from word 3.
    w << words[0] << words[2];
    for (int i = 3; i + 1 < words.size(); i += 2)
        w << words[i] << words[i + 1];
    return w;
}

} // namespace

class TestCarilloParameterRequests : public QObject
{
    Q_OBJECT

private slots:
    void payloads_data()
    {
        payloadColumns();
        const quint32 show0 = word("Show"), show1 = 0;

        using R = CarilloParameterRequests;
        requestRow("single get", R::singleGet(42, 4), 18, { 42, 0x10400 });
        // The address word holds the target in bits 8 to 15 and the count from bit 16: target 2
        // and count 1 make 0x10200.
        requestRow("single set", R::singleSet(2, 0, 42, 0x3DCCCCCDu), 19, { 42, 0x10200, 0x3DCCCCCDu });
        // The second argument is 9 here and must appear nowhere in the payload.
        requestRow("single set ignores its zero argument", R::singleSet(5, 9, 1, 1), 19, { 1, 0x10500, 1 });
        requestRow("multi set of 3", R::multiSet(2, { { 10, 1 }, { 11, 2 }, { 20, 3 } }), 19,
                   { 10, 0x20030200u, 1, 11, 2, 20, 3 });
        // The 90 is 0x5A and fills the upper half of the last word.
        requestRow("subscribe meter list", R::subscribeMeterList(1, 90), 21, { 1, 0x10000100u, 0x5A0001u });
        // The last argument goes out first, ahead of the list's own entries.
        requestRow("create list", R::createList(QVector<quint32> { 1, 2, 0xFFFFFFFFu }, 1), 22,
                   { 1, 1, 2, 0xFFFFFFFFu });
        // Four characters need a second word, because the text ends in a zero byte that no longer
        // fits in the first. The empty string below still takes one word for the same reason.
        requestRow("string set", R::singleStringSet(3, 0, "Show"), 24, { 0, 0x10300, show0, show1 });
        requestRow("string set empty", R::singleStringSet(2, 7, QString()), 24, { 7, 0x10200, 0 });
    }
    void payloads() { verifyPayload(); }

    void multiSetCountField_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("address");
        QTest::newRow("1") << 1 << 0x20010500u;
        QTest::newRow("127") << 127 << 0x207F0500u;
        // The count has seven bits, so 127 is the largest it can state. From 128 on it is 0, and a
        // reader has to work out the number of pairs from the payload length.
        QTest::newRow("128 leaves the count 0") << 128 << 0x20000500u;
        QTest::newRow("130") << 130 << 0x20000500u;
    }
    void multiSetCountField()
    {
        QFETCH(int, n);
        QFETCH(quint32, address);
        const QVector<CarilloParameterWord> p = someParameters(n);
        QScopedPointer<CarilloMessage> m(CarilloParameterRequests::multiSet(5, p));
        const Decoded d = decode(m.data());
        QVERIFY(d.ok);
        // Each pair takes two words and the address one: 3 pairs make 7 words.
        QCOMPARE(d.words.size(), 2 * n + 1);
        QCOMPARE(d.words[1], address);
        QCOMPARE(multiPairs(d.words), pairsOf(p));
    }

    void multiSetRefusals()
    {
        QVERIFY(!CarilloParameterRequests::multiSet(2, QVector<CarilloParameterWord>()));
        // The payload length is a 16-bit number of words. 32767 pairs need 2 * 32767 + 1 = 65535
        // words and just fit; one pair more needs 65537 and is refused.
        QVERIFY(!CarilloParameterRequests::multiSet(2, someParameters(32768)));
        QScopedPointer<CarilloMessage> most(CarilloParameterRequests::multiSet(2, someParameters(32767)));
        QVERIFY(most);
        // With nothing to send, the splitting form returns an empty list, where multiSet() returns
        // null.
        QVERIFY(CarilloParameterRequests::multiSetsWithin(2, QVector<CarilloParameterWord>(), 128).isEmpty());
        QVERIFY(!CarilloParameterRequests::createList(QVector<quint32>(), 1));
        QVERIFY(!CarilloParameterRequests::createList(QList<QVariant*>(), 1));
    }

    void multiSetSplitsWithinTheMaximum_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("maxWords");
        QTest::addColumn<int>("messages");
        // 128 frame words: 2 header + 2n + 1 payload + 1 checksum -> 62 pairs.
        QTest::newRow("fits in one") << 62 << 128u << 1;
        QTest::newRow("one pair over") << 63 << 128u << 2;
        // Two full messages of 62 pairs leave 6 for a third.
        QTest::newRow("130 at 128 words") << 130 << 128u << 3;
        QTest::newRow("130 at 16384 words") << 130 << 16384u << 1;
        // No pair fits in 2 words, yet each message still takes one, so the maximum is exceeded
        // rather than the split never ending or dropping pairs.
        QTest::newRow("tiny maximum still moves one pair") << 5 << 2u << 5;
        QTest::newRow("single pair") << 1 << 128u << 1;
    }
    void multiSetSplitsWithinTheMaximum()
    {
        QFETCH(int, n);
        QFETCH(quint32, maxWords);
        QFETCH(int, messages);
        const QVector<CarilloParameterWord> p = someParameters(n);
        const QList<CarilloMessage*> list = CarilloParameterRequests::multiSetsWithin(2, p, maxWords);
        QCOMPARE(list.size(), messages);
        QVector<quint32> all;
        for (CarilloMessage* m : list) {
            // The smallest message, with one pair, has 2 header words, 3 payload words and 1
            // checksum word. Below 6 the maximum cannot be kept, so it is not checked.
            if (maxWords >= 6)
                QVERIFY(quint32(m->messageWords()) <= maxWords);
            const Decoded d = decode(m);
            QVERIFY(d.ok);
            QCOMPARE(d.id, quint8(CARILLO_ID_SET_APP_PARAMETER));
            const CarilloAddress a = CarilloAddress::decode(d.words[1]);
            QCOMPARE(int(a.effectiveForm()), int(CarilloAddress::MULTI));
            QCOMPARE(int(a.target), 2);
            const int pairs = (d.words.size() - 1) / 2;
            // The row of 130 pairs in one message is the one that reaches the 0 here.
            QCOMPARE(int(a.count), pairs > 127 ? 0 : pairs);
            all += multiPairs(d.words);
        }
        // The messages belong to the caller, who has to delete them.
        qDeleteAll(list);
        QCOMPARE(all, pairsOf(p));  // every pair once, in order
    }

    void multiSetReadsParameters()
    {
        // A float parameter (0 to 1, default 0.5) and an unsigned one (0 to 100, default 7).
        Parameter level(nullptr, 12, TOLVAN_FORMAT_FLOAT, 2, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0u, 0x3F800000u,
                        0x3F000000u, false);
        Parameter count(nullptr, 40, TOLVAN_FORMAT_UINT, 2, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0u, 100u, 7u, false);
        level.setValue(0.1, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The null entry must be skipped and not counted: the address word below says 2 pairs, not
        // 3.
        const QList<Parameter*> list { &level, nullptr, &count };

        QScopedPointer<CarilloMessage> m(CarilloParameterRequests::multiSet(2, list));
        // 0.1 travels as the bits of a 32-bit float, 0x3DCCCCCD; the unsigned parameter was never
        // set and sends its default 7.
        QCOMPARE(decode(m.data()).words, QVector<quint32>({ 12, 0x20020200u, 0x3DCCCCCDu, 40, 7 }));

        // Six words hold exactly one pair, so the two parameters go out in separate messages, each
        // with a count of 1.
        const QList<CarilloMessage*> split = CarilloParameterRequests::multiSetsWithin(2, list, 6);
        QCOMPARE(split.size(), 2);
        QCOMPARE(decode(split[0]).words, QVector<quint32>({ 12, 0x20010200u, 0x3DCCCCCDu }));
        QCOMPARE(decode(split[1]).words, QVector<quint32>({ 40, 0x20010200u, 7 }));
        qDeleteAll(split);
    }

    void createListReadsVariantsAsUnsigned()
    {
        // A signed, an unsigned and a text variant must all arrive as plain numbers, the text "7"
        // as 7.
        QVariant a(1), b(35u), c(QString("7"));
        QScopedPointer<CarilloMessage> m(CarilloParameterRequests::createList(QList<QVariant*> { &a, &b, &c }, 1));
        QCOMPARE(decode(m.data()).words, QVector<quint32>({ 1, 1, 35, 7 }));
    }

    void addressWord_data()
    {
        QTest::addColumn<quint32>("word");
        QTest::addColumn<int>("reserved");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("subFlags");
        QTest::addColumn<int>("form");
        QTest::newRow("single global") << 0x10200u << 0 << 2 << 1 << false << 0 << 0;
        QTest::newRow("meter list") << 0x10000100u << 0 << 1 << 0 << false << 0 << 1;
        QTest::newRow("multi 3 snapshot") << 0x20030500u << 0 << 5 << 3 << false << 0 << 2;
        // With every field at its maximum, a mask that is too narrow or a shift that is off gives
        // a wrong number in at least one column.
        QTest::newRow("every field") << 0x3FFFFFFFu << 15 << 255 << 127 << true << 15 << 3;
    }
    // What the quit takes back from the queue reads as it was built.
    void readBack_data()
    {
        QTest::addColumn<MessagePtr>("message");
        QTest::addColumn<bool>("isSet");
        QTest::addColumn<bool>("isText");
        QTest::addColumn<int>("target");
        QTest::addColumn<QVector<quint32>>("pairs");
        QTest::addColumn<QString>("text");
        using R = CarilloParameterRequests;
        QTest::newRow("single set") << MessagePtr(R::singleSet(3, 0, 42, 0x3DCCCCCDu)) << true << false << 3
                                    << QVector<quint32> { 42, 0x3DCCCCCDu } << QString();
        const QVector<CarilloParameterWord> three { { 10, 1 }, { 11, 2 }, { 20, 3 } };
        QTest::newRow("multi set of 3") << MessagePtr(R::multiSet(2, three)) << true << false << 2 << pairsOf(three) << QString();
        // Above 127 pairs the count field is 0: the length tells.
        const QVector<CarilloParameterWord> many = someParameters(200);
        QTest::newRow("multi set of 200") << MessagePtr(R::multiSet(5, many)) << true << false << 5 << pairsOf(many) << QString();
        // For string rows the pairs column holds just the pid. The umlaut takes two bytes in
        // UTF-8, so the text must survive a character that is not one byte long.
        QTest::newRow("string set") << MessagePtr(R::singleStringSet(4, 9, QString::fromUtf8("Bühne 1"))) << false << true << 4
                                    << QVector<quint32> { 9 } << QString::fromUtf8("Bühne 1");
        QTest::newRow("string set empty") << MessagePtr(R::singleStringSet(2, 7, QString())) << false << true << 2
                                          << QVector<quint32> { 7 } << QString();
        QTest::newRow("get") << MessagePtr(R::singleGet(42, 4)) << false << false << 0 << QVector<quint32>() << QString();
        QTest::newRow("list") << MessagePtr(R::subscribeMeterList(1, 90)) << false << false << 0 << QVector<quint32>() << QString();
        // This carries the id and payload shape of a single SET, but as a reply it must not be
        // read as one.
        QTest::newRow("reply") << MessagePtr(CarilloFrame::reply(CARILLO_ID_SET_APP_PARAMETER, 3, { 42, 0x10200, 1 })) << false
                               << false << 0 << QVector<quint32>() << QString();
    }
    void readBack()
    {
        QFETCH(MessagePtr, message);
        QFETCH(bool, isSet);
        QFETCH(bool, isText);
        QFETCH(int, target);
        QFETCH(QVector<quint32>, pairs);
        QFETCH(QString, text);
        QVERIFY(message);
        quint8 readTarget = 0;
        QVector<CarilloParameterWord> readPairs;
        // Both readers run on every row, so a SET taken for a text, or the reverse, fails as well.
        // Target and contents are compared only after a successful read.
        QCOMPARE(CarilloParameterRequests::readSet(*message, readTarget, readPairs), isSet);
        if (isSet) {
            QCOMPARE(int(readTarget), target);
            QCOMPARE(pairsOf(readPairs), pairs);
        }
        quint32 pid = 0;
        QString readText;
        QCOMPARE(CarilloParameterRequests::readStringSet(*message, readTarget, pid, readText), isText);
        if (isText) {
            QCOMPARE(int(readTarget), target);
            QCOMPARE(pid, pairs.value(0));
            QCOMPARE(readText, text);
        }
    }

    void addressWord()
    {
        QFETCH(quint32, word);
        QFETCH(int, reserved);
        QFETCH(int, target);
        QFETCH(int, count);
        QFETCH(bool, descending);
        QFETCH(int, subFlags);
        QFETCH(int, form);
        const CarilloAddress a = CarilloAddress::decode(word);
        QCOMPARE(int(a.reserved), reserved);
        QCOMPARE(int(a.target), target);
        QCOMPARE(int(a.count), count);
        QCOMPARE(a.descending, descending);
        QCOMPARE(int(a.subFlags), subFlags);
        // decode() keeps the form as it came, 3 included; mapping an unknown form is left to
        // effectiveForm().
        QCOMPARE(int(a.form), form);
        if (form == 3)
            QCOMPARE(int(a.effectiveForm()), int(CarilloAddress::RUN));  // unknown forms read as run
    }
};

QTEST_GUILESS_MAIN(TestCarilloParameterRequests)
#include "tst_carilloparameterrequests.moc"
