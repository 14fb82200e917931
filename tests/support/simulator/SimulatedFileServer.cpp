/*
 * Answers the mixer's file commands from memory. An upload is an open, posts in order, a post of
 * count 0, a close, and then process requests until the reply is no longer busy; a download is an
 * open, gets and a close. Files in transfer live in openFiles under the id the open returned. A
 * closed upload moves to waitingFiles, and processing puts it into s->files, where a later open
 * for reading finds it. A failure armed in s->failure spoils a matching reply or drops the
 * exchange.
 */
#include "SimulatedMixerDevice.h"

#include "CRC32.h"

#include <QtEndian>

// The file server: files opened for reading or writing, their chunks and
// checksums, and the processing of what was written (firmware, a pushed show,
// the state archive).

using namespace SimulatedMixerWords;

namespace {

using Failure = SimulatedMixer::Failure;
using ShowEdit = SimulatedMixer::ShowEdit;

} // namespace

// ---- Information and files ----------------------------------------------------------

void SimulatedMixerDevice::handleFileInfo(const SimFrame& frame)
{
    if (frame.size() != 2) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 id = frame.word(1);
    auto it = openFiles.find(id);
    // A file opened for reading is complete at once, a written one after its post of count 0;
    // before that its size and checksum are not given out.
    if (it == openFiles.end() || (!it->read && !it->complete)) {
        reply(frame, { CARILLO_INFO_FILE, id, 0, 0 });  // failed
        return;
    }
    const quint32 size = quint32(it->bytes.size());
    if (it->busyLeft > 0) {
        // With 4 busy replies configured, busyLeft runs 4, 3, 2, 1 and the percentages are 0, 25,
        // 50, 75; the fifth request gets the checksum. qMax keeps the divisor above 0 should the
        // setting change after the open.
        const int total = qMax(1, s->config.fileInfoBusyReplies);
        const quint32 percent = quint32(100 * (total - it->busyLeft) / total);
        --it->busyLeft;
        reply(frame, { CARILLO_INFO_FILE, id, size, 2, percent });
        return;
    }
    quint32 crc = CRC32_bytes(it->bytes.constData(), size);
    if (it->read && failureIs(Failure::WrongFileCrc)) {
        consumeFailure();
        // The complement differs from the right checksum in every bit, so the two can't match by
        // chance.
        crc = ~crc;
    }
    reply(frame, { CARILLO_INFO_FILE, id, size, 1, crc });
}

void SimulatedMixerDevice::handleFileOpen(const SimFrame& frame)
{
    if (frame.size() < 2) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (failureIs(Failure::RefuseFileOpen)) {
        const quint32 code = s->failure.code;
        consumeFailure();
        reply(frame, { 0, code });
        return;
    }
    OpenFile file;
    // The top bit of the first word means reading, the other 31 are the file type: 0x80000001
    // reads a file of type 1.
    file.read = (frame.word(0) & 0x80000000u) != 0;
    file.type = frame.word(0) & 0x7FFFFFFFu;
    file.name = PackedText::unpackString(frame.payload.constData() + 1, frame.size() - 1);
    file.busyLeft = s->config.fileInfoBusyReplies;
    if (file.read) {
        if (!s->files.contains(file.name)) {
            reply(frame, { 0, 1 });  // refused: no such file
            return;
        }
        // The open file keeps its own bytes, so processing an upload of the same name does not
        // change a download under way.
        file.bytes = s->files.value(file.name);
        file.complete = true;
    }
    const quint32 id = nextFileId++;
    openFiles.insert(id, file);
    reply(frame, { 1, id });
}

