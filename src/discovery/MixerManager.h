#pragma once

#include "BonjourRecord.h"
#include "Device.h"
#include "TolvanEnums.h"

#include <QList>
#include <QObject>

// The GUI-side list of mixers (QML _mixers) and the keeper of the current
// mixer. For now: the current device with the offline placeholder that
// start-up installs, the connected list, the slot that a connection invokes
// when its mixer ends the connection, and the signals and slots that start-up
// wires to the connectivity manager; the lists of detected and kept mixers
// grow here.
class MixerManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Device* currentDevice READ getCurrentDevice NOTIFY currentDeviceChanged)
    Q_PROPERTY(QList<QObject*> connectedDevices READ getConnectedDevicesAsObjects NOTIFY connectedDevicesChanged)

public:
    // The one mixer list, created on first use and kept on the application's
    // thread whichever thread asks first.
    static MixerManager* singleton();

    explicit MixerManager(QObject* parent = nullptr);

    // Never null once start-up has published the context objects.
    Device* getCurrentDevice() const { return currentDevice; }
    QList<Device*> getConnectedDevices() const { return connectedDevices; }
    QList<QObject*> getConnectedDevicesAsObjects() const { return connectedDeviceObjects; }

    // Installs a new offline placeholder ("Offline Hollins", with the
    // library's default show) as the connected and current device. Start-up
    // calls it once, with no device connected.
    void connectedDevicesEmpty(Device* old);
    void setCurrentDevice(Device* device);

signals:
    void currentDeviceChanged();
    void connectedDevicesChanged();
    void connectToDetectedMixer(Device* device, bool wired, void* controller);
    void disconnectFromMixer(Device* device, bool wired, bool fromNotify, void* controller);
    void mixerReleased(Device* device);
    void deviceRemoved();

public slots:
    // Nothing reports mixers yet; wired at start-up.
    void startMixing();
    void stopMixing();
    void addDetectedMixerFromRecord(BonjourRecord record);
    void updateDetectedMixerFromRecord(BonjourRecord record);
    void removeDetectedMixerFromRecord(BonjourRecord record);
    void clearDetectedMixers();

    // Puts an offline mixer of that model in the connected mixer's place.
    // Invoked by name from the communications thread, blocking queued.
    void addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify = false);

private:
    Device* currentDevice = nullptr;
    QList<Device*> connectedDevices;
    QList<QObject*> connectedDeviceObjects;
};
