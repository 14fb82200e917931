// The connection object: identity from the service name, process ids,
// opening and its watchdog, the reconnect delay, closing, an unexpected loss
// of the socket, and the reset of the operation machines.

#include "FileObject.h"
#include "ConnectionLifecycle.h"
#include "SnapshotEditMachine.h"
#include "UpdateFlow.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "ConnectionTimings.h"
#include "EraseMachine.h"
#include "OrvDeviceInfo.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "StateEvent.h"
#include "SubscribeMachine.h"
#include "WriteMachine.h"

#include "CodecTestUtil.h"

#include <QScopeGuard>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using Frame = ConnectionTestPeer::Frame;
using Words = QVector<quint32>;

// The identity table has a DeviceKind column, and addColumn and QFETCH carry their values through
// Qt's metatype system, so the enum has to be declared to it at global scope before the first test
// uses it.
Q_DECLARE_METATYPE(DeviceKind)

class TestConnectionLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once per row; the suffix is what ties the two together.
    void identityFromServiceName_data();
    void identityFromServiceName();
    void processIdsWrap();
    void fullConnectionOpens();
    void fastConnectionOfASpeaker_data();
    void fastConnectionOfASpeaker();
    void reconnectDelay_data();
    void reconnectDelay();
    void otherBrandFailsThroughWatchdog();
    void refusedConnectionFails();
    void socketLoss_data();
    void socketLoss();
    void closeReportsOffline_data();
    void closeReportsOffline();
    void cleanUpStopsRunningMachines_data();
    void cleanUpStopsRunningMachines();
    void cleanUpWithNothingRunning();
    void cleanUpDuringDeviceDisconnectSendsNoDisconnect();
    void newConnectionResetsMachines();
    void closeForQuitIsOrderly();
};

namespace {

// One machine of the connection: starts it, tells whether it runs.
struct MachineHandle {
    // Both functions get the device at each call and hold none themselves, so one handle can be
    // used on a freshly built device in every test.
    std::function<void(CarilloDevice&)> start;
    std::function<bool(CarilloDevice&)> running;
};

// Takes a pointer to a member of ConnectionMachines, not a machine, and looks the machine up on
// the device only when a lambda is called. The waypoint type is a template parameter because each
// family of machines starts with constants of its own.
template <typename M, typename W>
MachineHandle handle(M* ConnectionMachines::*machine, W startWaypoint)
{
    // The tests only look at whether the machine runs afterwards, so the result of hitWaypoint is
    // handed straight to StateEvent::drop.
    return { [machine, startWaypoint](CarilloDevice& d) {
                 StateEvent::drop((d.machines().*machine)->hitWaypoint(startWaypoint, nullptr));
             },
             [machine](CarilloDevice& d) { return (d.machines().*machine)->isRunning(); } };
}

// A mixer's end of one connection in plain sockets on a thread of its own,
// so that it tells an orderly end (FIN) from a reset (RST), which Qt's
// sockets report alike. It streams a device message every millisecond, as a
// mixer streams its meters, reads everything, and closes once the
// application has ended the connection.
class StreamingPeer
{
public:
    // Open lasts while the worker serves; the other three are final. Orderly is a recv that
    // returned 0, Reset a recv or send that failed for another reason than a call that would
    // block. NoEnd means that neither was seen: nobody connected within ten seconds, accept
    // failed, or the loop ran out of time or was stopped.
    enum End { Open, Orderly, Reset, NoEnd };

    // Written by the worker and polled by the test thread, hence atomic. It holds an End value as
    // an int.
    std::atomic<int> end { Open };
    // Counts finished rounds, including those in which a full send buffer took none of the frames,
    // so it measures progress of the loop and not bytes delivered.
    std::atomic<int> sent { 0 };  // bursts
    // In host byte order, and valid only after start() has returned true.
    quint16 port = 0;
    // Frames per round. The worker reads it without a lock, so a different value has to be set
    // before start().
    int burst = 20;

