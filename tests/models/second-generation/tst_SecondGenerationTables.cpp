// The parameter tables of the second-generation models: list sizes, formats,
// stereo links, the row of every accessor and a set of anchor rows.

#include "Brindle16.h"
#include "Brindle32.h"
#include "BrindleCodeMap.h"
#include "OrvParameterAccessors.h"
#include "SecondGenerationTestSupport.h"

#include <QScopedPointer>
#include <QSet>
#include <QtTest>

#include <climits>

namespace {

// The instance count an argument of that name runs over on a model, or -1
// for arguments of controls the second-generation models lack.
int argumentRange(const QByteArray& argument, bool second, int modelValue)
{
    // The channel count decides the ranges of inputs and auxes, and through them those of ipad_usb
    // and xlr; the rest are fixed. A result is a count, so valid arguments run from 0 to one less.
    const bool t32 = isThirtyTwoChannel(modelValue);
    const int inputs = t32 ? 32 : 16;
    const int auxes = t32 ? 8 : 6;
    // The two argument positions have ranges of their own: param and auxsend are known only as
    // second argument, input and image only as first.
    if (second) {
        static const QHash<QByteArray, int> fixed = {{"fxsend", 4}, {"mutegroup", 6}, {"userbank", 6},
                                                     {"subgroup", 6}, {"vca", 6},     {"band", 31},
                                                     {"param", 30}};
        if (argument == "auxsend" || argument == "aux")
            return auxes;
        // An unknown name gives -1 and not 0: cover() takes a negative range as the sign of a
        // control these mixers lack, while 0 would pass as a control with no instances.
        return fixed.value(argument, -1);
    }
    static const QHash<QByteArray, int> fixed = {
        {"ipadin", 2}, {"fxsend", 4},  {"fx", 4},       {"fxreturn", 4},  {"subgroup", 6},  {"mainout", 1},
        {"vca", 6},    {"headphone", 2}, {"mutegroup", 6}, {"userbank", 6}, {"solo", 1},   {"talkback", 1},
        {"monitor", 1}, {"routing", 1}, {"snapshot", 99}, {"image", 64},    {"band", 31}};
    if (argument == "input" || argument == "ipad_usb")
        return inputs;
    if (argument == "aux")
        return auxes;
    // Two more outputs than auxes, 10 or 8: xlrRouting(8) and xlrRouting(9) are the last ones on
    // 32 channels, xlrRouting(6) and xlrRouting(7) on 16.
    if (argument == "xlr")
        return auxes + 2;
    return fixed.value(argument, -1);
}

// The base accessors for controls the second-generation mixers lack: matrix
// mixes, control-surface slots, the recorder transport and a few others.
bool lackedBySecondGeneration(const QByteArray& name)
{
    // Names the prefix and substring rules below do not catch. They are listed one by one because
    // a prefix such as mainout or aux would also take in controls these mixers have.
    static const QSet<QByteArray> others = {"flexRouting",     "aesRouting",      "danteRouting",
                                            "orvcs_routingSafe", "mainoutFnassign", "auxFnassign",
                                            "recordbusRouting", "recordbusFader"};
    // The comparison is case-sensitive: the lower-case prefixes find a control's own accessors,
    // such as matrixFader, and the capitalised words find Matrix or Slot inside the name of
    // another control.
    return name.startsWith("matrix") || name.startsWith("slot") || name.startsWith("transport")
           || name.contains("Matrix") || name.contains("Slot") || others.contains(name);
}

// Accessors of controls these mixers lack, or whose arguments count kinds
// they lack, are probed with a few small arguments.
Coverage cover(OrvDeviceParameterModel* m, int modelValue)
{
    return ::cover(m, [modelValue](const AccessorCall& c) {
        ArgumentRanges r;
        // A range of 1 stands for an argument the accessor does not take. That keeps a times b
        // equal to the number of valid calls: 1 without arguments, 32 * 8 = 256 for
        // inputAuxsendFader on 32 channels.
        r.a = c.arity >= 1 ? argumentRange(c.firstArgument, false, modelValue) : 1;
        r.b = c.arity == 2 ? argumentRange(c.secondArgument, true, modelValue) : 1;
        // The name test applies to per-control accessors alone; an unknown argument name marks the
        // accessor as lacked whatever it is called, since there is no range to probe.
        r.lacked = (c.perControl && lackedBySecondGeneration(c.name)) || r.a < 0 || r.b < 0;
        return r;
    });
}

} // namespace

// Checks the two tables through the models built on them, and in destinationLinks, codeMaps and
// tableAccessorsAreDeclared directly. The tests narrow down step by step: sizes and formats of
// whole lists, then which rows the accessors reach, then single anchor rows with address and
// range. Models 9 and 11 must match the 16-channel numbers, 10 and 12 the 32-channel ones. A row
// added to a table shifts the rows after it, so expected numbers in several tests move together.
class tst_SecondGenerationTables : public QObject
{
    Q_OBJECT

private slots:
    void listSizes_data();
    void listSizes();
    void snapshotFormats_data();
    void snapshotFormats();
    void stereoLinks_data();
    void stereoLinks();
    void accessorRows_data();
    void accessorRows();
    void anchors_data();
    void anchors();
    void effectsProcessorRows_data();
    void effectsProcessorRows();
    void destinationLinks_data();
    void destinationLinks();
    void codeMaps_data();
    void codeMaps();
    void tableAccessorsAreDeclared();
};

