#pragma once

#include "ParameterTable.h"

#include <QtGlobal>

// Parameter tables of the second-generation mixers (16- and 32-channel).
//
// The tables are not typed out row by row: they are written as block
// definitions (one block per channel kind, the same run of rows for every
// instance, runs repeated per send, group or band) and expanded once per model
// into the row lists below. The accessors of the parameter models compute
// their rows from the same definitions, so a table and its accessors cannot
// drift apart.

// The tables' own channel codes; the channel code map turns them into
// OrvEnums::OrvChannel values.
enum BrindleChannelCode : qint32 {
    BRINDLE_CHANNEL_NULL = 0,
    BRINDLE_CHANNEL_INPUT = 1,
    BRINDLE_CHANNEL_IPADIN = 2,
    BRINDLE_CHANNEL_FXSEND = 3,
    BRINDLE_CHANNEL_FXRETURN = 4,
    BRINDLE_CHANNEL_SUBGROUP = 5,
    BRINDLE_CHANNEL_AUX = 6,
    BRINDLE_CHANNEL_VCA = 7,
    BRINDLE_CHANNEL_SOLO = 8,
    BRINDLE_CHANNEL_TALKBACK = 9,
    BRINDLE_CHANNEL_MONITOR = 10,
    BRINDLE_CHANNEL_MAINOUT = 11,
    BRINDLE_CHANNEL_ROUTING = 12,
    BRINDLE_CHANNEL_FX = 13,  // the effects processors: no channel kind
    BRINDLE_CHANNEL_MUTEGROUP = 14,
    BRINDLE_CHANNEL_VIEWGROUP = 15,
    BRINDLE_CHANNEL_XLR = 16,
    BRINDLE_CHANNEL_HEADPHONE = 17,
    BRINDLE_CHANNEL_IPAD_USB = 18
};

// The tables' own section codes; the section code map turns them into
// OrvEnums::OrvEffect values.
enum BrindleSectionCode : qint32 {
    BRINDLE_SECTION_NULL = 0,
    BRINDLE_SECTION_MAIN = 1,
    BRINDLE_SECTION_AUX = 2,
    BRINDLE_SECTION_SUBGROUP = 3,
    BRINDLE_SECTION_DELAY = 4,
    BRINDLE_SECTION_MUTEGROUP = 5,
    BRINDLE_SECTION_FUNCTION_GENERATOR = 6,
    BRINDLE_SECTION_RTA = 7,
    BRINDLE_SECTION_PREAMP = 8,
    BRINDLE_SECTION_HPF = 9,
    BRINDLE_SECTION_GATE = 10,
    BRINDLE_SECTION_COMP = 11,
    BRINDLE_SECTION_PEQ = 12,
    BRINDLE_SECTION_AUXSEND = 13,
    BRINDLE_SECTION_FXSEND = 14,
    BRINDLE_SECTION_VIEWGROUP = 15,
    BRINDLE_SECTION_VCA = 16,
    BRINDLE_SECTION_FX = 17,  // the effects processors' generic values: no section kind
    BRINDLE_SECTION_GEQ = 18,
    BRINDLE_SECTION_LPF = 19
};

// Qualifiers are stored as OrvEnums::OrvQualifier values; 6 (effect
// parameter) occurs only in the effects processors' rows and is not passed on.
enum BrindleQualifierCode : qint32 {
    BRINDLE_QUALIFIER_NULL = 0,
    BRINDLE_QUALIFIER_BAND = 1,
    BRINDLE_QUALIFIER_HIGH = 2,
    BRINDLE_QUALIFIER_HIMID = 3,
    BRINDLE_QUALIFIER_LOMID = 4,
    BRINDLE_QUALIFIER_LOW = 5,
    BRINDLE_QUALIFIER_PARAM = 6
};

