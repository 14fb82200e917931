/*
 * Builds the eight lists of a mixer family: four of numeric rows, three of labels and one of meter
 * types. Functions compose reusable field fragments into blocks, one block for each kind of
 * channel; the expansion repeats a block for every instance and calls the builder's emitRow for
 * each row. There the OrvEnums kinds become the family's stored codes and the defaults become raw
 * words. A row's number is its position in the list, so the order of fields, fragments and blocks
 * is itself the layout and must not be changed casually.
 */
#include "FirstGenerationTable.h"
#include "LogCategories.h"

#include "FirstGenerationCodeMap.h"
#include "OrvEnums.h"
#include "OrvParameterAccessors.h"
#include "OrvTypes.h"
#include "ParameterTableBlocks.h"

#include <QString>
#include <QtDebug>

#include <cstring>
#include <initializer_list>

namespace {

// ---------------------------------------------------------------------------
// Block definitions (their shape: ParameterTableBlocks.h)
// ---------------------------------------------------------------------------

using E = OrvEnums;

// How instanceDefault derives the default from the zero-based channel instance a. PairColour and
// XlrPatch ignore the field's own default value altogether.
enum class Default {
    Fixed,         // the field's default
    PlusInstance,  // default + a (routing to the channel's own source)
    PairColour,    // a - a mod 2: the two auxes of a pair share a colour
    XlrPatch       // auxes 1 to 10, matrices 1 and 2, then main left and right
};

// The template of one row, before it is repeated over instances. Kinds are OrvEnums values here
// and become family codes only in emitRow; limits and default stay doubles until they are packed
// in the row's format. The helper functions below fill it by position, so a new member needs its
// place in the aggregate of the basic row() as well.
struct Field {
    const char* suffix;  // accessor name after the block prefix; null: no accessor
    int section;         // OrvEnums kinds
    quint16 sectionInstance;
    int qualifier;
    quint16 qualifierInstance;
    int parameter;
    quint16 format;
    double minimum;
    double maximum;
    double defaultValue;
    Default rule;
    bool perSide;          // each side of a stereo pair keeps its own value
    qint32 meterType;
    const char* text;      // label default: fixed, "%1" for the instance, or "a|b|..." per instance
    bool lastSectionCode;  // stored with the last of the section codes that give the kind
};

using ParameterBlocks::RunKey;
using ParameterBlocks::run;
using ParameterBlocks::singles;
// The channel: an OrvEnums::OrvChannel.
using Expansion = ParameterBlocks::Expansion<Field, int, OrvEnums::ORVCHANNEL_NULL>;
using Item = Expansion::Item;
using Items = ParameterBlocks::ItemsOf<Field>;
using Block = Expansion::Block;

// The instance counts of a family.
struct Counts {
    int inputs;
    int ipadins;      // tablet inputs
    int fxs;          // effect sends, processors and returns
    int subgroups;
    int auxes;
    int vcas;
    int matrices;
    int muteGroups;
    int viewGroups;
};

// Values follow the member order of Counts: 32 inputs, 4 tablet inputs, 4 effects, 6 subgroups, 14
// auxes, 6 VCAs, 6 matrices, 6 mute groups and 6 view groups. Changing one moves every row behind
// the first block that uses it.
const Counts kDunmore{32, 4, 4, 6, 14, 6, 6, 6, 6};
// The zero is the matrix count. Blocks and runs sized by it produce no rows, so the show, label
// and meter functions can serve both families without a special case.
const Counts kArdwick{16, 2, 2, 4, 6, 4, 0, 4, 4};

// Controller positions in the global table; the strips' slot runs use the same number, while the
// snapshot table's own slot block has one more.
const int kControllerSlots = 4;
const int kFxGenericValues = 30;
const int kGeqBands = 31;
// With the three meters before them, these bands take the meter ids 3 to 33, the range makeMeter
// uses for the interim models.
const int kAnalyserBands = 31;

constexpr quint16 F = TOLVAN_FORMAT_FLOAT;
constexpr quint16 I = TOLVAN_FORMAT_INT;
constexpr quint16 U = TOLVAN_FORMAT_UINT;
constexpr quint16 B = TOLVAN_FORMAT_BOOL;
constexpr quint16 S = TOLVAN_FORMAT_STRING;
// The largest 32-bit unsigned value. A double holds it exactly, so the limit survives being stored
// in a Field.
constexpr double UMAX = 4294967295.0;
// Widening a float to the double of a Field is exact, so converting the limit back to float gives
// the same bits.
constexpr float MAX_DELAY_DISTANCE = 115.85f;

// A row without section or qualifier.
Field row(const char* suffix, int p, quint16 format, double lo, double hi, double def)
{
    // The base of all other field helpers: fixed default, values shared by a stereo pair, meter
    // type 0, no label text and the first matching section code. The helpers change single members
    // of this result.
    return Field{suffix, E::ORVEFFECT_NULL, 0, E::ORVQUALIFIER_NULL, 0, p, format, lo, hi, def,
                 Default::Fixed, false, 0, nullptr, false};
}

// A row of the first (only) instance of a section.
Field row(const char* suffix, int section, int p, quint16 format, double lo, double hi, double def)
{
    // The row() overloads differ by argument count: six here without a section, seven with one,
    // eight with a qualifier too. Kinds and formats are all integers, so a dropped argument can
    // still compile as another overload.
    Field f = row(suffix, p, format, lo, hi, def);
    f.section = section;
    f.sectionInstance = 1;
    return f;
}

// A row of one band of a section.
Field row(const char* suffix, int section, int qualifier, int p, quint16 format, double lo, double hi,
          double def)
{
    // Instance 1 is the value for a single band. In a run keyed by qualifier, emitRow replaces it
    // with the run index plus one.
    Field f = row(suffix, section, p, format, lo, hi, def);
    f.qualifier = qualifier;
    f.qualifierInstance = 1;
    return f;
}

// Takes the default as a bool, so rows whose default arrives as a number, such as the stereo link
// in stripLevel, call row() with the bool format instead.
Field boolRow(const char* suffix, int p, bool def) { return row(suffix, p, B, 0, 1, def ? 1 : 0); }

Field boolRow(const char* suffix, int section, int p, bool def)
{
    return row(suffix, section, p, B, 0, 1, def ? 1 : 0);
}

// Marks a value that must not follow the other side of a linked pair, for instance the trim,
// polarity, patch source and preamp of each side.
Field perSide(Field f)
{
    f.perSide = true;
    return f;
}

// Takes and returns the field by value, so it can be nested with perSide in either order.
Field withRule(Field f, Default rule)
{
    f.rule = rule;
    return f;
}

// Needed where two codes give one section kind and the row is stored under the later one; the
// controller slot's view group access limit uses it.
Field lastSectionCode(Field f)
{
    f.lastSectionCode = true;
    return f;
}

// Only the suffix and the type count. For the meter list emitRow stores the type and returns
// before it reads the format, limits or kinds.
Field meter(const char* suffix, qint32 type)
{
    Field f = row(suffix, E::ORVPARAMETER_NULL, F, 0, 0, 0);
    f.meterType = type;
    return f;
}

// Limits and default are zero because a label's content comes from `text`, which instanceText
// expands for each instance.
Field label(const char* suffix, int p, const char* text)
{
    Field f = row(suffix, p, S, 0, 0, 0);
    f.text = text;
    return f;
}

// The null row that opens every list.
Block nullBlock(quint16 format)
{
    // One unnamed instance occupies row 0, so real rows start at 1. Tables whose first block
    // already lists a null row or null meter do not use this block.
    return Block{"", E::ORVCHANNEL_NULL, 1, false,
                 singles({format == S ? label(nullptr, E::ORVPARAMETER_NULL, "")
                                      : row(nullptr, E::ORVPARAMETER_NULL, format, 0, 1, 0)})};
}

// ---- Processing fragments shared by both families and several channel kinds --------

Items compressor()
{
    // Eight rows, used alike by inputs, tablet inputs, subgroups and the output mixes. Adding a
    // row here shifts everything behind the compressor in each of those strips.
    const int C = E::ORVEFFECT_COMP;
    return singles({
        row("CompModel", C, E::ORVPARAMETER_MODEL, I, 0, 1, 0),
        boolRow("CompEnable", C, E::ORVPARAMETER_ENABLE, true),
        row("CompGain", C, E::ORVPARAMETER_GAIN, F, 0, 20, 0),
        row("CompThresh", C, E::ORVPARAMETER_THRESH, F, -80, 0, 0),
        row("CompAttack", C, E::ORVPARAMETER_ATTACK, F, 0.1, 300, 0.1),
        row("CompRelease", C, E::ORVPARAMETER_RELEASE, F, 50, 3000, 250),
        row("CompRatio", C, E::ORVPARAMETER_RATIO, F, 1, 101, 2),
        row("CompKnee", C, E::ORVPARAMETER_KNEE, I, 0, 1, 1),
    });
}

Items gate()
{
    // Seven rows. Only the input strips of both families contain them.
    const int G = E::ORVEFFECT_GATE;
    return singles({
        row("GateModel", G, E::ORVPARAMETER_MODEL, I, 0, 1, 0),
        boolRow("GateEnable", G, E::ORVPARAMETER_ENABLE, true),
        row("GateThresh", G, E::ORVPARAMETER_THRESH, F, -80, 0, -80),
        row("GateAttack", G, E::ORVPARAMETER_ATTACK, F, 0.1, 300, 0.1),
        row("GateRelease", G, E::ORVPARAMETER_RELEASE, F, 50, 3000, 250),
        row("GateRange", G, E::ORVPARAMETER_RANGE, F, 0, 60, 60),
        row("GateHold", G, E::ORVPARAMETER_HOLD, F, 0, 5000, 0),
    });
}

// The input strips' high-pass filter reaches only up to 700 Hz.
Items inputHighPass()
{
    const int H = E::ORVEFFECT_HPF;
    return singles({
        boolRow("HpfEnable", H, E::ORVPARAMETER_ENABLE, false),
        row("HpfFreq", H, E::ORVPARAMETER_FREQ, F, 20, 700, 20),
        row("HpfSlope", H, E::ORVPARAMETER_SLOPE, I, 0, 3, 2),
    });
}

// Four bands, offset n + 4k; channel strips (and the matrices) shelve the
// outer bands, the main output and the auxes start all four as parametric
// bands.
enum class OuterBands { Shelving, Parametric };

Items parametricEq(OuterBands outer)
{
    // The two outer bands differ only in their default type: 4 for the high and 3 for the low band
    // when shelving, 2 for both otherwise. The middle bands start with 2 in either case, and the
    // allowed range 0 to 12 is the same for all four.
    const double highType = outer == OuterBands::Shelving ? 4 : 2;  // EQ_HI_SHELF / EQ_PARAMETRIC
    const double lowType = outer == OuterBands::Shelving ? 3 : 2;   // EQ_LO_SHELF / EQ_PARAMETRIC
    const int P = E::ORVEFFECT_PEQ;
    const int HI = E::ORVQUALIFIER_HIGH, HM = E::ORVQUALIFIER_HIMID, LM = E::ORVQUALIFIER_LOMID,
              LO = E::ORVQUALIFIER_LOW;
    // Two rows for the whole equaliser and four for each of four bands, 18 in all, from the high
    // band down to the low one. Each band keeps the order type, gain, frequency, Q, which gives
    // the step of 4 between bands.
    return singles({
        row("PeqModel", P, E::ORVPARAMETER_MODEL, I, 0, 1, 0),
        boolRow("PeqEnable", P, E::ORVPARAMETER_ENABLE, true),
        row("PeqHighType", P, HI, E::ORVPARAMETER_TYPE, I, 0, 12, highType),
        row("PeqHighGain", P, HI, E::ORVPARAMETER_GAIN, F, -15, 15, 0),
        row("PeqHighFreq", P, HI, E::ORVPARAMETER_FREQ, F, 20, 20000, 12000),
        row("PeqHighQ", P, HI, E::ORVPARAMETER_Q, F, 0.5, 16, 2),
        row("PeqHimidType", P, HM, E::ORVPARAMETER_TYPE, I, 0, 12, 2),
        row("PeqHimidGain", P, HM, E::ORVPARAMETER_GAIN, F, -15, 15, 0),
        row("PeqHimidFreq", P, HM, E::ORVPARAMETER_FREQ, F, 20, 20000, 2000),
        row("PeqHimidQ", P, HM, E::ORVPARAMETER_Q, F, 0.5, 16, 2),
        row("PeqLomidType", P, LM, E::ORVPARAMETER_TYPE, I, 0, 12, 2),
        row("PeqLomidGain", P, LM, E::ORVPARAMETER_GAIN, F, -15, 15, 0),
        row("PeqLomidFreq", P, LM, E::ORVPARAMETER_FREQ, F, 20, 20000, 250),
        row("PeqLomidQ", P, LM, E::ORVPARAMETER_Q, F, 0.5, 16, 2),
        row("PeqLowType", P, LO, E::ORVPARAMETER_TYPE, I, 0, 12, lowType),
        row("PeqLowGain", P, LO, E::ORVPARAMETER_GAIN, F, -15, 15, 0),
        row("PeqLowFreq", P, LO, E::ORVPARAMETER_FREQ, F, 20, 20000, 80),
        row("PeqLowQ", P, LO, E::ORVPARAMETER_Q, F, 0.5, 16, 2),
    });
}

Items graphicEq()
{
    // Three rows for the whole equaliser followed by 31 band gains, 34 rows in all. The run is
    // keyed by qualifier, so the bands share section instance 1 and carry the qualifier instances
    // 1 to 31.
    const int G = E::ORVEFFECT_GEQ;
    return singles({
               row("GeqModel", G, E::ORVPARAMETER_MODEL, I, 0, 1, 0),
               boolRow("GeqEnable", G, E::ORVPARAMETER_ENABLE, true),
               row("GeqGain", G, E::ORVPARAMETER_GAIN, F, -12, 12, 0),
           })
        + run(kGeqBands, RunKey::Qualifier,
              {row("GeqBandGain", G, E::ORVQUALIFIER_BAND, E::ORVPARAMETER_GAIN, F, -12, 12, 0)});
}

// The output filters: both reach over the whole audio band.
Items outputFilters()
{
    // Unlike the input strips' filter this one has response rows, and its low-pass half starts at
    // 20000 Hz, the top of its range. Both halves are off by default.
    const int H = E::ORVEFFECT_HPF, L = E::ORVEFFECT_LPF;
    return singles({
        boolRow("HpfEnable", H, E::ORVPARAMETER_ENABLE, false),
        row("HpfFreq", H, E::ORVPARAMETER_FREQ, F, 20, 20000, 20),
        row("HpfSlope", H, E::ORVPARAMETER_SLOPE, I, 0, 3, 2),
        row("HpfResponse", H, E::ORVPARAMETER_RESPONSE, I, 0, 2, 0),
        boolRow("LpfEnable", L, E::ORVPARAMETER_ENABLE, false),
        row("LpfFreq", L, E::ORVPARAMETER_FREQ, F, 20, 20000, 20000),
        row("LpfSlope", L, E::ORVPARAMETER_SLOPE, I, 0, 3, 2),
        row("LpfResponse", L, E::ORVPARAMETER_RESPONSE, I, 0, 2, 0),
    });
}

Items alignmentDelay()
{
    // Shared by the output mixes and the global monitor block, so a change here moves rows in both
    // the snapshot and the global tables.
    return singles({
        boolRow("DelayEnable", E::ORVEFFECT_DELAY, E::ORVPARAMETER_ENABLE, true),
        row("DelayDistance", E::ORVEFFECT_DELAY, E::ORVPARAMETER_DISTANCE, F, 0, MAX_DELAY_DISTANCE, 0),
    });
}

// Aux sends, offset n + 3b; the effect returns send with a balance instead
// of a pan.
Items auxSends(int auxes, int panOrBalance, const char* panSuffix)
{
    // One group of three rows for each aux, with the aux as section instance. The caller supplies
    // the pan or balance kind and its matching suffix together, since the accessor name is built
    // from the suffix. The final argument marks the destinations as paired, because neighbouring
    // auxes can be linked: 14 auxes give 42 rows, 6 give 18.
    const int A = E::ORVEFFECT_AUXSEND;
    return run(auxes, RunKey::Section,
               {
                   row("AuxsendFader", A, E::ORVPARAMETER_FADER, F, -120, 10, -120),
                   boolRow("AuxsendMute", A, E::ORVPARAMETER_MUTE, false),
                   row(panSuffix, A, panOrBalance, F, -1, 1, 0),
               },
               true);
}

// Effect sends of the input strips, offset n + 2b.
Items fxSends(int sends)
{
    // The destinations are not marked as paired here: effect sends have no stereo link row of
    // their own.
    const int X = E::ORVEFFECT_FXSEND;
    return run(sends, RunKey::Section,
               {
                   row("FxsendFader", X, E::ORVPARAMETER_FADER, F, -120, 10, -120),
                   boolRow("FxsendMute", X, E::ORVPARAMETER_MUTE, false),
               });
}

// One bool per group, bus or destination, offset n + b.
Items perSection(const char* suffix, int section, int parameter, int count, bool pairedDestinations = false)
{
    // The section instance is the group number, b + 1. Set pairedDestinations only where the
    // destinations themselves can be stereo linked, as subgroups, auxes and matrices can; it gives
    // each row the link to its neighbouring destination.
    return run(count, RunKey::Section, {boolRow(suffix, section, parameter, false)}, pairedDestinations);
}

Items muteGroupAssigns(const Counts& n)
{
    return perSection("MutegroupAssign", E::ORVEFFECT_MUTEGROUP, E::ORVPARAMETER_ASSIGN, n.muteGroups);
}
Items viewGroupAssigns(const Counts& n)
{
    // The accessors say Userbank while the section stored is the view group; the suffix and the
    // kind are independent, so neither can be derived from the other.
    return perSection("UserbankAssign", E::ORVEFFECT_VIEWGROUP, E::ORVPARAMETER_ASSIGN, n.viewGroups);
}
Items subgroupAssigns(const Counts& n)
{
    // Marked as paired because subgroups carry a stereo link, unlike the mute groups, view groups
    // and VCAs around it.
    return perSection("SubgroupAssign", E::ORVEFFECT_SUBGROUP, E::ORVPARAMETER_ASSIGN, n.subgroups, true);
}
Items vcaAssigns(const Counts& n)
{
    return perSection("VcaAssign", E::ORVEFFECT_VCA, E::ORVPARAMETER_ASSIGN, n.vcas);
}

// The controller slots' strip settings: two rows per slot on an input-side
// strip, three (with the mix's own sticky flag) on a mix.
Items stripSlots()
{
    // Four slots with two rows each, 8 rows in a strip. Only the Dunmore snapshot blocks include
    // them.
    const int SL = E::ORVEFFECT_SLOT;
    return run(kControllerSlots, RunKey::Section,
               {
                   boolRow("SlotSticky", SL, E::ORVPARAMETER_STICKY, false),
                   row("SlotUserencoder", SL, E::ORVPARAMETER_USERENCODER, U, 0, 65535, 0),
               });
}

Items mixSlots()
{
    // Four slots with three rows each, 12 rows in a mix. The extra flag sits in the middle, so the
    // encoder row is at offset 2 of a slot here but at offset 1 in stripSlots.
    const int SL = E::ORVEFFECT_SLOT;
    return run(kControllerSlots, RunKey::Section,
               {
                   boolRow("SlotSticky", SL, E::ORVPARAMETER_STICKY, false),
                   boolRow("SlotSticky_mix", SL, E::ORVPARAMETER_STICKY_MIX, false),
                   row("SlotUserencoder", SL, E::ORVPARAMETER_USERENCODER, U, 0, 65535, 0),
               });
}

// Sends to the matrices, offset n + 3b, mute first.
Items matrixSends(const Counts& n, int section, const char* mute, const char* fader, const char* pan)
{
    // The names are passed in because the main output has two sets, one for its left and one for
    // its right side, which need distinct accessors and sections. Six matrices give 18 rows a set.
    return run(n.matrices, RunKey::Section,
               {
                   boolRow(mute, section, E::ORVPARAMETER_MUTE, false),
                   row(fader, section, E::ORVPARAMETER_FADER, F, -120, 10, -120),
                   row(pan, section, E::ORVPARAMETER_PAN, F, -1, 1, 0),
               });
}

// The picture, colour, mute and level rows every strip starts with; the
// trim and polarity rows belong to one side of a stereo pair.
Items stripTrim() { return singles({perSide(row("Trim", E::ORVPARAMETER_TRIM, F, -40, 20, 0))}); }
// Split from the trim, polarity and level rows so that a strip can leave one of them out or put
// other rows between them without disturbing the common parts.
Items stripLook(double colour)
{
    return singles({
        row("Thumb", E::ORVPARAMETER_THUMB, I, -1, 9999, 0),
        row("Color", E::ORVPARAMETER_COLOR, I, -1, 16, colour),
    });
}
Items stripInvert() { return singles({perSide(boolRow("Invert", E::ORVPARAMETER_INVERT, false))}); }
// The link default is 0 for inputs and 1 for tablet inputs, so the latter start as stereo pairs.
// It is a number instead of a bool because it goes straight into a Field.
Items stripLevel(double stereoLinkDefault)
{
    return singles({
        boolRow("Mute", E::ORVPARAMETER_MUTE, false),
        row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, -120),
        row("Pan", E::ORVPARAMETER_PAN, F, -1, 1, 0),
        boolRow("Lrassign", E::ORVPARAMETER_LRASSIGN, true),
        row("Stlink", E::ORVPARAMETER_STLINK, B, 0, 1, stereoLinkDefault),
    });
}

