#pragma once

#include <QList>
#include <QMap>

#include "OrvEnums.h"

// An ordered list of channel kinds, as the channel model takes it.
typedef QList<OrvEnums::OrvChannel> ChannelTypeList;

// The channel structure of one mixer family: which channel kinds it has and
// how many of each, which kinds make up input strips, masters, matrix inputs
// and mute-group members, its data-format version and whether it has Wi-Fi.
// Definitions hold no state; every call builds its answer anew, so callers
// use a temporary and copy what they keep.
class OrvDeviceDefinition
{
public:
    // One channel kind of a family with its number of instances.
    struct KindCount {
        OrvEnums::OrvChannel kind;
        int count;
    };

    // Stateless, but deleting a family through this base must stay defined.
    virtual ~OrvDeviceDefinition() = default;

    virtual int majorXmlVersion() const = 0;
    virtual int minorXmlVersion() const = 0;
    virtual QMap<OrvEnums::OrvChannel, int> channelInstanceMap() const = 0;
    virtual ChannelTypeList channelTypes() const = 0;
    virtual ChannelTypeList inputChannelTypes() const = 0;
    virtual ChannelTypeList masterChannelTypes() const = 0;
    // Only mixers with matrix mixes have matrix inputs.
    virtual ChannelTypeList matrixInputChannelTypes() const;
    virtual ChannelTypeList muteGroupAssignableInputTypes() const = 0;
    virtual ChannelTypeList muteGroupAssignableOutputTypes() const = 0;
    virtual bool hasWifi() const = 0;

protected:
    // A family lists its kinds once, in channel-model order with their counts;
    // the map and the kind list are both read from it so they cannot disagree.
    static QMap<OrvEnums::OrvChannel, int> instanceMapOf(const QList<KindCount>& kinds);
    static ChannelTypeList kindsOf(const QList<KindCount>& kinds);
};
