/*
 * Turns application requests and replies into encoded frames, and converts text and raw bytes to
 * and from payload words. The builders gather payload words and hand them to request() or reply(),
 * which choose flags, sequence and reply mark; both end in build(), which fills a carillo_message,
 * has packCarilloMessage() turn it into wire bytes and wraps those in a CarilloMessage. No state
 * is kept between calls. Ownership moves along that path: the frame is consumed by the packing
 * step, the bytes by the message, and the message by the caller, who must expect null.
 */
#include "CarilloMessager.h"

#include "carillo_codec.h"

#include <cstring>
#include <new>

namespace {

// Largest payload a frame's 16-bit length can announce.
constexpr quint32 maxFrameWords = 0xFFFFu;

// Joins the fixed leading words of a payload to a tail of variable length, such as a packed string
// or a list of ids. An empty tail leaves just the head, so callers that need the tail must test it
// first.
QVector<quint32> concat(std::initializer_list<quint32> head, const QVector<quint32>& tail)
{
    QVector<quint32> words;
    words.reserve(int(head.size()) + tail.size());
    for (quint32 w : head)
        words.append(w);
    words += tail;
    return words;
}

} // namespace

// Looks the id up in a bit mask in which bit 0 stands for id 2. For id 9 the shift is 7 and that
// bit of 0x211587 is set, so the result is true; for id 5 the shift is 3 and the bit is clear.
bool CarilloMessager::nonTrivialReply(int id)
{
    // The range test also keeps the shift between 0 and 21; a negative or oversized shift would be
    // undefined.
    if (id < 2 || id > 23)
        return false;
    return ((0x211587u >> (id - 2)) & 1u) != 0;
}

// Consumes the frame: once a non-null frame is passed in, the caller must not touch or free it
// again, whatever the result. The returned array belongs to the caller.
QByteArray* CarilloMessager::packCarilloMessage(carillo_message* frame, quint8 sequence)
{
    if (!frame)
        return nullptr;
    // The sequence enters the frame here, so this has to come before the bytes are written out.
    CARILLO_MSG_pack(frame, sequence);
    auto* bytes = new (std::nothrow) QByteArray;
    if (bytes) {
        bytes->resize(int(CARILLO_MSG_bytes(frame)));
        // The write fills the buffer without being told its size, so it runs only when the buffer
        // has exactly the length of the frame.
        if (bytes->size() == int(CARILLO_MSG_bytes(frame))) {
            CARILLO_MSG_write(bytes->data(), frame);
        } else {
            delete bytes;
            bytes = nullptr;
        }
    }
    CARILLO_MSG_free(frame);
    return bytes;
}

// Follows the same steps as build() but takes a raw id and any flags, and returns plain bytes
// instead of a message.
QByteArray CarilloMessager::encodeFrame(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload)
{
    carillo_message* frame = nullptr;
    // Testing the size first keeps the 16-bit length below from being truncated: 65536 words would
    // otherwise be announced as 0.
    if (quint32(payload.size()) > maxFrameWords || !CARILLO_MSG_alloc(&frame, unsigned(payload.size())))
        return QByteArray();
    frame->length = quint16(payload.size());
    frame->flags = flags;
    frame->id = id;
    // memcpy needs valid pointers even for zero bytes, so an empty payload skips the copy.
    if (!payload.isEmpty())
        std::memcpy(frame->payload, payload.constData(), size_t(payload.size()) * sizeof(quint32));
    // The frame is gone after this call, on failure too, so the early return has nothing to free.
    QByteArray* bytes = packCarilloMessage(frame, sequence);
    if (!bytes)
        return QByteArray();
    // QByteArray shares its data, so the copy takes over the buffer cheaply and deleting the
    // original only drops one reference.
    QByteArray result = *bytes;
    delete bytes;
    return result;
}