// The A/B source of a strip routed from the patch.
Items stripRouting(double aDefault, Default aRule, double bDefault, Default bRule)
{
    // Each source has its own default and rule. For a Dunmore input they are 1000 and 2000, both
    // plus the instance, so input 5 (a = 4) starts with 1004 on A and 2004 on B. The sources are
    // kept for each side, while the A/B selection is not.
    return singles({
        perSide(withRule(row("Routinga", E::ORVPARAMETER_ROUTINGA, I, 0, 17000, aDefault), aRule)),
        perSide(withRule(row("Routingb", E::ORVPARAMETER_ROUTINGB, I, 0, 17000, bDefault), bRule)),
        boolRow("Routingaselect", E::ORVPARAMETER_ROUTINGASELECT, true),
    });
}

Items fxsendHead()
{
    // Level starts at 0 here, where the input strips and effect returns start at -120.
    return stripLook(15)
        + singles({
            boolRow("Mute", E::ORVPARAMETER_MUTE, false),
            row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, 0),
            row("Source", E::ORVPARAMETER_SOURCE, I, 0, 2, 0),
            boolRow("Uselrmute", E::ORVPARAMETER_USELRMUTE, true),
        });
}

// An effects processor: its type and 30 raw values that only the effects
// model reads.
Items fxProcessor()
{
    // One type row and 30 value rows, 31 for each processor. The values are keyed by qualifier, so
    // value 7 has qualifier instance 7 while the section instance stays 1. They span the whole
    // unsigned range because the meaning of a word depends on the processor.
    return singles({row("Typeid", E::ORVPARAMETER_TYPEID, U, 0, 100, 0)})
        + run(kFxGenericValues, RunKey::Qualifier,
              {row("GenericParamValue", E::ORVEFFECT_GENERIC, E::ORVQUALIFIER_PARAM, E::ORVPARAMETER_VALUE, U, 0,
                   UMAX, 0)});
}

