#ifndef WIFISETTINGS_H
#define WIFISETTINGS_H

#include <QObject>

#include "QNotification.h"

// A mixer's Wi-Fi settings, present only on models with Wi-Fi; for now the
// signals the connection listens to.
class WifiSettings : public QObject
{
    Q_OBJECT

public:
    explicit WifiSettings(QObject *parent = nullptr);

signals:
    // Keys "collapseTunnel" and "info" (the network record to send).
    void triggerWifiSettingsChange(QNotification record);
    void doSiteSurvey();
};

#endif // WIFISETTINGS_H
