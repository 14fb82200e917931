/*
 * Collects the state a mixer reports and lays it out as the bytes of its state archive. The
 * saveCurrentStatePID overloads file values and labels under their ids as messages arrive;
 * buildStateArchive later writes them behind a 16-byte header. The payload order is fixed: name,
 * network block, snapshot values, global values, a zeroed info area, snapshot labels, global
 * labels. Version 0 is written directly, while another version is translated through
 * updateFromModel. Both paths fill a buffer sized by stateArchiveWords, so a layout change has to
 * be made in all three places.
 */
#include "StateArchive.h"
#include "LogCategories.h"

#include "CRC32.h"
#include "MixerModelTable.h"
#include "OrvDeviceInfo.h"

#include <QMetaEnum>
#include <QtEndian>

#include <cstring>

namespace {

using Model = TolvanEnums::CORVANE_model;

// Slot sizes in bytes. stateArchiveWords counts the same slots as 16, 16 and 64 words, so the two
// must change together.
constexpr int nameBytes = 64;
constexpr int snapshotLabelBytes = 64;
constexpr int globalLabelBytes = 256;

bool isSecondGeneration(Model model)
{
    return mixerModel(model).generation == 2;
}

// The UTF-8 bytes of text that fit a zero-terminated slot of size bytes, cut
// at a character boundary.
QByteArray slotText(const QString& text, int size)
{
    QByteArray bytes = text.toUtf8();
    // Strictly smaller, because the slot needs a byte for the closing zero: a 64-byte text in a
    // 64-byte slot is cut.
    if (bytes.size() < size)
        return bytes;
    int cut = size - 1;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at byte 62
    // of a 64-byte slot, cut moves from 63 back to 62 and the whole character is dropped.
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

// Sequential writer into the zero-filled payload; refuses to run past it.
class Writer
{
public:
    // The offset belongs to the caller, so a second Writer on the same buffer carries on where the
    // first stopped. The ok flag is not shared between them.
    Writer(quint8* buffer, quint32 size, quint32* offset)
        : buffer(buffer)
        , size(size)
        , offset(offset)
    {
    }

    // The sum is taken in 64 bits, since a large byte count could wrap a 32-bit sum and appear to
    // fit.
    bool fits(quint32 bytes) const { return ok && quint64(*offset) + bytes <= size; }
    void word(quint32 value)
    {
        if (!check(4))
            return;
        qToLittleEndian<quint32>(value, buffer + *offset);
        *offset += 4;
    }
    void bytes(const QByteArray& data, quint32 slot)
    {
        if (!check(slot))
            return;
        // Shorter data leaves the rest of the slot as it was, which is zero in the prefilled
        // payload.
        std::memcpy(buffer + *offset, data.constData(), size_t(qMin(quint32(data.size()), slot)));
        *offset += slot;
    }
    // Reserves the bytes and returns their start, or null once the writer has failed.
    quint8* slot(quint32 bytes)
    {
        if (!check(bytes))
            return nullptr;
        quint8* at = buffer + *offset;
        *offset += bytes;
        return at;
    }
    void skip(quint32 bytes) { slot(bytes); }
    bool isOk() const { return ok; }

private:
    // A failure sticks: after one write that does not fit, later ones do nothing, so a single isOk
    // at the end covers the whole sequence.
    bool check(quint32 bytes)
    {
        if (!fits(bytes))
            ok = false;
        return ok;
    }

    quint8* buffer;
    quint32 size;
    quint32* offset;
    bool ok = true;
};

// A negative last id becomes 0, so the size sums still count one entry for that table.
quint32 lastId(int last)
{
    return quint32(qMax(0, last));
}

} // namespace

// Values start at the third payload word. With pid 10, count 3 and increment false, words 2, 3 and
// 4 go to ids 10, 9 and 8. The arrays come without a length, so the caller must size them for the
// last id of this model and version.
void saveCurrentStatePID(quint32 pid, TolvanEnums::CORVANE_model model, TOLVAN_xml_version version,
                         Orv_target target, current_state_initializer* globalInitializers,
                         current_state_initializer* snapshotInitializers, bool increment, quint16 count,
                         const quint32* payload, quint32 payloadWords)
{
    current_state_initializer* initializers = nullptr;
    int last = -1;
    if (target == ORV_TARGET_SNAPSHOT) {
        initializers = snapshotInitializers;
        last = snapshotParametersForModel(model, version);
    } else if (target == ORV_TARGET_GLOBAL) {
        initializers = globalInitializers;
        last = globalParametersForModel(model, version);
    }
    if (!initializers || !payload || last < 0)
        return;
    for (quint32 i = 0; i < count; ++i) {
        // The message says how many values it carries; only those present
        // are read.
        if (quint64(i) + 2 >= payloadWords)
            return;
        const quint32 id = increment ? pid + i : pid - i;
        // Also catches counting down past zero: from pid 1 the third id wraps to 0xFFFFFFFF, which
        // is above last and is skipped.
        if (id > quint32(last))
            continue;
        // The flag separates a reported 0 from a parameter never reported, which buildStateArchive
        // fills with a void value.
        initializers[id].initialized = 1;
        initializers[id].value = payload[i + 2];
    }
}

void saveCurrentStatePID(quint32 pid, TolvanEnums::CORVANE_model model, TOLVAN_xml_version version,
                         Orv_target target, QList<QString>* labels, bool increment, quint16 count,
                         const char* payload, quint16 payloadWords)
{
    int bound = -1;
    quint32 limit = 0;
    if (target == ORV_TARGET_SNAPSHOT) {
        bound = snapshotLabelParametersForModel(model, version);
        limit = snapshotLabelBytes;
    } else if (target == ORV_TARGET_GLOBAL) {
        bound = globalLabelParametersForModel(model, version);
        limit = globalLabelBytes;
    }
    if (!labels || !payload || bound < 0)
        return;
    const quint32 total = quint32(payloadWords) * 4;
    // Two leading words are skipped, as for the values. The strings follow back to back, each
    // closed by a zero and without padding.
    quint32 offset = 8;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 id = increment ? pid + i : pid - i;
        if (id > quint32(bound))
            continue;
        if (offset >= total)
            return;
        const quint32 len = quint32(qstrnlen(payload + offset, total - offset));
        // An unterminated string gives len equal to the bytes left, so len + 1 overruns total and
        // reading stops. The limit includes the zero: a snapshot label may have at most 63 bytes.
        if (len + 1 > limit || quint64(offset) + len + 1 > total)
            return;
        // An id beyond the list is dropped, but the offset below still moves on so that the next
        // string is found.
        if (id < quint32(labels->size()))
            (*labels)[int(id)] = QString::fromUtf8(payload + offset, int(len));
        offset += len + 1;
    }
}