// The common end of request() and reply(). The words are copied into the frame, so the caller's
// storage only has to last for the call; words may be null when count is 0. The no-reply flag is
// false for each message made here.
CarilloMessage* CarilloMessager::build(carillo_message_id id, quint8 flags, quint8 sequence, bool reply,
                                       const quint32* words, int count)
{
    carillo_message* frame = nullptr;
    // A negative count must be refused before the conversion to unsigned, and the upper limit
    // keeps the 16-bit length exact. The allocation comes last, so refused arguments leave nothing
    // to free.
    if (count < 0 || quint32(count) > maxFrameWords || !CARILLO_MSG_alloc(&frame, unsigned(count)))
        return nullptr;
    frame->length = quint16(count);
    frame->flags = flags;
    frame->id = id;
    if (count > 0)
        std::memcpy(frame->payload, words, size_t(count) * sizeof(quint32));
    QByteArray* bytes = packCarilloMessage(frame, sequence);
    if (!bytes)
        return nullptr;
    // The message owns the bytes from here on. If its allocation fails the constructor never runs,
    // so the bytes still have to be deleted by hand.
    auto* message = new (std::nothrow) CarilloMessage(bytes, reply, false, id, sequence);
    if (!message)
        delete bytes;
    return message;
}

CarilloMessage* CarilloMessager::request(carillo_message_id id, const QVector<quint32>& words)
{
    // Sequence 0 is a placeholder: CarilloMessage::insertSequenceNumber() later overwrites it in
    // the encoded bytes and renews the checksum.
    return build(id, 0x00, 0, false, words.constData(), words.size());
}

CarilloMessage* CarilloMessager::reply(carillo_message_id id, quint8 sequence, const QVector<quint32>& words)
{
    // The sequence is that of the frame being answered, so it is already known and is encoded at
    // once.
    return build(id, CARILLO_FLAG_REPLY, sequence, true, words.constData(), words.size());
}

// ---- Requests: system -------------------------------------------------------

CarilloMessage* CarilloMessager::pingCarilloMessage()
{
    return request(CARILLO_ID_PING, {});
}

CarilloMessage* CarilloMessager::getHardwareInfoCarilloMessage()
{
    return request(CARILLO_ID_GET_HARD_INFO, {});
}

CarilloMessage* CarilloMessager::getSoftwareInfoCarilloMessage()
{
    return request(CARILLO_ID_GET_SOFT_INFO, {});
}

CarilloMessage* CarilloMessager::rebootCarilloMessage(quint32 appId)
{
    return request(CARILLO_ID_REBOOT, { appId });
}

CarilloMessage* CarilloMessager::connectCarilloMessage(carillo_connect_code code)
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_CONNECT, code });
}

CarilloMessage* CarilloMessager::fastConnectCarilloMessage(carillo_connect_code code, quint32 value)
{
    // Same event and code as connectCarilloMessage(), told apart by the third payload word.
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_CONNECT, code, value });
}

CarilloMessage* CarilloMessager::disconnectCarilloMessage(carillo_disconnect_code code)
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, code });
}

CarilloMessage* CarilloMessager::identifyCarilloMessage(quint32 ms)
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_IDENTIFY, ms });
}

CarilloMessage* CarilloMessager::syncCurrentStateCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_SYNC_CURRENT_STATE });
}

CarilloMessage* CarilloMessager::beginUpdateCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_BEGIN_UPDATE });
}

CarilloMessage* CarilloMessager::processFilesCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_PROCESS_FILES });
}

CarilloMessage* CarilloMessager::enableTunnelCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_ENABLE_TUNNEL });
}

// ---- Requests: application events -------------------------------------------

CarilloMessage* CarilloMessager::loadSnapshotCarilloMessage(quint32 index)
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_LOAD_SNAPSHOT, index });
}

CarilloMessage* CarilloMessager::storeSnapshotCarilloMessage(quint32 index, quint32 time)
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_STORE_SNAPSHOT, index, time });
}

CarilloMessage* CarilloMessager::deleteSnapshotCarilloMessage(quint32 index, quint32 time)
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_DELETE_SNAPSHOT, index, time });
}

CarilloMessage* CarilloMessager::nameSnapshotCarilloMessage(quint32 index, const QString& name, quint32 time)
{
    // The name goes last because its packed length varies; index and time keep fixed positions in
    // front of it.
    return request(CARILLO_ID_TRIGGER_APP_EVENT,
                   concat({ CARILLO_AE_NAME_SNAPSHOT, index, time }, packString(labelBytes(name))));
}

CarilloMessage* CarilloMessager::showReadyCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_SHOW_READY });
}

CarilloMessage* CarilloMessager::pushShowCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_PUSH_SHOW });
}

CarilloMessage* CarilloMessager::writeShowCarilloMessageAtTime(quint32 time)
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_WRITE_SHOW, time });
}

CarilloMessage* CarilloMessager::setShowCarilloMessageAtTime(quint32 time)
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_SET_SHOW, time });
}

