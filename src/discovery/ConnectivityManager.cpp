/*
 * Browses the network for mixers and speakers, reports what it finds by signals, and keeps the
 * connections to the devices that are picked. Browser callbacks turn services into cached records,
 * which are sorted by brand and, for speakers, by the view on show. A picked mixer is matched to
 * an existing connection or gets a new one, and the connection's state decides whether signal
 * links must be made before connecting. A failure leaves those links in place and restarts the
 * browser so that the service can be found again. After shutDown no browser or connection is
 * started.
 */
#include "ConnectivityManager.h"
#include "ConnectionTimings.h"
#include "LogCategories.h"

#include "ConnectivityManagerController.h"
#include "BonjourRecord.h"
#include "CarilloDevice.h"
#include "ParameterOutbox.h"
#include "ConnectionLifecycle.h"
#include "DeviceNames.h"
#include "IpSettings.h"
#include "OrvDeviceInfo.h"
#include "OrvDevice.h"
#include "Parameter.h"
#include "SignalWiring.h"
#include "SkerryDevice.h"
#include "SkerryDeviceParameterModel.h"
#include "WifiSettings.h"
#include "array_info.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QTimer>

// The lock makes the first use from several threads build one controller; later calls return the
// same manager until free_instance.
QObject* ConnectivityManager::get_instance()
{
    static QMutex lock;
    QMutexLocker locker(&lock);
    if (!ConnectivityManagerController::controller) {
        ConnectivityManagerController::controller = new ConnectivityManagerController;
        DeviceLink::setDefaultTickSource(ConnectivityManagerController::connectivityManager);
    }
    return ConnectivityManagerController::connectivityManager;
}

// Clearing the pointer after the delete lets a later get_instance build a new controller instead
// of using a dead one.
void ConnectivityManager::free_instance()
{
    delete ConnectivityManagerController::controller;
    ConnectivityManagerController::controller = nullptr;
}

// Called whenever createBrowser finds no browser, so a replacement factory takes effect at the
// next creation and not on a browser that already exists.
std::function<QZeroConf*()> ConnectivityManager::browserFactory = [] { return new QZeroConf; };

namespace {
const QString serviceType = QStringLiteral("_carillo._tcp");

// The caller owns the returned record: serviceAdded either puts it in the cache or deletes it.
BonjourRecord* recordFromService(const QZeroConfService& service)
{
    return new BonjourRecord(service);
}
} // namespace

ConnectivityManager::ConnectivityManager()
{
    // Registered so that queued signals can carry these types by value between threads.
    qRegisterMetaType<array_info>("array_info");
    qRegisterMetaType<BonjourRecord>("BonjourRecord");
    registerConnectionRequestTypes();
    restartTimer = new QTimer(this);
    restartTimer->setSingleShot(true);
    connect(restartTimer, &QTimer::timeout, this, &ConnectivityManager::restartBrowser);
    // Browsing is requested by signal, so a request emitted on another thread is queued and
    // handled on the manager's own thread.
    connect(this, &ConnectivityManager::start_browsing, this, &ConnectivityManager::startBrowser);
    connect(this, &ConnectivityManager::stop_browsing, this, &ConnectivityManager::stopBrowser);
    connect(this, &ConnectivityManager::restart_browsing, this, &ConnectivityManager::restartBrowser);
    commsTimer = new QTimer(this);
    commsTimer->setSingleShot(false);
    // Qt's default coarse timer may be off by about five per cent; the communication tick asks for
    // millisecond accuracy.
    commsTimer->setTimerType(Qt::PreciseTimer);
    connect(commsTimer, &QTimer::timeout, this, &ConnectivityManager::commsTimerFired);
    commsTimer->start(commsTickMs);
}

ConnectivityManager::~ConnectivityManager()
{
    // stopBrowser frees the cached records itself and empties the list, so the qDeleteAll below
    // never frees one twice.
    if (browser && browsing)
        stopBrowser();
    restartTimer->stop();
    commsTimer->stop();
    // Device connections and the browser end with the process; the records
    // are only a cache.
    qDeleteAll(records);
}

// True between a delayed failure and the restart it has scheduled; browsing is already true then,
// although the browser is stopped.
bool ConnectivityManager::isRestartPending() const
{
    return restartTimer->isActive();
}

// ---- Browsing --------------------------------------------------------------------------

