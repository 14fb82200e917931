#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include "QZeroConfPoll.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// The poll adapter against real file descriptors (a pipe) and real timers,
// with callbacks that behave as Avahi's do: they update and free their own
// watch or timeout from inside the callback.
class tst_QZeroConfPoll : public QObject
{
    Q_OBJECT

    struct Pipe
    {
        int fd[2] = {-1, -1};
        Pipe()
        {
            if (::pipe2(fd, O_NONBLOCK | O_CLOEXEC) != 0)
                fd[0] = fd[1] = -1;
        }
        ~Pipe() { closeRead(), closeWrite(); }
        void closeRead() { if (fd[0] >= 0) ::close(fd[0]); fd[0] = -1; }
        void closeWrite() { if (fd[1] >= 0) ::close(fd[1]); fd[1] = -1; }
        bool put() { return fd[1] >= 0 && ::write(fd[1], "x", 1) == 1; }
    };

    // What a watch callback saw, and what it does about it.
    struct Probe
    {
        const AvahiPoll *api = nullptr;
        int calls = 0;
        int lastEvents = 0;
        int lastFd = -1;
        int eventsDuringCall = 0;
        bool drain = true;         // read what is there, as a real reader would
        bool freeOnCall = false;   // free the watch inside the callback
        bool quietOnCall = false;  // ask for no more events
    };

    static void watchCallback(AvahiWatch *w, int fd, AvahiWatchEvent event, void *userdata)
    {
        auto *probe = static_cast<Probe *>(userdata);
        ++probe->calls;
        probe->lastEvents = event;
        probe->lastFd = fd;
        probe->eventsDuringCall = probe->api->watch_get_events(w);
        if (probe->drain && (event & AVAHI_WATCH_IN)) {
            char buffer[64];
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
        }
        if (probe->quietOnCall)
            probe->api->watch_update(w, static_cast<AvahiWatchEvent>(0));
        if (probe->freeOnCall)
            probe->api->watch_free(w);
    }

    struct Tick
    {
        const AvahiPoll *api = nullptr;
        int calls = 0;
        int rearm = 0;           // re-arm from inside the callback this many times
        bool freeOnCall = false;
    };

    // Waits for two rounds of the event loop in which fd was ready that way:
    // a notifier left enabled on it has been called by the end of the first.
    // (A duplicate of fd, so that no two notifiers share a descriptor.)
    static bool twoReadyRounds(int fd, QSocketNotifier::Type type = QSocketNotifier::Read)
    {
        const int copy = ::dup(fd);
        if (copy < 0)
            return false;
        int rounds = 0;
        bool done = false;
        {
            QSocketNotifier marker(copy, type);
            QObject::connect(&marker, &QSocketNotifier::activated, [&rounds] { ++rounds; });
            done = QTest::qWaitFor([&rounds] { return rounds >= 2; }, 5000);
        }
        ::close(copy);
        return done;
    }

    // Whether one of the poll's timeouts is armed: only an armed timer calls
    // a timeout's callback.
    static bool timeoutArmed(const QZeroConfPoll &poll)
    {
        for (const QTimer *timer : poll.findChildren<QTimer *>()) {
            if (timer->isActive())
                return true;
        }
        return false;
    }

    static timeval inMs(int ms)
    {
        timeval tv;
        gettimeofday(&tv, nullptr);
        const qint64 us = qint64(tv.tv_usec) + qint64(ms) * 1000;
        tv.tv_sec += us / 1000000;
        tv.tv_usec = us % 1000000;
        if (tv.tv_usec < 0) {
            tv.tv_usec += 1000000;
            tv.tv_sec -= 1;
        }
        return tv;
    }

    static void timeoutCallback(AvahiTimeout *t, void *userdata)
    {
        auto *tick = static_cast<Tick *>(userdata);
        ++tick->calls;
        if (tick->rearm > 0) {
            --tick->rearm;
            const timeval tv = inMs(1);
            tick->api->timeout_update(t, &tv);
        }
        if (tick->freeOnCall)
            tick->api->timeout_free(t);
    }

private slots:
    void watchReportsTheEvents_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("onReadEnd");
        QTest::addColumn<bool>("writeData");
        QTest::addColumn<bool>("closeWriter");
        QTest::addColumn<int>("expected");

