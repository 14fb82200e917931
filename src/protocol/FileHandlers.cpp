// Handlers of the file replies (FILE OPEN, GET INFO of a file, FILE GET,
// FILE POST, FILE CLOSE) and of the show information reply. A file reply
// finds its transfer machine through the process id recorded for the
// request's sequence number; a reply whose machine has ended is taken and
// otherwise ignored.

#include "FileHandlers.h"
#include "HandlerSupport.h"
#include "LogCategories.h"

#include "CRC32.h"
#include "ConnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GetMachine.h"
#include "OrvDevice.h"
#include "PackedText.h"
#include "PostMachine.h"
#include "PullMachine.h"
#include "UpdateFlow.h"
#include "StateEvent.h"

using namespace HandlerSupport;

QObject* FileHandlers::transferMachineFor(quint8 sequence) const
{
    // The result may be either kind of machine, so callers sort it out with qobject_cast. That
    // cast gives null for null, which is why most handlers need no separate test for a machine
    // that has ended.
    return c.transfers().transferMachine(c.link().processIdForSequence(sequence));
}

quint32 FileHandlers::handleGetFileInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // [2, (not read), size, progress code, CRC-32 or percent].
    const int length = int(frame->length);
    // The length is checked before the progress code is read, as the code is the fourth word and a
    // shorter frame would not have it.
    if (length != 4 && length != 5) {
        error = QString::asprintf("GET FILE INFO reply of unexpected length %d", length);
        return CARILLO_ERROR_BAD_LENGTH;
    }
    const quint32 code = frame->payload[3];
    // Code 1 announces a ready file and must bring its checksum as a fifth word, while code 0 must
    // not have one. Code 2 may come with or without its percentage.
    if ((code == 1 && length != 5) || (code == 0 && length != 4)) {
        error = QString::asprintf("GET FILE INFO reply of unexpected length %d", length);
        return CARILLO_ERROR_BAD_LENGTH;
    }
    if (code > 2) {
        error = QString::asprintf("GET FILE INFO reply with unrecognized progress code %d", int(code));
        return CARILLO_ERROR_UNHANDLED_CODE;
    }
    WIRE_LOG(sequenceText("#H%02X -> ACK to GET FILE INFO received!", frame));
    QObject* machine = transferMachineFor(frame->sequence);
    FileInfo info;
    if (code == 1) {
        info.bytes = frame->payload[2];
        info.crc = frame->payload[4];
    } else if (code == 2) {
        // A busy answer of four words has no percentage and counts as 0 percent.
        info.progress = length == 5 ? frame->payload[4] : 0u;
    }
    // The input lives on this function's stack, so a machine must take what it needs from it
    // during hitWaypoint.
    const WaypointInput input = info;
    if (auto* get = qobject_cast<GetMachine*>(machine)) {
        // Codes above 2 were turned away before, so whatever is neither 1 nor 2 here is 0, the
        // failed case.
        const get_waypoint waypoint = code == 1 ? GET_INFO_READY : code == 2 ? GET_INFO_BUSY : GET_INFO_FAILED;
        StateEvent::forward(get->hitWaypoint(waypoint, &input), next, note);
    } else if (auto* post = qobject_cast<PostMachine*>(machine)) {
        const post_waypoint waypoint = code == 1 ? POST_INFO_READY : code == 2 ? POST_INFO_BUSY : POST_INFO_FAILED;
        StateEvent::forward(post->hitWaypoint(waypoint, &input), next, note);
    }
    return 0;
}