void tst_SecondGenerationTables::listSizes_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("sizes");  // snapshot, global, show, info, three string lists, meter

    // The info size is 12 leading rows + 99 snapshots + 64 images = 175. The 32-channel sizes
    // exceed the 16-channel ones by 18 in the show list (16 inputs, 2 auxes) and by 20 in the
    // global one, which also holds 2 more talkback assigns.
    const QVector<int> t32 = {5258, 108, 65, 175, 76, 1, 101, 342};
    const QVector<int> t16 = {3232, 88, 47, 175, 58, 1, 101, 222};
    QTest::newRow("9") << 9 << t16;
    QTest::newRow("10") << 10 << t32;
    QTest::newRow("11") << 11 << t16;
    QTest::newRow("12") << 12 << t32;
}

void tst_SecondGenerationTables::listSizes()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, sizes);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
    checkListSizes(m.data(), sizes);
    if (QTest::currentTestFailed())
        return;
    // Positions are looked at once the sizes are known to be right; without the return above, a
    // wrong size could be followed by failures that only repeat it.
    checkListPositions(m.data());
}

void tst_SecondGenerationTables::snapshotFormats_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("histogram");  // float, int, uint, bool

    // Each histogram adds up to its snapshot list: 1360 + 466 + 124 + 1282 = 3232. The 124
    // unsigned rows are those of the four effects processors, 4 * (1 + 30), so their number does
    // not depend on the channels.
    QTest::newRow("9") << 9 << QVector<int>{1360, 466, 124, 1282};
    QTest::newRow("10") << 10 << QVector<int>{2306, 722, 124, 2106};
    QTest::newRow("11") << 11 << QVector<int>{1360, 466, 124, 1282};
    QTest::newRow("12") << 12 << QVector<int>{2306, 722, 124, 2106};
}

void tst_SecondGenerationTables::snapshotFormats()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, histogram);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));

    QVector<int> counted(4, 0);
    for (Parameter* p : m->snapshotParameterList()) {
        // Comes first because the format is used as an index into the four counters; a format
        // beyond bool would otherwise index past them.
        QVERIFY2(p->getFormat() >= TOLVAN_FORMAT_FLOAT && p->getFormat() <= TOLVAN_FORMAT_BOOL,
                 qPrintable(QString("pid %1").arg(p->getPid())));
        ++counted[p->getFormat()];
        // Every default lies within its range.
        if (p->getFormat() != TOLVAN_FORMAT_BOOL) {
            // Compared as doubles, which hold a float and a full 32-bit unsigned value such as
            // 4294967295 exactly; an int could not.
            QVERIFY2(p->getMin().toDouble() <= p->getDefaultValue().toDouble()
                         && p->getDefaultValue().toDouble() <= p->getMax().toDouble(),
                     qPrintable(QString("pid %1").arg(p->getPid())));
        }
    }
    QCOMPARE(counted, histogram);
}

void tst_SecondGenerationTables::stereoLinks_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("strings");
    QTest::addColumn<int>("linkedRows");

    for (int model : {9, 10, 11, 12}) {
        // The factors are block lengths less the rows without a partner: an input has 106 rows on
        // 32 channels and 100 on 16, less 6; an iPad input 94 or 88, less 4. In total 3200 + 180 +
        // 306 + 720 = 4406 linked rows, and 1504 + 168 + 306 + 540 = 2518.
        const bool t32 = isThirtyTwoChannel(model);
        const QByteArray m = QByteArray::number(model);
        // Inputs without their six per-side rows, iPad inputs without four,
        // subgroups and auxes whole.
        QTest::newRow(m + " snapshot") << model << int(ORV_TARGET_SNAPSHOT) << false
                                       << (t32 ? 32 * 100 + 2 * 90 + 6 * 51 + 8 * 90
                                               : 16 * 94 + 2 * 84 + 6 * 51 + 6 * 90);
        // The solo rows of the pairable kinds.
        QTest::newRow(m + " global") << model << int(ORV_TARGET_GLOBAL) << false << (t32 ? 32 + 2 + 6 + 8 : 16 + 2 + 6 + 6);
        // The show, info and label rows are expected to have no partner at all, so the count there
        // is 0 for both channel counts.
        QTest::newRow(m + " show") << model << int(ORV_TARGET_SHOW) << false << 0;
        QTest::newRow(m + " info") << model << int(ORV_TARGET_INFO) << false << 0;
        QTest::newRow(m + " snapshot labels") << model << int(ORV_TARGET_SNAPSHOT) << true << 0;
    }
}

// A linked pair is the same control on two neighbouring instances, 0 and 1, 2 and 3 and so on, and
// the link goes both ways: inputFader(0) in row 9 names row 115, and inputFader(1) in row 115
// names row 9.
void tst_SecondGenerationTables::stereoLinks()
{
    QFETCH(int, model);
    QFETCH(int, target);
    QFETCH(bool, strings);
    QFETCH(int, linkedRows);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
    const QList<Parameter*> list = listOf(m.data(), target, strings);
    const Coverage cov = cover(m.data(), model);
    checkStereoLinks(list, cov, linkedRows, false);
}

void tst_SecondGenerationTables::accessorRows_data()
{
    QTest::addColumn<int>("model");
    for (int model : {9, 10, 11, 12})
        QTest::newRow(QByteArray::number(model)) << model;
}

