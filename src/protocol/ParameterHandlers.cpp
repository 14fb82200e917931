// Handlers of the parameter and string messages of the device and of the
// replies to the application's parameter requests. Every value the device
// reports reaches the rest of the program here: as update_parameters (the
// values or labels of one message in one batch) or update_meters, or as a
// record for an operation machine. No Parameter is touched here; the mixer
// object applies the reports on its own thread.
//
// The address word (word 1) picks the form: run (ids counting up or down
// from word 0), list (word 0 names a list, only the meter list 1 is known) or
// multi ((id, value) pairs). Every message is length-checked before a word is
// read, and the counts it announces are checked against its length.

#include "ParameterHandlers.h"
#include "HandlerSupport.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "CarilloAddress.h"
#include "CarilloShowRequests.h"
#include "ConnectMachine.h"
#include "EraseMachine.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "PackedText.h"
#include "ParameterSendPhase.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "SnapshotEditMachine.h"
#include "StateEvent.h"
#include "SubscribeMachine.h"
#include "WriteMachine.h"

#include <cstring>

using namespace HandlerSupport;

namespace {

// A list report that is not for this program (accepted and ignored).
const quint32 foreignListId = 0x23571113u;
const quint32 meterListId = 1;
// A label slot holds 64 bytes with its NUL.
const int maxLabelSlotBytes = 64;

// The batch of one message's values, the compare flag and sub flags set.
ParameterBatch batchFor(bool compareOnly, int subFlags, int reserve)
{
    // Only words gets room here; a caller that fills texts reserves that itself, as walk does, and
    // passes 0.
    ParameterBatch batch;
    batch.compareOnly = compareOnly;
    batch.subFlags = subFlags;
    batch.words.reserve(reserve);
    return batch;
}

// Lets a refusal be a single return statement. The code is narrowed to the quint8 the handlers
// return, so it has to fit in 0 to 255.
quint8 fail(QString& error, quint32 code, const QString& text)
{
    error = text;
    return quint8(code);
}

// Takes the word's 32 bits as a float without converting the number: 0x3F800000 gives 1.0, not
// 1065353216.0. The copy goes through memcpy because reading a quint32 through a float pointer
// breaks the aliasing rules of C++.
float rawLevel(quint32 word)
{
    float level;
    std::memcpy(&level, &word, sizeof level);
    return level;
}

// The form of a parameter message with the number of values it carries.
struct ParameterRun {
    // The decoded word 1. Its count is the field as sent, while count below is the worked-out
    // number; the two differ when the field is 0.
    CarilloAddress address;
    CarilloAddress::Form form = CarilloAddress::RUN;
    int count = 0;          // values (run, list) or pairs (multi)
    bool descending = false;

    // The sum is made in quint32, where passing either end wraps instead of being a signed
    // overflow. From first 10, value 2 has id 12 counting up and 8 counting down; counting down
    // from 0, value 1 gets -1.
    int idAt(quint32 first, int i) const
    {
        return descending ? int(first - quint32(i)) : int(first + quint32(i));
    }
};

// The ids a global or snapshot SET can reach on the mixer object: those of
// its table (-1: no mixer object, every id is reported). A value for any
// other id would cross to the mixer object's thread as a queued call only to
// be dropped there, and a run of tens of thousands of them past the end of
// the table would queue as many calls.
int valueTableSize(const OrvDevice* mixer, int target)
{
    const OrvDeviceParameterModel* model = mixer ? mixer->parameterModel() : nullptr;
    if (!model)
        return -1;
    // Any target but ORV_TARGET_GLOBAL gets the size of the snapshot table, so a caller has to
    // rule out other targets first, as the switch in the SET handler does.
    return target == ORV_TARGET_GLOBAL ? model->globalParameterList().size() : model->snapshotParameterList().size();
}

// Reads the address word and takes the count; the caller has checked that
// the message holds at least its two header words.
ParameterRun takeRun(const carillo_message* frame)
{
    // Nothing is checked here: count may promise more words than the frame has, so
    // runLengthMatches has to pass before the values of a run or of pairs are read.
    ParameterRun run;
    run.address = CarilloAddress::decode(frame->payload[1]);
    run.form = run.address.effectiveForm();
    const int length = int(frame->length);
    const int field = run.address.count;
    switch (run.form) {
    case CarilloAddress::RUN:
        // A count field of 0 means all words after the two header words: a run of length 6 then
        // has 4 values, and one of length 2 has none.
        run.count = field == 0 ? length - 2 : field;
        // A single value has no direction, so the flag is ignored for a count field of 1.
        run.descending = run.address.descending && field != 1;
        break;
    case CarilloAddress::MULTI:
        // The address word sits inside the first pair (id, address, value) and later pairs take
        // two words each. Taking one word off and halving gives the pairs: length 7 holds 3.
        run.count = field == 0 ? (length - 1) / 2 : field;
        break;
    case CarilloAddress::LIST:
        // The count field plays no part for a list; deliverMeterList compares the same number with
        // the subscribed list instead.
        run.count = length - 2;
        break;
    }
    return run;
}

// The length rules of the run and multi forms: a count of 1 takes word 2
// whatever follows; any other count must match the payload. The multi form
// and a single value need word 2 to exist.
bool runLengthMatches(const ParameterRun& run, int length)
{
    // The halving drops a spare last word, so lengths 7 and 8 both agree with a count of 3. Length
    // 3 is the least that holds a whole pair, so a multi message that passes has at least one.
    if (run.form == CarilloAddress::MULTI)
        return length >= 3 && (run.address.count == 0 || run.address.count == (length - 1) / 2);
    if (run.form == CarilloAddress::RUN) {
        if (run.address.count == 1)
            return length >= 3;
        // Count 0 passes with length 2 as a run of no values, so a caller that reads word 2
        // outside a loop has to check for it.
        return run.address.count == 0 || run.address.count == length - 2;
    }
    return true;
}

} // namespace

