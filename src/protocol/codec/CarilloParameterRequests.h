#pragma once

#include "CarilloMessage.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

class Parameter;

// One (parameter id, raw word) pair of a SET APP PARAMETER.
struct CarilloParameterWord {
    quint32 pid;
    quint32 value;
};
Q_DECLARE_TYPEINFO(CarilloParameterWord, Q_PRIMITIVE_TYPE);

// Builders of the parameter requests: single and multi-form GET and SET, the
// label SET, and the meter lists. Stateless; communications thread. Each
// returns a new message or null, as CarilloFrame describes.
class CarilloParameterRequests
{
public:
    static CarilloMessage* singleGet(quint32 pid, quint8 target);
    // zero is accepted for its callers and not encoded.
    static CarilloMessage* singleSet(quint8 target, quint8 zero, quint32 pid, quint32 value);
    // [pid, 0x10000 + (target << 8), packed text]; the text is a label and is
    // cut to PackedText::maxLabelBytes at a character boundary.
    static CarilloMessage* singleStringSet(quint8 target, quint32 pid, const QString& text);

    // ---- Multi-form SET -----------------------------------------------------
    // One SET of all pairs, multi form: [pid0, address, value0, pid1, value1,
    // ...], count n up to 127 and 0 above. No message for an empty list or
    // more pairs than one frame can carry (32767).
    static CarilloMessage* multiSet(quint8 target, const QVector<CarilloParameterWord>& parameters);
    // The same with each parameter's id and the raw word of its current value
    // (read through the parameter's thread-safe copy).
    static CarilloMessage* multiSet(quint8 target, const QList<Parameter*>& parameters);
    // As many multi-form SETs as it takes so that no frame exceeds
    // maxMessageWords words (the whole frame, as CarilloMessage::messageWords
    // counts it; the measure the file chunks also follow). Pairs keep their
    // order; a message may hold a single pair. Empty list: empty result. A
    // failed allocation frees what was built and gives an empty result.
    static QList<CarilloMessage*> multiSetsWithin(quint8 target, const QVector<CarilloParameterWord>& parameters,
                                                  quint32 maxMessageWords);
    static QList<CarilloMessage*> multiSetsWithin(quint8 target, const QList<Parameter*>& parameters,
                                                  quint32 maxMessageWords);
    // Pairs per multi-form SET within maxMessageWords (at least 1).
    static quint32 parametersPerSet(quint32 maxMessageWords);

    // ---- Read back ----------------------------------------------------------
    // The target and pairs of a SET APP PARAMETER request in the single or
    // the multi form built above; false for any other message.
    static bool readSet(const CarilloMessage& message, quint8& target, QVector<CarilloParameterWord>& pairs);
    // The target, id and text of a label SET built above; false for any
    // other message.
    static bool readStringSet(const CarilloMessage& message, quint8& target, quint32& pid, QString& text);

    // ---- Lists --------------------------------------------------------------
    // [listId, 0x10000100, (value << 16) + 1].
    static CarilloMessage* subscribeMeterList(quint32 listId, quint16 value);
    // [listId, ids...]; each variant read as unsigned (null entries as 0). No
    // message for an empty list.
    static CarilloMessage* createList(const QList<QVariant*>& ids, quint32 listId);
    static CarilloMessage* createList(const QVector<quint32>& ids, quint32 listId);

    CarilloParameterRequests() = delete;
};
