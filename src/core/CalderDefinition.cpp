/*
 * Describes a mixer with matrices and many connector kinds as fixed tables. The kinds and their
 * counts stand in one list, from which both the instance map and the type list are made. The lists
 * that sort kinds into inputs, masters, matrix inputs and mute group members are separate
 * constants, so each has to be checked when a kind is added or removed.
 */
#include "CalderDefinition.h"

namespace {

QList<OrvDeviceDefinition::KindCount> calderKinds()
{
    return {
        { OrvEnums::ORVCHANNEL_INPUT, 32 },
        { OrvEnums::ORVCHANNEL_IPADIN, 4 },
        { OrvEnums::ORVCHANNEL_FXSEND, 4 },
        { OrvEnums::ORVCHANNEL_FXRETURN, 4 },
        { OrvEnums::ORVCHANNEL_SUBGROUP, 6 },
        { OrvEnums::ORVCHANNEL_AUX, 14 },
        { OrvEnums::ORVCHANNEL_VCA, 6 },
        { OrvEnums::ORVCHANNEL_MATRIX, 6 },
        { OrvEnums::ORVCHANNEL_SOLO, 1 },
        { OrvEnums::ORVCHANNEL_TALKBACK, 1 },
        { OrvEnums::ORVCHANNEL_MONITOR, 1 },
        { OrvEnums::ORVCHANNEL_SLOT, 4 },
        { OrvEnums::ORVCHANNEL_ORVCS_ROUTING, 1 },
        { OrvEnums::ORVCHANNEL_TRANSPORT, 1 },
        { OrvEnums::ORVCHANNEL_MAINOUT, 1 },
        { OrvEnums::ORVCHANNEL_ROUTING, 1 },
        { OrvEnums::ORVCHANNEL_FX, 4 },
        { OrvEnums::ORVCHANNEL_FLEX, 8 },
        { OrvEnums::ORVCHANNEL_MUTEGROUP, 6 },
        { OrvEnums::ORVCHANNEL_VIEWGROUP, 6 },
        { OrvEnums::ORVCHANNEL_XLR, 14 },
        { OrvEnums::ORVCHANNEL_HEADPHONE, 2 },
        { OrvEnums::ORVCHANNEL_AES, 2 },
        { OrvEnums::ORVCHANNEL_IPAD_USB, 32 },
        { OrvEnums::ORVCHANNEL_DANTE, 32 },
    };
}

} // namespace

int CalderDefinition::majorXmlVersion() const { return 4; }

int CalderDefinition::minorXmlVersion() const { return 0; }

QMap<OrvEnums::OrvChannel, int> CalderDefinition::channelInstanceMap() const
{
    // The result is a QMap, which sorts by enum value, so the order of the rows in calderKinds
    // does not show here.
    return instanceMapOf(calderKinds());
}

ChannelTypeList CalderDefinition::channelTypes() const
{
    return kindsOf(calderKinds());
}

ChannelTypeList CalderDefinition::inputChannelTypes() const
{
    return { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXRETURN,
             OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_VCA };
}

ChannelTypeList CalderDefinition::masterChannelTypes() const
{
    // The master kinds of ArdwickDefinition plus the matrices; subgroups and VCAs are in the input
    // list as well.
    return { OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX, OrvEnums::ORVCHANNEL_FXSEND,
             OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_VCA, OrvEnums::ORVCHANNEL_MATRIX };
}

ChannelTypeList CalderDefinition::matrixInputChannelTypes() const
{
    // A subset of the master types: effect sends, VCAs and the matrices themselves are left out,
    // so no matrix is listed as the input of another.
    return { OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX };
}

ChannelTypeList CalderDefinition::muteGroupAssignableInputTypes() const
{
    return { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXRETURN };
}

ChannelTypeList CalderDefinition::muteGroupAssignableOutputTypes() const
{
    // Matrices can be muted by group as outputs only, and so can subgroups, even though
    // inputChannelTypes names the latter.
    return { OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX,
             OrvEnums::ORVCHANNEL_FXSEND, OrvEnums::ORVCHANNEL_MATRIX };
}

bool CalderDefinition::hasWifi() const { return false; }
