/*
 * Plain value describing one service; equality covers all six fields, so a change of host, address
 * or port alone makes two values differ.
 */
#include "QZeroConfService.h"

QZeroConfService::QZeroConfService(const QString &name, const QString &type, const QString &domain,
                                   const QString &host, const QHostAddress &ip, quint16 port)
    : m_name(name)
    , m_type(type)
    , m_domain(domain)
    , m_host(host)
    , m_ip(ip)
    , m_port(port)
{
}

bool QZeroConfService::operator==(const QZeroConfService &other) const
{
    return m_name == other.m_name && m_type == other.m_type && m_domain == other.m_domain
        && m_host == other.m_host && m_ip == other.m_ip && m_port == other.m_port;
}
