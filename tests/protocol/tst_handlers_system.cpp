// The system and status handlers, fed one frame at a time: the answer, the
// signals, the state they record and the follow-up requests.

#include "HandlerTestKit.h"
#include "MessageRoutes.h"

#include "ConnectMachine.h"
#include "IpSettings.h"
#include "TempFolder.h"
#include "TidewellMultitrackInterface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

// Each test puts a frame through a HandlerKit device and compares the outcome with expected
// values. Messages sent by the mixer go through kit.message(), which returns the answer and
// whatever the device sent after it. Replies are passed straight to a handler method, or to
// MessageRoutes::routeReply() where the choice of handler is tested too; both return 0 for an
// accepted reply and a nonzero code for a refused one. The table-driven tests build a new kit for
// each row, so rows are independent. lockLevels, hardwareInfoReply and staticIpConfig keep one kit
// throughout, so their steps build on each other and must stay in order.
class TestHandlersSystem : public QObject
{
    Q_OBJECT

private slots:
    void deviceMessages_data();
    void deviceMessages();
    void lockLevels();
    void hardwareInfoReply();
    void hardwareInfoBrand_data();
    void hardwareInfoBrand();
    void softwareInfoReply_data();
    void softwareInfoReply();
    void statusReplies_data();
    void statusReplies();
    void ipAddressByteOrder_data();
    void ipAddressByteOrder();
    void staticIpConfig();
    void recorderBlocks_data();
    void recorderBlocks();
};

// ---- Device messages ---------------------------------------------------------------------

void TestHandlersSystem::deviceMessages_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Words>("words");
    QTest::addColumn<Words>("reply");   // the answer's payload (a NACK is its code)
    QTest::addColumn<int>("followId");  // -1: nothing follows

    // For this id the first word is the event code, and an accepted event is answered with that
    // code alone: LOCK { 2, 9 } gives { 2 }. A wrong number of words gives 7 and an unknown event
    // gives 10, whatever the event code was.
    const int se = CARILLO_ID_TRIGGER_SYSTEM_EVENT;
    QTest::newRow("PING") << int(CARILLO_ID_PING) << Words {} << Words {} << -1;
    QTest::newRow("PING with payload") << int(CARILLO_ID_PING) << Words { 1 } << Words { 12 } << -1;
    QTest::newRow("GET HARD INFO with payload") << int(CARILLO_ID_GET_HARD_INFO) << Words { 1 } << Words { 7 } << -1;
    QTest::newRow("GET SOFT INFO with payload") << int(CARILLO_ID_GET_SOFT_INFO) << Words { 1 } << Words { 7 } << -1;
    QTest::newRow("CONNECT") << se << Words { 0, 0 } << Words { 0 } << -1;
    QTest::newRow("CONNECT short") << se << Words { 0 } << Words { 7 } << -1;
    QTest::newRow("DISCONNECT long") << se << Words { 1, 2, 3 } << Words { 7 } << -1;
    QTest::newRow("LOCK short") << se << Words { 2 } << Words { 7 } << -1;
    // A level outside the known ones is still acknowledged, so the mixer sees no error for it.
    QTest::newRow("LOCK level 9 ignored") << se << Words { 2, 9 } << Words { 2 } << -1;
    QTest::newRow("UNLOCK long") << se << Words { 3, 1, 1 } << Words { 7 } << -1;
    QTest::newRow("SYNC CURRENT STATE") << se << Words { 6 } << Words { 6 } << int(CARILLO_ID_TRIGGER_SYSTEM_EVENT);
    QTest::newRow("SYNC CURRENT STATE long") << se << Words { 6, 0 } << Words { 7 } << -1;
    // This 7 is the echoed event code, while the 7 of the next row is the refusal of a wrong
    // length. The answers look the same, so only the syncing_changed check in deviceMessages()
    // tells that the event was really handled.
    QTest::newRow("SYNC OK") << se << Words { 7 } << Words { 7 } << -1;
    QTest::newRow("SYNC OK long") << se << Words { 7, 0 } << Words { 7 } << -1;
    QTest::newRow("ENABLE TUNNEL bare") << se << Words { 16 } << Words { 16 } << -1;
    QTest::newRow("ENABLE TUNNEL slot") << se << Words { 16, 2 } << Words { 16 } << -1;
    QTest::newRow("ENABLE TUNNEL long") << se << Words { 16, 2, 3 } << Words { 7 } << -1;
    QTest::newRow("unknown event") << se << Words { 9 } << Words { 10 } << -1;
    // A status answer repeats the requested code and puts the value after it.
    QTest::newRow("GET MAX MESSAGE WORDS") << int(CARILLO_ID_GET_SYSTEM_STATUS) << Words { 2 } << Words { 2, 16384 } << -1;
    QTest::newRow("GET MAX MESSAGE WORDS long") << int(CARILLO_ID_GET_SYSTEM_STATUS) << Words { 2, 0 } << Words { 7 } << -1;
    QTest::newRow("SET STATE unknown code") << int(CARILLO_ID_SET_SYSTEM_STATE) << Words { 3 } << Words { 10 } << -1;
    QTest::newRow("SET STATE block short") << int(CARILLO_ID_SET_SYSTEM_STATE) << Words { 9, 1, 2 } << Words { 7 } << -1;
    // Words(89) in parentheses is 89 zero words; braces would make a single word of value 89. With
    // the code in front the payload has 90 words, and it is acknowledged with an empty answer.
    QTest::newRow("SET STATE block skipped early") << int(CARILLO_ID_SET_SYSTEM_STATE) << (Words { 9 } + Words(89))
                                                   << Words {} << -1;
}

