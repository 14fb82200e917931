/*
 * Reacts to changes of link, pan, mute and send source parameters and brings the affected
 * channels' values into line. Signals connected in the constructor reach four handlers, which find
 * the channel through senderChannel; linkChannel and unlinkChannel are the direct way in. Both
 * ways end in linkChannelInternal or unlinkChannelInternal, which reset pans first, then copy
 * values across the pair, then announce the change and refresh the readout. When a master leaves
 * the main mix's pan or mute, the disable methods fill its sends from the inputs' own values.
 */
#include "ChannelLinker.h"

#include "Channel.h"
#include "ChannelServices.h"
#include "ChannelViewLink.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvTypes.h"
#include "Parameter.h"

namespace {

using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

// Marks the linker's own writes. The link, pan and mute handlers do nothing for this setter, so a
// copy made here does not start another round of copying.
const Setter linker = Setter::SETTER_LINKER;

void resetToDefault(Parameter *parameter)
{
    if (parameter)
        parameter->setLocalValue(parameter->getDefaultValue(), linker);
}

// Null on either side is tolerated, so callers can pass parameters that one channel of the pair
// lacks without checking first.
void copyValue(Parameter *from, Parameter *to)
{
    if (from && to)
        to->setLocalValue(from->getValue(), linker);
}

bool changed(const Parameter *parameter)
{
    return parameter->getValue() != parameter->getPreviousValue();
}

// The whole program's current mixer reads its state from the connection.
bool currentDeviceIsSyncing()
{
    OrvDevice *current = ChannelServices::currentDevice();
    return current && current->isSyncing();
}

} // namespace

// Without a device or channel model nothing is connected, and the handlers then never run by
// signal. Link parameters are watched on inputs and masters, the other three only on masters.
ChannelLinker::ChannelLinker(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
    OrvDeviceChannelModel *channels = m_device ? m_device->channelModel() : nullptr;
    if (!channels)
        return;
    for (Channel *input : channels->inputChannels()) {
        if (Parameter *link = input->linkParameter())
            connect(link, &Parameter::valueChangedByObject, this, &ChannelLinker::linkParameterDidChange);
    }
    for (Channel *master : channels->masterChannels()) {
        if (Parameter *link = master->linkParameter())
            connect(link, &Parameter::valueChangedByObject, this, &ChannelLinker::linkParameterDidChange);
        if (Parameter *pan = master->useLrPanParameter())
            connect(pan, &Parameter::valueChangedByObject, this, &ChannelLinker::panParameterDidChange);
        if (Parameter *mute = master->useLrMuteParameter())
            connect(mute, &Parameter::valueChangedByObject, this, &ChannelLinker::muteParameterDidChange);
        if (Parameter *source = master->sendSourceParameter())
            connect(source, &Parameter::valueChangedByObject, this, &ChannelLinker::sourceParameterDidChange);
    }
}

// Works only inside a slot started by a signal: on a direct call sender() is null and the result
// is false. The outputs are to be used only after true.
bool ChannelLinker::senderChannel(Parameter *&parameter, Channel *&channel) const
{
    parameter = qobject_cast<Parameter *>(sender());
    if (!parameter || !m_device || !m_device->channelModel())
        return false;
    // Parameters count instances from 1, channels from 0: a parameter with instance 5 belongs to
    // the channel with instance 4.
    channel = m_device->channelModel()->getChannel(E::OrvChannel(parameter->getChannel()),
                                                   parameter->getChannelInstance() - 1, Channel::ALWAYS_LINKED_NO);
    return channel != nullptr;
}

// Called after the values are in place, so that listeners read the finished state. The partner is
// told too, because a link changes both channels.
void ChannelLinker::announce(Channel *channel)
{
    emit linkDidChange();
    channel->handleLinkedChanged();
    if (Channel *partner = channel->linkChannel())
        partner->handleLinkedChanged();
}

void ChannelLinker::linkParameterDidChange(ParameterEnums::SPECIAL_SETTER setter)
{
    Parameter *parameter = nullptr;
    Channel *channel = nullptr;
    if (!senderChannel(parameter, channel))
        return;
    switch (setter) {
    case Setter::SETTER_DEVICE:
        // What the mixer reports while its state is read is its state, not a
        // change to mirror.
        if (currentDeviceIsSyncing()) {
            if (changed(parameter))
                announce(channel);
        } else if (parameter->getValue().toBool()) {
            linkChannelInternal(channel);
        } else {
            unlinkChannelInternal(channel);
        }
        break;
    // A recall or a user's change of the parameter is only announced; no values are reset or
    // copied. The linker's own setter falls to the default, since linkChannel and unlinkChannel do
    // the work themselves.
    case Setter::SETTER_RECALL:
    case Setter::SETTER_USER:
        announce(channel);
        break;
    default:
        break;
    }
}

