#pragma once

#include "QZeroConfService.h"

#include <QHostAddress>
#include <QList>
#include <QString>

// The services of one browse, made from the instances the daemon reports:
// one per network interface. Instances with one instance name and domain are
// one service. It carries the resolution of the earliest resolved instance
// still present, and is removed when no instance is left to carry it.
// Every operation returns what changed for the owner to report.
class QZeroConfServiceTable
{
public:
    struct Change
    {
        enum Kind { Added, Updated, Removed };
        Kind kind;
        QZeroConfService service;
    };

    // A new instance, not yet resolved. False when it is already known.
    bool addInstance(int iface, const QString &name, const QString &type, const QString &domain);
    QList<Change> instanceResolved(int iface, const QString &name, const QString &domain, const QString &host,
                                   const QHostAddress &ip, quint16 port);
    // Resolution gave up; an earlier resolution of the instance stays.
    QList<Change> instanceUnresolvable(int iface, const QString &name, const QString &domain);
    QList<Change> removeInstance(int iface, const QString &name, const QString &domain);

    // The browse is being rebuilt: its instances are gone, its services stay
    // until dropServicesWithoutInstances() after the new browse has settled.
    void forgetInstances();
    QList<Change> dropServicesWithoutInstances();

    // Empties the table; returns the services it held, in order of addition.
    QList<QZeroConfService> takeServices();
    QList<QZeroConfService> services() const { return m_services; }

private:
    struct Instance
    {
        int iface;
        QString name;
        QString type;
        QString domain;
        bool resolving = true;
        quint64 resolvedOrder = 0; // 0: never resolved
        QZeroConfService service;
    };

    int indexOfInstance(int iface, const QString &name, const QString &domain) const;
    int indexOfService(const QString &name, const QString &domain) const;
    QList<Change> refresh(const QString &name, const QString &domain);

    QList<Instance> m_instances;
    QList<QZeroConfService> m_services;
    quint64 m_lastOrder = 0;
};
