/*
 * Exports shows and presets from libraries filled for the run, lists or unpacks the archives and
 * compares them with the library folders, then feeds kept, hand-built and damaged archives to
 * unzipImportFile. Folders are compared as maps from relative path to bytes, so one QCOMPARE
 * covers names and contents. initTestCase fills the libraries that the later tests share and
 * address by index, so a test that adds an item has to delete it again. The work folder is shared
 * too, and tests that need a known content there first reset it with markWorkFolder.
 */
#include <QtTest>

#include "ArchiveEntries.h"
#include "BinaryJson.h"
#include "Channel.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceCompression.h"
#include "PresetDatabase.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowTestKit.h"
#include "FolderRemover.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "Zipper.h"

#include "ZipTestKit.h"

#include <QJsonDocument>
#include <QJsonObject>

// The export archives (shows, presets of one type, system backups) and the
// unpacking of an archive picked for import: entry names and order, archives
// written whole or not at all, and hostile archives refused with the work
// folder and the libraries left as they were.

namespace {

// Every file below root as "prefix/relative path", sorted.
QStringList filesBelow(const QString& root, const QString& prefix)
{
    QStringList names;
    // Hidden files are listed too, so that a stray ".hidden" shows up in a comparison. Folders are
    // not listed, so an empty folder leaves no trace in the result, and a root that does not exist
    // gives an empty list.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << prefix + "/" + QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Every entry below root with its bytes, for comparing trees.
QMap<QString, QByteArray> treeBelow(const QString& root)
{
    QMap<QString, QByteArray> tree;
    // With the prefix "." the keys read "./Notes.txt" whatever the root is, which makes trees from
    // different places comparable; showFilesOf relies on these two leading characters.
    for (const QString& name : filesBelow(root, "."))
        tree.insert(name, fileBytes(root + "/" + name));
    return tree;
}

QStringList entriesOf(const QString& zipPath)
{
    QStringList names;
    QString error;
    // A refusal becomes the only list entry, so a comparison with the expected names fails and
    // prints the reason. Otherwise the names come back as checkEntries gave them, unsorted,
    // because the tests check which entries come first.
    if (!Zipper::checkEntries(zipPath, &names, &error))
        return { "<refused: " + error + ">" };
    return names;
}

// One empty list of chosen presets per preset type.
QList<QList<int>> tenEmptyLists()
{
    QList<QList<int>> lists;
    // Tests index the result by preset type, as in chosen[Preset::PresetTypeCompressor], so a
    // list's position has to match the type's value.
    for (int type = Preset::PresetTypeFirst; type <= Preset::PresetTypeLast; ++type)
        lists << QList<int>();
    return lists;
}

// The two entries the exported archives begin with, in this order: the description as binary JSON,
// then the same object as indented text.
const QStringList descriptionPair { "meta_descr", "meta_descr.json" };

// The files of a show folder that a show is made of, as treeBelow gives them.
QMap<QString, QByteArray> showFilesOf(const QString& folder)
{
    QMap<QString, QByteArray> tree = treeBelow(folder);
    for (auto it = tree.begin(); it != tree.end();) {
        // mid(2) drops the "./" that treeBelow puts in front: "./extra/deeper/file.bin" is asked
        // about as "extra/deeper/file.bin". erase returns the following element, so the loop must
        // not advance by itself after removing one.
        const QString name = it.key().mid(2);
        it = ArchiveEntries::isShowFile(name) ? std::next(it) : tree.erase(it);
    }
    return tree;
}

} // namespace

class tst_ExportArchives : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    DevicePtr m_mixer;

    ShowDatabase* shows() const { return ShowDatabase::singleton(); }
    PresetDatabase* presets() const { return PresetDatabase::userPresetDatabase(); }
    QString workFolder() const { return tempDirectoryPath(); }

    QString showFolder(int index) const { return shows()->showAtIndex(index)->getPath(); }
    QString presetFolder(Preset::PresetType type, int index) const
    {
        return presets()->presetAtTypeAndIndex(type, index)->getPath();
    }
    static QString folderName(const QString& path) { return QFileInfo(path).fileName(); }

    // The entries a show or preset folder of the library gives in an archive.
    QStringList showEntries(int index) const
    {
        // Giving filesBelow the archive's own prefix turns library files into the entry names
        // expected for them: Notes.txt in a show folder "1" would be "shows/1/Notes.txt". Files in
        // sub-folders count as well, because an export packs the folder whole.
        return filesBelow(showFolder(index), "shows/" + folderName(showFolder(index)));
    }
    QStringList presetEntries(Preset::PresetType type, int index) const
    {
        return filesBelow(presetFolder(type, index),
                          "presets/" + Preset::stringFromType(type) + "/" + folderName(presetFolder(type, index)));
    }