// Every row but the null rows and the rows the mixer's tables give no
// accessor is returned by exactly one accessor for exactly one argument pair
// within the model's counts; every argument outside them gives null, and so
// does every accessor for a control these mixers lack.
void tst_SecondGenerationTables::accessorRows()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
    const Coverage cov = cover(m.data(), model);
    QVERIFY2(cov.faults.isEmpty(), qPrintable(cov.faults.mid(0, 10).join("\n")));

    const int showStrings = m->showStringParameterList().size();
    QSet<int> showStringsWithout;
    // Starts at 2: row 1 is the show name, the one entry of this list with an accessor. Row 0 is
    // added in the table below, which leaves 99 + 1 of the 101 rows unreached.
    for (int i = 2; i < showStrings; ++i)
        showStringsWithout << i;
    const struct {
        int target;
        bool strings;
        // Pids that no accessor is expected to return: row 0 in each list, plus the rows the
        // tables hold without giving them one.
        QSet<int> without;
    } lists[] = {
        {ORV_TARGET_SNAPSHOT, false, {0}},
        {ORV_TARGET_GLOBAL, false, {0, 1, 3, 4, 5, 6, 10}},
        {ORV_TARGET_SHOW, false, {0}},
        {ORV_TARGET_INFO, false, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {ORV_TARGET_SNAPSHOT, true, {0}},
        {ORV_TARGET_GLOBAL, true, {0}},
        {ORV_TARGET_SHOW, true, showStringsWithout + QSet<int>{0}},
        {ORV_TARGET_METER, false, {0, 1, 2}},
    };
    for (const auto& l : lists) {
        const QList<Parameter*> list = listOf(m.data(), l.target, l.strings);
        for (Parameter* p : list) {
            const bool reached = cov.hits.contains(p);
            // Fails in both directions: for a row no accessor returns although it is not listed,
            // and for a listed row that has gained an accessor. The second case keeps the lists
            // above from going stale.
            QVERIFY2(reached != l.without.contains(p->getPid()),
                     qPrintable(QString("target %1%2 pid %3 %4")
                                    .arg(l.target)
                                    .arg(l.strings ? " strings" : "")
                                    .arg(p->getPid())
                                    .arg(reached ? "has an accessor" : "has no accessor")));
        }
    }

    // Of the base's 572 per-control accessors these models answer 359
    // (name(snapshot) among them).
    QVERIFY(m->name(0));
    // The coverage count does not include name(snapshot), which is checked separately in the line
    // above, hence the + 1.
    QCOMPARE(cov.accessorsWithResults + 1, 359);
    int lacked = 0;
    for (const AccessorCall& c : allAccessorCalls())
        lacked += c.perControl && lackedBySecondGeneration(c.name) ? 1 : 0;
    // Together with the 359 above this makes up the base's 572, so no per-control accessor is left
    // out of both groups.
    QCOMPARE(lacked, 213);

    // Far outside any range.
    QVERIFY(!m->inputSolo(1000));
    // On 32 channels the first input solo is row 23, so 23 - 30 falls before the start of the
    // list.
    QVERIFY(!m->inputSolo(-30));
    QVERIFY(!m->inputAuxsendFader(0, 1000));
    // The row is 111 plus the argument, a sum that overflows an int for INT_MAX, so the argument
    // has to be tested before it is added.
    QVERIFY(!m->imageCrc(INT_MAX));
    QVERIFY(!m->rtaMeterBand(INT_MIN));

    // The aliases.
    QCOMPARE(m->lrDefeat(), m->monitorLr_defeat(0));
    // Two null pointers would also compare equal above; this makes sure there is a row.
    QVERIFY(m->lrDefeat());
    // The arguments skip the first two rows of the list. On 16 channels its 58 rows give the
    // arguments 0 to 55, and name(55) is userbankName(5) in row 57; 56 is the first to give null.
    for (int a = 0; a < m->snapshotStringParameterList().size() - 2; ++a)
        QCOMPARE(m->name(a), m->snapshotStringParameterList().at(a + 2));
    QVERIFY(!m->name(m->snapshotStringParameterList().size() - 2));
    QVERIFY(!m->name(-1));
}