void TestHandlersSystem::deviceMessages()
{
    QFETCH(int, id);
    QFETCH(Words, words);
    QFETCH(Words, reply);
    QFETCH(int, followId);
    HandlerKit kit;
    // The spy records only what is emitted after its construction, so it has to exist before the
    // message is fed in.
    QSignalSpy syncing(&kit.device->events(), &ConnectionEvents::syncing_changed);
    const Answer a = kit.message(quint8(id), words);
    QVERIFY(a.answered);
    QCOMPARE(a.reply, reply);
    // Only the first frame sent after the answer is compared, and -1 stands for none. A mismatch
    // leaves the function here, so after[0] exists when the block below reads it.
    QCOMPARE(a.after.isEmpty() ? -1 : int(a.after[0].id), followId);
    // The answer { 6 } occurs only in the well-formed SYNC CURRENT STATE row. The device must ask
    // for the state in return and announce that syncing has begun.
    if (id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && reply == Words { 6 }) {
        QCOMPARE(a.after[0].words, Words { CARILLO_SE_SYNC_CURRENT_STATE });
        QCOMPARE(syncing.size(), 1);
        QCOMPARE(syncing[0][0].toBool(), true);
    }
    // This compares the request and not the answer, because SYNC OK and its overlong variant are
    // both answered with 7. Only the one-word form must announce the end of syncing.
    if (id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && words == Words { 7 }) {
        QCOMPARE(syncing.size(), 1);
        QCOMPARE(syncing[0][0].toBool(), false);
    }
}

