/*
 * Builds the eight row lists of a second-generation mixer from compact block definitions. The row
 * helpers make Fields, singles and run group them into Items, and the block functions join these
 * into Blocks with a channel code and an instance count. For each list a BrindleTableBuilder hands
 * the blocks to the shared Expansion, which calls back once per row, and emitRow appends the
 * finished row to the table. Rows are known by their position, so adding, removing or moving a
 * Field shifts the rows behind it. What differs between the two families comes in through
 * BrindleCounts.
 */
#include "BrindleTable.h"
#include "LogCategories.h"

#include "OrvEnums.h"
#include "OrvParameterAccessors.h"
#include "OrvTypes.h"
#include "ParameterTableBlocks.h"

#include <QtDebug>

#include <initializer_list>

namespace {

// ---------------------------------------------------------------------------
// Block definitions (their shape: ParameterTableBlocks.h)
// ---------------------------------------------------------------------------

enum class Default {
    // The rule tells instanceDefault() how to get the default of instance a, counted from 0, out
    // of a Field.
    Fixed,         // the field's default
    PlusInstance,  // default + a (routing to the channel's own source)
    PairColour,    // a - a mod 2: the two auxes of a pair share a colour
    XlrOutput      // aux outputs first, then main left and right
};

// One row as the blocks write it, before its channel and instance are known. emitRow combines it
// with the block and the place in the expansion to make the stored descriptor.
struct Field {
    const char* suffix;  // accessor name after the block prefix; null: no accessor
    BrindleSectionCode section;
    // Holds for a row outside a Section run. Inside one, emitRow replaces it with the number of
    // the pass, counted from 1.
    quint16 sectionInstance;
    BrindleQualifierCode qualifier;
    // Replaced in the same way inside a Qualifier run, as for the bands of the graphic equaliser.
    quint16 qualifierInstance;
    BrindleParameterCode parameter;
    quint16 format;
    // The limits and the default are doubles so that one type can hold float, integer, bool and
    // full-range unsigned values until rawWord encodes them.
    double minimum;
    double maximum;
    double defaultValue;
    Default rule;
    bool perSide;        // each side of a stereo pair keeps its own value
    // Read for the meter list only; the row helpers leave it 0.
    qint32 meterType;
};

using ParameterBlocks::RunKey;
using ParameterBlocks::run;
using ParameterBlocks::singles;
using Expansion = ParameterBlocks::Expansion<Field, BrindleChannelCode, BRINDLE_CHANNEL_NULL>;
using Item = Expansion::Item;
using Items = ParameterBlocks::ItemsOf<Field>;
using Block = Expansion::Block;

constexpr quint16 F = TOLVAN_FORMAT_FLOAT;
constexpr quint16 I = TOLVAN_FORMAT_INT;
constexpr quint16 U = TOLVAN_FORMAT_UINT;
constexpr quint16 B = TOLVAN_FORMAT_BOOL;
constexpr quint16 S = TOLVAN_FORMAT_STRING;
// The largest 32-bit unsigned value. A double holds it exactly, which a float would not.
constexpr double UMAX = 4294967295.0;
// Widening this float to the double of a Field is exact, so narrowing it again gives the same
// float.
constexpr float MAX_DELAY_DISTANCE = 115.85f;

// A row without section or qualifier.
Field row(const char* suffix, BrindleParameterCode p, quint16 format, double lo, double hi, double def)
{
    // The other row helpers build on this one, so whatever they do not set stays null, with a
    // fixed default and no value per side.
    return Field{suffix, BRINDLE_SECTION_NULL, 0, BRINDLE_QUALIFIER_NULL, 0, p, format, lo, hi, def,
                 Default::Fixed, false, 0};
}

// A row of the first (only) instance of a section.
Field row(const char* suffix, BrindleSectionCode section, BrindleParameterCode p, quint16 format,
          double lo, double hi, double def)
{
    Field f = row(suffix, p, format, lo, hi, def);
    // Instances count from 1, and 0 goes with a null section, so the two are set together.
    f.section = section;
    f.sectionInstance = 1;
    return f;
}

// A row of one band of a section.
Field row(const char* suffix, BrindleSectionCode section, BrindleQualifierCode qualifier,
          BrindleParameterCode p, quint16 format, double lo, double hi, double def)
{
    Field f = row(suffix, section, p, format, lo, hi, def);
    // The band goes on top of a section row, so the section instance is already 1 here.
    f.qualifier = qualifier;
    f.qualifierInstance = 1;
    return f;
}

// Takes and returns the Field by value, so it can wrap a row directly inside a list of rows and be
// combined with withRule().
Field perSide(Field f)
{
    f.perSide = true;
    return f;
}

// Changes only how the default is derived. PairColour and XlrOutput ignore the number given in the
// row, while PlusInstance adds to it.
Field withRule(Field f, Default rule)
{
    f.rule = rule;
    return f;
}

// Format, limits and default are only fillers here, because the meter list stores nothing but the
// type.
Field meter(const char* suffix, qint32 type)
{
    Field f = row(suffix, BRINDLE_PARAMETER_NULL, F, 0, 0, 0);
    f.meterType = type;
    return f;
}

// The null row that opens every list.
Block nullBlock(quint16 format)
{
    // A text has no numeric range, so its maximum is 0 where the other formats get 0 to 1. The
    // null suffix keeps the row without an accessor.
    return Block{"", BRINDLE_CHANNEL_NULL, 1, false,
                 singles({row(nullptr, BRINDLE_PARAMETER_NULL, format, 0, format == S ? 0 : 1, 0)})};
}

// ---- Processing fragments shared by several channel kinds -------------------

const int kMuteGroups = 6;
// The counts in this group are the same for both families. Raising one lengthens every run or
// block that uses it and so moves the rows behind it, in several lists at once.
const int kViewGroups = 6;
const int kSubgroups = 6;
const int kVcas = 6;
const int kFxSends = 4;
const int kFxReturns = 4;
const int kFxProcessors = 4;
const int kFxGenericValues = 30;
const int kIpadInputs = 2;
const int kGeqBands = 31;
const int kAnalyserBands = 31;

// Eight rows, shared by inputs, iPad inputs, subgroups, the main output and the auxes, so a change
// here moves rows in all five blocks. The section starts enabled with its threshold at 0, the top
// of the range.
Items compressor()
{
    return singles({
        row("CompModel", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_MODEL, I, 0, 1, 0),
        row("CompEnable", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 1),
        row("CompGain", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_GAIN, F, 0, 20, 0),
        row("CompThresh", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_THRESH, F, -80, 0, 0),
        row("CompAttack", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_ATTACK, F, 0.1, 300, 0.1),
        row("CompRelease", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_RELEASE, F, 50, 3000, 250),
        row("CompRatio", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_RATIO, F, 1, 101, 2),
        row("CompKnee", BRINDLE_SECTION_COMP, BRINDLE_PARAMETER_KNEE, I, 0, 1, 1),
    });
}

// Seven rows, used by the input strips only. The section starts enabled with its threshold at -80,
// the bottom of the range.
Items gate()
{
    return singles({
        row("GateModel", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_MODEL, I, 0, 1, 0),
        row("GateEnable", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 1),
        row("GateThresh", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_THRESH, F, -80, 0, -80),
        row("GateAttack", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_ATTACK, F, 0.1, 300, 0.1),
        row("GateRelease", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_RELEASE, F, 50, 3000, 250),
        row("GateRange", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_RANGE, F, 0, 60, 60),
        row("GateHold", BRINDLE_SECTION_GATE, BRINDLE_PARAMETER_HOLD, F, 0, 5000, 0),
    });
}

// Four bands, offset n + 4k; channel strips shelve the outer bands, the
// output mixes start all four as parametric bands.
enum class OuterBands { Shelving, Parametric };

// Eighteen rows: model, enable, then type, gain, frequency and Q for each of four bands. The bands
// are written out instead of made by run() because their default frequencies differ. PeqLomidFreq,
// for example, lies 2 + 4 * 2 + 2 = 12 rows after PeqModel.
Items parametricEq(OuterBands outer)
{
    // Only the outer bands depend on the argument; the two middle bands are parametric (2) in both
    // cases.
    const double highType = outer == OuterBands::Shelving ? 4 : 2;  // EQ_HI_SHELF / EQ_PARAMETRIC
    const double lowType = outer == OuterBands::Shelving ? 3 : 2;   // EQ_LO_SHELF / EQ_PARAMETRIC
    const BrindleSectionCode P = BRINDLE_SECTION_PEQ;
    const BrindleQualifierCode HI = BRINDLE_QUALIFIER_HIGH, HM = BRINDLE_QUALIFIER_HIMID,
                               LM = BRINDLE_QUALIFIER_LOMID, LO = BRINDLE_QUALIFIER_LOW;
    return singles({
        row("PeqModel", P, BRINDLE_PARAMETER_MODEL, I, 0, 1, 0),
        row("PeqEnable", P, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 1),
        row("PeqHighType", P, HI, BRINDLE_PARAMETER_TYPE, I, 0, 12, highType),
        row("PeqHighGain", P, HI, BRINDLE_PARAMETER_GAIN, F, -15, 15, 0),
        row("PeqHighFreq", P, HI, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 12000),
        row("PeqHighQ", P, HI, BRINDLE_PARAMETER_Q, F, 0.5, 16, 2),
        row("PeqHimidType", P, HM, BRINDLE_PARAMETER_TYPE, I, 0, 12, 2),
        row("PeqHimidGain", P, HM, BRINDLE_PARAMETER_GAIN, F, -15, 15, 0),
        row("PeqHimidFreq", P, HM, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 2000),
        row("PeqHimidQ", P, HM, BRINDLE_PARAMETER_Q, F, 0.5, 16, 2),
        row("PeqLomidType", P, LM, BRINDLE_PARAMETER_TYPE, I, 0, 12, 2),
        row("PeqLomidGain", P, LM, BRINDLE_PARAMETER_GAIN, F, -15, 15, 0),
        row("PeqLomidFreq", P, LM, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 250),
        row("PeqLomidQ", P, LM, BRINDLE_PARAMETER_Q, F, 0.5, 16, 2),
        row("PeqLowType", P, LO, BRINDLE_PARAMETER_TYPE, I, 0, 12, lowType),
        row("PeqLowGain", P, LO, BRINDLE_PARAMETER_GAIN, F, -15, 15, 0),
        row("PeqLowFreq", P, LO, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 80),
        row("PeqLowQ", P, LO, BRINDLE_PARAMETER_Q, F, 0.5, 16, 2),
    });
}

// Three section-wide rows and 31 band rows, 34 in all. The run is keyed by qualifier, so the
// section instance stays 1 and the bands count as qualifier instances 1 to 31. GeqGain is the
// overall gain and carries no qualifier.
Items graphicEq()
{
    return singles({
               row("GeqModel", BRINDLE_SECTION_GEQ, BRINDLE_PARAMETER_MODEL, I, 0, 1, 0),
               row("GeqEnable", BRINDLE_SECTION_GEQ, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 1),
               row("GeqGain", BRINDLE_SECTION_GEQ, BRINDLE_PARAMETER_GAIN, F, -12, 12, 0),
           })
        + run(kGeqBands, RunKey::Qualifier,
              {row("GeqBandGain", BRINDLE_SECTION_GEQ, BRINDLE_QUALIFIER_BAND, BRINDLE_PARAMETER_GAIN, F, -12,
                   12, 0)});
}

// The output filters: both reach over the whole audio band.
Items outputFilters()
{
    // Both filters start disabled, with their frequencies at the outer ends of the range. The
    // input strips do not use this fragment: their high-pass filter reaches only to 700 and has no
    // response row.
    return singles({
        row("HpfEnable", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0),
        row("HpfFreq", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 20),
        row("HpfSlope", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_SLOPE, I, 0, 3, 2),
        row("HpfResponse", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_RESPONSE, I, 0, 2, 0),
        row("LpfEnable", BRINDLE_SECTION_LPF, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0),
        row("LpfFreq", BRINDLE_SECTION_LPF, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 20000),
        row("LpfSlope", BRINDLE_SECTION_LPF, BRINDLE_PARAMETER_SLOPE, I, 0, 3, 2),
        row("LpfResponse", BRINDLE_SECTION_LPF, BRINDLE_PARAMETER_RESPONSE, I, 0, 2, 0),
    });
}

// Shared by the main output, the auxes and the monitor. Each block puts its own prefix before the
// suffixes, so the accessors stay distinct.
Items alignmentDelay()
{
    return singles({
        row("DelayEnable", BRINDLE_SECTION_DELAY, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 1),
        row("DelayDistance", BRINDLE_SECTION_DELAY, BRINDLE_PARAMETER_DISTANCE, F, 0, MAX_DELAY_DISTANCE, 0),
    });
}

// Aux sends, offset n + 3b; the FX returns send with a balance instead of a pan.
Items auxSends(int auxes, BrindleParameterCode panOrBalance, const char* panSuffix)
{
    // Each pass is one aux, so the third row of aux 4 (b = 3) lies 3 * 3 + 2 = 11 rows after the
    // first fader. The parameter and the suffix have to be chosen as a pair, or the accessor name
    // would not match its control. The closing true marks the auxes as destinations that can be
    // paired.
    const BrindleSectionCode A = BRINDLE_SECTION_AUXSEND;
    return run(auxes, RunKey::Section,
               {
                   row("AuxsendFader", A, BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
                   row("AuxsendMute", A, BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
                   row(panSuffix, A, panOrBalance, F, -1, 1, 0),
               },
               true);
}

// FX sends of the input strips, offset n + 2b.
Items fxSends()
{
    // Two rows per send and no pan, and the destinations are not marked as paired. The fader of
    // send 3 (b = 2) is row n + 4.
    const BrindleSectionCode X = BRINDLE_SECTION_FXSEND;
    return run(kFxSends, RunKey::Section,
               {
                   row("FxsendFader", X, BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
                   row("FxsendMute", X, BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
               });
}

// One flag per destination. The channel of the row is the source and the section instance is the
// destination, so the flag for mute group 3 has section MUTEGROUP, instance 3.
Items assigns(const char* suffix, BrindleSectionCode section, int count, bool pairedDestinations = false)
{
    return run(count, RunKey::Section, {row(suffix, section, BRINDLE_PARAMETER_ASSIGN, B, 0, 1, 0)},
               pairedDestinations);
}

Items muteGroupAssigns() { return assigns("MutegroupAssign", BRINDLE_SECTION_MUTEGROUP, kMuteGroups); }
// The accessor says Userbank where the section code says view group. The label list uses the same
// pair of names.
Items viewGroupAssigns() { return assigns("UserbankAssign", BRINDLE_SECTION_VIEWGROUP, kViewGroups); }
// Subgroups can be stereo-linked, so their flags are marked as paired destinations, unlike those
// for mute groups, view groups and VCAs.
Items subgroupAssigns() { return assigns("SubgroupAssign", BRINDLE_SECTION_SUBGROUP, kSubgroups, true); }
Items vcaAssigns() { return assigns("VcaAssign", BRINDLE_SECTION_VCA, kVcas); }

// Channel name, fader and so on of a channel strip; the routing, trim and
// polarity rows belong to one side of a stereo pair.
Items inputStripHead(double routingADefault, Default routingARule, double routingBDefault,
                     Default routingBRule, double stereoLinkDefault)
{
    // The first twelve rows of input and iPad input strips, which differ only in their routing and
    // stereo link defaults. A row outside perSide(), such as the fader or the mute, is common to
    // both channels of a linked pair.
    return singles({
        perSide(withRule(row("Routinga", BRINDLE_PARAMETER_ROUTINGA, I, 0, 17000, routingADefault), routingARule)),
        perSide(withRule(row("Routingb", BRINDLE_PARAMETER_ROUTINGB, I, 0, 17000, routingBDefault), routingBRule)),
        row("Routingaselect", BRINDLE_PARAMETER_ROUTINGASELECT, B, 0, 1, 1),
        perSide(row("Trim", BRINDLE_PARAMETER_TRIM, F, -40, 20, 0)),
        row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
        row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, -1),
        perSide(row("Invert", BRINDLE_PARAMETER_INVERT, B, 0, 1, 0)),
        row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
        row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
        row("Pan", BRINDLE_PARAMETER_PAN, F, -1, 1, 0),
        row("Lrassign", BRINDLE_PARAMETER_LRASSIGN, B, 0, 1, 1),
        row("Stlink", BRINDLE_PARAMETER_STLINK, B, 0, 1, stereoLinkDefault),
    });
}

// ---- Snapshot table -----------------------------------------------------------

std::vector<Block> snapshotBlocks(const BrindleCounts& n)
{
    // The order of the fragments is the row order inside one strip. With 6 auxes a strip has 12 +
    // 5 + 7 + 8 + 18 + 18 + 8 + 24 = 100 rows, and with 8 auxes it has 106, so offsets behind the
    // aux sends differ between the families.
    const Items inputItems =
        inputStripHead(1000, Default::PlusInstance, 2000, Default::PlusInstance, 0)
        + singles({
            perSide(row("PreampGain", BRINDLE_SECTION_PREAMP, BRINDLE_PARAMETER_GAIN, F, 0, 60, 0)),
            perSide(row("PreampPhantom", BRINDLE_SECTION_PREAMP, BRINDLE_PARAMETER_PHANTOM, B, 0, 1, 0)),
            row("HpfEnable", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0),
            row("HpfFreq", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_FREQ, F, 20, 700, 20),
            row("HpfSlope", BRINDLE_SECTION_HPF, BRINDLE_PARAMETER_SLOPE, I, 0, 3, 2),
        })
        + gate() + compressor() + parametricEq(OuterBands::Shelving)
        + auxSends(n.auxes, BRINDLE_PARAMETER_PAN, "AuxsendPan") + fxSends()
        + muteGroupAssigns() + viewGroupAssigns() + subgroupAssigns() + vcaAssigns();

    // iPad inputs: no preamp, high-pass filter or gate; linked by default.
    const Items ipadinItems =
        inputStripHead(2000, Default::PlusInstance, 0, Default::Fixed, 1)
        + compressor() + parametricEq(OuterBands::Shelving)
        + auxSends(n.auxes, BRINDLE_PARAMETER_PAN, "AuxsendPan") + fxSends()
        + muteGroupAssigns() + viewGroupAssigns() + subgroupAssigns() + vcaAssigns();

    // The FX send as a mix of its own, not the sends in the strips. Its fader starts at 0 while
    // the faders of the strips start at -120. Mute groups are the only assignments it has.
    const Items fxsendItems =
        singles({
            row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
            row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, 15),
            row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, 0),
            row("Source", BRINDLE_PARAMETER_SOURCE, I, 0, 2, 0),
            row("Uselrmute", BRINDLE_PARAMETER_USELRMUTE, B, 0, 1, 1),
        })
        + muteGroupAssigns();

    // The effects processors: a type and 30 generic values, reached by row
    // only (their codes carry no address).
    const Items fxItems =
        singles({row("Typeid", BRINDLE_PARAMETER_FX_TYPEID, U, 0, 100, 0)})
        + run(kFxGenericValues, RunKey::Qualifier,
              {row("GenericParamValue", BRINDLE_SECTION_FX, BRINDLE_QUALIFIER_PARAM, BRINDLE_PARAMETER_FX_VALUE, U,
                   0, UMAX, 0)});

    // The return has a balance where the input strips have a pan, in its own row and in its aux
    // sends. It has no stereo link row, and its block below is not marked as pairable.
    const Items fxreturnItems =
        singles({
            row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
            row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, 15),
            row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
            row("Bal", BRINDLE_PARAMETER_BAL, F, -1, 1, 0),
            row("Lrassign", BRINDLE_PARAMETER_LRASSIGN, B, 0, 1, 1),
        })
        + parametricEq(OuterBands::Shelving) + auxSends(n.auxes, BRINDLE_PARAMETER_BAL, "AuxsendBal")
        + muteGroupAssigns() + viewGroupAssigns() + subgroupAssigns() + vcaAssigns();

    // A subgroup has neither aux sends nor FX sends, and no assignment to other subgroups. Mute
    // and fader come before thumb and colour here, unlike in the input strips, so offsets cannot
    // be carried over from one block to another.
    const Items subgroupItems =
        singles({
            row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
            row("Pan", BRINDLE_PARAMETER_PAN, F, -1, 1, 0),
            row("Lrassign", BRINDLE_PARAMETER_LRASSIGN, B, 0, 1, 1),
            row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
            row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, 13),
            row("Stlink", BRINDLE_PARAMETER_STLINK, B, 0, 1, 0),
        })
        + compressor() + parametricEq(OuterBands::Shelving)
        + muteGroupAssigns() + viewGroupAssigns() + vcaAssigns();

