// Construction of a connection from its service name, its parts, and the
// reset of every operation machine after a failed exchange.

#include "CarilloDevice.h"

#include "AppEventHandlers.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "ConnectionLifecycle.h"
#include "DeviceAlerts.h"
#include "DeviceNames.h"
#include "DisconnectMachine.h"
#include "MixerModelTable.h"
#include "EraseMachine.h"
#include "FileHandlers.h"
#include "LogCategories.h"
#include "MessageDispatcher.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "ParameterHandlers.h"
#include "ParameterMachine.h"
#include "ParameterSendPhase.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "SnapshotEditMachine.h"
#include "StateEvent.h"
#include "StatusHandlers.h"
#include "SubscribeMachine.h"
#include "SystemHandlers.h"
#include "UpdateFlow.h"
#include "WriteMachine.h"

#include <QTimer>

namespace {

// Builds a device connection whole in one constructor: the service name decides brand, model and
// kind, then the parts and the operation machines are made around that identity. Later calls are
// largely handed on to the part that does the work, and machine reports become signals for
// listeners. Failed exchanges meet in cleanUp, which stops the running machines and queues a
// DISCONNECT unless one is pending, with flags in the shared session remembering that this is
// under way. transferProblem builds on it to choose between a notice kept for later and an
// immediate alert. Destruction stops the update deadline and the lifecycle before it deletes what
// they work with.
void registerConnectionTypes()
{
    // The static's initialiser runs once per process, however many connections are built, and C++
    // makes that first run thread-safe. Qt needs these registrations before it can carry such
    // arguments in queued signals between threads.
    static const bool done = [] {
        qRegisterMetaType<CarilloDevice*>("CarilloDevice*");
        qRegisterMetaType<array_info>("array_info");
        qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
        registerConnectionRequestTypes();
        return true;
    }();
    Q_UNUSED(done)
}

} // namespace

// ---- Construction -------------------------------------------------------------

CarilloDevice::CarilloDevice(BonjourRecord* sourceRecord, QObject* parent)
    : QObject(parent)
{
    registerConnectionTypes();
    deviceIdentity.replaceRecord(sourceRecord);
    // Without a record the name is empty and goes through the same brand test as any other name.
    const QString name = deviceIdentity.record ? deviceIdentity.record->name : QString();
    deviceIdentity.brand = name2brand(name);
    if (deviceIdentity.brand == TolvanEnums::TOLVAN_BRAND_CORVANE) {
        deviceIdentity.model = quint8(Corvane_name2model(name2modelName(name)));
        deviceIdentity.userName = Corvane_name2username(name);
        deviceIdentity.macAddress = -1;
        const MixerModelRecord* row = findMixerModel(deviceIdentity.model);
        // A model absent from the table gives a null row and falls back to Mixer; only a row that
        // is found with hasSendLists false gives MixerWithoutSendLists.
        deviceIdentity.kind = row && !row->hasSendLists ? DeviceKind::MixerWithoutSendLists : DeviceKind::Mixer;
    } else if (deviceIdentity.brand == TolvanEnums::TOLVAN_BRAND_BRASK) {
        deviceIdentity.kind = DeviceKind::Speaker;
        deviceIdentity.model = quint8(BRASK_name2model(name2modelName(name)));
        deviceIdentity.userName = QStringLiteral("BRASK");
        deviceIdentity.macAddress = qint64(BRASK_name2mac(name));
    } else {
        deviceIdentity.kind = DeviceKind::Other;
        deviceIdentity.model = 0;
        deviceIdentity.userName = QStringLiteral("Unknown");
    }

    // The parts; each takes the identity read above.
    connectionEvents = new ConnectionEvents(this);
    // Lifecycle and dispatcher must exist before the link, whose constructor gets references made
    // by dereferencing both pointers.
    connectionLifecycle = new ConnectionLifecycle(*this);
    messageDispatcher.reset(new MessageDispatcher(*this));
    deviceLink = new DeviceLink(*connectionLifecycle, *messageDispatcher, this);
    parameterSendPhase = new ParameterSendPhase(*this);
    fileTransfers.reset(new DeviceTransfers(*this));
    deviceRequests = new DeviceRequests(*this);
    deviceAlerts = new DeviceAlerts(*this, this);
    messageHandlers.system.reset(new SystemHandlers(*this));
    messageHandlers.status.reset(new StatusHandlers(*this));
    messageHandlers.parameters.reset(new ParameterHandlers(*this));
    messageHandlers.files.reset(new FileHandlers(*this));
    messageHandlers.appEvents.reset(new AppEventHandlers(*this));

    wiringState.state = ConnectionState::New;
    wiringState.fastConnectWanted = true;
    // Comes last because the machines reach the parts through the connection they are given.
    createMachines();
}

