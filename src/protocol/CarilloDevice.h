#pragma once

#include "BonjourRecord.h"
#include "CarilloMessage.h"
#include "ConnectionEvents.h"
#include "ConnectionSession.h"
#include "DeviceInfo.h"
#include "DeviceLink.h"
#include "DeviceRequests.h"
#include "DeviceTransfers.h"
#include "HeldValueRecord.h"
#include "MachineContext.h"
#include "NetworkInfo.h"
#include "ConnectionRequests.h"
#include "TolvanEnums.h"
#include "carillo_codec.h"
#include "carillo_vocabulary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class AppEventHandlers;
class ConnectionLifecycle;
class DeviceAlerts;
class FileHandlers;
class MessageDispatcher;
class OrvDevice;
class ParameterHandlers;
class ParameterSendPhase;
class StateEvent;
class StatusHandlers;
class SystemHandlers;

// The message handlers of one connection, by group; MessageRoutes maps each
// (message id, sub-code) to one of them.
struct MessageHandlers {
    std::unique_ptr<SystemHandlers> system;
    std::unique_ptr<StatusHandlers> status;
    std::unique_ptr<ParameterHandlers> parameters;
    std::unique_ptr<FileHandlers> files;
    std::unique_ptr<AppEventHandlers> appEvents;
};

// The connection with one device (a mixer or one networked speaker) over the
// framed binary protocol. Created once per DNS-SD service name by the
// connectivity manager and kept for the life of the process; lives on the
// communications thread, where every member and part runs.
//
// The connection is its parts, each with one role:
// - link(): the socket, receive buffer, outgoing queue, tick, keep-alive and
//   resends (DeviceLink);
// - lifecycle(): when to open, close and reopen, the watchdog and the
//   reconnect delay; the link's owner (ConnectionLifecycle);
// - dispatcher(): each frame to its handler by id and sub-code, answered
//   with ACK or NACK; the link's frame sink (MessageDispatcher);
// - handlers(): the message handlers by group;
// - sendPhase(): the parameter changes handed over since the last tick, as
//   values, and the meter list (ParameterSendPhase);
// - machines(): the operation machines, one of each kind, and transfers():
//   the file transfers with a machine each;
// - requests(): the GUI side's request slots; alerts(): what is shown to the
//   user; events(): what listeners hear.
// The machines reach the connection through its MachineContext; what they
// share with the handlers is the session().
class CarilloDevice : public QObject, public MachineContext
{
    Q_OBJECT

public:
    // Builds the connection from a discovered service; the record is copied.
    CarilloDevice(BonjourRecord* record, QObject* parent = nullptr);
    ~CarilloDevice() override;

    // ---- Who it talks to, and how it is wired ------------------------------------
    const DeviceIdentity& identity() const override { return deviceIdentity; }
    DeviceIdentity& identity() { return deviceIdentity; }
    // Always false: this system makes no wired-accessory connections.
    bool isWired() const override { return false; }
    OrvDevice* getDevice() const override { return device; }
    void setDevice(OrvDevice* orvDevice) { device = orvDevice; }
    // Where the connection stands and how it is to connect next, as the
    // connectivity manager keeps it.
    ConnectionWiring& wiring() { return wiringState; }
    const ConnectionWiring& wiring() const override { return wiringState; }
    // The model's name as the user knows it, for texts.
    QString deviceModelName() const override;

    // ---- Parts ----------------------------------------------------------------------
    DeviceLink& link() const { return *deviceLink; }
    ConnectionLifecycle& lifecycle() const { return *connectionLifecycle; }
    MessageDispatcher& dispatcher() const { return *messageDispatcher; }
    const MessageHandlers& handlers() const { return messageHandlers; }
    ParameterSendPhase& sendPhase() const { return *parameterSendPhase; }
    DeviceRequests& requests() const { return *deviceRequests; }
    ConnectionEvents& events() const { return *connectionEvents; }
    DeviceAlerts& alerts() override { return *deviceAlerts; }
    DeviceTransfers& transfers() override { return *fileTransfers; }
    // The locks, file handshake and reports the machines and handlers share.
    ConnectionSession& session() override { return sessionState; }
    const ConnectionSession& session() const { return sessionState; }
    const ConnectionMachines& machines() const override { return operationMachines; }
    // What the device holds as far as this connection has seen.
    HeldValueRecord& heldValues() { return heldRecord; }
    DeviceHeldValues deviceHolds() const override;

    // ---- What the machines and handlers ask ----------------------------------------------
    // The link is live and serves every operation: not merely sending the
    // user's last changes before a close, nor stopped within a close.
    bool isReady() const override;
    const QList<QVariant*>& getMeterIds() const override;
    // Appends to the outgoing queue (ignores null); sent on a later tick.
    void enqueueMessage(CarilloMessage* message) override { deviceLink->enqueue(message); }
    // A machine step whose request is sent: enqueued, the event released.
    void sendEvent(StateEvent* event) override { deviceLink->send(event); }
    // Starts a synchronisation of the device's whole state: SYNC CURRENT
    // STATE to send, syncing_changed(true).
    StateEvent* kickstartSync() override;
    void announceSyncing(bool syncing) override;
    void playDeadForMSeconds(uint ms) override;
    void disconnectFromDevice(bool fromNotify = false) override;
    // Tells the listeners what a machine reached.
    void report(MachineReport what) override;
    // Resets every running operation after a failed exchange; asks the
    // device to DISCONNECT when one was running.
    void cleanUp();
    // Releases the mixer object's show-operation lock after a show edit was
    // stopped without its own unlock.
    void releaseShowEditLock();
    // A transfer cannot go on: the running operations are reset (the device
    // is asked to DISCONNECT when one was running, and text is the notice
    // shown on its reply), or the text is shown at once when none was.
    void transferProblem(const QString& text) override;

private:
    void createMachines();

    DeviceIdentity deviceIdentity;
    OrvDevice* device = nullptr;
    ConnectionWiring wiringState;
    ConnectionSession sessionState;
    ConnectionMachines operationMachines;
    HeldValueRecord heldRecord;
    MessageHandlers messageHandlers;

    ConnectionEvents* connectionEvents = nullptr;
    ConnectionLifecycle* connectionLifecycle = nullptr;
    std::unique_ptr<MessageDispatcher> messageDispatcher;
    DeviceLink* deviceLink = nullptr;
    ParameterSendPhase* parameterSendPhase = nullptr;
    std::unique_ptr<DeviceTransfers> fileTransfers;
    DeviceRequests* deviceRequests = nullptr;
    DeviceAlerts* deviceAlerts = nullptr;

    Q_DISABLE_COPY(CarilloDevice)
};