void TestHandlersSystem::lockLevels()
{
    // One device goes through lock, unlock and disconnect in sequence, and each step starts from
    // the flags the previous one left.
    HandlerKit kit;
    CarilloDevice& d = kit.d();
    kit.mixer->setOnline(true);
    // The words are the event (2, LOCK), the level and a timestamp. Level 2 must set its own flag,
    // store 1234 and also lock the volatile show operations on the mixer object.
    kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { 2, 2, 1234 });
    QVERIFY(Access::lockLevel(d, 2));
    QCOMPARE(Access::lockTimestamp(d), 1234u);
    QVERIFY(kit.mixer->isVolatileShowOperationsLocked());
    Answer a = kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { 3, 2 });
    QVERIFY(!Access::lockLevel(d, 2));
    // Unlocking marks the show as changed, but must not send a request by itself.
    QVERIFY(Access::showChanged(d));
    QVERIFY(a.after.isEmpty());

    // Level 4 while connecting only sets its flag.
    StateEvent::drop(d.machines().connectMachine->hitWaypoint(CONNECT_START, nullptr));
    a = kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { 2, 4 });
    QCOMPARE(a.reply, Words { 2 });
    QVERIFY(Access::lockLevel(d, 4));
    // The flag for level 4 and the snapshot lock are separate states: the flag is set here while
    // the lock is not held. The UNLOCK 4 step below depends on exactly this combination.
    QVERIFY(!Access::snapshotLockHeld(d));
    StateEvent::drop(d.machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));

    // UNLOCK 4 without the snapshot lock asks nothing.
    Access::showChanged(d) = false;
    // Level 1 is set by hand so that its clearing can be seen: UNLOCK 4 must clear level 1
    // together with level 4.
    Access::lockLevel(d, 1) = true;
    a = kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { 3, 4 });
    QCOMPARE(a.reply, Words { 3 });
    QVERIFY(a.after.isEmpty());
    QVERIFY(Access::showChanged(d));
    QVERIFY(!Access::lockLevel(d, 1) && !Access::lockLevel(d, 4));

    // The device's DISCONNECT is recorded and carried out on a later tick.
    a = kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { 1, 3 });
    QCOMPARE(a.reply, Words { 1 });
    // Only the pending flag is checked, since no tick runs between the message and this line.
    QVERIFY(d.session().disconnectPending);
}

// ---- Replies ---------------------------------------------------------------------------

