// The outgoing queue and the tick: sequence numbers, one request in flight,
// replies behind a waiting request, the reply time-out, resends, the
// keep-alive and the restarts they lead to.

#include "CarilloFrame.h"
#include "CarilloParameterRequests.h"
#include "CarilloSystemRequests.h"
#include "ConnectionTestRig.h"
#include "ConnectionLifecycle.h"
#include "GenericDialogController.h"

#include <QtTest>

using Frame = ConnectionTestPeer::Frame;

// Drives a device's link tick by tick against a scripted peer and checks what is written, when,
// and which events end the connection. In most slots a rig is opened and brought online, messages
// are enqueued or sent, and ticks move them from the queue to the peer, where the test takes the
// frames and picks the answers. Replies come back through the rig's delivery step and change the
// link's wait, its grace count or its queue. Time is counted in ticks of 25 ms, so the time limits
// are checked as tick counts. Going online already uses up sequence numbers 1 and 2, which the
// expected numbers build on.
class TestConnectionQueue : public QObject
{
    Q_OBJECT

private slots:
    void sequenceNumbersWrapAndRestartPerConnection();
    void pingIsNeverAwaited();
    void replyWaitsBehindBlockedRequest();
    void onlyTheMatchingReplyEndsTheWait();
    // Qt Test pairs a slot with its rows by name: the slot ending in _data runs first, then the
    // slot without the suffix once per row. Rename both together.
    void repeatedReplyIsDropped_data();
    void repeatedReplyIsDropped();
    void replyTimeoutRestarts_data();
    void replyTimeoutRestarts();
    void keepAlivePingsThenRestarts();
    void keepAliveAnsweredPingKeepsConnection();
    void rebootOutstandingRestartsAfterDelay_data();
    void rebootOutstandingRestartsAfterDelay();
    void nackResend_data();
    void nackResend();
    void resendLimitRestartsWithAlert();
    void kickstartSync_data();
    void kickstartSync();
};

void TestConnectionQueue::sequenceNumbersWrapAndRestartPerConnection()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline()); // PING 1, CONNECT 2

    QVector<int> seen;
    // The numbers run from 1 to 255, so 256 frames starting at 3 pass the wrap and come round to 3
    // again: index 252 holds 3 + 252 = 255, and index 253 holds 1.
    for (int i = 0; i < 256; ++i) {
        rig.device->enqueueMessage(CarilloSystemRequests::ping());
        QVERIFY(rig.tick());
        const QList<Frame> f = rig.peer.take();
        QCOMPARE(f.size(), 1);
        seen.append(f[0].sequence);
        // The PING needs no answer to let the next one out, but the loop lasts 256 ticks, or 6.4
        // s. Without received frames the keep-alive would add its own PINGs after about 2 s and
        // restart the connection after about 5 s.
        rig.peer.ack(f[0]);
        QVERIFY(rig.deliver());
    }
    QCOMPARE(seen.first(), 3);
    QCOMPARE(seen.at(252), 255); // the 255th frame of the connection
    QCOMPARE(seen.at(253), 1);   // never 0
    QCOMPARE(seen.at(254), 2);

    // A new connection starts again at 1.
    QSignalSpy offline(&rig.device->events(), &ConnectionEvents::device_online);
    rig.device->lifecycle().resetConnectionWithDelay(0, 'd');
    QVERIFY(rig.waitReady(2));
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    // Nothing was enqueued here: the PING is the opening frame of the new connection, so its
    // number shows where the count begins.
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_PING));
    QCOMPARE(f[0].sequence, quint8(1));
}

