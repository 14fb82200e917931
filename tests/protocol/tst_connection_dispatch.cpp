// The receive side: routing of device messages and replies to their answers,
// PEND and no-acknowledgement flags, damaged frames, NACK codes 2 and 3, and
// a receive burst larger than the receive buffer.

#include "DialogPress.h"
#include "CarilloFrame.h"
#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "ConnectionTestRig.h"
#include "ConnectionLifecycle.h"
#include "EraseMachine.h"
#include "GenericDialogController.h"
#include "OrvDeviceInfo.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "SnapshotEditMachine.h"
#include "WriteMachine.h"

#include <QtTest>

using Frame = ConnectionTestPeer::Frame;
using Words = QVector<quint32>;

Q_DECLARE_METATYPE(Words)

class TestConnectionDispatch : public QObject
{
    Q_OBJECT

private slots:
    void deviceMessageAnswer_data();
    void deviceMessageAnswer();
    void pendReplyAnswer_data();
    void pendReplyAnswer();
    void unaskedReplyIsDropped_data();
    void unaskedReplyIsDropped();
    void twoFramesInOneChunk();
    void damagedDeviceMessage_data();
    void damagedDeviceMessage();
    void damagedReply_data();
    void damagedReply();
    void nackTryLaterDuringConnect();
    void nackCollision_data();
    void nackCollision();
    void burstLargerThanReceiveBuffer();
    void oversizedHeaderIsSkipped();
};

namespace {
enum Answer { Ack, Nack, Data, Nothing };
}
Q_DECLARE_METATYPE(Answer)

void TestConnectionDispatch::deviceMessageAnswer_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("flags");
    QTest::addColumn<Words>("words");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Words>("expected"); // NACK: the code; data: the words

    const int noAck = CARILLO_FLAG_NO_ACK;
    QTest::newRow("PING") << 1 << 0 << Words() << Ack << Words();
    QTest::newRow("PING with payload") << 1 << 0 << Words { 1 } << Nack << Words { 12 };
    QTest::newRow("PING, no ACK wanted") << 1 << noAck << Words() << Nothing << Words();
    QTest::newRow("failing, no NACK wanted") << 1 << noAck << Words { 1 } << Nothing << Words();
    QTest::newRow("id 0") << 0 << 0 << Words() << Nack << Words { 9 };
    QTest::newRow("TEST") << 8 << 0 << Words { 1 } << Nack << Words { 8 };
    QTest::newRow("id above 25") << 30 << 0 << Words() << Nack << Words { 8 };
    QTest::newRow("GET APP STRING") << 23 << 0 << Words { 1, 2 } << Nack << Words { 8 };
    QTest::newRow("system event without code") << 6 << 0 << Words() << Nack << Words { 7 };
    QTest::newRow("system event 5") << 6 << 0 << Words { 5, 0 } << Nack << Words { 10 };
    QTest::newRow("app event without code") << 7 << 0 << Words() << Nack << Words { 7 };
    QTest::newRow("app event PUSH SHOW from the device") << 7 << 0 << Words { 7 } << Nack << Words { 10 };
    QTest::newRow("status 3 asked by the device") << 14 << 0 << Words { 3 } << Nack << Words { 10 };
    QTest::newRow("status without code") << 14 << 0 << Words() << Nack << Words { 7 };
    QTest::newRow("max message words") << 14 << 0 << Words { 2 } << Data << Words { 2, 16384 };
    QTest::newRow("set state 1 from the device") << 15 << 0 << Words { 1, 1 } << Nack << Words { 10 };
    QTest::newRow("DISCONNECT too short") << 6 << 0 << Words { 1 } << Nack << Words { 7 };
    QTest::newRow("CONNECT") << 6 << 0 << Words { 0, 0 } << Data << Words { 0 };
    QTest::newRow("GET SOFT INFO")
        << 4 << 0 << Words()
        << Data
        << Words { 0x1060000u + quint32(OrvDeviceInfo::singleton()->majorXmlVersionForModel(
                                   TolvanEnums::CORVANE_MODEL_HOLLINS)),
                   1, 0 };
}

void TestConnectionDispatch::deviceMessageAnswer()
{
    QFETCH(int, id);
    QFETCH(int, flags);
    QFETCH(Words, words);
    QFETCH(Answer, answer);
    QFETCH(Words, expected);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    rig.peer.send(quint8(id), quint8(flags), 0x31, words);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    if (answer == Nothing) {
        QVERIFY(f.isEmpty());
        return;
    }
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].flags, quint8(CARILLO_FLAG_REPLY)); // the NACK bit stays clear on our NACKs
    QCOMPARE(f[0].id, quint8(id));
    QCOMPARE(f[0].sequence, quint8(0x31));
    QCOMPARE(f[0].words, answer == Ack ? Words() : expected);
}

