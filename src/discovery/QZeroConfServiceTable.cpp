/*
 * Merges the daemon's per-interface reports into one entry per service name and domain. A
 * resolution, a failure or a removal changes one instance and then calls refresh(), which picks
 * the instance that speaks for the service and returns at most one change. A rebuilt browse runs
 * forgetInstances(), then addInstance() for what is found again, then
 * dropServicesWithoutInstances() for the rest.
 */
#include "QZeroConfServiceTable.h"

bool QZeroConfServiceTable::addInstance(int iface, const QString &name, const QString &type,
                                        const QString &domain)
{
    // The type is not part of the key: a repeat under another type is refused and the first type
    // stays.
    if (indexOfInstance(iface, name, domain) >= 0)
        return false;
    Instance instance;
    instance.iface = iface;
    instance.name = name;
    instance.type = type;
    instance.domain = domain;
    m_instances.append(instance);
    return true;
}

QList<QZeroConfServiceTable::Change> QZeroConfServiceTable::instanceResolved(int iface, const QString &name,
                                                                             const QString &domain,
                                                                             const QString &host,
                                                                             const QHostAddress &ip, quint16 port)
{
    const int i = indexOfInstance(iface, name, domain);
    if (i < 0)
        return {};
    Instance &instance = m_instances[i];
    instance.resolving = false;
    // The rank is given once, at the first resolution. Resolving again renews the address but does
    // not move the instance behind others. Counting starts at 1, which leaves 0 for unresolved.
    if (!instance.resolvedOrder)
        instance.resolvedOrder = ++m_lastOrder;
    instance.service = QZeroConfService(name, instance.type, domain, host, ip, port);
    return refresh(name, domain);
}

QList<QZeroConfServiceTable::Change> QZeroConfServiceTable::instanceUnresolvable(int iface, const QString &name,
                                                                                 const QString &domain)
{
    const int i = indexOfInstance(iface, name, domain);
    if (i < 0)
        return {};
    m_instances[i].resolving = false;
    // If no instance is resolved or still resolving, this takes the service off the list.
    return refresh(name, domain);
}

QList<QZeroConfServiceTable::Change> QZeroConfServiceTable::removeInstance(int iface, const QString &name,
                                                                           const QString &domain)
{
    const int i = indexOfInstance(iface, name, domain);
    if (i < 0)
        return {};
    // The instance goes first, so that refresh() can fall back to the next resolved one.
    m_instances.removeAt(i);
    return refresh(name, domain);
}

void QZeroConfServiceTable::forgetInstances()
{
    m_instances.clear();
}

QList<QZeroConfServiceTable::Change> QZeroConfServiceTable::dropServicesWithoutInstances()
{
    QList<Change> changes;
    for (int s = 0; s < m_services.size();) {
        bool seen = false;
        for (const Instance &instance : qAsConst(m_instances))
            seen = seen || (instance.name == m_services.at(s).name() && instance.domain == m_services.at(s).domain());
        // takeAt() shifts the next service into position s, so the index moves on only past a
        // service that stays. An instance counts here even before it has resolved.
        if (seen)
            ++s;
        else
            changes.append({Change::Removed, m_services.takeAt(s)});
    }
    return changes;
}

QList<QZeroConfService> QZeroConfServiceTable::takeServices()
{
    m_instances.clear();
    QList<QZeroConfService> services;
    services.swap(m_services);
    return services;
}

int QZeroConfServiceTable::indexOfInstance(int iface, const QString &name, const QString &domain) const
{
    for (int i = 0; i < m_instances.size(); ++i) {
        const Instance &instance = m_instances.at(i);
        if (instance.iface == iface && instance.name == name && instance.domain == domain)
            return i;
    }
    return -1;
}

int QZeroConfServiceTable::indexOfService(const QString &name, const QString &domain) const
{
    for (int i = 0; i < m_services.size(); ++i) {
        if (m_services.at(i).name() == name && m_services.at(i).domain() == domain)
            return i;
    }
    return -1;
}

QList<QZeroConfServiceTable::Change> QZeroConfServiceTable::refresh(const QString &name, const QString &domain)
{
    const Instance *best = nullptr;
    bool resolving = false;
    for (const Instance &instance : qAsConst(m_instances)) {
        if (instance.name != name || instance.domain != domain)
            continue;
        // The lowest rank wins. With interface 2 ranked 1 and interface 3 ranked 2, the service
        // carries interface 2's address; once that instance is removed, interface 3's takes over
        // and is reported as Updated if it differs.
        if (instance.resolvedOrder) {
            if (!best || instance.resolvedOrder < best->resolvedOrder)
                best = &instance;
        } else if (instance.resolving) {
            resolving = true;
        }
    }
    const int s = indexOfService(name, domain);
    if (best) {
        if (s < 0) {
            m_services.append(best->service);
            return {{Change::Added, best->service}};
        }
        const QZeroConfService &old = m_services.at(s);
        // Name and domain already match through the look-up; a different type alone is not
        // reported.
        if (old.ip() == best->service.ip() && old.port() == best->service.port() && old.host() == best->service.host())
            return {};
        m_services[s] = best->service;
        return {{Change::Updated, best->service}};
    }
    // Keep the service while another instance may still resolve: a short
    // stale spell beats a removal followed by an addition.
    if (s < 0 || resolving)
        return {};
    return {{Change::Removed, m_services.takeAt(s)}};
}