    // A single instance of 5 + 8 + 34 + 8 + 18 + 2 + 12 = 87 rows. It has no view group flags and
    // starts with all four equaliser bands parametric.
    const Items mainoutItems =
        singles({
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
            row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
            row("Bal", BRINDLE_PARAMETER_BAL, F, -1, 1, 0),
            row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
            row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, 16),
        })
        + compressor() + graphicEq() + outputFilters() + parametricEq(OuterBands::Parametric) + alignmentDelay()
        + muteGroupAssigns() + vcaAssigns();

    // The same processing chain as the main output behind a different head of eight rows, which
    // makes 90 rows per aux. The colour's 0 is never used, because PairColour computes the default
    // from the instance alone.
    const Items auxItems =
        singles({
            row("Source", BRINDLE_PARAMETER_SOURCE, I, 0, 2, 1),
            row("Uselrmute", BRINDLE_PARAMETER_USELRMUTE, B, 0, 1, 1),
            row("Uselrpan", BRINDLE_PARAMETER_USELRPAN, B, 0, 1, 1),
            row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, -120),
            row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
            withRule(row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, 0), Default::PairColour),
            row("Stlink", BRINDLE_PARAMETER_STLINK, B, 0, 1, 0),
        })
        + compressor() + graphicEq() + outputFilters() + parametricEq(OuterBands::Parametric) + alignmentDelay()
        + muteGroupAssigns() + vcaAssigns();

    // The fader starts at 0, not at -120, so a channel assigned to a fresh VCA is not pulled down
    // by it.
    const Items vcaItems =
        singles({
            row("Mute", BRINDLE_PARAMETER_MUTE, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, 0),
            row("Thumb", BRINDLE_PARAMETER_THUMB, I, -1, 9999, 0),
            row("Color", BRINDLE_PARAMETER_COLOR, I, -1, 16, 8),
        })
        + viewGroupAssigns();

    // The three output blocks differ only in how their default source is found, so one helper
    // makes their single row.
    auto routing = [](double def, Default rule) {
        return singles({withRule(row("Routing", BRINDLE_PARAMETER_ROUTING, I, 0, 17000, def), rule)});
    };

    // The order of the blocks fixes where each channel kind starts. The fourth member marks the
    // kinds whose instances can be stereo-linked, and these are exactly the blocks that hold a
    // Stlink row. XlrOutput ignores the 0 given to it, while the two headphone outputs default to
    // 11000 and 11001.
    return {
        nullBlock(B),
        {"input", BRINDLE_CHANNEL_INPUT, n.inputs, true, inputItems},
        {"ipadin", BRINDLE_CHANNEL_IPADIN, kIpadInputs, true, ipadinItems},
        {"fxsend", BRINDLE_CHANNEL_FXSEND, kFxSends, false, fxsendItems},
        {"fx", BRINDLE_CHANNEL_FX, kFxProcessors, false, fxItems},
        {"fxreturn", BRINDLE_CHANNEL_FXRETURN, kFxReturns, false, fxreturnItems},
        {"subgroup", BRINDLE_CHANNEL_SUBGROUP, kSubgroups, true, subgroupItems},
        {"mainout", BRINDLE_CHANNEL_MAINOUT, 1, false, mainoutItems},
        {"aux", BRINDLE_CHANNEL_AUX, n.auxes, true, auxItems},
        {"vca", BRINDLE_CHANNEL_VCA, kVcas, false, vcaItems},
        {"xlr", BRINDLE_CHANNEL_XLR, n.xlrs, false, routing(0, Default::XlrOutput)},
        {"headphone", BRINDLE_CHANNEL_HEADPHONE, 2, false, routing(11000, Default::PlusInstance)},
        {"ipad_usb", BRINDLE_CHANNEL_IPAD_USB, n.inputs, false, routing(1000, Default::PlusInstance)},
    };
}