void TestConnectionQueue::pingIsNeverAwaited()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    rig.device->enqueueMessage(CarilloSystemRequests::ping());
    rig.device->enqueueMessage(CarilloSystemRequests::getHardwareInfo());
    rig.device->enqueueMessage(CarilloSystemRequests::ping());
    QVERIFY(rig.tick());
    // Each tick writes one frame. If the first PING were awaited, this second tick would write
    // nothing and the GET would be missing below.
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_PING));
    QCOMPARE(f[1].id, quint8(CARILLO_ID_GET_HARD_INFO));
    // The 5 s wait belongs to the GET, the last frame written; 0 would mean that no reply is
    // awaited.
    QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(5));

    // A PING is a request too: behind a waiting request it waits.
    QVERIFY(rig.tick(3));
    QVERIFY(rig.peer.take().isEmpty());
    // Three messages were enqueued and two written. The count of 1 is the second PING alone, as a
    // written request that still waits for its reply is no longer part of the queue.
    QCOMPARE(rig.device->link().queuedCount(), 1);
}

void TestConnectionQueue::replyWaitsBehindBlockedRequest()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    const Frame a = rig.sendRequest(CarilloSystemRequests::getSoftwareInfo());
    QCOMPARE(a.id, quint8(CARILLO_ID_GET_SOFT_INFO));
    // This request is what holds the later ACK back: the queue keeps its order, so the ACK cannot
    // overtake it while the first request is unanswered.
    rig.device->enqueueMessage(CarilloSystemRequests::getHardwareInfo());
    rig.peer.send(CARILLO_ID_PING, 0, 0x42); // the device's own PING: its ACK queues behind
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick(2));
    QVERIFY(rig.peer.take().isEmpty());

    rig.peer.ack(a, { 0x00060001, 2 });
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].id, quint8(CARILLO_ID_GET_HARD_INFO));
    // The hardware request has not been answered at this point, yet the ACK goes out. A reply does
    // not wait for an outstanding request as such, only for the requests ahead of it in the queue.
    QVERIFY(rig.tick());
    f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QVERIFY(f[0].isReply());
    QCOMPARE(f[0].id, quint8(CARILLO_ID_PING));
    // A reply carries the number of the frame it answers, here the peer's 0x42, and not the next
    // number of this side's own count.
    QCOMPARE(f[0].sequence, quint8(0x42));
    QVERIFY(f[0].words.isEmpty());
}

void TestConnectionQueue::onlyTheMatchingReplyEndsTheWait()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    rig.device->enqueueMessage(CarilloSystemRequests::ping());
    rig.device->enqueueMessage(CarilloParameterRequests::singleSet(5, 0, 12, 7));
    // Two ticks write both frames, since the PING does not hold back the SET. They carry numbers 3
    // and 4, and only a reply with the SET's number may end the wait.
    QVERIFY(rig.tick(2));
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 2);

    // The late PING reply answers another request: the SET still waits.
    rig.peer.ack(f[0]);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(5));

    rig.peer.ack(f[1]);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(0));
}

void TestConnectionQueue::repeatedReplyIsDropped_data()
{
    QTest::addColumn<bool>("pend");
    QTest::newRow("plain repeat dropped") << false;
    QTest::newRow("repeat with PEND answered again") << true;
}

// Uses the grace count to tell whether a frame was accepted: an accepted frame puts it back to 1,
// and each pass through phase 0 adds one. Two passes bring it to 3, so a repeat that is dropped
// leaves it there, while one with PEND resets it and is answered.
void TestConnectionQueue::repeatedReplyIsDropped()
{
    QFETCH(bool, pend);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    const Frame set = rig.sendRequest(CarilloParameterRequests::singleSet(5, 0, 12, 7));
    rig.peer.ack(set);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->link().grace(), quint8(1));
    QVERIFY(rig.tickThroughPhase0());
    QVERIFY(rig.tickThroughPhase0());
    QCOMPARE(rig.device->link().grace(), quint8(3));

    // The id and sequence are those of the SET already acknowledged, so no request is waiting for
    // this reply.
    rig.peer.send(set.id, CARILLO_FLAG_REPLY | (pend ? CARILLO_FLAG_PEND : 0), set.sequence);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    if (pend) {
        QCOMPARE(rig.device->link().grace(), quint8(1));
        QCOMPARE(f.size(), 1);
        QVERIFY(f[0].isReply());
        // The answer to a PEND repeat is an empty reply under the id and sequence of the original
        // SET.
        QCOMPARE(f[0].id, set.id);
        QCOMPARE(f[0].sequence, set.sequence);
        QVERIFY(f[0].words.isEmpty());
    } else {
        QVERIFY(rig.device->link().grace() >= 3);
        QVERIFY(f.isEmpty());
    }
}

