/*
 * Checks seven device definitions against expectations written out here: XML version and Wi-Fi
 * flag, instances per channel kind, and several lists of kinds. The data functions pass a
 * definition's name, and each test body turns it into a new object through make(). Expected counts
 * sit in one table by kind and are cut into a map per definition by column number. The last test
 * needs no expected values, as it holds each definition's lists against its own map.
 */
#include <QtTest>

#include <memory>

#include "ArdwickDefinition.h"
#include "BexleyDefinition.h"
#include "CalderDefinition.h"
#include "Orv2Brindle16Definition.h"
#include "Orv2Brindle32Definition.h"
#include "OrvBrindle16Definition.h"
#include "OrvBrindle32Definition.h"

using C = OrvEnums::OrvChannel;
// The alias keeps the comma of the template arguments out of Q_DECLARE_METATYPE, where the
// preprocessor would take it for a second macro argument.
typedef QMap<OrvEnums::OrvChannel, int> InstanceMap;
// Lets both types serve as test data columns and be read back by QFETCH. The macro has to stand
// outside any namespace, so it cannot move into the one below.
Q_DECLARE_METATYPE(ChannelTypeList)
Q_DECLARE_METATYPE(InstanceMap)

namespace {

// The order is that of the columns in kCounts. A new name also needs a branch in make(), a further
// number in every count row, and rows in the data functions that list definitions by hand.
const QStringList kDefinitions = { "Calder", "Ardwick", "Bexley", "OrvBrindle16", "OrvBrindle32",
                                   "Orv2Brindle16", "Orv2Brindle32" };

// Gives the caller a new object to own, or nullptr when the name matches none of the branches
// exactly.
std::unique_ptr<OrvDeviceDefinition> make(const QString& name)
{
    if (name == "Calder") return std::make_unique<CalderDefinition>();
    if (name == "Ardwick") return std::make_unique<ArdwickDefinition>();
    if (name == "Bexley") return std::make_unique<BexleyDefinition>();
    if (name == "OrvBrindle16") return std::make_unique<OrvBrindle16Definition>();
    if (name == "OrvBrindle32") return std::make_unique<OrvBrindle32Definition>();
    if (name == "Orv2Brindle16") return std::make_unique<Orv2Brindle16Definition>();
    if (name == "Orv2Brindle32") return std::make_unique<Orv2Brindle32Definition>();
    return nullptr;
}

// Instance counts per kind, one column per definition in the order of
// kDefinitions; 0 means the kind is absent from the definition's map.
struct CountRow {
    C kind;
    // Must be as long as kDefinitions. A row with too few numbers still compiles; the rest become
    // 0 and read as absent kinds.
    int counts[7];
};
// Read downwards for one definition: column 1, Ardwick, has 16 inputs, no matrix and 2 record
// buses. Columns 3 and 5 hold the same numbers, as do columns 4 and 6.
const CountRow kCounts[] = {
    { OrvEnums::ORVCHANNEL_INPUT,         { 32, 16, 8, 16, 32, 16, 32 } },
    { OrvEnums::ORVCHANNEL_IPADIN,        { 4, 2, 2, 2, 2, 2, 2 } },
    { OrvEnums::ORVCHANNEL_FXSEND,        { 4, 2, 2, 4, 4, 4, 4 } },
    { OrvEnums::ORVCHANNEL_FXRETURN,      { 4, 2, 2, 4, 4, 4, 4 } },
    { OrvEnums::ORVCHANNEL_SUBGROUP,      { 6, 4, 4, 6, 6, 6, 6 } },
    { OrvEnums::ORVCHANNEL_AUX,           { 14, 6, 4, 6, 8, 6, 8 } },
    { OrvEnums::ORVCHANNEL_VCA,           { 6, 4, 4, 6, 6, 6, 6 } },
    { OrvEnums::ORVCHANNEL_MATRIX,        { 6, 0, 0, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_SOLO,          { 1, 1, 1, 1, 1, 1, 1 } },
    { OrvEnums::ORVCHANNEL_TALKBACK,      { 1, 1, 1, 1, 1, 1, 1 } },
    { OrvEnums::ORVCHANNEL_MONITOR,       { 1, 1, 1, 1, 1, 1, 1 } },
    { OrvEnums::ORVCHANNEL_SLOT,          { 4, 0, 0, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_ORVCS_ROUTING, { 1, 0, 0, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_TRANSPORT,     { 1, 0, 0, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_MAINOUT,       { 1, 1, 1, 1, 1, 1, 1 } },
    { OrvEnums::ORVCHANNEL_ROUTING,       { 1, 1, 1, 1, 1, 1, 1 } },
    { OrvEnums::ORVCHANNEL_FX,            { 4, 2, 2, 4, 4, 4, 4 } },
    { OrvEnums::ORVCHANNEL_FLEX,          { 8, 0, 0, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_MUTEGROUP,     { 6, 4, 4, 6, 6, 6, 6 } },
    { OrvEnums::ORVCHANNEL_VIEWGROUP,     { 6, 4, 4, 6, 6, 6, 6 } },
    { OrvEnums::ORVCHANNEL_RECORDBUS,     { 0, 2, 2, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_XLR,           { 14, 0, 0, 8, 10, 8, 10 } },
    { OrvEnums::ORVCHANNEL_HEADPHONE,     { 2, 0, 0, 2, 2, 2, 2 } },
    { OrvEnums::ORVCHANNEL_AES,           { 2, 0, 0, 0, 0, 0, 0 } },
    { OrvEnums::ORVCHANNEL_IPAD_USB,      { 32, 0, 0, 16, 32, 16, 32 } },
    { OrvEnums::ORVCHANNEL_DANTE,         { 32, 0, 0, 0, 0, 0, 0 } },
};

// Leaves out zero counts, so that a kind missing from the result means the definition must not
// have it at all. Column 0 yields 25 of the 26 kinds, since only RECORDBUS is 0 there. The column
// is not range-checked and must be 0 to 6.
InstanceMap expectedMap(int column)
{
    InstanceMap map;
    for (const CountRow& row : kCounts)
        if (row.counts[column] > 0)
            map.insert(row.kind, row.counts[column]);
    return map;
}

// Expected channelTypes() of Calder, compared in sequence, so the order of entries counts as much
// as their presence. The 25 entries match the non-zero rows of column 0 in kCounts.
const ChannelTypeList kCalderKinds = {
    OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXSEND,
    OrvEnums::ORVCHANNEL_FXRETURN, OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_AUX,
    OrvEnums::ORVCHANNEL_VCA, OrvEnums::ORVCHANNEL_MATRIX, OrvEnums::ORVCHANNEL_SOLO,
    OrvEnums::ORVCHANNEL_TALKBACK, OrvEnums::ORVCHANNEL_MONITOR, OrvEnums::ORVCHANNEL_SLOT,
    OrvEnums::ORVCHANNEL_ORVCS_ROUTING, OrvEnums::ORVCHANNEL_TRANSPORT, OrvEnums::ORVCHANNEL_MAINOUT,
    OrvEnums::ORVCHANNEL_ROUTING, OrvEnums::ORVCHANNEL_FX, OrvEnums::ORVCHANNEL_FLEX,
    OrvEnums::ORVCHANNEL_MUTEGROUP, OrvEnums::ORVCHANNEL_VIEWGROUP, OrvEnums::ORVCHANNEL_XLR,
    OrvEnums::ORVCHANNEL_HEADPHONE, OrvEnums::ORVCHANNEL_AES, OrvEnums::ORVCHANNEL_IPAD_USB,
    OrvEnums::ORVCHANNEL_DANTE };
// Shared by Ardwick and Bexley, with 16 kinds. MAINOUT comes before AUX here but after MONITOR in
// kBrindleKinds, so the lists cannot be sorted or brought into one common order.
const ChannelTypeList kFirstGenKinds = {
    OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXSEND,
    OrvEnums::ORVCHANNEL_FXRETURN, OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT,
    OrvEnums::ORVCHANNEL_AUX, OrvEnums::ORVCHANNEL_VCA, OrvEnums::ORVCHANNEL_SOLO,
    OrvEnums::ORVCHANNEL_TALKBACK, OrvEnums::ORVCHANNEL_MONITOR, OrvEnums::ORVCHANNEL_ROUTING,
    OrvEnums::ORVCHANNEL_FX, OrvEnums::ORVCHANNEL_MUTEGROUP, OrvEnums::ORVCHANNEL_VIEWGROUP,
    OrvEnums::ORVCHANNEL_RECORDBUS };
// Shared by all four Brindle definitions: the 16 and 32 variants differ in how many instances a
// kind has, not in which of these 18 kinds exist.
const ChannelTypeList kBrindleKinds = {
    OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXSEND,
    OrvEnums::ORVCHANNEL_FXRETURN, OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_AUX,
    OrvEnums::ORVCHANNEL_VCA, OrvEnums::ORVCHANNEL_SOLO, OrvEnums::ORVCHANNEL_TALKBACK,
    OrvEnums::ORVCHANNEL_MONITOR, OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_ROUTING,
    OrvEnums::ORVCHANNEL_FX, OrvEnums::ORVCHANNEL_MUTEGROUP, OrvEnums::ORVCHANNEL_VIEWGROUP,
    OrvEnums::ORVCHANNEL_XLR, OrvEnums::ORVCHANNEL_HEADPHONE, OrvEnums::ORVCHANNEL_IPAD_USB };

// Expected of all seven definitions alike. SUBGROUP and VCA appear both here and in kMasters, so
// the two lists are not disjoint.
const ChannelTypeList kInputs = { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN,
                                  OrvEnums::ORVCHANNEL_FXRETURN, OrvEnums::ORVCHANNEL_SUBGROUP,
                                  OrvEnums::ORVCHANNEL_VCA };
// Used as it stands for every definition except Calder, which has MATRIX added at the end.
const ChannelTypeList kMasters = { OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX,
                                   OrvEnums::ORVCHANNEL_FXSEND, OrvEnums::ORVCHANNEL_SUBGROUP,
                                   OrvEnums::ORVCHANNEL_VCA };
// The two 32-channel Brindle definitions expect FX in addition; kindLists_data() appends it.
const ChannelTypeList kMuteInputs = { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN,
                                      OrvEnums::ORVCHANNEL_FXRETURN };
const ChannelTypeList kMuteOutputs = { OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT,
                                       OrvEnums::ORVCHANNEL_AUX, OrvEnums::ORVCHANNEL_FXSEND };

} // namespace

class TestDefinitions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test slot with the slot of the same name plus _data and runs that one first
    // to fill the table, so both must be renamed together.
    void versionsAndWifi_data();
    void versionsAndWifi();
    void instanceCounts_data();
    void instanceCounts();
    void kindLists_data();
    void kindLists();
    void channelTypesMatchTheMap_data();
    void channelTypesMatchTheMap();
};

void TestDefinitions::versionsAndWifi_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("wifi");

    // The text given to newRow() only labels the case in the output. The first streamed string is
    // what make() looks up, so that one has to match a branch there exactly.
    QTest::newRow("Calder") << "Calder" << 4 << 0 << false;
    QTest::newRow("Ardwick") << "Ardwick" << 10 << 0 << false;
    QTest::newRow("Bexley") << "Bexley" << 10 << 0 << false;
    // Wi-Fi is the only expectation in these tables that sets OrvBrindle16 apart from
    // Orv2Brindle16, and OrvBrindle32 from Orv2Brindle32; their versions, counts and kind lists
    // are the same.
    QTest::newRow("Elstow has Wi-Fi") << "OrvBrindle16" << 1 << 0 << true;
    QTest::newRow("Fenwick has Wi-Fi") << "OrvBrindle32" << 1 << 0 << true;
    QTest::newRow("Garrow has none") << "Orv2Brindle16" << 1 << 0 << false;
    QTest::newRow("Hollins has none") << "Orv2Brindle32" << 1 << 0 << false;
}

void TestDefinitions::versionsAndWifi()
{
    QFETCH(QString, definition);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, wifi);

    const std::unique_ptr<OrvDeviceDefinition> d = make(definition);
    // Ends the row on an unknown name, before the null pointer would be dereferenced.
    QVERIFY(d);
    QCOMPARE(d->majorXmlVersion(), major);
    QCOMPARE(d->minorXmlVersion(), minor);
    QCOMPARE(d->hasWifi(), wifi);
}

void TestDefinitions::instanceCounts_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<InstanceMap>("expected");
    // One number picks both the name and the count column: column 4 pairs OrvBrindle32 with 32
    // inputs and 8 auxes.
    for (int column = 0; column < kDefinitions.size(); ++column)
        QTest::newRow(qPrintable(kDefinitions.at(column))) << kDefinitions.at(column) << expectedMap(column);
}

void TestDefinitions::instanceCounts()
{
    QFETCH(QString, definition);
    QFETCH(InstanceMap, expected);

    // The definition is a temporary that dies at the end of this statement, so the map is kept by
    // value.
    const InstanceMap actual = make(definition)->channelInstanceMap();
    // A missing kind reads as -1, which cannot equal an expected count because those are all above
    // 0. The failure text then shows -1, which tells a missing kind from a wrong number.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(actual.value(it.key(), -1) == it.value(),
                 qPrintable(QString("kind %1: %2 instances, expected %3")
                                .arg(it.key()).arg(actual.value(it.key(), -1)).arg(it.value())));
    // Absent kinds must not appear at all, not even with a count of 0.
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        QVERIFY2(expected.contains(it.key()), qPrintable(QString("unexpected kind %1").arg(it.key())));
}

void TestDefinitions::kindLists_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("list");
    QTest::addColumn<ChannelTypeList>("expected");

