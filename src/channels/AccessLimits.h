#ifndef ACCESSLIMITS_H
#define ACCESSLIMITS_H

#include <QList>
#include <QObject>

#include "AccessLimit.h"

// The user's access limits on areas and master buses (one set for the
// process); for now the limits themselves, kept in memory without a store or
// passcode.
class AccessLimits : public QObject
{
    Q_OBJECT

public:
    static AccessLimits *singleton();

    Q_INVOKABLE AccessLimit *lr() const { return m_named.at(0); }
    Q_INVOKABLE AccessLimit *fx() const { return m_named.at(1); }
    Q_INVOKABLE AccessLimit *micPre() const { return m_named.at(2); }
    Q_INVOKABLE AccessLimit *inputDSP() const { return m_named.at(3); }
    Q_INVOKABLE AccessLimit *masterDSP() const { return m_named.at(4); }
    Q_INVOKABLE AccessLimit *inputRouting() const { return m_named.at(5); }
    Q_INVOKABLE AccessLimit *masterRouting() const { return m_named.at(6); }
    Q_INVOKABLE AccessLimit *channelMute() const { return m_named.at(7); }
    Q_INVOKABLE AccessLimit *channelSolo() const { return m_named.at(8); }
    Q_INVOKABLE AccessLimit *channelId() const { return m_named.at(9); }
    Q_INVOKABLE AccessLimit *presets() const { return m_named.at(10); }
    Q_INVOKABLE AccessLimit *showsView() const { return m_named.at(11); }
    Q_INVOKABLE AccessLimit *muteGroups() const { return m_named.at(12); }
    Q_INVOKABLE AccessLimit *viewGroups() const { return m_named.at(13); }
    Q_INVOKABLE AccessLimit *groupAssign() const { return m_named.at(14); }
    Q_INVOKABLE AccessLimit *mastersView() const { return m_named.at(15); }
    Q_INVOKABLE AccessLimit *overviewView() const { return m_named.at(16); }
    Q_INVOKABLE AccessLimit *devicesTab() const { return m_named.at(17); }
    Q_INVOKABLE AccessLimit *settingsTab() const { return m_named.at(18); }
    Q_INVOKABLE AccessLimit *controllersTab() const { return m_named.at(19); }
    Q_INVOKABLE AccessLimit *ioPatchView() const { return m_named.at(20); }
    Q_INVOKABLE AccessLimit *recPlayView() const { return m_named.at(21); }
    Q_INVOKABLE AccessLimit *qapView() const { return m_named.at(22); }
    Q_INVOKABLE AccessLimit *pan() const { return m_named.at(23); }
    Q_INVOKABLE AccessLimit *oscillator() const { return m_named.at(24); }

    // Per-bus limits, index counted from 0; null outside the list.
    Q_INVOKABLE AccessLimit *aux(int index) const { return m_auxes.value(index); }
    Q_INVOKABLE AccessLimit *subgroup(int index) const { return m_subgroups.value(index); }
    Q_INVOKABLE AccessLimit *vca(int index) const { return m_vcas.value(index); }
    Q_INVOKABLE AccessLimit *matrix(int index) const { return m_matrices.value(index); }

    // The named limits, then the aux, subgroup, VCA and matrix limits.
    QList<AccessLimit *> allLimits() const;
    Q_INVOKABLE void turnAllOn();
    Q_INVOKABLE void turnAllOff();

signals:
    // Any limit on a channel changed ("LR", "FX" and the per-bus limits).
    void channelLimitDidChange();

private:
    AccessLimits();
    void hookChannelLimitsUpToSignal();

    QList<AccessLimit *> m_named;
    QList<AccessLimit *> m_auxes;
    QList<AccessLimit *> m_subgroups;
    QList<AccessLimit *> m_vcas;
    QList<AccessLimit *> m_matrices;
};

#endif // ACCESSLIMITS_H
