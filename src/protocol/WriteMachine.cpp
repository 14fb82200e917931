/*
 * Steps a file write through its exchange with the mixer, and takes in file checksums that the
 * mixer reports. Waypoints enter through hitWaypoint, which runs them against the transition
 * table; the action chosen there returns the next event to send, or null. The table orders the
 * steps, while the flags tell the actions which exchange they are in: awaiting (request sent, no
 * answer yet), accepted (the mixer took it) and remote (a file changed elsewhere). One machine
 * serves both kinds of exchange, so they share step, fileId and notes.
 */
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

// Withdraws the pending file from the show. The lambda holds its own copies of the mixer pointer
// and the id, so it does not depend on fields that the next exchange overwrites. Each caller
// clears its flags before coming here.
void WriteMachine::cancelOnShow()
{
    OrvDevice* mixer = device->getDevice();
    const int id = notes ? -1 : fileId;
    ShowLibraryLink::onLibrary(mixer, [mixer, id](ShowLibraryLink* link) { link->cancelSetShowFile(mixer, id); });
}

// ---- The transition table ---------------------------------------------------------

const std::vector<WriteMachine::Transition>& WriteMachine::transitions()
{
    using M = WriteMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    const auto either = MachineRun::Either;
    // Built on the first call and reused afterwards. A row holds the run state, the waypoint, the
    // steps it may follow, the next step, the action and the printed text. The WRITE_REMOTE row
    // names no next step because remoteChange sets Step::Remote itself, and must leave step alone
    // when it returns early during a write.
    static const std::vector<Transition> table {
        { either, WRITE_REMOTE, {}, {}, &M::remoteChange,
          "SHOW OK when the show holds the file, else queue it for the read machine "
          "(nothing while this application's own write holds the lock)" },
        { stopped, WRITE_START, {}, S::Started, &M::start, "WRITE SHOW (at once)" },
        { running, WRITE_START, {}, {}, nullptr, "nothing (already writing)" },
        { running, WRITE_REFUSED, {}, {}, &M::refused, "stop, cancel on the show, collision notice" },
        { running, WRITE_ACCEPTED, { S::Started }, S::Accepted, &M::acceptedByDevice, "nothing" },
        { running, WRITE_LOCKED, { S::Accepted }, S::Locked, &M::upload, "upload the file" },
        { running, WRITE_PROCESSED, { S::Locked }, S::Processed, &M::setFileCrc, "SET FILE CRC" },
        { running, WRITE_PROCESS_FAILED, { S::Locked }, S::ProcessFailed, &M::processFailed,
          "stop, cancel on the show" },
        { running, WRITE_SET_DONE, { S::Processed }, S::SetDone, &M::askShowCrc, "GET SHOW CRC" },
        { running, WRITE_SHOW_CRC, { S::SetDone }, S::ShowCrc, &M::compareShowCrc,
          "finish on the show; SHOW OK when the checksums agree, else DISCONNECT (code 6)" },
        { running, WRITE_CONFIRMED, { S::ShowCrc, S::Remote }, S::Confirmed, nullptr, "nothing" },
        { running, WRITE_DISCONNECTED, { S::ShowCrc }, S::Disconnected, &M::fileCorrupt,
          "stop, cancel on the show, corrupt-file notice" },
        { running, WRITE_UNLOCKED, { S::Confirmed, S::Remote }, S::Unlocked, &M::finish, "stop" },
        { running, WRITE_RESET, {}, {}, &M::reset, "stop, cancel a write in flight" },
    };
    return table;
}

