/*
 * Drives the import and export presenter against the show and preset libraries and compares what
 * those libraries hold on disk before and after. Before each test function and each data row, init
 * resets the presenter and refills the libraries, so tests may empty or rename freely. A typical
 * test takes a snapshot with libraryContent, exports rows with exportRows, empties the libraries,
 * brings the archive back with importAll and compares snapshots. The presenter and both libraries
 * are process-wide singletons, so their state carries over between tests unless init resets it.
 */
#include <QtTest>

#include "Channel.h"
#include "ImportExportPresenter.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetTestKit.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowTestKit.h"
#include "TestHome.h"
#include "Zipper.h"

#include <QStandardPaths>
#include <QTemporaryDir>

// Export through the presenter, then import the archive onto an emptied
// library: every show and preset comes back with the same files. Archives
// of the earlier version (older description, presets as keyed-archive
// files) come in too.
class tst_ArchiveRoundTrip : public QObject
{
    Q_OBJECT

private:
    using Files = QMap<QString, QByteArray>; // path below the item's folder -> bytes
    using Content = QMap<QString, Files>;    // "show:<name>" or "preset:<type>:<name>" -> files

    TestHome m_home;
    DevicePtr m_mixer;
    // Lives as long as the test object, so archives pile up here across tests. Several tests
    // export under the name "backup", which is why exportRows reads the placed path from the
    // result text and does not build it from the name.
    QTemporaryDir m_outside;

    ImportExportPresenter* presenter() const { return ImportExportPresenter::singleton(); }
    ShowDatabase* shows() const { return ShowDatabase::singleton(); }
    PresetDatabase* presets() const { return PresetDatabase::userPresetDatabase(); }