void SimulatedMixerDevice::handleFileGet(const SimFrame& frame)
{
    if (frame.size() != 4) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 id = frame.word(0);
    auto it = openFiles.find(id);
    if (it == openFiles.end() || !it->read) {
        nack(frame, CARILLO_ERROR_INVALID_VALUE);
        return;
    }
    // The counter goes up only while this failure is armed, and gets and posts share it. From 0
    // with after at 2, two requests are answered and the third is dropped.
    if (failureIs(Failure::DropInFile) && ++s->failureCounter > s->failure.after) {
        dropForFailure();
        return;
    }
    const quint32 size = quint32(it->bytes.size());
    // Clamping the offset first keeps size - offset from wrapping. For a file of 1000 bytes,
    // offset 900 with count 200 gives 100 bytes, and offset 1200 gives an empty reply at 1000.
    const quint32 offset = qMin(frame.word(2), size);
    quint32 count = qMin(frame.word(3), size - offset);
    QByteArray data = it->bytes.mid(int(offset), int(count));
    quint32 reportedOffset = offset;
    // An empty chunk has no byte to spoil, so the failure stays armed for a later get.
    if (failureIs(Failure::CorruptFileData) && !data.isEmpty()) {
        consumeFailure();
        data[0] = char(data[0] ^ 0x5A);
    } else if (failureIs(Failure::WrongFileOffset)) {
        reportedOffset = offset + (s->failure.code ? s->failure.code : 4u);
        consumeFailure();
    } else if (failureIs(Failure::ShortFileData) && count > 0) {
        consumeFailure();
        // At least one byte is left: a cut of 100 turns 512 bytes into 412, and 50 into 1. The
        // reported count shrinks with the data, so the reply agrees with itself and is merely
        // shorter than asked.
        count -= qMin(count - 1, s->failure.code ? s->failure.code : 100u);
        data.truncate(int(count));
    } else if (failureIs(Failure::FileDataBeyondEnd)) {
        consumeFailure();
        // The requested count is ignored: at offset 900 of 1000 the reply holds the last 100 bytes
        // and 4 zero bytes, 104 in all.
        count = size - offset + 4;
        data = it->bytes.mid(int(offset)) + QByteArray(4, '\0');
    }
    QVector<quint32> words { id, size, reportedOffset, count };
    words += PackedText::packData(data.constData(), data.size());
    reply(frame, words);
}

void SimulatedMixerDevice::handleFilePost(const SimFrame& frame)
{
    if (frame.size() < 4) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 id = frame.word(0);
    auto it = openFiles.find(id);
    if (it == openFiles.end() || it->read) {
        nack(frame, CARILLO_ERROR_INVALID_VALUE);
        return;
    }
    const quint32 offset = frame.word(2);
    const quint32 count = frame.word(3);
    // Count 0 ends the upload. From here on, further data is refused and the checksum can be asked
    // for.
    if (count == 0) {
        it->complete = true;
        reply(frame, { 1 });
        return;
    }
    // The data follows four header words at 4 bytes a word, so 5 bytes need two words. The product
    // is taken in 64 bits so that it can't wrap.
    if (quint64(frame.size() - 4) * 4 < count) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (failureIs(Failure::DropInFile) && ++s->failureCounter > s->failure.after) {
        dropForFailure();
        return;
    }
    // Chunks must arrive in order: with 512 bytes stored, only offset 512 is accepted. A repeated
    // chunk or a gap gets 0 and leaves the stored bytes as they were.
    if (offset != quint32(it->bytes.size()) || it->complete || failureIs(Failure::RejectFilePost)) {
        if (failureIs(Failure::RejectFilePost))
            consumeFailure();
        reply(frame, { 0 });  // not accepted
        return;
    }
    // left() cuts off the padding of the last word: a count of 5 keeps 5 of the 8 bytes unpacked.
    it->bytes += PackedText::unpackBytes(frame.payload.constData() + 4, frame.size() - 4).left(int(count));
    reply(frame, { 1 });
}

