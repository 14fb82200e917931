#include "IpSettings.h"
#include "LogCategories.h"

#include "DottedQuad.h"

#include <QtDebug>

IpSettings::IpSettings(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<IpChangeRequest>("IpChangeRequest");
}

QString IpSettings::text(const QHostAddress &address)
{
    return address.isNull() ? QString() : DottedQuad::toText(address.toIPv4Address());
}

quint32 IpSettings::number(const QHostAddress &address)
{
    return address.isNull() ? DottedQuad::invalid : address.toIPv4Address();
}

bool IpSettings::parse(const QString &text, QHostAddress *address)
{
    quint32 value = 0;
    if (!DottedQuad::parse(text, &value)) {
        address->clear();
        return false;
    }
    address->setAddress(value);
    return true;
}

IpChangeRequest IpSettings::request(bool isStatic, bool collapseTunnel) const
{
    IpChangeRequest request;
    request.collapseTunnel = collapseTunnel;
    request.isStatic = isStatic;
    request.staticAddress = number(m_desiredAddress);
    request.subnetMask = number(m_subnetMask);
    request.defaultGateway = number(m_defaultGateway);
    return request;
}

void IpSettings::makeDynamic(bool collapseTunnel)
{
    IpChangeRequest change = request(false, collapseTunnel);
    // A connection drops a record whose fixed address is 0; a mixer on DHCP
    // commonly reports 0.0.0.0 as its fixed address, so send that one as
    // "no address" instead, or the switch to DHCP would never reach it.
    if (change.staticAddress == 0)
        change.staticAddress = DottedQuad::invalid;
    emit trigger_ip_change(change);
}

bool IpSettings::makeStaticWithSettings(QString ipAddress, QString subnetMask, QString defaultGateway,
                                        bool collapseTunnel)
{
    // Every field takes its result, whether or not the others parse; the
    // mixer's next report corrects them.
    const bool addressOk = parse(ipAddress, &m_desiredAddress);
    const bool maskOk = parse(subnetMask, &m_subnetMask);
    const bool gatewayOk = parse(defaultGateway, &m_defaultGateway);
    // 0.0.0.0 is no usable fixed address, and a connection would drop it
    // silently: refuse it here so the caller learns it was not sent.
    if (!addressOk || !maskOk || !gatewayOk || m_desiredAddress.toIPv4Address() == 0) {
        qCDebug(lcDiscovery, "makeStaticWithSettings failed!");
        return false;
    }
    emit trigger_ip_change(request(true, collapseTunnel));
    return true;
}

void IpSettings::setActualIpAddress(QString ipAddress)
{
    if (!parse(ipAddress, &m_displayAddress))
        qCWarning(lcDiscovery, "IP Address Given to UI is Wonky!");
    emit ipSettingsChanged();
}

void IpSettings::setIpConfig(bool isStatic, QString ipAddress, QString subnetMask, QString defaultGateway)
{
    m_isStatic = isStatic;
    if (!parse(ipAddress, &m_desiredAddress))
        qCWarning(lcDiscovery, "IP Address Given to UI is Wonky!");
    if (!parse(subnetMask, &m_subnetMask))
        qCWarning(lcDiscovery, "Subnet Mask Given to UI is Wonky!");
    if (!parse(defaultGateway, &m_defaultGateway))
        qCWarning(lcDiscovery, "Default Gateway Given to UI is Wonky!");
    emit ipSettingsChanged();
}