CarilloMessage* CarilloMessager::showOkCarilloMessage()
{
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_SHOW_OK });
}

// The pointer separates a command without a value from a command whose value is 0. The value is
// copied into the payload during the call, so the pointer need not stay valid afterwards.
CarilloMessage* CarilloMessager::transportCommandCarilloMessage(quint32 command, const quint32* value)
{
    if (value)
        return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_TRANSPORT, command, *value });
    return request(CARILLO_ID_TRIGGER_APP_EVENT, { CARILLO_AE_TRANSPORT, command });
}

CarilloMessage* CarilloMessager::transportCommandCarilloMessage(quint32 command, const QString& text)
{
    const QVector<quint32> packed = packString(text.toUtf8());
    // Even an empty text packs to one zero word, so an empty result can only mean that the text
    // was too long.
    if (packed.isEmpty())
        return nullptr;
    return request(CARILLO_ID_TRIGGER_APP_EVENT, concat({ CARILLO_AE_TRANSPORT, command }, packed));
}

// ---- Requests: files and show information -----------------------------------

CarilloMessage* CarilloMessager::getShowInfoCarilloMessage()
{
    return request(CARILLO_ID_GET_INFO, { CARILLO_INFO_SHOW });
}

CarilloMessage* CarilloMessager::getFileInfoCarilloMessage(quint32 fileId, qint32 processId)
{
    // The process id is kept in the message object for the queue and is not part of the payload.
    // It can be set only after the null check, since request() may fail.
    CarilloMessage* m = request(CARILLO_ID_GET_INFO, { CARILLO_INFO_FILE, fileId });
    if (m)
        m->setProcessId(processId);
    return m;
}

CarilloMessage* CarilloMessager::openFileCarilloMessage(const QString& name, carillo_file_type type, bool read,
                                                        qint32 processId)
{
    const QVector<quint32> packed = packString(name.toUtf8());
    if (packed.isEmpty())
        return nullptr;
    // The top bit marks opening for reading and the rest holds the file type, so a type of 3
    // opened for reading gives 0x80000003.
    const quint32 word0 = quint32(type) + (read ? (1u << 31) : 0u);
    CarilloMessage* m = request(CARILLO_ID_FILE_OPEN, concat({ word0 }, packed));
    if (m)
        m->setProcessId(processId);
    return m;
}

CarilloMessage* CarilloMessager::closeFileCarilloMessage(quint32 fileId, qint32 processId)
{
    CarilloMessage* m = request(CARILLO_ID_FILE_CLOSE, { fileId });
    if (m)
        m->setProcessId(processId);
    return m;
}

CarilloMessage* CarilloMessager::getFileCarilloMessage(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                                       qint32 processId)
{
    // The payload order differs from the parameter order: size and offset come before count. All
    // are plain 32-bit numbers, so the compiler would not notice a swap.
    CarilloMessage* m = request(CARILLO_ID_FILE_GET, { fileId, size, offset, count });
    if (m)
        m->setProcessId(processId);
    return m;
}

// The four leading words are sent in each case, and data is looked at only when count is not 0, so
// an end-of-data message may pass null. The bytes are copied, and data stays with the caller.
CarilloMessage* CarilloMessager::postFileCarilloMessage(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                                        const QByteArray* data, qint32 processId)
{
    QVector<quint32> words { fileId, size, offset, count };
    if (count > 0) {
        // The sum is made in 64 bits because it could wrap in 32: offset 4294967295 plus count 1
        // would become 0 and pass the test.
        if (!data || quint64(offset) + count > quint64(data->size()))
            return nullptr;
        // Four words go to the leading fields, which leaves 65531 for data, or 262124 bytes.
        // Testing before packing also keeps count within the range of int for the call below.
        if ((quint64(count) + 3) / 4 + 4 > maxFrameWords)
            return nullptr;
        words += packData(data->constData() + offset, int(count));
    }
    CarilloMessage* m = request(CARILLO_ID_FILE_POST, words);
    if (m)
        m->setProcessId(processId);
    return m;
}

// ---- Requests: system status ------------------------------------------------

CarilloMessage* CarilloMessager::getSystemStatusCarilloMessage(quint32 code)
{
    return request(CARILLO_ID_GET_SYSTEM_STATUS, { code });
}

