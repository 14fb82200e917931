#include "MixerManager.h"
#include "LogCategories.h"

#include "DeviceNames.h"
#include "DottedQuad.h"
#include "MixerModelTable.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "Show.h"
#include "OrvDeviceFactory.h"
#include "OrvTypes.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"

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
        // The connections hand mixers that went offline back through it.
        MixerListLink::install(instance);
        // The shows address the current and the connected mixers through
        // this list, which sits above them.
        instance->installShowDeviceLocator();
    }
    return instance;
}

void MixerManager::installShowDeviceLocator()
{
    MixerManager* manager = this;
    ShowDeviceLocator::install(
        [manager] { return qobject_cast<OrvDevice*>(manager->getCurrentDevice()); },
        [manager] {
            QList<OrvDevice*> mixers;
            for (Device* device : manager->getConnectedDevices()) {
                if (auto* mixer = qobject_cast<OrvDevice*>(device))
                    mixers.append(mixer);
            }
            return mixers;
        });
}

MixerManager::MixerManager(QObject* parent)
    : QObject(parent)
{
}

Device* MixerManager::devicesContains(const QList<Device*>& list, const BonjourRecord* record)
{
    if (!record)
        return nullptr;
    for (Device* device : list) {
        if (device->record() && device->record()->name == record->name)
            return device;
    }
    return nullptr;
}

void MixerManager::keep(Device* device)
{
    if (keptDevices.contains(device))
        return;
    if (auto* orv = qobject_cast<OrvDevice*>(device)) {
        disconnect(orv, &OrvDevice::deviceOffline, this, &MixerManager::setOfflineDeviceByModel);
        disconnect(orv, &OrvDevice::changeToWiredDevice, this, nullptr);
    }
    keptDevices.append(device);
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
    if (old)
        removeCurrentDevice(old, false, nullptr);
}

void MixerManager::setCurrentDevice(Device* device)
{
    currentDevice = device;
    // The application wires the new current mixer to the meters and the
    // players before anyone else hears of it.
    emit currentDeviceChanged();
}

Device* MixerManager::removeConnectedDevices(bool tunnel)
{
    Q_UNUSED(tunnel)
    Device* current = currentDevice;
    connectedDeviceObjects.clear();
    if (connectedDevices.isEmpty())
        return nullptr;
    Device* result = nullptr;
    bool release = false;
    int taken = 0;
    while (!connectedDevices.isEmpty()) {
        Device* device = connectedDevices.takeFirst();
        ++taken;
        auto* orv = qobject_cast<OrvDevice*>(device);
        if (orv && !orv->isDummy() && !orv->isWired())
            release = true;
        if (device == current) {
            qCDebug(lcDiscovery, "Disconnecting current device...");
            result = device;
        }
    }
    if (taken > 1)
        qCDebug(lcDiscovery, "WARNING:  Multiple mixers purged!");
    emit connectedDevicesChanged();
    if (release) {
        emit mixerReleased(result);
        emit deviceRemoved();
    }
    return result;
}

void MixerManager::removeCurrentDevice(Device* device, bool fromNotify, void* controller)
{
    Q_UNUSED(fromNotify)
    Q_UNUSED(controller)
    auto* orv = qobject_cast<OrvDevice*>(device);
    if (!orv)
        return;
    if (orv->isDummy()) {
        delete orv;
        return;
    }
    // The user's changes of this turn reach the connection ahead of the
    // disconnect, which sends them before it closes.
    orv->flushChanges();
    emit disconnectFromMixer(device, false, false, nullptr);
    if (devicesContains(detectedDevices, device->record()))
        return;
    keep(device);
}

void MixerManager::flushChanges()
{
    QList<Device*> all = connectedDevices + keptDevices + detectedDevices;
    if (currentDevice)
        all.append(currentDevice);
    for (Device* device : qAsConst(all))
        device->flushChanges();
}

