/*
 * Checks the frames that CarilloMessager builds and its helpers for text, packed words and address
 * words. Most tests build a message, send its bytes through decode(), which parses them with the C
 * receive buffer, and compare the header fields and payload words with literals. The golden byte
 * rows compare raw bytes instead, so a mistake shared by builder and parser would still show.
 * Tests of multi-form SETs flatten the input and the decoded words into the same pid, value
 * sequence, which reveals a lost, repeated or reordered pair. The tests share no state.
 */
#include "CarilloMessager.h"
#include "CodecTestUtil.h"
#include "Parameter.h"
#include "carillo_codec.h"

#include <QSharedPointer>
#include <QtTest>

using namespace codectest;

using MessagePtr = QSharedPointer<CarilloMessage>;
// QtTest keeps column values as meta types, so the type must be declared before addColumn and
// QFETCH use it. The shared pointer lets a data row own its message while the test holds a copy.
Q_DECLARE_METATYPE(MessagePtr)
Q_DECLARE_METATYPE(QVector<quint32>)

namespace {

// ok is false when nothing could be parsed, and also when bytes are left after the first frame; in
// the second case the other fields are filled in all the same.
struct Decoded {
    bool ok = false;
    quint8 sequence = 0, flags = 0, id = 0;
    QVector<quint32> words;
};

// Reads a built frame back through the receive buffer.
Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    carillo_fifo fifo {};
    if (!CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE))
        return d;
    carillo_parse_error e {};
    // A frame that the buffer takes only in part is not parsed, so it ends as ok false.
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
            // The words are in d by now, so the result refers neither to this message nor to the
            // buffer freed below.
            CARILLO_MSG_free(m);
        }
    }
    CARILLO_FIFO_free(&fifo);
    return d;
}

// A refused build, which gives null, decodes to ok false instead of crashing the test.
Decoded decode(const CarilloMessage* m)
{
    return m && m->getBytes() ? decode(*m->getBytes()) : Decoded();
}

// The first character lands in the lowest byte: "Show" (53 68 6F 77) gives 0x776F6853. The casts
// through quint8 keep a byte of 0x80 or more from spreading its sign into the higher bytes. The
// pointer must have four readable bytes.
quint32 word(const char* four)  // packed-string word of four bytes
{
    return quint32(quint8(four[0])) | quint32(quint8(four[1])) << 8 | quint32(quint8(four[2])) << 16
        | quint32(quint8(four[3])) << 24;
}

// Gives the same flat pid, value order as multiPairs(), so the two can be compared directly.
QVector<quint32> pairsOf(const QVector<CarilloParameterWord>& p)
{
    QVector<quint32> w;
    for (const CarilloParameterWord& x : p)
        w << x.pid << x.value;
    return w;
}