// ---- Device SET APP PARAMETER --------------------------------------------------------

quint8 ParameterHandlers::handleSetApplicationParameterMessage(carillo_message* frame, QString& error,
                                                           CarilloMessage** next, QString& note)
{
    // Works in stages: address and length first, then list id and device kind, then the target
    // picks the receiver. A return of 0 means the frame was accepted, which does not always mean
    // that its values were delivered.
    const int length = int(frame->length);
    if (length < 2)
        return fail(error, CARILLO_ERROR_BAD_LENGTH,
                    QString::asprintf("Parameter SET message of unexpected length %d", length));
    const quint32* w = frame->payload;
    const ParameterRun run = takeRun(frame);
    const CarilloAddress& a = run.address;
    if (a.reserved)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented SET parameter flags found"));
    // Past this test the run and multi loops can index the payload by run.count without looking at
    // the length again.
    if (!runLengthMatches(run, length)) {
        return fail(error, CARILLO_ERROR_BAD_LENGTH,
                    run.form == CarilloAddress::MULTI ? QStringLiteral("Multiparameter SET length mismatch")
                                                      : QStringLiteral("Parameter SET length mismatch"));
    }
    // The list id is judged before the device kind, so the foreign list is accepted from a device
    // of any kind, and past this block a list message is always list 1.
    if (run.form == CarilloAddress::LIST) {
        if (w[0] == foreignListId)
            return 0;
        if (w[0] != meterListId)
            return fail(error, CARILLO_ERROR_INVALID_APP_ID,
                        QString::asprintf("Unrecognized list ID (%d) SET found", int(w[0])));
    }
    if (c.identity().kind != DeviceKind::Mixer && c.identity().kind != DeviceKind::Speaker)
        return fail(error, 1, QStringLiteral("Unrecognized device type"));

    const int target = a.target;
    const int subFlags = a.subFlags;
    auto logMeter = [&] {
        WIRE_LOG(sequenceText(run.form == CarilloAddress::MULTI ? "#D%02X -> Multimeter SET RECEIVED!"
                                : run.count < 2                  ? "#D%02X -> Meter SET RECEIVED!"
                                                                 : "#D%02X -> Wildcard meter SET RECEIVED!",
                                frame));
    };
    auto logRun = [&] {
        WIRE_LOG(sequenceText(run.count < 2 ? "#D%02X -> Parameter SET RECEIVED!"
                                              : "#D%02X -> Wildcard parameter SET RECEIVED!",
                                frame));
    };
    // Serves the speaker branch, where no id table is consulted: every value of the run goes into
    // the batch.
    auto emitRun = [&] {
        ParameterBatch batch = batchFor(c.session().syncCompare, subFlags, run.count);
        for (int i = 0; i < run.count; ++i)
            batch.words.append({ target, run.idAt(w[0], i), w[2 + i] });
        deliverParameters(batch);
    };

    // Mixer and speaker share this path, so it comes before their branches part. Levels are passed
    // on from the list form only; a run or multi SET is logged and accepted.
    if (target == ORV_TARGET_METER) {
        if (run.form == CarilloAddress::LIST)
            return deliverMeterList(frame);
        logMeter();
        return 0;
    }

    // For a speaker only the show and info targets go further, as plain batches with no machine or
    // parameter model involved. Other targets are accepted without being delivered.
    if (c.identity().kind == DeviceKind::Speaker) {
        if (target != ORV_TARGET_SHOW && target != ORV_TARGET_INFO) {
            WIRE_LOG(sequenceText("#D%02X -> Unhandled SET RECEIVED!", frame));
            return 0;
        }
        if (run.form == CarilloAddress::LIST)
            return fail(error, CARILLO_ERROR_INVALID_APP_ID, QStringLiteral("Parameter list edit SET with no active list"));
        if (run.form == CarilloAddress::MULTI) {
            WIRE_LOG(sequenceText("#D%02X -> Multiparameter SET RECEIVED!", frame));
            return 0;
        }
        emitRun();
        logRun();
        return 0;
    }

    switch (target) {
    case ORV_TARGET_GLOBAL:
    case ORV_TARGET_SNAPSHOT: {
        if (run.form == CarilloAddress::LIST)
            return fail(error, CARILLO_ERROR_INVALID_APP_ID, QStringLiteral("Parameter list edit SET with no active list"));
        // Ids past the mixer object's table are dropped here, so a run past
        // its end queues nothing for the GUI thread.
        const int known = valueTableSize(c.getDevice(), target);
        // Reserves the smaller number: a run of 1000 values against a table of 300 makes room for
        // 300, as the other ids are dropped by addKnown.
        ParameterBatch batch = batchFor(c.session().syncCompare, subFlags, known < 0 ? run.count : qMin(run.count, known));
        // Ids arrive as unsigned words, so one above 0x7FFFFFFF turns negative as an int and needs
        // the test against 0 as well. A known of -1 lets every id through.
        auto addKnown = [&](int pid, quint32 raw) {
            if (known < 0 || (pid >= 0 && pid < known))
                batch.words.append({ target, pid, raw });
        };
        if (run.form == CarilloAddress::MULTI) {
            // The address word splits the first pair, which sits at words 0 and 2, so it cannot go
            // through the loop: with i = 0 the formula would take word 1, the address, as the id.
            // Pair 1 is at words 3 and 4, pair 2 at 5 and 6.
            addKnown(int(w[0]), w[2]);
            for (int i = 1; i < run.count; ++i)
                addKnown(int(w[1 + 2 * i]), w[2 + 2 * i]);
            deliverParameters(batch);
            WIRE_LOG(sequenceText("#D%02X -> Multiparameter SET RECEIVED!", frame));
        } else if (c.machines().blackMachine->isRunning()) {
            // The update flow archives the state instead of showing it.
            const WaypointInput values = StateRun { w[0], target, !run.descending, quint16(run.count),
                                                    QByteArray(reinterpret_cast<const char*>(w), length * 4), 0 };
            // The record holds its own copy of the whole payload, header words included: 6 words
            // make 24 bytes. The batch is not delivered on this branch, so these values reach
            // neither the held values nor update_parameters.
            StateEvent::forward(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_PARAMETERS, &values), next, note);
            logRun();
        } else {
            for (int i = 0; i < run.count; ++i)
                addKnown(run.idAt(w[0], i), w[2 + i]);
            deliverParameters(batch);
            logRun();
        }
        return 0;
    }
    // The show and info handlers take the worked-out count, so a run with count field 0 and three
    // words reaches them as 1.
    case ORV_TARGET_SHOW:
        return handleShowParameterSet(frame, run.count, subFlags, error);
    case ORV_TARGET_INFO:
        return handleInfoParameterSet(frame, run.form == CarilloAddress::MULTI, run.count, error, next, note);
    default:
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                    QString::asprintf("Unrecognized parameter SET target %d", target));
    }
}

