/*
 * Holds the editable model of a mixer's Wi-Fi settings and converts it to a NetworkInfo record and
 * back. setWifiConfig loads the mixer's record into the members and sets m_mixerRecordReceived;
 * until then maySend makes the mode slots refuse. A mode slot checks first, writes its values
 * through the setters, which signal only real changes, and then calls send, which packs the
 * members with networkInfo and emits them as one notification. Site surveys take a separate path:
 * both setSiteSurvey overloads decode the words into SiteInfo records, and applySiteSurvey stores
 * them for the two list getters.
 */
#include "WifiSettings.h"
#include "LogCategories.h"

#include "DottedQuad.h"

#include <QtDebug>

namespace {

const QString kDefaultName = QStringLiteral("Default");
// The same text toText gives for 0, so loading a zero address over this default signals no change.
const QString kNoAddress = QStringLiteral("0.0.0.0");

// Stores value in field when they differ; true when it did.
template <typename T>
bool assign(T &field, const T &value)
{
    // The setters emit nothing when this returns false, so loading the same record again leaves
    // the signals of the single fields silent.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

WifiSettings::WifiSettings(QObject *parent)
    : QObject(parent)
    , m_accessPointName(kDefaultName)
    , m_externalAddress(kNoAddress)
    , m_externalSubnet(kNoAddress)
    , m_externalGateway(kNoAddress)
    , m_clientName(kDefaultName)
    , m_clientAddress(kNoAddress)
    , m_clientSubnet(kNoAddress)
    , m_clientGateway(kNoAddress)
{
    registerQNotificationType();
    NetworkInfo::registerMetaType();
    // The connection calls setSiteSurvey by name across the threads.
    static const bool registered = [] {
        // Qt looks up the argument types of such a call by these names; a queued call with an
        // unregistered type would fail.
        qRegisterMetaType<QSiteInfo>("QSiteInfo");
        qRegisterMetaType<quint32 *>("quint32*");
        qRegisterMetaType<QVector<quint32>>("QVector<quint32>");
        return true;
    }();
    Q_UNUSED(registered)
}

// For display only: a masked text written into a record would replace the real password with
// bullets.
QString WifiSettings::displayed(const QString &password) const
{
    if (m_passwordsVisible)
        return password;
    // One bullet (U+2022) for each UTF-16 unit, so the mask keeps the length of the password; an
    // empty one stays empty.
    return QString(password.size(), QChar(0x2022));
}

QString WifiSettings::ipAddressIntToString(quint32 address)
{
    return DottedQuad::toText(address);
}

// ---- Setters ----------------------------------------------------------------

void WifiSettings::setMode(quint32 mode)
{
    if (assign(m_mode, mode))
        emit modeChanged();
}

void WifiSettings::setAccessPointName(QString name)
{
    if (assign(m_accessPointName, name))
        emit accessPointNameChanged();
}

void WifiSettings::setAccessPointPassword(QString password)
{
    if (assign(m_accessPointPassword, password))
        emit accessPointPasswordChanged();
}

void WifiSettings::setAccessPointSecurity(uchar security)
{
    if (assign(m_accessPointSecurity, security))
        emit accessPointSecurityChanged();
}

void WifiSettings::setAccessPointChannel(uchar channel)
{
    if (assign(m_accessPointChannel, channel))
        emit accessPointChannelChanged();
}

void WifiSettings::setAccessPointBroadcast(bool broadcast)
{
    if (assign(m_accessPointBroadcast, broadcast))
        emit accessPointBroadcastChanged();
}

void WifiSettings::setExternalStatic(bool isStatic)
{
    if (assign(m_externalStatic, isStatic))
        emit externalStaticChanged();
}

void WifiSettings::setExternalAddress(QString address)
{
    if (assign(m_externalAddress, address))
        emit externalAddressChanged();
}

void WifiSettings::setExternalSubnet(QString subnet)
{
    if (assign(m_externalSubnet, subnet))
        emit externalSubnetChanged();
}

void WifiSettings::setExternalGateway(QString gateway)
{
    if (assign(m_externalGateway, gateway))
        emit externalGatewayChanged();
}

void WifiSettings::setClientName(QString name)
{
    if (assign(m_clientName, name))
        emit clientNameChanged();
}

void WifiSettings::setClientPassword(QString password)
{
    if (assign(m_clientPassword, password))
        emit clientPasswordChanged();
}

void WifiSettings::setClientSecurity(uchar security)
{
    if (assign(m_clientSecurity, security))
        emit clientSecurityChanged();
}

void WifiSettings::setClientEncryption(uchar encryption)
{
    if (assign(m_clientEncryption, encryption))
        emit clientEncryptionChanged();
}

void WifiSettings::setClientChannel(uchar channel)
{
    if (assign(m_clientChannel, channel))
        emit clientChannelChanged();
}

void WifiSettings::setClientStatic(bool isStatic)
{
    if (assign(m_clientStatic, isStatic))
        emit clientStaticChanged();
}

void WifiSettings::setClientAddress(QString address)
{
    if (assign(m_clientAddress, address))
        emit clientAddressChanged();
}

void WifiSettings::setClientSubnet(QString subnet)
{
    if (assign(m_clientSubnet, subnet))
        emit clientSubnetChanged();
}

void WifiSettings::setClientGateway(QString gateway)
{
    if (assign(m_clientGateway, gateway))
        emit clientGatewayChanged();
}

void WifiSettings::setPasswordsVisible(bool visible)
{
    // Without a change of the toggle the password texts QML reads stay the same, so their signals
    // must not fire either.
    if (!assign(m_passwordsVisible, visible))
        return;
    emit passwordsVisibleChanged();
    // What QML reads of both passwords changes with the toggle.
    emit accessPointPasswordChanged();
    emit clientPasswordChanged();
}

// ---- Records ----------------------------------------------------------------

NetworkInfo WifiSettings::networkInfo() const
{
    // The record starts as all zeros, so what is not set below goes out as 0: the access point's
    // encryption code and address part, and the client's broadcast flag.
    NetworkInfo info;
    // The access point, external and client parts are all filled whatever the mode, so the
    // settings of the modes not in use travel along.
    info.setMode(m_mode);

    info.setSsid(NetworkInfo::AccessPoint, m_accessPointName);
    info.setPassword(NetworkInfo::AccessPoint, getAccessPointPassword());
    info.setSecurity(NetworkInfo::AccessPoint, m_accessPointSecurity);
    info.setChannel(NetworkInfo::AccessPoint, m_accessPointChannel);
    info.setBroadcast(NetworkInfo::AccessPoint, m_accessPointBroadcast);

    info.setStatic(NetworkInfo::ExternalAddressing, m_externalStatic);
    // Address texts become numbers only at this point; one that does not parse goes out as
    // 0xFFFFFFFF.
    info.setAddress(NetworkInfo::ExternalAddressing, DottedQuad::toNumber(m_externalAddress));
    info.setSubnet(NetworkInfo::ExternalAddressing, DottedQuad::toNumber(m_externalSubnet));
    info.setGateway(NetworkInfo::ExternalAddressing, DottedQuad::toNumber(m_externalGateway));

    info.setSsid(NetworkInfo::Client, m_clientName);
    info.setPassword(NetworkInfo::Client, getClientPassword());
    info.setSecurity(NetworkInfo::Client, m_clientSecurity);
    info.setEncryption(NetworkInfo::Client, m_clientEncryption);
    info.setChannel(NetworkInfo::Client, m_clientChannel);
    info.setStatic(NetworkInfo::ClientAddressing, m_clientStatic);
    info.setAddress(NetworkInfo::ClientAddressing, DottedQuad::toNumber(m_clientAddress));
    info.setSubnet(NetworkInfo::ClientAddressing, DottedQuad::toNumber(m_clientSubnet));
    info.setGateway(NetworkInfo::ClientAddressing, DottedQuad::toNumber(m_clientGateway));
    return info;
}

// Loads through the setters, so each field that changed signals by itself. A directly connected
// handler of an early signal such as modeChanged can still read old values of the fields set
// later; wifiSettingsChanged at the end marks the complete record and fires even when nothing
// differed.
void WifiSettings::setWifiConfig(NetworkInfo info)
{
    setMode(info.mode());
    setAccessPointName(info.ssid(NetworkInfo::AccessPoint));
    setAccessPointSecurity(info.security(NetworkInfo::AccessPoint));
    setAccessPointPassword(info.password(NetworkInfo::AccessPoint));
    setAccessPointChannel(info.channel(NetworkInfo::AccessPoint));
    setAccessPointBroadcast(info.broadcast(NetworkInfo::AccessPoint));
    setExternalStatic(info.isStatic(NetworkInfo::ExternalAddressing));
    setExternalAddress(ipAddressIntToString(info.address(NetworkInfo::ExternalAddressing)));
    setExternalSubnet(ipAddressIntToString(info.subnet(NetworkInfo::ExternalAddressing)));
    setExternalGateway(ipAddressIntToString(info.gateway(NetworkInfo::ExternalAddressing)));
    setClientName(info.ssid(NetworkInfo::Client));
    setClientSecurity(info.security(NetworkInfo::Client));
    setClientEncryption(info.encryption(NetworkInfo::Client));
    setClientPassword(info.password(NetworkInfo::Client));
    setClientChannel(info.channel(NetworkInfo::Client));
    setClientStatic(info.isStatic(NetworkInfo::ClientAddressing));
    setClientAddress(ipAddressIntToString(info.address(NetworkInfo::ClientAddressing)));
    setClientSubnet(ipAddressIntToString(info.subnet(NetworkInfo::ClientAddressing)));
    setClientGateway(ipAddressIntToString(info.gateway(NetworkInfo::ClientAddressing)));
    // Set only after the fields hold the mixer's values, because from here on maySend lets changes
    // out. The signal fires when the flag turns true, not on each later record.
    if (assign(m_mixerRecordReceived, true))
        emit mixerRecordReceivedChanged();
    emit wifiSettingsChanged();
}

// The mode slots ask this before they touch a member. Since networkInfo packs the settings of all
// modes, a change sent too early would carry defaults such as the name "Default" for the modes the
// user did not edit.
bool WifiSettings::maySend() const
{
    if (m_mixerRecordReceived)
        return true;
    // Until then the model holds built-in values the user never chose.
    qCWarning(lcDiscovery, "Network settings not sent: the mixer's network configuration has not arrived");
    return false;
}

// Tests only for emptiness, not for length or characters. With securityNone any password passes,
// and the slots then store an empty one instead.
bool WifiSettings::passwordGiven(uchar security, const QString &password) const
{
    if (security == securityNone || !password.isEmpty())
        return true;
    // A secured network with an empty password: the mixer could not join
    // it, or would open its access point with an empty key.
    qCWarning(lcDiscovery, "Network settings not sent: a secured network needs a password");
    return false;
}

// Packs the members as they stand, so a slot must finish its setters before it calls this.
void WifiSettings::send()
{
    QNotification record;
    // The variant holds its own copy of the record, so later edits of the model do not alter what
    // was sent.
    record.insert(QStringLiteral("info"), QVariant::fromValue(networkInfo()));
    // This change does not go through the disconnect that ends a tunnel.
    record.insert(QStringLiteral("collapseTunnel"), false);
    emit triggerWifiSettingsChange(record);
    emit wifiSettingsChanged();
}

// ---- Mode slots -------------------------------------------------------------

bool WifiSettings::setToAcccessPoint(QString name, uchar security, QString password, uchar channel, bool broadcast)
{
    // Both checks come before the first setter, so a refused call leaves the model as it was.
    // passwordGiven runs only when maySend agrees, so a refusal logs one warning, not two.
    if (!maySend() || !passwordGiven(security, password))
        return false;
    setMode(MODE_ACCESS_POINT);
    setAccessPointName(name);
    setAccessPointSecurity(security);
    // An open network keeps no key: a password passed along with securityNone is neither stored
    // nor sent.
    setAccessPointPassword(security == securityNone ? QString() : password);
    setAccessPointChannel(channel);
    setAccessPointBroadcast(broadcast);
    send();
    // True means that the change was emitted, not that the mixer has accepted it.
    return true;
}

bool WifiSettings::setToDynamicExternalRouter()
{
    if (!maySend())
        return false;
    setMode(MODE_EXTERNAL);
    // Only the mode and this flag change; the stored external address, mask and gateway stay and
    // go out with the record.
    setExternalStatic(false);
    send();
    return true;
}

bool WifiSettings::setToStaticExternalRouter(QString address, QString subnet, QString gateway)
{
    if (!maySend())
        return false;
    setMode(MODE_EXTERNAL);
    setExternalStatic(true);
    setExternalAddress(address);
    setExternalSubnet(subnet);
    setExternalGateway(gateway);
    send();
    return true;
}

bool WifiSettings::setToDynamicClient(QString name, uchar channel, uchar security, uchar encryption, QString password)
{
    if (!maySend() || !passwordGiven(security, password))
        return false;
    setMode(MODE_CLIENT);
    setClientName(name);
    setClientChannel(channel);
    setClientSecurity(security);
    setClientEncryption(encryption);
    setClientPassword(security == securityNone ? QString() : password);
    // The client's fixed address, mask and gateway are kept as stored, so a later record still
    // carries them.
    setClientStatic(false);
    send();
    return true;
}

// Takes no channel, unlike setToDynamicClient, so the record carries the client channel already
// stored, be it from the mixer or from an earlier call.
bool WifiSettings::setToStaticClient(QString name, uchar security, uchar encryption, QString password,
                                     QString address, QString subnet, QString gateway)
{
    if (!maySend() || !passwordGiven(security, password))
        return false;
    setMode(MODE_CLIENT);
    setClientName(name);
    setClientSecurity(security);
    setClientEncryption(encryption);
    setClientPassword(security == securityNone ? QString() : password);
    setClientStatic(true);
    setClientAddress(address);
    setClientSubnet(subnet);
    setClientGateway(gateway);
    send();
    return true;
}

// ---- Site survey ------------------------------------------------------------

void WifiSettings::setSiteSurvey(quint32 *infos)
{
    if (!infos)
        return;
    QVector<SiteInfo> list;
    // The pointer carries no length, so it is derived from the count in the first word: the caller
    // must supply 1 + 11 * n words, which is 34 for three networks.
    SiteInfo::decodeSurvey(infos, 1 + qint64(SiteInfo::words) * infos[0], &list);
    applySiteSurvey(list);
}

bool WifiSettings::setSiteSurvey(const QVector<quint32> &result)
{
    QVector<SiteInfo> list;
    // Here the real length is known and must match the count. On a mismatch the previous survey
    // stays in place and no signal is emitted.
    if (!SiteInfo::decodeSurvey(result.constData(), result.size(), &list)) {
        qCWarning(lcDiscovery, "Site survey of unexpected length %d", result.size());
        return false;
    }
    applySiteSurvey(list);
    return true;
}

void WifiSettings::applySiteSurvey(const QVector<SiteInfo> &list)
{
    m_detectedNetworks = list;
    // The member still shares its data with the caller's list; without qAsConst the loop would
    // detach it and copy the records.
    for (const SiteInfo &site : qAsConst(m_detectedNetworks)) {
        qCDebug(lcDiscovery, "    SSID: %s", qUtf8Printable(site.ssid()));
        qCDebug(lcDiscovery, "Strength: %u", site.signalStrength());
        qCDebug(lcDiscovery, "    Auth: %u", unsigned(site.authenticationMode()));
        qCDebug(lcDiscovery, " Encrypt: %u", unsigned(site.encryptionMode()));
        qCDebug(lcDiscovery, " Channel: %u", unsigned(site.channel()));
        qCDebug(lcDiscovery, "%u", unsigned(site.extra()));
        qCDebug(lcDiscovery, " ");
    }
    // Emitted for an empty survey too, so a view drops the networks of the one before.
    emit detectedNetworksChanged();
}

void WifiSettings::clearSiteSurvey()
{
    m_detectedNetworks.clear();
    // Fires even when the list was already empty.
    emit detectedNetworksChanged();
}

QList<QSiteInfo> WifiSettings::detectedNetworkList() const
{
    // Built anew on each call from copies, so a caller's changes do not reach the stored survey.
    QList<QSiteInfo> result;
    result.reserve(m_detectedNetworks.size());
    for (const SiteInfo &site : m_detectedNetworks)
        result.append(QSiteInfo(site));
    return result;
}

// The same entries in the same order as detectedNetworkList, each wrapped in a QVariant so that
// QML can read the gadget's properties.
QVariantList WifiSettings::detectedNetworks() const
{
    QVariantList result;
    result.reserve(m_detectedNetworks.size());
    for (const SiteInfo &site : m_detectedNetworks)
        result.append(QVariant::fromValue(QSiteInfo(site)));
    return result;
}