    // The worker is joined before the listener is closed, because it polls and accepts on that
    // descriptor. The stop flag is looked at once per round; a worker still waiting for its first
    // connection finishes that wait first, so the join can take up to ten seconds.
    ~StreamingPeer()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
        if (listener >= 0)
            ::close(listener);
    }

    // Binds to port 0 of the loopback address, which lets the kernel choose a free port, and reads
    // the choice back with getsockname. The socket already listens when this returns, so a client
    // may connect before the worker reaches accept. On failure no thread is started, and the
    // destructor closes whatever was opened.
    bool start()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        // Stored before the thread is created, so neither thread can see it half set.
        port = ntohs(address.sin_port);
        worker = std::thread([this] { serve(); });
        return true;
    }

private:
    int listener = -1;
    std::atomic<bool> stop { false };
    std::thread worker;

    // Body of the worker thread. Each round empties the receive buffer, decides from the last recv
    // whether the connection has ended, sends one burst and then waits briefly for input.
    void serve()
    {
        // The listener is a blocking socket, so accept alone could wait for ever and the
        // destructor's join with it. The poll limits that to ten seconds; zero or less covers both
        // a timeout and an error.
        pollfd waiting { listener, POLLIN, 0 };
        if (::poll(&waiting, 1, 10000) <= 0) {
            end = NoEnd;
            return;
        }
        // Non-blocking, so that the read loop ends with EAGAIN once the buffer is empty, and a
        // send returns at once when the application is not reading.
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        const QByteArray frame = codectest::rawFrame(CARILLO_ID_PING, CARILLO_FLAG_NO_ACK, 1, {});
        QElapsedTimer clock;
        clock.start();
        char buffer[4096];
        // Stays NoEnd unless the socket itself tells of an end, which also covers a failed accept,
        // where the loop is never entered.
        int result = NoEnd;
        while (fd >= 0 && !stop && clock.elapsed() < 10000) {
            ssize_t r = 0;
            // Everything received has to be read first: recv returns 0 for a FIN only after the
            // data ahead of it has been consumed.
            while ((r = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
            }
            // errno means something only when recv returned a negative value, so the test for 0
            // has to come first. A negative result with EAGAIN or EWOULDBLOCK just says that the
            // buffer is empty and the connection still open.
            if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                result = r == 0 ? Orderly : Reset;
                break;
            }
            for (int i = 0; i < burst; ++i) {
                // Without MSG_NOSIGNAL, writing to a connection that has gone would raise SIGPIPE
                // and kill the test process. A full send buffer is no end of the connection, so
                // that frame is skipped.
                if (::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) < 0 && errno != EAGAIN
                    && errno != EWOULDBLOCK)
                    result = Reset;
            }
            if (result != NoEnd)
                break;
            ++sent;
            // Paces the rounds to about a millisecond, and wakes earlier when data or the end of
            // the connection arrives.
            pollfd readable { fd, POLLIN, 0 };
            ::poll(&readable, 1, 1);
        }
        if (fd >= 0)
            ::close(fd);
        // Published after the descriptor has been closed, so a test that sees an end knows the
        // peer is finished with the socket.
        end = result;
    }
};