void TestConnectionQueue::replyTimeoutRestarts_data()
{
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<int>("minTicks");
    QTest::addColumn<int>("maxTicks");
    // 25 ms ticks: 5.0 to 5.1 s and 12.0 to 12.1 s after the request was written.
    QTest::newRow("default 5 s") << 0 << 200 << 204;
    QTest::newRow("site survey 12 s") << 12 << 480 << 484;
}

void TestConnectionQueue::replyTimeoutRestarts()
{
    QFETCH(int, timeoutSeconds);
    QFETCH(int, minTicks);
    QFETCH(int, maxTicks);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    CarilloMessage* request = CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_SITE_SURVEY);
    // A time-out of 0 selects the default of 5 s, as the first row shows: 5 s at 25 ms a tick is
    // 200 ticks. The upper bounds allow four more ticks, or 100 ms.
    request->setReplyTimeout(quint8(timeoutSeconds));
    const Frame written = rig.sendRequest(request);
    QCOMPARE(written.id, quint8(CARILLO_ID_GET_SYSTEM_STATUS));

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    int ticks = 0;
    // The device stays silent throughout, so the 12 s row also shows that the keep-alive's limit
    // of about 5 s does not cut a longer reply wait short. The cap of 1000 ticks, or 25 s, ends
    // the loop if no restart comes.
    while (online.isEmpty() && ticks < 1000) {
        rig.device->link().tick();
        ++ticks;
    }
    QVERIFY2(ticks >= minTicks && ticks <= maxTicks, qPrintable(QString::number(ticks)));
    QCOMPARE(online.first().first().toBool(), false);
    // Restarted at once: the same connection object opens again.
    QVERIFY(rig.waitReady(2));
}

void TestConnectionQueue::keepAlivePingsThenRestarts()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline()); // the CONNECT reply is the last frame received

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    QVector<int> pingAt;
    int phase0 = 0;
    while (online.isEmpty() && phase0 < 60) {
        // The phase is read before the tick that handles it, so the step in which a PING is
        // written is already counted when its frame is taken below.
        if (rig.device->link().phase() == 0)
            ++phase0;
        QVERIFY(rig.tick());
        for (const Frame& f : rig.peer.take()) {
            QCOMPARE(f.id, quint8(CARILLO_ID_PING));
            pingAt.append(phase0);
        }
    }
    // In 100 ms steps: PINGs about 2, 3 and 4 s after the last frame, the
    // restart at about 5 s.
    QCOMPARE(pingAt, QVector<int>({ 20, 30, 40 }));
    // The restart falls one 10-step interval after the third unanswered PING, at 40 + 10. The
    // loop's cap of 60 lets a missing restart fail here instead of hanging.
    QCOMPARE(phase0, 50);
    QCOMPARE(online.size(), 1);
}

void TestConnectionQueue::keepAliveAnsweredPingKeepsConnection()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    QVector<int> pingAt;
    int phase0 = 0;
    // 70 steps go well past the 50 at which a silent device is given up, and stop short of step
    // 80, where a fourth PING would be due.
    while (phase0 < 70) {
        if (rig.device->link().phase() == 0)
            ++phase0;
        QVERIFY(rig.tick());
        for (const Frame& f : rig.peer.take()) {
            pingAt.append(phase0);
            rig.peer.ack(f);
            QVERIFY(rig.deliver());
        }
    }
    // Each answered PING restarts the grace: the next comes 20 steps later.
    QCOMPARE(pingAt, QVector<int>({ 20, 40, 60 }));
    QVERIFY(online.isEmpty());
    QVERIFY(rig.device->isReady());
}

