/*
 * Describes one mixer's channel layout as fixed tables. A single list of kinds and counts feeds
 * both the instance map and the type list through helpers of the base class, so the two stay in
 * step. The input, master and mute group lists are written out by hand, so a new kind has to be
 * added to them separately.
 */
#include "ArdwickDefinition.h"

namespace {

QList<OrvDeviceDefinition::KindCount> ardwickKinds()
{
    return {
        { OrvEnums::ORVCHANNEL_INPUT, 16 },
        { OrvEnums::ORVCHANNEL_IPADIN, 2 },
        { OrvEnums::ORVCHANNEL_FXSEND, 2 },
        { OrvEnums::ORVCHANNEL_FXRETURN, 2 },
        { OrvEnums::ORVCHANNEL_SUBGROUP, 4 },
        { OrvEnums::ORVCHANNEL_MAINOUT, 1 },
        { OrvEnums::ORVCHANNEL_AUX, 6 },
        { OrvEnums::ORVCHANNEL_VCA, 4 },
        { OrvEnums::ORVCHANNEL_SOLO, 1 },
        { OrvEnums::ORVCHANNEL_TALKBACK, 1 },
        { OrvEnums::ORVCHANNEL_MONITOR, 1 },
        { OrvEnums::ORVCHANNEL_ROUTING, 1 },
        { OrvEnums::ORVCHANNEL_FX, 2 },
        { OrvEnums::ORVCHANNEL_MUTEGROUP, 4 },
        { OrvEnums::ORVCHANNEL_VIEWGROUP, 4 },
        { OrvEnums::ORVCHANNEL_RECORDBUS, 2 },
    };
}

} // namespace

int ArdwickDefinition::majorXmlVersion() const { return 10; }

int ArdwickDefinition::minorXmlVersion() const { return 0; }

QMap<OrvEnums::OrvChannel, int> ArdwickDefinition::channelInstanceMap() const
{
    return instanceMapOf(ardwickKinds());
}

ChannelTypeList ArdwickDefinition::channelTypes() const
{
    return kindsOf(ardwickKinds());
}

ChannelTypeList ArdwickDefinition::inputChannelTypes() const
{
    // Subgroups and VCAs stand both here and in masterChannelTypes, so code that walks the two
    // lists one after the other meets them twice.
    return { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXRETURN,
             OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_VCA };
}

ChannelTypeList ArdwickDefinition::masterChannelTypes() const
{
    return { OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX, OrvEnums::ORVCHANNEL_FXSEND,
             OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_VCA };
}

ChannelTypeList ArdwickDefinition::muteGroupAssignableInputTypes() const
{
    return { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXRETURN };
}

ChannelTypeList ArdwickDefinition::muteGroupAssignableOutputTypes() const
{
    // Subgroups count only as outputs for mute groups, although inputChannelTypes lists them too;
    // VCAs are in neither mute group list.
    return { OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX,
             OrvEnums::ORVCHANNEL_FXSEND };
}

bool ArdwickDefinition::hasWifi() const { return false; }
