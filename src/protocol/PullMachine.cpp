/*
 * Brings the mixer's show into the library by download, or loads the library's copy when the
 * reported checksum is already there. Waypoints go through a table to the actions, which share a
 * set of flags: running says the table's sequence is active, while pulling says its result is
 * still wanted. Reports that arrive mid-pull mostly just set repeat or superseded, and download(),
 * archiveClosed() and showCrc() act on them at their next turn. The final checksum decides between
 * storing the show, trying again, giving up with a disconnect, or telling the user that this
 * computer could not store it.
 */
#include "PullMachine.h"
#include "DeviceAlerts.h"
#include "DiskRoom.h"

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

#include <QFileInfo>

PullMachine::PullMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

// Looked up at each use instead of being stored, and it can be null, so code that calls the mixer
// object's methods tests it first.
OrvDevice* PullMachine::mixer() const
{
    return device->getDevice();
}

// ---- The transition table ---------------------------------------------------------

const std::vector<PullMachine::Transition>& PullMachine::transitions()
{
    using M = PullMachine;
    using S = Step;
    // The three later unlock waypoints are taken whether or not the machine runs, since the show
    // operations may have to be unlocked, or a refused pull started, while no sequence is active.
    // PULL_UNLOCKED also follows ReadyNow directly: a device that has its show packed already
    // needs no lock in between.
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    const auto either = MachineRun::Either;
    static const std::vector<Transition> table {
        { either, PULL_UNLOCKED_2, {}, {}, &M::otherLockReleased,
          "unlock the show operations unless pulling; start over or wait as the locks say" },
        { either, PULL_UNLOCKED_3, {}, {}, &M::otherLockReleased,
          "unlock the show operations unless pulling; start over or wait as the locks say" },
        { either, PULL_UNLOCKED_4, {}, {}, &M::lockReleased, "start over or wait as the locks say" },
        { stopped, PULL_START, {}, S::Started, &M::start, "SHOW READY (at once)" },
        { stopped, PULL_DEVICE_CRC, {}, {}, &M::checkDeviceShow, "load the library's show, else pull" },
        { stopped, PULL_CHECK_CRC, {}, {}, &M::checkDeviceShow, "load the library's show, else pull" },
        { stopped, PULL_RESET, {}, {}, &M::clearFlags, "clear the flags" },
        { running, PULL_START, {}, {}, nullptr, "nothing (already pulling)" },
        { running, PULL_REFUSED, {}, {}, &M::refusedByDevice, "mark the pull refused" },
        { running, PULL_DEVICE_CRC, {}, {}, &M::deviceShowCrc, "start over when asked to repeat" },
        { running, PULL_CHECK_CRC, {}, {}, &M::checkDeviceShow, "load the library's show, else pull again" },
        { running, PULL_READY_NOW, { S::Started }, S::ReadyNow, nullptr, "nothing" },
        { running, PULL_READY, { S::Started }, S::Ready, nullptr, "nothing" },
        { running, PULL_LOCKED, { S::Ready }, S::Locked, nullptr, "nothing" },
        { running, PULL_UNLOCKED, { S::ReadyNow, S::Ready, S::Locked }, S::Unlocked, &M::download,
          "download Show.zip (or drop, or start over)" },
        { running, PULL_FILE_READY, { S::Unlocked }, S::FileReady, &M::archiveData,
          "null step when the archive is no longer wanted" },
        { running, PULL_FILE_DATA, { S::FileReady, S::FileData }, S::FileData, &M::archiveData,
          "null step when the archive is no longer wanted" },
        // Also from the file information, where the pull gave the download
        // up, so that the pull does not stay there.
        { running, PULL_FILE_CLOSED, { S::FileData, S::FileReady }, S::FileClosed, &M::archiveClosed,
          "library unpacks, GET SHOW CRC (or drop, or start over)" },
        { running, PULL_SHOW_CRC, { S::FileClosed }, S::ShowCrc, &M::showCrc,
          "library takes the show, else pull again or DISCONNECT (code 6)" },
        { running, PULL_DISCONNECTED, { S::ShowCrc }, S::Disconnected, &M::archiveCorrupt,
          "stop, reload the current show, corrupt-show notice" },
        { running, PULL_RESET, {}, {}, &M::drop, "stop, clear the flags, unlock the show operations" },
        { running, PULL_CLEANUP, {}, {}, &M::cleanUp, "stop, reload the current show" },
    };
    return table;
}