void ConnectivityManager::createBrowser()
{
    // An existing browser is kept, so the call can be repeated without doubling the connections
    // below.
    if (browser)
        return;
    browser = browserFactory();
    connect(browser, &QZeroConf::error, this, &ConnectivityManager::bonjourError);
    connect(browser, &QZeroConf::serviceAdded, this, &ConnectivityManager::serviceAdded);
    // serviceRemoved is not joined here: startBrowser and stopBrowser choose its handler.
    connect(browser, &QZeroConf::serviceUpdated, this, &ConnectivityManager::serviceUpdated);
}

void ConnectivityManager::destroyBrowser()
{
    if (!browser)
        return;
    disconnect(browser, &QZeroConf::error, this, &ConnectivityManager::bonjourError);
    disconnect(browser, &QZeroConf::serviceAdded, this, &ConnectivityManager::serviceAdded);
    disconnect(browser, &QZeroConf::serviceUpdated, this, &ConnectivityManager::serviceUpdated);
    delete browser;
    // A null pointer makes the next createBrowser build a fresh browser and join its signals
    // again.
    browser = nullptr;
}

void ConnectivityManager::startBrowser()
{
    if (shutDownDone)
        return;
    createBrowser();
    browsing = true;
    // Both possible handlers are cut first so that exactly one remains, however often the browser
    // is started; two would handle the same removal twice.
    disconnect(browser, &QZeroConf::serviceRemoved, this, &ConnectivityManager::browserDropped);
    disconnect(browser, &QZeroConf::serviceRemoved, this, &ConnectivityManager::serviceRemoved);
    connect(browser, &QZeroConf::serviceRemoved, this, &ConnectivityManager::serviceRemoved);
    browser->startBrowser(serviceType, QAbstractSocket::IPv4Protocol);
}

void ConnectivityManager::stopBrowser()
{
    if (!browser || !browsing)
        return;
    // A restart still pending from an earlier failure is dropped; left running, it would interrupt
    // a browser started again meanwhile.
    restartTimer->stop();
    disconnect(browser, &QZeroConf::serviceRemoved, this, &ConnectivityManager::serviceRemoved);
    disconnect(browser, &QZeroConf::serviceRemoved, this, &ConnectivityManager::browserDropped);
    // The handler is swapped before the stop, so removals the browser emits while stopping clear
    // the cache without being reported as devices gone.
    connect(browser, &QZeroConf::serviceRemoved, this, &ConnectivityManager::browserDropped);
    // After a delayed failure browsing is true while the browser is already stopped, so whether
    // there is one to stop is asked first.
    if (browser->browserExists())
        browser->stopBrowser();
    // A stop forgets every service without telling the managers, even when
    // the browser did not report them all.
    qDeleteAll(records);
    records.clear();
    browsing = false;
}

void ConnectivityManager::restartBrowser()
{
    // There is nothing to restart unless browsing was requested; connectionFail sets browsing
    // ahead of its timer so that the timer's call gets past this test.
    if (!browser || !browsing)
        return;
    if (updating) {
        qCDebug(lcDiscovery, "Delaying Bonjour browser restart due to firmware updating...");
        return;
    }
    stopBrowser();
    startBrowser();
}

// The kind of error makes no difference: the browser is deleted and a new one started, with the
// cache emptied by stopBrowser if browsing was on. After shutDown the last step does nothing, so
// no browser remains.
void ConnectivityManager::bonjourError(QZeroConf::error_t error)
{
    Q_UNUSED(error)
    stopBrowser();
    destroyBrowser();
    startBrowser();
}

// Names alone are compared: a service that returns with another address or port still finds its
// cached record. The result stays owned by records and is null when the name is unknown.
BonjourRecord* ConnectivityManager::deviceFromRecord(const BonjourRecord* record) const
{
    if (!record)
        return nullptr;
    for (BonjourRecord* known : records) {
        if (known->name == record->name)
            return known;
    }
    return nullptr;
}

void ConnectivityManager::reportService(const BonjourRecord* service, bool added)
{
    // The updater is classified under its own name; the cached record keeps
    // the service's name so that its removal still finds it.
    BonjourRecord record(service);
    if (record.name == QLatin1String("Ardwick_firmware_updater"))
        record.name = QString::fromUtf8("Ardwick-Bexley\u2022UPDATE MODE");
    // Brand 1 is reported in whatever view, provided the model is supported; brand 2 only while
    // viewMode is 3, the value speakersViewWillAppear sets. Other brands, such as 0 or 3, are
    // dropped silently. The signals are given the local copy, not the cached record.
    const TolvanEnums::TOLVAN_brand brand = name2brand(record.name);
    if (brand == 1) {
        const TolvanEnums::CORVANE_model model = Corvane_name2model(name2modelName(record.name));
        if (!OrvDeviceInfo::singleton()->isSupportedModel(model))
            return;
        if (added)
            emit addDetectedMixerFromRecord(record);
        else
            emit removeDetectedMixerFromRecord(record);
    } else if (brand == 2 && viewMode == 3) {
        if (added)
            emit addDetectedSpeakerFromRecord(record);
        else
            emit removeDetectedSpeakerFromRecord(record);
    }
}

