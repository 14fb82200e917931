// Mixer names that come and go on the network while the mixer list is open:
// the process's resident memory after each wave of names has appeared and
// gone again, and the mixer objects the list keeps. Real DNS-SD: an
// avahi-daemon in a private network namespace announces each name through
// avahi-publish and withdraws it; the connectivity manager browses through
// QZeroConf on its communications thread and the mixer manager is joined to
// it by the program's start-up wiring. No mixer is picked, nothing connects.
//
// Not a test: it asserts nothing and is never run by the test command.
//
// Usage (as root, from the build folder):
//   TESSARA_NETNS_TIMEOUT=600 bash ../tests/discovery/netns-dnssd.sh --
//       bench/mixernames/bench_mixernames [names] [wave]   (one line)
// names: how many names in all (80 without); wave: how many at once (10).
// Names alternate between the two models the list shows.

#include "ConnectivityManager.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "../BenchProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QSet<QString> recordNames(const QList<Device*>& devices)
{
    QSet<QString> names;
    for (Device* device : devices) {
        if (device->record())
            names.insert(device->record()->name);
    }
    return names;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("TESSARA_NETNS_DIR")) {
        std::fprintf(stderr, "bench_mixernames: run it through tests/discovery/netns-dnssd.sh\n");
        return 77;
    }
    TestHome home;
    QCoreApplication application(argc, argv);
    const int names = argc > 1 ? QByteArray(argv[1]).toInt() : 80;
    const int wave = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 10;
    const int waitMs = 30000;

    auto* cm = qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    MixerManager* mixers = MixerManager::singleton();
    TessaraApplication::connectMixerManager(cm, mixers);
    mixers->connectedDevicesEmpty(nullptr);
    cm->mixersViewWillAppear();
    QCoreApplication::processEvents();

    const long start = residentKiB();
    std::printf("%-8s  %-14s  %-12s  %-9s  %-5s\n", "names", "resident (MB)", "growth (MB)", "detected", "kept");
    std::printf("%-8d  %-14.1f  %-12s  %-9d  %-5d\n", 0, start / 1024.0, "", 0, 0);
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    for (int first = 0; first < names; first += wave) {
        const int count = qMin(wave, names - first);
        std::vector<std::unique_ptr<QProcess>> publishers;
        QSet<QString> announced;
        for (int i = first; i < first + count; ++i) {
            const QString product = i % 2 ? QStringLiteral("Garrow") : QStringLiteral("Hollins");
            const QString name = product + QString::fromUtf8("\u2022") + QStringLiteral("Churn %1").arg(i, 3, 10, QLatin1Char('0'));
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->start(QStringLiteral("avahi-publish"),
                           { QStringLiteral("-s"), name, QStringLiteral("_carillo._tcp"), QString::number(50100 + i) });
            publishers.push_back(std::move(process));
            announced.insert(name);
        }
        if (!waitFor([&] { return recordNames(mixers->getDetectedDevices()).contains(announced); }, waitMs)) {
            std::fprintf(stderr, "bench_mixernames: names %d to %d were not all listed\n", first, first + count - 1);
            return 1;
        }
        for (auto& process : publishers) {
            process->terminate();
            process->waitForFinished(5000);
        }
        if (!waitFor([&] { return !recordNames(mixers->getDetectedDevices()).intersects(announced); }, waitMs)) {
            std::fprintf(stderr, "bench_mixernames: names %d to %d were not all withdrawn\n", first, first + count - 1);
            return 1;
        }
        QCoreApplication::processEvents();
        const long now = residentKiB();
        std::printf("%-8d  %-14.1f  %-12.1f  %-9d  %-5d\n", first + count, now / 1024.0, (now - start) / 1024.0,
                    int(mixers->getDetectedDevices().size()), int(mixers->getKeptDevices().size()));
        std::fflush(stdout);
    }
    std::printf("names %d came and went in %.1f s; resident growth %.1f MB\n", names, clock.elapsed() / 1000.0,
                (residentKiB() - start) / 1024.0);

    cm->mixersViewWillDisappear();
    QMetaObject::invokeMethod(cm, [cm] { cm->shutDown(); }, Qt::BlockingQueuedConnection);
    ConnectivityManager::free_instance();
    return 0;
}