// ---- Global table: device-wide settings that snapshots do not recall ------------

std::vector<Block> globalBlocks(const BrindleCounts& n)
{
    const BrindleSectionCode FG = BRINDLE_SECTION_FUNCTION_GENERATOR;
    // These rows bring their own null row, so the list needs no nullBlock. Rows with a null suffix
    // get no accessor but still take up a position. The eleven single rows are 0 to 10, so mute
    // group 3 is switched by row 13 and the function generator starts at row 17.
    const Items device =
        singles({
            row(nullptr, BRINDLE_PARAMETER_NULL, B, 0, 1, 0),
            row(nullptr, BRINDLE_PARAMETER_SOLO_MODE, I, 0, 2, 2),
            row("soloLocation", BRINDLE_PARAMETER_SOLO_LOCATION, I, 0, 2, 2),
            row(nullptr, BRINDLE_PARAMETER_SOLO_IN_PLACE, B, 0, 1, 0),
            row(nullptr, BRINDLE_PARAMETER_TALKBACK_LATCHED, B, 0, 1, 0),
            row(nullptr, BRINDLE_PARAMETER_METER_IN_SRC, I, 0, 2, 2),
            row(nullptr, BRINDLE_PARAMETER_MULTI_MUTE, B, 0, 1, 1),
            row("temperature", BRINDLE_PARAMETER_TEMPERATURE, F, 0, 40, 20),
            row("lastSnapshot", BRINDLE_PARAMETER_LAST_SNAPSHOT, I, -1, 99, -1),
            row("snapshotDirty", BRINDLE_PARAMETER_SNAPSHOT_DIRTY, B, 0, 1, 0),
            row(nullptr, BRINDLE_PARAMETER_PULL_ON_CONNECT, B, 0, 1, 1),
        })
        + run(kMuteGroups, RunKey::Section,
              {row("mutegroupEnable", BRINDLE_SECTION_MUTEGROUP, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0)})
        + singles({
            row("functionGeneratorEnable", FG, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0),
            row("functionGeneratorFader", FG, BRINDLE_PARAMETER_FADER, F, -120, 0, -120),
            row("functionGeneratorFunction", FG, BRINDLE_PARAMETER_FUNCTION, I, 0, 5, 0),
            row("functionGeneratorFrequency", FG, BRINDLE_PARAMETER_FREQ, F, 20, 20000, 100),
            row("rtaEnable", BRINDLE_SECTION_RTA, BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0),
            row("rtaInputChannel", BRINDLE_SECTION_RTA, BRINDLE_PARAMETER_INPUT, I, 0, 17000, 10000),
        });

    // One row, reused by seven blocks below. The main output has no solo.
    const Items solo = singles({row("Solo", BRINDLE_PARAMETER_SOLO, B, 0, 1, 0)});

    // Talkback comes from the last input's mic preamp.
    const Items talkback =
        singles({
            row("Routing", BRINDLE_PARAMETER_ROUTING, I, 0, 17000, 1000 + n.inputs - 1),
            row("Enable", BRINDLE_PARAMETER_ENABLE, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, 0),
            row("MainAssign", BRINDLE_SECTION_MAIN, BRINDLE_PARAMETER_ASSIGN, B, 0, 1, 0),
        })
        + assigns("AuxAssign", BRINDLE_SECTION_AUX, n.auxes, true)
        + assigns("SubgroupAssign", BRINDLE_SECTION_SUBGROUP, kSubgroups, true);

    // The monitor takes the same two delay rows as the outputs, placed after its own two.
    const Items monitor =
        singles({
            row("Lr_defeat", BRINDLE_PARAMETER_LR_DEFEAT, B, 0, 1, 0),
            row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, 0),
        })
        + alignmentDelay();

    // The first block has an empty prefix, so its suffixes are whole accessor names and start in
    // lower case. The solo rows are marked as pairable for the same kinds as in the snapshot list.
    return {
        {"", BRINDLE_CHANNEL_NULL, 1, false, device},
        {"input", BRINDLE_CHANNEL_INPUT, n.inputs, true, solo},
        {"ipadin", BRINDLE_CHANNEL_IPADIN, kIpadInputs, true, solo},
        {"fxsend", BRINDLE_CHANNEL_FXSEND, kFxSends, false, solo},
        {"fxreturn", BRINDLE_CHANNEL_FXRETURN, kFxReturns, false, solo},
        {"subgroup", BRINDLE_CHANNEL_SUBGROUP, kSubgroups, true, solo},
        {"aux", BRINDLE_CHANNEL_AUX, n.auxes, true, solo},
        {"vca", BRINDLE_CHANNEL_VCA, kVcas, false, solo},
        {"solo", BRINDLE_CHANNEL_SOLO, 1, false, singles({row("Fader", BRINDLE_PARAMETER_FADER, F, -120, 10, 0)})},
        {"talkback", BRINDLE_CHANNEL_TALKBACK, 1, false, talkback},
        {"monitor", BRINDLE_CHANNEL_MONITOR, 1, false, monitor},
    };
}

