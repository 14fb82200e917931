#include "ReadMachine.h"
#include "DeviceAlerts.h"

#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"
#include "TempFolder.h"

ReadMachine::ReadMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void ReadMachine::applyToShow()
{
    FileTransferObject* transfer = device->transfers().getCurrentTransfer();
    if (!transfer || !transfer->file)
        return;
    const QString name = transfer->file->name;
    const QString path = QStringLiteral("%1/%2").arg(TempFolder::path(), name);
    int fileId = -1;
    if (name != QLatin1String("Notes.txt")) {
        QString number = name;
        number.remove(QStringLiteral(".png")).remove(QStringLiteral("Image")).remove(QStringLiteral("Show"));
        fileId = number.isEmpty() ? 0 : number.toInt();
    }
    OrvDevice* mixer = device->getDevice();
    const quint32 lockTime = device->session().lockTimestamp;
    ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteAddShowFile(mixer, fileId, path, lockTime); });
}

StateEvent* ReadMachine::hitWaypoint(read_waypoint waypoint, const WaypointInput* input)
{
    OrvDevice* mixer = device->getDevice();
    if (!running) {
        if (waypoint == READ_START) {
            running = true;
            step = 0;
            if (!device->transfers().getNextFileFrom(&device->session().readQueue))
                running = false;
        }
        return nullptr;
    }
    switch (waypoint) {
    case READ_FILE_RECEIVED:
        if (step != 0)
            return nullptr;
        step = 1;
        return ShowEditSupport::showCrcQuestion(mixer);
    case READ_SHOW_CRC:
        if (step != 1)
            return nullptr;
        step = 2;
        applyToShow();
        if (device->session().readQueue.isEmpty())
            return ShowEditSupport::compareShowCrc(mixer, crcOf(input));
        // The next queued file; its own comparison follows its download.
        running = false;
        StateEvent::drop(hitWaypoint(READ_START, nullptr));
        return StateEvent::nullEvent();
    case READ_CONFIRMED:
        if (step == 2)
            step = 3;
        return nullptr;
    case READ_DISCONNECTED:
        if (step != 2)
            return nullptr;
        step = 4;
        running = false;
        device->alerts().disconnectAlert(
            QStringLiteral("The file received from the %1 is corrupt or partial.  Please reconnect and resync.")
                .arg(mixer ? mixer->modelName() : QString()));
        return nullptr;
    case READ_UNLOCKED:
        if (step != 3)
            return nullptr;
        step = 5;
        running = false;
        if (mixer)
            mixer->unlockShowOperations();
        return nullptr;
    case READ_STOP:
        running = false;
        return nullptr;
    default:
        return nullptr;
    }
}
