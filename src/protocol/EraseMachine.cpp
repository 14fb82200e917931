#include "EraseMachine.h"
#include "DeviceAlerts.h"

#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"

EraseMachine::EraseMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

StateEvent* EraseMachine::showCrcQuestion() const
{
    return ShowEditSupport::showCrcQuestion(device->getDevice());
}

StateEvent* EraseMachine::hitWaypoint(erase_waypoint waypoint, const WaypointInput* input)
{
    OrvDevice* mixer = device->getDevice();
    const quint32 lockTime = device->session().lockTimestamp;
    auto removeFromShow = [mixer, lockTime](int fileId) {
        ShowLibraryLink::onLibrary([=](ShowLibraryLink* link) { link->remoteRemoveShowFile(mixer, fileId, lockTime); });
    };

    // The mixer's reports of another controller's deletions; an own
    // deletion in flight keeps the machine.
    if ((waypoint == ERASE_REMOTE || waypoint == ERASE_REMOTE_IMAGES) && running && own)
        return nullptr;
    if (waypoint == ERASE_REMOTE) {
        running = true;
        own = false;
        step = 2;
        awaiting = active = false;
        fileIds.clear();
        device->session().fileCrcSetPending = false;
        const quint32 crc = crcOf(input);
        const int id = ShowEditSupport::fileIdForCrcId(mixer, crcPidOf(input));
        if (id < -1 || crc != 0 || crc == ShowLibraryLink::fileCrc(mixer, id)) {
            // A changed file (the write machine's) or one the show lacks already.
            StateEvent::drop(hitWaypoint(ERASE_RESET, nullptr));
            return nullptr;
        }
        active = true;
        removeFromShow(id);
        return showCrcQuestion();
    }
    if (waypoint == ERASE_REMOTE_IMAGES) {
        running = true;
        own = false;
        step = 3;
        awaiting = false;
        fileIds.clear();
        device->session().fileCrcSetPending = false;
        active = true;
        const ShowFileEdit* edit = inputAs<ShowFileEdit>(input);
        const QVariantList indices = edit ? edit->imageIndices : QVariantList();
        for (const QVariant& index : indices)
            removeFromShow(index.toInt());
        return showCrcQuestion();
    }

    if (!running) {
        if (waypoint != ERASE_START)
            return nullptr;
        running = true;
        own = true;
        step = 0;
        awaiting = active = false;
        device->session().fileCrcSetPending = false;
        fileIds.clear();
        const ShowFileEdit* edit = inputAs<ShowFileEdit>(input);
        const QVariantList ids = edit ? edit->fileIds : QVariantList();
        for (const QVariant& id : ids) {
            const int fileId = id.toInt();
            if (fileId >= -1 && fileId <= 64 && ShowEditSupport::fileCrcId(mixer, fileId) >= 0)
                fileIds.append(fileId);
        }
        if (fileIds.isEmpty()) {
            // Nothing to delete: nothing is asked and nothing waits.
            running = false;
            return nullptr;
        }
        awaiting = true;
        const quint32 time = edit ? edit->timestamp : 0u;
        device->sendEvent(new StateEvent(CarilloShowRequests::setShowAtTime(time),
                                         QStringLiteral("ENQUEUEing SET SHOW message...")));
        return nullptr;
    }

    switch (waypoint) {
    case ERASE_REFUSED:
        if (!awaiting)
            return nullptr;
        awaiting = running = false;
        if (mixer)
            mixer->unlockShowOperations();
        device->alerts().collisionAlert(QString::fromLatin1(ShowEditSupport::collisionText()));
        return nullptr;
    case ERASE_ACCEPTED:
        if (step != 0)
            return nullptr;
        step = 4;
        if (awaiting) {
            awaiting = false;
            active = true;
        }
        return nullptr;
    case ERASE_LOCKED: {
        if (step != 4)
            return nullptr;
        step = 5;
        if (!active || fileIds.isEmpty())
            return nullptr;
        device->session().fileCrcSetPending = true;
        // A deleted file's checksum is 0 on both sides.
        QVector<CarilloParameterWord> words;
        for (int fileId : qAsConst(fileIds))
            words.append({ quint32(ShowEditSupport::fileCrcId(mixer, fileId)), 0u });
        return new StateEvent(CarilloParameterRequests::multiSet(ORV_TARGET_INFO, words),
                              QStringLiteral("ENQUEUEing SET INFO PARAMETER message..."));
    }
    case ERASE_SET_DONE:
        if (step != 5)
            return nullptr;
        step = 6;
        device->session().fileCrcSetPending = false;
        return showCrcQuestion();
    case ERASE_SHOW_CRC:
        if (step != 2 && step != 3 && step != 6)
            return nullptr;
        step = 7;
        if (!active)
            return nullptr;
        for (int fileId : qAsConst(fileIds))
            removeFromShow(fileId);
        fileIds.clear();
        return ShowEditSupport::compareShowCrc(mixer, crcOf(input));
    case ERASE_CONFIRMED:
        if (step == 7)
            step = 8;
        return nullptr;
    case ERASE_DISCONNECTED:
        if (step != 7)
            return nullptr;
        step = 9;
        if (active) {
            active = running = false;
            device->alerts().disconnectAlert(
                QStringLiteral("The attempt to delete a file on the %1 failed.  Please reconnect and resync.")
                    .arg(mixer ? mixer->modelName() : QString()));
        }
        return nullptr;
    case ERASE_UNLOCKED:
        if (step != 8)
            return nullptr;
        step = 10;
        if (active) {
            active = running = false;
            if (mixer)
                mixer->unlockShowOperations();
        }
        return nullptr;
    case ERASE_RESET:
        running = awaiting = active = false;
        return nullptr;
    default:
        return nullptr;
    }
}
