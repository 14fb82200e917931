#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <vector>

#include "OrvEnums.h"

// The code maps of the first-generation tables. Each model family numbers
// its channel, section and parameter kinds its own way; the stored rows
// carry those codes and the maps turn them into the OrvEnums address
// vocabulary while the parameters are made. A code outside a map, negative
// codes included, gives -1.
//
// The maps are written as runs, as the mixers' own numbering is laid out:
// the codes first..last give the kinds kind..kind + (last - first).
class FirstGenerationCodeMap
{
public:
    struct Run {
        qint32 first;
        qint32 last;
        qint32 kind;  // the kind of code `first`
    };

    static const FirstGenerationCodeMap& dunmore();
    static const FirstGenerationCodeMap& ardwick();

    OrvEnums::OrvChannel channelKind(qint32 code) const;
    OrvEnums::OrvEffect sectionKind(qint32 code) const;
    OrvEnums::OrvParameter parameterKind(qint32 code) const;
    // Qualifiers are stored as OrvEnums values 0 to 6; any other gives -1.
    static OrvEnums::OrvQualifier qualifier(qint32 code);

    // The code a table row stores for a kind: the first code that gives it,
    // or with `last` the last one (two section codes of the Dunmore family
    // give the view group). -1 when no code gives the kind.
    qint32 channelCode(int kind) const;
    qint32 sectionCode(int kind, bool last = false) const;
    qint32 parameterCode(int kind) const;

    int sectionCodeCount() const { return int(m_sections.size()); }
    int parameterCodeCount() const { return int(m_parameters.size()); }

private:
    FirstGenerationCodeMap(std::initializer_list<Run> channels, std::initializer_list<Run> sections,
                           std::initializer_list<Run> parameters);

    // The forward maps (code -> kind) and their reverse (kind -> first and
    // last code giving it), built once.
    struct Reverse {
        std::vector<qint32> first;
        std::vector<qint32> last;
    };
    static Reverse reverseOf(const std::vector<qint32>& map);

    std::vector<qint32> m_channels;
    std::vector<qint32> m_sections;
    std::vector<qint32> m_parameters;
    Reverse m_channelCodes;
    Reverse m_sectionCodes;
    Reverse m_parameterCodes;
};
