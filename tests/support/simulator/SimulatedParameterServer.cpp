/*
 * Answers parameter, label and meter requests from the application and makes similar changes on
 * the console's behalf. Both sides store through storeParameter and storeString or helpers that
 * use them, which recognise a change to the show and pass it to showEdit, whose result becomes the
 * new show checksum. The console calls and onMeterTick take the mutex themselves; the other
 * methods need it held already. Meter messages flow only once a non-empty list has been created
 * and a subscription accepted, in either order.
 */
#include "SimulatedMixerDevice.h"

#include <QTcpSocket>
#include <QTimer>

// The parameter server: values and labels by target, the state dump, the meter
// list and its subscription, and the console's own parameter changes.

using namespace SimulatedMixerWords;

namespace {

using Failure = SimulatedMixer::Failure;
using ShowEdit = SimulatedMixer::ShowEdit;

} // namespace

// ---- Parameters ---------------------------------------------------------------------

void SimulatedMixerDevice::storeParameter(int target, int pid, quint32 value, bool fromApplication)
{
    // A target or pid outside the tables is dropped silently, so handleSetParameter still acks a
    // frame that names one.
    if (target < 2 || target > 5 || pid < 0 || pid >= s->params[target].size())
        return;
    // The show checksum itself is written straight to its slot; going through showEdit would
    // replace the value just given with that call's result.
    if (target == 4 && pid == s->infoCrcId) {
        setShowCrcLocked(value);
        return;
    }
    s->params[target][pid] = value;
    // The value is stored before showEdit runs, because the handler is called without the lock and
    // may read the mixer back.
    if (target == 3) {
        ShowEdit edit;
        edit.kind = ShowEdit::ShowParameter;
        edit.fromApplication = fromApplication;
        edit.pid = pid;
        edit.value = value;
        edit.timestamp = now();
        setShowCrcLocked(showEdit(edit));
    } else if (target == 4) {
        int index = -1;
        for (int i = 0; i <= 64; ++i) {
            if (s->imageCrcIds[i] == pid)
                index = i;
        }
        if (index < 0 && pid != s->notesCrcId)
            return;
        ShowEdit edit;
        edit.kind = ShowEdit::ShowFile;
        edit.fromApplication = fromApplication;
        edit.pid = pid;
        edit.value = value;
        edit.name = pid == s->notesCrcId ? QStringLiteral("Notes.txt")
            : index == 0                 ? QStringLiteral("Show.png")
                                         : QStringLiteral("Image%1.png").arg(index);
        // The bytes are empty when no such file is held; consoleShowFiles therefore updates the
        // file before it stores the checksum.
        edit.bytes = s->files.value(edit.name);
        edit.timestamp = now();
        setShowCrcLocked(showEdit(edit));
    }
}

void SimulatedMixerDevice::storeString(int target, int pid, const QString& text, bool fromApplication)
{
    if (target < 2 || target > 5 || pid < 0 || pid >= s->strings[target].size())
        return;
    s->strings[target][pid] = text;
    // Of all the labels, only the show's name counts as an edit and renews the checksum.
    if (target == 3 && pid == s->showNameId) {
        ShowEdit edit;
        edit.kind = ShowEdit::ShowName;
        edit.fromApplication = fromApplication;
        edit.name = text;
        edit.timestamp = now();
        setShowCrcLocked(showEdit(edit));
    }
}

void SimulatedMixerDevice::handleGetParameter(const SimFrame& frame)
{
    if (frame.size() < 2) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const int pid = int(frame.word(0));
    const int target = CarilloAddress::decode(frame.word(1)).target;
    quint32 value = 0;
    if (target == 1) {
        if (pid < 0 || pid >= s->meters.size()) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
            return;
        }
        // A meter goes out as the bits of its float, so 1.0 is sent as 0x3F800000.
        value = floatBits(s->meters[pid]);
    } else if (target >= 2 && target <= 5 && pid >= 0 && pid < s->params[target].size()) {
        value = s->params[target][pid];
    } else {
        nack(frame, CARILLO_ERROR_INVALID_VALUE);
        return;
    }
    reply(frame, { quint32(pid), singleAddress(target), value });
}