void MixerManager::copyCurrentState(OrvDevice* from, OrvDevice* to)
{
    OrvDeviceParameterModel* source = from ? from->parameterModel() : nullptr;
    OrvDeviceParameterModel* target = to ? to->parameterModel() : nullptr;
    if (!source || !target)
        return;
    // Every value the mixer reported, also those still waiting their turn.
    from->applyPendingReports();
    // A change the mixer refuses after the leave is taken back here too.
    from->setStandIn(to);
    // The strip layout is rebuilt once after the copy, not at each
    // assignment and link copied.
    OrvDevice::BulkChange bulk(to);
    // A whole state: the labels (the channels' names among them) too.
    const MixerStateKey key;
    const QList<Parameter*> lists[][2] = {
        { source->globalParameterList(), target->globalParameterList() },
        { source->globalStringParameterList(key), target->globalStringParameterList(key) },
        { source->snapshotParameterList(), target->snapshotParameterList() },
        { source->snapshotStringParameterList(key), target->snapshotStringParameterList(key) },
        // The show's values (the channel safes): a show loaded after the copy
        // sets them again from its own.
        { source->showParameterList(), target->showParameterList() },
    };
    for (const auto& entry : lists) {
        // Compatible models share one layout; an id the target lacks is
        // skipped.
        for (int id = 0; id < entry[0].size() && id < entry[1].size(); ++id) {
            Parameter* in = entry[0].at(id);
            Parameter* out = entry[1].at(id);
            if (in && out)
                out->setLocalValue(in->getValue(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        }
    }
}

void MixerManager::addConnectedMixerFromDetected(Device* device)
{
    auto* mixer = qobject_cast<OrvDevice*>(device);
    if (!mixer)
        return;
    if (devicesContains(connectedDevices, mixer->record()))
        return;
    // A listed mixer is light until it is picked: made whole here, on this
    // thread, before it gets a show, before anyone hears of it as current and
    // before its connection reads its parameter lists. Once whole it stays
    // so, since its connection, the views and its kept values hold its parts.
    if (!OrvDeviceFactory::singleton()->makeWhole(mixer))
        return;
    Device* old = removeConnectedDevices(false);
    auto* oldMixer = qobject_cast<OrvDevice*>(old);
    ShowDatabase* library = ShowDatabase::singleton();
    if (oldMixer) {
        mixer->setPreviousModel(oldMixer->model());
        Show* show = mixer->getCurrentShow();
        if (!show) {
            Show* oldShow = oldMixer->getCurrentShow();
            if (oldShow && mixer->isCompatible(oldShow->getDeviceModel()))
                show = oldShow;
            else
                show = library->defaultShowForDevice(mixer);
        }
        library->loadShowOntoDevice(show, mixer, oldMixer);
    }
    connectedDevices.append(mixer);
    connectedDeviceObjects.append(mixer);
    emit connectedDevicesChanged();
    setCurrentDevice(mixer);
    emit connectToDetectedMixer(mixer, false, nullptr);
    if (old)
        removeCurrentDevice(old, false, nullptr);
}

void MixerManager::addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify)
{
    const QString name = QStringLiteral("Offline ") + stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(model));
    OrvDevice* device = OrvDeviceFactory::singleton()->standardDeviceForModel(model, name);
    if (!device) {
        qCWarning(lcDiscovery, "MixerManager: no offline device for model %d", int(model));
        return;
    }
    Device* old = removeConnectedDevices(false);
    auto* oldMixer = qobject_cast<OrvDevice*>(old);
    ShowDatabase* library = ShowDatabase::singleton();
    if (oldMixer) {
        device->setPreviousModel(oldMixer->model());
        Show* show = oldMixer->getCurrentShow();
        if (show && device->isCompatible(show->getDeviceModel())) {
            if (!oldMixer->isDummy())
                copyCurrentState(oldMixer, device);
            library->loadShowOntoDevice(show, device, oldMixer);
        } else if (!show && !oldMixer->isDummy() && device->isCompatible(oldMixer->model())) {
            // The mixer's show was stored nowhere on this computer: the
            // window keeps the values it showed, under the same refusal of
            // show requests, rather than a blank show's.
            copyCurrentState(oldMixer, device);
            device->setShowNotStored(true);
        } else {
            library->loadShowOntoDevice(library->defaultShowForDevice(device), device, oldMixer);
        }
    }
    connectedDevices.append(device);
    connectedDeviceObjects.append(device);
    emit connectedDevicesChanged();
    setCurrentDevice(device);
    if (old)
        removeCurrentDevice(old, fromNotify, nullptr);
}

void MixerManager::setOfflineDeviceByModel(TolvanEnums::CORVANE_model model, bool fromNotify)
{
    // Only the current mixer's going offline replaces it: one left meanwhile
    // (its connection's word queued behind the user's pick) changes nothing.
    if (QObject* from = sender(); from && from != currentDevice)
        return;
    if (const MixerModelRecord* row = findMixerModel(model))
        model = row->offlineModel;
    addConnectedMixerFromOffline(model, fromNotify);
}