Items fxreturnHead(double colour)
{
    // Has a balance where the input strips have a pan, and the same choice is made for its aux
    // sends. The colour default is the only difference between the families: 15 for Dunmore, -1
    // for Ardwick.
    return stripLook(colour)
        + singles({
            boolRow("Mute", E::ORVPARAMETER_MUTE, false),
            row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, -120),
            row("Bal", E::ORVPARAMETER_BAL, F, -1, 1, 0),
            boolRow("Lrassign", E::ORVPARAMETER_LRASSIGN, true),
        });
}

Items subgroupHead()
{
    // Holds the same kinds of rows as stripLook and stripLevel, but level comes before picture and
    // colour. The fragments cannot be swapped in without renumbering the subgroup rows.
    return singles({
        boolRow("Mute", E::ORVPARAMETER_MUTE, false),
        row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, -120),
        row("Pan", E::ORVPARAMETER_PAN, F, -1, 1, 0),
        boolRow("Lrassign", E::ORVPARAMETER_LRASSIGN, true),
        row("Thumb", E::ORVPARAMETER_THUMB, I, -1, 9999, 0),
        row("Color", E::ORVPARAMETER_COLOR, I, -1, 16, 13),
        boolRow("Stlink", E::ORVPARAMETER_STLINK, false),
    });
}

Items mainoutHead()
{
    // Starts with the fader and then the mute, the reverse of the other heads, and has no stereo
    // link because there is only one main output.
    return singles({
        row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, -120),
        boolRow("Mute", E::ORVPARAMETER_MUTE, false),
        row("Bal", E::ORVPARAMETER_BAL, F, -1, 1, 0),
        row("Thumb", E::ORVPARAMETER_THUMB, I, -1, 9999, 0),
        row("Color", E::ORVPARAMETER_COLOR, I, -1, 16, 16),
    });
}

Items auxHead()
{
    // The colour's 0 is never used: the PairColour rule computes the default from the instance
    // alone. Auxes 1 and 2 get 0, auxes 3 and 4 get 2.
    return singles({
        row("Source", E::ORVPARAMETER_SOURCE, I, 0, 2, 1),
        boolRow("Uselrmute", E::ORVPARAMETER_USELRMUTE, true),
        boolRow("Uselrpan", E::ORVPARAMETER_USELRPAN, true),
        boolRow("Mute", E::ORVPARAMETER_MUTE, false),
        row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, -120),
        row("Thumb", E::ORVPARAMETER_THUMB, I, -1, 9999, 0),
        withRule(row("Color", E::ORVPARAMETER_COLOR, I, -1, 16, 0), Default::PairColour),
        boolRow("Stlink", E::ORVPARAMETER_STLINK, false),
    });
}

Items vcaHead()
{
    // The fader starts at 0, unlike the audio strips' -120.
    return singles({
        boolRow("Mute", E::ORVPARAMETER_MUTE, false),
        row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, 0),
        row("Thumb", E::ORVPARAMETER_THUMB, I, -1, 9999, 0),
        row("Color", E::ORVPARAMETER_COLOR, I, -1, 16, 8),
    });
}

// The processing of an output mix after its head rows.
Items outputProcessing(OuterBands outer)
{
    // Seventy rows: 8 compressor, 34 graphic equaliser, 8 filters, 18 parametric equaliser and 2
    // delay. Main output, auxes and matrices use this one order; only the outer band types depend
    // on the argument.
    return compressor() + graphicEq() + outputFilters() + parametricEq(outer) + alignmentDelay();
}

Items routing(double def, Default rule)
{
    // Forms the whole block of a patched output, and is also the first row of a flex or record bus
    // channel.
    return singles({withRule(row("Routing", E::ORVPARAMETER_ROUTING, I, 0, 17000, def), rule)});
}

// ---- Snapshot tables ----------------------------------------------------------

