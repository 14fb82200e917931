#pragma once

// A connection under test wired to a ConnectionTestPeer on loopback, with the
// tick driven by the test: nothing happens between two ticks except what the
// test delivers. tick() runs one tick and waits until every byte the
// connection wrote has reached the peer; deliver() waits until the
// connection has taken every byte the peer sent. Both waits are bounded.

#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ConnectMachine.h"
#include "ConnectionTestPeer.h"
#include "StateEvent.h"
#include "TestTimeout.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

// Runs the event loop until condition holds or timeoutMs have passed. Wakes
// on every event (socket notifications included), so a satisfied condition
// is seen at once.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 5000)
{
    if (condition())
        return true;
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Reaches the connection's state for the cases that take a whole exchange
// (or billions of calls) to reach.
struct CarilloDeviceTestAccess {
    static void setProcessIdCounter(CarilloDevice& d, int value) { d.session().lastProcessId = value; }
    static void setSnapshotLockHeld(CarilloDevice& d, bool held) { d.session().snapshotLockHeld = held; }
    static bool snapshotLockHeld(const CarilloDevice& d) { return d.session().snapshotLockHeld; }
    static void setDisconnectPending(CarilloDevice& d, bool pending) { d.session().disconnectPending = pending; }
    static bool isResendPending(const CarilloDevice& d) { return d.link().isResendPending(); }
    static bool syncCompare(const CarilloDevice& d) { return d.session().syncCompare; }
    static const QList<CarilloMessage*>& queue(const CarilloDevice& d) { return d.link().queued(); }
    // A file the read machine will fetch when it starts.
    static void queueFileToRead(CarilloDevice& d, QObject* file) { d.session().readQueue.append(file); }
};

// Decodes one encoded frame (as the connection queues it) for inspection.
inline ConnectionTestPeer::Frame decodeFrame(const QByteArray& bytes)
{
    ConnectionTestPeer::Frame f;
    carillo_fifo fifo {};
    CARILLO_FIFO_alloc(&fifo, 1u << 18);
    CARILLO_FIFO_enqueue_bytes(&fifo, bytes.constData(), unsigned(bytes.size()));
    carillo_parse_error error {};
    carillo_message* m = nullptr;
    if (CARILLO_FIFO_parse(&fifo, &error) != 0 && CARILLO_MSG_copy(&fifo, &m)) {
        f.sequence = m->sequence;
        f.flags = m->flags;
        f.id = m->id;
        for (unsigned i = 0; i < m->length; ++i)
            f.words.append(m->payload[i]);
        CARILLO_MSG_free(m);
    } else {
        f.damaged = true;
    }
    CARILLO_FIFO_free(&fifo);
    return f;
}

class ConnectionRig
{
public:
    ConnectionTestPeer peer;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;

    // Builds the connection for the instance name, pointed at the peer (or at
    // port when given), with the tick driven by the test. Does not connect.
    bool build(const QString& name = QStringLiteral("Hollins\u2022Test"), quint16 port = 0)
    {
        if (!peer.listen())
            return false;
        record.reset(new BonjourRecord(name, QHostAddress(QHostAddress::LocalHost), port ? port : peer.port()));
        device.reset(new CarilloDevice(record.get()));
        device->link().setTickSource(nullptr);
        return true;
    }

    // Builds, connects and waits until the connection is ready and the peer
    // has it.
    bool open(const QString& name = QStringLiteral("Hollins\u2022Test"))
    {
        if (!build(name))
            return false;
        device->lifecycle().connectToDevice();
        return waitReady(1);
    }

    bool waitReady(int connections)
    {
        return waitFor([&] { return device->isReady() && peer.connections() >= connections
                                          && peer.socket(); }, TestTimeout::bound());
    }

    bool pump()
    {
        return waitFor([&] { return peer.receivedBytes() >= device->link().bytesWritten(); }, TestTimeout::bound());
    }

    bool deliver()
    {
        return waitFor([&] { return !device->isReady() || device->link().bytesRead() >= peer.sentBytes(); },
                               TestTimeout::bound());
    }

    // n ticks, each followed by a pump.
    bool tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            device->link().tick();
            if (!pump())
                return false;
        }
        return true;
    }

    // Ticks until the next phase-0 tick has run.
    bool tickThroughPhase0()
    {
        for (int i = 0; i < DeviceLink::tickPhases; ++i) {
            const bool phase0 = device->link().phase() == 0;
            if (!tick())
                return false;
            if (phase0)
                return true;
        }
        return false;
    }

    // The opening handshake of the connect sequence: PING and its reply,
    // CONNECT and its acknowledgement. The connection is online afterwards;
    // the rest of the sequence is stopped and the send phase released, so
    // that the tests see the engine alone.
    bool goOnline()
    {
        if (!tick())
            return false;
        QList<ConnectionTestPeer::Frame> f = peer.take();
        if (f.size() != 1 || f[0].id != CARILLO_ID_PING)
            return false;
        peer.ack(f[0]);
        if (!deliver() || !tick())
            return false;
        f = peer.take();
        if (f.size() != 1 || f[0].id != CARILLO_ID_TRIGGER_SYSTEM_EVENT || f[0].word(0) != CARILLO_SE_CONNECT)
            return false;
        peer.ack(f[0], { CARILLO_SE_CONNECT });
        if (!deliver() || device->wiring().state != ConnectionState::Online)
            return false;
        StateEvent::drop(device->machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
        device->session().heldForConnect = false;
        return true;
    }

    // Enqueues a request and ticks until it is written; returns its frame.
    ConnectionTestPeer::Frame sendRequest(CarilloMessage* request)
    {
        device->enqueueMessage(request);
        tick();
        const QList<ConnectionTestPeer::Frame> f = peer.take();
        return f.isEmpty() ? ConnectionTestPeer::Frame() : f.last();
    }
};