void TestHandlersSystem::hardwareInfoReply()
{
    HandlerKit kit;
    const QString cookie = TempFolder::filePath(QStringLiteral("mac.cookie"));
    // A cookie left by an earlier run could hold the expected text already, so it is removed to
    // prove that the handler writes it.
    QFile::remove(cookie);
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::got_hard_info);
    // The top four bits of the first word are the brand (1) and its low 16 bits start the MAC:
    // A1B2, continued by C3D4E5F6 from the second word. After these two words come pairs of key
    // and value, here 1 with 42, which is published as "Option Card".
    TestFrame f(CARILLO_ID_GET_HARD_INFO, { 0x1005A1B2u, 0xC3D4E5F6u, 1, 42, 9 }, CARILLO_FLAG_REPLY);
    QString error, note;
    // The handler can hand back a follow-up message through this pointer. The caller owns it and
    // deletes it; deleting null does nothing.
    CarilloMessage* next = nullptr;
    QCOMPARE(kit.d().handlers().system->handleGetHardwareInfoReply(f.get(), error, &next, note), 0u);
    delete next;
    QCOMPARE(spy.size(), 1);
    const QVariantMap info = spy[0][0].toMap();
    QCOMPARE(info.value("mac").toString(), QStringLiteral("A1:B2:C3:D4:E5:F6"));
    QCOMPARE(info.value("model").toString(), QStringLiteral("Calder"));
    QCOMPARE(info.value("Option Card").toString(), QStringLiteral("42"));  // the unpaired last word is ignored
    // The same MAC as one 48-bit number: 0xA1B2 above the 32 bits of the second word.
    QCOMPARE(Access::macAddress(kit.d()), qint64(0xA1B2C3D4E5F6LL));
    QFile file(cookie);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("A1:B2:C3:D4:E5:F6"));
    file.close();

    // The same MAC again (a reply the mixer sends unasked) leaves the cookie
    // alone; another MAC replaces it.
    const QDateTime stamp(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    // QFileInfo caches what it has read, so a new one is made on each call to get the current time
    // from the disk.
    auto cookieTime = [&] { return QFileInfo(cookie).fileTime(QFileDevice::FileModificationTime); };
    {
        // setFileTime() needs an open file, and ReadWrite opens it without truncating, so the
        // stored MAC survives. The block closes the file before the handler runs again.
        QFile touch(cookie);
        QVERIFY(touch.open(QIODevice::ReadWrite) && touch.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QCOMPARE(kit.d().handlers().system->handleGetHardwareInfoReply(f.get(), error, &next, note), 0u);
    delete next;
    next = nullptr;
    QCOMPARE(cookieTime(), stamp);
    // Only the last digit of the MAC differs. The two words are enough, as the pairs after them
    // are optional.
    TestFrame other(CARILLO_ID_GET_HARD_INFO, { 0x1005A1B2u, 0xC3D4E5F7u }, CARILLO_FLAG_REPLY);
    QCOMPARE(kit.d().handlers().system->handleGetHardwareInfoReply(other.get(), error, &next, note), 0u);
    delete next;
    next = nullptr;
    QVERIFY(cookieTime() != stamp);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("A1:B2:C3:D4:E5:F7"));

    // The count is taken just before the bad reply, so the check does not depend on how many
    // signals the earlier replies emitted. A reply with half a MAC must be refused with 7 and
    // publish nothing.
    const int emitted = spy.size();
    TestFrame bad(CARILLO_ID_GET_HARD_INFO, { 0x1005A1B2u }, CARILLO_FLAG_REPLY);
    QCOMPARE(kit.d().handlers().system->handleGetHardwareInfoReply(bad.get(), error, &next, note), 7u);
    QCOMPARE(spy.size(), emitted);
}

// The reply's 4-bit brand field can carry brands this program does not know.
void TestHandlersSystem::hardwareInfoBrand_data()
{
    QTest::addColumn<quint32>("brand");
    QTest::addColumn<QString>("brandText");
    QTest::addColumn<QString>("modelText");

    // The lower 28 bits are the same in all rows, yet only brand 1 gives a model name. The model
    // is therefore looked up within the brand, and brands 0 and 3 show "Unknown" for it although
    // they are known themselves.
    QTest::newRow("maker's mixer") << 1u << QStringLiteral("Corvane") << QStringLiteral("Calder");
    QTest::newRow("generic") << 0u << QStringLiteral("Generic") << QStringLiteral("Unknown");
    QTest::newRow("last known brand") << 3u << QStringLiteral("Osmer") << QStringLiteral("Unknown");
    QTest::newRow("first unknown brand") << 4u << QStringLiteral("Unknown") << QStringLiteral("Unknown");
    QTest::newRow("widest brand") << 15u << QStringLiteral("Unknown") << QStringLiteral("Unknown");
}

void TestHandlersSystem::hardwareInfoBrand()
{
    QFETCH(quint32, brand);
    QFETCH(QString, brandText);
    QFETCH(QString, modelText);

    HandlerKit kit;
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::got_hard_info);
    // The brand occupies bits 28 to 31, so 15 is the largest value that fits: 15 << 28 is
    // 0xF0000000.
    TestFrame f(CARILLO_ID_GET_HARD_INFO, { (brand << 28) | 0x0005A1B2u, 0xC3D4E5F6u }, CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    QCOMPARE(kit.d().handlers().system->handleGetHardwareInfoReply(f.get(), error, &next, note), 0u);
    delete next;
    QCOMPARE(spy.size(), 1);
    const QVariantMap info = spy[0][0].toMap();
    QCOMPARE(info.value("brand").toString(), brandText);
    QCOMPARE(info.value("model").toString(), modelText);
}

void TestHandlersSystem::softwareInfoReply_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<bool>("updater");
    // The first word holds two versions: the high half 0x0002 is published as carilloVersion and
    // the low half 0x0001 as xmlVersion. The second word is the application, where 2 is the main
    // one and 1 the updater, and the third is the device version.
    QTest::newRow("main application") << Words { 0x00020001u, 2, 0x01020003u } << 0u << false;
    QTest::newRow("updater, two words") << Words { 0x00020001u, 1 } << 0u << true;
    QTest::newRow("unknown application") << Words { 0x00020001u, 3, 0x01020003u } << 11u << false;
    QTest::newRow("short") << Words { 0x00020001u } << 7u << false;
}