CarilloMessage* CarilloMessager::setBootCodeCarilloMessage(carillo_boot_code code)
{
    return request(CARILLO_ID_SET_SYSTEM_STATE, { CARILLO_STATUS_BOOT_CODE, code });
}

CarilloMessage* CarilloMessager::setSystemLabelCarilloMessage(const QString& name)
{
    return request(CARILLO_ID_SET_SYSTEM_STATE, concat({ CARILLO_STATUS_DEVICE_NAME }, packString(labelBytes(name))));
}

CarilloMessage* CarilloMessager::setStaticIpConfigCarilloMessage(const DeviceInfo& info)
{
    // The payload has the same five words in both modes: the three address fields are sent even
    // when isStatic is false.
    return request(CARILLO_ID_SET_SYSTEM_STATE, { CARILLO_STATUS_STATIC_IP_CONFIG, info.isStatic ? 1u : 0u,
                                                  info.staticAddress, info.subnetMask, info.defaultGateway });
}

// Copies the record word by word behind the status code, giving 66 payload words. The record is
// addressed by byte position, so the word numbers treated specially below depend on its exact
// layout and must change with it.
CarilloMessage* CarilloMessager::setNetworkConfigCarilloMessage(const QByteArray& record)
{
    constexpr int recordWords = 65;
    if (record.size() != recordWords * 4)
        return nullptr;
    const auto* b = reinterpret_cast<const unsigned char*>(record.constData());
    QVector<quint32> words;
    words.reserve(recordWords + 1);
    words.append(CARILLO_STATUS_NETWORK_CONFIG);
    for (int k = 0; k < recordWords; ++k) {
        const unsigned char* p = b + 4 * k;
        // Building the word from single bytes gives the same value on any host and needs no
        // alignment of the record.
        quint32 w = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        if (k == 9 || k == 43)
            w = 0;  // the last four bytes of each SSID field: keeps it terminated
        else if (k == 27 || k == 31 || k == 61)
            w = p[0];  // a static flag byte; the three bytes after it are alignment
        words.append(w);
    }
    return request(CARILLO_ID_SET_SYSTEM_STATE, words);
}

// ---- Requests: parameters ---------------------------------------------------

CarilloMessage* CarilloMessager::singleParameterGetCarilloMessage(quint32 pid, quint8 target)
{
    return request(CARILLO_ID_GET_APP_PARAMETER, { pid, CarilloAddress::word(CarilloAddress::RUN, target, 1) });
}

CarilloMessage* CarilloMessager::singleParameterSetCarilloMessage(quint8 target, quint8 zero, quint32 pid,
                                                                  quint32 value)
{
    Q_UNUSED(zero)
    return request(CARILLO_ID_SET_APP_PARAMETER, { pid, CarilloAddress::word(CarilloAddress::RUN, target, 1), value });
}

// The address word sits between the id and the value of the first pair, and the later pairs follow
// without one. Three pairs give seven words: pid0, address, value0, pid1, value1, pid2, value2.
CarilloMessage* CarilloMessager::multiParameterSetCarilloMessage(quint8 target,
                                                                 const QVector<CarilloParameterWord>& parameters)
{
    const int n = parameters.size();
    // An empty list must be stopped here because the first pair is read without a further check.
    // The size limit works out at 32767 pairs, or 65535 words.
    if (n == 0 || 2 * quint32(n) + 1 > maxFrameWords)
        return nullptr;
    QVector<quint32> words;
    words.reserve(2 * n + 1);
    words.append(parameters[0].pid);
    words.append(CarilloAddress::word(CarilloAddress::MULTI, target, quint32(n)));
    words.append(parameters[0].value);
    for (int i = 1; i < n; ++i) {
        words.append(parameters[i].pid);
        words.append(parameters[i].value);
    }
    return request(CARILLO_ID_SET_APP_PARAMETER, words);
}

// Solves the frame size for n. A limit of 100 words gives (100 - 4) / 2 = 48 pairs, whose frame
// takes 2 + 97 + 1 = 100 words. The test for more than 4 keeps the unsigned subtraction from
// wrapping.
quint32 CarilloMessager::parametersPerSet(quint32 maxMessageWords)
{
    // Frame words: 2 header + (2n + 1) payload + 1 checksum.
    const quint32 n = maxMessageWords > 4 ? (maxMessageWords - 4) / 2 : 0;
    const quint32 most = (maxFrameWords - 1) / 2;
    // The result is at least 1, so the loop that steps by it always advances. A single pair makes
    // a frame of 6 words, even when the limit is smaller.
    return n < 1 ? 1 : n > most ? most : n;
}

