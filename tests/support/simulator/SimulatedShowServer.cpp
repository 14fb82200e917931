/*
 * Carries out show edits asked for by the application or made at the console, and keeps the show
 * checksum, one slot in the parameters of target 4, in step with them. An edit is described in a
 * ShowEdit and passed through showEdit, and setShowCrcLocked writes the result. Lock and unlock
 * events tell the application about a change; for some the unlock waits in pendingUnlockLevel
 * until it sends CARILLO_AE_SHOW_OK. The console methods take the mutex themselves and the other
 * methods run with it held, though showEdit lets it go while a handler runs.
 */
#include "SimulatedMixerDevice.h"

#include "CRC32.h"

#include <QBuffer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// The show server: the show checksum and its edits, the snapshot and show-lock
// events, the show information, and the console's own show changes (another
// controller's hold included).

using namespace SimulatedMixerWords;

namespace {

using ShowEdit = SimulatedMixer::ShowEdit;

// The show checksum a pushed archive carries: the CRC-32 that ends its
// "Show.dat". 0 when the archive or the file cannot be read.
quint32 showDatTrailer(const QByteArray& zipBytes)
{
    QByteArray copy = zipBytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return 0;
    quint32 crc = 0;
    if (zip.setCurrentFile(QStringLiteral("Show.dat"))) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray dat = file.readAll();
            // The checksum is the last four bytes, lowest first: 78 56 34 12 reads as 0x12345678.
            // A shorter file leaves it 0.
            if (dat.size() >= 4)
                crc = qFromLittleEndian<quint32>(dat.constData() + dat.size() - 4);
            file.close();
        }
    }
    zip.close();
    return crc;
}

} // namespace

// Returns 0 when infoCrcId names no slot in the table; setShowCrcLocked then stores nothing.
quint32 SimulatedMixerDevice::showCrcLocked() const
{
    const int id = s->infoCrcId;
    return id >= 0 && id < s->params[4].size() ? s->params[4][id] : 0;
}

void SimulatedMixerDevice::setShowCrcLocked(quint32 crc)
{
    const int id = s->infoCrcId;
    if (id >= 0 && id < s->params[4].size())
        s->params[4][id] = crc;
}

quint32 SimulatedMixerDevice::showEdit(ShowEdit edit)
{
    edit.oldCrc = showCrcLocked();
    // A copy is taken because the shared handler may be replaced while the mutex is released.
    const SimulatedMixer::ShowEditHandler handler = s->showEditHandler;
    if (handler) {
        // Called without the lock, so that the handler may read the mixer or
        // ask other threads; this thread cannot re-enter meanwhile.
        s->mutex.unlock();
        const quint32 crc = handler(edit);
        // The lock is taken back before returning, as callers go on to write the checksum and send
        // messages. Shared state they read before the call may have changed by now.
        s->mutex.lock();
        return crc;
    }
    // With no handler, only a pushed show can change the checksum; other edits leave it as it was.
    if (edit.kind == ShowEdit::PushedShow)
        return showDatTrailer(edit.bytes);
    return edit.oldCrc;
}

// Tells the events that change the show, or open such a change, from the rest, such as loading a
// snapshot or CARILLO_AE_SHOW_OK.
bool SimulatedMixerDevice::isShowEditRequest(const SimFrame& frame) const
{
    if (frame.id != CARILLO_ID_TRIGGER_APP_EVENT || frame.size() < 1)
        return false;
    switch (frame.word(0)) {
    case CARILLO_AE_STORE_SNAPSHOT:
    case CARILLO_AE_DELETE_SNAPSHOT:
    case CARILLO_AE_NAME_SNAPSHOT:
    case CARILLO_AE_SHOW_READY:
    case CARILLO_AE_PUSH_SHOW:
    case CARILLO_AE_WRITE_SHOW:
    case CARILLO_AE_SET_SHOW:
        return true;
    default:
        return false;
    }
}

