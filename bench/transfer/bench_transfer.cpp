// Throughput of a 4 MiB download and upload at 1024 maximum message words,
// a connection against the simulated mixer on loopback, driven by the
// program's 25 ms tick. One request is in flight at a time, so the protocol's
// floor is one chunk (4 x (1024 - 7) bytes) per tick; the figures are printed
// in MB/s and as a fraction of that floor.
//
// Usage: bench_transfer [tick ms]   (25 by default)

#include "FileObject.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TransferHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int fileBytes = 4 << 20;
constexpr quint32 words = 1024;
constexpr int boundMs = 600000;

void report(const char* what, qint64 ns, int tickMs)
{
    const double seconds = double(ns) / 1e9;
    const double mbps = double(fileBytes) / 1e6 / seconds;
    const double floorMbps = double(4 * (words - 7)) / 1e6 / (double(tickMs) / 1000.0);
    std::printf("%-9s %8.3f s  %8.3f MB/s  floor %.3f MB/s  ratio %.3f\n", what, seconds, mbps, floorMbps,
                mbps / floorMbps);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const int tickMs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;

    SimulatedMixer::Config config;
    config.model = 12;
    config.showCrc = 0x5EED0001u;
    config.maxMessageWords = words;
    config.meterIntervalMs = 1000;
    TransferHarness h(config);
    h.tickMs = tickMs;
    if (!h.start(config.showCrc) || !waitFor([&] { return h.synchronised() && h.loadCurrent > 0; }, boundMs)) {
        std::fprintf(stderr, "could not connect to the simulated mixer\n");
        return 1;
    }

    QByteArray bytes(fileBytes, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (int i = 0; i < fileBytes; ++i)
        bytes[i] = char(generator.bounded(256));

    // Download.
    QString name = QStringLiteral("Bench.bin");
    h.mixer.setFile(name, bytes);
    QList<QObject*> files { new FileObject(name, CARILLO_FILE_IMAGE) };
    QElapsedTimer timer;
    timer.start();
    if (!h.device->transfers().getNextFileFrom(&files)
        || !waitFor([&] { return h.device->transfers().transferMachineCount() == 0; }, boundMs)
        || h.device->transfers().getCurrentTransfer()->failed) {
        std::fprintf(stderr, "download failed\n");
        return 1;
    }
    const qint64 down = timer.nsecsElapsed();

    // Upload of the same file under another name.
    QString upName = QStringLiteral("BenchUp.bin");
    {
        QFile f(TempFolder::filePath(upName));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    FileTransferObject* transfer = h.device->transfers().selectAndOpenFile(upName, CARILLO_FILE_IMAGE);
    if (!transfer)
        return 1;
    h.device->transfers().replaceCurrentTransfer(transfer);
    timer.start();
    h.device->transfers().startPostMachine(transfer);
    if (!waitFor([&] { return h.mixer.processedFiles().contains(upName); }, boundMs)) {
        std::fprintf(stderr, "upload failed\n");
        return 1;
    }
    const qint64 up = timer.nsecsElapsed();

    std::printf("4 MiB at %u words, tick %d ms (chunk %u bytes)\n", words, tickMs, 4 * (words - 7));
    report("download", down, tickMs);
    report("upload", up, tickMs);
    QFile::remove(TempFolder::filePath(name));
    QFile::remove(TempFolder::filePath(upName));
    return 0;
}
