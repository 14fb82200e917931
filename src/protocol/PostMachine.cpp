/*
 * Uploads one in-memory file to the device as a chain of requests in which each device answer
 * triggers the next. Handlers report answers through hitWaypoint(); the table checks them against
 * running and step and picks the action, which returns the next request or sends it itself. The
 * counter remaining decides whether an acknowledged post is followed by another chunk, the empty
 * end post or the question for file information. The transfer object carries the result: reset()
 * clears its error marks, and the refusals and the busy limit set them. The white and black
 * machines are told when the file is opened, sent and closed.
 */
#include "PostMachine.h"

#include "UpdateFlow.h"
#include "CRC32.h"
#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloFileRequests.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "ProgressBarController.h"
#include "SpacedPoll.h"
#include "StateEvent.h"


PostMachine::PostMachine(MachineContext* device, int processId, QObject* parent)
    : QObject(parent)
    , device(device)
    , processId(processId)
    , poll(new SpacedPoll(device, &ConnectionTimings::fileBusyLimitMs, this))
{
}

// The value is read from the session at each call, not kept for the upload. Since acked() adds it
// to offset for every chunk, it has to stay the same from reset() until the last chunk, or offsets
// and chunk count would no longer fit together.
quint32 PostMachine::chunkBytes() const
{
    return 4u * device->session().fileChunkWords;
}

quint32 PostMachine::reset()
{
    step = Step::Started;
    fileId = 0xFFFFFFFFu;
    const QByteArray* data = fileToPost ? fileToPost->data : nullptr;
    size = data ? quint32(data->size()) : 0u;
    offset = 0;
    const quint32 chunk = chunkBytes();
    // Rounds up, so a partial last chunk counts as one: with 1024-byte chunks, 2500 bytes give
    // (2500 + 1023) / 1024 = 3. The sum is made in 64 bits because a size near the 32-bit limit
    // would wrap. The chunk size is the divisor and must not be zero.
    chunks = quint32((quint64(size) + chunk - 1) / chunk);
    // Signed because it goes below zero: above 0 there are chunks still to send, 0 means the end
    // post is due, and -1 means the end post is out.
    remaining = qint32(chunks);
    poll->reset();
    const quint32 crc = data ? CRC32_bytes(data->constData(), size) : 0u;
    // The transfer is held by a QPointer, which turns null when the object is deleted, so it is
    // tested before each block that writes to it here and in the later actions.
    if (fileToPost) {
        fileToPost->crc = crc;
        fileToPost->error = -1;
        fileToPost->failed = false;
    }
    return crc;
}

void PostMachine::end()
{
    // Clearing running comes first, so that a chunkRefused() arriving afterwards returns without
    // sending or reporting anything.
    running = false;
    poll->reset();
    device->transfers().endTransferMachine(processId, this);
}

StateEvent* PostMachine::chunk(quint32 at, quint32 count, const QString& text)
{
    // The whole data array is handed over together with offset and length; nothing is cut out
    // here. The end post does not come through this method, as it carries no array.
    return new StateEvent(
        CarilloFileRequests::postFile(fileId, count, size, at, fileToPost ? fileToPost->data : nullptr, processId),
        text);
}