void tst_SecondGenerationTables::anchors_data()
{
    QTest::addColumn<Anchor>("anchor");

    const int S = ORV_TARGET_SNAPSHOT, G = ORV_TARGET_GLOBAL, H = ORV_TARGET_SHOW, I = ORV_TARGET_INFO,
              M = ORV_TARGET_METER;
    const int fF = TOLVAN_FORMAT_FLOAT, fI = TOLVAN_FORMAT_INT, fU = TOLVAN_FORMAT_UINT, fB = TOLVAN_FORMAT_BOOL,
              fS = TOLVAN_FORMAT_STRING;
    // Minimum, maximum and default, the order in which value() takes them after the format.
    const QVariant fader[] = {-120.0f, 10.0f, -120.0f};
    // An anchor is written as call(model, accessor, arguments), then row(list, pid, linked pid),
    // where -1 means no partner, then optionally address(channel, instance, effect, instance,
    // qualifier, instance, parameter) and value(format, minimum, maximum, default). Accessor
    // arguments count from 0, address instances from 1.
    auto add = [](const char* name, const Anchor& x) { QTest::newRow(name) << x; };

    // 32-channel snapshot table.
    add("32 inputRoutinga(0)", call(12, "inputRoutinga", 0).row(S, 1, -1)
            .address(OrvEnums::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, OrvEnums::ORVPARAMETER_ROUTINGA)
            .value(fI, 0, 17000, 1000));
    add("32 inputFader(0)", call(12, "inputFader", 0).row(S, 9, 115).value(fF, fader[0], fader[1], fader[2]));
    add("32 inputFader(1)", call(10, "inputFader", 1).row(S, 115, 9));
    // An input takes 106 rows here: 9 + 31 * 106 = 3295, and its partner, input 30, lies 106 rows
    // before it.
    add("32 inputFader(31)", call(12, "inputFader", 31).row(S, 3295, 3189));
    // The default rises with the input, 1000 + 31, and the second routing below follows with 2031.
    // Neither has a partner, as the two sides of a stereo pair keep their own sources.
    add("32 inputRoutinga(31)", call(12, "inputRoutinga", 31).row(S, 3287, -1).value(fI, 0, 17000, 1031));
    add("32 inputRoutingb(31)", call(12, "inputRoutingb", 31).row(S, 3288, -1).value(fI, 0, 17000, 2031));
    add("32 inputRoutingaselect(0)", call(12, "inputRoutingaselect", 0).row(S, 3, 109).value(fB, false, true, true));
    add("32 inputPreampPhantom(1)", call(12, "inputPreampPhantom", 1).row(S, 120, -1)
            .address(OrvEnums::ORVCHANNEL_INPUT, 2, OrvEnums::ORVEFFECT_PREAMP, 1, 0, 0,
                     OrvEnums::ORVPARAMETER_PHANTOM));
    add("32 inputHpfFreq(0)", call(12, "inputHpfFreq", 0).row(S, 16, 122).value(fF, 20.0f, 700.0f, 20.0f));
    add("32 inputCompAttack(0)", call(12, "inputCompAttack", 0).row(S, 29).value(fF, 0.1f, 300.0f, 0.1f));
    add("32 inputAuxsendPan(31, 7)", call(12, "inputAuxsendPan", 31, 7).row(S, 3360, 3254)
            .address(OrvEnums::ORVCHANNEL_INPUT, 32, OrvEnums::ORVEFFECT_AUXSEND, 8, 0, 0, OrvEnums::ORVPARAMETER_PAN));
    add("32 inputUserbankAssign(0, 5)", call(12, "inputUserbankAssign", 0, 5).row(S, 94, 200)
            .address(OrvEnums::ORVCHANNEL_INPUT, 1, OrvEnums::ORVEFFECT_VIEWGROUP, 6, 0, 0,
                     OrvEnums::ORVPARAMETER_ASSIGN));
    add("32 inputStlink(0)", call(12, "inputStlink", 0).row(S, 12, 118).value(fB, false, true, false));
    add("32 ipadinRoutinga(1)", call(12, "ipadinRoutinga", 1).row(S, 3487, -1).value(fI, 0, 17000, 2001));
    add("32 ipadinRoutingb(1)", call(12, "ipadinRoutingb", 1).row(S, 3488, -1).value(fI, 0, 17000, 0));
    add("32 ipadinStlink(0)", call(12, "ipadinStlink", 0).row(S, 3404, 3498).value(fB, false, true, true));
    add("32 fxsendFader(0)", call(12, "fxsendFader", 0).row(S, 3584, -1).value(fF, -120.0f, 10.0f, 0.0f));
    add("32 fxsendSource(3)", call(12, "fxsendSource", 3).row(S, 3581 + 36 + 4, -1).value(fI, 0, 2, 0));
    add("32 fxTypeid(0)", call(12, "fxTypeid", 0).row(S, 3629, -1).address(-1, 1, 0, 0, 0, 0, -1)
            .value(fU, 0u, 100u, 0u));
    // A processor is one type row and 30 values, so 3629 + 3 * 31 = 3722; its last value is 3722 +
    // 1 + 29 = 3752.
    add("32 fxTypeid(3)", call(12, "fxTypeid", 3).row(S, 3722, -1));
    add("32 fxGenericParamValue(3, 29)", call(12, "fxGenericParamValue", 3, 29).row(S, 3752, -1)
            .address(-1, 4, -1, 1, -1, 30, -1).value(fU, 0u, 4294967295u, 0u));
    add("32 fxreturnVcaAssign(3, 5)", call(12, "fxreturnVcaAssign", 3, 5).row(S, 4040, -1));
    add("32 subgroupMute(0)", call(12, "subgroupMute", 0).row(S, 4041, 4092));
    add("32 subgroupFader(1)", call(12, "subgroupFader", 1).row(S, 4093, 4042));
    add("32 subgroupPeqHighType(0)", call(12, "subgroupPeqHighType", 0).row(S, 4058).value(fI, 0, 12, 4));
    add("32 subgroupPeqLowType(0)", call(12, "subgroupPeqLowType", 0).row(S, 4070).value(fI, 0, 12, 3));
    add("32 mainoutFader(0)", call(12, "mainoutFader", 0).row(S, 4347, -1));
    add("32 mainoutPeqHighType(0)", call(12, "mainoutPeqHighType", 0).row(S, 4404, -1).value(fI, 0, 12, 2));
    add("32 mainoutGeqBandGain(0, 0)", call(12, "mainoutGeqBandGain", 0, 0).row(S, 4363, -1)
            .address(OrvEnums::ORVCHANNEL_MAINOUT, 1, OrvEnums::ORVEFFECT_GEQ, 1, OrvEnums::ORVQUALIFIER_BAND, 1,
                     OrvEnums::ORVPARAMETER_GAIN)
            .value(fF, -12.0f, 12.0f, 0.0f));
    add("32 mainoutGeqBandGain(0, 30)", call(12, "mainoutGeqBandGain", 0, 30).row(S, 4393, -1));
    add("32 mainoutDelayDistance(0)", call(12, "mainoutDelayDistance", 0).row(S, 4421, -1)
            .value(fF, 0.0f, 115.85f, 0.0f));
    add("32 auxSource(0)", call(12, "auxSource", 0).row(S, 4434, 4524).value(fI, 0, 2, 1));
    // The default rises with the aux: 2 for index 3 here, 4 for index 5 in the 16-channel table.
    // The partner is 90 rows back, one aux block.
    add("32 auxColor(3)", call(12, "auxColor", 3).row(S, 4710, 4620).value(fI, -1, 16, 2));
    add("32 auxPeqLowType(7)", call(12, "auxPeqLowType", 7).row(S, 4434 + 630 + 72, 4434 + 540 + 72)
            .value(fI, 0, 12, 2));
    add("32 auxHpfFreq(0)", call(12, "auxHpfFreq", 0).row(S, 4485).value(fF, 20.0f, 20000.0f, 20.0f));
    add("32 vcaFader(0)", call(12, "vcaFader", 0).row(S, 5155, -1).value(fF, -120.0f, 10.0f, 0.0f));
    add("32 vcaUserbankAssign(5, 5)", call(12, "vcaUserbankAssign", 5, 5).row(S, 5213, -1));
    add("32 xlrRouting(0)", call(12, "xlrRouting", 0).row(S, 5214, -1)
            .address(OrvEnums::ORVCHANNEL_XLR, 1, 0, 0, 0, 0, OrvEnums::ORVPARAMETER_ROUTING)
            .value(fI, 0, 17000, 13000));
    // From index 8 on, which is the number of auxes, the defaults change from the 13000 range to
    // 10000 and 10001.
    add("32 xlrRouting(8)", call(12, "xlrRouting", 8).row(S, 5222).value(fI, 0, 17000, 10000));
    add("32 xlrRouting(9)", call(12, "xlrRouting", 9).row(S, 5223).value(fI, 0, 17000, 10001));
    add("32 headphoneRouting(1)", call(12, "headphoneRouting", 1).row(S, 5225).value(fI, 0, 17000, 11001));
    add("32 ipad_usbRouting(31)", call(12, "ipad_usbRouting", 31).row(S, 5257, -1).value(fI, 0, 17000, 1031));

    // 16-channel snapshot table.
    add("16 inputFader(15)", call(11, "inputFader", 15).row(S, 1509, 1409));
    // 15 * 100 rows for the inputs before, 51 for the first send's fader, 5 * 3 for the sends
    // before and 2 for the pan within the send: 1500 + 51 + 15 + 2 = 1568.
    add("16 inputAuxsendPan(15, 5)", call(11, "inputAuxsendPan", 15, 5).row(S, 1568, 1468));
    add("16 inputMutegroupAssign(0, 0)", call(9, "inputMutegroupAssign", 0, 0).row(S, 77, 177)
            .address(OrvEnums::ORVCHANNEL_INPUT, 1, OrvEnums::ORVEFFECT_MUTEGROUP, 1, 0, 0,
                     OrvEnums::ORVPARAMETER_ASSIGN));
    add("16 ipadinVcaAssign(1, 5)", call(11, "ipadinVcaAssign", 1, 5).row(S, 1776, 1688));
    add("16 fxTypeid(3)", call(11, "fxTypeid", 3).row(S, 1918, -1));
    add("16 fxGenericParamValue(3, 29)", call(11, "fxGenericParamValue", 3, 29).row(S, 1948, -1));
    add("16 fxreturnAuxsendBal(0, 5)", call(11, "fxreturnAuxsendBal", 0, 5).row(S, 1949 + 26 + 15, -1)
            .address(OrvEnums::ORVCHANNEL_FXRETURN, 1, OrvEnums::ORVEFFECT_AUXSEND, 6, 0, 0,
                     OrvEnums::ORVPARAMETER_BAL));
    add("16 mainoutGeqBandGain(0, 30)", call(11, "mainoutGeqBandGain", 0, 30).row(S, 2565, -1));
    add("16 auxColor(5)", call(11, "auxColor", 5).row(S, 3062, 2972).value(fI, -1, 16, 4));
    add("16 auxGeqBandGain(5, 30)", call(11, "auxGeqBandGain", 5, 30).row(S, 3105, 3015));
    add("16 xlrRouting(5)", call(11, "xlrRouting", 5).row(S, 3211).value(fI, 0, 17000, 13005));
    add("16 xlrRouting(6)", call(9, "xlrRouting", 6).row(S, 3212).value(fI, 0, 17000, 10000));
    add("16 xlrRouting(7)", call(11, "xlrRouting", 7).row(S, 3213).value(fI, 0, 17000, 10001));
    add("16 ipad_usbRouting(15)", call(11, "ipad_usbRouting", 15).row(S, 3231, -1).value(fI, 0, 17000, 1015));

    // Device-wide, show, info and string lists.
    add("32 temperature()", named(12, "temperature").row(G, 7, -1)
            .address(0, 0, 0, 0, 0, 0, OrvEnums::ORVPARAMETER_TEMPERATURE).value(fF, 0.0f, 40.0f, 20.0f));
    add("16 lastSnapshot()", named(11, "lastSnapshot").row(G, 8, -1).value(fI, -1, 99, -1));
    add("32 soloLocation()", named(12, "soloLocation").row(G, 2).value(fI, 0, 2, 2));
    add("16 functionGeneratorFrequency()", named(11, "functionGeneratorFrequency").row(G, 20)
            .address(0, 0, OrvEnums::ORVEFFECT_FUNCTION_GENERATOR, 1, 0, 0, OrvEnums::ORVPARAMETER_FREQ)
            .value(fF, 20.0f, 20000.0f, 100.0f));
    add("32 rtaInputChannel()", named(12, "rtaInputChannel").row(G, 22).value(fI, 0, 17000, 10000));
    add("16 mutegroupEnable(5)", call(11, "mutegroupEnable", 5).row(G, 16, -1)
            .address(0, 0, OrvEnums::ORVEFFECT_MUTEGROUP, 6, 0, 0, OrvEnums::ORVPARAMETER_ENABLE));
    // Solo rows of a kind lie next to each other, so partners are one row apart here and not a
    // whole channel block.
    add("32 inputSolo(0)", call(12, "inputSolo", 0).row(G, 23, 24));
    add("32 inputSolo(1)", call(12, "inputSolo", 1).row(G, 24, 23));
    add("32 fxsendSolo(0)", call(12, "fxsendSolo", 0).row(G, 57, -1));
    add("16 vcaSolo(5)", call(11, "vcaSolo", 5).row(G, 66, -1));
    // The talkback default equals that of the last ipad_usbRouting row and so depends on the
    // table: 1031 on 32 channels, 1015 on 16.
    add("32 talkbackRouting(0)", call(12, "talkbackRouting", 0).row(G, 86).value(fI, 0, 17000, 1031));
    add("16 talkbackRouting(0)", call(11, "talkbackRouting", 0).row(G, 68).value(fI, 0, 17000, 1015));
    add("32 talkbackAuxAssign(0, 7)", call(12, "talkbackAuxAssign", 0, 7).row(G, 97)
            .address(OrvEnums::ORVCHANNEL_TALKBACK, 1, OrvEnums::ORVEFFECT_AUX, 8, 0, 0,
                     OrvEnums::ORVPARAMETER_ASSIGN));
    add("16 talkbackAuxAssign(0, 5)", call(11, "talkbackAuxAssign", 0, 5).row(G, 77));
    add("16 talkbackSubgroupAssign(0, 0)", call(11, "talkbackSubgroupAssign", 0, 0).row(G, 78));
    add("32 lrDefeat()", named(12, "lrDefeat").row(G, 104, -1).value(fB, false, true, false));
    add("16 monitorDelayDistance(0)", call(11, "monitorDelayDistance", 0).row(G, 87)
            .value(fF, 0.0f, 115.85f, 0.0f));
    add("32 mainoutSafe(0)", call(12, "mainoutSafe", 0).row(H, 49, -1)
            .address(OrvEnums::ORVCHANNEL_MAINOUT, 1, 0, 0, 0, 0, OrvEnums::ORVPARAMETER_SAFE));
    add("16 routingSafe(0)", call(11, "routingSafe", 0).row(H, 46, -1));
    add("32 imageCrc()", named(12, "imageCrc").row(I, 3).value(fU, 0u, 4294967295u, 0u));
    add("16 notesCrc()", named(11, "notesCrc").row(I, 11));
    add("32 imageCrc(0)", call(12, "imageCrc", 0).row(I, 111)
            .address(0, 0, 0, 0, 0, 0, OrvEnums::ORVPARAMETER_CRC));
    // Snapshot checksums start at row 12: 12 + 98 = 110, directly before the first image at 111.
    add("16 snapshotCrc(98)", call(11, "snapshotCrc", 98).row(I, 110));
    add("32 userbankName(5)", call(12, "userbankName", 5).row(S, 75, -1)
            .address(OrvEnums::ORVCHANNEL_VIEWGROUP, 6, 0, 0, 0, 0, OrvEnums::ORVPARAMETER_NAME)
            .value(fS, QString(), QString(), QString()));
    add("16 userbankName(5)", call(11, "userbankName", 5).row(S, 57, -1));
    add("16 showName()", named(11, "showName").row(H, 1, -1).value(fS, QString(), QString(), QString()));

    // Meters: the channel kind holds the meter type.
    add("32 rtaMeterBand(30)", call(12, "rtaMeterBand", 30).row(M, 33).address(3, 0, 0, 0, 0, 0, 0)
            .value(fF, -300.0f, 0.0f, -300.0f));
    add("16 inputMeterGateGainreduce(0)", call(11, "inputMeterGateGainreduce", 0).row(M, 36)
            .address(OrvEnums::METERTYPE_GATE_GR, 0, 0, 0, 0, 0, 0));
    add("32 inputMeterCompGainreduce(0)", call(12, "inputMeterCompGainreduce", 0).row(M, 39)
            .address(OrvEnums::METERTYPE_COMP_GR, 0, 0, 0, 0, 0, 0));
    // Seven meters per input follow the 3 leading rows and the 31 bands: 34 + 32 * 7 = 258 here,
    // and 34 + 16 * 7 = 146 in the next anchor.
    add("32 ipadinMeterIn(0)", call(12, "ipadinMeterIn", 0).row(M, 258));
    add("16 ipadinMeterIn(0)", call(11, "ipadinMeterIn", 0).row(M, 146));
    add("32 mainoutMeterCompGainreduce_r(0)", call(12, "mainoutMeterCompGainreduce_r", 0).row(M, 307)
            .address(OrvEnums::METERTYPE_COMP_GR, 0, 0, 0, 0, 0, 0));
    add("16 mainoutMeterCompGainreduce_l(0)", call(11, "mainoutMeterCompGainreduce_l", 0).row(M, 194));
    add("32 auxMeterCompOut(7)", call(12, "auxMeterCompOut", 7).row(M, 341)
            .address(OrvEnums::METERTYPE_NORMAL, 0, 0, 0, 0, 0, 0));
    add("16 auxMeterCompOut(5)", call(11, "auxMeterCompOut", 5).row(M, 221));
}