QString PullMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* PullMachine::hitWaypoint(pull_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* PullMachine::start(const WaypointInput*)
{
    running = true;
    // Set here as well as in the table's row, because startOver() gets here from other waypoints
    // and the answers to SHOW READY are accepted only in Started.
    step = Step::Started;
    // The requests left over from an earlier attempt are cleared, but retries and inPlace are not:
    // a repeated attempt must keep counting towards the limit and keep its way of storing the
    // show.
    fetching = repeat = superseded = refused = false;
    pulling = true;
    if (OrvDevice* m = mixer()) {
        if (!m->isAllShowOperationsLocked())
            m->lockAllShowOperations();
    }
    // The queued reads are given up for the pull. deleteLater() destroys the objects only once
    // control is back in the event loop, and the queue is emptied right away so that no pointer to
    // them stays behind.
    for (QObject* file : device->session().readQueue)
        file->deleteLater();
    device->session().readQueue.clear();
    device->sendEvent(new StateEvent(CarilloShowRequests::showReady(),
                                     QStringLiteral("ENQUEUEing SHOW READY message...")));
    return nullptr;
}

// Always returns null, as start() enqueues SHOW READY itself; callers may therefore ignore the
// result without losing a request.
StateEvent* PullMachine::startOver(const WaypointInput*)
{
    running = false;
    return start();
}

// Ends the pull without a result and without loading any show. Besides PULL_RESET, a superseded
// pull ends here, where the wanted show has already been loaded from the library.
StateEvent* PullMachine::drop(const WaypointInput*)
{
    pulling = pending = running = repeat = superseded = refused = inPlace = false;
    setShowNotStored(false);
    retries = 0;
    if (OrvDevice* m = mixer()) {
        if (m->isShowOperationsLocked())
            m->unlockShowOperations();
    }
    return nullptr;
}

StateEvent* PullMachine::clearFlags(const WaypointInput*)
{
    // Nothing runs: only the flags go.
    pulling = pending = repeat = superseded = refused = fetching = inPlace = false;
    setShowNotStored(false);
    retries = 0;
    return nullptr;
}

// Unlocks the show operations only when no pull needs them locked: neither one in progress nor a
// refused one that lockReleased() is about to take up again. The test must come before that call,
// which may clear refused and start a pull.
StateEvent* PullMachine::otherLockReleased(const WaypointInput* input)
{
    if (!pulling && !refused) {
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
    }
    return lockReleased(input);
}

StateEvent* PullMachine::lockReleased(const WaypointInput*)
{
    // With the flag set, a pull in progress starts over at once. Without it the pull only gets
    // repeat, and the attempt under way runs on to the next droppedOrStartedOver() or
    // deviceShowCrc(), which starts it over.
    if (device->session().lockLevelFlags[0]) {
        if (pulling) {
            repeat = false;
            return startOver();
        }
    } else if (pulling) {
        repeat = true;
    }
    // A pull the device refused is taken up again now. If one is in progress it is repeated, if
    // the read machine is busy the pull waits as pending, and otherwise it starts here.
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

StateEvent* PullMachine::deviceShowCrc(const WaypointInput*)
{
    // The mixer's show changed again while it is pulled: it may be another
    // show now, which comes beside the mixer object's.
    inPlace = false;
    if (repeat) {
        repeat = false;
        return startOver();
    }
    return nullptr;
}

StateEvent* PullMachine::checkDeviceShow(const WaypointInput* input)
{
    // Only the check readAgain starts reads the mixer object's show in its
    // place; any other report of the mixer's show checksum (another
    // controller loaded a show), or a pull already running, may be of
    // another show, which comes beside it.
    inPlace = askedInPlace && !pulling;
    // May start a pull, and start() leaves inPlace alone, so the choice made above holds through
    // the download until showCrc() uses it. SHOW READY is enqueued by start(), which is why null
    // is returned.
    pullWithInput(mixer(), input);
    // A show the library has is loaded instead: nothing is pulled.
    if (!pulling)
        inPlace = false;
    return nullptr;
}

StateEvent* PullMachine::readAgain(const WaypointInput* record)
{
    // The mark spans just this one call: the action runs inside hitWaypoint(), so
    // checkDeviceShow() sees it set, and a later checksum report finds it cleared again.
    askedInPlace = true;
    StateEvent* event = hitWaypoint(PULL_CHECK_CRC, record);
    askedInPlace = false;
    return event;
}

StateEvent* PullMachine::refusedByDevice(const WaypointInput*)
{
    // Swaps pulling for refused but leaves running set. Later answers then find pulling false and
    // do nothing, until lockReleased() sees refused and arranges a new attempt.
    if (pulling) {
        pulling = false;
        refused = true;
    }
    return nullptr;
}

// The point where a running pull obeys flags set in the meantime. Superseded is tested first and
// wins: drop() clears repeat too, so a pull whose show was loaded from the library is not started
// again.
bool PullMachine::droppedOrStartedOver()
{
    if (superseded) {
        superseded = false;
        drop();
        return true;
    }
    if (repeat) {
        repeat = false;
        startOver();
        return true;
    }
    return false;
}

StateEvent* PullMachine::download(const WaypointInput*)
{
    if (!pulling)
        return nullptr;
    if (droppedOrStartedOver())
        return nullptr;
    // Allows one download per attempt, however often the unlock is reported; start() clears the
    // flag for the next attempt.
    if (!fetching) {
        fetching = true;
        QString name = QStringLiteral("Show.zip");
        // Makes the download the current transfer, which is where archiveClosed() and showCrc()
        // later find the archive's name and its failure marks.
        device->transfers().replaceCurrentTransfer(device->transfers().selectFile(name, CARILLO_FILE_SHOW));
        device->transfers().startGetMachine(device->transfers().getCurrentTransfer());
    }
    return nullptr;
}

StateEvent* PullMachine::archiveData(const WaypointInput*)
{
    // Only tells the caller, through the null event instead of a null pointer, that the archive is
    // not wanted. The flags stay set, so that archiveClosed() can still drop the pull or start it
    // over.
    return superseded || repeat ? StateEvent::nullEvent() : nullptr;
}

StateEvent* PullMachine::archiveClosed(const WaypointInput*)
{
    if (!pulling)
        return nullptr;
    if (droppedOrStartedOver())
        return nullptr;
    // The checksum request needs the parameter id from the mixer's model, so without a mixer or
    // model nothing can be asked.
    if (!mixer() || !mixer()->parameterModel())
        return nullptr;
    // The archive is whole on disk: the library unpacks it while the
    // show checksum is asked for.
    if (FileTransferObject* transfer = device->transfers().getCurrentTransfer(); transfer && !transfer->failed)
        ShowLibraryLink::preparePull(TempFolder::filePath(transfer->file->name), mixer());
    return new StateEvent(CarilloParameterRequests::singleGet(
                              quint32(mixer()->parameterModel()->infoCrcId()), ORV_TARGET_INFO),
                          QStringLiteral("ENQUEUEing GET SHOW CRC message..."));
}

StateEvent* PullMachine::archiveCorrupt(const WaypointInput*)
{
    inPlace = false;
    // A pull refused or ended in the meantime has nothing to report. Otherwise the pull is ended
    // before the library's current show is put back and the user is told.
    if (pulling) {
        pulling = running = false;
        ShowLibraryLink::loadCurrentShow(mixer());
        device->alerts().disconnectAlert(
            QStringLiteral("The Show file received from the %1 is corrupt or partial.  Please reconnect and resync.")
                .arg(device->deviceModelName()));
    }
    return nullptr;
}

// Without a mixer object the answer is false, and setShowNotStored() has no effect, since the
// state lives on that object alone.
bool PullMachine::showNotStored() const
{
    const OrvDevice* m = mixer();
    return m && m->isShowNotStored();
}

void PullMachine::setShowNotStored(bool notStored)
{
    if (OrvDevice* m = mixer())
        m->setShowNotStored(notStored);
}

void PullMachine::editNotStored(const QString& folderText)
{
    // The state is set and the show unloaded before the operations are unlocked, so that no show
    // request gets through in between to the show that no longer matches the mixer's.
    setShowNotStored(true);
    ShowLibraryLink::unloadShow(mixer());
    if (OrvDevice* m = mixer())
        m->unlockShowOperations();
    const QString model = device->deviceModelName();
    device->alerts().alertUnlessUp(QStringLiteral("Show Not Stored"),
                           QStringLiteral("The change of the %1's Show could not be stored. %2 The %1 stays "
                                          "connected; make room in the folder and reconnect to take its Show in.")
                               .arg(model, folderText));
}

bool PullMachine::editRefusedByFolder()
{
    // Decided by the edit's own writes: a probe beside them can fit where
    // "Show.dat" (written beside its old copy) did not.
    const QString folder = ShowLibraryLink::editRefusedBy(mixer());
    if (folder.isEmpty())
        return false;
    editNotStored(DiskRoom::libraryFolderText(folder));
    return true;
}

StateEvent* PullMachine::notStored(const QString& folderText)
{
    // The show came whole and this computer's disk refused it: trying again
    // would fail the same way, and dropping the mixer would blame the
    // mixer. The pull ends with no show on the mixer object: the library's
    // current show is not the mixer's, and an edit applied to it (from the
    // window or the mixer) would rewrite the user's own show or set the
    // window from it.
    retries = 0;
    pulling = running = inPlace = false;
    setShowNotStored(true);
    ShowLibraryLink::unloadShow(mixer());
    if (OrvDevice* m = mixer())
        m->unlockShowOperations();
    // Stops the connect machine just as after a stored show, since the mixer stays connected. The
    // black machine is not told of a pulled show here, because there is none.
    StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    const QString model = device->deviceModelName();
    device->alerts().alertUnlessUp(QStringLiteral("Show Not Stored"),
                           QStringLiteral("The Show received from the %1 could not be stored. %2 The %1 stays "
                                          "connected; make room in the folder and reconnect to take its Show in.")
                               .arg(model, folderText));
    return nullptr;
}

StateEvent* PullMachine::cleanUp(const WaypointInput*)
{
    // Stops the sequence whatever its state, but reloads the library's current show only if a pull
    // was in progress; a refused or already ended one has nothing to put back.
    running = inPlace = false;
    if (pulling) {
        pulling = false;
        ShowLibraryLink::loadCurrentShow(mixer());
    }
    return nullptr;
}

StateEvent* PullMachine::showCrc(const WaypointInput* input)
{
    if (!pulling)
        return nullptr;
    if (droppedOrStartedOver())
        return nullptr;
    // The device's checksum goes to the library with the archive. A download that arrived without
    // error can therefore still end in another attempt below.
    const quint32 crc = crcOf(input);
    FileTransferObject* transfer = device->transfers().getCurrentTransfer();
    const bool failed = !transfer || transfer->failed;
    bool ok = false;
    QString refusingFolder;
    // A failed download leaves no archive of this pull; whatever lies under
    // that name is not the mixer's show.
    if (!failed) {
        const QString zipPath = TempFolder::filePath(transfer->file->name);
        ok = inPlace ? ShowLibraryLink::replaceWithPulledShow(zipPath, mixer(), crc)
                     : ShowLibraryLink::addPulledShow(zipPath, mixer(), crc, false);
        // Separates two causes of failure: a folder named here means this computer could not write
        // the show, while an empty text leaves the archive itself as the cause and leads to
        // another attempt.
        if (!ok)
            refusingFolder = ShowLibraryLink::pullRefusedBy();
    }
    if (!failed && ok) {
        // The new show is loaded before the operations are unlocked, so they resume on the show
        // just pulled. Resetting retries makes the limit count failures in a row.
        ShowLibraryLink::loadPulledShow(mixer());
        setShowNotStored(false);
        retries = 0;
        if (OrvDevice* m = mixer())
            m->unlockShowOperations();
        pulling = running = inPlace = false;
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        return device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SHOW_PULLED, nullptr);
    }
    if (!refusingFolder.isEmpty())
        return notStored(DiskRoom::libraryFolderText(refusingFolder));
    // The archive came whole but the temporary folder took it not: this
    // computer's fault, as above, not the mixer's.
    if (failed && transfer && transfer->notWritten)
        return notStored(DiskRoom::temporaryFolderText(TempFolder::path()));
    // The old value is compared and then raised: failures that find 0, 1 and 2 start over, and the
    // fourth finds 3 and goes on to DISCONNECT. Pulling and running stay set there, because
    // PULL_DISCONNECTED has a row only for a running machine and archiveCorrupt() alerts only
    // while pulling.
    if (retries++ <= 2)
        return startOver();
    inPlace = false;
    return new StateEvent(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_SHOW_LOADED),
                          QStringLiteral("ENQUEUEing DISCONNECT message..."));
}

