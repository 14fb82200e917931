// The file replies as the device might send them, right or wrong, against one
// download: a connection under test talks to a scripted peer on loopback and
// every reply is built by hand.

#include "CRC32.h"
#include "CarilloDevice.h"
#include "ConnectionTestRig.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "GetMachine.h"
#include "PackedText.h"
#include "SpacedPoll.h"
#include "TempFolder.h"
#include "TestHome.h"

#include <QFile>
#include <QtTest>

using Frame = ConnectionTestPeer::Frame;

namespace {

const QString fileName = QStringLiteral("Songs.dat");
// The id the scripted peer gives the file when it is opened; the replies built below carry it too.
constexpr quint32 fileId = 7;

// The bytes rise by 13 modulo 256, starting at 5. Data taken four bytes further on differs by 52
// in each byte, so a chunk from another offset cannot pass for the right one.
QByteArray content(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 13 + 5);
    return b;
}

// FILE GET reply words: [id, size, offset, n, packed data].
QVector<quint32> dataReply(quint32 size, quint32 offset, quint32 n, const QByteArray& data)
{
    // The announced length n is passed apart from the data, so a row can promise more bytes than
    // the reply carries.
    QVector<quint32> w { fileId, size, offset, n };
    w += PackedText::packData(data.constData(), data.size());
    return w;
}

} // namespace

class TestTransferReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fileGetReply_data();
    void fileGetReply();
    void fileInfoReply_data();
    void fileInfoReply();
    void openAndCloseReplies_data();
    void openAndCloseReplies();

private:
    // Opens the connection and brings a download of size bytes to its first
    // FILE GET; returns that request.
    bool toFirstGet(ConnectionRig& rig, int size, Frame* get);
    std::unique_ptr<TestHome> home;
};

void TestTransferReplies::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY(home->isValid());
}

// Qt Test runs this before each data row. fileGetReply judges a row by whether the file exists, so
// one left by an earlier row would spoil the result.
void TestTransferReplies::init()
{
    QFile::remove(TempFolder::filePath(fileName));
    GenericDialogController::singleton()->reset(true);
}

// Plays the peer's side of open, info and first data request. Each step takes the sent frames and
// wants exactly one with the expected id, so an extra or missing request gives false here, before
// the reply under test is sent.
bool TestTransferReplies::toFirstGet(ConnectionRig& rig, int size, Frame* get)
{
    if (!rig.open() || !rig.goOnline())
        return false;
    rig.device->requests().triggerFileBrowse(fileName);
    if (!rig.tick())
        return false;
    QList<Frame> f = rig.peer.take();
    if (f.size() != 1 || f[0].id != CARILLO_ID_FILE_OPEN)
        return false;
    // An accepted open: 1, then the file id that the later requests must use.
    rig.peer.ack(f[0], { 1, fileId });
    if (!rig.deliver() || !rig.tick())
        return false;
    f = rig.peer.take();
    if (f.size() != 1 || f[0].id != CARILLO_ID_GET_INFO)
        return false;
    const QByteArray data = content(size);
    // The info reply says ready (the 1 after the size) and gives the checksum of content(size). A
    // row that alters the data without altering its length can therefore fail only at the final
    // check.
    rig.peer.ack(f[0], { CARILLO_INFO_FILE, fileId, quint32(size), 1, CRC32_bytes(data.constData(), quint32(size)) });
    if (!rig.deliver() || !rig.tick())
        return false;
    f = rig.peer.take();
    if (f.size() != 1 || f[0].id != CARILLO_ID_FILE_GET)
        return false;
    *get = f[0];
    return true;
}

