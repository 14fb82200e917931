#include "MixerManager.h"

#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvTypes.h"
#include "ShowDatabase.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

MixerManager* MixerManager::singleton()
{
    static QMutex lock;
    static MixerManager* instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance) {
        registerOrvMetaTypes();
        instance = new MixerManager;
        if (QCoreApplication::instance() && instance->thread() != QCoreApplication::instance()->thread())
            instance->moveToThread(QCoreApplication::instance()->thread());
    }
    return instance;
}

MixerManager::MixerManager(QObject* parent)
    : QObject(parent)
{
}

void MixerManager::addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify)
{
    Q_UNUSED(model)
    Q_UNUSED(fromNotify)
}

void MixerManager::connectedDevicesEmpty(Device* old)
{
    OrvDevice* placeholder = OrvDeviceFactory::singleton()->defaultDevice();
    if (!placeholder)
        return;
    ShowDatabase* library = ShowDatabase::singleton();
    library->loadShowOntoDevice(library->defaultShowForDevice(placeholder), placeholder, qobject_cast<OrvDevice*>(old));
    connectedDevices.append(placeholder);
    connectedDeviceObjects.append(placeholder);
    emit connectedDevicesChanged();
    setCurrentDevice(placeholder);
}

void MixerManager::setCurrentDevice(Device* device)
{
    currentDevice = device;
    emit currentDeviceChanged();
}

void MixerManager::startMixing() {}
void MixerManager::stopMixing() {}
void MixerManager::addDetectedMixerFromRecord(BonjourRecord) {}
void MixerManager::updateDetectedMixerFromRecord(BonjourRecord) {}
void MixerManager::removeDetectedMixerFromRecord(BonjourRecord) {}
void MixerManager::clearDetectedMixers() {}
