/*
 * Checks how NetworkInfo, a 260-byte record, and SiteInfo, a 44-byte survey entry, are read from
 * and written to bytes and little-endian 32-bit words. Expected bytes come from the fixture's own
 * encoder or are set by hand at fixed offsets, so a mistake shared by a setter and its getter
 * still shows. Further tests cover refused sizes, text cutting and decoding, debug output without
 * passwords, and the count check of a survey list. The tests share no data, but the meta type
 * registered at the start is needed by the variant test.
 */
#include <QtTest>

#include "CarilloMessage.h"
#include "CarilloSystemRequests.h"
#include "NetworkInfo.h"
#include "NetworkRecordFixture.h"
#include "SiteInfo.h"

#include <memory>

// QtTest runs the private slots in the order declared here and calls a slot ending in _data first,
// to fill the rows for the slot of the same name.
class TestNetworkInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fields_data();
    void fields();
    void unknownBytesKept();
    void wrongSizesRefused_data();
    void wrongSizesRefused();
    void words();
    void flagsReadNonZero();
    void texts_data();
    void texts();
    void textsReadFromMixer_data();
    void textsReadFromMixer();
    void shorterTextClearsTail();
    void variantAndDebug();
    void codecTakesTheRecord();

    void siteInfoFromWords();
    void siteInfoFullSsid();
    void surveyBounds_data();
    void surveyBounds();
};

namespace {

// Fills a record through the public setters alone, for comparison with the fixture's bytes. Flags
// are reduced to a bool, so a field value of 2 would be written as 1. Access point addressing is
// not set and stays as the constructor left it.
NetworkInfo fromFields(const NetworkRecordFields &f)
{
    NetworkInfo info;
    info.setMode(f.mode);
    info.setSsid(NetworkInfo::AccessPoint, QString::fromLatin1(f.apSsid));
    info.setPassword(NetworkInfo::AccessPoint, QString::fromLatin1(f.apPassword));
    info.setSecurity(NetworkInfo::AccessPoint, f.apSecurity);
    info.setChannel(NetworkInfo::AccessPoint, f.apChannel);
    info.setBroadcast(NetworkInfo::AccessPoint, f.apBroadcast != 0);
    info.setStatic(NetworkInfo::ExternalAddressing, f.externalStatic != 0);
    info.setAddress(NetworkInfo::ExternalAddressing, f.externalAddress);
    info.setSubnet(NetworkInfo::ExternalAddressing, f.externalSubnet);
    info.setGateway(NetworkInfo::ExternalAddressing, f.externalGateway);
    info.setSsid(NetworkInfo::Client, QString::fromLatin1(f.clientSsid));
    info.setPassword(NetworkInfo::Client, QString::fromLatin1(f.clientPassword));
    info.setSecurity(NetworkInfo::Client, f.clientSecurity);
    info.setEncryption(NetworkInfo::Client, f.clientEncryption);
    info.setChannel(NetworkInfo::Client, f.clientChannel);
    info.setStatic(NetworkInfo::ClientAddressing, f.clientStatic != 0);
    info.setAddress(NetworkInfo::ClientAddressing, f.clientAddress);
    info.setSubnet(NetworkInfo::ClientAddressing, f.clientSubnet);
    info.setGateway(NetworkInfo::ClientAddressing, f.clientGateway);
    return info;
}

// Bytes in steps of 7, cut to 8 bits: index 0 gives 3, 1 gives 10, 36 gives 255 and 37 wraps to 6.
// As 7 is odd, a value comes back only after 256 bytes, so a shifted or swapped byte shows up.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}

// Survey words: count, then count records each filled with its index.
QVector<quint32> survey(quint32 count, int records)
{
    // The stated count and the real number of records are separate, so that they can disagree.
    // Filling starts at 1 and not 0: survey(3, 3) has 1 + 3 * 11 = 34 words, with the last record
    // made of 3s.
    QVector<quint32> words{count};
    for (int r = 0; r < records; ++r)
        for (int k = 0; k < SiteInfo::words; ++k)
            words.append(quint32(r + 1));
    return words;
}

} // namespace

