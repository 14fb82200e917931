/*
 * Tests the import/export presenter, a singleton, against the real show and preset libraries, with
 * an offline mixer as the source of show data and channels. A test sets the presenter's type and
 * direction first, then fills the rows or opens an archive, starts the work by row index, and
 * waits with finished() before it reads resultText() and the libraries. Presenter, libraries and
 * dialog live for the whole run, so init() empties them before every test and every data row.
 * Archives come either as plain folders opened unpacked or as zip files from craftedArchive(),
 * which can damage them in chosen ways. The expected outcome is checked in up to three places: the
 * text told to the user, what the libraries list, and which folders are on disk.
 */
#include <QtTest>

#include "DialogPress.h"
#include "Channel.h"
#include "FileChecksum.h"
#include "FolderRemover.h"
#include "GenericDialogController.h"
#include "ImportExportPresenter.h"
#include "OrvDeviceChannelModel.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "PresetTestKit.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowTestKit.h"
#include "TestHome.h"
#include "Zipper.h"

#include <QDirIterator>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

using Type = ImportExportPresenter::ImportExportType;
// Lets the enum travel in a QVariant, the form in which QSignalSpy keeps signal arguments. The
// data tables below use int columns instead and convert with Type(), so they can also hold values
// outside the enum.
Q_DECLARE_METATYPE(ImportExportPresenter::ImportExportType)

// The import/export presenter without archives: texts, the export lists and
// rows, placing a finished archive, and the import of an archive already
// unpacked (rows, pictures, description, taking rows into the libraries,
// older presets), audio files copied into the documents folder.
class tst_ImportExportPresenter : public QObject
{
    Q_OBJECT

private:
    // Declared before m_mixer, so it is constructed first and destroyed last. pickedAudioFiles()
    // checks that the documents folder lies below its path before it relies on that folder.
    TestHome m_home;
    // Made once in initTestCase() and shared by the tests: shows take its parameter model, presets
    // are created from its channels. init() does not reset it, so parameter values pasted into a
    // channel stay there for later tests.
    DevicePtr m_mixer;

    // These return the same objects in every test. Whatever a test leaves in them reaches the next
    // one unless init() clears it.
    ImportExportPresenter* presenter() const { return ImportExportPresenter::singleton(); }
    ShowDatabase* shows() const { return ShowDatabase::singleton(); }
    PresetDatabase* presets() const { return PresetDatabase::userPresetDatabase(); }
    // Header rows in labels() begin with this text and item rows do not. itemRows() relies on that
    // to tell them apart.
    static QString marker() { return ImportExportPresenter::headerMarker(); }

    // Returns null when the library could not create the show, so a caller that uses the result
    // has to check it. New shows go to the end of the library, which the order of showNames() in
    // importShowsAndPresets() depends on.
    Show* libraryShow(const QString& name)
    {
        Show* show = shows()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        if (show)
            show->setName(name);
        return show;
    }

    // A show folder as an archive holds it.
    void makeShowFolder(const QString& folder, const QString& name)
    {
        // A failing QVERIFY in a helper leaves the helper only. The test is marked as failed, but
        // the calling function runs on.
        QVERIFY(QDir().mkpath(folder));
        // The object lives only until the end of this function. What counts is the folder it
        // writes, from which the presenter later reads the show and its name.
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel()));
        QVERIFY(show);
        show->setName(name);
    }

    // The type goes into the metadata whatever folder the preset is put in. craftedArchive() uses
    // this for "wrongtype", where the metadata says compressor and the path says gate.
    static void makePresetFolder(const QString& folder, const QString& name, int type)
    {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(folder + "/meta",
                           PresetFormat::toBinaryJson(QJsonObject { { "presetname", name }, { "presettype", type } })));
        // One parameter is enough for a valid data file. "baddata" overwrites four bytes of this
        // file, so its layout matters there.
        QVERIFY(writeBytes(folder + "/data", PresetFormat::writeData(QVariantMap { { "threshold", -10.0 } })));
    }

    // QImage::save() picks the format from the file's suffix, so "Show.png" becomes a PNG and
    // "image.jpg" a JPEG. The fill is needed because a new QImage starts with undefined pixels.
    static void writePicture(const QString& path)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
    }

    // An import's parts run on a thread of their own: the result comes when
    // the part is done.
    bool finished() const
    {
        // Handles events while it waits, for at most 60 seconds, and returns at once when the
        // presenter is idle. True means only that the work has ended; success or failure has to be
        // read from resultText().
        return QTest::qWaitFor([this] { return !presenter()->isBusy(); }, 60000);
    }
    // False at once, without waiting, when the presenter refuses to start. True does not mean that
    // anything was imported: choosing no rows also gives true, with "Nothing was imported." as the
    // result.
    bool proceed(const QList<int>& indexes)
    {
        return presenter()->proceedToImportWithIndexes(indexes) && finished();
    }

    // Sorted, so that comparisons do not depend on the library's order. Presets of equal name all
    // stay in the list, which is how importing the same preset twice shows up as two entries.
    static QStringList presetNames(Preset::PresetType type)
    {
        QStringList names;
        for (int i = 0; i < PresetDatabase::userPresetDatabase()->numberOfPresetsForType(type); ++i)
            names << PresetDatabase::userPresetDatabase()->presetAtTypeAndIndex(type, i)->getName();
        names.sort();
        return names;
    }
    // Left in library order on purpose: the tests compare the order too, and craftedArchives()
    // takes the last name as the show just imported.
    QStringList showNames() const
    {
        QStringList names;
        for (int i = 0; i < shows()->getShowCount(); ++i)
            names << shows()->showAtIndex(i)->getName();
        return names;
    }

    // Builds an archive from a layout: "show:<name>" a show, "badshow" a
    // show whose data is damaged, "nometa" a show without "Show.meta",
    // "preset:<name>" a gate preset, "badmeta" a gate preset with damaged
    // metadata, "baddata" one whose data claims a root of 0x7FFFFFF0 bytes,
    // "twice" an entry written twice, "newline" an entry with a newline in
    // its name, "escape" one with a terminal sequence in it, "folder:<name>"
    // a gate preset under presets/<name>, "wrongtype" a compressor preset in
    // the gate folder, "cutname" a show whose name the mixer cut at 63 bytes
    // inside a character, "snapshot:<n>" a show whose one snapshot has the
    // file number n. Shows and presets are numbered in layout order. A
    // layout of one of "notzip", "empty", "emptyzip", "truncated" is a file
    // that is no readable archive.
    QString craftedArchive(const QString& folder, const QStringList& layout)
    {
        // Returns an empty string when the archive could not be written, which callers check
        // before they go on. The file name is fixed, so a second call with the same folder
        // overwrites the first archive; callers that need two use two folders.
        const QString archive = folder + "/crafted.orvbackup";
        // These four words count only as the sole item. In a longer layout they match no branch of
        // the loop below and add no entry, though they still use up a number.
        if (layout.size() == 1 && QStringList { "notzip", "empty", "emptyzip", "truncated" }.contains(layout.first())) {
            const QString kind = layout.first();
            // "empty" has no branch of its own: the bytes stay empty and a file of length zero is
            // written.
            QByteArray bytes;
            if (kind == "notzip") {
                bytes = "shows/1/Show.dat is not here";
            } else if (kind == "emptyzip") {
                // A zip closed without a single entry. Its bytes are read back and written again
                // below, so that all four kinds leave through the same return.
                Zipper zipper(archive);
                if (!zipper.close())
                    return {};
                bytes = fileBytes(archive);
            } else if (kind == "truncated") {
                // Calls itself once, with two items, so the inner call cannot come back to this
                // branch. A zip keeps its directory at the end, so the first half of the file has
                // entries but no directory to find them by.
                const QString whole = craftedArchive(folder + "/whole", { "show:A", "preset:P" });
                bytes = fileBytes(whole);
                bytes.truncate(bytes.size() / 2);
            }
            return writeBytes(archive, bytes) ? archive : QString();
        }
        const QString source = folder + "/source";
        // A list rather than a map, because the same entry name must be able to stand in it twice
        // and the entries must keep their order.
        QList<QPair<QString, QString>> entries; // entry name, file
        // Lists the files below a folder and gives each its name in the archive: with the prefix
        // "shows/1/", the file "Show.dat" in that show's folder becomes "shows/1/Show.dat".
        // QDirIterator promises no order, so the sort is what makes the archive the same on every
        // run.
        const auto addTree = [&](const QString& tree, const QString& prefix) {
            QDirIterator it(tree, QDir::Files, QDirIterator::Subdirectories);
            QStringList files;
            while (it.hasNext())
                files << it.next();
            files.sort();
            for (const QString& file : files)
                entries.append({ prefix + QDir(tree).relativeFilePath(file), file });
        };
        int number = 0;
        for (const QString& item : layout) {
            // One counter serves shows and presets alike. The layout "show:A", "preset:P" gives
            // "shows/1" and "presets/gate/2", not two folders numbered 1.
            const QString n = QString::number(++number);
            // All that follows the first colon, or an empty string without one: "A" for "show:A",
            // nothing for "badshow".
            const QString name = item.section(':', 1);
            if (item.startsWith("show") || item == "badshow" || item == "nometa" || item == "cutname"
                || item.startsWith("snapshot:")) {
                const QString show = source + "/shows/" + n;
                // For "snapshot:<n>" the part after the colon is the file number and not a name,
                // so such a show is called after its place in the layout, as is a show given
                // without a name: "badshow" in second place is "Show 2".
                makeShowFolder(show, name.isEmpty() || item.startsWith("snapshot:") ? "Show " + n : name);
                // Both kinds change bytes of Show.dat and then write a fresh checksum, so the file
                // is consistent and only the changed field is odd. "badshow" is the opposite case,
                // a changed byte under the old checksum.
                if (item == "cutname" || item.startsWith("snapshot:")) {
                    QByteArray bytes = fileBytes(show + "/Show.dat");
                    if (item == "cutname") {
                        // 62 letters and the first byte of a two-byte "é".
                        QByteArray field = QByteArray(62, 'a') + QByteArray("\xC3");
                        // The field now has 62 + 1 = 63 bytes, so one zero byte is added to make
                        // 64. Replacing 64 bytes by exactly 64 keeps everything behind the field
                        // at its offset. craftedArchives() expects the imported name to be the 62
                        // letters alone.
                        field.append(QByteArray(64 - field.size(), '\0'));
                        bytes.replace(8, 64, field);
                    } else {
                        // The postamble from the end: count, 100 records of
                        // 72 bytes, a word, 64 picture checksums, the trailer.
                        const int count = bytes.size() - 4 - 256 - 4 - 100 * 72 - 4;
                        // The count stands 4 + 7200 + 4 + 256 + 4 = 7468 bytes before the end of
                        // the file. Measuring from the end makes the position independent of the
                        // length of what comes before.
                        qToLittleEndian<quint32>(1, bytes.data() + count);
                        // Past the count (4 bytes) and the first record (72), to the four bytes at
                        // offset 64 of the second record. The largest number tested, 4294967295,
                        // just fits a quint32, so toUInt() still accepts it.
                        qToLittleEndian<quint32>(name.toUInt(), bytes.data() + count + 4 + 72 + 64);
                    }
                    // Has to come after the changes above. The sum leaves out the first four bytes
                    // and its own four at the end, hence the start at 4 and the length of size -
                    // 8, and it is stored in little-endian order.
                    qToLittleEndian<quint32>(fileChecksum(bytes.constData() + 4, bytes.size() - 8),
                                             bytes.data() + bytes.size() - 4);
                    writeBytes(show + "/Show.dat", bytes);
                } else if (item == "badshow") {
                    QByteArray bytes = fileBytes(show + "/Show.dat");
                    // An exclusive or with a value that is not zero changes the byte whatever it
                    // was, so the damage cannot turn out to be none. The length and the stored
                    // checksum stay as they were.
                    bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5A);
                    writeBytes(show + "/Show.dat", bytes);
                } else if (item == "nometa") {
                    // Show.dat stays whole, so this item tests the absence of the other file
                    // alone.
                    QFile::remove(show + "/Show.meta");
                }
                // Listed only after the folder has been changed: addTree() records the files
                // present at this moment, and a file just removed must not be among them.
                addTree(show, "shows/" + n + "/");
            } else if (item.startsWith("preset") || item == "badmeta" || item == "baddata"
                       || item.startsWith("folder:") || item == "wrongtype") {
                // With "folder:<name>" the text after the colon goes into the path unchanged.
                // "folder:Gate" therefore gives "presets/Gate/<n>", with its capital.
                const QString typeFolder = item.startsWith("folder:") ? name : QStringLiteral("gate");
                const QString preset = source + "/presets/" + typeFolder + "/" + n;
                // Only items beginning with "preset" pass on their name. A "folder:comp" in first
                // place holds a preset called "Preset 1", since "comp" is already used for the
                // folder.
                makePresetFolder(preset, item.startsWith("preset") && !name.isEmpty() ? name : "Preset " + n,
                                 item == "wrongtype" ? Preset::PresetTypeCompressor : Preset::PresetTypeGate);
                if (item == "badmeta") {
                    // Starts with the four letters that open Qt's binary JSON, so the damage lies
                    // behind the tag and not in it.
                    writeBytes(preset + "/meta", "qbjs damaged");
                } else if (item == "baddata") {
                    QByteArray bytes = fileBytes(preset + "/data");
                    // The claimed size is far beyond the real length of the file, which does not
                    // change. It is the largest signed 32-bit number less 15, so it passes as a
                    // positive int, while adding 16 to it would overflow one.
                    qToLittleEndian<quint32>(0x7FFFFFF0u, bytes.data() + 8);
                    writeBytes(preset + "/data", bytes);
                }
                addTree(preset, "presets/" + typeFolder + "/" + n + "/");
            } else if (item == "twice") {
                // The folder may not exist yet when this item comes first in the layout; the same
                // goes for the two items below. Both entries take their content from one file, as
                // only the repeated name matters. The number 9 keeps it apart from the shows
                // numbered by a short layout.
                QDir().mkpath(source);
                writeBytes(source + "/twice", "one");
                entries.append({ "shows/9/Show.dat", source + "/twice" });
                entries.append({ "shows/9/Show.dat", source + "/twice" });
            } else if (item == "newline") {
                QDir().mkpath(source);
                writeBytes(source + "/newline", "x");
                // The file on disk has an ordinary name; the newline exists only in the name
                // written into the archive, so no file system has to accept it.
                entries.append({ "presets/gate/1\n/meta", source + "/newline" });
            } else if (item == "escape") {
                QDir().mkpath(source);
                writeBytes(source + "/escape", "x");
                // The hex escape ends at "[", which is no hex digit, so the name holds the escape
                // character followed by the plain characters "[2J".
                entries.append({ "presets/gate/1\x1b[2J/meta", source + "/escape" });
            }
        }
        Zipper zipper(archive);
        bool ok = true;
        // After the first entry that cannot be added no further one is tried. close() stands
        // before ok in the return below, so the archive is closed in that case too.
        for (const auto& entry : qAsConst(entries))
            ok = ok && zipper.add(entry.second, entry.first);
        return zipper.close() && ok ? archive : QString();
    }

    // Every row that is no header.
    static QList<int> itemRows(const QStringList& labels)
    {
        // Gives positions in the whole list, headers counted, because that is what the presenter's
        // indexes refer to. For a "Shows" header, "A", a "Gate" header and "P" the result is 1 and
        // 3.
        QList<int> items;
        for (int i = 0; i < labels.size(); ++i) {
            if (!labels.at(i).startsWith(ImportExportPresenter::headerMarker()))
                items << i;
        }
        return items;
    }

    // No staging folder is left in either library once the import is done.
    int stagingLeftovers() const
    {
        // Folders are removed in the background, so counting before the remover is idle could find
        // one that is about to go. The -1 makes a comparison with 0 fail when the wait runs out.
        if (!FolderRemover::waitUntilIdle(60000))
            return -1;
        // The staging folders begin with a dot and count as hidden, so without QDir::Hidden this
        // would find none of them and the check would mean nothing.
        return QDir(presets()->rootPath()).entryList({ ".import-*" }, QDir::Dirs | QDir::Hidden).size()
            + QDir(shows()->getPath()).entryList({ ".work-*" }, QDir::Dirs | QDir::Hidden).size();
    }