// Builds the table afresh at each call. The keys serve as test row names and are also spelled out
// in newConnectionResetsMachines; looking up an unknown key in the const map there yields a handle
// with empty functions, and calling one of those throws, so a renamed key has to be changed in
// both places.
QMap<QString, MachineHandle> machines()
{
    return {
        { "connect", handle(&ConnectionMachines::connectMachine, CONNECT_START) },
        { "subscribe", handle(&ConnectionMachines::subscribeMachine, SUBSCRIBE_START) },
        { "white", handle(&ConnectionMachines::whiteMachine, WHITE_WAYPOINT_START) },
        { "black", handle(&ConnectionMachines::blackMachine, BLACK_WAYPOINT_START) },
        { "pull", handle(&ConnectionMachines::pullMachine, PULL_START) },
        { "push", handle(&ConnectionMachines::pushMachine, PUSH_START) },
        // The read machine starts only with a file to fetch.
        { "read", { [](CarilloDevice& d) {
                       QString notes = QStringLiteral("Notes.txt");
                       // The file has to be in the queue before the waypoint is hit, or the start
                       // finds nothing to fetch and the machine does not run.
                       CarilloDeviceTestAccess::queueFileToRead(d, new FileObject(notes, CARILLO_FILE_NOTES));
                       StateEvent::drop(d.machines().readMachine->hitWaypoint(READ_START, nullptr));
                   },
                    [](CarilloDevice& d) { return d.machines().readMachine->isRunning(); } } },
        { "parameter", handle(&ConnectionMachines::parameterMachine, PARAMETER_START) },
        { "write", handle(&ConnectionMachines::writeMachine, WRITE_START) },
        // Our own erase starts only with a file the show has; another
        // controller's multiple delete always runs.
        { "erase", handle(&ConnectionMachines::eraseMachine, ERASE_REMOTE_IMAGES) },
        { "store", handle(&ConnectionMachines::storeMachine, SNAPSHOT_START) },
        { "delete", handle(&ConnectionMachines::deleteMachine, SNAPSHOT_START) },
        { "name", handle(&ConnectionMachines::nameMachine, SNAPSHOT_START) },
    };
}

// Decodes the messages still waiting on the device, oldest first, without taking them out. The
// list is a snapshot: messages queued later show up only in a new call.
QList<Frame> queued(const CarilloDevice& d)
{
    QList<Frame> frames;
    for (const CarilloMessage* m : CarilloDeviceTestAccess::queue(d))
        frames.append(decodeFrame(*m->getBytes()));
    return frames;
}

} // namespace

// The bullet, U+2022, splits a service name into a model part and a second part. For a mixer the
// second part becomes the user name; for the speaker it is read as hexadecimal, so 1A2B3C gives
// the address 0x1A2B3C, or 1715004. Without such an address the expected value is -1 for the
// mixers and -2 for the other brand.
void TestConnectionLifecycle::identityFromServiceName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("brand");
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("user");
    QTest::addColumn<qint64>("mac");
    QTest::addColumn<int>("meters");

    // The expected count follows the table in OrvDeviceInfo instead of a fixed number; the device
    // lists one meter id fewer than the table gives.
    const int hollinsMeters = OrvDeviceInfo::singleton()->numberOfMetersForModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
    QTest::newRow("mixer") << QStringLiteral("Hollins\u2022Front of House") << 1 << DeviceKind::Mixer << 12
                           << QStringLiteral("Front of House") << qint64(-1) << hollinsMeters - 1;
    QTest::newRow("model 8 mixer") << QStringLiteral("Jessop\u2022Desk") << 1 << DeviceKind::MixerWithoutSendLists << 8
                                   << QStringLiteral("Desk") << qint64(-1) << 0;
    QTest::newRow("speaker") << QStringLiteral("SKERRY_A\u20221A2B3C") << 2 << DeviceKind::Speaker << 32
                             << QStringLiteral("BRASK") << qint64(0x1A2B3C) << 35;
    QTest::newRow("other brand") << QStringLiteral("Printer\u2022Office") << 0 << DeviceKind::Other << 0
                                 << QStringLiteral("Unknown") << qint64(-2) << 0;
}