void TestNetworkInfo::initTestCase()
{
    // Makes the type known by its name, which variantAndDebug looks up.
    NetworkInfo::registerMetaType();
}

void TestNetworkInfo::fields_data()
{
    QTest::addColumn<NetworkRecordFields>("fields");

    QTest::newRow("all zero") << NetworkRecordFields();

    NetworkRecordFields typical;
    typical.mode = 2;
    typical.apSsid = "Stage AP";
    typical.apPassword = "ap-secret-1";
    typical.apSecurity = 3;
    typical.apChannel = 6;
    typical.apBroadcast = 1;
    typical.externalStatic = 1;
    // Addresses are held with the first number in the highest byte, so 0x0A000105 further down is
    // 10.0.1.5.
    typical.externalAddress = 0xC0A80014;  // 192.168.0.20
    typical.externalSubnet = 0xFFFFFF00;
    typical.externalGateway = 0xC0A80001;
    typical.clientSsid = "Venue WiFi";
    typical.clientPassword = "client-secret";
    typical.clientSecurity = 4;
    typical.clientEncryption = 4;
    typical.clientChannel = 11;
    typical.clientStatic = 1;
    typical.clientAddress = 0x0A000105;
    typical.clientSubnet = 0xFFFF0000;
    typical.clientGateway = 0x0A000001;
    QTest::newRow("typical") << typical;

    NetworkRecordFields full;
    full.mode = 0xFFFFFFFF;
    // The texts take up their whole fields, 36 and 64 bytes, which leaves no room for a closing
    // zero. Together with the largest numbers this shows any field spilling into its neighbour.
    full.apSsid = QByteArray(36, 'S');
    full.apPassword = QByteArray(64, 'p');
    full.apSecurity = 255;
    full.apChannel = 255;
    full.apBroadcast = 1;
    full.externalStatic = 1;
    full.externalAddress = full.externalSubnet = full.externalGateway = 0xFFFFFFFF;
    full.clientSsid = QByteArray(36, 'c');
    full.clientPassword = QByteArray(64, 'q');
    full.clientSecurity = full.clientEncryption = full.clientChannel = 255;
    full.clientStatic = 1;
    full.clientAddress = full.clientSubnet = full.clientGateway = 0xFFFFFFFF;
    QTest::newRow("every field full") << full;
}

// Encoding and decoding are each checked against the fixture's bytes and not just against one
// another, because a wrong offset used both ways would survive a plain round trip.
void TestNetworkInfo::fields()
{
    QFETCH(NetworkRecordFields, fields);
    const QByteArray expected = encodeNetworkRecord(fields);

    // Encode: byte for byte the layout of the record.
    const NetworkInfo built = fromFields(fields);
    QCOMPARE(built.toBytes(), expected);

    // Decode: every field read back from its offset.
    NetworkInfo info;
    QVERIFY(NetworkInfo::fromBytes(expected, &info));
    QCOMPARE(info.mode(), fields.mode);
    QCOMPARE(info.ssid(NetworkInfo::AccessPoint), QString::fromLatin1(fields.apSsid));
    QCOMPARE(info.password(NetworkInfo::AccessPoint), QString::fromLatin1(fields.apPassword));
    QCOMPARE(info.security(NetworkInfo::AccessPoint), fields.apSecurity);
    QCOMPARE(info.channel(NetworkInfo::AccessPoint), fields.apChannel);
    QCOMPARE(info.broadcast(NetworkInfo::AccessPoint), fields.apBroadcast != 0);
    QCOMPARE(info.isStatic(NetworkInfo::ExternalAddressing), fields.externalStatic != 0);
    QCOMPARE(info.address(NetworkInfo::ExternalAddressing), fields.externalAddress);
    QCOMPARE(info.subnet(NetworkInfo::ExternalAddressing), fields.externalSubnet);
    QCOMPARE(info.gateway(NetworkInfo::ExternalAddressing), fields.externalGateway);
    QCOMPARE(info.ssid(NetworkInfo::Client), QString::fromLatin1(fields.clientSsid));
    QCOMPARE(info.password(NetworkInfo::Client), QString::fromLatin1(fields.clientPassword));
    QCOMPARE(info.security(NetworkInfo::Client), fields.clientSecurity);
    QCOMPARE(info.encryption(NetworkInfo::Client), fields.clientEncryption);
    QCOMPARE(info.channel(NetworkInfo::Client), fields.clientChannel);
    QCOMPARE(info.isStatic(NetworkInfo::ClientAddressing), fields.clientStatic != 0);
    QCOMPARE(info.address(NetworkInfo::ClientAddressing), fields.clientAddress);
    QCOMPARE(info.subnet(NetworkInfo::ClientAddressing), fields.clientSubnet);
    QCOMPARE(info.gateway(NetworkInfo::ClientAddressing), fields.clientGateway);
    QVERIFY(info == built);
}

