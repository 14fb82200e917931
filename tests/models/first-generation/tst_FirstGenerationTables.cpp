// The parameter tables of the first-generation models: list sizes, formats,
// stereo and destination links, the row of every accessor, the code maps and
// a set of anchor rows.

#include "Ardwick.h"
#include "Dunmore.h"
#include "FirstGenerationCodeMap.h"
#include "FirstGenerationTestSupport.h"
#include "OrvParameterAccessors.h"

#include <QRegularExpression>
#include <QScopedPointer>
#include <QSet>
#include <QtTest>

#include <climits>
#include <cstring>

namespace {

// The choice follows isDunmore(), so model values 1, 2 and 3 share the Ardwick table and 5 and 8
// the Dunmore one. Callers keep references into the result, which therefore must not be a
// temporary.
const FirstGenerationTable& tableOf(int model)
{
    return isDunmore(model) ? Dunmore::table() : Ardwick::table();
}

// The code map has to belong to the same family as the table it is used with. The same number
// means different things: parameter code 5 is the fader on Dunmore and the function assign on
// Ardwick.
const FirstGenerationCodeMap& mapOf(int model)
{
    return isDunmore(model) ? FirstGenerationCodeMap::dunmore() : FirstGenerationCodeMap::ardwick();
}

// The per-control accessors the Ardwick family lacks, by the list their
// parameter belongs to on the Dunmore family.
const char* const kArdwickLacks[] = {
    "matrixSolo", "talkbackMatrixAssign", "slotFollow_selected_userbank", "slotMulti_view",
    "slotOld_multi_view", "slotOlder_multi_view", "slotView_all", "slotOld_view_all", "slotOlder_view_all",
    "slotView_auto", "slotOld_view_auto", "slotOlder_view_auto", "slotOrvcs_ip_address", "slotPrimary_docked",
    "slotSecondary_docked", "slotTertiary_docked", "slotFollow_selected_channel", "slotSelected_channel",
    "slotOld_selected_channel", "slotOlder_selected_channel", "slotFollow_channel_view", "slotChannel_view",
    "slotOld_channel_view", "slotOlder_channel_view", "slotFollow_mix_select", "slotMix_select",
    "slotOld_mix_select", "slotOlder_mix_select", "slotFollow_selected_masters", "slotMasters_on",
    "slotOld_masters_on", "slotOlder_masters_on", "slotSystem_language", "slotSystem_charset",
    "slotButton_brightness", "slotMeter_brightness", "slotScreen_brightness", "slotXlr_brightness",
    "slotFollow_solo_in", "slotFollow_fader_in", "slotFollow_solo_out", "slotFollow_fader_out", "slotPeak_hold",
    "slotClip_hold", "slotStick_in_left", "slotStick_out_left", "slotShow_sticky", "slotShow_sticky_mix",
    "slotSticky_on", "slotAuto_spill_locked", "slotFootswitch_parameter", "slotTalkback_mode",
    "slotStereo_route_to_dante", "slotNext_snapshot", "slotAuto_return", "slotHide_channel_names",
    "slotUserbankAssign", "slotOld_userbankAssign", "slotOlder_userbankAssign", "slotRecallTheatre_mode",
    "slotRecallConfirmation", "slotMainAccess_limit", "slotAuxAccess_limit", "slotFxAccess_limit",
    "slotSubgroupAccess_limit", "slotVcaAccess_limit", "slotMatrixAccess_limit", "slotInput_dspAccess_limit",
    "slotOutput_dspAccess_limit", "slotInput_routingAccess_limit", "slotOutput_routingAccess_limit",
    "slotMic_preampAccess_limit", "slotOscillatorAccess_limit", "slotMuteAccess_limit", "slotSoloAccess_limit",
    "slotPanAccess_limit", "slotChannel_editAccess_limit", "slotShowAccess_limit", "slotMutegroupAccess_limit",
    "slotViewgroupAccess_limit", "slotAssignAccess_limit", "slotMastersAccess_limit", "slotDevicesAccess_limit",
    "slotSettingsAccess_limit", "slotIo_patchbayAccess_limit", "slotTransportAccess_limit",
    "slotUserbuttonAccess_limit", "slotUserbuttonSafe", "slotUserencoderAccess_limit", "slotUserencoderSafe",
    "slotLockAccess_limit", "slotSticky_mixSafe", "slotSticky_channelSafe", "orvcs_routingSafe",
    "transportMultitrack_channels", "transportMultitrack_bits", "transportMultitrack_loop",
    "transportMultitrack_play_next", "transportMusic_loop", "transportMusic_play_next",
    "transportMusic_shuffle", "matrixSafe", "slotUserbutton1", "slotUserbutton2", "slotUserbutton3",
    "slotUserbutton4", "slotUserbutton5", "slotUserbutton6", "slotUserbutton7", "slotUserbutton8",
    "inputRoutinga", "inputRoutingb", "inputRoutingaselect", "inputSlotSticky", "inputSlotUserencoder",
    "inputPreampGain", "inputPreampPhantom", "ipadinRoutinga", "ipadinRoutingb", "ipadinRoutingaselect",
    "ipadinInvert", "ipadinSlotSticky", "ipadinSlotUserencoder", "fxsendSlotSticky", "fxsendSlotSticky_mix",
    "fxsendSlotUserencoder", "fxreturnSlotSticky", "fxreturnSlotUserencoder", "subgroupSlotSticky",
    "subgroupSlotSticky_mix", "subgroupSlotUserencoder", "subgroupMatrixMute", "subgroupMatrixFader",
    "subgroupMatrixPan", "flexRouting", "flexMatrixMute", "flexMatrixFader", "flexMatrixPan",
    "mainoutSlotSticky", "mainoutSlotSticky_mix", "mainoutSlotUserencoder", "mainoutMatrix_lMute",
    "mainoutMatrix_lFader", "mainoutMatrix_lPan", "mainoutMatrix_rMute", "mainoutMatrix_rFader",
    "mainoutMatrix_rPan", "auxSlotSticky", "auxSlotSticky_mix", "auxSlotUserencoder", "auxMatrixMute",
    "auxMatrixFader", "auxMatrixPan", "vcaSlotSticky", "vcaSlotSticky_mix", "vcaSlotUserencoder", "matrixMute",
    "matrixFader", "matrixThumb", "matrixColor", "matrixStlink", "matrixSlotSticky", "matrixSlotSticky_mix",
    "matrixSlotUserencoder", "matrixCompModel", "matrixCompEnable", "matrixCompGain", "matrixCompThresh",
    "matrixCompAttack", "matrixCompRelease", "matrixCompRatio", "matrixCompKnee", "matrixGeqModel",
    "matrixGeqEnable", "matrixGeqGain", "matrixGeqBandGain", "matrixHpfEnable", "matrixHpfFreq",
    "matrixHpfSlope", "matrixHpfResponse", "matrixLpfEnable", "matrixLpfFreq", "matrixLpfSlope",
    "matrixLpfResponse", "matrixPeqModel", "matrixPeqEnable", "matrixPeqHighType", "matrixPeqHighGain",
    "matrixPeqHighFreq", "matrixPeqHighQ", "matrixPeqHimidType", "matrixPeqHimidGain", "matrixPeqHimidFreq",
    "matrixPeqHimidQ", "matrixPeqLomidType", "matrixPeqLomidGain", "matrixPeqLomidFreq", "matrixPeqLomidQ",
    "matrixPeqLowType", "matrixPeqLowGain", "matrixPeqLowFreq", "matrixPeqLowQ", "matrixDelayEnable",
    "matrixDelayDistance", "matrixMutegroupAssign", "matrixVcaAssign", "xlrRouting", "headphoneRouting",
    "aesRouting", "ipad_usbRouting", "danteRouting", "matrixMeterOut", "matrixMeterCompIn",
    "matrixMeterCompGainreduce", "matrixMeterCompOut", "slotName", "slotOrvcs_name",
    "transportMultitrack_record_song", "transportMultitrack_play_song", "transportMusic_track", "matrixName",
};

// The array is turned into a set once, on the first call, and kept for the rest of the run,
// because lacks() asks it for a great many accessor names. Names entered twice would merge here;
// lackedAccessors() compares the size with 221 and would notice.
const QSet<QByteArray>& ardwickLacks()
{
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> s;
        for (const char* n : kArdwickLacks)
            s << n;
        return s;
    }();
    return names;
}

// The accessors that only the Ardwick family has.
const QSet<QByteArray>& dunmoreLacks()
{
    // The two families' lists are not mirror images in size: Dunmore misses 4 accessors and
    // Ardwick 221. Both hold base-class accessor names spelt exactly as accessorName() gives them.
    static const QSet<QByteArray> names = {"auxFnassign", "mainoutFnassign", "recordbusRouting", "recordbusFader"};
    return names;
}

// The answer concerns per-control accessors only. The oscillator accessors are named without a
// control argument and are treated apart in rangesOf().
bool lacks(int model, const QByteArray& name)
{
    return isDunmore(model) ? dunmoreLacks().contains(name) : ardwickLacks().contains(name);
}

// The instance count an argument runs over on a model.
int argumentRange(const QByteArray& accessor, const QByteArray& argument, bool second, int model)
{
    // The range depends on the argument's name and also on its position. As a second argument,
    // slot runs over 4 in inputSlotSticky(input, slot), but as the first argument of
    // slotUserbutton1 it runs over 5. An argument name without an entry gives -1, which rangesOf()
    // reports as unknown instead of quietly skipping the accessor.
    if (isDunmore(model)) {
        if (second) {
            static const QHash<QByteArray, int> d2 = {
                {"aux", 14},   {"auxsend", 14}, {"subgroup", 6}, {"matrix", 6}, {"matrix_l", 6}, {"matrix_r", 6},
                {"userbank", 6}, {"old_userbank", 6}, {"older_userbank", 6}, {"vca", 6}, {"mutegroup", 6},
                {"slot", 4},   {"fxsend", 4},   {"param", 30},   {"band", 31}};
            return d2.value(argument, -1);
        }
        // The snapshot table has one controller-slot block more than the
        // global table.
        if (argument == "slot")
            return QRegularExpression("^slotUserbutton[1-8]$").match(QString(accessor)).hasMatch() ? 5 : 4;
        // The counts are the number of instances, so the highest valid argument is one less: 32
        // inputs are 0 to 31. Changing one of them changes how many calls cover() makes and which
        // arguments it expects to answer null.
        static const QHash<QByteArray, int> d1 = {
            {"mutegroup", 6}, {"input", 32},   {"ipadin", 4},  {"fxsend", 4},    {"fxreturn", 4}, {"subgroup", 6},
            {"aux", 14},      {"vca", 6},      {"matrix", 6},  {"solo", 1},      {"talkback", 1}, {"monitor", 1},
            {"orvcs_routing", 1}, {"transport", 1}, {"mainout", 1}, {"routing", 1}, {"snapshot", 99}, {"image", 64},
            {"fx", 4},        {"flex", 8},     {"xlr", 14},    {"headphone", 2}, {"aes", 2},      {"ipad_usb", 32},
            {"dante", 32},    {"band", 31},    {"userbank", 6}};
        return d1.value(argument, -1);
    }
    if (second) {
        // Slot and matrix have no entry in the Ardwick tables, as that family has neither. Their
        // accessors are already marked as lacked, so the -1 they get here is not reported.
        static const QHash<QByteArray, int> a2 = {{"aux", 6},      {"auxsend", 6}, {"subgroup", 4}, {"fxsend", 2},
                                                  {"mutegroup", 4}, {"userbank", 4}, {"vca", 4},      {"param", 30},
                                                  {"band", 31}};
        return a2.value(argument, -1);
    }
    // Besides smaller counts, this table has the recordbus entry that Dunmore does not have. The
    // 99 snapshots and 64 images are the same on both families.
    static const QHash<QByteArray, int> a1 = {
        {"mutegroup", 4}, {"input", 16}, {"ipadin", 2},  {"fxsend", 2},   {"fxreturn", 2}, {"subgroup", 4},
        {"aux", 6},       {"vca", 4},    {"solo", 1},    {"talkback", 1}, {"monitor", 1},  {"mainout", 1},
        {"routing", 1},   {"snapshot", 99}, {"image", 64}, {"fx", 2},    {"band", 31},    {"userbank", 4},
        {"recordbus", 2}};
    return a1.value(argument, -1);
}

// The Ardwick family lacks the oscillator accessors too.
ArgumentRanges rangesOf(const AccessorCall& c, int model)
{
    ArgumentRanges r;
    const bool oscillator = c.name.startsWith("functionGenerator");
    // The two conditions cover different accessors. A per-control accessor is looked up in the
    // family's list, while the oscillator accessors are recognised by the start of their name.
    r.lacked = (c.perControl && lacks(model, c.name)) || (oscillator && !isDunmore(model));
    // A missing argument counts as a range of 1, so a walk over a times b calls still makes one
    // call for an accessor without arguments and 16 for a one-argument input accessor on Ardwick.
    r.a = c.arity >= 1 ? argumentRange(c.name, c.firstArgument, false, model) : 1;
    r.b = c.arity == 2 ? argumentRange(c.name, c.secondArgument, true, model) : 1;
    // A range of -1 matters only where the model should have the accessor. Without the first
    // condition slotName would be reported on Ardwick, where slot has no count because there are
    // no slots.
    r.unknown = !r.lacked && (r.a < 0 || r.b < 0);
    return r;
}

Coverage cover(OrvDeviceParameterModel* m, int model)
{
    // The shared walker knows nothing of the families; it asks this callback for the ranges of
    // each accessor call. The model value is captured by copy, so the callback does not refer back
    // to this frame.
    return ::cover(m, [model](const AccessorCall& c) { return rangesOf(c, model); });
}

// The result holds the number of float, int, uint and bool rows in this order, with the format
// constant used directly as the index.
QVector<int> histogramOf(const QList<Parameter*>& list)
{
    QVector<int> counted(4, 0);
    for (Parameter* p : list) {
        // The test keeps formats beyond bool, such as the string format, from indexing past the
        // four counters. Rows skipped here would also show up as a sum below the list size: the
        // Dunmore snapshot histogram adds up to 3862 + 964 + 472 + 3320 = 8618, the full list.
        if (p->getFormat() >= TOLVAN_FORMAT_FLOAT && p->getFormat() <= TOLVAN_FORMAT_BOOL)
            ++counted[p->getFormat()];
    }
    return counted;
}

// The table keeps float bounds as raw 32-bit words, and this gives the word a float literal should
// have been stored as. For 0.1f that is 0x3DCCCCCD.
quint32 floatBits(float f)
{
    quint32 w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

} // namespace

// The tests look at the same tables from three sides: the raw descriptor rows, the Parameter
// objects a model builds from them, and the accessors that return those objects. The counting
// tests cover whole lists, while the anchors pin single rows, so a block that moved as a whole is
// caught even when the counts still agree.
class tst_FirstGenerationTables : public QObject
{
    Q_OBJECT

private slots:
    void listSizes_data();
    void listSizes();
    void formatHistograms_data();
    void formatHistograms();
    void stereoLinks_data();
    void stereoLinks();
    void destinationLinks_data();
    void destinationLinks();
    void accessorRows_data();
    void accessorRows();
    void lackedAccessors_data();
    void lackedAccessors();
    void anchors_data();
    void anchors();
    void codeMaps_data();
    void codeMaps();
    void storedCodes_data();
    void storedCodes();
    void labelTexts_data();
    void labelTexts();
    void singlePrecisionWords_data();
    void singlePrecisionWords();
    void constantIds_data();
    void constantIds();
    void tableAccessorsAreDeclared();
};

