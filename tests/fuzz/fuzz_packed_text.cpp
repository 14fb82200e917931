// Packed strings both ways: every text builder's frame decoded back, and the
// decoding of whatever bytes a mixer may send.

#include "CarilloFileRequests.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "FuzzSupport.h"
#include "PackedText.h"

#include <QString>

namespace {

// The text as it must come back: cut (or not) at a character boundary, read
// up to the first NUL, decoded as UTF-8 or Latin-1.
QString expectedBack(const QByteArray& sent)
{
    QByteArray b = sent;
    const int nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return PackedText::textFromBytes(b);
}

void checkPacked(const QVector<uint32_t>& words, int from, const QByteArray& sent)
{
    FUZZ_CHECK(words.size() - from == (sent.size() + 4) / 4);
    const QByteArray raw = PackedText::unpackBytes(words.constData() + from, words.size() - from);
    FUZZ_CHECK(raw.left(sent.size()) == sent);
    FUZZ_CHECK(raw.mid(sent.size()) == QByteArray(raw.size() - sent.size(), '\0'));
    FUZZ_CHECK(PackedText::unpackString(words.constData() + from, words.size() - from) == expectedBack(sent));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    const uint8_t how = in.u8();
    const QByteArray bytes = in.rest();

    // Decoding what a mixer sends never fails, and is faithful.
    const QString decoded = PackedText::textFromBytes(bytes);
    if (PackedText::isValidUtf8(bytes.constData(), bytes.size()))
        FUZZ_CHECK(decoded.toUtf8() == bytes);
    else
        FUZZ_CHECK(decoded == QString::fromLatin1(bytes.constData(), bytes.size()));
    if (QString::fromUtf8(bytes.constData(), bytes.size()).toUtf8() == bytes)  // Qt's decoder agrees the bytes are UTF-8
        FUZZ_CHECK(PackedText::isValidUtf8(bytes.constData(), bytes.size()));

    // The text a builder is handed: the bytes read as UTF-8, or as UTF-16
    // units (which may hold lone surrogates).
    const QString text = (how & 1) ? QString::fromUtf8(bytes.constData(), bytes.size())
                                   : QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    const QByteArray utf8 = text.toUtf8();

    const QByteArray label = PackedText::labelBytes(text);
    FUZZ_CHECK(label.size() <= PackedText::maxLabelBytes);
    FUZZ_CHECK(utf8.startsWith(label));
    FUZZ_CHECK(label.size() == utf8.size() || utf8.size() > PackedText::maxLabelBytes);
    // Cut at a character boundary: what was valid stays valid.
    if (PackedText::isValidUtf8(utf8.constData(), utf8.size()))
        FUZZ_CHECK(PackedText::isValidUtf8(label.constData(), label.size()));
    FUZZ_CHECK(label.size() == utf8.size() || (static_cast<unsigned char>(utf8[label.size()]) & 0xC0) != 0x80);

    const uint32_t a = how, b = uint32_t(bytes.size());
    {
        fuzz::MessagePtr m(CarilloShowRequests::nameSnapshot(a, text, b));
        const fuzz::Frame f = fuzz::decodeMessage(m.get(), CARILLO_ID_TRIGGER_APP_EVENT, false);
        FUZZ_CHECK(f.words.size() >= 4 && f.words[0] == CARILLO_AE_NAME_SNAPSHOT && f.words[1] == a && f.words[2] == b);
        checkPacked(f.words, 3, label);
    }
    {
        fuzz::MessagePtr m(CarilloSystemRequests::setSystemLabel(text));
        const fuzz::Frame f = fuzz::decodeMessage(m.get(), CARILLO_ID_SET_SYSTEM_STATE, false);
        FUZZ_CHECK(f.words.size() >= 2 && f.words[0] == CARILLO_STATUS_DEVICE_NAME);
        checkPacked(f.words, 1, label);
    }
    {
        fuzz::MessagePtr m(CarilloParameterRequests::singleStringSet(uint8_t(a), b, text));
        const fuzz::Frame f = fuzz::decodeMessage(m.get(), CARILLO_ID_SET_APP_STRING, false);
        FUZZ_CHECK(f.words.size() >= 3 && f.words[0] == b && f.words[1] == 0x10000u + (uint32_t(uint8_t(a)) << 8));
        checkPacked(f.words, 2, label);
    }
    // File names and transport texts are never cut: sent whole or refused.
    const bool fits = utf8.size() <= PackedText::maxTextBytes;
    {
        fuzz::MessagePtr m(CarilloFileRequests::openFile(text, carillo_file_type(how & 7), how & 8, int32_t(b)));
        FUZZ_CHECK(bool(m) == fits);
        if (m) {
            const fuzz::Frame f = fuzz::decodeMessage(m.get(), CARILLO_ID_FILE_OPEN, false);
            FUZZ_CHECK(f.words[0] == ((how & 7u) | ((how & 8) ? 0x80000000u : 0u)));
            FUZZ_CHECK(m->getProcessId() == int32_t(b));
            checkPacked(f.words, 1, utf8);
        }
    }
    {
        fuzz::MessagePtr m(CarilloShowRequests::transportCommand(a, text));
        FUZZ_CHECK(bool(m) == fits);
        if (m) {
            const fuzz::Frame f = fuzz::decodeMessage(m.get(), CARILLO_ID_TRIGGER_APP_EVENT, false);
            FUZZ_CHECK(f.words[0] == CARILLO_AE_TRANSPORT && f.words[1] == a);
            checkPacked(f.words, 2, utf8);
        }
    }
    return 0;
}