// Every batch the handlers build leaves through here, which keeps stamp, held values and signal in
// one order.
void ParameterHandlers::deliverParameters(ParameterBatch& batch)
{
    // Happens when every id lies past the table or the first label is bad; such a message causes
    // no stamp and no signal.
    if (batch.isEmpty())
        return;
    // Stamped as it arrives: the user's later changes are newer than it.
    batch.changes = c.sendPhase().changesBeforeReports();
    // What the device holds, whether the window takes it or not.
    c.heldValues().reported(batch);
    // Comes last: listeners get the batch with its stamp set, and a slot that runs directly is
    // called after the held values were told.
    emit c.events().update_parameters(batch);
}

// The readings go out once as a batch. The per-meter signal repeats them and costs a QVariant and
// an emit for each, so it is skipped unless something listens to it.
void ParameterHandlers::deliverMeters(const MeterReadings& readings)
{
    if (readings.isEmpty())
        return;
    emit c.events().update_meters(readings);
    if (c.events().hasSingleMeterListeners()) {
        for (const MeterReading& reading : readings)
            emit c.events().update_meter(reading.meterId, QVariant(reading.level));
    }
}

// The frame names no meters: value i belongs to entry i of the list the subscribe machine holds,
// and the checks here protect that pairing.
quint8 ParameterHandlers::deliverMeterList(carillo_message* frame)
{
    // Values of a list being replaced would land on the wrong meters.
    if (c.machines().subscribeMachine->isUpdating())
        return 0;
    const QList<QVariant*>& list = c.machines().subscribeMachine->getMeterList();
    if (list.isEmpty()) {
        WIRE_LOG(sequenceText("#D%02X -> WARNING:  Meter list edit SET with no active list!", frame));
        return 0;
    }
    const int values = int(frame->length) - 2;
    // A frame of 10 words has 8 levels and fits only a list of 8 entries. With any other size the
    // positions could not be trusted to match, so the frame is dropped, still with result 0.
    if (values <= 0 || values != list.size())
        return 0;
    MeterReadings readings;
    readings.reserve(values);
    for (int i = 0; i < values; ++i)
        readings.append({ list[i]->toInt(), rawLevel(frame->payload[2 + i]) });
    deliverMeters(readings);
    return 0;
}