void tst_FirstGenerationTables::listSizes_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("sizes");  // snapshot, global, show, info, three string lists, meter

    // The string lists come in the order snapshot, global, show. Row 0 is counted everywhere, so
    // the global label list of length 1 on Ardwick holds the null label and nothing else.
    const QVector<int> dunmore = {8618, 679, 79, 175, 90, 12, 101, 398};
    const QVector<int> ardwick = {2486, 84, 39, 175, 46, 1, 101, 208};
    QTest::newRow("1") << 1 << ardwick;
    QTest::newRow("2") << 2 << ardwick;
    QTest::newRow("3") << 3 << ardwick;
    QTest::newRow("5") << 5 << dunmore;
    QTest::newRow("8") << 8 << dunmore;
}

void tst_FirstGenerationTables::listSizes()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, sizes);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));

    // A failed comparison inside the helper returns only from the helper. Without the checks for
    // currentTestFailed() the test would go on and read rows from lists that already have the
    // wrong length.
    checkListSizes(m.data(), sizes);
    if (QTest::currentTestFailed())
        return;
    checkListPositions(m.data());
    if (QTest::currentTestFailed())
        return;
    // The number of show parameters includes the null row: 79 on Dunmore are 78 recall-protection
    // rows and row 0.
    QCOMPARE(m->numberOfShowParameters(), sizes[2]);

    // Row 0 of every numeric table is the null row.
    for (const QList<Parameter*>& list : {m->snapshotParameterList(), m->globalParameterList(),
                                          m->showParameterList(), m->infoParameterList()}) {
        // first() needs a list that is not empty, which the size check above has established. Id 0
        // is thereby a real parameter object with a null address, so an id can be used as a list
        // index without subtracting one.
        Parameter* p = list.first();
        QCOMPARE(p->getChannel(), 0);
        QCOMPARE(p->getChannelInstance(), 0);
        QCOMPARE(p->getEffect(), 0);
        QCOMPARE(p->getQualifier(), 0);
        QCOMPARE(p->getParameter(), 0);
        QCOMPARE(p->getLinkedPid(), -1);
        // The null row is a bool running from false to true. It is the one bool in the info
        // histograms, beside 174 unsigned rows.
        QCOMPARE(p->getFormat(), TOLVAN_FORMAT_BOOL);
        QCOMPARE(p->getMin(), QVariant(false));
        QCOMPARE(p->getMax(), QVariant(true));
        QCOMPARE(p->getDefaultValue(), QVariant(false));
    }
}

void tst_FirstGenerationTables::formatHistograms_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("target");
    QTest::addColumn<QVector<int>>("histogram");  // float, int, uint, bool

    // The unsigned counts can be worked out from the blocks. Ardwick has 2 effect processors with
    // a type and 30 values each, 2 * 31 = 62. Dunmore has 4 * 31 = 124, plus 40 user buttons and
    // 77 channels with 4 user encoders each, 308, together 472. The 4 unsigned global rows are the
    // slots' address words.
    const int S = ORV_TARGET_SNAPSHOT, G = ORV_TARGET_GLOBAL, H = ORV_TARGET_SHOW, I = ORV_TARGET_INFO;
    QTest::newRow("Dunmore snapshot") << 5 << S << QVector<int>{3862, 964, 472, 3320};
    QTest::newRow("Dunmore global") << 5 << G << QVector<int>{7, 99, 4, 569};
    QTest::newRow("Dunmore show") << 5 << H << QVector<int>{0, 0, 0, 79};
    QTest::newRow("Dunmore info") << 5 << I << QVector<int>{0, 0, 174, 1};
    QTest::newRow("Ardwick snapshot") << 1 << S << QVector<int>{1216, 364, 62, 844};
    QTest::newRow("Ardwick global") << 1 << G << QVector<int>{7, 8, 0, 69};
    QTest::newRow("Ardwick show") << 1 << H << QVector<int>{0, 0, 0, 39};
    QTest::newRow("Ardwick info") << 1 << I << QVector<int>{0, 0, 174, 1};
}

void tst_FirstGenerationTables::formatHistograms()
{
    QFETCH(int, model);
    QFETCH(int, target);
    QFETCH(QVector<int>, histogram);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    const QList<Parameter*> list = listOf(m.data(), target, false);

    // The histogram comes first because it names a wrong format for the list as a whole; the loop
    // below then gives the id of a row whose range does not fit.
    QCOMPARE(histogramOf(list), histogram);
    for (Parameter* p : list) {
        const QString where = QString("pid %1").arg(p->getPid());
        // Every default lies within its range, and the range is not empty.
        if (p->getFormat() == TOLVAN_FORMAT_UINT) {
            // Unsigned rows are compared as unsigned numbers because their maximum can be
            // 4294967295. Read as a signed 32-bit number that would be -1 and lie below the
            // minimum of 0.
            QVERIFY2(p->getMin().toUInt() <= p->getDefaultValue().toUInt()
                         && p->getDefaultValue().toUInt() <= p->getMax().toUInt()
                         && p->getMin().toUInt() < p->getMax().toUInt(),
                     qPrintable(where));
        } else if (p->getFormat() != TOLVAN_FORMAT_BOOL) {
            // A double holds every float and every 32-bit integer exactly, so one comparison
            // serves both formats. Bool rows are left out because their range is fixed at false to
            // true.
            QVERIFY2(p->getMin().toDouble() <= p->getDefaultValue().toDouble()
                         && p->getDefaultValue().toDouble() <= p->getMax().toDouble()
                         && p->getMin().toDouble() < p->getMax().toDouble(),
                     qPrintable(where));
        }
        // Qualifiers have no map of their own per family: 0 to 6 are the valid codes for both, and
        // 7 already gives -1 in codeMaps().
        QVERIFY2(p->getQualifier() >= 0 && p->getQualifier() <= 6, qPrintable(where));
    }
}

void tst_FirstGenerationTables::stereoLinks_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("strings");
    QTest::addColumn<int>("linkedRows");

    // The expected count is instances times linked rows in a block. A Dunmore input block has 132
    // rows, less the six per-side ones leaves 126. The whole sum is 4032 + 464 + 486 + 1680 + 594
    // = 7256. Effect sends and returns, VCAs, flex channels and the main output add nothing, since
    // they are not paired.
    const int S = ORV_TARGET_SNAPSHOT, G = ORV_TARGET_GLOBAL;
    // Inputs without their six per-side rows (routing A and B, trim, polarity,
    // preamp gain and phantom), tablet inputs without four, subgroups, auxes
    // and matrices whole.
    QTest::newRow("Dunmore snapshot") << 5 << S << false << 32 * 126 + 4 * 116 + 6 * 81 + 14 * 120 + 6 * 99;
    // The solo rows of the pairable kinds.
    QTest::newRow("Dunmore global") << 5 << G << false << 32 + 4 + 6 + 14 + 6;
    // Lists with an expected count of 0 are tested as well, so a link that slipped into a safe
    // row, a checksum or a label fails here.
    QTest::newRow("Dunmore show") << 5 << int(ORV_TARGET_SHOW) << false << 0;
    QTest::newRow("Dunmore info") << 5 << int(ORV_TARGET_INFO) << false << 0;
    QTest::newRow("Dunmore snapshot labels") << 5 << S << true << 0;
    QTest::newRow("Dunmore global labels") << 5 << G << true << 0;
    // Inputs without trim and polarity, tablet inputs without trim.
    QTest::newRow("Ardwick snapshot") << 1 << S << false << 16 * 81 + 2 * 71 + 4 * 45 + 6 * 86;
    // Solos, and the aux function assigns.
    QTest::newRow("Ardwick global") << 1 << G << false << 16 + 2 + 4 + 12;
    // The sums above are 1296 + 142 + 180 + 516 = 2134 rows for the snapshot and 34 for the global
    // list. The 12 there are 6 aux solos and 6 aux function assigns.
    QTest::newRow("Ardwick show") << 1 << int(ORV_TARGET_SHOW) << false << 0;
    QTest::newRow("Ardwick snapshot labels") << 1 << S << true << 0;
}

void tst_FirstGenerationTables::stereoLinks()
{
    QFETCH(int, model);
    QFETCH(int, target);
    QFETCH(bool, strings);
    QFETCH(int, linkedRows);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    // The numeric list and the label list of a target have the same target number, so the flag is
    // needed to choose between them.
    const QList<Parameter*> list = listOf(m.data(), target, strings);
    // The coverage tells which accessor call returned a row, which lets the helper judge a link by
    // the two controls it joins and not just by two row numbers.
    const Coverage cov = cover(m.data(), model);
    checkStereoLinks(list, cov, linkedRows, true);
}

void tst_FirstGenerationTables::destinationLinks_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("destinationLink");

    // The list travels as an int because the column type is int; destinationLinks() casts it back
    // to the enum before it touches the table.
    const int S = int(FirstGenerationList::Snapshot);
    const int G = int(FirstGenerationList::Global);
    // The two directions of a pair are separate rows here. Slot rows are written as 135 + 134 *
    // slot + offset, so slotMatrixAccess_limit(3, 5) is 135 + 402 + 107 = 644 and its partner,
    // matrix 5 by address, is row 643.
    QTest::newRow("Dunmore slotAuxAccess_limit(0, 13)") << 5 << G << 223 << 222;
    QTest::newRow("Dunmore slotAuxAccess_limit(0, 12)") << 5 << G << 222 << 223;
    QTest::newRow("Dunmore slotMatrixAccess_limit(3, 5)") << 5 << G << 135 + 3 * 134 + 107 << 135 + 3 * 134 + 106;
    // VCAs do not form stereo pairs, so a limit aimed at one has no destination link, although it
    // sits among rows that do.
    QTest::newRow("Dunmore slotVcaAccess_limit(0, 0)") << 5 << G << 135 + 96 << -1;
    QTest::newRow("Dunmore talkbackAuxAssign(0, 0)") << 5 << G << 105 << 106;
    QTest::newRow("Dunmore talkbackMatrixAssign(0, 5)") << 5 << G << 130 << 129;
    QTest::newRow("Dunmore talkbackMainAssign(0)") << 5 << G << 104 << -1;
    // This is not the stereo link. inputAuxsendPan(0, 0) in row 101 has the stereo link 233, the
    // same send on the second input, and the destination link 104, the first input's send to the
    // second aux. Each send takes three rows, hence the step of 3.
    QTest::newRow("Dunmore inputAuxsendPan(0, 0)") << 5 << S << 101 << 104;
    QTest::newRow("Dunmore inputAuxsendPan(0, 1)") << 5 << S << 104 << 101;
    QTest::newRow("Dunmore inputSubgroupAssign(0, 2)") << 5 << S << 163 << 164;
    // Effect sends are not paired either, so the fader toward one carries -1 in the midst of a
    // linked input block.
    QTest::newRow("Dunmore inputFxsendFader(0, 0)") << 5 << S << 141 << -1;
    // The row is 294 + 39 + 4999 = 5332 and the partner one send earlier, 5329. An effect return
    // has no stereo link itself, yet its sends to paired auxes carry destination links.
    QTest::newRow("Dunmore fxreturnAuxsendBal(3, 13)") << 5 << S << 98 * 3 + 3 * 13 + 4999 << 98 * 3 + 3 * 12 + 4999;
    // Sends from a subgroup to a matrix carry no destination link, although the talkback assigns
    // and the slots' access limits toward the matrices do.
    QTest::newRow("Dunmore subgroupMatrixMute(0, 0)") << 5 << S << 5357 + 63 << -1;
    QTest::newRow("Ardwick talkbackAuxAssign(0, 5)") << 1 << G << 75 << 74;
    QTest::newRow("Ardwick talkbackSubgroupAssign(0, 3)") << 1 << G << 79 << 78;
    QTest::newRow("Ardwick inputAuxsendPan(0, 0)") << 1 << S << 48 << 51;
    QTest::newRow("Ardwick inputAuxsendPan(0, 1)") << 1 << S << 51 << 48;
    QTest::newRow("Ardwick inputSubgroupAssign(0, 2)") << 1 << S << 78 << 79;
    QTest::newRow("Ardwick inputVcaAssign(0, 0)") << 1 << S << 80 << -1;
    QTest::newRow("Ardwick ipadinSubgroupAssign(1, 1)") << 1 << S << 1329 + 72 + 65 << 1329 + 72 + 64;
}

// Carried by the tables though nothing reads it: the same control toward the
// paired aux, subgroup or matrix.
void tst_FirstGenerationTables::destinationLinks()
{
    QFETCH(int, model);
    QFETCH(int, list);
    QFETCH(int, row);
    QFETCH(int, destinationLink);
    // The raw table rows are read here, since the check concerns a descriptor field and not a
    // property of the Parameter objects.
    const auto& rows = tableOf(model).descriptors(FirstGenerationList(list));
    // The row number comes from the data table, so it is checked against the list before it is
    // used as an index.
    QVERIFY(row < int(rows.size()));
    QCOMPARE(rows[size_t(row)].destinationLinkRow, destinationLink);

    // Every destination link is mutual; the two rows differ only in the
    // section instance, odd n with n + 1.
    int linked = 0;
    // This walk over the whole list does not depend on the row under test and is repeated for each
    // data row. A list is thus fully checked as soon as one of its rows appears in the data.
    for (size_t r = 0; r < rows.size(); ++r) {
        const int d = rows[r].destinationLinkRow;
        if (d < 0)
            continue;
        // Both ends of a pair are counted, so the total is the number of linked rows and not the
        // number of pairs.
        ++linked;
        const auto& x = rows[r];
        const auto& y = rows[size_t(d)];
        // The partner must point back to the row that led to it. A chain or a link to itself would
        // fail here or at the instance check below.
        QCOMPARE(y.destinationLinkRow, int(r));
        QCOMPARE(y.channel, x.channel);
        QCOMPARE(y.channelInstance, x.channelInstance);
        QCOMPARE(y.effect, x.effect);
        QCOMPARE(y.parameter, x.parameter);
        // Flipping the lowest bit of the zero-based number swaps the two sides of a pair. Instance
        // 1 gives 0 ^ 1 = 1, which is instance 2, and instance 14 gives 13 ^ 1 = 12, which is
        // instance 13.
        QCOMPARE((x.effectInstance - 1) ^ 1, y.effectInstance - 1);
    }
    // Aux sends and subgroup assigns of the inputs, tablet inputs and effect
    // returns; the talkback assigns and the controller slots' access limits.
    const bool dunmore = isDunmore(model);
    // On Dunmore 40 channels have 14 sends of 3 rows and 6 subgroup assigns each, 40 * 48 = 1920;
    // on Ardwick it is 20 * 22 = 440. The 26 targets of the Dunmore global list are 14 auxes, 6
    // subgroups and 6 matrices, once for the talkback and once for each of the 4 slots, 130 rows.
    // Ardwick has 6 + 4 there.
    const int expected = list == int(FirstGenerationList::Snapshot) ? (dunmore ? 40 * (42 + 6) : 20 * (18 + 4))
                                                 : (dunmore ? 26 + 4 * 26 : 6 + 4);
    QCOMPARE(linked, expected);
}

void tst_FirstGenerationTables::accessorRows_data()
{
    // One model value per family is enough here, because the other values of a family create the
    // same model class.
    QTest::addColumn<int>("model");
    QTest::newRow("Ardwick") << 1;
    QTest::newRow("Dunmore") << 5;
}

