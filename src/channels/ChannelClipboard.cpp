/*
 * Copies one channel strip into a key-value map and writes that map to another strip. A copy first
 * lets the processing transfer fill the map, then adds fader, mute, pan, assignments and sends
 * under keys of its own. The full paste reads those keys back in the same order, while the
 * processing paste runs the transfer alone. The keys are built separately on both sides, so a
 * change to the copy loops needs the same change in the paste loops.
 */
#include "ChannelClipboard.h"
#include "LogCategories.h"

#include "Channel.h"
#include "ChannelServices.h"
#include "ChannelViewLink.h"
#include "InputChannelPresetData.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OutputChannelPresetData.h"
#include "Parameter.h"

#include <QDebug>

namespace {

using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

// The channel presets' value maps carry a channel's processing.
ChannelClipboard::ProcessingTransfer presetTransfer()
{
    ChannelClipboard::ProcessingTransfer t;
    t.copyInput = [](Channel *channel, ChannelClipboard::Data &data) {
        InputChannelPresetData::copyFromChannel(channel, data);
    };
    t.copyOutput = [](Channel *channel, ChannelClipboard::Data &data) {
        OutputChannelPresetData::copyFromChannel(channel, data);
    };
    t.pasteInput = [](Channel *channel, ChannelClipboard::Data &data, const QString &imageFolder) {
        InputChannelPresetData::pasteToChannel(channel, data, imageFolder);
    };
    t.pasteOutput = [](Channel *channel, ChannelClipboard::Data &data, const QString &imageFolder) {
        OutputChannelPresetData::pasteToChannel(channel, data, imageFolder);
    };
    return t;
}

ChannelClipboard::ProcessingTransfer &processingTransfer()
{
    // Built on first use and kept for the program's life. setProcessingTransfer replaces the whole
    // set, so a function left empty in the new set is skipped by the copy and paste code.
    static ChannelClipboard::ProcessingTransfer transfer = presetTransfer();
    return transfer;
}

OrvDevice *deviceFor(Channel *channel)
{
    // The current mixer comes first; the channel's own device stands in only when none is current.
    // The caller must have checked the channel for null.
    OrvDevice *current = ChannelServices::currentDevice();
    return current ? current : channel->getDevice();
}

// The mix on view of the current mixer.
Channel *masterOnView(OrvDevice *device)
{
    return ChannelViewLink::masterChannelOf(device);
}

// One row per kind of assignment group. The key is a prefix to which the group's number is added;
// the warning is a printf format that must take exactly one int, as it is passed with n alone.
struct Group {
    E::OrvChannel kind;
    const char *key;
    const char *warning;
};

// Assignment groups after the main output, in the clipboard's key order.
const Group groups[] = {
    { E::ORVCHANNEL_SUBGROUP, "ica_subgroup_", "** warning: subgroup #%d: assignParam is null!" },
    { E::ORVCHANNEL_VCA, "ica_vca_", "** warning: vca #%d: assignParam is null!" },
    { E::ORVCHANNEL_MUTEGROUP, "ica_mutegroup_", "** warning: muteGroup #%d: assignParam is null!" },
    { E::ORVCHANNEL_VIEWGROUP, "ica_viewgroup_", "** warning: viewGroup #%d: assignParam is null!" },
};

// Whether a missing assignment of that kind is worth a debug line for
// the channel.
bool warnsAssign(E::OrvChannel kind, Channel *channel, bool sourceIsMaster)
{
    // Governs the debug lines of the copy only; a missing assignment stays out of the map
    // whichever answer comes back.
    switch (kind) {
    case E::ORVCHANNEL_SUBGROUP:
        return !sourceIsMaster && !channel->isSubgroup();
    case E::ORVCHANNEL_VIEWGROUP:
        return !sourceIsMaster;
    default:
        return true;
    }
}

bool warnsSend(Channel *channel)
{
    return !channel->isMasterChannel() && !channel->isSubgroup() && !channel->isMatrix();
}

void write(ChannelClipboard::Data &data, const QString &key, Parameter *parameter)
{
    // A channel without this parameter leaves no key, and paste() later skips absent keys instead
    // of writing a default.
    if (parameter)
        data.insert(key, parameter->getValue());
}

void paste(const ChannelClipboard::Data &data, const QString &key, Parameter *parameter)
{
    // Both sides must have the value: a target without the parameter, or a map without the key,
    // leaves the target as it is.
    if (parameter && data.contains(key))
        parameter->setValue(data.value(key), Setter::SETTER_USER);
}

} // namespace

void ChannelClipboard::setProcessingTransfer(ProcessingTransfer transfer)
{
    processingTransfer() = std::move(transfer);
}

ChannelClipboard::ChannelClipboard(QObject *parent)
    : QObject(parent)
{
    connect(ChannelServices::notifier(), &CurrentDeviceNotifier::currentDeviceChanged, this,
            &ChannelClipboard::clearClipboard);
}

