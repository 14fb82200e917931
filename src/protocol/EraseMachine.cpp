/*
 * Deletes show files step by step through one transition table, which hitWaypoint hands to
 * MachineTable::take. An own deletion runs from start through acceptance, lock and zeroed
 * checksums to the show checksum question, while one reported by the mixer removes its files at
 * once and joins at that question. Both then go through removeAndCompare and end in finish or
 * deletionFailed. The flag awaiting covers the time until SET SHOW is answered and active the time
 * after it, and most actions do nothing unless their flag is set.
 */
#include "EraseMachine.h"
#include "DeviceAlerts.h"

#include "MachineContext.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "PullMachine.h"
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

void EraseMachine::removeFromShow(int fileId)
{
    OrvDevice* mixer = device->getDevice();
    // The lock time is read here and captured by value, so the callable does not depend on the
    // session still holding the same time when it runs.
    const quint32 lockTime = device->session().lockTimestamp;
    ShowLibraryLink::onLibrary(mixer, [=](ShowLibraryLink* link) { link->remoteRemoveShowFile(mixer, fileId, lockTime); });
}

// ---- The transition table ---------------------------------------------------------

const std::vector<EraseMachine::Transition>& EraseMachine::transitions()
{
    using M = EraseMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    const auto either = MachineRun::Either;
    // A row holds the run state it needs, the waypoint, the steps it is taken from, the step it
    // leads to, the action and the text for the printed table. The two remote rows name no next
    // step because beginRemote sets it, and only when it lets the report in.
    static const std::vector<Transition> table {
        { either, ERASE_REMOTE, {}, {}, &M::remoteFile,
          "remove the file from the show, GET SHOW CRC (nothing while an own deletion runs)" },
        { either, ERASE_REMOTE_IMAGES, {}, {}, &M::remoteImages,
          "remove the images from the show, GET SHOW CRC (nothing while an own deletion runs)" },
        { stopped, ERASE_START, {}, S::Started, &M::start, "SET SHOW (at once), or stop with nothing to delete" },
        { running, ERASE_START, {}, {}, nullptr, "nothing (already deleting)" },
        { running, ERASE_REFUSED, {}, {}, &M::refused, "stop, collision notice" },
        { running, ERASE_ACCEPTED, { S::Started }, S::Accepted, &M::acceptedByDevice, "nothing" },
        { running, ERASE_LOCKED, { S::Accepted }, S::Locked, &M::clearFileCrcs, "SET INFO PARAMETER (checksums 0)" },
        { running, ERASE_SET_DONE, { S::Locked }, S::SetDone, &M::askShowCrc, "GET SHOW CRC" },
        { running, ERASE_SHOW_CRC, { S::Remote, S::RemoteImages, S::SetDone }, S::ShowCrc, &M::removeAndCompare,
          "remove from the show; SHOW OK when the checksums agree, else DISCONNECT (code 6)" },
        { running, ERASE_CONFIRMED, { S::ShowCrc }, S::Confirmed, nullptr, "nothing" },
        { running, ERASE_DISCONNECTED, { S::ShowCrc }, S::Disconnected, &M::deletionFailed,
          "stop, failed-deletion notice" },
        { running, ERASE_UNLOCKED, { S::Confirmed }, S::Unlocked, &M::finish, "stop" },
        { running, ERASE_RESET, {}, {}, &M::reset, "stop" },
    };
    return table;
}