// Every row but the null rows and the rows that have no accessor is returned
// by exactly one accessor for exactly one argument pair within the model's
// counts; every argument outside them gives null, and so does every accessor
// for a control the model lacks.
void tst_FirstGenerationTables::accessorRows()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    // The walk calls every accessor over the argument ranges of the model and records which row
    // each call returned. Its own findings, such as a null inside the range, are looked at first,
    // as the hit counts below mean little without them.
    const Coverage cov = cover(m.data(), model);
    // Only the first ten messages are printed, since one wrong instance count can produce
    // hundreds.
    QVERIFY2(cov.faults.isEmpty(), qPrintable(cov.faults.mid(0, 10).join("\n")));
    // name(snapshot), an alias of the channel names, is left out of the count.
    QCOMPARE(cov.accessorsWithResults + 1, isDunmore(model) ? 568 : 351);

    // Both ends are included, so range(2, 100) gives 99 ids.
    auto range = [](int from, int to) {
        QSet<int> s;
        for (int i = from; i <= to; ++i)
            s << i;
        return s;
    };
    // These global rows are reached by id alone. On Ardwick 16 to 19 are the oscillator rows,
    // which exist in the table without being offered; on Dunmore the same controls are rows 18 to
    // 21 and have accessors, so they are missing from its set.
    const QSet<int> globalWithout = isDunmore(model) ? QSet<int>{0, 1, 3, 4, 5, 6, 10, 11}
                                                     : QSet<int>{0, 1, 3, 4, 5, 6, 7, 11, 16, 17, 18, 19};
    // The members are the target, the choice of its label list, and the ids no accessor may
    // return. In the info list 3 and 11 have accessors of their own and 12 onward are the
    // checksums, which leaves 0 to 2 and 4 to 10. Of the 101 show labels only label 1, the show
    // name, has one.
    const struct {
        int target;
        bool strings;
        QSet<int> without;
    } lists[] = {
        {ORV_TARGET_SNAPSHOT, false, {0}},
        {ORV_TARGET_GLOBAL, false, globalWithout},
        {ORV_TARGET_SHOW, false, {0}},
        {ORV_TARGET_INFO, false, QSet<int>{0, 1, 2} + range(4, 10)},
        {ORV_TARGET_SNAPSHOT, true, {0}},
        {ORV_TARGET_GLOBAL, true, {0}},
        {ORV_TARGET_SHOW, true, QSet<int>{0} + range(2, 100)},
        {ORV_TARGET_METER, false, {0, 1, 2}},
    };
    for (const auto& l : lists) {
        const QList<Parameter*> list = listOf(m.data(), l.target, l.strings);
        for (Parameter* p : list) {
            // A row that no call returned is missing from the map, and value() then gives a
            // default entry, which has to count as zero hits.
            const int hits = cov.hits.value(p).count;
            // Exactly one hit is required, so two accessors that return the same row fail just as
            // a row without an accessor does. Rows in the without set must have none, which keeps
            // that set from going stale when an accessor is added.
            QVERIFY2(hits == (l.without.contains(p->getPid()) ? 0 : 1),
                     qPrintable(QString("target %1%2 pid %3: %4 hits")
                                    .arg(l.target).arg(l.strings ? " strings" : "").arg(p->getPid()).arg(hits)));
        }
    }
}

void tst_FirstGenerationTables::lackedAccessors_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("lacked");
    // 221 is the length of the list of names at the top; 4 are the accessors for record buses and
    // function assigns.
    QTest::newRow("Ardwick") << 1 << 221;
    QTest::newRow("Dunmore") << 5 << 4;
}

// What one family lacks the other has: the accessors a model lacks answer
// null, every other per-control accessor answers for its first instance.
void tst_FirstGenerationTables::lackedAccessors()
{
    QFETCH(int, model);
    QFETCH(int, lacked);
    QScopedPointer<OrvDeviceParameterModel> own(createFirstGenerationModel(model));
    // The model of the other family is built beside the tested one to confirm that a name missing
    // here is a real control there.
    QScopedPointer<OrvDeviceParameterModel> other(createFirstGenerationModel(isDunmore(model) ? 1 : 5));

    int nulls = 0;
    // Accessors without a control argument are passed over here, as their absence is not recorded
    // in the two name sets; the oscillator ones are checked at the end of this test.
    for (const AccessorCall& c : allAccessorCalls()) {
        if (!c.perControl)
            continue;
        // Instance 0 exists for every control a family has, so null can only mean that the control
        // is missing. An accessor with fewer arguments has no use for the spare zeros.
        Parameter* p = c.call(own.data(), 0, 0);
        // The equality works both ways: a listed accessor that answers fails, and so does an
        // unlisted one that gives null.
        QVERIFY2((p == nullptr) == lacks(model, c.name), c.name.constData());
        if (!p) {
            ++nulls;
            QVERIFY2(c.call(other.data(), 0, 0), c.name.constData());
        }
    }
    // The loop has matched nulls with the list one by one, so this count also finds a listed name
    // that no per-control accessor carries: such a name would never be visited and the number
    // would come out too low.
    QCOMPARE(nulls, lacked);
    // This does not depend on the model. A name entered twice in the array would make the set
    // smaller than 221.
    QCOMPARE(int(ardwickLacks().size()), 221);

    // The oscillator rows exist on both families; only the Dunmore family
    // offers them.
    QCOMPARE(own->functionGeneratorEnable() != nullptr, isDunmore(model));
    QCOMPARE(own->functionGeneratorFader() != nullptr, isDunmore(model));
    QCOMPARE(own->functionGeneratorFunction() != nullptr, isDunmore(model));
    QCOMPARE(own->functionGeneratorFrequency() != nullptr, isDunmore(model));
    // The look-up by id goes past the accessors and so finds the row on Ardwick too, where
    // functionGeneratorEnable() gives null. There the row number is 16, because the family has two
    // mute groups fewer and one unnamed row more ahead of it.
    Parameter* oscillator = own->globalParameterFromID(isDunmore(model) ? 18 : 16);
    QCOMPARE(oscillator->getEffect(), int(OrvEnums::ORVEFFECT_FUNCTION_GENERATOR));
    QCOMPARE(oscillator->getParameter(), int(OrvEnums::ORVPARAMETER_ENABLE));
}

