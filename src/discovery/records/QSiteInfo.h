#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include "SiteInfo.h"

// One detected network as QML sees it (meta type "QSiteInfo"); a plain value
// whose properties have no change signals.
class QSiteInfo
{
    Q_GADGET
    Q_PROPERTY(uchar authenticationMode MEMBER authenticationMode CONSTANT)
    Q_PROPERTY(uchar encryptionMode MEMBER encryptionMode CONSTANT)
    Q_PROPERTY(uchar channel MEMBER channel CONSTANT)
    Q_PROPERTY(quint32 signalStrength MEMBER signalStrength CONSTANT)
    Q_PROPERTY(QString ssid MEMBER ssid CONSTANT)

public:
    QSiteInfo() = default;
    explicit QSiteInfo(const SiteInfo &info);

    uchar authenticationMode = 0;
    uchar encryptionMode = 0;
    uchar channel = 0;
    quint32 signalStrength = 0;
    QString ssid;

    bool operator==(const QSiteInfo &other) const;
};

Q_DECLARE_METATYPE(QSiteInfo)
