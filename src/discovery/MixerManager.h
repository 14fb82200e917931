#pragma once

#include "BonjourRecord.h"
#include "Device.h"
#include "MixerListLink.h"
#include "TolvanEnums.h"

#include <QList>
#include <QObject>

class OrvDevice;

// The GUI-side list of mixers (QML _mixers) and the keeper of the current
// mixer. Discovered mixers and mixers added by address are built once and
// never deleted: they move between the detected, connected and kept lists for
// the life of the process, and a kept one is taken again when it comes back.
// A discovered mixer is light (record, model and name only) until it is first
// picked, so names that come and go on the network cost next to nothing.
// Offline devices are built when needed and deleted when replaced.
class MixerManager : public QObject, public MixerListLink
{
    Q_OBJECT
    Q_PROPERTY(Device* currentDevice READ getCurrentDevice NOTIFY currentDeviceChanged)
    Q_PROPERTY(QList<QObject*> connectedDevices READ getConnectedDevicesAsObjects NOTIFY connectedDevicesChanged)
    Q_PROPERTY(QList<QObject*> detectedDevices READ getDetectedDevicesAsObjects NOTIFY detectedDevicesChanged)
    Q_PROPERTY(Device* wiredDevice READ getWiredDevice NOTIFY wiredDeviceChanged)
    Q_PROPERTY(Device* tunnelledDevice READ getTunnelledDevice NOTIFY tunnelledDeviceChanged)

public:
    // The one mixer list, created on first use and kept on the application's
    // thread whichever thread asks first.
    static MixerManager* singleton();

    // Points the shows at this list's current and connected mixers (done
    // when the list is created; again by whoever installed other sources).
    void installShowDeviceLocator();

    QObject* linkContext() override { return this; }
    const QObject* currentMixer() const override { return currentDevice; }

    explicit MixerManager(QObject* parent = nullptr);

    // Never null once start-up has published the context objects.
    Device* getCurrentDevice() const { return currentDevice; }
    QList<Device*> getConnectedDevices() const { return connectedDevices; }
    QList<QObject*> getConnectedDevicesAsObjects() const { return connectedDeviceObjects; }
    QList<Device*> getDetectedDevices() const { return detectedDevices; }
    QList<QObject*> getDetectedDevicesAsObjects() const { return detectedDeviceObjects; }
    QList<Device*> getKeptDevices() const { return keptDevices; }
    // No wired accessory link exists in this program: both stay null.
    Device* getWiredDevice() const { return nullptr; }
    Device* getTunnelledDevice() const { return nullptr; }

    // Installs a new offline placeholder ("Offline Hollins", with the
    // library's default show) as the connected and current device. Start-up
    // calls it once, with no device connected.
    void connectedDevicesEmpty(Device* old);
    void setCurrentDevice(Device* device);
    // Empties the connected lists; returns the device that was current.
    Device* removeConnectedDevices(bool tunnel);
    // Retires a device that another replaced: offline ones are deleted,
    // mixers are released and kept.
    void removeCurrentDevice(Device* device, bool fromNotify, void* controller);
    // Every mixer held here hands the changes taken so far over to its
    // connection now (the program quits: the turn that would hand them
    // over does not come).
    void flushChanges();
    // Copies global, global string, snapshot and snapshot string values.
    void copyCurrentState(OrvDevice* from, OrvDevice* to);

signals:
    void currentDeviceChanged();
    void connectedDevicesChanged();
    void detectedDevicesChanged();
    void wiredDeviceChanged();
    void tunnelledDeviceChanged();
    void connectToDetectedMixer(Device* device, bool wired, void* controller);
    void disconnectFromMixer(Device* device, bool wired, bool fromNotify, void* controller);
    void mixerReleased(Device* device);
    void deviceRemoved();

public slots:
    // Never emitted to; wired at start-up.
    void startMixing();
    void stopMixing();
    void addDetectedMixerFromRecord(BonjourRecord record);
    void updateDetectedMixerFromRecord(BonjourRecord record);
    void removeDetectedMixerFromRecord(BonjourRecord record);
    void clearDetectedMixers();

    // Puts an offline mixer of that model in the connected mixer's place.
    // Invoked by name from the communications thread, blocking queued.
    void addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify = false) override;
    // A mixer's deviceOffline: the offline mixer of its model takes its
    // place while it is the current one; a mixer left before its word came
    // changes nothing. Called directly, it always acts.
    void setOfflineDeviceByModel(TolvanEnums::CORVANE_model model, bool fromNotify);
    // Makes a detected (or added) mixer current and connects it.
    void addConnectedMixerFromDetected(Device* device);
    // A mixer at a fixed IPv4 address (strict dotted decimal), port 50001;
    // the kept mixer of that model, address and port when there is one.
    void addConnectedMixerFromIPAddress(QString address, TolvanEnums::CORVANE_model model);

private:
    static Device* devicesContains(const QList<Device*>& list, const BonjourRecord* record);
    void keep(Device* device);

    Device* currentDevice = nullptr;
    QList<Device*> detectedDevices;
    QList<QObject*> detectedDeviceObjects;
    QList<Device*> keptDevices;
    QList<Device*> connectedDevices;
    QList<QObject*> connectedDeviceObjects;
};
