#pragma once

#include "BonjourRecord.h"

#include <QObject>

class Device;

// The GUI-side list of speaker boxes (QML _speakers); for now the signals and
// slots that start-up wires to the connectivity manager. No speaker service is
// reported in this system, so the slots have nothing to do yet.
class SpeakerManager : public QObject
{
    Q_OBJECT

public:
    static SpeakerManager* singleton();

    explicit SpeakerManager(QObject* parent = nullptr);

signals:
    void fastConnectToDetectedSpeaker(Device* device);
    void pollDetectedDevice(Device* device, bool poll);
    void connectToDetectedSpeaker(Device* device, bool identify);
    void deviceRemoved();
    void disconnectFromSpeaker(Device* device);

public slots:
    void startSpeaking();
    void stopSpeaking();
    void addDetectedSpeakerFromRecord(BonjourRecord record);
    void updateDetectedSpeakerFromRecord(BonjourRecord record);
    void removeDetectedSpeakerFromRecord(BonjourRecord record);
};
