/*
 * Keeps the chosen master, selected and input channels consistent with stereo linking and access
 * limits. Requests come from QML, from link changes on the three followed channels, from access
 * limit changes and from parameters edited in QML, and all of them end in the same setters. A
 * setter stores the new channel and moves its link connection before it signals, so listeners
 * already read the new state. The master and selection setters can call each other; their
 * comparison with the stored channel is what ends that recursion.
 */
#include "OrvDevicePresenter.h"

#include "AccessLimits.h"
#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDeviceReadoutViewModel.h"
#include "Parameter.h"
#include "RtaManager.h"

namespace {

using E = OrvEnums;

// Controls that never move the selection: routing, assignments and
// whole-mixer values, and the gain of preamps and EQ bands (dragged from the
// channel view while another strip is in focus).
bool keepsSelection(const Parameter *parameter)
{
    // The parameter kind is tested before the effect, so a gain keeps the selection whatever
    // effect it belongs to, while another EQ parameter passes both switches and moves it.
    switch (parameter->getParameter()) {
    case E::ORVPARAMETER_ROUTING:
    case E::ORVPARAMETER_ASSIGN:
    case E::ORVPARAMETER_TEMPERATURE:
    case E::ORVPARAMETER_LAST_SNAPSHOT:
    case E::ORVPARAMETER_SNAPSHOT_DIRTY:
    case E::ORVPARAMETER_ROUTINGA:
    case E::ORVPARAMETER_ROUTINGB:
    case E::ORVPARAMETER_GAIN:
    case E::ORVPARAMETER_THUMB:
    case E::ORVPARAMETER_LRASSIGN:
        return true;
    default:
        break;
    }
    switch (parameter->getEffect()) {
    case E::ORVEFFECT_MATRIX:
    case E::ORVEFFECT_RTA:
    case E::ORVEFFECT_FX:
    case E::ORVEFFECT_PREAMP:
    case E::ORVEFFECT_MATRIX_L:
    case E::ORVEFFECT_MATRIX_R:
        return true;
    default:
        return false;
    }
}

} // namespace

OrvDevicePresenter::OrvDevicePresenter(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
    // Returning here leaves the channels and the layout null and connects nothing, which is why
    // later code tests these members before using them.
    if (!m_device || !m_device->channelModel() || !m_device->parameterModel())
        return;

    OrvDeviceChannelModel *channels = m_device->channelModel();
    m_channelLayout = new ChannelLayout(m_device);
    // The starting channels are assigned directly, not through the setters, so no change signals
    // are emitted during construction.
    m_inputChannel = channels->getChannel(E::ORVCHANNEL_INPUT, 0, Channel::ALWAYS_LINKED_NO);
    m_masterChannel = channels->firstUnlimitedMasterChannel();
    m_previousMasterChannel = m_masterChannel;
    m_selectedChannel = m_masterChannel;
    follow(m_masterLink, m_masterChannel, &OrvDevicePresenter::masterChannelLinkedChanged);
    follow(m_inputLink, m_inputChannel, &OrvDevicePresenter::inputChannelLinkedChanged);
    follow(m_selectedLink, m_selectedChannel, &OrvDevicePresenter::selectedChannelLinkedChanged);
    connect(AccessLimits::singleton(), &AccessLimits::channelLimitDidChange, this,
            &OrvDevicePresenter::channelLimitDidChange);

    OrvDeviceParameterModel *model = m_device->parameterModel();
    for (Parameter *parameter : model->snapshotParameterList())
        connect(parameter, &Parameter::valueChangedFromQml, this, &OrvDevicePresenter::snapshotParameterValueDidChange);
    for (const Parameter *label : model->snapshotStringParameterList())
        connect(label, &Parameter::valueChangedFromQml, this, &OrvDevicePresenter::snapshotParameterValueDidChange);
    for (Parameter *parameter : model->globalParameterList())
        connect(parameter, &Parameter::valueChangedFromQml, this, &OrvDevicePresenter::parameterValueDidChange);
}

bool OrvDevicePresenter::isSelectable(Channel *channel)
{
    return channel && channel->isValid() && !channel->isNonChannel() && !channel->isNullChannel();
}

Channel *OrvDevicePresenter::leftIfLinkedRight(Channel *channel)
{
    // A right channel whose partner cannot be found is returned unchanged, so the result is never
    // null for a valid argument.
    if (channel->isLinked() && channel->isRightChannel()) {
        if (Channel *left = channel->leftChannel())
            return left;
    }
    return channel;
}

void OrvDevicePresenter::follow(QMetaObject::Connection &connection, Channel *channel,
                                void (OrvDevicePresenter::*slot)())
{
    // Without this the channel left behind would keep calling the slot. On first use the
    // connection is still default-constructed, and disconnecting it does nothing.
    disconnect(connection);
    connection = channel ? connect(channel, &Channel::isLinkedChanged, this, slot) : QMetaObject::Connection();
}