quint8 ParameterHandlers::handleShowParameterSet(carillo_message* frame, int count, int subFlags, QString& error)
{
    // The show is compared whole after connecting or pulling.
    if (c.machines().connectMachine->isRunning() || c.machines().pullMachine->pulling)
        return 0;
    // Whatever the form, a count of 1 here means at least three words, so payload[2] below exists
    // once this test is passed.
    if (count != 1)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QString::asprintf("Invalid show SET parameter count %d", count));
    const int pid = int(frame->payload[0]);
    const quint32 value = frame->payload[2];
    // The model proves the id and gives its format; without a device every id is refused as
    // invalid.
    OrvDeviceParameterModel* parameters = c.getDevice() ? c.getDevice()->parameterModel() : nullptr;
    Parameter* parameter = parameters ? parameters->showParameterFromID(pid) : nullptr;
    if (!parameter)
        return fail(error, CARILLO_ERROR_INVALID_APP_ID, QString::asprintf("Invalid show SET parameter ID %d", pid));
    ShowValueEdit change;
    change.pid = pid;
    // Integers pass unchanged and a bool becomes 0 or 1, so a word of 5 is recorded as 1. Any
    // other format leaves change.value as ShowValueEdit sets it, while the batch below still
    // carries the raw word.
    switch (parameter->getFormat()) {
    case TOLVAN_FORMAT_INT:
    case TOLVAN_FORMAT_UINT:
        change.value = value;
        break;
    case TOLVAN_FORMAT_BOOL:
        change.value = value != 0 ? 1u : 0u;
        break;
    default:
        break;
    }
    ParameterBatch batch = batchFor(c.session().syncCompare, subFlags, 1);
    batch.words.append({ ORV_TARGET_SHOW, pid, value });
    deliverParameters(batch);
    const WaypointInput input = change;
    // This handler has no next to hand a follow-up to, so a step the machine returns is dropped.
    // The call comes after the batch, so directly connected listeners have the value first.
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_DEVICE_CHANGE, &input));
    WIRE_LOG(sequenceText("#D%02X -> Parameter SET RECEIVED!", frame));
    return 0;
}

// Sorts a checksum report by its id: the info checksum starts or postpones a pull, image and notes
// checksums go to the file machines, and other ids are refused.
quint8 ParameterHandlers::handleInfoParameterSet(carillo_message* frame, bool multi, int count, QString& error,
                                             CarilloMessage** next, QString& note)
{
    const quint32* w = frame->payload;
    const int pid = int(w[0]);
    WIRE_LOG(QString::asprintf("#D%02X -> Info SET (ID%d) RECEIVED!", unsigned(frame->sequence), pid));
    OrvDeviceParameterModel* parameters = c.getDevice() ? c.getDevice()->parameterModel() : nullptr;
    if (!parameters)
        return fail(error, CARILLO_ERROR_INVALID_APP_ID, QString::asprintf("Invalid info SET parameter ID %d", pid));
    // A run of no values (count 0 with two words) carries no checksum.
    const quint32 value = frame->length >= 3 ? w[2] : 0u;
    const WaypointInput record = ShowChecksum { value, pid };
    // In this state the info checksum is dropped unless the pull machine's repeat is set, while
    // image and notes checksums are answered with SHOW OK.
    const bool busy = c.machines().connectMachine->isRunning() || c.machines().pullMachine->pulling;
    // A show this computer could not store takes no files either: not even
    // downloaded, as the temporary folder may be the one that is full.
    const bool noFiles = busy || c.machines().pullMachine->showNotStored();
    // A follow-up already in *next would leak when overwritten, so it is deleted first; on null
    // the delete does nothing. The frame then hands back the SHOW OK alone.
    auto showOk = [&] {
        delete *next;
        *next = CarilloShowRequests::showOk();
        note = QStringLiteral("ENQUEUEing SHOW OK message...");
    };
    // Both machines get the same record, the write machine first, and the erase machine is asked
    // whatever the first one returned.
    auto toFileMachines = [&] {
        StateEvent::forward(c.machines().writeMachine->hitWaypoint(WRITE_REMOTE, &record), next, note);
        StateEvent::forward(c.machines().eraseMachine->hitWaypoint(ERASE_REMOTE, &record), next, note);
    };
    // Images are numbered 1 to 64. The id that imageCrcId() gives without a number is accepted
    // beside that range.
    const int firstImage = parameters->imageCrcId(1);
    const int lastImage = parameters->imageCrcId(64);
    auto isImageId = [&](int id) { return id == parameters->imageCrcId() || (id >= firstImage && id <= lastImage); };

    if (pid == parameters->infoCrcId()) {
        if (count != 1)
            return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                        QString::asprintf("Invalid info SET parameter count %d", count));
        // The mixer's show changed: pull it, after a running read.
        if (c.machines().pullMachine->repeat || !busy) {
            // A running read is not cut off here. The pending flag leaves the pull to
            // handleShowCrcReply, which stops the read at a later checksum reply and lets the pull
            // machine check that checksum.
            if (c.machines().readMachine->isRunning())
                c.machines().pullMachine->pending = true;
            else
                StateEvent::forward(c.machines().pullMachine->hitWaypoint(PULL_DEVICE_CRC, &record), next, note);
        }
        // A report that meets a running connect or pull without repeat set also ends here,
        // accepted and without effect.
        return 0;
    }
    if (isImageId(pid)) {
        // Comes before the count and format checks, so in this state even a multiple delete is
        // answered with SHOW OK and no machine sees it.
        if (noFiles) {
            showOk();
            return 0;
        }
        // A single report takes the same path whether it came as a run or as one pair; several at
        // once are taken only as pairs.
        if (count == 1) {
            toFileMachines();
            return 0;
        }
        if (!multi)
            return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Invalid multiple info SET format"));
        // A multiple delete: every id an image checksum, every value 0.
        if (value != 0)
            return fail(error, CARILLO_ERROR_INVALID_VALUE, QStringLiteral("Non-zero CRC in multiple info SET message"));
        // Image numbers start at 1 for firstImage, so the id firstImage + 4 becomes image 5. The
        // first pair was checked above, and the loop starts at pair 1, whose id is in word 3.
        QVariantList indices { pid - firstImage + 1 };
        for (int i = 1; i < count; ++i) {
            const int id = int(w[1 + 2 * i]);
            if (!isImageId(id))
                return fail(error, CARILLO_ERROR_INVALID_APP_ID,
                            QString::asprintf("Invalid info SET parameter ID %d", id));
            if (w[2 + 2 * i] != 0)
                return fail(error, CARILLO_ERROR_INVALID_VALUE,
                            QStringLiteral("Non-zero CRC in multiple info SET message"));
            indices.append(id - firstImage + 1);
        }
        // Reached only when every pair has passed, so one bad id or value refuses the whole
        // message before the erase machine hears of any image.
        ShowFileEdit deleted;
        deleted.imageIndices = indices;
        const WaypointInput images = deleted;
        WIRE_LOG(sequenceText("#D%02X -> Multiple delete info SET RECEIVED!", frame));
        StateEvent::forward(c.machines().eraseMachine->hitWaypoint(ERASE_REMOTE_IMAGES, &images), next, note);
        return 0;
    }
    // Notes follow the order used for images, but have no multiple form: one checksum, or a
    // refusal.
    if (pid == parameters->notesCrcId()) {
        if (noFiles) {
            showOk();
            return 0;
        }
        if (count != 1)
            return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                        QString::asprintf("Invalid info SET parameter count %d", count));
        toFileMachines();
        return 0;
    }
    return fail(error, CARILLO_ERROR_INVALID_APP_ID, QString::asprintf("Invalid info SET parameter ID %d", pid));
}

