// Receive-path throughput: a stream of mixed frames fed through the receive
// buffer in socket-sized chunks, parsed and copied out frame by frame, against
// a plain memcpy of the same bytes in the same chunks. Prints both in MB/s.
//
//   bench_protocol [megabytes of stream, default 64] [rounds, default 5]

#include "CarilloFrame.h"
#include "carillo_codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Frames as a mixer sends them: keep-alives and ACKs, parameter SETs of every
// size, meter lists, file chunks; one in eight little-endian.
QByteArray makeStream(qint64 bytes)
{
    QRandomGenerator rng(2024);
    QByteArray stream;
    stream.reserve(int(bytes + 70000));
    while (stream.size() < bytes) {
        const quint32 kind = rng.bounded(100);
        int words;
        if (kind < 20)
            words = 0;                               // PING, ACK
        else if (kind < 60)
            words = 3 + 2 * int(rng.bounded(8));     // SET APP PARAMETER
        else if (kind < 85)
            words = 2 + int(rng.bounded(120));       // meter list
        else if (kind < 98)
            words = 4 + 121;                         // FILE GET reply, 484-byte chunk
        else
            words = 4 + int(rng.bounded(16380));     // large file chunk
        QVector<quint32> payload(words);
        for (quint32& w : payload)
            w = rng.generate();
        const quint8 flags = rng.bounded(8) == 0 ? 0x81 : 0x01;
        QByteArray f = CarilloFrame::encode(quint8(1 + rng.bounded(25)), flags & 0x7F, quint8(rng.bounded(256)),
                                            payload);
        if (flags & 0x80) {
            // Rewrite as little-endian: flag, header checksum, every word reversed.
            f[4] = char(quint8(f[4]) | 0x80);
            CARILLO_MSG_stuff_sequence(reinterpret_cast<unsigned char*>(f.data()), quint8(f[1]));
            char* d = f.data();
            for (int i = 8; i + 4 <= f.size(); i += 4) {
                std::swap(d[i], d[i + 3]);
                std::swap(d[i + 1], d[i + 2]);
            }
        }
        stream += f;
    }
    return stream;
}

const int chunkBytes = 64 * 1024;  // what one socket read may hand over

double memcpyRun(const QByteArray& stream, QByteArray& sink, quint64* check)
{
    QElapsedTimer t;
    t.start();
    const char* p = stream.constData();
    for (int pos = 0; pos < stream.size(); pos += chunkBytes) {
        const int n = std::min(chunkBytes, stream.size() - pos);
        std::memcpy(sink.data() + (pos % sink.size()), p + pos, size_t(n));
        *check += quint8(sink[pos % sink.size()]);
    }
    return double(t.nsecsElapsed()) / 1e9;
}

double parseRun(const QByteArray& stream, quint64* frames, quint64* check)
{
    carillo_fifo fifo {};
    CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE);
    QElapsedTimer t;
    t.start();
    int pos = 0;
    carillo_parse_error error {};
    while (pos < stream.size()) {
        const int n = std::min(chunkBytes, stream.size() - pos);
        pos += int(CARILLO_FIFO_enqueue_bytes(&fifo, stream.constData() + pos, unsigned(n)));
        for (;;) {
            if (CARILLO_FIFO_parse(&fifo, &error) == 0) {
                if (error.code)
                    continue;
                break;
            }
            carillo_message* m = nullptr;
            if (!CARILLO_MSG_copy(&fifo, &m))
                break;
            ++*frames;
            *check += m->length ? m->payload[0] : m->id;
            CARILLO_MSG_free(m);
        }
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    CARILLO_FIFO_free(&fifo);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 64;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    const QByteArray stream = makeStream(megabytes * 1024 * 1024);
    QByteArray sink(CARILLO_FIFO_DEFAULT_SIZE, '\0');
    const double mb = double(stream.size()) / 1e6;

    double bestCopy = 1e9, bestParse = 1e9;
    quint64 frames = 0, check = 0;
    for (int r = 0; r < rounds; ++r) {
        bestCopy = std::min(bestCopy, memcpyRun(stream, sink, &check));
        frames = 0;
        bestParse = std::min(bestParse, parseRun(stream, &frames, &check));
    }
    std::printf("stream: %.1f MB, %llu frames, %d-byte chunks, best of %d rounds\n", mb,
                static_cast<unsigned long long>(frames), chunkBytes, rounds);
    std::printf("memcpy:         %8.1f MB/s\n", mb / bestCopy);
    std::printf("parse and copy: %8.1f MB/s  (%.1f%% of memcpy)\n", mb / bestParse, 100.0 * bestCopy / bestParse);
    std::printf("(check %llu)\n", static_cast<unsigned long long>(check));
    return 0;
}