void TestConnectionDispatch::pendReplyAnswer_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Words>("words");
    QTest::addColumn<int>("code"); // 0: ACK

    QTest::newRow("accepted SET reply") << 19 << Words() << 0;
    QTest::newRow("SET reply with payload") << 19 << Words { 1 } << 7;
    QTest::newRow("id 0") << 0 << Words() << 9;
    QTest::newRow("TEST without payload") << 8 << Words() << 7;
    QTest::newRow("TEST with payload") << 8 << Words { 1 } << 10;
    QTest::newRow("system event 5") << 6 << Words { 5 } << 10;
    QTest::newRow("app event 12") << 7 << Words { 12 } << 10;
    QTest::newRow("GET INFO 3") << 9 << Words { 3 } << 10;
    QTest::newRow("GET INFO without code") << 9 << Words() << 7;
    QTest::newRow("status 11") << 14 << Words { 11, 0 } << 10;
    QTest::newRow("set state 4") << 15 << Words { 4 } << 10;
    QTest::newRow("RESET APP STRING") << 25 << Words() << 8;
    QTest::newRow("id above 25") << 40 << Words() << 8;
}

void TestConnectionDispatch::pendReplyAnswer()
{
    QFETCH(int, id);
    QFETCH(Words, words);
    QFETCH(int, code);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    // The reply answers a request of its id (ids the program never asks
    // for included, so their routing is reached).
    const Frame asked = rig.sendRequest(CarilloFrame::request(carillo_message_id(id), {}));
    QCOMPARE(asked.id, quint8(id));
    rig.peer.send(quint8(id), CARILLO_FLAG_REPLY | CARILLO_FLAG_PEND, asked.sequence, words);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].flags, quint8(CARILLO_FLAG_REPLY));
    QCOMPARE(f[0].id, quint8(id));
    QCOMPARE(f[0].sequence, asked.sequence);
    QCOMPARE(f[0].words, code == 0 ? Words() : Words { quint32(code) });
}

// A reply or NACK whose id and sequence match no request in flight reaches
// no handler: a reply asking for an answer gets none, a NACK neither resends
// nor refuses, the request that waits keeps waiting, and the keep-alive does
// not count it as a sign of life.
void TestConnectionDispatch::unaskedReplyIsDropped_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("flags");
    QTest::addColumn<Words>("words");
    QTest::addColumn<bool>("sameSequence"); // the waiting request's sequence, another id

    const int pend = CARILLO_FLAG_REPLY | CARILLO_FLAG_PEND;
    const int nack = CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK;
    QTest::newRow("GET HARD INFO, nothing asked")
        << int(CARILLO_ID_GET_HARD_INFO) << pend << Words { 0x10C00000, 0 } << false;
    QTest::newRow("GET HARD INFO, another request's sequence")
        << int(CARILLO_ID_GET_HARD_INFO) << pend << Words { 0x10C00000, 0 } << true;
    QTest::newRow("device name") << int(CARILLO_ID_GET_SYSTEM_STATUS) << pend << Words { 3, 0x6F6F46 } << false;
    QTest::newRow("SET, the waiting request's id, another sequence")
        << int(CARILLO_ID_SET_APP_PARAMETER) << pend << Words() << false;
    QTest::newRow("id 0") << 0 << pend << Words() << false;
    QTest::newRow("NACK 5") << int(CARILLO_ID_SET_APP_PARAMETER) << nack << Words { 5 } << false;
    QTest::newRow("NACK 8, another request's sequence")
        << int(CARILLO_ID_GET_SOFT_INFO) << nack << Words { 8 } << true;
}