// Each row is one reply to the first FILE GET. A reply that breaks the rules ends the transfer as
// failed with a FILE CLOSE, while one too short to hold its four header words causes no request
// and no failure.
void TestTransferReplies::fileGetReply_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QVector<quint32>>("reply");
    QTest::addColumn<int>("next");  // the id of the next request, 0 for none
    QTest::addColumn<bool>("failed");

    const QByteArray data = content(1000);
    QTest::newRow("the first chunk") << 1000 << dataReply(1000, 0, 484, data.left(484)) << int(CARILLO_ID_FILE_GET)
                                     << false;
    QTest::newRow("shorter than its header") << 1000 << QVector<quint32> { fileId, 1000, 0 } << 0 << false;
    // 484 bytes are announced, but 100 bytes fill only 25 data words.
    QTest::newRow("fewer data words than bytes announced") << 1000 << dataReply(1000, 0, 484, data.left(100))
                                                           << int(CARILLO_ID_FILE_CLOSE) << true;
    // Length and data fit offset 4; the fault is only that offset 0 was asked for.
    QTest::newRow("at another offset") << 1000 << dataReply(1000, 4, 484, data.mid(4, 484)) << int(CARILLO_ID_FILE_CLOSE)
                                       << true;
    // The reply is consistent in itself, but 404 bytes do not fit a file of 400.
    QTest::newRow("beyond the end of the file") << 400 << dataReply(400, 0, 404, data.left(404))
                                                << int(CARILLO_ID_FILE_CLOSE) << true;
    // The first byte is 5 in content() and 'x' here. Size and offset are right, so only the
    // checksum can reveal it.
    QTest::newRow("a whole file with a wrong byte") << 400
                                                    << dataReply(400, 0, 400, QByteArray(1, 'x') + data.mid(1, 399))
                                                    << int(CARILLO_ID_FILE_CLOSE) << true;
    QTest::newRow("a whole file") << 400 << dataReply(400, 0, 400, data.left(400)) << int(CARILLO_ID_FILE_CLOSE)
                                  << false;
    // Even with nothing to fetch, one request for 0 bytes is made and answered before the file is
    // closed.
    QTest::newRow("an empty file") << 0 << QVector<quint32> { fileId, 0, 0, 0 } << int(CARILLO_ID_FILE_CLOSE) << false;
}

void TestTransferReplies::fileGetReply()
{
    QFETCH(int, size);
    QFETCH(QVector<quint32>, reply);
    QFETCH(int, next);
    QFETCH(bool, failed);

    ConnectionRig rig;
    Frame get;
    QVERIFY(toFirstGet(rig, size, &get));
    // The first request asks for at most 484 bytes: 484 for a file of 1000, 400 for one of 400 and
    // 0 for an empty one.
    QCOMPARE(get.words, (QVector<quint32> { fileId, quint32(size), 0, quint32(qMin(size, 484)) }));
    rig.peer.ack(get, reply);
    QVERIFY(rig.deliver());
    QVERIFY(rig.tick(2));
    const QList<Frame> f = rig.peer.take();
    if (next == 0) {
        QVERIFY(f.isEmpty());
    } else {
        QVERIFY(!f.isEmpty());
        QCOMPARE(int(f[0].id), next);
    }
    FileTransferObject* transfer = rig.device->transfers().getBrowseTransfer();
    QVERIFY(transfer);
    QCOMPARE(transfer->failed, failed);
    // A file is written only whole and checked.
    const bool complete = next == CARILLO_ID_FILE_CLOSE && !failed;
    QCOMPARE(QFile::exists(TempFolder::filePath(fileName)), complete);
    if (complete) {
        QFile file(TempFolder::filePath(fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content(size));
    }
    // A bad file reply ends at most the transfer; the connection itself stays usable.
    QVERIFY(rig.device->isReady());
}

// The fourth word is the progress: 1 ready, 2 busy, 0 failed. The length has to fit it: ready
// needs the fifth word, busy may have it, failed must not. Replies that break this lead to no
// request at all.
void TestTransferReplies::fileInfoReply_data()
{
    QTest::addColumn<QVector<quint32>>("reply");
    QTest::addColumn<int>("next");
    QTest::newRow("ready") << QVector<quint32> { 2, fileId, 10, 1, 0 } << int(CARILLO_ID_FILE_GET);
    QTest::newRow("busy, four words") << QVector<quint32> { 2, fileId, 10, 2 } << int(CARILLO_ID_GET_INFO);
    QTest::newRow("busy with a percentage") << QVector<quint32> { 2, fileId, 10, 2, 50 } << int(CARILLO_ID_GET_INFO);
    QTest::newRow("failed") << QVector<quint32> { 2, fileId, 0, 0 } << int(CARILLO_ID_FILE_CLOSE);
    QTest::newRow("ready without its checksum") << QVector<quint32> { 2, fileId, 10, 1 } << 0;
    QTest::newRow("failed with a fifth word") << QVector<quint32> { 2, fileId, 0, 0, 0 } << 0;
    QTest::newRow("an unknown progress code") << QVector<quint32> { 2, fileId, 10, 3, 0 } << 0;
    QTest::newRow("too short") << QVector<quint32> { 2, fileId } << 0;
}

void TestTransferReplies::fileInfoReply()
{
    QFETCH(QVector<quint32>, reply);
    QFETCH(int, next);

    ConnectionRig rig;
    QVERIFY(rig.open() && rig.goOnline());
    rig.device->requests().triggerFileBrowse(fileName);
    QVERIFY(rig.tick());
    QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    rig.peer.ack(f[0], { 1, fileId });
    QVERIFY(rig.deliver() && rig.tick());
    f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    // The info request names the file by the id from the open reply, not by its name.
    QCOMPARE(f[0].words, (QVector<quint32> { CARILLO_INFO_FILE, fileId }));
    rig.peer.ack(f[0], reply);
    QVERIFY(rig.deliver());
    // A busy answer is asked again no sooner than the busy recheck time
    // later: once no poll holds an ask, what follows is queued.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&rig] {
            for (const SpacedPoll* poll : rig.device->findChildren<SpacedPoll*>()) {
                if (poll->isHolding())
                    return false;
            }
            return true;
        }(),
        TestTimeout::bound());
    QVERIFY(rig.tick(2));
    f = rig.peer.take();
    if (next == 0) {
        QVERIFY(f.isEmpty());
        return;
    }
    QVERIFY(!f.isEmpty());
    QCOMPARE(int(f[0].id), next);
}