void SimulatedMixerDevice::finishSecondController()
{
    if (!secondControllerHolding)
        return;
    secondControllerHolding = false;
    secondControllerTimer->stop();
    const quint32 old = showCrcLocked();
    // A code in the failure rule serves as the new checksum, so it is read before the rule is
    // cleared. Otherwise the old value is inverted, which always differs from it: 0x0000FFFF
    // becomes 0xFFFF0000.
    const quint32 crc = s->failure.code != 0 ? s->failure.code : ~old;
    s->failure = SimulatedMixer::FailureRule();
    s->lockStatus = savedLockStatus;
    setShowCrcLocked(crc);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 2 });
    if (s->infoCrcId >= 0)
        message(CARILLO_ID_SET_APP_PARAMETER, { quint32(s->infoCrcId), singleAddress(4), crc });
}

// ---- Application events -----------------------------------------------------------

void SimulatedMixerDevice::handleAppEvent(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 event = frame.word(0);
    switch (event) {
    case CARILLO_AE_LOAD_SNAPSHOT:
        // A load is only answered here; no values change. Index 0 is accepted, while the snapshot
        // edits below need 1 to 99.
        if (frame.size() != 2) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
        } else if (frame.word(1) > 99) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
        } else {
            reply(frame, { event });
        }
        return;
    case CARILLO_AE_STORE_SNAPSHOT:
    case CARILLO_AE_DELETE_SNAPSHOT:
    case CARILLO_AE_NAME_SNAPSHOT: {
        const int minimum = event == CARILLO_AE_NAME_SNAPSHOT ? 4 : 3;
        if (frame.size() < minimum) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        const quint32 index = frame.word(1);
        if (index < 1 || index > 99) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
            return;
        }
        reply(frame, { event });
        const QString name = event == CARILLO_AE_NAME_SNAPSHOT
            ? PackedText::unpackString(frame.payload.constData() + 3, frame.size() - 3)
            : QString();
        ShowEdit edit;
        edit.kind = event == CARILLO_AE_STORE_SNAPSHOT ? ShowEdit::StoreSnapshot
            : event == CARILLO_AE_DELETE_SNAPSHOT      ? ShowEdit::DeleteSnapshot
                                                       : ShowEdit::NameSnapshot;
        edit.snapshot = int(index);
        edit.name = name;
        edit.timestamp = frame.word(2);
        // The snapshot operation as performed, inside a level-4 lock.
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 4 });
        // The checksum is settled before the event is echoed, so an application that reads it on
        // seeing the echo gets the new value.
        setShowCrcLocked(showEdit(edit));
        message(CARILLO_ID_TRIGGER_APP_EVENT, frame.payload);
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 4 });
        return;
    }
    case CARILLO_AE_SHOW_READY:
        // Either way the unlock follows at once; the setting decides whether the reply carries 1,
        // or carries 0 with a lock event before the unlock.
        if (s->config.showReadyAtOnce) {
            reply(frame, { event, 1 });
        } else {
            reply(frame, { event, 0 });
            message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 1 });
        }
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 1 });
        return;
    case CARILLO_AE_PUSH_SHOW:
        reply(frame, { event });
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 3 });
        // The unlock is held back until CARILLO_AE_SHOW_OK. Only one level is remembered, so a
        // later hold replaces this one.
        pendingUnlockLevel = 3;
        return;
    case CARILLO_AE_WRITE_SHOW:
    case CARILLO_AE_SET_SHOW:
        reply(frame, { event });
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, frame.size() >= 2 ? frame.word(1) : now() });
        pendingUnlockLevel = 2;
        return;
    case CARILLO_AE_SHOW_OK:
        reply(frame, { event });
        if (pendingUnlockLevel != 0) {
            message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, quint32(pendingUnlockLevel) });
            pendingUnlockLevel = 0;
        }
        return;
    case CARILLO_AE_TRANSPORT:
        reply(frame, { event });
        return;
    default:
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
}

void SimulatedMixerDevice::handleShowInfo(const SimFrame& frame)
{
    if (!s->showInfoAvailable) {
        reply(frame, { CARILLO_INFO_SHOW, 0 });
        return;
    }
    QVector<quint32> words { CARILLO_INFO_SHOW, 1, showCrcLocked() };
    // From this device version on, two times precede the name, so the name's position in the reply
    // depends on the version.
    if (s->deviceVersion >= 0x80000)
        words << now() << now();
    const int nameId = s->showNameId;
    const QString name = nameId >= 0 && nameId < s->strings[3].size() ? s->strings[3][nameId] : QString();
    words += PackedText::packString(labelBytes(name));
    reply(frame, words);
}

