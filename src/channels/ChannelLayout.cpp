/*
 * Works out which channel strips are shown for the master on view. Assignments fill a member list
 * per view group, subgroup and VCA; from these and the chosen modes come the input and masters
 * lists, each also kept without the right halves of linked pairs. layoutForMasterChannel picks a
 * list and setCurrentLayout stores and announces it. Changes of assignments, links and channel
 * limits rebuild the lists, but during a hold they only set m_stale and the rebuild waits for the
 * last release.
 */
#include "ChannelLayout.h"
#include "LogCategories.h"

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "Channel.h"
#include "ChannelAccess.h"
#include "ChannelLinker.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvTypes.h"
#include "Parameter.h"

#include <QtConcurrent/QtConcurrentFilter>

#include <algorithm>

namespace {

using E = OrvEnums;

// The masters selector's order: "LR", "Aux", "FX", "Sub", "VCA", "Matrix".
const E::OrvChannel masterKindByIndex[] = { E::ORVCHANNEL_MAINOUT, E::ORVCHANNEL_AUX, E::ORVCHANNEL_FXSEND,
                                            E::ORVCHANNEL_SUBGROUP, E::ORVCHANNEL_VCA, E::ORVCHANNEL_MATRIX };
const int masterKindCount = int(sizeof(masterKindByIndex) / sizeof(masterKindByIndex[0]));

} // namespace

// The channel model is the parent, so the layout is destroyed with it. If the device or either
// model is missing, the constructor returns before any connection is made.
ChannelLayout::ChannelLayout(OrvDevice *device)
    : QObject(device ? static_cast<QObject *>(device->channelModel()) : nullptr)
    , m_device(device)
{
    if (!m_device || !m_device->channelModel() || !m_device->parameterModel())
        return;
    // The main output must be set before the caches are built, since their updates pick the
    // current layout by m_masterChannel.
    m_masterChannel = m_device->channelModel()->getChannel(E::ORVCHANNEL_MAINOUT, 0, Channel::ALWAYS_LINKED_NO);
    updateAssignmentParameters();
    buildAllChannelCaches();
    m_currentLayout = layoutForMasterChannel(m_masterChannel, true);
    listenToAccessLimitChanges();
    if (ChannelLinker *linker = m_device->channelLinker())
        connect(linker, &ChannelLinker::linkDidChange, this, &ChannelLayout::linkDidChange);
    // A snapshot load changes every assignment at once: the layout is
    // built once, at its end.
    connect(m_device, &OrvDevice::snapshotLoadDidStart, this, [this] {
        // The flag makes repeated starts count once, as an end takes back one hold: start, start,
        // end moves m_holds from 0 to 1, 1 and 0.
        if (!m_heldForLoad) {
            m_heldForLoad = true;
            ++m_holds;
        }
    });
    connect(m_device, &OrvDevice::snapshotLoadDidEnd, this, &ChannelLayout::snapshotLoadDidEnd);
    connect(m_device, &OrvDevice::bulkChangeDidStart, this, &ChannelLayout::hold);
    connect(m_device, &OrvDevice::bulkChangeDidEnd, this, &ChannelLayout::release);
    // A burst of the mixer's reports (a state dump, a recall) changes many
    // assignments and links: the layout is built once per turn of them.
    connect(m_device, &Device::applyingReports, this, [this](bool applying) { applying ? hold() : release(); });
}

void ChannelLayout::updateAssignmentParameters()
{
    // Run this once per layout: a second run would connect each assign parameter again, and every
    // change would be handled twice.
    OrvDeviceParameterModel *model = m_device->parameterModel();
    for (E::OrvEffect section : { E::ORVEFFECT_VIEWGROUP, E::ORVEFFECT_SUBGROUP, E::ORVEFFECT_VCA }) {
        const QList<Parameter *> assignments =
            model->parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, { section }, {}, {}, {}, { E::ORVPARAMETER_ASSIGN });
        for (Parameter *parameter : assignments)
            connect(parameter, &Parameter::valueChangedByObject, this, &ChannelLayout::parameterValueChangedByObject);
    }
}

void ChannelLayout::listenToAccessLimitChanges()
{
    AccessLimits *limits = AccessLimits::singleton();
    if (AccessLimit *masters = limits->mastersView())
        connect(masters, &AccessLimit::enabledChanged, this, &ChannelLayout::mastersLimitDidChange);
    connect(limits, &AccessLimits::channelLimitDidChange, this, &ChannelLayout::channelLimitDidChange);
}

// The result keeps the order of the given list, on which the layouts rely for their strip order.
QList<Channel *> ChannelLayout::accessFiltered(const QList<Channel *> &channels)
{
    // The predicate only reads limit flags and link values while the GUI
    // thread waits here.
    return QtConcurrent::blockingFiltered(channels, &ChannelAccess::isChannelNotLimited);
}