void CarilloDevice::createMachines()
{
    // Each machine gets the connection twice, as the context it works through and as its QObject
    // parent. Black and white are the same flow with a different target; delete, name and store
    // are one class told apart by its kind.
    operationMachines.blackMachine = UpdateFlow::create(UpdateFlow::MainApplication, this, this);
    operationMachines.connectMachine = new ConnectMachine(this, this);
    operationMachines.deleteMachine = new SnapshotEditMachine(SnapshotEditKind::Delete, this, this);
    operationMachines.disconnectMachine = new DisconnectMachine(this, this);
    operationMachines.eraseMachine = new EraseMachine(this, this);
    operationMachines.nameMachine = new SnapshotEditMachine(SnapshotEditKind::Name, this, this);
    operationMachines.parameterMachine = new ParameterMachine(this, this);
    operationMachines.pullMachine = new PullMachine(this, this);
    operationMachines.pushMachine = new PushMachine(this, this);
    operationMachines.readMachine = new ReadMachine(this, this);
    operationMachines.storeMachine = new SnapshotEditMachine(SnapshotEditKind::Store, this, this);
    operationMachines.whiteMachine = UpdateFlow::create(UpdateFlow::Updater, this, this);
    operationMachines.writeMachine = new WriteMachine(this, this);
    operationMachines.subscribeMachine = new SubscribeMachine(this, this);
}

CarilloDevice::~CarilloDevice()
{
    // The deadline and the lifecycle are stopped first, so that neither acts on machines or a link
    // deleted below.
    deviceAlerts->stopUpdateDeadline();
    connectionLifecycle->shutDown();
    // The machines are children, but they are released here while the
    // connection is still whole.
    delete operationMachines.blackMachine;
    delete operationMachines.connectMachine;
    delete operationMachines.deleteMachine;
    delete operationMachines.disconnectMachine;
    delete operationMachines.eraseMachine;
    delete operationMachines.nameMachine;
    delete operationMachines.parameterMachine;
    delete operationMachines.pullMachine;
    delete operationMachines.pushMachine;
    delete operationMachines.readMachine;
    delete operationMachines.storeMachine;
    delete operationMachines.whiteMachine;
    delete operationMachines.writeMachine;
    delete operationMachines.subscribeMachine;
    // The link goes after the machines, since they queue their messages through it. Deleting it by
    // hand also takes it off this object's child list, so ~QObject does not delete it again.
    delete deviceLink;
    deviceLink = nullptr;
    fileTransfers.reset();
    // qDeleteAll frees the entries but does not empty the list, so nothing may read readQueue
    // after this line.
    qDeleteAll(sessionState.readQueue);
    delete deviceIdentity.record;
}

QString CarilloDevice::deviceModelName() const
{
    if (device)
        return device->modelName();
    return OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(deviceIdentity.model));
}

const QList<QVariant*>& CarilloDevice::getMeterIds() const
{
    return parameterSendPhase->meterIds();
}

DeviceHeldValues CarilloDevice::deviceHolds() const
{
    return heldRecord.now(parameterSendPhase->changesBeforeReports());
}

StateEvent* CarilloDevice::kickstartSync()
{
    // True for a speaker, false for either kind of mixer. It is assigned on every start, so the
    // value of an earlier sync does not linger.
    sessionState.syncCompare = (deviceIdentity.kind == DeviceKind::Speaker);
    // Listeners hear of the sync before its request goes out: the event is only returned, and the
    // caller has to send or drop it.
    announceSyncing(true);
    return new StateEvent(CarilloSystemRequests::syncCurrentState(),
                          QStringLiteral("ENQUEUEing SYNC CURRENT STATE message..."));
}