void tst_FirstGenerationTables::anchors_data()
{
    // An anchor names a model and one accessor call and lists what the returned row must look
    // like. checkAnchor() does the comparing, so the test body is the same for several hundred
    // entries.
    QTest::addColumn<Anchor>("anchor");
    const int S = ORV_TARGET_SNAPSHOT, G = ORV_TARGET_GLOBAL, H = ORV_TARGET_SHOW, I = ORV_TARGET_INFO,
              M = ORV_TARGET_METER;
    const int fF = TOLVAN_FORMAT_FLOAT, fI = TOLVAN_FORMAT_INT, fU = TOLVAN_FORMAT_UINT, fB = TOLVAN_FORMAT_BOOL,
              fS = TOLVAN_FORMAT_STRING;
    const int D = kDunmoreModel, A = kArdwickModel;
    using E = OrvEnums;
    // named() stands for an accessor without arguments and call() for one with one or two. row()
    // takes the target, the id and, where the entry states it, the stereo link, with -1 for none.
    // address() lists channel, section and qualifier, each as kind and instance, and then the
    // parameter; value() lists format, minimum, maximum and default.
    auto add = [](const char* name, const Anchor& a) { QTest::newRow(name) << a; };

    // ---- Dunmore global table
    add("D soloLocation()", named(D, "soloLocation").row(G, 2, -1)
            .address(0, 0, 0, 0, 0, 0, E::ORVPARAMETER_SOLO_LOCATION).value(fI, 0, 2, 2));
    add("D temperature()", named(D, "temperature").row(G, 7).value(fF, 0.0f, 40.0f, 20.0f));
    add("D lastSnapshot()", named(D, "lastSnapshot").row(G, 8).value(fI, -1, 99, -1));
    add("D snapshotDirty()", named(D, "snapshotDirty").row(G, 9).value(fB, false, true, false));
    // The argument counts from 0 and the address from 1, so argument 5 is section instance 6. Six
    // rows, 12 to 17, hold the mute groups, and the oscillator follows at 18.
    add("D mutegroupEnable(5)", call(D, "mutegroupEnable", 5).row(G, 17, -1)
            .address(0, 0, E::ORVEFFECT_MUTEGROUP, 6, 0, 0, E::ORVPARAMETER_ENABLE));
    add("D functionGeneratorEnable()", named(D, "functionGeneratorEnable").row(G, 18)
            .address(0, 0, E::ORVEFFECT_FUNCTION_GENERATOR, 1, 0, 0, E::ORVPARAMETER_ENABLE)
            .value(fB, false, true, false));
    add("D functionGeneratorFader()", named(D, "functionGeneratorFader").row(G, 19).value(fF, -120.0f, 0.0f, -120.0f));
    add("D functionGeneratorFunction()", named(D, "functionGeneratorFunction").row(G, 20).value(fI, 0, 5, 0));
    add("D functionGeneratorFrequency()", named(D, "functionGeneratorFrequency").row(G, 21)
            .value(fF, 20.0f, 20000.0f, 100.0f));
    add("D rtaEnable()", named(D, "rtaEnable").row(G, 22).address(0, 0, E::ORVEFFECT_RTA, 1, 0, 0, E::ORVPARAMETER_ENABLE));
    add("D rtaInputChannel()", named(D, "rtaInputChannel").row(G, 23).value(fI, 0, 17000, 10000));
    // Solos follow one another by channel kind with no gap: 32 inputs from 24, 4 tablet inputs
    // from 56, 4 effect sends from 60. Neighbours of a pairable kind link to each other, so 24 and
    // 25 point at one another.
    add("D inputSolo(0)", call(D, "inputSolo", 0).row(G, 24, 25)
            .address(E::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_SOLO).value(fB, false, true, false));
    add("D inputSolo(1)", call(D, "inputSolo", 1).row(G, 25, 24));
    add("D fxsendSolo(0)", call(D, "fxsendSolo", 0).row(G, 60, -1));
    // Index 5 at row 93 puts the VCAs at 88 to 93 and the matrices right behind them at 94 to 99.
    // The last VCA has no link while the last matrix links back to 98.
    add("D vcaSolo(5)", call(D, "vcaSolo", 5).row(G, 93, -1));
    add("D matrixSolo(5)", call(D, "matrixSolo", 5).row(G, 99, 98));
    add("D soloFader(0)", call(D, "soloFader", 0).row(G, 100).address(E::ORVCHANNEL_SOLO, 1, 0, 0, 0, 0,
                                                                        E::ORVPARAMETER_FADER)
            .value(fF, -120.0f, 10.0f, 0.0f));
    add("D talkbackRouting(0)", call(D, "talkbackRouting", 0).row(G, 101, -1).value(fI, 0, 17000, 1031));
    add("D talkbackMainAssign(0)", call(D, "talkbackMainAssign", 0).row(G, 104)
            .address(E::ORVCHANNEL_TALKBACK, 1, E::ORVEFFECT_MAIN, 1, 0, 0, E::ORVPARAMETER_ASSIGN));
    // The stereo link is -1 although this row has a destination link to row 106. The 14 auxes take
    // rows 105 to 118, 6 subgroups 119 to 124 and 6 matrices 125 to 130, where the next entry
    // ends.
    add("D talkbackAuxAssign(0, 0)", call(D, "talkbackAuxAssign", 0, 0).row(G, 105, -1));
    add("D talkbackMatrixAssign(0, 5)", call(D, "talkbackMatrixAssign", 0, 5).row(G, 130)
            .address(E::ORVCHANNEL_TALKBACK, 1, E::ORVEFFECT_MATRIX, 6, 0, 0, E::ORVPARAMETER_ASSIGN));
    add("D lrDefeat()", named(D, "lrDefeat").row(G, 131, -1)
            .address(E::ORVCHANNEL_MONITOR, 1, 0, 0, 0, 0, E::ORVPARAMETER_LR_DEFEAT));
    // This is row 131 again, reached by the accessor with an instance argument. Both names must
    // lead to one row.
    add("D monitorLr_defeat(0)", call(D, "monitorLr_defeat", 0).row(G, 131));
    add("D monitorDelayEnable(0)", call(D, "monitorDelayEnable", 0).row(G, 133).value(fB, false, true, true));
    add("D monitorDelayDistance(0)", call(D, "monitorDelayDistance", 0).row(G, 134)
            .address(E::ORVCHANNEL_MONITOR, 1, E::ORVEFFECT_DELAY, 1, 0, 0, E::ORVPARAMETER_DISTANCE)
            .value(fF, 0.0f, 115.85f, 0.0f));
    // The first of four slot blocks starts here. Each has 134 rows, so a slot's row is 135 + 134 *
    // slot + offset, and the blocks end at 670.
    add("D slotFollow_selected_userbank(0)", call(D, "slotFollow_selected_userbank", 0).row(G, 135, -1)
            .address(E::ORVCHANNEL_SLOT, 1, 0, 0, 0, 0, E::ORVPARAMETER_FOLLOW_SELECTED_USERBANK)
            .value(fB, false, true, true));
    add("D slotView_auto(0)", call(D, "slotView_auto", 0).row(G, 142).value(fB, false, true, false));
    add("D slotOrvcs_ip_address(0)", call(D, "slotOrvcs_ip_address", 0).row(G, 145).value(fU, 0u, 4294967295u, 0u));
    add("D slotOlder_selected_channel(0)", call(D, "slotOlder_selected_channel", 0).row(G, 152)
            .address(E::ORVCHANNEL_SLOT, 1, 0, 0, 0, 0, E::ORVPARAMETER_OLDER_SELECTED_CHANNEL));
    add("D slotChannel_view(0)", call(D, "slotChannel_view", 0).row(G, 154).value(fI, -1, 99, -1));
    add("D slotOlder_channel_view(0)", call(D, "slotOlder_channel_view", 0).row(G, 156)
            .address(E::ORVCHANNEL_SLOT, 1, 0, 0, 0, 0, E::ORVPARAMETER_OLDER_CHANNEL_VIEW));
    // The sum is 292: the second block starts at 269 and the mix selection has offset 23 in it.
    add("D slotMix_select(1)", call(D, "slotMix_select", 1).row(G, 134 + 135 + 23).value(fI, -1, 99, 0));
    add("D slotScreen_brightness(0)", call(D, "slotScreen_brightness", 0).row(G, 169).value(fI, 1, 4, 3));
    add("D slotXlr_brightness(0)", call(D, "slotXlr_brightness", 0).row(G, 170).value(fI, 0, 3, 3));
    add("D slotTalkback_mode(0)", call(D, "slotTalkback_mode", 0).row(G, 184)
            .address(E::ORVCHANNEL_SLOT, 1, 0, 0, 0, 0, E::ORVPARAMETER_TALKBACK_MODE).value(fI, 0, 2, 2));
    add("D slotAuto_return(0)", call(D, "slotAuto_return", 0).row(G, 187).value(fI, 0, 6, 0));
    // Three sets of 6 user-bank rows follow each other, the current ones at 189 to 194, the old
    // ones from 195 and the older ones from 201. The current set has the view-group kind as its
    // section, the older set a kind of its own.
    add("D slotUserbankAssign(0, 5)", call(D, "slotUserbankAssign", 0, 5).row(G, 194)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_VIEWGROUP, 6, 0, 0, E::ORVPARAMETER_ASSIGN));
    add("D slotOlder_userbankAssign(0, 0)", call(D, "slotOlder_userbankAssign", 0, 0).row(G, 201)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_OLDER_USERBANK, 1, 0, 0, E::ORVPARAMETER_ASSIGN));
    add("D slotRecallConfirmation(0)", call(D, "slotRecallConfirmation", 0).row(G, 208)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_RECALL, 1, 0, 0, E::ORVPARAMETER_CONFIRMATION)
            .value(fB, false, true, true));
    // This row holds a destination link to row 222 in the table, but the parameter's linked id
    // speaks of the stereo link alone and stays at -1.
    add("D slotAuxAccess_limit(0, 13)", call(D, "slotAuxAccess_limit", 0, 13).row(G, 223, -1)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_AUX, 14, 0, 0, E::ORVPARAMETER_ACCESS_LIMIT));
    add("D slotViewgroupAccess_limit(0)", call(D, "slotViewgroupAccess_limit", 0).row(G, 255)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_VIEWGROUP, 1, 0, 0, E::ORVPARAMETER_ACCESS_LIMIT));
    add("D slotUserencoderSafe(0)", call(D, "slotUserencoderSafe", 0).row(G, 265)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_USERENCODER, 1, 0, 0, E::ORVPARAMETER_SAFE));
    add("D slotSticky_channelSafe(0)", call(D, "slotSticky_channelSafe", 0).row(G, 268)
            .address(E::ORVCHANNEL_SLOT, 1, E::ORVEFFECT_STICKY_CHANNEL, 1, 0, 0, E::ORVPARAMETER_SAFE));
    // Row 269 has the same parameter kind as row 135 and differs in the channel instance, which
    // shows where the second block begins.
    add("D slotFollow_selected_userbank(1)", call(D, "slotFollow_selected_userbank", 1).row(G, 269)
            .address(E::ORVCHANNEL_SLOT, 2, 0, 0, 0, 0, E::ORVPARAMETER_FOLLOW_SELECTED_USERBANK));
    // The fourth block starts at 135 + 3 * 134 = 537 and the selected channel has offset 15, which
    // gives 552.
    add("D slotSelected_channel(3)", call(D, "slotSelected_channel", 3).row(G, 552, -1)
            .address(E::ORVCHANNEL_SLOT, 4, 0, 0, 0, 0, E::ORVPARAMETER_SELECTED_CHANNEL).value(fI, -1, 99, 1));
    add("D slotLockAccess_limit(3)", call(D, "slotLockAccess_limit", 3).row(G, 668));
    // After four blocks, 135 + 4 * 134 = 671, the slots are over. The transport rows 672 to 678
    // then close the list of 679.
    add("D orvcs_routingSafe(0)", call(D, "orvcs_routingSafe", 0).row(G, 671)
            .address(E::ORVCHANNEL_ORVCS_ROUTING, 1, 0, 0, 0, 0, E::ORVPARAMETER_SAFE));
    add("D transportMultitrack_channels(0)", call(D, "transportMultitrack_channels", 0).row(G, 672)
            .address(E::ORVCHANNEL_TRANSPORT, 1, 0, 0, 0, 0, E::ORVPARAMETER_MULTITRACK_CHANNELS)
            .value(fI, 1, 32, 24));
    add("D transportMultitrack_bits(0)", call(D, "transportMultitrack_bits", 0).row(G, 673).value(fI, 16, 24, 24));
    add("D transportMusic_loop(0)", call(D, "transportMusic_loop", 0).row(G, 676).value(fI, 0, 2, 0));
    add("D transportMusic_play_next(0)", call(D, "transportMusic_play_next", 0).row(G, 677)
            .value(fB, false, true, true));
    add("D transportMusic_shuffle(0)", call(D, "transportMusic_shuffle", 0).row(G, 678));

    // ---- Dunmore show, info, label and meter lists
    add("D inputSafe(0)", call(D, "inputSafe", 0).row(H, 1, -1)
            .address(E::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_SAFE).value(fB, false, true, false));
    // Protection rows follow the channel order: 32 inputs, 4 tablet inputs, 4 effect sends, 4
    // effect returns and 6 subgroups fill rows 1 to 50, so the main output is 51. After it come 14
    // auxes, 6 VCAs and 6 matrices up to row 77.
    add("D mainoutSafe(0)", call(D, "mainoutSafe", 0).row(H, 51));
    add("D matrixSafe(5)", call(D, "matrixSafe", 5).row(H, 77).address(E::ORVCHANNEL_MATRIX, 6, 0, 0, 0, 0,
                                                                          E::ORVPARAMETER_SAFE));
    add("D routingSafe(0)", call(D, "routingSafe", 0).row(H, 78).address(E::ORVCHANNEL_ROUTING, 1, 0, 0, 0, 0,
                                                                            E::ORVPARAMETER_SAFE));
    add("D imageCrc()", named(D, "imageCrc").row(I, 3).address(0, 0, 0, 0, 0, 0, E::ORVPARAMETER_IMAGECRC)
            .value(fU, 0u, 4294967295u, 0u));
    add("D notesCrc()", named(D, "notesCrc").row(I, 11).address(0, 0, 0, 0, 0, 0, E::ORVPARAMETER_NOTESCRC));
    // The checksums of 99 snapshots fill rows 12 to 110 and those of 64 images rows 111 to 174.
    // Their addresses are all alike, so the row number is the one thing that tells them apart.
    add("D snapshotCrc(0)", call(D, "snapshotCrc", 0).row(I, 12).address(0, 0, 0, 0, 0, 0, E::ORVPARAMETER_CRC));
    add("D snapshotCrc(98)", call(D, "snapshotCrc", 98).row(I, 110));
    // This accessor takes an image number and is a different one from imageCrc() without
    // arguments, which returns row 3.
    add("D imageCrc(0)", call(D, "imageCrc", 0).row(I, 111).address(0, 0, 0, 0, 0, 0, E::ORVPARAMETER_CRC));
    add("D imageCrc(63)", call(D, "imageCrc", 63).row(I, 174));
    add("D inputName(31)", call(D, "inputName", 31).row(S, 32, -1)
            .address(E::ORVCHANNEL_INPUT, 32, 0, 0, 0, 0, E::ORVPARAMETER_NAME)
            .value(fS, QString(), QString(), QString()));
    // The names before this one belong to 32 + 4 + 4 + 4 + 6 + 1 + 14 + 6 = 71 channels, so the
    // mute groups start at label 72 and the user banks six later.
    add("D mutegroupName(0)", call(D, "mutegroupName", 0).row(S, 72)
            .address(E::ORVCHANNEL_MUTEGROUP, 1, 0, 0, 0, 0, E::ORVPARAMETER_NAME));
    add("D userbankName(0)", call(D, "userbankName", 0).row(S, 78)
            .address(E::ORVCHANNEL_VIEWGROUP, 1, 0, 0, 0, 0, E::ORVPARAMETER_NAME));
    add("D matrixName(5)", call(D, "matrixName", 5).row(S, 89));
    // name(n) is label n + 2 and therefore starts with the second input. The highest argument, 87,
    // reaches label 89, the last of the list.
    add("D name(0)", call(D, "name", 0).row(S, 2));
    add("D name(87)", call(D, "name", 87).row(S, 89));
    add("D slotName(0)", call(D, "slotName", 0).row(G, 1, -1)
            .address(E::ORVCHANNEL_SLOT, 1, 0, 0, 0, 0, E::ORVPARAMETER_NAME)
            .value(fS, QString(), QString(), QString()));
    // The labels are grouped by parameter and not by slot: names 1 to 4, then the second set 5 to
    // 8, then the three transport labels 9 to 11.
    add("D slotOrvcs_name(3)", call(D, "slotOrvcs_name", 3).row(G, 8)
            .address(E::ORVCHANNEL_SLOT, 4, 0, 0, 0, 0, E::ORVPARAMETER_ORVCS_NAME));
    add("D transportMultitrack_record_song(0)", call(D, "transportMultitrack_record_song", 0).row(G, 9)
            .address(E::ORVCHANNEL_TRANSPORT, 1, 0, 0, 0, 0, E::ORVPARAMETER_MULTITRACK_RECORD_SONG));
    add("D transportMusic_track(0)", call(D, "transportMusic_track", 0).row(G, 11)
            .address(E::ORVCHANNEL_TRANSPORT, 1, 0, 0, 0, 0, E::ORVPARAMETER_MUSIC_TRACK));
    add("D showName()", named(D, "showName").row(H, 1, -1).address(0, 0, 0, 0, 0, 0, E::ORVPARAMETER_NAME)
            .value(fS, QString(), QString(), QString()));
    // Meters: the channel kind holds the meter type.
    add("D rtaMeterBand(0)", call(D, "rtaMeterBand", 0).row(M, 3).address(E::METERTYPE_RTA_BAND, 0, 0, 0, 0, 0, 0)
            .value(fF, -300.0f, 0.0f, -300.0f));
    // Seven meters belong to each input, starting at 34 behind the analyser bands, and the gate
    // reduction is the third: 34 + 2 = 36.
    add("D inputMeterGateGainreduce(0)", call(D, "inputMeterGateGainreduce", 0).row(M, 36)
            .address(E::METERTYPE_GATE_GR, 0, 0, 0, 0, 0, 0));
    // This is the last input meter, 34 + 31 * 7 + 6 = 257, and the tablet inputs follow with four
    // meters each.
    add("D inputMeterCompOut(31)", call(D, "inputMeterCompOut", 31).row(M, 257));
    add("D ipadinMeterCompGainreduce(3)", call(D, "ipadinMeterCompGainreduce", 3).row(M, 272)
            .address(E::METERTYPE_COMP_GR, 0, 0, 0, 0, 0, 0));
    add("D fxsendMeterSend(3)", call(D, "fxsendMeterSend", 3).row(M, 277));
    add("D fxreturnMeterPrefader_r(3)", call(D, "fxreturnMeterPrefader_r", 3).row(M, 285));
    add("D subgroupMeterOut(0)", call(D, "subgroupMeterOut", 0).row(M, 286));
    // The main output has eight meters, 310 to 317, left and right in turn for each kind. The
    // auxes start after it at 318 with four each, which puts auxMeterOut(13) at 318 + 52 = 370.
    add("D mainoutMeterCompGainreduce_r(0)", call(D, "mainoutMeterCompGainreduce_r", 0).row(M, 315)
            .address(E::METERTYPE_COMP_GR, 0, 0, 0, 0, 0, 0));
    add("D auxMeterOut(13)", call(D, "auxMeterOut", 13).row(M, 370));
    add("D matrixMeterCompOut(5)", call(D, "matrixMeterCompOut", 5).row(M, 397)
            .address(E::METERTYPE_NORMAL, 0, 0, 0, 0, 0, 0));

    // ---- Dunmore snapshot table, input side
    add("D slotUserbutton1(0)", call(D, "slotUserbutton1", 0).row(S, 1, -1)
            .address(E::ORVCHANNEL_SLOT, 1, 0, 0, 0, 0, E::ORVPARAMETER_USERBUTTON1)
            .value(fU, 0u, 4294967295u, 15728899u));
    // Buttons are stored slot by slot, eight to a slot: 1 + 8 * 2 + 2 = 19. The highest is 1 + 8 *
    // 4 + 7 = 40, from the fifth slot that the snapshot list has and the global list has not.
    add("D slotUserbutton3(2)", call(D, "slotUserbutton3", 2).row(S, 19).value(fU, 0u, 4294967295u, 4194563u));
    add("D slotUserbutton6(4)", call(D, "slotUserbutton6", 4).row(S, 38)
            .address(E::ORVCHANNEL_SLOT, 5, 0, 0, 0, 0, E::ORVPARAMETER_USERBUTTON6)
            .value(fU, 0u, 4294967295u, 4195331u));
    add("D slotUserbutton8(4)", call(D, "slotUserbutton8", 4).row(S, 40).value(fU, 0u, 4294967295u, 0u));
    add("D inputRoutinga(0)", call(D, "inputRoutinga", 0).row(S, 41, -1)
            .address(E::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_ROUTINGA).value(fI, 0, 17000, 1000));
    // Input blocks start at 41 and have 132 rows, so input index 31 begins at 41 + 31 * 132 =
    // 4133. The default source rises with the input, from 1000 to 1031.
    add("D inputRoutinga(31)", call(D, "inputRoutinga", 31).row(S, 4133, -1).value(fI, 0, 17000, 1031));
    add("D inputRoutingb(31)", call(D, "inputRoutingb", 31).row(S, 4134, -1).value(fI, 0, 17000, 2031));
    // The choice between the two routings is shared by a stereo pair and linked, 43 + 132 = 175,
    // while the routings themselves stay separate for each side.
    add("D inputRoutingaselect(0)", call(D, "inputRoutingaselect", 0).row(S, 43, 175).value(fB, false, true, true));
    add("D inputTrim(0)", call(D, "inputTrim", 0).row(S, 44, -1).value(fF, -40.0f, 20.0f, 0.0f));
    add("D inputTrim(1)", call(D, "inputTrim", 1).row(S, 176, -1));
    add("D inputColor(0)", call(D, "inputColor", 0).row(S, 46).value(fI, -1, 16, -1));
    add("D inputInvert(0)", call(D, "inputInvert", 0).row(S, 47, -1));
    add("D inputFader(0)", call(D, "inputFader", 0).row(S, 49, 181)
            .address(E::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_FADER).value(fF, -120.0f, 10.0f, -120.0f));
    add("D inputFader(1)", call(D, "inputFader", 1).row(S, 181, 49));
    // Index 31 is the second half of its pair and links one block back, 4141 - 132 = 4009.
    add("D inputFader(31)", call(D, "inputFader", 31).row(S, 4141, 4009));
    add("D inputStlink(0)", call(D, "inputStlink", 0).row(S, 52).value(fB, false, true, false));
    // The row is 264 + 6 + 53 = 323. Each slot has two rows, sticky and user encoder, so the slot
    // index is multiplied by 2.
    add("D inputSlotSticky(2, 3)", call(D, "inputSlotSticky", 2, 3).row(S, 132 * 2 + 2 * 3 + 53)
            .address(E::ORVCHANNEL_INPUT, 3, E::ORVEFFECT_SLOT, 4, 0, 0, E::ORVPARAMETER_STICKY));
    add("D inputSlotUserencoder(0, 0)", call(D, "inputSlotUserencoder", 0, 0).row(S, 54)
            .value(fU, 0u, 65535u, 0u));
    add("D inputPreampGain(0)", call(D, "inputPreampGain", 0).row(S, 61, -1)
            .address(E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_PREAMP, 1, 0, 0, E::ORVPARAMETER_GAIN)
            .value(fF, 0.0f, 60.0f, 0.0f));
    add("D inputPreampPhantom(5)", call(D, "inputPreampPhantom", 5).row(S, 132 * 5 + 62, -1));
    add("D inputHpfFreq(0)", call(D, "inputHpfFreq", 0).row(S, 64).value(fF, 20.0f, 700.0f, 20.0f));
    add("D inputHpfSlope(0)", call(D, "inputHpfSlope", 0).row(S, 65).value(fI, 0, 3, 2));
    add("D inputGateThresh(0)", call(D, "inputGateThresh", 0).row(S, 68).value(fF, -80.0f, 0.0f, -80.0f));
    add("D inputGateAttack(0)", call(D, "inputGateAttack", 0).row(S, 69).value(fF, 0.1f, 300.0f, 0.1f));
    add("D inputGateRange(0)", call(D, "inputGateRange", 0).row(S, 71).value(fF, 0.0f, 60.0f, 60.0f));
    add("D inputCompThresh(0)", call(D, "inputCompThresh", 0).row(S, 76).value(fF, -80.0f, 0.0f, 0.0f));
    add("D inputCompKnee(0)", call(D, "inputCompKnee", 0).row(S, 80).value(fI, 0, 1, 1));
    add("D inputPeqHighType(0)", call(D, "inputPeqHighType", 0).row(S, 83)
            .address(E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_PEQ, 1, E::ORVQUALIFIER_HIGH, 1, E::ORVPARAMETER_TYPE)
            .value(fI, 0, 12, 4));
    // Four bands with four rows each run from 83 to 98, high band first. The low band starts at 95
    // and its frequency is the third row, 97.
    add("D inputPeqLowFreq(0)", call(D, "inputPeqLowFreq", 0).row(S, 97)
            .address(E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_PEQ, 1, E::ORVQUALIFIER_LOW, 1, E::ORVPARAMETER_FREQ)
            .value(fF, 20.0f, 20000.0f, 80.0f));
    // Three rows per aux start at 99 with the fader. The linked row is the same send on the first
    // input, so the link crosses the input and leaves the aux unchanged.
    add("D inputAuxsendFader(1, 13)", call(D, "inputAuxsendFader", 1, 13).row(S, 132 + 3 * 13 + 99, 3 * 13 + 99)
            .address(E::ORVCHANNEL_INPUT, 2, E::ORVEFFECT_AUXSEND, 14, 0, 0, E::ORVPARAMETER_FADER));
    add("D inputAuxsendPan(0, 0)", call(D, "inputAuxsendPan", 0, 0).row(S, 101, 233)
            .value(fF, -1.0f, 1.0f, 0.0f));
    // The 14 aux sends take 42 rows, which puts the first effect send at 99 + 42 = 141.
    add("D inputFxsendFader(0, 0)", call(D, "inputFxsendFader", 0, 0).row(S, 141)
            .address(E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_FXSEND, 1, 0, 0, E::ORVPARAMETER_FADER));
    add("D inputUserbankAssign(0, 0)", call(D, "inputUserbankAssign", 0, 0).row(S, 155)
            .address(E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_VIEWGROUP, 1, 0, 0, E::ORVPARAMETER_ASSIGN));
    add("D inputSubgroupAssign(0, 2)", call(D, "inputSubgroupAssign", 0, 2).row(S, 163));
    // This is the last input row: VCA assigns start at offset 126 of a block, so 41 + 31 * 132 +
    // 126 + 5 = 4264. The tablet inputs begin with the next row.
    add("D inputVcaAssign(31, 5)", call(D, "inputVcaAssign", 31, 5).row(S, 4264, 4132));
    add("D ipadinRoutinga(0)", call(D, "ipadinRoutinga", 0).row(S, 4265, -1).value(fI, 0, 17000, 2000));
    add("D ipadinRoutingb(0)", call(D, "ipadinRoutingb", 0).row(S, 4266, -1).value(fI, 0, 17000, 0));
    add("D ipadinInvert(1)", call(D, "ipadinInvert", 1).row(S, 4265 + 120 + 6, -1));
    // Tablet inputs start as linked pairs, unlike the inputs, whose link is off by default. Their
    // blocks are 120 rows long, hence the partner at 4396.
    add("D ipadinStlink(0)", call(D, "ipadinStlink", 0).row(S, 4276, 4396).value(fB, false, true, true));
    add("D ipadinCompModel(2)", call(D, "ipadinCompModel", 2).row(S, 240 + 4285, 120 * 3 + 4285));
    add("D ipadinUserbankAssign(3, 5)", call(D, "ipadinUserbankAssign", 3, 5).row(S, 360 + 5 + 4367));
    add("D fxsendColor(0)", call(D, "fxsendColor", 0).row(S, 4746, -1).value(fI, -1, 16, 15));
    add("D fxsendFader(0)", call(D, "fxsendFader", 0).row(S, 4748).value(fF, -120.0f, 10.0f, 0.0f));
    add("D fxsendSource(0)", call(D, "fxsendSource", 0).row(S, 4749).value(fI, 0, 2, 0));
    add("D fxsendSlotSticky_mix(0, 0)", call(D, "fxsendSlotSticky_mix", 0, 0).row(S, 4752)
            .address(E::ORVCHANNEL_FXSEND, 1, E::ORVEFFECT_SLOT, 1, 0, 0, E::ORVPARAMETER_STICKY_MIX));
    // With the mix row added there are three rows for each slot, so slot index 3 adds 9. An effect
    // send has 24 rows in all, and the sum is 4786.
    add("D fxsendSlotUserencoder(1, 3)", call(D, "fxsendSlotUserencoder", 1, 3).row(S, 24 + 9 + 4753));
    add("D fxsendMutegroupAssign(3, 5)", call(D, "fxsendMutegroupAssign", 3, 5).row(S, 72 + 5 + 4763, -1));
    // The processors take 31 rows each, the type and 30 values. The fourth begins at 4841 + 93 =
    // 4934, and its last value is 4934 + 30 = 4964.
    add("D fxTypeid(0)", call(D, "fxTypeid", 0).row(S, 4841, -1)
            .address(E::ORVCHANNEL_FX, 1, 0, 0, 0, 0, E::ORVPARAMETER_TYPEID).value(fU, 0u, 100u, 0u));
    add("D fxGenericParamValue(0, 0)", call(D, "fxGenericParamValue", 0, 0).row(S, 4842, -1)
            .address(E::ORVCHANNEL_FX, 1, E::ORVEFFECT_GENERIC, 1, E::ORVQUALIFIER_PARAM, 1, E::ORVPARAMETER_VALUE)
            .value(fU, 0u, 4294967295u, 0u));
    add("D fxGenericParamValue(3, 29)", call(D, "fxGenericParamValue", 3, 29).row(S, 4964, -1)
            .address(E::ORVCHANNEL_FX, 4, E::ORVEFFECT_GENERIC, 1, E::ORVQUALIFIER_PARAM, 30, E::ORVPARAMETER_VALUE));
    // The 4 effect returns have 98 rows each, 4965 to 5356. None of them is linked to a neighbour,
    // as the entries with -1 below confirm.
    add("D fxreturnColor(0)", call(D, "fxreturnColor", 0).row(S, 4966, -1).value(fI, -1, 16, 15));
    add("D fxreturnBal(0)", call(D, "fxreturnBal", 0).row(S, 4969).value(fF, -1.0f, 1.0f, 0.0f));
    add("D fxreturnSlotUserencoder(0, 3)", call(D, "fxreturnSlotUserencoder", 0, 3).row(S, 4965 + 13));
    add("D fxreturnPeqLowQ(1)", call(D, "fxreturnPeqLowQ", 1).row(S, 98 + 4996).value(fF, 0.5f, 16.0f, 2.0f));
    add("D fxreturnAuxsendBal(0, 0)", call(D, "fxreturnAuxsendBal", 0, 0).row(S, 4999, -1)
            .address(E::ORVCHANNEL_FXRETURN, 1, E::ORVEFFECT_AUXSEND, 1, 0, 0, E::ORVPARAMETER_BAL));
    add("D fxreturnVcaAssign(3, 5)", call(D, "fxreturnVcaAssign", 3, 5).row(S, 5356, -1));

    // ---- Dunmore snapshot table, output side
    add("D subgroupMute(0)", call(D, "subgroupMute", 0).row(S, 5357, 5438)
            .address(E::ORVCHANNEL_SUBGROUP, 1, 0, 0, 0, 0, E::ORVPARAMETER_MUTE));
    add("D subgroupMute(1)", call(D, "subgroupMute", 1).row(S, 5438, 5357));
    add("D subgroupColor(0)", call(D, "subgroupColor", 0).row(S, 5362).value(fI, -1, 16, 13));
    // Index 5 pairs with index 4, so the link points one block of 81 rows back: 5779 to 5698.
    add("D subgroupSlotSticky_mix(5, 3)", call(D, "subgroupSlotSticky_mix", 5, 3).row(S, 81 * 5 + 9 + 5365, 81 * 4 + 9 + 5365));
    add("D subgroupMatrixMute(0, 0)", call(D, "subgroupMatrixMute", 0, 0).row(S, 5420)
            .address(E::ORVCHANNEL_SUBGROUP, 1, E::ORVEFFECT_MATRIX, 1, 0, 0, E::ORVPARAMETER_MUTE)
            .value(fB, false, true, false));
    // An odd-numbered subgroup links forward. Index 2 links to index 3, 5599 to 5680, with the
    // matrix kept the same.
    add("D subgroupMatrixPan(2, 5)", call(D, "subgroupMatrixPan", 2, 5).row(S, 162 + 15 + 5422, 243 + 15 + 5422));
    // A flex block has one routing row and three rows for each of 6 matrices, 19 in all. Eight
    // blocks end at 5994, directly before the main output.
    add("D flexRouting(0)", call(D, "flexRouting", 0).row(S, 5843, -1)
            .address(E::ORVCHANNEL_FLEX, 1, 0, 0, 0, 0, E::ORVPARAMETER_ROUTING).value(fI, 0, 17000, 1000));
    add("D flexRouting(7)", call(D, "flexRouting", 7).row(S, 5843 + 133).value(fI, 0, 17000, 1007));
    add("D flexMatrixFader(1, 2)", call(D, "flexMatrixFader", 1, 2).row(S, 19 + 6 + 5845, -1)
            .address(E::ORVCHANNEL_FLEX, 2, E::ORVEFFECT_MATRIX, 3, 0, 0, E::ORVPARAMETER_FADER));
    add("D mainoutFader(0)", call(D, "mainoutFader", 0).row(S, 5995, -1)
            .address(E::ORVCHANNEL_MAINOUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_FADER).value(fF, -120.0f, 10.0f, -120.0f));
    add("D mainoutColor(0)", call(D, "mainoutColor", 0).row(S, 5999).value(fI, -1, 16, 16));
    add("D mainoutGeqGain(0)", call(D, "mainoutGeqGain", 0).row(S, 6022)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_GEQ, 1, 0, 0, E::ORVPARAMETER_GAIN)
            .value(fF, -12.0f, 12.0f, 0.0f));
    add("D mainoutGeqBandGain(0, 0)", call(D, "mainoutGeqBandGain", 0, 0).row(S, 6023)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_GEQ, 1, E::ORVQUALIFIER_BAND, 1, E::ORVPARAMETER_GAIN));
    // The 31 bands run from 6023 to 6053. The overall gain in row 6022 has the same section and
    // parameter but no qualifier, which is what separates the two addresses.
    add("D mainoutGeqBandGain(0, 30)", call(D, "mainoutGeqBandGain", 0, 30).row(S, 6053));
    add("D mainoutHpfFreq(0)", call(D, "mainoutHpfFreq", 0).row(S, 6055).value(fF, 20.0f, 20000.0f, 20.0f));
    add("D mainoutHpfResponse(0)", call(D, "mainoutHpfResponse", 0).row(S, 6057)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_HPF, 1, 0, 0, E::ORVPARAMETER_RESPONSE).value(fI, 0, 2, 0));
    add("D mainoutLpfFreq(0)", call(D, "mainoutLpfFreq", 0).row(S, 6059)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_LPF, 1, 0, 0, E::ORVPARAMETER_FREQ)
            .value(fF, 20.0f, 20000.0f, 20000.0f));
    add("D mainoutPeqHighType(0)", call(D, "mainoutPeqHighType", 0).row(S, 6064).value(fI, 0, 12, 2));
    add("D mainoutDelayDistance(0)", call(D, "mainoutDelayDistance", 0).row(S, 6081).value(fF, 0.0f, 115.85f, 0.0f));
    add("D mainoutMatrix_lMute(0, 0)", call(D, "mainoutMatrix_lMute", 0, 0).row(S, 6094)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_MATRIX_L, 1, 0, 0, E::ORVPARAMETER_MUTE));
    // The left and right sends to the matrices are two sections of 18 rows each, from 6094 and
    // from 6112. This last pan is row 6129, and the first aux starts at 6130.
    add("D mainoutMatrix_rPan(0, 5)", call(D, "mainoutMatrix_rPan", 0, 5).row(S, 15 + 6114, -1)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_MATRIX_R, 6, 0, 0, E::ORVPARAMETER_PAN));
    add("D auxSource(0)", call(D, "auxSource", 0).row(S, 6130, 6250)
            .address(E::ORVCHANNEL_AUX, 1, 0, 0, 0, 0, E::ORVPARAMETER_SOURCE).value(fI, 0, 2, 1));
    add("D auxUselrmute(0)", call(D, "auxUselrmute", 0).row(S, 6131).value(fB, false, true, true));
    add("D auxUselrpan(0)", call(D, "auxUselrpan", 0).row(S, 6132)
            .address(E::ORVCHANNEL_AUX, 1, 0, 0, 0, 0, E::ORVPARAMETER_USELRPAN).value(fB, false, true, true));
    add("D auxFader(0)", call(D, "auxFader", 0).row(S, 6134, 6254));
    add("D auxFader(1)", call(D, "auxFader", 1).row(S, 6254, 6134));
    add("D auxColor(0)", call(D, "auxColor", 0).row(S, 6136).value(fI, -1, 16, 0));
    add("D auxColor(1)", call(D, "auxColor", 1).row(S, 6256).value(fI, -1, 16, 0));
    add("D auxColor(2)", call(D, "auxColor", 2).row(S, 6376).value(fI, -1, 16, 2));
    // The default colour is the same for both auxes of a pair and equals the even index: 0, 0, 2,
    // 2 and so on, so index 13 gets 12.
    add("D auxColor(13)", call(D, "auxColor", 13).row(S, 7696).value(fI, -1, 16, 12));
    add("D auxGeqBandGain(1, 30)", call(D, "auxGeqBandGain", 1, 30).row(S, 120 + 30 + 6161, 30 + 6161));
    add("D auxPeqHighType(0)", call(D, "auxPeqHighType", 0).row(S, 6202).value(fI, 0, 12, 2));
    add("D auxPeqLowType(0)", call(D, "auxPeqLowType", 0).row(S, 6214).value(fI, 0, 12, 2));
    add("D auxDelayEnable(0)", call(D, "auxDelayEnable", 0).row(S, 6218).value(fB, false, true, true));
    add("D auxDelayDistance(0)", call(D, "auxDelayDistance", 0).row(S, 6219)
            .address(E::ORVCHANNEL_AUX, 1, E::ORVEFFECT_DELAY, 1, 0, 0, E::ORVPARAMETER_DISTANCE)
            .value(fF, 0.0f, 115.85f, 0.0f));
    // The last row of the aux blocks is 1560 + 15 + 6234 = 7809; the VCAs begin at 7810 with 22
    // rows each.
    add("D auxMatrixPan(13, 5)", call(D, "auxMatrixPan", 13, 5).row(S, 120 * 13 + 15 + 6234, 120 * 12 + 15 + 6234));
    add("D vcaFader(0)", call(D, "vcaFader", 0).row(S, 7811, -1).value(fF, -120.0f, 10.0f, 0.0f));
    add("D vcaColor(5)", call(D, "vcaColor", 5).row(S, 110 + 7813).value(fI, -1, 16, 8));
    add("D vcaSlotUserencoder(1, 2)", call(D, "vcaSlotUserencoder", 1, 2).row(S, 22 + 6 + 7816, -1));
    add("D vcaUserbankAssign(5, 5)", call(D, "vcaUserbankAssign", 5, 5).row(S, 110 + 5 + 7826, -1)
            .address(E::ORVCHANNEL_VCA, 6, E::ORVEFFECT_VIEWGROUP, 6, 0, 0, E::ORVPARAMETER_ASSIGN));
    add("D matrixMute(0)", call(D, "matrixMute", 0).row(S, 7942, 8041));
    add("D matrixColor(0)", call(D, "matrixColor", 0).row(S, 7945).value(fI, -1, 16, 16));
    add("D matrixPeqHighType(0)", call(D, "matrixPeqHighType", 0).row(S, 8011).value(fI, 0, 12, 4));
    add("D matrixPeqLowType(1)", call(D, "matrixPeqLowType", 1).row(S, 99 + 8023, 8023).value(fI, 0, 12, 3));
    // The last matrix row is 495 + 5 + 8035 = 8535. Matrix blocks have 99 rows, so the link to
    // index 4 lies 99 rows earlier.
    add("D matrixVcaAssign(5, 5)", call(D, "matrixVcaAssign", 5, 5).row(S, 495 + 5 + 8035, 396 + 5 + 8035));
    add("D xlrRouting(0)", call(D, "xlrRouting", 0).row(S, 8536, -1)
            .address(E::ORVCHANNEL_XLR, 1, 0, 0, 0, 0, E::ORVPARAMETER_ROUTING).value(fI, 0, 17000, 13000));
    // The default sources do not simply count up across the XLR outputs. The first ten run from
    // 13000 to 13009, the next two start again at 14000 and the last two at 10000, so each break
    // has an entry on both sides.
    add("D xlrRouting(9)", call(D, "xlrRouting", 9).row(S, 8545).value(fI, 0, 17000, 13009));
    add("D xlrRouting(10)", call(D, "xlrRouting", 10).row(S, 8546).value(fI, 0, 17000, 14000));
    add("D xlrRouting(11)", call(D, "xlrRouting", 11).row(S, 8547).value(fI, 0, 17000, 14001));
    add("D xlrRouting(12)", call(D, "xlrRouting", 12).row(S, 8548).value(fI, 0, 17000, 10000));
    add("D xlrRouting(13)", call(D, "xlrRouting", 13).row(S, 8549).value(fI, 0, 17000, 10001));
    add("D headphoneRouting(1)", call(D, "headphoneRouting", 1).row(S, 8551)
            .address(E::ORVCHANNEL_HEADPHONE, 2, 0, 0, 0, 0, E::ORVPARAMETER_ROUTING).value(fI, 0, 17000, 11001));
    add("D aesRouting(0)", call(D, "aesRouting", 0).row(S, 8552).value(fI, 0, 17000, 10000));
    // The output routings fill the end of the list: 14 XLR from 8536, 2 headphone from 8550, 2 AES
    // from 8552, 32 tablet from 8554 and 32 Dante from 8586 to 8617.
    add("D ipad_usbRouting(31)", call(D, "ipad_usbRouting", 31).row(S, 8585).value(fI, 0, 17000, 1031));
    add("D danteRouting(0)", call(D, "danteRouting", 0).row(S, 8586).value(fI, 0, 17000, 0));
    add("D danteRouting(31)", call(D, "danteRouting", 31).row(S, 8617, -1)
            .address(E::ORVCHANNEL_DANTE, 32, 0, 0, 0, 0, E::ORVPARAMETER_ROUTING).value(fI, 0, 17000, 0));

    // ---- Ardwick global, show, info, label and meter lists
    add("A soloLocation()", named(A, "soloLocation").row(G, 2).value(fI, 0, 2, 2));
    add("A temperature()", named(A, "temperature").row(G, 8).value(fF, 0.0f, 40.0f, 20.0f));
    add("A lastSnapshot()", named(A, "lastSnapshot").row(G, 9).value(fI, -1, 99, -1));
    add("A snapshotDirty()", named(A, "snapshotDirty").row(G, 10));
    // Four mute groups take rows 12 to 15. The oscillator rows 16 to 19 follow, which is why the
    // analyser starts at 20.
    add("A mutegroupEnable(3)", call(A, "mutegroupEnable", 3).row(G, 15)
            .address(0, 0, E::ORVEFFECT_MUTEGROUP, 4, 0, 0, E::ORVPARAMETER_ENABLE));
    add("A rtaEnable()", named(A, "rtaEnable").row(G, 20));
    add("A rtaInputChannel()", named(A, "rtaInputChannel").row(G, 21).value(fI, 0, 17000, 10000));
    add("A inputSolo(15)", call(A, "inputSolo", 15).row(G, 37, 36));
    add("A ipadinSolo(0)", call(A, "ipadinSolo", 0).row(G, 38, 39));
    add("A fxreturnSolo(1)", call(A, "fxreturnSolo", 1).row(G, 43, -1));
    add("A subgroupSolo(3)", call(A, "subgroupSolo", 3).row(G, 47, 46));
    add("A mainoutFnassign(0)", call(A, "mainoutFnassign", 0).row(G, 48, -1)
            .address(E::ORVCHANNEL_MAINOUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_FNASSIGN).value(fB, false, true, false));
    // Solo and function assign alternate for the auxes, so the solo of index n is row 49 + 2 * n
    // and the link to the neighbour spans two rows, 49 to 51.
    add("A auxSolo(0)", call(A, "auxSolo", 0).row(G, 49, 51));
    add("A auxSolo(1)", call(A, "auxSolo", 1).row(G, 51, 49)
            .address(E::ORVCHANNEL_AUX, 2, 0, 0, 0, 0, E::ORVPARAMETER_SOLO));
    add("A auxFnassign(1)", call(A, "auxFnassign", 1).row(G, 52, 50)
            .address(E::ORVCHANNEL_AUX, 2, 0, 0, 0, 0, E::ORVPARAMETER_FNASSIGN));
    // The row is 50 + 2 * 5 = 60, and the link goes back two rows to 58.
    add("A auxFnassign(5)", call(A, "auxFnassign", 5).row(G, 60, 58));
    add("A vcaSolo(3)", call(A, "vcaSolo", 3).row(G, 64, -1));
    add("A soloFader(0)", call(A, "soloFader", 0).row(G, 65).value(fF, -120.0f, 10.0f, 0.0f));
    add("A talkbackRouting(0)", call(A, "talkbackRouting", 0).row(G, 66).value(fI, 0, 17000, 1015));
    add("A talkbackMainAssign(0)", call(A, "talkbackMainAssign", 0).row(G, 69));
    add("A talkbackAuxAssign(0, 5)", call(A, "talkbackAuxAssign", 0, 5).row(G, 75, -1)
            .address(E::ORVCHANNEL_TALKBACK, 1, E::ORVEFFECT_AUX, 6, 0, 0, E::ORVPARAMETER_ASSIGN));
    // Talkback assigns go to the main output at 69, 6 auxes from 70 and 4 subgroups from 76. There
    // are no matrices, so the monitor rows follow at once from 80.
    add("A talkbackSubgroupAssign(0, 3)", call(A, "talkbackSubgroupAssign", 0, 3).row(G, 79));
    add("A lrDefeat()", named(A, "lrDefeat").row(G, 80, -1)
            .address(E::ORVCHANNEL_MONITOR, 1, 0, 0, 0, 0, E::ORVPARAMETER_LR_DEFEAT));
    add("A monitorLr_defeat(0)", call(A, "monitorLr_defeat", 0).row(G, 80));
    add("A monitorDelayDistance(0)", call(A, "monitorDelayDistance", 0).row(G, 83).value(fF, 0.0f, 115.85f, 0.0f));
    add("A inputSafe(15)", call(A, "inputSafe", 15).row(H, 16));
    add("A ipadinSafe(1)", call(A, "ipadinSafe", 1).row(H, 18));
    // The order is the same as on Dunmore with smaller counts: 16 + 2 + 2 + 2 + 4 = 26 rows come
    // before the main output.
    add("A mainoutSafe(0)", call(A, "mainoutSafe", 0).row(H, 27));
    add("A auxSafe(5)", call(A, "auxSafe", 5).row(H, 33).address(E::ORVCHANNEL_AUX, 6, 0, 0, 0, 0, E::ORVPARAMETER_SAFE));
    add("A vcaSafe(3)", call(A, "vcaSafe", 3).row(H, 37));
    add("A routingSafe(0)", call(A, "routingSafe", 0).row(H, 38));
    add("A snapshotCrc(98)", call(A, "snapshotCrc", 98).row(I, 110));
    add("A imageCrc(0)", call(A, "imageCrc", 0).row(I, 111));
    add("A imageCrc()", named(A, "imageCrc").row(I, 3));
    add("A notesCrc()", named(A, "notesCrc").row(I, 11));
    add("A inputName(15)", call(A, "inputName", 15).row(S, 16));
    add("A ipadinName(1)", call(A, "ipadinName", 1).row(S, 18));
    add("A auxName(5)", call(A, "auxName", 5).row(S, 33));
    add("A mutegroupName(3)", call(A, "mutegroupName", 3).row(S, 41)
            .address(E::ORVCHANNEL_MUTEGROUP, 4, 0, 0, 0, 0, E::ORVPARAMETER_NAME));
    // The user banks close the label list here, while on Dunmore the matrix names come after them.
    // Label 45 is also the highest name() can reach, with argument 43.
    add("A userbankName(3)", call(A, "userbankName", 3).row(S, 45)
            .address(E::ORVCHANNEL_VIEWGROUP, 4, 0, 0, 0, 0, E::ORVPARAMETER_NAME));
    add("A name(43)", call(A, "name", 43).row(S, 45));
    add("A showName()", named(A, "showName").row(H, 1).value(fS, QString(), QString(), QString()));
    add("A rtaMeterBand(30)", call(A, "rtaMeterBand", 30).row(M, 33).address(E::METERTYPE_RTA_BAND, 0, 0, 0, 0, 0, 0));
    // The layout is that of Dunmore, seven meters to an input from 34 on: 34 + 15 * 7 + 2 = 141.
    add("A inputMeterGateGainreduce(15)", call(A, "inputMeterGateGainreduce", 15).row(M, 34 + 105 + 2)
            .address(E::METERTYPE_GATE_GR, 0, 0, 0, 0, 0, 0));
    add("A ipadinMeterIn(0)", call(A, "ipadinMeterIn", 0).row(M, 146));
    add("A fxsendMeterSend(1)", call(A, "fxsendMeterSend", 1).row(M, 155));
    add("A fxreturnMeterPrefader_l(1)", call(A, "fxreturnMeterPrefader_l", 1).row(M, 158));
    add("A subgroupMeterCompGainreduce(3)", call(A, "subgroupMeterCompGainreduce", 3).row(M, 174)
            .address(E::METERTYPE_COMP_GR, 0, 0, 0, 0, 0, 0));
    add("A mainoutMeterOut_l(0)", call(A, "mainoutMeterOut_l", 0).row(M, 176));
    add("A mainoutMeterCompOut_r(0)", call(A, "mainoutMeterCompOut_r", 0).row(M, 183));
    add("A auxMeterCompOut(5)", call(A, "auxMeterCompOut", 5).row(M, 207));

    // ---- Ardwick snapshot table
    add("A inputTrim(0)", call(A, "inputTrim", 0).row(S, 1, -1)
            .address(E::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, E::ORVPARAMETER_TRIM).value(fF, -40.0f, 20.0f, 0.0f));
    // Input blocks have 83 rows here and start at row 1, as no user buttons come before them: 1 +
    // 83 = 84. The trim belongs to one side and has no link.
    add("A inputTrim(1)", call(A, "inputTrim", 1).row(S, 84, -1));
    add("A inputInvert(0)", call(A, "inputInvert", 0).row(S, 4, -1));
    add("A inputFader(0)", call(A, "inputFader", 0).row(S, 6, 89));
    add("A inputFader(15)", call(A, "inputFader", 15).row(S, 1251, 1168));
    add("A inputStlink(0)", call(A, "inputStlink", 0).row(S, 9).value(fB, false, true, false));
    add("A inputHpfFreq(0)", call(A, "inputHpfFreq", 0).row(S, 11).value(fF, 20.0f, 700.0f, 20.0f));
    add("A inputGateHold(0)", call(A, "inputGateHold", 0).row(S, 19).value(fF, 0.0f, 5000.0f, 0.0f));
    add("A inputCompAttack(0)", call(A, "inputCompAttack", 0).row(S, 24).value(fF, 0.1f, 300.0f, 0.1f));
    add("A inputPeqHighType(0)", call(A, "inputPeqHighType", 0).row(S, 30).value(fI, 0, 12, 4));
    // Aux sends start at 46 with the fader and take three rows each, so the sum is 144 and the
    // link 61, the same send on the first input.
    add("A inputAuxsendFader(1, 5)", call(A, "inputAuxsendFader", 1, 5).row(S, 83 + 15 + 46, 15 + 46));
    add("A inputAuxsendPan(0, 0)", call(A, "inputAuxsendPan", 0, 0).row(S, 48, 131));
    add("A inputAuxsendPan(0, 1)", call(A, "inputAuxsendPan", 0, 1).row(S, 51));
    add("A inputFxsendMute(0, 1)", call(A, "inputFxsendMute", 0, 1).row(S, 67));
    add("A inputUserbankAssign(0, 0)", call(A, "inputUserbankAssign", 0, 0).row(S, 72)
            .address(E::ORVCHANNEL_INPUT, 1, E::ORVEFFECT_VIEWGROUP, 1, 0, 0, E::ORVPARAMETER_ASSIGN));
    // Assigns fill the end of the block: mute groups from 68, user banks from 72, subgroups from
    // 76 and VCAs from 80 to 83.
    add("A inputSubgroupAssign(0, 2)", call(A, "inputSubgroupAssign", 0, 2).row(S, 78));
    add("A inputVcaAssign(15, 3)", call(A, "inputVcaAssign", 15, 3).row(S, 1328, 1245));
    add("A ipadinTrim(0)", call(A, "ipadinTrim", 0).row(S, 1329, -1));
    add("A ipadinMute(0)", call(A, "ipadinMute", 0).row(S, 1332, 1404));
    // A tablet input has 72 rows. Index 1 is the second half of the pair, so its link goes back
    // from 1408 to 1336.
    add("A ipadinStlink(1)", call(A, "ipadinStlink", 1).row(S, 1408, 1336).value(fB, false, true, true));
    add("A fxsendFader(0)", call(A, "fxsendFader", 0).row(S, 1476, -1).value(fF, -120.0f, 10.0f, 0.0f));
    add("A fxsendColor(1)", call(A, "fxsendColor", 1).row(S, 1484).value(fI, -1, 16, 15));
    add("A fxsendMutegroupAssign(1, 3)", call(A, "fxsendMutegroupAssign", 1, 3).row(S, 10 + 3 + 1479));
    add("A fxTypeid(1)", call(A, "fxTypeid", 1).row(S, 1524)
            .address(E::ORVCHANNEL_FX, 2, 0, 0, 0, 0, E::ORVPARAMETER_TYPEID).value(fU, 0u, 100u, 0u));
    // The two processors occupy rows 1493 to 1554, 31 each, and this is the last value of the
    // second one.
    add("A fxGenericParamValue(1, 29)", call(A, "fxGenericParamValue", 1, 29).row(S, 1554, -1)
            .address(E::ORVCHANNEL_FX, 2, E::ORVEFFECT_GENERIC, 1, E::ORVQUALIFIER_PARAM, 30, E::ORVPARAMETER_VALUE)
            .value(fU, 0u, 4294967295u, 0u));
    // The default colour is -1 here, while the effect returns of Dunmore start with 15; such
    // defaults have to be stated for each family.
    add("A fxreturnColor(0)", call(A, "fxreturnColor", 0).row(S, 1556, -1).value(fI, -1, 16, -1));
    add("A fxreturnAuxsendBal(1, 5)", call(A, "fxreturnAuxsendBal", 1, 5).row(S, 58 + 15 + 1581, -1));
    add("A subgroupColor(0)", call(A, "subgroupColor", 0).row(S, 1676, 1721).value(fI, -1, 16, 13));
    // The sum is 1850, the last subgroup row: four blocks of 45 rows begin at 1671.
    add("A subgroupVcaAssign(3, 3)", call(A, "subgroupVcaAssign", 3, 3).row(S, 135 + 3 + 1712, 90 + 3 + 1712));
    add("A mainoutFader(0)", call(A, "mainoutFader", 0).row(S, 1851, -1).value(fF, -120.0f, 10.0f, -120.0f));
    add("A mainoutGeqBandGain(0, 30)", call(A, "mainoutGeqBandGain", 0, 30).row(S, 30 + 1867, -1)
            .address(E::ORVCHANNEL_MAINOUT, 1, E::ORVEFFECT_GEQ, 1, E::ORVQUALIFIER_BAND, 31, E::ORVPARAMETER_GAIN));
    add("A mainoutHpfFreq(0)", call(A, "mainoutHpfFreq", 0).row(S, 1899).value(fF, 20.0f, 20000.0f, 20.0f));
    add("A mainoutPeqLowType(0)", call(A, "mainoutPeqLowType", 0).row(S, 1920).value(fI, 0, 12, 2));
    add("A mainoutDelayDistance(0)", call(A, "mainoutDelayDistance", 0).row(S, 1925).value(fF, 0.0f, 115.85f, 0.0f));
    add("A auxSource(0)", call(A, "auxSource", 0).row(S, 1934, 2020).value(fI, 0, 2, 1));
    add("A auxColor(0)", call(A, "auxColor", 0).row(S, 1940).value(fI, -1, 16, 0));
    add("A auxColor(1)", call(A, "auxColor", 1).row(S, 2026).value(fI, -1, 16, 0));
    add("A auxColor(2)", call(A, "auxColor", 2).row(S, 2112).value(fI, -1, 16, 2));
    add("A auxColor(3)", call(A, "auxColor", 3).row(S, 2198).value(fI, -1, 16, 2));
    add("A auxColor(4)", call(A, "auxColor", 4).row(S, 2284).value(fI, -1, 16, 4));
    add("A auxColor(5)", call(A, "auxColor", 5).row(S, 2370).value(fI, -1, 16, 4));
    // The aux blocks are 86 rows long, so index 5 begins 430 rows after the first. The band is row
    // 2383 and its partner on index 4 row 2297.
    add("A auxGeqBandGain(5, 0)", call(A, "auxGeqBandGain", 5, 0).row(S, 430 + 1953, 344 + 1953));
    add("A auxHpfFreq(0)", call(A, "auxHpfFreq", 0).row(S, 1985).value(fF, 20.0f, 20000.0f, 20.0f));
    add("A auxVcaAssign(5, 3)", call(A, "auxVcaAssign", 5, 3).row(S, 430 + 3 + 2016));
    add("A vcaFader(0)", call(A, "vcaFader", 0).row(S, 2451, -1).value(fF, -120.0f, 10.0f, 0.0f));
    add("A vcaUserbankAssign(3, 3)", call(A, "vcaUserbankAssign", 3, 3).row(S, 24 + 3 + 2454));
    // Routing and fader alternate for the two buses, which fill the last four rows, 2482 to 2485.
    // They are not linked to each other.
    add("A recordbusRouting(0)", call(A, "recordbusRouting", 0).row(S, 2482, -1)
            .address(E::ORVCHANNEL_RECORDBUS, 1, 0, 0, 0, 0, E::ORVPARAMETER_ROUTING).value(fI, 0, 17000, 9000));
    add("A recordbusRouting(1)", call(A, "recordbusRouting", 1).row(S, 2484).value(fI, 0, 17000, 9001));
    add("A recordbusFader(1)", call(A, "recordbusFader", 1).row(S, 2485, -1)
            .address(E::ORVCHANNEL_RECORDBUS, 2, 0, 0, 0, 0, E::ORVPARAMETER_FADER).value(fF, -120.0f, 10.0f, 0.0f));
}

