#pragma once

#include <QHostAddress>
#include <QMetaType>
#include <QString>

// One resolved DNS-SD service instance as QZeroConf reports it: instance
// name, service type ("_carillo._tcp"), domain ("local"), target host name,
// IPv4 address and port. A plain value; travels by value in queued signals.
class QZeroConfService
{
public:
    QZeroConfService() = default;
    QZeroConfService(const QString &name, const QString &type, const QString &domain,
                     const QString &host, const QHostAddress &ip, quint16 port);

    QString name() const { return m_name; }
    QString type() const { return m_type; }
    QString domain() const { return m_domain; }
    QString host() const { return m_host; }
    QHostAddress ip() const { return m_ip; }
    quint16 port() const { return m_port; }

    // False for a default-constructed service.
    bool isValid() const { return !m_name.isEmpty(); }

    bool operator==(const QZeroConfService &other) const;
    bool operator!=(const QZeroConfService &other) const { return !(*this == other); }

private:
    QString m_name;
    QString m_type;
    QString m_domain;
    QString m_host;
    QHostAddress m_ip;
    quint16 m_port = 0;
};

Q_DECLARE_METATYPE(QZeroConfService)
