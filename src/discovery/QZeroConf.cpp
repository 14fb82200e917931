/*
 * Browses for one service type through Avahi and turns what it finds into signals on the owning
 * thread. Control runs from client to browser to one resolver per instance: each static callback
 * copies its arguments and queues a handler, and the handlers change the service table and emit
 * what it returns. A generation number ties queued work to the browse that produced it, and a
 * serial ties a result to its resolver. A failure tears the Avahi objects down and starts the
 * retry timer, while known services stay in the table until the rebuilt browse settles.
 */
#include "QZeroConf.h"
#include "LogCategories.h"

#include "QZeroConfBackoff.h"
#include "QZeroConfPoll.h"
#include "QZeroConfServiceTable.h"

#include <QPointer>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>

#include <arpa/inet.h>

#include <functional>
#include <vector>

// Holds the Avahi objects and the state of a browse. The static callbacks only queue; the on...
// handlers run later from the event loop, and they alone free Avahi objects outside start, stop,
// retry and destruction.
class QZeroConf::Private
{
public:
    // The resolver of one instance (the daemon reports one per interface).
    // It is kept open, so it reports changes too.
    struct Resolver
    {
        // The resolve callback gets this record as its only userdata, so it needs a way back to
        // the browse.
        Private *d = nullptr;
        // Queued results name their resolver by this number rather than by pointer, so one that
        // arrives after the record is gone finds nothing.
        quint64 serial = 0;
        int iface = -1;
        QString name;
        QString domain;
        // Null once resolving has failed; the record then stays until the instance is removed or
        // the browse is torn down.
        AvahiServiceResolver *resolver = nullptr;
    };

    explicit Private(QZeroConf *owner);

    void attempt();
    void teardown();
    void post(std::function<void()> work);

    void onClientReady(quint64 gen);
    void onFailure(quint64 gen, int avahiError);
    void onBrowse(quint64 gen, AvahiBrowserEvent event, int iface, const QString &name,
                  const QString &type, const QString &domain, int avahiError);
    void onResolved(quint64 gen, quint64 serial, const QString &host, const QHostAddress &ip, quint16 port);
    void onResolveFailed(quint64 gen, quint64 serial, int avahiError);

    Resolver *findResolver(quint64 serial) const;
    void report(const QList<QZeroConfServiceTable::Change> &changes);

    static void clientCallback(AvahiClient *client, AvahiClientState state, void *userdata);
    static void browseCallback(AvahiServiceBrowser *browser, AvahiIfIndex iface, AvahiProtocol protocol,
                               AvahiBrowserEvent event, const char *name, const char *type,
                               const char *domain, AvahiLookupResultFlags flags, void *userdata);
    static void resolveCallback(AvahiServiceResolver *resolver, AvahiIfIndex iface, AvahiProtocol protocol,
                                AvahiResolverEvent event, const char *name, const char *type,
                                const char *domain, const char *host, const AvahiAddress *address,
                                uint16_t port, AvahiStringList *txt, AvahiLookupResultFlags flags,
                                void *userdata);

    QZeroConf *q;
    // A child of the owner, like the timer, so it is destroyed after the owner's destructor body
    // has freed the Avahi objects that use it.
    QZeroConfPoll *poll;
    QTimer *retryTimer;
    QString type;
    // Means that a browse is wanted, not that one is up: it stays true while client is null and
    // the retry timer runs.
    bool browsing = false;
    // Set by the destructor to stop callbacks from queueing work for an object that is going away.
    bool dying = false;
    bool reconcile = false; // a rebuilt browse must confirm the known services
    // Every teardown starts a new generation; events queued by an older one
    // are dropped when they arrive.
    quint64 generation = 0;
    // Not reset by teardown, so a serial is not handed out again to a resolver of a later browse.
    quint64 lastSerial = 0;
    quint64 lastOrder = 0;
    AvahiClient *client = nullptr;
    AvahiServiceBrowser *browser = nullptr;
    // Avahi holds the raw address of each record, so the records live on the heap, where growth of
    // the vector does not move them.
    std::vector<std::unique_ptr<Resolver>> resolvers;
    QZeroConfServiceTable table;
};