void TestConnectionQueue::rebootOutstandingRestartsAfterDelay_data()
{
    QTest::addColumn<uint>("playDead");
    QTest::addColumn<int>("delay");
    QTest::newRow("plain") << 0u << 2000;
    QTest::newRow("with play-dead time") << 12000u << 14000;
}

void TestConnectionQueue::rebootOutstandingRestartsAfterDelay()
{
    QFETCH(uint, playDead);
    QFETCH(int, delay);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    // The play-dead time is added to the plain delay after a reboot: 12000 + 2000 = 14000 ms in
    // the second row.
    rig.device->playDeadForMSeconds(playDead);
    const Frame reboot = rig.sendRequest(CarilloSystemRequests::reboot(2));
    QCOMPARE(reboot.id, quint8(CARILLO_ID_REBOOT));
    rig.device->enqueueMessage(CarilloSystemRequests::getHardwareInfo());

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    // One tick is enough: with a REBOOT outstanding the link restarts without waiting for a reply
    // or for the 5 s time-out.
    rig.device->link().tick();
    QCOMPARE(online.size(), 1);
    QVERIFY(!rig.device->isReady());
    QCOMPARE(rig.device->lifecycle().reconnectDelay(), delay);
    // The play-dead time has gone into this restart's delay and is not left over for a later one.
    QCOMPARE(rig.device->lifecycle().pendingDelay(), 0u);
    QVERIFY(rig.pump());
    QVERIFY(rig.peer.take().isEmpty()); // the REBOOT is never sent twice
}

void TestConnectionQueue::nackResend_data()
{
    QTest::addColumn<int>("request");   // message id of the request
    QTest::addColumn<int>("code");      // -1: a NACK without its error word
    QTest::addColumn<int>("seqOffset"); // NACK sequence relative to the request's
    QTest::addColumn<bool>("resent");

    // Codes 5, 6 and 2 lead to a resend even for a GET. With another code, or with no error word,
    // the kind of request decides: a SET is sent again and a GET is given up.
    QTest::newRow("5 resends") << int(CARILLO_ID_GET_HARD_INFO) << 5 << 0 << true;
    QTest::newRow("6 resends") << int(CARILLO_ID_GET_HARD_INFO) << 6 << 0 << true;
    QTest::newRow("2 outside the connect sequence resends") << int(CARILLO_ID_GET_HARD_INFO) << 2 << 0 << true;
    // After going online the request has number 3, so the offset of -1 makes the NACK name 2, the
    // CONNECT. The GET is neither resent nor ended by it.
    QTest::newRow("5 for another sequence is not this request's") << int(CARILLO_ID_GET_HARD_INFO) << 5 << -1
                                                                  << false;
    QTest::newRow("other code on a SET resends") << int(CARILLO_ID_SET_APP_PARAMETER) << 12 << 0 << true;
    QTest::newRow("other code elsewhere does not") << int(CARILLO_ID_GET_HARD_INFO) << 12 << 0 << false;
    QTest::newRow("no error word on a SET resends") << int(CARILLO_ID_SET_APP_PARAMETER) << -1 << 0 << true;
    QTest::newRow("no error word elsewhere does not") << int(CARILLO_ID_GET_HARD_INFO) << -1 << 0 << false;
}

