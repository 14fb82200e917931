#pragma once

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvTypes.h"
#include "Parameter.h"

// A channel hands out its name to read only: the user names it through
// Channel::giveName. A test that stands in for the mixer (its report of
// another controller's rename, a state read from it) reports the name as
// the mixer's reports do, through the mixer object.
inline const Parameter* mixerNameParameter(const Channel* channel)
{
    return channel ? channel->nameParameter() : nullptr;
}

// The mixer reports text as the label's (a channel's name or another
// label), as its reports reach the mixer object.
inline void reportLabel(OrvDevice* mixer, const Parameter* label, const QString& text)
{
    if (mixer && label)
        mixer->update_string_parameter(false, label->getTarget(), label->getPid(), text);
}

// The mixer reports the channel's name as name.
inline void reportName(const Channel* channel, const QString& name)
{
    reportLabel(channel ? channel->getDevice() : nullptr, mixerNameParameter(channel), name);
}