void ChannelLinker::panParameterDidChange(ParameterEnums::SPECIAL_SETTER setter)
{
    Parameter *parameter = nullptr;
    Channel *channel = nullptr;
    // Only a switch from on to off passes: a value that is now true, or one equal to its previous
    // value, ends here.
    if (!senderChannel(parameter, channel) || parameter->getValue().toBool() || !changed(parameter))
        return;
    switch (setter) {
    case Setter::SETTER_DEVICE:
        if (currentDeviceIsSyncing())
            disableUseLRPan(channel);
        break;
    case Setter::SETTER_RECALL:
    case Setter::SETTER_LINKER:
        break;
    default:
        disableUseLRPan(channel);
        break;
    }
}

void ChannelLinker::muteParameterDidChange(ParameterEnums::SPECIAL_SETTER setter)
{
    Parameter *parameter = nullptr;
    Channel *channel = nullptr;
    if (!senderChannel(parameter, channel) || parameter->getValue().toBool() || !changed(parameter))
        return;
    // Reports from the mixer count here whether or not it is syncing. A recall is left out, as are
    // the linker's own writes.
    if (setter != Setter::SETTER_RECALL && setter != Setter::SETTER_LINKER)
        disableUseLRMute(channel);
}

void ChannelLinker::sourceParameterDidChange(ParameterEnums::SPECIAL_SETTER setter)
{
    Q_UNUSED(setter)
    Parameter *parameter = nullptr;
    Channel *channel = nullptr;
    if (!senderChannel(parameter, channel) || !changed(parameter))
        return;
    // The value being left decides, not the new one: a change from 0 to 2 copies the mutes, a
    // change from 2 to 0 does not. The setter plays no part.
    if (parameter->getPreviousValue().toInt() == 0) // SENDSRC_POSTFADER
        disableUseLRMute(channel);
}

void ChannelLinker::linkChannel(Channel *channel)
{
    if (!channel || !channel->isLinkable() || channel->isLinked())
        return;
    // setValue, not setLocalValue, because this one change has to reach the mixer. The handler
    // ignores the linker's setter, so the internal step must be called here.
    channel->linkParameter()->setValue(true, linker);
    linkChannelInternal(channel);
}

void ChannelLinker::unlinkChannel(Channel *channel)
{
    if (!channel || !channel->isLinkable() || !channel->isLinked())
        return;
    // The left channel's values win on an unlink, and its link parameter is
    // the one that holds the pair: switching only the right one off would be
    // undone at once by the copy from the left.
    Channel *left = channel->leftChannel();
    if (left && left != channel && left->linkParameter())
        channel = left;
    channel->linkParameter()->setValue(false, linker);
    unlinkChannelInternal(channel);
}

void ChannelLinker::linkChannelInternal(Channel *channel)
{
    if (!channel)
        return;
    resetToDefault(channel->panOrBalParameter());
    resetAuxPans(channel);
    OrvDeviceChannelModel *channels = m_device->channelModel();
    Channel *left = channel->leftChannel();
    // Sends to a pair are addressed by its left instance: for a pair with instances 2 and 3 the
    // pans for 2 are reset, whichever of the two was linked. Without a left channel its own
    // instance is used.
    const int leftInstance = left ? left->getInstance() : channel->getInstance();
    if (channel->isAux()) {
        for (Channel *input : channels->inputChannels())
            resetToDefault(input->auxsendPanOrBalParameter(leftInstance));
    } else if (channel->isMatrix()) {
        for (Channel *source : channels->matrixInputChannels())
            resetToDefault(source->matrixPanOrBalParameter(leftInstance));
    }
    // Copies from the right channel to its partner, so a link started on the right carries its
    // values to the left. It must follow the resets, as the copy reads the values they leave
    // behind.
    if (channel->isRightChannel())
        copyToLinkChannelParametersInChannel(channel);
    announce(channel);
    updateReadoutForPanOrBalance(channel);
}

void ChannelLinker::unlinkChannelInternal(Channel *channel)
{
    if (!channel)
        return;
    Channel *left = channel->leftChannel();
    if (left)
        resetToDefault(left->panOrBalParameter());
    resetAuxPans(channel);
    // Runs after the left channel's pan reset, so the copy starts from the reset state.
    if (left)
        copyToLinkChannelParametersInChannel(left);
    announce(channel);
    updateReadoutForPanOrBalance(channel);
}

