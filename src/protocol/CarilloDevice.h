#pragma once

#include "BonjourRecord.h"
#include "CarilloMessage.h"
#include "CommsTick.h"
#include "MeterReading.h"
#include "QNotification.h"
#include "TolvanEnums.h"
#include "array_info.h"
#include "carillo_codec.h"
#include "carillo_vocabulary.h"
#include "ConnectionSession.h"
#include "DeviceInfo.h"
#include "DeviceLink.h"
#include "DeviceRequests.h"
#include "DeviceTransfers.h"
#include "MachineContext.h"
#include "NetworkInfo.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <memory>

class BlackMachine;
class UpdateFlow;
class DeviceAlerts;
class AppEventHandlers;
class ConnectMachine;
class DeleteMachine;
class DisconnectMachine;
class EraseMachine;
class FileHandlers;
class FileObject;
class FileTransferObject;
class GetMachine;
class NameMachine;
class OrvDevice;
class Parameter;
class ParameterHandlers;
class ParameterMachine;
class PullMachine;
class PushMachine;
class QTcpSocket;
class QTimer;
class ReadMachine;
class Show;
class SpacedPoll;
class StateEvent;
class StatusHandlers;
class StoreMachine;
class SubscribeMachine;
class SystemHandlers;
class WhiteMachine;
class WriteMachine;

// The connection with one device (a mixer or one networked speaker) over the
// framed binary protocol. Created once per DNS-SD service name by the
// connectivity manager and kept for the life of the process; lives on the
// communications thread, where every member runs.
//
// Life cycle: closed (no socket) -> opening (openSocket, watchdog) ->
// ready (fullConnection or fastConnection start the link) -> closed again
// through closeConnection. The protocol side restarts only through
// resetConnectionWithDelay.
//
// The bytes (socket, receive buffer, outgoing queue, tick, keep-alive and
// resends) are the DeviceLink's; this class is its owner and its frame sink:
// it decides when to open, close and reopen, runs the tick's own phases (a
// pending device disconnect, the parameter send phase) and routes each frame
// by id and sub-code to the message handlers below, answering with ACK or
// NACK.
//
// Handler contract: a handler takes the decoded frame and an error text
// (written on failure) and returns the error code it answers with, 0 for
// success. Depending on the frame it also takes a follow-up request slot
// (CarilloMessage**) with its note, enqueued after the answer, and, for device
// messages, a reply slot for a data reply it built itself (a plain ACK is sent
// otherwise). A machine step (StateEvent) is passed on with StateEvent::forward.
//
// Operation machines: one of each kind per connection, created at
// construction; file transfers get a GetMachine or PostMachine each, kept in
// transferMachines by process id. Machines reach the connection through its
// MachineContext; what they share with the handlers is the session().
class CarilloDevice : public QObject, public MachineContext, private LinkOwner, private FrameSink
{
    Q_OBJECT

    // Lets tests set up states that take a whole exchange to reach.
    // The connect sequence's tests set up identity and show state.
    // The message handlers' tests set up machine states.

public:
    static constexpr quint32 initialMaxMessageWords = 128;

    // Builds the connection from a discovered service; the record is copied.
    CarilloDevice(BonjourRecord* record, QObject* parent = nullptr);
    ~CarilloDevice() override;

    // ---- Identity -----------------------------------------------------------
    // Who the connection talks to.
    const DeviceIdentity& identity() const override { return deviceIdentity; }
    void setMacAddress(qint64 mac) { deviceIdentity.macAddress = mac; }
    // Always false: this system makes no wired-accessory connections.
    bool isWired() const override { return false; }
    // Releases the current record and keeps a copy of the given one (none
    // for null).
    void update_record(BonjourRecord* newRecord);
    // Stores the name, renames the mixer object's record and reports it.
    void setUserName(QString name);
    // The next transfer process id: 1 .. 2147483647, then 1 again.
    int newProcessId();

    // ---- Wiring by the connectivity manager ---------------------------------
    OrvDevice* getDevice() const override { return device; }
    void setDevice(OrvDevice* orvDevice) { device = orvDevice; }
    // Where the connection stands and how it is to connect next.
    ConnectionWiring& wiring() { return wiringState; }
    const ConnectionWiring& wiring() const override { return wiringState; }

    // The socket, queue and tick.
    DeviceLink& link() { return *deviceLink; }
    const DeviceLink& link() const { return *deviceLink; }

