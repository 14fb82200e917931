#include "PullMachine.h"
#include "DeviceAlerts.h"

#include "UpdateFlow.h"
#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GetMachine.h"
#include "GuiThreadCall.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "ReadMachine.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"
#include "TempFolder.h"

PullMachine::PullMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

OrvDevice* PullMachine::mixer() const
{
    return device->getDevice();
}

StateEvent* PullMachine::start()
{
    running = true;
    step = PULL_START;
    fetching = repeat = superseded = refused = false;
    pulling = true;
    if (OrvDevice* m = mixer()) {
        if (!m->isAllShowOperationsLocked())
            m->lockAllShowOperations();
    }
    for (QObject* file : device->session().readQueue)
        file->deleteLater();
    device->session().readQueue.clear();
    device->sendEvent(new StateEvent(CarilloShowRequests::showReady(),
                                     QStringLiteral("ENQUEUEing SHOW READY message...")));
    return nullptr;
}

StateEvent* PullMachine::startOver()
{
    running = false;
    return start();
}

StateEvent* PullMachine::drop()
{
    pulling = pending = running = repeat = superseded = refused = false;
    retries = 0;
    if (OrvDevice* m = mixer()) {
        if (m->isShowOperationsLocked())
            m->unlockShowOperations();
    }
    return nullptr;
}

StateEvent* PullMachine::preliminary(pull_waypoint waypoint)
{
    if (waypoint != PULL_UNLOCKED_4 && !pulling && !refused) {
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
    }
    if (device->session().lockLevelFlags[0]) {
        if (pulling) {
            repeat = false;
            return startOver();
        }
    } else if (pulling) {
        repeat = true;
    }
    if (refused) {
        refused = false;
        if (pulling)
            repeat = true;
        else if (device->machines().readMachine->isRunning())
            pending = true;
        else
            return startOver();
    }
    return nullptr;
}

StateEvent* PullMachine::hitWaypoint(pull_waypoint waypoint, const WaypointInput* input)
{
    if (waypoint == PULL_UNLOCKED_2 || waypoint == PULL_UNLOCKED_3 || waypoint == PULL_UNLOCKED_4)
        return preliminary(waypoint);

    if (!running) {
        switch (waypoint) {
        case PULL_START:
            return start();
        case PULL_DEVICE_CRC:
        case PULL_CHECK_CRC:
            pullWithInput(mixer(), input);
            return nullptr;
        case PULL_RESET:
            // Nothing runs: only the flags go.
            pulling = pending = repeat = superseded = refused = fetching = false;
            retries = 0;
            return nullptr;
        default:
            return nullptr;
        }
    }

    switch (waypoint) {
    case PULL_START:
    case PULL_UNLOCKED_2:
    case PULL_UNLOCKED_3:
    case PULL_UNLOCKED_4:
        return nullptr;
    case PULL_REFUSED:
        if (pulling) {
            pulling = false;
            refused = true;
        }
        return nullptr;
    case PULL_DEVICE_CRC:
        if (repeat) {
            repeat = false;
            return startOver();
        }
        return nullptr;
    case PULL_CHECK_CRC:
        pullWithInput(mixer(), input);
        return nullptr;
    case PULL_READY_NOW:
        if (step == PULL_START)
            step = PULL_READY_NOW;
        return nullptr;
    case PULL_READY:
        if (step == PULL_START)
            step = PULL_READY;
        return nullptr;
    case PULL_LOCKED:
        if (step == PULL_READY)
            step = PULL_LOCKED;
        return nullptr;
    case PULL_UNLOCKED:
        if (step != PULL_READY_NOW && step != PULL_READY && step != PULL_LOCKED)
            return nullptr;
        step = PULL_UNLOCKED;
        if (!pulling)
            return nullptr;
        if (superseded) {
            superseded = false;
            return drop();
        }
        if (repeat) {
            repeat = false;
            return startOver();
        }
        if (!fetching) {
            fetching = true;
            QString name = QStringLiteral("Show.zip");
            device->transfers().replaceCurrentTransfer(device->transfers().selectFile(name, CARILLO_FILE_SHOW));
            device->transfers().startGetMachine(device->transfers().getCurrentTransfer());
        }
        return nullptr;
    case PULL_FILE_READY:
        if (step != PULL_UNLOCKED)
            return nullptr;
        step = PULL_FILE_READY;
        return superseded || repeat ? StateEvent::nullEvent() : nullptr;
    case PULL_FILE_DATA:
        if (step != PULL_FILE_READY && step != PULL_FILE_DATA)
            return nullptr;
        step = PULL_FILE_DATA;
        return superseded || repeat ? StateEvent::nullEvent() : nullptr;
    case PULL_FILE_CLOSED:
        // Also taken where the pull gave the download up at its file
        // information, so that the pull does not stay there.
        if (step != PULL_FILE_DATA && step != PULL_FILE_READY)
            return nullptr;
        step = PULL_FILE_CLOSED;
        if (!pulling)
            return nullptr;
        if (superseded) {
            superseded = false;
            return drop();
        }
        if (repeat) {
            repeat = false;
            return startOver();
        }
        if (!mixer() || !mixer()->parameterModel())
            return nullptr;
        // The archive is whole on disk: the library unpacks it while the
        // show checksum is asked for.
        if (FileTransferObject* transfer = device->transfers().getCurrentTransfer(); transfer && !transfer->failed)
            ShowLibraryLink::preparePull(TempFolder::filePath(transfer->file->name), mixer());
        return new StateEvent(CarilloParameterRequests::singleGet(
                                  quint32(mixer()->parameterModel()->infoCrcId()), ORV_TARGET_INFO),
                              QStringLiteral("ENQUEUEing GET SHOW CRC message..."));
    case PULL_SHOW_CRC:
        if (step != PULL_FILE_CLOSED)
            return nullptr;
        step = PULL_SHOW_CRC;
        if (!pulling)
            return nullptr;
        return showCrc(input);
    case PULL_DISCONNECTED:
        if (step != PULL_SHOW_CRC)
            return nullptr;
        step = PULL_DISCONNECTED;
        if (pulling) {
            pulling = running = false;
            ShowLibraryLink::loadCurrentShow(mixer());
            device->alerts().disconnectAlert(
                QStringLiteral("The Show file received from the %1 is corrupt or partial.  Please reconnect and resync.")
                    .arg(device->deviceModelName()));
        }
        return nullptr;
    case PULL_RESET:
        return drop();
    case PULL_CLEANUP:
        running = false;
        if (pulling) {
            pulling = false;
            ShowLibraryLink::loadCurrentShow(mixer());
        }
        return nullptr;
    }
    return nullptr;
}