void TestHandlersSystem::softwareInfoReply()
{
    QFETCH(Words, words);
    QFETCH(quint32, code);
    QFETCH(bool, updater);
    HandlerKit kit;
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::got_soft_info);
    TestFrame f(CARILLO_ID_GET_SOFT_INFO, words, CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    QCOMPARE(kit.d().handlers().system->handleGetSoftwareInfoReply(f.get(), error, &next, note), code);
    delete next;
    // Only a reply from the updater may set this flag; the refused replies have to leave it false.
    QCOMPARE(Access::fullAfterFast(kit.d()), updater);
    QCOMPARE(spy.size(), code == 7 ? 0 : 1);  // published before an unknown application is refused
    // The short reply published nothing, so its row ends here. The unknown application goes on,
    // because its versions are published although the reply is refused.
    if (spy.isEmpty())
        return;
    const QVariantMap info = spy[0][0].toMap();
    QCOMPARE(info.value("carilloVersion").toString(), QStringLiteral("0x0002"));
    QCOMPARE(info.value("xmlVersion").toString(), QStringLiteral("0x0001"));
    QCOMPARE(info.value("deviceVersion").toString(),
             words.size() > 2 ? QStringLiteral("0x01020003") : QStringLiteral("0x00000000"));
}

void TestHandlersSystem::statusReplies_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Words>("words");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("maxWords");   // -1: not checked
    QTest::addColumn<int>("followId");   // -1: no follow-up

    const int get = CARILLO_ID_GET_SYSTEM_STATUS;
    const int set = CARILLO_ID_SET_SYSTEM_STATE;
    // Values from 128 to 65538 are accepted. The refused rows expect 128 because that is what a
    // new session holds, so a bad reply must leave the limit untouched.
    QTest::newRow("max words 128") << get << Words { 2, 128 } << 0u << 128 << -1;
    QTest::newRow("max words 65535") << get << Words { 2, 65535 } << 0u << 65535 << -1;
    // Accepted, and used as the largest frame the receive buffer takes.
    QTest::newRow("max words 65538") << get << Words { 2, 65538 } << 0u << 65535 << -1;
    QTest::newRow("max words 127") << get << Words { 2, 127 } << 12u << 128 << -1;
    QTest::newRow("max words 65539") << get << Words { 2, 65539 } << 12u << 128 << -1;
    QTest::newRow("max words long") << get << Words { 2, 200, 0 } << 7u << 128 << -1;
    QTest::newRow("boot code short") << get << Words { 1 } << 7u << -1 << -1;
    QTest::newRow("device name short") << get << Words { 3 } << 7u << -1 << -1;
    QTest::newRow("lock status long") << get << Words { 5, 0, 0 } << 7u << -1 << -1;
    QTest::newRow("card name short is no error") << get << Words { 7 } << 0u << -1 << -1;
    // Each surveyed entry takes 11 words after the count, so two entries need 22. The next row
    // supplies 21 and is refused with 7.
    QTest::newRow("site survey of two") << get << (Words { 19, 2 } + Words(22)) << 0u << -1 << -1;
    QTest::newRow("site survey one word short") << get << (Words { 19, 2 } + Words(21)) << 7u << -1 << -1;
    QTest::newRow("site survey count wraps") << get << (Words { 19, 0x5D1745D2u } + Words(1)) << 7u << -1 << -1;
    QTest::newRow("site survey without count") << get << Words { 19 } << 7u << -1 << -1;
    QTest::newRow("network record") << get << (Words { 18 } + Words(65)) << 0u << -1 << -1;
    QTest::newRow("network record short") << get << (Words { 18 } + Words(64)) << 7u << -1 << -1;
    // The mixer's confirmation of a new static address has to be followed by a reboot request.
    QTest::newRow("set static IP reboots") << set << Words { 6 } << 0u << -1 << int(CARILLO_ID_REBOOT);
    QTest::newRow("set network long") << set << Words { 18, 0 } << 7u << -1 << -1;
    QTest::newRow("set name long") << set << Words { 3, 0 } << 7u << -1 << -1;
    // The result 2 is no failure: the device must send another system event after it. A result it
    // does not know, like the 7 in the next row, is refused with 10 and nothing follows.
    QTest::newRow("process files busy") << int(CARILLO_ID_TRIGGER_SYSTEM_EVENT) << Words { 10, 2, 50 } << 0u << -1
                                        << int(CARILLO_ID_TRIGGER_SYSTEM_EVENT);
    QTest::newRow("process files unknown result") << int(CARILLO_ID_TRIGGER_SYSTEM_EVENT) << Words { 10, 7 } << 10u
                                                  << -1 << -1;
    QTest::newRow("reboot long") << int(CARILLO_ID_REBOOT) << Words { 2, 2 } << 7u << -1 << -1;
    QTest::newRow("identify long") << int(CARILLO_ID_TRIGGER_SYSTEM_EVENT) << Words { 4, 1 } << 7u << -1 << -1;
}

