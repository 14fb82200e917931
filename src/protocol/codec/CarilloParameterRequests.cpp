/*
 * Turns parameter ids and raw values into request frames, and reads SET frames back into the same
 * pairs. Each builder lays out its payload words, with the id or list id first and, except when
 * creating a list, an address word second, then hands them to CarilloFrame::request. That address
 * word carries the form, target and count, which the readers use to tell a single SET from a
 * multi-form one. Large sets go through multiSetsWithin, which sizes its slices with
 * parametersPerSet and builds each with multiSet.
 */
#include "CarilloParameterRequests.h"

#include "CarilloAddress.h"
#include "CarilloFrame.h"
#include "PackedText.h"

CarilloMessage* CarilloParameterRequests::singleGet(quint32 pid, quint8 target)
{
    return CarilloFrame::request(CARILLO_ID_GET_APP_PARAMETER,
                                 { pid, CarilloAddress::word(CarilloAddress::RUN, target, 1) });
}

CarilloMessage* CarilloParameterRequests::singleSet(quint8 target, quint8 zero, quint32 pid, quint32 value)
{
    Q_UNUSED(zero)
    return CarilloFrame::request(CARILLO_ID_SET_APP_PARAMETER,
                                 { pid, CarilloAddress::word(CarilloAddress::RUN, target, 1), value });
}

// The packed text takes at least one word, since an empty label still packs to a single zero word;
// readStringSet relies on this when it demands three words.
CarilloMessage* CarilloParameterRequests::singleStringSet(quint8 target, quint32 pid, const QString& text)
{
    return CarilloFrame::request(CARILLO_ID_SET_APP_STRING,
                                 { pid, CarilloAddress::word(CarilloAddress::RUN, target, 1) },
                                 PackedText::packString(PackedText::labelBytes(text)));
}

// ---- Multi-form SET ---------------------------------------------------------

CarilloMessage* CarilloParameterRequests::multiSet(quint8 target, const QVector<CarilloParameterWord>& parameters)
{
    const int n = parameters.size();
    // n pairs need 2n values plus one address word. An empty list must stop here because
    // parameters[0] is read below.
    if (n == 0 || 2 * quint32(n) + 1 > CarilloFrame::maxPayloadWords)
        return nullptr;
    QVector<quint32> words;
    words.reserve(2 * n + 1);
    words.append(parameters[0].pid);
    words.append(CarilloAddress::word(CarilloAddress::MULTI, target, quint32(n)));
    // The address sits inside the first pair, so that pair occupies words 0 and 2 and later pairs
    // are adjacent from word 3. readSet depends on this layout.
    words.append(parameters[0].value);
    for (int i = 1; i < n; ++i) {
        words.append(parameters[i].pid);
        words.append(parameters[i].value);
    }
    return CarilloFrame::request(CARILLO_ID_SET_APP_PARAMETER, words);
}

quint32 CarilloParameterRequests::parametersPerSet(quint32 maxMessageWords)
{
    // Frame words: 2 header + (2n + 1) payload + 1 checksum.
    const quint32 n = maxMessageWords > 4 ? (maxMessageWords - 4) / 2 : 0;
    // The cap keeps a slice within multiSet's own payload limit. With maxMessageWords 100, n is
    // 48, and the frame is 2 + 97 + 1 = 100 words; a limit below 6 still yields 1, so such a frame
    // exceeds it.
    const quint32 most = (CarilloFrame::maxPayloadWords - 1) / 2;
    return n < 1 ? 1 : n > most ? most : n;
}

QList<CarilloMessage*> CarilloParameterRequests::multiSetsWithin(quint8 target,
                                                                 const QVector<CarilloParameterWord>& parameters,
                                                                 quint32 maxMessageWords)
{
    QList<CarilloMessage*> messages;
    const int per = int(parametersPerSet(maxMessageWords));
    for (int from = 0; from < parameters.size(); from += per) {
        // mid() shortens the last slice: 100 pairs at 48 per message go out as 48, 48 and 4.
        CarilloMessage* m = multiSet(target, parameters.mid(from, per));
        if (!m) {
            // A partial series is not returned, so the caller gets the whole set or nothing.
            qDeleteAll(messages);
            return {};
        }
        messages.append(m);
    }
    return messages;
}

// ---- Read back --------------------------------------------------------------

bool CarilloParameterRequests::readSet(const CarilloMessage& message, quint8& target,
                                       QVector<CarilloParameterWord>& pairs)
{
    if (message.isReply() || message.getMessageId() != CARILLO_ID_SET_APP_PARAMETER)
        return false;
    const QVector<quint32> words = CarilloFrame::payloadOf(message);
    if (words.size() < 3)
        return false;
    const CarilloAddress address = CarilloAddress::decode(words[1]);
    // From here on a false return leaves pairs empty, while the earlier ones leave it as it was;
    // target is written only on success.
    pairs.clear();
    if (address.form == CarilloAddress::RUN && address.count == 1 && words.size() == 3) {
        pairs.append({ words[0], words[2] });
    } else if (address.form == CarilloAddress::MULTI && words.size() % 2 == 1) {
        // An odd size means whole pairs plus the address: 7 words give n = 3, read from words 0
        // and 2, 3 and 4, 5 and 6. A count of 0 is accepted because it stands for more pairs than
        // the address can express, so the length decides.
        const int n = (words.size() - 1) / 2;
        if (address.count != 0 && address.count != n)
            return false;
        pairs.reserve(n);
        pairs.append({ words[0], words[2] });
        for (int i = 3; i < words.size(); i += 2)
            pairs.append({ words[i], words[i + 1] });
    } else {
        return false;
    }
    target = address.target;
    return true;
}

bool CarilloParameterRequests::readStringSet(const CarilloMessage& message, quint8& target, quint32& pid,
                                             QString& text)
{
    if (message.isReply() || message.getMessageId() != CARILLO_ID_SET_APP_STRING)
        return false;
    const QVector<quint32> words = CarilloFrame::payloadOf(message);
    if (words.size() < 3)
        return false;
    const CarilloAddress address = CarilloAddress::decode(words[1]);
    if (address.form != CarilloAddress::RUN || address.count != 1)
        return false;
    target = address.target;
    pid = words[0];
    text = PackedText::unpackString(words.constData() + 2, words.size() - 2);
    return true;
}

// ---- Lists ------------------------------------------------------------------

CarilloMessage* CarilloParameterRequests::subscribeMeterList(quint32 listId, quint16 value)
{
    // Widening before the shift keeps the value unsigned in the upper half: 3 becomes 0x00030001.
    return CarilloFrame::request(CARILLO_ID_SUBSCRIBE_APP_PARAMETER,
                                 { listId, CarilloAddress::word(CarilloAddress::LIST, 1, 0), (quint32(value) << 16) + 1u });
}

CarilloMessage* CarilloParameterRequests::createList(const QList<QVariant*>& ids, quint32 listId)
{
    QVector<quint32> words;
    words.reserve(ids.size());
    for (const QVariant* v : ids)
        words.append(v ? v->toUInt() : 0u);
    return createList(words, listId);
}

CarilloMessage* CarilloParameterRequests::createList(const QVector<quint32>& ids, quint32 listId)
{
    if (ids.isEmpty())
        return nullptr;
    return CarilloFrame::request(CARILLO_ID_CREATE_PARAMETER_LIST, { listId }, ids);
}