std::vector<Block> dunmoreSnapshotBlocks()
{
    // Each strip is composed first and the block list at the end gives it a channel kind and an
    // instance count. Every sum below fixes the row offsets inside a strip.
    const Counts& n = kDunmore;

    // The eight user-button assignments of each controller position, raw
    // words the application passes on unread.
    auto button = [](const char* suffix, int p, double def) { return row(suffix, p, U, 0, UMAX, def); };
    // Eight rows for each position, each covering the whole unsigned range so that no assignment
    // word is out of bounds.
    const Items slotItems = singles({
        button("Userbutton1", E::ORVPARAMETER_USERBUTTON1, 0xF00103),
        button("Userbutton2", E::ORVPARAMETER_USERBUTTON2, 0),
        button("Userbutton3", E::ORVPARAMETER_USERBUTTON3, 0x400103),
        button("Userbutton4", E::ORVPARAMETER_USERBUTTON4, 0x400203),
        button("Userbutton5", E::ORVPARAMETER_USERBUTTON5, 0x400303),
        button("Userbutton6", E::ORVPARAMETER_USERBUTTON6, 0x400403),
        button("Userbutton7", E::ORVPARAMETER_USERBUTTON7, 0),
        button("Userbutton8", E::ORVPARAMETER_USERBUTTON8, 0),
    });

    // Input n takes mic preamp n, or tablet/USB channel n on its B source.
    const Items inputItems =
        stripRouting(1000, Default::PlusInstance, 2000, Default::PlusInstance) + stripTrim() + stripLook(-1)
        + stripInvert() + stripLevel(0) + stripSlots()
        + singles({
            perSide(row("PreampGain", E::ORVEFFECT_PREAMP, E::ORVPARAMETER_GAIN, F, 0, 60, 0)),
            perSide(boolRow("PreampPhantom", E::ORVEFFECT_PREAMP, E::ORVPARAMETER_PHANTOM, false)),
        })
        + inputHighPass() + gate() + compressor() + parametricEq(OuterBands::Shelving)
        + auxSends(n.auxes, E::ORVPARAMETER_PAN, "AuxsendPan") + fxSends(n.fxs) + muteGroupAssigns(n)
        + viewGroupAssigns(n) + subgroupAssigns(n) + vcaAssigns(n);

    // Tablet inputs: no preamp, high-pass filter or gate; linked by default.
    const Items ipadinItems =
        stripRouting(2000, Default::PlusInstance, 0, Default::Fixed) + stripTrim() + stripLook(-1) + stripInvert()
        + stripLevel(1) + stripSlots() + compressor() + parametricEq(OuterBands::Shelving)
        + auxSends(n.auxes, E::ORVPARAMETER_PAN, "AuxsendPan") + fxSends(n.fxs) + muteGroupAssigns(n)
        + viewGroupAssigns(n) + subgroupAssigns(n) + vcaAssigns(n);

    // No view group assignments here: on this family the effect sends and auxes carry mute groups
    // but not view groups.
    const Items fxsendItems = fxsendHead() + mixSlots() + muteGroupAssigns(n);

    const Items fxreturnItems = fxreturnHead(15) + stripSlots() + parametricEq(OuterBands::Shelving)
                                + auxSends(n.auxes, E::ORVPARAMETER_BAL, "AuxsendBal") + muteGroupAssigns(n)
                                + viewGroupAssigns(n) + subgroupAssigns(n) + vcaAssigns(n);

    // Built once and appended to subgroups, flex channels and auxes. The main output does not use
    // it, since it sends its two sides separately.
    const Items toMatrices = matrixSends(n, E::ORVEFFECT_MATRIX, "MatrixMute", "MatrixFader", "MatrixPan");

    // Subgroups use the 12-row mix slots, not the strips' 8-row form, and start with shelving
    // outer bands like the channels that feed them.
    const Items subgroupItems = subgroupHead() + mixSlots() + compressor() + parametricEq(OuterBands::Shelving)
                                + muteGroupAssigns(n) + viewGroupAssigns(n) + vcaAssigns(n) + toMatrices;

    // A routable source of the matrices, flex channel n taking mic preamp n.
    const Items flexItems = routing(1000, Default::PlusInstance) + toMatrices;

    // The left and right sends are complete, separate runs: all rows of the left set come before
    // the first row of the right one.
    const Items mainoutItems =
        mainoutHead() + mixSlots() + outputProcessing(OuterBands::Parametric) + muteGroupAssigns(n) + vcaAssigns(n)
        + matrixSends(n, E::ORVEFFECT_MATRIX_L, "Matrix_lMute", "Matrix_lFader", "Matrix_lPan")
        + matrixSends(n, E::ORVEFFECT_MATRIX_R, "Matrix_rMute", "Matrix_rFader", "Matrix_rPan");

    const Items auxItems = auxHead() + mixSlots() + outputProcessing(OuterBands::Parametric) + muteGroupAssigns(n)
                           + vcaAssigns(n) + toMatrices;

    // A VCA has no processing rows, only its head, the mix slots and its view groups.
    const Items vcaItems = vcaHead() + mixSlots() + viewGroupAssigns(n);

    // The head is written out because a matrix has neither the source and LR options of an aux nor
    // its colour rule. It is also the one output mix that starts with shelving outer bands.
    const Items matrixItems = singles({
                                  boolRow("Mute", E::ORVPARAMETER_MUTE, false),
                                  row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, -120),
                                  row("Thumb", E::ORVPARAMETER_THUMB, I, -1, 9999, 0),
                                  row("Color", E::ORVPARAMETER_COLOR, I, -1, 16, 16),
                                  boolRow("Stlink", E::ORVPARAMETER_STLINK, false),
                              })
                              + mixSlots() + outputProcessing(OuterBands::Shelving) + muteGroupAssigns(n)
                              + vcaAssigns(n);

    // Block order sets the row numbers. Row 0 is the null row, five slots of eight rows take 1 to
    // 40, and input 1 starts at 41; with 132 rows an input, input 2 starts at 173. The flag after
    // the instance count is set for the kinds that have a stereo link row, so their rows can refer
    // to the partner channel.
    return {
        nullBlock(B),
        // One more instance than the controller positions of the global table.
        {"slot", E::ORVCHANNEL_SLOT, kControllerSlots + 1, false, slotItems},
        {"input", E::ORVCHANNEL_INPUT, n.inputs, true, inputItems},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, true, ipadinItems},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, fxsendItems},
        {"fx", E::ORVCHANNEL_FX, n.fxs, false, fxProcessor()},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false, fxreturnItems},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, true, subgroupItems},
        {"flex", E::ORVCHANNEL_FLEX, 8, false, flexItems},
        {"mainout", E::ORVCHANNEL_MAINOUT, 1, false, mainoutItems},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, true, auxItems},
        {"vca", E::ORVCHANNEL_VCA, n.vcas, false, vcaItems},
        {"matrix", E::ORVCHANNEL_MATRIX, n.matrices, true, matrixItems},
        // The factory patch of the outputs.
        {"xlr", E::ORVCHANNEL_XLR, 14, false, routing(0, Default::XlrPatch)},
        {"headphone", E::ORVCHANNEL_HEADPHONE, 2, false, routing(11000, Default::PlusInstance)},
        {"aes", E::ORVCHANNEL_AES, 2, false, routing(10000, Default::PlusInstance)},
        {"ipad_usb", E::ORVCHANNEL_IPAD_USB, n.inputs, false, routing(1000, Default::PlusInstance)},
        {"dante", E::ORVCHANNEL_DANTE, n.inputs, false, routing(0, Default::Fixed)},
    };
}

std::vector<Block> ardwickSnapshotBlocks()
{
    // This family has no controller slots, patch sources, preamp rows, flex channels or matrices,
    // so the strips reuse the same fragments in shorter sums. Row numbers therefore differ from
    // Dunmore's even for controls of the same name.
    const Counts& n = kArdwick;

    // Adds up to 83 rows an input: 27 up to and including the compressor, 18 for the equaliser, 18
    // aux sends, 4 effect sends and 16 assignments.
    const Items inputItems = stripTrim() + stripLook(-1) + stripInvert() + stripLevel(0) + inputHighPass() + gate()
                             + compressor() + parametricEq(OuterBands::Shelving)
                             + auxSends(n.auxes, E::ORVPARAMETER_PAN, "AuxsendPan") + fxSends(n.fxs)
                             + muteGroupAssigns(n) + viewGroupAssigns(n) + subgroupAssigns(n) + vcaAssigns(n);

    // Tablet inputs: no polarity, high-pass filter or gate; linked by default.
    const Items ipadinItems = stripTrim() + stripLook(-1) + stripLevel(1) + compressor()
                              + parametricEq(OuterBands::Shelving)
                              + auxSends(n.auxes, E::ORVPARAMETER_PAN, "AuxsendPan") + fxSends(n.fxs)
                              + muteGroupAssigns(n) + viewGroupAssigns(n) + subgroupAssigns(n) + vcaAssigns(n);

    const Items fxsendItems = fxsendHead() + muteGroupAssigns(n);

    // The colour default is -1, the value the input strips of this family also use.
    const Items fxreturnItems = fxreturnHead(-1) + parametricEq(OuterBands::Shelving)
                                + auxSends(n.auxes, E::ORVPARAMETER_BAL, "AuxsendBal") + muteGroupAssigns(n)
                                + viewGroupAssigns(n) + subgroupAssigns(n) + vcaAssigns(n);

    const Items subgroupItems = subgroupHead() + compressor() + parametricEq(OuterBands::Shelving)
                                + muteGroupAssigns(n) + viewGroupAssigns(n) + vcaAssigns(n);

    const Items mainoutItems =
        mainoutHead() + outputProcessing(OuterBands::Parametric) + muteGroupAssigns(n) + vcaAssigns(n);

    const Items auxItems =
        auxHead() + outputProcessing(OuterBands::Parametric) + muteGroupAssigns(n) + vcaAssigns(n);

    // Four head rows and four view groups, so a VCA takes 8 rows.
    const Items vcaItems = vcaHead() + viewGroupAssigns(n);

    // The wired recording view's two channels, taken before the main fader.
    const Items recordbusItems =
        routing(9000, Default::PlusInstance) + singles({row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, 0)});

    // Inputs begin directly behind the null row: input 1 covers rows 1 to 83, input 2 starts at
    // 84, and the sixteenth ends at 1328, so the first tablet input starts at 1329.
    return {
        nullBlock(B),
        {"input", E::ORVCHANNEL_INPUT, n.inputs, true, inputItems},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, true, ipadinItems},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, fxsendItems},
        {"fx", E::ORVCHANNEL_FX, n.fxs, false, fxProcessor()},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false, fxreturnItems},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, true, subgroupItems},
        {"mainout", E::ORVCHANNEL_MAINOUT, 1, false, mainoutItems},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, true, auxItems},
        {"vca", E::ORVCHANNEL_VCA, n.vcas, false, vcaItems},
        {"recordbus", E::ORVCHANNEL_RECORDBUS, 2, false, recordbusItems},
    };
}

// ---- Global tables: device-wide settings that snapshots do not recall ------------