        QTest::newRow("readable") << int(AVAHI_WATCH_IN) << true << true << false << int(AVAHI_WATCH_IN);
        QTest::newRow("writable") << int(AVAHI_WATCH_OUT) << false << false << false << int(AVAHI_WATCH_OUT);
        QTest::newRow("hang-up") << int(AVAHI_WATCH_IN) << true << false << true << int(AVAHI_WATCH_HUP);
        QTest::newRow("data, then hang-up")
            << int(AVAHI_WATCH_IN) << true << true << true << int(AVAHI_WATCH_IN | AVAHI_WATCH_HUP);
    }

    void watchReportsTheEvents()
    {
        QFETCH(int, wanted);
        QFETCH(bool, onReadEnd);
        QFETCH(bool, writeData);
        QFETCH(bool, closeWriter);
        QFETCH(int, expected);

        Pipe pipe;
        QVERIFY(pipe.fd[0] >= 0);
        QZeroConfPoll poll;
        Probe probe;
        probe.api = poll.api();
        probe.drain = false;
        probe.freeOnCall = true; // one report is all this test wants
        const int fd = onReadEnd ? pipe.fd[0] : pipe.fd[1];
        AvahiWatch *w = poll.api()->watch_new(poll.api(), fd, static_cast<AvahiWatchEvent>(wanted),
                                              &tst_QZeroConfPoll::watchCallback, &probe);
        QVERIFY(w);
        if (writeData)
            QVERIFY(pipe.put());
        if (closeWriter)
            pipe.closeWrite();
        QTRY_COMPARE(probe.calls, 1);
        QCOMPARE(probe.lastFd, fd);
        QCOMPARE(probe.lastEvents, expected);
        QCOMPARE(probe.eventsDuringCall, expected);
        QCOMPARE(poll.watchCount(), 0);
    }

    void watchFollowsUpdates()
    {
        Pipe pipe;
        QVERIFY(pipe.fd[0] >= 0);
        QZeroConfPoll poll;
        Probe probe;
        probe.api = poll.api();
        probe.drain = false;
        probe.quietOnCall = true;
        AvahiWatch *w = poll.api()->watch_new(poll.api(), pipe.fd[0], AVAHI_WATCH_IN,
                                              &tst_QZeroConfPoll::watchCallback, &probe);
        QVERIFY(pipe.put());
        QTRY_COMPARE(probe.calls, 1);
        // Quiet now, though the byte is still unread: no report.
        QVERIFY(twoReadyRounds(pipe.fd[0]));
        QCOMPARE(probe.calls, 1);
        probe.quietOnCall = false;
        probe.drain = true;
        poll.api()->watch_update(w, AVAHI_WATCH_IN);
        QTRY_COMPARE(probe.calls, 2);
        QCOMPARE(probe.lastEvents, int(AVAHI_WATCH_IN));
        poll.api()->watch_free(w);
        QCOMPARE(poll.watchCount(), 0);
        QVERIFY(pipe.put());
        QVERIFY(twoReadyRounds(pipe.fd[0]));
        QCOMPARE(probe.calls, 2);
    }

    void readyBothWays_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::newRow("input only") << int(AVAHI_WATCH_IN);
        QTest::newRow("output only") << int(AVAHI_WATCH_OUT);
        QTest::newRow("both") << int(AVAHI_WATCH_IN | AVAHI_WATCH_OUT);
    }

    // A socket that is readable and writable at once reports only what was
    // asked for, once: the callback frees the watch while the other
    // direction's notifier may be due in the same round.
    void readyBothWays()
    {
        QFETCH(int, wanted);
        int sv[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sv), 0);
        QCOMPARE(::write(sv[1], "x", 1), ssize_t(1));
        QZeroConfPoll poll;
        Probe probe;
        probe.api = poll.api();
        probe.freeOnCall = true;
        poll.api()->watch_new(poll.api(), sv[0], static_cast<AvahiWatchEvent>(wanted),
                              &tst_QZeroConfPoll::watchCallback, &probe);
        QTRY_COMPARE(probe.calls, 1);
        QCOMPARE(probe.lastEvents, wanted);
        QVERIFY(twoReadyRounds(sv[0], QSocketNotifier::Write));
        QCOMPARE(probe.calls, 1);
        ::close(sv[0]);
        ::close(sv[1]);
    }

    void timeouts_data()
    {
        QTest::addColumn<int>("startMs"); // -1: created disabled
        QTest::addColumn<int>("rearm");
        QTest::addColumn<bool>("freeOnCall");
        QTest::addColumn<int>("calls");

        QTest::newRow("already due") << -500 << 0 << false << 1;
        QTest::newRow("soon") << 20 << 0 << false << 1;
        QTest::newRow("re-armed from its callback") << 0 << 2 << false << 3;
        QTest::newRow("freed in its callback") << 0 << 0 << true << 1;
        QTest::newRow("disabled") << -1 << 0 << false << 0;
    }

    void timeouts()
    {
        QFETCH(int, startMs);
        QFETCH(int, rearm);
        QFETCH(bool, freeOnCall);
        QFETCH(int, calls);

        QZeroConfPoll poll;
        Tick tick;
        tick.api = poll.api();
        tick.rearm = rearm;
        tick.freeOnCall = freeOnCall;
        const timeval tv = inMs(startMs);
        AvahiTimeout *t = poll.api()->timeout_new(poll.api(), startMs == -1 ? nullptr : &tv,
                                                  &tst_QZeroConfPoll::timeoutCallback, &tick);
        QVERIFY(t);
        if (calls > 0)
            QTRY_COMPARE(tick.calls, calls);
        // After the last call the timeout is disabled: nothing more comes.
        QVERIFY(!timeoutArmed(poll));
        QCOMPARE(tick.calls, calls);
        QCOMPARE(poll.timeoutCount(), freeOnCall ? 0 : 1);
        if (!freeOnCall)
            poll.api()->timeout_free(t);
        QCOMPARE(poll.timeoutCount(), 0);
    }

    void timeoutDisabledAndEnabledAgain()
    {
        QZeroConfPoll poll;
        Tick tick;
        tick.api = poll.api();
        const timeval soon = inMs(30);
        AvahiTimeout *t = poll.api()->timeout_new(poll.api(), &soon, &tst_QZeroConfPoll::timeoutCallback, &tick);
        poll.api()->timeout_update(t, nullptr);
        QVERIFY(!timeoutArmed(poll));
        QCOMPARE(tick.calls, 0);
        const timeval now = inMs(0);
        poll.api()->timeout_update(t, &now);
        QTRY_COMPARE(tick.calls, 1);
        poll.api()->timeout_free(t);
    }

    void destroyedWithOpenWatchesAndTimeouts()
    {
        Pipe pipe;
        QVERIFY(pipe.fd[0] >= 0);
        Probe probe;
        Tick tick;
        {
            QZeroConfPoll poll;
            probe.api = tick.api = poll.api();
            poll.api()->watch_new(poll.api(), pipe.fd[0], AVAHI_WATCH_IN, &tst_QZeroConfPoll::watchCallback, &probe);
            const timeval soon = inMs(20);
            poll.api()->timeout_new(poll.api(), &soon, &tst_QZeroConfPoll::timeoutCallback, &tick);
            QCOMPARE(poll.watchCount(), 1);
            QCOMPARE(poll.timeoutCount(), 1);
        }
        // A timer of the same time, started after the timeout's, and the
        // pipe ready: what the poll had set up would have run by then.
        bool due = false;
        QTimer::singleShot(20, Qt::PreciseTimer, [&due] { due = true; });
        QVERIFY(pipe.put());
        QVERIFY(twoReadyRounds(pipe.fd[0]));
        QTRY_VERIFY(due);
        QCOMPARE(probe.calls, 0);
        QCOMPARE(tick.calls, 0);
    }
};

QTEST_GUILESS_MAIN(tst_QZeroConfPoll)
#include "tst_qzeroconfpoll.moc"
