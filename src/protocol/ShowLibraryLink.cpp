#include "ShowLibraryLink.h"

#include <atomic>
#include <memory>

#include "GuiThreadCall.h"
#include "OrvDevice.h"

#include <QThread>

namespace {
std::atomic<ShowLibraryLink*> installedLink { nullptr };

// Each hand-over reads or replaces the mixer object's state on the mixer's
// word: it takes its turn behind the mixer's reports received before it, as
// a step of the mixer object's report queue (the mixer object lives on the
// library's thread, and is touched only there).
// held: the hand-over keeps what the device held as it arrived
// (Device::afterReportsHolding); null for a plain step.
template <typename Call>
bool runOnLibrary(OrvDevice* device, Call call, const DeviceHeldValues* held = nullptr)
{
    ShowLibraryLink* link = installedLink.load();
    if (!link)
        return false;
    QObject* context = link->linkContext();
    const auto handOver = [link, call] { call(link); };
    if (!device)
        return GuiThreadCall::run(context, handOver);
    const std::shared_ptr<const DeviceHeldValues> holding
        = held ? std::make_shared<const DeviceHeldValues>(*held) : nullptr;
    const auto place = [device, holding](std::function<void()> start) {
        if (holding)
            device->afterReportsHolding(std::move(start), *holding);
        else
            device->afterReports(std::move(start));
    };
    // On that thread already (a single-threaded test or tool) nothing can be
    // waited for: the reports are applied first, and the hand-over runs as
    // the queue's step (at once, unless entered from the queue itself).
    if (context && context->thread() == QThread::currentThread()) {
        if (GuiThreadCall::isQuitting())
            return false;
        device->applyPendingReports();
        if (device->hasPendingReports())
            handOver();
        else
            place(handOver);
        return true;
    }
    return GuiThreadCall::runInTurn(context, place, handOver);
}
} // namespace

ShowLibraryLink::~ShowLibraryLink()
{
    ShowLibraryLink* self = this;
    installedLink.compare_exchange_strong(self, nullptr);
}

void ShowLibraryLink::preparePulledShow(const QString&, OrvDevice*) {}

void ShowLibraryLink::awaitPulledShow(const QString&) {}

void ShowLibraryLink::unloadShowFromDevice(OrvDevice*) {}

bool ShowLibraryLink::replacePulledShowForDevice(QString zipPath, OrvDevice* device, quint32 crc)
{
    return addPulledShowForDevice(zipPath, device, crc, false);
}

QString ShowLibraryLink::folderRefusedPull()
{
    return {};
}

QString ShowLibraryLink::folderRefusedEditOf(OrvDevice*)
{
    return {};
}

QString ShowLibraryLink::editRefusedBy(OrvDevice* device)
{
    QString folder;
    runOnLibrary(device, [&folder, device](ShowLibraryLink* link) { folder = link->folderRefusedEditOf(device); });
    return folder;
}

QString ShowLibraryLink::pullRefusedBy()
{
    ShowLibraryLink* link = installedLink.load();
    return link ? link->folderRefusedPull() : QString();
}

void ShowLibraryLink::install(ShowLibraryLink* link)
{
    installedLink.store(link);
}

ShowLibraryLink* ShowLibraryLink::installed()
{
    return installedLink.load();
}

bool ShowLibraryLink::showExists(quint32 crc)
{
    ShowLibraryLink* link = installedLink.load();
    return link && link->showExistsWithCrc(crc);
}

bool ShowLibraryLink::loadShowWithCrc(quint32 crc, OrvDevice* device)
{
    return runOnLibrary(device, [crc, device](ShowLibraryLink* link) { link->loadShowWithCrcOntoDevice(crc, device); });
}

bool ShowLibraryLink::pushCurrentShow(OrvDevice* device)
{
    return runOnLibrary(device, [device](ShowLibraryLink* link) { link->pushCurrentShowToDevice(device); });
}

