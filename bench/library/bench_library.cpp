// The show library at scale and on the wire.
//
// start: a library of 200 shows with 99 stored snapshots each (snapshot
// files hard-linked to save disk); the time to read the library (index, every
// "Show.meta" and "Show.dat") and the process's resident memory before and
// after.
// sync: a show with 99 snapshots pushed to the simulated mixer and pulled
// from it during the connect sequence, at the program's 25 ms tick.
//
// Each push and pull is compared with its floors, counted from the frames
// the simulated mixer saw in the same run: the wire floor (one tick per file
// chunk) and the protocol floor (one tick per request, plus the library's
// 200 ms wait before a push). Answers to the mixer's own messages take a
// tick each too; they are counted apart.
//
// deflate: the transfer archive of a 99-snapshot show packed at levels 1, 3,
// 6 and 9: time, size and chunks against level 9.
//
// Usage: bench_library [start|sync|timeline|deflate] [tick ms] [runs]
// (timeline prints every frame of the first push and pull)

#include "BinaryJson.h"
#include "ConnectMachine.h"
#include "GenericDialogController.h"
#include "OrvDeviceCompression.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "TestHome.h"
#include "TransferHarness.h"
#include "../BenchProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

constexpr int boundMs = 900000;

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A show of 99 snapshots in folder, built on the mixer object.
Show* buildShow(OrvDevice* device, const QString& folder, QObject* parent)
{
    QDir().mkpath(folder);
    Show* show = Show::newShowAtPath(parent, folder, device->model(), device->parameterModel());
    if (!show)
        return nullptr;
    show->loadOntoDevice(device);
    show->setName(QStringLiteral("Bench"));
    for (int i = 0; i < 99; ++i)
        show->storeNewSnapshot();
    show->unloadFromDevice(device);
    return show;
}