void TestConnectionLifecycle::identityFromServiceName()
{
    QFETCH(QString, name);
    QFETCH(int, brand);
    QFETCH(DeviceKind, kind);
    QFETCH(int, model);
    QFETCH(QString, user);
    QFETCH(qint64, mac);
    QFETCH(int, meters);

    BonjourRecord record(name, QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice device(&record);
    QCOMPARE(int(device.identity().brand), brand);
    QCOMPARE(device.identity().kind, kind);
    QCOMPARE(int(device.identity().model), model);
    QCOMPARE(device.identity().userName, user);
    QCOMPARE(device.identity().macAddress, mac);
    QCOMPARE(device.getMeterIds().size(), meters);
    QCOMPARE(device.identity().record->name, name);
    QVERIFY(device.identity().record != &record); // its own copy
    // From here on the checks concern a device that has never been connected: changes are locked
    // from the start, and the size limits already have usable values. A file chunk of 121 words
    // leaves 7 of the 128 words of a message.
    QCOMPARE(device.wiring().state, ConnectionState::New);
    QVERIFY(device.session().changesLocked());
    QCOMPARE(device.session().maxMessageWords, 128u);
    QCOMPARE(device.session().fileChunkWords, 121u);
    QVERIFY(!device.isWired());
}

// Ids are positive ints. After INT_MAX the next one is 1, so 0 and negative values are never
// handed out here, and the signed counter does not overflow, which would be undefined behaviour.
void TestConnectionLifecycle::processIdsWrap()
{
    BonjourRecord record(QStringLiteral("Hollins\u2022A"), QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice device(&record);
    QCOMPARE(device.session().newProcessId(), 1);
    QCOMPARE(device.session().newProcessId(), 2);
    // The counter holds the last id handed out, so INT_MAX - 1 makes the next call return INT_MAX.
    CarilloDeviceTestAccess::setProcessIdCounter(device, INT_MAX - 1);
    QCOMPARE(device.session().newProcessId(), INT_MAX);
    QCOMPARE(device.session().newProcessId(), 1);
}

// Follows a mixer's opening step by step: the watchdog runs from the call until the connection is
// ready, then the connect machine takes over while changes stay locked. Its first message is only
// queued; the peer gets it with the next tick.
void TestConnectionLifecycle::fullConnectionOpens()
{
    ConnectionRig rig;
    QVERIFY(rig.build());
    rig.device->lifecycle().connectToDevice();
    QVERIFY(rig.device->lifecycle().isWatchdogActive());
    QVERIFY(rig.waitReady(1));
    QVERIFY(!rig.device->lifecycle().isWatchdogActive());
    QVERIFY(rig.device->machines().connectMachine->isRunning());
    QVERIFY(rig.device->session().changesLocked());
    QCOMPARE(rig.device->link().queuedCount(), 1);
    // The socket is reached as a child object of the device, so this lookup depends on it staying
    // somewhere in the device's object tree.
    auto* socket = rig.device->findChild<QTcpSocket*>();
    QVERIFY(socket);
    // A value of 1 means that small writes go out at once instead of being held back to be merged.
    QCOMPARE(socket->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_PING));
    QCOMPARE(f[0].sequence, quint8(1));
}

// Where the value sent is fixed, minimum and maximum are equal; the polling row accepts anything
// from 5000 to 7000.
void TestConnectionLifecycle::fastConnectionOfASpeaker_data()
{
    QTest::addColumn<bool>("identify");
    QTest::addColumn<bool>("polling");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("minValue");
    QTest::addColumn<quint32>("maxValue");
    QTest::newRow("first poll") << false << false << 1u << 0u << 0u;
    QTest::newRow("identify") << true << false << 2u << 3800u << 3800u;
    QTest::newRow("polling") << false << true << 1u << 5000u << 7000u;
}

// A speaker does not go through the connect machine. Its opening message is a single system event
// with CONNECT in word 0, the code in word 1 and a value in word 2.
void TestConnectionLifecycle::fastConnectionOfASpeaker()
{
    QFETCH(bool, identify);
    QFETCH(bool, polling);
    QFETCH(quint32, code);
    QFETCH(quint32, minValue);
    QFETCH(quint32, maxValue);
    ConnectionRig rig;
    QVERIFY(rig.build(QStringLiteral("SKERRY_B\u2022000042")));
    // Both the identify mark and the polling flag have to be set before connectToDevice, since
    // they decide what the opening message contains.
    if (identify)
        rig.device->lifecycle().detectedIdentify();
    rig.device->wiring().polling = polling;
    rig.device->lifecycle().connectToDevice();
    QVERIFY(rig.waitReady(1));
    QVERIFY(!rig.device->machines().connectMachine->isRunning());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_TRIGGER_SYSTEM_EVENT));
    QCOMPARE(f[0].word(0), quint32(CARILLO_SE_CONNECT));
    QCOMPARE(f[0].word(1), code);
    QVERIFY(f[0].word(2) >= minValue && f[0].word(2) <= maxValue);
}