    // ---- State, read by the machines, the manager and tests ------------------
    bool isReady() const override { return deviceLink->isLive(); }
    bool isChangesLocked() const override { return changesLocked; }
    void setChangesLocked(bool locked) override { changesLocked = locked; }
    quint32 getMaxMessageWords() const { return maxMessageWords; }
    quint32 getFileChunkWords() const override { return fileChunkWords; }
    // The device's largest message (its GET SYSTEM STATUS 2 answer); the
    // file chunk is 7 words smaller.
    void setMaxMessageWords(quint32 words);
    bool isWatchdogActive() const;
    const QList<QVariant*>& getMeterIds() const override { return meterIds; }
    quint32 getPendingDelay() const { return pendingDelay; }
    // The delay asked for by a running reconnect delay, -1 when none runs.
    int getReconnectDelay() const;
    bool isUpdateTimerActive() const;
    QTimer* getUpdateTimer() const override { return updateTimer; }
    // Spaces and bounds the busy answers to PROCESS FILES.
    SpacedPoll* processFilesPoll() const { return processPoll; }
    int changedParameterCount() const { return changedParameters.size(); }
    // The locks, file handshake and reports the machines and handlers share.
    ConnectionSession& session() override { return sessionState; }
    const ConnectionSession& session() const { return sessionState; }

    // The operation machines, one of each kind.
    const ConnectionMachines& machines() const override { return operationMachines; }

    // ---- Operations used by the handlers and the machines --------------------
    // The model's name as the user knows it, for texts.
    QString deviceModelName() const override;
    // Appends to the outgoing queue (ignores null); sent on a later tick.
    void enqueueMessage(CarilloMessage* message) override { deviceLink->enqueue(message); }
    // Clears the four show-lock level flags.
    void resetLocking() override;
    // Adds ms to the delay before the next reopen.
    void playDeadForMSeconds(uint ms) override;
    // Logs one line of the per-frame trace (category "tessara.protocol.wire",
    // off for debug by default).
    void writeToLog(const QString& text);
    // Starts a synchronisation of the device's whole state: SYNC CURRENT
    // STATE to send, syncing_changed(true).
    StateEvent* kickstartSync() override;
    // Tells the mixer object whether a state dump runs; remembered so a
    // lost connection can clear it.
    void announceSyncing(bool syncing) override;
    // Resets every running operation after a failed exchange; asks the
    // device to DISCONNECT when one was running.
    void cleanUp();
    // Closes (reason letter for the log) and reopens after the pending delay
    // plus ms; at once when both are 0 or a fast identify is wanted.
    void resetConnectionWithDelay(uint ms, char reason);
    void closeConnection(char reason, bool fromNotify = false);

    // A machine step whose request is sent: enqueued, the event released.
    void sendEvent(StateEvent* event) override { deviceLink->send(event); }
    // Tells the listeners what a machine reached.
    void report(MachineReport what) override;

    // ---- Transfers ------------------------------------------------------------
    // The transfers from files and their machines.
    DeviceTransfers& transfers() override { return *fileTransfers; }
    const DeviceTransfers& transfers() const { return *fileTransfers; }

    // Releases the mixer object's show-operation lock after a show edit was
    // stopped without its own unlock.
    void releaseShowEditLock();
    // Keeps the name the user gave the device: the service record is renamed
    // at once; the mixer object hears it when the device reports it.
    void keepGivenName(const QString& name);
    // The request slots of the GUI side.
    DeviceRequests& requests() { return *deviceRequests; }

    // ---- Alerts ---------------------------------------------------------------
    // The alerts and dialogs shown to the user.
    DeviceAlerts& alerts() override { return *deviceAlerts; }
    // Carries out the device's request to disconnect (on the tick after its
    // DISCONNECT message was acknowledged).
    void disconnectDevice(carillo_disconnect_code code);

    // ---- Dispatch -------------------------------------------------------------
    void carilloHandleReply(carillo_message* frame);
    void carilloHandleMessage(carillo_message* frame);
    // True when the outstanding request will be sent again.
    bool carilloHandleNack(unsigned char id, carillo_error_code code, quint8 sequence);

    // True when anyone listens to update_meter: single readings cost a
    // signal each.
    bool hasSingleMeterListeners() const;

    // ---- Parameter send phase ---------------------------------------------------
    void updateParameters();

    // ---- Message handlers, by group (reached through MessageRoutes) -----------
    SystemHandlers& system() { return *systemHandlers; }
    StatusHandlers& status() { return *statusHandlers; }
    ParameterHandlers& parameters() { return *parameterHandlers; }
    FileHandlers& files() { return *fileHandlers; }
    AppEventHandlers& appEvents() { return *appEventHandlers; }

