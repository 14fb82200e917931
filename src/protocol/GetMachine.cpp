#include "GetMachine.h"

#include "UpdateFlow.h"
#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "CarilloMessager.h"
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

void GetMachine::setFileToGet(FileTransferObject* file)
{
    transfer = file;
}

void GetMachine::setPacketData(QByteArray* data)
{
    delete packet;
    packet = data;
}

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
    return new StateEvent(CarilloMessager::closeFileCarilloMessage(fileId, processId), text);
}

StateEvent* GetMachine::hitWaypoint(get_waypoint waypoint, const WaypointInput* input)
{
    if (waypoint == GET_START) {
        if (running)
            return nullptr;
        running = true;
        if (!transfer) {
            end();
            return nullptr;
        }
        step = GET_START;
        const QString name = transfer->file->name;
        CarilloMessage* open = CarilloMessager::openFileCarilloMessage(name, transfer->file->type, true, processId);
        if (!open) {
            // A name the wire cannot carry names no file on the device.
            transfer->failed = true;
            end();
            return nullptr;
        }
        device->sendEvent(new StateEvent(open, QStringLiteral("ENQUEUEing FILE OPEN message for %1...").arg(name)));
        return nullptr;
    }
    if (!running)
        return nullptr;

    auto in = [this](std::initializer_list<int> steps) {
        for (int s : steps) {
            if (s == step)
                return true;
        }
        return false;
    };
    const QString name = transfer ? transfer->file->name : QString();

    switch (waypoint) {
    case GET_START:
        return nullptr;
    case GET_OPEN_REFUSED:
        if (step != GET_START)
            return nullptr;
        step = GET_OPEN_REFUSED;
        if (transfer) {
            transfer->error = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->error : 0;
            transfer->failed = true;
        }
        // Nothing is open on the device; nothing more will come for this
        // download.
        end();
        return nullptr;
    case GET_OPENED:
        if (step != GET_START)
            return nullptr;
        step = GET_OPENED;
        fileId = inputAs<FileOpen>(input) ? inputAs<FileOpen>(input)->id : 0u;
        poll->reset();
        return poll->ask(CarilloMessager::getFileInfoCarilloMessage(fileId, processId),
                         QString::asprintf("ENQUEUEing GET FILE INFO message with:  \n\tfile type = %d\n\tfile name = "
                                           "%s\n\tfile ID = %d...",
                                           transfer ? int(transfer->file->type) : 0, qPrintable(name), int(fileId)));
    case GET_INFO_BUSY:
        if (!in({ GET_OPENED, GET_INFO_BUSY }))
            return nullptr;
        step = GET_INFO_BUSY;
        if (poll->exhausted()) {
            step = GET_ABORT;
            if (transfer)
                transfer->failed = true;
            device->transferProblem(QStringLiteral("The %1 did not make the file %2 ready within %3 seconds.  Please "
                                                   "reconnect and resync.")
                                        .arg(device->deviceModelName(), name)
                                        .arg(poll->limitMs() / 1000));
            return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
        }
        return poll->ask(CarilloMessager::getFileInfoCarilloMessage(fileId, processId),
                         QStringLiteral("ENQUEUEing new GET FILE INFO to poll for file info completion..."));
    case GET_INFO_FAILED:
        if (!in({ GET_OPENED, GET_INFO_BUSY }))
            return nullptr;
        step = GET_INFO_FAILED;
        return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    case GET_INFO_READY:
        if (!in({ GET_OPENED, GET_INFO_BUSY }))
            return nullptr;
        step = GET_INFO_READY;
        return infoReady(input);
    case GET_DATA:
        if (!in({ GET_INFO_READY, GET_DATA }))
            return nullptr;
        step = GET_DATA;
        return data();
    case GET_VERIFIED:
        if (step != GET_DATA)
            return nullptr;
        step = GET_VERIFIED;
        return closeRequest(QStringLiteral("ENQUEUEing FILE CLOSE message..."));
    case GET_CLOSED:
        return closed();
    case GET_ABORT:
        if (in({ GET_INFO_READY, GET_INFO_BUSY, GET_INFO_FAILED, GET_DATA, GET_VERIFIED }) || step == GET_OPENED) {
            step = GET_ABORT;
            if (transfer)
                transfer->failed = true;
            device->sendEvent(closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name)));
            return nullptr;
        }
        if (step == GET_ABORT)
            return nullptr;  // already waiting for its FILE CLOSE
        if (transfer && step != GET_VERIFIED)
            transfer->failed = true;
        end();
        return nullptr;
    }
    return nullptr;
}

