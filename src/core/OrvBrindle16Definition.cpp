/*
 * Describes a 16-input mixer as fixed tables: which channel kinds exist, how many of each, and
 * which kinds act as inputs, masters or mute group members. The kinds and their counts come from
 * one list, while the role lists are written out separately. Other definitions build on these
 * answers, so an edit here changes them as well.
 */
#include "OrvBrindle16Definition.h"

namespace {

// The single source for channelInstanceMap and channelTypes, so a kind added here appears in both.
// The role lists below do not follow it and need their own edit.
QList<OrvDeviceDefinition::KindCount> brindle16Kinds()
{
    return {
        { OrvEnums::ORVCHANNEL_INPUT, 16 },
        { OrvEnums::ORVCHANNEL_IPADIN, 2 },
        { OrvEnums::ORVCHANNEL_FXSEND, 4 },
        { OrvEnums::ORVCHANNEL_FXRETURN, 4 },
        { OrvEnums::ORVCHANNEL_SUBGROUP, 6 },
        { OrvEnums::ORVCHANNEL_AUX, 6 },
        { OrvEnums::ORVCHANNEL_VCA, 6 },
        { OrvEnums::ORVCHANNEL_SOLO, 1 },
        { OrvEnums::ORVCHANNEL_TALKBACK, 1 },
        { OrvEnums::ORVCHANNEL_MONITOR, 1 },
        { OrvEnums::ORVCHANNEL_MAINOUT, 1 },
        { OrvEnums::ORVCHANNEL_ROUTING, 1 },
        { OrvEnums::ORVCHANNEL_FX, 4 },
        { OrvEnums::ORVCHANNEL_MUTEGROUP, 6 },
        { OrvEnums::ORVCHANNEL_VIEWGROUP, 6 },
        { OrvEnums::ORVCHANNEL_XLR, 8 },
        { OrvEnums::ORVCHANNEL_HEADPHONE, 2 },
        { OrvEnums::ORVCHANNEL_IPAD_USB, 16 },
    };
}

} // namespace

int OrvBrindle16Definition::majorXmlVersion() const { return 1; }

int OrvBrindle16Definition::minorXmlVersion() const { return 0; }

QMap<OrvEnums::OrvChannel, int> OrvBrindle16Definition::channelInstanceMap() const
{
    return instanceMapOf(brindle16Kinds());
}

ChannelTypeList OrvBrindle16Definition::channelTypes() const
{
    return kindsOf(brindle16Kinds());
}

ChannelTypeList OrvBrindle16Definition::inputChannelTypes() const
{
    // Subgroups and VCAs stand here and in masterChannelTypes too, so the two lists are not
    // exclusive.
    return { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXRETURN,
             OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_VCA };
}

ChannelTypeList OrvBrindle16Definition::masterChannelTypes() const
{
    return { OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX, OrvEnums::ORVCHANNEL_FXSEND,
             OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_VCA };
}

ChannelTypeList OrvBrindle16Definition::muteGroupAssignableInputTypes() const
{
    return { OrvEnums::ORVCHANNEL_INPUT, OrvEnums::ORVCHANNEL_IPADIN, OrvEnums::ORVCHANNEL_FXRETURN };
}

ChannelTypeList OrvBrindle16Definition::muteGroupAssignableOutputTypes() const
{
    // Subgroups count as outputs for mute groups, though inputChannelTypes lists them. VCAs are in
    // neither mute group list.
    return { OrvEnums::ORVCHANNEL_SUBGROUP, OrvEnums::ORVCHANNEL_MAINOUT, OrvEnums::ORVCHANNEL_AUX,
             OrvEnums::ORVCHANNEL_FXSEND };
}

bool OrvBrindle16Definition::hasWifi() const { return true; }
