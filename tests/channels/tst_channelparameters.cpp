// Every parameter operation of a channel, for every channel kind, against the
// parameter-model accessor its documentation names, on the second-generation
// 16- and 32-channel mixers (models 11 and 12).

#include "ChannelTestKit.h"
#include "MeterParameter.h"
#include "TestHome.h"

#include <QSet>

#include <functional>

using namespace ChannelTestKit;
using E = OrvEnums;

namespace {

// Compares the Parameter pointer each channel operation returns with the one a named
// parameter-model accessor returns. The functions ending in "Rules" build tables of Rule;
// addRows() expands a table into data rows for both models, addRow() works out the accessor a row
// should match, and compareRow() makes both calls by name and compares them. compareRow() also
// records in m_found which operations answered, and everyOperationFoundAParameter() reads that
// set, so it must stay the last test. The two negative markers lie far below -1, the lowest
// argument a row passes, and so cannot be taken for one.
enum Argument { NoArgument = -1000, AnyIndex = -1001 };
// Matters for the kinds addRows() treats as stereo, where one instance can be asked for as a
// whole, as its left or as its right side. sideMatches() does the test.
enum Side { AnySide, LeftOrWhole, RightSide };
// Each value but Always stands for one capability query on the device, mapped in conditionHolds().
// A line whose capability is absent counts as no line, so null is expected.
enum Condition { Always, AbSource, OutputSource, Talkback, PreampGain, PhantomPower, Polarity, IpadInterface };

// One line of an operation's table: for this kind (and argument, and side)
// the operation answers the accessor; every combination without a line
// answers null.
struct Rule {
    // This and the accessor are bare pointers that a Rule neither copies nor frees. Text that is
    // not a literal has to outlive every rule, which is what the static "keep" lists below are
    // for.
    const char *op;       // normalised signature of the channel operation
    E::OrvChannel kind;
    const char *accessor; // i: channel instance, n: the argument, digits: constants
    int arg = NoArgument; // NoArgument, AnyIndex (below the bound) or one value
    int bound = 0;        // AnyIndex: a kind whose count bounds n, or -(fixed count)
    Side side = AnySide;
    Condition condition = Always;
};

constexpr E::OrvChannel INPUT = E::ORVCHANNEL_INPUT, IPADIN = E::ORVCHANNEL_IPADIN,
                        FXSEND = E::ORVCHANNEL_FXSEND, FXRETURN = E::ORVCHANNEL_FXRETURN,
                        SUBGROUP = E::ORVCHANNEL_SUBGROUP, AUX = E::ORVCHANNEL_AUX, VCA = E::ORVCHANNEL_VCA,
                        MATRIX = E::ORVCHANNEL_MATRIX, SOLO = E::ORVCHANNEL_SOLO,
                        TALKBACK = E::ORVCHANNEL_TALKBACK, MONITOR = E::ORVCHANNEL_MONITOR,
                        MAINOUT = E::ORVCHANNEL_MAINOUT, FX = E::ORVCHANNEL_FX,
                        MUTEGROUP = E::ORVCHANNEL_MUTEGROUP, VIEWGROUP = E::ORVCHANNEL_VIEWGROUP,
                        XLR = E::ORVCHANNEL_XLR, HEADPHONE = E::ORVCHANNEL_HEADPHONE, AES = E::ORVCHANNEL_AES,
                        IPAD_USB = E::ORVCHANNEL_IPAD_USB, DANTE = E::ORVCHANNEL_DANTE;

Rule r(const char *op, E::OrvChannel kind, const char *accessor, Condition condition = Always)
{
    // Argument and side keep their defaults, so the line covers an operation without an argument
    // and all sides. The other helpers start from this and narrow it.
    Rule rule;
    rule.op = op;
    rule.kind = kind;
    rule.accessor = accessor;
    rule.condition = condition;
    return rule;
}

Rule sided(const char *op, E::OrvChannel kind, const char *accessor, Side side)
{
    Rule rule = r(op, kind, accessor);
    rule.side = side;
    return rule;
}

// The bound is either a kind, such as AUX, whose channel count on the mixer limits n, or a
// negative fixed count: -31 allows n from 0 to 30.
Rule indexed(const char *op, E::OrvChannel kind, const char *accessor, int bound, Side side = AnySide)
{
    Rule rule = r(op, kind, accessor);
    rule.arg = AnyIndex;
    rule.bound = bound;
    rule.side = side;
    return rule;
}

// "prefix" + suffix for each kind of a processing family.
QList<Rule> family(const char *op, const QList<QPair<E::OrvChannel, const char *>> &prefixes,
                   const char *suffix, int arg = NoArgument, int bound = 0)
{
    QList<Rule> rules;
    for (const auto &prefix : prefixes) {
        // Growing the list moves the QByteArray handles but not the characters they point to, so
        // pointers taken earlier with constData() stay valid. Entries must not be modified or
        // removed.
        static QList<QByteArray> keep; // accessor texts live for the process
        // Prefix "input" and suffix "PeqEnable" give "inputPeqEnable(i)"; with AnyIndex, "input"
        // and "VcaAssign" give "inputVcaAssign(i,n)". With one fixed argument the accessor takes
        // no n, because the suffix already names the band.
        keep << QByteArray(prefix.second) + suffix + (arg == AnyIndex ? "(i,n)" : "(i)");
        Rule rule = r(op, prefix.first, keep.last().constData());
        rule.arg = arg;
        rule.bound = bound;
        rules << rule;
    }
    return rules;
}

// The second half of each pair is the accessor prefix family() puts before a suffix. Leaving a
// kind out is a statement too: addRows() tries all of kKinds, and a kind without a line must
// answer null.
const QList<QPair<E::OrvChannel, const char *>> kPeqKinds {
    { INPUT, "input" }, { IPADIN, "ipadin" }, { FXRETURN, "fxreturn" }, { SUBGROUP, "subgroup" },
    { AUX, "aux" }, { MATRIX, "matrix" }, { MAINOUT, "mainout" } };
// IPADIN, FXRETURN and SUBGROUP have an equaliser above but no line here, so their high-pass
// operations must answer null.
const QList<QPair<E::OrvChannel, const char *>> kHpfKinds {
    { INPUT, "input" }, { AUX, "aux" }, { MATRIX, "matrix" }, { MAINOUT, "mainout" } };
const QList<QPair<E::OrvChannel, const char *>> kOutputKinds {
    { AUX, "aux" }, { MATRIX, "matrix" }, { MAINOUT, "mainout" } };
// The equaliser kinds without FXRETURN. meterRules() walks this list as well, so a kind added here
// also needs its compressor meters.
const QList<QPair<E::OrvChannel, const char *>> kCompKinds {
    { INPUT, "input" }, { IPADIN, "ipadin" }, { SUBGROUP, "subgroup" }, { AUX, "aux" },
    { MATRIX, "matrix" }, { MAINOUT, "mainout" } };
// The one family with MONITOR in it.
const QList<QPair<E::OrvChannel, const char *>> kDelayKinds {
    { AUX, "aux" }, { MATRIX, "matrix" }, { MONITOR, "monitor" }, { MAINOUT, "mainout" } };

QList<Rule> stripRules()
{
    QList<Rule> rules;
    // The operation names here are string literals and last for the whole run, so they need no
    // "keep" list. The kinds with a single channel use the constant 0 in place of i.
    const char *fader = "faderParameter()";
    rules << r(fader, INPUT, "inputFader(i)") << r(fader, IPADIN, "ipadinFader(i)")
          << r(fader, FXSEND, "fxsendFader(i)") << r(fader, FXRETURN, "fxreturnFader(i)")
          << r(fader, SUBGROUP, "subgroupFader(i)") << r(fader, AUX, "auxFader(i)")
          << r(fader, VCA, "vcaFader(i)") << r(fader, MATRIX, "matrixFader(i)")
          << r(fader, SOLO, "soloFader(0)") << r(fader, TALKBACK, "talkbackFader(0)")
          << r(fader, MAINOUT, "mainoutFader(0)");
    const char *mute = "muteParameter()";
    rules << r(mute, INPUT, "inputMute(i)") << r(mute, IPADIN, "ipadinMute(i)")
          << r(mute, FXSEND, "fxsendMute(i)") << r(mute, FXRETURN, "fxreturnMute(i)")
          << r(mute, SUBGROUP, "subgroupMute(i)") << r(mute, AUX, "auxMute(i)")
          << r(mute, VCA, "vcaMute(i)") << r(mute, MATRIX, "matrixMute(i)") << r(mute, MAINOUT, "mainoutMute(0)");
    // MAINOUT has no line, so its solo operation is expected to answer null although its fader and
    // mute do not.
    const char *solo = "soloParameter()";
    rules << r(solo, INPUT, "inputSolo(i)") << r(solo, IPADIN, "ipadinSolo(i)")
          << r(solo, FXSEND, "fxsendSolo(i)") << r(solo, FXRETURN, "fxreturnSolo(i)")
          << r(solo, SUBGROUP, "subgroupSolo(i)") << r(solo, AUX, "auxSolo(i)")
          << r(solo, VCA, "vcaSolo(i)") << r(solo, MATRIX, "matrixSolo(i)");
    // One operation covers pan and balance: FXRETURN and MAINOUT answer a "Bal" accessor, the
    // other kinds listed a "Pan" accessor.
    const char *pan = "panOrBalParameter()";
    rules << r(pan, INPUT, "inputPan(i)") << r(pan, IPADIN, "ipadinPan(i)") << r(pan, FXRETURN, "fxreturnBal(i)")
          << r(pan, SUBGROUP, "subgroupPan(i)") << r(pan, MAINOUT, "mainoutBal(0)");
    rules << r("trimParameter()", INPUT, "inputTrim(i)") << r("trimParameter()", IPADIN, "ipadinTrim(i)");
    // Inputs answer on both models, while iPad inputs answer only if the device reports polarity.
    rules << r("polarityParameter()", INPUT, "inputInvert(i)")
          << r("polarityParameter()", IPADIN, "ipadinInvert(i)", Polarity);
    rules << r("preAmpGainParameter()", INPUT, "inputPreampGain(i)", PreampGain);
    rules << r("preAmp48VParameter()", INPUT, "inputPreampPhantom(i)", PhantomPower);
    const char *link = "linkParameter()";
    rules << r(link, INPUT, "inputStlink(i)") << r(link, IPADIN, "ipadinStlink(i)")
          << r(link, SUBGROUP, "subgroupStlink(i)") << r(link, AUX, "auxStlink(i)") << r(link, MATRIX, "matrixStlink(i)");
    // FX and FXRETURN of the same instance share one parameter, fxreturnSafe(i).
    const char *safe = "safeParameter()";
    rules << r(safe, INPUT, "inputSafe(i)") << r(safe, IPADIN, "ipadinSafe(i)")
          << r(safe, FXSEND, "fxsendSafe(i)") << r(safe, FXRETURN, "fxreturnSafe(i)")
          << r(safe, SUBGROUP, "subgroupSafe(i)") << r(safe, AUX, "auxSafe(i)") << r(safe, VCA, "vcaSafe(i)")
          << r(safe, MATRIX, "matrixSafe(i)") << r(safe, MAINOUT, "mainoutSafe(i)") << r(safe, FX, "fxreturnSafe(i)");
    // View groups are called "userbank" in the parameter model, here as in assignmentRules().
    const char *name = "nameParameter()";
    rules << r(name, INPUT, "inputName(i)") << r(name, IPADIN, "ipadinName(i)")
          << r(name, FXSEND, "fxsendName(i)") << r(name, FXRETURN, "fxreturnName(i)")
          << r(name, SUBGROUP, "subgroupName(i)") << r(name, AUX, "auxName(i)") << r(name, VCA, "vcaName(i)")
          << r(name, MATRIX, "matrixName(i)") << r(name, MAINOUT, "mainoutName(i)")
          << r(name, MUTEGROUP, "mutegroupName(i)") << r(name, VIEWGROUP, "userbankName(i)");
    const char *thumb = "imageIndexParameter()";
    const char *color = "colorIndexParameter()";
    for (const auto &k : QList<QPair<E::OrvChannel, QByteArray>> {
             { INPUT, "input" }, { IPADIN, "ipadin" }, { FXSEND, "fxsend" }, { FXRETURN, "fxreturn" },
             { SUBGROUP, "subgroup" }, { AUX, "aux" }, { VCA, "vca" }, { MATRIX, "matrix" }, { MAINOUT, "mainout" } }) {
        static QList<QByteArray> keep;
        // Both texts are appended before either is used, so the thumb is second from the end and
        // the colour last. "input" gives "inputThumb(i)" and "inputColor(i)".
        keep << k.second + "Thumb(i)" << k.second + "Color(i)";
        rules << r(thumb, k.first, keep.at(keep.size() - 2).constData()) << r(color, k.first, keep.last().constData());
    }
    // The send and the return of one instance lead to the same type parameter.
    rules << r("fxTypeidParameter()", FXRETURN, "fxTypeid(i)") << r("fxTypeidParameter()", FXSEND, "fxTypeid(i)");
    return rules;
}

QList<Rule> routingRules()
{
    QList<Rule> rules;
    // TALKBACK has a line for source A only: its A/B select and its B source are expected to be
    // null. For the talkback assignments further down, the 0 is the talkback channel and i is the
    // channel it is assigned to.
    rules << r("inputRoutingABSelectParameter()", INPUT, "inputRoutingaselect(i)", AbSource)
          << r("inputRoutingABSelectParameter()", IPADIN, "ipadinRoutingaselect(i)", AbSource)
          << r("inputRoutingASourceParameter()", INPUT, "inputRoutinga(i)", AbSource)
          << r("inputRoutingASourceParameter()", IPADIN, "ipadinRoutinga(i)", AbSource)
          << r("inputRoutingASourceParameter()", TALKBACK, "talkbackRouting(i)", AbSource)
          << r("inputRoutingBSourceParameter()", INPUT, "inputRoutingb(i)", AbSource)
          << r("inputRoutingBSourceParameter()", IPADIN, "ipadinRoutingb(i)", AbSource)
          << r("outputRoutingSourceParameter()", XLR, "xlrRouting(i)", OutputSource)
          << r("outputRoutingSourceParameter()", HEADPHONE, "headphoneRouting(i)", OutputSource)
          << r("outputRoutingSourceParameter()", AES, "aesRouting(i)", OutputSource)
          << r("outputRoutingSourceParameter()", IPAD_USB, "ipad_usbRouting(i)", OutputSource)
          << r("outputRoutingSourceParameter()", DANTE, "danteRouting(i)", OutputSource)
          << r("talkbackAssignSourceParameter()", SUBGROUP, "talkbackSubgroupAssign(0,i)", Talkback)
          << r("talkbackAssignSourceParameter()", AUX, "talkbackAuxAssign(0,i)", Talkback)
          << r("talkbackAssignSourceParameter()", MATRIX, "talkbackMatrixAssign(0,i)", Talkback)
          << r("talkbackAssignSourceParameter()", MAINOUT, "talkbackMainAssign(0)", Talkback)
          << r("iPadRecordingSourceParameter()", IPADIN, "recordbusRouting(i)", IpadInterface)
          << r("sendSourceParameter()", AUX, "auxSource(i)") << r("sendSourceParameter()", FXSEND, "fxsendSource(i)")
          << r("useLrPanParameter()", AUX, "auxUselrpan(i)")
          << r("useLrMuteParameter()", AUX, "auxUselrmute(i)") << r("useLrMuteParameter()", FXSEND, "fxsendUselrmute(i)");
    return rules;
}

QList<Rule> processingRules()
{
    QList<Rule> rules;
    // A single suffix per operation, so each call adds one line for every kind in the list.
    rules << family("eqEnableParameter()", kPeqKinds, "PeqEnable") << family("eqModelParameter()", kPeqKinds, "PeqModel");
    const char *bands[] = { "Low", "Lomid", "Himid", "High" };
    for (int b = 0; b < 4; ++b) {
        for (const auto &what : { "Freq", "Gain", "Q" }) {
            // The operation spells out "Frequency" where the accessor has "Freq". For band 1 and
            // "Gain", the operation is "eqGainParameter(int)" and the input accessor
            // "inputPeqLomidGain(i)".
            const QByteArray op = QByteArray("eq") + (QByteArray(what) == "Freq" ? "Frequency" : what) + "Parameter(int)";
            static QList<QByteArray> keep;
            keep << op;
            // The operation text is stored by pointer and therefore sits in "keep". The suffix may
            // be a temporary, since family() builds its own accessor text from it.
            for (Rule rule : family(keep.last().constData(), kPeqKinds, (QByteArray("Peq") + bands[b] + what).constData())) {
                // Ties the line to one band: the argument picks the accessor and is not passed on
                // to it.
                rule.arg = b;
                rules << rule;
            }
        }
    }
    // Only the outer bands have a type. argumentsFor() turns the fixed values 0 and 3 into the
    // arguments -1, 0, 1, 3 and 4, so band 1 is checked to be null.
    for (int b : { 0, 3 }) {
        for (Rule rule : family("eqTypeParameter(int)", kPeqKinds, (QByteArray("Peq") + bands[b] + "Type").constData())) {
            rule.arg = b;
            rules << rule;
        }
    }
    rules << family("hpfEnableParameter()", kHpfKinds, "HpfEnable") << family("hpfFrequencyParameter()", kHpfKinds, "HpfFreq")
          << family("hpfSlopeParameter()", kHpfKinds, "HpfSlope");
    rules << family("lpfEnableParameter()", kOutputKinds, "LpfEnable")
          << family("lpfFrequencyParameter()", kOutputKinds, "LpfFreq")
          << family("lpfSlopeParameter()", kOutputKinds, "LpfSlope")
          << family("geqEnableParameter()", kOutputKinds, "GeqEnable");
    for (const auto &k : kOutputKinds) {
        static QList<QByteArray> keep;
        keep << QByteArray(k.second) + "GeqBandGain(i,n)";
        // 31 bands on either model, hence a fixed count instead of a kind. The arguments tried are
        // -1, 0, 30 and 31.
        rules << indexed("geqGainParameter(int)", k.first, keep.last().constData(), -31);
    }
    const QList<QPair<E::OrvChannel, const char *>> inputOnly { { INPUT, "input" } };
    for (const char *g : { "Enable", "Model", "Thresh", "Attack", "Release", "Range", "Hold" }) {
        static QList<QByteArray> keep;
        keep << QByteArray("gate") + g + "Parameter()";
        // Taken as a copy because the next append changes which entry is last. The copy shares its
        // characters with the entry in "keep", so the pointer from op.constData() outlives this
        // variable.
        const QByteArray op = keep.last();
        keep << QByteArray("Gate") + g;
        rules << family(op.constData(), inputOnly, keep.last().constData());
    }
    // Works like the gate loop: "Thresh" gives the operation "compThreshParameter()" and, for
    // inputs, the accessor "inputCompThresh(i)".
    for (const char *c : { "Enable", "Model", "Gain", "Thresh", "Attack", "Release", "Ratio", "Knee" }) {
        static QList<QByteArray> keep;
        keep << QByteArray("comp") + c + "Parameter()";
        const QByteArray op = keep.last();
        keep << QByteArray("Comp") + c;
        rules << family(op.constData(), kCompKinds, keep.last().constData());
    }
    rules << family("alignmentDelayEnableParameter()", kDelayKinds, "DelayEnable")
          << family("alignmentDelayDistanceParameter()", kDelayKinds, "DelayDistance");
    return rules;
}

QList<Rule> meterRules()
{
    // Effect returns and the main output have a separate meter for each side. The right side
    // answers the "_r" accessor; the left side, and the channel taken as a whole, answer "_l".
    QList<Rule> rules;
    const char *meter = "meterParameter()";
    rules << r(meter, INPUT, "inputMeterIn(i)") << r(meter, IPADIN, "ipadinMeterIn(i)")
          << r(meter, FXSEND, "fxsendMeterSend(i)")
          << sided(meter, FXRETURN, "fxreturnMeterPrefader_l(i)", LeftOrWhole)
          << sided(meter, FXRETURN, "fxreturnMeterPrefader_r(i)", RightSide)
          << r(meter, SUBGROUP, "subgroupMeterOut(i)") << r(meter, AUX, "auxMeterOut(i)")
          << r(meter, MATRIX, "matrixMeterOut(i)")
          << sided(meter, MAINOUT, "mainoutMeterOut_l(i)", LeftOrWhole)
          << sided(meter, MAINOUT, "mainoutMeterOut_r(i)", RightSide);
    rules << r("gateInputMeterParameter()", INPUT, "inputMeterGateIn(i)")
          << r("gateReductionMeterParameter()", INPUT, "inputMeterGateGainreduce(i)")
          << r("gateOutputMeterParameter()", INPUT, "inputMeterGateOut(i)");
    const QList<QPair<const char *, const char *>> comps { { "compInputMeterParameter()", "MeterCompIn" },
                                                          { "compReductionMeterParameter()", "MeterCompGainreduce" },
                                                          { "compOutputMeterParameter()", "MeterCompOut" } };
    for (const auto &c : comps) {
        static QList<QByteArray> keep;
        for (const auto &k : kCompKinds) {
            // The main output is the one compressor kind with a meter pair, so it gets two sided
            // lines instead of one plain line.
            if (k.first == MAINOUT) {
                keep << QByteArray("mainout") + c.second + "_l(i)";
                rules << sided(c.first, MAINOUT, keep.last().constData(), LeftOrWhole);
                keep << QByteArray("mainout") + c.second + "_r(i)";
                rules << sided(c.first, MAINOUT, keep.last().constData(), RightSide);
            } else {
                keep << QByteArray(k.second) + c.second + "(i)";
                rules << r(c.first, k.first, keep.last().constData());
            }
        }
    }
    return rules;
}

QList<Rule> sendRules()
{
    // Passing AUX or FXSEND as the bound makes the valid range of n follow the mixer, so the same
    // lines serve both models. Effect returns have aux sends but no effect sends, and their send
    // pan is a "Bal" accessor.
    QList<Rule> rules;
    rules << indexed("auxsendFaderParameter(int)", INPUT, "inputAuxsendFader(i,n)", AUX)
          << indexed("auxsendFaderParameter(int)", IPADIN, "ipadinAuxsendFader(i,n)", AUX)
          << indexed("auxsendFaderParameter(int)", FXRETURN, "fxreturnAuxsendFader(i,n)", AUX)
          << indexed("auxsendMuteParameter(int)", INPUT, "inputAuxsendMute(i,n)", AUX)
          << indexed("auxsendMuteParameter(int)", IPADIN, "ipadinAuxsendMute(i,n)", AUX)
          << indexed("auxsendMuteParameter(int)", FXRETURN, "fxreturnAuxsendMute(i,n)", AUX)
          << indexed("auxsendPanOrBalParameter(int)", INPUT, "inputAuxsendPan(i,n)", AUX)
          << indexed("auxsendPanOrBalParameter(int)", IPADIN, "ipadinAuxsendPan(i,n)", AUX)
          << indexed("auxsendPanOrBalParameter(int)", FXRETURN, "fxreturnAuxsendBal(i,n)", AUX)
          << indexed("fxsendFaderParameter(int)", INPUT, "inputFxsendFader(i,n)", FXSEND)
          << indexed("fxsendFaderParameter(int)", IPADIN, "ipadinFxsendFader(i,n)", FXSEND)
          << indexed("fxsendMuteParameter(int)", INPUT, "inputFxsendMute(i,n)", FXSEND)
          << indexed("fxsendMuteParameter(int)", IPADIN, "ipadinFxsendMute(i,n)", FXSEND);
    for (const char *what : { "Fader", "Mute", "Pan" }) {
        static QList<QByteArray> keep;
        // "Pan" gives the operation "matrixPanOrBalParameter(int)", while the accessors keep the
        // short word, as in "subgroupMatrixPan(i,n)".
        keep << QByteArray("matrix") + (QByteArray(what) == "Pan" ? "PanOrBal" : what) + "Parameter(int)";
        // Stays valid through the appends below, which move the list entries but not their text.
        const char *op = keep.last().constData();
        keep << QByteArray("subgroupMatrix") + what + "(i,n)";
        // The three matrix operations built in this loop are listed in kNullOnSecondGeneration, so
        // the last test insists that these lines yield no parameter on either model.
        rules << indexed(op, SUBGROUP, keep.last().constData(), MATRIX);
        keep << QByteArray("auxMatrix") + what + "(i,n)";
        rules << indexed(op, AUX, keep.last().constData(), MATRIX);
        keep << QByteArray("mainoutMatrix_l") + what + "(i,n)";
        rules << indexed(op, MAINOUT, keep.last().constData(), MATRIX, LeftOrWhole);
        keep << QByteArray("mainoutMatrix_r") + what + "(i,n)";
        rules << indexed(op, MAINOUT, keep.last().constData(), MATRIX, RightSide);
    }
    return rules;
}

QList<Rule> assignmentRules()
{
    QList<Rule> rules;
    // Each list names the kinds that can be assigned to one sort of group. They differ: only the
    // mute groups take FXSEND, only the view groups take VCA, and only the subgroups take
    // TALKBACK.
    const QList<QPair<E::OrvChannel, const char *>> sub { { INPUT, "input" }, { IPADIN, "ipadin" },
                                                         { FXRETURN, "fxreturn" }, { TALKBACK, "talkback" } };
    const QList<QPair<E::OrvChannel, const char *>> vca { { INPUT, "input" }, { IPADIN, "ipadin" },
                                                         { FXRETURN, "fxreturn" }, { SUBGROUP, "subgroup" },
                                                         { AUX, "aux" }, { MATRIX, "matrix" }, { MAINOUT, "mainout" } };
    const QList<QPair<E::OrvChannel, const char *>> mute { { INPUT, "input" }, { IPADIN, "ipadin" },
                                                          { FXSEND, "fxsend" }, { FXRETURN, "fxreturn" },
                                                          { SUBGROUP, "subgroup" }, { AUX, "aux" },
                                                          { MATRIX, "matrix" }, { MAINOUT, "mainout" } };
    const QList<QPair<E::OrvChannel, const char *>> view { { INPUT, "input" }, { IPADIN, "ipadin" },
                                                          { FXRETURN, "fxreturn" }, { SUBGROUP, "subgroup" },
                                                          { VCA, "vca" } };
    // n is the number of the group and i the channel being assigned, so the bound is the count of
    // the group kind. The L/R assignment takes no argument and uses the first three subgroup kinds
    // plus SUBGROUP; mid() returns a new list, so "sub" itself is unchanged.
    rules << family("subGroupAssignParameter(int)", sub, "SubgroupAssign", AnyIndex, SUBGROUP)
          << family("vcaAssignParameter(int)", vca, "VcaAssign", AnyIndex, VCA)
          << family("muteGroupAssignParameter(int)", mute, "MutegroupAssign", AnyIndex, MUTEGROUP)
          << family("viewGroupAssignParameter(int)", view, "UserbankAssign", AnyIndex, VIEWGROUP)
          << family("lrAssignParameter()", sub.mid(0, 3) << QPair<E::OrvChannel, const char *>(SUBGROUP, "subgroup"), "Lrassign");
    return rules;
}

// The operations the documentation gives null for on these two models.
const QSet<QByteArray> kNullOnSecondGeneration {
    "matrixFaderParameter(int)", "matrixMuteParameter(int)", "matrixPanOrBalParameter(int)",
    "iPadRecordingSourceParameter()" };

// Includes kinds that no table mentions, such as SLOT and FLEX, so that every operation is also
// called on them and has to answer null.
const QList<E::OrvChannel> kKinds {
    E::ORVCHANNEL_NULL, INPUT, IPADIN, FXSEND, FXRETURN, SUBGROUP, AUX, VCA, MATRIX, SOLO, TALKBACK, MONITOR,
    E::ORVCHANNEL_SLOT, MAINOUT, E::ORVCHANNEL_ROUTING, FX, E::ORVCHANNEL_FLEX, MUTEGROUP, VIEWGROUP,
    E::ORVCHANNEL_RECORDBUS, XLR, HEADPHONE, AES, IPAD_USB, DANTE };

// Asks the device itself, so the expectation follows what the mixer reports about its equipment
// instead of its model number.
bool conditionHolds(OrvDevice *device, Condition condition)
{
    switch (condition) {
    case Always: return true;
    case AbSource: return device->hasAbSource();
    case OutputSource: return device->hasOutputSource();
    case Talkback: return device->hasTalkback();
    case PreampGain: return device->hasPreampGain();
    case PhantomPower: return device->hasPhantomPower();
    case Polarity: return device->hasPolarity();
    case IpadInterface: return device->hasIpadInterface();
    }
    // Reached only with a value outside the enum. Without a default case in the switch, the
    // compiler can warn when a new condition is not handled.
    return false;
}

bool sideMatches(Side side, int channelSide)
{
    switch (side) {
    case AnySide: return true;
    // Anything but the right side matches, so a channel asked for as a whole is expected to answer
    // with its left parameter.
    case LeftOrWhole: return channelSide != Channel::ALWAYS_LINKED_RIGHT;
    case RightSide: return channelSide == Channel::ALWAYS_LINKED_RIGHT;
    }
    return false;
}

} // namespace

