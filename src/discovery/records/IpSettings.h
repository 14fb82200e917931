#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include "NetworkRequests.h"

// A mixer's wired IP configuration: the address it uses now, and whether it
// is configured for a fixed or a dynamic (DHCP) address with the fixed
// address, subnet mask and gateway it is configured with. The connection
// fills it while connecting (blocking queued calls of setActualIpAddress and
// setIpConfig); a change leaves as an IpChangeRequest through
// trigger_ip_change. Lives on the GUI thread; nothing is kept across runs.
//
// Address texts are strict dotted decimal (see DottedQuad). An address that
// did not parse is empty; its text is "" and its record number 0xFFFFFFFF.
class IpSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isStatic READ isStatic NOTIFY ipSettingsChanged)
    Q_PROPERTY(QString displayIpAddress READ displayIpAddress NOTIFY ipSettingsChanged)
    Q_PROPERTY(QString desiredIpAddress READ desiredIpAddress NOTIFY ipSettingsChanged)
    Q_PROPERTY(QString subnetMask READ subnetMask NOTIFY ipSettingsChanged)
    Q_PROPERTY(QString defaultGateway READ defaultGateway NOTIFY ipSettingsChanged)

public:
    explicit IpSettings(QObject *parent = nullptr);

    bool isStatic() const { return m_isStatic; }
    QString displayIpAddress() const { return text(m_displayAddress); }
    QString desiredIpAddress() const { return text(m_desiredAddress); }
    QString subnetMask() const { return text(m_subnetMask); }
    QString defaultGateway() const { return text(m_defaultGateway); }

public slots:
    // Asks the mixer to use DHCP; the record carries the stored fixed
    // settings along. The object itself does not change.
    void makeDynamic(bool collapseTunnel);
    // Stores the three texts (each empty when it does not parse) and asks the
    // mixer to use them as its fixed address. Sends nothing and returns false
    // unless all three parse and the address is not 0.0.0.0.
    bool makeStaticWithSettings(QString ipAddress, QString subnetMask, QString defaultGateway, bool collapseTunnel);
    // From the connection: the address the mixer uses now.
    void setActualIpAddress(QString ipAddress);
    // From the connection: the mixer's configured IP settings.
    void setIpConfig(bool isStatic, QString ipAddress, QString subnetMask, QString defaultGateway);

signals:
    void ipSettingsChanged();
    void trigger_ip_change(IpChangeRequest request);

private:
    static QString text(const QHostAddress &address);
    static quint32 number(const QHostAddress &address);
    // The address of text, or an empty one when it does not parse.
    static bool parse(const QString &text, QHostAddress *address);
    IpChangeRequest request(bool isStatic, bool collapseTunnel) const;

    QHostAddress m_displayAddress;
    QHostAddress m_desiredAddress;
    QHostAddress m_subnetMask;
    QHostAddress m_defaultGateway;
    bool m_isStatic = false;
};