void OrvDevicePresenter::setMasterChannel(Channel *channel)
{
    if (!isSelectable(channel) || channel == m_masterChannel)
        return;
    // The main output passes despite its limit only when the model itself names it as the first
    // master to use, so there is still a mix to show.
    if (channel->isAccessLimited()
        && !(channel->isMainout() && channel == m_device->channelModel()->firstUnlimitedMasterChannel()))
        return;
    // Taken before the layout and the signal handlers run, since they may move the selection. The
    // selection follows the master only if both were the same channel on entry.
    Channel *const selectedOnEntry = m_selectedChannel;
    Channel *const old = m_masterChannel;
    channel = leftIfLinkedRight(channel);
    m_previousMasterChannel = old;
    m_masterChannel = channel;
    follow(m_masterLink, m_masterChannel, &OrvDevicePresenter::masterChannelLinkedChanged);
    if (m_channelLayout)
        m_channelLayout->setMasterChannel(m_masterChannel);
    emit masterChannelChanged();
    if (old == selectedOnEntry)
        setSelectedChannel(m_masterChannel);
}

void OrvDevicePresenter::setSelectedChannel(Channel *channel)
{
    if (!isSelectable(channel) || channel->isAccessLimited())
        return;
    // In masters mode choosing a master strip also changes the mix shown. If the old master was
    // selected, that call has already selected the new one, and the comparison below then returns
    // without signalling twice.
    if (channel->isMasterChannel() && m_channelLayout && m_channelLayout->getIsMastersMode())
        setMasterChannel(channel);
    if (channel == m_selectedChannel)
        return;
    m_selectedChannel = leftIfLinkedRight(channel);
    follow(m_selectedLink, m_selectedChannel, &OrvDevicePresenter::selectedChannelLinkedChanged);
    if (OrvDeviceReadoutViewModel *readout = m_device->readoutViewModel())
        readout->setCurrentChannel(m_selectedChannel);
    emit selectedChannelChanged();
    setRoutingSource();
    emit channelViewChannelChanged(false);
}

void OrvDevicePresenter::setInputChannel(Channel *channel)
{
    if (!isSelectable(channel) || channel == m_inputChannel)
        return;
    m_inputChannel = leftIfLinkedRight(channel);
    follow(m_inputLink, m_inputChannel, &OrvDevicePresenter::inputChannelLinkedChanged);
    emit inputChannelChanged();
    setRoutingSource();
    emit channelViewChannelChanged(false);
}

void OrvDevicePresenter::setRoutingSource()
{
    if (RtaManager *rta = m_device->rtaManager())
        rta->setCurrentChannelRoutingSource(m_selectedChannel);
}

void OrvDevicePresenter::setViewIsMixerView(bool isMixerView)
{
    m_viewIsMixerView = isMixerView;
}

// Linking can turn the current master into the right half of a pair; the setter then moves to the
// left one. Unlinking moves nothing, so the left channel stays. The input and selection slots work
// the same way.
void OrvDevicePresenter::masterChannelLinkedChanged()
{
    if (m_masterChannel && m_masterChannel->isLinked() && m_masterChannel->isRightChannel())
        setMasterChannel(m_masterChannel->leftChannel());
}

void OrvDevicePresenter::inputChannelLinkedChanged()
{
    if (m_inputChannel && m_inputChannel->isLinked() && m_inputChannel->isRightChannel())
        setInputChannel(m_inputChannel->leftChannel());
}

void OrvDevicePresenter::selectedChannelLinkedChanged()
{
    if (m_selectedChannel && m_selectedChannel->isLinked() && m_selectedChannel->isRightChannel())
        setSelectedChannel(m_selectedChannel->leftChannel());
}

void OrvDevicePresenter::channelLimitDidChange()
{
    if (m_masterChannel && m_masterChannel->isAccessLimited())
        setMasterChannel(m_device->channelModel()->firstUnlimitedMasterChannel());
}

void OrvDevicePresenter::snapshotParameterValueDidChange()
{
    // sender() is only set while a signal is being delivered. In a direct call it is null, and
    // setSelectedChannelFromParameter() returns early on that.
    auto *parameter = qobject_cast<Parameter *>(sender());
    OrvDevice *current = ChannelServices::currentDevice();
    OrvDeviceParameterModel *model = current ? current->parameterModel() : nullptr;
    if (Parameter *dirty = model ? model->snapshotDirty() : nullptr)
        dirty->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    setSelectedChannelFromParameter(parameter);
}

void OrvDevicePresenter::parameterValueDidChange()
{
    setSelectedChannelFromParameter(qobject_cast<Parameter *>(sender()));
}

void OrvDevicePresenter::setSelectedChannelFromParameter(Parameter *parameter)
{
    if (!parameter || !m_device)
        return;
    // The readout follows the touched parameter in every view, so this comes before the tests that
    // can leave the selection alone.
    if (OrvDeviceReadoutViewModel *readout = m_device->readoutViewModel())
        readout->setCurrentParameter(parameter, false);
    if (!m_viewIsMixerView || keepsSelection(parameter) || !m_device->channelModel())
        return;
    // Parameters count channel instances from 1 and the channel model from 0: instance 1 asks for
    // index 0. The setter rejects a null or limited result and replaces a linked right channel by
    // its left.
    setSelectedChannel(m_device->channelModel()->getChannel(E::OrvChannel(parameter->getChannel()),
                                                            parameter->getChannelInstance() - 1,
                                                            Channel::ALWAYS_LINKED_NO));
}