void CarilloDevice::announceSyncing(bool syncing)
{
    connectionLifecycle->announceSyncing(syncing);
}

void CarilloDevice::playDeadForMSeconds(uint ms)
{
    connectionLifecycle->playDeadForMSeconds(ms);
}

void CarilloDevice::disconnectFromDevice(bool fromNotify)
{
    connectionLifecycle->disconnectFromDevice(fromNotify);
}

void CarilloDevice::report(MachineReport what)
{
    switch (what) {
    case MachineReport::Online:
        // The state is stored before the signal, so a directly connected slot that reads wiring()
        // already finds Online. The other reports only emit and leave the state as it was.
        wiringState.state = ConnectionState::Online;
        emit connectionEvents->device_online(true);
        break;
    case MachineReport::GoOffline:
        emit connectionEvents->go_offline();
        break;
    case MachineReport::LoadCurrentShow:
        emit connectionEvents->load_current_show();
        break;
    case MachineReport::TunnelToMixer:
        emit connectionEvents->tunnel_to_mixer(this);
        break;
    case MachineReport::BeginUpdate:
        emit connectionEvents->begin_update();
        break;
    case MachineReport::EndUpdate:
        emit connectionEvents->end_update();
        break;
    }
}

// ---- Reset of every operation -----------------------------------------------------

void CarilloDevice::releaseShowEditLock()
{
    // Does nothing without a device object or at lock level 0, so callers need not know whether a
    // lock is held.
    if (device && device->showLockLevel() != 0)
        device->unlockShowOperations();
}

