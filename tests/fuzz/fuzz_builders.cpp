// Every fixed-layout builder with fuzzer-chosen arguments, decoded back and
// compared with the words its layout promises; then the sequence number is
// stamped as the connection does and the frame must still decode unchanged.

#include "CarilloFileRequests.h"
#include "CarilloFrame.h"
#include "CarilloParameterRequests.h"
#include "CarilloReplies.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "FuzzSupport.h"

#include <QVariant>

namespace {

// One builder call together with what its frame must decode to. The words list holds the payload
// as decodeOne returns it, so without the checksum word. The message is a bare pointer until
// LLVMFuzzerTestOneInput puts it into a MessagePtr.
struct Built {
    CarilloMessage* message;
    carillo_message_id id;
    bool reply;
    QVector<uint32_t> words;
    bool peer = false;  // written by CarilloFrame::encode with arbitrary header fields
    // Compared only when peer is set; for the other cases decodeMessage derives the expected flags
    // from reply.
    uint8_t flags = 0;
};

// The selector byte and three argument words are read before the switch, whether or not the case
// uses them, so they sit at fixed places in the input. A dry reader yields zeros, so an empty
// input builds a ping.
Built pick(fuzz::Reader& in)
{
    const uint8_t which = in.u8();
    const uint32_t a = in.u32(), b = in.u32(), c = in.u32();
    // Sequence number for the replies, cut out of a rather than read separately: a = 0x28 gives 5.
    const uint8_t s = uint8_t(a >> 3);
    // Remainders 0 to 38 have their own case and 39 takes the default, so a selector byte of 79
    // builds a peer frame. A new case needs the modulus raised with it.
    switch (which % 40) {
    case 0: return { CarilloSystemRequests::ping(), CARILLO_ID_PING, false, {} };
    case 1: return { CarilloSystemRequests::getHardwareInfo(), CARILLO_ID_GET_HARD_INFO, false, {} };
    case 2: return { CarilloSystemRequests::getSoftwareInfo(), CARILLO_ID_GET_SOFT_INFO, false, {} };
    case 3: return { CarilloSystemRequests::reboot(a), CARILLO_ID_REBOOT, false, { a } };
    case 4:
        return { CarilloSystemRequests::connect(carillo_connect_code(a)), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false,
                 { 0, a } };
    case 5:
        return { CarilloSystemRequests::fastConnect(carillo_connect_code(a), b), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false,
                 { 0, a, b } };
    case 6:
        return { CarilloSystemRequests::disconnect(carillo_disconnect_code(a)), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false,
                 { 1, a } };
    case 7: return { CarilloSystemRequests::identify(a), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false, { 4, a } };
    case 8: return { CarilloSystemRequests::syncCurrentState(), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false, { 6 } };
    case 9: return { CarilloSystemRequests::beginUpdate(), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false, { 8 } };
    case 10: return { CarilloSystemRequests::processFiles(), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false, { 10 } };
    case 11: return { CarilloSystemRequests::enableTunnel(), CARILLO_ID_TRIGGER_SYSTEM_EVENT, false, { 16 } };
    case 12: return { CarilloShowRequests::loadSnapshot(a), CARILLO_ID_TRIGGER_APP_EVENT, false, { 1, a } };
    case 13: return { CarilloShowRequests::storeSnapshot(a, b), CARILLO_ID_TRIGGER_APP_EVENT, false, { 2, a, b } };
    case 14: return { CarilloShowRequests::deleteSnapshot(a, b), CARILLO_ID_TRIGGER_APP_EVENT, false, { 3, a, b } };
    case 15: return { CarilloShowRequests::showReady(), CARILLO_ID_TRIGGER_APP_EVENT, false, { 6 } };
    case 16: return { CarilloShowRequests::pushShow(), CARILLO_ID_TRIGGER_APP_EVENT, false, { 7 } };
    case 17: return { CarilloShowRequests::writeShowAtTime(a), CARILLO_ID_TRIGGER_APP_EVENT, false, { 8, a } };
    case 18: return { CarilloShowRequests::setShowAtTime(a), CARILLO_ID_TRIGGER_APP_EVENT, false, { 9, a } };
    case 19: return { CarilloShowRequests::showOk(), CARILLO_ID_TRIGGER_APP_EVENT, false, { 10 } };
    // A pointer adds its value as a third word; the null form below must leave that word out
    // altogether, not send a zero.
    case 20: return { CarilloShowRequests::transportCommand(a, &b), CARILLO_ID_TRIGGER_APP_EVENT, false, { 11, a, b } };
    case 21:
        return { CarilloShowRequests::transportCommand(a, nullptr), CARILLO_ID_TRIGGER_APP_EVENT, false, { 11, a } };
    case 22: return { CarilloShowRequests::getShowInfo(), CARILLO_ID_GET_INFO, false, { 5 } };
    // Only a is expected in the payload here and in closeFile. The second argument must not reach
    // the frame, and both message ids are exempt from the process id check after decoding.
    case 23: return { CarilloFileRequests::getFileInfo(a, int32_t(b)), CARILLO_ID_GET_INFO, false, { 2, a } };
    case 24: return { CarilloFileRequests::closeFile(a, int32_t(b)), CARILLO_ID_FILE_CLOSE, false, { a } };
    case 25: return { CarilloSystemRequests::getSystemStatus(a), CARILLO_ID_GET_SYSTEM_STATUS, false, { a } };
    case 26:
        return { CarilloSystemRequests::setBootCode(carillo_boot_code(a)), CARILLO_ID_SET_SYSTEM_STATE, false,
                 { 1, a } };
    case 27: {
        DeviceInfo info;
        info.isStatic = a & 1;
        info.staticAddress = b;
        info.subnetMask = c;
        // Mixed from a and b, so the fourth field varies without taking more input.
        info.defaultGateway = a ^ b;
        return { CarilloSystemRequests::setStaticIpConfig(info), CARILLO_ID_SET_SYSTEM_STATE, false,
                 { 6, a & 1, b, c, a ^ b } };
    }
    case 28: {
        // Cut or padded with zeros to exactly 260 bytes, which make the 65 words read below; with
        // the leading 18 the payload has 66.
        const QByteArray record = in.bytes(260).leftJustified(260, '\0');
        QVector<uint32_t> words { 18 };
        const auto* r = reinterpret_cast<const unsigned char*>(record.constData());
        for (int k = 0; k < 65; ++k) {
            uint32_t w = uint32_t(r[4 * k]) | uint32_t(r[4 * k + 1]) << 8 | uint32_t(r[4 * k + 2]) << 16
                | uint32_t(r[4 * k + 3]) << 24;
            // Words 9 and 43 must go out as zero whatever the record holds there.
            if (k == 9 || k == 43)
                w = 0;
            // These three words keep only their lowest byte: 0x12345678 in the record is expected
            // as 0x78.
            if (k == 27 || k == 31 || k == 61)
                w = r[4 * k];
            words.append(w);
        }
        return { CarilloSystemRequests::setNetworkConfig(record), CARILLO_ID_SET_SYSTEM_STATE, false, words };
    }
    // The second argument is cut to 16 bits and fills the upper half of the last word, above a
    // fixed 1: b = 0x00020005 gives 0x00050001.
    case 29:
        return { CarilloParameterRequests::subscribeMeterList(a, uint16_t(b)), CARILLO_ID_SUBSCRIBE_APP_PARAMETER,
                 false, { a, 0x10000100u, ((b & 0xFFFFu) << 16) + 1u } };
    case 30: {
        QVector<uint32_t> ids;
        // Between 1 and 200 ids, so never an empty list: c = 405 gives 6. Ids past the end of the
        // input are zero.
        for (uint32_t i = 0; i < (c % 200) + 1; ++i)
            ids.append(in.u32());
        QVector<uint32_t> words { a };
        words += ids;
        return { CarilloParameterRequests::createList(ids, a), CARILLO_ID_CREATE_PARAMETER_LIST, false, words };
    }
    case 31: {
        // Meter ids as the connection keeps them: variants of int or uint.
        static QVariant held[64];
        QList<QVariant*> ids;
        QVector<uint32_t> words { a };
        // At most 64 ids, so i stays within held. The list carries pointers into that array, whose
        // slots are overwritten by the next run.
        for (uint32_t i = 0; i < (c % 64) + 1; ++i) {
            const uint32_t v = in.u32();
            // Odd values are held as int and even ones as uint, yet both must be encoded with the
            // same bits: 0xFFFFFFFF is held as -1 and still expected as 0xFFFFFFFF.
            held[i] = (v & 1) ? QVariant(int(v)) : QVariant(v);
            ids.append(&held[i]);
            words.append(v);
        }
        return { CarilloParameterRequests::createList(ids, a), CARILLO_ID_CREATE_PARAMETER_LIST, false, words };
    }
    case 32: return { CarilloReplies::ack(carillo_message_id(a), s), carillo_message_id(a), true, {} };
    case 33: return { CarilloReplies::nack(carillo_message_id(a), b, s), carillo_message_id(a), true, { b } };
    case 34: return { CarilloReplies::getHardwareInfo(a, b, s), CARILLO_ID_GET_HARD_INFO, true, { a, b } };
    case 35: return { CarilloReplies::getSoftwareInfo(a, b, c, s), CARILLO_ID_GET_SOFT_INFO, true, { a, b, c } };
    case 36: return { CarilloReplies::systemEvent(a, s), CARILLO_ID_TRIGGER_SYSTEM_EVENT, true, { a } };
    case 37: return { CarilloReplies::applicationEvent(a, s), CARILLO_ID_TRIGGER_APP_EVENT, true, { a } };
    case 38: return { CarilloReplies::getMaxMsgWords(a, s), CARILLO_ID_GET_SYSTEM_STATUS, true, { 2, a } };
    default: {
        // Any flags but little-endian, which CarilloFrame::encode does not write.
        const uint8_t flags = uint8_t(b) & 0x7F;
        // Takes the first 0 to 3 of the arguments: c = 6 leaves a and b. Zero words covers the
        // frame without a payload.
        const QVector<quint32> words = QVector<quint32> { a, b, c }.mid(0, int(c % 4));
        const QByteArray f = CarilloFrame::encode(uint8_t(a), flags, s, words);
        return { new CarilloMessage(new QByteArray(f), false, false, carillo_message_id(uint8_t(a)), s),
                 carillo_message_id(uint8_t(a)), false, words, true, flags };
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    // Read ahead of the selector, so the first four input bytes are the stamp.
    const uint32_t stamp = in.u32();
    Built built = pick(in);
    fuzz::MessagePtr m(built.message);
    FUZZ_CHECK(m);
    fuzz::Frame f;
    // Peer frames may carry arbitrary flags, while decodeMessage accepts none but the reply flag,
    // so they are decoded and compared directly.
    if (built.peer) {
        f = fuzz::decodeOne(*m->getBytes());
        FUZZ_CHECK(f.id == built.id && f.flags == built.flags && f.sequence == uint8_t(m->getSequenceNumber()));
    } else {
        f = fuzz::decodeMessage(m.get(), built.id, built.reply);
        FUZZ_CHECK(m->getProcessId() == -1 || built.id == CARILLO_ID_GET_INFO || built.id == CARILLO_ID_FILE_CLOSE);
    }
    FUZZ_CHECK(f.words == built.words);

    // Stamping a sequence number changes byte 1 and the header checksum only.
    const QByteArray before = *m->getBytes();
    const QByteArray shared = before;
    FUZZ_CHECK(m->insertSequenceNumber(stamp) == m.get());
    // The message keeps the whole 32-bit number while the frame carries its low byte: a stamp of
    // 0x1234 puts 0x34 into byte 1.
    FUZZ_CHECK(m->getSequenceNumber() == stamp);
    const QByteArray after = *m->getBytes();
    FUZZ_CHECK(shared == before);
    FUZZ_CHECK(uint8_t(after[1]) == uint8_t(stamp));
    // Bytes 6 and 7 are left out because they change with byte 1. For a frame without payload both
    // mid(8) parts are empty and compare equal.
    FUZZ_CHECK(after.mid(8) == before.mid(8) && after.left(1) == before.left(1) && after.mid(2, 4) == before.mid(2, 4));
    const fuzz::Frame g = fuzz::decodeOne(after);
    FUZZ_CHECK(g.sequence == uint8_t(stamp) && g.id == f.id && g.flags == f.flags && g.words == f.words);
    return 0;
}