void tst_FirstGenerationTables::anchors()
{
    QFETCH(Anchor, anchor);
    // The anchor carries its model, so entries of both families can stand in one data table.
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(anchor.model));
    checkAnchor(m.data(), anchor);
}

void tst_FirstGenerationTables::codeMaps_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    using E = OrvEnums;

    // Each entry gives the family, the map, the stored code and the kind expected for it, with -1
    // for a code outside the map. The entries lie at the ends of the maps and around places where
    // neighbouring codes could easily be swapped. Codes 9 and 26 of the Dunmore sections both give
    // the view-group kind, the one case of two codes with one meaning.
    const QList<std::tuple<const char*, const char*, int, int>> rows = {
        {"D", "channel", 0, E::ORVCHANNEL_NULL},
        {"D", "channel", 12, E::ORVCHANNEL_SLOT},
        {"D", "channel", 20, E::ORVCHANNEL_VIEWGROUP},
        {"D", "channel", 21, E::ORVCHANNEL_XLR},
        {"D", "channel", 25, E::ORVCHANNEL_DANTE},
        {"D", "channel", 26, -1},
        {"D", "channel", -1, -1},
        {"D", "effect", 8, E::ORVEFFECT_RTA},
        {"D", "effect", 9, E::ORVEFFECT_VIEWGROUP},
        {"D", "effect", 10, E::ORVEFFECT_OLD_USERBANK},
        {"D", "effect", 26, E::ORVEFFECT_VIEWGROUP},
        {"D", "effect", 50, E::ORVEFFECT_MATRIX_R},
        {"D", "effect", 51, -1},
        {"D", "effect", -5, -1},
        {"D", "parameter", 4, E::ORVPARAMETER_SOLO},
        {"D", "parameter", 5, E::ORVPARAMETER_FADER},
        {"D", "parameter", 8, E::ORVPARAMETER_ASSIGN},
        {"D", "parameter", 9, E::ORVPARAMETER_TALKBACK_LATCHED},
        {"D", "parameter", 21, E::ORVPARAMETER_NAME},
        {"D", "parameter", 28, E::ORVPARAMETER_OLDER_VIEW_ALL},
        {"D", "parameter", 29, E::ORVPARAMETER_VIEW_AUTO},
        {"D", "parameter", 31, E::ORVPARAMETER_OLDER_VIEW_AUTO},
        {"D", "parameter", 32, E::ORVPARAMETER_ORVCS_NAME},
        {"D", "parameter", 40, E::ORVPARAMETER_OLDER_SELECTED_CHANNEL},
        {"D", "parameter", 44, E::ORVPARAMETER_OLDER_CHANNEL_VIEW},
        {"D", "parameter", 71, E::ORVPARAMETER_FOOTSWITCH_PARAMETER},
        {"D", "parameter", 72, E::ORVPARAMETER_TALKBACK_MODE},
        {"D", "parameter", 73, E::ORVPARAMETER_STEREO_ROUTE_TO_DANTE},
        {"D", "parameter", 80, E::ORVPARAMETER_SAFE},
        {"D", "parameter", 137, E::ORVPARAMETER_STICKY_MIX},
        {"D", "parameter", 142, E::ORVPARAMETER_BAL},
        {"D", "parameter", 143, E::ORVPARAMETER_RESPONSE},
        {"D", "parameter", 144, E::ORVPARAMETER_USELRPAN},
        {"D", "parameter", 145, -1},
        {"D", "parameter", -1, -1},
        {"A", "channel", 5, E::ORVCHANNEL_SUBGROUP},
        {"A", "channel", 6, E::ORVCHANNEL_MAINOUT},
        {"A", "channel", 7, E::ORVCHANNEL_AUX},
        {"A", "channel", 8, E::ORVCHANNEL_VCA},
        {"A", "channel", 11, E::ORVCHANNEL_MONITOR},
        {"A", "channel", 12, E::ORVCHANNEL_ROUTING},
        {"A", "channel", 13, E::ORVCHANNEL_FX},
        {"A", "channel", 15, E::ORVCHANNEL_VIEWGROUP},
        {"A", "channel", 16, E::ORVCHANNEL_RECORDBUS},
        {"A", "channel", 17, -1},
        {"A", "effect", 3, E::ORVEFFECT_SUBGROUP},
        {"A", "effect", 4, E::ORVEFFECT_DELAY},
        {"A", "effect", 7, E::ORVEFFECT_RTA},
        {"A", "effect", 8, E::ORVEFFECT_HPF},
        {"A", "effect", 13, E::ORVEFFECT_FXSEND},
        {"A", "effect", 14, E::ORVEFFECT_VIEWGROUP},
        {"A", "effect", 15, E::ORVEFFECT_VCA},
        {"A", "effect", 16, E::ORVEFFECT_GENERIC},
        {"A", "effect", 18, E::ORVEFFECT_LPF},
        {"A", "effect", 19, -1},
        {"A", "parameter", 5, E::ORVPARAMETER_FNASSIGN},
        {"A", "parameter", 10, E::ORVPARAMETER_TALKBACK_MODE},
        {"A", "parameter", 23, E::ORVPARAMETER_NAME},
        {"A", "parameter", 24, E::ORVPARAMETER_SAFE},
        {"A", "parameter", 25, E::ORVPARAMETER_CRC},
        {"A", "parameter", 35, E::ORVPARAMETER_NOTESCRC},
        {"A", "parameter", 36, E::ORVPARAMETER_TRIM},
        {"A", "parameter", 46, E::ORVPARAMETER_HOLD},
        {"A", "parameter", 47, E::ORVPARAMETER_GAIN},
        {"A", "parameter", 48, E::ORVPARAMETER_RATIO},
        {"A", "parameter", 55, E::ORVPARAMETER_STLINK},
        {"A", "parameter", 56, E::ORVPARAMETER_SOURCE},
        {"A", "parameter", 58, E::ORVPARAMETER_TYPEID},
        {"A", "parameter", 60, E::ORVPARAMETER_BAL},
        {"A", "parameter", 61, E::ORVPARAMETER_RESPONSE},
        {"A", "parameter", 62, E::ORVPARAMETER_USELRPAN},
        {"A", "parameter", 63, -1},
        {"-", "qualifier", 0, E::ORVQUALIFIER_NULL},
        {"-", "qualifier", 6, E::ORVQUALIFIER_PARAM},
        {"-", "qualifier", 7, -1},
        {"-", "qualifier", -1, -1},
    };
    // The row name is put together from the entry, for example "D effect 26", so that a failure
    // names the code.
    for (const auto& r : rows) {
        QTest::addRow("%s %s %d", std::get<0>(r), std::get<1>(r), std::get<2>(r))
            << QString(std::get<0>(r)) << QString(std::get<1>(r)) << std::get<2>(r) << std::get<3>(r);
    }
}

