#include "PostMachine.h"

#include "UpdateFlow.h"
#include "CRC32.h"
#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloMessager.h"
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

quint32 PostMachine::chunkBytes() const
{
    return 4u * device->session().fileChunkWords;
}

quint32 PostMachine::reset()
{
    step = POST_START;
    fileId = 0xFFFFFFFFu;
    const QByteArray* data = fileToPost ? fileToPost->data : nullptr;
    size = data ? quint32(data->size()) : 0u;
    offset = 0;
    const quint32 chunk = chunkBytes();
    chunks = quint32((quint64(size) + chunk - 1) / chunk);
    remaining = qint32(chunks);
    poll->reset();
    const quint32 crc = data ? CRC32_bytes(data->constData(), size) : 0u;
    if (fileToPost) {
        fileToPost->crc = crc;
        fileToPost->error = -1;
        fileToPost->failed = false;
    }
    return crc;
}

void PostMachine::end()
{
    running = false;
    poll->reset();
    device->transfers().endTransferMachine(processId, this);
}

StateEvent* PostMachine::chunk(quint32 at, quint32 count, const QString& text)
{
    return new StateEvent(
        CarilloMessager::postFileCarilloMessage(fileId, count, size, at, fileToPost ? fileToPost->data : nullptr, processId),
        text);
}

StateEvent* PostMachine::hitWaypoint(post_waypoint waypoint, const WaypointInput* input)
{
    if (waypoint == POST_START) {
        if (running)
            return nullptr;
        running = true;
        if (!fileToPost || !fileToPost->data)
            return hitWaypoint(POST_FINISH, nullptr);
        reset();
        const QString name = fileToPost->file->name;
        CarilloMessage* open = CarilloMessager::openFileCarilloMessage(name, fileToPost->file->type, false, processId);
        if (!open) {
            fileToPost->failed = true;
            return hitWaypoint(POST_FINISH, nullptr);
        }
        device->sendEvent(new StateEvent(open, QStringLiteral("ENQUEUEing FILE OPEN message for %1...").arg(name)));
        return nullptr;
    }
    if (!running)
        return nullptr;

    const QString name = fileToPost ? fileToPost->file->name : QString();
    const bool busyStep = step == POST_ACKED || step == POST_INFO_BUSY;
    switch (waypoint) {
    case POST_START:
        return nullptr;
    case POST_OPEN_REFUSED:
        if (step != POST_START)
            return nullptr;
        step = POST_OPEN_REFUSED;
        if (fileToPost) {
            fileToPost->error = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->error : 0;
            fileToPost->failed = true;
        }
        return hitWaypoint(POST_FINISH, nullptr);
    case POST_OPENED:
        if (step != POST_START)
            return nullptr;
        step = POST_OPENED;
        return opened(input);
    case POST_ACKED:
        if (step != POST_OPENED && step != POST_ACKED)
            return nullptr;
        step = POST_ACKED;
        return acked();
    case POST_INFO_BUSY:
        if (!busyStep)
            return nullptr;
        step = POST_INFO_BUSY;
        if (device->machines().whiteMachine->isRunning() || device->machines().blackMachine->isRunning()) {
            const quint32 progress = inputAs<FileInfo>(input) ? inputAs<FileInfo>(input)->progress : 0u;
            ProgressBarController::singleton()->setProgress(double(progress) * 0.01);
        }
        if (poll->exhausted()) {
            if (fileToPost)
                fileToPost->failed = true;
            running = false;
            device->sendEvent(new StateEvent(CarilloMessager::closeFileCarilloMessage(fileId, processId),
                                             QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name)));
            end();
            device->transferProblem(QStringLiteral("The %1 did not take the file %2 within %3 seconds.  Please "
                                                   "reconnect and resync.")
                                        .arg(device->deviceModelName(), name)
                                        .arg(poll->limitMs() / 1000));
            return nullptr;
        }
        return poll->ask(CarilloMessager::getFileInfoCarilloMessage(fileId, processId),
                         QStringLiteral("ENQUEUEing new GET FILE INFO to poll for file info completion..."));
    case POST_INFO_READY:
        if (!busyStep)
            return nullptr;
        step = POST_INFO_READY;
        return new StateEvent(CarilloMessager::closeFileCarilloMessage(fileId, processId),
                              QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    case POST_INFO_FAILED:
        if (!busyStep)
            return nullptr;
        step = POST_INFO_FAILED;
        return new StateEvent(CarilloMessager::closeFileCarilloMessage(fileId, processId),
                              QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    case POST_CLOSED:
        step = POST_CLOSED;
        return closed();
    case POST_FINISH:
        end();
        return nullptr;
    }
    return nullptr;
}

StateEvent* PostMachine::opened(const WaypointInput* input)
{
    fileId = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->id : 0u;
    StateEvent::drop(device->machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_FILE_OPENED, nullptr));
    StateEvent::drop(device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_FILE_OPENED, nullptr));
    const bool last = remaining < 2;
    --remaining;
    const QString text = QString::asprintf("ENQUEUEing POST message #1 of %d total with:  \n\tfile type = %d\n\tfile "
                                           "name = %s\n\tfile ID = %d...",
                                           int(chunks), fileToPost ? int(fileToPost->file->type) : 0,
                                           qPrintable(fileToPost ? fileToPost->file->name : QString()), int(fileId));
    return chunk(0, last ? size : chunkBytes(), text);
}

StateEvent* PostMachine::acked()
{
    if (remaining > 0) {
        offset += chunkBytes();
        if (device->machines().whiteMachine->isRunning() || device->machines().blackMachine->isRunning())
            ProgressBarController::singleton()->setProgress(double(chunks - quint32(remaining)) / double(chunks));
        const bool last = remaining < 2;
        --remaining;
        return chunk(offset, last ? size - offset : chunkBytes(),
                     QString::asprintf("ENQUEUEing POST message #%d of %d total...", int(chunks) - remaining, int(chunks)));
    }
    if (remaining == 0) {
        remaining = -1;
        return new StateEvent(CarilloMessager::postFileCarilloMessage(fileId, 0, size, size, nullptr, processId),
                              QStringLiteral("ENQUEUEing END of POST message..."));
    }
    StateEvent::drop(device->machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_FILE_SENT, nullptr));
    StateEvent::drop(device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_FILE_SENT, nullptr));
    poll->reset();
    return poll->ask(CarilloMessager::getFileInfoCarilloMessage(fileId, processId),
                     QStringLiteral("ENQUEUEing GET FILE INFO message..."));
}

StateEvent* PostMachine::closed()
{
    hitWaypoint(POST_FINISH, nullptr);
    if (device->machines().blackMachine->isRunning())
        return device->machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_FILE_CLOSED, nullptr);
    if (device->machines().whiteMachine->isRunning())
        StateEvent::drop(device->machines().whiteMachine->hitWaypoint(WHITE_WAYPOINT_FILE_CLOSED, nullptr));
    return device->transfers().processFiles();
}

void PostMachine::chunkRefused()
{
    if (!running)
        return;
    const QString name = fileToPost ? fileToPost->file->name : QString();
    if (fileToPost)
        fileToPost->failed = true;
    device->sendEvent(new StateEvent(CarilloMessager::closeFileCarilloMessage(fileId, processId),
                                     QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name)));
    end();
    device->transferProblem(QStringLiteral("The %1 did not accept the file %2.  Please reconnect and resync.")
                                .arg(device->deviceModelName(), name));
}