// The device-wide rows after the solo settings: the mute groups' switches,
// the oscillator and the analyser. The Ardwick family keeps the oscillator
// rows but offers no oscillator, which the interface learns from the null
// its oscillator accessors answer.
Items deviceFunctions(const Counts& n, bool oscillator)
{
    // Both families end their first global block with these rows: one switch for each mute group,
    // then four oscillator and two analyser rows.
    const int FG = E::ORVEFFECT_FUNCTION_GENERATOR;
    const int RTA = E::ORVEFFECT_RTA;
    // A null suffix keeps the row but registers no accessor. Dropping the rows instead would move
    // every later row of the global list.
    auto name = [oscillator](const char* suffix) { return oscillator ? suffix : nullptr; };
    // The names are complete accessor names because the enclosing block has an empty prefix. The
    // analyser's default input, 10000, is the number the XLR patch uses for main left.
    return perSection("mutegroupEnable", E::ORVEFFECT_MUTEGROUP, E::ORVPARAMETER_ENABLE, n.muteGroups)
        + singles({
            boolRow(name("functionGeneratorEnable"), FG, E::ORVPARAMETER_ENABLE, false),
            row(name("functionGeneratorFader"), FG, E::ORVPARAMETER_FADER, F, -120, 0, -120),
            row(name("functionGeneratorFunction"), FG, E::ORVPARAMETER_FUNCTION, I, 0, 5, 0),
            row(name("functionGeneratorFrequency"), FG, E::ORVPARAMETER_FREQ, F, 20, 20000, 100),
            boolRow("rtaEnable", RTA, E::ORVPARAMETER_ENABLE, false),
            row("rtaInputChannel", RTA, E::ORVPARAMETER_INPUT, I, 0, 17000, 10000),
        });
}

// Joined with the block prefix, the suffix gives accessors such as inputSolo and auxSolo.
Items soloRow() { return singles({boolRow("Solo", E::ORVPARAMETER_SOLO, false)}); }

Block soloBus()
{
    // The level of the solo bus, not a solo switch; its prefix and suffix give soloFader.
    return {"solo", E::ORVCHANNEL_SOLO, 1, false, singles({row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, 0)})};
}

Items talkbackHead(double routingDefault)
{
    // Four rows that both families share; each appends its own destination runs, so those start at
    // offset 4 of the talkback block.
    return singles({
        row("Routing", E::ORVPARAMETER_ROUTING, I, 0, 17000, routingDefault),
        boolRow("Enable", E::ORVPARAMETER_ENABLE, false),
        row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, 0),
        boolRow("MainAssign", E::ORVEFFECT_MAIN, E::ORVPARAMETER_ASSIGN, false),
    });
}

Block monitor()
{
    // Two rows of its own and the two delay rows, reached with the prefix monitor, as in
    // monitorLr_defeat.
    return {"monitor", E::ORVCHANNEL_MONITOR, 1, false,
            singles({
                boolRow("Lr_defeat", E::ORVPARAMETER_LR_DEFEAT, false),
                row("Fader", E::ORVPARAMETER_FADER, F, -120, 10, 0),
            })
                + alignmentDelay()};
}

// The settings of one controller position: display preferences, what it
// follows (with the two earlier values of each), its view groups, recall
// options, access limits and safes.
Items controllerSlot(const Counts& n)
{
    // Built once and repeated for the four positions. Current, old and older values are separate
    // rows placed side by side, which keeps the history of a setting in the table itself.
    const int P = E::ORVPARAMETER_ACCESS_LIMIT;
    // The lower limit of -1 leaves room for a value below the first index; the old and older
    // selections start there.
    auto selection = [](const char* suffix, int p, double def) { return row(suffix, p, I, -1, 99, def); };
    // All access limits share one parameter kind and differ by section, so the section is the only
    // thing that tells two of them apart. They start switched off.
    auto limit = [P](const char* suffix, int section) { return boolRow(suffix, section, P, false); };
    // The three view group runs use the sections for the current, old and older assignment in that
    // order. The view group access limit must take the last section code, because the first one
    // already serves the current assignments. Limits for auxes, subgroups and matrices are paired,
    // as their destinations can be linked.
    return singles({
               boolRow("Follow_selected_userbank", E::ORVPARAMETER_FOLLOW_SELECTED_USERBANK, true),
               boolRow("Multi_view", E::ORVPARAMETER_MULTI_VIEW, false),
               boolRow("Old_multi_view", E::ORVPARAMETER_OLD_MULTI_VIEW, false),
               boolRow("Older_multi_view", E::ORVPARAMETER_OLDER_MULTI_VIEW, false),
               boolRow("View_all", E::ORVPARAMETER_VIEW_ALL, true),
               boolRow("Old_view_all", E::ORVPARAMETER_OLD_VIEW_ALL, true),
               boolRow("Older_view_all", E::ORVPARAMETER_OLDER_VIEW_ALL, true),
               boolRow("View_auto", E::ORVPARAMETER_VIEW_AUTO, false),
               boolRow("Old_view_auto", E::ORVPARAMETER_OLD_VIEW_AUTO, false),
               boolRow("Older_view_auto", E::ORVPARAMETER_OLDER_VIEW_AUTO, false),
               row("Orvcs_ip_address", E::ORVPARAMETER_ORVCS_IP_ADDRESS, U, 0, UMAX, 0),
               boolRow("Primary_docked", E::ORVPARAMETER_PRIMARY_DOCKED, false),
               boolRow("Secondary_docked", E::ORVPARAMETER_SECONDARY_DOCKED, false),
               boolRow("Tertiary_docked", E::ORVPARAMETER_TERTIARY_DOCKED, false),
               boolRow("Follow_selected_channel", E::ORVPARAMETER_FOLLOW_SELECTED_CHANNEL, true),
               selection("Selected_channel", E::ORVPARAMETER_SELECTED_CHANNEL, 1),
               selection("Old_selected_channel", E::ORVPARAMETER_OLD_SELECTED_CHANNEL, -1),
               selection("Older_selected_channel", E::ORVPARAMETER_OLDER_SELECTED_CHANNEL, -1),
               boolRow("Follow_channel_view", E::ORVPARAMETER_FOLLOW_CHANNEL_VIEW, true),
               selection("Channel_view", E::ORVPARAMETER_CHANNEL_VIEW, -1),
               selection("Old_channel_view", E::ORVPARAMETER_OLD_CHANNEL_VIEW, -1),
               selection("Older_channel_view", E::ORVPARAMETER_OLDER_CHANNEL_VIEW, -1),
               boolRow("Follow_mix_select", E::ORVPARAMETER_FOLLOW_MIX_SELECT, true),
               selection("Mix_select", E::ORVPARAMETER_MIX_SELECT, 0),
               selection("Old_mix_select", E::ORVPARAMETER_OLD_MIX_SELECT, -1),
               selection("Older_mix_select", E::ORVPARAMETER_OLDER_MIX_SELECT, -1),
               boolRow("Follow_selected_masters", E::ORVPARAMETER_FOLLOW_SELECTED_MASTERS, true),
               boolRow("Masters_on", E::ORVPARAMETER_MASTERS_ON, false),
               boolRow("Old_masters_on", E::ORVPARAMETER_OLD_MASTERS_ON, false),
               boolRow("Older_masters_on", E::ORVPARAMETER_OLDER_MASTERS_ON, false),
               row("System_language", E::ORVPARAMETER_SYSTEM_LANGUAGE, I, 0, 2, 0),
               row("System_charset", E::ORVPARAMETER_SYSTEM_CHARSET, I, 0, 1, 0),
               row("Button_brightness", E::ORVPARAMETER_BUTTON_BRIGHTNESS, I, 1, 3, 3),
               row("Meter_brightness", E::ORVPARAMETER_METER_BRIGHTNESS, I, 1, 3, 3),
               row("Screen_brightness", E::ORVPARAMETER_SCREEN_BRIGHTNESS, I, 1, 4, 3),
               row("Xlr_brightness", E::ORVPARAMETER_XLR_BRIGHTNESS, I, 0, 3, 3),
               boolRow("Follow_solo_in", E::ORVPARAMETER_FOLLOW_SOLO_IN, false),
               boolRow("Follow_fader_in", E::ORVPARAMETER_FOLLOW_FADER_IN, false),
               boolRow("Follow_solo_out", E::ORVPARAMETER_FOLLOW_SOLO_OUT, false),
               boolRow("Follow_fader_out", E::ORVPARAMETER_FOLLOW_FADER_OUT, false),
               row("Peak_hold", E::ORVPARAMETER_PEAK_HOLD, I, 0, 2, 1),
               row("Clip_hold", E::ORVPARAMETER_CLIP_HOLD, I, 0, 2, 1),
               boolRow("Stick_in_left", E::ORVPARAMETER_STICK_IN_LEFT, true),
               boolRow("Stick_out_left", E::ORVPARAMETER_STICK_OUT_LEFT, false),
               boolRow("Show_sticky", E::ORVPARAMETER_SHOW_STICKY, false),
               boolRow("Show_sticky_mix", E::ORVPARAMETER_SHOW_STICKY_MIX, false),
               boolRow("Sticky_on", E::ORVPARAMETER_STICKY_ON, false),
               boolRow("Auto_spill_locked", E::ORVPARAMETER_AUTO_SPILL_LOCKED, false),
               row("Footswitch_parameter", E::ORVPARAMETER_FOOTSWITCH_PARAMETER, I, 0, 1, 1),
               row("Talkback_mode", E::ORVPARAMETER_TALKBACK_MODE, I, 0, 2, 2),
               row("Stereo_route_to_dante", E::ORVPARAMETER_STEREO_ROUTE_TO_DANTE, I, 0, 1, 0),
               selection("Next_snapshot", E::ORVPARAMETER_NEXT_SNAPSHOT, 0),
               row("Auto_return", E::ORVPARAMETER_AUTO_RETURN, I, 0, 6, 0),
               boolRow("Hide_channel_names", E::ORVPARAMETER_HIDE_CHANNEL_NAMES, false),
           })
        + viewGroupAssigns(n)
        + perSection("Old_userbankAssign", E::ORVEFFECT_OLD_USERBANK, E::ORVPARAMETER_ASSIGN, n.viewGroups)
        + perSection("Older_userbankAssign", E::ORVEFFECT_OLDER_USERBANK, E::ORVPARAMETER_ASSIGN, n.viewGroups)
        + singles({
            boolRow("RecallTheatre_mode", E::ORVEFFECT_RECALL, E::ORVPARAMETER_THEATRE_MODE, false),
            boolRow("RecallConfirmation", E::ORVEFFECT_RECALL, E::ORVPARAMETER_CONFIRMATION, true),
            limit("MainAccess_limit", E::ORVEFFECT_MAIN),
        })
        + perSection("AuxAccess_limit", E::ORVEFFECT_AUX, P, n.auxes, true)
        + singles({limit("FxAccess_limit", E::ORVEFFECT_FX)})
        + perSection("SubgroupAccess_limit", E::ORVEFFECT_SUBGROUP, P, n.subgroups, true)
        + perSection("VcaAccess_limit", E::ORVEFFECT_VCA, P, n.vcas)
        + perSection("MatrixAccess_limit", E::ORVEFFECT_MATRIX, P, n.matrices, true)
        + singles({
            limit("Input_dspAccess_limit", E::ORVEFFECT_INPUT_DSP),
            limit("Output_dspAccess_limit", E::ORVEFFECT_OUTPUT_DSP),
            limit("Input_routingAccess_limit", E::ORVEFFECT_INPUT_ROUTING),
            limit("Output_routingAccess_limit", E::ORVEFFECT_OUTPUT_ROUTING),
            limit("Mic_preampAccess_limit", E::ORVEFFECT_MIC_PREAMP),
            limit("OscillatorAccess_limit", E::ORVEFFECT_OSCILLATOR),
            limit("MuteAccess_limit", E::ORVEFFECT_MUTE),
            limit("SoloAccess_limit", E::ORVEFFECT_SOLO),
            limit("PanAccess_limit", E::ORVEFFECT_PAN),
            limit("Channel_editAccess_limit", E::ORVEFFECT_CHANNEL_EDIT),
            limit("ShowAccess_limit", E::ORVEFFECT_SHOW),
            limit("MutegroupAccess_limit", E::ORVEFFECT_MUTEGROUP),
            lastSectionCode(limit("ViewgroupAccess_limit", E::ORVEFFECT_VIEWGROUP)),
            limit("AssignAccess_limit", E::ORVEFFECT_ASSIGN),
            limit("MastersAccess_limit", E::ORVEFFECT_MASTERS),
            limit("DevicesAccess_limit", E::ORVEFFECT_DEVICES),
            limit("SettingsAccess_limit", E::ORVEFFECT_SETTINGS),
            limit("Io_patchbayAccess_limit", E::ORVEFFECT_IO_PATCHBAY),
            limit("TransportAccess_limit", E::ORVEFFECT_TRANSPORT),
            limit("UserbuttonAccess_limit", E::ORVEFFECT_USERBUTTON),
            boolRow("UserbuttonSafe", E::ORVEFFECT_USERBUTTON, E::ORVPARAMETER_SAFE, false),
            limit("UserencoderAccess_limit", E::ORVEFFECT_USERENCODER),
            boolRow("UserencoderSafe", E::ORVEFFECT_USERENCODER, E::ORVPARAMETER_SAFE, false),
            limit("LockAccess_limit", E::ORVEFFECT_LOCK),
            boolRow("Sticky_mixSafe", E::ORVEFFECT_STICKY_MIX, E::ORVPARAMETER_SAFE, false),
            boolRow("Sticky_channelSafe", E::ORVEFFECT_STICKY_CHANNEL, E::ORVPARAMETER_SAFE, false),
        });
}