    // Stays empty: the expected matrix inputs of the six definitions whose MATRIX count is 0.
    const ChannelTypeList none;
    // The extra kind goes at the end, and the comparison depends on that position.
    const ChannelTypeList calderMasters = kMasters + ChannelTypeList{ OrvEnums::ORVCHANNEL_MATRIX };
    const ChannelTypeList calderMuteOutputs = kMuteOutputs + ChannelTypeList{ OrvEnums::ORVCHANNEL_MATRIX };
    const ChannelTypeList calderMatrixInputs = { OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT,
                                                 OrvEnums::ORVCHANNEL_AUX };
    const ChannelTypeList muteInputsWithFx = kMuteInputs + ChannelTypeList{ OrvEnums::ORVCHANNEL_FX };

    struct Expect {
        // Kept as a C string because addRow() formats it with %s.
        const char* definition;
        // The rows below fill these five by position. They share one type, so two swapped lists
        // would compile and show up only as failing tests. Inputs have no field, as kInputs holds
        // for every row.
        ChannelTypeList kinds, masters, matrixInputs, muteInputs, muteOutputs;
    };
    const Expect rows[] = {
        { "Calder", kCalderKinds, calderMasters, calderMatrixInputs, kMuteInputs, calderMuteOutputs },
        { "Ardwick", kFirstGenKinds, kMasters, none, kMuteInputs, kMuteOutputs },
        { "Bexley", kFirstGenKinds, kMasters, none, kMuteInputs, kMuteOutputs },
        { "OrvBrindle16", kBrindleKinds, kMasters, none, kMuteInputs, kMuteOutputs },
        { "OrvBrindle32", kBrindleKinds, kMasters, none, muteInputsWithFx, kMuteOutputs },
        { "Orv2Brindle16", kBrindleKinds, kMasters, none, kMuteInputs, kMuteOutputs },
        { "Orv2Brindle32", kBrindleKinds, kMasters, none, muteInputsWithFx, kMuteOutputs },
    };
    // Each definition gives six test rows, 42 in all.
    for (const Expect& r : rows) {
        const QString d = r.definition;
        // The second string selects the accessor in kindLists() and must be spelled as in the
        // chain there.
        QTest::addRow("%s channelTypes", r.definition) << d << "channelTypes" << r.kinds;
        QTest::addRow("%s inputs", r.definition) << d << "inputChannelTypes" << kInputs;
        QTest::addRow("%s masters", r.definition) << d << "masterChannelTypes" << r.masters;
        QTest::addRow("%s matrix inputs", r.definition) << d << "matrixInputChannelTypes" << r.matrixInputs;
        QTest::addRow("%s mute inputs", r.definition) << d << "muteGroupAssignableInputTypes" << r.muteInputs;
        QTest::addRow("%s mute outputs", r.definition) << d << "muteGroupAssignableOutputTypes" << r.muteOutputs;
    }
}

