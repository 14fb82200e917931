/*
 * Pins down the functions that carry stored parameter data from older models and versions over to
 * the current layout. The first half is table driven: a _data slot lists model and version pairs,
 * and the slot of the same name casts the plain ints to the enum types and compares one result.
 * The second half builds a real device and calls the archive helpers on it, watching both what
 * they return and what they log. Missing mappings are expected results here, so many checks are
 * for 0, -1, 0xFFFFFFFF or an untouched buffer.
 */
#include <QtTest>

#include <cstring>

#include "MessageCapture.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "ParameterUpgrade.h"

// The stored-data upgrade functions: row counts per model and version, the
// walks (which answer "no mapping", as no tables are carried), the one value
// conversion, and the state-archive helpers.
namespace {

// Copies the float's bytes into an integer, since reading a float through an integer pointer would
// break the aliasing rules. In IEEE single precision 10.0f becomes 0x41200000.
quint32 bitsOf(float value)
{
    quint32 word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

using Model = TolvanEnums::CORVANE_model;

} // namespace

class tst_ParameterUpgrade : public QObject
{
    Q_OBJECT

private slots:
    // An expected 0 means that the pair has no rows, which is not tied to high versions alone: for
    // model 1 snapshots, versions 0 and 10 both give 2485, while 2 and 11 give 0. The kind text
    // selects the function under test and must match a string in lastRowCounts() exactly.
    void lastRowCounts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("last");
        QTest::newRow("snapshot, model 1, version 10") << "snapshot" << 1 << 10 << 2485;
        QTest::newRow("snapshot, model 1, version 0") << "snapshot" << 1 << 0 << 2485;
        QTest::newRow("snapshot, model 2, version 3") << "snapshot" << 2 << 3 << 1372;
        QTest::newRow("snapshot, model 1, version 2") << "snapshot" << 1 << 2 << 0;
        QTest::newRow("snapshot, model 1, version 11") << "snapshot" << 1 << 11 << 0;
        QTest::newRow("snapshot, model 8, version 4") << "snapshot" << 8 << 4 << 0;
        QTest::newRow("snapshot, model 11, version 7") << "snapshot" << 11 << 7 << 3231;
        QTest::newRow("snapshot, model 12") << "snapshot" << 12 << 1 << 5257;
        QTest::newRow("snapshot, model 5, version 1") << "snapshot" << 5 << 1 << 7570;
        QTest::newRow("snapshot, model 5, version 5") << "snapshot" << 5 << 5 << 0;
        QTest::newRow("show, model 1, version 7") << "show" << 1 << 7 << 35;
        QTest::newRow("show, model 5, version 0") << "show" << 5 << 0 << 78;
        QTest::newRow("show, model 5, version 1") << "show" << 5 << 1 << 72;
        QTest::newRow("show, model 9") << "show" << 9 << 1 << 46;
        QTest::newRow("show, model 10") << "show" << 10 << 1 << 64;
        QTest::newRow("show, model 7") << "show" << 7 << 1 << 0;
        QTest::newRow("global, model 1, version 10") << "global" << 1 << 10 << 83;
        QTest::newRow("global, model 5, version 4") << "global" << 5 << 4 << 678;
        QTest::newRow("global, model 11") << "global" << 11 << 1 << 87;
        QTest::newRow("global, model 12") << "global" << 12 << 1 << 107;
        QTest::newRow("info, model 1, version 6") << "info" << 1 << 6 << 173;
        QTest::newRow("info, model 12") << "info" << 12 << 1 << 174;
        QTest::newRow("snapshot labels, model 1, version 3") << "labels" << 1 << 3 << 26;
        QTest::newRow("snapshot labels, model 5, version 4") << "labels" << 5 << 4 << 89;
        QTest::newRow("snapshot labels, model 11") << "labels" << 11 << 1 << 57;
        QTest::newRow("snapshot labels, model 12") << "labels" << 12 << 1 << 75;
        QTest::newRow("global labels, model 5, version 0") << "globallabels" << 5 << 0 << 11;
        QTest::newRow("global labels, model 5, version 1") << "globallabels" << 5 << 1 << 3;
        QTest::newRow("global labels, model 1") << "globallabels" << 1 << 10 << 0;
    }
    void lastRowCounts()
    {
        QFETCH(QString, kind);
        QFETCH(int, model);
        QFETCH(int, version);
        QFETCH(int, last);
        const Model m = Model(model);
        const TOLVAN_xml_version v = TOLVAN_xml_version(version);
        // No row expects -1, so a kind that matches none of the branches fails the comparison
        // instead of passing as a count of 0.
        int result = -1;
        if (kind == QLatin1String("snapshot"))
            result = snapshotParametersForModel(m, v);
        else if (kind == QLatin1String("show"))
            result = showParametersForModel(m, v);
        else if (kind == QLatin1String("global"))
            result = globalParametersForModel(m, v);
        else if (kind == QLatin1String("info"))
            result = infoParametersForModel(m, v);
        else if (kind == QLatin1String("labels"))
            result = snapshotLabelParametersForModel(m, v);
        else if (kind == QLatin1String("globallabels"))
            result = globalLabelParametersForModel(m, v);
        QCOMPARE(result, last);
    }