std::vector<Block> dunmoreGlobalBlocks()
{
    const Counts& n = kDunmore;
    // Null suffixes mark rows that exist only by number. The first entry is the null row itself,
    // so no nullBlock is added; temperature is row 7 and, after twelve rows here and twelve from
    // deviceFunctions, the input solos start at row 24.
    const Items device = singles({
                             row(nullptr, E::ORVPARAMETER_NULL, B, 0, 1, 0),
                             row(nullptr, E::ORVPARAMETER_SOLO_MODE, I, 0, 2, 2),
                             row("soloLocation", E::ORVPARAMETER_SOLO_LOCATION, I, 0, 2, 2),
                             boolRow(nullptr, E::ORVPARAMETER_SOLO_IN_PLACE, false),
                             boolRow(nullptr, E::ORVPARAMETER_TALKBACK_LATCHED, false),
                             row(nullptr, E::ORVPARAMETER_METER_IN_SRC, I, 0, 2, 2),
                             boolRow(nullptr, E::ORVPARAMETER_MULTI_MUTE, true),
                             row("temperature", E::ORVPARAMETER_TEMPERATURE, F, 0, 40, 20),
                             row("lastSnapshot", E::ORVPARAMETER_LAST_SNAPSHOT, I, -1, 99, -1),
                             boolRow("snapshotDirty", E::ORVPARAMETER_SNAPSHOT_DIRTY, false),
                             boolRow(nullptr, E::ORVPARAMETER_PULL_ON_CONNECT, true),
                             row(nullptr, E::ORVPARAMETER_SIMPLE_TRANSPORT_STATUS, I, 0, 2, 0),
                         })
                         + deviceFunctions(n, true);

    // Talkback comes from the last input's mic preamp.
    const Items talkback =
        talkbackHead(1000 + n.inputs - 1)
        + perSection("AuxAssign", E::ORVEFFECT_AUX, E::ORVPARAMETER_ASSIGN, n.auxes, true)
        + perSection("SubgroupAssign", E::ORVEFFECT_SUBGROUP, E::ORVPARAMETER_ASSIGN, n.subgroups, true)
        + perSection("MatrixAssign", E::ORVEFFECT_MATRIX, E::ORVPARAMETER_ASSIGN, n.matrices, true);

    // The recorder's channel count and bit depth and the play options of the
    // multitrack recorder and the music player.
    const Items transport = singles({
        row("Multitrack_channels", E::ORVPARAMETER_MULTITRACK_CHANNELS, I, 1, 32, 24),
        row("Multitrack_bits", E::ORVPARAMETER_MULTITRACK_BITS, I, 16, 24, 24),
        boolRow("Multitrack_loop", E::ORVPARAMETER_MULTITRACK_LOOP, false),
        boolRow("Multitrack_play_next", E::ORVPARAMETER_MULTITRACK_PLAY_NEXT, false),
        row("Music_loop", E::ORVPARAMETER_MUSIC_LOOP, I, 0, 2, 0),
        boolRow("Music_play_next", E::ORVPARAMETER_MUSIC_PLAY_NEXT, true),
        boolRow("Music_shuffle", E::ORVPARAMETER_MUSIC_SHUFFLE, false),
    });

    // The solo blocks have one row an instance: inputs take rows 24 to 55, tablet inputs 56 to 59,
    // and after the matrices the solo bus fader lands on row 100. Accessors get their first row
    // and stride from this list, so inserting a block moves all later ones together.
    return {
        {"", E::ORVCHANNEL_NULL, 1, false, device},
        {"input", E::ORVCHANNEL_INPUT, n.inputs, true, soloRow()},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, true, soloRow()},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, soloRow()},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false, soloRow()},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, true, soloRow()},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, true, soloRow()},
        {"vca", E::ORVCHANNEL_VCA, n.vcas, false, soloRow()},
        {"matrix", E::ORVCHANNEL_MATRIX, n.matrices, true, soloRow()},
        soloBus(),
        {"talkback", E::ORVCHANNEL_TALKBACK, 1, false, talkback},
        monitor(),
        {"slot", E::ORVCHANNEL_SLOT, kControllerSlots, false, controllerSlot(n)},
        {"orvcs_routing", E::ORVCHANNEL_ORVCS_ROUTING, 1, false,
         singles({boolRow("Safe", E::ORVPARAMETER_SAFE, false)})},
        {"transport", E::ORVCHANNEL_TRANSPORT, 1, false, transport},
    };
}

std::vector<Block> ardwickGlobalBlocks()
{
    const Counts& n = kArdwick;
    // Differs from Dunmore's block in one early row: the talkback mode sits here as a device-wide
    // setting, while Dunmore keeps it in each controller slot. That puts temperature at row 8
    // instead of 7. With four mute groups the block has 22 rows, so the input solos start at row
    // 22.
    const Items device = singles({
                             row(nullptr, E::ORVPARAMETER_NULL, B, 0, 1, 0),
                             row(nullptr, E::ORVPARAMETER_SOLO_MODE, I, 0, 2, 2),
                             row("soloLocation", E::ORVPARAMETER_SOLO_LOCATION, I, 0, 2, 2),
                             boolRow(nullptr, E::ORVPARAMETER_SOLO_IN_PLACE, false),
                             row(nullptr, E::ORVPARAMETER_TALKBACK_MODE, I, 0, 2, 2),
                             boolRow(nullptr, E::ORVPARAMETER_TALKBACK_LATCHED, false),
                             row(nullptr, E::ORVPARAMETER_METER_IN_SRC, I, 0, 2, 2),
                             boolRow(nullptr, E::ORVPARAMETER_MULTI_MUTE, true),
                             row("temperature", E::ORVPARAMETER_TEMPERATURE, F, 0, 40, 20),
                             row("lastSnapshot", E::ORVPARAMETER_LAST_SNAPSHOT, I, -1, 99, -1),
                             boolRow("snapshotDirty", E::ORVPARAMETER_SNAPSHOT_DIRTY, false),
                             boolRow(nullptr, E::ORVPARAMETER_PULL_ON_CONNECT, true),
                         })
                         + deviceFunctions(n, false);

    // Shared by the main output and the auxes; the block prefix gives mainoutFnassign and
    // auxFnassign.
    const Items fnassign = singles({boolRow("Fnassign", E::ORVPARAMETER_FNASSIGN, false)});
    // The default source is 1000 + 16 - 1 = 1015, the last of the 16 inputs. There is no matrix
    // run, as the family has no matrices.
    const Items talkback =
        talkbackHead(1000 + n.inputs - 1)
        + perSection("AuxAssign", E::ORVEFFECT_AUX, E::ORVPARAMETER_ASSIGN, n.auxes, true)
        + perSection("SubgroupAssign", E::ORVEFFECT_SUBGROUP, E::ORVPARAMETER_ASSIGN, n.subgroups, true);

    // An aux takes two rows here, solo and then assignment, so the stride is 2: aux 1 has rows 49
    // and 50, aux 2 starts at 51. Code that assumes one solo row after another would read
    // assignments instead.
    return {
        {"", E::ORVCHANNEL_NULL, 1, false, device},
        {"input", E::ORVCHANNEL_INPUT, n.inputs, true, soloRow()},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, true, soloRow()},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, soloRow()},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false, soloRow()},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, true, soloRow()},
        {"mainout", E::ORVCHANNEL_MAINOUT, 1, false, fnassign},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, true, soloRow() + fnassign},
        {"vca", E::ORVCHANNEL_VCA, n.vcas, false, soloRow()},
        soloBus(),
        {"talkback", E::ORVCHANNEL_TALKBACK, 1, false, talkback},
        monitor(),
    };
}