StateEvent* GetMachine::infoReady(const WaypointInput* input)
{
    const QString name = transfer ? transfer->file->name : QString();
    if (StateEvent* answer = device->machines().pullMachine->hitWaypoint(PULL_FILE_READY, input)) {
        // The pull no longer wants this archive.
        StateEvent::drop(answer);
        step = GET_ABORT;
        return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    }
    if (!transfer) {
        step = GET_ABORT;
        return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    }
    const FileInfo* info = inputAs<FileInfo>(input);
    size = info ? info->bytes : 0u;
    received = 0;
    const quint32 chunk = chunkBytes();
    chunks = quint32((quint64(size) + chunk - 1) / chunk);
    remaining = qint32(chunks);
    transfer->crc = info ? info->crc : 0u;
    transfer->error = -1;
    transfer->failed = false;
    delete transfer->data;
    transfer->data = new QByteArray;
    return nextRequest(QString::asprintf("ENQUEUEing GET message #1 of %d total with:  \n\tfile type = %d\n\tfile name "
                                         "= %s\n\tfile ID = %d...",
                                         int(chunks), int(transfer->file->type), qPrintable(name), int(fileId)));
}

StateEvent* GetMachine::nextRequest(const QString& text)
{
    const bool last = remaining < 2;
    --remaining;
    const quint32 count = last ? size - received : chunkBytes();
    return new StateEvent(CarilloMessager::getFileCarilloMessage(fileId, count, size, received, processId), text);
}

StateEvent* GetMachine::data()
{
    const QString name = transfer ? transfer->file->name : QString();
    if (StateEvent* answer = device->machines().pullMachine->hitWaypoint(PULL_FILE_DATA, nullptr)) {
        StateEvent::drop(answer);
        step = GET_ABORT;
        return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    }
    if (!transfer || !transfer->data) {
        step = GET_ABORT;
        return closeRequest(QStringLiteral("ENQUEUEing attempt to close file %1...").arg(name));
    }
    const int length = packet ? packet->size() : 0;
    if (packet)
        transfer->data->append(*packet);
    // An empty file is asked for as one request of no bytes and is complete
    // with its reply.
    if (remaining <= 0)
        return nullptr;
    received += quint32(length);
    if (device->machines().blackMachine && device->machines().blackMachine->isRunning() && chunks > 0)
        ProgressBarController::singleton()->setProgress(double(chunks - quint32(remaining)) / double(chunks));
    return nextRequest(QString());
}

StateEvent* GetMachine::closed()
{
    const bool verified = step == GET_VERIFIED;
    if (transfer && !verified)
        transfer->failed = true;
    step = GET_CLOSED;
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
            GuiThreadCall::run(recorder, [guard, name] {
                if (auto* sink = qobject_cast<RecorderBlockSink*>(guard.data()))
                    sink->handleTransportFile(name);
            });
        }
        return device->machines().connectMachine->hitWaypoint(music ? CONNECT_MUSIC_STATE : CONNECT_TRANSPORT_STATE, nullptr);
    }
    if (device->machines().pullMachine->isRunning())
        return device->machines().pullMachine->hitWaypoint(PULL_FILE_CLOSED, nullptr);
    if (device->machines().readMachine->isRunning() && device->transfers().getCurrentTransfer() && device->transfers().getCurrentTransfer()->file->name == name)
        return device->machines().readMachine->hitWaypoint(READ_FILE_RECEIVED, nullptr);
    return nullptr;
}
