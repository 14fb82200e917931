// The parameters of a channel by function: which accessor of the mixer's
// parameter model serves each function for each channel kind, written once
// as a table of rows (function, kind, accessor, arguments); the few answers
// that depend on more than the kind are named functions below the table.

#include "Channel.h"

#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvParameterAccessors.h"
#include "Parameter.h"

#include <array>

// Every function a channel answers through the table.
enum class ChannelFunction : quint8 {
    Fader, Mute, Solo, PanOrBal, Trim, Polarity, PreampGain, Preamp48V, Link, Safe, Name, Thumb, Color,
    FxTypeid,
    RoutingABSelect, RoutingA, RoutingB, OutputRouting, TalkbackAssign, IpadRecording, SendSource, UseLrPan,
    UseLrMute,
    EqEnable, EqModel, EqLowType, EqHighType,
    // The frequency, gain and Q entries must each stay four in a row, ordered low, lomid, himid,
    // high: eqBand reaches a band by adding its number to the low entry, so EqLowFreq + 2 has to
    // be EqHimidFreq.
    EqLowFreq, EqLomidFreq, EqHimidFreq, EqHighFreq,
    EqLowGain, EqLomidGain, EqHimidGain, EqHighGain,
    EqLowQ, EqLomidQ, EqHimidQ, EqHighQ,
    HpfEnable, HpfFreq, HpfSlope, LpfEnable, LpfFreq, LpfSlope, GeqEnable, GeqBandGain,
    GateEnable, GateModel, GateThresh, GateAttack, GateRelease, GateRange, GateHold,
    CompEnable, CompModel, CompGain, CompThresh, CompAttack, CompRelease, CompRatio, CompKnee,
    DelayEnable, DelayDistance,
    Meter, GateInMeter, GateReductionMeter, GateOutMeter, CompInMeter, CompReductionMeter, CompOutMeter,
    AuxsendFader, AuxsendMute, AuxsendPanOrBal, FxsendFader, FxsendMute, MatrixFader, MatrixMute, MatrixPanOrBal,
    SubgroupAssign, VcaAssign, MutegroupAssign, ViewgroupAssign, LrAssign,
    // Stays last, because its value is the number of functions and sizes the first dimension of
    // the lookup table.
    Count
};