void PullMachine::pullWithInput(OrvDevice* m, const WaypointInput* fields)
{
    const quint32 crc = crcOf(fields);
    const OrvDevice::ShowSummary show = m ? m->currentShowSummary() : OrvDevice::ShowSummary();
    // When the mixer object already holds a show with this checksum, the library search is skipped
    // and that show is simply loaded below. A mixer object without a show always takes the search,
    // even if the checksums happen to agree.
    if (!show.present || crc != show.crc) {
        const bool known = ShowLibraryLink::showExists(crc);
        ConnectShowComparison& shows = device->machines().connectMachine->showComparison();
        // The connect machine's comparison learns whether the library has the device's show; the
        // checksum is passed on only when it does.
        shows.deviceShowKnown = known;
        if (known)
            shows.deviceShowCrc = crc;
        if (!known) {
            // The library lacks the show, so it must be pulled. The flag is used up by starting
            // over at once, even in the middle of a pull. Without it, an idle machine starts now,
            // while a pull in progress is only marked to repeat.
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
    // A pull under way is not stopped here but marked, and it drops itself at its next
    // droppedOrStartedOver(). Until then archiveData() answers that its data is no longer wanted.
    if (pulling)
        superseded = true;
    setShowNotStored(false);
    ShowLibraryLink::loadShowWithCrc(crc, m);
}