// ---- Device SET APP STRING -----------------------------------------------------------

quint8 ParameterHandlers::handleSetApplicationStringMessage(carillo_message* frame, QString& error)
{
    // Only a plain run with an explicit count gets past the checks that follow; each other form is
    // refused with a text of its own.
    const int length = int(frame->length);
    if (length < 2)
        return fail(error, CARILLO_ERROR_BAD_LENGTH,
                    QString::asprintf("SET STRING message of unexpected length %d", length));
    const quint32* w = frame->payload;
    const CarilloAddress a = CarilloAddress::decode(w[1]);
    if (a.reserved)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented SET STRING parameter flags found"));
    if (a.effectiveForm() == CarilloAddress::MULTI)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented multiparameter SET STRING found"));
    if (a.effectiveForm() == CarilloAddress::LIST)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented list SET STRING found"));
    if (a.subFlags)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented wildcard SET STRING flags found"));
    // Strings differ in length, so their number cannot be worked out from the payload length as it
    // can for values.
    if (a.count == 0)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                    QStringLiteral("Unimplemented wildcard SET STRING count (ALL) found"));
    if (c.identity().kind != DeviceKind::Mixer && c.identity().kind != DeviceKind::Speaker)
        return fail(error, 1, QStringLiteral("Unrecognized device type"));

    const int target = a.target;
    const int count = a.count;
    const bool descending = a.descending && count != 1;
    const QByteArray bytes = PackedText::payloadBytes(frame);

    // Measures the string at offset without reading past the payload.
    auto takeString = [&](int offset, QString* text, int* size) -> quint8 {
        // When fewer strings came than announced, offset reaches the end of bytes: nothing is
        // found, available is 0 and the answer is a payload overrun.
        const int end = bytes.indexOf('\0', offset);
        const int available = bytes.size() - offset;
        // Without a NUL up to the end, more than 64 bytes left are reported as a label too long,
        // and 64 or fewer as a frame cut short.
        if (end < 0) {
            *text = PackedText::textFromBytes(bytes.mid(offset));
            if (available > maxLabelSlotBytes)
                return fail(error, CARILLO_ERROR_INVALID_VALUE,
                            QStringLiteral("String \"%1\" exceeds max label length").arg(*text));
            return fail(error, CARILLO_ERROR_BAD_LENGTH, QStringLiteral("Payload overrun in SET STRING"));
        }
        *size = end - offset + 1;
        *text = PackedText::textFromBytes(bytes.mid(offset, end - offset));
        // The size counts the NUL, so 63 bytes of text pass and 64 are refused. The unit is bytes,
        // not characters.
        if (*size > maxLabelSlotBytes)
            return fail(error, CARILLO_ERROR_INVALID_VALUE,
                        QStringLiteral("String \"%1\" exceeds max label length").arg(*text));
        return 0;
    };
    // Delivers the labels as one batch; those before a bad one are still
    // delivered.
    auto walk = [&]() -> quint8 {
        ParameterBatch batch = batchFor(c.session().syncCompare, 0, 0);
        batch.texts.reserve(count);
        // Skips the two header words of 4 bytes each.
        int offset = 8;
        quint32 labelId = w[0];
        quint8 result = 0;
        for (int i = 0; i < count; ++i) {
            QString text;
            int size = 0;
            result = takeString(offset, &text, &size);
            if (result)
                break;
            batch.texts.append({ target, int(labelId), text });
            // Steps in quint32, so going below 0 or past the top wraps instead of overflowing an
            // int.
            labelId = descending ? labelId - 1 : labelId + 1;
            // Labels follow each other without padding: "In" takes 3 bytes and "Out" 4, so the
            // offsets go 8, 11, 15.
            offset += size;
        }
        deliverParameters(batch);
        return result;
    };
    auto logStrings = [&] {
        WIRE_LOG(sequenceText(count < 2 ? "#D%02X -> SET STRING RECEIVED!" : "#D%02X -> Wildcard SET STRING RECEIVED!",
                                frame));
    };

    if (c.identity().kind == DeviceKind::Speaker) {
        if (target != ORV_TARGET_SHOW && target != ORV_TARGET_INFO) {
            WIRE_LOG(sequenceText("#D%02X -> Unhandled SET STRING RECEIVED!", frame));
            return 0;
        }
        // A bad label ends the handler here, after walk has delivered the good ones before it, and
        // the log line below is left out.
        if (const quint8 result = walk())
            return result;
        logStrings();
        return 0;
    }

    switch (target) {
    case ORV_TARGET_GLOBAL:
    case ORV_TARGET_SNAPSHOT:
        // While this machine runs, the payload goes to it whole and unparsed: takeString is not
        // called, so neither the NULs nor the label lengths are checked on this path.
        if (c.machines().blackMachine->isRunning()) {
            const WaypointInput labels = StateRun { w[0], target, !descending, quint16(count),
                                                    QByteArray(reinterpret_cast<const char*>(w), length * 4),
                                                    quint32(length) };
            StateEvent::drop(c.machines().blackMachine->hitWaypoint(BLACK_WAYPOINT_STRINGS, &labels));
        } else if (const quint8 result = walk()) {
            return result;
        }
        logStrings();
        return 0;
    case ORV_TARGET_SHOW: {
        // During a connect or pull the message is accepted before its count and text are looked
        // at.
        if (c.machines().connectMachine->isRunning() || c.machines().pullMachine->pulling)
            return 0;
        if (count != 1)
            return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QString::asprintf("Invalid show SET parameter count %d", count));
        QString text;
        int size = 0;
        // One label needs no walk: offset 8 is the first byte after the header, and size is there
        // only because takeString fills it.
        if (const quint8 result = takeString(8, &text, &size))
            return result;
        ShowValueEdit change;
        change.name = text;
        const WaypointInput input = change;
        ParameterBatch batch = batchFor(c.session().syncCompare, 0, 0);
        batch.texts.append({ ORV_TARGET_SHOW, int(w[0]), text });
        deliverParameters(batch);
        StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_DEVICE_CHANGE, &input));
        WIRE_LOG(sequenceText("#D%02X -> SET STRING RECEIVED!", frame));
        return 0;
    }
    default:
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QString::asprintf("Unrecognized SET STRING target %d", target));
    }
}

