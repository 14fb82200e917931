#include "ShowDatabase.h"

#include "OrvDevice.h"
#include "Show.h"

#include "TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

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
    if (!device)
        return;
    device->setPushedShow(device->getCurrentShow());
    QPointer<OrvDevice> target(device);
    QTimer::singleShot(200, this, [this, target] {
        if (!target)
            return;
        if (!target->isAllShowOperationsLocked())
            target->lockAllShowOperations();
        const QString path = TempFolder::filePath(QStringLiteral("Show.zip"));
        QSaveFile file(path);
        // An empty zip archive: its end-of-central-directory record alone.
        QByteArray empty("PK\x05\x06", 4);
        empty.append(QByteArray(18, '\0'));
        if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(empty) != empty.size() || !file.commit()) {
            cancelShowPushForDevice(target);
            target->unlockShowOperations();
            return;
        }
        emit triggerPushShow(target, path);
    });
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
    Q_UNUSED(anyChecksum)
    record(QStringLiteral("addPulledShowForDevice %1").arg(crc, 8, 16, QLatin1Char('0')));
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != QByteArray("PK\x03\x04", 4))
        return false;
    file.close();
    Show* show = showWithCrc(crc);
    if (!show) {
        show = new Show(this);
        show->setCrc(crc);
        if (device)
            show->setDeviceModel(device->model());
        addShow(show);
    }
    QFile::remove(zipPath);
    pulledShow = show;
    return true;
}

void ShowDatabase::loadPulledShowOntoDevice(OrvDevice* device)
{
    record(QStringLiteral("loadPulledShowOntoDevice"));
    if (device && pulledShow)
        device->setCurrentShow(pulledShow);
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