// ---- Show table: recall-safe flags --------------------------------------------

std::vector<Block> showBlocks(const BrindleCounts& n)
{
    // No block is marked as pairable here, so the two channels of a stereo pair have separate
    // flags. The last block is a single flag for the routing.
    const Items safe = singles({row("Safe", BRINDLE_PARAMETER_SAFE, B, 0, 1, 0)});
    return {
        nullBlock(B),
        {"input", BRINDLE_CHANNEL_INPUT, n.inputs, false, safe},
        {"ipadin", BRINDLE_CHANNEL_IPADIN, kIpadInputs, false, safe},
        {"fxsend", BRINDLE_CHANNEL_FXSEND, kFxSends, false, safe},
        {"fxreturn", BRINDLE_CHANNEL_FXRETURN, kFxReturns, false, safe},
        {"subgroup", BRINDLE_CHANNEL_SUBGROUP, kSubgroups, false, safe},
        {"mainout", BRINDLE_CHANNEL_MAINOUT, 1, false, safe},
        {"aux", BRINDLE_CHANNEL_AUX, n.auxes, false, safe},
        {"vca", BRINDLE_CHANNEL_VCA, kVcas, false, safe},
        {"routing", BRINDLE_CHANNEL_ROUTING, 1, false, safe},
    };
}