// ---- Show tables: recall-safe flags --------------------------------------------

std::vector<Block> showBlocks(const Counts& n)
{
    // One flag for each channel and a last one for the routing. The blocks are not marked as
    // linked, so each side of a stereo pair has its own flag.
    const Items safe = singles({boolRow("Safe", E::ORVPARAMETER_SAFE, false)});
    // The counts alone make the two families differ: the routing flag is row 78 for Dunmore and
    // row 38 for Ardwick, whose matrix block is empty.
    return {
        nullBlock(B),
        {"input", E::ORVCHANNEL_INPUT, n.inputs, false, safe},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, false, safe},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, safe},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false, safe},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, false, safe},
        {"mainout", E::ORVCHANNEL_MAINOUT, 1, false, safe},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, false, safe},
        {"vca", E::ORVCHANNEL_VCA, n.vcas, false, safe},
        {"matrix", E::ORVCHANNEL_MATRIX, n.matrices, false, safe},
        {"routing", E::ORVCHANNEL_ROUTING, 1, false, safe},
    };
}

// ---- Info table: checksums and counts of a show's parts ---------------------------

std::vector<Block> infoBlocks()
{
    // These counts size the checksum runs below and also limit the stored numbers of snapshots and
    // images, so both uses have to change together.
    const int snapshots = 99;
    const int userImages = 64;
    // Twelve single rows, then one checksum for each snapshot from row 12 and one for each user
    // image from row 111, 175 rows in all. RunKey::None repeats a row without numbering its
    // section or qualifier, so these rows have the same address and are told apart only by their
    // row number.
    const Items items =
        singles({
            row(nullptr, E::ORVPARAMETER_NULL, B, 0, 1, 0),
            row("infoCrc", E::ORVPARAMETER_CRC, U, 0, UMAX, 0),
            row(nullptr, E::ORVPARAMETER_NAMECRC, U, 0, UMAX, 0),
            row("showImageCrc", E::ORVPARAMETER_IMAGECRC, U, 0, UMAX, 0),
            row(nullptr, E::ORVPARAMETER_IMAGES, U, 0, userImages, 0),
            row(nullptr, E::ORVPARAMETER_IMAGESCRC, U, 0, UMAX, 0),
            row(nullptr, E::ORVPARAMETER_SNAPCRC, U, 0, UMAX, 0),
            row(nullptr, E::ORVPARAMETER_SNAPS, U, 0, snapshots, 0),
            row(nullptr, E::ORVPARAMETER_NAMESCRC, U, 0, UMAX, 0),
            row(nullptr, E::ORVPARAMETER_SNAPSCRC, U, 0, UMAX, 0),
            row(nullptr, E::ORVPARAMETER_SHOWCRC, U, 0, UMAX, 0),
            row("notesCrc", E::ORVPARAMETER_NOTESCRC, U, 0, UMAX, 0),
        })
        + run(snapshots, RunKey::None, {row("snapshotCrc", E::ORVPARAMETER_CRC, U, 0, UMAX, 0)})
        + run(userImages, RunKey::None, {row("imageCrc", E::ORVPARAMETER_CRC, U, 0, UMAX, 0)});
    return {{"", E::ORVCHANNEL_NULL, 1, false, items}};
}

// ---- Label tables -------------------------------------------------------------

std::vector<Block> snapshotLabelBlocks(const Counts& n, const char* ipadinText)
{
    // Each kind of channel has one name row, so label numbers advance by one: the inputs' names
    // start at 1, directly behind the null label.
    auto name = [](const char* text) { return singles({label("Name", E::ORVPARAMETER_NAME, text)}); };
    // %1 becomes the one-based instance, so input 5 is named Ch5. Only the tablet inputs' text is
    // a parameter, since it is the one text that differs between the families.
    return {
        nullBlock(S),
        {"input", E::ORVCHANNEL_INPUT, n.inputs, false, name("Ch%1")},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, false, name(ipadinText)},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, name("Send%1")},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false, name("fx%1")},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, false, name("Sub%1")},
        {"mainout", E::ORVCHANNEL_MAINOUT, 1, false, name("Main%1")},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, false, name("Aux%1")},
        {"vca", E::ORVCHANNEL_VCA, n.vcas, false, name("VCA%1")},
        {"mutegroup", E::ORVCHANNEL_MUTEGROUP, n.muteGroups, false, name("Mute%1")},
        {"userbank", E::ORVCHANNEL_VIEWGROUP, n.viewGroups, false, name("View%1")},
        {"matrix", E::ORVCHANNEL_MATRIX, n.matrices, false, name("Matrix%1")},
    };
}

// The names of the controller positions and the recorder's and player's
// current songs.
std::vector<Block> dunmoreGlobalLabelBlocks()
{
    // The name text lists one entry for each of the four positions, separated by bars;
    // instanceText picks the entry by instance. A changed slot count needs a matching list, as an
    // index past its end gives an empty name.
    return {
        nullBlock(S),
        {"slot", E::ORVCHANNEL_SLOT, kControllerSlots, false,
         singles({label("Name", E::ORVPARAMETER_NAME, "FOH|MON|3|4"),
                  label("Orvcs_name", E::ORVPARAMETER_ORVCS_NAME, "")})},
        {"transport", E::ORVCHANNEL_TRANSPORT, 1, false,
         singles({label("Multitrack_record_song", E::ORVPARAMETER_MULTITRACK_RECORD_SONG, "Song1"),
                  label("Multitrack_play_song", E::ORVPARAMETER_MULTITRACK_PLAY_SONG, "1"),
                  label("Music_track", E::ORVPARAMETER_MUSIC_TRACK, "1")})},
    };
}

// The list still has its null label, so label 0 exists for this family too.
std::vector<Block> ardwickGlobalLabelBlocks() { return {nullBlock(S)}; }

// Label 1 is the show's name; the other show strings are reached by id only.
std::vector<Block> showLabelBlocks()
{
    // One named label and 99 without accessors, which with the null label makes 101. The first has
    // to stay directly behind the null label, as its number is relied on to be 1.
    const Items items = singles({label("showName", E::ORVPARAMETER_NAME, "")})
                        + run(99, RunKey::None, {label(nullptr, E::ORVPARAMETER_NAME, "")});
    return {nullBlock(S), {"", E::ORVCHANNEL_NULL, 1, false, items}};
}

// ---- Meter lists ---------------------------------------------------------------

std::vector<Block> meterBlocks(const Counts& n)
{
    const qint32 N = E::METERTYPE_NORMAL;
    const qint32 GATE = E::METERTYPE_GATE_GR;
    const qint32 COMP = E::METERTYPE_COMP_GR;
    // Input-side strips, subgroups, auxes and matrices share these three meters; the main output
    // lists its own left and right versions.
    const Items compMeters = singles({
        meter("MeterCompIn", N),
        meter("MeterCompGainreduce", COMP),
        meter("MeterCompOut", N),
    });
    // A meter's id is its position. Three unnamed meters come first, then the 31 analyser bands as
    // ids 3 to 33, so input 1 starts at 34. An input has seven meters, which puts input 2 at 41.
    return {
        {"", E::ORVCHANNEL_NULL, 1, false, singles({meter(nullptr, N), meter(nullptr, N), meter(nullptr, N)})},
        {"rta", E::ORVCHANNEL_NULL, kAnalyserBands, false, singles({meter("MeterBand", E::METERTYPE_RTA_BAND)})},
        {"input", E::ORVCHANNEL_INPUT, n.inputs, false,
         singles({meter("MeterIn", N), meter("MeterGateIn", N), meter("MeterGateGainreduce", GATE),
                  meter("MeterGateOut", N)})
             + compMeters},
        {"ipadin", E::ORVCHANNEL_IPADIN, n.ipadins, false, singles({meter("MeterIn", N)}) + compMeters},
        {"fxsend", E::ORVCHANNEL_FXSEND, n.fxs, false, singles({meter("MeterSend", N)})},
        {"fxreturn", E::ORVCHANNEL_FXRETURN, n.fxs, false,
         singles({meter("MeterPrefader_l", N), meter("MeterPrefader_r", N)})},
        {"subgroup", E::ORVCHANNEL_SUBGROUP, n.subgroups, false, singles({meter("MeterOut", N)}) + compMeters},
        {"mainout", E::ORVCHANNEL_MAINOUT, 1, false,
         singles({meter("MeterOut_l", N), meter("MeterOut_r", N), meter("MeterCompIn_l", N),
                  meter("MeterCompIn_r", N), meter("MeterCompGainreduce_l", COMP),
                  meter("MeterCompGainreduce_r", COMP), meter("MeterCompOut_l", N), meter("MeterCompOut_r", N)})},
        {"aux", E::ORVCHANNEL_AUX, n.auxes, false, singles({meter("MeterOut", N)}) + compMeters},
        {"matrix", E::ORVCHANNEL_MATRIX, n.matrices, false, singles({meter("MeterOut", N)}) + compMeters},
    };
}