// The given channel is the source and its partner the target, so the caller picks the direction.
void ChannelLinker::copyToLinkChannelParametersInChannel(Channel *channel)
{
    OrvDeviceParameterModel *model = m_device->parameterModel();
    if (!channel || !model)
        return;
    const QList<E::OrvChannel> kind { channel->getType() };
    // Back to the parameters' count from 1, the reverse of the step in senderChannel.
    const QList<int> instance { channel->getInstance() + 1 };
    // Each parameter names its counterpart by linked pid, which must be looked up in the same
    // target, snapshot or global, that it came from.
    for (Parameter *parameter : model->parametersFrom(ORV_TARGET_SNAPSHOT, kind, instance))
        copyValue(parameter, model->snapshotParameterFromID(parameter->getLinkedPid()));
    for (Parameter *parameter : model->parametersFrom(ORV_TARGET_GLOBAL, kind, instance))
        copyValue(parameter, model->globalParameterFromID(parameter->getLinkedPid()));
    // Values that other channels hold about this one are not among its own parameters and need a
    // separate pass.
    specialCopyToLinkChannelParametersInChannel(channel);
    Channel *partner = channel->linkChannel();
    if (partner && channel->nameParameter())
        (void)partner->giveName(channel->getNameParameterValue(), Channel::NameMirrored);
}

void ChannelLinker::specialCopyToLinkChannelParametersInChannel(Channel *channel)
{
    Channel *partner = channel ? channel->linkChannel() : nullptr;
    OrvDeviceChannelModel *channels = m_device->channelModel();
    if (!partner || !channels)
        return;
    // For an aux pair with instances 2 and 3, called with the left one, each input's send level
    // and mute for 2 are written to its send for 3. Kinds other than aux, subgroup and matrix copy
    // nothing.
    const int from = channel->getInstance();
    const int to = partner->getInstance();
    if (channel->isAux()) {
        for (Channel *input : channels->inputChannels()) {
            copyValue(input->auxsendFaderParameter(from), input->auxsendFaderParameter(to));
            copyValue(input->auxsendMuteParameter(from), input->auxsendMuteParameter(to));
        }
    } else if (channel->isSubgroup()) {
        for (Channel *input : channels->inputChannels())
            copyValue(input->subGroupAssignParameter(from), input->subGroupAssignParameter(to));
    } else if (channel->isMatrix()) {
        for (Channel *source : channels->matrixInputChannels()) {
            copyValue(source->matrixFaderParameter(from), source->matrixFaderParameter(to));
            copyValue(source->matrixMuteParameter(from), source->matrixMuteParameter(to));
        }
    }
}

void ChannelLinker::unlinkChannelSpecial(Channel *channel)
{
    if (!channel || !channel->isLinkable() || !channel->isLinked())
        return;
    // The link parameter and the pair's own values stay as they are.
    specialCopyToLinkChannelParametersInChannel(channel->leftChannel());
}

void ChannelLinker::resetAuxPans(Channel *channel)
{
    if (!channel || !channel->isInputChannel())
        return;
    for (Parameter *pan : channel->auxSendPanOrBalParameters())
        resetToDefault(pan);
}

// Gives each input's send to this master the input's own pan, so the send goes on from the
// position it followed until now. Inputs lacking either parameter are skipped.
void ChannelLinker::disableUseLRPan(Channel *channel)
{
    OrvDeviceChannelModel *channels = m_device->channelModel();
    if (!channel || !channels)
        return;
    for (Channel *input : channels->inputChannels()) {
        Parameter *send = input->sendPanOrBalParameterForMasterChannel(channel);
        Parameter *pan = input->panOrBalParameter();
        if (send && pan)
            send->setLocalValue(pan->getValue(), linker);
    }
}

// The same hand-over for mutes, used both when the mute switch goes off and when the send source
// leaves 0.
void ChannelLinker::disableUseLRMute(Channel *channel)
{
    OrvDeviceChannelModel *channels = m_device->channelModel();
    if (!channel || !channels)
        return;
    for (Channel *input : channels->inputChannels()) {
        Parameter *send = input->sendMuteParameterForMasterChannel(channel);
        Parameter *mute = input->muteParameter();
        if (send && mute)
            send->setLocalValue(mute->getValue(), linker);
    }
}

void ChannelLinker::updateReadoutForPanOrBalance(Channel *channel)
{
    Channel *left = channel ? channel->leftChannel() : nullptr;
    Parameter *pan = left ? left->panOrBalParameter() : nullptr;
    if (!pan)
        return;
    Parameter *last = ChannelViewLink::lastChangedParameterOf(m_device);
    // The readout is touched only if it concerns pan or balance already; a link made after a fader
    // move leaves it alone. The left channel's parameter stands for the pair.
    if (!last || (last->getParameter() != E::ORVPARAMETER_PAN && last->getParameter() != E::ORVPARAMETER_BAL))
        return;
    ChannelViewLink::showParameterInReadout(m_device, pan, true);
}
