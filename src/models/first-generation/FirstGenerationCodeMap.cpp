/*
 * Translates between a family's stored channel, section and parameter codes and the OrvEnums
 * kinds. Each family is one static object whose runs are expanded into arrays indexed by code;
 * reverse arrays indexed by kind are derived from those. Table building asks for the code of a
 * kind, parameter creation for the kind of a code, and both go through the same bounds-checked
 * lookup.
 */
#include "FirstGenerationCodeMap.h"
#include "LogCategories.h"

namespace {

using E = OrvEnums;

// Flattens the runs into an array in which the index is the code. Runs must start at 0, ascend and
// touch: after {0, 8} the array holds nine entries, so the next run has to start at 9.
std::vector<qint32> expand(std::initializer_list<FirstGenerationCodeMap::Run> runs)
{
    std::vector<qint32> map;
    for (const FirstGenerationCodeMap::Run& run : runs) {
        // A mismatch is only logged. The kinds are appended all the same, so they then sit at
        // other codes than the run states.
        if (run.first != qint32(map.size()))
            qCWarning(lcModels, "FirstGenerationCodeMap: the runs leave a gap before code %d", run.first);
        for (qint32 code = run.first; code <= run.last; ++code)
            map.push_back(run.kind + (code - run.first));
    }
    return map;
}

qint32 lookup(const std::vector<qint32>& map, int code)
{
    // Taken as unsigned, so a negative code (or kind) falls outside the map too.
    return quint32(code) < map.size() ? map[size_t(code)] : -1;
}

} // namespace

// Turns a code-to-kind array round. Kinds that no code gives stay -1, and a kind given by several
// codes keeps its lowest code in `first` and its highest in `last`.
FirstGenerationCodeMap::Reverse FirstGenerationCodeMap::reverseOf(const std::vector<qint32>& map)
{
    Reverse r;
    for (size_t code = 0; code < map.size(); ++code) {
        const qint32 kind = map[code];
        if (kind < 0)
            continue;
        if (size_t(kind) >= r.first.size()) {
            r.first.resize(size_t(kind) + 1, -1);
            r.last.resize(size_t(kind) + 1, -1);
        }
        // Codes ascend, so the first hit is the lowest; `last` is overwritten by each later hit.
        if (r.first[size_t(kind)] < 0)
            r.first[size_t(kind)] = qint32(code);
        r.last[size_t(kind)] = qint32(code);
    }
    return r;
}

// The reverse maps read the forward ones, which works because the class declares the forward
// members first and members are initialised in declaration order.
FirstGenerationCodeMap::FirstGenerationCodeMap(std::initializer_list<Run> channels,
                                               std::initializer_list<Run> sections,
                                               std::initializer_list<Run> parameters)
    : m_channels(expand(channels)),
      m_sections(expand(sections)),
      m_parameters(expand(parameters)),
      m_channelCodes(reverseOf(m_channels)),
      m_sectionCodes(reverseOf(m_sections)),
      m_parameterCodes(reverseOf(m_parameters))
{
}

// Code 9 and a later code inside the run 10 to 50 both give the view group, which is why
// sectionCode can return either end.
const FirstGenerationCodeMap& FirstGenerationCodeMap::dunmore()
{
    static const FirstGenerationCodeMap map(
        {
            {0, 20, E::ORVCHANNEL_NULL},  // null to view group in OrvEnums order
            {21, 25, E::ORVCHANNEL_XLR},  // the output routings; no record bus
        },
        {
            {0, 8, E::ORVEFFECT_NULL},
            {9, 9, E::ORVEFFECT_VIEWGROUP},  // the family's user bank is the view group
            {10, 50, E::ORVEFFECT_OLD_USERBANK},
        },
        {
            {0, 4, E::ORVPARAMETER_NULL},
            {5, 8, E::ORVPARAMETER_FADER},
            {9, 28, E::ORVPARAMETER_TALKBACK_LATCHED},
            // The view-auto setting of a controller slot, its old and its
            // older value: the kinds that follow the view-all settings.
            {29, 31, E::ORVPARAMETER_VIEW_AUTO},
            {32, 71, E::ORVPARAMETER_ORVCS_NAME},
            {72, 72, E::ORVPARAMETER_TALKBACK_MODE},
            {73, 142, E::ORVPARAMETER_STEREO_ROUTE_TO_DANTE},
            {143, 144, E::ORVPARAMETER_RESPONSE},
        });
    return map;
}

const FirstGenerationCodeMap& FirstGenerationCodeMap::ardwick()
{
    static const FirstGenerationCodeMap map(
        {
            {0, 5, E::ORVCHANNEL_NULL},
            {6, 6, E::ORVCHANNEL_MAINOUT},
            {7, 7, E::ORVCHANNEL_AUX},
            {8, 8, E::ORVCHANNEL_VCA},
            {9, 11, E::ORVCHANNEL_SOLO},
            {12, 12, E::ORVCHANNEL_ROUTING},
            {13, 13, E::ORVCHANNEL_FX},
            {14, 14, E::ORVCHANNEL_MUTEGROUP},
            {15, 15, E::ORVCHANNEL_VIEWGROUP},
            {16, 16, E::ORVCHANNEL_RECORDBUS},
        },
        {
            {0, 3, E::ORVEFFECT_NULL},
            {4, 7, E::ORVEFFECT_DELAY},
            {8, 13, E::ORVEFFECT_HPF},
            {14, 14, E::ORVEFFECT_VIEWGROUP},
            {15, 15, E::ORVEFFECT_VCA},
            {16, 18, E::ORVEFFECT_GENERIC},
        },
        {
            {0, 23, E::ORVPARAMETER_NULL},
            {24, 24, E::ORVPARAMETER_SAFE},
            {25, 35, E::ORVPARAMETER_CRC},
            {36, 46, E::ORVPARAMETER_TRIM},
            {47, 47, E::ORVPARAMETER_GAIN},
            {48, 55, E::ORVPARAMETER_RATIO},
            {56, 60, E::ORVPARAMETER_SOURCE},
            {61, 62, E::ORVPARAMETER_RESPONSE},
        });
    return map;
}

OrvEnums::OrvChannel FirstGenerationCodeMap::channelKind(qint32 code) const
{
    return OrvEnums::OrvChannel(lookup(m_channels, code));
}

OrvEnums::OrvEffect FirstGenerationCodeMap::sectionKind(qint32 code) const
{
    return OrvEnums::OrvEffect(lookup(m_sections, code));
}

OrvEnums::OrvParameter FirstGenerationCodeMap::parameterKind(qint32 code) const
{
    return OrvEnums::OrvParameter(lookup(m_parameters, code));
}

// Needs no family map, since the stored number is already the enum value. The unsigned comparison
// also turns negative codes into the invalid qualifier.
OrvEnums::OrvQualifier FirstGenerationCodeMap::qualifier(qint32 code)
{
    return quint32(code) <= quint32(OrvEnums::ORVQUALIFIER_PARAM) ? OrvEnums::OrvQualifier(code)
                                                                  : OrvEnums::ORVQUALIFIER_INVALID;
}

qint32 FirstGenerationCodeMap::channelCode(int kind) const
{
    return lookup(m_channelCodes.first, kind);
}

// `last` matters only for a kind with several codes; for a kind with one code both arrays hold the
// same value.
qint32 FirstGenerationCodeMap::sectionCode(int kind, bool last) const
{
    return lookup(last ? m_sectionCodes.last : m_sectionCodes.first, kind);
}

qint32 FirstGenerationCodeMap::parameterCode(int kind) const
{
    return lookup(m_parameterCodes.first, kind);
}