int benchStart()
{
    std::unique_ptr<OrvDevice> mixer(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    OrvDevice* device = mixer.get();
    ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
    const QString library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/showsVersionFive";
    QTemporaryDir source;
    std::unique_ptr<Show> model(buildShow(device, source.path() + "/show", nullptr));
    if (!model)
        return 1;
    QJsonArray names;
    for (int n = 1; n <= 200; ++n) {
        const QString folder = library + "/" + QString::number(n);
        QDir().mkpath(folder);
        for (const QString& file : QDir(model->getPath()).entryList(QDir::Files)) {
            const QString from = model->getPath() + "/" + file;
            const QString to = folder + "/" + file;
            if (file.startsWith(QLatin1String("Snapshot")))
                ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
            else
                QFile::copy(from, to);
        }
        names.append(QString::number(n));
    }
    QJsonObject index;
    index.insert("version", 4);
    index.insert("showarray", names);
    QFile file(library + "/showdatabase");
    if (!file.open(QIODevice::WriteOnly) || file.write(BinaryJson::fromObject(index)) < 0)
        return 1;
    file.close();
    qint64 snapshotBytes = QFileInfo(model->getPath() + "/Snapshot1.dat").size();

    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    ShowDatabase* database = ShowDatabase::singleton();
    const qint64 first = timer.nsecsElapsed();
    timer.start();
    database->initializeShows();
    const qint64 again = timer.nsecsElapsed();
    const long after = residentKiB();
    std::printf("library start: %d shows x 99 snapshots (%lld bytes each)\n", database->getShowCount(),
                static_cast<long long>(snapshotBytes));
    std::printf("  first start (create + list) %8.1f ms\n", double(first) / 1e6);
    std::printf("  list again                  %8.1f ms\n", double(again) / 1e6);
    std::printf("  RSS before %ld KiB, after %ld KiB (+%ld KiB)\n", before, after, after - before);
    return database->getShowCount() == 200 ? 0 : 1;
}

bool answerDialog(int button)
{
    if (!waitFor([&] { QCoreApplication::processEvents();
                       return GenericDialogController::singleton()->isShown()
                           && GenericDialogController::singleton()->getTitleText() == QStringLiteral("Show Synchronization")
                           && GenericDialogController::singleton()->isAnswerable(); },
                 boundMs))
        return false;
    return GenericDialogController::singleton()->press(button);
}

// What one push or pull cost, and the floors it is measured against: the wire
// floor (one tick per file chunk) and the protocol floor (one tick per
// request the program sent, plus the library's 200 ms wait before a push).
struct SyncRun {
    qint64 ns = 0;
    int ticks = 0;        // ticks of the connection's timer in the window
    int requests = 0;     // requests from the program (keep-alive pings apart)
    int pings = 0;
    int replies = 0;      // answers to the mixer's own messages (they take a tick too)
    int chunks = 0;       // FILE POST or FILE GET requests
    int waitMs = 0;       // the library's wait before the transfer (200 ms for a push)
    QList<SimFrame> frames;

    double wireFloorMs(int tickMs) const { return double(chunks) * tickMs; }
    double protocolFloorMs(int tickMs) const { return double(requests) * tickMs + waitMs; }
};

void countFrames(SyncRun& run, const SimulatedMixer& mixer, int from, qint64 untilMs, int chunkId)
{
    const QList<SimFrame> frames = mixer.frames();
    for (int i = from; i < frames.size(); ++i) {
        const SimFrame& f = frames[i];
        if (f.timeMs > untilMs)
            break;
        run.frames.append(f);
        if (f.direction != SimFrame::FromApp)
            continue;
        if (f.isReply())
            ++run.replies;
        else if (f.id == CARILLO_ID_PING)
            ++run.pings;
        else {
            ++run.requests;
            if (f.id == chunkId)
                ++run.chunks;
        }
    }
}

void printTimeline(const SyncRun& run, qint64 startMs)
{
    qint64 last = startMs;
    for (const SimFrame& f : run.frames) {
        std::printf("    %6lld ms (+%4lld) %s\n", static_cast<long long>(f.timeMs - startMs),
                    static_cast<long long>(f.timeMs - last), qPrintable(f.toString().left(110)));
        last = f.timeMs;
    }
}

void printRun(const char* name, const SyncRun& run, int tickMs)
{
    const double ms = double(run.ns) / 1e6;
    const double wire = run.wireFloorMs(tickMs);
    const double protocol = run.protocolFloorMs(tickMs);
    std::printf("  %s %8.3f s  %d requests (%d chunks), %d replies, %d pings, %d ticks\n", name, ms / 1e3,
                run.requests, run.chunks, run.replies, run.pings, run.ticks);
    std::printf("    wire floor     %7.0f ms  ratio %.2f\n", wire, wire > 0 ? ms / wire : 0.0);
    std::printf("    protocol floor %7.0f ms  ratio %.2f\n", protocol, protocol > 0 ? ms / protocol : 0.0);
}

// Connects with programCrc as the checksum of the program's show and waits
// for the question the differing shows raise.
bool startUntilAsked(TransferHarness& h, quint32 programCrc)
{
    return h.start(programCrc) && waitFor([&] { QCoreApplication::processEvents();
                                                return GenericDialogController::singleton()->isShown(); }, boundMs);
}

// Answers the question with button and times the transfer until done()
// holds: its time, the connection's ticks and the frames the mixer saw up
// to then (chunkId: the transfer's chunk request).
bool timeAnswer(TransferHarness& h, const QElapsedTimer& mixerClock, int button, int chunkId, const char* what,
                const std::function<bool()>& done, bool timeline, SyncRun& run)
{
    int ticks = 0;
    QObject counting;
    QObject::connect(&h.ticker, &QTimer::timeout, &counting, [&ticks] { ++ticks; });
    const int from = h.mixer.frameCount();
    const qint64 startMs = mixerClock.elapsed();
    QElapsedTimer timer;
    timer.start();
    if (!answerDialog(button))
        return false;
    if (!waitFor(done, boundMs)) {
        std::fprintf(stderr, "%s failed\n", what);
        return false;
    }
    run.ns = timer.nsecsElapsed();
    run.ticks = ticks;
    countFrames(run, h.mixer, from, mixerClock.elapsed(), chunkId);
    if (timeline)
        printTimeline(run, startMs);
    return true;
}

bool runPush(int tickMs, bool timeline, SyncRun& run, qint64& archiveBytes)
{
    SimulatedMixer::Config config;
    config.model = 12;
    config.showCrc = 0x5EED0001u;
    config.maxMessageWords = 1024;
    config.meterIntervalMs = 1000;
    QElapsedTimer mixerClock;
    mixerClock.start();
    TransferHarness h(config);
    h.tickMs = tickMs;
    h.hostShow = [](OrvDevice* device) {
        ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
        Show* show = ShowDatabase::singleton()->createNewShowFromDevice(device, true);
        ShowDatabase::singleton()->loadShowOntoDevice(show, device, nullptr);
        for (int i = 0; i < 99; ++i)
            show->storeNewSnapshot();
        ShowDeviceLocator::uninstall();
        return show;
    };
    if (!startUntilAsked(h, 0))
        return false;
    const quint32 crc = h.orv->getCurrentShow()->getCrc();
    const auto pushed = [&] {
        return h.mixer.showCrc() == crc && !h.device->machines().pushMachine->isRunning() && !h.orv->isShowOperationsLocked();
    };
    if (!timeAnswer(h, mixerClock, 2, CARILLO_ID_FILE_POST, "push", pushed, timeline, run))
        return false;
    run.waitMs = 200;
    archiveBytes = h.mixer.file(QStringLiteral("Show.zip")).size();
    return true;
}

bool runPull(int tickMs, bool timeline, SyncRun& run)
{
    std::unique_ptr<OrvDevice> builder(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("B")));
    OrvDevice* device = builder.get();
    ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
    QTemporaryDir dir;
    std::unique_ptr<Show> show(buildShow(device, dir.path() + "/show", nullptr));
    show->loadOntoDevice(device);
    show->setName(QStringLiteral("Mixer") + QString::number(QDateTime::currentMSecsSinceEpoch()));
    QFile zip(show->zipShow(false));
    const quint32 crc = show->getCrc();
    show->unloadFromDevice(device);
    ShowDeviceLocator::uninstall();
    if (!zip.open(QIODevice::ReadOnly))
        return false;
    SimulatedMixer::Config config;
    config.model = 12;
    config.showCrc = crc;
    config.maxMessageWords = 1024;
    config.meterIntervalMs = 1000;
    QElapsedTimer mixerClock;
    mixerClock.start();
    TransferHarness h(config);
    h.tickMs = tickMs;
    h.mixer.setFile(QStringLiteral("Show.zip"), zip.readAll());
    if (!startUntilAsked(h, crc + 1))
        return false;
    const auto pulled = [&] {
        return h.orv->getCurrentShow() && h.orv->getCurrentShow()->getCrc() == crc
            && !h.device->machines().pullMachine->isRunning();
    };
    return timeAnswer(h, mixerClock, 1, CARILLO_ID_FILE_GET, "pull", pulled, timeline, run);
}