// Cuts the list into consecutive slices and builds one message from each. With 10 pairs and a
// limit of 12 words, four pairs fit, so the messages hold 4, 4 and 2 pairs. The caller owns each
// message in the list.
QList<CarilloMessage*> CarilloMessager::multiParameterSetCarilloMessages(
    quint8 target, const QVector<CarilloParameterWord>& parameters, quint32 maxMessageWords)
{
    QList<CarilloMessage*> messages;
    const int per = int(parametersPerSet(maxMessageWords));
    for (int from = 0; from < parameters.size(); from += per) {
        // mid() stops at the end of the list, so the last slice may be shorter but is never empty.
        CarilloMessage* m = multiParameterSetCarilloMessage(target, parameters.mid(from, per));
        if (!m) {
            // The result is all or nothing, so a caller never sends only part of the parameters.
            qDeleteAll(messages);
            return {};
        }
        messages.append(m);
    }
    return messages;
}

CarilloMessage* CarilloMessager::subscribeMeterListCarilloMessage(quint32 listId, quint16 value)
{
    // The value fills the upper half of the last word and the lower half is 1: a value of 50 gives
    // 0x00320001.
    return request(CARILLO_ID_SUBSCRIBE_APP_PARAMETER,
                   { listId, CarilloAddress::word(CarilloAddress::LIST, 1, 0), (quint32(value) << 16) + 1u });
}

CarilloMessage* CarilloMessager::createListCarilloMessage(const QList<QVariant*>& ids, quint32 listId)
{
    QVector<quint32> words;
    words.reserve(ids.size());
    // A null entry becomes 0 instead of being skipped, so later ids keep their positions in the
    // list. The variants are only read and remain the caller's.
    for (const QVariant* v : ids)
        words.append(v ? v->toUInt() : 0u);
    return createListCarilloMessage(words, listId);
}

CarilloMessage* CarilloMessager::createListCarilloMessage(const QVector<quint32>& ids, quint32 listId)
{
    // Without this test an empty list would go out as a frame holding only the list id.
    if (ids.isEmpty())
        return nullptr;
    return request(CARILLO_ID_CREATE_PARAMETER_LIST, concat({ listId }, ids));
}

CarilloMessage* CarilloMessager::singleStringSetCarilloMessage(quint8 target, quint32 pid, const QString& text)
{
    return request(CARILLO_ID_SET_APP_STRING,
                   concat({ pid, CarilloAddress::word(CarilloAddress::RUN, target, 1) }, packString(labelBytes(text))));
}

// ---- Replies ----------------------------------------------------------------

CarilloMessage* CarilloMessager::ackCarilloReply(carillo_message_id id, quint8 sequence)
{
    // An acknowledgement is a reply with no payload.
    return reply(id, sequence, {});
}

CarilloMessage* CarilloMessager::nackCarilloReply(carillo_message_id id, quint32 code, quint8 sequence)
{
    // Uses the same flags as an acknowledgement; the code word in the payload is what sets it
    // apart.
    return reply(id, sequence, { code });
}

CarilloMessage* CarilloMessager::getHardwareInfoCarilloReply(quint32 word0, quint32 word1, quint8 sequence)
{
    return reply(CARILLO_ID_GET_HARD_INFO, sequence, { word0, word1 });
}

CarilloMessage* CarilloMessager::getSoftwareInfoCarilloReply(quint32 word0, quint32 word1, quint32 word2,
                                                             quint8 sequence)
{
    return reply(CARILLO_ID_GET_SOFT_INFO, sequence, { word0, word1, word2 });
}

CarilloMessage* CarilloMessager::systemEventCarilloReply(quint32 event, quint8 sequence)
{
    return reply(CARILLO_ID_TRIGGER_SYSTEM_EVENT, sequence, { event });
}

CarilloMessage* CarilloMessager::applicationEventCarilloReply(quint32 event, quint8 sequence)
{
    return reply(CARILLO_ID_TRIGGER_APP_EVENT, sequence, { event });
}

CarilloMessage* CarilloMessager::getMaxMsgWordsCarilloReply(quint32 words, quint8 sequence)
{
    return reply(CARILLO_ID_GET_SYSTEM_STATUS, sequence, { CARILLO_STATUS_MAX_MESSAGE_WORDS, words });
}