void TestNetworkInfo::unknownBytesKept()
{
    // Alignment bytes and fields the application does not use go back as
    // they came.
    const QByteArray bytes = pattern(NetworkInfo::size);
    NetworkInfo info;
    QVERIFY(NetworkInfo::fromBytes(bytes, &info));
    QCOMPARE(info.toBytes(), bytes);
    // The cast matters where char is signed: byte 105 is 738 cut to 8 bits, 226, which would
    // otherwise compare as -30.
    QCOMPARE(info.byteAt(105), quint8(bytes.at(105)));
    QCOMPARE(NetworkInfo::fromWords(info.toWords().constData()).toBytes(), bytes);
}

void TestNetworkInfo::wrongSizesRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one short") << 259;
    QTest::newRow("one over") << 261;
    // The record's 260 bytes plus one 4-byte word.
    QTest::newRow("with the selector word") << 264;
}

void TestNetworkInfo::wrongSizesRefused()
{
    QFETCH(int, size);
    NetworkInfo info;
    // A mark that has to survive: a refused decode leaves the caller's record as it was.
    info.setMode(7);
    QVERIFY(!NetworkInfo::fromBytes(pattern(size), &info));
    QCOMPARE(info.mode(), 7u);
    // Only whole words can be passed on, so sizes 0 and 264 go through here as 0 and 66 words,
    // against the 65 that are accepted.
    if (size % 4 == 0) {
        QVERIFY(!NetworkInfo::fromWords(recordWords(pattern(size)), &info));
        QCOMPARE(info.mode(), 7u);
    }
}

void TestNetworkInfo::words()
{
    QByteArray bytes(NetworkInfo::size, '\0');
    // Each byte holds its own index, which makes the byte order readable: bytes 0 to 3 give
    // 0x03020100, lowest byte first. Index 256 wraps to 0, so the last word equals the first.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    NetworkInfo info;
    QVERIFY(NetworkInfo::fromBytes(bytes, &info));

    const QVector<quint32> words = info.toWords();
    QCOMPARE(words.size(), 65);
    QCOMPARE(words.at(0), 0x03020100u);
    QCOMPARE(words.at(1), 0x07060504u);
    QCOMPARE(words.at(64), 0x03020100u);  // bytes 256..259
    QCOMPARE(words, recordWords(bytes));

    NetworkInfo back;
    QVERIFY(NetworkInfo::fromWords(words, &back));
    QCOMPARE(back.toBytes(), bytes);
}