class tst_ChannelParameters : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Owns the devices. They are created on first use and live until cleanupTestCase(), because
    // the data functions and the tests behind them work on the same mixer.
    QMap<int, OrvDevice *> m_devices;
    QMap<QString, QList<Rule>> m_families;
    QSet<QByteArray> m_found; // operations that answered a parameter at least once

    OrvDevice *device(int model)
    {
        // release() hands ownership from the smart pointer to the map, which therefore has to be
        // deleted by hand at the end.
        if (!m_devices.contains(model))
            m_devices.insert(model, deviceFor(model).release());
        return m_devices.value(model);
    }

    // Rows: every operation of the family, every kind, the first, last and
    // one-beyond instance, every side of the always-stereo kinds, and the
    // arguments at and around the bounds.
    void addRows(const QList<Rule> &rules)
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("arg");
        QTest::addColumn<QString>("accessor"); // empty: the answer is null
        QTest::addColumn<int>("accessorArg");

        QList<QByteArray> ops;
        for (const Rule &rule : rules) {
            // Compares text, not pointers: several rules name the same operation through different
            // pointers. First-seen order is kept, so the rows come out in table order.
            if (!ops.contains(rule.op))
                ops << rule.op;
        }
        for (int model : { 11, 12 }) {
            OrvDevice *mixer = device(model);
            OrvDeviceChannelModel *channels = mixer->channelModel();
            for (const QByteArray &op : ops) {
                // The signature itself tells whether an argument is passed. Operations without one
                // get the single marker NoArgument.
                const bool hasArgument = op.contains("(int)");
                for (E::OrvChannel kind : kKinds) {
                    const int count = channels->numberOfChannelsForType(kind);
                    // Instance 0 is tried even when the mixer has no channel of this kind. A count
                    // of 16 gives 0, 15 and 16, a count of 1 gives 0 and 1, and a count of 0 gives
                    // just 0.
                    QList<int> instances { 0 };
                    if (count > 1)
                        instances << count - 1;
                    if (count > 0)
                        instances << count;
                    // These are the two kinds with sided lines in the tables. A sided line for
                    // another kind would need that kind added here, or its right side would not be
                    // tried.
                    const bool stereo = kind == MAINOUT || kind == FXRETURN;
                    for (int instance : instances) {
                        for (int side : stereo ? QList<int> { 0, 1, 2 } : QList<int> { 0 }) {
                            for (int arg : hasArgument ? argumentsFor(rules, op, channels) : QList<int> { NoArgument })
                                addRow(mixer, rules, op, kind, instance, side, arg);
                        }
                    }
                }
            }
        }
    }

    // Collects the arguments over all kinds of an operation, so a kind without a line is tried
    // with the same values as the ones that have one.
    static QList<int> argumentsFor(const QList<Rule> &rules, const QByteArray &op, OrvDeviceChannelModel *channels)
    {
        // -1 lies below every valid index, so each operation with an argument is also tried with a
        // negative one.
        QList<int> args { -1 };
        for (const Rule &rule : rules) {
            if (rule.op != op)
                continue;
            if (rule.arg == AnyIndex) {
                const int bound = rule.bound < 0 ? -rule.bound
                                                 : channels->numberOfChannelsForType(E::OrvChannel(rule.bound));
                // A bound of 16 adds 0, 15 and 16. With a bound of 0 the candidates are 0, -1 and
                // 0: the negative one is dropped here and the repeated 0 is added once.
                for (int a : { 0, bound - 1, bound })
                    if (a >= 0 && !args.contains(a))
                        args << a;
            } else if (!args.contains(rule.arg)) {
                // The value after a fixed one is tried as well, to see that a neighbour without a
                // line of its own answers null.
                args << rule.arg << rule.arg + 1;
            }
        }
        return args;
    }

    void addRow(OrvDevice *mixer, const QList<Rule> &rules, const QByteArray &op, E::OrvChannel kind, int instance,
                int side, int arg)
    {
        OrvDeviceChannelModel *channels = mixer->channelModel();
        // A kind the mixer lacks, or an instance at or above its count, skips the table. The
        // accessor then stays empty, which compareRow() reads as null.
        const bool valid = channels->channelTypes().contains(kind) && instance < channels->numberOfChannelsForType(kind);
        QString accessor;
        if (valid) {
            // There is no break: if several lines matched the same combination, the last one would
            // decide.
            for (const Rule &rule : rules) {
                if (rule.op != op || rule.kind != kind || !sideMatches(rule.side, side))
                    continue;
                if (rule.arg == AnyIndex) {
                    const int bound = rule.bound < 0 ? -rule.bound
                                                     : channels->numberOfChannelsForType(E::OrvChannel(rule.bound));
                    // An index outside the bound does not match, so the row stays and expects
                    // null. For example, n = 31 on the graphic equaliser has no accessor.
                    if (arg < 0 || arg >= bound)
                        continue;
                } else if (rule.arg != arg) {
                    continue;
                }
                // Checked after kind, side and argument; a line that fits but whose capability is
                // absent leaves the expectation at null.
                if (!conditionHolds(mixer, rule.condition))
                    continue;
                accessor = QString::fromLatin1(rule.accessor);
            }
        }
        // The row name holds every part that varies, which keeps the rows apart and lets a failing
        // combination be run again by name. The enums are cast to int to fit the printf-style
        // format.
        QTest::addRow("%d %s kind %d #%d side %d arg %d", int(mixer->model()), op.constData(), int(kind), instance,
                      side, arg)
            << int(mixer->model()) << op << int(kind) << instance << side << arg << accessor << arg;
    }

    void compareRow()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, op);
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(int, side);
        QFETCH(int, arg);
        QFETCH(QString, accessor);

        OrvDevice *mixer = device(model);
        // Rows also ask for instances and kinds the mixer does not have, and the result is used
        // without a null check, so getChannel() has to return an object for those as well.
        Channel *channel = mixer->channelModel()->getChannel(E::OrvChannel(kind), instance, Channel::ALWAYS_LINKED(side));
        // The name is handed out to C++ only, to read: QML and the other
        // classes name a channel through giveName.
        auto *actual = op == "nameParameter()" ? const_cast<Parameter *>(channel->nameParameter())
                       : static_cast<Parameter *>(arg == NoArgument ? callPointer(channel, op)
                                                                    : callPointer(channel, op, Q_ARG(int, arg)));
        // The accessor text is resolved against the parameter model with i set to the instance and
        // n to the argument, independently of the channel that is being tested.
        Parameter *expected = accessor.isEmpty() ? nullptr
                                                 : callAccessor(mixer->parameterModel(), accessor, instance, arg);
        QCOMPARE(address(actual), address(expected));
        // Identity is what counts: a different parameter that happens to hold the same value is a
        // failure.
        QCOMPARE(actual, expected);
        if (actual) {
            // Null answers are not recorded, so an operation that is null in all of its rows stays
            // out of the set and is noticed by the last test.
            m_found.insert(op);
            // A meter operation hands out meters, every other one table rows.
            QCOMPARE(actual->getTarget() == 1, op.startsWith("meter") || op.contains("Meter"));
        }
    }