// ---- Packing ----------------------------------------------------------------

QVector<quint32> CarilloMessager::packString(const QByteArray& utf8)
{
    // An empty result is kept for this case: an empty text gives one zero word.
    if (utf8.size() > maxPackedTextBytes)
        return {};
    // The NUL of the packed form lands in the zero fill of the last word.
    QVector<quint32> words = packData(utf8.constData(), utf8.size());
    // A length divisible by four leaves no zero fill, so the terminator needs a word of its own.
    // "Show" gives 0x776F6853 and then 0; five bytes already have room in their second word.
    if (utf8.size() % 4 == 0)
        words.append(0u);
    return words;
}

// Whole groups of four bytes are packed first, then the rest. Six bytes give two words: the second
// holds bytes 4 and 5 in its low half and zeros above. A null pointer or a count of 0 or less
// gives no words.
QVector<quint32> CarilloMessager::packData(const char* data, int count)
{
    QVector<quint32> words;
    if (count <= 0 || !data)
        return words;
    words.resize((count + 3) / 4);
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    const int whole = count / 4;
    for (int i = 0; i < whole; ++i) {
        const unsigned char* p = b + 4 * i;
        words[i] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    if (count % 4) {
        quint32 w = 0;
        for (int k = 0; k < count % 4; ++k)
            w |= quint32(b[4 * whole + k]) << (8 * k);
        words[whole] = w;
    }
    return words;
}

QByteArray CarilloMessager::cutUtf8(const QByteArray& utf8, int maxBytes)
{
    return LabelText::cutUtf8(utf8, maxBytes);
}

// The cut comes after the conversion to UTF-8 because the limit counts bytes, and one character
// may take several.
QByteArray CarilloMessager::labelBytes(const QString& text, int maxBytes)
{
    return cutUtf8(text.toUtf8(), maxBytes);
}

// ---- Unpacking --------------------------------------------------------------

QByteArray CarilloMessager::unpackBytes(const quint32* words, int count)
{
    QByteArray bytes;
    if (!words || count <= 0)
        return bytes;
    bytes.resize(4 * count);
    char* p = bytes.data();
    for (int i = 0; i < count; ++i, p += 4) {
        const quint32 w = words[i];
        p[0] = char(w & 0xFF);
        p[1] = char((w >> 8) & 0xFF);
        p[2] = char((w >> 16) & 0xFF);
        p[3] = char(w >> 24);
    }
    return bytes;
}

QByteArray CarilloMessager::payloadBytes(const carillo_message* message)
{
    if (!message || message->length == 0 || !message->payload)
        return QByteArray();
    // The frame's length counts words, not bytes, which is the unit unpackBytes() expects.
    return unpackBytes(message->payload, message->length);
}

QString CarilloMessager::unpackString(const quint32* words, int count)
{
    QByteArray bytes = unpackBytes(words, count);
    // The cut removes both the terminator and the zero fill. Without a zero byte the whole buffer
    // is the text.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return textFromBytes(bytes);
}

// Reads one character per turn: the lead byte gives the number of continuation bytes, and the code
// point is gathered to catch forms that look right byte by byte. E2 82 AC starts with 2 and grows
// to 0x82, then 0x20AC, which is accepted. Empty input is valid, and ASCII bytes, including zero,
// pass directly.
bool CarilloMessager::isValidUtf8(const char* data, int size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    int i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        quint32 cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;  // continuation byte, overlong C0/C1 lead, or beyond F4
        }
        // Must come before the loop, which would otherwise read past the end when a character is
        // cut short.
        if (size - i - 1 < extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        // Two-byte forms need no test here, as a lead of C2 or more already gives at least 0x80.
        // E0 80 80 is refused because it gives 0, and F4 90 80 80 because it gives 0x110000.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;  // overlong or out of range
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;  // surrogates are not characters
        i += extra + 1;
    }
    return true;
}

QString CarilloMessager::textFromBytes(const QByteArray& bytes)
{
    // The sized forms keep every byte; the QByteArray forms stop at a NUL.
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return QString::fromUtf8(bytes.constData(), bytes.size());
    // Latin-1 gives each byte a character, so this fallback cannot fail: a lone E9 byte, which is
    // not valid UTF-8, becomes é.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}
