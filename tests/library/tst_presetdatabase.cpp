/*
 * Checks the preset library from two sides: what a PresetDatabase lists and what then lies in its
 * folders. Presets come from a channel of an offline mixer or from meta and data files written by
 * hand, and are read back by type and index, by path, or through a second database opened on the
 * same folder. The user library is one shared object whose contents outlive a test function, so
 * tests that count its presets begin or end with deleteAllPresets(). The factory tests instead
 * paste each preset onto a mixer channel and watch the parameters and the log.
 */
#include <QtTest>

#include "Channel.h"
#include "GlobalSettings.h"
#include "MessageCapture.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetTestKit.h"
#include "PresetFormat.h"
#include "ShowTestKit.h"
#include "TestHome.h"

// The preset libraries: numbering, sorted lists, storing, importing current
// folders and older ".xml" presets, removal and deleting all, and the factory
// set, every preset of which must load and paste without a clamp warning.
class tst_PresetDatabase : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

private slots:
    void initTestCase()
    {
        // A failure here ends the run before a test function starts, since Qt Test runs none after
        // a failed initTestCase().
        QVERIFY(m_home.isValid());
        // Has to precede the first call for the user library: userLibrary() expects the library's
        // root below AppDataLocation as test mode reports it.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Each row gives the folders present and the lowest number from 1 that is still free.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("next");
        // The gap is taken before the end: 3 is free between 2 and 4, so the answer is not 5.
        QTest::newRow("1, 2, 4") << QStringList { "1", "2", "4" } << 3;
        QTest::newRow("2, 3") << QStringList { "2", "3" } << 1;
        QTest::newRow("none") << QStringList() << 1;
        // "x" takes no number, but "02" counts as 2; were it passed over, the answer would be 2
        // and not 3.
        QTest::newRow("names are no numbers") << QStringList { "1", "x", "02" } << 3;
    }
    void numbering()
    {
        QFETCH(QStringList, folders);
        QFETCH(int, next);
        // Made anew for each row, so folders of one row cannot take numbers in the next.
        QTemporaryDir dir;
        for (const QString& folder : folders)
            QDir(dir.path()).mkdir(folder);
        QDir d(dir.path());
        QCOMPARE(nextPresetNumberFromDirectory(d), next);
    }

    // One long sequence in which each count rests on the steps before it: 0 compressor presets, 3
    // stored, 2 after a removal, 3 with "gamma", 5 after two imports, 0 at the end. A step moved
    // or added shifts the later counts and indexes.
    void userLibrary()
    {
        PresetDatabase* user = PresetDatabase::userPresetDatabase();
        // The fallback for an absent key is 0, so reading 1 shows that the value was stored.
        QCOMPARE(GlobalSettings::singleton()->intValue("PRESETS_DATABASE_FIRST_LAUNCH", 0), 1);
        const QString root = PresetDatabase::versionFiveDirectory().absolutePath();
        QVERIFY(QFileInfo(root).isDir());
        // Ends the test before it stores or deletes anything if the root lies outside the test
        // location.
        QVERIFY(root.startsWith(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absolutePath()));

        auto device = offlineMixer(TolvanEnums::CORVANE_model(12));
        Channel* c = device->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        // A preset without a name is refused and must not show up in the list either.
        QVERIFY(!user->createAndAddNewPreset(Preset::PresetTypeCompressor, c, QString()));
        QCOMPARE(user->numberOfPresetsForType(Preset::PresetTypeCompressor), 0);
        // Folders are numbered in the order of storing, so "alpha", the third, goes to folder 3,
        // whatever its place in the sorted list.
        for (const char* name : { "beta", "Alpha", "alpha" })
            QVERIFY(user->createAndAddNewPreset(Preset::PresetTypeCompressor, c, name));
        QStringList names;
        for (QObject* o : user->presetsForTypeAsObjects(Preset::PresetTypeCompressor))
            names << qobject_cast<Preset*>(o)->getName();
        // This agrees with QString's own order, where "A" comes before "a" and both before "b",
        // although "beta" was stored first.
        QCOMPARE(names, (QStringList { "Alpha", "alpha", "beta" }));
        QVERIFY(QFileInfo(root + "/compressor/3/meta").isFile());
        // Indexes run from 0 to 2 here; one below and one past the end both give null.
        QVERIFY(!user->presetAtTypeAndIndex(Preset::PresetTypeCompressor, -1));
        QVERIFY(!user->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 3));

        // Removing the middle one frees its number for the next preset.
        Preset* alpha = user->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 1);
        // Copied before the removal, because the test does not touch alpha afterwards but needs
        // the path twice: to see the folder gone and to see "gamma" land in it.
        const QString freed = alpha->getPath();
        user->removeAndDeletePreset(alpha);
        QVERIFY(!QFileInfo::exists(freed));
        QCOMPARE(user->numberOfPresetsForType(Preset::PresetTypeCompressor), 2);
        QVERIFY(user->createAndAddNewPreset(Preset::PresetTypeCompressor, c, "gamma"));
        // The sorted list is now "Alpha", "beta", "gamma", which puts the new preset at index 2
        // while its folder is the freed one.
        QCOMPARE(user->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 2)->getPath(), freed);

        // A fresh scan finds what was stored.
        PresetDatabase again(root);
        QCOMPARE(again.numberOfPresetsForType(Preset::PresetTypeCompressor), 3);
        // A preset is found by object, not by content: the second database holds its own objects
        // for the same folders, so one belonging to the first is unknown to it.
        QCOMPARE(again.indexOfPreset(user->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 0)), -1);

        // Import of a current folder and of an older ".xml" preset; they
        // stand last until the next scan.
        QTemporaryDir outside;
        QDir(outside.path()).mkdir("p");
        {
            // Both files are closed, and so written out, when the block ends; the import after it
            // reads them from disk.
            QFile meta(outside.path() + "/p/meta");
            meta.open(QIODevice::WriteOnly);
            meta.write(PresetFormat::toBinaryJson(QJsonObject { { "presetname", "Aardvark" }, { "presettype", 1 } }));
            QFile data(outside.path() + "/p/data");
            data.open(QIODevice::WriteOnly);
            data.write(PresetFormat::writeData(QVariantMap { { "ratio", 2.0 } }));
        }
        QVERIFY(user->createAndAddNewPresetFromImportedFile(Preset::PresetTypeCompressor, outside.path() + "/p"));
        QFile xml(outside.path() + "/old.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(PresetTestKit::olderPreset({ { "presettype", "<integer>1</integer>" },
                                               { "presetname", "<string>Abacus</string>" },
                                               { "model", "<integer>0</integer>" },
                                               { "ratio", "<real>4</real>" } }));
        // Closed before the import, which opens the file by its path and would otherwise miss
        // bytes still in the buffer.
        xml.close();
        QVERIFY(user->createAndAddNewPresetFromImportedFile(Preset::PresetTypeCompressor, outside.path() + "/old.xml"));
        QCOMPARE(user->numberOfPresetsForType(Preset::PresetTypeCompressor), 5);
        // "Abacus" would sort first, yet it is at index 4: three stored presets, then "Aardvark"
        // at 3, then this one.
        Preset* imported = user->presetAtTypeAndIndex(Preset::PresetTypeCompressor, 4);
        QCOMPARE(imported->getName(), QStringLiteral("Abacus"));
        QCOMPARE(imported->getEra(), Preset::PresetEraModern);
        // Another channel than the one the presets were stored from, so the ratio of 4 checked
        // below comes from the imported file.
        Channel* target = device->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 3);
        imported->pasteToChannel(target);
        QCOMPARE(target->compRatioParameter()->getValue(), QVariant(4.0f));

        // A file that gives no valid preset leaves nothing behind.
        QFile broken(outside.path() + "/broken.xml");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<plist>nothing</plist>");
        broken.close();
        // Counted on disk and not in the list, so a numbered folder made for the failed import and
        // left empty would be noticed.
        const int folders = QDir(root + "/compressor").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        QVERIFY(!user->createAndAddNewPresetFromImportedFile(Preset::PresetTypeCompressor, outside.path() + "/broken.xml"));
        QCOMPARE(QDir(root + "/compressor").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), folders);

        user->deleteAllPresets();
        QCOMPARE(user->numberOfPresetsForType(Preset::PresetTypeCompressor), 0);
        // Deleting all empties the root, type folders included, but keeps the root itself, where
        // later presets are stored.
        QVERIFY(QFileInfo(root).isDir());
        QVERIFY(QDir(root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // An imported preset that cannot be read is refused like any other,
    // whatever part is damaged, and leaves nothing in the library.
    void importRefusesUnreadablePresets_data()
    {
        QTest::addColumn<QByteArray>("meta"); // null: no file
        QTest::addColumn<QByteArray>("data"); // null: no file
        QTest::addColumn<bool>("imported");
        const QByteArray meta = PresetFormat::toBinaryJson(QJsonObject { { "presetname", "Gated" }, { "presettype", 2 } });
        const QByteArray data = PresetFormat::writeData(QVariantMap { { "threshold", -20.0 } });
        QByteArray hugeRoot = data;
        // Overwrites the four bytes at offset 8, the root's size, with a number far beyond the
        // real length. Calling data() detaches the copy, so the bytes in "data" stay intact for
        // the other rows.
        qToLittleEndian<quint32>(0x7FFFFFF0u, hugeRoot.data() + 8);
        QVariant nested = 1.0;
        // Wraps the value in maxNesting + 2 maps, two more than the limit, so the row holds
        // whether or not the outermost map is counted as a level.
        for (int i = 0; i < PresetFormat::maxNesting + 2; ++i)
            nested = QVariantMap { { "n", nested } };
        QTest::newRow("readable") << meta << data << true;
        // Qt writes an empty map as no bytes (reverb and delay presets).
        QTest::newRow("no values") << meta << QByteArray("") << true;
        QTest::newRow("data root size 0x7FFFFFF0") << meta << hugeRoot << false;
        // QByteArray() is null and writes no file, while QByteArray("") in the row above is empty
        // but not null and writes a file of 0 bytes. The two must stay distinct: the first is
        // refused, the second imported.
        QTest::newRow("data missing") << meta << QByteArray() << false;
        QTest::newRow("data above the size limit")
            << meta << QByteArray(int(PresetFormat::maxDataSize) + 1, 'q') << false;
        // Holds the same value as the readable row, but as text and not in the binary form, so the
        // encoding alone decides.
        QTest::newRow("data as JSON text") << meta << QByteArray("{\"threshold\": -20}") << false;
        QTest::newRow("data nested too deep")
            << meta << PresetFormat::writeData(nested.toMap()) << false;
        QTest::newRow("meta damaged") << meta.left(meta.size() / 2) << data << false;
        // This meta is well formed; it is refused for the absent name.
        QTest::newRow("meta without a name")
            << PresetFormat::toBinaryJson(QJsonObject { { "presettype", 2 } }) << data << false;
        QTest::newRow("meta missing") << QByteArray() << data << false;
    }
    void importRefusesUnreadablePresets()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QByteArray, data);
        QFETCH(bool, imported);
        PresetDatabase* user = PresetDatabase::userPresetDatabase();
        // Each row starts with an empty library, so counts are 0 or 1 and the accepted preset gets
        // number 1.
        user->deleteAllPresets();
        QTemporaryDir outside;
        QVERIFY(QDir(outside.path()).mkdir("p"));
        if (!meta.isNull())
            QVERIFY(writeBytes(outside.path() + "/p/meta", meta));
        if (!data.isNull())
            QVERIFY(writeBytes(outside.path() + "/p/data", data));
        const QString root = PresetDatabase::versionFiveDirectory().absolutePath();
        QCOMPARE(user->createAndAddNewPresetFromImportedFile(Preset::PresetTypeGate, outside.path() + "/p"), imported);
        QCOMPARE(user->numberOfPresetsForType(Preset::PresetTypeGate), imported ? 1 : 0);
        // The list and the disk are checked apart, hidden folders too, since a refused import
        // could be absent from the list and still leave its folder.
        QCOMPARE(QDir(root + "/gate").entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                 imported ? 1 : 0);
        // Work folders of an import stand directly below the root and must be gone after a success
        // as well as after a refusal.
        QCOMPARE(QDir(root).entryList({ ".import-*" }, QDir::Dirs | QDir::Hidden).size(), 0);
        if (imported)
            QCOMPARE(user->presetAtTypeAndIndex(Preset::PresetTypeGate, 0)->getPath(), root + "/gate/1");
    }

    // Many staged presets placed in one go take the free numbers in order,
    // reading each type folder once.
    void stagedPresetsTakeTheFreeNumbers()
    {
        PresetDatabase* user = PresetDatabase::userPresetDatabase();
        user->deleteAllPresets();
        const QString root = PresetDatabase::versionFiveDirectory().absolutePath();
        // These folders hold no preset and are not listed, yet their numbers count as taken: what
        // exists on disk decides.
        QVERIFY(QDir().mkpath(root + "/gate/2"));
        QVERIFY(QDir().mkpath(root + "/gate/4"));
        QTemporaryDir outside;
        QVERIFY(QDir(outside.path()).mkdir("p"));
        QVERIFY(writeBytes(outside.path() + "/p/meta",
                           PresetFormat::toBinaryJson(QJsonObject { { "presetname", "G" }, { "presettype", 2 } })));
        QVERIFY(writeBytes(outside.path() + "/p/data", PresetFormat::writeData(QVariantMap())));
        const QString staging = PresetDatabase::newImportStagingFolder();
        QVERIFY(QFileInfo(staging).isDir());
        QList<PresetDatabase::StagedPreset> staged;
        // Stages the same source four times, each into its own subfolder, 0 to 3, of the staging
        // folder.
        for (int i = 0; i < 4; ++i) {
            PresetDatabase::StagedPreset item;
            QVERIFY(PresetDatabase::stageImportedPreset(Preset::PresetTypeGate, outside.path() + "/p",
                                                        staging + "/" + QString::number(i), &item));
            staged.append(item);
        }
        // Shared by both calls below, so the second goes on where the first stopped: the first two
        // presets take 1 and 3, the next two skip 4 and take 5 and 6.
        PresetDatabase::Numbering numbering;
        QCOMPARE(user->addStagedPresets(staged.mid(0, 2), &numbering), 2);
        QCOMPARE(user->addStagedPresets(staged.mid(2), &numbering), 2);
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths << QFileInfo(user->presetAtTypeAndIndex(Preset::PresetTypeGate, i)->getPath()).fileName();
        QCOMPARE(paths, (QStringList { "1", "3", "5", "6" }));
        // Placing a preset takes its folder out of staging; the emptied staging folder itself is
        // left for the caller to remove.
        QVERIFY(QDir(staging).isEmpty());
        QDir(staging).removeRecursively();
    }

    // Pairs each type with a kind of channel to paste it on. Both travel as int because Qt Test
    // knows that type without a metatype declaration.
    void factorySet_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("equalizer") << int(Preset::PresetTypeEqualizer) << int(OrvEnums::ORVCHANNEL_INPUT);
        QTest::newRow("compressor") << int(Preset::PresetTypeCompressor) << int(OrvEnums::ORVCHANNEL_INPUT);
        QTest::newRow("gate") << int(Preset::PresetTypeGate) << int(OrvEnums::ORVCHANNEL_INPUT);
        QTest::newRow("graphic equalizer") << int(Preset::PresetTypeGraphicEqualizer) << int(OrvEnums::ORVCHANNEL_AUX);
        QTest::newRow("input channel") << int(Preset::PresetTypeInputChannel) << int(OrvEnums::ORVCHANNEL_INPUT);
        QTest::newRow("output channel") << int(Preset::PresetTypeOutputChannel) << int(OrvEnums::ORVCHANNEL_AUX);
        QTest::newRow("output equalizer") << int(Preset::PresetTypeOutputEqualizer) << int(OrvEnums::ORVCHANNEL_MAINOUT);
        QTest::newRow("fx") << int(Preset::PresetTypeFX) << int(OrvEnums::ORVCHANNEL_FXRETURN);
    }
    // Every factory preset of the type loads and pastes onto a model-12
    // channel without any warning, and changes something.
    void factorySet()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        PresetDatabase* factory = PresetDatabase::factoryPresetDatabase();
        const Preset::PresetType t = Preset::PresetType(type);
        // Keeps the loop below from passing on an empty list.
        QVERIFY(factory->numberOfPresetsForType(t) >= 3);
        auto device = offlineMixer(TolvanEnums::CORVANE_model(12));
        Channel* c = device->channelModel()->getChannel(OrvEnums::OrvChannel(kind), 0);
        for (QObject* o : factory->presetsForTypeAsObjects(t)) {
            Preset* preset = qobject_cast<Preset*>(o);
            QVERIFY(preset->isValid());
            QVERIFY(preset->getName().size() > 2);
            QCOMPARE(preset->getType(), uint(type));
            QVERIFY(preset->getPath().startsWith(":/factorypresets/"));
            // Back to the defaults before each preset, so values left by the one before can
            // neither hide a change nor count as one. The counters are connected after this for
            // the same reason.
            Preset::applyDefaultsForType(t, c);
            int changes = 0;
            for (QObject* p : device->findChildren<Parameter*>())
                connect(qobject_cast<Parameter*>(p), &Parameter::valueChanged, this, [&changes] { ++changes; });
            // Created just before the paste, so warnings from the setup are not charged to the
            // preset.
            MessageCapture capture;
            preset->pasteToChannel(c);
            QVERIFY2(capture.messages(QtWarningMsg).isEmpty(),
                     qPrintable(preset->getName() + ": " + capture.messages(QtWarningMsg).join(QLatin1Char(10))));
            QVERIFY2(changes > 0, qPrintable(preset->getName()));
            // The slot writes to "changes", a local of this round, so it has to be cut off before
            // the round ends. A null method with "this" as receiver removes the lambda, which was
            // connected with "this" as its context.
            for (QObject* p : device->findChildren<Parameter*>())
                disconnect(qobject_cast<Parameter*>(p), &Parameter::valueChanged, this, nullptr);
            if (t == Preset::PresetTypeFX)
                QVERIFY(preset->isFXTypeApplicable());
        }
    }

    void factoryLibraryIsReadOnlyAndSorted()
    {
        PresetDatabase* factory = PresetDatabase::factoryPresetDatabase();
        QVERIFY(factory->isFactory());
        int total = 0;
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t) {
            const QList<QObject*> list = factory->presetsForTypeAsObjects(Preset::PresetType(t));
            total += list.size();
            // Compares neighbours from the second entry on; equal names pass, as neither is less
            // than the other.
            for (int i = 1; i < list.size(); ++i)
                QVERIFY(!(qobject_cast<Preset*>(list.at(i))->getName() < qobject_cast<Preset*>(list.at(i - 1))->getName()));
        }
        // The sum over all types, to be changed along with the factory set; it notices a lost
        // preset even where a type still has the three that factorySet() asks for.
        QCOMPARE(total, 58);
    }
};

QTEST_MAIN(tst_PresetDatabase)
#include "tst_presetdatabase.moc"