void MixerManager::addDetectedMixerFromRecord(BonjourRecord record)
{
    if (name2brand(record.name) != TolvanEnums::TOLVAN_BRAND_CORVANE)
        return;
    const TolvanEnums::CORVANE_model model = Corvane_name2model(name2modelName(record.name));
    if (!OrvDevice::isSupportedDevice(TolvanEnums::TOLVAN_BRAND_CORVANE, model) || int(model) == 8)
        return;

    if (Device* device = devicesContains(connectedDevices, &record)) {
        auto* orv = qobject_cast<OrvDevice*>(device);
        if (orv && !orv->isWired()) {
            if (device->record()->address != record.address)
                device->updateRecord(&record);
            if (!device->isOnline())
                emit connectToDetectedMixer(device, false, nullptr);
            return;
        }
    }
    if (Device* device = devicesContains(detectedDevices, &record)) {
        if (device->record()->address != record.address)
            device->updateRecord(&record);
        return;
    }
    if (Device* device = devicesContains(keptDevices, &record)) {
        if (device->record()->address != record.address)
            device->updateRecord(&record);
        keptDevices.removeOne(device);
        if (auto* orv = qobject_cast<OrvDevice*>(device))
            connect(orv, &OrvDevice::deviceOffline, this, &MixerManager::setOfflineDeviceByModel, Qt::UniqueConnection);
        detectedDevices.append(device);
        detectedDeviceObjects.append(device);
        emit detectedDevicesChanged();
        return;
    }
    // Light: every name the network announces gets an object that is kept
    // for the session, so it carries no parameters until it is picked.
    OrvDevice* device = OrvDeviceFactory::singleton()->lightDeviceFromRecord(&record);
    if (!device) {
        qCWarning(lcDiscovery, "MixerManager: no mixer object for %s", qPrintable(record.name));
        return;
    }
    connect(device, &OrvDevice::deviceOffline, this, &MixerManager::setOfflineDeviceByModel, Qt::UniqueConnection);
    detectedDevices.append(device);
    detectedDeviceObjects.append(device);
    emit detectedDevicesChanged();
}

void MixerManager::updateDetectedMixerFromRecord(BonjourRecord record)
{
    Device* device = devicesContains(connectedDevices, &record);
    if (!device)
        device = devicesContains(detectedDevices, &record);
    if (!device)
        device = devicesContains(keptDevices, &record);
    if (device && device->record()->address != record.address)
        device->updateRecord(&record);
    addDetectedMixerFromRecord(record);
}

void MixerManager::removeDetectedMixerFromRecord(BonjourRecord record)
{
    if (devicesContains(connectedDevices, &record))
        return;
    Device* device = devicesContains(detectedDevices, &record);
    if (!device)
        return;
    const int index = detectedDevices.indexOf(device);
    detectedDevices.removeAt(index);
    detectedDeviceObjects.removeAt(index);
    emit detectedDevicesChanged();
    keep(device);
}

void MixerManager::clearDetectedMixers()
{
    const QList<Device*> detected = detectedDevices;
    for (Device* device : detected)
        removeDetectedMixerFromRecord(BonjourRecord(device->record()));
}

void MixerManager::addConnectedMixerFromIPAddress(QString address, TolvanEnums::CORVANE_model model)
{
    quint32 number = 0;
    if (!DottedQuad::parse(address, &number))
        return;
    const QString product = stringForModel(TolvanEnums::TOLVAN_BRAND_CORVANE, quint16(model));
    BonjourRecord record(product + deviceNameSeparator() + product + QLatin1Char('<') + address + QLatin1Char('>'),
                         QHostAddress(number), 50001);
    // One service name per fixed device: when it is connected already, the
    // pick does nothing, so no object is built for it. Once connected, the
    // mixer's record carries the name the mixer reported; it is still the
    // fixed device of this model at this address.
    if (devicesContains(connectedDevices, &record))
        return;
    for (Device* connected : qAsConst(connectedDevices)) {
        auto* mixer = qobject_cast<OrvDevice*>(connected);
        if (mixer && mixer->wasAddedByIP() && mixer->model() == model && mixer->record()->address == record.address
            && mixer->record()->port == record.port)
            return;
    }
    // Picked before and replaced since: the kept object is this fixed
    // device, as a kept detected mixer is when it is reported again (a whole
    // mixer per pick would never be returned). Its record takes back the
    // service name its connection was made for.
    OrvDevice* device = nullptr;
    for (Device* kept : qAsConst(keptDevices)) {
        auto* mixer = qobject_cast<OrvDevice*>(kept);
        if (mixer && mixer->wasAddedByIP() && mixer->model() == model && mixer->record()->address == record.address
            && mixer->record()->port == record.port) {
            device = mixer;
            break;
        }
    }
    if (device) {
        keptDevices.removeOne(device);
        device->updateRecord(&record);
    } else {
        device = OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record);
        if (!device) {
            qCWarning(lcDiscovery, "MixerManager: no mixer object for model %d at %s", int(model), qPrintable(address));
            return;
        }
        device->setAddedByIP(true);
    }
    connect(device, &OrvDevice::deviceOffline, this, &MixerManager::setOfflineDeviceByModel, Qt::UniqueConnection);
    addConnectedMixerFromDetected(device);
}

void MixerManager::startMixing() {}
void MixerManager::stopMixing() {}