// Push and pull alternated, runs times each; each run's ratios to its own
// floors, and their medians.
int benchSync(int tickMs, int runs, bool timeline)
{
    ConnectMachine::setUrlOpener([](const QUrl&) {});
    QVector<double> pushWire, pushProtocol, pullWire, pullProtocol, pushMs, pullMs;
    qint64 archiveBytes = 0;
    for (int i = 0; i < runs; ++i) {
        SyncRun push;
        if (!runPush(tickMs, timeline && i == 0, push, archiveBytes))
            return 1;
        GenericDialogController::singleton()->reset(true);
        SyncRun pull;
        if (!runPull(tickMs, timeline && i == 0, pull))
            return 1;
        GenericDialogController::singleton()->reset(true);
        std::printf("run %d\n", i + 1);
        printRun("push", push, tickMs);
        printRun("pull", pull, tickMs);
        const double pushT = double(push.ns) / 1e6;
        const double pullT = double(pull.ns) / 1e6;
        pushMs << pushT;
        pullMs << pullT;
        pushWire << pushT / push.wireFloorMs(tickMs);
        pushProtocol << pushT / push.protocolFloorMs(tickMs);
        pullWire << pullT / pull.wireFloorMs(tickMs);
        pullProtocol << pullT / pull.protocolFloorMs(tickMs);
        std::fflush(stdout);
    }
    std::printf("99-snapshot show on loopback, 1024 words, tick %d ms, archive %lld bytes; median of %d runs\n",
                tickMs, static_cast<long long>(archiveBytes), runs);
    std::printf("  push %8.3f s  wire %.2fx  protocol %.2fx\n", median(pushMs) / 1e3, median(pushWire),
                median(pushProtocol));
    std::printf("  pull %8.3f s  wire %.2fx  protocol %.2fx\n", median(pullMs) / 1e3, median(pullWire),
                median(pullProtocol));
    return 0;
}

