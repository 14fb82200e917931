/*
 * Writes archives with Zipper, reads them back, and feeds Zipper::extract crafted or damaged ones
 * from writeZip and writeManyEntryZip, checking both the error text and what is left on disk. The
 * tests share one temporary folder, where each uses file names of its own, so a stray file or work
 * folder there shows up in the checks. Qt Test runs the slots in declaration order, and the first
 * test needs that: it can only see the zip module unloaded while nothing in the process has
 * touched an archive yet. The last tests cover the show unpacking and work folder helpers built
 * around the same archives.
 */
#include <QtTest>

#include "OrvDeviceCompression.h"
#include "TestHome.h"
#include "Zipper.h"

#include "ZipTestKit.h"

// The zip layer: archives written whole or not at all, and every hostile
// archive refused before anything is written.

class tst_Zipper : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    // Lives as long as the test object and is removed with it, so files from one test are still
    // there when later ones run.
    QTemporaryDir m_dir;

private slots:
    // The zip format is a module the program loads with its first archive.
    void formatModuleLoadsOnFirstUse()
    {
        // Looks for the library in the process's own memory map, which Linux provides. Where that
        // file cannot be opened the result is false, and the last check of this test then fails.
        const auto mapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtessara_zip");
        };
        QVERIFY(!mapped());
        QTemporaryDir dir;
        // The file does not exist, so opens() must say no, yet the attempt alone has to bring the
        // module in.
        QVERIFY(!Zipper::opens(dir.filePath(QStringLiteral("none.zip"))));
        QVERIFY(mapped());
    }

    void writesAndReadsBack()
    {
        const QString folder = m_dir.filePath("src");
        QDir().mkpath(folder + "/sub");
        QFile a(folder + "/a.txt");
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write(QByteArray(100000, 'a'));
        a.close();
        QFile b(folder + "/sub/b.txt");
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("bee");
        b.close();

        const QString zipPath = m_dir.filePath("out.zip");
        {
            // The block destroys the Zipper before the archive is read back.
            Zipper zipper(zipPath);
            QVERIFY(zipper.isOpen());
            QVERIFY(zipper.add(folder + "/a.txt"));
            // A file is stored under its bare name, a folder under its own name plus the path
            // below it. The same a.txt therefore appears as "a.txt" and as "src/a.txt", which are
            // different paths and no duplicate.
            QVERIFY(zipper.add(folder));
            QVERIFY(zipper.close());
        }
        QStringList names;
        QVERIFY(Zipper::checkEntries(zipPath, &names, nullptr));
        QCOMPARE(names, (QStringList { "a.txt", "src/a.txt", "src/sub/b.txt" }));
        // Level-9 deflate: the 100,000 equal bytes shrink to almost nothing.
        QVERIFY(QFileInfo(zipPath).size() < 2000);

        const QString out = m_dir.filePath("unpacked");
        QString error;
        QVERIFY2(Zipper::extract(zipPath, out, &error), qPrintable(error));
        QFile check(out + "/src/sub/b.txt");
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("bee"));
        QCOMPARE(QFileInfo(out + "/a.txt").size(), 100000);

        // A second archive under the same name holds only its own entries.
        {
            Zipper zipper(zipPath);
            // names still holds the three entries of the first archive, so the comparison below
            // also requires checkEntries to replace the list rather than append to it.
            QVERIFY(zipper.add(folder + "/sub/b.txt"));
            QVERIFY(zipper.close());
        }
        QVERIFY(Zipper::checkEntries(zipPath, &names, nullptr));
        QCOMPARE(names, QStringList { "b.txt" });
    }

    // One failed add spoils the whole archive: close() must then fail too, and a file already at
    // the target path must keep its bytes.
    void failedArchiveIsNoArchive()
    {
        const QString zipPath = m_dir.filePath("failed.zip");
        QFile old(zipPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous");
        old.close();
        Zipper zipper(zipPath);
        QVERIFY(!zipper.add(m_dir.filePath("missing.dat")));
        QVERIFY(!zipper.close());
        QVERIFY(!zipper.errorString().isEmpty());
        // Read while the Zipper still exists, so the old content must be intact straight after
        // close(), not only after destruction.
        QFile kept(zipPath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("previous"));
    }

    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<QString>("reason");
        const QByteArray data("x");
        // The sound Show.dat comes first, so an extractor that checked entries one at a time while
        // writing would already have left output behind. From hostile-out, "../x" would land at x
        // in the shared folder, which the test looks for.
        QTest::newRow("parent folder") << QList<RawEntry> { { "Show.dat", data }, { "../x", data } } << "not a plain";
        QTest::newRow("absolute path") << QList<RawEntry> { { "/tmp/x", data } } << "not a plain";
        QTest::newRow("backslash parent") << QList<RawEntry> { { "..\\x", data } } << "not a plain";
        QTest::newRow("drive letter") << QList<RawEntry> { { "C:\\x", data } } << "not a plain";
        // The mode 0120777 is octal: 0120000 marks a symbolic link, 0777 its permissions. The
        // entry's data is then the link target.
        QTest::newRow("symbolic link") << QList<RawEntry> { { "Show.dat", "/etc/passwd", 0120777 } } << "symbolic link";
        // One byte of data declared as 5 GiB. The cast to qint64 comes first because the product,
        // 5,368,709,120, does not fit in an int.
        QTest::newRow("declared past the cap")
            << QList<RawEntry> { { "Show.dat", data, 0100644, qint64(5) * 1024 * 1024 * 1024 } } << "inflates";
        // The opposite lie: 5000 bytes of data declared as 10, so the declared size cannot serve
        // as the bound on what is written.
        QTest::newRow("inflates past its size") << QList<RawEntry> { { "Show.dat", QByteArray(5000, 'z'), 0100644, 10 } }
                                                << "";
        // Control characters would become part of file names in the
        // libraries.
        QTest::newRow("newline in a name") << QList<RawEntry> { { "presets/gate/1\n/meta", data } } << "not a plain";
        QTest::newRow("escape in a name") << QList<RawEntry> { { "shows/\x1b[2J/Show.dat", data } } << "not a plain";
        QTest::newRow("C1 control in a name") << QList<RawEntry> { { QString("x") + QChar(0x85) + "y", data } }
                                              << "not a plain";
        // Two entries of one path would replace one another unseen.
        QTest::newRow("same name twice") << QList<RawEntry> { { "Show.dat", "one" }, { "Show.dat", "two" } } << "twice";
        // With backslashes read as slashes and empty and "." parts dropped, "shows\1//./Show.dat"
        // becomes "shows/1/Show.dat", the path of the first entry.
        QTest::newRow("same path spelled twice")
            << QList<RawEntry> { { "shows/1/Show.dat", "one" }, { "shows\\1//./Show.dat", "two" } } << "twice";
        QTest::newRow("file and folder of one name")
            << QList<RawEntry> { { "presets/gate", "one" }, { "presets/gate/", QByteArray() } } << "twice";
    }
    // Every row reuses the same archive and destination paths. The destination must not exist at
    // all afterwards, not even empty, and a row that left it behind would make the following rows
    // fail as well.
    void hostileArchivesAreRefused()
    {
        QFETCH(QList<RawEntry>, entries);
        QFETCH(QString, reason);
        const QString zipPath = m_dir.filePath("hostile.zip");
        QVERIFY(writeZip(zipPath, entries));
        const QString out = m_dir.filePath("hostile-out");
        QString error;
        QVERIFY(!Zipper::extract(zipPath, out, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("x")));
        // No work folder is left beside the destination.
        QCOMPARE(QDir(m_dir.path()).entryList({ ".unzip-*" }, QDir::Dirs | QDir::Hidden).size(), 0);
    }

    // A refusal says why in words, never by the zip layer's number: a
    // damaged local header, a compression this program does not read, a
    // damaged directory record, an encrypted entry, damaged entry data. Each
    // archive is a sound one with bytes changed.
    void refusalsGiveTheReasonInWords_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("local header")
            << "local" << "the entry \"b.dat\" cannot be opened: its data is damaged or stored in a form this "
                         "program does not read";
        QTest::newRow("unknown compression")
            << "method" << "the entry \"b.dat\" cannot be opened: its data is damaged or stored in a form this "
                          "program does not read";
        QTest::newRow("directory record")
            << "directory" << "the archive's directory is damaged: its data is damaged or stored in a form this "
                             "program does not read";
        QTest::newRow("encrypted entry") << "encrypted" << "the entry \"b.dat\" is encrypted";
        QTest::newRow("entry data") << "data" << "the entry \"b.dat\" is damaged";
    }
    void refusalsGiveTheReasonInWords()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const QString zipPath = m_dir.filePath("damaged.zip");
        // The damage goes into the second entry, so a refusal comes with a sound a.dat ahead of
        // it, and that one must not remain on disk either.
        QVERIFY(writeZip(zipPath, { { "a.dat", "first" }, { "b.dat", QByteArray(4000, 'q') } }));
        QFile file(zipPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // The first local header sits at offset 0, so searching from 4 finds the one of b.dat. The
        // central record of b.dat is likewise the second match.
        const int local = bytes.indexOf(QByteArray("PK\x03\x04", 4), 4);
        const int first = bytes.indexOf(QByteArray("PK\x01\x02", 4));
        const int central = bytes.indexOf(QByteArray("PK\x01\x02", 4), first + 4);
        QVERIFY(local > 0 && first > 0 && central > 0);
        if (damage == "local") {
            bytes[local + 3] = '\x09';
        } else if (damage == "method") {
            // The compression method is stored twice, at offset 8 of the local header and 10 of
            // the central record. Both are changed so that they still agree and only the method
            // itself is at fault.
            qToLittleEndian<quint16>(99, bytes.data() + local + 8);
            qToLittleEndian<quint16>(99, bytes.data() + central + 10);
        } else if (damage == "directory") {
            bytes[central + 3] = '\x09';
        } else if (damage == "encrypted") {
            // Bit 0 of the flags marks an encrypted entry; the OR keeps the other flag bits as
            // they were.
            bytes[local + 6] = char(bytes[local + 6] | 1);
            bytes[central + 8] = char(bytes[central + 8] | 1);
        } else {
            // Entry data follows 30 fixed bytes, the name and the extra field, whose lengths stand
            // at offsets 26 and 28. For "b.dat" without an extra field that is 30 + 5 + 0 = 35
            // bytes after the header's start.
            const int payload = local + 30 + qFromLittleEndian<quint16>(bytes.constData() + local + 26)
                + qFromLittleEndian<quint16>(bytes.constData() + local + 28);
            bytes[payload + 2] = char(bytes[payload + 2] ^ 0x55);
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        QString error;
        const QString out = m_dir.filePath("damaged-out");
        QVERIFY(!Zipper::extract(zipPath, out, &error));
        QCOMPARE(error, reason);
        // Two digits in a row would betray a raw error code; the entry names are chosen without
        // digits so they cannot trip this.
        QVERIFY(!error.contains(QRegularExpression("-?[0-9]{2,}")));
        QVERIFY(!QFileInfo::exists(out));
    }

    // Names outside ASCII are plain names.
    void unicodeNamesAreKept()
    {
        const QString zipPath = m_dir.filePath("unicode.zip");
        // "#" and "%20" must reach the disk literally, not decoded as in a URL.
        QVERIFY(writeZip(zipPath, { { QString::fromUtf8("B\u00fchne/L\u00e4rm #1 %20.txt"), "ok" } }));
        QString error;
        const QString out = m_dir.filePath("unicode-out");
        QVERIFY2(Zipper::extract(zipPath, out, &error), qPrintable(error));
        QVERIFY(QFileInfo(out + QString::fromUtf8("/B\u00fchne/L\u00e4rm #1 %20.txt")).isFile());
    }

    // Unpacking stops when the caller says so, and the archive is then
    // refused like any other; the caller hears of every entry.
    void progressAndStop()
    {
        const QString zipPath = m_dir.filePath("progress.zip");
        QVERIFY(writeZip(zipPath, { { "a", "1" }, { "b", "2" }, { "c", "3" } }));
        QList<QPair<int, int>> calls;
        QString error;
        QVERIFY(Zipper::extract(zipPath, m_dir.filePath("progress-out"), &error, Zipper::Limits(),
                                [&](int done, int total) {
                                    calls.append({ done, total });
                                    return true;
                                }));
        // The callback runs before each entry with the number already finished, so there is no
        // closing call of 3 of 3.
        QCOMPARE(calls, (QList<QPair<int, int>> { { 0, 3 }, { 1, 3 }, { 2, 3 } }));
        // The third call gets done = 2 and returns false, so two entries were already unpacked
        // when it stops and must vanish again.
        QVERIFY(!Zipper::extract(zipPath, m_dir.filePath("stopped-out"), &error, Zipper::Limits(),
                                 [](int done, int) { return done < 2; }));
        QVERIFY(error.contains("stopped"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("stopped-out")));
        // Names with a leading dot count as hidden, so without QDir::Hidden this would find
        // nothing and pass regardless.
        QCOMPARE(QDir(m_dir.path()).entryList({ ".unzip-*" }, QDir::Dirs | QDir::Hidden).size(), 0);
    }

    // Calls extract without limits of its own, so the default ones must refuse 30,000 entries.
    void tooManyEntries()
    {
        const QString zipPath = m_dir.filePath("many.zip");
        QVERIFY(writeManyEntryZip(zipPath, 30000, "e"));
        QString error;
        QVERIFY(!Zipper::extract(zipPath, m_dir.filePath("many-out"), &error));
        QVERIFY2(error.contains("entries"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("many-out")));
    }

    // Zipper itself accepts subfolders; refusing them is unzipSingleShow's own rule. It returns
    // the destination on success and an empty string on refusal.
    void showArchivesAreFlat()
    {
        const QString zipPath = m_dir.filePath("nested.zip");
        QVERIFY(writeZip(zipPath, { { "Show.dat", "x" }, { "sub/Snapshot1.dat", "y" } }));
        QVERIFY(OrvDeviceCompression::unzipSingleShow(zipPath, m_dir.filePath("nested-out")).isEmpty());
        QVERIFY(!QFileInfo::exists(m_dir.filePath("nested-out")));
        QVERIFY(writeZip(zipPath, { { "Show.dat", "x" } }));
        QCOMPARE(OrvDeviceCompression::unzipSingleShow(zipPath, m_dir.filePath("flat-out")), m_dir.filePath("flat-out"));
    }

    void workFolder()
    {
        const QString folder = tempDirectoryPath();
        QVERIFY(folder.endsWith("/OrvDevice_tmp"));
        QVERIFY(QFileInfo(folder).isDir());
        const QString zip = getNewZipFileLocation("Show.zip");
        QFile file(zip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file created above stands for a leftover archive: asking again must give the same
        // path and delete what was there.
        QCOMPARE(getNewZipFileLocation("Show.zip"), zip);
        QVERIFY(!QFile::exists(zip));
        // A name that leads out of the work folder gives an empty string instead of a path.
        QVERIFY(createAndClearDirectoryWithName("../escape").isEmpty());
        const QString sub = createAndClearDirectoryWithName("work");
        QCOMPARE(sub, folder + "/work");
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Zipper)
#include "tst_zipper.moc"