// An open reply is 1 and the file id, or 0 and an error code. A refusal ends the machine and keeps
// the code, known or not; a reply of the wrong length leaves the machine running and the error at
// -1, its value for none.
void TestTransferReplies::openAndCloseReplies_data()
{
    QTest::addColumn<QVector<quint32>>("openReply");
    QTest::addColumn<int>("machines");
    QTest::addColumn<qint32>("error");
    QTest::newRow("opened") << QVector<quint32> { 1, fileId } << 1 << qint32(-1);
    QTest::newRow("refused") << QVector<quint32> { 0, 2 } << 0 << qint32(2);
    QTest::newRow("refused with an unknown code") << QVector<quint32> { 0, 9 } << 0 << qint32(9);
    QTest::newRow("of the wrong length") << QVector<quint32> { 1 } << 1 << qint32(-1);
}

void TestTransferReplies::openAndCloseReplies()
{
    QFETCH(QVector<quint32>, openReply);
    QFETCH(int, machines);
    QFETCH(qint32, error);

    ConnectionRig rig;
    QVERIFY(rig.open() && rig.goOnline());
    rig.device->requests().triggerFileBrowse(fileName);
    QVERIFY(rig.tick());
    QList<Frame> f = rig.peer.take();
    QCOMPARE(f.size(), 1);
    // The top bit marks an open for reading; the low bits give the kind of file.
    QCOMPARE(f[0].words.value(0), 0x80000000u | CARILLO_FILE_BROWSE);
    rig.peer.ack(f[0], openReply);
    QVERIFY(rig.deliver());
    QCOMPARE(rig.device->transfers().transferMachineCount(), machines);
    QCOMPARE(rig.device->transfers().getBrowseTransfer()->error, error);
    QVERIFY(rig.device->isReady());
    if (machines == 0) {
        // The name can be asked for again at once.
        QVERIFY(rig.device->requests().triggerFileBrowse(fileName));
    }
}

QTEST_GUILESS_MAIN(TestTransferReplies)
#include "tst_transfer_replies.moc"
