// Construction, identity and life cycle of a connection: opening and closing
// the socket, the connect watchdog, the reconnect delay, tear-down and the
// reset of every operation machine.

#include "CarilloDevice.h"
#include "AppEventHandlers.h"
#include "FileHandlers.h"
#include "ParameterHandlers.h"
#include "StatusHandlers.h"
#include "SystemHandlers.h"
#include "LogCategories.h"

#include "UpdateFlow.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "Debugger.h"
#include "DeleteMachine.h"
#include "DeviceAlerts.h"
#include "DeviceTransfers.h"
#include "DeviceNames.h"
#include "DisconnectMachine.h"
#include "EraseMachine.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "NameMachine.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "SpacedPoll.h"
#include "StateEvent.h"
#include "StoreMachine.h"
#include "SubscribeMachine.h"
#include "WriteMachine.h"

#include <QDeadlineTimer>
#include <QMetaMethod>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <climits>


namespace {

void registerConnectionTypes()
{
    static const bool done = [] {
        qRegisterMetaType<CarilloDevice*>("CarilloDevice*");
        qRegisterMetaType<array_info>("array_info");
        qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
        registerQNotificationType();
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
    deviceLink = new DeviceLink(*this, *this, this);
    fileTransfers.reset(new DeviceTransfers(*this));
    deviceRequests = new DeviceRequests(*this);
    deviceAlerts = new DeviceAlerts(*this, this);
    systemHandlers.reset(new SystemHandlers(*this));
    statusHandlers.reset(new StatusHandlers(*this));
    parameterHandlers.reset(new ParameterHandlers(*this));
    fileHandlers.reset(new FileHandlers(*this));
    appEventHandlers.reset(new AppEventHandlers(*this));

    if (sourceRecord)
        deviceIdentity.record = new BonjourRecord(sourceRecord);
    const QString name = deviceIdentity.record ? deviceIdentity.record->name : QString();
    deviceIdentity.brand = name2brand(name);
    if (deviceIdentity.brand == TolvanEnums::TOLVAN_BRAND_CORVANE) {
        deviceIdentity.model = quint8(Corvane_name2model(name2modelName(name)));
        deviceIdentity.userName = Corvane_name2username(name);
        deviceIdentity.macAddress = -1;
        if (deviceIdentity.model == TolvanEnums::CORVANE_MODEL_JESSOP) {
            deviceIdentity.kind = DeviceKind::MixerWithoutSendLists;
        } else {
            deviceIdentity.kind = DeviceKind::Mixer;
            targetLists.resize(4);
        }
    } else if (deviceIdentity.brand == TolvanEnums::TOLVAN_BRAND_BRASK) {
        deviceIdentity.kind = DeviceKind::Speaker;
        deviceIdentity.model = quint8(BRASK_name2model(name2modelName(name)));
        deviceIdentity.userName = QStringLiteral("BRASK");
        deviceIdentity.macAddress = qint64(BRASK_name2mac(name));
        targetLists.resize(10);
    } else {
        deviceIdentity.kind = DeviceKind::Other;
        deviceIdentity.model = 0;
        deviceIdentity.userName = QStringLiteral("Unknown");
    }
    init();
}

void CarilloDevice::init()
{
    sessionState.speakerArray = array_info();
    wiringState.state = ConnectionState::New;
    closing = false;
    wiringState.fastConnectWanted = true;
    sessionState.fullAfterFast = wiringState.polling = fastIdentifyWanted = sessionState.syncCompare = false;
    changesLocked = true;
    maxMessageWords = initialMaxMessageWords;
    resetLocking();
    sessionState.cleanUpPending = sessionState.disconnectPending = false;
    sessionState.disconnectCode = 0;

    operationMachines.blackMachine = UpdateFlow::create(UpdateFlow::MainApplication, this, this);
    operationMachines.connectMachine = new ConnectMachine(this, this);
    operationMachines.deleteMachine = new DeleteMachine(this, this);
    operationMachines.disconnectMachine = new DisconnectMachine(this, this);
    operationMachines.eraseMachine = new EraseMachine(this, this);
    operationMachines.nameMachine = new NameMachine(this, this);
    operationMachines.parameterMachine = new ParameterMachine(this, this);
    operationMachines.pullMachine = new PullMachine(this, this);
    operationMachines.pushMachine = new PushMachine(this, this);
    operationMachines.readMachine = new ReadMachine(this, this);
    operationMachines.storeMachine = new StoreMachine(this, this);
    operationMachines.whiteMachine = UpdateFlow::create(UpdateFlow::Updater, this, this);
    operationMachines.writeMachine = new WriteMachine(this, this);
    operationMachines.subscribeMachine = new SubscribeMachine(this, this);

    if (deviceIdentity.kind == DeviceKind::Mixer) {
        const int meters = OrvDeviceInfo::singleton()->numberOfMetersForModel(TolvanEnums::CORVANE_model(deviceIdentity.model));
        for (int id = 1; id < meters; ++id)
            meterIds.append(new QVariant(id));
    } else if (deviceIdentity.kind == DeviceKind::Speaker) {
        for (uint id = 1; id <= 35; ++id)
            meterIds.append(new QVariant(id));
    }

    sessionState.subscriptionValue = 90;
    fileChunkWords = maxMessageWords - 7;
    processPoll = new SpacedPoll(this, &ConnectionTimings::processFilesBusyLimitMs, this);
    sessionState.lockTimestamp = 0;
    sessionState.keepAliveInterval = 0;
    pendingDelay = 0;

    delayTimer = new QTimer(this);
    watchdogTimer = new QTimer(this);
    updateTimer = new QTimer(this);
    for (QTimer* t : { delayTimer, watchdogTimer, updateTimer })
        t->setSingleShot(true);
    connect(delayTimer, &QTimer::timeout, this, &CarilloDevice::delayTimerFired);
    connect(watchdogTimer, &QTimer::timeout, this, &CarilloDevice::watchdogTimerFired);
    connect(updateTimer, &QTimer::timeout, deviceAlerts, &DeviceAlerts::updateTimerFired);
}

CarilloDevice::~CarilloDevice()
{
    delayTimer->stop();
    watchdogTimer->stop();
    updateTimer->stop();
    if (deviceLink->isLive())
        tearDownConnection();
    deviceLink->dropSocket();
    delete deviceIdentity.record;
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
    delete deviceLink;
    deviceLink = nullptr;
    fileTransfers.reset();
    qDeleteAll(sessionState.readQueue);
    qDeleteAll(meterIds);
}

// ---- Identity -------------------------------------------------------------------

void CarilloDevice::update_record(BonjourRecord* newRecord)
{
    delete deviceIdentity.record;
    deviceIdentity.record = newRecord ? new BonjourRecord(newRecord) : nullptr;
}

void CarilloDevice::keepGivenName(const QString& name)
{
    deviceIdentity.userName = name;
    if (deviceIdentity.record)
        deviceIdentity.record->name = name2modelName(deviceIdentity.record->name) + QStringLiteral("\u2022") + name;
}

void CarilloDevice::setUserName(QString name)
{
    deviceIdentity.userName = name;
    // The mixer object renames its own record when the name arrives on its
    // thread.
    emit got_device_name(name);
}


int CarilloDevice::newProcessId()
{
    int& last = sessionState.lastProcessId;
    last = last >= INT_MAX ? 1 : last + 1;
    return last;
}

void CarilloDevice::resetLocking()
{
    for (bool& flag : sessionState.lockLevelFlags)
        flag = false;
}

void CarilloDevice::announceSyncing(bool syncing)
{
    syncingAnnounced = syncing;
    emit syncing_changed(syncing);
}

void CarilloDevice::report(MachineReport what)
{
    switch (what) {
    case MachineReport::Online:
        wiringState.state = ConnectionState::Online;
        emit device_online(true);
        break;
    case MachineReport::GoOffline:
        emit go_offline();
        break;
    case MachineReport::LoadCurrentShow:
        emit load_current_show();
        break;
    case MachineReport::TunnelToMixer:
        emit tunnel_to_mixer(this);
        break;
    case MachineReport::BeginUpdate:
        emit begin_update();
        break;
    case MachineReport::EndUpdate:
        emit end_update();
        break;
    }
}

void CarilloDevice::playDeadForMSeconds(uint ms)
{
    pendingDelay += ms;
}

void CarilloDevice::writeToLog(const QString& text)
{
    WIRE_LOG(text);
}

int CarilloDevice::getReconnectDelay() const
{
    return delayTimer->isActive() ? askedReconnectDelay : -1;
}

bool CarilloDevice::isWatchdogActive() const
{
    return watchdogTimer->isActive();
}

void CarilloDevice::setMaxMessageWords(quint32 words)
{
    maxMessageWords = words;
    fileChunkWords = words - 7;
}

bool CarilloDevice::isUpdateTimerActive() const
{
    return updateTimer->isActive();
}

QString CarilloDevice::deviceModelName() const
{
    if (device)
        return device->modelName();
    return OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(deviceIdentity.model));
}

// ---- Slots of the connectivity manager ---------------------------------------------

void CarilloDevice::connectToDevice()
{
    delayTimer->stop();
    if (deviceIdentity.record)
        openSocket(deviceIdentity.record->address, deviceIdentity.record->port);
    else
        openSocket(QHostAddress(), 0);
}

void CarilloDevice::disconnectFromDevice(bool fromNotify)
{
    delayTimer->stop();
    closeConnection('A', fromNotify);
}

void CarilloDevice::closeInOrder(QDeadlineTimer deadline)
{
    delayTimer->stop();
    QTcpSocket* s = deviceLink->socket();
    if (deviceLink->isLive() && s && s->state() == QAbstractSocket::ConnectedState) {
        tearDownConnection();
        closing = true;
        deviceLink->drainAndClose(deadline);
    }
    // Not ready, or what did not end in time: aborted.
    closeConnection('A', true);
}

void CarilloDevice::killPolling()
{
    delayTimer->stop();
    closeConnection('A', false);
    wiringState.polling = false;
    fastIdentifyWanted = false;
}

void CarilloDevice::connectedIdentify()
{
    WIRE_LOG(QStringLiteral("ENQUEUEing IDENTIFY..."));
    enqueueMessage(CarilloSystemRequests::identify(3800));
}

void CarilloDevice::detectedIdentify()
{
    WIRE_LOG(QStringLiteral("FAST IDENTIFY requested..."));
    fastIdentifyWanted = true;
    if (delayTimer->isActive()) {
        delayTimer->stop();
        delayTimerFired();
    }
}

// ---- Socket ---------------------------------------------------------------------

void CarilloDevice::openSocket(const QHostAddress& address, quint16 port)
{
    if (QTcpSocket* old = deviceLink->socket()) {
        if (deviceLink->isLive())
            tearDownConnection();
        old->abort();
        releaseSocket(false);
        sessionState.syncCompare = false;
    }

    QTcpSocket* s = deviceLink->createSocket();
    connect(s, &QAbstractSocket::errorOccurred, this, &CarilloDevice::displayError);
    if (deviceIdentity.kind == DeviceKind::Mixer || deviceIdentity.kind == DeviceKind::MixerWithoutSendLists) {
        connect(s, &QAbstractSocket::connected, this, &CarilloDevice::fullConnection);
    } else if (deviceIdentity.kind == DeviceKind::Speaker) {
        if (sessionState.fullAfterFast) {
            sessionState.fullAfterFast = false;
            connect(s, &QAbstractSocket::connected, this, &CarilloDevice::fullConnection);
        } else if (wiringState.fastConnectWanted || wiringState.polling) {
            connect(s, &QAbstractSocket::connected, this, &CarilloDevice::fastConnection);
        } else {
            connect(s, &QAbstractSocket::connected, this, &CarilloDevice::fullConnection);
        }
    }
    connect(s, &QAbstractSocket::disconnected, this, &CarilloDevice::closeSocket);
    watchdogTimer->start(ConnectionTimings::current().watchdogMs);
    s->connectToHost(address, port, QIODevice::ReadWrite);
}

void CarilloDevice::initializeConnection()
{
    // Live from here: the receive buffer, counters and queue start afresh,
    // the tick and receive are connected.
    deviceLink->start();
    sessionState.disconnectCode = 0;
    resetLocking();
    sessionState.cleanUpPending = false;
    sessionState.disconnectPending = false;
    changedParameters.clear();
    qDeleteAll(sessionState.readQueue);
    sessionState.readQueue.clear();
    fileTransfers->endAllTransferMachines();
    processPoll->reset();
    sessionState.cleanUpNotice.clear();

    StateEvent::drop(operationMachines.pullMachine->hitWaypoint(PULL_RESET, nullptr));
    StateEvent::drop(operationMachines.parameterMachine->hitWaypoint(PARAMETER_CANCEL, nullptr));
    StateEvent::drop(operationMachines.writeMachine->hitWaypoint(WRITE_RESET, nullptr));
    StateEvent::drop(operationMachines.eraseMachine->hitWaypoint(ERASE_RESET, nullptr));
    StateEvent::drop(operationMachines.pushMachine->hitWaypoint(PUSH_RESET, nullptr));
    // A show edit cut off with the last connection never finishes: a run
    // left over would refuse every later edit of its kind.
    StateEvent::drop(operationMachines.readMachine->hitWaypoint(READ_STOP, nullptr));
    StateEvent::drop(operationMachines.storeMachine->hitWaypoint(STORE_CANCEL, nullptr));
    StateEvent::drop(operationMachines.deleteMachine->hitWaypoint(DELETE_CANCEL, nullptr));
    StateEvent::drop(operationMachines.nameMachine->hitWaypoint(NAME_CANCEL, nullptr));
    sessionState.snapshotLockHeld = false;
    sessionState.crcReplyToggle = false;
    sessionState.fileCrcSetPending = false;
}

void CarilloDevice::fullConnection()
{
    *Debugger::singleton() << QStringLiteral("GOT HERE - FULL CONNECT!");
    watchdogTimer->stop();
    initializeConnection();
    sendEvent(operationMachines.connectMachine->hitWaypoint(CONNECT_START, nullptr));
    enqueueMessage(CarilloSystemRequests::ping());
}

void CarilloDevice::fastConnection()
{
    watchdogTimer->stop();
    initializeConnection();
    if (fastIdentifyWanted) {
        fastIdentifyWanted = false;
        sessionState.keepAliveInterval = 2800;
        enqueueMessage(CarilloSystemRequests::fastConnect(carillo_connect_code(2), 3800));
    } else if (wiringState.polling) {
        sessionState.keepAliveInterval = 4000 + QRandomGenerator::global()->bounded(2001u);
        enqueueMessage(CarilloSystemRequests::fastConnect(CARILLO_CONNECT_FAST, sessionState.keepAliveInterval + 1000));
    } else {
        enqueueMessage(CarilloSystemRequests::fastConnect(CARILLO_CONNECT_FAST, 0));
    }
}

void CarilloDevice::closeConnection(char reason, bool fromNotify)
{
    Q_UNUSED(fromNotify)
    *Debugger::singleton() << QStringLiteral("GOT HERE - CLOSE (%1)!").arg(QLatin1Char(reason));
    if (!wiringState.polling) {
        *Debugger::singleton() << QStringLiteral("DEVICE OFFLINE!");
        emit device_online(false);
    }
    if (deviceLink->isLive()) {
        tearDownConnection();
        if (QTcpSocket* s = deviceLink->socket()) {
            closing = true;
            s->disconnectFromHost();
        }
    } else if (QTcpSocket* s = deviceLink->socket()) {
        s->abort();
        releaseSocket(false);
    }
    sessionState.syncCompare = false;
    wiringState.identifyOnConnect = false;
}

void CarilloDevice::closeSocket()
{
    // Only the current socket's disconnect counts; an old one is already
    // cut loose.
    auto* from = qobject_cast<QTcpSocket*>(sender());
    if (from && from != deviceLink->socket())
        return;
    releaseSocket(true);
}

void CarilloDevice::releaseSocket(bool peerClosed)
{
    if (!deviceLink->socket())
        return;
    watchdogTimer->stop();
    // The peer went away while the connection was up and nothing announced
    // it: close the connection and report the failure as for a socket error,
    // instead of writing into a released socket until a time-out notices.
    const bool unexpected = peerClosed && deviceLink->isLive() && !closing;
    deviceLink->releaseSocket();
    closing = false;

    if (unexpected) {
        qCWarning(lcProtocol, "Connection to %s lost", qPrintable(deviceIdentity.record ? deviceIdentity.record->name : QString()));
        closeConnection('B', false);
        watchdogTimer->start(ConnectionTimings::current().watchdogMs);
    }
}

void CarilloDevice::tearDownConnection()
{
    deviceLink->stop();
    *Debugger::singleton() << QStringLiteral("TEARING DOWN CONNECTION!");
    StateEvent::drop(operationMachines.subscribeMachine->hitWaypoint(SUBSCRIBE_STOP, nullptr));
    StateEvent::drop(operationMachines.connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    // A transfer cut off here never completes: its machine goes, and nothing
    // of it was written (a download is written only whole and checked).
    fileTransfers->endAllTransferMachines();
    processPoll->reset();
    if (device && device->showLockLevel() != 0)
        device->unlockShowOperations();
    // A connection lost mid-sync leaves nothing behind: the mixer is offline,
    // not syncing, and the questions of its connect sequence are withdrawn.
    if (syncingAnnounced)
        announceSyncing(false);
    GenericDialogController::singleton()->withdraw(operationMachines.connectMachine);
}

void CarilloDevice::resetConnectionWithDelay(uint ms, char reason)
{
    pendingDelay += ms;
    closeConnection(reason, false);
    if (pendingDelay == 0 || fastIdentifyWanted) {
        delayTimerFired();
    } else {
        askedReconnectDelay = int(pendingDelay);
        const qint64 percent = ConnectionTimings::current().reconnectDelayPercent;
        delayTimer->start(int(qint64(pendingDelay) * percent / 100));
        pendingDelay = 0;
    }
}

void CarilloDevice::delayTimerFired()
{
    delayTimer->stop();
    if (deviceIdentity.record)
        openSocket(deviceIdentity.record->address, deviceIdentity.record->port);
    else
        openSocket(QHostAddress(), 0);
}

void CarilloDevice::displayError(QAbstractSocket::SocketError error)
{
    watchdogTimer->stop();
    closeConnection('B', false);
    if (error == QAbstractSocket::HostNotFoundError || error == QAbstractSocket::SocketTimeoutError
        || error == QAbstractSocket::NetworkError) {
        emit device_fail(this, 0);
    } else {
        watchdogTimer->start(ConnectionTimings::current().watchdogMs);
    }
}

void CarilloDevice::watchdogTimerFired()
{
    closeConnection('C', false);
    emit device_fail(this, 0);
}

// ---- Reset of every operation -----------------------------------------------------

void CarilloDevice::releaseShowEditLock()
{
    if (device && device->showLockLevel() != 0)
        device->unlockShowOperations();
}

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
        StateEvent::drop(operationMachines.storeMachine->hitWaypoint(STORE_CANCEL, nullptr));
        StateEvent::drop(operationMachines.deleteMachine->hitWaypoint(DELETE_CANCEL, nullptr));
        StateEvent::drop(operationMachines.nameMachine->hitWaypoint(NAME_CANCEL, nullptr));
        return;
    }