quint32 FileHandlers::handleGetShowInfoReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // [5, status] when the device has no show information; [5, 1, show
    // checksum, ...] otherwise.
    if (frame->length == 2) {
        WIRE_LOG(QString::asprintf("#H%02X -> ACK to GET SHOW INFO received!", unsigned(frame->sequence)));
        const quint32 status = frame->payload[1];
        if (status != 0) {
            error = QString::asprintf("Invalid GET SHOW INFO reply status (%d)", int(status));
            return CARILLO_ERROR_INVALID_VALUE;
        }
        // The connect machine is asked first, and the black machine gets the answer only when the
        // first returns no step. One reply thus yields at most one next message.
        StateEvent* event = c.machines().connectMachine->hitWaypoint(CONNECT_NO_SHOW_INFO, nullptr);
        if (!event)
            event = c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SHOW_INFO_ACK, nullptr);
        StateEvent::forward(event, next, note);
        return 0;
    }
    // Lengths 0, 1 and 3 end here too, which keeps the read of the third word below within the
    // frame.
    if (frame->length < 4) {
        error = QString::asprintf("GET SHOW INFO reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(QString::asprintf("#H%02X -> ACK to GET SHOW INFO received!", unsigned(frame->sequence)));
    // Both session values are cleared before the machines see the reply, so a step they take from
    // it already starts with an unchanged show and no lock time.
    c.session().showChanged = false;
    c.session().lockTimestamp = 0;
    const OrvDevice::ShowSummary show = c.getDevice() ? c.getDevice()->currentShowSummary() : OrvDevice::ShowSummary();
    // The device's checksum and the application's own travel together, so the machine can compare
    // them. With no device the second comes from a default summary.
    const WaypointInput input = ShowInfo { frame->payload[2], show.crc };
    StateEvent* event = c.machines().connectMachine->hitWaypoint(CONNECT_SHOW_INFO, &input);
    if (!event)
        event = c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_SHOW_INFO, &input);
    StateEvent::forward(event, next, note);
    return 0;
}

quint32 FileHandlers::handleOpenFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // [opened, file id] or [0, error code].
    if (frame->length != 2) {
        error = QString::asprintf("FILE OPEN reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#H%02X -> ACK to FILE OPEN received!", frame));
    QObject* machine = transferMachineFor(frame->sequence);
    // For a transfer that has already ended nothing more happens: a refusal then raises neither
    // the problem notice nor an error.
    if (!machine)
        return 0;
    const bool opened = frame->payload[0] != 0;
    const quint32 word = frame->payload[1];
    auto* get = qobject_cast<GetMachine*>(machine);
    auto* post = qobject_cast<PostMachine*>(machine);
    if (opened) {
        const WaypointInput input = FileOpen { word, 0 };
        if (get)
            StateEvent::forward(get->hitWaypoint(GET_OPENED, &input), next, note);
        else if (post)
            StateEvent::forward(post->hitWaypoint(POST_OPENED, &input), next, note);
        return 0;
    }

    // The second word changes its meaning with the first: it is the file id after a successful
    // open and the error code after a refusal, so it moves to the other field.
    const WaypointInput input = FileOpen { 0, int(word) };
    FileTransferObject* transfer = get ? get->getFileToGet() : post ? post->getFileToPost() : nullptr;
    // Name and type are read before the refusal reaches the machine, as that may end the machine
    // and release its transfer, and both are needed below.
    const QString name = transfer ? transfer->file->name : QString();
    const bool browse = get && transfer && transfer->file->type == CARILLO_FILE_BROWSE;
    if (get)
        StateEvent::forward(get->hitWaypoint(GET_OPEN_REFUSED, &input), next, note);
    else if (post)
        StateEvent::forward(post->hitWaypoint(POST_OPEN_REFUSED, &input), next, note);

    if (browse) {
        // A device file asked for by name that the device does not offer
        // (no drive, no song list): the song list stays as it is and a
        // connect sequence waiting for it goes on.
        if (name == QLatin1String("Music.dat"))
            StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_MUSIC_STATE, nullptr), next, note);
        else if (name == QLatin1String("Songs.dat"))
            StateEvent::forward(c.machines().connectMachine->hitWaypoint(CONNECT_TRANSPORT_STATE, nullptr), next, note);
    } else {
        // Whatever waited for this file would wait for ever.
        c.transferProblem(QStringLiteral("Unable to open a required file on the %1 for transfer, possibly because "
                                       "multiple Apps are trying to push or pull the current Show simultaneously.  "
                                       "Please reconnect and resync.")
                            .arg(c.deviceModelName()));
    }
    // The code is judged last, after the machine and any waiter have been told. With code 5 the
    // transfer is therefore already closed off when the error is returned, while codes 0 to 3 are
    // ordinary refusals and return 0.
    if (word >= 4) {
        error = QString::asprintf("Unexpected FILE OPEN reply error code (%d)", int(word));
        return CARILLO_ERROR_UNHANDLED_CODE;
    }
    return 0;
}