// ---- GET APP PARAMETER reply ---------------------------------------------------------

quint8 ParameterHandlers::handleGetApplicationParameterReply(carillo_message* frame, QString& error,
                                                         CarilloMessage** next, QString& note)
{
    // The header checks resemble those of the SET side, but only two things are passed on from
    // here: meter levels of a run and the mixer's info checksum.
    const int length = int(frame->length);
    if (length < 2)
        return fail(error, CARILLO_ERROR_BAD_LENGTH,
                    QString::asprintf("Parameter GET reply of unexpected length %d", length));
    const quint32* w = frame->payload;
    const ParameterRun run = takeRun(frame);
    const CarilloAddress& a = run.address;
    if (a.reserved)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented GET reply parameter flags found"));
    if (run.form == CarilloAddress::MULTI) {
        if (!runLengthMatches(run, length))
            return fail(error, CARILLO_ERROR_BAD_LENGTH, QStringLiteral("Multiparameter GET reply length mismatch"));
    } else if (run.form == CarilloAddress::LIST) {
        if (w[0] != meterListId)
            return fail(error, CARILLO_ERROR_INVALID_APP_ID, QStringLiteral("Unrecognized list ID GET reply found"));
    } else {
        if (a.subFlags)
            return fail(error, CARILLO_ERROR_UNHANDLED_CODE, QStringLiteral("Unimplemented wildcard GET reply flags found"));
        if (!runLengthMatches(run, length))
            return fail(error, CARILLO_ERROR_BAD_LENGTH, QStringLiteral("Parameter GET reply length mismatch"));
    }
    if (c.identity().kind != DeviceKind::Mixer && c.identity().kind != DeviceKind::Speaker)
        return fail(error, 1, QStringLiteral("Unrecognized device type"));

    const int target = a.target;
    // A run names its meters through idAt, so no subscribed list is needed here. A multi reply is
    // only logged, and a list reply is accepted without a log line.
    if (target == ORV_TARGET_METER) {
        if (run.form == CarilloAddress::MULTI) {
            WIRE_LOG(sequenceText("#D%02X -> Multimeter GET reply RECEIVED!", frame));
        } else if (run.form == CarilloAddress::RUN) {
            MeterReadings readings;
            readings.reserve(run.count);
            for (int i = 0; i < run.count; ++i)
                readings.append({ run.idAt(w[0], i), rawLevel(w[2 + i]) });
            deliverMeters(readings);
        }
        return 0;
    }
    // Past the meters, a speaker's reply is refused whatever its target, and a mixer's for any
    // target but info.
    if (c.identity().kind != DeviceKind::Mixer || target != ORV_TARGET_INFO)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                    QString::asprintf("Unrecognized parameter GET reply target %d", target));

    const int pid = int(w[0]);
    WIRE_LOG(QString::asprintf("#H%02X -> Info GET (ID%d) reply RECEIVED!", unsigned(frame->sequence), pid));
    OrvDeviceParameterModel* parameters = c.getDevice() ? c.getDevice()->parameterModel() : nullptr;
    // Replies about other info ids, or arriving with no parameter model, are accepted without
    // effect.
    if (!parameters || pid != parameters->infoCrcId())
        return 0;
    if (run.count != 1)
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                    QString::asprintf("Invalid info GET parameter count %d", run.count));
    if (length < 3)
        return fail(error, CARILLO_ERROR_BAD_LENGTH, QStringLiteral("Parameter GET reply length mismatch"));
    handleShowCrcReply(w[2], next, note);
    return 0;
}

