/*
 * Fetches one file by matching each waypoint to a table row whose action returns the next request,
 * or null when it has none or has sent it itself. The file id learnt when the file opens names it
 * in the later requests, and size and received decide what each FILE GET asks for. Packets set
 * beforehand are gathered in the transfer's data, while the step records how far the exchange got.
 * Once the file is open, an action that gives up asks for FILE CLOSE, and closed() then judges
 * success by the step, ends the machine and tells whoever waits.
 */
#include "GetMachine.h"

#include "UpdateFlow.h"
#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloFileRequests.h"
#include "ConnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GuiThreadCall.h"
#include "RecorderBlockSink.h"
#include "OrvDevice.h"
#include "ProgressBarController.h"
#include "PullMachine.h"
#include "ReadMachine.h"
#include "SpacedPoll.h"
#include "StateEvent.h"

#include <QPointer>

GetMachine::GetMachine(MachineContext* device, int processId, QObject* parent)
    : QObject(parent)
    , device(device)
    , processId(processId)
    , poll(new SpacedPoll(device, &ConnectionTimings::fileBusyLimitMs, this))
{
}

GetMachine::~GetMachine()
{
    delete packet;
}

// The transfer is not owned: the pointer turns null when its owner deletes it, which is why the
// actions check it again each time.
void GetMachine::setFileToGet(FileTransferObject* file)
{
    transfer = file;
}

// Takes ownership and frees the packet before it. Call it before GET_DATA: data() appends what is
// held here and leaves it in place, so without a new packet the same bytes would be appended
// twice.
void GetMachine::setPacketData(QByteArray* data)
{
    delete packet;
    packet = data;
}

// The chunk size counts words of 4 bytes, so 128 words give 512 bytes. infoReady() divides by the
// result, so the session's value must not be zero by then.
quint32 GetMachine::chunkBytes() const
{
    return 4u * device->session().fileChunkWords;
}

void GetMachine::end()
{
    running = false;
    poll->reset();
    device->transfers().endTransferMachine(processId, this);
}

StateEvent* GetMachine::closeRequest(const QString& text)
{
    return new StateEvent(CarilloFileRequests::closeFile(fileId, processId), text);
}

QString GetMachine::fileName() const
{
    return transfer ? transfer->file->name : QString();
}

StateEvent* GetMachine::closeAttempt()
{
    return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(fileName()));
}

// ---- The transition table ---------------------------------------------------------

const std::vector<GetMachine::Transition>& GetMachine::transitions()
{
    using M = GetMachine;
    using S = Step;
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    // The abort rows divide on whether the file is open on the device: open needs a FILE CLOSE
    // first, already closing needs nothing more, and the remaining steps can end at once.
    static const std::vector<Transition> table {
        { stopped, GET_START, {}, {}, &M::start, "FILE OPEN (at once); ends without a transfer or a name" },
        { running, GET_START, {}, {}, nullptr, "nothing (already running)" },
        { running, GET_OPEN_REFUSED, { S::Started }, S::OpenRefused, &M::openRefused, "fail the transfer, end" },
        { running, GET_OPENED, { S::Started }, S::Opened, &M::opened, "GET FILE INFO" },
        { running, GET_INFO_BUSY, { S::Opened, S::InfoBusy }, S::InfoBusy, &M::infoBusy,
          "GET FILE INFO (spaced), or give up: FILE CLOSE and a notice" },
        { running, GET_INFO_FAILED, { S::Opened, S::InfoBusy }, S::InfoFailed, &M::infoFailed, "FILE CLOSE" },
        { running, GET_INFO_READY, { S::Opened, S::InfoBusy }, S::InfoReady, &M::infoReady,
          "FILE GET of the first chunk (FILE CLOSE when the pull no longer wants it)" },
        { running, GET_DATA, { S::InfoReady, S::Data }, S::Data, &M::data,
          "FILE GET of the next chunk (FILE CLOSE when the pull no longer wants it)" },
        { running, GET_VERIFIED, { S::Data }, S::Verified, &M::verified, "FILE CLOSE" },
        // The action takes the step: whether the file was verified before.
        { running, GET_CLOSED, {}, {}, &M::closed, "end, hand the file to whoever waits for it" },
        { running, GET_ABORT, { S::Opened, S::InfoReady, S::InfoBusy, S::InfoFailed, S::Data, S::Verified },
          S::Aborting, &M::abortOpened, "fail the transfer, FILE CLOSE (at once)" },
        { running, GET_ABORT, { S::Aborting }, {}, nullptr, "nothing (waits for its FILE CLOSE)" },
        { running, GET_ABORT, {}, {}, &M::abortUnopened, "fail the transfer, end" },
    };
    return table;
}

