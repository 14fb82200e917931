// The show library at scale and on the wire.
//
// start: a library of 200 shows with 99 stored snapshots each (snapshot
// files hard-linked to save disk); the time to read the library (index, every
// "Show.meta" and "Show.dat") and the process's resident memory before and
// after.
// sync: a show with 99 snapshots pushed to the simulated mixer and pulled
// from it during the connect sequence, at the program's 25 ms tick.
//
// Usage: bench_library [start|sync] [tick ms]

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

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int boundMs = 900000;

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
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

    const long before = rssKiB();
    QElapsedTimer timer;
    timer.start();
    ShowDatabase* database = ShowDatabase::singleton();
    const qint64 first = timer.nsecsElapsed();
    timer.start();
    database->initializeShows();
    const qint64 again = timer.nsecsElapsed();
    const long after = rssKiB();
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
                           && GenericDialogController::singleton()->getTitleText() == QStringLiteral("Show Synchronization"); },
                 boundMs))
        return false;
    emit GenericDialogController::singleton()->didPressButtonAtIndex(button);
    return true;
}

int benchSync(int tickMs)
{
    ConnectMachine::setUrlOpener([](const QUrl&) {});
    // Push: this computer's show, 99 snapshots, onto a mixer with another.
    qint64 pushNs = 0;
    qint64 archiveBytes = 0;
    {
        SimulatedMixer::Config config;
        config.model = 12;
        config.showCrc = 0x5EED0001u;
        config.maxMessageWords = 1024;
        config.meterIntervalMs = 1000;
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
        if (!h.start(0) || !answerDialog(2))
            return 1;
        const quint32 crc = h.orv->getCurrentShow()->getCrc();
        QElapsedTimer timer;
        timer.start();
        if (!waitFor([&] { return h.mixer.showCrc() == crc && !h.device->getPushMachine()->isRunning()
                                  && !h.orv->isShowOperationsLocked(); },
                     boundMs)) {
            std::fprintf(stderr, "push failed\n");
            return 1;
        }
        pushNs = timer.nsecsElapsed();
        archiveBytes = h.mixer.file(QStringLiteral("Show.zip")).size();
    }
    GenericDialogController::singleton()->reset(true);
    // Pull: the mixer's show, 99 snapshots, unknown to the library.
    qint64 pullNs = 0;
    {
        std::unique_ptr<OrvDevice> builder(
            OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("B")));
        OrvDevice* device = builder.get();
        ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
        QTemporaryDir dir;
        std::unique_ptr<Show> show(buildShow(device, dir.path() + "/show", nullptr));
        show->loadOntoDevice(device);
        show->setName(QStringLiteral("Mixer"));
        QFile zip(show->zipShow(false));
        const quint32 crc = show->getCrc();
        show->unloadFromDevice(device);
        ShowDeviceLocator::uninstall();
        if (!zip.open(QIODevice::ReadOnly))
            return 1;
        SimulatedMixer::Config config;
        config.model = 12;
        config.showCrc = crc;
        config.maxMessageWords = 1024;
        config.meterIntervalMs = 1000;
        TransferHarness h(config);
        h.tickMs = tickMs;
        h.mixer.setFile(QStringLiteral("Show.zip"), zip.readAll());
        if (!h.start(crc + 1) || !answerDialog(1))
            return 1;
        QElapsedTimer timer;
        timer.start();
        if (!waitFor([&] { return h.orv->getCurrentShow() && h.orv->getCurrentShow()->getCrc() == crc
                                  && !h.device->getPullMachine()->isRunning(); },
                     boundMs)) {
            std::fprintf(stderr, "pull failed\n");
            return 1;
        }
        pullNs = timer.nsecsElapsed();
    }
    std::printf("99-snapshot show on loopback, 1024 words, tick %d ms, archive %lld bytes\n", tickMs,
                static_cast<long long>(archiveBytes));
    std::printf("  push %8.3f s\n  pull %8.3f s\n", double(pushNs) / 1e9, double(pullNs) / 1e9);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const QString mode = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("start");
    const int tickMs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 25;
    if (mode == QLatin1String("sync"))
        return benchSync(tickMs);
    return benchStart();
}