QZeroConf::Private::Private(QZeroConf *owner)
    : q(owner)
    , poll(new QZeroConfPoll(owner))
    , retryTimer(new QTimer(owner))
{
    retryTimer->setSingleShot(true);
    retryTimer->setTimerType(Qt::PreciseTimer); // the back-off schedule, not "about then"
    // Each failure arms the timer anew. The test keeps a timeout from replacing a client that
    // exists or from reviving a stopped browse.
    QObject::connect(retryTimer, &QTimer::timeout, owner, [this] {
        if (browsing && !client)
            attempt();
    });
}

// Avahi callbacks only queue their news: handling it may free the very
// objects whose callback is running, and reporting it may delete us.
void QZeroConf::Private::post(std::function<void()> work)
{
    // With q as the context object, Qt discards work still queued when q is destroyed, so the
    // captured Private pointer is not used after that.
    QMetaObject::invokeMethod(q, std::move(work), Qt::QueuedConnection);
}

void QZeroConf::Private::attempt()
{
    // Must come before the generation is read, because teardown changes it.
    teardown();
    const quint64 gen = generation;
    int avahiError = 0;
    // NO_FAIL: with the bus up but the daemon away, the client waits for it.
    client = avahi_client_new(poll->api(), AVAHI_CLIENT_NO_FAIL, &Private::clientCallback, this, &avahiError);
    // The client callback may already have queued a failure from inside avahi_client_new. Both
    // carry the same generation, so the first one handled tears down and the second is dropped:
    // one failed attempt counts once in the back-off.
    if (!client)
        post([this, gen, avahiError] { onFailure(gen, avahiError); });
}

// Frees the browse and makes its queued events stale. Resolvers and browser go before the client,
// since avahi_client_free also releases what still belongs to it and freeing them later would be a
// double free. Running it with nothing open is harmless, as in the first attempt.
void QZeroConf::Private::teardown()
{
    for (const auto &r : resolvers) {
        if (r->resolver)
            avahi_service_resolver_free(r->resolver);
    }
    resolvers.clear();
    // Only the instances go: onFailure and stopBrowser both read the services from the table after
    // the teardown.
    table.forgetInstances();
    if (browser) {
        avahi_service_browser_free(browser);
        browser = nullptr;
    }
    if (client) {
        avahi_client_free(client);
        client = nullptr;
    }
    ++generation;
}

void QZeroConf::Private::clientCallback(AvahiClient *client, AvahiClientState state, void *userdata)
{
    auto *d = static_cast<Private *>(userdata);
    if (d->dying)
        return;
    // This callback can run before avahi_client_new has returned, when d->client is still null;
    // hence the generation is taken from d but the error from the client argument.
    const quint64 gen = d->generation;
    switch (state) {
    // In all three states the daemon is reachable, which is enough for browsing; the states differ
    // only in how far the daemon's own host name is registered.
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_S_RUNNING:
    case AVAHI_CLIENT_S_COLLISION:
        d->post([d, gen] { d->onClientReady(gen); });
        break;
    case AVAHI_CLIENT_FAILURE: {
        const int avahiError = avahi_client_errno(client);
        d->post([d, gen, avahiError] { d->onFailure(gen, avahiError); });
        break;
    }
    case AVAHI_CLIENT_CONNECTING:
        qCDebug(lcDiscovery, "QZeroConf: waiting for the DNS-SD daemon");
        break;
    }
}