QString WriteMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* WriteMachine::hitWaypoint(write_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* WriteMachine::remoteChange(const WaypointInput* input)
{
    // The mixer holds its lock for this application's own write.
    if (running && (awaiting || accepted))
        return nullptr;
    OrvDevice* mixer = device->getDevice();
    running = true;
    step = Step::Remote;
    // Past the check above no write is in flight, so leftovers of an earlier exchange can go. With
    // awaiting and accepted false, the WRITE_RESET below merely clears running and cancels nothing
    // on the show.
    awaiting = accepted = remote = notes = false;
    device->session().fileCrcSetPending = false;
    const quint32 crc = crcOf(input);
    const int id = ShowEditSupport::fileIdForCrcId(mixer, crcPidOf(input));
    // The lowest file id is -1, the notes; anything below it means the checksum belongs to no show
    // file, and the exchange ends before the queue is touched.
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
    // Queued before the other machines are checked, so that a read started below already finds the
    // file waiting.
    device->session().readQueue.append(new FileObject(name, notes ? CARILLO_FILE_NOTES : CARILLO_FILE_IMAGE));
    if (!device->machines().pullMachine->pulling && !device->machines().readMachine->isRunning()) {
        if (mixer)
            mixer->lockVolatileShowOperations();
        // running stays true on this path, and Step::Remote lets WRITE_CONFIRMED or WRITE_UNLOCKED
        // follow, which is how the exchange ends.
        remote = true;
        StateEvent::drop(device->machines().readMachine->hitWaypoint(READ_START, nullptr));
    } else {
        // The running read fetches the file after its current one and ends
        // the exchange; this machine has nothing more to do.
        running = false;
    }
    return nullptr;
}

// Opens a write. Without a ShowFileEdit input the file id falls back to 0, the show picture, and
// the time to 0. The request leaves through sendEvent instead of the return value, and awaiting is
// set first because refused() and acceptedByDevice() ignore an answer without it.
StateEvent* WriteMachine::start(const WaypointInput* input)
{
    running = true;
    awaiting = accepted = remote = false;
    device->session().fileCrcSetPending = false;
    const ShowFileEdit* edit = inputAs<ShowFileEdit>(input);
    fileId = edit ? edit->fileId : 0;
    notes = fileId == -1;
    crcPid = ShowEditSupport::fileCrcId(device->getDevice(), fileId);
    awaiting = true;
    const quint32 time = edit ? edit->timestamp : 0u;
    device->sendEvent(new StateEvent(CarilloShowRequests::writeShowAtTime(time),
                                     QStringLiteral("ENQUEUEing WRITE SHOW message...")));
    return nullptr;
}

// The table lets this waypoint in at any step, so the awaiting test is what confines it to the
// time between request and answer. A refusal that comes after acceptance changes nothing.
StateEvent* WriteMachine::refused(const WaypointInput*)
{
    if (!awaiting)
        return nullptr;
    awaiting = running = false;
    cancelOnShow();
    if (OrvDevice* mixer = device->getDevice())
        mixer->unlockShowOperations();
    device->alerts().collisionAlert(QString::fromLatin1(ShowEditSupport::collisionText()));
    return nullptr;
}

// Turns awaiting into accepted. The later actions of a write test accepted, so without this
// handover the upload would not start and no file checksum would be sent.
StateEvent* WriteMachine::acceptedByDevice(const WaypointInput*)
{
    if (awaiting) {
        awaiting = false;
        accepted = true;
    }
    return nullptr;
}

StateEvent* WriteMachine::upload(const WaypointInput*)
{
    if (accepted)
        device->transfers().startPostMachine(device->transfers().getCurrentTransfer());
    return nullptr;
}

// Sends the checksum of the current transfer under the parameter id that start() looked up. crcPid
// is copied and then set to -1, so a repeated call returns null, as does a file whose id was
// negative from the outset. fileCrcSetPending stays true until askShowCrc or a new exchange clears
// it.
StateEvent* WriteMachine::setFileCrc(const WaypointInput*)
{
    if (!accepted || crcPid < 0 || !device->transfers().getCurrentTransfer())
        return nullptr;
    device->session().fileCrcSetPending = true;
    const int pid = crcPid;
    crcPid = -1;
    return new StateEvent(CarilloParameterRequests::singleSet(ORV_TARGET_INFO, 0, quint32(pid),
                                                              device->transfers().getCurrentTransfer()->crc),
                          QStringLiteral("ENQUEUEing SET FILE CRC message..."));
}

StateEvent* WriteMachine::processFailed(const WaypointInput*)
{
    if (accepted) {
        accepted = running = false;
        cancelOnShow();
        if (OrvDevice* mixer = device->getDevice())
            mixer->unlockShowOperations();
    }
    return nullptr;
}

StateEvent* WriteMachine::askShowCrc(const WaypointInput*)
{
    device->session().fileCrcSetPending = false;
    return ShowEditSupport::showCrcQuestion(device->getDevice());
}

// Has the show finish the file first, then compares checksums; an input without a checksum counts
// as 0. accepted stays true here, because finish() or fileCorrupt() still has to close the write.
StateEvent* WriteMachine::compareShowCrc(const WaypointInput* input)
{
    if (!accepted)
        return nullptr;
    OrvDevice* mixer = device->getDevice();
    const int id = notes ? -1 : fileId;
    ShowLibraryLink::onLibrary(mixer, [mixer, id](ShowLibraryLink* link) { link->finishSetShowFile(mixer, id); });
    return ShowEditSupport::compareShowCrc(mixer, crcOf(input), device->machines().pullMachine);
}

StateEvent* WriteMachine::fileCorrupt(const WaypointInput*)
{
    if (accepted) {
        OrvDevice* mixer = device->getDevice();
        accepted = running = false;
        cancelOnShow();
        device->alerts().disconnectAlert(
            QStringLiteral("The file received by the %1 is corrupt or partial.  Please reconnect and resync.")
                .arg(mixer ? mixer->modelName() : QString()));
    }
    return nullptr;
}

// Closes both kinds of exchange. The accepted branch also releases the show operations, while a
// remote exchange only drops its own flag.
StateEvent* WriteMachine::finish(const WaypointInput*)
{
    if (accepted) {
        accepted = running = false;
        if (OrvDevice* mixer = device->getDevice())
            mixer->unlockShowOperations();
    } else if (remote) {
        remote = running = false;
    } else {
        running = false;
    }
    return nullptr;
}

// Cancels on the show only when a write was awaiting or accepted, so resetting a remote exchange
// leaves the show's files alone.
StateEvent* WriteMachine::reset(const WaypointInput*)
{
    running = false;
    if (awaiting || accepted) {
        awaiting = accepted = false;
        cancelOnShow();
    }
    return nullptr;
}