QList<Channel *> ChannelLayout::layoutWithLinksRemoved(const QList<Channel *> &channels)
{
    QList<Channel *> result;
    result.reserve(channels.size());
    for (Channel *channel : channels) {
        // A linked pair is represented by its left channel: with 1 and 2 linked, the list 1, 2, 3
        // becomes 1, 3.
        if (!channel->isLinked() || channel->isLeftChannel())
            result.append(channel);
    }
    return result;
}

void ChannelLayout::buildChannelCacheForChannels(const QList<Channel *> &masters)
{
    if (masters.isEmpty())
        return;
    // Filtered once for all given masters. Every member list therefore leaves out limited inputs
    // and follows the order of the inputs.
    const QList<Channel *> inputs = accessFiltered(m_device->channelModel()->inputChannels());
    for (Channel *master : masters) {
        QList<Channel *> members;
        for (Channel *input : inputs) {
            Parameter *assign = input->assignParameterForMasterChannel(master);
            if (assign && assign->getValue().toBool())
                members.append(input);
        }
        m_membersByMasterLinksRemoved.insert(master, layoutWithLinksRemoved(members));
        m_membersByMaster.insert(master, members);
    }
}

void ChannelLayout::buildAllChannelCaches()
{
    OrvDeviceChannelModel *channels = m_device->channelModel();
    // Member lists come first because updateViewGroupLayout reads those of the view groups. Both
    // updates also set the current layout, so listeners hear several changes per rebuild.
    for (E::OrvChannel kind : { E::ORVCHANNEL_VIEWGROUP, E::ORVCHANNEL_SUBGROUP, E::ORVCHANNEL_VCA })
        buildChannelCacheForChannels(channels->channelsFromType(kind));
    updateMastersLayout();
    updateViewGroupLayout();
    m_matrixInputLayout = channels->matrixInputChannels();
}

void ChannelLayout::updateViewGroupLayout()
{
    OrvDeviceChannelModel *channels = m_device->channelModel();
    // Members-only mode wins over all view groups; the union of the selected groups is used when
    // neither is on.
    if (m_isMembersOnlyMode) {
        QList<Channel *> members;
        for (Channel *input : accessFiltered(channels->inputChannels())) {
            if (input->isInMembersOnly())
                members.append(input);
        }
        m_inputLayout = members;
    } else if (m_isAllViewGroupsMode) {
        m_inputLayout = accessFiltered(channels->inputChannels());
    } else {
        QList<Channel *> union_;
        for (int viewGroup : qAsConst(m_selectedViewGroups)) {
            Channel *group = channels->getChannel(E::ORVCHANNEL_VIEWGROUP, viewGroup, Channel::ALWAYS_LINKED_NO);
            for (Channel *member : m_membersByMaster.value(group)) {
                if (!union_.contains(member))
                    union_.append(member);
            }
        }
        const QList<Channel *> inputs = channels->inputChannels();
        // Joining groups loses the input order: members 1, 4 and 2, 4 join as 1, 4, 2 and are
        // sorted back to 1, 2, 4.
        std::stable_sort(union_.begin(), union_.end(),
                         [&inputs](Channel *a, Channel *b) { return inputs.indexOf(a) < inputs.indexOf(b); });
        m_inputLayout = union_;
    }
    m_inputLayoutLinksRemoved = layoutWithLinksRemoved(m_inputLayout);
    setCurrentLayout(layoutForMasterChannel(m_masterChannel, true));
    emit selectedViewGroupsChanged();
}

void ChannelLayout::updateMastersLayout()
{
    OrvDeviceChannelModel *channels = m_device->channelModel();
    const QList<Channel *> candidates =
        m_isAllMasters ? channels->masterChannels() : channels->channelListForTypes(m_selectedMasters);
    m_mastersLayout = accessFiltered(candidates);
    m_mastersLayoutLinksRemoved = layoutWithLinksRemoved(m_mastersLayout);
    emit masterChannelCountChanged();
    setCurrentLayout(layoutForMasterChannel(m_masterChannel, true));
    emit selectedMastersChanged();
}