private slots:
    void cleanupTestCase()
    {
        // Qt Test calls this after the last test function, when no row needs a parameter any more.
        qDeleteAll(m_devices);
    }

    // Qt Test pairs the functions by the "_data" suffix and runs this one first, so the rows
    // exist, and the devices are created, before the first comparison. The pairs below work the
    // same way with their own tables.
    void stripFunctions_data() { addRows(stripRules()); }
    void stripFunctions() { compareRow(); }

    void routing_data() { addRows(routingRules()); }
    void routing() { compareRow(); }

    void processing_data() { addRows(processingRules()); }
    void processing() { compareRow(); }

    // For these rows compareRow() additionally requires the returned parameter to be a meter.
    void meters_data() { addRows(meterRules()); }
    void meters() { compareRow(); }

    void sends_data() { addRows(sendRules()); }
    void sends() { compareRow(); }

    void assignments_data() { addRows(assignmentRules()); }
    void assignments() { compareRow(); }

    // The tables above would pass trivially if everything answered null:
    // every operation except those these models lack must have found a
    // parameter somewhere.
    void everyOperationFoundAParameter()
    {
        // Qt Test runs the slots in the order they are declared, and m_found is filled by the
        // tests above. Run on its own, this test finds the set empty and fails. A new table has to
        // be added to this list too, or its operations are not covered.
        QList<Rule> all;
        all << stripRules() << routingRules() << processingRules() << meterRules() << sendRules() << assignmentRules();
        QSet<QByteArray> missing;
        for (const Rule &rule : all) {
            // One answer on either model is enough, since m_found does not separate the two.
            if (!m_found.contains(rule.op) && !kNullOnSecondGeneration.contains(rule.op))
                missing.insert(rule.op);
        }
        QCOMPARE(missing, QSet<QByteArray>());
        // The reverse check: once one of these operations answers a parameter on either model, it
        // has to leave the set of exceptions.
        for (const QByteArray &op : kNullOnSecondGeneration)
            QVERIFY2(!m_found.contains(op), op.constData());
    }
};

// Builds a main() with a plain QCoreApplication, so the test needs no window system.
QTEST_GUILESS_MAIN(tst_ChannelParameters)
#include "tst_channelparameters.moc"
