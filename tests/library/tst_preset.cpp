/*
 * Checks a preset from its files on disk up to its use on a channel. Each preset lives in a folder
 * of its own, with "meta" for name, type and era, "data" for the stored values and an optional
 * image file. The tests write such folders in temporary directories, change them through one
 * Preset object and often read them back through a second one, which shows that the change reached
 * the disk. Further tests copy values between two channels of an offline mixer and convert XML
 * presets, with and without pictures, into the folder form.
 */
#include <QtTest>

#include "Channel.h"
#include "OrvDeviceChannelModel.h"
#include "ShowTestKit.h"
#include "MessageCapture.h"
#include "Parameter.h"
#include "Preset.h"
#include "PresetFormat.h"
#include "PresetTestKit.h"
#include "TestHome.h"

// The preset object and its files: "meta" and "data", validity, renaming,
// pictures, copy and paste dispatch by type, and the conversion of older
// ".xml" presets (fixtures built here).
class tst_Preset : public QObject
{
    Q_OBJECT

private:
    // Makes a preset folder that holds nothing but "meta" and returns its path, ready for the
    // Preset constructor. The file is closed when the function returns, so the bytes are on disk
    // before the preset reads them.
    QString writeMeta(const QString& folder, const QJsonObject& object)
    {
        QDir().mkpath(folder);
        QFile file(folder + "/meta");
        file.open(QIODevice::WriteOnly);
        file.write(PresetFormat::toBinaryJson(object));
        return folder;
    }

private slots:
    void typeTexts()
    {
        QCOMPARE(Preset::stringFromType(Preset::PresetTypeGraphicEqualizer), QStringLiteral("graphicequalizer"));
        QCOMPARE(Preset::prettyStringFromType(Preset::PresetTypeFX), QStringLiteral("FX"));
        // The invalid type has no text; callers get an empty string.
        QCOMPARE(Preset::stringFromType(Preset::PresetTypeInvalid), QString());
        QCOMPARE(Preset::typeFromString("outputchannel"), Preset::PresetTypeOutputChannel);
        QCOMPARE(Preset::typeFromString("Equalizer"), Preset::PresetTypeEqualizer);
        // "FX" is the display text of the FX type, but typeFromString() does not know it and
        // answers with the equalizer type. A caller cannot tell that answer from a real equalizer.
        QCOMPARE(Preset::typeFromString("FX"), Preset::PresetTypeEqualizer);
        // The display texts are matched with their case: "fx" is not "FX" and ends as the
        // equalizer type too.
        QCOMPARE(Preset::typeFromPrettyString("fx"), Preset::PresetTypeEqualizer);
        QCOMPARE(Preset::typeFromPrettyString("Input Channel"), Preset::PresetTypeInputChannel);
    }

    void loading_data()
    {
        QTest::addColumn<QJsonObject>("meta");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("era");
        QTest::addColumn<int>("fxType");
        QTest::newRow("complete") << QJsonObject { { "presetname", "A" }, { "presettype", 9 }, { "presetera", 1 }, { "presetfxtype", 30 } }
                                  << true << 1 << 30;
        // A name alone makes the preset valid. The missing era reads as 0 and the missing effect
        // type as -1.
        QTest::newRow("no era, no fx type") << QJsonObject { { "presetname", "A" } } << true << 0 << -1;
        // An empty name makes the preset invalid even though a type is given.
        QTest::newRow("empty name") << QJsonObject { { "presetname", "" }, { "presettype", 1 } } << false << 0 << -1;
        // With nothing to read, the era is 2 and not the 0 that a missing key gives in the rows
        // above.
        QTest::newRow("empty object") << QJsonObject() << false << 2 << -1;
    }
    void loading()
    {
        QFETCH(QJsonObject, meta);
        QFETCH(bool, valid);
        QFETCH(int, era);
        QFETCH(int, fxType);
        QTemporaryDir dir;
        Preset preset(writeMeta(dir.path() + "/1", meta), nullptr);
        QCOMPARE(preset.isValid(), valid);
        // The cast lets QCOMPARE, which wants equal types on both sides, compare the enum with the
        // int column.
        QCOMPARE(int(preset.getEra()), era);
        QCOMPARE(preset.getFXType(), fxType);
    }