// A service announced again goes to addService like a new one, but the cache keeps its first
// record and the new one is freed, so records holds one entry per name.
void ConnectivityManager::serviceAdded(QZeroConfService service)
{
    BonjourRecord* record = recordFromService(service);
    BonjourRecord* known = deviceFromRecord(record);
    addService(record);
    if (known)
        delete record;
    else
        records.append(record);
}

// Sorted by brand, model and view as in reportService, but sent as an update. The cache is not
// touched, as its lookups need the name alone.
void ConnectivityManager::serviceUpdated(QZeroConfService service)
{
    const BonjourRecord record(service.name(), service.ip(), service.port());
    const TolvanEnums::TOLVAN_brand brand = name2brand(record.name);
    if (brand == 1) {
        if (OrvDeviceInfo::singleton()->isSupportedModel(Corvane_name2model(name2modelName(record.name))))
            emit updateDetectedMixerFromRecord(record);
    } else if (brand == 2 && viewMode == 3) {
        emit updateDetectedSpeakerFromRecord(record);
    }
}

// A removal counts only for a service in the cache; one for an unknown name is ignored. The local
// copy is what gets passed on, and the cached record is taken off the list before it is deleted,
// leaving no dangling pointer there.
void ConnectivityManager::serviceRemoved(QZeroConfService service)
{
    BonjourRecord removed(service.name(), service.ip(), service.port());
    BonjourRecord* known = deviceFromRecord(&removed);
    if (!known)
        return;
    removeService(&removed);
    records.removeOne(known);
    delete known;
}

// The quiet counterpart of serviceRemoved, joined while the browser is being stopped: it frees the
// record and reports nothing.
void ConnectivityManager::browserDropped(QZeroConfService service)
{
    const BonjourRecord dropped(service.name(), service.ip(), service.port());
    if (BonjourRecord* known = deviceFromRecord(&dropped)) {
        records.removeOne(known);
        delete known;
    }
}

// ---- Views -----------------------------------------------------------------------------

void ConnectivityManager::mixersViewWillAppear()
{
    // A running browser is restarted rather than kept, which empties the cache and begins the
    // search anew for this view.
    viewMode = 1;
    if (browser && browsing)
        emit restart_browsing();
    else
        emit start_browsing();
}

void ConnectivityManager::mixersViewWillDisappear()
{
    // A view that appeared first has already put its own number here, and its browsing must not be
    // stopped. For example, speakers appear (3), then mixers disappear: 3 is not 1, so nothing
    // happens.
    if (viewMode != 1)
        return;
    viewMode = 0;
    emit stop_browsing();
    // stopBrowser does not report the services it forgets, so the list of mixers is cleared by a
    // signal of its own.
    emit clearDetectedMixers();
}

void ConnectivityManager::controllersViewWillAppear()
{
    viewMode = 2;
    emit stop_browsing();
}

void ConnectivityManager::controllersViewWillDisappear()
{
    // This must be a variable: compare_exchange_strong writes the value it found into it on
    // failure. The test and the change to 0 are one atomic step, so a view number set meanwhile is
    // not overwritten.
    int controllers = 2;
    viewMode.compare_exchange_strong(controllers, 0);
}

void ConnectivityManager::speakersViewWillAppear()
{
    // Set before the browser starts, because reportService and serviceUpdated read it when
    // services arrive; with another value here the speakers would be dropped.
    viewMode = 3;
    if (browser && browsing)
        emit restart_browsing();
    else
        emit start_browsing();
    emit start_speaking();
}

void ConnectivityManager::speakersViewWillDisappear()
{
    // As with the mixers, a late disappearance leaves a newer view's browsing alone.
    if (viewMode != 3)
        return;
    viewMode = 0;
    emit stop_browsing();
    emit stop_speaking();
}

// Passes the timer's tick on as a signal; the ticks end when shutDown stops the timer.
void ConnectivityManager::commsTimerFired()
{
    emit comms_timer_fired();
}

// ---- Mixers ---------------------------------------------------------------------------