void TestNetworkInfo::flagsReadNonZero()
{
    QByteArray bytes(NetworkInfo::size, '\0');
    // Nonzero values other than 1, so that a test for exactly 1, or for the lowest bit alone,
    // would fail on 0x80 or 2.
    bytes[107] = char(0x80);  // broadcast
    bytes[124] = 2;           // external static
    bytes[244] = char(0xFF);  // client static
    NetworkInfo info;
    QVERIFY(NetworkInfo::fromBytes(bytes, &info));
    QVERIFY(info.broadcast(NetworkInfo::AccessPoint));
    QVERIFY(info.isStatic(NetworkInfo::ExternalAddressing));
    QVERIFY(info.isStatic(NetworkInfo::ClientAddressing));
    // Its flag byte was left at zero, so the bytes set above must not be taken for this one.
    QVERIFY(!info.isStatic(NetworkInfo::AccessPointAddressing));

    // The application writes 0 or 1.
    info.setBroadcast(NetworkInfo::AccessPoint, true);
    info.setStatic(NetworkInfo::ExternalAddressing, true);
    // The bytes held 0x80 and 2 before, so finding 1 in both shows that the setter writes even
    // where the flag already read as true.
    QCOMPARE(info.byteAt(107), quint8(1));
    QCOMPARE(info.byteAt(124), quint8(1));
}

void TestNetworkInfo::texts_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");  // written bytes before the zero fill
    QTest::addColumn<QString>("readBack");

    const QString ssid36(36, QLatin1Char('x'));
    QTest::newRow("ascii ssid") << false << "Stage" << QByteArray("Stage") << "Stage";
    QTest::newRow("empty ssid") << false << "" << QByteArray() << "";
    QTest::newRow("ssid fills its field") << false << ssid36 << ssid36.toLatin1() << ssid36;
    QTest::newRow("ssid cut to its field") << false << QString(40, QLatin1Char('y')) << QByteArray(36, 'y')
                                           << QString(36, QLatin1Char('y'));
    QTest::newRow("utf-8 ssid") << false << QString::fromUtf8("Caf\u00e9") << QByteArray("Caf\xc3\xa9")
                                << QString::fromUtf8("Caf\u00e9");
    // The last character takes two bytes, 37 in all for a field of 36. Cutting at byte 36 would
    // leave half of it, so the whole character is dropped and the last byte stays zero.
    QTest::newRow("cut before a split character")
        << false << QString(35, QLatin1Char('a')) + QString::fromUtf8("\u00e9") << QByteArray(35, 'a')
        << QString(35, QLatin1Char('a'));
    QTest::newRow("password fills its field") << true << QString(64, QLatin1Char('k')) << QByteArray(64, 'k')
                                              << QString(64, QLatin1Char('k'));
    QTest::newRow("password cut to its field") << true << QString(65, QLatin1Char('k')) << QByteArray(64, 'k')
                                               << QString(64, QLatin1Char('k'));
}

void TestNetworkInfo::texts()
{
    QFETCH(bool, password);
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QFETCH(QString, readBack);

    for (NetworkInfo::Station station : {NetworkInfo::AccessPoint, NetworkInfo::Client}) {
        NetworkInfo info;
        // The station's enum value is itself the byte offset of its SSID, and the password follows
        // 36 bytes later: 140 and 176 for the client.
        const int offset = station + (password ? 36 : 0);
        const int size = password ? 64 : 36;
        if (password)
            info.setPassword(station, text);
        else
            info.setSsid(station, text);
        // The whole record is compared and not just the field, so a setter that wrote past its end
        // or into the other station would be caught.
        QByteArray expected(NetworkInfo::size, '\0');
        expected.replace(offset, field.size(), field);
        QCOMPARE(info.toBytes(), expected);
        QCOMPARE(password ? info.password(station) : info.ssid(station), readBack);
        // Guards the table itself: an expected text longer than its field would overwrite the
        // bytes that follow.
        QVERIFY(field.size() <= size);
    }
}

void TestNetworkInfo::textsReadFromMixer_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    // The length is given because the text has a zero inside, at which a plain C string would end.
    // The letters after it must not be read.
    QTest::newRow("stops at the first zero") << QByteArray("AB\0CD", 5) << "AB";
    // The byte 0xE9 with nothing after it is not valid UTF-8, so the text is read as Latin-1. The
    // next row has a valid three-byte sequence and is read as UTF-8.
    QTest::newRow("latin-1 when not utf-8") << QByteArray("Caf\xe9") << QString::fromUtf8("Caf\u00e9");
    QTest::newRow("utf-8 when valid") << QByteArray("\xe2\x98\x85 Stage") << QString::fromUtf8("\u2605 Stage");
}

