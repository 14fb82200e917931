// Time from a user edit (Parameter::setValueFromQml on the GUI thread) to the
// SET frame that carries it arriving at the device (a loopback peer on its own
// thread), at 1000 edits per second of one fader, with the connection on the
// communications thread driven by the connectivity manager's 25 ms tick.
//
// Each edit writes the next integer, so the value in a frame tells which
// edits it covers: an edit's latency ends with the first frame carrying its
// value or a later one. Prints the median and the 99th percentile, over every
// edit and over the edits whose value was sent itself.
//
// Then a recall: every numeric snapshot value of a model-12 mixer changed in
// one turn of the GUI thread's event loop. Prints the time the GUI thread
// takes to make the changes, the time until the connection holds them all
// (handed over to the communications thread), and the time until every value
// has reached the device.

#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ParameterOutbox.h"
#include "ParameterSendPhase.h"
#include "ConnectMachine.h"
#include "ConnectionTestPeer.h"
#include "ConnectivityManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "StateEvent.h"
#include "../PeerOnThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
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

// Joins the parameters (owned by owner, on this thread) to the connection as
// the application does.
bool joinToConnection(CarilloDevice* device, Device* owner, const QList<const Parameter*>& parameters)
{
    QMetaObject::invokeMethod(
        device, [&] { ParameterOutbox::wire(true, *device, owner, [parameters] { return parameters; }); },
        Qt::BlockingQueuedConnection);
    return spinUntil([&] { return owner->outbox() != nullptr; }, 5000);
}

// A device that owns a lone fader and applies no reports.
class FaderOwner : public Device
{
public:
    FaderOwner()
        : Device(TolvanEnums::TOLVAN_BRAND_GENERIC)
    {
    }
    QString modelName() const override { return QString(); }
    QString image() const override { return QString(); }
    QString name() const override { return QString(); }
    void update_meter(int, const QVariant&) override {}
    void update_parameter(bool, int, int, int, uint) override {}
    void update_string_parameter(bool, int, int, const QString&) override {}
};

// The changes the connection holds (or has sent meanwhile), read on its
// thread once everything posted to it before has run.
int heldChanges(CarilloDevice* device)
{
    int held = 0;
    QMetaObject::invokeMethod(device, [&] { held = device->sendPhase().changedParameterCount(); },
                              Qt::BlockingQueuedConnection);
    return held;
}

// CPU time of the calling thread.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The same, of the connection's thread.
double connectionCpuMs(CarilloDevice* device)
{
    double ms = 0;
    QMetaObject::invokeMethod(device, [&] { ms = threadCpuMs(); }, Qt::BlockingQueuedConnection);
    return ms;
}

// Pairs of the target in a SET APP PARAMETER frame.
int pairsFor(const ConnectionTestPeer::Frame& f, quint32 target)
{
    if (f.id != CARILLO_ID_SET_APP_PARAMETER || f.isReply() || f.words.size() < 3
        || ((f.word(1) >> 8) & 0xFFu) != target)
        return 0;
    return 1 + (f.words.size() - 3) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The device's side on its own thread.
    QMutex arrivalsLock;
    std::vector<Arrival> arrivals;
    arrivals.reserve(editsPerSecond * seconds);
    QAtomicInt snapshotPairs(0);
    PeerOnThread peers([&](ConnectionTestPeer& peer) {
        peer.setAutoAnswer(true);
        peer.setObserver([&](const ConnectionTestPeer::Frame& f) {
            snapshotPairs.fetchAndAddRelaxed(pairsFor(f, ORV_TARGET_SNAPSHOT));
            if (f.id == CARILLO_ID_SET_APP_PARAMETER && !f.isReply() && f.word(0) == faderPid) {
                QMutexLocker l(&arrivalsLock);
                arrivals.push_back({ f.receivedNs, f.word(2) });
            }
        });
    });
    ConnectionTestPeer* peer = peers.peer;

    // The connection on the communications thread, ticked by the manager.
    CarilloDevice* device = connectionOnCommsThread(peer->port());
    bool online = false;
    QObject::connect(&device->events(), &ConnectionEvents::device_online, &app, [&](bool on) { online = on; });
    // Online, the rest of the connect sequence is stopped and the send phase
    // released: only the edits travel.
    QObject::connect(&device->events(), &ConnectionEvents::device_online, device, [device](bool on) {
        if (!on)
            return;
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        device->session().heldForConnect = false;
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
    FaderOwner faderOwner;
    if (!joinToConnection(device, &faderOwner, { &fader })) {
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

    // A recall on a whole mixer, joined to the connection in place of the
    // fader.
    QMetaObject::invokeMethod(
        device, [device] { device->session().setMaxMessageWords(16384); }, Qt::BlockingQueuedConnection);
    std::unique_ptr<OrvDevice> mixer(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    mixer->setParent(nullptr);
    QList<Parameter*> values;
    for (Parameter* p : mixer->parameterModel()->snapshotParameterList()) {
        if (p->getFormat() != TOLVAN_FORMAT_STRING)
            values.append(p);
    }
    if (!joinToConnection(device, mixer.get(), readOnlyParameters(values))) {
        std::fprintf(stderr, "The mixer was not joined to the connection\n");
        return 1;
    }
    std::vector<double> makeMs;
    std::vector<double> heldMs;
    std::vector<double> wireMs;
    std::vector<double> guiCpuMs;
    std::vector<double> takeCpuMs;
    int changed = 0;
    for (int round = 0; round < 7; ++round) {
        QCoreApplication::processEvents();
        const int pairsBefore = snapshotPairs.loadAcquire();
        const double takeBefore = connectionCpuMs(device);
        const double guiBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        changed = 0;
        for (Parameter* p : values) {
            const QVariant next = p->getValue() == p->getMin() ? p->getMax() : p->getMin();
            if (next == p->getValue())
                continue;
            p->setValue(next, ParameterEnums::SPECIAL_SETTER::SETTER_RECALL);
            ++changed;
        }
        makeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The end of the turn, then everything posted to the connection.
        QCoreApplication::processEvents();
        guiCpuMs.push_back(threadCpuMs() - guiBefore);
        heldChanges(device);
        heldMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        takeCpuMs.push_back(connectionCpuMs(device) - takeBefore);
        if (!spinUntil([&] { return snapshotPairs.loadAcquire() - pairsBefore >= changed; }, 10000)) {
            std::fprintf(stderr, "The recall did not reach the device\n");
            return 1;
        }
        wireMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("Recall, %d snapshot values changed in one turn, 7 rounds (medians)\n", changed);
    std::printf("  changes made on the GUI thread: %.2f ms\n", median(makeMs));
    std::printf("  held by the connection after:   %.2f ms\n", median(heldMs));
    std::printf("  all on the wire after:          %.2f ms\n", median(wireMs));
    std::printf("  CPU of the GUI thread to make and hand them over:    %.2f ms\n", median(guiCpuMs));
    std::printf("  CPU of the communications thread to take them:       %.2f ms\n", median(takeCpuMs));
    mixer.reset();

    deleteConnectionOnCommsThread(device);
    return 0;
}
