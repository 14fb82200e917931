#pragma once

#include "BonjourRecord.h"

#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QObjectList>
#include <QPointer>

class Agglomeration;
class Device;
class SkerryDevice;

// The GUI-side owner of every speaker box met (QML _speakers): it has each
// new box's connection read where the box hangs, sorts single boxes into
// groups of their own, assembles arrays from their fragments top down, and
// asks the communications side for fast connects, polling, full connections
// and releases.
//
// Boxes and groups handed to the communications side by pointer are released
// only after that side has run every call queued before the release (see
// setCommsContext), so it never reaches a box that is gone. The manager owns
// its groups (which own their members), the boxes in triage and the array
// fragments.
class SpeakerManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showFragmentProduct READ getShowFragmentProduct NOTIFY showFragmentProductChanged)
    Q_PROPERTY(int arrayFragmentsCount READ getArrayFragmentsCount NOTIFY arrayFragmentsChanged)
    Q_PROPERTY(QList<QObject*> detectedDevices READ getDetectedDevicesAsObjects NOTIFY detectedDevicesChanged)
    Q_PROPERTY(QList<QObject*> connectedDevices READ getConnectedDevicesAsObjects NOTIFY connectedDevicesChanged)

public:
    static SpeakerManager* singleton();

    explicit SpeakerManager(QObject* parent = nullptr);
    // Releases every group, waiting box and fragment it holds, through the
    // communications side while that side still runs.
    ~SpeakerManager() override;

    // An object living on the thread that receives the manager's signals.
    // Releases are routed through it so they follow every call queued
    // there before. Without one, released objects go by deferred deletion.
    void setCommsContext(QObject* context) { m_commsContext = context; }

    Device* connectedDevicesContains(const BonjourRecord* record) const;
    Device* detectedDevicesContains(const BonjourRecord* record) const;
    Device* triageDevicesContains(const BonjourRecord* record) const;
    void addTriageDevice(Device* device);
    void assembleFragments(SkerryDevice* device);
    void addDetectedDevice(Agglomeration* group);
    void removeDetectedDevice(Agglomeration* group);
    bool removeArrayFragment(uint serial, bool release);
    void purgeDeviceByRecord(const BonjourRecord* record);
    int getArrayFragmentsCount() const { return m_fragments.size(); }
    bool getShowFragmentProduct() const { return m_showFragmentProduct; }
    void setShowFragmentProduct();
    QList<Device*> getTriageDevices() const { return m_triage; }
    // Every box held here hands the changes taken so far over to its
    // connection now (the program quits).
    void flushChanges();

signals:
    void fastConnectToDetectedSpeaker(Device* device);
    void pollDetectedDevice(Device* device, bool poll);
    void connectToDetectedSpeaker(Device* device, bool identify);
    void deviceRemoved();
    void disconnectFromSpeaker(Device* device);
    void showFragmentProductChanged();
    void arrayFragmentsChanged();
    void detectedDevicesChanged();
    void connectedDevicesChanged();

public slots:
    void startSpeaking();
    void stopSpeaking();
    void addDetectedSpeakerFromRecord(BonjourRecord record);
    void updateDetectedSpeakerFromRecord(BonjourRecord record);
    void removeDetectedSpeakerFromRecord(BonjourRecord record);
    void triageDevice(SkerryDevice* device);
    void updateArray(SkerryDevice* device);

    void shelfOpened();
    void shelfClosed();
    void identifyDetected(Agglomeration* group);
    void identifyConnected(Agglomeration* group);
    void addConnectedSpeakerFromDetected(Agglomeration* group);
    void removeConnectedSpeaker(Agglomeration* group);
    QList<Agglomeration*> getDetectedDevices() const { return m_detected; }
    QObjectList getDetectedDevicesAsObjects() const { return m_detectedObjects; }
    QList<Agglomeration*> getConnectedDevices() const { return m_connected; }
    QObjectList getConnectedDevicesAsObjects() const { return m_connectedObjects; }

private:
    void connectBox(SkerryDevice* box);
    void disconnectBox(Device* box, bool triage, bool update);
    void pollAll(const QList<Agglomeration*>& groups, bool poll);
    void pollFragments();
    QList<SkerryDevice*> takeArrayFragments(uint serial);
    void releaseFragment(SkerryDevice* box);
    void release(QObject* object);

    bool m_shelfOpen = false;
    QList<Device*> m_triage;
    bool m_showFragmentProduct = false;
    QMultiMap<quint8, SkerryDevice*> m_fragments;
    QList<Agglomeration*> m_detected;
    QObjectList m_detectedObjects;
    QList<Agglomeration*> m_connected;
    QObjectList m_connectedObjects;
    QPointer<QObject> m_commsContext;
};