QString EraseMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* EraseMachine::hitWaypoint(erase_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

bool EraseMachine::beginRemote(Step at)
{
    // An own deletion in flight wins over a report, but a remote run still open is simply replaced
    // by the newer report.
    if (running && own)
        return false;
    running = true;
    own = false;
    step = at;
    awaiting = active = false;
    // Ids left from an own deletion that was reset midway would otherwise be removed from the show
    // by removeAndCompare.
    fileIds.clear();
    device->session().fileCrcSetPending = false;
    return true;
}

StateEvent* EraseMachine::remoteFile(const WaypointInput* input)
{
    if (!beginRemote(Step::Remote))
        return nullptr;
    OrvDevice* mixer = device->getDevice();
    const quint32 crc = crcOf(input);
    const int id = ShowEditSupport::fileIdForCrcId(mixer, crcPidOf(input));
    // Only a checksum of 0 that differs from the show's own counts as a deletion. With 0 reported
    // and 1234 held the file is removed; with 0 on both sides, or 77 reported, the run is ended
    // through the reset waypoint.
    if (id < -1 || crc != 0 || crc == ShowLibraryLink::fileCrc(mixer, id)) {
        // A changed file (the write machine's) or one the show lacks already.
        StateEvent::drop(hitWaypoint(ERASE_RESET, nullptr));
        return nullptr;
    }
    // No acceptance comes for a deletion made elsewhere, so active is set by hand; without it
    // removeAndCompare would ignore the checksum answer.
    active = true;
    removeFromShow(id);
    return showCrcQuestion();
}

StateEvent* EraseMachine::remoteImages(const WaypointInput* input)
{
    if (!beginRemote(Step::RemoteImages))
        return nullptr;
    active = true;
    const ShowFileEdit* edit = inputAs<ShowFileEdit>(input);
    const QVariantList indices = edit ? edit->imageIndices : QVariantList();
    // The indices are removed straight away and not put into fileIds, so removeAndCompare finds an
    // empty list and does not remove them twice.
    for (const QVariant& index : indices)
        removeFromShow(index.toInt());
    return showCrcQuestion();
}

StateEvent* EraseMachine::start(const WaypointInput* input)
{
    OrvDevice* mixer = device->getDevice();
    running = true;
    own = true;
    awaiting = active = false;
    device->session().fileCrcSetPending = false;
    fileIds.clear();
    const ShowFileEdit* edit = inputAs<ShowFileEdit>(input);
    const QVariantList ids = edit ? edit->fileIds : QVariantList();
    for (const QVariant& id : ids) {
        const int fileId = id.toInt();
        // Ids out of range and files without a checksum id are skipped: of -1, 3 and 70, the last
        // is always dropped. clearFileCrcs relies on this when it casts the checksum id to
        // unsigned.
        if (fileId >= -1 && fileId <= 64 && ShowEditSupport::fileCrcId(mixer, fileId) >= 0)
            fileIds.append(fileId);
    }
    if (fileIds.isEmpty()) {
        // Nothing to delete: nothing is asked and nothing waits.
        running = false;
        return nullptr;
    }
    // The flag is set before SET SHOW goes out, as both the refusal and the acceptance are ignored
    // without it. The request is sent directly, so the action itself returns no step.
    awaiting = true;
    const quint32 time = edit ? edit->timestamp : 0u;
    device->sendEvent(new StateEvent(CarilloShowRequests::setShowAtTime(time),
                                     QStringLiteral("ENQUEUEing SET SHOW message...")));
    return nullptr;
}

StateEvent* EraseMachine::refused(const WaypointInput*)
{
    // A refusal counts only while SET SHOW is unanswered; once accepted, the deletion is not
    // stopped by it.
    if (!awaiting)
        return nullptr;
    awaiting = running = false;
    if (OrvDevice* mixer = device->getDevice())
        mixer->unlockShowOperations();
    device->alerts().collisionAlert(QString::fromLatin1(ShowEditSupport::collisionText()));
    return nullptr;
}

StateEvent* EraseMachine::acceptedByDevice(const WaypointInput*)
{
    if (awaiting) {
        awaiting = false;
        active = true;
    }
    return nullptr;
}

StateEvent* EraseMachine::clearFileCrcs(const WaypointInput*)
{
    if (!active || fileIds.isEmpty())
        return nullptr;
    OrvDevice* mixer = device->getDevice();
    // The flag stands from this request until askShowCrc clears it; a new start or remote report
    // clears it too, in case the exchange broke off between.
    device->session().fileCrcSetPending = true;
    // A deleted file's checksum is 0 on both sides.
    QVector<CarilloParameterWord> words;
    for (int fileId : qAsConst(fileIds))
        words.append({ quint32(ShowEditSupport::fileCrcId(mixer, fileId)), 0u });
    return new StateEvent(CarilloParameterRequests::multiSet(ORV_TARGET_INFO, words),
                          QStringLiteral("ENQUEUEing SET INFO PARAMETER message..."));
}

StateEvent* EraseMachine::askShowCrc(const WaypointInput*)
{
    device->session().fileCrcSetPending = false;
    return showCrcQuestion();
}

StateEvent* EraseMachine::removeAndCompare(const WaypointInput* input)
{
    if (!active)
        return nullptr;
    // The files are handed over for removal ahead of the comparison, because the device's checksum
    // already belongs to a show without them. The list is then emptied so that no later checksum
    // removes them again.
    for (int fileId : qAsConst(fileIds))
        removeFromShow(fileId);
    fileIds.clear();
    return ShowEditSupport::compareShowCrc(device->getDevice(), crcOf(input), device->machines().pullMachine);
}

StateEvent* EraseMachine::deletionFailed(const WaypointInput*)
{
    if (active) {
        OrvDevice* mixer = device->getDevice();
        active = running = false;
        // The device pointer may be null by now, in which case the notice is still shown, with an
        // empty model name.
        device->alerts().disconnectAlert(
            QStringLiteral("The attempt to delete a file on the %1 failed.  Please reconnect and resync.")
                .arg(mixer ? mixer->modelName() : QString()));
    }
    return nullptr;
}

StateEvent* EraseMachine::finish(const WaypointInput*)
{
    // A run reported by the mixer passes here as well, since active is set for both kinds.
    if (active) {
        active = running = false;
        if (OrvDevice* mixer = device->getDevice())
            mixer->unlockShowOperations();
    }
    return nullptr;
}

StateEvent* EraseMachine::reset(const WaypointInput*)
{
    // Only the flags are cleared. The ids stay in fileIds until the next start or remote report
    // empties the list.
    running = awaiting = active = false;
    return nullptr;
}