void tst_SecondGenerationTables::anchors()
{
    QFETCH(Anchor, anchor);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(anchor.model));
    checkAnchor(m.data(), anchor);
}

void tst_SecondGenerationTables::effectsProcessorRows_data()
{
    QTest::addColumn<int>("model");
    for (int model : {9, 12})
        QTest::newRow(QByteArray::number(model)) << model;
}

// The effects processors' rows carry no address kinds, only their instances.
void tst_SecondGenerationTables::effectsProcessorRows()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
    const int first = isThirtyTwoChannel(model) ? 3629 : 1825;
    for (int fx = 0; fx < 4; ++fx) {
        Parameter* type = m->fxTypeid(fx);
        QCOMPARE(type->getPid(), first + 31 * fx);
        QCOMPARE(type->getChannel(), -1);
        QCOMPARE(type->getChannelInstance(), fx + 1);
        // Effect and qualifier are 0 in a type row and -1 in a value row, where -1 is also what
        // the code maps give for a code without a kind.
        QCOMPARE(type->getEffect(), 0);
        QCOMPARE(type->getQualifier(), 0);
        QCOMPARE(type->getParameter(), -1);
        for (int param = 0; param < 30; ++param) {
            Parameter* v = m->fxGenericParamValue(fx, param);
            QCOMPARE(v->getPid(), type->getPid() + 1 + param);
            QCOMPARE(v->getChannel(), -1);
            QCOMPARE(v->getChannelInstance(), fx + 1);
            QCOMPARE(v->getEffect(), -1);
            QCOMPARE(v->getEffectInstance(), 1);
            QCOMPARE(v->getQualifier(), -1);
            QCOMPARE(v->getQualifierInstance(), param + 1);
            QCOMPARE(v->getParameter(), -1);
            QCOMPARE(v->getLinkedPid(), -1);
        }
    }
    // Nothing else in any numeric list lacks a kind.
    int withoutKind = 0;
    for (const QList<Parameter*>& list : {m->snapshotParameterList(), m->globalParameterList(),
                                          m->showParameterList(), m->infoParameterList()}) {
        for (Parameter* p : list)
            withoutKind += (p->getChannel() < 0 || p->getParameter() < 0) ? 1 : 0;
    }
    // 124 rows, four times one type and 30 values. The sum counts a row once even if both its
    // channel and its parameter are negative, as they are here.
    QCOMPARE(withoutKind, 4 * 31);
}