// ---- Info table: checksums and counts of a show's parts ---------------------------

std::vector<Block> infoBlocks()
{
    // Neither number depends on the family, so this list is the same for both. Twelve single rows
    // come first, then the snapshot checksums in rows 12 to 110 and the image checksums in rows
    // 111 to 174. Both runs use RunKey::None and the same parameter code as infoCrc, so only the
    // position tells these rows apart.
    const int snapshots = 99;
    const int userImages = 64;
    const Items items =
        singles({
            row(nullptr, BRINDLE_PARAMETER_NULL, B, 0, 1, 0),
            row("infoCrc", BRINDLE_PARAMETER_CRC, U, 0, UMAX, 0),
            row(nullptr, BRINDLE_PARAMETER_NAMECRC, U, 0, UMAX, 0),
            row("showImageCrc", BRINDLE_PARAMETER_IMAGECRC, U, 0, UMAX, 0),
            row(nullptr, BRINDLE_PARAMETER_IMAGES, U, 0, userImages, 0),
            row(nullptr, BRINDLE_PARAMETER_IMAGESCRC, U, 0, UMAX, 0),
            row(nullptr, BRINDLE_PARAMETER_SNAPCRC, U, 0, UMAX, 0),
            row(nullptr, BRINDLE_PARAMETER_SNAPS, U, 0, snapshots, 0),
            row(nullptr, BRINDLE_PARAMETER_NAMESCRC, U, 0, UMAX, 0),
            row(nullptr, BRINDLE_PARAMETER_SNAPSCRC, U, 0, UMAX, 0),
            row(nullptr, BRINDLE_PARAMETER_SHOWCRC, U, 0, UMAX, 0),
            row("notesCrc", BRINDLE_PARAMETER_NOTESCRC, U, 0, UMAX, 0),
        })
        + run(snapshots, RunKey::None, {row("snapshotCrc", BRINDLE_PARAMETER_CRC, U, 0, UMAX, 0)})
        + run(userImages, RunKey::None, {row("imageCrc", BRINDLE_PARAMETER_CRC, U, 0, UMAX, 0)});
    return {{"", BRINDLE_CHANNEL_NULL, 1, false, items}};
}