void TestNetworkInfo::textsReadFromMixer()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);

    QByteArray bytes(NetworkInfo::size, '\0');
    // Client SSID at 140 and client password at 176, so one row checks both readers.
    bytes.replace(140, field.size(), field);
    bytes.replace(176, field.size(), field);
    NetworkInfo info;
    QVERIFY(NetworkInfo::fromBytes(bytes, &info));
    QCOMPARE(info.ssid(NetworkInfo::Client), text);
    QCOMPARE(info.password(NetworkInfo::Client), text);
}

void TestNetworkInfo::shorterTextClearsTail()
{
    NetworkInfo info;
    // Fills all 64 bytes first. After the shorter text the remaining 62 must be zero, or the end
    // of the old password would stay in the record.
    info.setPassword(NetworkInfo::AccessPoint, QString(64, QLatin1Char('z')));
    info.setPassword(NetworkInfo::AccessPoint, QStringLiteral("ab"));
    QByteArray expected(NetworkInfo::size, '\0');
    expected.replace(40, 2, "ab");
    QCOMPARE(info.toBytes(), expected);
}

void TestNetworkInfo::variantAndDebug()
{
    NetworkInfo info;
    info.setSsid(NetworkInfo::Client, QStringLiteral("Venue"));
    info.setPassword(NetworkInfo::Client, QStringLiteral("hunter2-secret"));
    info.setPassword(NetworkInfo::AccessPoint, QStringLiteral("ap-secret-77"));

    // An unregistered name would give type 0 here, so this depends on the registration in
    // initTestCase.
    QCOMPARE(QMetaType::type("NetworkInfo"), qMetaTypeId<NetworkInfo>());
    const QVariant variant = QVariant::fromValue(info);
    QVERIFY(variant.value<NetworkInfo>() == info);

    // Neither the record nor a QVariant or record holding it prints a password.
    QString text;
    // Prints the record in three ways: by itself, in a QVariant, and in a hash of variants. The
    // last two go through the type's registered debug operator, which has to hide the passwords as
    // well.
    QDebug(&text) << info << variant << QVariantHash{{QStringLiteral("info"), variant}};
    // The SSID has to appear. Without this check, output that was simply empty would pass the two
    // below.
    QVERIFY2(text.contains(QStringLiteral("Venue")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("hunter2")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("ap-secret")), qPrintable(text));
}

void TestNetworkInfo::codecTakesTheRecord()
{
    NetworkInfo info;
    // Patterned bytes give the fields no code sets a value too, so the two requests are equal only
    // if the record goes in byte for byte.
    QVERIFY(NetworkInfo::fromBytes(pattern(NetworkInfo::size), &info));
    // The returned messages belong to the caller, and unique_ptr deletes them even when a check
    // ends the test early.
    std::unique_ptr<CarilloMessage> fromRecord(CarilloSystemRequests::setNetworkConfig(info));
    std::unique_ptr<CarilloMessage> fromBytes(CarilloSystemRequests::setNetworkConfig(info.toBytes()));
    QVERIFY(fromRecord && fromBytes);
    QCOMPARE(*fromRecord->getBytes(), *fromBytes->getBytes());
}