    // The current version is listed beside older ones because the walks must come back empty for
    // both; an empty answer does not by itself mean that the data is outdated.
    void walksFindNoMapping_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("version");
        QTest::newRow("current version") << 1 << 10;
        QTest::newRow("second generation") << 9 << 1;
        QTest::newRow("older Ardwick version without tables") << 1 << 9;
        QTest::newRow("older Calder version without tables") << 5 << 1;
    }
    void walksFindNoMapping()
    {
        QFETCH(int, model);
        QFETCH(int, version);
        // The two walks report a miss differently: this one gives a result that tests as false,
        // the label walk below gives -1. Callers cannot share one check for both.
        for (unsigned char kind : { 2, 3, 4, 5 })
            QVERIFY(!initializerFromPID(0, kind, Model(model), TOLVAN_xml_version(version)));
        QCOMPARE(labelInitializerFromPID(0, 5, Model(model), TOLVAN_xml_version(version)), -1);
        QCOMPARE(labelInitializerFromPID(0, 2, Model(model), TOLVAN_xml_version(version)), -1);
    }

    // Availability needs the exact version, not a minimum. Model 12 accepts 1 but refuses both 0
    // and 2, and model 1 accepts 10 but refuses 9.
    void upgradeAvailability_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("available");
        QTest::newRow("model 12, its version") << 12 << 1 << true;
        QTest::newRow("model 12, version 0") << 12 << 0 << false;
        QTest::newRow("model 12, version 2") << 12 << 2 << false;
        QTest::newRow("model 1, its version") << 1 << 10 << true;
        QTest::newRow("model 1, an older version") << 1 << 9 << false;
        QTest::newRow("unknown model") << 7 << 0 << false;
    }
    void upgradeAvailability()
    {
        QFETCH(int, model);
        QFETCH(int, version);
        QFETCH(bool, available);
        QCOMPARE(isUpgradeAvailable(Model(model), TOLVAN_xml_version(version)), available);
    }

    void refusalMessageNamesBothVersions()
    {
        // The version word holds the major number in its upper 16 bits and the minor in the lower
        // 16, so 0x30002 must be printed as 3.2. The text must also contain 1.0, so that both
        // versions can be read from the one message.
        const QString text = upgradeRefusalMessage(TolvanEnums::CORVANE_MODEL_HOLLINS, 0x30002u);
        QVERIFY2(text.contains(QStringLiteral("format version 3.2")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("format version 1.0")), qPrintable(text));
    }

    // The converting rows lie 81 apart: 1567 is 1486 + 81 and 1972 is 1486 + 6 * 81. One more step
    // gives 2053, which must stay unchanged, as must 1485 and 1487 on either side of the first
    // row. The last three cases keep row 1486 and change one other input each, so model, target
    // and version are all shown to matter.
    void updateValueConvertsOnlyTheDelayRows_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("converted");
        QTest::newRow("row 1486") << 1 << 5 << 5 << 1486 << true;
        QTest::newRow("row 1972") << 1 << 5 << 5 << 1972 << true;
        QTest::newRow("row 1567") << 1 << 5 << 5 << 1567 << true;
        QTest::newRow("row 1485") << 1 << 5 << 5 << 1485 << false;
        QTest::newRow("row 1487") << 1 << 5 << 5 << 1487 << false;
        QTest::newRow("row 2053") << 1 << 5 << 5 << 2053 << false;
        QTest::newRow("model 2") << 2 << 5 << 5 << 1486 << false;
        QTest::newRow("show target") << 1 << 3 << 5 << 1486 << false;
        QTest::newRow("version 6") << 1 << 5 << 6 << 1486 << false;
    }
    void updateValueConvertsOnlyTheDelayRows()
    {
        QFETCH(int, model);
        QFETCH(int, target);
        QFETCH(int, version);
        QFETCH(int, row);
        QFETCH(bool, converted);
        // Values travel as raw 32-bit words, so the input is the bit pattern of 10.0f and not the
        // integer 10.
        const quint32 ten = bitsOf(10.0f);
        const quint32 result = updateValue(ten, row, Orv_target(target), Model(model), TOLVAN_xml_version(version));
        // Comparing words makes this exact, where QCOMPARE on floats would allow a small relative
        // error. The factor must be applied in single precision to reach the same last bit.
        QCOMPARE(result, converted ? bitsOf(10.0f * 0.34300002f) : ten);
        if (converted)
            QCOMPARE(result, bitsOf(3.4300003f));
    }

    void stateArchiveHelpers()
    {
        // The caller owns the device that the factory returns, so the smart pointer deletes it
        // when the test ends.
        std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->defaultDevice());
        Parameter* fader = mixer->parameterModel()->snapshotParameterFromID(10);
        QCOMPARE(voidValueFromPid(mixer.get(), 10, ORV_TARGET_SNAPSHOT), fader->getBytes(true));
        // 0xFFFFFFFF is the answer for a value that cannot be read: here for the meter target,
        // then for an ID beyond the parameters, then for a null device.
        QCOMPARE(voidValueFromPid(mixer.get(), 0, ORV_TARGET_METER), 0xFFFFFFFFu);
        QCOMPARE(voidValueFromPid(mixer.get(), 1000000, ORV_TARGET_SNAPSHOT), 0xFFFFFFFFu);
        QCOMPARE(voidValueFromPid(nullptr, 0, ORV_TARGET_SNAPSHOT), 0xFFFFFFFFu);

        current_state_initializer archived[4] = { { 1, 7 }, { 1, 8 }, { 0, 9 }, { 1, 10 } };
        // Must exist before the calls below, because the test relies on seeing whether they log.
        MessageCapture capture;
        QCOMPARE(updateSnapshotPID(mixer.get(), 1, archived, 4, TolvanEnums::CORVANE_MODEL_ARDWICK, 9), 0xFFFFFFFFu);
        QCOMPARE(updateGlobalPID(mixer.get(), 1, archived, 4, TolvanEnums::CORVANE_MODEL_HOLLINS, 1), 0xFFFFFFFFu);
        // Failed value lookups are silent, while the label calls further down do log. This check
        // therefore has to stay ahead of them.
        QVERIFY(capture.messages().isEmpty());

        unsigned char slot[64];
        // The 0xAA fill is a marker: if the first byte still holds it after the call, the helper
        // has not started writing a label there. The default is reported in the log only, and the
        // buffer is left to the caller.
        std::memset(slot, 0xAA, sizeof slot);
        const QList<QString> labels = { QStringLiteral("Kick") };
        updateSnapshotLID(0, &labels, TolvanEnums::CORVANE_MODEL_ARDWICK, 9, slot);
        QCOMPARE(slot[0], 0xAA);
        QVERIFY(capture.contains(QStringLiteral("\tSNAPSHOT LABEL 0 = default")));
        unsigned char globalSlot[256];
        std::memset(globalSlot, 0xAA, sizeof globalSlot);
        updateGlobalLID(3, &labels, TolvanEnums::CORVANE_MODEL_CALDER, 1, globalSlot);
        QCOMPARE(globalSlot[0], 0xAA);
        QVERIFY(capture.contains(QStringLiteral("\tGLOBAL LABEL 3 = default")));
    }
};

// Creates a main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_ParameterUpgrade)
#include "tst_parameterupgrade.moc"