// ---- Label tables -------------------------------------------------------------

std::vector<Block> snapshotLabelBlocks(const BrindleCounts& n)
{
    // Names have no limits or default, so the zeros are placeholders. Mute groups and view groups
    // have a block here although the snapshot list has none for them.
    const Items name = singles({row("Name", BRINDLE_PARAMETER_NAME, S, 0, 0, 0)});
    return {
        nullBlock(S),
        {"input", BRINDLE_CHANNEL_INPUT, n.inputs, false, name},
        {"ipadin", BRINDLE_CHANNEL_IPADIN, kIpadInputs, false, name},
        {"fxsend", BRINDLE_CHANNEL_FXSEND, kFxSends, false, name},
        {"fxreturn", BRINDLE_CHANNEL_FXRETURN, kFxReturns, false, name},
        {"subgroup", BRINDLE_CHANNEL_SUBGROUP, kSubgroups, false, name},
        {"mainout", BRINDLE_CHANNEL_MAINOUT, 1, false, name},
        {"aux", BRINDLE_CHANNEL_AUX, n.auxes, false, name},
        {"vca", BRINDLE_CHANNEL_VCA, kVcas, false, name},
        {"mutegroup", BRINDLE_CHANNEL_MUTEGROUP, kMuteGroups, false, name},
        {"userbank", BRINDLE_CHANNEL_VIEWGROUP, kViewGroups, false, name},
    };
}

