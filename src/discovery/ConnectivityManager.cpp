#include "ConnectivityManager.h"

#include "ConnectivityManagerController.h"
#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "OrvDevice.h"
#include "QNotification.h"
#include "ShowDatabase.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "array_info.h"

#include <QMutex>
#include <QTimer>

QObject* ConnectivityManager::get_instance()
{
    static QMutex lock;
    QMutexLocker locker(&lock);
    if (!ConnectivityManagerController::controller)
        ConnectivityManagerController::controller = new ConnectivityManagerController;
    return ConnectivityManagerController::connectivityManager;
}

void ConnectivityManager::free_instance()
{
    delete ConnectivityManagerController::controller;
    ConnectivityManagerController::controller = nullptr;
}

ConnectivityManager::ConnectivityManager()
{
    qRegisterMetaType<array_info>("array_info");
    qRegisterMetaType<BonjourRecord>("BonjourRecord");
    registerQNotificationType();
    commsTimer = new QTimer(this);
    commsTimer->setSingleShot(false);
    commsTimer->setTimerType(Qt::PreciseTimer);
    connect(commsTimer, &QTimer::timeout, this, &ConnectivityManager::commsTimerFired);
    commsTimer->start(commsTickMs);
}

ConnectivityManager::~ConnectivityManager()
{
    commsTimer->stop();
}

void ConnectivityManager::commsTimerFired()
{
    emit comms_timer_fired();
}

// ---- Mixers ---------------------------------------------------------------------------

namespace {

// One row of the wiring table, made or cut.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void wire(bool on, Sender* sender, Signal signal, Receiver* receiver, Slot slot,
          Qt::ConnectionType type = Qt::AutoConnection)
{
    if (!sender || !receiver)
        return;
    if (on)
        QObject::connect(sender, signal, receiver, slot, type);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

template <typename Recorder>
void wireRecorder(bool on, Recorder* recorder, CarilloDevice* connection)
{
    wire(on, recorder, &Recorder::sendCommand, connection, &CarilloDevice::triggerSendTransportCommand);
    wire(on, recorder, &Recorder::sendStringCommand, connection, &CarilloDevice::triggerSendStringTransportCommand);
    wire(on, recorder, &Recorder::getStatus, connection, &CarilloDevice::triggerTidewellStatusMessage);
    wire(on, recorder, &Recorder::requestTransportFile, connection, &CarilloDevice::triggerFileBrowse);
}

QByteArray serviceName(const BonjourRecord* record)
{
    return record ? record->name.toLocal8Bit() : QByteArray();
}

// The mixer and its connection joined (on) or parted (off), row by row.
void wireMixer(bool on, ConnectivityManager* manager, OrvDevice* mixer, CarilloDevice* c)
{
    wire(on, c, &CarilloDevice::device_fail, manager, &ConnectivityManager::connectionFail);
    wire(on, c, &CarilloDevice::begin_update, manager, &ConnectivityManager::beginUpdating);
    wire(on, c, &CarilloDevice::end_update, manager, &ConnectivityManager::endUpdating);
    wire(on, c, &CarilloDevice::got_device_name, mixer, &OrvDevice::setName);
    wire(on, c, &CarilloDevice::device_online, mixer, &OrvDevice::setOnline);
    wire(on, c, &CarilloDevice::update_meter, mixer, &OrvDevice::update_meter);
    wire(on, c, &CarilloDevice::update_parameter, mixer, &OrvDevice::update_parameter);
    wire(on, c, &CarilloDevice::update_string_parameter, mixer, &OrvDevice::update_string_parameter);
    wire(on, c, &CarilloDevice::go_offline, mixer, &OrvDevice::goOffline);
    wire(on, c, &CarilloDevice::go_to_wired_device, mixer, &OrvDevice::goToWiredDevice);
    wire(on, c, &CarilloDevice::syncing_changed, mixer, &OrvDevice::syncingDidChange);
    wire(on, c, &CarilloDevice::got_hard_info, mixer, &OrvDevice::setHardInfo);
    wire(on, c, &CarilloDevice::got_soft_info, mixer, &OrvDevice::setSoftInfo);
    c->setDevice(on ? mixer : nullptr);
    wire(on, c, &CarilloDevice::get_current_show, mixer, &OrvDevice::getCurrentShow, Qt::BlockingQueuedConnection);
    wire(on, c, &CarilloDevice::load_current_show, mixer, &OrvDevice::loadCurrentShow);
    wire(on, ShowDatabase::singleton(), &ShowDatabase::triggerPushShow, c, &CarilloDevice::triggerPushShow);
    wire(on, mixer->ipSettings(), &IpSettings::trigger_ip_change, c, &CarilloDevice::triggerIpChange);
    wire(on, mixer->wifiSettings(), &WifiSettings::triggerWifiSettingsChange, c, &CarilloDevice::triggerWifiChange,
         Qt::UniqueConnection);
    wire(on, mixer->wifiSettings(), &WifiSettings::doSiteSurvey, c, &CarilloDevice::triggerSiteSurvey,
         Qt::UniqueConnection);
    wire(on, mixer, &OrvDevice::trigger_name_change, c, &CarilloDevice::triggerSetDeviceName);
    wire(on, mixer, &OrvDevice::trigger_load_snapshot, c, &CarilloDevice::triggerLoadSnapshot);
    wire(on, mixer, &OrvDevice::trigger_store_snapshot, c, &CarilloDevice::triggerStoreSnapshot);
    wire(on, mixer, &OrvDevice::trigger_delete_snapshot, c, &CarilloDevice::triggerDeleteSnapshot);
    wire(on, mixer, &OrvDevice::trigger_name_snapshot, c, &CarilloDevice::triggerNameSnapshot);
    wire(on, mixer, &OrvDevice::trigger_write_show_image, c, &CarilloDevice::triggerWriteShowImage);
    wire(on, mixer, &OrvDevice::trigger_delete_show_image, c, &CarilloDevice::triggerDeleteShowImage);
    wire(on, mixer, &OrvDevice::trigger_write_show_notes, c, &CarilloDevice::triggerWriteShowNotes);
    wire(on, mixer, &OrvDevice::trigger_delete_show_notes, c, &CarilloDevice::triggerDeleteShowNotes);
    wire(on, mixer, &OrvDevice::trigger_set_show_parameter, c, &CarilloDevice::triggerSetShowParameter);
    wire(on, mixer, &OrvDevice::trigger_name_show, c, &CarilloDevice::triggerNameShow);
    wireRecorder(on, qobject_cast<TidewellMultitrackInterface*>(mixer->multitrackInterface()), c);
    wireRecorder(on, qobject_cast<TidewellMusicInterface*>(mixer->musicInterface()), c);
    if (OrvDeviceParameterModel* model = mixer->parameterModel()) {
        const QList<QList<Parameter*>> lists = { model->globalParameterList(), model->showParameterList(),
                                                 model->infoParameterList(), model->snapshotParameterList(),
                                                 model->globalStringParameterList(),
                                                 model->snapshotStringParameterList() };
        for (const QList<Parameter*>& list : lists) {
            for (Parameter* parameter : list)
                wire(on, parameter, &Parameter::valueReadyToBeSent, c, &CarilloDevice::updateChangedParameters);
        }
    }
}

} // namespace

