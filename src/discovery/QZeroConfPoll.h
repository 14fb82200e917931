#pragma once

#include <QObject>
#include <QSet>

#include <avahi-common/watch.h>

// Avahi's main-loop abstraction served by the Qt event loop of the thread
// this object lives on: I/O watches become QSocketNotifiers, timeouts
// single-shot QTimers. Every Avahi callback therefore runs on that thread.
// Watches and timeouts still open when the object is destroyed are released
// with it; the Avahi objects using api() must be freed first.
class QZeroConfPoll : public QObject
{
    Q_OBJECT
public:
    explicit QZeroConfPoll(QObject *parent = nullptr);
    ~QZeroConfPoll() override;

    const AvahiPoll *api() const { return &m_api; }

    int watchCount() const { return m_watches.size(); }
    int timeoutCount() const { return m_timeouts.size(); }

private:
    static AvahiWatch *watchNew(const AvahiPoll *api, int fd, AvahiWatchEvent event,
                                AvahiWatchCallback callback, void *userdata);
    static void watchUpdate(AvahiWatch *watch, AvahiWatchEvent event);
    static AvahiWatchEvent watchGetEvents(AvahiWatch *watch);
    static void watchFree(AvahiWatch *watch);
    static AvahiTimeout *timeoutNew(const AvahiPoll *api, const struct timeval *tv,
                                    AvahiTimeoutCallback callback, void *userdata);
    static void timeoutUpdate(AvahiTimeout *timeout, const struct timeval *tv);
    static void timeoutFree(AvahiTimeout *timeout);

    AvahiPoll m_api;
    QSet<AvahiWatch *> m_watches;
    QSet<AvahiTimeout *> m_timeouts;
};