int stateArchiveNetworkBytes(TolvanEnums::CORVANE_model model)
{
    return mixerModel(model).archiveNetworkBytes;
}

// Payload size in words, without the file header. Ids run from 0 to the last one inclusive, hence
// the + 1: a last id of 99 takes 100 words. If the sum is too small for what is written,
// buildStateArchive returns no archive.
quint32 stateArchiveWords(TolvanEnums::CORVANE_model model)
{
    const quint32 s = lastId(snapshotParametersForModel(model, 0));
    const quint32 g = lastId(globalParametersForModel(model, 0));
    const quint32 i = lastId(infoParametersForModel(model, 0));
    const quint32 l = lastId(snapshotLabelParametersForModel(model, 0));
    const quint32 gl = lastId(globalLabelParametersForModel(model, 0));
    quint32 w = 0;
    quint32 a = 0;
    if (isSecondGeneration(model)) {
        w = 65;
        a = 64 * (gl + 1);
    } else if (model == TolvanEnums::CORVANE_MODEL_ARDWICK || model == TolvanEnums::CORVANE_MODEL_BEXLEY) {
        w = 4;
        // Here a last label id of 0 means no global labels at all; the other two branches still
        // reserve one slot of 64 words for it.
        a = gl != 0 ? 64 * (gl + 1) : 0;
    } else if (model == TolvanEnums::CORVANE_MODEL_CALDER) {
        w = 4;
        a = 64 * (gl + 1);
    }
    return 16 + w + (s + 1) + (g + 1) + (i + 1) + 16 * (l + 1) + a;
}

QByteArray staticIpBlock(bool isStatic, quint32 address, quint32 mask, quint32 gateway)
{
    // Byte 0 is the static flag and bytes 1 to 3 stay zero; address, mask and gateway follow as
    // little-endian words.
    QByteArray block(16, '\0');
    auto* p = reinterpret_cast<uchar*>(block.data());
    p[0] = isStatic ? 1 : 0;
    qToLittleEndian<quint32>(address, p + 4);
    qToLittleEndian<quint32>(mask, p + 8);
    qToLittleEndian<quint32>(gateway, p + 12);
    return block;
}

bool updateFromModel(OrvDevice* device, TolvanEnums::CORVANE_model model, TOLVAN_xml_version version,
                     const QVector<current_state_initializer>& snapshotInitializers,
                     const QVector<current_state_initializer>& globalInitializers,
                     const QList<QString>* snapshotLabels, const QList<QString>* globalLabels, quint8* buffer,
                     quint32 bufferSize, quint32* offset)
{
    // Starts at the caller's offset, behind the name and network block. The loops run over the ids
    // of the version 0 layout, and version tells the lookups which format the archived values came
    // in.
    Writer out(buffer, bufferSize, offset);
    const int s = snapshotParametersForModel(model, 0);
    for (int id = 0; id <= s; ++id)
        out.word(updateSnapshotPID(device, id, snapshotInitializers.constData(), snapshotInitializers.size(), model,
                                   version));
    const int g = globalParametersForModel(model, 0);
    for (int id = 0; id <= g; ++id)
        out.word(updateGlobalPID(device, id, globalInitializers.constData(), globalInitializers.size(), model,
                                 version));
    out.skip(4 * (lastId(infoParametersForModel(model, 0)) + 1));
    const int l = snapshotLabelParametersForModel(model, 0);
    for (int id = 0; id <= l; ++id) {
        // No slot is handed out once the buffer is full, so the lookup cannot write past its end.
        if (quint8* slot = out.slot(snapshotLabelBytes))
            updateSnapshotLID(id, snapshotLabels, model, version, slot);
    }
    const int gl = globalLabelParametersForModel(model, 0);
    if (gl != 0) {
        for (int id = 0; id <= gl; ++id) {
            if (quint8* slot = out.slot(globalLabelBytes))
                updateGlobalLID(id, globalLabels, model, version, slot);
        }
    }
    return out.isOk();
}