namespace {

// A null record gives an empty name. The bytes are a temporary in the logging calls, so constData
// is valid within that statement and must not be kept.
QByteArray serviceName(const BonjourRecord* record)
{
    return record ? record->name.toLocal8Bit() : QByteArray();
}

// The mixer and its connection joined (on) or parted (off), row by row.
void wireMixer(bool on, ConnectivityManager* manager, OrvDevice* mixer, CarilloDevice* c)
{
    // Each row is written once for both directions, so what on makes, off cuts. Most rows are not
    // unique: wiring the same pair twice would deliver a report twice, which is why
    // connectToDetectedMixer checks the connection's state first.
    wire(on, &c->events(), &ConnectionEvents::device_fail, manager, &ConnectivityManager::connectionFail);
    wire(on, &c->events(), &ConnectionEvents::begin_update, manager, &ConnectivityManager::beginUpdating);
    wire(on, &c->events(), &ConnectionEvents::end_update, manager, &ConnectivityManager::endUpdating);
    wire(on, &c->events(), &ConnectionEvents::got_device_name, mixer, &OrvDevice::setName);
    wire(on, &c->events(), &ConnectionEvents::device_online, mixer, &OrvDevice::setOnline);
    wire(on, &c->events(), &ConnectionEvents::changes_unanswered, mixer, &OrvDevice::changesUnanswered);
    wire(on, &c->events(), &ConnectionEvents::update_meters, mixer, &OrvDevice::update_meters);
    wire(on, &c->events(), &ConnectionEvents::go_offline, mixer, &OrvDevice::goOffline);
    wire(on, &c->events(), &ConnectionEvents::go_to_wired_device, mixer, &OrvDevice::goToWiredDevice);
    wire(on, &c->events(), &ConnectionEvents::syncing_changed, mixer, &OrvDevice::syncingDidChange);
    wire(on, &c->events(), &ConnectionEvents::got_hard_info, mixer, &OrvDevice::setHardInfo);
    wire(on, &c->events(), &ConnectionEvents::got_soft_info, mixer, &OrvDevice::setSoftInfo);
    // The device pointer is the sign of a live link: mixerServing searches by it, and a connection
    // without a device counts as released when connectToDetectedMixer looks for one to take back.
    c->setDevice(on ? mixer : nullptr);
    wire(on, &c->events(), &ConnectionEvents::load_current_show, mixer, &OrvDevice::loadCurrentShow);
    wire(on, mixer->ipSettings(), &IpSettings::trigger_ip_change, &c->requests(), &DeviceRequests::triggerIpChange);
    wire(on, mixer->wifiSettings(), &WifiSettings::triggerWifiSettingsChange, &c->requests(), &DeviceRequests::triggerWifiChange,
         Qt::UniqueConnection);
    wire(on, mixer->wifiSettings(), &WifiSettings::doSiteSurvey, &c->requests(), &DeviceRequests::triggerSiteSurvey,
         Qt::UniqueConnection);
    wire(on, mixer, &OrvDevice::trigger_name_change, &c->requests(), &DeviceRequests::triggerSetDeviceName);
    wire(on, mixer, &OrvDevice::trigger_load_snapshot, &c->requests(), &DeviceRequests::triggerLoadSnapshot);
    wire(on, mixer, &OrvDevice::trigger_store_snapshot, &c->requests(), &DeviceRequests::triggerStoreSnapshot);
    wire(on, mixer, &OrvDevice::trigger_delete_snapshot, &c->requests(), &DeviceRequests::triggerDeleteSnapshot);
    wire(on, mixer, &OrvDevice::trigger_name_snapshot, &c->requests(), &DeviceRequests::triggerNameSnapshot);
    wire(on, mixer, &OrvDevice::trigger_write_show_image, &c->requests(), &DeviceRequests::triggerWriteShowImage);
    wire(on, mixer, &OrvDevice::trigger_delete_show_image, &c->requests(), &DeviceRequests::triggerDeleteShowImage);
    wire(on, mixer, &OrvDevice::trigger_write_show_notes, &c->requests(), &DeviceRequests::triggerWriteShowNotes);
    wire(on, mixer, &OrvDevice::trigger_delete_show_notes, &c->requests(), &DeviceRequests::triggerDeleteShowNotes);
    wire(on, mixer, &OrvDevice::trigger_set_show_parameter, &c->requests(), &DeviceRequests::triggerSetShowParameter);
    wire(on, mixer, &OrvDevice::trigger_name_show, &c->requests(), &DeviceRequests::triggerNameShow);
    wire(on, mixer, &OrvDevice::trigger_push_show, &c->requests(), &DeviceRequests::triggerPushShow);
    wire(on, &c->events(), &ConnectionEvents::request_refused, mixer, &OrvDevice::requestRefused);
    // The application joins the mixer's parameters (both ways), recorders
    // and the show library with the connection.
    emit manager->mixerWiringChanged(on, mixer, c);
}

// The first connection, in list order, made for the record's service name.
CarilloDevice* connectionNamed(const QList<CarilloDevice*>& connections, const BonjourRecord* record)
{
    if (!record)
        return nullptr;
    for (CarilloDevice* connection : connections) {
        if (connection->identity().record && connection->identity().record->name == record->name)
            return connection;
    }
    return nullptr;
}

} // namespace