void SimulatedMixerDevice::handleFileClose(const SimFrame& frame)
{
    if (frame.size() != 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    auto it = openFiles.find(frame.word(0));
    if (it != openFiles.end()) {
        // An upload closed before its end is discarded, and an unknown id is acknowledged all the
        // same.
        if (!it->read && it->complete) {
            waitingFiles.append({ it->name, it->type, it->bytes });
            // -1 means no processing has begun, so the next process request starts the busy
            // replies afresh, even if an earlier run was half done.
            processBusyLeft = -1;
        }
        openFiles.erase(it);
    }
    ack(frame);
}

void SimulatedMixerDevice::handleProcessFiles(const SimFrame& frame)
{
    // With 2 busy replies configured, the first request answers 0 percent, the second 50, and the
    // third does the work.
    if (processBusyLeft < 0)
        processBusyLeft = s->config.processBusyReplies;
    if (processBusyLeft > 0) {
        const int total = qMax(1, s->config.processBusyReplies);
        const quint32 percent = quint32(100 * (total - processBusyLeft) / total);
        --processBusyLeft;
        reply(frame, { CARILLO_SE_PROCESS_FILES, 2, percent });
        return;
    }
    processBusyLeft = -1;
    // The list is emptied before the failure is looked at, so after a failed run the files must be
    // uploaded again.
    const QList<WaitingFile> files = waitingFiles;
    waitingFiles.clear();
    if (failureMatches(Failure::ProcessFilesFailure, frame.id, frame.payload)) {
        consumeFailure();
        reply(frame, { CARILLO_SE_PROCESS_FILES, 0 });
        return;
    }
    bool ok = true;
    for (const WaitingFile& f : files) {
        switch (f.type) {
        case CARILLO_FILE_FIRMWARE:
            s->firmwareInstalled = true;
            break;
        case CARILLO_FILE_SHOW: {
            ShowEdit edit;
            edit.kind = ShowEdit::PushedShow;
            edit.name = f.name;
            edit.bytes = f.bytes;
            setShowCrcLocked(showEdit(edit));
            break;
        }
        case CARILLO_FILE_STATE:
            if (!applyStateArchive(f.bytes)) {
                ok = false;
                // Goes on with the next file: a refused archive is neither stored nor listed as
                // processed. The other files still take effect, though the one reply for the whole
                // batch is then 0.
                continue;
            }
            break;
        default:
            break;
        }
        s->files.insert(f.name, f.bytes);
        s->processed.append(f.name);
    }
    reply(frame, { CARILLO_SE_PROCESS_FILES, ok ? 1u : 0u });
}

// The archive the application posts after an update (models 11 and 12):
// header [version, 0, N, CRC-32 of the payload], all little-endian, then the
// name (64 bytes), the 16-byte static IP block, the snapshot, global and
// (zero) info values, 64-byte snapshot labels and 256-byte global labels.
bool SimulatedMixerDevice::applyStateArchive(const QByteArray& bytes)
{
    if (bytes.size() < 16)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 words = qFromLittleEndian<quint32>(p + 8);
    const quint32 crc = qFromLittleEndian<quint32>(p + 12);
    // The size must fit exactly: N of 100 needs 416 bytes, header included. The 64-bit sum keeps a
    // huge N from wrapping round to a small size.
    if (quint64(words) * 4 + 16 != quint64(bytes.size()))
        return false;
    if (CRC32_bytes(p + 16, words * 4) != crc)
        return false;
    const uchar* payload = p + 16;
    const quint32 total = words * 4;
    // The archive carries no counts of its own; the layout follows from the sizes of this mixer's
    // own parameter and label lists.
    const quint32 snapshotCount = quint32(s->params[5].size());
    const quint32 globalCount = quint32(s->params[2].size());
    const quint32 infoCount = quint32(s->params[4].size());
    const quint32 snapshotLabels = quint32(s->strings[5].size());
    const quint32 globalLabels = quint32(s->strings[2].size());
    // For 10 snapshot, 5 global and 5 info values, 2 snapshot labels and 1 global label this is 80
    // + 80 + 128 + 256 = 544 bytes. A longer payload passes and its rest is ignored. This is the
    // last check before the first write, so a refused archive changes nothing.
    quint64 needed = 64 + 16 + 4ull * (snapshotCount + globalCount + infoCount) + 64ull * snapshotLabels
        + 256ull * globalLabels;
    if (needed > total)
        return false;
    // Text ends at the first zero byte or at the field's end, so a name filling all 64 bytes needs
    // no terminator.
    auto text = [](const uchar* at, int size) {
        const char* c = reinterpret_cast<const char*>(at);
        return PackedText::textFromBytes(QByteArray(c, int(qstrnlen(c, uint(size)))));
    };
    quint32 offset = 0;
    s->userName = text(payload, 64);
    offset += 64;
    s->staticIp.isStatic = payload[offset] != 0;
    s->staticIp.staticAddress = qFromLittleEndian<quint32>(payload + offset + 4);
    s->staticIp.subnetMask = qFromLittleEndian<quint32>(payload + offset + 8);
    s->staticIp.defaultGateway = qFromLittleEndian<quint32>(payload + offset + 12);
    offset += 16;
    for (quint32 i = 0; i < snapshotCount; ++i, offset += 4)
        s->params[5][int(i)] = qFromLittleEndian<quint32>(payload + offset);
    for (quint32 i = 0; i < globalCount; ++i, offset += 4)
        s->params[2][int(i)] = qFromLittleEndian<quint32>(payload + offset);
    // Info values are skipped, not applied, but their space must be counted for the labels to be
    // read from the right place.
    offset += 4 * infoCount;
    for (quint32 i = 0; i < snapshotLabels; ++i, offset += 64)
        s->strings[5][int(i)] = text(payload + offset, 64);
    for (quint32 i = 0; i < globalLabels; ++i, offset += 256)
        s->strings[2][int(i)] = text(payload + offset, 256);
    return true;
}