    void damagedFilesAreInvalid()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/1");
        QFile file(dir.path() + "/1/meta");
        file.open(QIODevice::WriteOnly);
        // Keeps the first 20 bytes, so the file begins properly but ends in the middle of its
        // content.
        file.write(PresetFormat::toBinaryJson(QJsonObject { { "presetname", "A" } }).left(20));
        // Closing writes the buffered bytes out before the preset opens the same file.
        file.close();
        QVERIFY(!Preset(dir.path() + "/1", nullptr).isValid());
        QCOMPARE(Preset::getNameFromFile(dir.path() + "/1/meta"), QString());
        // A folder that does not exist counts as an invalid preset, just like a damaged one.
        QVERIFY(!Preset(dir.path() + "/missing", nullptr).isValid());
    }

    void createRenameDelete()
    {
        QTemporaryDir dir;
        // An empty name is refused before anything is created, so no folder is left behind.
        QVERIFY(!Preset::presetWithPath(dir.path() + "/0", Preset::PresetTypeGate, QString()));
        QVERIFY(!QFileInfo::exists(dir.path() + "/0"));

        Preset* preset = Preset::presetWithPath(dir.path() + "/1", Preset::PresetTypeGate, "Kick");
        QVERIFY(preset);
        // The new object reports itself invalid although its "meta" already holds the name, so
        // test the returned pointer, not isValid(), to see whether creation worked.
        QVERIFY(!preset->isValid());
        QCOMPARE(Preset::getNameFromFile(dir.path() + "/1/meta"), QStringLiteral("Kick"));
        QSignalSpy named(preset, &Preset::nameChanged);
        // Setting the name it already has emits no signal.
        preset->setName("Kick");
        QCOMPARE(named.count(), 0);
        preset->setName("Kick - Tight");
        QCOMPARE(named.count(), 1);
        // A second object reads the folder anew, which proves that setName() wrote the file and
        // kept the type.
        Preset reread(dir.path() + "/1", nullptr);
        QCOMPARE(reread.getName(), QStringLiteral("Kick - Tight"));
        QCOMPARE(reread.getType(), uint(Preset::PresetTypeGate));

        // A gate preset has no effect type: the call is ignored and the value stays -1.
        preset->setFXType(26);
        QCOMPARE(preset->getFXType(), -1);
        QVERIFY(!preset->isFXTypeApplicable());
        QVERIFY(preset->deleteAndRemoveAllFiles());
        QVERIFY(!QFileInfo::exists(dir.path() + "/1"));
    }

    void pictures()
    {
        QTemporaryDir dir;
        std::unique_ptr<Preset> preset(Preset::presetWithPath(dir.path() + "/1", Preset::PresetTypeEqualizer, "P"));
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(dir.path() + "/pic.JPEG", "JPG");
        image.save(dir.path() + "/pic.png", "PNG");
        // The stored file gets a fixed name and a normalised ending, so "pic.JPEG" becomes
        // "image.jpg".
        preset->setPresetImage("file://" + dir.path() + "/pic.JPEG");
        QVERIFY(QFileInfo::exists(dir.path() + "/1/image.jpg"));
        QCOMPARE(preset->getImage(), "file:/" + QFileInfo(dir.path() + "/1/image.jpg").absoluteFilePath());
        // A plain path works as well as a URL. The old picture has to go, because the new one has
        // another ending and would not overwrite it.
        preset->setPresetImage(dir.path() + "/pic.png");
        QVERIFY(!QFileInfo::exists(dir.path() + "/1/image.jpg"));
        QVERIFY(preset->getImage().endsWith("/1/image.png"));
        preset->clearPresetImage();
        QCOMPARE(preset->getImage(), QString());

        // A picture's URL is decoded once: names a URL must encode are found.
        for (const QString& name : { QStringLiteral("pic #1.png"), QStringLiteral("100% red.png"),
                                     QStringLiteral("dup%20name.png"), QString::fromUtf8("B\u00fchne.png") }) {
            image.save(dir.path() + "/" + name, "PNG");
            // For "dup%20name.png" the URL contains "dup%2520name.png". Decoded once it gives the
            // real name; decoded twice it would give "dup name.png", which does not exist.
            preset->setPresetImage(QUrl::fromLocalFile(dir.path() + "/" + name).toString());
            QVERIFY2(QFileInfo::exists(dir.path() + "/1/image.png"), qPrintable(name));
            // Removes the picture so that the next round cannot pass on the file left by this one.
            preset->clearPresetImage();
        }
    }

    // Store and paste dispatch by type through the "data" file, on an offline
    // model-12 mixer.
    void copyAndPaste()
    {
        auto device = offlineMixer(TolvanEnums::CORVANE_model(12));
        Channel* source = device->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        Channel* target = device->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 1);
        // Sets the source alone; the target has to receive both values through the preset.
        source->eqModelParameter()->setValue(1, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        source->eqGainParameter(2)->setValue(6.5f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

        QTemporaryDir dir;
        std::unique_ptr<Preset> eq(Preset::presetWithPath(dir.path() + "/1", Preset::PresetTypeEqualizer, "E"));
        eq->copyFromChannel(source);
        // Copying from the channel also sets the era, in the object and, as the next check shows,
        // in the file.
        QCOMPARE(eq->getEra(), Preset::PresetEraVintage);
        QCOMPARE(Preset(dir.path() + "/1", nullptr).getEra(), Preset::PresetEraVintage);
        // The target is a different channel of the same mixer, so the values below can only have
        // come by way of the preset.
        eq->pasteToChannel(target);
        QCOMPARE(target->eqGainParameter(2)->getValue(), QVariant(6.5f));
        QCOMPARE(target->eqModelParameter()->getValue(), QVariant(1));

        // Reverb presets store an empty map and paste nothing.
        std::unique_ptr<Preset> reverb(Preset::presetWithPath(dir.path() + "/2", Preset::PresetTypeReverb, "R"));
        reverb->copyFromChannel(source);
        // The file must exist even though it holds no values, which tells "stored nothing" from
        // "not stored".
        QVERIFY(QFileInfo::exists(dir.path() + "/2/data"));
        QVERIFY(PresetFormat::readData(PresetFormat::readFile(dir.path() + "/2/data", 1000)).isEmpty());
        QJsonObject data;

        // An input channel without picture stores a null picture index.
        std::unique_ptr<Preset> strip(Preset::presetWithPath(dir.path() + "/3", Preset::PresetTypeInputChannel, "S"));
        strip->copyFromChannel(source);
        QVERIFY(PresetFormat::fromBinaryJson(PresetFormat::readFile(dir.path() + "/3/data", 100000), &data));
        // isNull() is false for a key that is missing, so this also proves that the index was
        // written.
        QVERIFY(data.value("channelImageIndex").isNull());
        QCOMPARE(strip->getEra(), Preset::PresetEraNotApplicable);
    }

    void olderPresets_data()
    {
        using Entries = QList<QPair<QString, QString>>;
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<int>("era");
        QTest::addColumn<int>("fxType");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QVariant>("imageIndex");
        // One valid picture serves all rows; the last row damages a copy of it.
        const QString png = PresetTestKit::pngBase64(Qt::blue);
        // In this table the era goes with the "model" entry: 0.0 gives 1 here, 1 gives 0 further
        // down, and rows without a model give 2.
        QTest::newRow("modern eq with picture")
            << Entries { { "presettype", "<integer>0</integer>" }, { "presetname", "<string>Old</string>" },
                         { "model", "<real>0.0</real>" }, { "gain1", "<real>0.1</real>" },
                         { "presetimage_png", "<string>" + png + "</string>" } }
            << 1 << -1 << true << QVariant();
        // "typeid" of the older file becomes the effect type, taken over as it stands.
        QTest::newRow("fx type without range test")
            << Entries { { "presettype", "<integer>9</integer>" }, { "presetname", "<string>Old</string>" },
                         { "typeid", "<integer>30</integer>" } }
            << 2 << 30 << false << QVariant();
        // The channel picture is not kept as the preset's own image, and the index 5 becomes 0.
        QTest::newRow("channel picture resets the index")
            << Entries { { "presettype", "<integer>6</integer>" }, { "presetname", "<string>Old</string>" },
                         { "channelImageIndex", "<integer>5</integer>" },
                         { "channelImage_png", "<string>" + png + "</string>" } }
            << 2 << -1 << false << QVariant(0.0);
        // JSON numbers are doubles, so the integer 5 is expected back as 5.0.
        QTest::newRow("no channel picture keeps the index")
            << Entries { { "presettype", "<integer>6</integer>" }, { "presetname", "<string>Old</string>" },
                         { "channelImageIndex", "<integer>5</integer>" }, { "model", "<integer>1</integer>" } }
            << 0 << -1 << false << QVariant(5.0);
        // Two characters outside the Base64 alphabet are put in after the tenth. The picture is
        // dropped, but the preset is still converted with its name.
        QTest::newRow("picture that is not strict Base64")
            << Entries { { "presettype", "<integer>0</integer>" }, { "presetname", "<string>Old</string>" },
                         { "presetimage_png", "<string>" + png.left(10) + "*!" + png.mid(10) + "</string>" } }
            << 2 << -1 << false << QVariant();
    }
    void olderPresets()
    {
        using Entries = QList<QPair<QString, QString>>;
        // The alias is needed because QFETCH is a macro and would split the type at the comma
        // inside QPair.
        QFETCH(Entries, entries);
        QFETCH(int, era);
        QFETCH(int, fxType);
        QFETCH(bool, picture);
        QFETCH(QVariant, imageIndex);
        QTemporaryDir dir;
        QFile file(dir.path() + "/old.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PresetTestKit::olderPreset(entries));
        file.close();
        // The target folder is made before the conversion is called.
        QDir().mkpath(dir.path() + "/1");
        // Twice: a second conversion replaces the files.
        for (int pass = 0; pass < 2; ++pass)
            QCOMPARE(Preset::convertFromPlist(dir.path() + "/old.xml", dir.path() + "/1"), QStringList { "Old" });
        Preset preset(dir.path() + "/1", nullptr);
        QVERIFY(preset.isValid());
        QCOMPARE(int(preset.getEra()), era);
        QCOMPARE(preset.getFXType(), fxType);
        QCOMPARE(QFileInfo::exists(dir.path() + "/1/image.png"), picture);
        // The binary data is turned back into JSON, so the checks below see the numbers as
        // doubles.
        const QJsonObject data =
            QJsonObject::fromVariantMap(PresetFormat::readData(PresetFormat::readFile(dir.path() + "/1/data", 100000)));
        // The name and the pictures have left the value map; anything still there would count as a
        // channel value.
        QVERIFY(!data.contains("presetname") && !data.contains("presetimage_png") && !data.contains("channelImage_png"));
        // For a key that is missing, toVariant() gives an invalid QVariant, which is what the rows
        // without an index expect.
        QCOMPARE(data.value("channelImageIndex").toVariant(), imageIndex);
        // Applies to the one row with a gain. The real was read as a float, and 0.1f widened to
        // double is about 0.1000000015, which QCOMPARE tells apart from 0.1.
        if (data.contains("gain1"))
            QCOMPARE(data.value("gain1").toDouble(), double(0.1f));
    }

    void olderPresetChecks()
    {
        QTemporaryDir dir;
        // A file that cannot be read gives an empty list of names.
        QCOMPARE(Preset::convertFromPlist(dir.path() + "/missing.xml", dir.path()), QStringList());
        // Nesting beyond the limit keeps the name but none of the values.
        QVariantMap archive { { "presetvaluedictionary",
                                QVariantMap { { "presetname", "Deep" }, { "a", QVariantList { QVariantList { QVariantList {
                                                  QVariantList { QVariantList { QVariantList { QVariantList { QVariantList {
                                                      QVariantList { 1 } } } } } } } } } } } } };
        // convertArchive() works on a map in memory, so the depth limit can be tested without
        // writing a file.
        const PresetFormat::Converted converted = PresetFormat::convertArchive(archive);
        QCOMPARE(converted.name, QStringLiteral("Deep"));
        QVERIFY(PresetFormat::readData(converted.data).isEmpty());
        QVERIFY(PresetFormat::pictureFromBase64(QStringLiteral("not base64!")).isNull());
        // A value that is not a string gives a null image, the same as text that is not Base64.
        QVERIFY(PresetFormat::pictureFromBase64(QVariant(5)).isNull());
    }
};

// Uses QTEST_MAIN where the other two suites use the guiless form, so a GUI application object is
// created when the test is built with Qt GUI or Widgets.
QTEST_MAIN(tst_Preset)
#include "tst_preset.moc"
