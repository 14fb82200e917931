#include "QZeroConfPoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/time.h>

// Avahi declares these two as opaque; this adapter gives them their body.
struct AvahiWatch
{
    int fd = -1;
    int wanted = 0;   // AVAHI_WATCH_IN / AVAHI_WATCH_OUT
    int happened = 0; // the events of the latest dispatch
    AvahiWatchCallback callback = nullptr;
    void *userdata = nullptr;
    QSocketNotifier *reader = nullptr;
    QSocketNotifier *writer = nullptr;
};

struct AvahiTimeout
{
    QTimer *timer = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void *userdata = nullptr;
};

namespace {

QZeroConfPoll *ownerOf(const AvahiPoll *api)
{
    return static_cast<QZeroConfPoll *>(api->userdata);
}

void enableNotifiers(AvahiWatch *w)
{
    w->reader->setEnabled(w->wanted & AVAHI_WATCH_IN);
    w->writer->setEnabled(w->wanted & AVAHI_WATCH_OUT);
}

// A notifier only says "something happened"; Avahi (D-Bus underneath) wants
// the exact poll events, hang-up and error included, so ask poll() for them.
void dispatch(AvahiWatch *w)
{
    pollfd p;
    p.fd = w->fd;
    p.events = 0;
    if (w->wanted & AVAHI_WATCH_IN)
        p.events |= POLLIN;
    if (w->wanted & AVAHI_WATCH_OUT)
        p.events |= POLLOUT;
    p.revents = 0;
    int ready;
    do {
        ready = ::poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return;
    int events = p.revents & (p.events | POLLERR | POLLHUP);
    if (p.revents & POLLNVAL)
        events |= POLLERR;
    if (!events)
        return;
    w->happened = events;
    // The callback may free the watch: nothing may touch it afterwards.
    w->callback(w, w->fd, static_cast<AvahiWatchEvent>(events), w->userdata);
}

void releaseNotifier(QSocketNotifier *notifier)
{
    notifier->setEnabled(false);
    QObject::disconnect(notifier, nullptr, nullptr, nullptr);
    notifier->deleteLater(); // it may be the one whose signal is running
}

void arm(AvahiTimeout *t, const struct timeval *tv)
{
    if (!tv) {
        t->timer->stop();
        return;
    }
    // Avahi gives absolute wall-clock times (gettimeofday); round up so the
    // callback never runs before the time it asked for.
    timeval now;
    gettimeofday(&now, nullptr);
    const qint64 us = (qint64(tv->tv_sec) - now.tv_sec) * 1000000 + (qint64(tv->tv_usec) - now.tv_usec);
    const qint64 ms = us <= 0 ? 0 : (us + 999) / 1000;
    t->timer->start(int(std::min<qint64>(ms, INT_MAX)));
}

} // namespace

QZeroConfPoll::QZeroConfPoll(QObject *parent)
    : QObject(parent)
{
    m_api.userdata = this;
    m_api.watch_new = &QZeroConfPoll::watchNew;
    m_api.watch_update = &QZeroConfPoll::watchUpdate;
    m_api.watch_get_events = &QZeroConfPoll::watchGetEvents;
    m_api.watch_free = &QZeroConfPoll::watchFree;
    m_api.timeout_new = &QZeroConfPoll::timeoutNew;
    m_api.timeout_update = &QZeroConfPoll::timeoutUpdate;
    m_api.timeout_free = &QZeroConfPoll::timeoutFree;
}

QZeroConfPoll::~QZeroConfPoll()
{
    // Notifiers and timers are children and go with this object.
    qDeleteAll(m_watches);
    qDeleteAll(m_timeouts);
}

AvahiWatch *QZeroConfPoll::watchNew(const AvahiPoll *api, int fd, AvahiWatchEvent event,
                                    AvahiWatchCallback callback, void *userdata)
{
    if (fd < 0 || !callback)
        return nullptr;
    QZeroConfPoll *owner = ownerOf(api);
    auto *w = new AvahiWatch;
    w->fd = fd;
    w->wanted = event & (AVAHI_WATCH_IN | AVAHI_WATCH_OUT);
    w->callback = callback;
    w->userdata = userdata;
    w->reader = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    w->writer = new QSocketNotifier(fd, QSocketNotifier::Write, owner);
    QObject::connect(w->reader, &QSocketNotifier::activated, owner, [w] { dispatch(w); });
    QObject::connect(w->writer, &QSocketNotifier::activated, owner, [w] { dispatch(w); });
    enableNotifiers(w);
    owner->m_watches.insert(w);
    return w;
}

void QZeroConfPoll::watchUpdate(AvahiWatch *w, AvahiWatchEvent event)
{
    w->wanted = event & (AVAHI_WATCH_IN | AVAHI_WATCH_OUT);
    enableNotifiers(w);
}

AvahiWatchEvent QZeroConfPoll::watchGetEvents(AvahiWatch *w)
{
    return static_cast<AvahiWatchEvent>(w->happened);
}

void QZeroConfPoll::watchFree(AvahiWatch *w)
{
    auto *owner = static_cast<QZeroConfPoll *>(w->reader->parent());
    owner->m_watches.remove(w);
    releaseNotifier(w->reader);
    releaseNotifier(w->writer);
    delete w;
}

AvahiTimeout *QZeroConfPoll::timeoutNew(const AvahiPoll *api, const struct timeval *tv,
                                        AvahiTimeoutCallback callback, void *userdata)
{
    if (!callback)
        return nullptr;
    QZeroConfPoll *owner = ownerOf(api);
    auto *t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = new QTimer(owner);
    t->timer->setSingleShot(true);
    t->timer->setTimerType(Qt::PreciseTimer);
    // A single-shot timer is inactive once it fires, which is the "disabled"
    // state Avahi expects after the callback.
    QObject::connect(t->timer, &QTimer::timeout, owner, [t] { t->callback(t, t->userdata); });
    arm(t, tv);
    owner->m_timeouts.insert(t);
    return t;
}

void QZeroConfPoll::timeoutUpdate(AvahiTimeout *t, const struct timeval *tv)
{
    arm(t, tv);
}

void QZeroConfPoll::timeoutFree(AvahiTimeout *t)
{
    auto *owner = static_cast<QZeroConfPoll *>(t->timer->parent());
    owner->m_timeouts.remove(t);
    t->timer->stop();
    QObject::disconnect(t->timer, nullptr, nullptr, nullptr);
    t->timer->deleteLater();
    delete t;
}