StateEvent* PullMachine::showCrc(const WaypointInput* input)
{
    if (superseded) {
        superseded = false;
        return drop();
    }
    if (repeat) {
        repeat = false;
        return startOver();
    }
    const quint32 crc = crcOf(input);
    FileTransferObject* transfer = device->transfers().getCurrentTransfer();
    const bool failed = !transfer || transfer->failed;
    bool ok = false;
    // A failed download leaves no archive of this pull; whatever lies under
    // that name is not the mixer's show.
    if (!failed) {
        const QString zipPath = TempFolder::filePath(transfer->file->name);
        ok = ShowLibraryLink::addPulledShow(zipPath, mixer(), crc, false);
    }
    if (!failed && ok) {
        ShowLibraryLink::loadPulledShow(mixer());
        retries = 0;
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
        pulling = running = false;
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        return device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SHOW_PULLED, nullptr);
    }
    if (retries++ <= 2)
        return startOver();
    return new StateEvent(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_SHOW_LOADED),
                          QStringLiteral("ENQUEUEing DISCONNECT message..."));
}

void PullMachine::pullWithInput(OrvDevice* m, const WaypointInput* fields)
{
    const quint32 crc = crcOf(fields);
    const OrvDevice::ShowSummary show = m ? m->currentShowSummary() : OrvDevice::ShowSummary();
    if (!show.present || crc != show.crc) {
        const bool known = ShowLibraryLink::showExists(crc);
        ConnectShowComparison& shows = device->machines().connectMachine->showComparison();
        shows.deviceShowKnown = known;
        if (known)
            shows.deviceShowCrc = crc;
        if (!known) {
            if (device->session().lockLevelFlags[0]) {
                device->session().lockLevelFlags[0] = false;
                startOver();
            } else if (!pulling) {
                startOver();
            } else {
                repeat = true;
            }
            return;
        }
    }
    if (pulling)
        superseded = true;
    ShowLibraryLink::loadShowWithCrc(crc, m);
}
