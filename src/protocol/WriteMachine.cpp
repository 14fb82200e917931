#include "WriteMachine.h"
#include "DeviceAlerts.h"

#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "PullMachine.h"
#include "ReadMachine.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

WriteMachine::WriteMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

void WriteMachine::cancelOnShow()
{
    OrvDevice* mixer = device->getDevice();
    const int id = notes ? -1 : fileId;
    ShowLibraryLink::onLibrary([mixer, id](ShowLibraryLink* link) { link->cancelSetShowFile(mixer, id); });
}

StateEvent* WriteMachine::remoteChange(const WaypointInput* input)
{
    OrvDevice* mixer = device->getDevice();
    running = true;
    step = 2;
    awaiting = accepted = remote = notes = false;
    device->session().fileCrcSetPending = false;
    const quint32 crc = crcOf(input);
    const int id = ShowEditSupport::fileIdForCrcId(mixer, crcPidOf(input));
    if (id < -1) {
        running = false;
        return nullptr;
    }
    notes = id == -1;
    fileId = id;
    if (crc == ShowLibraryLink::fileCrc(mixer, id)) {
        // The show holds this file already.
        remote = true;
        return new StateEvent(CarilloShowRequests::showOk(), QStringLiteral("ENQUEUEing SHOW OK message..."));
    }
    if (crc == 0) {
        // A deletion: the erase machine takes it.
        StateEvent::drop(hitWaypoint(WRITE_RESET, nullptr));
        return nullptr;
    }
    QString name = ShowEditSupport::fileNameForId(id);
    device->session().readQueue.append(new FileObject(name, notes ? CARILLO_FILE_NOTES : CARILLO_FILE_IMAGE));
    if (!device->machines().pullMachine->pulling && !device->machines().readMachine->isRunning()) {
        if (mixer)
            mixer->lockVolatileShowOperations();
        remote = true;
        StateEvent::drop(device->machines().readMachine->hitWaypoint(READ_START, nullptr));
    } else {
        // The running read fetches the file after its current one and ends
        // the exchange; this machine has nothing more to do.
        running = false;
    }
    return nullptr;
}

StateEvent* WriteMachine::hitWaypoint(write_waypoint waypoint, const WaypointInput* input)
{
    OrvDevice* mixer = device->getDevice();
    if (waypoint == WRITE_REMOTE) {
        // The mixer holds its lock for this application's own write.
        if (running && (awaiting || accepted))
            return nullptr;
        return remoteChange(input);
    }
    if (!running) {
        if (waypoint != WRITE_START)
            return nullptr;
        running = true;
        step = 0;
        awaiting = accepted = remote = false;
        device->session().fileCrcSetPending = false;
        const ShowFileEdit* edit = inputAs<ShowFileEdit>(input);
        fileId = edit ? edit->fileId : 0;
        notes = fileId == -1;
        crcPid = ShowEditSupport::fileCrcId(mixer, fileId);
        awaiting = true;
        const quint32 time = edit ? edit->timestamp : 0u;
        device->sendEvent(new StateEvent(CarilloShowRequests::writeShowAtTime(time),
                                         QStringLiteral("ENQUEUEing WRITE SHOW message...")));
        return nullptr;
    }

    switch (waypoint) {
    case WRITE_REFUSED:
        if (!awaiting)
            return nullptr;
        awaiting = running = false;
        cancelOnShow();
        if (mixer)
            mixer->unlockShowOperations();
        device->alerts().collisionAlert(QString::fromLatin1(ShowEditSupport::collisionText()));
        return nullptr;
    case WRITE_ACCEPTED:
        if (step != 0)
            return nullptr;
        step = 3;
        if (awaiting) {
            awaiting = false;
            accepted = true;
        }
        return nullptr;
    case WRITE_LOCKED:
        if (step != 3)
            return nullptr;
        step = 4;
        if (accepted)
            device->transfers().startPostMachine(device->transfers().getCurrentTransfer());
        return nullptr;
    case WRITE_PROCESSED:
        if (step != 4)
            return nullptr;
        step = 5;
        if (!accepted || crcPid < 0 || !device->transfers().getCurrentTransfer())
            return nullptr;
        device->session().fileCrcSetPending = true;
        {
            const int pid = crcPid;
            crcPid = -1;
            return new StateEvent(CarilloParameterRequests::singleSet(ORV_TARGET_INFO, 0, quint32(pid),
                                                                      device->transfers().getCurrentTransfer()->crc),
                                  QStringLiteral("ENQUEUEing SET FILE CRC message..."));
        }
    case WRITE_PROCESS_FAILED:
        if (step != 4)
            return nullptr;
        step = 6;
        if (accepted) {
            accepted = running = false;
            cancelOnShow();
            if (mixer)
                mixer->unlockShowOperations();
        }
        return nullptr;
    case WRITE_SET_DONE:
        if (step != 5)
            return nullptr;
        step = 7;
        device->session().fileCrcSetPending = false;
        return ShowEditSupport::showCrcQuestion(mixer);
    case WRITE_SHOW_CRC:
        if (step != 7)
            return nullptr;
        step = 8;
        if (!accepted)
            return nullptr;
        {
            const int id = notes ? -1 : fileId;
            ShowLibraryLink::onLibrary([mixer, id](ShowLibraryLink* link) { link->finishSetShowFile(mixer, id); });
        }
        return ShowEditSupport::compareShowCrc(mixer, crcOf(input));
    case WRITE_CONFIRMED:
        if (step == 8 || step == 2)
            step = 9;
        return nullptr;
    case WRITE_DISCONNECTED:
        if (step != 8)
            return nullptr;
        step = 10;
        if (accepted) {
            accepted = running = false;
            cancelOnShow();
            device->alerts().disconnectAlert(
                QStringLiteral("The file received by the %1 is corrupt or partial.  Please reconnect and resync.")
                    .arg(mixer ? mixer->modelName() : QString()));
        }
        return nullptr;
    case WRITE_UNLOCKED:
        if (step != 9 && step != 2)
            return nullptr;
        step = 11;
        if (accepted) {
            accepted = running = false;
            if (mixer)
                mixer->unlockShowOperations();
        } else if (remote) {
            remote = running = false;
        } else {
            running = false;
        }
        return nullptr;
    case WRITE_RESET:
        running = false;
        if (awaiting || accepted) {
            awaiting = accepted = false;
            cancelOnShow();
        }
        return nullptr;
    default:
        return nullptr;
    }
}