    // ---- Transfers, used by the transfer and show machines ---------------------
    // PROCESS FILES as a machine step; its busy answers are asked again,
    // spaced and bounded.
    StateEvent* processFiles() override;
    // A transfer cannot go on: the running operations are reset (the device
    // is asked to DISCONNECT when one was running, and text is the notice
    // shown on its reply), or the text is shown at once when none was.
    void transferProblem(const QString& text) override;

signals:
    void device_fail(CarilloDevice* connection, uint delayMs);
    void device_online(bool online);
    void go_offline();
    void go_to_wired_device();
    void got_hard_info(QVariantMap info);
    void got_soft_info(QVariantMap info);
    void got_device_name(QString name);
    void syncing_changed(bool syncing);
    void update_speaker(array_info info);
    // Each reading on its own, for whoever listens to single readings.
    void update_meter(int meterId, QVariant level);
    // Every reading of one meter message at once: one event across threads.
    void update_meters(MeterReadings readings);
    void update_parameter(bool compareOnly, int target, int subFlags, int pid, uint raw);
    void update_string_parameter(bool compareOnly, int target, int labelId, QString text);
    void load_current_show();
    void tunnel_to_mixer(void* connection);
    // A request slot refused its request and sent nothing: the slot's name
    // and a text for the user.
    void request_refused(QString request, QString reason);
    void begin_update();
    void end_update();

public slots:
    // Called by the connectivity manager.
    void connectToDevice();
    void disconnectFromDevice(bool fromNotify = false) override;
    // The close at quit, when the thread ends right after: the connection
    // ends in order within the deadline (what is written goes out, the mixer
    // is told with FIN and read from until it closes too), and only what is
    // still open then is aborted. A socket closed with unread data, or
    // receiving after it closed, answers the mixer with a reset.
    void closeInOrder(QDeadlineTimer deadline);
    void killPolling();
    void connectedIdentify();
    void detectedIdentify();

    // The sender's valueReadyToBeSent: remembers the parameter for the next
    // send phase. Senders that are no Parameter are ignored.
    void updateChangedParameters();

    // The displayed meters changed: the meter list is built anew and sent
    // once the connection is up and the connect sequence has released it.
    void updateDisplayedMeters();

private slots:
    void fullConnection();
    void fastConnection();
    void closeSocket();
    void displayError(QAbstractSocket::SocketError error);
    void delayTimerFired();
    void watchdogTimerFired();

private:
    void init();
    void openSocket(const QHostAddress& address, quint16 port);
    // Releases the socket (deferred); peerClosed: its disconnected signal.
    void releaseSocket(bool peerClosed);
    void initializeConnection();
    void tearDownConnection();
    // The link's owner and sink.
    void restartLink(uint delayMs, char reason) override;
    void resendsExhausted() override;
    void tickPhaseRun(int phase) override;
    void replyReceived(carillo_message* frame) override;
    void nackReceived(quint8 id, carillo_error_code code, quint8 sequence) override;
    void messageReceived(carillo_message* frame) override;


    DeviceIdentity deviceIdentity;
    OrvDevice* device = nullptr;

    // Connection state.
    ConnectionWiring wiringState;
    DeviceLink* deviceLink = nullptr;
    bool closing = false;
    bool fastIdentifyWanted = false;
    quint32 pendingDelay = 0;
    bool syncingAnnounced = false; // the mixer object was told it is syncing
    QTimer* delayTimer = nullptr;
    int askedReconnectDelay = -1; // what the running delay timer was asked to wait
    QTimer* watchdogTimer = nullptr;
    QTimer* updateTimer = nullptr;

    // Protocol state.
    bool changesLocked = true;
    quint32 maxMessageWords = initialMaxMessageWords;
    quint32 fileChunkWords = initialMaxMessageWords - 7;
    // Parameters changed since the last send phase; the weak pointer keeps a
    // parameter deleted meanwhile from being read.
    QHash<Parameter*, QPointer<Parameter>> changedParameters;
    QVector<QList<Parameter*>> targetLists;
    QList<QVariant*> meterIds;

    // Operation state.
    ConnectionMachines operationMachines;
    SpacedPoll* processPoll = nullptr;

    ConnectionSession sessionState;

    std::unique_ptr<DeviceTransfers> fileTransfers;
    DeviceRequests* deviceRequests = nullptr;
    DeviceAlerts* deviceAlerts = nullptr;
    std::unique_ptr<SystemHandlers> systemHandlers;
    std::unique_ptr<StatusHandlers> statusHandlers;
    std::unique_ptr<ParameterHandlers> parameterHandlers;
    std::unique_ptr<FileHandlers> fileHandlers;
    std::unique_ptr<AppEventHandlers> appEventHandlers;


    Q_DISABLE_COPY(CarilloDevice)
};
