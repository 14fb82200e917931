#include "MixerWiring.h"

#include "CarilloDevice.h"
#include "ConnectivityManager.h"
#include "Device.h"
#include "LocalDiskAudioInterface.h"
#include "MeterPresenterManager.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "ParameterOutbox.h"
#include "RecordingEnums.h"
#include "ReplacedChanges.h"
#include "ShowDatabase.h"
#include "SignalWiring.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"

namespace {

template <typename Recorder>
void wireRecorder(bool on, Recorder* recorder, CarilloDevice* connection)
{
    wire(on, recorder, &Recorder::sendCommand, &connection->requests(), &DeviceRequests::triggerSendTransportCommand);
    wire(on, recorder, &Recorder::sendStringCommand, &connection->requests(), &DeviceRequests::triggerSendStringTransportCommand);
    wire(on, recorder, &Recorder::getStatus, &connection->requests(), &DeviceRequests::triggerTidewellStatusMessage);
    wire(on, recorder, &Recorder::requestTransportFile, &connection->requests(), &DeviceRequests::triggerFileBrowse);
}

} // namespace

QList<const Parameter*> MixerWiring::sentParameters(OrvDevice* mixer)
{
    QList<const Parameter*> all;
    if (OrvDeviceParameterModel* model = mixer ? mixer->parameterModel() : nullptr) {
        for (const QList<Parameter*>& list : { model->globalParameterList(), model->showParameterList(),
                                               model->infoParameterList(), model->snapshotParameterList() })
            all.append(readOnlyParameters(list));
        all << model->globalStringParameterList() << model->snapshotStringParameterList();
    }
    return all;
}

MixerWiring* MixerWiring::singleton()
{
    static MixerWiring* const instance = new MixerWiring;
    return instance;
}

MixerWiring::MixerWiring(QObject* parent)
    : QObject(parent)
{
}

void MixerWiring::attach(MixerManager* mixers)
{
    if (!mixers || attached.contains(mixers))
        return;
    attached.append(mixers);
    // Connected before the views, so the meters follow the new mixer before
    // anything shows it.
    connect(mixers, &MixerManager::currentDeviceChanged, mixers,
            [mixers] { wireCurrentDevice(mixers->getCurrentDevice()); });
    // Every recorder and player forgets its mixer's reports on any change.
    connect(mixers, &MixerManager::currentDeviceChanged, RecorderResets::singleton(),
            &RecorderResets::currentDeviceChanged);
}

void MixerWiring::attach(ConnectivityManager* connectivity)
{
    if (!connectivity || attached.contains(connectivity))
        return;
    attached.append(connectivity);
    connect(connectivity, &ConnectivityManager::mixerWiringChanged, connectivity, &MixerWiring::wireConnection,
            Qt::DirectConnection);
}

void MixerWiring::wireCurrentDevice(Device* device)
{
    MeterPresenterManager* meters = MeterPresenterManager::singleton();
    meters->setCurrentDevice(device);
    LocalDiskAudioInterface::singleton()->setCurrentDevice(qobject_cast<OrvDevice*>(device));
    // What the user changes on the current mixer while its connection is
    // down and its return replaces is said.
    ReplacedChanges::follow(qobject_cast<OrvDevice*>(device));
    if (!device)
        return;
    // Unique: a mixer current for the second time is not wired twice.
    // Mixers that were current before stay wired; the meter reset looks at
    // the current mixer itself.
    connect(device, &Device::onlineChanged, meters, &MeterPresenterManager::resetMeterPresenters,
            Qt::UniqueConnection);
    connect(device, &Device::onlineChanged, LocalDiskAudioInterface::singleton(),
            &LocalDiskAudioInterface::connectivityChanged, Qt::UniqueConnection);
    if (auto* mixer = qobject_cast<OrvDevice*>(device)) {
        if (auto* recorder = qobject_cast<TidewellMultitrackInterface*>(mixer->multitrackInterface()))
            connect(device, &Device::onlineChanged, recorder, &TidewellMultitrackInterface::connectivityChanged,
                    Qt::UniqueConnection);
        if (auto* player = qobject_cast<TidewellMusicInterface*>(mixer->musicInterface()))
            connect(device, &Device::onlineChanged, player, &TidewellMusicInterface::connectivityChanged,
                    Qt::UniqueConnection);
    }
}

void MixerWiring::wireConnection(bool on, OrvDevice* mixer, CarilloDevice* connection)
{
    if (!mixer || !connection)
        return;
    // The parameters both ways, as values: one batch per message of the
    // mixer, one batch per turn of the GUI thread's event loop to it.
    wire(on, &connection->events(), &ConnectionEvents::update_parameters, mixer, &Device::update_parameters);
    ParameterOutbox::wire(on, *connection, mixer, [mixer] { return sentParameters(mixer); });
    wire(on, ShowDatabase::singleton(), &ShowDatabase::pushShowFailed, &connection->requests(), &DeviceRequests::pushShowFailed,
         Qt::QueuedConnection);
    wireRecorder(on, qobject_cast<TidewellMultitrackInterface*>(mixer->multitrackInterface()), connection);
    wireRecorder(on, qobject_cast<TidewellMusicInterface*>(mixer->musicInterface()), connection);
}