void TestDefinitions::kindLists()
{
    QFETCH(QString, definition);
    QFETCH(QString, list);
    QFETCH(ChannelTypeList, expected);

    const std::unique_ptr<OrvDeviceDefinition> d = make(definition);
    ChannelTypeList actual;
    // Ends in a failure for an unknown name. Otherwise a misspelt one would leave the list empty,
    // and that would pass wherever an empty list is expected, as for Ardwick's matrix inputs.
    if (list == "channelTypes") actual = d->channelTypes();
    else if (list == "inputChannelTypes") actual = d->inputChannelTypes();
    else if (list == "masterChannelTypes") actual = d->masterChannelTypes();
    else if (list == "matrixInputChannelTypes") actual = d->matrixInputChannelTypes();
    else if (list == "muteGroupAssignableInputTypes") actual = d->muteGroupAssignableInputTypes();
    else if (list == "muteGroupAssignableOutputTypes") actual = d->muteGroupAssignableOutputTypes();
    else QFAIL("unknown list");
    QCOMPARE(actual, expected);
}

void TestDefinitions::channelTypesMatchTheMap_data()
{
    QTest::addColumn<QString>("definition");
    for (const QString& d : kDefinitions)
        QTest::newRow(qPrintable(d)) << d;
}

// Every kind of every list must be one the definition has instances of, and
// channelTypes must name each kind of the map exactly once.
void TestDefinitions::channelTypesMatchTheMap()
{
    QFETCH(QString, definition);

    const std::unique_ptr<OrvDeviceDefinition> d = make(definition);
    const InstanceMap map = d->channelInstanceMap();
    const ChannelTypeList kinds = d->channelTypes();
    QCOMPARE(kinds.size(), map.size());
    // Equal sizes alone would let through a list that names INPUT twice and leaves out AUX. With
    // duplicates ruled out here and each kind looked up below, the list has to cover exactly the
    // keys of the map.
    QCOMPARE(QSet<C>(kinds.cbegin(), kinds.cend()).size(), kinds.size());
    // value() gives 0 for a missing key, so this catches an absent kind as well as one stored with
    // no instances.
    for (C kind : kinds)
        QVERIFY(map.value(kind) > 0);

    // channelTypes() is not among these because the checks above have covered it.
    const QList<ChannelTypeList> lists = { d->inputChannelTypes(), d->masterChannelTypes(),
                                           d->matrixInputChannelTypes(), d->muteGroupAssignableInputTypes(),
                                           d->muteGroupAssignableOutputTypes() };
    // Finding the key is enough here, since the steps above showed every kind in the map to have a
    // count above 0. An empty list passes without a check.
    for (const ChannelTypeList& list : lists)
        for (C kind : list)
            QVERIFY2(map.contains(kind), qPrintable(QString("kind %1 listed but absent").arg(kind)));
}

// Runs without creating an application object, so the definitions must be usable without one.
QTEST_APPLESS_MAIN(TestDefinitions)
#include "tst_definitions.moc"