bool ChannelClipboard::copyFromChannel(Channel *channel)
{
    if (!channel)
        return false;
    // Only inputs and masters have preset data; anything else would leave
    // the data of one kind under the other kind's flag.
    if (channel->isInputChannel()) {
        // The flag changes only in the two accepted branches, so after a refused channel it still
        // matches the data held.
        m_sourceWasMaster = false;
    } else if (channel->isMasterChannel()) {
        m_sourceWasMaster = true;
    } else {
        qCDebug(lcChannels, "** warning: unexpected channel type: %d", int(channel->getType()));
        return false;
    }

    // Clearing first keeps values of an earlier source from surviving where the new source has no
    // such parameter.
    m_data.clear();
    const ProcessingTransfer &transfer = processingTransfer();
    if (m_sourceWasMaster && transfer.copyOutput)
        transfer.copyOutput(channel, m_data);
    else if (!m_sourceWasMaster && transfer.copyInput)
        transfer.copyInput(channel, m_data);
    emit isEmptyChanged();

    OrvDevice *device = deviceFor(channel);
    OrvDeviceChannelModel *channels = device ? device->channelModel() : nullptr;
    write(m_data, QStringLiteral("cs_faderLevel"), channel->faderParameterForMasterChannel(masterOnView(device)));
    write(m_data, QStringLiteral("cs_isHardMuted"), channel->muteParameter());
    write(m_data, QStringLiteral("cs_panOrBalValue"), channel->panOrBalParameter());
    // Without a channel model the copy still counts as done, with the processing and the three
    // strip values only.
    if (!channels)
        return true;

    Parameter *mainAssign = channel->assignParameterForMasterChannel(channels->mainout());
    write(m_data, QStringLiteral("ica_mainout"), mainAssign);
    if (!mainAssign && !m_sourceWasMaster)
        qCDebug(lcChannels, "** warning: mainout assignParam is null!");
    for (const Group &group : groups) {
        const int count = channels->numberOfChannelsForType(group.kind);
        for (int n = 1; n <= count; ++n) {
            // Key numbers start at 1 and channel indexes at 0: for subgroups, n = 3 reads index 2
            // and writes ica_subgroup_3.
            Channel *master = channels->getChannel(group.kind, n - 1, Channel::ALWAYS_LINKED_NO);
            Parameter *assign = channel->assignParameterForMasterChannel(master);
            write(m_data, QLatin1String(group.key) + QString::number(n), assign);
            if (!assign && warnsAssign(group.kind, channel, m_sourceWasMaster))
                qCDebug(lcChannels, group.warning, n);
        }
    }
    const int sends = channels->numberOfInputRoutingSends();
    for (int n = 1; n <= sends; ++n) {
        // Sends are numbered alike: n = 1 asks for send master 0 and writes aux_1_send.
        Parameter *send = channel->sendFaderParameterForMasterChannel(channels->inputRoutingSendMaster(n - 1));
        write(m_data, QStringLiteral("aux_%1_send").arg(n), send);
        if (!send && warnsSend(channel))
            qCDebug(lcChannels, "** warning: auxSend #%d: auxSendParam is null!", n);
    }
    return true;
}

bool ChannelClipboard::pasteProcessingIntoChannel(Channel *channel)
{
    // False means nothing was written. With data present the result is true even if the matching
    // transfer function is empty.
    if (!channel || m_data.isEmpty())
        return false;
    const ProcessingTransfer &transfer = processingTransfer();
    // The source's kind decides the preset data; the views offer the paste
    // only where the kinds match.
    if (m_sourceWasMaster && transfer.pasteOutput)
        transfer.pasteOutput(channel, m_data, QString());
    else if (!m_sourceWasMaster && transfer.pasteInput)
        transfer.pasteInput(channel, m_data, QString());
    return true;
}

bool ChannelClipboard::pasteAllIntoChannel(Channel *channel)
{
    if (!channel || m_data.isEmpty())
        return false;
    const ProcessingTransfer &transfer = processingTransfer();
    if (transfer.pasteInput)
        transfer.pasteInput(channel, m_data, QString());

    OrvDevice *device = deviceFor(channel);
    OrvDeviceChannelModel *channels = device ? device->channelModel() : nullptr;
    // The fader value goes into the mix on view now, which need not be the one that was on view at
    // the copy.
    paste(m_data, QStringLiteral("cs_faderLevel"), channel->faderParameterForMasterChannel(masterOnView(device)));
    paste(m_data, QStringLiteral("cs_isHardMuted"), channel->muteParameter());
    paste(m_data, QStringLiteral("cs_panOrBalValue"), channel->panOrBalParameter());
    if (!channels)
        return true;

    Parameter *mainAssign = channel->assignParameterForMasterChannel(channels->mainout());
    paste(m_data, QStringLiteral("ica_mainout"), mainAssign);
    if (!mainAssign)
        qCDebug(lcChannels, "** warning: mainout assignParam is null!");
    for (const Group &group : groups) {
        const int count = channels->numberOfChannelsForType(group.kind);
        for (int n = 1; n <= count; ++n) {
            // The same table and numbering as in the copy: ica_vca_2 sets this channel's
            // assignment to the VCA at index 1, so the target joins or leaves each group as the
            // source did.
            Channel *master = channels->getChannel(group.kind, n - 1, Channel::ALWAYS_LINKED_NO);
            Parameter *assign = channel->assignParameterForMasterChannel(master);
            paste(m_data, QLatin1String(group.key) + QString::number(n), assign);
            if (!assign && (group.kind != E::ORVCHANNEL_SUBGROUP || !channel->isSubgroup()))
                qCDebug(lcChannels, group.warning, n);
        }
    }
    const int sends = channels->numberOfInputRoutingSends();
    for (int n = 1; n <= sends; ++n) {
        Parameter *send = channel->sendFaderParameterForMasterChannel(channels->inputRoutingSendMaster(n - 1));
        paste(m_data, QStringLiteral("aux_%1_send").arg(n), send);
        if (!send && warnsSend(channel))
            qCDebug(lcChannels, "** warning: auxSend #%d: auxSendParam is null!", n);
    }
    return true;
}

void ChannelClipboard::clearClipboard()
{
    // The source flag returns to its initial value with the data. The signal goes out even if the
    // clipboard was already empty.
    m_data.clear();
    m_sourceWasMaster = false;
    emit isEmptyChanged();
}
