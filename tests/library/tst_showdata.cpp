/*
 * Checks reading and writing of a show's data file and meta file against exact byte offsets. Many
 * cases start from newShowFile(), which writes a default file, then patch bytes in it, recompute
 * the trailing checksum where the damage has to get past it, and read the result back through
 * read(). A test with a _data() twin runs once per row and fetches its columns by name. A
 * MessageCapture has to exist before the call whose message is checked. m_count numbers the files
 * of both the data and the meta tests, so rows do not meet in one file.
 */
#include <QtTest>

#include <cstring>

#include "FileChecksum.h"
#include "MessageCapture.h"
#include "OrvDeviceInfo.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowMetaInfo.h"
#include "ShowTestKit.h"
#include "TestHome.h"

// "Show.dat" and "Show.meta": sizes and layout, byte-exact round trips, the
// checksum's coverage, and every refusal of a damaged or hostile file.
class tst_ShowData : public QObject
{
    Q_OBJECT

private:
    // Members are built in this order, so the test home stands before the temporary folder is made
    // and goes away after it.
    TestHome m_home;
    QTemporaryDir m_dir;

    // A new show's data file of the model in a fresh folder; its bytes.
    QString newShowFile(TolvanEnums::CORVANE_model model, QByteArray* bytes = nullptr)
    {
        // The counter gives each call a folder of its own, show1, show2 and so on, so a row cannot
        // read a file that another row patched. If the write fails, the path comes back empty and
        // bytes is left untouched.
        DevicePtr mixer = offlineMixer(model);
        const QString folder = m_dir.filePath(QStringLiteral("show%1").arg(++m_count));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Show.dat");
        if (!ShowData::writeDefaultShowDataToPath(path, model, mixer->parameterModel()))
            return {};
        if (bytes)
            *bytes = fileBytes(path);
        return path;
    }
    int m_count = 0;