// Play-dead times are added to the delay passed to the reset: 12000 + 12000 + 2000 gives 26000. A
// detected identify overrides the sum, so 5000 + 2000 still reopens at once.
void TestConnectionLifecycle::reconnectDelay_data()
{
    QTest::addColumn<QList<uint>>("playDead");
    QTest::addColumn<uint>("ms");
    QTest::addColumn<bool>("fastIdentify");
    QTest::addColumn<int>("delay"); // -1: reopened at once
    QTest::newRow("nothing pending: at once") << QList<uint>() << 0u << false << -1;
    QTest::newRow("plain delay") << QList<uint>() << 2000u << false << 2000;
    QTest::newRow("play-dead time adds up") << QList<uint> { 12000, 12000 } << 2000u << false << 26000;
    QTest::newRow("fast identify: at once") << QList<uint> { 5000 } << 2000u << true << -1;
}

void TestConnectionLifecycle::reconnectDelay()
{
    QFETCH(QList<uint>, playDead);
    QFETCH(uint, ms);
    QFETCH(bool, fastIdentify);
    QFETCH(int, delay);
    ConnectionRig rig;
    QVERIFY(rig.open());
    for (uint d : playDead)
        rig.device->playDeadForMSeconds(d);
    if (fastIdentify)
        rig.device->lifecycle().detectedIdentify();

    // The delay is waited a hundredth of: the reopen comes from the timer.
    const ConnectionTimings saved = ConnectionTimings::current();
    // The timings are shared by the whole process. A failing QCOMPARE returns from the function at
    // once, so only a guard makes sure that later tests get the old values back.
    const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
    // With 1 percent, 26000 ms is waited as 260 ms and 2000 ms as 20 ms. The value
    // reconnectDelay() reports is not scaled, so the rows compare with the full figures.
    ConnectionTimings::current().reconnectDelayPercent = 1;

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    rig.device->lifecycle().resetConnectionWithDelay(ms, 'd');
    QCOMPARE(online.size(), 1);
    QCOMPARE(online.first().first().toBool(), false);
    QCOMPARE(rig.device->lifecycle().reconnectDelay(), delay);
    if (delay < 0) {
        QVERIFY(rig.waitReady(2));
    } else {
        // The added-up time is used up once the timer has been started, so the next reset does not
        // count it again.
        QCOMPARE(rig.device->lifecycle().pendingDelay(), 0u);
        // No event loop has run since the reset, so the timer cannot have fired yet and the result
        // does not depend on speed.
        QVERIFY(!rig.device->isReady());
        // The delay timer reopens the same connection.
        QVERIFY(rig.waitReady(2));
    }
}

// For an unknown brand the TCP connection succeeds but the device never becomes ready, so the
// watchdog is the only thing that ends the attempt. It must report exactly one failure, with this
// device and the value 0.
void TestConnectionLifecycle::otherBrandFailsThroughWatchdog()
{
    ConnectionRig rig;
    QVERIFY(rig.build(QStringLiteral("Printer\u2022Office")));
    QSignalSpy fail(&rig.device->events(), &ConnectionEvents::device_fail);
    // Long enough for the socket to connect, short enough to wait for.
    const ConnectionTimings saved = ConnectionTimings::current();
    const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
    // Set before connectToDevice, because the watchdog is started inside that call.
    ConnectionTimings::current().watchdogMs = 2000;
    rig.device->lifecycle().connectToDevice();
    QVERIFY(waitFor([&] { return rig.peer.connections() == 1; }));
    // The program's side has taken the connection too.
    QVERIFY(waitFor([&] {
        const QTcpSocket* socket = rig.device->findChild<QTcpSocket*>();
        // An early failure also ends this wait, so the check below reports it at once instead of
        // the wait running into its limit.
        return (socket && socket->state() == QAbstractSocket::ConnectedState) || !fail.isEmpty();
    }));
    QVERIFY(fail.isEmpty());
    QVERIFY(!rig.device->isReady()); // no handler for the accepted socket
    QVERIFY(rig.device->lifecycle().isWatchdogActive());
    QVERIFY(waitFor([&] { return !fail.isEmpty(); }));
    QCOMPARE(fail.size(), 1);
    QCOMPARE(fail.first().at(0).value<CarilloDevice*>(), rig.device.get());
    QCOMPARE(fail.first().at(1).toUInt(), 0u);
}