void QZeroConf::Private::onClientReady(quint64 gen)
{
    // Several ready states may arrive for one client, such as REGISTERING and then RUNNING; the
    // browser test lets only the first create a browser.
    if (gen != generation || !browsing || !client || browser)
        return;
    browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type.toUtf8().constData(),
                                        nullptr, AvahiLookupFlags(0), &Private::browseCallback, this);
    // The error is read while the client still exists; onFailure then frees it.
    if (!browser)
        onFailure(gen, avahi_client_errno(client));
}

// Common end of a failed client or browser. The teardown raises the generation, so further
// failures queued by the same browse do not lengthen the back-off.
void QZeroConf::Private::onFailure(quint64 gen, int avahiError)
{
    if (gen != generation || !browsing)
        return;
    teardown();
    // Judged anew at each failure: services kept through several failed rebuilds still await
    // confirmation, while an empty table has nothing to confirm.
    reconcile = !table.services().isEmpty();
    QZeroConfBackoff &backoff = QZeroConfBackoff::forCurrentThread();
    const qint64 now = QZeroConfBackoff::now();
    backoff.recordFailure(now);
    // Uses the same now as recordFailure, so this is the full delay: 0 ms after the first failure,
    // 1000 after the second, 2000 after the third.
    const qint64 wait = backoff.remainingMs(now);
    qCWarning(lcDiscovery, "QZeroConf: browsing for %s failed (%s); next attempt in %lld ms", qPrintable(type),
             avahi_strerror(avahiError), static_cast<long long>(wait));
    // Armed before the signal, so that a slot can call stopBrowser to cancel the retry or read
    // nextAttemptInMs. The emit stays last because a slot may delete the object.
    retryTimer->start(int(wait));
    emit q->error(QZeroConf::browserFailed);
}

void QZeroConf::Private::browseCallback(AvahiServiceBrowser *browser, AvahiIfIndex iface, AvahiProtocol,
                                        AvahiBrowserEvent event, const char *name, const char *type,
                                        const char *domain, AvahiLookupResultFlags, void *userdata)
{
    auto *d = static_cast<Private *>(userdata);
    if (d->dying)
        return;
    const quint64 gen = d->generation;
    // Read now because the client's error may have changed, or the client be gone, by the time the
    // handler runs.
    const int avahiError =
        event == AVAHI_BROWSER_FAILURE ? avahi_client_errno(avahi_service_browser_get_client(browser)) : 0;
    // The strings belong to Avahi and are valid only during the callback, so the queued work
    // carries copies.
    const QString n = QString::fromUtf8(name ? name : "");
    const QString t = QString::fromUtf8(type ? type : "");
    const QString dom = QString::fromUtf8(domain ? domain : "");
    const int i = iface;
    d->post([d, gen, event, i, n, t, dom, avahiError] { d->onBrowse(gen, event, i, n, t, dom, avahiError); });
}