    // Both libraries and the work folder, to prove a refusal changed nothing.
    QMap<QString, QByteArray> everything() const
    {
        QMap<QString, QByteArray> all;
        // The tag keeps the three trees apart in one map. Without it "./1/meta" in two roots would
        // be the same key and the later file would hide the earlier.
        for (const auto& [root, tag] : { std::pair { shows()->getPath(), QString("shows:") },
                                        std::pair { presets()->rootPath(), QString("presets:") },
                                        std::pair { workFolder(), QString("work:") } }) {
            const auto tree = treeBelow(root);
            for (auto it = tree.begin(); it != tree.end(); ++it)
                all.insert(tag + it.key(), it.value());
        }
        return all;
    }

    // The work folder holding one marker file and nothing else.
    void markWorkFolder()
    {
        // Starting from an emptied folder makes the marker a clear sign: still there, the work
        // folder was kept; gone, it was replaced by an unpacking.
        QDir(workFolder()).removeRecursively();
        QVERIFY(writeBytes(workFolder() + "/marker", "left by an earlier step"));
    }

    // No unpacking folder is left beside the work folder, once the
    // background removals are done.
    static int leftovers()
    {
        // Removal runs in the background, so counting at once could catch folders that are about
        // to go. After 60 seconds without coming to rest the answer is -1, which fails the
        // callers' comparison with 0.
        if (!FolderRemover::waitUntilIdle(60000))
            return -1;
        return QDir(TempFolder::path()).entryList({ ".import-*", ".unzip-*" }, QDir::Dirs | QDir::Hidden).size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        // Two shows, the first with notes and a sub-folder (kept in the archive).
        for (int i = 0; i < 2; ++i)
            QVERIFY(shows()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true));
        // Later tests count on exactly these two shows: indexes 0 and 1 are exported, and 7 stands
        // for one that does not exist.
        QCOMPARE(shows()->getShowCount(), 2);
        QVERIFY(writeBytes(showFolder(0) + "/Notes.txt", "bring spare cables"));
        // Export keeps this sub-folder while import leaves it out, so show 0 tells the two rules
        // apart. Show 1 gets no such extras and can be compared whole after an import.
        QVERIFY(QDir().mkpath(showFolder(0) + "/extra/deeper"));
        QVERIFY(writeBytes(showFolder(0) + "/extra/deeper/file.bin", QByteArray(3000, '\x5a')));

        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        QVERIFY(channel);
        for (const char* name : { "beta", "alpha" })
            QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeCompressor, channel, name));
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeEqualizer, channel, "bright"));
        QCOMPARE(presets()->numberOfPresetsForType(Preset::PresetTypeCompressor), 2);
    }

    void cleanupTestCase()
    {
        m_mixer.reset();
    }

    void showsArchive()
    {
        // Index 1 is given twice, yet the expected list below holds each show once: a repeated
        // index must not pack a show again. The description and the file name are separate
        // arguments, and the name gets the suffix ".orvshow".
        const QString path = OrvDeviceCompression::zipShowsAtIndexes({ 1, 0, 1 }, "two shows", "my shows");
        QCOMPARE(path, workFolder() + "/my shows.orvshow");
        const QStringList entries = entriesOf(path);
        QCOMPARE(entries.mid(0, 2), descriptionPair);
        QStringList expected = showEntries(0) + showEntries(1);
        expected.sort();
        // Only the two description entries have a fixed place here. The order of the files within
        // and between shows is left open, so both sides are sorted before they are compared.
        QStringList rest = entries.mid(2);
        rest.sort();
        QCOMPARE(rest, expected);
        QVERIFY(entries.contains("shows/" + folderName(showFolder(0)) + "/extra/deeper/file.bin"));
        // The copies staged for it are gone once it is written.
        QVERIFY(!showsDirectory().exists());
        QVERIFY(!QFileInfo::exists(workFolder() + "/meta_descr"));
        // Within a show's folder the entries keep the library's content.
        const QString out = QDir(m_home.path()).filePath("shows-out");
        QString unzipError;
        QVERIFY2(Zipper::extract(path, out, &unzipError), qPrintable(unzipError));
        QCOMPARE(treeBelow(out + "/shows/" + folderName(showFolder(0))), treeBelow(showFolder(0)));
    }

    void presetsArchive()
    {
        // A show left in the work folder by an earlier export is not packed.
        QVERIFY(QDir().mkpath(workFolder() + "/shows/99"));
        QVERIFY(writeBytes(workFolder() + "/shows/99/Show.dat", "stale"));
        const QString path =
            OrvDeviceCompression::zipUserPresetsAtIndexes(Preset::PresetTypeCompressor, { 0, 1 }, "", "comps");
        QCOMPARE(path, workFolder() + "/comps.orvpreset");
        const QStringList entries = entriesOf(path);
        QCOMPARE(entries.mid(0, 2), descriptionPair);
        QStringList expected = presetEntries(Preset::PresetTypeCompressor, 0)
            + presetEntries(Preset::PresetTypeCompressor, 1);
        expected.sort();
        QStringList rest = entries.mid(2);
        rest.sort();
        QCOMPARE(rest, expected);
        // The expected names get their folder from stringFromType, so this literal is what pins
        // the name "compressor" used in the archive.
        QVERIFY(expected.first().startsWith("presets/compressor/"));
        QVERIFY(showsDirectory().isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    }

    void backupArchive()
    {
        QList<QList<int>> chosen = tenEmptyLists();
        chosen[Preset::PresetTypeCompressor] = { 1 };
        chosen[Preset::PresetTypeEqualizer] = { 0 };
        const QString path = OrvDeviceCompression::zipSystemWithIndexes({ 0 }, chosen, "all", "backup");
        QCOMPARE(path, workFolder() + "/backup.orvbackup");
        const QStringList entries = entriesOf(path);
        QCOMPARE(entries.mid(0, 2), descriptionPair);
        // The shows come before the presets.
        const QStringList showPart = showEntries(0);
        // The expected show files give the length of the show part. With three of them, entries 2
        // to 4 must be those files and everything from entry 5 on presets; sorting inside each
        // slice leaves only the order of the two groups fixed.
        QStringList got = entries.mid(2, showPart.size());
        got.sort();
        QCOMPARE(got, showPart);
        QStringList presetPart = presetEntries(Preset::PresetTypeCompressor, 1)
            + presetEntries(Preset::PresetTypeEqualizer, 0);
        presetPart.sort();
        got = entries.mid(2 + showPart.size());
        got.sort();
        QCOMPARE(got, presetPart);

        // Nothing chosen but ten empty preset lists: the description alone.
        const QString bare = OrvDeviceCompression::zipSystemWithIndexes({}, tenEmptyLists(), "only", "bare");
        QCOMPARE(entriesOf(bare), descriptionPair);
    }

    void nothingChosen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("shows") << 0;
        QTest::newRow("presets") << 1;
        QTest::newRow("backup") << 2;
    }
    void nothingChosen()
    {
        QFETCH(int, kind);
        markWorkFolder();
        const auto before = treeBelow(workFolder());
        QString path;
        if (kind == 0)
            path = OrvDeviceCompression::zipShowsAtIndexes({}, "d", "none");
        else if (kind == 1)
            path = OrvDeviceCompression::zipUserPresetsAtIndexes(Preset::PresetTypeGate, {}, "d", "none");
        else
            path = OrvDeviceCompression::zipSystemWithIndexes({}, {}, "d", "none");
        // An empty path reports that there was nothing to export. The backup row passes no preset
        // lists at all; ten empty lists, as backupArchive passes, give an archive with the
        // description alone.
        QCOMPARE(path, QString());
        QCOMPARE(treeBelow(workFolder()), before);
    }

    void descriptionFiles()
    {
        const QString path = OrvDeviceCompression::zipShowsAtIndexes({ 1 }, "abc", "described");
        QVERIFY(!path.isEmpty());
        // Read from the archive: the files written for it are gone.
        const QString out = QDir(m_home.path()).filePath("described-out");
        QString unzipError;
        QVERIFY2(Zipper::extract(path, out, &unzipError), qPrintable(unzipError));
        const QByteArray text = fileBytes(out + "/meta_descr.json");
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.object(), QJsonObject({ { "description", "abc" } }));
        // Indented, one member per line.
        QCOMPARE(text, QByteArray("{\n    \"description\": \"abc\"\n}\n"));
        QJsonObject binary;
        QVERIFY(BinaryJson::toObject(fileBytes(out + "/meta_descr"), &binary));
        QCOMPARE(binary, document.object());
    }

    void failedExportLeavesNoArchive_data()
    {
        QTest::addColumn<QList<int>>("showIndexes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("archive");  // where an archive must not be
        // Show 0 exists and 7 does not: one bad index fails the whole export instead of packing
        // the shows that were found.
        QTest::newRow("no such show") << QList<int> { 0, 7 } << "broken" << "broken.orvshow";
        QTest::newRow("negative index") << QList<int> { -1 } << "broken" << "broken.orvshow";
        // Cleaned below, this target becomes "outside.orvshow" in the folder above the work
        // folder. The next row stays below the work folder but names a sub-folder, which is
        // refused just the same.
        QTest::newRow("name climbs out") << QList<int> { 0 } << "../outside" << "../outside.orvshow";
        QTest::newRow("name in a folder") << QList<int> { 0 } << "sub/inner" << "sub/inner.orvshow";
    }
    void failedExportLeavesNoArchive()
    {
        QFETCH(QList<int>, showIndexes);
        QFETCH(QString, fileName);
        QFETCH(QString, archive);
        const QString target = QDir::cleanPath(workFolder() + "/" + archive);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // An archive of an earlier export under that name does not survive as
        // if it were this one.
        QVERIFY(writeBytes(target, "earlier archive"));
        // True only for a file directly in the work folder, so "sub/inner" takes the other branch
        // along with "../outside": these names are refused and the planted file must keep its
        // bytes. With a usable name but a bad index the old archive must be gone, so that it
        // cannot pass for the result.
        const bool inside = QFileInfo(target).absolutePath() == workFolder();
        QCOMPARE(OrvDeviceCompression::zipShowsAtIndexes(showIndexes, "d", fileName), QString());
        if (inside)
            QVERIFY(!QFileInfo::exists(target));
        else  // a refused name reaches no file outside the work folder
            QCOMPARE(fileBytes(target), QByteArray("earlier archive"));
        // A planted file above the work folder would otherwise stay for the later tests;
        // earlierFoldersAreRemoved expects the temp folder to hold nothing but the work folder.
        QFile::remove(target);
    }

    void importRoundTrip()
    {
        QList<QList<int>> chosen = tenEmptyLists();
        chosen[Preset::PresetTypeCompressor] = { 0, 1 };
        QString path = OrvDeviceCompression::zipSystemWithIndexes({ 0, 1 }, chosen, "round trip", "trip");
        QVERIFY(!path.isEmpty());
        // Moved out of the work folder, as the user keeps it.
        const QString kept = QDir(m_home.path()).filePath("trip.orvbackup");
        // markWorkFolder deletes everything in the work folder, so the archive has to leave it
        // first.
        QVERIFY(QFile::rename(path, kept));
        markWorkFolder();

        QCOMPARE(OrvDeviceCompression::unzipImportFile(kept), workFolder());
        QVERIFY(!QFileInfo::exists(workFolder() + "/marker"));
        // The show's files come back; what is no part of a show (the first
        // show's sub-folder) is not unpacked.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(treeBelow(workFolder() + "/shows/" + folderName(showFolder(i))), showFilesOf(showFolder(i)));
        QVERIFY(!QFileInfo::exists(workFolder() + "/shows/" + folderName(showFolder(0)) + "/extra"));
        for (int i = 0; i < 2; ++i) {
            const QString folder = presetFolder(Preset::PresetTypeCompressor, i);
            QCOMPARE(treeBelow(workFolder() + "/presets/compressor/" + folderName(folder)), treeBelow(folder));
        }
        QJsonObject description;
        QVERIFY(BinaryJson::toObject(fileBytes(workFolder() + "/meta_descr"), &description));
        QCOMPARE(description.value("description").toString(), QString("round trip"));
        QCOMPARE(leftovers(), 0);

        // An archive picked inside the work folder itself is unpacked too.
        path = OrvDeviceCompression::zipShowsAtIndexes({ 1 }, "", "again");
        QVERIFY(!path.isEmpty());
        // The archive lies in the very folder that the unpacking replaces, so its bytes have to
        // stay readable until the entries are out.
        QCOMPARE(OrvDeviceCompression::unzipImportFile(path), workFolder());
        QCOMPARE(treeBelow(workFolder() + "/shows/" + folderName(showFolder(1))), treeBelow(showFolder(1)));
        QVERIFY(!QFileInfo::exists(workFolder() + "/shows/" + folderName(showFolder(0))));
    }

    // A picked file's local path is used exactly as it stands: names with
    // "#", "%", "%20" or letters outside ASCII are found, and "dup%20name"
    // beside "dup name" is itself, not its neighbour.
    void localPathsAreTakenAsTheyStand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("hash") << "set #2.orvshow";
        QTest::newRow("percent") << "100% live.orvshow";
        QTest::newRow("encoded-looking blank") << "dup%20name.orvshow";
        QTest::newRow("blank beside it") << "dup name.orvshow";
        QTest::newRow("umlaut") << QString::fromUtf8("B\u00fchne \u00e4.orvshow");
        // Decoded as a URL this name would become "a/bA.orvshow", a file in another folder.
        QTest::newRow("percent and hex") << "a%2Fb%41.orvshow";
    }
    void localPathsAreTakenAsTheyStand()
    {
        QFETCH(QString, name);
        const QString folder = QDir(m_home.path()).filePath("picked");
        QVERIFY(QDir().mkpath(folder));
        // All six archives exist in every row, so a wrongly decoded name can hit a neighbour:
        // "dup%20name" decoded is "dup name". Each archive holds its own file name as its only
        // content, which tells the last comparison which file was really opened.
        const QStringList all { "set #2.orvshow", "100% live.orvshow", "dup%20name.orvshow", "dup name.orvshow",
                                QString::fromUtf8("B\u00fchne \u00e4.orvshow"), "a%2Fb%41.orvshow" };
        for (const QString& file : all)
            QVERIFY(writeZip(folder + "/" + file, { { "meta_descr", file.toUtf8() } }));
        markWorkFolder();
        QCOMPARE(OrvDeviceCompression::unzipImportFile(folder + "/" + name), workFolder());
        QCOMPARE(fileBytes(workFolder() + "/meta_descr"), name.toUtf8());
        QDir(folder).removeRecursively();
    }

    // The earlier work folder goes in the background, and so do folders of
    // unpackings the program did not live to remove.
    void earlierFoldersAreRemoved()
    {
        const QString stale = TempFolder::path() + "/.import-stale1";
        QVERIFY(QDir().mkpath(stale + "/previous/shows/1"));
        QVERIFY(writeBytes(stale + "/previous/shows/1/Show.dat", "old"));
        markWorkFolder();
        const QString path = QDir(m_home.path()).filePath("fresh.orvshow");
        QVERIFY(writeZip(path, { { "meta_descr", "fresh" } }));
        QCOMPARE(OrvDeviceCompression::unzipImportFile(path), workFolder());
        // leftovers waits for the background removals, so it has to run before the listing below;
        // the listing then allows the work folder alone under the temp folder.
        QCOMPARE(leftovers(), 0);
        QVERIFY(!QFileInfo::exists(workFolder() + "/marker"));
        QCOMPARE(QDir(TempFolder::path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { "OrvDevice_tmp" });
    }

    void missingFile()
    {
        markWorkFolder();
        QCOMPARE(OrvDeviceCompression::unzipImportFile(QDir(m_home.path()).filePath("nowhere.orvshow")), QString());
        QVERIFY(QFileInfo::exists(workFolder() + "/marker"));
    }

    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("archive");
        const QString build = QDir(m_home.path()).filePath("build.zip");
        const auto zipped = [&](const QList<RawEntry>& entries) {
            return writeZip(build, entries) ? fileBytes(build) : QByteArray();
        };
        const QByteArray data("x");
        const RawEntry good { "meta_descr", data };

        QTest::newRow("not a zip") << QByteArray("these are not the bytes of a zip archive");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("absolute path") << zipped({ good, { "/tmp/escaped", data } });
        QTest::newRow("parent folder") << zipped({ good, { "../escaped", data } });
        // Two folders down and three up end one level above the target, the same place as
        // "../escaped", though the name begins with a regular folder.
        QTest::newRow("parent folder inside") << zipped({ { "shows/1/../../../escaped", data } });
        QTest::newRow("backslash parent") << zipped({ { "shows\\..\\..\\escaped", data } });
        QTest::newRow("drive letter") << zipped({ { "C:\\escaped", data } });
        // The mode is octal: 0120000 marks a symbolic link and 0777 its permissions. The entry's
        // data is the link's target, and the name is one a show may have, so only the mode is
        // wrong.
        QTest::newRow("symbolic link") << zipped({ good, { "shows/1/Show.dat", "/etc/passwd", 0120777 } });
        // The cast comes first so that the multiplication runs in 64 bits; 5 GiB is 5368709120,
        // more than 32 bits hold. The entry really contains a single byte, so the declared size
        // alone must lead to the refusal.
        QTest::newRow("declared past the size cap")
            << zipped({ good, { "shows/1/Show.dat", data, 0100644, qint64(5) * 1024 * 1024 * 1024 } });
        // 100000 bytes are stored under a declared size of 10, and the row after it turns this
        // round with 100 bytes declared as 100000. A size that disagrees with the data is refused
        // in both directions.
        QTest::newRow("inflates past its declared size")
            << zipped({ good, { "shows/1/Show.dat", QByteArray(100000, 'z'), 0100644, 10 } });
        QTest::newRow("falls short of its declared size")
            << zipped({ good, { "shows/1/Show.dat", QByteArray(100, 'z'), 0100644, 100000 } });

        QVERIFY(writeManyEntryZip(build, 20001, "shows/1/e"));
        QTest::newRow("too many entries") << fileBytes(build);

        // A sound archive with its central directory damaged in turn.
        const QByteArray sound = zipped({ good, { "shows/1/Show.dat", QByteArray(2000, 'q') } });
        QVERIFY(!sound.isEmpty());
        // Each central directory header starts with this signature. The first match is the header
        // of meta_descr, and the search from central + 4 further down finds that of Show.dat.
        const int central = sound.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(central > 0);
        QByteArray broken = sound;
        broken[central + 2] = '\x07';
        QTest::newRow("central directory signature") << broken;
        broken = sound;
        // A zip ends with its end record, so losing the last ten bytes leaves that record
        // incomplete.
        broken.truncate(sound.size() - 10);
        QTest::newRow("end record cut off") << broken;
        broken = sound;
        // The second entry's offset points past the end of the file.
        const int second = sound.indexOf(QByteArray("PK\x01\x02", 4), central + 4);
        QVERIFY(second > 0);
        // A central directory header keeps the position of its local header at byte 42,
        // little-endian. 0x7fff0000 is just under 2 GiB, far beyond an archive of this size.
        qToLittleEndian<quint32>(0x7fff0000u, broken.data() + second + 42);
        QTest::newRow("entry offset past the end") << broken;
        broken = sound;
        // The second entry's deflated data damaged.
        const int local = sound.indexOf(QByteArray("PK\x03\x04", 4), 4);
        QVERIFY(local > 0);
        // A local header has 30 fixed bytes, with the name length at byte 26 and the extra field's
        // length at 28, and the data follows both. For "shows/1/Show.dat", 16 characters, and no
        // extra field that is local + 46. The search for the header began at 4 to pass over the
        // first entry's at 0.
        const int payload = local + 30 + qFromLittleEndian<quint16>(sound.constData() + local + 26)
            + qFromLittleEndian<quint16>(sound.constData() + local + 28);
        // XOR with a value other than zero is sure to change the byte. Headers, sizes and offsets
        // stay correct, so the damage comes out only when the entry is inflated or its checksum
        // compared.
        broken[payload + 2] = char(broken[payload + 2] ^ 0x55);
        QTest::newRow("damaged entry data") << broken;
    }
    void hostileArchivesAreRefused()
    {
        QFETCH(QByteArray, archive);
        const QString path = QDir(m_home.path()).filePath("hostile.orvbackup");
        QVERIFY(writeBytes(path, archive));
        markWorkFolder();
        const auto before = everything();
        const int showCount = shows()->getShowCount();

        QCOMPARE(OrvDeviceCompression::unzipImportFile(path), QString());
        QCOMPARE(everything(), before);
        QCOMPARE(shows()->getShowCount(), showCount);
        QCOMPARE(leftovers(), 0);
        QVERIFY(!QFileInfo::exists(TempFolder::path() + "/escaped"));
        QVERIFY(!QFileInfo::exists("/tmp/escaped"));
    }

    // Each entry is bounded by what it is, at the bound its reader applies:
    // an entry past it refuses the archive before anything is written,
    // whether its size is declared honestly or inflates past what it
    // declares; at the bound it is unpacked. Large sizes are runs of zeros,
    // a few MB deflated.
    void entriesAreBoundedByKind_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<QString>("reason");
        using namespace ArchiveEntries;
        struct Kind
        {
            const char* tag;
            const char* entry;
            qint64 bound;
            const char* kind;
        };
        // The bounds come from ArchiveEntries, so the rows follow a changed limit. Image64.png is
        // the last user image slot, as the Image65.png row further down shows.
        const Kind kinds[] = {
            { "show data", "shows/1/Show.dat", maxShowDataBytes, "a show data file" },
            { "show description", "shows/1/Show.meta", maxShowMetaBytes, "a show's description" },
            { "snapshot", "shows/1/Snapshot7.dat", maxSnapshotBytes, "a snapshot file" },
            { "notes", "shows/1/Notes.txt", maxNotesBytes, "a show's notes" },
            { "show picture", "shows/1/Show.png", maxShowPictureBytes, "a show picture" },
            { "user image", "shows/1/Image64.png", maxShowPictureBytes, "a user image" },
            { "preset description", "presets/gate/1/meta", maxPresetMetaBytes, "a preset's description" },
            { "preset values", "presets/gate/1/data", maxPresetDataBytes, "a preset's values" },
            { "preset picture", "presets/gate/1/image.png", maxPresetPictureBytes, "a preset picture" },
            { "channel picture", "presets/inputchannel/1/channelImage.jpg", maxPresetPictureBytes, "a preset picture" },
            { "older preset", "presets/gate/Bright.xml", maxOlderPresetBytes, "an older preset file" },
            { "archive description", "meta_descr", maxDescriptionBytes, "an archive's description" },
            { "description text", "meta_descr.json", maxDescriptionBytes, "an archive's description" },
        };
        for (const Kind& kind : kinds) {
            const QString tag = QString::fromLatin1(kind.tag);
            const QString entry = QString::fromLatin1(kind.entry);
            // A declared size of -1 has the archive state the true size, and an empty reason means
            // the entry has to be accepted.
            QTest::newRow(qPrintable(tag + " at its bound")) << entry << kind.bound << qint64(-1) << QString();
            QTest::newRow(qPrintable(tag + " past its bound"))
                << entry << kind.bound + 1 << qint64(-1)
                << QStringLiteral("the entry \"%1\" inflates to %2 bytes, more than %3 may have (%4 bytes)")
                       .arg(entry)
                       .arg(kind.bound + 1)
                       .arg(QString::fromLatin1(kind.kind))
                       .arg(kind.bound);
            // The declared size passes the bound, so the excess of one byte can only appear while
            // inflating. That is why the expected reason is a damaged entry and not the size
            // limit.
            QTest::newRow(qPrintable(tag + " declared at its bound, inflating past it"))
                << entry << kind.bound + 1 << kind.bound << QStringLiteral("the entry \"%1\" is damaged").arg(entry);
        }
        // 64-bit from the start: 2 * gib is 2147483648, one more than a signed 32-bit number can
        // hold.
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("a show picture of 2 GiB, declared so")
            << "shows/1/Show.png" << 2 * gib << qint64(-1)
            << QStringLiteral("inflates to 2147483648 bytes, more than a show picture may have");
        QTest::newRow("a description of 3 GiB, declared so")
            << "meta_descr" << 3 * gib << qint64(-1)
            << QStringLiteral("inflates to 3221225472 bytes, more than an archive's description may have");
        QTest::newRow("a description declared small, inflating to 64 MiB")
            << "meta_descr" << 64 * mib << qint64(100) << QStringLiteral("the entry \"meta_descr\" is damaged");
    }
    void entriesAreBoundedByKind()
    {
        QFETCH(QString, entry);
        QFETCH(qint64, size);
        QFETCH(qint64, declared);
        QFETCH(QString, reason);
        const QString path = QDir(m_home.path()).filePath("bounded.orvbackup");
        RawEntry raw { entry, QByteArray() };
        raw.zeros = size;
        raw.declaredSize = declared;
        QList<RawEntry> entries { raw };
        // meta_descr comes first, as in an exported archive; when it is itself the entry under
        // test it must not appear twice.
        if (entry != QLatin1String("meta_descr"))
            entries.prepend({ "meta_descr", "described" });
        QVERIFY(writeZip(path, entries));
        QVERIFY(QFileInfo(path).size() < 8 * ArchiveEntries::mib);
        markWorkFolder();
        const auto before = everything();

        QString refusal;
        const QString result = OrvDeviceCompression::unzipImportFile(path, Zipper::Progress(), &refusal);
        // An accepted entry must have its full size on disk; a refused one leaves the libraries
        // and the work folder as they were, marker included. contains is used because some rows
        // give only part of the message.
        if (reason.isEmpty()) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            QCOMPARE(result, workFolder());
            QCOMPARE(QFileInfo(workFolder() + "/" + entry).size(), size);
        } else {
            QCOMPARE(result, QString());
            QVERIFY2(refusal.contains(reason), qPrintable(refusal));
            QCOMPARE(everything(), before);
        }
        QCOMPARE(leftovers(), 0);
        QFile::remove(path);
    }

    // Only what an archive's layout names is unpacked, and only the files a
    // show or a preset is made of are taken into the libraries: an unknown
    // entry, one in a deeper folder or a name in other capitals is neither
    // unpacked nor copied in under its own name, also from a folder that
    // holds such files.
    void onlyShowAndPresetFilesAreTakenIn_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("isShow");
        QTest::newRow("show data in capitals") << "SHOW.DAT" << true;
        QTest::newRow("unknown file of a show") << "extra.bin" << true;
        QTest::newRow("hidden file of a show") << ".hidden" << true;
        QTest::newRow("user image past the last slot") << "Image65.png" << true;
        QTest::newRow("snapshot with a leading zero") << "Snapshot07.dat" << true;
        QTest::newRow("show folder's sub-folder") << "sub/Show.dat" << true;
        QTest::newRow("unknown file of a preset") << "extra.bin" << false;
        QTest::newRow("preset data in capitals") << "DATA" << false;
        QTest::newRow("preset folder's sub-folder") << "sub/meta" << false;
    }
    void onlyShowAndPresetFilesAreTakenIn()
    {
        QFETCH(QString, extra);
        QFETCH(bool, isShow);
        // A library show or preset exported, with the extra entry added.
        const QString exported = isShow ? OrvDeviceCompression::zipShowsAtIndexes({ 1 }, "", "extra")
                                        : OrvDeviceCompression::zipUserPresetsAtIndexes(Preset::PresetTypeCompressor,
                                                                                       { 0 }, "", "extra");
        QVERIFY(!exported.isEmpty());
        const QString unpacked = QDir(m_home.path()).filePath("extra-out");
        QDir(unpacked).removeRecursively();
        QString unzipError;
        QVERIFY2(Zipper::extract(exported, unpacked, &unzipError), qPrintable(unzipError));
        // Show 1 is used because no extra files were added to it. Show 0 has the sub-folder that
        // import drops, so its unpacked tree would not equal its library folder.
        const QString source = isShow ? showFolder(1) : presetFolder(Preset::PresetTypeCompressor, 0);
        const QString folder = isShow ? "shows/" + folderName(source)
                                      : "presets/compressor/" + folderName(source);
        QList<RawEntry> entries;
        for (const QString& name : entriesOf(exported))
            entries.append({ name, fileBytes(unpacked + "/" + name) });
        entries.append({ folder + "/" + extra, "extra bytes" });
        const QString path = QDir(m_home.path()).filePath("extra.orvbackup");
        QVERIFY(writeZip(path, entries));

        QCOMPARE(OrvDeviceCompression::unzipImportFile(path), workFolder());
        QVERIFY(!QFileInfo::exists(workFolder() + "/" + folder + "/" + extra));
        // Comparing the whole folder also rules out that the extra bytes landed under another name
        // or replaced one of the source's own files.
        QCOMPARE(treeBelow(workFolder() + "/" + folder), treeBelow(source));

        // The folder as an earlier unpacking may have left it, extra file
        // and all: only the show's or preset's files go into the library.
        QVERIFY(QDir().mkpath(QFileInfo(workFolder() + "/" + folder + "/" + extra).absolutePath()));
        // For "sub/Show.dat" the folder made above is "sub", without which the file could not be
        // written. From here on the library's own import is tested, with the extra file present in
        // its source folder.
        QVERIFY(writeBytes(workFolder() + "/" + folder + "/" + extra, "extra bytes"));
        if (isShow) {
            const int count = shows()->getShowCount();
            QVERIFY(shows()->addImportedShowAtPath(workFolder() + "/" + folder));
            QCOMPARE(shows()->getShowCount(), count + 1);
            // A new show is added at the end, so the former count is its index.
            const QString added = showFolder(count);
            QCOMPARE(treeBelow(added), treeBelow(source));
            // Deleted again so that the next row and the later tests find two shows.
            shows()->deleteShow(shows()->showAtIndex(count));
        } else {
            const int count = presets()->numberOfPresetsForType(Preset::PresetTypeCompressor);
            QVERIFY(presets()->createAndAddNewPresetFromImportedFile(Preset::PresetTypeCompressor,
                                                                     workFolder() + "/" + folder));
            QCOMPARE(presets()->numberOfPresetsForType(Preset::PresetTypeCompressor), count + 1);
            Preset* added = nullptr;
            // The position of the new preset is not assumed. The loop covers all count + 1 presets
            // and takes one that lies in another folder than the source yet has the same files and
            // bytes.
            for (int i = 0; i <= count; ++i) {
                Preset* preset = presets()->presetAtTypeAndIndex(Preset::PresetTypeCompressor, i);
                if (preset->getPath() != source && treeBelow(preset->getPath()) == treeBelow(source))
                    added = preset;
            }
            QVERIFY(added);
            presets()->removeAndDeletePreset(added);
        }
    }

    // Backslashes are separators: such an entry lands in its folder.
    void backslashesAreSeparators()
    {
        const QString path = QDir(m_home.path()).filePath("windows.orvshow");
        // The entry name is shows\1\Show.dat once the C++ escapes are resolved. Reading
        // backslashes this way is also what makes the "backslash parent" row climb out of its
        // folder.
        QVERIFY(writeZip(path, { { "shows\\1\\Show.dat", "dat" } }));
        QCOMPARE(OrvDeviceCompression::unzipImportFile(path), workFolder());
        QCOMPARE(fileBytes(workFolder() + "/shows/1/Show.dat"), QByteArray("dat"));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ExportArchives)
#include "tst_exportarchives.moc"