// Works in two modes. The first failure stops the machines that are running, sets cleanUpPending
// and sees to a DISCONNECT. While that mark stands, a further failure sends the stop waypoint to
// the same machines, running or not, and returns without queuing another request. The disconnect
// machine is touched in neither mode.
void CarilloDevice::cleanUp()
{
    // A show edit stopped here never reaches its own unlock.
    if (sessionState.snapshotLockHeld || operationMachines.readMachine->isRunning() || operationMachines.parameterMachine->isRunning() || operationMachines.writeMachine->isRunning()
        || operationMachines.eraseMachine->isRunning() || operationMachines.storeMachine->isRunning() || operationMachines.deleteMachine->isRunning()
        || operationMachines.nameMachine->isRunning())
        releaseShowEditLock();
    sessionState.snapshotLockHeld = false;
    sessionState.crcReplyToggle = false;

    if (sessionState.cleanUpPending) {
        // A waypoint can hand back a follow-up event; dropping it keeps a machine that is being
        // stopped from sending anything more.
        StateEvent::drop(operationMachines.connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        StateEvent::drop(operationMachines.subscribeMachine->hitWaypoint(SUBSCRIBE_STOP, nullptr));
        StateEvent::drop(operationMachines.whiteMachine->hitWaypoint(WHITE_WAYPOINT_ABORT, nullptr));
        StateEvent::drop(operationMachines.blackMachine->hitWaypoint(BLACK_WAYPOINT_ABORT, nullptr));
        StateEvent::drop(operationMachines.pullMachine->hitWaypoint(PULL_CLEANUP, nullptr));
        StateEvent::drop(operationMachines.pushMachine->hitWaypoint(PUSH_RESET, nullptr));
        StateEvent::drop(operationMachines.readMachine->hitWaypoint(READ_STOP, nullptr));
        StateEvent::drop(operationMachines.parameterMachine->hitWaypoint(PARAMETER_CANCEL, nullptr));
        StateEvent::drop(operationMachines.writeMachine->hitWaypoint(WRITE_RESET, nullptr));
        StateEvent::drop(operationMachines.eraseMachine->hitWaypoint(ERASE_RESET, nullptr));
        StateEvent::drop(operationMachines.storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
        StateEvent::drop(operationMachines.deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
        StateEvent::drop(operationMachines.nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
        return;
    }

    bool stopped = false;
    // Hits the waypoint only for a running machine and notes that through the captured reference.
    // Each isRunning() is read just before its own call, not all of them up front.
    auto stop = [&stopped](bool running, auto hit) {
        if (running) {
            StateEvent::drop(hit());
            stopped = true;
        }
    };
    stop(operationMachines.connectMachine->isRunning(), [this] { return operationMachines.connectMachine->hitWaypoint(CONNECT_STOP, nullptr); });
    stop(operationMachines.subscribeMachine->isRunning(),
         [this] { return operationMachines.subscribeMachine->hitWaypoint(SUBSCRIBE_STOP, nullptr); });
    stop(operationMachines.whiteMachine->isRunning(),
         [this] { return operationMachines.whiteMachine->hitWaypoint(WHITE_WAYPOINT_ABORT, nullptr); });
    stop(operationMachines.blackMachine->isRunning(),
         [this] { return operationMachines.blackMachine->hitWaypoint(BLACK_WAYPOINT_ABORT, nullptr); });
    stop(operationMachines.pullMachine->isRunning(), [this] { return operationMachines.pullMachine->hitWaypoint(PULL_CLEANUP, nullptr); });
    stop(operationMachines.pushMachine->isRunning(), [this] { return operationMachines.pushMachine->hitWaypoint(PUSH_RESET, nullptr); });
    stop(operationMachines.readMachine->isRunning(), [this] { return operationMachines.readMachine->hitWaypoint(READ_STOP, nullptr); });
    stop(operationMachines.parameterMachine->isRunning(),
         [this] { return operationMachines.parameterMachine->hitWaypoint(PARAMETER_CANCEL, nullptr); });
    stop(operationMachines.writeMachine->isRunning(), [this] { return operationMachines.writeMachine->hitWaypoint(WRITE_RESET, nullptr); });
    stop(operationMachines.eraseMachine->isRunning(), [this] { return operationMachines.eraseMachine->hitWaypoint(ERASE_RESET, nullptr); });
    stop(operationMachines.storeMachine->isRunning(), [this] { return operationMachines.storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr); });
    stop(operationMachines.deleteMachine->isRunning(), [this] { return operationMachines.deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr); });
    stop(operationMachines.nameMachine->isRunning(), [this] { return operationMachines.nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr); });
    // With nothing running there is no exchange to break off: no DISCONNECT is queued and
    // cleanUpPending stays false, which transferProblem relies on.
    if (!stopped)
        return;
    // With only the read machine running, for example, READ_STOP is hit, stopped becomes true, the
    // mark is set and one DISCONNECT is queued. If disconnectPending is already true, the mark is
    // still set but no second request is added.
    sessionState.cleanUpPending = true;
    if (!sessionState.disconnectPending)
        enqueueMessage(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_DEVICE_REQUEST));
}

// ---- Transfers ------------------------------------------------------------------

void CarilloDevice::transferProblem(const QString& text)
{
    // The text is passed through %s so that a percent sign inside it is printed and not read as a
    // format.
    qCWarning(lcProtocol, "%s", qPrintable(text));
    sessionState.lastTransferProblem = text;
    sessionState.cleanUpNotice = text;
    cleanUp();
    // If an earlier clean-up is still pending, no alert is shown here; the new text has simply
    // replaced the stored notice.
    if (!sessionState.cleanUpPending) {
        // Nothing else was running: no DISCONNECT follows to carry the notice.
        sessionState.cleanUpNotice.clear();
        deviceAlerts->alert(QStringLiteral("File Transfer"), text);
    }
}

bool CarilloDevice::isReady() const
{
    // A live link in a phase that still sends: not while it drains before a
    // close, once drained, nor while closing.
    using Phase = ConnectionLifecycle::Phase;
    const Phase phase = connectionLifecycle->phase();
    // Phases are excluded by name, so any other phase counts as ready while the link is live; a
    // new phase that must not send has to be added here.
    return deviceLink->isLive() && phase != Phase::Draining && phase != Phase::DrainingThenReopen
           && phase != Phase::Drained && phase != Phase::Closing;
}