// Each reply goes through the routes, which pick its handler by id and code,
// as the mixer's replies do.
void TestHandlersSystem::statusReplies()
{
    QFETCH(int, id);
    QFETCH(Words, words);
    QFETCH(quint32, code);
    QFETCH(int, maxWords);
    QFETCH(int, followId);
    HandlerKit kit;
    TestFrame f(quint8(id), words, CARILLO_FLAG_REPLY);
    Exchange x;
    x.frame = f.get();
    QCOMPARE(MessageRoutes::routeReply(kit.d(), x), code);
    // An error text must be present exactly when the reply is refused.
    QCOMPARE(x.error.isEmpty(), code == 0);
    if (maxWords >= 0) {
        QCOMPARE(int(kit.d().session().maxMessageWords), maxWords);
        // A file chunk is always 7 words smaller than the largest message: 128 gives 121, and
        // 65535 gives 65528.
        QCOMPARE(int(kit.d().session().fileChunkWords), maxWords - 7);
    }
    // takeNext() yields a frame marked as damaged when there is no follow-up, which is mapped to
    // the -1 of the table.
    const ConnectionTestPeer::Frame n = takeNext(x.next);
    QCOMPARE(n.damaged ? -1 : int(n.id), followId);
}

void TestHandlersSystem::ipAddressByteOrder_data()
{
    QTest::addColumn<QString>("modelText");
    QTest::addColumn<QString>("shown");
    // Both rows read the same word, 0xC0A8010A, whose bytes are 192, 168, 1 and 10 from the top.
    // Only the model decides from which end they are shown.
    QTest::newRow("most significant first") << "Hollins" << "192.168.1.10";
    QTest::newRow("Jessop: least significant first") << "Jessop" << "10.1.168.192";
}