bool ShowLibraryLink::loadCurrentShow(OrvDevice* device)
{
    return runOnLibrary(device, [device](ShowLibraryLink* link) { link->loadDevicesCurrentShow(device); });
}

bool ShowLibraryLink::cancelPush(OrvDevice* device)
{
    return runOnLibrary(device, [device](ShowLibraryLink* link) { link->cancelShowPushForDevice(device); });
}

void ShowLibraryLink::preparePull(const QString& zipPath, OrvDevice* device)
{
    if (ShowLibraryLink* link = installedLink.load())
        link->preparePulledShow(zipPath, device);
}

bool ShowLibraryLink::addPulledShow(const QString& zipPath, OrvDevice* device, quint32 crc, bool anyChecksum)
{
    // The file work is done (or waited for) here, off the library's thread.
    if (ShowLibraryLink* link = installedLink.load())
        link->awaitPulledShow(zipPath);
    bool taken = false;
    const bool ran = runOnLibrary(device, [&taken, zipPath, device, crc, anyChecksum](ShowLibraryLink* link) {
        taken = link->addPulledShowForDevice(zipPath, device, crc, anyChecksum);
    });
    return ran && taken;
}

bool ShowLibraryLink::replaceWithPulledShow(const QString& zipPath, OrvDevice* device, quint32 crc)
{
    if (ShowLibraryLink* link = installedLink.load())
        link->awaitPulledShow(zipPath);
    bool taken = false;
    const bool ran = runOnLibrary(device, [&taken, zipPath, device, crc](ShowLibraryLink* link) {
        taken = link->replacePulledShowForDevice(zipPath, device, crc);
    });
    return ran && taken;
}

bool ShowLibraryLink::loadPulledShow(OrvDevice* device)
{
    return runOnLibrary(device, [device](ShowLibraryLink* link) { link->loadPulledShowOntoDevice(device); });
}

bool ShowLibraryLink::loadPushedShow(OrvDevice* device)
{
    return runOnLibrary(device, [device](ShowLibraryLink* link) { link->loadPushedShowOntoDevice(device); });
}

bool ShowLibraryLink::unloadShow(OrvDevice* device)
{
    return runOnLibrary(device, [device](ShowLibraryLink* link) { link->unloadShowFromDevice(device); });
}

bool ShowLibraryLink::onLibrary(OrvDevice* device, const std::function<void(ShowLibraryLink*)>& call)
{
    return runOnLibrary(device, call);
}

bool ShowLibraryLink::onLibraryHolding(OrvDevice* device, const DeviceHeldValues& held,
                                       const std::function<void(ShowLibraryLink*)>& call)
{
    return runOnLibrary(device, call, &held);
}

bool ShowLibraryLink::postToLibrary(OrvDevice* device, const ChangeStamp& stamp, const std::function<void(ShowLibraryLink*)>& call)
{
    ShowLibraryLink* link = installedLink.load();
    if (!link || !device)
        return runOnLibrary(device, call);
    QObject* context = link->linkContext();
    if (!context || GuiThreadCall::isQuitting())
        return false;
    const auto step = [device, link, stamp, call] {
        if (GuiThreadCall::isQuitting())
            return;
        device->afterReports(
            [link, call] {
                if (installedLink.load() == link && !GuiThreadCall::isQuitting())
                    call(link);
            },
            stamp);
    };
    // On that thread already (a single-threaded test or tool): in turn now.
    if (context->thread() == QThread::currentThread()) {
        step();
        return true;
    }
    // Posted to the device itself, after the reports already posted to it.
    return QMetaObject::invokeMethod(device, step, Qt::QueuedConnection);
}

quint32 ShowLibraryLink::fileCrc(OrvDevice* device, int fileId)
{
    quint32 crc = 0;
    runOnLibrary(device, [&crc, device, fileId](ShowLibraryLink* link) { crc = link->showFileCrc(device, fileId); });
    return crc;
}