CarilloDevice* ConnectivityManager::mixerFromRecord(const BonjourRecord* record) const
{
    if (!record)
        return nullptr;
    for (CarilloDevice* connection : mixerConnections) {
        if (connection->get_record() && connection->get_record()->name == record->name)
            return connection;
    }
    return nullptr;
}

void ConnectivityManager::connectMixer(Device* mixer, CarilloDevice* connection)
{
    if (auto* orv = qobject_cast<OrvDevice*>(mixer))
        wireMixer(true, this, orv, connection);
}

void ConnectivityManager::disconnectMixer(Device* mixer, CarilloDevice* connection)
{
    if (auto* orv = qobject_cast<OrvDevice*>(mixer))
        wireMixer(false, this, orv, connection);
}

void ConnectivityManager::connectToDetectedMixer(Device* device, bool wired, void* controller)
{
    Q_UNUSED(wired)
    Q_UNUSED(controller)
    if (!device || shutDownDone)
        return;
    BonjourRecord* record = device->record();
    CarilloDevice* connection = mixerFromRecord(record);
    if (connection) {
        if (connection->get_record() && connection->get_record()->address != record->address) {
            qDebug("MIXER:  IP ADDRESS UPDATED!");
            connection->update_record(record);
        }
        qDebug("MIXER:  RECONNECTING %s...", serviceName(record).constData());
    } else {
        connection = new CarilloDevice(record);
        qDebug("MIXER:  ADDING %s...", serviceName(record).constData());
        mixerConnections.append(connection);
    }
    const int state = connection->getConnectionState();
    if (state == 0 || state == 5)
        connectMixer(device, connection);
    if (state == 0 || state == 4 || state == 5) {
        connection->setConnectionState(2);
        connection->connectToDevice();
    } else {
        qDebug("MIXER:  RECONNECT ALREADY IN PROCESS, SKIPPING...");
    }
}

void ConnectivityManager::disconnectFromMixer(Device* device, bool wired, bool fromNotify, void* controller)
{
    Q_UNUSED(wired)
    Q_UNUSED(fromNotify)
    Q_UNUSED(controller)
    if (!device)
        return;
    CarilloDevice* connection = mixerFromRecord(device->record());
    if (!connection)
        return;
    qDebug("MIXER:  DISCONNECTING %s...", serviceName(device->record()).constData());
    connection->disconnectFromDevice(false);
    disconnectMixer(device, connection);
    connection->setConnectionState(5);
}

void ConnectivityManager::deviceReleased(Device* device)
{
    if (device)
        emit removeDetectedMixerFromRecord(BonjourRecord(*device->record()));
}

// Browsing is not built yet: there is nothing to restart.
void ConnectivityManager::deviceDisconnected() {}

void ConnectivityManager::connectionFail(CarilloDevice* connection, uint delayMs)
{
    Q_UNUSED(delayMs)
    if (connection)
        connection->setConnectionState(4);
}

void ConnectivityManager::beginUpdating()
{
    updating = true;
}

void ConnectivityManager::endUpdating()
{
    updating = false;
}

// ---- Speakers: no speaker service is reported yet ------------------------------------

void ConnectivityManager::fastConnectToDetectedSpeaker(Device*) {}
void ConnectivityManager::pollDetectedSpeaker(Device*, bool) {}
void ConnectivityManager::connectToDetectedSpeaker(Device*, bool) {}
void ConnectivityManager::disconnectFromSpeaker(Device*) {}

// ---- Application -------------------------------------------------------------------------

void ConnectivityManager::appStateChanged(Qt::ApplicationState state)
{
    appState = state;
}

void ConnectivityManager::shutDown()
{
    if (shutDownDone)
        return;
    shutDownDone = true;
    commsTimer->stop();
    for (CarilloDevice* connection : mixerConnections + speakerConnections) {
        if (connection->getConnectionState() != 5)
            connection->disconnectFromDevice(true);
    }
}