    bool stopped = false;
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
    stop(operationMachines.storeMachine->isRunning(), [this] { return operationMachines.storeMachine->hitWaypoint(STORE_CANCEL, nullptr); });
    stop(operationMachines.deleteMachine->isRunning(), [this] { return operationMachines.deleteMachine->hitWaypoint(DELETE_CANCEL, nullptr); });
    stop(operationMachines.nameMachine->isRunning(), [this] { return operationMachines.nameMachine->hitWaypoint(NAME_CANCEL, nullptr); });
    if (!stopped)
        return;
    sessionState.cleanUpPending = true;
    if (!sessionState.disconnectPending)
        enqueueMessage(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_DEVICE_REQUEST));
}

// ---- Machine steps ------------------------------------------------------------------

bool CarilloDevice::hasSingleMeterListeners() const
{
    static const QMetaMethod single = QMetaMethod::fromSignal(&CarilloDevice::update_meter);
    return isSignalConnected(single);
}

// ---- Transfers ------------------------------------------------------------------

StateEvent* CarilloDevice::processFiles()
{
    processPoll->reset();
    return processPoll->ask(CarilloSystemRequests::processFiles(),
                            QStringLiteral("ENQUEUEing PROCESS FILES message..."));
}

void CarilloDevice::transferProblem(const QString& text)
{
    qCWarning(lcProtocol, "%s", qPrintable(text));
    sessionState.lastTransferProblem = text;
    sessionState.cleanUpNotice = text;
    cleanUp();
    if (!sessionState.cleanUpPending) {
        // Nothing else was running: no DISCONNECT follows to carry the notice.
        sessionState.cleanUpNotice.clear();
        deviceAlerts->alert(QStringLiteral("File Transfer"), text);
    }
}