namespace {

using E = OrvEnums;
using Fn = ChannelFunction;
namespace A = OrvParameterAccessors;

// Master instances probed by assignParametersForMasterChannelType.
constexpr int kAssignmentCandidates = 14;
// Limits the single-band lookups and the lists built from them to bands 0 to 3, in step with the
// four enum entries each EQ control has.
constexpr int kEqBands = 4;
// Graphic EQ bands run from 0 to 30. The band is handed to the accessor as n, so unlike the EQ
// above it needs no enum entry per band.
constexpr int kGraphicEqBands = 31;
// The table has a column for each kind value from 0 up to and including the fence; resolve uses
// the same bound to refuse other kinds.
constexpr int kKinds = E::ORVCHANNEL_FENCE + 1;
// Marks a row without a right side. It is compared against and never passed to the model as an
// accessor.
constexpr A::Id kNone = A::AccessorCount;

// The accessor's arguments: the channel's instance i, the index n the
// function was asked for (a send's destination, a band, an assignment's
// master), or a fixed 0.
enum class Args : quint8 { I, Zero, IN, ZeroI };

// What the mixer must have for the row to answer.
enum class Needs : quint8 { Nothing, AbSource, OutputSource, Talkback, IpadInterface, Polarity, PreampGain,
                            PhantomPower };

// One answer of the table: for this function and this kind, call that accessor with those
// arguments. The defaults of the last two members let plain rows leave them out.
struct Row {
    Fn function;
    E::OrvChannel kind;
    A::Id accessor;
    Args args;
    A::Id rightAccessor = kNone;  // the right side of an always-stereo channel
    // Checked by provides on each lookup, so a row can exist for the kind and still answer null on
    // a mixer without the feature.
    Needs needs = Needs::Nothing;
};

// Pastes the short names into full ones: ROW(Fader, SOLO, soloFader, Zero) becomes { Fn::Fader,
// E::ORVCHANNEL_SOLO, A::soloFader, Args::Zero }. A misspelt accessor therefore fails to compile
// instead of failing at run time.
#define ROW(F, KIND, accessor, ARGS) { Fn::F, E::ORVCHANNEL_##KIND, A::accessor, Args::ARGS }
// Has to spell out kNone, since needs comes after rightAccessor in Row and the members are filled
// by position.
#define ROW_NEEDS(F, KIND, accessor, ARGS, NEEDS) \
    { Fn::F, E::ORVCHANNEL_##KIND, A::accessor, Args::ARGS, kNone, Needs::NEEDS }
// An always-stereo channel reads its "_r" row on the right side, the "_l"
// one for the strip as a whole and its left side.
#define ROW_SIDED(F, KIND, prefix, ARGS) \
    { Fn::F, E::ORVCHANNEL_##KIND, A::prefix##_l, Args::ARGS, A::prefix##_r }

// Kind families: one row per kind of the family, accessor <kind><suffix>.
#define EVERY_STRIP(F, suffix, MAIN_ARGS) \
    ROW(F, INPUT, input##suffix, I), ROW(F, IPADIN, ipadin##suffix, I), ROW(F, FXSEND, fxsend##suffix, I), \
    ROW(F, FXRETURN, fxreturn##suffix, I), ROW(F, SUBGROUP, subgroup##suffix, I), ROW(F, AUX, aux##suffix, I), \
    ROW(F, VCA, vca##suffix, I), ROW(F, MATRIX, matrix##suffix, I), ROW(F, MAINOUT, mainout##suffix, MAIN_ARGS)
// Effects sends and VCAs are left out, so the EQ functions answer null for them.
#define PEQ(F, suffix) \
    ROW(F, INPUT, input##suffix, I), ROW(F, IPADIN, ipadin##suffix, I), ROW(F, FXRETURN, fxreturn##suffix, I), \
    ROW(F, SUBGROUP, subgroup##suffix, I), ROW(F, AUX, aux##suffix, I), ROW(F, MATRIX, matrix##suffix, I), \
    ROW(F, MAINOUT, mainout##suffix, I)
// The kinds of PEQ without the effects return, which has an EQ here but no compressor.
#define COMP(F, suffix) \
    ROW(F, INPUT, input##suffix, I), ROW(F, IPADIN, ipadin##suffix, I), ROW(F, SUBGROUP, subgroup##suffix, I), \
    ROW(F, AUX, aux##suffix, I), ROW(F, MATRIX, matrix##suffix, I), ROW(F, MAINOUT, mainout##suffix, I)
// Same kinds as COMP, but the main output has one meter per side and so needs a sided row; its
// compressor controls are shared and use the plain one.
#define COMP_METER(F, suffix) \
    ROW(F, INPUT, input##suffix, I), ROW(F, IPADIN, ipadin##suffix, I), ROW(F, SUBGROUP, subgroup##suffix, I), \
    ROW(F, AUX, aux##suffix, I), ROW(F, MATRIX, matrix##suffix, I), ROW_SIDED(F, MAINOUT, mainout##suffix, I)
// Inputs have a high-pass but no low-pass row; the low-pass rows come from OUTPUT, which covers
// the buses alone.
#define HPF(F, suffix) \
    ROW(F, INPUT, input##suffix, I), ROW(F, AUX, aux##suffix, I), ROW(F, MATRIX, matrix##suffix, I), \
    ROW(F, MAINOUT, mainout##suffix, I)
// Takes the arguments as a parameter because the graphic EQ gains need the band as a second index
// (IN), while the switches and low-pass controls need the instance alone (I).
#define OUTPUT(F, suffix, ARGS) \
    ROW(F, AUX, aux##suffix, ARGS), ROW(F, MATRIX, matrix##suffix, ARGS), ROW(F, MAINOUT, mainout##suffix, ARGS)
// The one family that includes the monitor channel.
#define DELAY(F, suffix) \
    ROW(F, AUX, aux##suffix, I), ROW(F, MATRIX, matrix##suffix, I), ROW(F, MONITOR, monitor##suffix, I), \
    ROW(F, MAINOUT, mainout##suffix, I)
// Gates exist for the INPUT kind alone; an IPADIN channel gets null for every gate function.
#define GATE(F, suffix) ROW(F, INPUT, input##suffix, I)
#define INPUTS(F, suffix, ARGS) ROW(F, INPUT, input##suffix, ARGS), ROW(F, IPADIN, ipadin##suffix, ARGS)
// The return's suffix is separate because its stereo control has another name:
// AUX_SEND(AuxsendPanOrBal, Pan, Bal) yields inputAuxsendPan and ipadinAuxsendPan, but
// fxreturnAuxsendBal.
#define AUX_SEND(F, suffix, returnSuffix) \
    INPUTS(F, Auxsend##suffix, IN), ROW(F, FXRETURN, fxreturnAuxsend##returnSuffix, IN)
// The main output's side sits in the middle of the accessor name, as in mainoutMatrix_lFader and
// mainoutMatrix_rFader, so ROW_SIDED, which adds the side at the end, cannot build this row.
#define MATRIX_SEND(F, suffix) \
    ROW(F, SUBGROUP, subgroupMatrix##suffix, IN), ROW(F, AUX, auxMatrix##suffix, IN), \
    { Fn::F, E::ORVCHANNEL_MAINOUT, A::mainoutMatrix_l##suffix, Args::IN, A::mainoutMatrix_r##suffix }

// Row order carries no meaning, but a pair of function and kind should appear once, because a
// later row replaces an earlier one in the table. A pair that is absent answers null, which is how
// callers learn that a channel lacks a function. The main output takes a fixed 0 for fader, mute
// and balance and its instance for most other functions.
const Row kRows[] = {
    // Strip functions.
    EVERY_STRIP(Fader, Fader, Zero), ROW(Fader, SOLO, soloFader, Zero), ROW(Fader, TALKBACK, talkbackFader, Zero),
    EVERY_STRIP(Mute, Mute, Zero),
    INPUTS(Solo, Solo, I), ROW(Solo, FXSEND, fxsendSolo, I), ROW(Solo, FXRETURN, fxreturnSolo, I),
    ROW(Solo, SUBGROUP, subgroupSolo, I), ROW(Solo, AUX, auxSolo, I), ROW(Solo, VCA, vcaSolo, I),
    ROW(Solo, MATRIX, matrixSolo, I),
    INPUTS(PanOrBal, Pan, I), ROW(PanOrBal, FXRETURN, fxreturnBal, I), ROW(PanOrBal, SUBGROUP, subgroupPan, I),
    ROW(PanOrBal, MAINOUT, mainoutBal, Zero),
    INPUTS(Trim, Trim, I),
    ROW(Polarity, INPUT, inputInvert, I), ROW_NEEDS(Polarity, IPADIN, ipadinInvert, I, Polarity),
    ROW_NEEDS(PreampGain, INPUT, inputPreampGain, I, PreampGain),
    ROW_NEEDS(Preamp48V, INPUT, inputPreampPhantom, I, PhantomPower),
    INPUTS(Link, Stlink, I), ROW(Link, SUBGROUP, subgroupStlink, I), ROW(Link, AUX, auxStlink, I),
    ROW(Link, MATRIX, matrixStlink, I),
    EVERY_STRIP(Safe, Safe, I), ROW(Safe, FX, fxreturnSafe, I),
    EVERY_STRIP(Name, Name, I), ROW(Name, MUTEGROUP, mutegroupName, I), ROW(Name, VIEWGROUP, userbankName, I),
    EVERY_STRIP(Thumb, Thumb, I),
    EVERY_STRIP(Color, Color, I),
    ROW(FxTypeid, FXRETURN, fxTypeid, I),

    // Routing.
    ROW_NEEDS(RoutingABSelect, INPUT, inputRoutingaselect, I, AbSource),
    ROW_NEEDS(RoutingABSelect, IPADIN, ipadinRoutingaselect, I, AbSource),
    ROW_NEEDS(RoutingA, INPUT, inputRoutinga, I, AbSource), ROW_NEEDS(RoutingA, IPADIN, ipadinRoutinga, I, AbSource),
    ROW_NEEDS(RoutingA, TALKBACK, talkbackRouting, I, AbSource),
    ROW_NEEDS(RoutingB, INPUT, inputRoutingb, I, AbSource), ROW_NEEDS(RoutingB, IPADIN, ipadinRoutingb, I, AbSource),
    ROW_NEEDS(OutputRouting, XLR, xlrRouting, I, OutputSource),
    ROW_NEEDS(OutputRouting, HEADPHONE, headphoneRouting, I, OutputSource),
    ROW_NEEDS(OutputRouting, AES, aesRouting, I, OutputSource),
    ROW_NEEDS(OutputRouting, IPAD_USB, ipad_usbRouting, I, OutputSource),
    ROW_NEEDS(OutputRouting, DANTE, danteRouting, I, OutputSource),
    ROW_NEEDS(TalkbackAssign, SUBGROUP, talkbackSubgroupAssign, ZeroI, Talkback),
    ROW_NEEDS(TalkbackAssign, AUX, talkbackAuxAssign, ZeroI, Talkback),
    ROW_NEEDS(TalkbackAssign, MATRIX, talkbackMatrixAssign, ZeroI, Talkback),
    ROW_NEEDS(TalkbackAssign, MAINOUT, talkbackMainAssign, Zero, Talkback),
    ROW_NEEDS(IpadRecording, IPADIN, recordbusRouting, I, IpadInterface),
    ROW(SendSource, AUX, auxSource, I), ROW(SendSource, FXSEND, fxsendSource, I),
    ROW(UseLrPan, AUX, auxUselrpan, I),
    ROW(UseLrMute, AUX, auxUselrmute, I), ROW(UseLrMute, FXSEND, fxsendUselrmute, I),

    // Processing.
    PEQ(EqEnable, PeqEnable), PEQ(EqModel, PeqModel), PEQ(EqLowType, PeqLowType), PEQ(EqHighType, PeqHighType),
    PEQ(EqLowFreq, PeqLowFreq), PEQ(EqLomidFreq, PeqLomidFreq), PEQ(EqHimidFreq, PeqHimidFreq),
    PEQ(EqHighFreq, PeqHighFreq),
    PEQ(EqLowGain, PeqLowGain), PEQ(EqLomidGain, PeqLomidGain), PEQ(EqHimidGain, PeqHimidGain),
    PEQ(EqHighGain, PeqHighGain),
    PEQ(EqLowQ, PeqLowQ), PEQ(EqLomidQ, PeqLomidQ), PEQ(EqHimidQ, PeqHimidQ), PEQ(EqHighQ, PeqHighQ),
    HPF(HpfEnable, HpfEnable), HPF(HpfFreq, HpfFreq), HPF(HpfSlope, HpfSlope),
    OUTPUT(LpfEnable, LpfEnable, I), OUTPUT(LpfFreq, LpfFreq, I), OUTPUT(LpfSlope, LpfSlope, I),
    OUTPUT(GeqEnable, GeqEnable, I), OUTPUT(GeqBandGain, GeqBandGain, IN),
    GATE(GateEnable, GateEnable), GATE(GateModel, GateModel), GATE(GateThresh, GateThresh),
    GATE(GateAttack, GateAttack), GATE(GateRelease, GateRelease), GATE(GateRange, GateRange),
    GATE(GateHold, GateHold),
    COMP(CompEnable, CompEnable), COMP(CompModel, CompModel), COMP(CompGain, CompGain),
    COMP(CompThresh, CompThresh), COMP(CompAttack, CompAttack), COMP(CompRelease, CompRelease),
    COMP(CompRatio, CompRatio), COMP(CompKnee, CompKnee),
    DELAY(DelayEnable, DelayEnable), DELAY(DelayDistance, DelayDistance),

    // Meters.
    INPUTS(Meter, MeterIn, I), ROW(Meter, FXSEND, fxsendMeterSend, I),
    ROW_SIDED(Meter, FXRETURN, fxreturnMeterPrefader, I), ROW(Meter, SUBGROUP, subgroupMeterOut, I),
    ROW(Meter, AUX, auxMeterOut, I), ROW(Meter, MATRIX, matrixMeterOut, I), ROW_SIDED(Meter, MAINOUT, mainoutMeterOut, I),
    GATE(GateInMeter, MeterGateIn), GATE(GateReductionMeter, MeterGateGainreduce), GATE(GateOutMeter, MeterGateOut),
    COMP_METER(CompInMeter, MeterCompIn), COMP_METER(CompReductionMeter, MeterCompGainreduce),
    COMP_METER(CompOutMeter, MeterCompOut),

    // Sends from this channel (n: the destination's instance).
    AUX_SEND(AuxsendFader, Fader, Fader), AUX_SEND(AuxsendMute, Mute, Mute), AUX_SEND(AuxsendPanOrBal, Pan, Bal),
    INPUTS(FxsendFader, FxsendFader, IN), INPUTS(FxsendMute, FxsendMute, IN),
    MATRIX_SEND(MatrixFader, Fader), MATRIX_SEND(MatrixMute, Mute), MATRIX_SEND(MatrixPanOrBal, Pan),

    // Assignments of a channel (n: the group's or bus's instance).
    INPUTS(SubgroupAssign, SubgroupAssign, IN), ROW(SubgroupAssign, FXRETURN, fxreturnSubgroupAssign, IN),
    ROW(SubgroupAssign, TALKBACK, talkbackSubgroupAssign, IN),
    INPUTS(VcaAssign, VcaAssign, IN), ROW(VcaAssign, FXRETURN, fxreturnVcaAssign, IN),
    ROW(VcaAssign, SUBGROUP, subgroupVcaAssign, IN), ROW(VcaAssign, AUX, auxVcaAssign, IN),
    ROW(VcaAssign, MATRIX, matrixVcaAssign, IN), ROW(VcaAssign, MAINOUT, mainoutVcaAssign, IN),
    INPUTS(MutegroupAssign, MutegroupAssign, IN), ROW(MutegroupAssign, FXSEND, fxsendMutegroupAssign, IN),
    ROW(MutegroupAssign, FXRETURN, fxreturnMutegroupAssign, IN),
    ROW(MutegroupAssign, SUBGROUP, subgroupMutegroupAssign, IN), ROW(MutegroupAssign, AUX, auxMutegroupAssign, IN),
    ROW(MutegroupAssign, MATRIX, matrixMutegroupAssign, IN), ROW(MutegroupAssign, MAINOUT, mainoutMutegroupAssign, IN),
    INPUTS(ViewgroupAssign, UserbankAssign, IN), ROW(ViewgroupAssign, FXRETURN, fxreturnUserbankAssign, IN),
    ROW(ViewgroupAssign, SUBGROUP, subgroupUserbankAssign, IN), ROW(ViewgroupAssign, VCA, vcaUserbankAssign, IN),
    INPUTS(LrAssign, Lrassign, I), ROW(LrAssign, FXRETURN, fxreturnLrassign, I),
    ROW(LrAssign, SUBGROUP, subgroupLrassign, I),
};

#undef ROW
#undef ROW_NEEDS
#undef ROW_SIDED
#undef EVERY_STRIP
#undef PEQ
#undef COMP
#undef COMP_METER
#undef HPF
#undef OUTPUT
#undef DELAY
#undef GATE
#undef INPUTS
#undef AUX_SEND
#undef MATRIX_SEND

using Table = std::array<std::array<const Row *, kKinds>, size_t(Fn::Count)>;

// The rows by function and kind, filled once.
const Table &table()
{
    // Built on the first call and shared by all channels afterwards; initialisation of a local
    // static is thread-safe in C++. The cells point into kRows, which lives as long as the
    // program, so they never dangle.
    static const Table t = [] {
        // The empty braces set every cell to null, and resolve relies on that to recognise a
        // missing row.
        Table filled {};
        // Neither index is checked here, so each row's kind must be at most ORVCHANNEL_FENCE and
        // its function below Count.
        for (const Row &row : kRows)
            filled[size_t(row.function)][row.kind] = &row;
        return filled;
    }();
    return t;
}

// Without a device only rows that need nothing pass. assignmentOf depends on this: it passes a
// null device, and the assignment rows have no needs.
bool provides(const OrvDevice *device, Needs needs)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when Needs grows. The return after the switch refuses a value outside the enum.
    switch (needs) {
    case Needs::Nothing: return true;
    case Needs::AbSource: return device && device->hasAbSource();
    case Needs::OutputSource: return device && device->hasOutputSource();
    case Needs::Talkback: return device && device->hasTalkback();
    case Needs::IpadInterface: return device && device->hasIpadInterface();
    case Needs::Polarity: return device && device->hasPolarity();
    case Needs::PreampGain: return device && device->hasPreampGain();
    case Needs::PhantomPower: return device && device->hasPhantomPower();
    }
    return false;
}

// The parameter of function f for a channel of the kind and instance i, n
// the function's index; null where the kind has no such row. The key is the
// channel's: its name comes writable.
Parameter *resolve(const ChannelNameKey &key, OrvDeviceParameterModel *m, const OrvDevice *device, Fn f,
                   E::OrvChannel kind, int i, int n, bool right)
{
    // A null model is an ordinary case: validModel returns null for an invalid channel, and this
    // line turns that into a null parameter. The kind is checked before it is used as a column
    // index; the function is not, so it must be below Count.
    if (!m || kind < 0 || kind >= kKinds)
        return nullptr;
    // Two array accesses instead of a search through kRows, since this runs for each parameter a
    // channel is asked for.
    const Row *row = table()[size_t(f)][kind];
    if (!row || !provides(device, row->needs))
        return nullptr;
    // A right side falls back to the common accessor when the row has no second one. The main
    // output's Meter gives mainoutMeterOut_r on the right and mainoutMeterOut_l otherwise, while
    // its Name gives mainoutName on both.
    const A::Id id = (right && row->rightAccessor != kNone) ? row->rightAccessor : row->accessor;
    // Input 5 sending to aux 2 uses IN and asks for inputAuxsendFader with (5, 2). Aux 3 asking
    // for its talkback assignment uses ZeroI and asks for talkbackAuxAssign with (0, 3), as there
    // the channel is the destination. Only IN looks at n; neither i nor n is range-checked here.
    switch (row->args) {
    case Args::I: return m->channelParameterByAccessor(key, id, i);
    case Args::Zero: return m->channelParameterByAccessor(key, id, 0);
    case Args::IN: return m->channelParameterByAccessor(key, id, i, n);
    case Args::ZeroI: return m->channelParameterByAccessor(key, id, 0, i);
    }
    return nullptr;
}

// Calls single for 0 to count - 1 and leaves out the nulls, so a position in the list equals the
// index only if nothing before it was missing. A count of 0 gives an empty list. Inside this
// template Fn is the callable's type and hides the alias for ChannelFunction.
template <typename Fn>
ParameterList collect(int count, Fn single)
{
    ParameterList list;
    for (int n = 0; n < count; ++n) {
        if (Parameter *parameter = single(n))
            list.append(parameter);
    }
    return list;
}

// Band 0 (low) to 3 (high) of an EQ control whose low band is function low.
Fn eqBand(Fn low, int band)
{
    // Does not check the band, so callers must keep it within 0 to 3 or the sum lands on an
    // unrelated function.
    return Fn(int(low) + band);
}

} // namespace

// The gate in front of the table lookups: with no model, or while the channel is invalid, it
// returns null and resolve answers null in turn.
OrvDeviceParameterModel *Channel::validModel() const
{
    return (m_parameterModel && isValid()) ? m_parameterModel : nullptr;
}

// A missing channel model counts as 0 channels, which makes the index checks fail and the lists
// come out empty without further null tests.
int Channel::countOf(OrvEnums::OrvChannel type) const
{
    return m_channelModel ? m_channelModel->numberOfChannelsForType(type) : 0;
}

// Indexes start at 0: with 8 channels of a type, 7 passes while 8 and -1 do not.
bool Channel::indexBelowCount(int index, OrvEnums::OrvChannel type) const
{
    return index >= 0 && index < countOf(type);
}

// Supplies everything resolve needs from this channel: model, device, kind, instance and side. The
// caller adds the function and, for rows with IN arguments, the index n, which it must have
// checked itself.
Parameter *Channel::lookup(ChannelFunction function, int n) const
{
    return resolve(ChannelNameKey(), validModel(), m_device, function, m_type, m_instance, n, rightSide());
}

// The cast is not verified at run time, so use this only for functions whose rows all name meter
// accessors. A null lookup stays null through the cast.
MeterParameter *Channel::meterLookup(ChannelFunction function) const
{
    return static_cast<MeterParameter *>(lookup(function));
}

// Checks n against the number of destinations on this mixer, because resolve passes it to the
// model unchecked.
Parameter *Channel::sendLookup(ChannelFunction function, OrvEnums::OrvChannel destination, int n) const
{
    return indexBelowCount(n, destination) ? lookup(function, n) : nullptr;
}

// --- Strip functions --------------------------------------------------------

Parameter *Channel::faderParameter() const { return lookup(Fn::Fader); }
// The main output is fetched with a fixed 0 here, as for the fader.
Parameter *Channel::muteParameter() const { return lookup(Fn::Mute); }
// Null for the main output, which has no Solo row.
Parameter *Channel::soloParameter() const { return lookup(Fn::Solo); }
// One function covers both controls: inputs and subgroups reach a pan accessor, effects returns
// and the main output a balance one.
Parameter *Channel::panOrBalParameter() const { return lookup(Fn::PanOrBal); }
Parameter *Channel::trimParameter() const { return lookup(Fn::Trim); }
// For an INPUT the row alone decides, whereas an IPADIN channel also needs a device that reports
// polarity.
Parameter *Channel::polarityParameter() const { return lookup(Fn::Polarity); }
// Preamp gain and phantom power exist for the INPUT kind alone, each behind its own device
// capability.
Parameter *Channel::preAmpGainParameter() const { return lookup(Fn::PreampGain); }
Parameter *Channel::preAmp48VParameter() const { return lookup(Fn::Preamp48V); }
Parameter *Channel::linkParameter() const { return lookup(Fn::Link); }
// Besides the strips, the FX kind answers too, with the effects return's safe parameter of the
// same instance.
Parameter *Channel::safeParameter() const { return lookup(Fn::Safe); }
Parameter *Channel::imageIndexParameter() const { return lookup(Fn::Thumb); }
Parameter *Channel::colorIndexParameter() const { return lookup(Fn::Color); }

// Returns the same object as writableNameParameter, but const, so holders of this pointer can read
// the name and not set it. The first successful call also makes the connections described below.
const Parameter *Channel::nameParameter() const
{
    return writableNameParameter();
}

// The result is cached in m_nameParameter, and connections are made only when the cache is filled;
// repeating them on each call would deliver every rename several times.
Parameter *Channel::writableNameParameter() const
{
    if (m_nameParameter)
        return m_nameParameter;
    // A null result is not stored, so a channel asked before its model is ready simply tries again
    // on the next call.
    Parameter *found = lookup(Fn::Name);
    if (!found)
        return nullptr;

    // Connected once, when first found: a rename shows on this channel and
    // on the partner that shows the pair's names.
    m_nameParameter = found;
    // This method is const and so is this, but the connections need a non-const receiver.
    auto *self = const_cast<Channel *>(this);
    connect(found, &Parameter::valueChanged, self, &Channel::nameChanged);
    // The partner is whichever channel linkChannel returns at this moment; with none, that
    // connection is left out.
    if (Channel *partner = linkChannel())
        connect(found, &Parameter::valueChanged, partner, &Channel::nameChanged);
    // Goes to this channel alone, not to the partner: the partner's displayed name may change, but
    // the user did not rename it.
    connect(found, &Parameter::valueChanged, self, &Channel::explicitUserNameChanged);
    return found;
}

// An effects send answers its return's effect type, when the return exists.
Parameter *Channel::fxTypeidParameter() const
{
    // The table has no FxTypeid row for effects sends, so they are handled before the lookup. The
    // send passes its own instance to the model: send 2 gets the type of effect 2, provided its
    // return channel exists and is valid.
    OrvDeviceParameterModel *m = validModel();
    if (m && m_type == E::ORVCHANNEL_FXSEND) {
        Channel *fxReturn = fxReturnChannel();
        return (fxReturn && fxReturn->isValid()) ? m->fxTypeid(m_instance) : nullptr;
    }
    // Effects returns find their row here; the remaining kinds get null.
    return lookup(Fn::FxTypeid);
}

// --- Routing ----------------------------------------------------------------

Parameter *Channel::inputRoutingABSelectParameter() const { return lookup(Fn::RoutingABSelect); }
// Also answers for the talkback channel, which has this source but neither an A/B switch nor a B
// source.
Parameter *Channel::inputRoutingASourceParameter() const { return lookup(Fn::RoutingA); }
Parameter *Channel::inputRoutingBSourceParameter() const { return lookup(Fn::RoutingB); }
Parameter *Channel::outputRoutingSourceParameter() const { return lookup(Fn::OutputRouting); }
// Asked of the destination, not of the talkback channel: a subgroup, aux or matrix passes its
// instance as the second index, and the main output needs none.
Parameter *Channel::talkbackAssignSourceParameter() const { return lookup(Fn::TalkbackAssign); }
Parameter *Channel::iPadRecordingSourceParameter() const { return lookup(Fn::IpadRecording); }
// Answers for auxes and effects sends only.
Parameter *Channel::sendSourceParameter() const { return lookup(Fn::SendSource); }
// Auxes have this row and effects sends do not, though both have the mute counterpart below.
Parameter *Channel::useLrPanParameter() const { return lookup(Fn::UseLrPan); }
Parameter *Channel::useLrMuteParameter() const { return lookup(Fn::UseLrMute); }

// --- Processing -------------------------------------------------------------

Parameter *Channel::eqEnableParameter() const { return lookup(Fn::EqEnable); }
Parameter *Channel::eqModelParameter() const { return lookup(Fn::EqModel); }

// Only the outer bands have a type.
Parameter *Channel::eqTypeParameter(int band) const
{
    switch (band) {
    case 0: return lookup(Fn::EqLowType);
    case 3: return lookup(Fn::EqHighType);
    default: return nullptr;
    }
}

// The range check protects the enum arithmetic: band 4 would turn EqLowFreq into EqLowGain, and
// band -1 would give EqHighType, both real parameters of the wrong kind.
Parameter *Channel::eqFrequencyParameter(int band) const
{
    return band >= 0 && band < kEqBands ? lookup(eqBand(Fn::EqLowFreq, band)) : nullptr;
}

// Here an unchecked band 4 would reach EqLowQ.
Parameter *Channel::eqGainParameter(int band) const
{
    return band >= 0 && band < kEqBands ? lookup(eqBand(Fn::EqLowGain, band)) : nullptr;
}

// Here an unchecked band 4 would reach HpfEnable.
Parameter *Channel::eqQParameter(int band) const
{
    return band >= 0 && band < kEqBands ? lookup(eqBand(Fn::EqLowQ, band)) : nullptr;
}

// Holds two entries at most, since bands 1 and 2 have no type: the high band's type is then at
// position 1, not 3.
ParameterList Channel::eqTypeParameters() const
{
    return collect(kEqBands, [this](int band) { return eqTypeParameter(band); });
}

// Ordered from low to high; empty for a kind without EQ rows, as are the gain and Q lists.
ParameterList Channel::eqFrequencyParameters() const
{
    return collect(kEqBands, [this](int band) { return eqFrequencyParameter(band); });
}

ParameterList Channel::eqGainParameters() const
{
    return collect(kEqBands, [this](int band) { return eqGainParameter(band); });
}

ParameterList Channel::eqQParameters() const
{
    return collect(kEqBands, [this](int band) { return eqQParameter(band); });
}

Parameter *Channel::hpfEnableParameter() const { return lookup(Fn::HpfEnable); }
Parameter *Channel::hpfFrequencyParameter() const { return lookup(Fn::HpfFreq); }
Parameter *Channel::hpfSlopeParameter() const { return lookup(Fn::HpfSlope); }
// Null for inputs, which have a high-pass filter only.
Parameter *Channel::lpfEnableParameter() const { return lookup(Fn::LpfEnable); }
Parameter *Channel::lpfFrequencyParameter() const { return lookup(Fn::LpfFreq); }
Parameter *Channel::lpfSlopeParameter() const { return lookup(Fn::LpfSlope); }
Parameter *Channel::geqEnableParameter() const { return lookup(Fn::GeqEnable); }

// The band travels as n, so band 30 of aux 2 asks for auxGeqBandGain with (2, 30). Kinds other
// than aux, matrix and main output get null.
Parameter *Channel::geqGainParameter(int band) const
{
    return band >= 0 && band < kGraphicEqBands ? lookup(Fn::GeqBandGain, band) : nullptr;
}

ParameterList Channel::geqGainParameters() const
{
    return collect(kGraphicEqBands, [this](int band) { return geqGainParameter(band); });
}

bool Channel::hasDynamics() const
{
    return hasGate() || hasCompressor();
}

// This and the other gate functions answer for the INPUT kind only.
Parameter *Channel::gateEnableParameter() const { return lookup(Fn::GateEnable); }
Parameter *Channel::gateModelParameter() const { return lookup(Fn::GateModel); }
Parameter *Channel::gateThreshParameter() const { return lookup(Fn::GateThresh); }
Parameter *Channel::gateAttackParameter() const { return lookup(Fn::GateAttack); }
Parameter *Channel::gateReleaseParameter() const { return lookup(Fn::GateRelease); }
Parameter *Channel::gateRangeParameter() const { return lookup(Fn::GateRange); }
Parameter *Channel::gateHoldParameter() const { return lookup(Fn::GateHold); }
Parameter *Channel::compEnableParameter() const { return lookup(Fn::CompEnable); }
Parameter *Channel::compModelParameter() const { return lookup(Fn::CompModel); }
Parameter *Channel::compGainParameter() const { return lookup(Fn::CompGain); }
Parameter *Channel::compThreshParameter() const { return lookup(Fn::CompThresh); }
Parameter *Channel::compAttackParameter() const { return lookup(Fn::CompAttack); }
Parameter *Channel::compReleaseParameter() const { return lookup(Fn::CompRelease); }
Parameter *Channel::compRatioParameter() const { return lookup(Fn::CompRatio); }
Parameter *Channel::compKneeParameter() const { return lookup(Fn::CompKnee); }
// Auxes, matrixes, monitors and the main output have a delay; other kinds get null.
Parameter *Channel::alignmentDelayEnableParameter() const { return lookup(Fn::DelayEnable); }
Parameter *Channel::alignmentDelayDistanceParameter() const { return lookup(Fn::DelayDistance); }

// --- Meters -----------------------------------------------------------------

MeterParameter *Channel::meterParameter() const { return meterLookup(Fn::Meter); }
MeterParameter *Channel::gateInputMeterParameter() const { return meterLookup(Fn::GateInMeter); }
MeterParameter *Channel::gateReductionMeterParameter() const { return meterLookup(Fn::GateReductionMeter); }
MeterParameter *Channel::gateOutputMeterParameter() const { return meterLookup(Fn::GateOutMeter); }
MeterParameter *Channel::compInputMeterParameter() const { return meterLookup(Fn::CompInMeter); }
// For the main output the reduction meter depends on the side, as its input and output meters do.
MeterParameter *Channel::compReductionMeterParameter() const { return meterLookup(Fn::CompReductionMeter); }
MeterParameter *Channel::compOutputMeterParameter() const { return meterLookup(Fn::CompOutMeter); }

// Positions carry meaning here, so unlike the lists made by collect, missing meters stay in as
// null and readers must test each entry. An aux returns its output meter, its compressor reduction
// and a null for the gate.
ParameterList Channel::stripMeterParameters() const
{
    if (!isValid())
        return ParameterList();
    // A stereo strip shows two level meters and takes its compressor reduction from the left side;
    // it has no gate entry. Both sides are used directly, so an always-linked channel must have a
    // left and a right channel.
    if (isAlwaysLinked()) {
        Channel *left = leftChannel();
        Channel *right = rightChannel();
        return ParameterList { left->meterParameter(), right->meterParameter(),
                               left->compReductionMeterParameter() };
    }
    return ParameterList { meterParameter(), compReductionMeterParameter(), gateReductionMeterParameter() };
}

// Returns five entries for an always-linked channel and three otherwise, with null where a meter
// does not exist. A reader has to know which layout it got.
ParameterList Channel::compMeterParameters() const
{
    if (!isValid())
        return ParameterList();
    if (isAlwaysLinked()) {
        Channel *left = leftChannel();
        Channel *right = rightChannel();
        // Order: left input, right input, reduction, left output, right output. The reduction is
        // asked of this channel itself, so it follows this channel's own side.
        return ParameterList { left->compInputMeterParameter(), right->compInputMeterParameter(),
                               compReductionMeterParameter(), left->compOutputMeterParameter(),
                               right->compOutputMeterParameter() };
    }
    return ParameterList { compInputMeterParameter(), compReductionMeterParameter(),
                           compOutputMeterParameter() };
}

// A valid channel without a gate still gets three entries, all null; an invalid one gets an empty
// list.
ParameterList Channel::gateMeterParameters() const
{
    if (!isValid())
        return ParameterList();
    return ParameterList { gateInputMeterParameter(), gateReductionMeterParameter(),
                           gateOutputMeterParameter() };
}

// --- Sends from this channel ------------------------------------------------

Parameter *Channel::auxsendFaderParameter(int aux) const { return sendLookup(Fn::AuxsendFader, E::ORVCHANNEL_AUX, aux); }
Parameter *Channel::auxsendMuteParameter(int aux) const { return sendLookup(Fn::AuxsendMute, E::ORVCHANNEL_AUX, aux); }
Parameter *Channel::auxsendPanOrBalParameter(int aux) const
{
    // For an effects return this is the balance of its aux send, for inputs the pan.
    return sendLookup(Fn::AuxsendPanOrBal, E::ORVCHANNEL_AUX, aux);
}
// Inputs and iPad inputs are the kinds that can send to effects; an effects return has aux sends
// but no effects sends.
Parameter *Channel::fxsendFaderParameter(int fx) const { return sendLookup(Fn::FxsendFader, E::ORVCHANNEL_FXSEND, fx); }
Parameter *Channel::fxsendMuteParameter(int fx) const { return sendLookup(Fn::FxsendMute, E::ORVCHANNEL_FXSEND, fx); }
Parameter *Channel::matrixFaderParameter(int matrix) const
{
    // Sources are subgroups, auxes and the main output, and the latter has a separate send per
    // side, chosen by rightSide in lookup.
    return sendLookup(Fn::MatrixFader, E::ORVCHANNEL_MATRIX, matrix);
}
Parameter *Channel::matrixMuteParameter(int matrix) const
{
    return sendLookup(Fn::MatrixMute, E::ORVCHANNEL_MATRIX, matrix);
}
Parameter *Channel::matrixPanOrBalParameter(int matrix) const
{
    return sendLookup(Fn::MatrixPanOrBal, E::ORVCHANNEL_MATRIX, matrix);
}

// Asks for as many sends as the mixer has auxes. A channel kind without aux sends yields an empty
// list, because each single lookup is null.
ParameterList Channel::auxSendFaderParameters() const
{
    return collect(countOf(E::ORVCHANNEL_AUX), [this](int n) { return auxsendFaderParameter(n); });
}

ParameterList Channel::auxSendMuteParameters() const
{
    return collect(countOf(E::ORVCHANNEL_AUX), [this](int n) { return auxsendMuteParameter(n); });
}

ParameterList Channel::auxSendPanOrBalParameters() const
{
    return collect(countOf(E::ORVCHANNEL_AUX), [this](int n) { return auxsendPanOrBalParameter(n); });
}

// The destinations are counted as effects sends, the buses that feed the effects, not as effects
// returns.
ParameterList Channel::fxSendFaderParameters() const
{
    return collect(countOf(E::ORVCHANNEL_FXSEND), [this](int n) { return fxsendFaderParameter(n); });
}

ParameterList Channel::fxSendMuteParameters() const
{
    return collect(countOf(E::ORVCHANNEL_FXSEND), [this](int n) { return fxsendMuteParameter(n); });
}

ParameterList Channel::matrixFaderParameters() const
{
    return collect(countOf(E::ORVCHANNEL_MATRIX), [this](int n) { return matrixFaderParameter(n); });
}

ParameterList Channel::matrixMuteParameters() const
{
    return collect(countOf(E::ORVCHANNEL_MATRIX), [this](int n) { return matrixMuteParameter(n); });
}

ParameterList Channel::matrixPanOrBalParameters() const
{
    return collect(countOf(E::ORVCHANNEL_MATRIX), [this](int n) { return matrixPanOrBalParameter(n); });
}

// Testing the first send is enough: the row is chosen by the channel's kind and not by the
// destination, so the kind can send to all effects or to none.
bool Channel::hasEffectSend() const
{
    return countOf(E::ORVCHANNEL_FXSEND) >= 1 && fxsendFaderParameter(0) != nullptr;
}

// --- Sends towards a master -------------------------------------------------

Parameter *Channel::sendFaderParameterForMasterChannel(Channel *masterChannel) const
{
    // A null master means no send is selected and gives null.
    if (!masterChannel)
        return nullptr;
    const int n = masterChannel->getInstance();
    // The master's kind picks the send family and its instance the destination. Subgroups, VCAs
    // and the main output have no send level, so they fall to null here;
    // faderParameterForMasterChannel handles them differently.
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_FXSEND: return fxsendFaderParameter(n);
    case E::ORVCHANNEL_AUX: return auxsendFaderParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixFaderParameter(n);
    default: return nullptr;
    }
}

Parameter *Channel::sendMuteParameterForMasterChannel(Channel *masterChannel) const
{
    if (!masterChannel)
        return nullptr;
    const int n = masterChannel->getInstance();
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_FXSEND: return fxsendMuteParameter(n);
    case E::ORVCHANNEL_AUX: return auxsendMuteParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixMuteParameter(n);
    default: return nullptr;
    }
}

// Effects sends are absent on purpose of the table: there is no pan or balance row towards them.
Parameter *Channel::sendPanOrBalParameterForMasterChannel(Channel *masterChannel) const
{
    if (!masterChannel)
        return nullptr;
    const int n = masterChannel->getInstance();
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_AUX: return auxsendPanOrBalParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixPanOrBalParameter(n);
    default: return nullptr;
    }
}

// Same choice as for a single master, but for all masters of the kind at once; a kind without
// sends gives an empty list rather than null.
ParameterList Channel::sendFaderParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const
{
    switch (channelType) {
    case E::ORVCHANNEL_FXSEND: return fxSendFaderParameters();
    case E::ORVCHANNEL_AUX: return auxSendFaderParameters();
    case E::ORVCHANNEL_MATRIX: return matrixFaderParameters();
    default: return ParameterList();
    }
}

ParameterList Channel::sendMuteParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const
{
    switch (channelType) {
    case E::ORVCHANNEL_FXSEND: return fxSendMuteParameters();
    case E::ORVCHANNEL_AUX: return auxSendMuteParameters();
    case E::ORVCHANNEL_MATRIX: return matrixMuteParameters();
    default: return ParameterList();
    }
}

ParameterList Channel::sendPanOrBalParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const
{
    switch (channelType) {
    case E::ORVCHANNEL_AUX: return auxSendPanOrBalParameters();
    case E::ORVCHANNEL_MATRIX: return matrixPanOrBalParameters();
    default: return ParameterList();
    }
}

// Picks the fader that applies to this channel while a given master is selected: either a send
// level towards that master or the channel's own fader.
Parameter *Channel::faderParameterForMasterChannel(Channel *masterChannel) const
{
    // With nothing selected only a master channel answers, with its own fader.
    if (!masterChannel)
        return isMasterChannel() ? faderParameter() : nullptr;
    if (!isValid())
        return nullptr;
    const int n = masterChannel->getInstance();
    // A master channel keeps its own fader for every selection but a matrix. Aux 1 with matrix 2
    // selected gives auxMatrixFader with (1, 2); with a subgroup selected it gives auxFader. A
    // kind without a matrix send row gets null for a matrix.
    if (isMasterChannel()) {
        return masterChannel->getType() == E::ORVCHANNEL_MATRIX ? matrixFaderParameter(n)
                                                                : faderParameter();
    }
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_FXSEND: return fxsendFaderParameter(n);
    case E::ORVCHANNEL_AUX: return auxsendFaderParameter(n);
    case E::ORVCHANNEL_MATRIX: return matrixFaderParameter(n);
    // Membership in these is an on/off assignment without a level of its own, so the channel's own
    // fader applies.
    case E::ORVCHANNEL_SUBGROUP:
    case E::ORVCHANNEL_VCA:
    case E::ORVCHANNEL_MAINOUT:
        return faderParameter();
    default:
        return nullptr;
    }
}

// --- Assignments --------------------------------------------------------------

Parameter *Channel::assignmentOf(OrvDeviceParameterModel *m, OrvEnums::OrvChannel masterType,
                                 OrvEnums::OrvChannel assignedType, int i, int n)
{
    // Here i is the instance of the assigned channel and n that of the master: input 4 in VCA 2
    // asks for inputVcaAssign with (4, 2). It works from its arguments alone, so it can be asked
    // from either end. The null device and the fixed left side do no harm, because assignment rows
    // have neither needs nor a right accessor. Rows for the main output ignore n.
    switch (masterType) {
    case E::ORVCHANNEL_SUBGROUP: return resolve(ChannelNameKey(), m, nullptr, Fn::SubgroupAssign, assignedType, i, n, false);
    case E::ORVCHANNEL_VCA: return resolve(ChannelNameKey(), m, nullptr, Fn::VcaAssign, assignedType, i, n, false);
    case E::ORVCHANNEL_MUTEGROUP: return resolve(ChannelNameKey(), m, nullptr, Fn::MutegroupAssign, assignedType, i, n, false);
    case E::ORVCHANNEL_VIEWGROUP: return resolve(ChannelNameKey(), m, nullptr, Fn::ViewgroupAssign, assignedType, i, n, false);
    case E::ORVCHANNEL_MAINOUT: return resolve(ChannelNameKey(), m, nullptr, Fn::LrAssign, assignedType, i, n, false);
    default: return nullptr;
    }
}

// This channel is the assigned one and n the master. The check comes first because assignmentOf
// leaves n unchecked.
Parameter *Channel::assignmentTo(OrvEnums::OrvChannel masterType, int n) const
{
    if (!indexBelowCount(n, masterType))
        return nullptr;
    return assignmentOf(validModel(), masterType, m_type, m_instance, n);
}

// Runs over all masters of the type on this mixer; those this channel cannot be assigned to are
// left out.
ParameterList Channel::assignListFor(OrvEnums::OrvChannel masterType) const
{
    return collect(countOf(masterType), [this, masterType](int n) { return assignmentTo(masterType, n); });
}

Parameter *Channel::subGroupAssignParameter(int subGroup) const
{
    return assignmentTo(E::ORVCHANNEL_SUBGROUP, subGroup);
}

Parameter *Channel::vcaAssignParameter(int vca) const
{
    return assignmentTo(E::ORVCHANNEL_VCA, vca);
}

Parameter *Channel::muteGroupAssignParameter(int muteGroup) const
{
    return assignmentTo(E::ORVCHANNEL_MUTEGROUP, muteGroup);
}

// View groups are served by the accessors with Userbank in their name.
Parameter *Channel::viewGroupAssignParameter(int viewGroup) const
{
    return assignmentTo(E::ORVCHANNEL_VIEWGROUP, viewGroup);
}

// Skips the count check of assignmentTo: there is a single main assignment per channel, and its
// rows do not read the 0 passed as n.
Parameter *Channel::lrAssignParameter() const
{
    return assignmentOf(validModel(), E::ORVCHANNEL_MAINOUT, m_type, m_instance, 0);
}

ParameterList Channel::subGroupAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_SUBGROUP);
}

ParameterList Channel::vcaAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_VCA);
}

ParameterList Channel::muteGroupAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_MUTEGROUP);
}

ParameterList Channel::viewGroupAssignParameters() const
{
    return assignListFor(E::ORVCHANNEL_VIEWGROUP);
}

// Answers whether this channel belongs to the given one: despite the argument's name, the argument
// is the master and this channel is the assigned side.
Parameter *Channel::assignParameterForMasterChannel(Channel *assignedChannel) const
{
    Channel *master = assignedChannel;
    // Both ends must be valid; a null master also ends here, so callers may pass on what
    // getChannel returned.
    if (!master || !isValid() || !master->isValid())
        return nullptr;
    const int n = master->getInstance();
    switch (master->getType()) {
    case E::ORVCHANNEL_SUBGROUP: return subGroupAssignParameter(n);
    case E::ORVCHANNEL_VCA: return vcaAssignParameter(n);
    case E::ORVCHANNEL_MUTEGROUP: return muteGroupAssignParameter(n);
    case E::ORVCHANNEL_VIEWGROUP: return viewGroupAssignParameter(n);
    // The instance is not needed, since the assignment to the main output has no bus index.
    case E::ORVCHANNEL_MAINOUT: return lrAssignParameter();
    default: return nullptr;
    }
}

ParameterList Channel::assignParametersForMasterChannelType(OrvEnums::OrvChannel assignedChannelType) const
{
    ParameterList list;
    if (!isValid())
        return list;
    // Candidates beyond the model's count are invalid masters and answer
    // nothing, so they are not created just to be asked.
    const int candidates = qMin(kAssignmentCandidates, countOf(assignedChannelType));
    // The smaller of the two limits applies: 6 masters on the mixer means 6 probes, 24 would mean
    // 14.
    for (int n = 0; n < candidates; ++n) {
        // m_channelModel needs no null check: without it countOf gives 0 and the loop does not
        // run.
        Channel *master = m_channelModel->getChannel(assignedChannelType, n, ALWAYS_LINKED_NO);
        if (Parameter *parameter = assignParameterForMasterChannel(master))
            list.append(parameter);
    }
    return list;
}

// The view from the master's end: this channel is the bus or group, and the result holds the
// assignment parameter of each given channel that can belong to it, on or off, in the order given.
ParameterList Channel::assignmentParametersFromChannels(QList<Channel *> channels) const
{
    ParameterList list;
    // The parameter model is used directly below instead of through validModel, so its null check
    // stands here, followed by a range check of this channel's own index.
    if (!isAssignedChannel() || !m_parameterModel)
        return list;
    // The main output takes its assignments without a bus index.
    if (m_type != E::ORVCHANNEL_MAINOUT && !indexBelowCount(m_instance, m_type))
        return list;
    for (Channel *channel : channels) {
        if (!channel || !channel->isValid())
            continue;
        // The roles are swapped compared with assignmentTo: the other channel supplies kind and
        // instance, this one the master index. VCA 2 looking at input 4 reaches the same parameter
        // as input 4 looking at VCA 2.
        if (Parameter *parameter = assignmentOf(m_parameterModel, m_type, channel->getType(),
                                                channel->getInstance(), m_instance))
            list.append(parameter);
    }
    return list;
}

// Offers all channels of the model; kinds without a matching row drop out by themselves.
ParameterList Channel::assignmentParameters() const
{
    if (!m_channelModel)
        return ParameterList();
    return assignmentParametersFromChannels(m_channelModel->allChannels());
}

// As above, narrowed to the given kinds before the assignments are looked up.
ParameterList Channel::assignmentParametersForArrayOfTypes(QList<OrvEnums::OrvChannel> channelTypes) const
{
    if (!m_channelModel)
        return ParameterList();
    return assignmentParametersFromChannels(m_channelModel->channelListForTypes(channelTypes));
}

// Lists the channels currently switched on for this master. It reads the values at the time of the
// call, so the list does not follow later changes.
QList<Channel *> Channel::assignedChannels() const
{
    QList<Channel *> channels;
    if (!isAssignedChannel() || !m_channelModel)
        return channels;
    // Entries can be used without a null test, as only found parameters are appended to this list.
    for (Parameter *parameter : assignmentParameters()) {
        if (!parameter->getValue().toBool())
            continue;
        // The parameter knows which channel it belongs to, so that channel is recovered from it.
        // Its instance counts from 1 and the model's from 0, hence the subtraction: instance 5 is
        // fetched as index 4.
        channels.append(m_channelModel->getChannel(OrvEnums::OrvChannel(parameter->getChannel()),
                                                   parameter->getChannelInstance() - 1, ALWAYS_LINKED_NO));
    }
    return channels;
}
