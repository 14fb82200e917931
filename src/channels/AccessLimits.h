#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include "AccessLimit.h"

class QSettings;

// The user's access limits on areas and master buses, one set for the
// process (QML _accessLimits), kept in the platform's native settings store:
// one bool per limit under its name. A passcode locks the limits: while one
// is set, neither a limit nor the passcode can be changed until unlock() is
// given the same passcode, which removes it.
//
// The passcode itself is never kept: the store holds a salted PBKDF2-SHA256
// digest of it ("passcodeHash", "passcodeSalt", "passcodeIterations"). A
// passcode stored in clear under "passcode" by an earlier version is turned
// into a digest on the first read and the clear value removed.
class AccessLimits : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY passcodeChanged)

public:
    static AccessLimits *singleton();

    // Limits over the given store, which becomes the object's child (tests
    // hand in an isolated file). A null store keeps everything in memory.
    explicit AccessLimits(QSettings *store, QObject *parent = nullptr);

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

    // The 25 named limits, then the aux, subgroup, VCA and matrix limits (57).
    QList<AccessLimit *> allLimits() const;
    // Each does nothing while locked.
    Q_INVOKABLE void turnAllOn();
    Q_INVOKABLE void turnAllOff();

    // Locked while a passcode is set.
    bool isLocked() const { return !m_passcodeHash.isEmpty(); }
    // Sets a new passcode (an empty one leaves the limits unlocked); refused
    // with false while locked. Emits passcodeChanged whenever it succeeds.
    Q_INVOKABLE bool setPasscode(const QString &passcode);
    // True when locked and the candidate is the passcode.
    Q_INVOKABLE bool checkPasscode(const QString &candidate) const;
    // Removes the passcode when the candidate is it; false otherwise, with
    // nothing changed.
    Q_INVOKABLE bool unlock(const QString &candidate);

    QSettings *store() const { return m_settings; }

    // Relays every channel limit's change as channelLimitDidChange; run by
    // the constructor, harmless when run again.
    void hookChannelLimitsUpToSignal();

signals:
    void passcodeChanged();
    // Any limit on a channel changed ("LR", "FX" and the per-bus limits).
    void channelLimitDidChange();

private:
    void readPasscode();
    void storePasscodeDigest(const QByteArray &hash, const QByteArray &salt, int iterations);

    QList<AccessLimit *> m_named;
    QList<AccessLimit *> m_auxes;
    QList<AccessLimit *> m_subgroups;
    QList<AccessLimit *> m_vcas;
    QList<AccessLimit *> m_matrices;
    QByteArray m_passcodeHash;
    QByteArray m_passcodeSalt;
    int m_passcodeIterations = 0;
    QSettings *m_settings;
};
