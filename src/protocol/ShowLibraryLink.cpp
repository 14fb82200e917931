#include "ShowLibraryLink.h"

#include <atomic>

#include "GuiThreadCall.h"

namespace {
std::atomic<ShowLibraryLink*> installedLink { nullptr };

template <typename Call>
bool runOnLibrary(Call call)
{
    ShowLibraryLink* link = installedLink.load();
    return link && GuiThreadCall::run(link->linkContext(), [link, call] { call(link); });
}
} // namespace

ShowLibraryLink::~ShowLibraryLink()
{
    ShowLibraryLink* self = this;
    installedLink.compare_exchange_strong(self, nullptr);
}

void ShowLibraryLink::preparePulledShow(const QString&, OrvDevice*) {}

void ShowLibraryLink::awaitPulledShow(const QString&) {}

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
    return runOnLibrary([crc, device](ShowLibraryLink* link) { link->loadShowWithCrcOntoDevice(crc, device); });
}

bool ShowLibraryLink::pushCurrentShow(OrvDevice* device)
{
    return runOnLibrary([device](ShowLibraryLink* link) { link->pushCurrentShowToDevice(device); });
}

bool ShowLibraryLink::loadCurrentShow(OrvDevice* device)
{
    return runOnLibrary([device](ShowLibraryLink* link) { link->loadDevicesCurrentShow(device); });
}

bool ShowLibraryLink::cancelPush(OrvDevice* device)
{
    return runOnLibrary([device](ShowLibraryLink* link) { link->cancelShowPushForDevice(device); });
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
    const bool ran = runOnLibrary([&taken, zipPath, device, crc, anyChecksum](ShowLibraryLink* link) {
        taken = link->addPulledShowForDevice(zipPath, device, crc, anyChecksum);
    });
    return ran && taken;
}

bool ShowLibraryLink::loadPulledShow(OrvDevice* device)
{
    return runOnLibrary([device](ShowLibraryLink* link) { link->loadPulledShowOntoDevice(device); });
}

bool ShowLibraryLink::loadPushedShow(OrvDevice* device)
{
    return runOnLibrary([device](ShowLibraryLink* link) { link->loadPushedShowOntoDevice(device); });
}

bool ShowLibraryLink::onLibrary(const std::function<void(ShowLibraryLink*)>& call)
{
    return runOnLibrary(call);
}

quint32 ShowLibraryLink::fileCrc(OrvDevice* device, int fileId)
{
    quint32 crc = 0;
    runOnLibrary([&crc, device, fileId](ShowLibraryLink* link) { crc = link->showFileCrc(device, fileId); });
    return crc;
}