void TestHandlersSystem::ipAddressByteOrder()
{
    QFETCH(QString, modelText);
    QFETCH(QString, shown);
    HandlerKit kit;
    // The model is normally known from the hardware info. It is inserted directly here and must be
    // in place before the address reply is handled.
    Access::hardInfo(kit.d()).insert(QStringLiteral("model"), modelText);
    TestFrame f(CARILLO_ID_GET_SYSTEM_STATUS, { 4, 0xC0A8010Au }, CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    QCOMPARE(kit.d().handlers().status->handleGetIpAddressReply(f.get(), error, &next, note), 0u);
    delete next;
    QCOMPARE(kit.mixer->ipSettings()->displayIpAddress(), shown);
}

void TestHandlersSystem::staticIpConfig()
{
    HandlerKit kit;
    QString error, note;
    CarilloMessage* next = nullptr;
    // One word: no configuration to report, the settings stay.
    TestFrame bare(CARILLO_ID_GET_SYSTEM_STATUS, { 6 }, CARILLO_FLAG_REPLY);
    QCOMPARE(kit.d().handlers().status->handleGetStaticIpConfigReply(bare.get(), error, &next, note), 0u);
    QVERIFY(!kit.mixer->ipSettings()->isStatic());
    TestFrame full(CARILLO_ID_GET_SYSTEM_STATUS, { 6, 1, 0xC0A80164u, 0xFFFFFF00u, 0xC0A80101u }, CARILLO_FLAG_REPLY);
    QCOMPARE(kit.d().handlers().status->handleGetStaticIpConfigReply(full.get(), error, &next, note), 0u);
    QVERIFY(Access::deviceInfo(kit.d()).isStatic);
    QCOMPARE(Access::deviceInfo(kit.d()).staticAddress, 0xC0A80164u);
    QVERIFY(kit.mixer->ipSettings()->isStatic());
    QCOMPARE(kit.mixer->ipSettings()->desiredIpAddress(), QStringLiteral("192.168.1.100"));
    QCOMPARE(kit.mixer->ipSettings()->subnetMask(), QStringLiteral("255.255.255.0"));
    // One word and five words are both valid lengths, but a configuration cut off in between is
    // refused.
    TestFrame bad(CARILLO_ID_GET_SYSTEM_STATUS, { 6, 1, 2 }, CARILLO_FLAG_REPLY);
    QCOMPARE(kit.d().handlers().status->handleGetStaticIpConfigReply(bad.get(), error, &next, note), 7u);
    delete next;
}

void TestHandlersSystem::recorderBlocks_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("words");  // block words after the code
    QTest::addColumn<quint32>("result");
    // The smallest accepted lengths are 5 words for transport and 89 for multitrack, each tested
    // together with one word less.
    QTest::newRow("transport") << 8u << 5 << 0u;
    QTest::newRow("transport short") << 8u << 4 << 7u;
    QTest::newRow("multitrack") << 9u << 89 << 0u;
    QTest::newRow("multitrack short") << 9u << 88 << 7u;
    QTest::newRow("music short") << 10u << 68 << 7u;
    // Longer than the block: the frame is taken, the recorder refuses it.
    QTest::newRow("multitrack oversized") << 9u << 90 << 0u;
    QTest::newRow("transport oversized") << 8u << 6 << 0u;
}

void TestHandlersSystem::recorderBlocks()
{
    QFETCH(quint32, code);
    QFETCH(int, words);
    QFETCH(quint32, result);
    HandlerKit kit(QStringLiteral("Calder\u2022Test"));
    // qobject_cast returns null for any other recorder type, and the check below ends the test
    // before the pointer is used.
    auto* recorder = qobject_cast<TidewellMultitrackInterface*>(kit.mixer->multitrackInterface());
    QVERIFY(recorder);
    Words payload { code };
    // Word i has all four bytes equal to i + 1, so the block reads the same in either byte order.
    // With at most 90 words no byte overflows into the next; the last would be 0x5A5A5A5A.
    for (int i = 0; i < words; ++i)
        payload.append(0x01010101u * quint32(i + 1));
    TestFrame f(CARILLO_ID_GET_SYSTEM_STATUS, payload, CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    // One handler serves all three codes and picks the block by the first word.
    QCOMPARE(kit.d().handlers().status->handleGetTransportStatusReply(f.get(), error, &next, note), result);
    delete next;
    // For the music code this reads the multitrack flag, so a refused music block must not make
    // the multitrack status valid.
    const bool valid = code == 8 ? recorder->isTransportValid() : recorder->isStatusValid();
    const int size = code == 8 ? TidewellMultitrackInterface::transportBlockBytes
                               : TidewellMultitrackInterface::statusBlockBytes;
    // Acceptance of the frame and validity of the block are separate. An oversized transport of 6
    // words returns 0, but its 24 bytes do not match the recorder's block size, so nothing may be
    // stored.
    if (result != 0 || code == 10 || words * 4 != size) {
        QVERIFY(!valid);
        return;
    }
    QVERIFY(valid);
    const QByteArray block = code == 8 ? recorder->transportBlock() : recorder->statusBlock();
    QCOMPARE(block.size(), words * 4);
    // The stored block starts with the first word after the code. If the code were kept as well,
    // these bytes would contain an 8 or a 9.
    QCOMPARE(block.left(4), QByteArray("\x01\x01\x01\x01"));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestHandlersSystem)
#include "tst_handlers_system.moc"