void QZeroConf::Private::onBrowse(quint64 gen, AvahiBrowserEvent event, int iface, const QString &name,
                                  const QString &serviceType, const QString &domain, int avahiError)
{
    // A matching generation also means that no teardown has run since the event was queued, so
    // client is still the one that reported it.
    if (gen != generation || !browsing)
        return;
    switch (event) {
    case AVAHI_BROWSER_NEW: {
        QZeroConfBackoff::forCurrentThread().recordSuccess();
        // An instance the table does not accept gets no second resolver.
        if (!table.addInstance(iface, name, serviceType, domain))
            return;
        auto r = std::make_unique<Resolver>();
        r->d = this;
        r->serial = ++lastSerial;
        r->iface = iface;
        r->name = name;
        r->domain = domain;
        r->resolver = avahi_service_resolver_new(client, iface, AVAHI_PROTO_INET, name.toUtf8().constData(),
                                                 serviceType.toUtf8().constData(), domain.toUtf8().constData(),
                                                 AVAHI_PROTO_INET, AVAHI_LOOKUP_NO_TXT, &Private::resolveCallback,
                                                 r.get());
        // The record has not joined resolvers yet and is freed on return, so only the table learns
        // of this instance.
        if (!r->resolver) {
            qCDebug(lcDiscovery, "QZeroConf: cannot resolve %s on interface %d (%s)", qPrintable(name), iface,
                   avahi_strerror(avahi_client_errno(client)));
            report(table.instanceUnresolvable(iface, name, domain));
            return;
        }
        resolvers.push_back(std::move(r));
        return;
    }
    case AVAHI_BROWSER_REMOVE:
        for (auto it = resolvers.begin(); it != resolvers.end(); ++it) {
            // The type is not compared because a browse has just one.
            if ((*it)->iface == iface && (*it)->name == name && (*it)->domain == domain) {
                if ((*it)->resolver)
                    avahi_service_resolver_free((*it)->resolver);
                // Results this resolver has already queued will no longer find its serial.
                resolvers.erase(it);
                break;
            }
        }
        report(table.removeInstance(iface, name, domain));
        return;
    // Only the cached entries are through; answers from the network may follow, so it is too early
    // to drop unconfirmed services.
    case AVAHI_BROWSER_CACHE_EXHAUSTED:
        return;
    case AVAHI_BROWSER_ALL_FOR_NOW:
        // An empty network is a healthy browse too: this event comes even when no instance was
        // found.
        QZeroConfBackoff::forCurrentThread().recordSuccess();
        if (reconcile) {
            reconcile = false;
            // Queued events arrive in order, so the instances found before this point have already
            // been offered to the table.
            report(table.dropServicesWithoutInstances());
        }
        return;
    case AVAHI_BROWSER_FAILURE:
        onFailure(gen, avahiError);
        return;
    }
}

void QZeroConf::Private::resolveCallback(AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol,
                                         AvahiResolverEvent event, const char *, const char *, const char *,
                                         const char *host, const AvahiAddress *address, uint16_t port,
                                         AvahiStringList *, AvahiLookupResultFlags, void *userdata)
{
    // The record outlives its resolver, so it is valid here.
    auto *r = static_cast<Resolver *>(userdata);
    Private *d = r->d;
    if (d->dying)
        return;
    const quint64 gen = d->generation;
    const quint64 serial = r->serial;
    if (event == AVAHI_RESOLVER_FOUND) {
        if (!address || address->proto != AVAHI_PROTO_INET)
            return;
        // Avahi gives the address in network byte order and QHostAddress takes host order: the
        // bytes 192, 168, 1, 10 become 0xC0A8010A. The port below already comes in host order.
        const QHostAddress ip(quint32(ntohl(address->data.ipv4.address)));
        const QString hostName = QString::fromUtf8(host ? host : "");
        const quint16 p = port;
        d->post([d, gen, serial, hostName, ip, p] { d->onResolved(gen, serial, hostName, ip, p); });
    } else {
        const int avahiError = avahi_client_errno(avahi_service_resolver_get_client(resolver));
        d->post([d, gen, serial, avahiError] { d->onResolveFailed(gen, serial, avahiError); });
    }
}

void QZeroConf::Private::onResolved(quint64 gen, quint64 serial, const QString &host, const QHostAddress &ip,
                                    quint16 port)
{
    if (gen != generation || !browsing)
        return;
    // No record means the instance was removed while the result was in the queue.
    if (const Resolver *r = findResolver(serial))
        report(table.instanceResolved(r->iface, r->name, r->domain, host, ip, port));
}

void QZeroConf::Private::onResolveFailed(quint64 gen, quint64 serial, int avahiError)
{
    if (gen != generation || !browsing)
        return;
    Resolver *r = findResolver(serial);
    // A null resolver means an earlier failure has already been handled; a second free must not
    // happen.
    if (!r || !r->resolver)
        return;
    qCDebug(lcDiscovery, "QZeroConf: cannot resolve %s on interface %d (%s)", qPrintable(r->name), r->iface,
           avahi_strerror(avahiError));
    avahi_service_resolver_free(r->resolver);
    // The record is kept with a null pointer, which teardown and the remove event test before
    // freeing.
    r->resolver = nullptr;
    report(table.instanceUnresolvable(r->iface, r->name, r->domain));
}

