/*
 * Calls registerQNotificationType() on construction, before this object can emit its signals.
 */
#include "WifiSettings.h"

WifiSettings::WifiSettings(QObject *parent)
    : QObject(parent)
{
    registerQNotificationType();
}
