// The request slots (names beginning with trigger) through which the GUI side
// asks a connected device for something, and the file browse slot. Not built
// yet: each does nothing until it is written here. triggerAbortUpdate lives
// with the firmware-update dialogs (CarilloDeviceAlerts.cpp).

#include "CarilloDevice.h"

void CarilloDevice::triggerSetDeviceName(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerLoadSnapshot(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerStoreSnapshot(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerDeleteSnapshot(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerNameSnapshot(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerWriteShowImage(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerDeleteShowImage(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerWriteShowNotes(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerDeleteShowNotes(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerSetShowParameter(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerNameShow(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerPushShow(OrvDevice* orvDevice, QString path) { Q_UNUSED(orvDevice) Q_UNUSED(path) }
void CarilloDevice::triggerPullShow() {}
void CarilloDevice::triggerIpChange(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerWifiChange(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerSiteSurvey() {}
void CarilloDevice::triggerGetSubdeviceName() {}
void CarilloDevice::triggerSetDeviceConfig(QNotification record) { Q_UNUSED(record) }
void CarilloDevice::triggerSendTransportCommand(uint command, uint data) { Q_UNUSED(command) Q_UNUSED(data) }
void CarilloDevice::triggerSendStringTransportCommand(uint command, QString data)
{
    Q_UNUSED(command) Q_UNUSED(data)
}
void CarilloDevice::triggerTidewellStatusMessage(bool multitrack) { Q_UNUSED(multitrack) }
bool CarilloDevice::triggerFileBrowse(QString fileName)
{
    Q_UNUSED(fileName)
    return false;
}
