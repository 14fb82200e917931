#pragma once

#include "BonjourRecord.h"
#include "CommsTick.h"
#include "QZeroConf.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <atomic>
#include <functional>

class CarilloDevice;
class OrvDevice;

class CarilloDevice;
class Device;
class QTimer;

// The communications-side manager, living on the communications thread. It
// drives every device connection with one repeating 25 ms tick
// (comms_timer_fired), keeps one device connection per mixer service name and
// connects and releases mixers for the mixer manager, keeps one device
// connection per speaker service name for the speaker manager (fast connects
// for the array record, polling, full connections), and browses for
// "_carillo._tcp" while a view asks for it, reporting supported mixers (and
// speakers while the speakers view is open) to the managers.
class ConnectivityManager : public CommsTick
{
    Q_OBJECT

public:
    static constexpr int commsTickMs = 25;
    // The quit's orderly closes, after the last changes have gone out
    // (within closeSendingMs): well inside the application's bound on the
    // thread's end.
    static constexpr int quitCloseBoundMs = 1000;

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
    // Device connections of speakers, in order of creation; read on the
    // communications thread.
    QList<CarilloDevice*> getSpeakerConnections() const { return speakerConnections; }

    // Builds each new browser object; tests put a scripted browser here.
    static std::function<QZeroConf*()> browserFactory;

    QZeroConf* getBrowser() const { return browser; }
    bool isBrowsing() const { return browsing; }
    int getViewMode() const { return viewMode; }
    bool isRestartPending() const;
    int recordCount() const { return records.size(); }

signals:
    void start_mixing();
    void stop_mixing();
    void start_browsing();
    void stop_browsing();
    void restart_browsing();
    void addDetectedMixerFromRecord(BonjourRecord record);
    void updateDetectedMixerFromRecord(BonjourRecord record);
    void removeDetectedMixerFromRecord(BonjourRecord record);
    void clearDetectedMixers();
    void start_speaking();
    void stop_speaking();
    void addDetectedSpeakerFromRecord(BonjourRecord record);
    void updateDetectedSpeakerFromRecord(BonjourRecord record);
    void removeDetectedSpeakerFromRecord(BonjourRecord record);

    // A mixer and its connection were joined (on) or parted (off), on the
    // communications thread. The application connects directly and wires
    // the objects this layer does not know (recorders, the show library).
    void mixerWiringChanged(bool on, OrvDevice* mixer, CarilloDevice* connection);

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

    // Finds or creates the speaker's device connection, wires it for the
    // short connection (once, however often this is called) and opens it
    // to fetch the box's array record.
    void fastConnectToDetectedSpeaker(Device* device);
    // Starts (once) or stops polling the box for array changes.
    void pollDetectedSpeaker(Device* device, bool poll);
    // Wires the speaker's reports and user parameters to its connection
    // and opens the full connection; the box identifies itself on request.
    void connectToDetectedSpeaker(Device* device, bool identify);
    // Closes the speaker's connection and cuts the full-connection wiring.
    void disconnectFromSpeaker(Device* device);

    void appStateChanged(Qt::ApplicationState state);

    // Called by the QML views, on the GUI thread.
    void mixersViewWillAppear();
    void mixersViewWillDisappear();
    void controllersViewWillAppear();
    void controllersViewWillDisappear();
    void speakersViewWillAppear();
    void speakersViewWillDisappear();

    void startBrowser();
    void stopBrowser();
    void restartBrowser();
    void bonjourError(QZeroConf::error_t error);
    void serviceAdded(QZeroConfService service);
    void serviceUpdated(QZeroConfService service);
    void serviceRemoved(QZeroConfService service);
    void browserDropped(QZeroConfService service);

    // The application is quitting: stops the timers and closes every device
    // connection in order, on the communications thread, so the thread can
    // end with nothing running. The user's last changes go out first, on
    // every connection at once (the current mixer's first), each connection
    // waiting for the answers within its own draining bound (closeSendingMs)
    // while they come (quitReplyWaitMs each); then the orderly closes take
    // at most quitCloseBoundMs for all of them. The changes of the GUI thread's
    // last turn must be handed over before (Device::flushChanges).
    // Nothing reconnects afterwards.
    void shutDown();

private:
    void createBrowser();
    void destroyBrowser();
    // Classifies a record and reports it as added (true) or removed.
    void reportService(const BonjourRecord* record, bool added);
    void addService(const BonjourRecord* record) { reportService(record, true); }
    void removeService(const BonjourRecord* record) { reportService(record, false); }
    BonjourRecord* deviceFromRecord(const BonjourRecord* record) const;
    CarilloDevice* mixerFromRecord(const BonjourRecord* record) const;
    // The mixer connection wired to that mixer object, if any.
    CarilloDevice* mixerServing(const Device* mixer) const;
    void connectMixer(Device* mixer, CarilloDevice* connection);
    void disconnectMixer(Device* mixer, CarilloDevice* connection);
    CarilloDevice* speakerFromRecord(const BonjourRecord* record) const;
    void disconnectSpeaker(Device* speaker, CarilloDevice* connection);
    // A mixer added by address gets no DNS-SD report when it comes back, so
    // its lost connection is retried here, with back-off, until it answers
    // or the mixer is released.
    void scheduleAddressRetry(CarilloDevice* connection);
    void retryAddress(CarilloDevice* connection);

    QTimer* restartTimer = nullptr;
    QTimer* commsTimer = nullptr;
    Qt::ApplicationState appState = Qt::ApplicationInactive;
    // Written by the views on the GUI thread, read here.
    std::atomic<int> viewMode { 0 };
    QZeroConf* browser = nullptr;
    QList<BonjourRecord*> records;
    bool browsing = false;
    QList<CarilloDevice*> mixerConnections;
    QList<CarilloDevice*> speakerConnections;
    bool updating = false;
    bool shutDownDone = false;
    QHash<CarilloDevice*, int> addressRetryDelayMs;
    QHash<CarilloDevice*, QTimer*> addressRetryTimers;
    // The service name of the added mixer each connection was made for: a
    // rename renames the connection's record, while the mixer is picked
    // again under this name.
    QHash<CarilloDevice*, QString> addedMixerServices;

public:
    // The delay before the next retry of that connection, -1 when none waits.
    int addressRetryDelay(CarilloDevice* connection) const;
};
