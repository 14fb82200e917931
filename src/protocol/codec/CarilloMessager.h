#pragma once

#include "CarilloAddress.h"
#include "CarilloMessage.h"
#include "DeviceInfo.h"
#include "LabelText.h"
#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

struct carillo_message;
class NetworkInfo;
class Parameter;

// One (parameter id, raw word) pair of a SET APP PARAMETER.
struct CarilloParameterWord {
    quint32 pid;
    quint32 value;
};
Q_DECLARE_TYPEINFO(CarilloParameterWord, Q_PRIMITIVE_TYPE);

// Builders of every frame the application sends, and the packing rules of the
// texts and data inside payload words. Stateless; communications thread.
//
// Every builder returns a new CarilloMessage owned by the caller (normally
// handed straight to the connection's queue), or null when the frame cannot
// be built (allocation failure, or arguments the wire cannot carry as noted).
// Requests: flags 0x00, sequence 0 until the connection stamps it, reply flag
// false. Replies: flags 0x01 (never the NACK bit), the id and sequence of the
// device frame answered, reply flag true. No-reply flag false, time-out 0 and
// process id -1 unless a builder takes a process id.
//
// Packed string: UTF-8, NUL-terminated, zero-filled to whole words; S = (L + 4)
// / 4 words for L bytes. Each word holds four consecutive bytes with the first
// in the least significant byte, so on the big-endian wire each group of four
// is reversed ("Show" travels as 'w','o','h','S', 0,0,0,0). At most 254 bytes.
// Packed data (FILE POST, FILE GET replies) follows the same rule without the
// terminator.
class CarilloMessager
{
public:
    // Longest text the packed-string encoding carries.
    static constexpr int maxPackedTextBytes = 254;
    // Longest name or label sent to a mixer (a label slot holds 64 bytes with
    // its NUL); longer texts are cut at a character boundary.
    static constexpr int maxLabelBytes = LabelText::maxBytes;
    // Largest payload in words the application accepts (GET SYSTEM STATUS 2).
    static constexpr quint32 applicationMaxMessageWords = 16384;

    // True for the ids whose replies carry data: 2, 3, 4, 9, 10, 12, 14, 18, 23.
    static bool nonTrivialReply(int id);

    // Encodes a decoded frame (CARILLO_MSG_pack with the sequence, then
    // CARILLO_MSG_write), frees it and returns the new wire bytes, or null
    // when the buffer cannot be allocated (the frame is freed either way).
    static QByteArray* packCarilloMessage(carillo_message* frame, quint8 sequence);

    // Wire bytes of any big-endian frame; empty when it cannot be built (more
    // than 65535 words). For peers and tests that speak the device's side.
    static QByteArray encodeFrame(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload);

    // ---- Requests: system ---------------------------------------------------
    static CarilloMessage* pingCarilloMessage();
    static CarilloMessage* getHardwareInfoCarilloMessage();
    static CarilloMessage* getSoftwareInfoCarilloMessage();
    static CarilloMessage* rebootCarilloMessage(quint32 appId);
    static CarilloMessage* connectCarilloMessage(carillo_connect_code code);
    static CarilloMessage* fastConnectCarilloMessage(carillo_connect_code code, quint32 value);
    static CarilloMessage* disconnectCarilloMessage(carillo_disconnect_code code);
    static CarilloMessage* identifyCarilloMessage(quint32 ms);
    static CarilloMessage* syncCurrentStateCarilloMessage();
    static CarilloMessage* beginUpdateCarilloMessage();
    static CarilloMessage* processFilesCarilloMessage();
    static CarilloMessage* enableTunnelCarilloMessage();