// Pids run 100, 103, 106 and values count up from 0xC0000000, so no two pairs are equal and a
// swapped or dropped one is noticed.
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
    // One pid, the address word and one value are the least that make a pair.
    if (words.size() < 3)
        return w;
    // The address word sits at index 1, between the first pid and its value; later pairs are
    // adjacent. So { 10, 0x20030200, 1, 11, 2, 20, 3 } becomes { 10, 1, 11, 2, 20, 3 }.
    w << words[0] << words[2];
    for (int i = 3; i + 1 < words.size(); i += 2)
        w << words[i] << words[i + 1];
    return w;
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the rows for the slot with
// the same name before it.
class TestMessager : public QObject
{
    Q_OBJECT

private slots:
    void payloads_data()
    {
        QTest::addColumn<MessagePtr>("message");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("isReply");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("processId");
        QTest::addColumn<QVector<quint32>>("words");

        const quint32 value = 0x1234u;
        // This array is gone by the time payloads() runs, so the file messages below must carry
        // their own copy of its bytes.
        QByteArray fiveBytes("ABCDE");
        DeviceInfo ip;
        ip.isStatic = true;
        ip.staticAddress = 0xC0A80102u;
        ip.subnetMask = 0xFFFFFF00u;
        ip.defaultGateway = 0xC0A80101u;
        // Four characters fill the first word, so the terminating zero needs a second one.
        const quint32 show0 = word("Show"), show1 = 0;

        // Adds a request row: no reply bit and sequence 0, since no number has been inserted yet.
        // A pid of -1 stands for a message without a process. MessagePtr takes over the raw
        // pointer.
        auto req = [](const char* name, CarilloMessage* m, int id, QVector<quint32> words, int pid = -1) {
            QTest::newRow(name) << MessagePtr(m) << id << false << 0 << pid << words;
        };
        // Adds a reply row: it carries the sequence number given to the builder, and no process
        // id.
        auto rep = [](const char* name, CarilloMessage* m, int id, int seq, QVector<quint32> words) {
            QTest::newRow(name) << MessagePtr(m) << id << true << seq << -1 << words;
        };
        using M = CarilloMessager;
        req("ping", M::pingCarilloMessage(), 1, {});
        req("get hard info", M::getHardwareInfoCarilloMessage(), 3, {});
        req("get soft info", M::getSoftwareInfoCarilloMessage(), 4, {});
        req("reboot", M::rebootCarilloMessage(2), 5, { 2 });
        // With id 6 the first word tells the events apart, 0 for connect, 1 for disconnect, 4 for
        // identify, and the arguments follow it.
        req("connect", M::connectCarilloMessage(CARILLO_CONNECT_NORMAL), 6, { 0, 0 });
        req("fast connect", M::fastConnectCarilloMessage(CARILLO_CONNECT_FAST, 0), 6, { 0, 1, 0 });
        req("disconnect", M::disconnectCarilloMessage(CARILLO_DISCONNECT_SHOW_LOADED), 6, { 1, 6 });
        req("identify", M::identifyCarilloMessage(1800), 6, { 4, 1800 });
        req("sync current state", M::syncCurrentStateCarilloMessage(), 6, { 6 });
        req("begin update", M::beginUpdateCarilloMessage(), 6, { 8 });
        req("process files", M::processFilesCarilloMessage(), 6, { 10 });
        req("enable tunnel", M::enableTunnelCarilloMessage(), 6, { 16 });
        // Id 7 is laid out the same way with its own numbers: 1 loads, 2 stores, 3 deletes.
        req("load snapshot", M::loadSnapshotCarilloMessage(12), 7, { 1, 12 });
        req("store snapshot", M::storeSnapshotCarilloMessage(3, 0x5F000000u), 7, { 2, 3, 0x5F000000u });
        req("delete snapshot", M::deleteSnapshotCarilloMessage(4, 77), 7, { 3, 4, 77 });
        // The text goes last because its length varies, so the 9 comes before it although it is
        // the third argument.
        req("name snapshot", M::nameSnapshotCarilloMessage(5, "Show", 9), 7, { 5, 5, 9, show0, show1 });
        req("show ready", M::showReadyCarilloMessage(), 7, { 6 });
        req("push show", M::pushShowCarilloMessage(), 7, { 7 });
        req("write show", M::writeShowCarilloMessageAtTime(1000), 7, { 8, 1000 });
        req("set show", M::setShowCarilloMessageAtTime(1001), 7, { 9, 1001 });
        req("show ok", M::showOkCarilloMessage(), 7, { 10 });
        req("transport with value", M::transportCommandCarilloMessage(67, &value), 7, { 11, 67, value });
        // A null value leaves the word out altogether; it is not sent as 0.
        req("transport without value", M::transportCommandCarilloMessage(5, nullptr), 7, { 11, 5 });
        req("transport with text", M::transportCommandCarilloMessage(1000, QString("Show")), 7,
            { 11, 1000, show0, show1 });
        req("get show info", M::getShowInfoCarilloMessage(), 9, { 5 });
        req("get file info", M::getFileInfoCarilloMessage(3, 17), 9, { 2, 3 }, 17);
        // The bool sets the top bit of the first word and the file type sits below it: true with
        // type 4 gives 0x80000004, false with type 1 gives 1. The process id stays on the message
        // and is not among the words.
        req("open file for download", M::openFileCarilloMessage("Show", CARILLO_FILE_SHOW, true, 4), 10,
            { 0x80000004u, show0, show1 }, 4);
        req("open file for upload", M::openFileCarilloMessage("Show", CARILLO_FILE_FIRMWARE, false, 5), 10,
            { 1, show0, show1 }, 5);
        req("close file", M::closeFileCarilloMessage(9, 6), 11, { 9 }, 6);
        // The wire order differs from the argument order: the count, 484, is the second argument
        // but the last word.
        req("get file", M::getFileCarilloMessage(9, 484, 1000, 968, 7), 12, { 9, 1000, 968, 484 }, 7);
        req("post file 5 bytes", M::postFileCarilloMessage(9, 5, 5, 0, &fiveBytes, 8), 13,
            { 9, 5, 0, 5, word("ABCD"), 'E' }, 8);
        // Offset 3 and count 2 pick "DE" out of "ABCDE", packed into one zero-filled word, 0x4544.
        req("post file from offset", M::postFileCarilloMessage(9, 2, 5, 3, &fiveBytes, 8), 13,
            { 9, 5, 3, 2, quint32('D') | quint32('E') << 8 }, 8);
        // A count of 0 needs no data pointer, and the payload ends after the four fixed words.
        req("post file end marker", M::postFileCarilloMessage(9, 0, 5, 5, nullptr, 8), 13, { 9, 5, 5, 0 }, 8);
        req("get system status", M::getSystemStatusCarilloMessage(18), 14, { 18 });
        req("set boot code", M::setBootCodeCarilloMessage(CARILLO_BOOT_CODE_UPDATE), 15, { 1, 1 });
        req("set system label", M::setSystemLabelCarilloMessage("Show"), 15, { 3, show0, show1 });
        req("set static ip", M::setStaticIpConfigCarilloMessage(ip), 15,
            { 6, 1, 0xC0A80102u, 0xFFFFFF00u, 0xC0A80101u });
        req("dynamic ip", M::setStaticIpConfigCarilloMessage(DeviceInfo()), 15, { 6, 0, 0, 0, 0 });
        // In the address word the count 1 sits at bit 16 and the target 4 at bit 8, giving
        // 0x10400.
        req("single get", M::singleParameterGetCarilloMessage(42, 4), 18, { 42, 0x10400 });
        req("single set", M::singleParameterSetCarilloMessage(2, 0, 42, 0x3DCCCCCDu), 19,
            { 42, 0x10200, 0x3DCCCCCDu });
        req("single set ignores its zero argument", M::singleParameterSetCarilloMessage(5, 9, 1, 1), 19,
            { 1, 0x10500, 1 });
        req("multi set of 3", M::multiParameterSetCarilloMessage(2, { { 10, 1 }, { 11, 2 }, { 20, 3 } }), 19,
            { 10, 0x20030200u, 1, 11, 2, 20, 3 });
        // The 90 travels as 0x5A in the upper half of the last word.
        req("subscribe meter list", M::subscribeMeterListCarilloMessage(1, 90), 21, { 1, 0x10000100u, 0x5A0001u });
        req("create list", M::createListCarilloMessage(QVector<quint32> { 1, 2, 0xFFFFFFFFu }, 1), 22,
            { 1, 1, 2, 0xFFFFFFFFu });
        req("string set", M::singleStringSetCarilloMessage(3, 0, "Show"), 24, { 0, 0x10300, show0, show1 });
        // A null text still takes one word, which holds its terminator.
        req("string set empty", M::singleStringSetCarilloMessage(2, 7, QString()), 24, { 7, 0x10200, 0 });

        rep("ack", M::ackCarilloReply(CARILLO_ID_SET_APP_PARAMETER, 0x33), 19, 0x33, {});
        rep("nack", M::nackCarilloReply(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_ERROR_BAD_LENGTH, 0x21), 6, 0x21,
            { 7 });
        // The id is passed through as it is, without a check against the known ones.
        rep("ack to an unknown id", M::ackCarilloReply(carillo_message_id(200), 1), 200, 1, {});
        rep("hard info reply", M::getHardwareInfoCarilloReply(0x00010040u, 0xDEADBEEFu, 9), 3, 9,
            { 0x00010040u, 0xDEADBEEFu });
        rep("soft info reply", M::getSoftwareInfoCarilloReply(0x0106, 2, 0x0203, 10), 4, 10, { 0x0106, 2, 0x0203 });
        rep("system event reply", M::systemEventCarilloReply(CARILLO_SE_LOCK_CHANGES, 11), 6, 11, { 2 });
        rep("application event reply", M::applicationEventCarilloReply(CARILLO_AE_NAME_SNAPSHOT, 12), 7, 12, { 5 });
        rep("max message words reply", M::getMaxMsgWordsCarilloReply(16384, 13), 14, 13, { 2, 16384 });
    }
    void payloads()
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
        // A frame without payload is its two header words. A payload of n words adds n + 1, the
        // extra one being its checksum, so one payload word makes a frame of 4.
        QCOMPARE(message->messageWords(), words.isEmpty() ? 2 : 3 + words.size());
    }

    void goldenBytes_data()
    {
        QTest::addColumn<MessagePtr>("message");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray fiveBytes("ABCDE");
        // The header is AB, sequence, a two-byte length with the high byte first, flags, id, and
        // the inverted sum of those six bytes: AB + 01 = AC, inverted FF53.
        QTest::newRow("ping") << MessagePtr(CarilloMessager::pingCarilloMessage()) << hex("AB 00 00 00 00 01 FF 53");
        QTest::newRow("application nack")
            << MessagePtr(CarilloMessager::nackCarilloReply(CARILLO_ID_TRIGGER_SYSTEM_EVENT, 7, 0x21))
            << hex("AB 21 00 01 01 06 FF 2B 00000007 FFFFFFF8");
        // "Show" travels with each group of four bytes reversed.
        QTest::newRow("string set Show")
            << MessagePtr(CarilloMessager::singleStringSetCarilloMessage(3, 0, "Show"))
            << hex("AB 00 00 04 00 18 FF 38 00000000 00010300 776F6853 00000000 FFFFFE5A");
        // The payload checksum is the inverted sum of the payload's bytes, not of its words: here
        // they add up to 0x15A, so FFFFFEA5 follows.
        QTest::newRow("file post 5 bytes")
            << MessagePtr(CarilloMessager::postFileCarilloMessage(1, 5, 5, 0, &fiveBytes, 2))
            << hex("AB 00 00 06 00 0D FF 41 00000001 00000005 00000000 00000005 44434241 00000045 FFFFFEA5");
    }
    void goldenBytes()
    {
        QFETCH(MessagePtr, message);
        QFETCH(QByteArray, bytes);
        QVERIFY(message);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(message->getBytes()->toHex(' '), bytes.toHex(' '));
    }

    void insertSequenceNumber()
    {
        QScopedPointer<CarilloMessage> m(CarilloMessager::postFileCarilloMessage(1, 0, 0, 0, nullptr, 3));
        const QByteArray shared = *m->getBytes();  // a copy sharing the data
        // Success returns the message itself. The full number, 0x107, is kept on the message,
        // while the frame has one byte for it and carries 7.
        QCOMPARE(m->insertSequenceNumber(0x107), m.data());
        QCOMPARE(m->getSequenceNumber(), 0x107u);
        const Decoded d = decode(m.data());
        QVERIFY(d.ok);
        QCOMPARE(int(d.sequence), 7);
        QCOMPARE(shared.at(1), '\0');  // detached before the change
        // Only the header changes; the payload and its checksum from byte 8 on stay as they were.
        QCOMPARE(m->getBytes()->mid(8), shared.mid(8));

        // Seven bytes are one short of a header, so the call must return null and leave both the
        // bytes and the stored number alone.
        CarilloMessage tooShort(new QByteArray(7, '\xAB'), false, false, CARILLO_ID_PING, 0);
        QVERIFY(tooShort.insertSequenceNumber(5) == nullptr);
        QCOMPARE(*tooShort.getBytes(), QByteArray(7, '\xAB'));
        QCOMPARE(tooShort.getSequenceNumber(), 0u);
    }

    void nonTrivialReply()
    {
        const QSet<int> withData { 2, 3, 4, 9, 10, 12, 14, 18, 23 };
        // The range starts below zero and runs past the largest listed id, so values outside the
        // set must answer false too.
        for (int id = -1; id < 40; ++id)
            QVERIFY2(CarilloMessager::nonTrivialReply(id) == withData.contains(id), qPrintable(QString::number(id)));
    }

    // A packed string always has at least one zero byte, so n bytes take n / 4 + 1 words: 3 take
    // 1, 4 take 2, and 252 to 254 take 64. A result of 0 words means the text was refused.
    void packedStrings_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<int>("words");
        QTest::newRow("empty") << QByteArray() << 1;
        QTest::newRow("3 bytes") << QByteArray("abc") << 1;
        QTest::newRow("4 bytes take one more word") << QByteArray("Show") << 2;
        QTest::newRow("5 bytes") << QByteArray("Shows") << 2;
        QTest::newRow("252 bytes") << QByteArray(252, 'x') << 64;
        QTest::newRow("254 bytes, the most") << QByteArray(254, 'x') << 64;
        QTest::newRow("255 bytes refused") << QByteArray(255, 'x') << 0;
    }
    void packedStrings()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(int, words);
        const QVector<quint32> packed = CarilloMessager::packString(utf8);
        QCOMPARE(packed.size(), words);
        if (words == 0)
            return;
        const QByteArray bytes = CarilloMessager::unpackBytes(packed.constData(), packed.size());
        // unpackBytes() returns the zero filling as well, four bytes of it for "Show", while
        // unpackString() below stops at the terminator.
        QCOMPARE(bytes, utf8 + QByteArray(4 * words - utf8.size(), '\0'));
        QCOMPARE(CarilloMessager::unpackString(packed.constData(), packed.size()), QString::fromUtf8(utf8));
    }

    void longTextsAreRefusedOrCut_data()
    {
        QTest::addColumn<MessagePtr>("message");
        // The number of payload words before the text, which the test skips.
        QTest::addColumn<int>("fixedWords");
        QTest::addColumn<QString>("sent");  // null when no message is expected

        const QString ascii70(70, 'n');
        const QString accents = QString(40, QChar(0x00E9));                      // 2 bytes each
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB9").repeated(20);  // 4 bytes each
        const QString long255(255, 'f');
        const QString long254(254, 'f');
        using M = CarilloMessager;
        QTest::newRow("snapshot name cut to 63 bytes")
            << MessagePtr(M::nameSnapshotCarilloMessage(1, ascii70, 0)) << 3 << ascii70.left(63);
        // The limit is 63 bytes: 31 characters of 2 bytes make 62, and a 32nd would end at 64.
        QTest::newRow("device name cut before a 2-byte character")
            << MessagePtr(M::setSystemLabelCarilloMessage(accents)) << 1 << accents.left(31);
        // Fifteen characters of 4 bytes make 60, and a sixteenth would end at 64. Each takes two
        // QChars in a QString, hence 2 * 15.
        QTest::newRow("label cut before a 4-byte character")
            << MessagePtr(M::singleStringSetCarilloMessage(2, 1, emoji)) << 2 << emoji.left(2 * 15);
        QTest::newRow("label of exactly 63 bytes kept")
            << MessagePtr(M::singleStringSetCarilloMessage(2, 1, ascii70.left(63))) << 2 << ascii70.left(63);
        QTest::newRow("file name of 254 bytes")
            << MessagePtr(M::openFileCarilloMessage(long254, CARILLO_FILE_BROWSE, true, 1)) << 1 << long254;
        // Names and labels are shortened, but file names and transport texts over 254 bytes give
        // no message at all. The null QString marks that.
        QTest::newRow("file name of 255 bytes refused")
            << MessagePtr(M::openFileCarilloMessage(long255, CARILLO_FILE_BROWSE, true, 1)) << 1 << QString();
        QTest::newRow("transport text of 255 bytes refused")
            << MessagePtr(M::transportCommandCarilloMessage(1000, long255)) << 2 << QString();
    }
    void longTextsAreRefusedOrCut()
    {
        QFETCH(MessagePtr, message);
        QFETCH(int, fixedWords);
        QFETCH(QString, sent);
        if (sent.isNull()) {
            QVERIFY(!message);
            return;
        }
        QVERIFY(message);
        const Decoded d = decode(message.data());
        QVERIFY(d.ok);
        const QVector<quint32> text = d.words.mid(fixedWords);
        QCOMPARE(CarilloMessager::unpackString(text.constData(), text.size()), sent);
        // The same as length / 4 + 1, with room for the terminator: 60, 62 and 63 bytes all take
        // 16 words, 254 take 64.
        QCOMPARE(text.size(), (sent.toUtf8().size() + 4) / 4);
    }

    void textFromMixer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Main") << "Main";
        QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
        QTest::newRow("4-byte utf-8") << QByteArray("\xF0\x9F\x8E\xB9") << QString::fromUtf8("\xF0\x9F\x8E\xB9");
        QTest::newRow("latin-1") << QByteArray("Caf\xE9") << QString::fromLatin1("Caf\xE9");
        // Bytes that are not valid UTF-8 are read as Latin-1 as a whole, so "ab" stays and the
        // last byte becomes one character. No replacement characters appear.
        QTest::newRow("truncated sequence") << QByteArray("ab\xC3") << QString::fromLatin1("ab\xC3");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromLatin1("\xC0\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QString::fromLatin1("\xED\xA0\x80");
        // The length is given because the literal would otherwise end at its NUL.
        QTest::newRow("embedded NUL kept") << QByteArray("a\0b", 3) << QString::fromUtf8("a\0b", 3);
        QTest::newRow("embedded NUL kept, latin-1") << QByteArray("\xE9\0x", 3) << QString::fromLatin1("\xE9\0x", 3);
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString::fromLatin1("\xF4\x90\x80\x80");
    }
    void textFromMixer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CarilloMessager::textFromBytes(bytes), text);
    }

    void whatWasSentComesBackIntact()
    {
        for (const QString& name : { QString::fromUtf8("B\xC3\xBChne"), QString::fromUtf8("\xE9\x9F\xB3\xE9\x9F\xBF"),
                                     QString("Kick"), QString() }) {
            QScopedPointer<CarilloMessage> m(CarilloMessager::singleStringSetCarilloMessage(2, 4, name));
            const Decoded d = decode(m.data());
            // The text follows the pid and the address word. The null name comes back equal
            // because QString compares null and empty as the same.
            QCOMPARE(CarilloMessager::unpackString(d.words.constData() + 2, d.words.size() - 2), name);
        }
    }

    void unpackStringStopsAtTheEnd()
    {
        // No terminator inside the words: the text runs to the end of them.
        const QVector<quint32> w { word("abcd"), word("efgh") };
        QCOMPARE(CarilloMessager::unpackString(w.constData(), w.size()), QString("abcdefgh"));
        // A null pointer gives an empty text even when the word count is not 0.
        QCOMPARE(CarilloMessager::unpackString(nullptr, 3), QString());
    }

    void postFileRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<quint32>("count");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<bool>("built");
        QTest::newRow("count without data") << 4u << 0u << false << false;
        QTest::newRow("reads past the end") << 4u << 3u << true << false;
        QTest::newRow("offset past the end") << 1u << 6u << true << false;
        // In 32 bits 2 + 0xFFFFFFFF wraps to 1, so a plain check of offset + count against the
        // size would let this through.
        QTest::newRow("offset overflow") << 2u << 0xFFFFFFFFu << true << false;
        // Offset 4 plus count 1 is exactly the 5 bytes there are.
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
            CarilloMessager::postFileCarilloMessage(1, count, 5, offset, withData ? &data : nullptr, 1));
        QCOMPARE(bool(m), built);
    }

    void fileDataFollowsThePackedRule()
    {
        // The fixed seed gives the same data on every run.
        QRandomGenerator rng(5);
        // Covers each remainder of a division by 4, and sizes on both sides of a full last word.
        for (int count : { 1, 2, 3, 4, 5, 483, 484 }) {
            QByteArray data(600, Qt::Uninitialized);
            for (char& c : data)
                c = char(rng.bounded(256));
            QScopedPointer<CarilloMessage> m(CarilloMessager::postFileCarilloMessage(2, quint32(count), 600, 7, &data, 1));
            const Decoded d = decode(m.data());
            // File data has no terminator, unlike a string: 4 bytes take one word, 5 take two, 484
            // take 121. The four fixed words come first.
            QCOMPARE(d.words.size(), 4 + (count + 3) / 4);
            const QByteArray back = CarilloMessager::unpackBytes(d.words.constData() + 4, d.words.size() - 4);
            QCOMPARE(back.left(count), data.mid(7, count));
            QCOMPARE(back.mid(count), QByteArray(back.size() - count, '\0'));
        }
    }

    // The count field has seven bits. Up to 127 pairs it holds the count (127 is 0x7F); from 128
    // on it is 0, and the number of pairs follows from the payload length, 2n + 1.
    void multiSetCountField_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("address");
        QTest::newRow("1") << 1 << 0x20010500u;
        QTest::newRow("127") << 127 << 0x207F0500u;
        QTest::newRow("128 leaves the count 0") << 128 << 0x20000500u;
        QTest::newRow("130") << 130 << 0x20000500u;
    }
    void multiSetCountField()
    {
        QFETCH(int, n);
        QFETCH(quint32, address);
        const QVector<CarilloParameterWord> p = someParameters(n);
        QScopedPointer<CarilloMessage> m(CarilloMessager::multiParameterSetCarilloMessage(5, p));
        const Decoded d = decode(m.data());
        QVERIFY(d.ok);
        QCOMPARE(d.words.size(), 2 * n + 1);
        QCOMPARE(d.words[1], address);
        QCOMPARE(multiPairs(d.words), pairsOf(p));
    }

    void multiSetRefusals()
    {
        QVERIFY(!CarilloMessager::multiParameterSetCarilloMessage(2, QVector<CarilloParameterWord>()));
        // A payload has 2n + 1 words and the frame's length field has 16 bits: 32767 pairs need
        // 65535 words and just fit, 32768 would need 65537.
        QVERIFY(!CarilloMessager::multiParameterSetCarilloMessage(2, someParameters(32768)));
        QScopedPointer<CarilloMessage> most(CarilloMessager::multiParameterSetCarilloMessage(2, someParameters(32767)));
        QVERIFY(most);
        // The splitting form reports nothing to send with an empty list, not with null.
        QVERIFY(CarilloMessager::multiParameterSetCarilloMessages(2, QVector<CarilloParameterWord>(), 128).isEmpty());
        QVERIFY(!CarilloMessager::createListCarilloMessage(QVector<quint32>(), 1));
        QVERIFY(!CarilloMessager::createListCarilloMessage(QList<QVariant*>(), 1));
    }

    void multiSetSplitsWithinTheMaximum_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("maxWords");
        QTest::addColumn<int>("messages");
        // 128 frame words: 2 header + 2n + 1 payload + 1 checksum -> 62 pairs.
        QTest::newRow("fits in one") << 62 << 128u << 1;
        QTest::newRow("one pair over") << 63 << 128u << 2;
        // Splits into 62, 62 and 6 pairs.
        QTest::newRow("130 at 128 words") << 130 << 128u << 3;
        QTest::newRow("130 at 16384 words") << 130 << 16384u << 1;
        QTest::newRow("tiny maximum still moves one pair") << 5 << 2u << 5;
        QTest::newRow("single pair") << 1 << 128u << 1;
    }
    void multiSetSplitsWithinTheMaximum()
    {
        QFETCH(int, n);
        QFETCH(quint32, maxWords);
        QFETCH(int, messages);
        const QVector<CarilloParameterWord> p = someParameters(n);
        const QList<CarilloMessage*> list = CarilloMessager::multiParameterSetCarilloMessages(2, p, maxWords);
        QCOMPARE(list.size(), messages);
        QVector<quint32> all;
        for (CarilloMessage* m : list) {
            // One pair needs 2 + 3 + 1 = 6 frame words, so a smaller maximum cannot be kept and
            // each message then carries one pair.
            if (maxWords >= 6)
                QVERIFY(quint32(m->messageWords()) <= maxWords);
            const Decoded d = decode(m);
            QVERIFY(d.ok);
            QCOMPARE(d.id, quint8(CARILLO_ID_SET_APP_PARAMETER));
            const CarilloAddress a = CarilloAddress::decode(d.words[1]);
            // A message left with a single pair keeps the multi form and does not turn into a
            // single SET.
            QCOMPARE(int(a.effectiveForm()), int(CarilloAddress::MULTI));
            QCOMPARE(int(a.target), 2);
            const int pairs = (d.words.size() - 1) / 2;
            QCOMPARE(int(a.count), pairs > 127 ? 0 : pairs);
            all += multiPairs(d.words);
        }
        // The caller owns the messages in the returned list.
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
        // The null entry must be skipped: the address word below counts 2 pairs, not 3. The second
        // parameter was never set, so it sends its default, 7.
        const QList<Parameter*> list { &level, nullptr, &count };

        QScopedPointer<CarilloMessage> m(CarilloMessager::multiParameterSetCarilloMessage(2, list));
        QCOMPARE(decode(m.data()).words, QVector<quint32>({ 12, 0x20020200u, 0x3DCCCCCDu, 40, 7 }));

        // Six words leave room for one pair per message, and the null entry must not produce a
        // message of its own.
        const QList<CarilloMessage*> split = CarilloMessager::multiParameterSetCarilloMessages(2, list, 6);
        QCOMPARE(split.size(), 2);
        QCOMPARE(decode(split[0]).words, QVector<quint32>({ 12, 0x20010200u, 0x3DCCCCCDu }));
        QCOMPARE(decode(split[1]).words, QVector<quint32>({ 40, 0x20010200u, 7 }));
        qDeleteAll(split);
    }

    void createListReadsVariantsAsUnsigned()
    {
        // An int, an unsigned and a numeric text all come out as plain numbers, after the list
        // argument 1.
        QVariant a(1), b(35u), c(QString("7"));
        QScopedPointer<CarilloMessage> m(CarilloMessager::createListCarilloMessage(QList<QVariant*> { &a, &b, &c }, 1));
        QCOMPARE(decode(m.data()).words, QVector<quint32>({ 1, 1, 35, 7 }));
    }

    void networkConfigRecord()
    {
        QByteArray record(260, '\0');
        // Byte values count up and start again after 255, so a word taken from the wrong place is
        // noticed.
        for (int i = 0; i < record.size(); ++i)
            record[i] = char(i & 0xFF);
        QScopedPointer<CarilloMessage> m(CarilloMessager::setNetworkConfigCarilloMessage(record));
        const Decoded d = decode(m.data());
        QVERIFY(d.ok);
        QCOMPARE(d.id, quint8(CARILLO_ID_SET_SYSTEM_STATE));
        // The 260 bytes make 65 words, and the leading 18 makes 66.
        QCOMPARE(d.words.size(), 66);
        QCOMPARE(d.words[0], 18u);
        auto byte = [&](int i) { return quint32(quint8(record[i])); };
        for (int k = 0; k < 65; ++k) {
            // Record words travel as little-endian numbers.
            quint32 expected = byte(4 * k) | byte(4 * k + 1) << 8 | byte(4 * k + 2) << 16 | byte(4 * k + 3) << 24;
            // These words are not copied as they are. Words 9 and 43 go out as 0; words 27, 31 and
            // 61 keep just their first byte, so word 27 is 0x6C instead of 0x6F6E6D6C.
            if (k == 9 || k == 43)
                expected = 0;
            else if (k == 27 || k == 31 || k == 61)
                expected = byte(4 * k);
            QCOMPARE(d.words[k + 1], expected);
        }
        QVERIFY(!CarilloMessager::setNetworkConfigCarilloMessage(QByteArray(259, '\0')));
    }

    void encodeFrameSpeaksForThePeer()
    {
        const QByteArray f = CarilloMessager::encodeFrame(24, 0x0A, 3, { 0, 0x10200, word("Show"), 0 });
        QCOMPARE(f, rawFrame(24, 0x0A, 3, { 0, 0x10200, word("Show"), 0 }));
        // 65536 words are one more than the 16-bit length can express, which gives an empty array.
        QVERIFY(CarilloMessager::encodeFrame(19, 0, 0, QVector<quint32>(65536)).isEmpty());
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
        // Read from the top, 0x20030500 is form 2, count 3, target 5.
        QTest::newRow("multi 3 snapshot") << 0x20030500u << 0 << 5 << 3 << false << 0 << 2;
        // With all the low 30 bits set, each field must show its own maximum; a wrong mask or
        // shift would change one of them.
        QTest::newRow("every field") << 0x3FFFFFFFu << 15 << 255 << 127 << true << 15 << 3;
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
        QCOMPARE(int(a.form), form);
        // decode() keeps the raw form 3; the fallback is applied by effectiveForm().
        if (form == 3)
            QCOMPARE(int(a.effectiveForm()), int(CarilloAddress::RUN));  // unknown forms read as run
    }
};

QTEST_GUILESS_MAIN(TestMessager)
#include "tst_messager.moc"
