#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "NetworkInfo.h"
#include "NetworkRequests.h"
#include "QSiteInfo.h"
#include "SiteInfo.h"

// A mixer's network mode and Wi-Fi configuration, on models with Wi-Fi only.
// It holds the settings of all three modes at once (the mode says which
// applies); the mixer and the application exchange them as one NetworkInfo
// record. The connection delivers the mixer's record (setWifiConfig) and site
// surveys (setSiteSurvey) by blocking queued calls; a mode slot sends the
// whole configuration back through triggerWifiSettingsChange. Lives on the
// GUI thread; nothing is kept across runs.
//
// Security: the passwords start empty (there is no built-in one) and no
// record is sent before the mixer's own has arrived, so what reaches a mixer
// is its own record with what the user typed; a password given for an open
// network is cleared; passwords are never logged, and QML reads them masked
// unless passwordsVisible is set (C++ reads them through the getters); a
// secured network is never sent with an empty password. Nothing else is
// validated here: the views validate what the user types.
class WifiSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint32 mode READ getMode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString accessPointName READ getAccessPointName WRITE setAccessPointName NOTIFY accessPointNameChanged)
    Q_PROPERTY(QString accessPointPassword READ maskedAccessPointPassword WRITE setAccessPointPassword
                   NOTIFY accessPointPasswordChanged)
    Q_PROPERTY(uchar accessPointSecurity READ getAccessPointSecurity WRITE setAccessPointSecurity
                   NOTIFY accessPointSecurityChanged)
    Q_PROPERTY(uchar accessPointChannel READ getAccessPointChannel WRITE setAccessPointChannel
                   NOTIFY accessPointChannelChanged)
    Q_PROPERTY(bool accessPointBroadcast READ getAccessPointBroadcast WRITE setAccessPointBroadcast
                   NOTIFY accessPointBroadcastChanged)
    Q_PROPERTY(bool externalStatic READ getExternalStatic WRITE setExternalStatic NOTIFY externalStaticChanged)
    Q_PROPERTY(QString externalAddress READ getExternalAddress WRITE setExternalAddress NOTIFY externalAddressChanged)
    Q_PROPERTY(QString externalSubnet READ getExternalSubnet WRITE setExternalSubnet NOTIFY externalSubnetChanged)
    Q_PROPERTY(QString externalGateway READ getExternalGateway WRITE setExternalGateway NOTIFY externalGatewayChanged)
    Q_PROPERTY(QString clientName READ getClientName WRITE setClientName NOTIFY clientNameChanged)
    Q_PROPERTY(QString clientPassword READ maskedClientPassword WRITE setClientPassword NOTIFY clientPasswordChanged)
    Q_PROPERTY(uchar clientSecurity READ getClientSecurity WRITE setClientSecurity NOTIFY clientSecurityChanged)
    Q_PROPERTY(uchar clientEncryption READ getClientEncryption WRITE setClientEncryption NOTIFY clientEncryptionChanged)
    Q_PROPERTY(uchar clientChannel READ getClientChannel WRITE setClientChannel NOTIFY clientChannelChanged)
    Q_PROPERTY(bool clientStatic READ getClientStatic WRITE setClientStatic NOTIFY clientStaticChanged)
    Q_PROPERTY(QString clientAddress READ getClientAddress WRITE setClientAddress NOTIFY clientAddressChanged)
    Q_PROPERTY(QString clientSubnet READ getClientSubnet WRITE setClientSubnet NOTIFY clientSubnetChanged)
    Q_PROPERTY(QString clientGateway READ getClientGateway WRITE setClientGateway NOTIFY clientGatewayChanged)
    Q_PROPERTY(QVariantList detectedNetworks READ detectedNetworks NOTIFY detectedNetworksChanged)
    // The show toggle of the two password properties.
    Q_PROPERTY(bool passwordsVisible READ getPasswordsVisible WRITE setPasswordsVisible
                   NOTIFY passwordsVisibleChanged)
    // True once the mixer's own record has arrived; the mode slots send
    // nothing before.
    Q_PROPERTY(bool mixerRecordReceived READ mixerRecordReceived NOTIFY mixerRecordReceivedChanged)