CarilloDevice* ConnectivityManager::mixerFromRecord(const BonjourRecord* record) const
{
    return connectionNamed(mixerConnections, record);
}

// Finds the connection by its link, which holds even when the names have parted. The mixer must
// not be null, since a released connection has a null device and would match.
CarilloDevice* ConnectivityManager::mixerServing(const Device* mixer) const
{
    for (CarilloDevice* connection : mixerConnections) {
        if (connection->getDevice() == mixer)
            return connection;
    }
    return nullptr;
}

// Only an OrvDevice is wired; another kind of device is passed over silently. The pair must not be
// wired already.
void ConnectivityManager::connectMixer(Device* mixer, CarilloDevice* connection)
{
    if (auto* orv = qobject_cast<OrvDevice*>(mixer))
        wireMixer(true, this, orv, connection);
}

void ConnectivityManager::disconnectMixer(Device* mixer, CarilloDevice* connection)
{
    if (auto* orv = qobject_cast<OrvDevice*>(mixer))
        wireMixer(false, this, orv, connection);
}

// Looks for a connection by the record's present name, then, for a mixer added by address, by the
// name remembered at creation, and otherwise makes a new one. Links are then made if the state
// asks for them, and connecting starts unless it is under way or done.
void ConnectivityManager::connectToDetectedMixer(Device* device, bool wired, void* controller)
{
    Q_UNUSED(wired)
    Q_UNUSED(controller)
    if (!device || shutDownDone)
        return;
    BonjourRecord* record = device->record();
    CarilloDevice* connection = mixerFromRecord(record);
    // A mixer added by address is picked again under the service name of its
    // model and address, while a rename renamed its connection's record: the
    // released connection made for that name is its own, taken back under
    // it, so the mixer keeps one connection. A connection made for another
    // mixer at that address (a detected one, another model) stays with it.
    auto* mixer = qobject_cast<OrvDevice*>(device);
    const bool added = mixer && mixer->wasAddedByIP();
    if (!connection && added) {
        for (CarilloDevice* released : qAsConst(mixerConnections)) {
            // The null device limits the match to released connections, so one still serving a
            // mixer is never taken from it. addedMixerServices holds the name from creation, as
            // the connection's own record may have been renamed since.
            if (!released->getDevice() && addedMixerServices.value(released) == record->name) {
                connection = released;
                connection->identity().replaceRecord(record);
                break;
            }
        }
    }
    if (connection) {
        // The name matched but the address has changed, for instance through a new lease; the
        // connection must take the new record before it connects, or it would try the old address.
        if (connection->identity().record && connection->identity().record->address != record->address) {
            qCDebug(lcDiscovery, "MIXER:  IP ADDRESS UPDATED!");
            connection->identity().replaceRecord(record);
        }
        qCDebug(lcDiscovery, "MIXER:  RECONNECTING %s...", serviceName(record).constData());
    } else {
        connection = new CarilloDevice(record);
        qCDebug(lcDiscovery, "MIXER:  ADDING %s...", serviceName(record).constData());
        // Disconnecting does not remove this entry, so a mixer picked again finds its own
        // connection.
        mixerConnections.append(connection);
        if (added)
            addedMixerServices.insert(connection, record->name);
        // Once the mixer answers, the next loss starts the back-off afresh.
        connect(&connection->events(), &ConnectionEvents::device_online, this, [this, connection](bool online) {
            if (online)
                addressRetryDelayMs.remove(connection);
        });
    }
    // New and Disconnected mean that the links are not in place. Failed keeps them, so that state
    // reconnects without wiring; wiring again would double the reports. Connecting and Online go
    // to the skip below.
    const ConnectionState state = connection->wiring().state;
    if (state == ConnectionState::New || state == ConnectionState::Disconnected)
        connectMixer(device, connection);
    if (state == ConnectionState::New || state == ConnectionState::Failed || state == ConnectionState::Disconnected) {
        // Set before connectToDevice, so that a failure reported during that call is not
        // overwritten with Connecting.
        connection->wiring().state = ConnectionState::Connecting;
        connection->lifecycle().connectToDevice();
    } else {
        qCDebug(lcDiscovery, "MIXER:  RECONNECT ALREADY IN PROCESS, SKIPPING...");
    }
}

