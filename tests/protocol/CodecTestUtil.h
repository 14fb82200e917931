#pragma once

// Small helpers shared by the codec tests: hand-built frames (independent of
// the encoder under test) and a receive loop that drains a buffer.

#include "carillo_codec.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVector>

namespace codectest {

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A frame written byte by byte from the wire rules, in either byte order.
inline QByteArray rawFrame(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& words)
{
    const bool little = flags & CARILLO_FLAG_LITTLE_ENDIAN;
    QByteArray f;
    const int n = words.size();
    f.append(char(0xAB)).append(char(sequence)).append(char(n >> 8)).append(char(n & 0xFF));
    f.append(char(flags)).append(char(id));
    quint32 sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += quint8(f[i]);
    const quint16 hc = quint16(~sum);
    f.append(char(hc >> 8)).append(char(hc & 0xFF));
    auto put = [&](quint32 w) {
        for (int k = 0; k < 4; ++k)
            f.append(char(little ? (w >> (8 * k)) : (w >> (24 - 8 * k))));
    };
    quint32 psum = 0;
    for (quint32 w : words) {
        put(w);
        psum += (w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF) + (w >> 24);
    }
    if (n > 0)
        put(~psum);
    return f;
}

// One thing the receive loop saw: a frame or a reported parse error.
inline QString frameEvent(const carillo_message* m)
{
    QStringList w;
    for (int i = 0; i < m->length; ++i)
        w << QString::number(m->payload[i], 16);
    return QString("F id=%1 seq=%2 flags=%3 [%4]").arg(m->id).arg(m->sequence).arg(m->flags, 0, 16).arg(w.join(' '));
}

inline QString errorEvent(quint32 code, quint8 sequence, quint8 flags, quint8 id)
{
    return QString("E%1 id=%2 seq=%3 flags=%4").arg(code).arg(id).arg(sequence).arg(flags, 0, 16);
}

inline QString frameEvent(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& words)
{
    QStringList w;
    for (quint32 x : words)
        w << QString::number(x, 16);
    return QString("F id=%1 seq=%2 flags=%3 [%4]").arg(id).arg(sequence).arg(flags, 0, 16).arg(w.join(' '));
}

// Parses and copies until the buffer needs more bytes.
inline void drain(carillo_fifo* fifo, QStringList* events)
{
    for (;;) {
        carillo_parse_error error { 99, 0, 0, 0 };
        const unsigned words = CARILLO_FIFO_parse(fifo, &error);
        if (words == 0) {
            if (error.code == 0)
                return;
            events->append(errorEvent(error.code, error.sequence, error.flags, error.id));
            continue;
        }
        carillo_message* m = nullptr;
        if (!CARILLO_MSG_copy(fifo, &m))
            return;
        const unsigned expected = m->length == 0 ? 2u : m->length + 3u;
        if (words != expected)
            events->append(QString("BAD parse result %1 for N=%2").arg(words).arg(m->length));
        events->append(frameEvent(m));
        CARILLO_MSG_free(m);
    }
}

enum Feed { Whole, ByteByByte, RandomSplits };

// Feeds a stream the way the connection does: take only what fits, drain,
// repeat. Every byte is eventually taken.
inline QStringList feed(const QByteArray& stream, Feed how, unsigned fifoSize = CARILLO_FIFO_DEFAULT_SIZE,
                        quint32 seed = 1)
{
    QStringList events;
    carillo_fifo fifo {};
    if (!CARILLO_FIFO_alloc(&fifo, fifoSize))
        return { "alloc failed" };
    QRandomGenerator rng(seed);
    int pos = 0;
    while (pos < stream.size()) {
        int chunk = stream.size() - pos;
        if (how == ByteByByte)
            chunk = 1;
        else if (how == RandomSplits)
            chunk = qMin(chunk, 1 + int(rng.bounded(40)));
        while (chunk > 0) {
            const unsigned took = CARILLO_FIFO_enqueue_bytes(&fifo, stream.constData() + pos, unsigned(chunk));
            pos += int(took);
            chunk -= int(took);
            const unsigned before = CARILLO_FIFO_bytes_used(&fifo);
            drain(&fifo, &events);
            if (took == 0 && CARILLO_FIFO_bytes_used(&fifo) == before) {
                events.append("STUCK: buffer full and nothing parsed");
                CARILLO_FIFO_free(&fifo);
                return events;
            }
        }
    }
    CARILLO_FIFO_free(&fifo);
    return events;
}

} // namespace codectest
