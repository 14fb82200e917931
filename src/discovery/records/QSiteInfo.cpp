/*
 * Copies the decoded fields of a SiteInfo into plain members for QML and compares them one by one;
 * the record's extra byte is not carried over.
 */
#include "QSiteInfo.h"

QSiteInfo::QSiteInfo(const SiteInfo &info)
    : authenticationMode(info.authenticationMode())
    , encryptionMode(info.encryptionMode())
    , channel(info.channel())
    , signalStrength(info.signalStrength())
    , ssid(info.ssid())
{
}

bool QSiteInfo::operator==(const QSiteInfo &other) const
{
    return authenticationMode == other.authenticationMode && encryptionMode == other.encryptionMode
        && channel == other.channel && signalStrength == other.signalStrength && ssid == other.ssid;
}