void TestConnectionDispatch::unaskedReplyIsDropped()
{
    QFETCH(int, id);
    QFETCH(int, flags);
    QFETCH(Words, words);
    QFETCH(bool, sameSequence);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    QSignalSpy hardInfo(&rig.device->events(), &ConnectionEvents::got_hard_info);
    QSignalSpy name(&rig.device->events(), &ConnectionEvents::got_device_name);

    // The keep-alive counts on while nothing waits; a handled reply would
    // set it back to 1.
    QVERIFY(rig.tickThroughPhase0());
    QVERIFY(rig.tickThroughPhase0());
    const quint8 grace = rig.device->link().grace();
    QVERIFY(grace > 1);
    const Frame waiting = rig.sendRequest(CarilloParameterRequests::singleSet(5, 0, 12, 7));
    QCOMPARE(waiting.id, quint8(CARILLO_ID_SET_APP_PARAMETER));

    const quint8 sequence = sameSequence ? waiting.sequence : quint8(waiting.sequence + 40);
    rig.peer.send(quint8(id), quint8(flags), sequence, words);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick(DeviceLink::tickPhases));
    QVERIFY(rig.peer.take().isEmpty());
    QVERIFY(!CarilloDeviceTestAccess::isResendPending(*rig.device));
    QVERIFY(rig.device->link().isInFlight(waiting.id, waiting.sequence));
    QVERIFY(rig.device->link().replyTimeoutSeconds() != 0);
    QCOMPARE(rig.device->link().grace(), grace);
    QCOMPARE(hardInfo.count(), 0);
    QCOMPARE(name.count(), 0);
    QVERIFY(rig.device->isReady());

    // The answer to the waiting request still ends the wait.
    rig.peer.ack(waiting);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(0));
    QVERIFY(!rig.device->link().isInFlight(waiting.id, waiting.sequence));
}

void TestConnectionDispatch::twoFramesInOneChunk()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    rig.peer.sendRaw(CarilloFrame::encode(CARILLO_ID_PING, 0, 10, {})
                     + CarilloFrame::encode(CARILLO_ID_PING, 0, 11, { 1 }));
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick(2));
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].sequence, quint8(10));
    QVERIFY(f[0].words.isEmpty());
    QCOMPARE(f[1].sequence, quint8(11));
    QCOMPARE(f[1].words, Words { 12 });
}

void TestConnectionDispatch::damagedDeviceMessage_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("answered");
    QTest::newRow("answered with NACK 6") << 0 << true;
    QTest::newRow("no answer wanted") << int(CARILLO_FLAG_NO_ACK) << false;
}

void TestConnectionDispatch::damagedDeviceMessage()
{
    QFETCH(int, flags);
    QFETCH(bool, answered);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    rig.peer.sendRaw(ConnectionTestPeer::damaged(CARILLO_ID_SET_APP_PARAMETER, quint8(flags), 0x21, { 4, 0x10500, 9 }));
    // A good frame behind it is still found.
    rig.peer.send(CARILLO_ID_PING, 0, 0x22);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick(2));
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), answered ? 2 : 1);
    if (answered) {
        QCOMPARE(f[0].id, quint8(CARILLO_ID_SET_APP_PARAMETER));
        QCOMPARE(f[0].sequence, quint8(0x21));
        QCOMPARE(f[0].words, Words { 6 });
    }
    QCOMPARE(f.last().id, quint8(CARILLO_ID_PING));
    QCOMPARE(f.last().sequence, quint8(0x22));
}

void TestConnectionDispatch::damagedReply_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("resent");
    QTest::newRow("data reply: asked again") << int(CARILLO_ID_GET_HARD_INFO) << true;
    QTest::newRow("reply without data: ignored") << int(CARILLO_ID_PING) << false;
}

void TestConnectionDispatch::damagedReply()
{
    QFETCH(int, id);
    QFETCH(bool, resent);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    CarilloMessage* request = id == CARILLO_ID_PING ? CarilloSystemRequests::getSoftwareInfo()
                                                    : CarilloSystemRequests::getHardwareInfo();
    const Frame sent = rig.sendRequest(request);
    rig.peer.sendRaw(ConnectionTestPeer::damaged(quint8(id), CARILLO_FLAG_REPLY,
                                                 id == CARILLO_ID_PING ? quint8(sent.sequence - 1) : sent.sequence,
                                                 { 0x10050001, 0x02030405 }));
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    if (resent) {
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].id, sent.id);
        QCOMPARE(f[0].sequence, sent.sequence);
    } else {
        QVERIFY(f.isEmpty());
    }
    QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(5));
}

void TestConnectionDispatch::nackTryLaterDuringConnect()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.tick());
    QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    rig.peer.ack(f[0]);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].word(0), quint32(CARILLO_SE_CONNECT));

    QSignalSpy online(&rig.device->events(), &ConnectionEvents::device_online);
    rig.peer.nack(f[0], 2);
    QVERIFY(waitFor([&] { return !online.isEmpty(); }));
    QCOMPARE(online.first().first().toBool(), false);
    QVERIFY(!rig.device->isReady());
    QCOMPARE(rig.device->lifecycle().reconnectDelay(), 5000);
    // The refused CONNECT is not sent again on this connection.
    QVERIFY(rig.pump());
    QVERIFY(rig.peer.take().isEmpty());
}

void TestConnectionDispatch::nackCollision_data()
{
    QTest::addColumn<bool>("snapshotLock");
    QTest::newRow("while a snapshot operation holds the lock") << true;
    QTest::newRow("without the snapshot lock") << false;
}