// Both families have only the null row in this list, so the list still exists and is not empty.
std::vector<Block> globalLabelBlocks() { return {nullBlock(S)}; }

std::vector<Block> showLabelBlocks()
{
    // The show name is row 1, directly after the null row. The 99 names behind it take rows 2 to
    // 100 and have no accessor.
    const Items items = singles({row("showName", BRINDLE_PARAMETER_NAME, S, 0, 0, 0)})
                        + run(99, RunKey::None, {row(nullptr, BRINDLE_PARAMETER_NAME, S, 0, 0, 0)});
    return {nullBlock(S), {"", BRINDLE_CHANNEL_NULL, 1, false, items}};
}

// ---- Meter list ---------------------------------------------------------------

std::vector<Block> meterBlocks(const BrindleCounts& n)
{
    const qint32 N = OrvEnums::METERTYPE_NORMAL;
    const qint32 GATE = OrvEnums::METERTYPE_GATE_GR;
    const qint32 COMP = OrvEnums::METERTYPE_COMP_GR;
    // Shared by the mono kinds with a compressor. The main output lists its compressor meters
    // itself, as it needs a left and a right one of each.
    const Items compMeters = singles({
        meter("MeterCompIn", N),
        meter("MeterCompGainreduce", COMP),
        meter("MeterCompOut", N),
    });
    // Three meters without accessor open the list, in the place of a null row. The analyser bands
    // are 31 instances of a block and not a run, so they are counted by a and have the null
    // channel. They fill rows 3 to 33, the inputs start at row 34, and each input takes seven
    // meters.
    return {
        {"", BRINDLE_CHANNEL_NULL, 1, false, singles({meter(nullptr, N), meter(nullptr, N), meter(nullptr, N)})},
        {"rta", BRINDLE_CHANNEL_NULL, kAnalyserBands, false,
         singles({meter("MeterBand", OrvEnums::METERTYPE_RTA_BAND)})},
        {"input", BRINDLE_CHANNEL_INPUT, n.inputs, false,
         singles({meter("MeterIn", N), meter("MeterGateIn", N), meter("MeterGateGainreduce", GATE),
                  meter("MeterGateOut", N)})
             + compMeters},
        {"ipadin", BRINDLE_CHANNEL_IPADIN, kIpadInputs, false, singles({meter("MeterIn", N)}) + compMeters},
        {"fxsend", BRINDLE_CHANNEL_FXSEND, kFxSends, false, singles({meter("MeterSend", N)})},
        {"fxreturn", BRINDLE_CHANNEL_FXRETURN, kFxReturns, false,
         singles({meter("MeterPrefader_l", N), meter("MeterPrefader_r", N)})},
        {"subgroup", BRINDLE_CHANNEL_SUBGROUP, kSubgroups, false, singles({meter("MeterOut", N)}) + compMeters},
        {"mainout", BRINDLE_CHANNEL_MAINOUT, 1, false,
         singles({meter("MeterOut_l", N), meter("MeterOut_r", N), meter("MeterCompIn_l", N),
                  meter("MeterCompIn_r", N), meter("MeterCompGainreduce_l", COMP),
                  meter("MeterCompGainreduce_r", COMP), meter("MeterCompOut_l", N), meter("MeterCompOut_r", N)})},
        {"aux", BRINDLE_CHANNEL_AUX, n.auxes, false, singles({meter("MeterOut", N)}) + compMeters},
    };
}

// ---- Expansion ----------------------------------------------------------------

double instanceDefault(const Field& f, int a, const BrindleCounts& n)
{
    // With PlusInstance, the fifth input (a = 4) gets 1000 + 4 = 1004 for Routinga. The sixteenth
    // gets 1015, which is also the talkback source of the 16-channel family.
    switch (f.rule) {
    case Default::PlusInstance:
        return f.defaultValue + a;
    case Default::PairColour:
        // Rounds down to the even number: a = 4 and a = 5 both give 4, so auxes 5 and 6 start with
        // the same colour.
        return a - a % 2;
    case Default::XlrOutput:
        // With 6 auxes, outputs 1 to 6 get 13000 to 13005, and outputs 7 and 8 get 10000 and
        // 10001. This relies on the block having two more outputs than there are auxes.
        return a < n.auxes ? 13000 + a : 10000 + (a - n.auxes);
    case Default::Fixed:
        break;
    }
    return f.defaultValue;
}

} // namespace