QList<Channel *> ChannelLayout::layoutForMasterChannel(Channel *masterChannel, bool removeLinks) const
{
    if (m_isMastersMode)
        return removeLinks ? m_mastersLayoutLinksRemoved : m_mastersLayout;
    if (!masterChannel)
        return QList<Channel *>();
    // Subgroups and VCAs show their own members whatever view groups are selected, while main
    // output, aux and FX masters take the default and follow the view group choice. The matrix
    // list is the same with and without removeLinks.
    switch (masterChannel->getType()) {
    case E::ORVCHANNEL_MATRIX:
        return m_matrixInputLayout;
    case E::ORVCHANNEL_SUBGROUP:
    case E::ORVCHANNEL_VCA:
        return removeLinks ? m_membersByMasterLinksRemoved.value(masterChannel) : m_membersByMaster.value(masterChannel);
    default:
        return removeLinks ? m_inputLayoutLinksRemoved : m_inputLayout;
    }
}

void ChannelLayout::setCurrentLayout(const QList<Channel *> &layout)
{
    m_currentLayout = layout;
    emit currentLayoutChanged();
    emit masterChannelCountChanged();
}

QList<QObject *> ChannelLayout::getCurrentLayoutAsObjects() const
{
    QList<QObject *> objects;
    objects.reserve(m_currentLayout.size());
    for (Channel *channel : m_currentLayout)
        objects.append(channel);
    return objects;
}

Channel *ChannelLayout::previousChannelInCurrentLayout(Channel *currentChannel) const
{
    const int index = m_currentLayout.indexOf(currentChannel);
    return index > 0 ? m_currentLayout.at(index - 1) : currentChannel;
}

Channel *ChannelLayout::nextChannelInCurrentLayout(Channel *currentChannel) const
{
    const int index = m_currentLayout.indexOf(currentChannel);
    // The test for index >= 0 matters: for a channel outside the layout, index + 1 would be 0 and
    // give the first strip instead of the channel itself.
    return index >= 0 && index + 1 < m_currentLayout.size() ? m_currentLayout.at(index + 1) : currentChannel;
}

QList<int> ChannelLayout::getSelectedMastersAsInts() const
{
    QList<int> indexes;
    // Walking the table gives selector order whatever the order of selection: FX chosen before LR
    // still yields 0, 2.
    for (int i = 0; i < masterKindCount; ++i) {
        if (m_selectedMasters.contains(masterKindByIndex[i]))
            indexes.append(i);
    }
    return indexes;
}

void ChannelLayout::setMasterChannel(Channel *masterChannel)
{
    m_masterChannel = masterChannel;
    if (m_isMembersOnlyMode)
        updateViewGroupLayout();
    setCurrentLayout(layoutForMasterChannel(masterChannel, true));
}

void ChannelLayout::setIsMastersMode(bool on)
{
    if (on == m_isMastersMode)
        return;
    m_isMastersMode = on;
    emit isMastersModeChanged();
    setCurrentLayout(layoutForMasterChannel(m_masterChannel, true));
}

void ChannelLayout::setIsMembersOnlyMode(bool on)
{
    if (on == m_isMembersOnlyMode)
        return;
    // Set before the other mode is turned off, so the rebuild inside that call already sees
    // members-only mode. Each setter calls the other only when turning on, and with false, so the
    // calls cannot go round in circles.
    m_isMembersOnlyMode = on;
    emit isMembersOnlyModeChanged();
    if (on && m_isAllViewGroupsMode)
        setIsAllViewGroupsMode(false);
    emit selectedViewGroupsChanged();
    updateViewGroupLayout();
}

void ChannelLayout::setIsAllViewGroupsMode(bool on)
{
    if (on == m_isAllViewGroupsMode)
        return;
    m_isAllViewGroupsMode = on;
    emit isAllViewGroupsModeChanged();
    if (on) {
        m_selectedViewGroups.clear();
        emit selectedViewGroupsChanged();
        setIsMembersOnlyMode(false);
    }
    updateViewGroupLayout();
}

void ChannelLayout::setIsAllMasters(bool on)
{
    m_isAllMasters = on;
    emit isAllMastersChanged();
    if (on) {
        m_selectedMasters.clear();
        emit selectedMastersChanged();
    }
    updateMastersLayout();
}

void ChannelLayout::toggleViewGroupAtIndex(int index)
{
    if (m_selectedViewGroups.contains(index)) {
        m_selectedViewGroups.removeAll(index);
    } else {
        m_selectedViewGroups.append(index);
        std::sort(m_selectedViewGroups.begin(), m_selectedViewGroups.end());
    }
    setIsMembersOnlyMode(false);
    // Removing the last group turns all view groups on. From that mode, toggling 3 selects 3
    // alone; toggling 3 again empties the selection and returns to it.
    setIsAllViewGroupsMode(m_selectedViewGroups.isEmpty());
    // Both setters return at once when their mode does not change, as when selection 1 becomes 1,
    // 3, so the rebuild has to be asked for here.
    updateViewGroupLayout();
}