void TestConnectionDispatch::nackCollision()
{
    QFETCH(bool, snapshotLock);
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(true);
    dialog->setTitleText(QString());
    dialog->setMessageText(QString());

    CarilloDeviceTestAccess::setSnapshotLockHeld(*rig.device, snapshotLock);
    CarilloDevice& d = *rig.device;
    StateEvent::drop(d.machines().pullMachine->hitWaypoint(PULL_START, nullptr));
    StateEvent::drop(d.machines().pushMachine->hitWaypoint(PUSH_START, nullptr));
    StateEvent::drop(d.machines().parameterMachine->hitWaypoint(PARAMETER_START, nullptr));
    StateEvent::drop(d.machines().writeMachine->hitWaypoint(WRITE_START, nullptr));
    StateEvent::drop(d.machines().eraseMachine->hitWaypoint(ERASE_START, nullptr));
    StateEvent::drop(d.machines().storeMachine->hitWaypoint(SNAPSHOT_START, nullptr));
    // Starting the store takes the snapshot lock; the row decides.
    CarilloDeviceTestAccess::setSnapshotLockHeld(*rig.device, snapshotLock);
    const Frame store = rig.sendRequest(CarilloShowRequests::storeSnapshot(3, 1000));
    rig.peer.nack(store, 3);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->link().replyTimeoutSeconds(), quint8(0)); // refused: the wait is over
    // The show operations in progress are refused; the snapshot store only
    // while it holds the snapshot lock.
    // A refused pull waits, running, for the next unlock to start again.
    QVERIFY(!d.machines().pullMachine->pulling);
    QVERIFY(d.machines().pullMachine->refused);
    QVERIFY(!d.machines().pushMachine->isRunning());
    QVERIFY(!d.machines().parameterMachine->isRunning());
    QVERIFY(!d.machines().writeMachine->isRunning());
    QVERIFY(!d.machines().eraseMachine->isRunning());
    QCOMPARE(d.machines().storeMachine->isRunning(), !snapshotLock);
    // The refused push tells the user in both cases (outside the connect
    // sequence); the snapshot operation's own notice is the same text.
    {
        QTRY_VERIFY(dialog->isShown());
        QCOMPARE(dialog->getTitleText(), QStringLiteral("Show Synchronization"));
        QCOMPARE(dialog->getMessageText(),
                 QStringLiteral("Another user is trying to modify the show right now - please try again later!"));
        QCOMPARE(dialog->getButtonsText(), QStringList { QStringLiteral("Dismiss") });
        QVERIFY(pressWhenReadable(dialog, 1));
        QTRY_VERIFY(!dialog->isShown());
    }
    QVERIFY(rig.device->isReady());
}

void TestConnectionDispatch::burstLargerThanReceiveBuffer()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    // 100 messages of 4 KiB each, 400 KiB in one write: more than the
    // receive buffer holds. Each is refused (an unhandled status code), so
    // each shows up as one NACK, in order.
    const int count = 100;
    QByteArray burst;
    Words words(1000, 0xA5A5A5A5u);
    words[0] = 11;
    for (int i = 0; i < count; ++i)
        burst += CarilloFrame::encode(CARILLO_ID_GET_SYSTEM_STATUS, 0, quint8(1 + i), words);
    QVERIFY(burst.size() > int(DeviceLink::receiveBufferBytes));
    rig.peer.sendRaw(burst);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->link().bytesRead(), rig.peer.sentBytes()); // nothing dropped
    QVERIFY(rig.tick(count));
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(f[i].sequence, quint8(1 + i));
        QCOMPARE(f[i].words, Words { 10 });
    }
}

void TestConnectionDispatch::oversizedHeaderIsSkipped()
{
    ConnectionRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.goOnline());

    // A header announcing 65535 words (more than the buffer can ever hold)
    // followed by zeros and a good PING: the header is skipped like a bad
    // one and the PING is answered.
    QByteArray header = CarilloFrame::encode(CARILLO_ID_PING, 0, 5, {}).left(8);
    header[2] = char(0xFF);
    header[3] = char(0xFF);
    quint32 sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += quint8(header[i]);
    const quint16 check = quint16(~sum);
    header[6] = char(check >> 8);
    header[7] = char(check & 0xFF);
    rig.peer.sendRaw(header + QByteArray(64, '\0') + CarilloFrame::encode(CARILLO_ID_PING, 0, 6, {}));
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick());
    const QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].sequence, quint8(6));
}

QTEST_GUILESS_MAIN(TestConnectionDispatch)
#include "tst_connection_dispatch.moc"