quint32 FileHandlers::handleCloseFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    Q_UNUSED(error)
    WIRE_LOG(sequenceText("#H%02X -> ACK to FILE CLOSE RECEIVED!", frame));
    if (frame->length != 0) {
        WIRE_LOG(sequenceText("#H%02X -> Non-zero FILE CLOSE reply RECEIVED!", frame));
        return 0;
    }
    // A close answer carries no data, so the machine gets the waypoint without input and knows
    // from its own state which file was closed.
    QObject* machine = transferMachineFor(frame->sequence);
    if (auto* get = qobject_cast<GetMachine*>(machine))
        StateEvent::forward(get->hitWaypoint(GET_CLOSED, nullptr), next, note);
    else if (auto* post = qobject_cast<PostMachine*>(machine))
        StateEvent::forward(post->hitWaypoint(POST_CLOSED, nullptr), next, note);
    return 0;
}

quint32 FileHandlers::handleGetFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    // [(not read), (not read), offset, n, n data bytes...].
    const int length = int(frame->length);
    // Four words carry no data: the answer for an empty file only.
    if (length < 4 || (length == 4 && frame->payload[3] != 0)) {
        // The data begins at the fifth word, so a shorter frame has no room for it, and one of
        // exactly four words must announce 0 bytes.
        error = QString::asprintf("GET FILE reply of unexpected length %d", length);
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#H%02X -> ACK to GET FILE RECEIVED!", frame));
    auto* get = qobject_cast<GetMachine*>(transferMachineFor(frame->sequence));
    const quint32 offset = frame->payload[2];
    const quint32 count = frame->payload[3];
    // The announced bytes must fit in the words that came: a frame of 7 words has 3 data words, so
    // up to 12 bytes pass and 13 end the download. The 64-bit product cannot wrap.
    if (quint64(count) > 4u * quint64(length - 4)) {
        error = QString::asprintf("GET FILE reply payload underflow - data length %d words, expected %d data bytes",
                                  length - 4, int(count));
        // The step that the abort returns is dropped, because the reply is reported as an error
        // instead. The same holds for the aborts below.
        if (get)
            StateEvent::drop(get->hitWaypoint(GET_ABORT, nullptr));
        c.session().lastTransferProblem = error;
        return CARILLO_ERROR_BAD_LENGTH;
    }
    // This test comes after the size check, so a malformed frame is reported even when its
    // download is gone.
    if (!get)
        return 0;
    // Chunks must follow one another without gap or repeat. After 1000 received bytes only offset
    // 1000 is accepted; 0 or 2000 ends the download.
    if (offset != get->getReceived()) {
        error = QString::asprintf("GET FILE reply file offset mismatch - reported %d bytes, expected %d data bytes",
                                  int(offset), int(get->getReceived()));
        StateEvent::drop(get->hitWaypoint(GET_ABORT, nullptr));
        c.session().lastTransferProblem = error;
        return CARILLO_ERROR_UNHANDLED_CODE;
    }
    // Data the device places beyond the file it announced cannot belong to it.
    if (quint64(offset) + count > quint64(get->getSize())) {
        // The sum is made in 64 bits, since an offset near the top of the 32-bit range plus the
        // count could wrap to a small number and pass as inside the file.
        error = QString::asprintf("GET FILE reply outside the file - %u bytes at offset %u of a %u-byte file",
                                  unsigned(count), unsigned(offset), unsigned(get->getSize()));
        StateEvent::drop(get->hitWaypoint(GET_ABORT, nullptr));
        c.session().lastTransferProblem = error;
        return CARILLO_ERROR_UNHANDLED_CODE;
    }
    // Bytes come packed four to a word, so the last word may hold padding. For 10 bytes 3 words
    // arrive and unpack to 12, of which the first 10 are kept. The data is set before the
    // waypoint, which is hit without input and finds it in the machine.
    get->setPacketData(
        new QByteArray(PackedText::unpackBytes(frame->payload + 4, length - 4).left(int(count))));
    StateEvent* event = get->hitWaypoint(GET_DATA, nullptr);
    // The whole-file check is reached only when the machine has nothing to send, stands at its
    // Data step and misses no bytes. In all other cases its step, if there is one, is passed on
    // and the reply is done.
    if (event || get->getStep() != GetMachine::Step::Data || get->getRemaining() > 0) {
        StateEvent::forward(event, next, note);
        return 0;
    }

    // The last chunk is in: check the whole file.
    FileTransferObject* transfer = get->getFileToGet();
    // The bytes actually gathered are measured against the announced size, so the checksum below
    // is never taken over a missing or partial buffer. The failed flag is set before the abort, so
    // code that reacts to the abort already sees it.
    if (!transfer || !transfer->data || quint64(transfer->data->size()) != quint64(get->getSize())) {
        if (transfer)
            transfer->failed = true;
        error = QStringLiteral("GET FILE reply length mismatch");
        c.session().lastTransferProblem = error;
        StateEvent::drop(get->hitWaypoint(GET_ABORT, nullptr));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    // The checksum covers the complete file, and only a match lets it reach the disk. The machine
    // hears of the success after the file has been written, so the next step can rely on it being
    // there.
    if (CRC32_bytes(transfer->data->constData(), quint32(transfer->data->size())) == transfer->crc) {
        if (c.transfers().writeReceivedFile(transfer)) {
            StateEvent::forward(get->hitWaypoint(GET_VERIFIED, nullptr), next, note);
        } else {
            // A failed write is a local matter and not a wrong reply, so the handler still returns
            // 0 and the cause is kept in the session.
            transfer->failed = true;
            c.session().lastTransferProblem = QStringLiteral("Cannot write the received file %1").arg(transfer->file->name);
            StateEvent::drop(get->hitWaypoint(GET_ABORT, nullptr));
        }
        return 0;
    }

    transfer->failed = true;
    c.session().lastTransferProblem = QStringLiteral("GET FILE reply CRC mismatch");
    StateEvent::drop(get->hitWaypoint(GET_ABORT, nullptr));
    if (c.machines().pullMachine->pulling) {
        // The pull's own archive, or a file that another user's change made
        // stale: the pull learns of it from the failed flag and tries again.
        const bool lockHeld = c.session().lockLevelFlags[1] || c.session().lockLevelFlags[2] || c.session().lockLevelFlags[3];
        // During a pull the mismatch stays quiet if the pull is not fetching, if one of the locks
        // 1 to 3 is held, or if this is the current transfer. Otherwise it goes on to the checks
        // below.
        if (!c.machines().pullMachine->fetching || lockHeld || transfer == c.transfers().getCurrentTransfer())
            return 0;
    }
    // A browse download that fails its checksum is marked failed and noted in the session, but is
    // not returned as a protocol error.
    if (transfer->file->type == CARILLO_FILE_BROWSE)
        return 0;
    error = QStringLiteral("GET FILE reply CRC mismatch");
    return CARILLO_ERROR_INVALID_VALUE;
}

quint32 FileHandlers::handlePostFileReply(carillo_message* frame, QString& error, CarilloMessage** next, QString& note)
{
    if (frame->length != 1) {
        error = QString::asprintf("POST FILE reply of unexpected length %d", int(frame->length));
        return CARILLO_ERROR_BAD_LENGTH;
    }
    WIRE_LOG(sequenceText("#H%02X -> ACK to POST FILE RECEIVED!", frame));
    auto* post = qobject_cast<PostMachine*>(transferMachineFor(frame->sequence));
    // Any value but 0 means the chunk was taken, and the machine then decides whether to send
    // another chunk or go on to its next step.
    if (frame->payload[0] != 0) {
        if (post)
            StateEvent::forward(post->hitWaypoint(POST_ACKED, nullptr), next, note);
        return 0;
    }
    WIRE_LOG(sequenceText("#H%02X -> ACK to UNPOST FILE RECEIVED!", frame));
    // Sending the chunk again would be refused again: the upload ends here
    // rather than waiting for ever.
    if (post)
        post->chunkRefused();
    return 0;
}