public:
    enum mode { MODE_ACCESS_POINT = 0, MODE_EXTERNAL = 1, MODE_CLIENT = 2 };
    Q_ENUM(mode)

    // Security (authentication) code of an open network.
    static constexpr uchar securityNone = 0;

    explicit WifiSettings(QObject *parent = nullptr);

    quint32 getMode() const { return m_mode; }
    QString getAccessPointName() const { return m_accessPointName; }
    QString getAccessPointPassword() const { return m_accessPointPassword; }
    uchar getAccessPointSecurity() const { return m_accessPointSecurity; }
    uchar getAccessPointChannel() const { return m_accessPointChannel; }
    bool getAccessPointBroadcast() const { return m_accessPointBroadcast; }
    bool getExternalStatic() const { return m_externalStatic; }
    QString getExternalAddress() const { return m_externalAddress; }
    QString getExternalSubnet() const { return m_externalSubnet; }
    QString getExternalGateway() const { return m_externalGateway; }
    QString getClientName() const { return m_clientName; }
    QString getClientPassword() const { return m_clientPassword; }
    uchar getClientSecurity() const { return m_clientSecurity; }
    uchar getClientEncryption() const { return m_clientEncryption; }
    uchar getClientChannel() const { return m_clientChannel; }
    bool getClientStatic() const { return m_clientStatic; }
    QString getClientAddress() const { return m_clientAddress; }
    QString getClientSubnet() const { return m_clientSubnet; }
    QString getClientGateway() const { return m_clientGateway; }
    bool getPasswordsVisible() const { return m_passwordsVisible; }
    bool mixerRecordReceived() const { return m_mixerRecordReceived; }

    // The passwords as QML shows them: one bullet per character unless
    // passwordsVisible is set.
    QString maskedAccessPointPassword() const { return displayed(getAccessPointPassword()); }
    QString maskedClientPassword() const { return displayed(getClientPassword()); }

    // The detected networks of the last survey, in their order.
    QVariantList detectedNetworks() const;
    QList<QSiteInfo> detectedNetworkList() const;

    // The whole current model as the record for the mixer.
    NetworkInfo networkInfo() const;

    // A record number as its dotted quad, most significant byte first.
    static QString ipAddressIntToString(quint32 address);

public slots:
    void setMode(quint32 mode);
    void setAccessPointName(QString name);
    void setAccessPointPassword(QString password);
    void setAccessPointSecurity(uchar security);
    void setAccessPointChannel(uchar channel);
    void setAccessPointBroadcast(bool broadcast);
    void setExternalStatic(bool isStatic);
    void setExternalAddress(QString address);
    void setExternalSubnet(QString subnet);
    void setExternalGateway(QString gateway);
    void setClientName(QString name);
    void setClientPassword(QString password);
    void setClientSecurity(uchar security);
    void setClientEncryption(uchar encryption);
    void setClientChannel(uchar channel);
    void setClientStatic(bool isStatic);
    void setClientAddress(QString address);
    void setClientSubnet(QString subnet);
    void setClientGateway(QString gateway);
    void setPasswordsVisible(bool visible);

    // The mode slots update the model and send the whole configuration. Each
    // returns false, changing and sending nothing, until the mixer's own
    // record has arrived, and for a secured network (security not 0) given
    // an empty password. With security 0 (an open network) the password of
    // that part is cleared, whatever was passed.
    bool setToAcccessPoint(QString name, uchar security, QString password, uchar channel, bool broadcast);
    bool setToDynamicExternalRouter();
    bool setToStaticExternalRouter(QString address, QString subnet, QString gateway);
    bool setToDynamicClient(QString name, uchar channel, uchar security, uchar encryption, QString password);
    bool setToStaticClient(QString name, uchar security, uchar encryption, QString password, QString address,
                           QString subnet, QString gateway);

    // From the connection: the mixer's own record.
    void setWifiConfig(NetworkInfo info);
    // From the connection: a survey result, a count n followed by n records
    // of 11 words, valid only during the call. The caller has checked that
    // the words are there (1 + 11 n of them).
    void setSiteSurvey(quint32 *infos);
    // The same with the words at hand: refused with a warning, the list
    // unchanged, unless they hold exactly 1 + 11 n words.
    bool setSiteSurvey(const QVector<quint32> &result);
    void clearSiteSurvey();

signals:
    void modeChanged();
    void accessPointNameChanged();
    void accessPointPasswordChanged();
    void accessPointSecurityChanged();
    void accessPointChannelChanged();
    void accessPointBroadcastChanged();
    void externalStaticChanged();
    void externalAddressChanged();
    void externalSubnetChanged();
    void externalGatewayChanged();
    void clientNameChanged();
    void clientPasswordChanged();
    void clientSecurityChanged();
    void clientEncryptionChanged();
    void clientChannelChanged();
    void clientStaticChanged();
    void clientAddressChanged();
    void clientSubnetChanged();
    void clientGatewayChanged();
    void detectedNetworksChanged();
    void passwordsVisibleChanged();
    void mixerRecordReceivedChanged();

    // A whole configuration was applied or sent.
    void wifiSettingsChanged();
    void triggerWifiSettingsChange(WifiChangeRequest request);
    // Ask the mixer for a site survey.
    void doSiteSurvey();

private:
    QString displayed(const QString &password) const;
    bool maySend() const;
    bool passwordGiven(uchar security, const QString &password) const;
    void send();
    void applySiteSurvey(const QVector<SiteInfo> &list);

    quint32 m_mode = MODE_ACCESS_POINT;
    QString m_accessPointName;
    QString m_accessPointPassword;
    uchar m_accessPointSecurity = 0;
    uchar m_accessPointChannel = 0;
    bool m_accessPointBroadcast = true;
    bool m_externalStatic = false;
    QString m_externalAddress;
    QString m_externalSubnet;
    QString m_externalGateway;
    QString m_clientName;
    QString m_clientPassword;
    uchar m_clientSecurity = 0;
    uchar m_clientEncryption = 0;
    uchar m_clientChannel = 0;
    bool m_clientStatic = false;
    QString m_clientAddress;
    QString m_clientSubnet;
    QString m_clientGateway;
    QVector<SiteInfo> m_detectedNetworks;
    bool m_passwordsVisible = false;
    bool m_mixerRecordReceived = false;
};