void tst_FirstGenerationTables::codeMaps()
{
    QFETCH(QString, family);
    QFETCH(QString, map);
    QFETCH(int, code);
    QFETCH(int, kind);
    // The qualifier entries have "-" as their family and get the Dunmore map here. That makes no
    // difference, because their branch calls a static function and leaves the map alone.
    const FirstGenerationCodeMap& m = family == "A" ? FirstGenerationCodeMap::ardwick() : FirstGenerationCodeMap::dunmore();
    if (map == "channel") {
        QCOMPARE(int(m.channelKind(code)), kind);
    } else if (map == "effect") {
        // Kinds are cast to int so that -1 can be compared like any other result. Dunmore's own
        // conversion function has to agree with the map for the same code, outside its range too;
        // Ardwick's section codes are compared through the map.
        QCOMPARE(int(m.sectionKind(code)), kind);
        if (family == "D")
            QCOMPARE(int(Dunmore::effectTypeFrom(Dunmore_effect(code))), kind);
    } else if (map == "parameter") {
        // Parameter codes have a conversion function in both families, so each family is checked
        // twice: through the map and through its own function.
        QCOMPARE(int(m.parameterKind(code)), kind);
        if (family == "D")
            QCOMPARE(int(Dunmore::parameterTypeFrom(Dunmore_parameter(code))), kind);
        else
            QCOMPARE(int(Ardwick::parameterTypeFrom(Ardwick_parameter(code))), kind);
    } else {
        QCOMPARE(int(FirstGenerationCodeMap::qualifier(code)), kind);
    }
}