void TestConnectionLifecycle::refusedConnectionFails()
{
    // A port nobody listens on.
    quint16 port;
    {
        // The probe gets a free port from the system and gives it up at the end of the block, so
        // the connection attempt meets a closed port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ConnectionRig rig;
    QVERIFY(rig.build(QStringLiteral("Hollins\u2022A"), port));
    QSignalSpy fail(&rig.device->events(), &ConnectionEvents::device_fail);
    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    // The refusal itself reports no failure.
    bool failedBeforeOffline = false;
    // The connection is direct, so the lambda runs while device_online is being emitted and sees
    // whether a failure had been recorded by then. Comparing the two spies afterwards would not
    // show the order.
    QObject::connect(&rig.device->events(), &ConnectionEvents::device_online, &rig.device->events(),
                     [&] { failedBeforeOffline = failedBeforeOffline || !fail.isEmpty(); });
    rig.device->lifecycle().connectToDevice();
    // Refused: reported when the restarted watchdog expires; the one of the
    // opening keeps its time.
    const ConnectionTimings saved = ConnectionTimings::current();
    const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
    ConnectionTimings::current().watchdogMs = 100;
    QVERIFY(waitFor([&] { return !online.isEmpty(); }));
    QVERIFY(!failedBeforeOffline);
    QVERIFY(waitFor([&] { return !fail.isEmpty(); }));
    QCOMPARE(fail.size(), 1);
}

void TestConnectionLifecycle::socketLoss_data()
{
    QTest::addColumn<bool>("peerCloses");
    QTest::newRow("the device closes the connection") << true;
    QTest::newRow("the socket disconnects without an error") << false;
}

// A close by the device reaches the socket as an error followed by the disconnect, a local
// disconnect comes without an error. Both have to end the same way: not ready, offline reported
// once, the connect machine stopped, and one failure after the watchdog.
void TestConnectionLifecycle::socketLoss()
{
    QFETCH(bool, peerCloses);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    QSignalSpy fail(&rig.device->events(), &ConnectionEvents::device_fail);
    const ConnectionTimings saved = ConnectionTimings::current();
    const auto restore = qScopeGuard([saved] { ConnectionTimings::current() = saved; });
    // Shortened only after the connection is open and online, so the opening had its normal time.
    ConnectionTimings::current().watchdogMs = 100;

    if (peerCloses) {
        rig.peer.close();
    } else {
        auto* socket = rig.device->findChild<QTcpSocket*>();
        QVERIFY(socket);
        socket->disconnectFromHost();
    }
    QVERIFY(waitFor([&] { return !rig.device->isReady(); }));
    // Exactly one report, although a close by the peer produces two socket signals.
    QCOMPARE(online.size(), 1);
    QCOMPARE(online.first().first().toBool(), false);
    QVERIFY(!rig.device->machines().connectMachine->isRunning());
    // The failure is reported when the watchdog expires, as for a refused
    // connection.
    QVERIFY(waitFor([&] { return !fail.isEmpty(); }));
    QCOMPARE(fail.size(), 1);
    // Nothing is written into a released socket.
    rig.device->enqueueMessage(CarilloSystemRequests::ping());
    // The message has to survive the tick in the queue; a count of 1 also shows that nothing older
    // was left there.
    rig.device->link().tick();
    QCOMPARE(rig.device->link().queuedCount(), 1);
}

void TestConnectionLifecycle::closeReportsOffline_data()
{
    QTest::addColumn<bool>("polling");
    QTest::newRow("mixer") << false;
    QTest::newRow("speaker polling") << true;
}

// A deliberate close reports offline, except while a speaker is being polled. In both cases the
// machines stop and the identify mark is cleared, so it cannot influence the next opening.
void TestConnectionLifecycle::closeReportsOffline()
{
    QFETCH(bool, polling);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    CarilloDevice& d = *rig.device;
    StateEvent::drop(d.machines().subscribeMachine->hitWaypoint(SUBSCRIBE_START, nullptr));
    d.wiring().polling = polling;
    d.wiring().identifyOnConnect = true;

    QSignalSpy online(&d.events(), &ConnectionEvents::device_online);
    d.disconnectFromDevice(false);
    QCOMPARE(online.size(), polling ? 0 : 1);
    QVERIFY(!d.isReady());
    QVERIFY(!d.machines().subscribeMachine->isRunning());
    QVERIFY(!d.wiring().identifyOnConnect);
    // The peer may already have dropped its socket object, which counts as closed too.
    QVERIFY(waitFor([&] { return !rig.peer.socket() || rig.peer.socket()->state() != QAbstractSocket::ConnectedState; }));
    // Closed: the tick does nothing.
    const quint8 phase = d.link().phase();
    d.link().tick();
    QCOMPARE(d.link().phase(), phase);
}

void TestConnectionLifecycle::cleanUpStopsRunningMachines_data()
{
    QTest::addColumn<QString>("machine");
    for (const QString& name : machines().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// Starts one machine per row on a device that was never opened, so nothing leaves the queue and
// its contents can be checked after each cleanUp.
void TestConnectionLifecycle::cleanUpStopsRunningMachines()
{
    QFETCH(QString, machine);
    BonjourRecord record(QStringLiteral("Hollins\u2022A"), QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice d(&record);
    const QMap<QString, MachineHandle> all = machines();
    all[machine].start(d);
    QVERIFY(all[machine].running(d));

    d.cleanUp();
    // Checks all machines, not just the one started, so stopping one must not set another going.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QVERIFY2(!it->running(d), qPrintable(it.key()));
    QVERIFY(d.session().cleanUpPending);
    // A machine's start may have queued its own first request (the meter
    // subscription sends its list at once); the DISCONNECT comes last.
    QList<Frame> q = queued(d);
    const int before = q.size();
    QVERIFY(before >= 1);
    QCOMPARE(q.last().id, quint8(CARILLO_ID_TRIGGER_SYSTEM_EVENT));
    QCOMPARE(q.last().words, (Words { CARILLO_SE_DISCONNECT, CARILLO_DISCONNECT_DEVICE_REQUEST }));

    // While the DISCONNECT is pending every machine is stopped again, and no
    // second DISCONNECT goes out.
    all[machine].start(d);
    d.cleanUp();
    QVERIFY(!all[machine].running(d));
    q = queued(d);
    int disconnects = 0;
    // Adds 1 for each match. The first word is read only when the id fits, so frames of other
    // kinds are not asked for it.
    for (const Frame& f : q)
        disconnects += f.id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && f.word(0) == CARILLO_SE_DISCONNECT;
    QCOMPARE(disconnects, 1);
}

// With nothing to stop, cleanUp must leave no trace: a pending mark or a queued DISCONNECT would
// be wrong on an idle device.
void TestConnectionLifecycle::cleanUpWithNothingRunning()
{
    BonjourRecord record(QStringLiteral("Hollins\u2022A"), QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice d(&record);
    d.cleanUp();
    QVERIFY(!d.session().cleanUpPending);
    QCOMPARE(d.link().queuedCount(), 0);
}

// When a disconnect is already pending, cleanUp still stops the machine and marks itself pending,
// but adds no DISCONNECT of its own.
void TestConnectionLifecycle::cleanUpDuringDeviceDisconnectSendsNoDisconnect()
{
    BonjourRecord record(QStringLiteral("Hollins\u2022A"), QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice d(&record);
    CarilloDeviceTestAccess::setDisconnectPending(d, true);
    StateEvent::drop(d.machines().storeMachine->hitWaypoint(SNAPSHOT_START, nullptr));
    d.cleanUp();
    QVERIFY(!d.machines().storeMachine->isRunning());
    QVERIFY(d.session().cleanUpPending);
    for (const Frame& f : queued(d))
        QVERIFY(!(f.id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && f.word(0) == CARILLO_SE_DISCONNECT));
}

void TestConnectionLifecycle::newConnectionResetsMachines()
{
    ConnectionRig rig;
    QVERIFY(rig.build());
    CarilloDevice& d = *rig.device;
    const QMap<QString, MachineHandle> all = machines();
    // Starts every machine while the device is closed. The connect machine appears in neither list
    // below, because the opening runs it itself.
    for (const MachineHandle& m : all)
        m.start(d);
    d.enqueueMessage(CarilloSystemRequests::getHardwareInfo());

    d.lifecycle().connectToDevice();
    QVERIFY(rig.waitReady(1));
    // Initialising a connection resets the show transfers and edits (a
    // left-over run would refuse every later edit of its kind), and drops
    // what was queued while closed.
    for (const char* name : { "pull", "parameter", "write", "erase", "push", "read", "store", "delete", "name" })
        QVERIFY2(!all[name].running(d), name);
    // These three carry on through the opening, unlike the transfers and edits above.
    for (const char* name : { "subscribe", "white", "black" })
        QVERIFY2(all[name].running(d), name);
    const QList<Frame> q = queued(d);
    // Only the opening's own PING is left; the hardware request and whatever the machine starts
    // had queued are gone.
    QCOMPARE(q.size(), 1);
    QCOMPARE(q[0].id, quint8(CARILLO_ID_PING));
}

// Closing for good while the mixer streams, as at quit: the connection's
// thread ends right after the close. The mixer sees the connection end in
// order (FIN), never a reset, whatever was in flight at the moment; repeated
// because a close with unread data resets only now and then.
void TestConnectionLifecycle::closeForQuitIsOrderly()
{
    int resets = 0;
    for (int run = 0; run < 12; ++run) {
        StreamingPeer peer;
        QVERIFY(peer.start());
        BonjourRecord record(QStringLiteral("Hollins\u2022Test"), QHostAddress(QHostAddress::LocalHost), peer.port);
        QThread thread;
        auto* device = new CarilloDevice(&record);
        // Done while the device still belongs to this thread; after moveToThread it may only be
        // touched through calls queued to its new thread.
        device->link().setTickSource(nullptr);
        device->moveToThread(&thread);
        thread.start();
        // The device lives in the other thread, so the call is queued and the socket work happens
        // in that thread's event loop.
        QMetaObject::invokeMethod(device, [device] { device->lifecycle().connectToDevice(); });
        // Run 0 waits for 20 bursts, run 11 for 31, so the close falls at a different point of the
        // stream each time.
        QVERIFY(waitFor([&] { return peer.sent >= 20 + run; }, 5000));
        bool wasReady = false;
        // Blocks until the close has been carried out, which is what allows the lambda to write to
        // a local variable by reference and makes sure the thread is not told to quit before it.
        QMetaObject::invokeMethod(
            device,
            [device, &wasReady] {
                wasReady = device->isReady();
                ConnectionLifecycle::closeAtQuit({ &device->lifecycle() }, 25, 1000);
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        QVERIFY(thread.wait(5000));
        QVERIFY(wasReady);
        // What is still open when the thread has gone ends with the process.
        const bool ended = waitFor([&] { return peer.end != StreamingPeer::Open; }, 2000);
        Q_UNUSED(ended)
        delete device;
        QVERIFY(waitFor([&] { return peer.end != StreamingPeer::Open; }, 5000));
        // NoEnd would mean that the peer gave up without seeing any close, and the run would prove
        // nothing.
        QVERIFY(peer.end != StreamingPeer::NoEnd);
        // Counted instead of checked at once, so all twelve runs take place and a failure shows
        // how many of them were reset.
        resets += peer.end == StreamingPeer::Reset;
    }
    QCOMPARE(resets, 0);
}

// Creates a QCoreApplication, so the event loop, timers and sockets work without a display. The
// moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestConnectionLifecycle)
#include "tst_connection_lifecycle.moc"
