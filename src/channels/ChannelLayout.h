#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include "OrvEnums.h"
#include "ParameterEnums.h"

class Channel;
class OrvDevice;

// Which channel strips one mixer's mixer view shows, in which order. In the
// mix form the strips are the channels that feed the current master (view
// groups or members-only narrow the inputs of an ordinary master; subgroups
// and VCAs show their members; a matrix its sources); in masters mode they
// are master channels, narrowed by the selected master kinds. Channels the
// access limits hide never appear and a linked pair appears as its left
// channel.
//
// Every candidate list stays precomputed: a change of master, mode or
// selection swaps lists; assignment, link, limit and snapshot changes
// rebuild them.
class ChannelLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> currentLayout READ getCurrentLayoutAsObjects NOTIFY currentLayoutChanged)
    Q_PROPERTY(int channelCount READ getChannelCount NOTIFY currentLayoutChanged)
    Q_PROPERTY(int masterChannelCount READ getMasterChannelCount NOTIFY masterChannelCountChanged)
    Q_PROPERTY(bool isMastersMode READ getIsMastersMode WRITE setIsMastersMode NOTIFY isMastersModeChanged)
    Q_PROPERTY(bool isAllViewGroupsMode READ getIsAllViewGroupsMode WRITE setIsAllViewGroupsMode
                   NOTIFY isAllViewGroupsModeChanged)
    Q_PROPERTY(bool isAllMasters READ getIsAllMasters WRITE setIsAllMasters NOTIFY isAllMastersChanged)
    Q_PROPERTY(bool isMembersOnlyMode READ getIsMembersOnlyMode WRITE setIsMembersOnlyMode
                   NOTIFY isMembersOnlyModeChanged)
    Q_PROPERTY(QList<int> selectedViewGroups READ getSelectedViewGroups NOTIFY selectedViewGroupsChanged)
    Q_PROPERTY(QList<int> selectedMasters READ getSelectedMastersAsInts NOTIFY selectedMastersChanged)

public:
    // The parent is the mixer's channel model, which outlives the layout's users.
    explicit ChannelLayout(OrvDevice *device);

signals:
    void currentLayoutChanged();
    void isMastersModeChanged();
    void isAllViewGroupsModeChanged();
    void isAllMastersChanged();
    void isMembersOnlyModeChanged();
    void masterChannelCountChanged();
    void selectedViewGroupsChanged();
    void selectedMastersChanged();

public slots:
    OrvDevice *getDevice() const { return m_device; }
    QList<Channel *> getCurrentLayout() const { return m_currentLayout; }
    QList<QObject *> getCurrentLayoutAsObjects() const;
    bool getIsMastersMode() const { return m_isMastersMode; }
    void setIsMastersMode(bool on);
    int getChannelCount() const { return m_currentLayout.size(); }
    int getMasterChannelCount() const { return m_mastersLayout.size(); }
    // Null for an index outside the list.
    Channel *channelAtIndex(int index) const { return m_currentLayout.value(index); }
    Channel *masterChannelAtIndex(int index) const { return m_mastersLayout.value(index); }
    // The neighbour in the current layout; the channel itself at either end
    // and when it is absent.
    Channel *previousChannelInCurrentLayout(Channel *currentChannel) const;
    Channel *nextChannelInCurrentLayout(Channel *currentChannel) const;
    bool getIsAllViewGroupsMode() const { return m_isAllViewGroupsMode; }
    void setIsAllViewGroupsMode(bool on);
    bool getIsAllMasters() const { return m_isAllMasters; }
    void setIsAllMasters(bool on);
    bool getIsMembersOnlyMode() const { return m_isMembersOnlyMode; }
    void setIsMembersOnlyMode(bool on);
    QList<int> getSelectedViewGroups() const { return m_selectedViewGroups; }
    QList<OrvEnums::OrvChannel> getSelectedMasters() const { return m_selectedMasters; }
    // The selected kinds as selector indexes (0 "LR" to 5 "Matrix"), ascending.
    QList<int> getSelectedMastersAsInts() const;
    void setMasterChannel(Channel *masterChannel);
    QList<Channel *> layoutForMasterChannel(Channel *masterChannel, bool removeLinks) const;
    void toggleViewGroupAtIndex(int index);
    void setSingleSelectedViewGroup(int index);
    int selectedViewGroupCount() const { return m_selectedViewGroups.size(); }
    // Indexes outside 0 to 5 are ignored.
    void toggleMasterAtIndex(int index);
    void setSingleSelectedMaster(int index);
    int selectedMastersCount() const { return m_selectedMasters.size(); }

    // Values copied onto the mixer in bulk (another mixer's state taken
    // over): while held, assignment, link, limit and snapshot changes only
    // mark the lists stale, and the last release rebuilds them once, where
    // each change would rebuild them on its own. Holds nest.
    void hold();
    void release();

    void channelLimitDidChange();
    void mastersLimitDidChange();
    void linkDidChange();
    void snapshotLoadDidEnd();
    // An assignment to a view group, subgroup or VCA changed.
    void parameterValueChangedByObject(ParameterEnums::SPECIAL_SETTER setter);

private:
    void updateAssignmentParameters();
    void buildAllChannelCaches();
    void buildChannelCacheForChannels(const QList<Channel *> &masters);
    void listenToAccessLimitChanges();
    void updateMastersLayout();
    void updateViewGroupLayout();
    static QList<Channel *> layoutWithLinksRemoved(const QList<Channel *> &channels);
    void setCurrentLayout(const QList<Channel *> &layout);
    static QList<Channel *> accessFiltered(const QList<Channel *> &channels);

    bool m_isMastersMode = false;
    bool m_isAllViewGroupsMode = true;
    bool m_isMembersOnlyMode = false;
    bool m_isAllMasters = true;
    OrvDevice *m_device;
    Channel *m_masterChannel = nullptr;
    QList<Channel *> m_currentLayout;
    QList<int> m_selectedViewGroups;
    QList<OrvEnums::OrvChannel> m_selectedMasters;
    QHash<Channel *, QList<Channel *>> m_membersByMaster;
    QHash<Channel *, QList<Channel *>> m_membersByMasterLinksRemoved;
    QList<Channel *> m_inputLayout;
    QList<Channel *> m_inputLayoutLinksRemoved;
    QList<Channel *> m_mastersLayout;
    QList<Channel *> m_mastersLayoutLinksRemoved;
    QList<Channel *> m_matrixInputLayout;
    int m_holds = 0;
    bool m_stale = false;
    // The hold of a snapshot load under way.
    bool m_heldForLoad = false;
};