    // ---- Requests: application events ---------------------------------------
    static CarilloMessage* loadSnapshotCarilloMessage(quint32 index);
    static CarilloMessage* storeSnapshotCarilloMessage(quint32 index, quint32 time);
    static CarilloMessage* deleteSnapshotCarilloMessage(quint32 index, quint32 time);
    // The name is cut to maxLabelBytes at a character boundary.
    static CarilloMessage* nameSnapshotCarilloMessage(quint32 index, const QString& name, quint32 time);
    static CarilloMessage* showReadyCarilloMessage();
    static CarilloMessage* pushShowCarilloMessage();
    static CarilloMessage* writeShowCarilloMessageAtTime(quint32 time);
    static CarilloMessage* setShowCarilloMessageAtTime(quint32 time);
    static CarilloMessage* showOkCarilloMessage();
    // [11, command, *value]; [11, command] when value is null.
    static CarilloMessage* transportCommandCarilloMessage(quint32 command, const quint32* value);
    // [11, command, packed text]. The text names a song or a recording on the
    // mixer, so it is never cut: above maxPackedTextBytes there is no message.
    static CarilloMessage* transportCommandCarilloMessage(quint32 command, const QString& text);

    // ---- Requests: files and show information -------------------------------
    static CarilloMessage* getShowInfoCarilloMessage();
    static CarilloMessage* getFileInfoCarilloMessage(quint32 fileId, qint32 processId);
    // [type | (read ? 1 << 31 : 0), packed name]. A name above
    // maxPackedTextBytes would name another file if cut: no message.
    static CarilloMessage* openFileCarilloMessage(const QString& name, carillo_file_type type, bool read,
                                                  qint32 processId);
    static CarilloMessage* closeFileCarilloMessage(quint32 fileId, qint32 processId);
    // [fileId, size, offset, count].
    static CarilloMessage* getFileCarilloMessage(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                                 qint32 processId);
    // [fileId, size, offset, count, packed data]: count bytes of data from
    // offset. Count 0 (end of data) carries only the four words. No message
    // when count is not 0 and data is null or holds fewer than offset + count
    // bytes, or when the frame would exceed 65535 words.
    static CarilloMessage* postFileCarilloMessage(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                                  const QByteArray* data, qint32 processId);

    // ---- Requests: system status --------------------------------------------
    static CarilloMessage* getSystemStatusCarilloMessage(quint32 code);
    static CarilloMessage* setBootCodeCarilloMessage(carillo_boot_code code);
    // The name is cut to maxLabelBytes at a character boundary.
    static CarilloMessage* setSystemLabelCarilloMessage(const QString& name);
    static CarilloMessage* setStaticIpConfigCarilloMessage(const DeviceInfo& info);
    // The 260-byte Wi-Fi configuration record as 65 little-endian words after
    // the code 18; record words 9 and 43 go out as 0 and words 27, 31 and 61
    // carry only their first byte. No message unless record holds 260 bytes.
    static CarilloMessage* setNetworkConfigCarilloMessage(const QByteArray& record);
    // The same from the record type (defined beside NetworkInfo, so that the
    // codec alone builds without the network settings).
    static CarilloMessage* setNetworkConfigCarilloMessage(const NetworkInfo& record);