StateEvent* PostMachine::closeAttempt() const
{
    const QString name = fileToPost ? fileToPost->file->name : QString();
    return new StateEvent(CarilloFileRequests::closeFile(fileId, processId),
                          QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
}

// ---- The transition table ---------------------------------------------------------

const std::vector<PostMachine::Transition>& PostMachine::transitions()
{
    using M = PostMachine;
    using S = Step;
    // POST_ACKED is accepted both after the first chunk and after later ones, since acked() finds
    // the phase of the upload from remaining and not from step. When stopped, the table has a row
    // for POST_START alone.
    const auto stopped = MachineRun::Stopped;
    const auto running = MachineRun::Running;
    static const std::vector<Transition> table {
        { stopped, POST_START, {}, {}, &M::start, "FILE OPEN (at once); ends without data or a name" },
        { running, POST_START, {}, {}, nullptr, "nothing (already running)" },
        { running, POST_OPEN_REFUSED, { S::Started }, S::OpenRefused, &M::openRefused, "fail the transfer, end" },
        { running, POST_OPENED, { S::Started }, S::Opened, &M::opened, "FILE POST of the first chunk" },
        { running, POST_ACKED, { S::Opened, S::Acked }, S::Acked, &M::acked,
          "FILE POST of the next chunk, the end of the data, or GET FILE INFO" },
        { running, POST_INFO_BUSY, { S::Acked, S::InfoBusy }, S::InfoBusy, &M::infoBusy,
          "GET FILE INFO (spaced), or give up: FILE CLOSE (at once), end and a notice" },
        { running, POST_INFO_READY, { S::Acked, S::InfoBusy }, S::InfoReady, &M::closeFile, "FILE CLOSE" },
        { running, POST_INFO_FAILED, { S::Acked, S::InfoBusy }, S::InfoFailed, &M::closeFile, "FILE CLOSE" },
        { running, POST_CLOSED, {}, S::Closed, &M::closed,
          "end; the update flow's next step, else PROCESS FILES" },
        { running, POST_FINISH, {}, {}, &M::finish, "end" },
    };
    return table;
}

QString PostMachine::transitionTable()
{
    return MachineTable::print(transitions());
}

StateEvent* PostMachine::hitWaypoint(post_waypoint waypoint, const WaypointInput* input)
{
    return MachineTable::take(transitions(), *this, running, waypoint, step, input);
}

// ---- The actions ----------------------------------------------------------------------

StateEvent* PostMachine::start(const WaypointInput*)
{
    running = true;
    // An upload without data ends before reset(), so the transfer's crc, error and failed keep the
    // values they had.
    if (!fileToPost || !fileToPost->data)
        return finish(nullptr);
    // Has to run before the FILE OPEN is built: it sets step to Started, which the rows for the
    // open answers require, and it clears failed, which the branch below may set again.
    reset();
    const QString name = fileToPost->file->name;
    CarilloMessage* open = CarilloFileRequests::openFile(name, fileToPost->file->type, false, processId);
    if (!open) {
        fileToPost->failed = true;
        return finish(nullptr);
    }
    // The request is enqueued directly, so the caller gets null and has nothing more to send.
    device->sendEvent(new StateEvent(open, QStringLiteral("ENQUEUEing FILE OPEN message for %1...").arg(name)));
    return nullptr;
}

StateEvent* PostMachine::openRefused(const WaypointInput* input)
{
    if (fileToPost) {
        // Replaces the -1 set by reset(); an input that is not a FileOpen gives 0.
        fileToPost->error = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->error : 0;
        fileToPost->failed = true;
    }
    return finish(nullptr);
}

StateEvent* PostMachine::infoBusy(const WaypointInput* input)
{
    // The bar moves only while the white or black machine runs; an ordinary upload leaves it
    // alone. The device reports hundredths, so a progress of 45 becomes 0.45.
    if (device->machines().whiteMachine->isRunning() || device->machines().blackMachine->isRunning()) {
        const quint32 progress = inputAs<FileInfo>(input) ? inputAs<FileInfo>(input)->progress : 0u;
        ProgressBarController::singleton()->setProgress(double(progress) * 0.01);
    }
    if (poll->exhausted()) {
        const QString name = fileToPost ? fileToPost->file->name : QString();
        if (fileToPost)
            fileToPost->failed = true;
        // With running false the table has no row for POST_CLOSED, so the device's answer to this
        // FILE CLOSE cannot lead into closed() and its follow-up work. The name was copied above
        // because the notice is built after end(), when the transfer may no longer be there.
        running = false;
        device->sendEvent(closeAttempt());
        end();
        device->transferProblem(QStringLiteral("The %1 did not take the file %2 within %3 seconds.  Please "
                                               "reconnect and resync.")
                                    .arg(device->deviceModelName(), name)
                                    .arg(poll->limitMs() / 1000));
        return nullptr;
    }
    return poll->ask(CarilloFileRequests::getFileInfo(fileId, processId),
                     QStringLiteral("ENQUEUEing new GET FILE INFO to poll for file info completion..."));
}

StateEvent* PostMachine::closeFile(const WaypointInput*)
{
    return closeAttempt();
}

StateEvent* PostMachine::finish(const WaypointInput*)
{
    end();
    return nullptr;
}

StateEvent* PostMachine::opened(const WaypointInput* input)
{
    // Every later post, information request and close carries this id, so it is stored before the
    // first chunk is built.
    fileId = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->id : 0u;
    // Both machines are told, whichever of them runs; whatever they hand back is dropped, because
    // this action's own answer is the first chunk.
    StateEvent::drop(device->machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_FILE_OPENED, nullptr));
    StateEvent::drop(device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_FILE_OPENED, nullptr));
    // The first chunk is also the last when at most one was counted: 500 bytes in 1024-byte chunks
    // go out as one post of 500. An empty file has remaining 0, so this post carries 0 bytes and
    // remaining drops to -1; acked() then skips the end post and goes on to the file information.
    const bool last = remaining < 2;
    --remaining;
    const QString text = QString::asprintf("ENQUEUEing POST message #1 of %d total with:  \n\tfile type = %d\n\tfile "
                                           "name = %s\n\tfile ID = %d...",
                                           int(chunks), fileToPost ? int(fileToPost->file->type) : 0,
                                           qPrintable(fileToPost ? fileToPost->file->name : QString()), int(fileId));
    return chunk(0, last ? size : chunkBytes(), text);
}

