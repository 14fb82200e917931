#pragma once

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvTypes.h"
#include "Parameter.h"

// A channel hands out its name to read only: the user names it through
// Channel::giveName. A test that stands in for the mixer (its report of
// another controller's rename, a state read from it) writes the mixer's own
// parameter at the name's address, as the mixer's reports do.
inline Parameter* mixerNameParameter(const Channel* channel)
{
    const Parameter* name = channel ? channel->nameParameter() : nullptr;
    OrvDeviceParameterModel* model = name && channel->getDevice() ? channel->getDevice()->parameterModel() : nullptr;
    if (!model)
        return nullptr;
    return name->getTarget() == ORV_TARGET_GLOBAL ? model->globalStringParameterFromID(name->getPid())
                                                  : model->snapshotStringParameterFromID(name->getPid());
}

// The mixer reports the channel's name as name.
inline void reportName(const Channel* channel, const QString& name)
{
    if (Parameter* parameter = mixerNameParameter(channel))
        parameter->externalValueReceived(false, name, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
}
