#include <QtTest>

#include <memory>
#include <set>

#include "DeviceNames.h"
#include "MixerModelTable.h"
#include "OrvDevice.h"
#include "OrvDeviceDefinition.h"

// The one table of per-model facts: its size and anchor rows, that every
// model the program builds has a row that agrees with its definition, and
// that the facts the views read on the mixer object are those each model
// had before they moved into the table.
class TestMixerModelTable : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreTheBuiltModelsInOrder()
    {
        QCOMPARE(mixerModels().size(), 9);
        QList<int> models;
        for (const MixerModelRecord& row : mixerModels())
            models << int(row.model);
        QCOMPARE(models, (QList<int> { 1, 2, 3, 5, 8, 9, 10, 11, 12 }));
        for (const MixerModelRecord& row : mixerModels()) {
            QCOMPARE(findMixerModel(row.model), &row);
            QVERIFY2(row.name && row.definition && row.manifestName && row.firmwareFolder, row.name);
        }
    }

    // Every mixer model the program names, builds or accepts has its row;
    // no other number has one. The enum's values end below 128, so that is
    // the range a model number of this type can hold.
    void everySupportedModelHasARow()
    {
        for (int model = 0; model < 0x80; ++model) {
            const auto m = TolvanEnums::CORVANE_model(model);
            const bool supported = OrvDevice::isSupportedDevice(TolvanEnums::TOLVAN_BRAND_CORVANE, m);
            QCOMPARE(findMixerModel(model) != nullptr, supported);
            if (supported)
                QCOMPARE(Corvane_name2model(stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(model))), m);
        }
    }

    void anchorRows()
    {
        const MixerModelRecord& hollins = mixerModel(12);
        QCOMPARE(hollins.model, TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(QLatin1String(hollins.name), QLatin1String("Hollins"));
        QCOMPARE(QLatin1String(hollins.manifestName), QLatin1String("hollins"));
        QCOMPARE(hollins.generation, 2);
        QCOMPARE(hollins.layout, MixerLayout::OrvT32);
        QCOMPARE(hollins.majorXmlVersion, 1);
        QCOMPARE(hollins.showParameters, 65);
        QCOMPARE(hollins.meters, 342);
        QCOMPARE(hollins.recorder, MixerRecorder::Usb);
        QVERIFY(hollins.offered);
        QVERIFY(!hollins.wiredCapable);
        QCOMPARE(hollins.defaultShowSlot, 4);
        QCOMPARE(hollins.firmware.total, 6);
        QCOMPARE(hollins.firmware.interface, 0);
        QCOMPARE(hollins.componentNameCount, 7);
        QCOMPARE(hollins.archiveNetworkBytes, 16);
        QCOMPARE(hollins.view.overviewColumns, 20);

        const MixerModelRecord& bexley = mixerModel(2);
        QCOMPARE(QLatin1String(bexley.name), QLatin1String("Bexley"));
        QCOMPARE(QLatin1String(bexley.manifestName), QLatin1String("ardwick"));
        QCOMPARE(bexley.generation, 1);
        QCOMPARE(bexley.layout, MixerLayout::Ardwick);
        QCOMPARE(bexley.majorXmlVersion, 10);
        QCOMPARE(bexley.showParameters, 39);
        QCOMPARE(bexley.recorder, MixerRecorder::None);
        QVERIFY(!bexley.offered);
        QVERIFY(bexley.discoverable && bexley.wiredCapable);
        QVERIFY(bexley.hasIpadInterface);
        QCOMPARE(bexley.defaultShowSlot, 1);
        QCOMPARE(bexley.firmware.interface, 6);
        QCOMPARE(bexley.view.overviewColumns, 8);
    }

    // A number without a row answers neutrally: nothing offered, no
    // features, counts 0 and component ids -1.
    void modelsWithoutARowAreNeutral_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("generic") << 0;
        QTest::newRow("model 4") << 4;
        QTest::newRow("model 7") << 7;
        QTest::newRow("a speaker") << 32;
        QTest::newRow("this application") << 64;
    }
    void modelsWithoutARowAreNeutral()
    {
        QFETCH(int, model);
        QVERIFY(!findMixerModel(model));
        const MixerModelRecord& row = mixerModel(model);
        QVERIFY(!row.name && !row.definition && !row.manifestName && !row.componentNames);
        QVERIFY(!row.offered && !row.discoverable && !row.hasAbSource && !row.hasDante && !row.hasWifi);
        QCOMPARE(row.showParameters, 0);
        QCOMPARE(row.firmware.total, -1);
        QCOMPARE(row.firmware.danteApp, -1);
        QCOMPARE(row.defaultShowSlot, -1);
        QVERIFY(!row.isDanteComponent(-1));
    }

    // What a row repeats of its definition agrees with it; the updater
    // (model 3) builds as model 1 but has no data format of its own.
    void rowsAgreeWithTheirDefinitions()
    {
        for (const MixerModelRecord& row : mixerModels()) {
            const std::unique_ptr<OrvDeviceDefinition> definition = row.definition();
            QVERIFY2(definition, row.name);
            QCOMPARE(row.hasWifi, definition->hasWifi());
            if (row.model == TolvanEnums::CORVANE_MODEL_ARDWICK_BEXLEY) {
                QCOMPARE(row.majorXmlVersion, 0);
                continue;
            }
            QCOMPARE(row.majorXmlVersion, definition->majorXmlVersion());
            QCOMPARE(row.minorXmlVersion, definition->minorXmlVersion());
        }
    }

    // Models sharing a manifest share its firmware ids and component names.
    void modelsOfOneManifestShareTheirFirmware()
    {
        const MixerModelRows rows = mixerModels();
        for (int i = 0; i < rows.size(); ++i) {
            for (int j = i + 1; j < rows.size(); ++j) {
                const MixerModelRecord& a = rows[i];
                const MixerModelRecord& b = rows[j];
                if (qstrcmp(a.manifestName, b.manifestName) != 0 || !a.componentNames || !b.componentNames)
                    continue;
                QCOMPARE(QLatin1String(a.firmwareFolder), QLatin1String(b.firmwareFolder));
                QCOMPARE(a.componentNames, b.componentNames);
                QCOMPARE(a.firmware.total, b.firmware.total);
            }
        }
    }

    // The facts the views read, as the mixer object publishes them, for each
    // model: the values the views computed from model numbers before.
    void viewFacts_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("generation");
        QTest::addColumn<int>("overviewColumns");
        QTest::addColumn<bool>("muteGroupsInRowTwo");
        QTest::addColumn<bool>("overviewLeadingSpacer");
        QTest::addColumn<int>("phoneMixSelectorColumns");
        QTest::addColumn<bool>("hasMultitrackPlayer");
        QTest::addColumn<bool>("recordsToDrive");
        QTest::addColumn<bool>("alwaysWired");
        QTest::addColumn<bool>("hasRecorderInterfaces");
        //                               gen cols  row2   spacer phone player drive  wired  recorder
        QTest::newRow("0") << 0 << 0 << 20 << false << false << 4 << false << false << false << false;
        QTest::newRow("1") << 1 << 1 << 10 << true << false << 4 << false << false << false << false;
        QTest::newRow("2") << 2 << 1 << 8 << false << false << 4 << false << false << false << false;
        QTest::newRow("3") << 3 << 1 << 20 << false << false << 4 << false << false << false << false;
        QTest::newRow("4") << 4 << 0 << 20 << false << false << 4 << false << false << false << false;
        QTest::newRow("5") << 5 << 1 << 20 << true << false << 6 << true << true << false << true;
        QTest::newRow("8") << 8 << 1 << 20 << false << false << 4 << false << false << true << true;
        QTest::newRow("9") << 9 << 2 << 12 << false << false << 4 << false << false << false << false;
        QTest::newRow("10") << 10 << 2 << 20 << true << true << 4 << false << false << false << false;
        QTest::newRow("11") << 11 << 2 << 12 << false << false << 4 << false << false << false << false;
        QTest::newRow("12") << 12 << 2 << 20 << false << false << 4 << false << false << false << false;
    }
    void viewFacts()
    {
        QFETCH(int, model);
        OrvDevice device;
        device.setModel(TolvanEnums::CORVANE_model(model));
        for (const char* name : { "generation", "overviewColumns", "muteGroupsInRowTwo", "overviewLeadingSpacer",
                                  "phoneMixSelectorColumns", "hasMultitrackPlayer", "recordsToDrive",
                                  "alwaysWired", "hasRecorderInterfaces" }) {
            const QVariant value = device.property(name);
            QVERIFY2(value.isValid(), name);
            const QVariant expected(value.userType(), QTest::qData(name, value.userType()));
            QCOMPARE(value, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestMixerModelTable)
#include "tst_mixermodeltable.moc"
