#ifndef ACCESSLIMIT_H
#define ACCESSLIMIT_H

#include <QObject>
#include <QString>

class QSettings;

// One named on/off access limit; on means the area or bus is limited.
class AccessLimit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    // settings may be null: the limit then lives in memory only.
    AccessLimit(QObject *parent, QString name, QSettings *settings);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString name() const { return m_name; }

signals:
    void enabledChanged();
    void nameChanged();

private:
    bool m_enabled = false;
    QString m_name;
    QSettings *m_settings;
};

#endif // ACCESSLIMIT_H
