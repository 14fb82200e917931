/*
 * Looks enums up by name through Qt's meta-objects and compares their number of keys and the
 * values of chosen keys with fixed tables. The rows name the owning class and the enum as text;
 * classOf() turns the first into a meta-object and enumOf() finds the second in it, and both table
 * tests go through that pair. The last test checks constants, a size and a packed version
 * directly, and that some types are known to QMetaType.
 */
#include <QtTest>

#include <QMetaEnum>

#include "OrvEnums.h"
#include "OrvTypes.h"
#include "ParameterEnums.h"
#include "TolvanEnums.h"

namespace {

// indexOfEnumerator() returns -1 for an unknown name. The result is then a default QMetaEnum,
// which is invalid, so callers test isValid() before they use it.
QMetaEnum enumOf(const QMetaObject& mo, const char* name)
{
    const int index = mo.indexOfEnumerator(name);
    return index >= 0 ? mo.enumerator(index) : QMetaEnum();
}

// Any owner other than the first two gets ParameterEnums, so a misspelt owner is not reported
// here; it shows up only when enumOf() fails to find the enum there.
const QMetaObject* classOf(const QString& owner)
{
    if (owner == "OrvEnums")
        return &OrvEnums::staticMetaObject;
    if (owner == "TolvanEnums")
        return &TolvanEnums::staticMetaObject;
    return &ParameterEnums::staticMetaObject;
}

} // namespace

// Enumerator values travel in files and on the wire: pinned by key counts
// and anchor rows.
class tst_Enums : public QObject
{
    Q_OBJECT

private slots:
    void keyCounts_data();
    void keyCounts();
    void anchors_data();
    void anchors();
    void plainTypes();
};

// Counts cover every key, markers included. OrvChannel runs from INVALID at -1 to FENCE at 27,
// which is 29 values. For an enum with gaps, such as TOLVAN_routingsrc, the count says nothing
// about the values.
void tst_Enums::keyCounts_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("keys");

    const struct {
        const char* owner;
        const char* name;
        int keys;
    } rows[] = {
        {"OrvEnums", "OrvChannel", 29},          {"OrvEnums", "OrvEffect", 53},
        {"OrvEnums", "OrvQualifier", 9},         {"OrvEnums", "OrvParameter", 149},
        {"OrvEnums", "TOLVAN_routingsrc", 19},   {"OrvEnums", "TOLVAN_palette", 13},
        {"OrvEnums", "TOLVAN_slope", 6},         {"OrvEnums", "TOLVAN_model", 4},
        {"OrvEnums", "TOLVAN_knee", 4},          {"OrvEnums", "TOLVAN_eq", 15},
        {"OrvEnums", "TOLVAN_sendsrc", 5},       {"OrvEnums", "TOLVAN_response", 5},
        {"OrvEnums", "TOLVAN_metertype", 6},     {"OrvEnums", "TOLVAN_peakhold", 5},
        {"OrvEnums", "TOLVAN_cliphold", 5},      {"OrvEnums", "TOLVAN_fx_waveform", 8},
        {"OrvEnums", "TOLVAN_fx_voices", 6},     {"TolvanEnums", "TOLVAN_brand", 4},
        {"ParameterEnums", "SPECIAL_SETTER", 5},
    };
    // Qt Test stores a streamed const char* as a QString, which is why the text columns are
    // declared with that type.
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.owner << r.name << r.keys;
}

void tst_Enums::keyCounts()
{
    QFETCH(QString, owner);
    QFETCH(QString, name);
    QFETCH(int, keys);

    // The temporary Latin-1 bytes live until the end of this full expression, long enough for the
    // lookup.
    const QMetaEnum e = enumOf(*classOf(owner), name.toLatin1().constData());
    QVERIFY2(e.isValid(), qPrintable(name));
    QCOMPARE(e.keyCount(), keys);
}