// The tables' own parameter codes; parameterTypeFrom turns them into
// OrvEnums::OrvParameter values. Both model families use the same codes.
enum BrindleParameterCode : qint32 {
    BRINDLE_PARAMETER_NULL = 0,
    BRINDLE_PARAMETER_SOLO_MODE = 1,
    BRINDLE_PARAMETER_SOLO_LOCATION = 2,
    BRINDLE_PARAMETER_SOLO_IN_PLACE = 3,
    BRINDLE_PARAMETER_SOLO = 4,
    BRINDLE_PARAMETER_FADER = 5,
    BRINDLE_PARAMETER_ROUTING = 6,
    BRINDLE_PARAMETER_ENABLE = 7,
    BRINDLE_PARAMETER_ASSIGN = 8,
    BRINDLE_PARAMETER_TALKBACK_LATCHED = 9,
    BRINDLE_PARAMETER_LR_DEFEAT = 10,
    BRINDLE_PARAMETER_DISTANCE = 11,
    BRINDLE_PARAMETER_METER_IN_SRC = 12,
    BRINDLE_PARAMETER_MULTI_MUTE = 13,
    BRINDLE_PARAMETER_FUNCTION = 14,
    BRINDLE_PARAMETER_FREQ = 15,
    BRINDLE_PARAMETER_INPUT = 16,
    BRINDLE_PARAMETER_TEMPERATURE = 17,
    BRINDLE_PARAMETER_LAST_SNAPSHOT = 18,
    BRINDLE_PARAMETER_SNAPSHOT_DIRTY = 19,
    BRINDLE_PARAMETER_PULL_ON_CONNECT = 20,
    BRINDLE_PARAMETER_NAME = 21,
    BRINDLE_PARAMETER_SAFE = 22,
    BRINDLE_PARAMETER_CRC = 23,
    BRINDLE_PARAMETER_NAMECRC = 24,
    BRINDLE_PARAMETER_IMAGECRC = 25,
    BRINDLE_PARAMETER_IMAGES = 26,
    BRINDLE_PARAMETER_IMAGESCRC = 27,
    BRINDLE_PARAMETER_SNAPCRC = 28,
    BRINDLE_PARAMETER_SNAPS = 29,
    BRINDLE_PARAMETER_NAMESCRC = 30,
    BRINDLE_PARAMETER_SNAPSCRC = 31,
    BRINDLE_PARAMETER_SHOWCRC = 32,
    BRINDLE_PARAMETER_NOTESCRC = 33,
    BRINDLE_PARAMETER_ROUTINGA = 34,
    BRINDLE_PARAMETER_ROUTINGB = 35,
    BRINDLE_PARAMETER_ROUTINGASELECT = 36,
    BRINDLE_PARAMETER_GAIN = 37,
    BRINDLE_PARAMETER_PHANTOM = 38,
    BRINDLE_PARAMETER_TRIM = 39,
    BRINDLE_PARAMETER_THUMB = 40,
    BRINDLE_PARAMETER_COLOR = 41,
    BRINDLE_PARAMETER_INVERT = 42,
    BRINDLE_PARAMETER_SLOPE = 43,
    BRINDLE_PARAMETER_MODEL = 44,
    BRINDLE_PARAMETER_THRESH = 45,
    BRINDLE_PARAMETER_ATTACK = 46,
    BRINDLE_PARAMETER_RELEASE = 47,
    BRINDLE_PARAMETER_RANGE = 48,
    BRINDLE_PARAMETER_HOLD = 49,
    BRINDLE_PARAMETER_RATIO = 50,
    BRINDLE_PARAMETER_KNEE = 51,
    BRINDLE_PARAMETER_TYPE = 52,
    BRINDLE_PARAMETER_Q = 53,
    BRINDLE_PARAMETER_MUTE = 54,
    BRINDLE_PARAMETER_PAN = 55,
    BRINDLE_PARAMETER_LRASSIGN = 56,
    BRINDLE_PARAMETER_STLINK = 57,
    BRINDLE_PARAMETER_SOURCE = 58,
    BRINDLE_PARAMETER_USELRMUTE = 59,
    BRINDLE_PARAMETER_FX_TYPEID = 60,  // effects processor type: no parameter kind
    BRINDLE_PARAMETER_FX_VALUE = 61,   // effects processor generic value: no parameter kind
    BRINDLE_PARAMETER_BAL = 62,
    BRINDLE_PARAMETER_RESPONSE = 63,
    BRINDLE_PARAMETER_USELRPAN = 64
};

typedef BrindleParameterCode OrvT32_parameter;
typedef BrindleParameterCode OrvT16_parameter;

// One row of a descriptor table (snapshot, global, show, info).
struct BrindleParameterDescriptor {
    qint32 channel;              // BrindleChannelCode
    quint16 channelInstance;     // from 1; 0 where the row has no channel
    qint32 section;              // BrindleSectionCode
    quint16 sectionInstance;
    qint32 qualifier;            // BrindleQualifierCode
    quint16 qualifierInstance;
    BrindleParameterCode parameter;
    qint32 linkedRow;            // same control on the stereo partner, or -1
    qint32 destinationLinkRow;   // same control toward the paired destination, or -1
    quint16 format;              // TOLVAN_format
    quint32 rawMinimum;
    quint32 rawMaximum;
    quint32 rawDefault;
};

// One row of a label table. The tables' default texts are read by nothing
// (every label starts empty), so they are not carried.
struct BrindleLabelDescriptor {
    qint32 channel;
    quint16 channelInstance;
    qint32 section;
    quint16 sectionInstance;
    qint32 qualifier;
    quint16 qualifierInstance;
    BrindleParameterCode parameter;
    qint32 linkedRow;
    qint32 destinationLinkRow;
    quint16 format;              // always TOLVAN_FORMAT_STRING
};

typedef BrindleParameterDescriptor OrvT32_parameter_descriptor;
typedef BrindleParameterDescriptor OrvT16_parameter_descriptor;
typedef BrindleLabelDescriptor OrvT32_label_descriptor;
typedef BrindleLabelDescriptor OrvT16_label_descriptor;

using BrindleList = ParameterTableList;
using BrindleAccessor = ParameterTableAccessor;

// Instance counts in which the two model families differ.
struct BrindleCounts {
    int inputs;    // input channels (and iPad/USB channels)
    int auxes;     // aux mixes
    int xlrs;      // XLR outputs: one per aux plus main left and right
};

// The expanded tables of one model family and the row rule of every accessor.
class BrindleTable : public ParameterTable<BrindleParameterDescriptor, BrindleLabelDescriptor>
{
public:
    explicit BrindleTable(const BrindleCounts& counts);

    const BrindleCounts& counts() const { return m_counts; }

private:
    friend class BrindleTableBuilder;

    BrindleCounts m_counts;
};
