#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QSettings;

// One named on/off access limit; on means the area or bus is limited. The
// name is also its key in the store (a "/" in it nests the key in a group).
class AccessLimit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    // Reads its stored state; a limit stored as on is written again. settings
    // may be null: the limit then lives in memory only.
    AccessLimit(QObject *parent, QString name, QSettings *settings);

    // Read from the worker threads of the channel filter while the GUI
    // thread waits, hence atomic.
    bool enabled() const { return m_enabled.load(std::memory_order_relaxed); }
    // Refused while the owning AccessLimits is locked by a passcode.
    void setEnabled(bool enabled);
    QString name() const { return m_name; }

signals:
    void enabledChanged();
    // Declared for the property; the name never changes.
    void nameChanged();

private:
    std::atomic<bool> m_enabled { false };
    QString m_name;
    QSettings *m_settings;
};
