// The request slots (names beginning with trigger) through which the GUI side
// asks a connected device for something. Those not built yet do nothing until
// they are written here. triggerAbortUpdate lives with the firmware-update
// dialogs (CarilloDeviceAlerts.cpp), triggerFileBrowse with the file
// selection (CarilloDeviceFileSelection.cpp).

#include "CarilloDevice.h"

#include "FileTransferObject.h"
#include "OrvDevice.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"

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

void CarilloDevice::triggerPushShow(OrvDevice* orvDevice, QString path)
{
    // Only a push meant for this connection's own mixer.
    if (!orvDevice || !device || orvDevice->record()->name != device->record()->name)
        return;
    replaceCurrentTransfer(selectAndOpenFileFromFullPath(path, CARILLO_FILE_SHOW));
    if (!currentTransfer)
        return;
    if (!device->isAllShowOperationsLocked())
        device->lockAllShowOperations();
    sendEvent(pushMachine->hitWaypoint(PUSH_START, nullptr));
}

void CarilloDevice::triggerPullShow()
{
    if (pullMachine->pulling)
        pullMachine->repeat = true;
    else if (readMachine->isRunning())
        pullMachine->pending = true;
    else
        sendEvent(pullMachine->hitWaypoint(PULL_START, nullptr));
}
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