// Fills one list of a table and is then dropped. It writes straight into the table's members, and
// all eight builders add their accessor rules to the same m_accessors.
class BrindleTableBuilder
{
public:
    BrindleTableBuilder(BrindleTable& table, BrindleList list) : m_table(table), m_list(list) {}

    void expand(const std::vector<Block>& blocks)
    {
        // The expansion decides the order and the place of the rows and collects the accessor
        // rules in the same walk, so both describe the same rows. This class only supplies what to
        // do with each row.
        Expansion::expand(blocks, m_list, "BrindleTable", m_table.m_accessors,
                          [this](const Block& block, const Item& item, const Field& f,
                                 const ParameterBlocks::RowPlace& place) { emitRow(block, item, f, place); });
    }

private:
    void emitRow(const Block& block, const Item& item, const Field& f, const ParameterBlocks::RowPlace& place)
    {
        // a is the instance of the block and b the pass of the run, both counted from 0. A
        // negative b means that the row is not part of a run.
        const int a = place.a;
        const int b = place.b;
        BrindleParameterDescriptor d;
        d.channel = block.channel;
        // Device-wide rows have no channel to count, so they keep 0. This also covers the analyser
        // bands, where a runs up to 30 under the null channel.
        d.channelInstance = block.channel == BRINDLE_CHANNEL_NULL ? 0 : quint16(a + 1);
        d.section = f.section;
        // For aux send 4, b is 3 and the section instance becomes 4. Rows outside a Section run
        // keep what the row helper set.
        d.sectionInstance = (b >= 0 && item.key == RunKey::Section) ? quint16(b + 1) : f.sectionInstance;
        d.qualifier = f.qualifier;
        // The same for bands: b = 30 gives equaliser band 31. In a run with RunKey::None neither
        // number changes, so its rows come out identical.
        d.qualifierInstance = (b >= 0 && item.key == RunKey::Qualifier) ? quint16(b + 1) : f.qualifierInstance;
        d.parameter = f.parameter;

        // The partner row on the other channel of a stereo pair depends on the block and the
        // field, while the partner toward a paired destination depends on the run. Both are row
        // numbers within this list.
        d.linkedRow = Expansion::linkedRow(block, f, place);
        d.destinationLinkRow = Expansion::destinationLinkRow(item, place);

        d.format = f.format;
        // The words are encoded by format, so they can be read back correctly only together with
        // d.format.
        d.rawMinimum = ParameterBlocks::rawWord(f.format, f.minimum);
        d.rawMaximum = ParameterBlocks::rawWord(f.format, f.maximum);
        // The only value that differs between the instances of one field by rule. It needs
        // m_counts, which the constructor therefore sets before any list is expanded.
        d.rawDefault = ParameterBlocks::rawWord(f.format, instanceDefault(f, a, m_table.m_counts));

        switch (m_list) {
        case BrindleList::Snapshot:
        case BrindleList::Global:
        case BrindleList::Show:
        case BrindleList::Info:
            // The number of the list is used directly as the index, so reordering BrindleList
            // would send the rows to another place.
            m_table.m_descriptors[int(m_list)].push_back(d);
            break;
        case BrindleList::SnapshotString:
        case BrindleList::GlobalString:
        case BrindleList::ShowString:
            // Label lists are counted from SnapshotString, which gets index 0. The raw words are
            // left behind, since a label descriptor has no fields for them.
            m_table.m_labels[int(m_list) - int(BrindleList::SnapshotString)].push_back(BrindleLabelDescriptor{
                d.channel, d.channelInstance, d.section, d.sectionInstance, d.qualifier, d.qualifierInstance,
                d.parameter, d.linkedRow, d.destinationLinkRow, d.format});
            break;
        case BrindleList::Meter:
            // Only the type is kept, and the rest of the descriptor is discarded. The meter's
            // position in the list identifies it.
            m_table.m_meterTypes.push_back(f.meterType);
            break;
        case BrindleList::None:
            break;
        }
    }

    // Not owned: the table is still under construction while its builders run, and it outlives
    // them.
    BrindleTable& m_table;
    BrindleList m_list;
};

BrindleTable::BrindleTable(const BrindleCounts& counts) : m_counts(counts)
{
    // Each builder is a temporary that lives until the end of its statement, so the callback's
    // pointer to it stays valid throughout expand().
    BrindleTableBuilder(*this, BrindleList::Snapshot).expand(snapshotBlocks(counts));
    BrindleTableBuilder(*this, BrindleList::Global).expand(globalBlocks(counts));
    BrindleTableBuilder(*this, BrindleList::Show).expand(showBlocks(counts));
    // The info list and the global and show label lists take no counts, because their content does
    // not depend on the family.
    BrindleTableBuilder(*this, BrindleList::Info).expand(infoBlocks());
    BrindleTableBuilder(*this, BrindleList::SnapshotString).expand(snapshotLabelBlocks(counts));
    BrindleTableBuilder(*this, BrindleList::GlobalString).expand(globalLabelBlocks());
    BrindleTableBuilder(*this, BrindleList::ShowString).expand(showLabelBlocks());
    BrindleTableBuilder(*this, BrindleList::Meter).expand(meterBlocks(counts));

    // Stays last, so that it runs when all eight lists and their accessor rules are complete.
    finishFilling();
}