void tst_SecondGenerationTables::destinationLinks_data()
{
    QTest::addColumn<bool>("t32");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("destinationLink");

    const int snapshot = int(BrindleList::Snapshot);
    const int global = int(BrindleList::Global);
    // A send has three rows, so the fader of send 1 is 51 + 3 = 54. Subgroup assigns have one row
    // each, so their partners are direct neighbours, such as 89 and 90.
    QTest::newRow("16 inputAuxsendFader(0, 0)") << false << snapshot << 51 << 54;
    QTest::newRow("16 inputAuxsendFader(0, 1)") << false << snapshot << 54 << 51;
    QTest::newRow("16 inputSubgroupAssign(0, 1)") << false << snapshot << 90 << 89;
    QTest::newRow("16 fxsendMutegroupAssign(0, 0)") << false << snapshot << 1783 << -1;
    QTest::newRow("16 inputFader(0)") << false << snapshot << 9 << -1;
    // The same row also has a stereo link, which goes across channels to the pan of input 30 in
    // row 3254. The destination link stays on input 31 and goes to send 6, three rows before.
    QTest::newRow("32 inputAuxsendPan(31, 7)") << true << snapshot << 3360 << 3357;
    QTest::newRow("32 fxreturnSubgroupAssign(0, 4)") << true << snapshot << 3753 + 64 << 3753 + 65;
    QTest::newRow("32 ipadinAuxsendMute(1, 2)") << true << snapshot << 3487 + 45 << 3487 + 48;
    QTest::newRow("32 subgroupVcaAssign(0, 0)") << true << snapshot << 4041 + 45 << -1;
    QTest::newRow("32 talkbackAuxAssign(0, 0)") << true << global << 90 << 91;
    QTest::newRow("16 talkbackSubgroupAssign(0, 5)") << false << global << 83 << 82;
}