    // ---- Requests: parameters -----------------------------------------------
    static CarilloMessage* singleParameterGetCarilloMessage(quint32 pid, quint8 target);
    // zero is accepted for its callers and not encoded.
    static CarilloMessage* singleParameterSetCarilloMessage(quint8 target, quint8 zero, quint32 pid, quint32 value);
    // One SET of all pairs, multi form: [pid0, address, value0, pid1, value1,
    // ...], count n up to 127 and 0 above. No message for an empty list or
    // more pairs than one frame can carry (32767).
    static CarilloMessage* multiParameterSetCarilloMessage(quint8 target, const QVector<CarilloParameterWord>& parameters);
    // The same with each parameter's id and the raw word of its current value
    // (read through the parameter's thread-safe copy).
    static CarilloMessage* multiParameterSetCarilloMessage(quint8 target, const QList<Parameter*>& parameters);
    // As many multi-form SETs as it takes so that no frame exceeds
    // maxMessageWords words (the whole frame, as CarilloMessage::messageWords
    // counts it; the measure the file chunks also follow). Pairs keep their
    // order; a message may hold a single pair. Empty list: empty result. A
    // failed allocation frees what was built and gives an empty result.
    static QList<CarilloMessage*> multiParameterSetCarilloMessages(quint8 target,
                                                                  const QVector<CarilloParameterWord>& parameters,
                                                                  quint32 maxMessageWords);
    static QList<CarilloMessage*> multiParameterSetCarilloMessages(quint8 target, const QList<Parameter*>& parameters,
                                                                  quint32 maxMessageWords);
    // Pairs per multi-form SET within maxMessageWords (at least 1).
    static quint32 parametersPerSet(quint32 maxMessageWords);
    // [listId, 0x10000100, (value << 16) + 1].
    static CarilloMessage* subscribeMeterListCarilloMessage(quint32 listId, quint16 value);
    // [listId, ids...]; each variant read as unsigned (null entries as 0). No
    // message for an empty list.
    static CarilloMessage* createListCarilloMessage(const QList<QVariant*>& ids, quint32 listId);
    static CarilloMessage* createListCarilloMessage(const QVector<quint32>& ids, quint32 listId);
    // [pid, 0x10000 + (target << 8), packed text]; the text is a label and is
    // cut to maxLabelBytes at a character boundary.
    static CarilloMessage* singleStringSetCarilloMessage(quint8 target, quint32 pid, const QString& text);

    // ---- Replies ------------------------------------------------------------
    static CarilloMessage* ackCarilloReply(carillo_message_id id, quint8 sequence);
    static CarilloMessage* nackCarilloReply(carillo_message_id id, quint32 code, quint8 sequence);
    static CarilloMessage* getHardwareInfoCarilloReply(quint32 word0, quint32 word1, quint8 sequence);
    static CarilloMessage* getSoftwareInfoCarilloReply(quint32 word0, quint32 word1, quint32 word2, quint8 sequence);
    static CarilloMessage* systemEventCarilloReply(quint32 event, quint8 sequence);
    static CarilloMessage* applicationEventCarilloReply(quint32 event, quint8 sequence);
    static CarilloMessage* getMaxMsgWordsCarilloReply(quint32 words, quint8 sequence);

    // ---- Packing ------------------------------------------------------------
    // Packed-string words of UTF-8 bytes (S = (L + 4) / 4 words, the last one
    // zero-filled). Empty result when the bytes exceed maxPackedTextBytes.
    static QVector<quint32> packString(const QByteArray& utf8);
    // Packed-data words of count bytes (no terminator; (count + 3) / 4 words).
    static QVector<quint32> packData(const char* data, int count);
    // UTF-8 of a name or label, cut to maxBytes at a character boundary.
    static QByteArray labelBytes(const QString& text, int maxBytes = maxLabelBytes);
    // Cuts UTF-8 bytes to at most maxBytes without splitting a character.
    static QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);

    // ---- Unpacking (received frames) ----------------------------------------
    // The bytes of count payload words in packed order (first byte = least
    // significant byte of each host-order word).
    static QByteArray unpackBytes(const quint32* words, int count);
    // The payload of a decoded frame as bytes in packed order, without the
    // checksum word; empty for a header-only frame.
    static QByteArray payloadBytes(const carillo_message* message);
    // A packed string read back: bytes up to the first zero byte (or the end
    // of the words), decoded with textFromBytes.
    static QString unpackString(const quint32* words, int count);
    // Text from a mixer: UTF-8 when the bytes are valid UTF-8 (what the
    // application sent comes back intact), Latin-1 otherwise.
    static QString textFromBytes(const QByteArray& bytes);
    static bool isValidUtf8(const char* data, int size);

    CarilloMessager() = delete;

private:
    static CarilloMessage* build(carillo_message_id id, quint8 flags, quint8 sequence, bool reply,
                                 const quint32* words, int count);
    static CarilloMessage* request(carillo_message_id id, const QVector<quint32>& words);
    static CarilloMessage* reply(carillo_message_id id, quint8 sequence, const QVector<quint32>& words);
};