void tst_FirstGenerationTables::storedCodes_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Ardwick") << 1;
    QTest::newRow("Dunmore") << 5;
}

// The rows carry the family's own codes, and the parameters the kinds those
// codes map to; no row of the shipped tables holds a code outside its map.
void tst_FirstGenerationTables::storedCodes()
{
    QFETCH(int, model);
    const FirstGenerationTable& table = tableOf(model);
    const FirstGenerationCodeMap& map = mapOf(model);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));

    // Each descriptor list stands beside the parameter list built from it, so row r of one and
    // entry r of the other describe the same control.
    const struct {
        FirstGenerationList list;
        QList<Parameter*> parameters;
    } descriptorLists[] = {
        {FirstGenerationList::Snapshot, m->snapshotParameterList()},
        {FirstGenerationList::Global, m->globalParameterList()},
        {FirstGenerationList::Show, m->showParameterList()},
        {FirstGenerationList::Info, m->infoParameterList()},
    };
    for (const auto& l : descriptorLists) {
        const auto& rows = table.descriptors(l.list);
        // The sizes have to agree before the loop, since the parameter list is read with the row
        // numbers of the table.
        QCOMPARE(int(rows.size()), l.parameters.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& d = rows[r];
            Parameter* p = l.parameters.at(int(r));
            const QString where = QString("list %1 row %2").arg(int(l.list)).arg(r);
            // The codes are checked first because an unknown code gives -1. Without this, a
            // parameter that also held -1 would pass the comparison that follows.
            QVERIFY2(map.channelKind(d.channel) >= 0 && map.sectionKind(d.effect) >= 0
                         && map.parameterKind(d.parameter) >= 0 && d.qualifier >= 0 && d.qualifier <= 6,
                     qPrintable(where));
            // Channel, section and parameter are translated by the map, while the qualifier, the
            // instances, the format and the link go over unchanged. The link can be compared with
            // an id because ids and row numbers are the same.
            QVERIFY2(p->getChannel() == map.channelKind(d.channel) && p->getEffect() == map.sectionKind(d.effect)
                         && p->getParameter() == map.parameterKind(d.parameter)
                         && p->getQualifier() == d.qualifier && p->getChannelInstance() == d.channelInstance
                         && p->getEffectInstance() == d.effectInstance
                         && p->getQualifierInstance() == d.qualifierInstance && p->getFormat() == d.format
                         && p->getLinkedPid() == d.linkedRow,
                     qPrintable(where));
            // Numeric lists hold the four number formats up to bool. Text rows live in the label
            // lists and have the string format.
            QVERIFY2(d.format <= TOLVAN_FORMAT_BOOL, qPrintable(where));
            // Instances are 0 exactly where the kind is null.
            QVERIFY2((d.channel == 0) == (d.channelInstance == 0), qPrintable(where));
            // The equality works in both directions: a section without an instance fails, and so
            // does an instance without a section. Searches by address rely on 0 meaning that the
            // level is absent.
            QVERIFY2((d.effect == 0) == (d.effectInstance == 0), qPrintable(where));
            QVERIFY2((d.qualifier == 0) == (d.qualifierInstance == 0), qPrintable(where));
        }
    }
    for (FirstGenerationList list :
         {FirstGenerationList::SnapshotString, FirstGenerationList::GlobalString, FirstGenerationList::ShowString}) {
        for (const auto& l : table.labels(list)) {
            // QCOMPARE wants the same type on both sides, so the constant is cast to the 16-bit
            // type of the field.
            QCOMPARE(l.format, quint16(TOLVAN_FORMAT_STRING));
            QCOMPARE(l.linkedRow, -1);
            QCOMPARE(l.destinationLinkRow, -1);
            QVERIFY(map.parameterKind(l.parameter) >= 0);
            QVERIFY(map.channelKind(l.channel) >= 0);
        }
    }

    // The view-group assignments carry the user-bank section code; the
    // Dunmore controller slot's view-group access limit the view-group code.
    const auto& snapshot = table.descriptors(FirstGenerationList::Snapshot);
    const auto& global = table.descriptors(FirstGenerationList::Global);
    int userBankCode = 0, viewGroupCode = 0;
    // The loop sorts the view-group rows by the code they are stored with. The conditional yields
    // one of the two counters itself, and the increment then applies to that one.
    for (const auto& d : snapshot) {
        if (map.sectionKind(d.effect) == OrvEnums::ORVEFFECT_VIEWGROUP)
            (d.effect == (isDunmore(model) ? DUNMORE_EFFECT_USERBANK : 14) ? userBankCode : viewGroupCode)++;
    }
    // The sums are 312 and 112, the same numbers that the dictionary tree finds by kind. The
    // view-group code must not occur in the snapshot list of either family.
    QCOMPARE(userBankCode, isDunmore(model) ? 32 * 6 + 4 * 6 + 4 * 6 + 6 * 6 + 6 * 6 : 16 * 4 + 2 * 4 + 2 * 4 + 4 * 4 + 4 * 4);
    QCOMPARE(viewGroupCode, 0);
    if (isDunmore(model)) {
        // Offset 54 is the first user-bank assign of the first slot, row 189, and offset 120 its
        // view-group access limit, row 255. Both give the same kind although their stored codes
        // differ, which only the raw rows can show. The line after next repeats the second check
        // for the last slot, row 657.
        QCOMPARE(global[135 + 54].effect, qint32(DUNMORE_EFFECT_USERBANK));
        QCOMPARE(global[135 + 120].effect, qint32(DUNMORE_EFFECT_VIEWGROUP));
        QCOMPARE(global[135 + 3 * 134 + 120].effect, qint32(DUNMORE_EFFECT_VIEWGROUP));
        QCOMPARE(snapshot[8536].channel, 21);   // the first XLR output
        QCOMPARE(global[135 + 21].parameter, 44);  // OLDER_CHANNEL_VIEW
        QCOMPARE(global[135 + 17].parameter, 40);  // OLDER_SELECTED_CHANNEL
        QCOMPARE(global[135 + 49].parameter, 72);  // the slot's talkback mode
    } else {
        // The codes of these rows differ from those of Dunmore for the same controls, so a table
        // paired with the wrong map would fail here.
        QCOMPARE(snapshot[1851].channel, 6);   // main output
        QCOMPARE(snapshot[1934].channel, 7);   // aux 1
        QCOMPARE(snapshot[1].parameter, 36);   // trim
        QCOMPARE(global[48].parameter, 5);     // function assign
    }

    // Apart from the view-auto codes, every Dunmore parameter code gives a
    // kind of its own, and no code gives the function assign, the delay or
    // the user bank; every Ardwick map is one to one.
    QSet<int> kinds;
    // A set drops repeated kinds, so it is as large as the number of codes only if no two
    // parameter codes give the same kind.
    for (int code = 0; code < map.parameterCodeCount(); ++code)
        kinds << map.parameterKind(code);
    QCOMPARE(kinds.size(), map.parameterCodeCount());
    QSet<int> sections;
    for (int code = 0; code < map.sectionCodeCount(); ++code)
        sections << map.sectionKind(code);
    // Dunmore has one section kind fewer than codes, because 9 and 26 both give the view group.
    // Ardwick has no such pair.
    QCOMPARE(sections.size(), map.sectionCodeCount() - (isDunmore(model) ? 1 : 0));
    QVERIFY(!sections.contains(OrvEnums::ORVEFFECT_USERBANK));
    if (isDunmore(model)) {
        QVERIFY(!kinds.contains(OrvEnums::ORVPARAMETER_FNASSIGN));
        QVERIFY(!kinds.contains(OrvEnums::ORVPARAMETER_DELAY));
        // This is the map in the other direction: a kind the family has no code for gives -1.
        QCOMPARE(map.channelCode(OrvEnums::ORVCHANNEL_RECORDBUS), -1);
    }
}