void ChannelLayout::setSingleSelectedViewGroup(int index)
{
    // Stored before the modes change, because their setters may already rebuild from this
    // selection.
    m_selectedViewGroups = { index };
    setIsAllViewGroupsMode(false);
    setIsMembersOnlyMode(false);
    updateViewGroupLayout();
}

void ChannelLayout::toggleMasterAtIndex(int index)
{
    if (index < 0 || index >= masterKindCount)
        return;
    const E::OrvChannel kind = masterKindByIndex[index];
    if (m_selectedMasters.contains(kind))
        m_selectedMasters.removeAll(kind);
    else
        m_selectedMasters.append(kind);
    m_isAllMasters = m_selectedMasters.isEmpty();
    emit isAllMastersChanged();
    if (m_isAllMasters)
        emit selectedMastersChanged();
    updateMastersLayout();
}

void ChannelLayout::setSingleSelectedMaster(int index)
{
    if (index < 0 || index >= masterKindCount)
        return;
    m_selectedMasters = { masterKindByIndex[index] };
    m_isAllMasters = false;
    emit isAllMastersChanged();
    updateMastersLayout();
}

void ChannelLayout::parameterValueChangedByObject(ParameterEnums::SPECIAL_SETTER setter)
{
    Q_UNUSED(setter)
    auto *parameter = qobject_cast<Parameter *>(sender());
    // sender() gives the parameter only while a signal is being delivered; called directly, the
    // slot ends here. An unchanged value alters no membership and is dropped too.
    if (!parameter || parameter->getPreviousValue() == parameter->getValue())
        return;
    E::OrvChannel kind;
    switch (parameter->getEffect()) {
    case E::ORVEFFECT_VIEWGROUP:
        kind = E::ORVCHANNEL_VIEWGROUP;
        break;
    case E::ORVEFFECT_SUBGROUP:
        kind = E::ORVCHANNEL_SUBGROUP;
        break;
    case E::ORVEFFECT_VCA:
        kind = E::ORVCHANNEL_VCA;
        break;
    default:
        return;
    }
    // Effect instances count from 1 and channel indexes from 0: instance 3 of the VCA section is
    // the VCA at index 2.
    Channel *master = m_device->channelModel()->getChannel(kind, parameter->getEffectInstance() - 1,
                                                           Channel::ALWAYS_LINKED_NO);
    if (!master)
        return;
    // The rebuild in release() covers every list, so a mark is enough and the changed master need
    // not be remembered.
    if (m_holds > 0) {
        m_stale = true;
        return;
    }
    buildChannelCacheForChannels({ master });
    updateMastersLayout();
    updateViewGroupLayout();
}

void ChannelLayout::hold()
{
    // Holds nest and each needs its own release: after two holds, the first release only counts
    // down from 2 to 1.
    ++m_holds;
}

void ChannelLayout::release()
{
    // The test for 0 comes first so that a release without a hold cannot take the count below
    // zero. If nothing was marked stale, the last release rebuilds nothing.
    if (m_holds == 0 || --m_holds > 0 || !m_stale)
        return;
    m_stale = false;
    // Every list, as each held reaction would have rebuilt its part; the
    // current layout is set (and announced) on the way.
    buildAllChannelCaches();
}

void ChannelLayout::snapshotLoadDidEnd()
{
    qCDebug(lcChannels, "ChannelLayout::snapshotLoadDidEnd()");
    if (m_heldForLoad) {
        m_heldForLoad = false;
        --m_holds;
    }
    // A load ending within a burst of reports leaves m_holds at 1, and the mark makes the burst's
    // release rebuild. With no hold left the rebuild runs here, marked or not.
    if (m_holds > 0) {
        m_stale = true;
        return;
    }
    m_stale = false;
    buildAllChannelCaches();
    emit currentLayoutChanged();
}

void ChannelLayout::linkDidChange()
{
    if (!m_masterChannel)
        return;
    if (m_holds > 0) {
        m_stale = true;
        return;
    }
    buildAllChannelCaches();
    // Set again because buildAllChannelCaches renews the matrix list last, after its updates have
    // already chosen the current layout.
    setCurrentLayout(layoutForMasterChannel(m_masterChannel, true));
}

void ChannelLayout::channelLimitDidChange()
{
    if (m_holds > 0) {
        m_stale = true;
        return;
    }
    // A limit can add or drop channels in every filtered list, so all of them are rebuilt.
    buildAllChannelCaches();
    setCurrentLayout(layoutForMasterChannel(m_masterChannel, true));
}

void ChannelLayout::mastersLimitDidChange()
{
    AccessLimit *masters = AccessLimits::singleton()->mastersView();
    // Only switching the limit on has an effect; lifting it does not bring masters mode back.
    if (masters && masters->enabled())
        setIsMastersMode(false);
}