    static Files filesBelow(const QString& folder)
    {
        // Paths are kept relative so that an item imported into a differently named folder still
        // compares equal. Hidden files count too, so a stray or lost dot file makes the comparison
        // fail.
        Files files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
        }
        return files;
    }

    Content libraryContent() const
    {
        // The name is part of the key, so two shows of one name, or two presets of one type and
        // name, would fall together into one entry. The tests check the size of the snapshot to
        // notice that.
        Content content;
        for (int i = 0; i < shows()->getShowCount(); ++i) {
            Show* show = shows()->showAtIndex(i);
            content.insert("show:" + show->getName(), filesBelow(show->getPath()));
        }
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t) {
            for (int i = 0; i < presets()->numberOfPresetsForType(Preset::PresetType(t)); ++i) {
                Preset* preset = presets()->presetAtTypeAndIndex(Preset::PresetType(t), i);
                // The type number keeps presets of different types apart even when they share a
                // name.
                content.insert(QStringLiteral("preset:%1:").arg(t) + preset->getName(), filesBelow(preset->getPath()));
            }
        }
        return content;
    }

    // Content restricted to the shows, or to the presets of one type.
    static Content only(const Content& content, const QString& prefix)
    {
        Content result;
        for (auto it = content.begin(); it != content.end(); ++it) {
            // Prefixes end with a colon, so "preset:1:" cannot also match keys that begin with
            // "preset:10:".
            if (it.key().startsWith(prefix))
                result.insert(it.key(), it.value());
        }
        return result;
    }

    void fillLibrary()
    {
        // Leaves two shows and two presets of each type. With ten types that makes the 22 items
        // the backup tests count on. A failed QVERIFY leaves only this function, but the running
        // test is still marked as failed.
        for (const char* name : { "Matinee", "Evening" }) {
            Show* show =
                shows()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
            QVERIFY(show);
            show->setName(name);
        }
        Channel* channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 1);
        QVERIFY(channel);
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t) {
            const QString pretty = Preset::prettyStringFromType(Preset::PresetType(t));
            QVERIFY(presets()->createAndAddNewPreset(Preset::PresetType(t), channel, pretty + " one"));
            QVERIFY(presets()->createAndAddNewPreset(Preset::PresetType(t), channel, pretty + " two"));
        }
    }

    void emptyLibrary()
    {
        presets()->deleteAllPresets();
        shows()->deleteAllShows();
        // Proves the libraries are really empty, so that items found after an import can only have
        // come from the archive.
        QCOMPARE(libraryContent().size(), 0);
    }

    // Exports the rows at indexes and places the archive in the outside
    // folder; the placed file.
    QString exportRows(const QList<int>& indexes, const QString& name)
    {
        // An empty return value stands for any failed step, so callers need just one check. The
        // description "round trip" is fixed here because importAll expects to read the same text
        // back.
        const QString archive = presenter()->proceedToExportWithIndexes(indexes, "round trip", name);
        if (archive.isEmpty())
            return QString();
        presenter()->moveFromTo(archive, QUrl::fromLocalFile(m_outside.path()).toString());
        const QString result = presenter()->resultText();
        const QString prefix = QStringLiteral("Successfully exported to ");
        // The source must be gone as well: the archive has to be moved, not copied.
        if (!result.startsWith(prefix) || !result.endsWith('!') || QFileInfo::exists(archive))
            return QString();
        // The placed file, numbered when the name was taken.
        return result.mid(prefix.size()).chopped(1);
    }

    // The parts of an import run on a thread of their own.
    bool finished() const
    {
        // qWaitFor keeps processing events while it waits, so calls queued for this thread can
        // still arrive. It gives up after 60 seconds and returns false.
        return QTest::qWaitFor([this] { return !presenter()->isBusy(); }, 60000);
    }
    void pick(const QString& archive)
    {
        // Callers pass either a file URL string, as importAll does, or a plain path.
        presenter()->pickedImportArchiveAtPath(archive);
        QVERIFY(finished());
    }
    void take(const QList<int>& rows)
    {
        // A true result means only that the import was started; the libraries may be compared only
        // after the wait below.
        QVERIFY(presenter()->proceedToImportWithIndexes(rows));
        QVERIFY(finished());
    }

    // Picks the archive for the import type and takes in every entry row.
    void importAll(ImportExportPresenter::ImportExportType type, const QString& archive, int expectedRows)
    {
        // The second argument is true ahead of a pick and false ahead of an export.
        presenter()->setType(type, true);
        pick(QUrl::fromLocalFile(archive).toString());
        QVERIFY(presenter()->isShown());
        QCOMPARE(presenter()->importDescription(), QStringLiteral("round trip"));
        // The labels include section headers, so two shows give three rows: one header and two
        // entries.
        QCOMPARE(presenter()->labels().size(), expectedRows);
        // Entry rows are taken from the row model's positions and not guessed from the label text,
        // since an item may be named exactly like a header.
        QList<int> entries;
        for (const QVariant& position : presenter()->rowModel()->itemPositions())
            entries << position.toInt();
        take(entries);
        QVERIFY(presenter()->resultText().startsWith("Successfully imported "));
        presenter()->hide();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Moves the standard locations to Qt's test directories. This must come before init first
        // touches the libraries.
        QStandardPaths::setTestModeEnabled(true);
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QVERIFY(m_mixer);
    }

    void init()
    {
        presenter()->setType(ImportExportPresenter::None, false);
        presenter()->clearResultText();
        emptyLibrary();
        fillLibrary();
    }

    void showsRoundTrip()
    {
        const Content before = only(libraryContent(), "show:");
        // Without this check, two empty snapshots would compare equal and the test would pass
        // without proving anything.
        QCOMPARE(before.size(), 2);
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        // The export list of a single type has no header row, so rows 0 and 1 are the two shows.
        // The import list puts a header first.
        const QString archive = exportRows({ 0, 1 }, "my shows");
        QVERIFY(!archive.isEmpty());
        QVERIFY(archive.endsWith(".orvshow"));
        emptyLibrary();
        importAll(ImportExportPresenter::Shows, archive, 3);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 2 shows!"));
        QCOMPARE(libraryContent(), before);
    }

    void presetsOfOneType_data()
    {
        // One data row per preset type, so a failure names the type and the libraries are refilled
        // for each.
        QTest::addColumn<int>("type");
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t)
            QTest::newRow(qPrintable(Preset::stringFromType(Preset::PresetType(t)))) << t;
    }
    void presetsOfOneType()
    {
        QFETCH(int, type);
        const Content before = only(libraryContent(), QStringLiteral("preset:%1:").arg(type));
        QCOMPARE(before.size(), 2);
        presenter()->setTypeFromPreset(Preset::PresetType(type), false);
        presenter()->addAllPresetsForCurrentType();
        const QString archive = exportRows({ 0, 1 }, presenter()->defaultFileNameForCurrentType());
        QVERIFY(!archive.isEmpty());
        QVERIFY(archive.endsWith(".orvpreset"));
        emptyLibrary();
        // Import types for presets are the preset type shifted by FirstPresetType.
        importAll(ImportExportPresenter::ImportExportType(type + ImportExportPresenter::FirstPresetType), archive, 3);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 2 presets!"));
        QCOMPARE(libraryContent(), before);
    }

    void systemBackup()
    {
        const Content before = libraryContent();
        QCOMPARE(before.size(), 22);
        presenter()->setType(ImportExportPresenter::System, false);
        // With the System type set, this one call lists the presets as well, as the 33 rows below
        // show.
        presenter()->addAllShows();
        const QStringList rows = presenter()->labels();
        QCOMPARE(rows.size(), 33); // 11 headers, 2 shows, 20 presets
        QList<int> all;
        for (int i = 0; i < rows.size(); ++i)
            all << i; // headers are ignored
        const QString archive = exportRows(all, "backup");
        QVERIFY(!archive.isEmpty());
        QVERIFY(archive.endsWith(".orvbackup"));
        emptyLibrary();
        importAll(ImportExportPresenter::System, archive, 33);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 2 shows and 20 presets!"));
        QCOMPARE(libraryContent(), before);
    }

    // Names that begin as a section title does are items all the same: a
    // show named like the gate section and a gate preset named like the
    // shows section go into the backup as what they are.
    void systemBackupOfNamesLikeHeaders()
    {
        shows()->showAtIndex(1)->setName(ImportExportPresenter::headerMarker() + "Gate");
        Preset* gate = presets()->presetAtTypeAndIndex(Preset::PresetTypeGate, 0);
        QVERIFY(gate);
        gate->setName(ImportExportPresenter::headerMarker() + "Shows");
        // Taken after the renaming, so the keys carry the header-like names and the final
        // comparison checks that they survive.
        const Content before = libraryContent();
        QCOMPARE(before.size(), 22);
        presenter()->setType(ImportExportPresenter::System, false);
        presenter()->addAllShows();
        QList<int> all;
        for (int i = 0; i < presenter()->labels().size(); ++i)
            all << i;
        const QString archive = exportRows(all, "backup");
        QVERIFY(!archive.isEmpty());
        emptyLibrary();
        importAll(ImportExportPresenter::System, archive, 33);
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 2 shows and 20 presets!"));
        QCOMPARE(libraryContent(), before);
    }

    // Only the selected rows of a backup go into the archive: the second
    // show and the second gate preset.
    void systemBackupSelection()
    {
        const Content before = libraryContent();
        presenter()->setType(ImportExportPresenter::System, false);
        presenter()->addAllShows();
        const QStringList rows = presenter()->labels();
        const int gateHeader = rows.indexOf(ImportExportPresenter::headerMarker() + "Gate");
        // Zero would be the first section and -1 means not found; the gate section comes after the
        // shows.
        QVERIFY(gateHeader > 0);
        // Row 0 is the shows header, so row 2 is the second show. In the same way, gateHeader + 2
        // is the second gate preset.
        const QString archive = exportRows({ 2, gateHeader + 2 }, "backup");
        QVERIFY(!archive.isEmpty());
        emptyLibrary();
        // Four rows: two headers, each with a single entry.
        importAll(ImportExportPresenter::System, archive, 4);
        // A failed check inside importAll returns only from importAll, so the test has to stop
        // itself here.
        QVERIFY(!QTest::currentTestFailed());
        Content expected;
        const QString secondShow = "show:" + rows.at(2);
        const QString secondGate = QStringLiteral("preset:%1:").arg(Preset::PresetTypeGate) + rows.at(gateHeader + 2);
        expected.insert(secondShow, before.value(secondShow));
        expected.insert(secondGate, before.value(secondGate));
        QCOMPARE(libraryContent(), expected);
    }

    // An archive of the earlier version: "meta.xml" for the description and
    // the presets as keyed-archive files, one per preset.
    void earlierVersionArchive()
    {
        emptyLibrary();
        QTemporaryDir layout;
        QVERIFY(writeBytes(layout.path() + "/meta.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t"
                           "<key>metadataUserDescription</key>\n\t<string>From the old laptop</string>\n</dict>\n"
                           "</plist>\n"));
        const QString folder = layout.path() + "/presets/compressor";
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : { "Vocal squeeze", "Bass glue" }) {
            QVERIFY(writeBytes(folder + "/" + name + ".xml",
                               PresetTestKit::olderPreset({ { "presettype", "<integer>1</integer>" },
                                                            { "presetname", QStringLiteral("<string>%1</string>").arg(name) },
                                                            { "model", "<integer>0</integer>" },
                                                            { "ratio", "<real>4</real>" } })));
        }
        const QString archive = m_outside.path() + "/older.orvpreset";
        {
            Zipper zipper(archive);
            QVERIFY(zipper.add(layout.path() + "/meta.xml"));
            QVERIFY(zipper.add(layout.path() + "/presets"));
            QVERIFY(zipper.close());
        }
        presenter()->setType(ImportExportPresenter::CompressorPreset, true);
        pick(archive);
        QCOMPARE(presenter()->importDescription(), QStringLiteral("From the old laptop"));
        // The entries come sorted by name, although the files were written in the opposite order.
        QCOMPARE(presenter()->labels(), (QStringList { ImportExportPresenter::headerMarker() + "Compressor",
                                                       "Bass glue", "Vocal squeeze" }));
        take({ 1, 2 });
        QCOMPARE(presenter()->resultText(), QStringLiteral("Successfully imported 2 presets!"));
        QCOMPARE(presets()->numberOfPresetsForType(Preset::PresetTypeCompressor), 2);
        Channel* target = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 3);
        for (int i = 0; i < 2; ++i) {
            // Reset to 1 before each paste, so the 4 read afterwards must come from this preset
            // and not from the one pasted before it.
            target->compRatioParameter()->setValue(1.0f, ParameterEnums::SPECIAL_SETTER::SETTER_RECALL);
            presets()->presetAtTypeAndIndex(Preset::PresetTypeCompressor, i)->pasteToChannel(target);
            QCOMPARE(target->compRatioParameter()->getValue(), QVariant(4.0f));
        }
    }

    // A hostile archive is refused with the result text; the libraries and
    // a pending import stay as they were.
    void refusedArchiveChangesNothing()
    {
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        const QString good = exportRows({ 1 }, "pending");
        QVERIFY(!good.isEmpty());
        presenter()->setType(ImportExportPresenter::Shows, true);
        pick(good);
        const QString pending = presenter()->importFolder();
        const QStringList rows = presenter()->labels();
        // The header and the one exported show.
        QCOMPARE(rows.size(), 2);

        const Content before = libraryContent();
        const QString hostile = m_outside.path() + "/broken.orvshow";
        // The bytes begin with the signature of a zip entry, so a check of the first bytes alone
        // would let the file through.
        QVERIFY(writeBytes(hostile, "PK\x03\x04 not really a zip"));
        pick(hostile);
        QCOMPARE(presenter()->resultText(),
                 QStringLiteral("This file is not a readable archive and nothing was imported."));
        QCOMPARE(libraryContent(), before);
        // The archive picked before is still the one pending.
        QCOMPARE(presenter()->importFolder(), pending);
        QCOMPARE(presenter()->labels(), rows);
        take({ 1 });
        // The libraries were not emptied here, so the pending show joins the two from init: 2 + 1
        // = 3.
        QCOMPARE(shows()->getShowCount(), 3);
    }
};

// Runs on a QCoreApplication, so no window system is needed, while the waits still have an event
// loop to serve.
QTEST_GUILESS_MAIN(tst_ArchiveRoundTrip)
#include "tst_archiveroundtrip.moc"
