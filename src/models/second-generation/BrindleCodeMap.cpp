/*
 * Translates the codes stored in the second-generation tables into OrvEnums kinds. Channel,
 * section and parameter codes are positions in three constant arrays, read through one
 * bounds-checked lookup. Qualifiers need no array and only get a range check. Nothing here has
 * state, so the functions can be called in any order.
 */
#include "BrindleCodeMap.h"

namespace {

// The position of an entry is the table's channel code, so an entry put in the middle would give
// every later code the wrong kind. Code 13 has no kind, and its INVALID entry keeps 14 to 18 in
// place.
const qint32 kChannelCodeMap[] = {
    OrvEnums::ORVCHANNEL_NULL,      OrvEnums::ORVCHANNEL_INPUT,     OrvEnums::ORVCHANNEL_IPADIN,
    OrvEnums::ORVCHANNEL_FXSEND,    OrvEnums::ORVCHANNEL_FXRETURN,  OrvEnums::ORVCHANNEL_SUBGROUP,
    OrvEnums::ORVCHANNEL_AUX,       OrvEnums::ORVCHANNEL_VCA,       OrvEnums::ORVCHANNEL_SOLO,
    OrvEnums::ORVCHANNEL_TALKBACK,  OrvEnums::ORVCHANNEL_MONITOR,   OrvEnums::ORVCHANNEL_MAINOUT,
    OrvEnums::ORVCHANNEL_ROUTING,   OrvEnums::ORVCHANNEL_INVALID,   OrvEnums::ORVCHANNEL_MUTEGROUP,
    OrvEnums::ORVCHANNEL_VIEWGROUP, OrvEnums::ORVCHANNEL_XLR,       OrvEnums::ORVCHANNEL_HEADPHONE,
    OrvEnums::ORVCHANNEL_IPAD_USB,
};

// Indexed by section code in the same way. Code 17 has no kind, but its entry must stay so that 18
// still reads as GEQ and 19 as LPF.
const qint32 kSectionCodeMap[] = {
    OrvEnums::ORVEFFECT_NULL,     OrvEnums::ORVEFFECT_MAIN,      OrvEnums::ORVEFFECT_AUX,
    OrvEnums::ORVEFFECT_SUBGROUP, OrvEnums::ORVEFFECT_DELAY,     OrvEnums::ORVEFFECT_MUTEGROUP,
    OrvEnums::ORVEFFECT_FUNCTION_GENERATOR, OrvEnums::ORVEFFECT_RTA, OrvEnums::ORVEFFECT_PREAMP,
    OrvEnums::ORVEFFECT_HPF,      OrvEnums::ORVEFFECT_GATE,      OrvEnums::ORVEFFECT_COMP,
    OrvEnums::ORVEFFECT_PEQ,      OrvEnums::ORVEFFECT_AUXSEND,   OrvEnums::ORVEFFECT_FXSEND,
    OrvEnums::ORVEFFECT_VIEWGROUP, OrvEnums::ORVEFFECT_VCA,      OrvEnums::ORVEFFECT_INVALID,
    OrvEnums::ORVEFFECT_GEQ,      OrvEnums::ORVEFFECT_LPF,
};

// Indexed by parameter code. The numbers at the line ends are positions to count from, and they
// must still agree with the entries after an edit.
const qint32 kParameterCodeMap[] = {
    OrvEnums::ORVPARAMETER_NULL,            // 0
    OrvEnums::ORVPARAMETER_SOLO_MODE,
    OrvEnums::ORVPARAMETER_SOLO_LOCATION,
    OrvEnums::ORVPARAMETER_SOLO_IN_PLACE,
    OrvEnums::ORVPARAMETER_SOLO,
    OrvEnums::ORVPARAMETER_FADER,           // 5
    OrvEnums::ORVPARAMETER_ROUTING,
    OrvEnums::ORVPARAMETER_ENABLE,
    OrvEnums::ORVPARAMETER_ASSIGN,
    OrvEnums::ORVPARAMETER_TALKBACK_LATCHED,
    OrvEnums::ORVPARAMETER_LR_DEFEAT,       // 10
    OrvEnums::ORVPARAMETER_DISTANCE,
    OrvEnums::ORVPARAMETER_METER_IN_SRC,
    OrvEnums::ORVPARAMETER_MULTI_MUTE,
    OrvEnums::ORVPARAMETER_FUNCTION,
    OrvEnums::ORVPARAMETER_FREQ,            // 15
    OrvEnums::ORVPARAMETER_INPUT,
    OrvEnums::ORVPARAMETER_TEMPERATURE,
    OrvEnums::ORVPARAMETER_LAST_SNAPSHOT,
    OrvEnums::ORVPARAMETER_SNAPSHOT_DIRTY,
    OrvEnums::ORVPARAMETER_PULL_ON_CONNECT, // 20
    OrvEnums::ORVPARAMETER_NAME,
    OrvEnums::ORVPARAMETER_SAFE,
    OrvEnums::ORVPARAMETER_CRC,
    OrvEnums::ORVPARAMETER_NAMECRC,
    OrvEnums::ORVPARAMETER_IMAGECRC,        // 25
    OrvEnums::ORVPARAMETER_IMAGES,
    OrvEnums::ORVPARAMETER_IMAGESCRC,
    OrvEnums::ORVPARAMETER_SNAPCRC,
    OrvEnums::ORVPARAMETER_SNAPS,
    OrvEnums::ORVPARAMETER_NAMESCRC,        // 30
    OrvEnums::ORVPARAMETER_SNAPSCRC,
    OrvEnums::ORVPARAMETER_SHOWCRC,
    OrvEnums::ORVPARAMETER_NOTESCRC,
    OrvEnums::ORVPARAMETER_ROUTINGA,
    OrvEnums::ORVPARAMETER_ROUTINGB,        // 35
    OrvEnums::ORVPARAMETER_ROUTINGASELECT,
    OrvEnums::ORVPARAMETER_GAIN,
    OrvEnums::ORVPARAMETER_PHANTOM,
    OrvEnums::ORVPARAMETER_TRIM,
    OrvEnums::ORVPARAMETER_THUMB,           // 40
    OrvEnums::ORVPARAMETER_COLOR,
    OrvEnums::ORVPARAMETER_INVERT,
    OrvEnums::ORVPARAMETER_SLOPE,
    OrvEnums::ORVPARAMETER_MODEL,
    OrvEnums::ORVPARAMETER_THRESH,          // 45
    OrvEnums::ORVPARAMETER_ATTACK,
    OrvEnums::ORVPARAMETER_RELEASE,
    OrvEnums::ORVPARAMETER_RANGE,
    OrvEnums::ORVPARAMETER_HOLD,
    OrvEnums::ORVPARAMETER_RATIO,           // 50
    OrvEnums::ORVPARAMETER_KNEE,
    OrvEnums::ORVPARAMETER_TYPE,
    OrvEnums::ORVPARAMETER_Q,
    OrvEnums::ORVPARAMETER_MUTE,
    OrvEnums::ORVPARAMETER_PAN,             // 55
    OrvEnums::ORVPARAMETER_LRASSIGN,
    OrvEnums::ORVPARAMETER_STLINK,
    OrvEnums::ORVPARAMETER_SOURCE,
    OrvEnums::ORVPARAMETER_USELRMUTE,
    OrvEnums::ORVPARAMETER_INVALID,         // 60: effects processor type
    OrvEnums::ORVPARAMETER_INVALID,         // 61: effects processor generic value
    OrvEnums::ORVPARAMETER_BAL,
    OrvEnums::ORVPARAMETER_RESPONSE,
    OrvEnums::ORVPARAMETER_USELRPAN,        // 64
};

// A lost or extra entry stops the build here. Two swapped entries keep the size and pass
// unnoticed, so the order has to be checked by hand.
static_assert(sizeof kChannelCodeMap / sizeof kChannelCodeMap[0] == 19, "channel codes 0..18");
static_assert(sizeof kSectionCodeMap / sizeof kSectionCodeMap[0] == 20, "section codes 0..19");
static_assert(sizeof kParameterCodeMap / sizeof kParameterCodeMap[0] == 65, "parameter codes 0..64");

// N comes from the array itself, so the bound follows the map. With the 20 section codes, 19 gives
// LPF and 20 gives -1.
template <size_t N>
qint32 lookup(const qint32 (&map)[N], qint32 code)
{
    // Taken as unsigned, so a negative code falls outside the map too.
    return quint32(code) < N ? map[code] : -1;
}

} // namespace

OrvEnums::OrvChannel BrindleCodeMap::channelKind(qint32 code)
{
    // The cast lets -1 through as a value of the enum, so a caller has to test for it before using
    // the kind as an index.
    return OrvEnums::OrvChannel(lookup(kChannelCodeMap, code));
}

OrvEnums::OrvEffect BrindleCodeMap::sectionKind(qint32 code)
{
    return OrvEnums::OrvEffect(lookup(kSectionCodeMap, code));
}

OrvEnums::OrvQualifier BrindleCodeMap::qualifier(qint32 code)
{
    // The unsigned comparison rejects negative codes as well: -1 becomes 4294967295, which is
    // above low, and the result is INVALID. A code in range passes unchanged.
    return quint32(code) <= quint32(OrvEnums::ORVQUALIFIER_LOW) ? OrvEnums::OrvQualifier(code)
                                                                : OrvEnums::ORVQUALIFIER_INVALID;
}

OrvEnums::OrvParameter BrindleCodeMap::parameterKind(qint32 code)
{
    // Codes 60 and 61 are inside the map and still give INVALID, so that result does not prove the
    // code was out of range.
    return OrvEnums::OrvParameter(lookup(kParameterCodeMap, code));
}