private slots:
    // Runs once, before the first test. When a check fails here, QtTest runs none of the tests.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // From here on QStandardPaths gives test locations for settings and application data in
        // place of the user's own, for every later query in this process.
        QStandardPaths::setTestModeEnabled(true);
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QVERIFY(m_mixer);
    }

    // The part's progress dialog is gone and the result is the notice shown:
    // its text and one "OK".
    bool progressGoneResultTold() const
    {
        // QtTest takes only slots that return void as tests, so this one, returning bool, is
        // merely a helper although it stands among them.
        GenericDialogController* dialog = GenericDialogController::singleton();
        // Waited for rather than checked once, since the dialog may change from progress to notice
        // a little after the presenter stops being busy. A progress dialog with the same text
        // would not pass, nor would a notice shown while the result text is empty.
        return QTest::qWaitFor([&] {
            return dialog->isShown() && !dialog->getShowProgressBar() && !presenter()->resultText().isEmpty()
                && dialog->getMessageText() == presenter()->resultText()
                && dialog->getButtonsText() == QStringList { QStringLiteral("OK") };
        });
    }

    // Runs before every test function and before each data row. Tests count on empty libraries:
    // craftedArchives(), for one, compares the number of gate presets with the number of new ones
    // directly.
    void init()
    {
        presenter()->setType(ImportExportPresenter::None, false);
        // Also takes the presenter's own notices out of the dialog's queue. Notices of other
        // owners stay, so a test that puts one up has to close it itself.
        presenter()->clearResultText();
        presenter()->hide();
        shows()->deleteAllShows();
        presets()->deleteAllPresets();
    }

    void texts_data()
    {
        // A plain int, because one row uses 14, a value past the last type, to see the fallback
        // texts.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isImport");
        QTest::addColumn<QStringList>("expected"); // singular, plural, header, default name, extension
        QTest::newRow("none") << 0 << false << QStringList { "Oops", "Oopses", "Oops", "oops", " " };
        QTest::newRow("audio") << 1 << false << QStringList { "File", "Files", "Export Audio Files", "audio", ".wav" };
        // The extensions are spelled with a capital O here, while a written archive ends in small
        // letters, as exportInTheBackground() checks. The test of a picked file's extension
        // ignores case.
        QTest::newRow("system")
            << 2 << false << QStringList { "Item", "Items", "Export System Backup", "system", ".Orvbackup" };
        QTest::newRow("shows") << 3 << false << QStringList { "Show", "Shows", "Export Shows", "shows", ".Orvshow" };
        QTest::newRow("equalizer")
            << 4 << false << QStringList { "Preset", "Presets", "Export Equalizer", "equalizer_presets", ".Orvpreset" };
        // A type name of two words is joined and put in small letters for the file name: "Graphic
        // Equalizer" gives "graphicequalizer_presets".
        QTest::newRow("graphic equalizer") << 7 << false
                                           << QStringList { "Preset", "Presets", "Export Graphic Equalizer",
                                                            "graphicequalizer_presets", ".Orvpreset" };
        QTest::newRow("fx") << 13 << false << QStringList { "Preset", "Presets", "Export FX", "fx_presets", ".Orvpreset" };
        // Beyond the last type the header keeps its "Export " with nothing after it, unlike the
        // "Oops" of type 0.
        QTest::newRow("beyond") << 14 << false << QStringList { "Oops", "Oopses", "Export ", "oops", " " };
        // For an import only the extension depends on the type; units, header and default name are
        // the same in all three rows.
        QTest::newRow("import shows") << 3 << true << QStringList { "Item", "Items", "Import", "system", ".Orvshow" };
        QTest::newRow("import backup") << 2 << true << QStringList { "Item", "Items", "Import", "system", ".Orvbackup" };
        QTest::newRow("import gate") << 6 << true << QStringList { "Item", "Items", "Import", "system", ".Orvpreset" };
    }
    void texts()
    {
        QFETCH(int, type);
        QFETCH(bool, isImport);
        QFETCH(QStringList, expected);
        const auto t = Type(type);
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the commas inside would split it into several macro arguments.
        QCOMPARE((QStringList { presenter()->singularUnitTextForType(t, isImport),
                                presenter()->pluralUnitTextForType(t, isImport),
                                ImportExportPresenter::headerTextForType(t, isImport),
                                presenter()->defaultFileNameForType(t, isImport), presenter()->fileExtensionForType(t) }),
                 expected);
        // The second half asks the same through the current type, and through the "fileExtension"
        // property, which is looked up by its name as a string.
        presenter()->setType(t, isImport);
        QCOMPARE(presenter()->headerText(), expected.at(2));
        QCOMPARE(presenter()->singularUnitTextForCurrentType(), expected.at(0));
        QCOMPARE(presenter()->property("fileExtension").toString(), expected.at(4));
    }

    void setTypeSignalsAndLists()
    {
        libraryShow("A");
        QSignalSpy types(presenter(), &ImportExportPresenter::typeChanged);
        QSignalSpy labels(presenter(), &ImportExportPresenter::labelsChanged);
        presenter()->setType(ImportExportPresenter::Shows, false);
        QCOMPARE(types.count(), 1);
        QCOMPARE(labels.count(), 1);
        presenter()->addAllShows();
        QCOMPARE(presenter()->getShowIndices(), QList<int> { 0 });
        // The same type and direction again is no change of type, so typeChanged stays at 1, yet
        // it still empties the chosen rows. Other tests use this to start a new selection.
        presenter()->setType(ImportExportPresenter::Shows, false);
        QCOMPARE(types.count(), 1);
        QCOMPARE(presenter()->getShowIndices(), QList<int>());
        // Same type, other direction.
        presenter()->setType(ImportExportPresenter::Shows, true);
        QCOMPARE(types.count(), 2);
        // labelsChanged came twice over addAllShows() and the two setType() calls after the first
        // count.
        QCOMPARE(labels.count(), 3);

        // Numbers below and above the range of preset types are ignored as a whole: the direction
        // stays "import" as well, although both calls ask for an export.
        presenter()->setTypeFromPreset(Preset::PresetType(-1), false);
        presenter()->setTypeFromPreset(Preset::PresetType(10), false);
        QCOMPARE(presenter()->type(), ImportExportPresenter::Shows);
        QVERIFY(presenter()->getIsImport());
        presenter()->setTypeFromPreset(Preset::PresetTypeGate, false);
        QCOMPARE(presenter()->type(), ImportExportPresenter::GatePreset);
        QVERIFY(!presenter()->getIsImport());

        QSignalSpy shown(presenter(), &ImportExportPresenter::shownChanged);
        presenter()->show();
        // The repeated show() is deliberate. Three calls give the count of 3 below, so a call that
        // leaves the value as it was is signalled too.
        presenter()->show();
        QVERIFY(presenter()->isShown());
        presenter()->hide();
        QVERIFY(!presenter()->isShown());
        QCOMPARE(shown.count(), 3);
    }

    void showList()
    {
        Show* a = libraryShow("A");
        libraryShow("B");
        Show* c = libraryShow("C");
        QVERIFY(a && c);
        presenter()->setType(ImportExportPresenter::Shows, false);
        QSignalSpy labels(presenter(), &ImportExportPresenter::labelsChanged);
        // Added in the order C, A to show that the rows follow the library's order and not the
        // order of choosing.
        presenter()->addShow(c);
        presenter()->addShow(a);
        presenter()->addShow(a);
        presenter()->addShow(nullptr);
        // Four calls but two signals: a show already chosen and a null pointer change nothing and
        // are not announced.
        QCOMPARE(labels.count(), 2);
        QCOMPARE(presenter()->labels(), (QStringList { "A", "C" }));
        QCOMPARE(presenter()->getShowIndices(), (QList<int> { 0, 2 }));
        QCOMPARE(presenter()->images().size(), 2);
        // With more than one show chosen the archive gets the general name; with a single one, as
        // further down, it gets that show's name.
        QCOMPARE(presenter()->defaultFileNameForCurrentType(), QStringLiteral("shows"));

        // A show deleted from the library leaves the rows.
        shows()->deleteShow(a);
        QCOMPARE(presenter()->labels(), (QStringList { "C" }));

        presenter()->setType(ImportExportPresenter::Shows, false);
        c->setName(QString());
        presenter()->addShow(c);
        // A show without a name is "Unnamed" as a file name but "(Unnamed)" as a row, where the
        // parentheses tell it from a show really called that.
        QCOMPARE(presenter()->defaultFileNameForCurrentType(), QStringLiteral("Unnamed"));
        QCOMPARE(presenter()->labels(), (QStringList { "(Unnamed)" }));
        // The name is looked up when it is asked for, so a show renamed after it was chosen is
        // offered under its new name.
        c->setName("Cello");
        QCOMPARE(presenter()->defaultFileNameForCurrentType(), QStringLiteral("Cello"));
    }

    void presetList()
    {
        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        // Created as g2, then g1, while the library sorts them: index 0 is g1 and index 1 is g2,
        // as the calls below rely on.
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeGate, channel, "g2"));
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeGate, channel, "g1"));
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeCompressor, channel, "c1"));
        presenter()->setType(ImportExportPresenter::GatePreset, false);
        QSignalSpy labels(presenter(), &ImportExportPresenter::labelsChanged);
        // A preset of another type than the current one is turned away without a signal.
        presenter()->addPreset(presets()->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 0));
        QCOMPARE(labels.count(), 0);
        QVERIFY(presenter()->labels().isEmpty());
        presenter()->addPreset(presets()->presetAtTypeAndIndex(Preset::PresetTypeGate, 1));
        QCOMPARE(presenter()->defaultFileNameForCurrentType(), QStringLiteral("g2"));
        presenter()->addPreset(presets()->presetAtTypeAndIndex(Preset::PresetTypeGate, 0));
        QCOMPARE(labels.count(), 2);
        QCOMPARE(presenter()->labels(), (QStringList { "g1", "g2" }));
        QCOMPARE(presenter()->getPresetIndices(), (QList<int> { 0, 1 }));
        QCOMPARE(presenter()->defaultFileNameForCurrentType(), QStringLiteral("gate_presets"));
        // Both presets are chosen already, and adding all of them does not list them twice.
        presenter()->addAllPresetsForCurrentType();
        QCOMPARE(presenter()->labels(), (QStringList { "g1", "g2" }));
        // One entry for each row, empty where a preset has no picture, so that labels and pictures
        // can be read by the same index.
        QCOMPARE(presenter()->images(), (QStringList { QString(), QString() }));
    }

    void systemRows()
    {
        libraryShow("A");
        libraryShow("B");
        presenter()->setType(ImportExportPresenter::System, false);
        presenter()->addAllShows();
        QCOMPARE(presenter()->labels(), (QStringList { marker() + "Shows", "A", "B" }));
        QCOMPARE(presenter()->images().size(), 3);

        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeGate, channel, "g1"));
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeEqualizer, channel, "e1"));
        // The presets appear without being added, since a system backup lists the preset library
        // as it is now. Equalizer comes before Gate although its preset was created later:
        // sections do not follow the order of creation.
        QCOMPARE(presenter()->labels(),
                 (QStringList { marker() + "Shows", "A", "B", marker() + "Equalizer", "e1", marker() + "Gate", "g1" }));
        // Headers have a picture entry as well: three headers and four items make 7.
        QCOMPARE(presenter()->images().size(), 7);
        QCOMPARE(marker().size(), 29);

        // An empty library still has the shows header.
        shows()->deleteAllShows();
        presets()->deleteAllPresets();
        presenter()->addAllShows();
        QCOMPARE(presenter()->labels(), QStringList { marker() + "Shows" });
    }

    // An export that writes nothing is a failure the user sees: nothing
    // chosen (header rows and indexes outside the rows name nothing), or an
    // archive that cannot be written.
    void exportWithoutArchiveFails_data()
    {
        // An int column again, converted with Type() in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QString>("name");
        QTest::newRow("shows, nothing chosen") << int(ImportExportPresenter::Shows) << QList<int> { -1, 7 } << "x";
        // Index 0 names nothing here because the test adds no presets for this row: a preset in
        // the library is not yet a row.
        QTest::newRow("gate, nothing chosen") << int(ImportExportPresenter::GatePreset) << QList<int> { 0 } << "x";
        QTest::newRow("shows, unwritable") << int(ImportExportPresenter::Shows) << QList<int> { 0 }
                                           << "no/such/folder/x";
        QTest::newRow("gate, unwritable") << int(ImportExportPresenter::GatePreset) << QList<int> { 0 }
                                          << "no/such/folder/x";
        // The rows are the "Shows" header (0), "A" (1), the "Gate" header (2) and "g1" (3), so 1
        // and 3 are real items and only the missing folder can make the export fail.
        QTest::newRow("system, unwritable") << int(ImportExportPresenter::System) << QList<int> { 1, 3 }
                                            << "no/such/folder/x";
    }
    void exportWithoutArchiveFails()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, indexes);
        QFETCH(QString, name);
        libraryShow("A");
        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeGate, channel, "g1"));
        presenter()->setType(Type(type), false);
        presenter()->addAllShows();
        // The name "x" marks the data rows in which nothing shall be chosen; only the unwritable
        // gate row gets its presets added.
        if (type == ImportExportPresenter::GatePreset && name != "x")
            presenter()->addAllPresetsForCurrentType();
        QSignalSpy result(presenter(), &ImportExportPresenter::resultTextChanged);
        // Failure is told twice, by the empty path for the caller and by the result text for the
        // user, and the text is signalled exactly once.
        QCOMPARE(presenter()->proceedToExportWithIndexes(indexes, "d", name), QString());
        QCOMPARE(result.count(), 1);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Export failed. Please try again."));
    }

    void exportOfNothingToExport()
    {
        // Audio files are not exported as an archive. The call gives an empty path but, in
        // contrast to a failed export of shows, leaves the result text empty.
        presenter()->setType(ImportExportPresenter::Audio, false);
        QCOMPARE(presenter()->proceedToExportWithIndexes({ 0 }), QString());
        QCOMPARE(presenter()->resultText(), QString());
    }

    // The archive written on a thread of its own: told by exportWritten,
    // one part at a time, a failure told in the result text too.
    void exportInTheBackground()
    {
        QVERIFY(libraryShow("A"));
        QVERIFY(libraryShow("B"));
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        QSignalSpy written(presenter(), &ImportExportPresenter::exportWritten);
        QVERIFY(presenter()->exportInBackground({ 0, 1 }, "both", "background"));
        // Read right after the call: the busy state has to be set before exportInBackground()
        // returns, or a second export could slip in.
        QVERIFY(presenter()->isBusy());
        // Refused while the first one runs. A refused call sends no exportWritten, which the count
        // of 1 below confirms.
        QVERIFY(!presenter()->exportInBackground({ 0 }, QString(), "other"));
        QVERIFY(finished());
        QCOMPARE(written.count(), 1);
        const QString archive = written.at(0).at(0).toString();
        QVERIFY2(archive.endsWith("/background.orvshow"), qPrintable(archive));
        QVERIFY(QFileInfo(archive).isFile());
        QCOMPARE(presenter()->resultText(), QString());
        // The presenter leaves the written archive where it is for the caller to take on, so the
        // test has to remove it.
        QVERIFY(QFile::remove(archive));

        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        // An empty choice is accepted and fails later on the thread: exportWritten still comes,
        // with an empty path, so a listener waiting for it is not left hanging.
        QVERIFY(presenter()->exportInBackground({}, QString(), "nothing"));
        QVERIFY(finished());
        QCOMPARE(written.count(), 2);
        QCOMPARE(written.at(1).at(0).toString(), QString());
        QCOMPARE(presenter()->resultText(), QStringLiteral("Export failed. Please try again."));
        // The progress dialog gone, the failure told in its place.
        QVERIFY(progressGoneResultTold());
    }

    // Each result is a notice in the one queue: told behind a notice up
    // before it, in the order the results came; the "OK" of an earlier
    // result leaves a later result's text; clearing the result takes its
    // notices down, shown or waiting, and no other.
    void resultsAreNoticesInTurn()
    {
        GenericDialogController* dialog = GenericDialogController::singleton();
        // The first argument is the owner of the notice. Passing the dialog itself makes it a
        // notice that is not the presenter's, which clearResultText() must leave alone. The
        // button's action has to hide the dialog, or the queue would not move on.
        dialog->ask(dialog, QStringLiteral("Before"), QStringLiteral("A notice up first."),
                    { { QStringLiteral("OK"), [dialog] { dialog->hide(true); }, GenericDialogController::AcknowledgeRole } });
        QTRY_COMPARE(dialog->getMessageText(), QStringLiteral("A notice up first."));
        QTemporaryDir work;
        const QString archive = work.path() + "/x.orvshow";
        QVERIFY(writeBytes(archive, "archive"));
        // The target lies below "x.orvshow", which is a file and cannot serve as a folder, so the
        // move has to fail. It fails after the source was found, unlike in
        // moveFromMissingSource().
        presenter()->moveFromTo(archive, work.path() + "/x.orvshow/inside/y.orvshow");
        const QString exportFailed = presenter()->resultText();
        QVERIFY2(exportFailed.startsWith(QStringLiteral("Export failed.")), qPrintable(exportFailed));
        presenter()->pickedImportFile(work.path() + "/missing.wav");
        const QString importFailed = QStringLiteral("Import failed. Please try again.");
        QCOMPARE(presenter()->resultText(), importFailed);
        // The result text is already that of the second failure while the dialog still shows the
        // notice put up before both. The text and the dialog move at different speeds, and both
        // failures wait.
        QCOMPARE(dialog->getMessageText(), QStringLiteral("A notice up first."));
        QCOMPARE(dialog->waitingCount(), 2);

        QVERIFY(pressWhenReadable(dialog, 1));
        QTRY_VERIFY(dialog->isShown() && dialog->getMessageText() == exportFailed);
        QCOMPARE(dialog->getButtonsText(), QStringList { QStringLiteral("OK") });
        QCOMPARE(dialog->getEscapeButton(), 1);
        QVERIFY(pressWhenReadable(dialog, 1));
        QTRY_VERIFY(dialog->isShown() && dialog->getMessageText() == importFailed);
        // Pressing "OK" on the export's notice must not clear the text, which by now belongs to
        // the import.
        QCOMPARE(presenter()->resultText(), importFailed);

        // Cleared: down at once, and nothing of it waits.
        presenter()->pickedImportFile(work.path() + "/missing too.wav");
        // The notice of the first failed import is on screen, so the new one is the only one
        // waiting, although its text is the same.
        QCOMPARE(dialog->waitingCount(), 1);
        presenter()->clearResultText();
        QVERIFY(!dialog->isShown());
        QCOMPARE(dialog->waitingCount(), 0);
        QCOMPARE(presenter()->resultText(), QString());

        // A notice of another owner stays through it.
        dialog->ask(dialog, QStringLiteral("Other"), QStringLiteral("Another notice."),
                    { { QStringLiteral("OK"), [dialog] { dialog->hide(true); }, GenericDialogController::AcknowledgeRole } });
        presenter()->clearResultText();
        QVERIFY(dialog->isShown());
        QCOMPARE(dialog->getMessageText(), QStringLiteral("Another notice."));
        QVERIFY(pressWhenReadable(dialog, 1));
        QTRY_VERIFY(!dialog->isShown());
    }

    void moveFromTo_data()
    {
        QTest::addColumn<QString>("to");          // relative to the destination folder; "" the folder itself
        QTest::addColumn<bool>("asUrl");
        QTest::addColumn<QStringList>("existing"); // files already at the destination
        QTest::addColumn<QString>("written");     // "" none
        QTest::addColumn<bool>("sourceRemoved");
        QTest::newRow("folder") << "" << false << QStringList() << "x.orvshow" << true;
        QTest::newRow("folder url") << "" << true << QStringList() << "x.orvshow" << true;
        // The number goes before the extension and counts up until a name is free, here "x
        // (1).orvshow" and in the next row "x (2).orvshow". The older files are never overwritten.
        QTest::newRow("taken once") << "" << true << QStringList { "x.orvshow" } << "x (1).orvshow" << true;
        QTest::newRow("taken twice") << "" << false << QStringList { "x.orvshow", "x (1).orvshow" } << "x (2).orvshow"
                                     << true;
        QTest::newRow("file path") << "/y.orvshow" << false << QStringList() << "y.orvshow" << true;
        // A path that is no folder is taken as a file name and must have the archive's own
        // extension. When it does not, the archive stays at its source, so that nothing is lost.
        QTest::newRow("other extension") << "/y.zip" << false << QStringList() << "" << false;
        // A folder that exists is a folder, a dot in its name or not.
        QTest::newRow("dotted folder") << "/My.Folder" << false << QStringList() << "My.Folder/x.orvshow" << true;
        QTest::newRow("dotted folder url") << "/My.Folder" << true << QStringList() << "My.Folder/x.orvshow" << true;
        // This name does not exist at the destination, so it is read as a file with the extension
        // "File" and refused. "My.Folder" differs from it only in that the test creates it.
        QTest::newRow("dotted file") << "/My.File" << false << QStringList() << "" << false;
    }
    void moveFromTo()
    {
        QFETCH(QString, to);
        QFETCH(bool, asUrl);
        QFETCH(QStringList, existing);
        QFETCH(QString, written);
        QFETCH(bool, sourceRemoved);
        QTemporaryDir work, destination;
        const QString source = work.path() + "/x.orvshow";
        QVERIFY(writeBytes(source, "archive"));
        // Made for every row, which does no harm to the file counts, as those list files only.
        QVERIFY(QDir(destination.path()).mkdir("My.Folder"));
        for (const QString& name : existing)
            QVERIFY(writeBytes(destination.path() + "/" + name, "older"));
        const QString target = destination.path() + to;
        presenter()->moveFromTo(source, asUrl ? QUrl::fromLocalFile(target).toString() : target);
        QCOMPARE(QFileInfo::exists(source), !sourceRemoved);
        if (written.isEmpty()) {
            QCOMPARE(presenter()->resultText(), QStringLiteral("Export failed. Please try again."));
            // The same number of files as before: a failed move leaves no partial copy behind.
            QCOMPARE(QDir(destination.path()).entryList(QDir::Files).size(), existing.size());
        } else {
            const QString path = destination.path() + "/" + written;
            QCOMPARE(fileBytes(path), QByteArray("archive"));
            // The text names the path really used, so with a taken name it holds the number that
            // was added.
            QCOMPARE(presenter()->resultText(), "Successfully exported to " + path + "!");
        }
    }

    void moveFromMissingSource()
    {
        QTemporaryDir destination;
        QSignalSpy result(presenter(), &ImportExportPresenter::resultTextChanged);
        // An empty path is what a failed export returns. Handing it straight on to the move ends
        // in the same failure text rather than in silence.
        presenter()->moveFromTo(QString(), destination.path());
        QCOMPARE(result.count(), 1);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Export failed. Please try again."));
    }

    // Two shows and a gate preset: rows, pictures, and the selected rows
    // added to the libraries, again on a second import (never replacing).
    void importShowsAndPresets()
    {
        Show* existing = libraryShow("Existing");
        QVERIFY(existing);
        // Kept to compare byte by byte at the end, since a replaced or rewritten show could still
        // have the same name.
        const QByteArray existingData = fileBytes(existing->getPath() + "/Show.dat");
        QTemporaryDir archive;
        makeShowFolder(archive.path() + "/shows/1", "Alpha");
        // No name, so the row reads "(Unnamed)", while the imported show keeps its empty name, as
        // the list of names after the second import shows.
        makeShowFolder(archive.path() + "/shows/2", QString());
        writePicture(archive.path() + "/shows/1/Show.png");
        // Number 4 without 1 to 3 before it: the numbers of the folders need not be continuous,
        // and they are not the row indexes.
        makePresetFolder(archive.path() + "/presets/gate/4", "Gentle", Preset::PresetTypeGate);
        writePicture(archive.path() + "/presets/gate/4/image.jpg");

        presenter()->setType(ImportExportPresenter::System, true);
        QSignalSpy types(presenter(), &ImportExportPresenter::typeChanged);
        QSignalSpy labels(presenter(), &ImportExportPresenter::labelsChanged);
        presenter()->openUnpackedArchive(archive.path());
        // The type was set before the spy began, so this one signal comes from opening the
        // archive, even though type and direction stay the same.
        QCOMPARE(types.count(), 1);
        QCOMPARE(labels.count(), 1);
        QVERIFY(presenter()->isShown());
        QCOMPARE(presenter()->labels(),
                 (QStringList { marker() + "Shows", "Alpha", "(Unnamed)", marker() + "Gate", "Gentle" }));
        QCOMPARE(presenter()->images(),
                 (QStringList { QString(), QUrl::fromLocalFile(archive.path() + "/shows/1/Show.png").toString(),
                                QString(), QString(),
                                QUrl::fromLocalFile(archive.path() + "/presets/gate/4/image.jpg").toString() }));

        // The rows are the "Shows" header (0), "Alpha" (1), "(Unnamed)" (2), the "Gate" header (3)
        // and "Gentle" (4).
        QVERIFY(proceed({ 1, 4 }));
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 1 show and 1 preset!"));
        QCOMPARE(showNames(), (QStringList { "Existing", "Alpha" }));
        QCOMPARE(presetNames(Preset::PresetTypeGate), QStringList { "Gentle" });

        // The same archive again: added beside, nothing replaced.
        QVERIFY(proceed({ 1, 2, 4 }));
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 2 shows and 1 preset!"));
        QCOMPARE(showNames(), (QStringList { "Existing", "Alpha", "Alpha", "" }));
        QCOMPARE(presetNames(Preset::PresetTypeGate), (QStringList { "Gentle", "Gentle" }));
        QCOMPARE(fileBytes(existing->getPath() + "/Show.dat"), existingData);
        QSet<QString> folders;
        for (int i = 0; i < shows()->getShowCount(); ++i)
            folders.insert(shows()->showAtIndex(i)->getPath());
        // The set holds each path once, so 4 shows that two shows called "Alpha" did not end up
        // sharing a folder.
        QCOMPARE(folders.size(), 4);

        // An export set-up ends the pending import.
        presenter()->setType(ImportExportPresenter::Shows, false);
        QVERIFY(presenter()->importFolder().isEmpty());
        // Refused with false rather than ending in a result text, as no import is pending any
        // longer.
        QVERIFY(!presenter()->proceedToImportWithIndexes({ 1 }));
        QCOMPARE(shows()->getShowCount(), 4);
    }

    void importRowPositions_data()
    {
        QTest::addColumn<QStringList>("layout"); // "s:<name>" show folder, "p:<type>:<name>" preset folder, "d:<folder>"
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QStringList>("importedShows");
        QTest::addColumn<QStringList>("importedFx");
        QTest::addColumn<QString>("result");
        // A "shows" folder without shows still has its header at 0, which moves the FX header to 1
        // and the presets to 2 and 3. Leaving out the empty section on one side only would import
        // the wrong rows.
        QTest::newRow("empty shows, two fx")
            << QStringList { "d:shows", "p:fx:f1", "p:fx:f2" }
            << QStringList { marker() + "Shows", marker() + "FX", "f1", "f2" } << QList<int> { 2, 3 } << QStringList()
            << QStringList { "f1", "f2" } << "Successfully imported 2 presets!";
        QTest::newRow("neither") << QStringList() << QStringList() << QList<int> { 0 } << QStringList() << QStringList()
                                 << "Nothing was imported.";
        // Index 0 is a header and 9 lies beyond the last row; both are skipped without an error
        // and only row 2 counts.
        QTest::newRow("shows only, header index ignored")
            << QStringList { "s:One", "s:Two" } << QStringList { marker() + "Shows", "One", "Two" }
            << QList<int> { 0, 2, 9 } << QStringList { "Two" } << QStringList() << "Successfully imported 1 show!";
        // There is no "shows" folder at all here, so the rows begin with a preset section. FX
        // stands before Gate although its type has the higher number in texts_data(), 13 against
        // 6.
        QTest::newRow("empty type folder keeps its header")
            << QStringList { "d:presets/gate", "p:fx:f1" }
            << QStringList { marker() + "FX", "f1", marker() + "Gate" } << QList<int> { 1 } << QStringList()
            << QStringList { "f1" } << "Successfully imported 1 preset!";
        QTest::newRow("nothing chosen") << QStringList { "s:One" } << QStringList { marker() + "Shows", "One" }
                                        << QList<int>() << QStringList() << QStringList() << "Nothing was imported.";
    }
    void importRowPositions()
    {
        QFETCH(QStringList, layout);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, indexes);
        QFETCH(QStringList, importedShows);
        QFETCH(QStringList, importedFx);
        QFETCH(QString, result);
        QTemporaryDir archive;
        int number = 1;
        for (const QString& item : layout) {
            // "p:fx:f1" splits into the kind, the type folder and the name; "d:presets/gate" has
            // only a kind and a path.
            const QStringList parts = item.split(':');
            if (parts[0] == "d")
                QVERIFY(QDir().mkpath(archive.path() + "/" + parts[1]));
            else if (parts[0] == "s")
                makeShowFolder(archive.path() + "/shows/" + QString::number(number++), parts[1]);
            else
                makePresetFolder(archive.path() + "/presets/" + parts[1] + "/" + QString::number(number++), parts[2],
                                 int(Preset::typeFromString(parts[1])));
        }
        presenter()->setType(ImportExportPresenter::System, true);
        presenter()->openUnpackedArchive(archive.path());
        QCOMPARE(presenter()->labels(), rows);
        // Pictures must match the rows one for one even when sections are empty.
        QCOMPARE(presenter()->images().size(), rows.size());
        QVERIFY(proceed(indexes));
        QCOMPARE(presenter()->resultText(), result);
        QCOMPARE(showNames(), importedShows);
        QCOMPARE(presetNames(Preset::PresetTypeFX), importedFx);
    }

    // Presets of the earlier version: one keyed-archive file each. A file
    // that yields no preset is neither a row nor a position.
    void olderPresets()
    {
        QTemporaryDir archive;
        const QString folder = archive.path() + "/presets/compressor";
        QVERIFY(QDir().mkpath(folder));
        const auto older = [](const QString& name, bool picture) {
            // The property list's entries as name and value pairs. The ratio of 4 is looked for
            // again at the end of the test, to show that the converted preset carries its
            // parameters and not just its name.
            QList<QPair<QString, QString>> entries { { "presettype", "<integer>1</integer>" },
                                                     { "presetname", "<string>" + name + "</string>" },
                                                     { "model", "<integer>0</integer>" },
                                                     { "ratio", "<real>4</real>" } };
            if (picture)
                entries.append({ "presetimage_png", "<string>" + PresetTestKit::pngBase64(Qt::blue) + "</string>" });
            return PresetTestKit::olderPreset(entries);
        };
        QVERIFY(writeBytes(folder + "/Abacus.xml", older("Abacus", true)));
        // Sorted between the two good files on purpose. If it took up a position, Cobalt would be
        // at index 3 and the import of index 2 below would not bring it in.
        QVERIFY(writeBytes(folder + "/Broken.xml", "this is no property list"));
        QVERIFY(writeBytes(folder + "/Cobalt.xml", older("Cobalt", false)));

        presenter()->setType(ImportExportPresenter::CompressorPreset, true);
        presenter()->openUnpackedArchive(archive.path());
        const QStringList rows { marker() + "Compressor", "Abacus", "Cobalt" };
        QCOMPARE(presenter()->labels(), rows);
        // Read again: converted again into the same folders, same rows.
        QCOMPARE(presenter()->labels(), rows);
        // Reading the rows converts each old file into a preset folder of the present kind beside
        // it, named after the file.
        QVERIFY(QFileInfo(folder + "/Abacus/meta").isFile());
        const QStringList images = presenter()->images();
        QCOMPARE(images.size(), 3);
        // The picture was embedded in the old file as text; the conversion has written it out as a
        // file of its own.
        QCOMPARE(images.at(1), QUrl::fromLocalFile(folder + "/Abacus/image.png").toString());
        QCOMPARE(images.at(2), QString());

        QVERIFY(proceed({ 2 }));
        QCOMPARE(presetNames(Preset::PresetTypeCompressor), QStringList { "Cobalt" });
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 1 preset!"));
        Preset* cobalt = presets()->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 0);
        Channel* target = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 2);
        // Pasting puts the preset's values into a real channel, which shows that 4 survived the
        // old format, the conversion and the import.
        cobalt->pasteToChannel(target);
        QCOMPARE(target->compRatioParameter()->getValue(), QVariant(4.0f));
    }

    void description_data()
    {
        // Null and empty differ here: a null array means the file is not written at all.
        QTest::addColumn<QByteArray>("binary"); // "meta_descr"; null for none
        QTest::addColumn<QByteArray>("xml");    // "meta.xml"; null for none
        QTest::addColumn<QString>("expected");
        // Holds the newline and tab between the two tags as well, as the older files have them.
        const QByteArray key = "<key>metadataUserDescription</key>\n\t<string>";
        const QByteArray binary = PresetFormat::toBinaryJson(QJsonObject { { "description", "Friday gig" } });
        QTest::newRow("binary") << binary << QByteArray() << "Friday gig";
        QTest::newRow("binary wins") << binary << QByteArray(key + "older</string>") << "Friday gig";
        QTest::newRow("binary without key")
            << PresetFormat::toBinaryJson(QJsonObject { { "other", 1 } }) << QByteArray() << "";
        // JSON as text is not the binary form. The file exists, so it decides, and the older
        // description beside it is not used as a substitute: the result is empty.
        QTest::newRow("binary broken") << QByteArray("{\"description\": \"x\"}") << QByteArray(key + "y</string>")
                                       << "";
        QTest::newRow("older") << QByteArray() << QByteArray("<plist><dict>" + key + "Ünïcode gig</string></dict>")
                               << "Ünïcode gig";
        QTest::newRow("older without key") << QByteArray() << QByteArray("<plist><string>x</string></plist>") << "";
        // The text ends where the next tag begins, so the second key and its "two" are not part of
        // it.
        QTest::newRow("older, next key first") << QByteArray() << QByteArray(key + "one" + key + "two</string>")
                                               << "one";
        // Without a closing tag the text runs to the end of the file.
        QTest::newRow("older, unterminated") << QByteArray() << QByteArray(key + "open end") << "open end";
        // The zero byte is added with append(), because a string literal containing one would be
        // cut there when it is turned into a QByteArray. The description ends at that byte too.
        QTest::newRow("older, zero byte") << QByteArray() << QByteArray(key + "cut").append('\0').append("off</string>")
                                          << "cut";
        QTest::newRow("none") << QByteArray() << QByteArray() << "";
    }
    void description()
    {
        QFETCH(QByteArray, binary);
        QFETCH(QByteArray, xml);
        QFETCH(QString, expected);
        QTemporaryDir archive;
        if (!binary.isNull())
            QVERIFY(writeBytes(archive.path() + "/meta_descr", binary));
        if (!xml.isNull())
            QVERIFY(writeBytes(archive.path() + "/meta.xml", xml));
        presenter()->setType(ImportExportPresenter::Shows, true);
        // Setting the type clears the description of the import before it; otherwise the text of
        // the last data row would show here.
        QCOMPARE(presenter()->importDescription(), QString());
        presenter()->openUnpackedArchive(archive.path());
        QCOMPARE(presenter()->importDescription(), expected);
        QCOMPARE(presenter()->property("importDescription").toString(), expected);
    }

    void pickedArchiveWithWrongExtension()
    {
        GenericDialogController* dialog = GenericDialogController::singleton();
        presenter()->setType(ImportExportPresenter::System, true);
        // The extension is checked before the file is touched: this file does not exist, yet the
        // message is about its ending. No work is started, so there is nothing to wait for.
        presenter()->pickedImportArchiveAtPath("/somewhere/backup.zip");
        QVERIFY(dialog->isShown());
        QCOMPARE(dialog->getTitleText(), QStringLiteral("Import Unsuccessful"));
        QCOMPARE(dialog->getMessageText(), QStringLiteral("Please select a file with the extension:\n.Orvbackup"));
        // This dialog's button reads "Ok", while the notices of results have "OK".
        QCOMPARE(dialog->getButtonsText(), QStringList { "Ok" });
        QVERIFY(pressWhenReadable(dialog, 1));
        QVERIFY(!dialog->isShown());
        QVERIFY(presenter()->importFolder().isEmpty());
        // The wrong extension is told by this dialog alone and is not kept as a result.
        QCOMPARE(presenter()->resultText(), QString());

        // Capitals pass the test; a file that is not there fails to unpack.
        presenter()->pickedImportArchiveAtPath("file:///somewhere/missing.ORVBACKUP");
        QVERIFY(finished());
        // A file that is not there gets this general text; one that exists but cannot be read as
        // an archive gets the other, which craftedArchives() checks.
        QCOMPARE(presenter()->resultText(), QStringLiteral("Sorry, an error occured. Please try again!"));
        QVERIFY(progressGoneResultTold());
        QVERIFY(presenter()->importFolder().isEmpty());
        QVERIFY(!presenter()->isShown());
    }

    // Crafted archives: the result says how many items came in and how many
    // were refused, and never speaks of success when nothing came in.
    void craftedArchives_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("result");
        // Counts of what is added, for shows relative to the number before the import.
        QTest::addColumn<int>("newShows");
        QTest::addColumn<int>("newPresets");
        QTest::newRow("damaged show data") << QStringList { "badshow" }
                                           << "Nothing was imported. 1 item could not be imported." << 0 << 0;
        QTest::newRow("show without its description") << QStringList { "nometa" }
                                                      << "Nothing was imported. 1 item could not be imported." << 0 << 0;
        QTest::newRow("damaged preset metadata") << QStringList { "badmeta" }
                                                 << "Nothing was imported. 1 item could not be imported." << 0 << 0;
        QTest::newRow("preset data with a huge root") << QStringList { "baddata" }
                                                      << "Nothing was imported. 1 item could not be imported." << 0
                                                      << 0;
        QTest::newRow("every item damaged") << QStringList { "badshow", "badshow", "badmeta", "baddata" }
                                            << "Nothing was imported. 4 items could not be imported." << 0 << 0;
        // As soon as one item fails, "Successfully" and the exclamation mark give way to plain
        // counts with the number of failures behind them.
        QTest::newRow("one good show, one damaged") << QStringList { "show:Good", "badshow" }
                                                    << "Imported 1 show. 1 item could not be imported." << 1 << 0;
        QTest::newRow("good and damaged presets and a show")
            << QStringList { "show:Good", "preset:Fine", "baddata", "preset:Also" }
            << "Imported 1 show and 2 presets. 1 item could not be imported." << 1 << 2;
        QTest::newRow("all good") << QStringList { "show:A", "show:B", "preset:P" }
                                  << "Successfully imported 2 shows and 1 preset!" << 2 << 1;
        // Refused by the zip layer as a whole: nothing is listed, and the
        // result says why.
        const QString refused = QStringLiteral("This archive was refused and nothing was imported (%1).");
        // The good show "A" is in the archive too and is not offered either, since the refusal
        // covers the whole archive and not just the repeated entry.
        QTest::newRow("duplicate entry names")
            << QStringList { "show:A", "twice" } << refused.arg("the archive holds \"shows/9/Show.dat\" twice") << 0 << 0;
        // Names are quoted with their control characters escaped.
        QTest::newRow("newline in an entry name")
            << QStringList { "preset:P", "newline" }
            << refused.arg("the entry name \"presets/gate/1\\n/meta\" is not a plain relative path") << 0 << 0;
        QTest::newRow("terminal sequence in an entry name")
            << QStringList { "preset:P", "escape" }
            << refused.arg("the entry name \"presets/gate/1\\x1b[2J/meta\" is not a plain relative path") << 0 << 0;
        // A folder that names no preset type is no section: its presets are
        // not offered, and are told as not imported.
        QTest::newRow("unknown type folder") << QStringList { "preset:P", "folder:bogus" }
                                             << "Imported 1 preset. 1 item could not be imported." << 0 << 1;
        // Folder names are compared with their case, so "Gate" is no type. Its two presets are
        // counted as failures while the one in "gate" comes in.
        QTest::newRow("type folder in capitals") << QStringList { "folder:Gate", "preset:P", "folder:Gate" }
                                                 << "Imported 1 preset. 2 items could not be imported." << 0 << 1;
        QTest::newRow("only an unknown type folder")
            << QStringList { "folder:comp" } << "Nothing was imported. 1 item could not be imported." << 0 << 0;
        // The path says gate and the metadata says compressor. Such a preset goes into neither
        // library, which the count over all types in the test confirms.
        QTest::newRow("preset of another type in the gate folder")
            << QStringList { "preset:P", "wrongtype" } << "Imported 1 preset. 1 item could not be imported." << 0 << 1;
        // A show's snapshot numbers name files: only 1 to 99 are taken.
        for (const char* number : { "0", "100", "4294967295" })
            QTest::addRow("snapshot number %s", number) << QStringList { QStringLiteral("snapshot:") + number }
                                                        << "Nothing was imported. 1 item could not be imported." << 0
                                                        << 0;
        // The largest number still taken; 100 in the loop above is the first one refused.
        QTest::newRow("snapshot number 99")
            << QStringList { "snapshot:99" } << "Successfully imported 1 show!" << 1 << 0;
        QTest::newRow("name cut inside a character")
            << QStringList { "cutname" } << "Successfully imported 1 show!" << 1 << 0;
        // Files that are no readable archive.
        const QString unreadable = QStringLiteral("This file is not a readable archive and nothing was imported.");
        for (const char* kind : { "notzip", "empty", "emptyzip", "truncated" })
            QTest::newRow(kind) << QStringList { kind } << unreadable << 0 << 0;
    }
    void craftedArchives()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, result);
        QFETCH(int, newShows);
        QFETCH(int, newPresets);
        QTemporaryDir folder;
        const QString archive = craftedArchive(folder.path(), layout);
        QVERIFY(!archive.isEmpty());
        const int showsBefore = shows()->getShowCount();
        // Folders on disk are compared as well as the library's list, as a failed import could
        // leave a folder that the library does not show.
        const QStringList libraryFolders = QDir(shows()->getPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

        // A refusal is logged with the same reason, names quoted alike.
        const QString refusedPrefix = QStringLiteral("This archive was refused and nothing was imported (");
        // ignoreMessage() also demands the message: the test fails if it does not come. The reason
        // is cut out of the expected text by dropping the prefix at the front and the two
        // characters ")." at the end.
        if (result.startsWith(refusedPrefix))
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("*** Minizip exception caught: "
                                            + result.mid(refusedPrefix.size(), result.size() - refusedPrefix.size() - 2)));
        presenter()->setType(ImportExportPresenter::System, true);
        presenter()->pickedImportArchiveAtPath(QUrl::fromLocalFile(archive).toString());
        QVERIFY(finished());
        // Nothing was offered, so the result is already told. Otherwise the rows are on screen and
        // the result comes only after the chosen ones have been imported.
        if (!presenter()->isShown()) {
            QCOMPARE(presenter()->resultText(), result);
        } else {
            // No row shows a replacement character.
            QVERIFY2(!presenter()->labels().join(' ').contains(QChar::ReplacementCharacter),
                     qPrintable(presenter()->labels().join(' ')));
            // Every item is chosen, so each damaged one that made it into the rows is tried and
            // counted.
            QVERIFY(proceed(itemRows(presenter()->labels())));
            QCOMPARE(presenter()->resultText(), result);
        }
        QCOMPARE(shows()->getShowCount(), showsBefore + newShows);
        // The dangling byte of the half character is gone from the name, leaving the 62 letters
        // before it.
        if (layout == QStringList { "cutname" })
            QCOMPARE(showNames().last(), QString(62, 'a'));
        QCOMPARE(presets()->numberOfPresetsForType(Preset::PresetTypeGate), newPresets);
        // Nothing reaches another type's library.
        int presetsOfAnyType = 0;
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t)
            presetsOfAnyType += presets()->numberOfPresetsForType(Preset::PresetType(t));
        QCOMPARE(presetsOfAnyType, newPresets);
        // Hidden folders are not listed without QDir::Hidden, so staging folders do not disturb
        // this count; stagingLeftovers() looks for them below.
        QCOMPARE(QDir(shows()->getPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 libraryFolders.size() + newShows);
        QCOMPARE(QDir(presets()->rootPath() + "/gate").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 newPresets);
        QCOMPARE(stagingLeftovers(), 0);
        QVERIFY(progressGoneResultTold());
    }

    // Directory records whose name, extra and comment lengths run past the
    // end of the file are refused before the zip layer walks onto them (it
    // would try to read each of them, slowly); the libraries stay as they
    // were. A bench may time these; the test only checks the outcome.
    void longDirectoryRecordsAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        // The number of the first directory record that runs past the end, counted from 1; it
        // appears in the reason given to the user.
        QTest::addColumn<int>("record");
        QTest::newRow("second record") << "long-records-1.Orvshow" << 2;
        QTest::newRow("first record") << "long-records-2.Orvshow" << 1;
        QTest::newRow("first record, long comment") << "long-records-3.Orvshow" << 1;
    }
    void longDirectoryRecordsAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(int, record);
        // The macro is a string literal supplied by the build, joined with its neighbour by the
        // compiler.
        const QString path = QStringLiteral(TESSARA_ARCHIVE_FIXTURES "/zip-long-records/") + file;
        // Without this check a missing fixture would show up only as a wrong result text further
        // down.
        QVERIFY(QFileInfo(path).isFile());
        const int showsBefore = shows()->getShowCount();
        const QString reason = QStringLiteral("the archive's directory record %1 runs past the directory's end").arg(record);
        QTest::ignoreMessage(QtWarningMsg, qPrintable("*** Minizip exception caught: " + reason));
        presenter()->setType(ImportExportPresenter::Shows, true);
        presenter()->pickedImportArchiveAtPath(QUrl::fromLocalFile(path).toString());
        QVERIFY(finished());
        QVERIFY(!presenter()->isShown());
        QCOMPARE(presenter()->resultText(),
                 QStringLiteral("This archive was refused and nothing was imported (%1).").arg(reason));
        QCOMPARE(shows()->getShowCount(), showsBefore);
        QCOMPARE(stagingLeftovers(), 0);
        QStringList names;
        QString error;
        // The same file given straight to the zip layer. The equal reason shows that the refusal
        // starts there and that the presenter passes it on unchanged.
        QVERIFY(!Zipper::checkEntries(path, &names, &error));
        QCOMPARE(error, reason);
    }

    // An archive that took the work folder but offers nothing leaves no
    // pending import behind whose files are gone.
    void archiveOfferingNothingEndsThePendingImport()
    {
        QTemporaryDir first, second;
        const QString good = craftedArchive(first.path(), { "preset:P" });
        // A proper zip whose only folder names no preset type, so unpacking succeeds and only then
        // does it turn out that there is nothing to offer.
        const QString empty = craftedArchive(second.path(), { "folder:comp" });
        QVERIFY(!good.isEmpty() && !empty.isEmpty());
        presenter()->setType(ImportExportPresenter::System, true);
        presenter()->pickedImportArchiveAtPath(good);
        QVERIFY(finished());
        QVERIFY(presenter()->isShown());
        // Hiding the rows does not end the pending import. The second archive therefore arrives
        // while the first one is still open.
        presenter()->hide();
        presenter()->pickedImportArchiveAtPath(empty);
        QVERIFY(finished());
        QCOMPARE(presenter()->resultText(), QStringLiteral("Nothing was imported. 1 item could not be imported."));
        // Neither the first archive's folder nor its rows may remain, as the second one has taken
        // over the work folder. Otherwise the last line could start an import of files that no
        // longer exist.
        QVERIFY(presenter()->importFolder().isEmpty());
        QVERIFY(presenter()->labels().isEmpty());
        QVERIFY(!presenter()->proceedToImportWithIndexes({ 1 }));
    }

    // "Clear all presets and shows before importing?": the selection takes
    // the place of both libraries only when every selected row came in; a
    // damaged item (or "Cancel") keeps the libraries as they were and
    // imports nothing.
    void importReplacingLibraries_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("showsAfter");
        QTest::addColumn<QStringList>("gatesAfter");
        const QString kept = QStringLiteral("Nothing was deleted or imported: your shows and presets are as they were.");
        QTest::newRow("every item good") << QStringList { "show:A", "show:B", "preset:P" }
                                         << "Successfully imported 2 shows and 1 preset!"
                                         << QStringList { "A", "B" } << QStringList { "P" };
        // The good show comes first, so it is ready by the time the damaged one is met. That it is
        // missing afterwards shows that nothing is moved in before all items have passed.
        QTest::newRow("second show damaged") << QStringList { "show:A", "badshow", "preset:P" }
                                             << "The import failed: 1 item could not be imported. " + kept
                                             << QStringList { "Existing" } << QStringList { "Kept" };
        // Both damaged presets are counted, so the work does not stop at the first failure.
        QTest::newRow("damaged preset") << QStringList { "show:A", "preset:P", "baddata", "badmeta" }
                                        << "The import failed: 2 items could not be imported. " + kept
                                        << QStringList { "Existing" } << QStringList { "Kept" };
    }
    void importReplacingLibraries()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, result);
        QFETCH(QStringList, showsAfter);
        QFETCH(QStringList, gatesAfter);
        QVERIFY(libraryShow("Existing"));
        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeGate, channel, "Kept"));
        // A type that is not in any of the archives. Its disappearance after a successful
        // replacement shows that all presets are cleared and not only the types being imported.
        QVERIFY(presets()->createAndAddNewPreset(Preset::PresetTypeCompressor, channel, "Squeeze"));
        // Derived from the expected shows: the layouts that fail are those that still expect
        // "Existing" alone.
        const bool replaced = showsAfter != QStringList { "Existing" };
        // The path is taken now, because after a replacement this show is no longer in the
        // library.
        const QString existingData = shows()->showAtIndex(0)->getPath() + "/Show.dat";
        const QByteArray existingBytes = fileBytes(existingData);
        QTemporaryDir folder;
        const QString archive = craftedArchive(folder.path(), layout);
        QVERIFY(!archive.isEmpty());

        presenter()->setType(ImportExportPresenter::System, true);
        presenter()->pickedImportArchiveAtPath(archive);
        QVERIFY(finished());
        QVERIFY(presenter()->isShown());
        // The second argument asks for the libraries to be cleared. proceed() leaves it at its
        // default, so the call is written out here.
        QVERIFY(presenter()->proceedToImportWithIndexes(itemRows(presenter()->labels()), true));
        QVERIFY(finished());
        QCOMPARE(presenter()->resultText(), result);
        QCOMPARE(showNames(), showsAfter);
        QCOMPARE(presetNames(Preset::PresetTypeGate), gatesAfter);
        QCOMPARE(presetNames(Preset::PresetTypeCompressor), replaced ? QStringList() : QStringList { "Squeeze" });
        if (!replaced)
            QCOMPARE(fileBytes(existingData), existingBytes);
        // What the libraries list is what is on disk, also after a restart.
        QCOMPARE(QDir(shows()->getPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), showsAfter.size());
        // Loads the library from its folder again, as at a start of the program. A show listed
        // only in memory, or a folder left behind, would make the names differ.
        shows()->initializeShows();
        QCOMPARE(showNames(), showsAfter);
        QCOMPARE(stagingLeftovers(), 0);
    }

    // "Cancel" while a replacing import stages its items deletes nothing.
    void cancelledReplacingImport()
    {
        QVERIFY(libraryShow("Existing"));
        QTemporaryDir archive;
        // Enough items for the press of "Cancel" to arrive while the work still runs; with a
        // handful the import could be over first.
        const int count = 2000;
        for (int n = 1; n <= count; ++n)
            makePresetFolder(archive.path() + "/presets/gate/" + QString::number(n), "P" + QString::number(n),
                             Preset::PresetTypeGate);
        presenter()->setType(ImportExportPresenter::GatePreset, true);
        presenter()->openUnpackedArchive(archive.path());
        QVERIFY(presenter()->proceedToImportWithIndexes(itemRows(presenter()->labels()), true));
        // The progress dialog is up as soon as the call above returns, and "Cancel" is its first
        // and only button.
        QVERIFY(pressWhenReadable(GenericDialogController::singleton(), 1));
        QVERIFY(finished());
        // The press stops the staging at its next item, long before the end.
        QCOMPARE(presenter()->resultText(), QStringLiteral("The import was cancelled. Nothing was deleted or imported: your shows and "
                                        "presets are as they were."));
        QCOMPARE(showNames(), QStringList { "Existing" });
        // None, however many had been staged by the time of the press: with a replacement it is
        // all or nothing, unlike in cancelledImport(), where the presets already taken stay.
        QCOMPARE(presets()->numberOfPresetsForType(Preset::PresetTypeGate), 0);
        QCOMPARE(stagingLeftovers(), 0);
    }

    // The dialog's URL is decoded once into a local path; a local path is
    // taken as it stands. Each file's description names the file itself.
    void pickedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("form"); // 0 URL as the dialog gives it, 1 fully encoded URL, 2 local path
        // Each name goes wrong under a different mistake: "#" would begin a URL fragment, and
        // "dup%20name" decoded once too often becomes "dup name", another file in the list.
        // "a%2Fb%41" would turn into "a/bA", with a folder in it.
        const QStringList names { "set #2.orvshow", "100% live.orvshow", "dup%20name.orvshow", "dup name.orvshow",
                                  QString::fromUtf8("B\u00fchne \u00e4.orvshow"), "a%2Fb%41.orvshow" };
        const char* forms[] = { "url", "encoded url", "path" };
        for (const QString& name : names) {
            for (int form = 0; form < 3; ++form)
                QTest::addRow("%s, %s", qPrintable(name), forms[form]) << name << form;
        }
    }
    void pickedNames()
    {
        QFETCH(QString, name);
        QFETCH(int, form);
        QTemporaryDir folder;
        // Has to hold the same names as pickedNames_data(). All six archives are made for every
        // row, so that a name decoded wrongly finds a real neighbour and is caught by its
        // description, not merely by a missing file.
        const QStringList all { "set #2.orvshow", "100% live.orvshow", "dup%20name.orvshow", "dup name.orvshow",
                                QString::fromUtf8("B\u00fchne \u00e4.orvshow"), "a%2Fb%41.orvshow" };
        for (const QString& file : all) {
            // Written anew before each archive, so each one carries its own name as its
            // description.
            writeBytes(folder.path() + "/meta_descr",
                       PresetFormat::toBinaryJson(QJsonObject { { "description", "file " + file } }));
            Zipper zipper(folder.path() + "/" + file);
            QVERIFY(zipper.add(folder.path() + "/meta_descr"));
            QVERIFY(zipper.close());
        }
        const QString path = folder.path() + "/" + name;
        // In both URL forms a "%" of the name is itself encoded, so "dup%20name" becomes
        // "dup%2520name" and one decoding gives back the original. The plain path has no such
        // encoding and must not be decoded at all.
        const QString picked = form == 0 ? QUrl::fromLocalFile(path).toString()
            : form == 1                  ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                                         : path;
        presenter()->setType(ImportExportPresenter::Shows, true);
        presenter()->pickedImportArchiveAtPath(picked);
        QVERIFY(finished());
        QVERIFY2(presenter()->isShown(), qPrintable(picked + ": " + presenter()->resultText()));
        QCOMPARE(presenter()->importDescription(), "file " + name);
    }

    // "Cancel" stops the import at the next item; what came in stays and
    // is told, and nothing half-done is left.
    void cancelledImport()
    {
        QTemporaryDir archive;
        const int count = 2000;
        for (int n = 1; n <= count; ++n)
            makePresetFolder(archive.path() + "/presets/gate/" + QString::number(n), "P" + QString::number(n),
                             Preset::PresetTypeGate);
        presenter()->setType(ImportExportPresenter::GatePreset, true);
        presenter()->openUnpackedArchive(archive.path());
        // The presets and their one header, 2001 rows.
        QCOMPARE(presenter()->labels().size(), count + 1);
        GenericDialogController* dialog = GenericDialogController::singleton();
        QVERIFY(presenter()->proceedToImportWithIndexes(itemRows(presenter()->labels())));
        // Checked without waiting, while the import must still be running.
        QVERIFY(presenter()->isBusy());
        // One import at a time.
        QVERIFY(!presenter()->proceedToImportWithIndexes({ 1 }));
        QVERIFY(dialog->isShown());
        QCOMPARE(dialog->getTitleText(), QStringLiteral("Importing"));
        QVERIFY(dialog->getShowProgressBar());
        QCOMPARE(dialog->getButtonsText(), QStringList { "Cancel" });
        // Escape gives the import up as its "Cancel" does.
        QCOMPARE(dialog->getEscapeButton(), 1);
        QVERIFY(pressWhenReadable(dialog, 1));
        QVERIFY(finished());
        const int imported = presets()->numberOfPresetsForType(Preset::PresetTypeGate);
        // Strictly fewer: if all 2000 had come in, the press would have had no effect.
        QVERIFY(imported < count);
        const QString result = presenter()->resultText();
        QVERIFY2(result.startsWith("The import was cancelled. "), qPrintable(result));
        // How many came in before the press depends on timing, so the expected text is built from
        // the count. Zero is possible and has a wording of its own.
        if (imported == 0)
            QCOMPARE(result, QStringLiteral("The import was cancelled. Nothing was imported."));
        else
            QCOMPARE(result, QStringLiteral("The import was cancelled. Imported %1 preset%2.")
                                 .arg(imported)
                                 .arg(imported == 1 ? "" : "s"));
        // One folder for each preset the library lists, so no item was left half copied. When none
        // came in the folder may be missing, which gives an empty list and still matches.
        QCOMPARE(QDir(presets()->rootPath() + "/gate").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), imported);
        QCOMPARE(stagingLeftovers(), 0);
        QVERIFY(progressGoneResultTold());
    }

    void pickedAudioFiles()
    {
        const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
        // Checked before anything is copied: if the documents folder were not inside the test's
        // home, the files below would land in the user's own. value(0) gives an empty string when
        // there is no location, and that fails here too.
        QVERIFY(documents.startsWith(m_home.path()));
        QTemporaryDir source;
        // The "in" folder has to exist, or the system could not resolve the path that goes into it
        // and out again.
        QVERIFY(QDir().mkpath(source.path() + "/in"));
        QVERIFY(writeBytes(source.path() + "/take.wav", "RIFF take"));
        // A path that climbs still lands in the documents folder under its
        // own name.
        presenter()->pickedImportFile(source.path() + "/in/../take.wav");
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported take.wav!"));
        // The same file as a URL. Its name is taken now, so the copy is numbered in the same way
        // as by moveFromTo().
        presenter()->pickedImportFile(QUrl::fromLocalFile(source.path() + "/take.wav").toString());
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported take (1).wav!"));
        presenter()->pickedImportFile(source.path() + "/take.wav");
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported take (2).wav!"));
        QCOMPARE(fileBytes(documents + "/take (2).wav"), QByteArray("RIFF take"));
        // Importing copies and does not move, so the picked file has to be still there.
        QVERIFY(QFileInfo::exists(source.path() + "/take.wav"));

        presenter()->addAllAudio();
        presenter()->setType(ImportExportPresenter::Audio, false);
        // Sorted by character: the space in "take (1).wav" comes before the dot in "take.wav".
        // init() does not empty the documents folder, so a later test that lists audio files would
        // see these three as well.
        QCOMPARE(presenter()->labels(), (QStringList { "take (1).wav", "take (2).wav", "take.wav" }));

        QSignalSpy result(presenter(), &ImportExportPresenter::resultTextChanged);
        presenter()->pickedImportFile(source.path() + "/missing.wav");
        QCOMPARE(result.count(), 1);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Import failed. Please try again."));
    }
};

QTEST_GUILESS_MAIN(tst_ImportExportPresenter)
#include "tst_importexportpresenter.moc"