// Stores every value before the ack, so by the time the application sees the ack any edit handler
// has run and the checksum is current.
void SimulatedMixerDevice::handleSetParameter(const SimFrame& frame)
{
    if (frame.size() < 3) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const CarilloAddress a = CarilloAddress::decode(frame.word(1));
    if (a.reserved != 0) {
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    if (a.target < 2 || a.target > 5) {
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    const int n = frame.size();
    switch (a.effectiveForm()) {
    case CarilloAddress::MULTI: {
        // The words are pid, address, value, then further pid and value pairs: seven words make (7
        // - 1) / 2 = 3 pairs, the later two starting at words 3 and 5. A count of 0 leaves the
        // number to the frame's length.
        const int pairs = (n - 1) / 2;
        if (a.count != 0 && a.count != pairs) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        storeParameter(a.target, int(frame.word(0)), frame.word(2), true);
        for (int i = 3; i + 1 < n; i += 2)
            storeParameter(a.target, int(frame.word(i)), frame.word(i + 1), true);
        break;
    }
    case CarilloAddress::RUN: {
        // A run is one pid followed by consecutive values. A count of 0 means all the words after
        // the address, and a count of 1 takes the first value whatever the length.
        const int count = a.count != 0 ? a.count : n - 2;
        if (count != 1 && count != n - 2) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        const qint64 first = frame.word(0);
        for (int i = 0; i < count; ++i) {
            // Three values descending from pid 10 go to 10, 9 and 8. A step below 0 comes out
            // negative and is dropped by storeParameter.
            const qint64 pid = (a.descending && count != 1) ? first - i : first + i;
            storeParameter(a.target, int(pid), frame.word(2 + i), true);
        }
        break;
    }
    case CarilloAddress::LIST:
        nack(frame, CARILLO_ERROR_INVALID_APP_ID);
        return;
    }
    ack(frame);
}

// Stores one or more labels, packed one after another with a NUL ending each. Unlike
// handleSetParameter it refuses a count of 0 and takes the run form only.
void SimulatedMixerDevice::handleSetString(const SimFrame& frame)
{
    if (frame.size() < 3) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const CarilloAddress a = CarilloAddress::decode(frame.word(1));
    if (a.reserved != 0 || a.effectiveForm() != CarilloAddress::RUN || a.subFlags != 0 || a.count == 0
        || a.target < 2 || a.target > 5) {
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    const QByteArray bytes = PackedText::unpackBytes(frame.payload.constData() + 2, frame.size() - 2);
    int offset = 0;
    qint64 pid = frame.word(0);
    for (int i = 0; i < a.count; ++i) {
        const int end = bytes.indexOf('\0', offset);
        if (end < 0) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        // The limit counts the NUL: 63 bytes of text pass, 64 do not.
        if (end - offset + 1 > 64) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
            return;
        }
        storeString(a.target, int(pid), PackedText::textFromBytes(bytes.mid(offset, end - offset)), true);
        offset = end + 1;
        pid += (a.descending && a.count != 1) ? -1 : 1;
    }
    ack(frame);
}

void SimulatedMixerDevice::handleCreateList(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 list = frame.word(0);
    if (list != 1) {
        nack(frame, CARILLO_ERROR_INVALID_APP_ID);
        return;
    }
    // The new list replaces the old one whole; an empty list is accepted, answered with 0, and
    // silences onMeterTick. The ids are not checked here.
    s->meterList = frame.payload.mid(1);
    reply(frame, { s->meterList.isEmpty() ? 0u : 1u, list });
}

void SimulatedMixerDevice::handleSubscribe(const SimFrame& frame)
{
    if (frame.size() != 3) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (frame.word(0) != 1) {
        nack(frame, CARILLO_ERROR_INVALID_APP_ID);
        return;
    }
    ack(frame);
    subscribed = true;
    // An interval of 0 would make the timer fire on every pass of the event loop, hence the
    // minimum of 1 ms.
    meterTimer->start(qMax(1, s->config.meterIntervalMs));
}

// Sends the values in the order of the meter list, without ids, so the application must match them
// by position. An id past the meter table reads as 0.0.
void SimulatedMixerDevice::onMeterTick()
{
    QMutexLocker lock(&s->mutex);
    if (!socket || !subscribed || s->meterList.isEmpty())
        return;
    QVector<quint32> words { 1, CarilloAddress::word(CarilloAddress::LIST, 1, 0) };
    for (quint32 id : qAsConst(s->meterList))
        words << floatBits(id < quint32(s->meters.size()) ? s->meters[int(id)] : 0.0f);
    message(CARILLO_ID_SET_APP_PARAMETER, words, CARILLO_FLAG_NO_ACK);
}

// Sends the values of targets 2 and 5, then their labels, then CARILLO_SE_SYNC_OK, which is
// reached only if no message before it ended the dump.
void SimulatedMixerDevice::sendStateDump()
{
    const int perMessage = qBound(1, s->config.dumpValuesPerMessage, 16000);
    int sent = 0;
    // Runs after each message, counting those with values and those with labels together, and
    // returns false when the dump must stop. With the rule's after at 3, the connection is dropped
    // once the third message is sent.
    auto afterDumpMessage = [&]() {
        ++sent;
        if (failureIs(Failure::DropInStateDump) && sent >= s->failure.after) {
            dropForFailure();
            return false;
        }
        return socket != nullptr;
    };
    for (int target : { 2, 5 }) {
        const QVector<quint32>& values = s->params[target];
        for (int first = 0; first < values.size(); first += perMessage) {
            const int n = qMin(perMessage, values.size() - first);
            QVector<quint32> words { quint32(first), CarilloAddress::word(CarilloAddress::RUN, quint8(target), quint32(n)) };
            words += values.mid(first, n);
            message(CARILLO_ID_SET_APP_PARAMETER, words);
            if (!afterDumpMessage())
                return;
        }
    }
    for (int target : { 2, 5 }) {
        const QVector<QString>& labels = s->strings[target];
        for (int first = 0; first < labels.size();) {
            QByteArray bytes;
            int n = 0;
            while (first + n < labels.size() && n < 127) {
                const QByteArray one = labelBytes(labels[first + n]) + '\0';
                // The first label always goes in, so the loop moves on even if it alone exceeds
                // the limit. With a limit of 4 words and labels of 5 bytes, NUL included, three
                // fit (15 / 4 + 1 = 4) and a fourth does not (20 / 4 + 1 = 6).
                if (n > 0 && (bytes.size() + one.size()) / 4 + 1 > perMessage)
                    break;
                bytes += one;
                ++n;
            }
            QVector<quint32> words { quint32(first), CarilloAddress::word(CarilloAddress::RUN, quint8(target), quint32(n)) };
            words += PackedText::packData(bytes.constData(), bytes.size());
            message(CARILLO_ID_SET_APP_STRING, words);
            first += n;
            if (!afterDumpMessage())
                return;
        }
    }
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_SYNC_OK });
}

