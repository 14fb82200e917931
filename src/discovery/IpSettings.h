#ifndef IPSETTINGS_H
#define IPSETTINGS_H

#include <QObject>

#include "QNotification.h"

// A mixer's wired IP configuration; for now the initial state (dynamic
// addressing, no addresses) and the signals the connection listens to.
class IpSettings : public QObject
{
    Q_OBJECT

public:
    explicit IpSettings(QObject *parent = nullptr);

signals:
    void ipSettingsChanged();
    // Keys "collapseTunnel", "isStatic", "staticAddress", "subnetMask",
    // "defaultGateway" (addresses as unsigned 32-bit numbers).
    void trigger_ip_change(QNotification record);
};

#endif // IPSETTINGS_H