// Catches what a count cannot, such as two keys trading places. CORVANE_model and BRASK_model have
// no row in keyCounts_data(), so a key added to them goes unnoticed unless it moves one of these
// values.
void tst_Enums::anchors_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");

    const struct {
        const char* owner;
        const char* name;
        const char* key;
        int value;
    } rows[] = {
        {"OrvEnums", "OrvChannel", "ORVCHANNEL_INVALID", -1},
        {"OrvEnums", "OrvChannel", "ORVCHANNEL_INPUT", 1},
        {"OrvEnums", "OrvChannel", "ORVCHANNEL_MAINOUT", 15},
        {"OrvEnums", "OrvChannel", "ORVCHANNEL_FENCE", 27},
        {"OrvEnums", "OrvEffect", "ORVEFFECT_PEQ", 43},
        {"OrvEnums", "OrvEffect", "ORVEFFECT_FENCE", 51},
        {"OrvEnums", "OrvQualifier", "ORVQUALIFIER_PARAM", 6},
        {"OrvEnums", "OrvParameter", "ORVPARAMETER_TEMPERATURE", 19},
        {"OrvEnums", "OrvParameter", "ORVPARAMETER_NOTESCRC", 103},
        {"OrvEnums", "OrvParameter", "ORVPARAMETER_USELRPAN", 146},
        {"OrvEnums", "OrvParameter", "ORVPARAMETER_FENCE", 147},
        {"OrvEnums", "TOLVAN_routingsrc", "ROUTINGSRC_MAIN_OUTPUT_PREFADER", 9000},
        {"OrvEnums", "TOLVAN_routingsrc", "ROUTINGSRC_FN_GENERATOR", 17000},
        {"OrvEnums", "TOLVAN_routingsrc", "ROUTINGSRC_FENCE", 17001},
        {"OrvEnums", "TOLVAN_palette", "PALETTE_NONE", -1},
        {"OrvEnums", "TOLVAN_palette", "PALETTE_COLOR_13", 13},
        {"OrvEnums", "TOLVAN_eq", "EQ_HI_SHELF_VAR_Q", 12},
        {"OrvEnums", "TOLVAN_metertype", "METERTYPE_RTA_BAND", 3},
        {"OrvEnums", "TOLVAN_fx_voices", "FX_VOICES_TWO_STEREO", 3},
        {"TolvanEnums", "TOLVAN_brand", "TOLVAN_BRAND_OSMER", 3},
        {"TolvanEnums", "CORVANE_model", "CORVANE_MODEL_GENERIC", 0},
        {"TolvanEnums", "CORVANE_model", "CORVANE_MODEL_CALDER", 5},
        {"TolvanEnums", "CORVANE_model", "CORVANE_MODEL_HOLLINS", 12},
        {"TolvanEnums", "CORVANE_model", "CORVANE_MODEL_LARK_A", 32},
        {"TolvanEnums", "CORVANE_model", "CORVANE_MODEL_SKUA_B", 40},
        {"TolvanEnums", "CORVANE_model", "CORVANE_MODEL_TESSARA", 64},
        {"TolvanEnums", "BRASK_model", "BRASK_MODEL_SKERRY_A", 32},
        {"TolvanEnums", "BRASK_model", "BRASK_MODEL_SKERRY_I", 40},
        {"ParameterEnums", "SPECIAL_SETTER", "SETTER_RECALL", 0},
        {"ParameterEnums", "SPECIAL_SETTER", "SETTER_FX_SYNC", 3},
        {"ParameterEnums", "SPECIAL_SETTER", "SETTER_USER", 4},
    };
    for (const auto& r : rows)
        QTest::newRow(r.key) << r.owner << r.name << r.key << r.value;
}

void tst_Enums::anchors()
{
    QFETCH(QString, owner);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(int, value);

    const QMetaEnum e = enumOf(*classOf(owner), name.toLatin1().constData());
    QVERIFY(e.isValid());
    bool ok = false;
    QCOMPARE(e.keyToValue(key.toLatin1().constData(), &ok), value);
    // keyToValue() returns -1 for an unknown key, which is also the proper value of
    // ORVCHANNEL_INVALID and PALETTE_NONE. Only the flag tells the two cases apart.
    QVERIFY(ok);
}

void tst_Enums::plainTypes()
{
    QCOMPARE(int(ORV_TARGET_METER), 1);
    QCOMPARE(int(ORV_TARGET_SNAPSHOT), 5);
    QCOMPARE(int(TOLVAN_FORMAT_FLOAT), 0);
    QCOMPARE(int(TOLVAN_FORMAT_STRING), 4);
    QCOMPARE(sizeof(carillo_parameter_value), size_t(4));
    // The major number goes into the high 16 bits and the minor into the low ones: 10 is 0x000A, 3
    // is 0x0003.
    QCOMPARE(makeXmlVersion(10, 3), TOLVAN_xml_version(0x000A0003));
    // Registered for queued signals once the application object exists.
    QVERIFY(QMetaType::type("ParameterEnums::SPECIAL_SETTER") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("TOLVAN_format") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("Parameter*") != QMetaType::UnknownType);
}

// Creates the QCoreApplication before the first slot runs, which the type registrations checked in
// plainTypes() depend on.
QTEST_GUILESS_MAIN(tst_Enums)
#include "tst_enums.moc"