void ConnectivityManager::disconnectFromMixer(Device* device, bool wired, bool fromNotify, void* controller)
{
    Q_UNUSED(wired)
    Q_UNUSED(fromNotify)
    Q_UNUSED(controller)
    if (!device)
        return;
    // The connection linked to the mixer first: the names of the two records
    // part (a mixer added by address takes the name it reports, a rename
    // renames the connection's record, and a pick again gives the mixer back
    // the service name of its address), and a connection released earlier
    // may still carry the mixer's present name.
    CarilloDevice* connection = mixerServing(device);
    // Reached when no connection is linked to this device, for example after an earlier release;
    // the name is then the one clue left.
    if (!connection)
        connection = mixerFromRecord(device->record());
    if (!connection)
        return;
    qCDebug(lcDiscovery, "MIXER:  DISCONNECTING %s...", serviceName(device->record()).constData());
    // A waiting retry would find the mixer released and do nothing, but until it fired
    // addressRetryDelay would still show it as pending.
    if (QTimer* timer = addressRetryTimers.value(connection))
        timer->stop();
    // Without an entry, the first retry after a later failure begins at the shortest delay again.
    addressRetryDelayMs.remove(connection);
    // What the user changed on the mixer goes out before the close.
    connection->lifecycle().closeAfterSending();
    disconnectMixer(device, connection);
    // Records that the links are cut, so the next connectToDetectedMixer makes them again; with
    // Failed here it would reconnect without them.
    connection->wiring().state = ConnectionState::Disconnected;
}

// Announces the mixer as removed with a copy of its record; its connection is not touched.
void ConnectivityManager::deviceReleased(Device* device)
{
    if (device)
        emit removeDetectedMixerFromRecord(BonjourRecord(*device->record()));
}

// A restart begins the search afresh, so a device that is still there can be found again. It does
// nothing while browsing is off or firmware is being updated.
void ConnectivityManager::deviceDisconnected()
{
    restartBrowser();
}

// Marks the connection Failed, arranges an address retry where one applies, and restarts the
// browser at once or after a delay. A null connection is ignored.
void ConnectivityManager::connectionFail(CarilloDevice* connection, uint delayMs)
{
    if (!connection)
        return;
    BonjourRecord record(connection->identity().record);
    // A failure that arrives while closing at quit is noted, but starts neither a retry nor a
    // browser.
    if (shutDownDone) {
        connection->wiring().state = ConnectionState::Failed;
        return;
    }
    scheduleAddressRetry(connection);
    if (browser && browsing) {
        stopBrowser();
        connection->wiring().state = ConnectionState::Failed;
        removeService(&record);
        // With 0 the browser restarts within this call; with 3000 it stays stopped for three
        // seconds. A second failure during the wait stops the timer through stopBrowser and begins
        // a new wait with its own delay.
        if (delayMs == 0) {
            startBrowser();
            return;
        }
        qCDebug(lcDiscovery, "Delaying Bonjour browser restart (%dms)...", int(delayMs));
        // stopBrowser cleared this flag; it must be true again, or restartBrowser would return
        // without doing anything when the timer fires.
        browsing = true;
        restartTimer->start(int(delayMs));
    } else {
        connection->wiring().state = ConnectionState::Failed;
        removeService(&record);
        const int restartMs = ConnectionTimings::current().browserRestartMs;
        qCDebug(lcDiscovery, "Delaying automatic Bonjour browser restart (%dms)...", restartMs);
        // Browsing was off or there was no browser, so both things restartBrowser tests for are
        // put in place here. The configured delay is used instead of delayMs.
        browsing = true;
        createBrowser();
        restartTimer->start(restartMs);
    }
}