void TestConnectionQueue::nackResend()
{
    QFETCH(int, request);
    QFETCH(int, code);
    QFETCH(int, seqOffset);
    QFETCH(bool, resent);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    CarilloMessage* m = request == CARILLO_ID_SET_APP_PARAMETER
        ? CarilloParameterRequests::singleSet(2, 0, 4, 1)
        : CarilloSystemRequests::getHardwareInfo();
    const Frame first = rig.sendRequest(m);
    // Copied by value before the NACK arrives, so the comparison does not depend on what later
    // happens to the message object.
    const QByteArray firstBytes = *rig.device->link().outstanding()->getBytes();

    const quint8 seq = quint8(first.sequence + seqOffset);
    const QVector<quint32> words = code < 0 ? QVector<quint32>() : QVector<quint32>({ quint32(code) });
    rig.peer.send(first.id, CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK, seq, words);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    if (resent) {
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].sequence, first.sequence);
        QCOMPARE(f[0].words, first.words);
        // Encoding the received parts again gives the whole frame, which must match byte for byte:
        // a resend keeps its old sequence number and does not draw a new one.
        QCOMPARE(CarilloFrame::encode(f[0].id, f[0].flags, f[0].sequence, f[0].words), firstBytes);
        QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(5)); // still waiting
    } else {
        QVERIFY(f.isEmpty());
        // A NACK for the request ends its wait; one for another does not.
        QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(seqOffset == 0 ? 0 : 5));
    }
}

void TestConnectionQueue::resendLimitRestartsWithAlert()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(true);
    // The dialog is a singleton shared across the process. Clearing its title keeps an earlier
    // notice from passing the check at the end.
    dialog->setTitleText(QString());

    const Frame set = rig.sendRequest(CarilloParameterRequests::singleSet(5, 0, 3, 9));
    // Each NACK up to the limit brings exactly one resend. The one sent after the loop is the
    // first past the limit and leads to the restart.
    for (int i = 0; i < DeviceLink::maxResends; ++i) {
        rig.peer.nack(set, 5);
        QVERIFY(rig.deliver());
        QVERIFY(rig.tick());
        QCOMPARE(rig.peer.take().size(), 1);
    }
    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    rig.peer.nack(set, 5);
    QVERIFY(rig.deliver());
    rig.device->link().tick();
    QCOMPARE(online.size(), 1);
    QCOMPARE(online.first().first().toBool(), false);
    // The title is polled while events are processed, so the alert may appear some time after the
    // tick.
    QTRY_COMPARE(dialog->getTitleText(), QStringLiteral("Disconnection Notice"));
    QVERIFY(dialog->isShown());
    QVERIFY(rig.waitReady(2)); // reopened at once
}

void TestConnectionQueue::kickstartSync_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compareOnly");
    QTest::newRow("mixer") << QStringLiteral("Hollins\u2022A") << false;
    // The rows differ in nothing but the name given to the record, so the name alone decides
    // whether the device compares reports.
    QTest::newRow("speaker: reports are compared only") << QStringLiteral("SKERRY_A\u2022000001") << true;
}

// Needs no connection: the returned event and its message are examined directly, without ticking a
// link or writing to a peer.
void TestConnectionQueue::kickstartSync()
{
    QFETCH(QString, name);
    QFETCH(bool, compareOnly);
    // Declared before the device that is given its address, so it is destroyed after it.
    BonjourRecord record(name, QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice d(&record);
    QSignalSpy syncing(&d.events(), &ConnectionEvents::syncing_changed);
    StateEvent* event = d.kickstartSync();
    QVERIFY(event);
    QCOMPARE(event->text, QStringLiteral("ENQUEUEing SYNC CURRENT STATE message..."));
    // Taking the message passes its ownership to the caller, which is why the message and the
    // event are deleted separately below.
    CarilloMessage* m = event->takeMessage();
    QVERIFY(m);
    const Frame f = decodeFrame(*m->getBytes());
    QCOMPARE(f.id, quint8(CARILLO_ID_TRIGGER_SYSTEM_EVENT));
    QCOMPARE(f.words, QVector<quint32> { CARILLO_SE_SYNC_CURRENT_STATE });
    delete m;
    delete event;
    QCOMPARE(syncing.size(), 1);
    QCOMPARE(syncing.first().first().toBool(), true);
    QCOMPARE(CarilloDeviceTestAccess::syncCompare(d), compareOnly);
}

// Runs the slots under a QCoreApplication, which supplies the event loop for the rig's waits
// without needing a display.
QTEST_GUILESS_MAIN(TestConnectionQueue)
#include "tst_connection_queue.moc"