void TestNetworkInfo::siteInfoFromWords()
{
    // auth 4, encryption 2, channel 11, further byte 0x5A; strength 0x1234ABCD.
    QByteArray bytes(SiteInfo::size, '\0');
    bytes[0] = 4;
    bytes[1] = 2;
    bytes[2] = 11;
    bytes[3] = 0x5A;
    // Stored lowest byte first, as CD AB 34 12.
    putLe32(bytes, 4, 0x1234ABCDu);
    putField(bytes, 8, 36, "HomeNet");

    const QVector<quint32> words = recordWords(bytes);
    QCOMPARE(words.size(), SiteInfo::words);
    // Byte 0 is the lowest: 0x04, 0x02, 0x0B for channel 11, then 0x5A on top.
    QCOMPARE(words.at(0), 0x5A0B0204u);

    const SiteInfo site = SiteInfo::fromWords(words.constData());
    QCOMPARE(site.toBytes(), bytes);
    QCOMPARE(site.authenticationMode(), quint8(4));
    QCOMPARE(site.encryptionMode(), quint8(2));
    QCOMPARE(site.channel(), quint8(11));
    QCOMPARE(site.extra(), quint8(0x5A));
    QCOMPARE(site.signalStrength(), 0x1234ABCDu);
    QCOMPARE(site.ssid(), QStringLiteral("HomeNet"));

    SiteInfo fromBytes;
    QVERIFY(SiteInfo::fromBytes(bytes, &fromBytes));
    QVERIFY(fromBytes == site);
    // One byte short of the 44 that make up an entry.
    QVERIFY(!SiteInfo::fromBytes(bytes.left(43), &fromBytes));
}

void TestNetworkInfo::siteInfoFullSsid()
{
    QByteArray bytes(SiteInfo::size, '\0');
    // The SSID runs from byte 8 to the end of the 44-byte entry with no closing zero, so the
    // reader has to stop by length and not look for a terminator.
    putField(bytes, 8, 36, QByteArray(36, 'W'));
    const SiteInfo site = SiteInfo::fromWords(recordWords(bytes).constData());
    QCOMPARE(site.ssid(), QString(36, QLatin1Char('W')));
}

void TestNetworkInfo::surveyBounds_data()
{
    QTest::addColumn<QVector<quint32>>("words");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");

    QTest::newRow("no words") << QVector<quint32>() << false << 0;
    QTest::newRow("count 0") << survey(0, 0) << true << 0;
    QTest::newRow("one record") << survey(1, 1) << true << 1;
    QTest::newRow("three records") << survey(3, 3) << true << 3;
    // The words have to match the count exactly: 12 words where a count of 0 allows only 1.
    QTest::newRow("count 0 with a record after it") << survey(0, 1) << false << 0;
    // One record needs 1 + 11 = 12 words, and this leaves 11. The next row has 13.
    QTest::newRow("one record missing a word") << survey(1, 1).mid(0, 11) << false << 0;
    QTest::newRow("one record with a word over") << survey(1, 1) + QVector<quint32>{0} << false << 0;
    QTest::newRow("count above the records") << survey(2, 1) << false << 0;
    // 4 + 44 n bytes wraps to 48 in 32-bit arithmetic for this count.
    QTest::newRow("count wrapping 32-bit byte sizes") << survey(0x40000001u, 1) << false << 0;
    // Read as a signed 32-bit number this count is -1, which would slip past a check for an upper
    // limit alone.
    QTest::newRow("largest count") << survey(0xFFFFFFFFu, 1) << false << 0;
}

void TestNetworkInfo::surveyBounds()
{
    QFETCH(QVector<quint32>, words);
    QFETCH(bool, ok);
    QFETCH(int, count);

    // Starts with one entry so that both outcomes show: a refused survey leaves it there, an
    // accepted one replaces it, which in the row with count 0 gives an empty list.
    QVector<SiteInfo> list{SiteInfo()};
    QCOMPARE(SiteInfo::decodeSurvey(words.constData(), words.size(), &list), ok);
    if (!ok) {
        QCOMPARE(list.size(), 1);  // untouched
        return;
    }
    QCOMPARE(list.size(), count);
    // Each record is filled with its number counted from 1, and the signal strength is its second
    // word, so this checks that the records were cut at the right places and kept their order.
    for (int i = 0; i < count; ++i)
        QCOMPARE(list.at(i).signalStrength(), quint32(i + 1));
}

// Supplies main() without an application object, as nothing here needs an event loop. The moc
// output is included below for the Q_OBJECT class defined above.
QTEST_APPLESS_MAIN(TestNetworkInfo)
#include "tst_networkinfo.moc"