// ---- Console ------------------------------------------------------------------------

void SimulatedMixerDevice::consoleSetParameter(int target, int pid, quint32 value)
{
    QMutexLocker lock(&s->mutex);
    if (target == 3) {
        const quint32 time = now();
        // The lock is announced before the new value, and the unlock is left to the
        // CARILLO_AE_SHOW_OK case in handleAppEvent. Without a client nobody could confirm, so no
        // unlock is kept pending.
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, time });
        storeParameter(target, pid, value, false);
        message(CARILLO_ID_SET_APP_PARAMETER, { quint32(pid), singleAddress(target), value });
        if (socket)
            pendingUnlockLevel = 2;
        return;
    }
    storeParameter(target, pid, value, false);
    message(CARILLO_ID_SET_APP_PARAMETER, { quint32(pid), singleAddress(target), value });
}

void SimulatedMixerDevice::consoleSetString(int target, int pid, const QString& text)
{
    QMutexLocker lock(&s->mutex);
    const QByteArray bytes = labelBytes(text);
    const QVector<quint32> words = joined({ quint32(pid), singleAddress(target) }, PackedText::packString(bytes));
    if (target == 3) {
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, now() });
        // The text is stored as cut by labelBytes, so the mixer keeps the same label that it
        // sends.
        storeString(target, pid, QString::fromUtf8(bytes), false);
        message(CARILLO_ID_SET_APP_STRING, words);
        if (socket)
            pendingUnlockLevel = 2;
        return;
    }
    storeString(target, pid, QString::fromUtf8(bytes), false);
    message(CARILLO_ID_SET_APP_STRING, words);
}

void SimulatedMixerDevice::consoleSetParameters(int target, const QVector<QPair<int, quint32>>& values)
{
    QMutexLocker lock(&s->mutex);
    // [pid, address, value, pid, value, ...]: the header takes three words,
    // each further value two.
    const int perMessage = qMax(1, (int(s->config.maxMessageWords) - 3) / 2);
    // At least one pair per message keeps the loop advancing. A limit of 9 words gives (9 - 3) / 2
    // = 3 pairs, a message of 7 words.
    for (int first = 0; first < values.size(); first += perMessage) {
        const int n = qMin(perMessage, values.size() - first);
        QVector<quint32> words;
        for (int i = first; i < first + n; ++i) {
            const QPair<int, quint32>& v = values.at(i);
            storeParameter(target, v.first, v.second, false);
            if (words.isEmpty())
                words << quint32(v.first) << CarilloAddress::word(CarilloAddress::MULTI, quint8(target), quint32(n)) << v.second;
            else
                words << quint32(v.first) << v.second;
        }
        if (n == 1)
            words[1] = singleAddress(target);
        message(CARILLO_ID_SET_APP_PARAMETER, words);
    }
}