QByteArray buildStateArchive(const StateArchiveInput& input)
{
    const Model model = input.model;
    if (input.version != 0 && !isUpgradeAvailable(model, input.version)) {
        // Without the row mapping every value would be written as "unknown":
        // the mixer would restore garbage. No archive then.
        qCWarning(lcFirmware, "No archive: the mixer's data-format version %u of model %d cannot be translated",
                 unsigned(input.version), int(model));
        return QByteArray();
    }
    const quint32 words = stateArchiveWords(model);
    QByteArray payload;
    // Zero-filled up front, because skipped areas, short texts and unused tail space are never
    // written.
    payload.resize(int(words * 4));
    payload.fill('\0');
    quint8* buffer = reinterpret_cast<quint8*>(payload.data());
    const quint32 size = quint32(payload.size());
    quint32 offset = 0;
    Writer out(buffer, size, &offset);

    out.bytes(slotText(input.name, nameBytes), nameBytes);
    const int network = stateArchiveNetworkBytes(model);
    if (network > 0) {
        out.bytes(input.networkBlock, quint32(network));
    } else {
        // A model without a network size is only logged, and the archive goes on without that
        // block.
        const char* key = QMetaEnum::fromType<TolvanEnums::CORVANE_model>().valueToKey(int(model));
        qCDebug(lcFirmware, "BlackMachine::updateCurrentState() Missing model handle: %s", key ? key : "?");
    }

    // updateFromModel has a Writer of its own, so its failure is passed on to out by a skip that
    // can never fit.
    if (input.version != 0) {
        if (!updateFromModel(input.device, model, input.version, input.snapshots, input.globals,
                             &input.snapshotLabels, &input.globalLabels, buffer, size, &offset))
            out.skip(size + 1);  // marks the writer failed
    } else {
        auto values = [&](const QVector<current_state_initializer>& archived, int last, Orv_target target) {
            for (int id = 0; id <= last; ++id) {
                // A vector shorter than the table counts as unreported for the missing ids, so it
                // need not be filled to the end.
                const bool reported = id < archived.size() && archived[id].initialized;
                out.word(reported ? archived[id].value : voidValueFromPid(input.device, id, target));
            }
        };
        values(input.snapshots, snapshotParametersForModel(model, 0), ORV_TARGET_SNAPSHOT);
        values(input.globals, globalParametersForModel(model, 0), ORV_TARGET_GLOBAL);
        out.skip(4 * (lastId(infoParametersForModel(model, 0)) + 1));
        const int l = snapshotLabelParametersForModel(model, 0);
        // value() gives an empty string for an id outside the list, which leaves that slot zero.
        for (int id = 0; id <= l; ++id)
            out.bytes(slotText(input.snapshotLabels.value(id), snapshotLabelBytes), snapshotLabelBytes);
        const int gl = globalLabelParametersForModel(model, 0);
        if (gl != 0) {
            for (int id = 0; id <= gl; ++id)
                out.bytes(slotText(input.globalLabels.value(id), globalLabelBytes), globalLabelBytes);
        } else if (isSecondGeneration(model) || model == TolvanEnums::CORVANE_MODEL_CALDER) {
            // Matches the single slot stateArchiveWords reserves for these models when the last
            // label id is 0.
            out.skip(globalLabelBytes);
        }
    }
    // Only an overrun is an error; a payload that ends early keeps its zeros and its full size.
    if (!out.isOk() || offset > size) {
        qCWarning(lcFirmware, "No archive: the state of model %d does not fit its %u words", int(model), unsigned(words));
        return QByteArray();
    }

    // The header holds the data-format version, a zero word, the payload's word count and its CRC.
    // Neither count nor CRC includes the header: 1000 words make a file of 4016 bytes.
    QByteArray file(16, '\0');
    auto* header = reinterpret_cast<uchar*>(file.data());
    qToLittleEndian<quint32>(OrvDeviceInfo::singleton()->fullXmlVersionForModel(model), header);
    qToLittleEndian<quint32>(0, header + 4);
    qToLittleEndian<quint32>(words, header + 8);
    qToLittleEndian<quint32>(CRC32_bytes(buffer, size), header + 12);
    return file + payload;
}