void tst_FirstGenerationTables::labelTexts_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("accessor");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("text");

    // The texts count from 1, so argument 31 belongs to "Ch32". Some differ between the families
    // for the same accessor: the tablet inputs are "Return4" here and "iPad2" on Ardwick.
    QTest::newRow("D inputName(0)") << 5 << QByteArray("inputName") << 0 << "Ch1";
    QTest::newRow("D inputName(31)") << 5 << QByteArray("inputName") << 31 << "Ch32";
    QTest::newRow("D ipadinName(3)") << 5 << QByteArray("ipadinName") << 3 << "Return4";
    QTest::newRow("D fxsendName(0)") << 5 << QByteArray("fxsendName") << 0 << "Send1";
    QTest::newRow("D fxreturnName(0)") << 5 << QByteArray("fxreturnName") << 0 << "fx1";
    QTest::newRow("D subgroupName(5)") << 5 << QByteArray("subgroupName") << 5 << "Sub6";
    QTest::newRow("D mainoutName(0)") << 5 << QByteArray("mainoutName") << 0 << "Main1";
    QTest::newRow("D auxName(13)") << 5 << QByteArray("auxName") << 13 << "Aux14";
    QTest::newRow("D vcaName(0)") << 5 << QByteArray("vcaName") << 0 << "VCA1";
    QTest::newRow("D mutegroupName(5)") << 5 << QByteArray("mutegroupName") << 5 << "Mute6";
    QTest::newRow("D userbankName(0)") << 5 << QByteArray("userbankName") << 0 << "View1";
    QTest::newRow("D matrixName(5)") << 5 << QByteArray("matrixName") << 5 << "Matrix6";
    QTest::newRow("D slotName(0)") << 5 << QByteArray("slotName") << 0 << "FOH";
    QTest::newRow("D slotName(1)") << 5 << QByteArray("slotName") << 1 << "MON";
    QTest::newRow("D slotName(2)") << 5 << QByteArray("slotName") << 2 << "3";
    QTest::newRow("D slotName(3)") << 5 << QByteArray("slotName") << 3 << "4";
    QTest::newRow("D slotOrvcs_name(0)") << 5 << QByteArray("slotOrvcs_name") << 0 << "";
    QTest::newRow("D transportMultitrack_record_song(0)") << 5 << QByteArray("transportMultitrack_record_song") << 0 << "Song1";
    QTest::newRow("D transportMultitrack_play_song(0)") << 5 << QByteArray("transportMultitrack_play_song") << 0 << "1";
    QTest::newRow("D transportMusic_track(0)") << 5 << QByteArray("transportMusic_track") << 0 << "1";
    // An argument of -1 marks an accessor without arguments.
    QTest::newRow("D showName()") << 5 << QByteArray("showName") << -1 << "";
    QTest::newRow("A inputName(15)") << 1 << QByteArray("inputName") << 15 << "Ch16";
    QTest::newRow("A ipadinName(1)") << 1 << QByteArray("ipadinName") << 1 << "iPad2";
    QTest::newRow("A fxreturnName(0)") << 1 << QByteArray("fxreturnName") << 0 << "fx1";
    QTest::newRow("A userbankName(3)") << 1 << QByteArray("userbankName") << 3 << "View4";
}

// The tables' default texts are table content only: every label parameter
// starts as the empty text, whatever the table holds.
void tst_FirstGenerationTables::labelTexts()
{
    QFETCH(int, model);
    QFETCH(QByteArray, accessor);
    QFETCH(int, argument);
    QFETCH(QString, text);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    // The number of arguments is part of the look-up because a name can exist in two forms, as
    // imageCrc does with and without an image number.
    const AccessorCall* c = findAccessor(accessor, argument < 0 ? 0 : 1);
    QVERIFY(c);
    Parameter* p = c->call(m.data(), argument, 0);
    QVERIFY(p);
    QCOMPARE(p->getFormat(), TOLVAN_FORMAT_STRING);
    // An empty string and a null string compare equal in Qt, so either form of no text passes.
    QCOMPARE(p->getValue().toString(), QString());

    // The parameter knows only its target, and the label list of that target is where its row
    // lies. A target that is neither snapshot nor global is taken as the show.
    const FirstGenerationList list = p->getTarget() == ORV_TARGET_SNAPSHOT ? FirstGenerationList::SnapshotString
                                     : p->getTarget() == ORV_TARGET_GLOBAL ? FirstGenerationList::GlobalString
                                                                           : FirstGenerationList::ShowString;
    const auto& rows = tableOf(model).labels(list);
    // The id of a label is its row in the label list, so it leads back to the text in the table.
    QCOMPARE(QString::fromLatin1(rows[size_t(p->getPid())].defaultText), text);
    QCOMPARE(rows.front().defaultText[0], '\0');
}

void tst_FirstGenerationTables::singlePrecisionWords_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("accessor");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("bound");  // min, max or default
    QTest::addColumn<float>("value");

    // The bounds chosen, 115.85 and 0.1, have no exact binary form, so a conversion that went
    // through decimal text or rounded differently would change their last bits. Whole numbers such
    // as 20 could not reveal that.
    QTest::newRow("D monitorDelayDistance max") << 5 << QByteArray("monitorDelayDistance") << 0 << "max" << 115.85f;
    QTest::newRow("D auxDelayDistance max") << 5 << QByteArray("auxDelayDistance") << 13 << "max" << 115.85f;
    QTest::newRow("D matrixDelayDistance max") << 5 << QByteArray("matrixDelayDistance") << 5 << "max" << 115.85f;
    QTest::newRow("D inputCompAttack min") << 5 << QByteArray("inputCompAttack") << 0 << "min" << 0.1f;
    QTest::newRow("D inputGateAttack default") << 5 << QByteArray("inputGateAttack") << 31 << "default" << 0.1f;
    QTest::newRow("D subgroupCompAttack default") << 5 << QByteArray("subgroupCompAttack") << 0 << "default" << 0.1f;
    QTest::newRow("A mainoutDelayDistance max") << 1 << QByteArray("mainoutDelayDistance") << 0 << "max" << 115.85f;
    QTest::newRow("A monitorDelayDistance max") << 1 << QByteArray("monitorDelayDistance") << 0 << "max" << 115.85f;
    QTest::newRow("A ipadinCompAttack min") << 1 << QByteArray("ipadinCompAttack") << 1 << "min" << 0.1f;
    QTest::newRow("A inputGateAttack default") << 1 << QByteArray("inputGateAttack") << 0 << "default" << 0.1f;
}

// Decimal limits are the nearest single-precision values, bit for bit, as
// the mixer and the show files carry them.
void tst_FirstGenerationTables::singlePrecisionWords()
{
    QFETCH(int, model);
    QFETCH(QByteArray, accessor);
    QFETCH(int, argument);
    QFETCH(QString, bound);
    QFETCH(float, value);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    Parameter* p = findAccessor(accessor, 1)->call(m.data(), argument, 0);
    QVERIFY(p);
    QCOMPARE(p->getFormat(), TOLVAN_FORMAT_FLOAT);
    const int list = int(p->getTarget() == ORV_TARGET_GLOBAL ? FirstGenerationList::Global : FirstGenerationList::Snapshot);
    const auto& row = tableOf(model).descriptors(FirstGenerationList(list))[size_t(p->getPid())];
    // The three raw words of the row are the stored bits; any bound name other than min and max
    // selects the default.
    const quint32 word = bound == "min" ? row.rawMinimum : bound == "max" ? row.rawMaximum : row.rawDefault;
    // This is the strict comparison, since two words are equal or not. For 0.1f the word must be
    // 0x3DCCCCCD.
    QCOMPARE(word, floatBits(value));
    const QVariant v = bound == "min" ? p->getMin() : bound == "max" ? p->getMax() : p->getDefaultValue();
    // QCOMPARE allows floats a small relative difference, so this shows that the parameter hands
    // out the bound as a float of the right size and leaves the exact bits to the word above.
    QCOMPARE(v.toFloat(), value);
    // getBytes() gives the word of the current value, and a fresh parameter holds its default. For
    // the other two bounds there is nothing to compare it with.
    if (bound == "default")
        QCOMPARE(p->getBytes(), floatBits(value));
}

void tst_FirstGenerationTables::constantIds_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Ardwick") << 1;
    QTest::newRow("Dunmore") << 5;
}

void tst_FirstGenerationTables::constantIds()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> m(createFirstGenerationModel(model));
    QCOMPARE(m->infoCrcId(), 1);
    QCOMPARE(m->imageCrcId(), 3);
    // The id function counts images from 1 and the accessor from 0: imageCrcId(1) is 111 and
    // belongs to imageCrc(0), and image 64 has id 174. Without an argument the function gives row
    // 3.
    QCOMPARE(m->imageCrcId(1), 111);
    QCOMPARE(m->imageCrcId(64), 174);
    QCOMPARE(m->imageCrc(0)->getPid(), m->imageCrcId(1));
    QCOMPARE(m->notesCrcId(), 11);
    QCOMPARE(m->showNameId(), 1);
    QCOMPARE(m->imageCrc(), m->infoParameterList().at(3));
    QCOMPARE(m->notesCrc(), m->infoParameterList().at(11));
    QCOMPARE(m->showName(), m->showStringParameterList().at(1));
    QCOMPARE(m->lrDefeat(), m->monitorLr_defeat(0));
    // Rows 1 and 12 on share one address; they differ only in id.
    Parameter* crc = m->infoParameterList().at(m->infoCrcId());
    // A search by address cannot separate these rows, so code that needs one of them has to go by
    // the id.
    QCOMPARE(crc->getParameter(), int(OrvEnums::ORVPARAMETER_CRC));
    QCOMPARE(m->snapshotCrc(0)->getParameter(), crc->getParameter());
    QCOMPARE(m->snapshotCrc(0)->getChannel(), crc->getChannel());
    // name(snapshot) reads the snapshot labels from label 2 on.
    const int labels = m->snapshotStringParameterList().size();
    // With 90 labels on Dunmore, name(87) is label 89 and name(88) already null; with 46 on
    // Ardwick the last valid argument is 43. A negative argument gives null as well.
    QCOMPARE(m->name(0), m->snapshotStringParameterList().at(2));
    QCOMPARE(m->name(labels - 3), m->snapshotStringParameterList().at(labels - 1));
    QVERIFY(!m->name(labels - 2));
    QVERIFY(!m->name(-1));
}

// A misspelt accessor in the block definitions would leave a control
// without its accessor; every name the tables define must be one the base
// declares, or one of the rows behind the named accessors.
void tst_FirstGenerationTables::tableAccessorsAreDeclared()
{
    // The names come from the ids that the base class uses for its accessors, from 0 up to but not
    // including AccessorCount.
    QSet<QByteArray> declared;
    for (int id = 0; id < OrvParameterAccessors::AccessorCount; ++id)
        declared << OrvParameterAccessors::accessorName(id);
    // The tables use these names for rows that are reached through accessors without a control
    // argument, so they need not appear among the declared ones.
    const QSet<QByteArray> namedRows = {"temperature", "lastSnapshot", "snapshotDirty", "rtaEnable",
                                        "rtaInputChannel", "functionGeneratorFader", "functionGeneratorFrequency",
                                        "functionGeneratorFunction", "functionGeneratorEnable", "soloLocation",
                                        "infoCrc", "showImageCrc", "notesCrc", "showName"};
    for (int model : {1, 5}) {
        const FirstGenerationTable& table = tableOf(model);
        // The check goes one way: every name in the table must be known, while a declared accessor
        // that the family does not have is allowed here and counted below.
        for (const QByteArray& name : table.accessorNames())
            QVERIFY2(declared.contains(name) || namedRows.contains(name), name.constData());
        int resolved = 0;
        // An entry that the table could not fill is not valid. The number of valid ones equals the
        // count expected in accessorRows(), so a block added to a table changes both tests.
        for (const FirstGenerationAccessor& acc : table.perControlAccessors())
            resolved += acc.isValid() ? 1 : 0;
        QCOMPARE(resolved, isDunmore(model) ? 568 : 351);
    }
}

// These tests run without a window system too, so the main function creates a QCoreApplication and
// runs the test class on it.
QTEST_GUILESS_MAIN(tst_FirstGenerationTables)
#include "tst_FirstGenerationTables.moc"