    static bool read(const QString& path, TolvanEnums::CORVANE_model model, Show* show)
    {
        // readFromFile() gets no model argument, yet the length of the parameter block depends on
        // the model (65 or 47 words), so the show must carry it before the read. The true asks for
        // upgrading; otherVersionsAreRefused also passes false, for contrast.
        show->setDeviceModel(model);
        return ShowData::readFromFile(path, show, true, nullptr, nullptr);
    }

private slots:
    void newShowHasThePartSizeAndDefaults_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("size");
        // The two sizes differ by the parameter block alone: 18 words fewer at 4 bytes each give
        // 7816 - 72 = 7744. The rest is fixed: 76 bytes of preamble, 12 of expansion, and 7468
        // from the snapshot count to the end of the trailer.
        QTest::newRow("model 12") << int(TolvanEnums::CORVANE_MODEL_HOLLINS) << 65 << 7816;
        QTest::newRow("model 11") << int(TolvanEnums::CORVANE_MODEL_GARROW) << 47 << 7744;
    }
    void newShowHasThePartSizeAndDefaults()
    {
        QFETCH(int, model);
        QFETCH(int, words);
        QFETCH(int, size);
        const auto m = TolvanEnums::CORVANE_model(model);
        QByteArray bytes;
        const QString path = newShowFile(m, &bytes);
        QCOMPARE(bytes.size(), size);
        QCOMPARE(wordOf(bytes, 0), 0u);
        // Version 1.0, with the major number in the upper 16 bits.
        QCOMPARE(wordOf(bytes, 4), 0x10000u);
        QCOMPARE(bytes.mid(8, 64), QByteArray(64, '\0'));
        DevicePtr mixer = offlineMixer(m);
        for (int i = 0; i < words; ++i)
            QCOMPARE(wordOf(bytes, 76 + 4 * i), mixer->parameterModel()->showParameterFromID(i)->getBytes(true));
        // With 65 words the parameters end at 76 + 260 = 336 and the 12 expansion bytes run up to
        // 348, where the snapshot count stands. The 100 records of 72 bytes start 4 bytes later,
        // at 352.
        const int postamble = 76 + 4 * words + 12;
        QCOMPARE(wordOf(bytes, postamble), 0u); // no snapshots
        QCOMPARE(bytes.mid(postamble + 4, 72), QByteArray(72, '\0')); // record 0
        // An unused record is not blank: the word 64 bytes into it holds its own index. Record 0
        // passes the all-zero check above because its index is 0 too.
        for (int i = 1; i < 100; ++i)
            QCOMPARE(wordOf(bytes, postamble + 4 + 72 * i + 64), quint32(i));
        // The checksum leaves out the first word of the file and its own word at the end, hence
        // size - 8 bytes from offset 4: bytes 4 to 7811 of a 7816-byte file.
        QCOMPARE(wordOf(bytes, size - 4), fileChecksum(bytes.constData() + 4, size - 8));

        Show show;
        QVERIFY(read(path, m, &show));
        QCOMPARE(show.getCrc(), wordOf(bytes, size - 4));
        QCOMPARE(show.showParameterWords().size(), words);
    }

    // Expects a write after a read to give back exactly the patched bytes, so a field that the
    // reader drops or the writer fills in anew shows up as a difference. The second Show starts
    // from the rewritten file.
    void writeReadWriteGivesTheSameBytes()
    {
        QByteArray first;
        const QString path = newShowFile(TolvanEnums::CORVANE_MODEL_HOLLINS, &first);
        // Make every field non-trivial, then go round twice.
        putWord(first, 0, 0xA1B2C3D4u);
        // The texts go in without a terminator; the zero bytes that the default file has after
        // them end the name.
        std::memcpy(first.data() + 8, "Sunday service", 14);
        putWord(first, 72, 0x1234u);
        // Here post is the start of the expansion, 336, not the snapshot count as in the test
        // above. The count follows 12 bytes later and record 0 at post + 16 = 352. The names go
        // into records 1 and 2, in keeping with a count of 2, and record 0 stays as it was.
        const int post = 76 + 4 * 65;
        putWord(first, post, 0x5678u);
        putWord(first, post + 4, 1000);
        putWord(first, post + 8, 2000);
        putWord(first, post + 12, 2);
        std::memcpy(first.data() + post + 16 + 72, "Verse", 5);
        putWord(first, post + 16 + 72 + 68, 0xCAFEu);
        std::memcpy(first.data() + post + 16 + 144, "Chorus", 6);
        // The records end at post + 16 + 7200 = 7552. One word stands there, then the user image
        // checksums begin at 7556, so entry 5 lies at 7576.
        putWord(first, post + 16 + 7200, 0x77u);
        putWord(first, post + 16 + 7204 + 4 * 5, 0xBEEFu);
        // This has to be the last patch: the trailer covers the words changed above, and a stale
        // one would make the read fail.
        putWord(first, first.size() - 4, fileChecksum(first.constData() + 4, first.size() - 8));
        QVERIFY(writeBytes(path, first));

        Show show;
        QVERIFY(read(path, TolvanEnums::CORVANE_MODEL_HOLLINS, &show));
        QCOMPARE(show.getName(), QStringLiteral("Sunday service"));
        QCOMPARE(show.storedSnapshotCount(), 2u);
        QCOMPARE(show.userImageChecksum(5), 0xBEEFu);
        QVERIFY(ShowData::writeToFile(path, &show));
        QCOMPARE(fileBytes(path), first);
        QCOMPARE(show.getCrc(), wordOf(first, first.size() - 4));
        Show again;
        QVERIFY(read(path, TolvanEnums::CORVANE_MODEL_HOLLINS, &again));
        QVERIFY(ShowData::writeToFile(path, &again));
        QCOMPARE(fileBytes(path), first);
    }

    void checksumCoverage_data()
    {
        // The offsets belong to the 65-word layout: 1000 falls into snapshot record 9, as (1000 -
        // 352) / 72 gives 9, 7600 into entry 11 of the user image checksums, and 7815 is the last
        // byte of the trailer itself. Bytes 0 and 3 are the two ends of the word that the checksum
        // skips.
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("reads");
        QTest::newRow("first preamble word, low byte") << 0 << true;
        QTest::newRow("first preamble word, high byte") << 3 << true;
        QTest::newRow("version") << 4 << false;
        QTest::newRow("name") << 8 << false;
        QTest::newRow("show picture crc") << 72 << false;
        QTest::newRow("show parameter") << 76 << false;
        QTest::newRow("snapshot table") << 1000 << false;
        QTest::newRow("user image checksums") << 7600 << false;
        QTest::newRow("trailer") << 7815 << false;
    }
    void checksumCoverage()
    {
        QFETCH(int, offset);
        QFETCH(bool, reads);
        QByteArray bytes;
        const QString path = newShowFile(TolvanEnums::CORVANE_MODEL_HOLLINS, &bytes);
        // XOR with a non-zero value changes the byte whatever it held before, so no row can pass
        // by writing back the same file.
        bytes[offset] = char(bytes.at(offset) ^ 0x5A);
        QVERIFY(writeBytes(path, bytes));
        MessageCapture capture;
        Show show;
        QCOMPARE(read(path, TolvanEnums::CORVANE_MODEL_HOLLINS, &show), reads);
        // A changed version is refused as well, but its message is not pinned here: the flip turns
        // 0x10000 into 0x1005A, and the test leaves open whether the version or the checksum stops
        // the read.
        if (!reads && offset != 4) {
            QVERIFY(capture.contains(QStringLiteral("ShowData::readFromFile Error: CRC Mismatch")));
            QVERIFY(capture.contains(QStringLiteral(" Wanted:")));
            QVERIFY(capture.contains(QStringLiteral("    Got:")));
            QCOMPARE(show.getCrc(), 0u); // nothing was taken in
            QVERIFY(show.getName().isEmpty());
        }
    }

    void shortAndHostileFilesAreRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<quint32>("snapshotCount");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 0 << 0u << QStringLiteral("ShowData::readFromFile Error: cannot read file data.");
        QTest::newRow("75 bytes") << 75 << 0u
                                  << QStringLiteral("ShowData::readFromFile Error: Insufficient file data for preamble.");
        // 332 bytes is one word short of the 65 parameters. Lengths are judged part by part, so
        // the message names the part in which the file ends.
        QTest::newRow("inside the show parameters")
            << 76 + 4 * 64 << 0u
            << QStringLiteral("ShowData::readFromFile Error: Insufficient file data for show parameters.");
        QTest::newRow("one byte short") << 7815 << 0u
                                        << QStringLiteral("ShowData::readFromFile Error: Insufficient file data for "
                                                          "expansion & postamble.");
        QTest::newRow("snapshot count 100") << 7816 << 100u
                                            << QStringLiteral("ShowData::readFromFile Error: Snapshot count 100 is above 99.");
        QTest::newRow("snapshot count all ones") << 7816 << 0xFFFFFFFFu
                                                 << QStringLiteral("ShowData::readFromFile Error: Snapshot count "
                                                                   "4294967295 is above 99.");
    }
    void shortAndHostileFilesAreRefused()
    {
        QFETCH(int, size);
        QFETCH(quint32, snapshotCount);
        QFETCH(QString, message);
        QByteArray bytes;
        const QString path = newShowFile(TolvanEnums::CORVANE_MODEL_HOLLINS, &bytes);
        putWord(bytes, 76 + 4 * 65 + 12, snapshotCount);
        // Recomputed so that a bad snapshot count arrives with a matching checksum and has to be
        // refused for its own sake. In the cut files the trailer is gone or incomplete, and the
        // expected messages show that the length is judged before the checksum.
        putWord(bytes, bytes.size() - 4, fileChecksum(bytes.constData() + 4, bytes.size() - 8));
        QVERIFY(writeBytes(path, bytes.left(size)));
        MessageCapture capture;
        Show show;
        QVERIFY(!read(path, TolvanEnums::CORVANE_MODEL_HOLLINS, &show));
        QVERIFY2(capture.contains(message), qPrintable(capture.messages().join('\n')));
        QCOMPARE(show.storedSnapshotCount(), 0u);
    }

    void missingFileIsRefused()
    {
        MessageCapture capture;
        Show show;
        QVERIFY(!read(m_dir.filePath(QStringLiteral("nowhere/Show.dat")), TolvanEnums::CORVANE_MODEL_HOLLINS, &show));
        QVERIFY(capture.contains(QStringLiteral("ShowData::readFromFile Error: file does not exist.")));
        QVERIFY(ShowData::getShowNameFromFile(m_dir.filePath(QStringLiteral("nowhere/Show.dat"))).isEmpty());
    }

    void otherVersionsAreRefused_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<bool>("message");
        QTest::newRow("older major") << 0u << true;
        QTest::newRow("plain major 1 reads") << 1u << false;
        // Version 2.0 is refused too, but without the message that version 0 gets. So false in
        // this row goes with a refusal, and false in the row above with a successful read.
        QTest::newRow("newer major") << 0x20000u << false;
    }
    void otherVersionsAreRefused()
    {
        QFETCH(quint32, version);
        QFETCH(bool, message);
        QByteArray bytes;
        const QString path = newShowFile(TolvanEnums::CORVANE_MODEL_HOLLINS, &bytes);
        putWord(bytes, 4, version);
        // The checksum is made to match again so that the version alone decides.
        putWord(bytes, bytes.size() - 4, fileChecksum(bytes.constData() + 4, bytes.size() - 8));
        QVERIFY(writeBytes(path, bytes));
        MessageCapture capture;
        Show show;
        const bool readable = version == 1u; // a plain major 1 is the current major
        QCOMPARE(read(path, TolvanEnums::CORVANE_MODEL_HOLLINS, &show), readable);
        QCOMPARE(capture.contains(QStringLiteral("cannot be read: this program reads only format version 1.0")),
                 message);
        // Not upgrading takes the words as they are.
        Show plain;
        plain.setDeviceModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QVERIFY(ShowData::readFromFile(path, &plain, false, nullptr, nullptr));
    }

    void longNamesAreCutTo64Bytes()
    {
        QByteArray bytes;
        const QString path = newShowFile(TolvanEnums::CORVANE_MODEL_HOLLINS, &bytes);
        Show show;
        QVERIFY(read(path, TolvanEnums::CORVANE_MODEL_HOLLINS, &show));
        const QString name = QString(70, QLatin1Char('x'));
        show.remoteSetName(name, 5);
        QVERIFY(ShowData::writeToFile(path, &show));
        const QByteArray written = fileBytes(path);
        // A name of 64 bytes or more fills the field and leaves no zero to end it. A reader has to
        // stop by length, or it would run on into the word at offset 72.
        QCOMPARE(written.mid(8, 64), QByteArray(64, 'x'));
        QCOMPARE(ShowData::getShowNameFromFile(path), QString(64, QLatin1Char('x')));
    }

    void oldestFormHasNoExpansion_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<quint32>("version");
        QTest::addColumn<bool>("expansion");
        // Model and version together decide whether the 12 expansion bytes exist: models 1 and 2
        // lack them at version 6, model 1 has them from the 7.0 row on, and model 12 has them even
        // at 6.
        QTest::newRow("model 1, version 6") << 1 << 6u << false;
        QTest::newRow("model 2, version 6") << 2 << 6u << false;
        QTest::newRow("model 1, version 7.0") << 1 << 0x70000u << true;
        QTest::newRow("model 1, version 10.0") << 1 << 0xA0000u << true;
        QTest::newRow("model 12, version 6") << 12 << 6u << true;
    }
    void oldestFormHasNoExpansion()
    {
        QFETCH(int, model);
        QFETCH(quint32, version);
        QFETCH(bool, expansion);
        ShowMetaHdrPreamble_tag preamble {};
        preamble.version = version;
        ShowMetaHdrPostamble_tag postamble {};
        const ShowMetaHdrExpansion_tag ex { 1, 2, 3 };
        // The helper's value is one less than the number of parameter words that parse() expects,
        // hence the + 1.
        const int n = showParametersForModelForTest(model, version) + 1;
        const QByteArray bytes = ShowData::build(preamble, QByteArray(4 * n, '\0'), expansion ? &ex : nullptr, &postamble);
        ShowDataContents contents;
        QString error;
        QVERIFY2(ShowData::parse(bytes, TolvanEnums::CORVANE_model(model), &contents, &error), qPrintable(error));
        QCOMPARE(contents.hasExpansion, expansion);
        QCOMPARE(contents.storedCrc, contents.computedCrc);
        // modified is the third value of ex, and stays 0 when the block is absent.
        QCOMPARE(contents.expansion.modified, expansion ? 3u : 0u);
        // One byte less is refused in either form.
        QVERIFY(!ShowData::parse(bytes.left(bytes.size() - 1), TolvanEnums::CORVANE_model(model), &contents, &error));
    }

    void writeFailureIsReported()
    {
        Show show;
        show.setDeviceModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
        // Too few words for the model: refused, nothing written.
        const QString path = m_dir.filePath(QStringLiteral("refused.dat"));
        QVERIFY(!ShowData::writeToFile(path, &show));
        QVERIFY(!QFile::exists(path));
        // A folder that cannot exist (its parent is a file).
        QByteArray bytes;
        const QString good = newShowFile(TolvanEnums::CORVANE_MODEL_HOLLINS, &bytes);
        Show loaded;
        QVERIFY(read(good, TolvanEnums::CORVANE_MODEL_HOLLINS, &loaded));
        MessageCapture capture;
        QVERIFY(!ShowData::writeToFile(good + QStringLiteral("/Show.dat"), &loaded));
        QVERIFY(capture.contains(QStringLiteral("ERROR! Could not open file to write show data file at path")));
        // The failed write must leave alone the file that blocks the path.
        QCOMPARE(fileBytes(good), bytes);
    }

    void metaFileIsExact()
    {
        const QString path = m_dir.filePath(QStringLiteral("Show.meta"));
        QVERIFY(ShowMetaInfo::writeDefaultShowMetaInfoToPath(path, TolvanEnums::CORVANE_MODEL_HOLLINS));
        // Two elements side by side with no root are not a well-formed XML document, so the reader
        // has to accept this form as well as the wrapped one in metaModels.
        QCOMPARE(fileBytes(path), QByteArray("<device>12</device><version>1</version>"));
        Show show;
        QVERIFY(ShowMetaInfo::readFromFile(&show, path));
        QCOMPARE(show.getDeviceModel(), TolvanEnums::CORVANE_MODEL_HOLLINS);
    }

    void metaModels_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("model");
        QTest::newRow("11") << QByteArray("<device>11</device><version>1</version>") << true << 11;
        QTest::newRow("9 is taken as 11") << QByteArray("<device>9</device><version>1</version>") << true << 11;
        QTest::newRow("10 is taken as 12") << QByteArray("<device>10</device>") << true << 12;
        QTest::newRow("7 fails") << QByteArray("<device>7</device><version>1</version>") << false << 0;
        QTest::newRow("no device fails") << QByteArray("<version>1</version>") << false << 0;
        QTest::newRow("not xml fails") << QByteArray("\x01\x02garbage") << false << 0;
        QTest::newRow("inside a root") << QByteArray("<meta><device>12</device><version>1</version></meta>") << true << 12;
        // In a keyed archive the entries under $top are indexes into $objects: device points to
        // entry 1, the number put in for %1, and version to entry 2; entry 0 is $null. Model 7 is
        // refused in the plain form above but taken unchanged here.
        const QString archive = QStringLiteral(
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>$archiver</key><string>NSKeyedArchiver</string>"
            "<key>$top</key><dict><key>device</key><dict><key>CF$UID</key><integer>1</integer></dict>"
            "<key>version</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>"
            "<key>$objects</key><array><string>$null</string><integer>%1</integer><integer>3</integer>"
            "</array></dict></plist>");
        QTest::newRow("keyed archive takes any model") << archive.arg(7).toUtf8() << true << 7;
    }
    void metaModels()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reads);
        QFETCH(int, model);
        const QString path = m_dir.filePath(QStringLiteral("meta-%1").arg(++m_count));
        QVERIFY(writeBytes(path, text));
        Show show;
        QCOMPARE(ShowMetaInfo::readFromFile(&show, path), reads);
        // Checked for refused files too: the model must then still be 0.
        QCOMPARE(int(show.getDeviceModel()), model);
    }

    void missingMetaFails()
    {
        MessageCapture capture;
        Show show;
        QVERIFY(!ShowMetaInfo::readFromFile(&show, m_dir.filePath(QStringLiteral("none.meta"))));
        QVERIFY(capture.contains(QStringLiteral("ShowMetaInfo::readFromFile Error: Meta file does not exist!")));
    }

public:
    // A plain static function, not a private slot, so Qt Test does not run it as a test.
    static int showParametersForModelForTest(int model, quint32 version);
};

#include "ParameterUpgrade.h"

int tst_ShowData::showParametersForModelForTest(int model, quint32 version)
{
    // A packed version is reduced to its major number, 0x70000 to 7 and 0xA0000 to 10; a value
    // below 0x10000, such as 6, is already the plain number.
    return showParametersForModel(TolvanEnums::CORVANE_model(model), version >= 0x10000 ? version >> 16 : version);
}

// Gives a main function with a QCoreApplication and no GUI. The moc file is included after the
// class because a Q_OBJECT class declared in a .cpp needs its generated code in the same file.
QTEST_GUILESS_MAIN(tst_ShowData)
#include "tst_showdata.moc"