void ConnectivityManager::scheduleAddressRetry(CarilloDevice* connection)
{
    // Retries are for mixers added by address that are still linked to a listed connection;
    // speakers, detected mixers and released connections get none.
    auto* mixer = qobject_cast<OrvDevice*>(connection->getDevice());
    if (!mixer || !mixer->wasAddedByIP() || !mixerConnections.contains(connection))
        return;
    // The index operator inserts a null pointer on first use, and the reference writes the new
    // timer straight into the map. Later failures of the same connection reuse that timer.
    QTimer*& timer = addressRetryTimers[connection];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, connection] { retryAddress(connection); });
    }
    // Further failures during one wait leave the timer running and do not double the delay.
    if (timer->isActive())
        return;
    int& delay = addressRetryDelayMs[connection];
    const ConnectionTimings& timings = ConnectionTimings::current();
    // A new entry reads as 0 and gives the first delay; after that the delay doubles up to the
    // maximum. With a first delay of 1000 and a maximum of 5000 the waits would be 1000, 2000,
    // 4000, 5000 and 5000 again.
    delay = delay <= 0 ? timings.addressRetryFirstMs : qMin(delay * 2, timings.addressRetryMaxMs);
    qCDebug(lcDiscovery, "MIXER:  RETRYING %s IN %dms...", serviceName(connection->identity().record).constData(), delay);
    timer->start(delay);
}

void ConnectivityManager::retryAddress(CarilloDevice* connection)
{
    auto* mixer = qobject_cast<OrvDevice*>(connection->getDevice());
    // Released meanwhile, or already on its way back by other means.
    if (shutDownDone || !mixer || !mixer->wasAddedByIP() || connection->wiring().state != ConnectionState::Failed)
        return;
    // The links from before the failure are still in place, so nothing is wired here. Leaving
    // Failed also keeps a second attempt from starting beside this one.
    connection->wiring().state = ConnectionState::Connecting;
    connection->lifecycle().connectToDevice();
}

// Gives the full length of the wait in progress, not the time left, and -1 when no retry is
// waiting.
int ConnectivityManager::addressRetryDelay(CarilloDevice* connection) const
{
    const QTimer* timer = addressRetryTimers.value(connection);
    return timer && timer->isActive() ? timer->interval() : -1;
}

// Until endUpdating, restartBrowser leaves the browser as it is; startBrowser and stopBrowser do
// not look at the flag.
void ConnectivityManager::beginUpdating()
{
    updating = true;
}

void ConnectivityManager::endUpdating()
{
    updating = false;
}

// ---- Speakers --------------------------------------------------------------------------

namespace {

// The links of a full connection, made or cut. Made unique: a full connect
// may be repeated, or follow a failure that left the links in place, and a
// report delivered twice would be applied twice.
void wireSpeakerFull(bool on, SkerryDevice* speaker, CarilloDevice* c)
{
    // Combining the two flags gives an integer, hence the cast. With the unique flag Qt refuses a
    // second identical link.
    const Qt::ConnectionType type = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    wire(on, speaker, &SkerryDevice::connectedIdentify, &c->lifecycle(), &ConnectionLifecycle::connectedIdentify, type);
    wire(on, &c->events(), &ConnectionEvents::update_meter, speaker, &SkerryDevice::update_meter, type);
    wire(on, &c->events(), &ConnectionEvents::update_parameters, speaker, &Device::update_parameters, type);
    // The speaker's changes reach the connection as values, through an
    // outbox on the speaker's thread.
    ParameterOutbox::wire(on, *c, speaker, [speaker] {
        // A speaker without a parameter model yields an empty list rather than a null access.
        SkerryDeviceParameterModel* model = speaker->parameterModel();
        return model ? readOnlyParameters(model->userParameterList()) : QList<const Parameter*>();
    });
}

} // namespace

CarilloDevice* ConnectivityManager::speakerFromRecord(const BonjourRecord* record) const
{
    return connectionNamed(speakerConnections, record);
}

// Finds or makes the speaker's connection and opens it without the full links.
// connectToDetectedSpeaker and pollDetectedSpeaker depend on this having run, since they do not
// create connections.
void ConnectivityManager::fastConnectToDetectedSpeaker(Device* device)
{
    auto* speaker = qobject_cast<SkerryDevice*>(device);
    if (!speaker || shutDownDone)
        return;
    BonjourRecord* record = speaker->record();
    CarilloDevice* connection = speakerFromRecord(record);
    if (connection) {
        qCDebug(lcDiscovery, "SPEAKER:  RECONNECTING (FAST) %s...", serviceName(record).constData());
    } else {
        connection = new CarilloDevice(record);
        qCDebug(lcDiscovery, "SPEAKER:  ADDING %s...", serviceName(record).constData());
        speakerConnections.append(connection);
    }
    // Never cut: the box's online state and array reports follow it for the
    // life of the connection.
    connect(&connection->events(), &ConnectionEvents::device_fail, this, &ConnectivityManager::connectionFail,
            Qt::UniqueConnection);
    connect(&connection->events(), &ConnectionEvents::device_online, speaker, &Device::setOnline, Qt::UniqueConnection);
    connect(&connection->events(), &ConnectionEvents::update_speaker, speaker, &SkerryDevice::update_speaker,
            Qt::UniqueConnection);
    connect(speaker, &SkerryDevice::detectedIdentify, &connection->lifecycle(), &ConnectionLifecycle::detectedIdentify,
            Qt::UniqueConnection);
    connection->wiring().state = ConnectionState::FastConnecting;
    connection->wiring().fastConnectWanted = true;
    connection->lifecycle().connectToDevice();
}

