#include "ShowDatabase.h"

#include "OrvDevice.h"
#include "Show.h"

#include <QCoreApplication>
#include <QMutexLocker>

ShowDatabase* ShowDatabase::singleton()
{
    static ShowDatabase* const instance = [] {
        qRegisterMetaType<OrvDevice*>("OrvDevice *");
        auto* database = new ShowDatabase;
        if (QCoreApplication* app = QCoreApplication::instance())
            database->moveToThread(app->thread());
        ShowLibraryLink::install(database);
        return database;
    }();
    return instance;
}

Show* ShowDatabase::showWithCrc(quint32 crc) const
{
    QMutexLocker locker(&lock);
    for (const QPointer<Show>& show : shows) {
        if (show && show->getCrc() == crc)
            return show.data();
    }
    return nullptr;
}

bool ShowDatabase::showExistsWithCrc(quint32 crc) const
{
    return showWithCrc(crc) != nullptr;
}

void ShowDatabase::cancelShowPushForDevice(OrvDevice* device)
{
    record(QStringLiteral("cancelShowPushForDevice"));
    if (device)
        device->setPushedShow(nullptr);
}

void ShowDatabase::addShow(Show* show)
{
    QMutexLocker locker(&lock);
    shows.append(show);
}

void ShowDatabase::removeAllShows()
{
    QMutexLocker locker(&lock);
    shows.clear();
}

QStringList ShowDatabase::operations() const
{
    QMutexLocker locker(&lock);
    return log;
}

void ShowDatabase::clearOperations()
{
    QMutexLocker locker(&lock);
    log.clear();
}

void ShowDatabase::record(const QString& text)
{
    QMutexLocker locker(&lock);
    log.append(text);
}

void ShowDatabase::pushCurrentShowToDevice(OrvDevice* device)
{
    record(QStringLiteral("pushCurrentShowToDevice"));
    if (device)
        device->setPushedShow(device->getCurrentShow());
}

void ShowDatabase::loadDevicesCurrentShow(OrvDevice* device)
{
    record(QStringLiteral("loadDevicesCurrentShow"));
    Q_UNUSED(device)
}

void ShowDatabase::loadShowWithCrcOntoDevice(quint32 crc, OrvDevice* device)
{
    record(QStringLiteral("loadShowWithCrcOntoDevice %1").arg(crc, 8, 16, QLatin1Char('0')));
    if (device)
        device->setCurrentShow(showWithCrc(crc));
}

bool ShowDatabase::addPulledShowForDevice(QString zipPath, OrvDevice* device, quint32 crc, bool anyChecksum)
{
    Q_UNUSED(zipPath) Q_UNUSED(device) Q_UNUSED(anyChecksum)
    record(QStringLiteral("addPulledShowForDevice %1").arg(crc, 8, 16, QLatin1Char('0')));
    return false;
}

void ShowDatabase::loadPulledShowOntoDevice(OrvDevice* device)
{
    Q_UNUSED(device)
    record(QStringLiteral("loadPulledShowOntoDevice"));
}

void ShowDatabase::loadPushedShowOntoDevice(OrvDevice* device)
{
    record(QStringLiteral("loadPushedShowOntoDevice"));
    if (device && device->getPushedShow()) {
        Show* pushed = device->getPushedShow();
        device->setPushedShow(nullptr);
        device->setCurrentShow(pushed);
    }
}

Show* ShowDatabase::defaultShowForDevice(OrvDevice* device)
{
    auto* show = new Show(this);
    if (device)
        show->setDeviceModel(device->model());
    return show;
}

void ShowDatabase::loadShowOntoDevice(Show* show, OrvDevice* device, OrvDevice* previous)
{
    Q_UNUSED(previous)
    if (device)
        device->setCurrentShow(show);
}