// ---- Expansion ----------------------------------------------------------------

double instanceDefault(const Field& f, int a)
{
    // Works on the zero-based instance, so the first channel gets the plain base value: a base of
    // 1000 gives 1000 for channel 1 and 1031 for channel 32.
    switch (f.rule) {
    case Default::PlusInstance:
        return f.defaultValue + a;
    case Default::PairColour:
        // Integer remainder rounds down to the even instance: a = 2 and a = 3 both give 2, so a
        // linked pair starts in one colour.
        return a - a % 2;
    case Default::XlrPatch:
        // The 14 connectors split into ranges: a = 0 to 9 give 13000 to 13009, a = 10 and 11 give
        // 14000 and 14001, and a = 12 and 13 give 10000 and 10001. The order of the tests matters,
        // as each relies on the lower range being handled already.
        if (a < 10)
            return 13000 + a;  // aux outputs 1 to 10
        if (a < 12)
            return 14000 + (a - 10);  // matrix outputs 1 and 2
        return 10000 + (a - 12);  // main left and right
    case Default::Fixed:
        break;
    }
    return f.defaultValue;
}

void instanceText(const Field& f, int a, char (&out)[66])
{
    // Clearing the whole buffer leaves an empty text for fields without one and supplies the
    // terminator for the copy below.
    std::memset(out, 0, sizeof out);
    if (!f.text)
        return;
    // A bar selects the list form, where a chooses the entry and no number is inserted. Otherwise
    // each %1 becomes a + 1, and a text without it, such as Song1, passes unchanged.
    QString text = QString::fromLatin1(f.text);
    if (text.contains(QLatin1Char('|')))
        text = text.split(QLatin1Char('|')).value(a);
    else
        text.replace(QLatin1String("%1"), QString::number(a + 1));
    // Cut to 65 bytes, one less than the buffer, so the last byte stays zero however long the text
    // is.
    const QByteArray bytes = text.toLatin1().left(int(sizeof out) - 1);
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
}

} // namespace

// Fills one list of one table. It is made as a temporary for each list, holds only references and
// the list's identity, and appends rows through emitRow in the order the expansion supplies them.
class FirstGenerationTableBuilder
{
public:
    // Reads the table's family to choose the code map, so the table must have set that member
    // before it makes a builder.
    FirstGenerationTableBuilder(FirstGenerationTable& table, FirstGenerationList list)
        : m_table(table),
          m_list(list),
          m_map(table.m_family == FirstGenerationFamily::Dunmore ? FirstGenerationCodeMap::dunmore()
                                                                 : FirstGenerationCodeMap::ardwick())
    {
    }

    void expand(const std::vector<Block>& blocks)
    {
        // The accessor rules of all lists go into the same m_accessors, each registered together
        // with the list it belongs to. The callback appends exactly one entry a call, which keeps
        // positions in the stored list equal to the row numbers the expansion works with.
        Expansion::expand(blocks, m_list, "FirstGenerationTable", m_table.m_accessors,
                          [this](const Block& block, const Item& item, const Field& f,
                                 const ParameterBlocks::RowPlace& place) { emitRow(block, item, f, place); });
    }

private:
    // Passes the code through and logs a kind the family cannot express. The row is still stored,
    // with -1, because leaving it out would shift all rows after it. Kind 0, the null kind, is
    // never reported.
    qint32 code(qint32 found, int kind, const char* what)
    {
        if (found < 0 && kind != 0)
            qCWarning(lcModels, "FirstGenerationTable: no %s code for kind %d", what, kind);
        return found;
    }

    // Converts one expanded row for storage. `place` holds the channel instance a and the run
    // index b, where a negative b means the field is not part of a run.
    void emitRow(const Block& block, const Item& item, const Field& f, const ParameterBlocks::RowPlace& place)
    {
        const int a = place.a;
        const int b = place.b;
        // Meters have no descriptor, so they leave before any code lookup; their channel kinds
        // therefore cause no warnings.
        if (m_list == FirstGenerationList::Meter) {
            m_table.m_meterTypes.push_back(f.meterType);
            return;
        }

        FirstGenerationParameterDescriptor d;
        d.channel = code(m_map.channelCode(block.channel), block.channel, "channel");
        // Stored instances count from 1. Rows without a channel keep 0, even when their block has
        // several instances.
        d.channelInstance = block.channel == OrvEnums::ORVCHANNEL_NULL ? 0 : a + 1;
        d.effect = code(m_map.sectionCode(f.section, f.lastSectionCode), f.section, "section");
        // The run index goes to the section or to the qualifier, depending on the run's key; the
        // other one keeps the field's own instance. The third aux send (b = 2) gets section
        // instance 3, and the third equaliser band gets qualifier instance 3 with section instance
        // 1.
        d.effectInstance = (b >= 0 && item.key == RunKey::Section) ? b + 1 : f.sectionInstance;
        d.qualifier = f.qualifier;
        d.qualifierInstance = (b >= 0 && item.key == RunKey::Qualifier) ? b + 1 : f.qualifierInstance;
        d.parameter = code(m_map.parameterCode(f.parameter), f.parameter, "parameter");

        // Two different links: this one concerns the partner channel and takes the block's pairing
        // and the field's perSide flag into account, the next one concerns the neighbouring
        // destination inside the same strip.
        d.linkedRow = Expansion::linkedRow(block, f, place);
        d.destinationLinkRow = Expansion::destinationLinkRow(item, place);

        d.format = f.format;
        // The same number gives different words in different formats, so all three values are
        // packed with the row's own format. Only the default depends on the instance.
        d.rawMinimum = ParameterBlocks::rawWord(f.format, f.minimum);
        d.rawMaximum = ParameterBlocks::rawWord(f.format, f.maximum);
        d.rawDefault = ParameterBlocks::rawWord(f.format, instanceDefault(f, a));

        switch (m_list) {
        case FirstGenerationList::Snapshot:
        case FirstGenerationList::Global:
        case FirstGenerationList::Show:
        case FirstGenerationList::Info:
            // Uses the enum value directly as an index, so the four numeric lists must come first
            // in FirstGenerationList, starting at 0.
            m_table.m_descriptors[int(m_list)].push_back(d);
            break;
        case FirstGenerationList::SnapshotString:
        case FirstGenerationList::GlobalString:
        case FirstGenerationList::ShowString: {
            // A label shares the address and links already worked out above; only the raw words
            // are dropped, and the text takes their place.
            FirstGenerationLabelDescriptor l;
            l.channel = d.channel;
            l.channelInstance = d.channelInstance;
            l.effect = d.effect;
            l.effectInstance = d.effectInstance;
            l.qualifier = d.qualifier;
            l.qualifierInstance = d.qualifierInstance;
            l.parameter = d.parameter;
            l.linkedRow = d.linkedRow;
            l.destinationLinkRow = d.destinationLinkRow;
            l.format = d.format;
            instanceText(f, a, l.defaultText);
            // The string lists are stored from index 0, so their enum values must follow one
            // another, beginning with SnapshotString.
            m_table.m_labels[int(m_list) - int(FirstGenerationList::SnapshotString)].push_back(l);
            break;
        }
        // Nothing to store: meters have returned above and None names no list.
        case FirstGenerationList::Meter:
        case FirstGenerationList::None:
            break;
        }
    }

    FirstGenerationTable& m_table;
    FirstGenerationList m_list;
    // Refers to a static map, so it outlives the builder.
    const FirstGenerationCodeMap& m_map;
};

// Expands every list while the table is being constructed. m_family is set in the initialiser
// because each builder reads it, and `dunmore` selects the blocks where the families differ in
// more than their counts.
FirstGenerationTable::FirstGenerationTable(FirstGenerationFamily family) : m_family(family)
{
    const bool dunmore = family == FirstGenerationFamily::Dunmore;
    const Counts& n = dunmore ? kDunmore : kArdwick;
    FirstGenerationTableBuilder(*this, FirstGenerationList::Snapshot)
        .expand(dunmore ? dunmoreSnapshotBlocks() : ardwickSnapshotBlocks());
    FirstGenerationTableBuilder(*this, FirstGenerationList::Global)
        .expand(dunmore ? dunmoreGlobalBlocks() : ardwickGlobalBlocks());
    // Show flags and checksums need no family variants: the first depend on the counts alone, the
    // second on nothing at all.
    FirstGenerationTableBuilder(*this, FirstGenerationList::Show).expand(showBlocks(n));
    FirstGenerationTableBuilder(*this, FirstGenerationList::Info).expand(infoBlocks());
    // The first tablet input is therefore named Return1 on Dunmore and iPad1 on Ardwick.
    FirstGenerationTableBuilder(*this, FirstGenerationList::SnapshotString)
        .expand(snapshotLabelBlocks(n, dunmore ? "Return%1" : "iPad%1"));
    FirstGenerationTableBuilder(*this, FirstGenerationList::GlobalString)
        .expand(dunmore ? dunmoreGlobalLabelBlocks() : ardwickGlobalLabelBlocks());
    // The Ardwick family has no show-label table of its own and takes the
    // Dunmore family's.
    FirstGenerationTableBuilder(*this, FirstGenerationList::ShowString).expand(showLabelBlocks());
    // The last list to be filled. It uses the same expansion, so meter accessors join the others,
    // but only meter types are stored. finishFilling has to come after it, once nothing more is
    // appended.
    FirstGenerationTableBuilder(*this, FirstGenerationList::Meter).expand(meterBlocks(n));
    // The tables live for the process: keep only the rows.
    finishFilling();
}
