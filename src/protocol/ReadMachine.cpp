/*
 * Downloads the files in the session's readQueue one after another, puts each into the show, and
 * compares show checksums with the device after the last. hitWaypoint looks up the transition in a
 * table by run state, waypoint and step, and the matching action returns the next request or null.
 * applyAndCompare closes the loop by calling start again while files remain. The actions set
 * running themselves, so a new one that ends the read must clear it.
 */
#include "ReadMachine.h"
#include "DeviceAlerts.h"

#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "PullMachine.h"
#include "ShowEditSupport.h"
#include "ShowLibraryLink.h"
#include "StateEvent.h"
#include "TempFolder.h"

ReadMachine::ReadMachine(MachineContext* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

// Turns the file name into the library's file id, the reverse of ShowEditSupport::fileNameForId:
// "Notes.txt" stays -1, "Show.png" is stripped to nothing and gives 0, "Image12.png" leaves "12"
// and gives 12. Without a current transfer or file nothing is added.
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
    // The lambda copies the name-derived values and the lock time, so a hand-over that waits
    // behind earlier mixer reports still uses those of this file.
    ShowLibraryLink::onLibrary(mixer, [=](ShowLibraryLink* link) { link->remoteAddShowFile(mixer, fileId, path, lockTime); });
}

// ---- The transition table ---------------------------------------------------------

const std::vector<ReadMachine::Transition>& ReadMachine::transitions()
{
    using M = ReadMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    // A row holds the run state, the waypoint, the steps it is accepted from, the step taken, the
    // action and the text for printing. READ_CONFIRMED and READ_DISCONNECTED both leave ShowCrc,
    // one for each answer the comparison can send.
    static const std::vector<Transition> table {
        { stopped, READ_START, {}, S::Started, &M::start, "download the next queued file, or stop" },
        { running, READ_FILE_RECEIVED, { S::Started }, S::FileReceived, &M::askShowCrc, "GET SHOW CRC" },
        { running, READ_SHOW_CRC, { S::FileReceived }, S::ShowCrc, &M::applyAndCompare,
          "put the file in the show; SHOW OK or DISCONNECT (code 6) after the last queued file, "
          "else the next one" },
        { running, READ_CONFIRMED, { S::ShowCrc }, S::Confirmed, nullptr, "nothing" },
        { running, READ_DISCONNECTED, { S::ShowCrc }, S::Disconnected, &M::fileCorrupt,
          "stop, corrupt-file notice" },
        { running, READ_UNLOCKED, { S::Confirmed }, S::Unlocked, &M::finish, "stop, unlock the show operations" },
        { running, READ_STOP, {}, {}, &M::stop, "stop" },
    };
    return table;
}

QString ReadMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* ReadMachine::hitWaypoint(read_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* ReadMachine::start(const WaypointInput*)
{
    running = true;
    // Set here as well as in the table, because applyAndCompare calls start directly and bypasses
    // the table's row.
    step = Step::Started;
    // No file to fetch means no download will hit a waypoint, so the machine goes back to stopped.
    if (!device->transfers().getNextFileFrom(&device->session().readQueue))
        running = false;
    return nullptr;
}

StateEvent* ReadMachine::askShowCrc(const WaypointInput*)
{
    return ShowEditSupport::showCrcQuestion(device->getDevice());
}

StateEvent* ReadMachine::applyAndCompare(const WaypointInput* input)
{
    // The file must be in the show before the comparison, which reads the mixer's current show
    // summary. With two files queued, the checksum asked after the first is not compared; only the
    // one after the second is.
    applyToShow();
    if (device->session().readQueue.isEmpty())
        return ShowEditSupport::compareShowCrc(device->getDevice(), crcOf(input),
                                                 device->machines().pullMachine);
    // The next queued file; its own comparison follows its download.
    running = false;
    start(nullptr);
    return StateEvent::nullEvent();
}

StateEvent* ReadMachine::fileCorrupt(const WaypointInput*)
{
    OrvDevice* mixer = device->getDevice();
    running = false;
    device->alerts().disconnectAlert(
        QStringLiteral("The file received from the %1 is corrupt or partial.  Please reconnect and resync.")
            .arg(mixer ? mixer->modelName() : QString()));
    return nullptr;
}

StateEvent* ReadMachine::finish(const WaypointInput*)
{
    // Of the actions that end the read, this is the one that unlocks the show operations.
    running = false;
    if (OrvDevice* mixer = device->getDevice())
        mixer->unlockShowOperations();
    return nullptr;
}

StateEvent* ReadMachine::stop(const WaypointInput*)
{
    // The readQueue is not emptied, so files still in it are there for the next READ_START.
    running = false;
    return nullptr;
}
