#pragma once

#include "BonjourRecord.h"

#include <QList>
#include <QObject>

class CarilloDevice;
class Device;
class QTimer;

// The communications-side manager, living on the communications thread. It
// drives every device connection with one repeating 25 ms tick
// (comms_timer_fired), keeps one device connection per mixer service name and
// connects and releases mixers for the mixer manager. Browsing and the speaker
// side grow here: until then no service is reported, and the record and
// speaker signals are declared for the start-up wiring only.
class ConnectivityManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int commsTickMs = 25;

    // The manager; the first call builds the controller, which builds the
    // manager and starts the communications thread.
    static QObject* get_instance();
    // Deletes the controller (stopping the thread) when there is one.
    static void free_instance();

    ConnectivityManager();
    ~ConnectivityManager() override;

    // The last application state reported (Qt::ApplicationInactive at first).
    Qt::ApplicationState getAppState() const { return appState; }
    // Device connections of mixers, in order of creation; read on the
    // communications thread.
    QList<CarilloDevice*> getMixerConnections() const { return mixerConnections; }

signals:
    // Every 25 ms on the communications thread.
    void comms_timer_fired();

    void start_mixing();
    void stop_mixing();
    void addDetectedMixerFromRecord(BonjourRecord record);
    void updateDetectedMixerFromRecord(BonjourRecord record);
    void removeDetectedMixerFromRecord(BonjourRecord record);
    void clearDetectedMixers();
    void start_speaking();
    void stop_speaking();
    void addDetectedSpeakerFromRecord(BonjourRecord record);
    void updateDetectedSpeakerFromRecord(BonjourRecord record);
    void removeDetectedSpeakerFromRecord(BonjourRecord record);

public slots:
    void commsTimerFired();

    // Finds or creates the mixer's device connection, wires it to the mixer
    // when it is new or was released, and connects it unless it is already
    // connecting or online. The second and third argument are ignored.
    void connectToDetectedMixer(Device* device, bool wired, void* controller);
    // Closes the mixer's device connection and cuts the wiring.
    void disconnectFromMixer(Device* device, bool wired, bool fromNotify, void* controller);
    // Reports the released mixer's service as removed.
    void deviceReleased(Device* device);
    void deviceDisconnected();
    void connectionFail(CarilloDevice* connection, uint delayMs);
    void beginUpdating();
    void endUpdating();

    void fastConnectToDetectedSpeaker(Device* device);
    void pollDetectedSpeaker(Device* device, bool poll);
    void connectToDetectedSpeaker(Device* device, bool identify);
    void disconnectFromSpeaker(Device* device);

    void appStateChanged(Qt::ApplicationState state);

    // The application is quitting: stops the timers and closes every device
    // connection, on the communications thread, so the thread can end with
    // nothing running. Nothing reconnects afterwards.
    void shutDown();

private:
    CarilloDevice* mixerFromRecord(const BonjourRecord* record) const;
    void connectMixer(Device* mixer, CarilloDevice* connection);
    void disconnectMixer(Device* mixer, CarilloDevice* connection);

    QTimer* commsTimer = nullptr;
    Qt::ApplicationState appState = Qt::ApplicationInactive;
    QList<CarilloDevice*> mixerConnections;
    QList<CarilloDevice*> speakerConnections;
    bool updating = false;
    bool shutDownDone = false;
};
