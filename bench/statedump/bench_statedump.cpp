// Applying a model-12 mixer's full state dump, from the socket to the
// Parameter objects: every global and snapshot value as run-form SETs of 512
// values, every show value as the single SET the mixer sends for it, and
// every global, snapshot and show label (127 global or snapshot labels per
// SET STRING, show labels one by one). A loopback peer writes the encoded
// frames; the connection cuts them, the handlers decode them and the mixer
// object applies each report. Prints the time per dump, in two series:
// - one thread: the connection and the mixer object on the same thread (the
//   handlers' and the mixer object's own work);
// - two threads, as in the program: the connection on the communications
//   thread, ticked by the connectivity manager, the mixer object on this
//   thread; the reports cross between them, and a dump counts as applied
//   once its last label has reached its Parameter.
// Each series begins with a dump that is not counted (the first dump holds
// the defaults and changes no value).
//
// Info values are not part of it: the mixer reports only the info
// checksums, which go to the show machines, not to Parameters.

#include "CarilloFrame.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "ConnectivityManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "PackedText.h"
#include "TestHome.h"
#include "../PeerOnThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

constexpr int valuesPerMessage = 512;
constexpr int labelsPerMessage = 127;
constexpr int rounds = 9;

quint32 address(quint32 target, quint32 count)
{
    return (count > 127 ? 0u : count << 16) | (target << 8);
}

void appendRuns(QByteArray& out, quint8& seq, quint32 target, const QList<Parameter*>& list, quint32 flip)
{
    for (int first = 0; first < list.size(); first += valuesPerMessage) {
        const int n = std::min(valuesPerMessage, list.size() - first);
        QVector<quint32> words { quint32(first), address(target, quint32(n)) };
        for (int i = 0; i < n; ++i)
            words.append(list[first + i]->getBytes(true) ^ flip);
        out += CarilloFrame::encode(CARILLO_ID_SET_APP_PARAMETER, 0, seq++, words);
    }
}

void appendLabels(QByteArray& out, quint8& seq, quint32 target, int count, int perMessage, const QString& stem)
{
    for (int first = 0; first < count; first += perMessage) {
        const int n = std::min(perMessage, count - first);
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += (stem + QString::number(first + i)).toUtf8() + '\0';
        QVector<quint32> words { quint32(first), address(target, quint32(n)) };
        words += PackedText::packData(bytes.constData(), bytes.size());
        out += CarilloFrame::encode(CARILLO_ID_SET_APP_STRING, 0, seq++, words);
    }
}

QString stemOf(int round)
{
    return round & 1 ? QStringLiteral("Ch ") : QStringLiteral("Input ");
}

// The dump of one round: the values flip between the defaults and the
// defaults with the lowest bit changed, the labels between two stems.
QByteArray dumpFor(OrvDeviceParameterModel* m, int round)
{
    QByteArray dump;
    quint8 seq = 1;
    const quint32 flip = quint32(round & 1);
    appendRuns(dump, seq, ORV_TARGET_GLOBAL, m->globalParameterList(), flip);
    appendRuns(dump, seq, ORV_TARGET_SNAPSHOT, m->snapshotParameterList(), flip);
    const QList<Parameter*> show = m->showParameterList();
    for (int pid = 0; pid < show.size(); ++pid) {
        dump += CarilloFrame::encode(CARILLO_ID_SET_APP_PARAMETER, 0, seq++,
                                     { quint32(pid), address(ORV_TARGET_SHOW, 1), show[pid]->getBytes(true) ^ flip });
    }
    const QString stem = stemOf(round);
    appendLabels(dump, seq, ORV_TARGET_GLOBAL, m->globalStringParameterList().size(), labelsPerMessage, stem);
    appendLabels(dump, seq, ORV_TARGET_SNAPSHOT, m->snapshotStringParameterList().size(), labelsPerMessage, stem);
    appendLabels(dump, seq, ORV_TARGET_SHOW, m->showStringParameterList().size(), 1, stem);
    return dump;
}

// The label the dump of round sets last, and the text it sets.
const Parameter* lastLabel(OrvDeviceParameterModel* m)
{
    if (!m->showStringParameterList().isEmpty())
        return m->showStringParameterList().last();
    for (const QList<const Parameter*>& list : { m->snapshotStringParameterList(), m->globalStringParameterList() }) {
        if (!list.isEmpty())
            return list.last();
    }
    return nullptr;
}

QString lastLabelText(OrvDeviceParameterModel* m, int round)
{
    const int sizes[] = { m->showStringParameterList().size(), m->snapshotStringParameterList().size(),
                          m->globalStringParameterList().size() };
    for (const int size : sizes) {
        if (size > 0)
            return stemOf(round) + QString::number(size - 1);
    }
    return QString();
}

std::unique_ptr<OrvDevice> benchMixer()
{
    std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    mixer->setParent(nullptr);
    return mixer;
}

void report(QTextStream& out, const char* series, QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    out << series << ": median " << QString::number(ms[ms.size() / 2], 'f', 2) << " ms, best "
        << QString::number(ms.first(), 'f', 2) << " ms over " << ms.size() << " dumps\n";
}