// Without an earlier fast connect there is no connection and the call does nothing. Polling can be
// stopped even after shutDown, but not started.
void ConnectivityManager::pollDetectedSpeaker(Device* device, bool poll)
{
    if (!device)
        return;
    CarilloDevice* connection = speakerFromRecord(device->record());
    if (!connection)
        return;
    if (!poll) {
        connection->lifecycle().killPolling();
    } else if (!connection->wiring().polling && !shutDownDone) {
        // Set first, so that a repeated request finds it and does not connect a second time.
        connection->wiring().polling = true;
        connection->lifecycle().connectToDevice();
    }
}

// Raises a connection made by fastConnectToDetectedSpeaker to a full one; a speaker that has none
// is passed over.
void ConnectivityManager::connectToDetectedSpeaker(Device* device, bool identify)
{
    auto* speaker = qobject_cast<SkerryDevice*>(device);
    if (!speaker || shutDownDone)
        return;
    CarilloDevice* connection = speakerFromRecord(speaker->record());
    if (!connection)
        return;
    qCDebug(lcDiscovery, "SPEAKER:  CONNECTING (FULL) %s...", serviceName(speaker->record()).constData());
    // Wired before connecting, so that the first reports of the full connection find their
    // receivers.
    wireSpeakerFull(true, speaker, connection);
    connection->lifecycle().killPolling();
    connection->wiring().state = ConnectionState::Connecting;
    connection->wiring().identifyOnConnect = identify;
    connection->lifecycle().connectToDevice();
}

// The connection stays in speakerConnections with its lasting links, ready for a later connect.
void ConnectivityManager::disconnectFromSpeaker(Device* device)
{
    if (!device)
        return;
    CarilloDevice* connection = speakerFromRecord(device->record());
    if (!connection)
        return;
    qCDebug(lcDiscovery, "SPEAKER:  DISCONNECTING %s...", serviceName(device->record()).constData());
    connection->disconnectFromDevice(false);
    disconnectSpeaker(device, connection);
}

void ConnectivityManager::disconnectSpeaker(Device* speaker, CarilloDevice* connection)
{
    const ConnectionState state = connection->wiring().state;
    // Connecting and Online are the states of a full connection, whose links are cut here. A
    // Failed one keeps its links, which the unique flag in wireSpeakerFull allows for when it
    // connects again.
    if (state == ConnectionState::Connecting || state == ConnectionState::Online) {
        if (auto* skerry = qobject_cast<SkerryDevice*>(speaker))
            wireSpeakerFull(false, skerry, connection);
    }
    connection->wiring().state = ConnectionState::Disconnected;
}

// ---- Application -------------------------------------------------------------------------

void ConnectivityManager::appStateChanged(Qt::ApplicationState state)
{
    appState = state;
}

// Runs once; a second call returns at the first test. The browser and timers are stopped before
// the connections close, so that none of them starts something new meanwhile.
void ConnectivityManager::shutDown()
{
    if (shutDownDone)
        return;
    if (browser && browsing)
        stopBrowser();
    restartTimer->stop();
    // Set before the connections close, so that failures reported during the closing do not
    // schedule retries or restart the browser.
    shutDownDone = true;
    commsTimer->stop();
    for (QTimer* timer : qAsConst(addressRetryTimers))
        timer->stop();
    // The connections in use first, then those of mixers left just before
    // that still send the user's last changes.
    QList<ConnectionLifecycle*> closing;
    QList<ConnectionLifecycle*> left;
    // A connection that is not Disconnected is closed, New and Failed ones included. A
    // Disconnected one that is still sending follows after those, and one with nothing left to
    // send is skipped.
    for (CarilloDevice* connection : mixerConnections + speakerConnections) {
        if (connection->wiring().state != ConnectionState::Disconnected)
            closing.append(&connection->lifecycle());
        else if (connection->lifecycle().isSendingBeforeClose())
            left.append(&connection->lifecycle());
    }
    closing += left;
    // The manager's own tick has stopped by now; closeAtQuit is given the tick length and a bound
    // as arguments.
    ConnectionLifecycle::closeAtQuit(closing, commsTickMs, quitCloseBoundMs);
}