void SimulatedMixerDevice::consoleSnapshot(quint32 event, int index, const QString& name, quint32 time)
{
    QMutexLocker lock(&s->mutex);
    if (time == 0)
        time = now();
    // A load is only announced: it is not treated as a show edit, so it brings no lock, new
    // checksum or time.
    if (event == CARILLO_AE_LOAD_SNAPSHOT) {
        message(CARILLO_ID_TRIGGER_APP_EVENT, { event, quint32(index) });
        return;
    }
    ShowEdit edit;
    edit.kind = event == CARILLO_AE_STORE_SNAPSHOT ? ShowEdit::StoreSnapshot
        : event == CARILLO_AE_DELETE_SNAPSHOT      ? ShowEdit::DeleteSnapshot
                                                   : ShowEdit::NameSnapshot;
    edit.fromApplication = false;
    edit.snapshot = index;
    edit.name = name;
    edit.timestamp = time;
    QVector<quint32> words { event, quint32(index), time };
    if (event == CARILLO_AE_NAME_SNAPSHOT)
        words += PackedText::packString(labelBytes(name));
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 4 });
    setShowCrcLocked(showEdit(edit));
    message(CARILLO_ID_TRIGGER_APP_EVENT, words);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 4 });
}

void SimulatedMixerDevice::consoleRecallSnapshot(int index, const QVector<quint32>& values, const QStringList& labels)
{
    QMutexLocker lock(&s->mutex);
    // Writes target 5 directly and sends only the recall event, not the values. Surplus entries
    // are ignored, and a short list leaves the remaining slots as they were.
    for (int pid = 0; pid < values.size() && pid < s->params[5].size(); ++pid)
        s->params[5][pid] = values.at(pid);
    for (int id = 0; id < labels.size() && id < s->strings[5].size(); ++id)
        s->strings[5][id] = QString::fromUtf8(labelBytes(labels.at(id)));
    message(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_LOAD_SNAPSHOT, quint32(index) });
}

void SimulatedMixerDevice::consoleShowFiles(const QList<int>& fileIds, const QByteArray& bytes, bool removed,
                                            quint32 time)
{
    QMutexLocker lock(&s->mutex);
    if (time == 0)
        time = now();
    QVector<quint32> words;
    for (int fileId : fileIds) {
        // -1 stands for the notes, 0 for Show.png and 1 to 64 for the numbered images; other ids
        // are skipped.
        if (fileId < -1 || fileId > 64)
            continue;
        const int pid = fileId < 0 ? s->notesCrcId : s->imageCrcIds[fileId];
        const QString name = fileId < 0 ? QStringLiteral("Notes.txt")
            : fileId == 0               ? QStringLiteral("Show.png")
                                        : QStringLiteral("Image%1.png").arg(fileId);
        quint32 crc = 0;
        // The file changes before storeParameter runs, which reads it back to fill the edit. A
        // removed file gets checksum 0.
        if (removed) {
            s->files.remove(name);
        } else {
            s->files.insert(name, bytes);
            crc = CRC32_bytes(bytes.constData(), quint32(bytes.size()));
        }
        // The second word is a placeholder for the address, which depends on the number of files
        // and is filled in after the loop: three files give 7 words, and (7 - 1) / 2 = 3.
        if (words.isEmpty())
            words << quint32(pid) << 0u << crc;
        else
            words << quint32(pid) << crc;
        storeParameter(4, pid, crc, false);
    }
    if (words.isEmpty())
        return;
    const int count = (words.size() - 1) / 2;
    words[1] = count == 1 ? singleAddress(4) : CarilloAddress::word(CarilloAddress::MULTI, 4, quint32(count));
    // The edits are already stored by now, but the application sees the lock first and then all
    // the checksums in one message.
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, time });
    message(CARILLO_ID_SET_APP_PARAMETER, words);
    if (socket)
        pendingUnlockLevel = 2;
}