// Carried by the tables though nothing reads it: the same control toward the
// paired aux send or subgroup.
void tst_SecondGenerationTables::destinationLinks()
{
    QFETCH(bool, t32);
    QFETCH(int, list);
    QFETCH(int, row);
    QFETCH(int, destinationLink);
    const BrindleTable& table = t32 ? Brindle32::table() : Brindle16::table();
    const auto& rows = table.descriptors(BrindleList(list));
    QVERIFY(row < int(rows.size()));
    QCOMPARE(rows[size_t(row)].destinationLinkRow, destinationLink);

    // And in both tables every destination link is mutual.
    for (size_t r = 0; r < rows.size(); ++r) {
        // Follows each link there and back: if row 51 names 54, row 54 must name 51. A negative
        // value means no link and is skipped.
        const int d = rows[r].destinationLinkRow;
        if (d >= 0)
            QCOMPARE(rows[size_t(d)].destinationLinkRow, int(r));
    }
}

void tst_SecondGenerationTables::codeMaps_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");

    QTest::newRow("parameter 0") << "parameter" << 0 << int(OrvEnums::ORVPARAMETER_NULL);
    QTest::newRow("parameter 21") << "parameter" << 21 << int(OrvEnums::ORVPARAMETER_NAME);
    QTest::newRow("parameter 59") << "parameter" << 59 << int(OrvEnums::ORVPARAMETER_USELRMUTE);
    // 60 and 61 are codes without a kind in the middle of the range, 65 and -1 lie beyond its
    // ends; they must give -1 and not the kind of a neighbour.
    QTest::newRow("parameter 60") << "parameter" << 60 << -1;
    QTest::newRow("parameter 61") << "parameter" << 61 << -1;
    QTest::newRow("parameter 62") << "parameter" << 62 << int(OrvEnums::ORVPARAMETER_BAL);
    QTest::newRow("parameter 64") << "parameter" << 64 << int(OrvEnums::ORVPARAMETER_USELRPAN);
    QTest::newRow("parameter 65") << "parameter" << 65 << -1;
    QTest::newRow("parameter -1") << "parameter" << -1 << -1;
    QTest::newRow("channel 8") << "channel" << 8 << int(OrvEnums::ORVCHANNEL_SOLO);
    QTest::newRow("channel 12") << "channel" << 12 << int(OrvEnums::ORVCHANNEL_ROUTING);
    QTest::newRow("channel 13") << "channel" << 13 << -1;
    QTest::newRow("channel 18") << "channel" << 18 << int(OrvEnums::ORVCHANNEL_IPAD_USB);
    QTest::newRow("channel 19") << "channel" << 19 << -1;
    QTest::newRow("channel -1") << "channel" << -1 << -1;
    QTest::newRow("section 4") << "section" << 4 << int(OrvEnums::ORVEFFECT_DELAY);
    QTest::newRow("section 16") << "section" << 16 << int(OrvEnums::ORVEFFECT_VCA);
    QTest::newRow("section 17") << "section" << 17 << -1;
    QTest::newRow("section 19") << "section" << 19 << int(OrvEnums::ORVEFFECT_LPF);
    QTest::newRow("section 20") << "section" << 20 << -1;
    QTest::newRow("qualifier 5") << "qualifier" << 5 << int(OrvEnums::ORVQUALIFIER_LOW);
    QTest::newRow("qualifier 6") << "qualifier" << 6 << -1;
    QTest::newRow("qualifier -1") << "qualifier" << -1 << -1;
}