// Several machines can be waiting for a show checksum and this method gets only the number, so it
// is offered in a fixed order: first the machines in the chain, then the running read, then the
// end of a snapshot edit.
void ParameterHandlers::handleShowCrcReply(quint32 crc, CarilloMessage** next, QString& note)
{
    const WaypointInput record = ShowChecksum { crc, -1 };
    // True only when the machine handed back a step. A machine that used the waypoint but returned
    // null counts as not having taken it, and the next one is asked.
    auto offer = [&](StateEvent* event) {
        if (!event)
            return false;
        StateEvent::forward(event, next, note);
        return true;
    };

    // With a read running and the snapshot lock held, the flag flips on each reply. Starting from
    // false, the first reply sets it and skips both blocks below; the second clears it and is let
    // through. The flip precedes the offers, so a reply that one of them takes is counted too.
    if (c.machines().readMachine->isRunning() && c.session().snapshotLockHeld)
        c.session().crcReplyToggle = !c.session().crcReplyToggle;
    // The chain stops at the first machine that returns a step, so the later ones never see that
    // reply.
    if (offer(c.machines().pullMachine->hitWaypoint(PULL_SHOW_CRC, &record)) || offer(c.machines().pushMachine->hitWaypoint(PUSH_SHOW_CRC, &record))
        || offer(c.machines().writeMachine->hitWaypoint(WRITE_SHOW_CRC, &record))
        || offer(c.machines().eraseMachine->hitWaypoint(ERASE_SHOW_CRC, &record))
        || offer(c.machines().parameterMachine->hitWaypoint(PARAMETER_CRC_RECEIVED, &record)))
        return;

    if (c.machines().readMachine->isRunning() && !c.session().crcReplyToggle) {
        if (c.machines().pullMachine->pending) {
            // Cleared before the machines are hit, so the postponed pull is asked for once. The
            // read has to stop before the pull machine judges this checksum. The method then goes
            // on to the snapshot block, as nothing was handed back.
            c.machines().pullMachine->pending = false;
            StateEvent::drop(c.machines().readMachine->hitWaypoint(READ_STOP, nullptr));
            StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_CHECK_CRC, &record));
        } else if (offer(c.machines().readMachine->hitWaypoint(READ_SHOW_CRC, &record))) {
            return;
        }
    }

    if (c.session().snapshotLockHeld && !c.session().crcReplyToggle) {
        // A snapshot edit ended: the mixer's show must equal ours.
        const OrvDevice::ShowSummary show = c.getDevice() ? c.getDevice()->currentShowSummary() : OrvDevice::ShowSummary();
        const bool known = show.present;
        const quint32 localCrc = show.crc;
        // The summary was copied before this call, so nothing the unlock lets through can change
        // the values compared below.
        if (c.getDevice())
            c.getDevice()->unlockShowOperations();
        // Unlike the chain above, these calls do not stop at the first taker: all three machines
        // get the checksum before the outcome is judged.
        offer(c.machines().storeMachine->hitWaypoint(SNAPSHOT_CRC_RECEIVED, &record));
        offer(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_CRC_RECEIVED, &record));
        offer(c.machines().nameMachine->hitWaypoint(SNAPSHOT_CRC_RECEIVED, &record));
        // With a show this computer could not store there is none to differ.
        if ((known && crc == localCrc) || (!known && c.machines().pullMachine->showNotStored())) {
            // The flag and all three machines are reset together. A flag left set would make the
            // next checksum reply count as the end of an edit again.
            c.session().snapshotLockHeld = false;
            StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
        } else if (known && c.machines().pullMachine->editRefusedByFolder()) {
            // The checksums differ, but the pull machine reports the edit as refused by the
            // folder: the edit is closed as if they had matched, and the show is not read again.
            c.session().snapshotLockHeld = false;
            StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
            StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
        } else {
            // Two cases are left: a local show with another checksum, and no local show although
            // the pull machine does not report one as not stored.
            readShowAgain(record, next, note);
        }
    }
}