// The transfer archive of a 99-snapshot show at each deflate level, levels
// alternated in every round: packing time (median), size and the file chunks
// it takes at 1024 words, each against level 9 in the same run. A level pays
// when the packing time it saves exceeds the ticks its extra chunks cost.
int benchDeflate(int tickMs, int runs)
{
    std::unique_ptr<OrvDevice> mixer(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    OrvDevice* device = mixer.get();
    ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
    QTemporaryDir source;
    std::unique_ptr<Show> show(buildShow(device, source.path() + "/show", nullptr));
    if (!show)
        return 1;
    show->loadSnapshotsAndImages(device);
    const QStringList files = OrvDeviceCompression::transferArchiveFiles(show.get(), false);
    qint64 rawBytes = 0;
    for (const QString& file : files)
        rawBytes += QFileInfo(file).size();
    const int levels[] = { 1, 3, 6, 9 };
    constexpr quint32 chunkBytes = 4u * (1024u - 7u);
    QMap<int, QVector<double>> ms;
    QMap<int, qint64> bytes;
    const QString path = source.path() + "/Show.zip";
    for (int round = 0; round < runs; ++round) {
        for (int level : levels) {
            QFile::remove(path);
            QElapsedTimer timer;
            timer.start();
            if (!OrvDeviceCompression::writeTransferArchive(files, path, level, nullptr))
                return 1;
            ms[level] << double(timer.nsecsElapsed()) / 1e6;
            bytes[level] = QFileInfo(path).size();
        }
    }
    std::printf("transfer archive of a 99-snapshot show: %d files, %lld bytes; median of %d rounds\n",
                int(files.size()), static_cast<long long>(rawBytes), runs);
    const double base = median(ms[9]);
    const qint64 baseChunks = (bytes[9] + chunkBytes - 1) / chunkBytes;
    // The push packs while the library's 200 ms wait runs: only packing
    // beyond the wait delays it, every chunk more does.
    const auto beyondWait = [](double t) { return std::max(0.0, t - 200.0); };
    std::printf("  net vs level 9: packing in the push's path / packing overlapped with the 200 ms wait\n");
    for (int level : levels) {
        const qint64 chunks = (bytes[level] + chunkBytes - 1) / chunkBytes;
        const double t = median(ms[level]);
        const double wire = double(chunks - baseChunks) * tickMs;
        std::printf("  level %d: %7.1f ms (%.2fx level 9)  %7lld bytes  %lld chunks  net %+7.1f ms / %+7.1f ms\n",
                    level, t, t / base, static_cast<long long>(bytes[level]), static_cast<long long>(chunks),
                    (t - base) + wire, beyondWait(t) - beyondWait(base) + wire);
    }
    ShowDeviceLocator::uninstall();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const QString mode = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("start");
    const int tickMs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 25;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (mode == QLatin1String("deflate"))
        return benchDeflate(tickMs, runs);
    if (mode == QLatin1String("sync") || mode == QLatin1String("timeline"))
        return benchSync(tickMs, runs, mode == QLatin1String("timeline"));
    return benchStart();
}