void tst_SecondGenerationTables::codeMaps()
{
    QFETCH(QString, map);
    QFETCH(int, code);
    QFETCH(int, kind);
    if (map == "parameter") {
        // The two tables have parameter enumerations of their own, so the same number goes through
        // both and must give the same kind.
        QCOMPARE(int(Brindle32::parameterTypeFrom(OrvT32_parameter(code))), kind);
        QCOMPARE(int(Brindle16::parameterTypeFrom(OrvT16_parameter(code))), kind);
    } else if (map == "channel") {
        QCOMPARE(int(BrindleCodeMap::channelKind(code)), kind);
    } else if (map == "section") {
        QCOMPARE(int(BrindleCodeMap::sectionKind(code)), kind);
    } else {
        // A map name that is none of the three above is taken as qualifier, so a new map needs a
        // branch of its own before this one.
        QCOMPARE(int(BrindleCodeMap::qualifier(code)), kind);
    }
}

// A misspelt accessor in the block definitions would leave a control
// without its accessor; every name the tables define must be one the base
// declares, or one of the rows behind the named accessors.
void tst_SecondGenerationTables::tableAccessorsAreDeclared()
{
    QSet<QByteArray> declared;
    for (int id = 0; id < OrvParameterAccessors::AccessorCount; ++id)
        declared << OrvParameterAccessors::accessorName(id);
    const QSet<QByteArray> namedRows = {"temperature", "lastSnapshot", "snapshotDirty", "rtaEnable",
                                        "rtaInputChannel", "functionGeneratorFader", "functionGeneratorFrequency",
                                        "functionGeneratorFunction", "functionGeneratorEnable", "soloLocation",
                                        "infoCrc", "showImageCrc", "notesCrc", "showName"};
    for (const BrindleTable* table : {&Brindle16::table(), &Brindle32::table()}) {
        for (const QByteArray& name : table->accessorNames())
            QVERIFY2(declared.contains(name) || namedRows.contains(name), name.constData());
        int resolved = 0;
        for (const BrindleAccessor& acc : table->perControlAccessors())
            resolved += acc.isValid() ? 1 : 0;
        // The same 359 that accessorRows arrives at by calling the accessors, counted here from
        // the table alone. Comparing the two results helps tell a missing table entry from a wrong
        // argument range.
        QCOMPARE(resolved, 359);
    }
}

// This macro defines main, as the one at the end of the other test source does, so the two have to
// be built as separate programs.
QTEST_GUILESS_MAIN(tst_SecondGenerationTables)
#include "tst_SecondGenerationTables.moc"