// CPU time of the calling thread, unaffected by what other threads and
// processes take meanwhile.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The connection and the mixer object on this thread.
bool oneThread(QTextStream& out)
{
    ConnectionRig rig;
    if (!rig.open()) {
        out << "could not open the loopback connection\n";
        return false;
    }
    CarilloDevice& d = *rig.device;
    // Outside the connect sequence, so show values are applied too.
    StateEvent::drop(d.machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    std::unique_ptr<OrvDevice> mixer = benchMixer();
    d.setDevice(mixer.get());
    QObject::connect(&d.events(), &ConnectionEvents::update_parameters, mixer.get(), &Device::update_parameters);

    OrvDeviceParameterModel* m = mixer->parameterModel();
    out << "dump: " << m->globalParameterList().size() << " global, " << m->snapshotParameterList().size()
        << " snapshot, " << m->showParameterList().size() << " show values; "
        << m->globalStringParameterList().size() + m->snapshotStringParameterList().size()
            + m->showStringParameterList().size()
        << " labels; " << dumpFor(m, 0).size() << " bytes\n";
    QList<double> ms;
    QList<double> cpu;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray dump = dumpFor(m, round);
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        rig.peer.sendRaw(dump);
        if (!rig.deliver()) {
            out << "dump not delivered\n";
            return false;
        }
        if (round > 0) {
            ms.append(double(timer.nsecsElapsed()) / 1e6);
            cpu.append(threadCpuMs() - cpuBefore);
        }
        // Let the answers go out so the queue does not grow across rounds,
        // and answer what the connection asks (the show checksum), so that no
        // request waits into a resend and a restarted connection.
        while (d.link().queuedCount() > 0 && d.isReady()) {
            rig.tick();
            for (const ConnectionTestPeer::Frame& f : rig.peer.take()) {
                if (!f.isReply())
                    rig.peer.ack(f);
            }
            rig.deliver();
        }
        // A round that lost the connection measured nothing.
        if (!d.isReady()) {
            out << "the connection closed during round " << round + 1 << "\n";
            return false;
        }
    }
    report(out, "state dump applied, one thread", ms);
    report(out, "  of it CPU time of the thread", cpu);
    return true;
}

// Serves this thread's events until condition holds; sleeps while there are
// none, so this thread's CPU time is the work it is given.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(50);
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The connection on the communications thread, the mixer object here.
bool twoThreads(QTextStream& out)
{
    PeerOnThread peers([](ConnectionTestPeer& peer) { peer.setAutoAnswer(true); });
    ConnectionTestPeer* peer = peers.peer;
    QObject& peerContext = peers.context;

    CarilloDevice* device = connectionOnCommsThread(peer->port());
    std::unique_ptr<OrvDevice> mixer = benchMixer();
    OrvDeviceParameterModel* m = mixer->parameterModel();
    OrvDevice* target = mixer.get();
    bool online = false;
    QObject::connect(&device->events(), &ConnectionEvents::device_online, &peerContext, [&](bool on) { online = on; },
                     Qt::DirectConnection);
    QObject::connect(&device->events(), &ConnectionEvents::device_online, device, [device, target](bool on) {
        if (!on)
            return;
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        device->session().heldForConnect = false;
        device->setDevice(target);
    });
    QObject::connect(&device->events(), &ConnectionEvents::update_parameters, target, &Device::update_parameters);
    // The reports that cross to this thread, counted where they are sent.
    QAtomicInt crossings(0);
    QObject::connect(&device->events(), &ConnectionEvents::update_parameters, device,
                     [&crossings] { crossings.fetchAndAddRelaxed(1); }, Qt::DirectConnection);
    QMetaObject::invokeMethod(&device->lifecycle(), &ConnectionLifecycle::connectToDevice, Qt::QueuedConnection);
    bool ok = waitUntil(
        [&] {
            bool ready = false;
            QMetaObject::invokeMethod(device, [&] { ready = online && device->getDevice(); }, Qt::BlockingQueuedConnection);
            return ready;
        },
        10000);
    QList<double> ms;
    QList<double> cpu;
    int crossed = 0;
    const Parameter* last = lastLabel(m);
    for (int round = 0; ok && round < rounds; ++round) {
        const QByteArray dump = dumpFor(m, round);
        const QString expected = lastLabelText(m, round);
        const int crossingsBefore = crossings.loadAcquire();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(&peerContext, [peer, dump] { peer->sendRaw(dump); }, Qt::QueuedConnection);
        ok = waitUntil([&] { return last && last->getValue().toString() == expected; }, 20000);
        if (round > 0) {
            ms.append(double(timer.nsecsElapsed()) / 1e6);
            cpu.append(threadCpuMs() - cpuBefore);
        }
        crossed = crossings.loadAcquire() - crossingsBefore;
    }
    if (ok) {
        report(out, "state dump applied, connection on the communications thread", ms);
        report(out, "  of it CPU time of the mixer object's thread", cpu);
        out << "  reports crossing to the mixer object's thread per dump: " << crossed << "\n";
    } else
        out << "two threads: the dump was not applied\n";

    deleteConnectionOnCommsThread(device);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    QTextStream out(stdout);
    if (!oneThread(out))
        return 1;
    out.flush();
    return twoThreads(out) ? 0 : 1;
}
