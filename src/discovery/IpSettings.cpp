/*
 * Runs registerQNotificationType on construction, before the instance can emit trigger_ip_change.
 */
#include "IpSettings.h"

IpSettings::IpSettings(QObject *parent)
    : QObject(parent)
{
    registerQNotificationType();
}