QZeroConf::Private::Resolver *QZeroConf::Private::findResolver(quint64 serial) const
{
    for (const auto &r : resolvers) {
        if (r->serial == serial)
            return r.get();
    }
    return nullptr;
}

// Reports are the last thing a handler does; a slot may stop, restart or
// delete the object, after which the remaining changes still go out unless
// the object is gone (each change is one the table no longer holds).
void QZeroConf::Private::report(const QList<QZeroConfServiceTable::Change> &changes)
{
    // Set before the first emit; once a slot has deleted the object, neither q nor this may be
    // touched.
    QPointer<QZeroConf> alive(q);
    for (const QZeroConfServiceTable::Change &change : changes) {
        switch (change.kind) {
        case QZeroConfServiceTable::Change::Added:
            emit q->serviceAdded(change.service);
            break;
        case QZeroConfServiceTable::Change::Updated:
            emit q->serviceUpdated(change.service);
            break;
        case QZeroConfServiceTable::Change::Removed:
            emit q->serviceRemoved(change.service);
            break;
        }
        if (!alive)
            return;
    }
}

QZeroConf::QZeroConf(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    // Lets both types travel through queued connections, which look them up by name.
    qRegisterMetaType<QZeroConfService>("QZeroConfService");
    qRegisterMetaType<QZeroConf::error_t>("QZeroConf::error_t");
}

QZeroConf::~QZeroConf()
{
    // Set before the teardown, so a callback that Avahi runs while its objects are freed returns
    // at once.
    d->dying = true;
    d->teardown();
}

void QZeroConf::startBrowser(const QString &type, QAbstractSocket::NetworkLayerProtocol protocol)
{
    if (d->browsing) {
        qCWarning(lcDiscovery, "QZeroConf: a browse for %s is already running", qPrintable(d->type));
        emit error(browserFailed); // last: a slot may delete this object
        return;
    }
    if (protocol == QAbstractSocket::IPv6Protocol) {
        qCWarning(lcDiscovery, "QZeroConf: only IPv4 browsing is available; not browsing for %s", qPrintable(type));
        return;
    }
    d->browsing = true;
    d->type = type;
    d->reconcile = false;
    // The wait may stem from failures of another object on this thread, so even a first start can
    // be delayed.
    const qint64 wait = QZeroConfBackoff::forCurrentThread().remainingMs(QZeroConfBackoff::now());
    if (wait > 0) {
        qCDebug(lcDiscovery, "QZeroConf: next attempt to reach the DNS-SD daemon in %lld ms", static_cast<long long>(wait));
        d->retryTimer->start(int(wait));
    } else {
        // Failures of this attempt are queued, so error is not emitted from here before
        // startBrowser returns.
        d->attempt();
    }
}

void QZeroConf::stopBrowser()
{
    if (!d->browsing)
        return;
    // Cleared before any signal, so a slot that calls stopBrowser again returns at once and one
    // that calls startBrowser is accepted.
    d->browsing = false;
    d->reconcile = false;
    d->retryTimer->stop();
    d->teardown();
    // Taken out before reporting: slots already see the table without these services, and a
    // restart from a slot does not disturb the list being walked.
    const QList<QZeroConfService> gone = d->table.takeServices();
    QPointer<QZeroConf> alive(this);
    for (const QZeroConfService &service : gone) {
        emit serviceRemoved(service);
        if (!alive)
            return;
    }
}

bool QZeroConf::browserExists() const
{
    return d->browsing;
}

QList<QZeroConfService> QZeroConf::services() const
{
    return d->table.services();
}

int QZeroConf::nextAttemptInMs() const
{
    return d->retryTimer->isActive() ? d->retryTimer->remainingTime() : -1;
}
