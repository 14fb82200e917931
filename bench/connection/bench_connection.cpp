// Time from a user edit (Parameter::setValueFromQml on the GUI thread) to the
// SET frame that carries it arriving at the device (a loopback peer on its own
// thread), at 1000 edits per second of one fader, with the connection on the
// communications thread driven by the connectivity manager's 25 ms tick.
//
// Each edit writes the next integer, so the value in a frame tells which
// edits it covers: an edit's latency ends with the first frame carrying its
// value or a later one. Prints the median and the 99th percentile, over every
// edit and over the edits whose value was sent itself.

#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ParameterOutbox.h"
#include "ConnectMachine.h"
#include "ConnectionTestPeer.h"
#include "ConnectivityManager.h"
#include "Parameter.h"
#include "StateEvent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int editsPerSecond = 1000;
constexpr int seconds = 10;
constexpr unsigned faderPid = 17;

struct Arrival {
    qint64 ns;
    quint32 value;
};

double percentile(std::vector<qint64> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return double(v[i]) / 1e6;
}

template <typename Condition>
bool spinUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The device's side on its own thread.
    QThread peerThread;
    peerThread.setObjectName(QStringLiteral("PeerThread"));
    peerThread.start();
    QObject peerContext;
    peerContext.moveToThread(&peerThread);
    ConnectionTestPeer* peer = nullptr;
    QMutex arrivalsLock;
    std::vector<Arrival> arrivals;
    arrivals.reserve(editsPerSecond * seconds);
    QMetaObject::invokeMethod(
        &peerContext,
        [&] {
            peer = new ConnectionTestPeer;
            peer->setAutoAnswer(true);
            peer->setObserver([&](const ConnectionTestPeer::Frame& f) {
                if (f.id == CARILLO_ID_SET_APP_PARAMETER && !f.isReply() && f.word(0) == faderPid) {
                    QMutexLocker l(&arrivalsLock);
                    arrivals.push_back({ f.receivedNs, f.word(2) });
                }
            });
            peer->listen();
        },
        Qt::BlockingQueuedConnection);

    // The connection on the communications thread, ticked by the manager.
    QObject* manager = ConnectivityManager::get_instance();
    BonjourRecord record(QStringLiteral("Hollins\u2022Bench"), QHostAddress(QHostAddress::LocalHost), peer->port());
    auto* device = new CarilloDevice(&record);
    device->moveToThread(manager->thread());
    bool online = false;
    QObject::connect(&device->events(), &ConnectionEvents::device_online, &app, [&](bool on) { online = on; });
    // Online, the rest of the connect sequence is stopped and the send phase
    // released: only the edits travel.
    QObject::connect(&device->events(), &ConnectionEvents::device_online, device, [device](bool on) {
        if (!on)
            return;
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        device->session().changesLocked = false;
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&device->lifecycle(), &ConnectionLifecycle::connectToDevice, Qt::QueuedConnection);
    if (!spinUntil([&] { return online; }, 10000)) {
        std::fprintf(stderr, "The connection did not come online\n");
        return 1;
    }
    QThread::msleep(100);

    // The fader on the GUI thread.
    Parameter fader(nullptr, faderPid, TOLVAN_FORMAT_INT, ORV_TARGET_SNAPSHOT, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0u,
                    0x7FFFFFFFu, 0u, false);
    // Joined as the application joins a mixer: the ticket opened on the
    // communications thread, the outbox made on this one.
    QObject faderOwner;
    QMetaObject::invokeMethod(
        device,
        [&] { ParameterOutbox::wire(true, *device, &faderOwner, [&fader] { return QList<Parameter*> { &fader }; }); },
        Qt::BlockingQueuedConnection);
    if (!spinUntil([&] { return faderOwner.findChild<ParameterOutbox*>() != nullptr; }, 5000)) {
        std::fprintf(stderr, "The fader was not joined to the connection\n");
        return 1;
    }

    const int edits = editsPerSecond * seconds;
    std::vector<qint64> editNs(size_t(edits) + 1, 0);
    int next = 1;
    const qint64 periodNs = 1000000000LL / editsPerSecond;
    const qint64 startNs = peer->nowNs();
    while (next <= edits) {
        const qint64 now = peer->nowNs();
        if (now >= startNs + qint64(next - 1) * periodNs) {
            editNs[size_t(next)] = peer->nowNs();
            fader.setValueFromQml(next);
            ++next;
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    const qint64 endNs = peer->nowNs();
    spinUntil(
        [&] {
            QMutexLocker l(&arrivalsLock);
            return !arrivals.empty() && arrivals.back().value == quint32(edits);
        },
        5000);

    std::vector<Arrival> got;
    {
        QMutexLocker l(&arrivalsLock);
        got = arrivals;
    }
    std::vector<qint64> all;
    std::vector<qint64> carried;
    size_t a = 0;
    for (int i = 1; i <= edits; ++i) {
        while (a < got.size() && got[a].value < quint32(i))
            ++a;
        if (a == got.size())
            break;
        all.push_back(got[a].ns - editNs[size_t(i)]);
        if (got[a].value == quint32(i))
            carried.push_back(got[a].ns - editNs[size_t(i)]);
    }

    std::printf("Edit to wire, one fader, %d edits at %.0f edits/s, 25 ms tick\n", edits,
                double(edits) / (double(endNs - startNs) / 1e9));
    std::printf("  frames sent: %zu (%.1f per second)\n", got.size(), double(got.size()) / seconds);
    std::printf("  every edit      (n=%zu): median %.2f ms, p99 %.2f ms, max %.2f ms\n", all.size(),
                percentile(all, 0.5), percentile(all, 0.99), percentile(all, 1.0));
    std::printf("  edits sent as is (n=%zu): median %.2f ms, p99 %.2f ms\n", carried.size(), percentile(carried, 0.5),
                percentile(carried, 0.99));
    std::printf("  reference: one tick 25 ms; the send phase runs every fourth tick (100 ms)\n");

    QMetaObject::invokeMethod(device, [device] { delete device; }, Qt::BlockingQueuedConnection);
    ConnectivityManager::free_instance();
    QMetaObject::invokeMethod(&peerContext, [&] { delete peer; }, Qt::BlockingQueuedConnection);
    peerThread.quit();
    peerThread.wait();
    return 0;
}