StateEvent* PostMachine::acked(const WaypointInput*)
{
    // Continues the 2500-byte example, where the first post left remaining at 2. The next
    // acknowledgement sends 1024 bytes at 1024, the one after it 2500 - 2048 = 452 bytes at 2048,
    // and then remaining is 0.
    if (remaining > 0) {
        offset += chunkBytes();
        // Shows the chunks already accepted, so it is computed before remaining is lowered: 1/3,
        // then 2/3 in the example.
        if (device->machines().whiteMachine->isRunning() || device->machines().blackMachine->isRunning())
            ProgressBarController::singleton()->setProgress(double(chunks - quint32(remaining)) / double(chunks));
        const bool last = remaining < 2;
        --remaining;
        return chunk(offset, last ? size - offset : chunkBytes(),
                     QString::asprintf("ENQUEUEing POST message #%d of %d total...", int(chunks) - remaining, int(chunks)));
    }
    if (remaining == 0) {
        // Makes the acknowledgement of the end post fall through to the file information instead
        // of sending a second end.
        remaining = -1;
        return new StateEvent(CarilloFileRequests::postFile(fileId, 0, size, size, nullptr, processId),
                              QStringLiteral("ENQUEUEing END of POST message..."));
    }
    StateEvent::drop(device->machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_FILE_SENT, nullptr));
    StateEvent::drop(device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_FILE_SENT, nullptr));
    // Starts the poll afresh, so that the limit infoBusy() checks belongs to the device's
    // processing of the file and not to the upload before it.
    poll->reset();
    return poll->ask(CarilloFileRequests::getFileInfo(fileId, processId),
                     QStringLiteral("ENQUEUEing GET FILE INFO message..."));
}

StateEvent* PostMachine::closed(const WaypointInput*)
{
    // This transfer is ended before the others are told, so the next step does not start while
    // this machine still counts as running. The black machine goes first and its request is
    // returned in place of PROCESS FILES; the white machine's request is dropped and PROCESS FILES
    // follows.
    end();
    if (device->machines().blackMachine->isRunning())
        return device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_FILE_CLOSED, nullptr);
    if (device->machines().whiteMachine->isRunning())
        StateEvent::drop(device->machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_FILE_CLOSED, nullptr));
    return device->transfers().processFiles();
}

// Called directly instead of through a waypoint, so no table row guards it. The test of running
// does that: a second refusal after end() sends no further FILE CLOSE and shows no second notice.
void PostMachine::chunkRefused()
{
    if (!running)
        return;
    const QString name = fileToPost ? fileToPost->file->name : QString();
    if (fileToPost)
        fileToPost->failed = true;
    device->sendEvent(closeAttempt());
    end();
    device->transferProblem(QStringLiteral("The %1 did not accept the file %2.  Please reconnect and resync.")
                                .arg(device->deviceModelName(), name));
}