void ParameterHandlers::readShowAgain(const WaypointInput& record, CarilloMessage** next, QString& note)
{
    // The mixer's show differs from the copy here for a reason this side
    // cannot see. The mixer's show is the one that counts and the copy here
    // is a whole file, not a corrupt one: the show is read again from the
    // mixer, which stays connected, and takes the place of the copy here in
    // the library.
    WIRE_LOG(QStringLiteral("The show differs from the mixer's after its snapshot edit; reading it again"));
    // The flag and the edit machines are cleared before the pull machine is asked, as later
    // checksum replies would otherwise be judged as the end of this snapshot edit.
    c.session().snapshotLockHeld = false;
    StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
    StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
    StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
    StateEvent::forward(c.machines().pullMachine->readAgain(&record), next, note);
}

// ---- Replies to the application's requests -------------------------------------------

quint8 ParameterHandlers::handleSetApplicationParameterReply(carillo_message* frame, QString& error,
                                                         CarilloMessage** next, QString& note)
{
    // An accepted reply has no payload, so nothing in it tells which kind of SET it answers; the
    // session flag below decides that.
    if (frame->length != 0) {
        error = QStringLiteral("Non-zero SET reply");
        return quint8(CARILLO_ERROR_BAD_LENGTH);
    }
    WIRE_LOG(QString::asprintf("#H%02X -> ACK to SET RECEIVED!", unsigned(frame->sequence)));
    // While a file checksum SET is pending, the write machine is asked first and the erase machine
    // only when that returns null; the parameter machine is not told. The flag is read here but
    // not cleared.
    if (c.session().fileCrcSetPending) {
        StateEvent* event = c.machines().writeMachine->hitWaypoint(WRITE_SET_DONE, nullptr);
        if (!event)
            event = c.machines().eraseMachine->hitWaypoint(ERASE_SET_DONE, nullptr);
        StateEvent::forward(event, next, note);
    } else {
        StateEvent::forward(c.machines().parameterMachine->hitWaypoint(PARAMETER_SET_ACKED, nullptr), next, note);
    }
    return 0;
}

quint8 ParameterHandlers::handleSubscribeApplicationParameterReply(carillo_message* frame, QString& error,
                                                               CarilloMessage** next, QString& note)
{
    if (frame->length != 0)
        return fail(error, CARILLO_ERROR_BAD_LENGTH, QStringLiteral("Non-zero SUBSCRIBE reply"));
    WIRE_LOG(sequenceText("#H%02X -> ACK to SUBSCRIBE RECEIVED!", frame));
    // The machine's next step travels back through next and note, so this handler sends nothing
    // itself.
    StateEvent::forward(c.machines().subscribeMachine->hitWaypoint(SUBSCRIBE_SUBSCRIBED, nullptr), next, note);
    return 0;
}

quint8 ParameterHandlers::handleCreateParameterListReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                     QString& note)
{
    // Two words are demanded although only word 0, the opcode, is read.
    if (frame->length < 2)
        return fail(error, CARILLO_ERROR_BAD_LENGTH,
                    QString::asprintf("CREATE PARAMETER LIST reply of unexpected length %d", int(frame->length)));
    // Opcode 1 confirms a creation and moves the subscribe machine on. Opcode 0 confirms a
    // destruction, which hits no waypoint and ends with its log line.
    switch (frame->payload[0]) {
    case 1:
        WIRE_LOG(sequenceText("#H%02X -> ACK to CREATE PARAMETER LIST RECEIVED!", frame));
        StateEvent::forward(c.machines().subscribeMachine->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr), next, note);
        return 0;
    case 0:
        WIRE_LOG(sequenceText("#H%02X -> ACK to DESTROY PARAMETER LIST RECEIVED!", frame));
        return 0;
    default:
        return fail(error, CARILLO_ERROR_UNHANDLED_CODE,
                    QString::asprintf("Unrecognized CREATE PARAMETER LIST reply opcode %d", int(frame->payload[0])));
    }
}

quint8 ParameterHandlers::handleSetApplicationStringReply(carillo_message* frame, QString& error, CarilloMessage** next,
                                                      QString& note)
{
    if (frame->length != 0) {
        error = QStringLiteral("Non-zero SET STRING reply");
        return quint8(CARILLO_ERROR_BAD_LENGTH);
    }
    WIRE_LOG(QString::asprintf("#H%02X -> ACK to SET STRING RECEIVED!", unsigned(frame->sequence)));
    // Unlike the reply to a parameter SET, this one has a single receiver, so fileCrcSetPending is
    // not consulted.
    StateEvent::forward(c.machines().parameterMachine->hitWaypoint(PARAMETER_STRING_ACKED, nullptr), next, note);
    return 0;
}