QString GetMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* GetMachine::hitWaypoint(get_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* GetMachine::start(const WaypointInput*)
{
    running = true;
    if (!transfer) {
        end();
        return nullptr;
    }
    // Set before the request goes out, because the answers to FILE OPEN are accepted only in this
    // step.
    step = Step::Started;
    const QString name = transfer->file->name;
    CarilloMessage* open = CarilloFileRequests::openFile(name, transfer->file->type, true, processId);
    if (!open) {
        // A name the wire cannot carry names no file on the device.
        transfer->failed = true;
        end();
        return nullptr;
    }
    // Sent here instead of being returned; the null result keeps the caller from having a second
    // request to send.
    device->sendEvent(new StateEvent(open, QStringLiteral("ENQUEUEing FILE OPEN message for %1...").arg(name)));
    return nullptr;
}

StateEvent* GetMachine::openRefused(const WaypointInput* input)
{
    if (transfer) {
        // Without a FileOpen input the error becomes 0, which still differs from the -1 that means
        // no refusal.
        transfer->error = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->error : 0;
        transfer->failed = true;
    }
    // Nothing is open on the device; nothing more will come for this
    // download.
    end();
    return nullptr;
}

StateEvent* GetMachine::opened(const WaypointInput* input)
{
    // Stored before the first request is built, since the info, get and close requests all name
    // the file by this id.
    fileId = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->id : 0u;
    poll->reset();
    return poll->ask(CarilloFileRequests::getFileInfo(fileId, processId),
                     QString::asprintf("ENQUEUEing GET FILE INFO message with:  \n\tfile type = %d\n\tfile name = "
                                       "%s\n\tfile ID = %d...",
                                       transfer ? int(transfer->file->type) : 0, qPrintable(fileName()),
                                       int(fileId)));
}

StateEvent* GetMachine::infoBusy(const WaypointInput*)
{
    if (poll->exhausted()) {
        // Replaces InfoBusy so that a later GET_ABORT does not ask for a second FILE CLOSE. The
        // machine keeps running until GET_CLOSED ends it.
        step = Step::Aborting;
        if (transfer)
            transfer->failed = true;
        // The limit is shown in whole seconds by integer division: 2500 ms reads as 2.
        device->transferProblem(QStringLiteral("The %1 did not make the file %2 ready within %3 seconds.  Please "
                                               "reconnect and resync.")
                                    .arg(device->deviceModelName(), fileName())
                                    .arg(poll->limitMs() / 1000));
        return closeAttempt();
    }
    return poll->ask(CarilloFileRequests::getFileInfo(fileId, processId),
                     QStringLiteral("ENQUEUEing new GET FILE INFO to poll for file info completion..."));
}

// The transfer is not marked failed here; closed() does that, because the step is then not
// Verified.
StateEvent* GetMachine::infoFailed(const WaypointInput*)
{
    return closeAttempt();
}

// Reaching the Verified step is what counts here: it is the only step from which closed() treats
// the file as good.
StateEvent* GetMachine::verified(const WaypointInput*)
{
    return closeRequest(QStringLiteral("ENQUEUEing FILE CLOSE message..."));
}

// Does not end the machine, which must stay running to take the GET_CLOSED that follows its
// request.
StateEvent* GetMachine::abortOpened(const WaypointInput*)
{
    if (transfer)
        transfer->failed = true;
    device->sendEvent(closeAttempt());
    return nullptr;
}

StateEvent* GetMachine::abortUnopened(const WaypointInput*)
{
    if (transfer)
        transfer->failed = true;
    end();
    return nullptr;
}

StateEvent* GetMachine::infoReady(const WaypointInput* input)
{
    // Asked for every download, whether or not a pull is behind it; only a non-null answer stops
    // this one. That answer is dropped because the FILE CLOSE returned here takes its place.
    if (StateEvent* answer = device->machines().pullMachine->hitWaypoint(PULL_FILE_READY, input)) {
        // The pull no longer wants this archive.
        StateEvent::drop(answer);
        step = Step::Aborting;
        return closeAttempt();
    }
    if (!transfer) {
        step = Step::Aborting;
        return closeAttempt();
    }
    const FileInfo* info = inputAs<FileInfo>(input);
    size = info ? info->bytes : 0u;
    received = 0;
    const quint32 chunk = chunkBytes();
    // Rounds up: 1000 bytes in chunks of 512 give (1000 + 511) / 512 = 2, and an empty file gives
    // 0. The sum is made in 64 bits so that a size near the 32-bit limit cannot wrap.
    chunks = quint32((quint64(size) + chunk - 1) / chunk);
    remaining = qint32(chunks);
    transfer->crc = info ? info->crc : 0u;
    transfer->error = -1;
    transfer->failed = false;
    // Bytes left from an earlier use of the transfer must go, since data() only appends.
    delete transfer->data;
    transfer->data = new QByteArray;
    return nextRequest(QString::asprintf("ENQUEUEing GET message #1 of %d total with:  \n\tfile type = %d\n\tfile name "
                                         "= %s\n\tfile ID = %d...",
                                         int(chunks), int(transfer->file->type), qPrintable(fileName()),
                                         int(fileId)));
}

// Asks for the bytes from received onwards. For 1000 bytes in chunks of 512 that is 512 at offset
// 0, then 488 at offset 512. The subtraction cannot wrap, because received is advanced only while
// it stays below size.
StateEvent* GetMachine::nextRequest(const QString& text)
{
    // May fall below zero: an empty file starts at 0 and still sends one request, and short
    // replies cost more requests than were counted.
    --remaining;
    // Never more than a chunk: after a short reply the rest may still be
    // larger than the mixer's largest message.
    const quint32 count = qMin(chunkBytes(), size - received);
    return new StateEvent(CarilloFileRequests::getFile(fileId, count, size, received, processId), text);
}

StateEvent* GetMachine::data(const WaypointInput*)
{
    // The pull may lose interest between chunks, so it is asked before the packet is used.
    if (StateEvent* answer = device->machines().pullMachine->hitWaypoint(PULL_FILE_DATA, nullptr)) {
        StateEvent::drop(answer);
        step = Step::Aborting;
        return closeAttempt();
    }
    if (!transfer || !transfer->data) {
        step = Step::Aborting;
        return closeAttempt();
    }
    const int length = packet ? packet->size() : 0;
    if (packet)
        transfer->data->append(*packet);
    // Complete once the size is reached (an empty file with the reply to
    // its one request of no bytes). A reply that brings nothing ends it too:
    // asking again would ask forever, and the length check then fails it.
    if (quint64(received) + quint64(length) >= size || length == 0)
        return nullptr;
    // Reached only when more is to be asked for, so the last reply is not counted: with 1000 bytes
    // in chunks of 512, received ends at 512, the offset of the last request.
    received += quint32(length);
    // The current reply's request has already lowered remaining, so after the first of 2 chunks
    // this shows (2 - 1) / 2 = 0.5. Extra requests after short replies hold it at 1 through qMax.
    if (device->machines().blackMachine && device->machines().blackMachine->isRunning() && chunks > 0)
        ProgressBarController::singleton()->setProgress(double(chunks - quint32(qMax(remaining, 0))) / double(chunks));
    return nextRequest(QString());
}

StateEvent* GetMachine::closed(const WaypointInput*)
{
    const bool verified = step == Step::Verified;
    // Catches every way of closing without verification, including those where no action marked
    // the transfer.
    if (transfer && !verified)
        transfer->failed = true;
    step = Step::Closed;
    // Guarded because the transfer belongs to others and may be gone after end(). The machine
    // itself is released later, so its members can still be used below.
    const QPointer<FileTransferObject> file = transfer;
    end();
    if (!file)
        return nullptr;
    const QString name = file->file->name;
    const bool music = name == QLatin1String("Music.dat");
    if (music || name == QLatin1String("Songs.dat")) {
        OrvDevice* mixer = device->getDevice();
        QObject* recorder = mixer ? (music ? mixer->musicInterface() : mixer->multitrackInterface()) : nullptr;
        // Only a checked file replaces the song list; a failed one leaves the
        // list as it was.
        if (recorder && verified) {
            const QPointer<QObject> guard(recorder);
            // Waits until the recorder's thread has run the call or it was abandoned, so the
            // connect machine is not told while the list is still being read. The guard covers a
            // recorder deleted meanwhile.
            GuiThreadCall::run(recorder, [guard, name] {
                if (auto* sink = qobject_cast<RecorderBlockSink*>(guard.data()))
                    sink->handleTransportFile(name);
            });
        }
        // Hit for an unverified file as well, so a failed song list does not leave the connect
        // machine waiting.
        return device->machines().connectMachine->hitWaypoint(music ? CONNECT_MUSIC_STATE : CONNECT_TRANSPORT_STATE, nullptr);
    }
    // A running pull takes precedence and is told of failed files too; it gets no input, so the
    // outcome is found in the transfer.
    if (device->machines().pullMachine->isRunning())
        return device->machines().pullMachine->hitWaypoint(PULL_FILE_CLOSED, nullptr);
    // The name must match the current transfer, so that another file's download does not count as
    // the one being read.
    if (device->machines().readMachine->isRunning() && device->transfers().getCurrentTransfer() && device->transfers().getCurrentTransfer()->file->name == name)
        return device->machines().readMachine->hitWaypoint(READ_FILE_RECEIVED, nullptr);
    return nullptr;
}
