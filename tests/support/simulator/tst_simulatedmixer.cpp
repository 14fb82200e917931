// Self-test of the simulated mixer: a small raw client built from the codec's
// builders walks the exchanges the application relies on, and every failure
// mode is tried by a test of its own.

#include "CRC32.h"
#include "CarilloAddress.h"
#include "CarilloFileRequests.h"
#include "CarilloMessage.h"
#include "CarilloParameterRequests.h"
#include "CarilloReplies.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "PackedText.h"
#include "SimulatedMixer.h"
#include "carillo_codec.h"

#include <QBuffer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cstring>

namespace {

// Gives the float's bit pattern as a payload word; memcpy does this without breaking the aliasing
// rules. For example 0.25f becomes 0x3E800000, so meter values can be compared exactly, as words.
quint32 bits(float f)
{
    quint32 w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// The application's side, reduced to what the tests need: sends frames built
// by the codec's builders and cuts the mixer's frames out of the stream with the
// codec. Blocking reads are fine here: the mixer runs on its own thread.
class RawClient
{
public:
    // The client owns the FIFO's buffer from here on: connectTo swaps it for a new one and the
    // destructor frees the last.
    RawClient() { CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE); }
    ~RawClient() { CARILLO_FIFO_free(&fifo); }

    // Starts over on a new connection, so one client can be used across a reboot or power cycle.
    // Frames and parse errors of the old connection are dropped, while the sequence number runs
    // on. True means that TCP connected; the mixer's thread may not have taken the client yet,
    // which is what waitForClient is for.
    bool connectTo(quint16 port, int timeoutMs = 3000)
    {
        socket.abort();
        // The old connection may have ended in the middle of a frame. A new FIFO keeps those bytes
        // from being joined to the first frame of the next connection.
        CARILLO_FIFO_free(&fifo);
        CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE);
        pending.clear();
        parseErrors = 0;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(timeoutMs);
    }

    // Stamps the next sequence number into a request and sends it.
    quint8 request(CarilloMessage* m)
    {
        // The number used is returned, so that replyTo can pick out the answer to exactly this
        // request. The message belongs to write from here and is deleted there, so a caller must
        // not touch it after the call.
        const quint8 s = sequence;
        // Runs from 1 to 255 and then back to 1, leaving out 0.
        sequence = sequence == 255 ? 1 : quint8(sequence + 1);
        m->insertSequenceNumber(s);
        write(m);
        return s;
    }

    // Replies carry the sequence of the frame they answer already.
    void reply(CarilloMessage* m) { write(m); }

    // The next frame matching the predicate, skipping others; false when
    // none came in time.
    bool expect(const SimulatedMixer::FramePredicate& match, SimFrame* out = nullptr, int timeoutMs = 5000)
    {
        // Frames that do not match stay in pending in their order of arrival, and a later call
        // looks through them before it reads the socket. A test may therefore ask for frames in
        // another order than they came, but must not take a match as proof of order.
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (int i = 0; i < pending.size(); ++i) {
                if (match(pending[i])) {
                    if (out)
                        *out = pending[i];
                    pending.removeAt(i);
                    return true;
                }
            }
            // With a timeout of 0 the deadline has passed at once: pending is searched a single
            // time and the socket is not read. A read that fails ends the wait too, so a closed
            // connection does not use up the whole timeout. At least 1 ms is passed on, as the
            // remaining time may round down to 0.
            if (deadline.hasExpired() || !readMore(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
        }
    }

    // Any frame received within the time (taken from what is pending first).
    bool any(SimFrame* out, int timeoutMs) { return expect([](const SimFrame&) { return true; }, out, timeoutMs); }

    // True once the mixer closed the connection; what it sent before is kept
    // in pending.
    bool waitForDisconnect(int timeoutMs = 3000)
    {
        // Reads while it waits, so frames that arrive before the close are cut out as usual and
        // can still be asked for afterwards.
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            if (socket.state() == QAbstractSocket::UnconnectedState) {
                // Bytes can remain in the socket's buffer after the close. They are parsed before
                // returning, as tests count the frames that came before a drop.
                while (socket.bytesAvailable() > 0 && readMore(0)) {
                }
                return true;
            }
            if (deadline.hasExpired())
                return false;
            // The result does not matter here; short waits let the loop look at the socket's state
            // and the deadline again.
            readMore(50);
        }
    }

    // Public because one test starts a connect without waiting for it, which connectTo cannot do.
    QTcpSocket socket;
    // Received frames that no expect has taken yet, oldest first.
    QList<SimFrame> pending;
    // Damaged frames reported by the parser since the last connectTo. Damage the parser skips
    // without an error code is not counted.
    int parseErrors = 0;

private:
    // Received bytes not yet cut into frames; a frame split over several reads is completed here.
    carillo_fifo fifo {};
    // The number the next request will carry, from 1 to 255.
    quint8 sequence = 1;

    // Takes ownership: the message is deleted once its bytes are handed to the socket. Requests
    // and replies both end here.
    void write(CarilloMessage* m)
    {
        // On failure QVERIFY returns from this helper alone. The test is marked failed, but its
        // function runs on until a check of its own stops it.
        QVERIFY(m);
        socket.write(*m->getBytes());
        // Pushes the bytes out now, since these tests block in waits and do not return to an event
        // loop after a request.
        socket.flush();
        delete m;
    }

    // Waits only when nothing is buffered yet, then parses what has come. True means that bytes
    // were read, not that a frame was completed, so callers look at pending again and may have to
    // read once more.
    bool readMore(int timeoutMs)
    {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs))
            return false;
        const QByteArray bytes = socket.readAll();
        CARILLO_FIFO_enqueue_bytes(&fifo, bytes.constData(), unsigned(bytes.size()));
        for (;;) {
            carillo_parse_error error {};
            // A result of 0 has two meanings. Without an error code the FIFO holds no further
            // whole frame and the loop ends; with one, a frame was damaged, which is counted
            // before parsing goes on with what follows it.
            if (CARILLO_FIFO_parse(&fifo, &error) == 0) {
                if (error.code == 0)
                    break;
                ++parseErrors;
                continue;
            }
            carillo_message* m = nullptr;
            if (!CARILLO_MSG_copy(&fifo, &m))
                break;
            SimFrame f;
            // This client receives nothing but the mixer's frames, so the direction is fixed. The
            // other fields are copied out because the codec's message is freed below.
            f.direction = SimFrame::ToApp;
            f.sequence = m->sequence;
            f.flags = m->flags;
            f.id = m->id;
            for (int i = 0; i < m->length; ++i)
                f.payload.append(m->payload[i]);
            CARILLO_MSG_free(m);
            pending.append(f);
        }
        return true;
    }
};

// What the client expects: a reply to its request (by id and sequence) or a
// message of the mixer.
SimulatedMixer::FramePredicate replyTo(quint8 id, quint8 sequence)
{
    // Matches a NACK as well, because a NACK is a reply with the same id and sequence. Tests that
    // care look at the flags or the payload afterwards.
    return [=](const SimFrame& f) { return f.isReply() && f.id == id && f.sequence == sequence; };
}

// With a sub-code the first payload word must equal it; the default of -1 accepts whatever the
// payload holds, even an empty one.
SimulatedMixer::FramePredicate mixerMessage(quint8 id, int subCode = -1)
{
    return [=](const SimFrame& f) {
        // The size is tested before the first word is read, so an empty frame simply fails to
        // match a sub-code.
        return !f.isReply() && f.id == id && (subCode < 0 || (f.size() > 0 && f.payload[0] == quint32(subCode)));
    };
}

// A show archive whose "Show.dat" ends with the given checksum.
QByteArray showZip(quint32 trailer)
{
    // Builds the archive in memory. The result is empty when the archive cannot be opened, which
    // the caller checks before uploading it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    QuaZipFile file(&zip);
    if (file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("Show.dat")))) {
        // 300 filler bytes and the checksum make 304. The checksum is stored low byte first:
        // 0xC0FFEE11 ends the entry as 11 EE FF C0.
        QByteArray dat(300, 'x');
        char tail[4];
        qToLittleEndian(trailer, tail);
        dat.append(tail, 4);
        file.write(dat);
        // The entry must be closed before the archive, and the archive before the bytes are
        // returned: closing it writes the directory, without which the zip cannot be read.
        file.close();
    }
    zip.close();
    return bytes;
}

// Uploads bytes as the application does: FILE OPEN for writing, chunks, the
// end marker, GET INFO until ready, FILE CLOSE. False on any unexpected answer.
bool postFile(RawClient& c, const QString& name, carillo_file_type type, const QByteArray& bytes, quint32 chunk)
{
    SimFrame f;
    // The open reply holds 1 and the file's id, and the id goes into each later request. Anything
    // but 1 in the first word counts as refused.
    quint8 s = c.request(CarilloFileRequests::openFile(name, type, false, -1));
    if (!c.expect(replyTo(CARILLO_ID_FILE_OPEN, s), &f) || f.word(0) != 1)
        return false;
    const quint32 id = f.word(1);
    const quint32 size = quint32(bytes.size());
    // The last chunk is cut to what is left: 1500 bytes in chunks of 484 go out as 484, 484, 484
    // and 48. An empty file sends no chunk, just the end marker below.
    for (quint32 offset = 0; offset < size; offset += chunk) {
        s = c.request(CarilloFileRequests::postFile(id, qMin(chunk, size - offset), size, offset, &bytes, -1));
        // An accepted chunk is answered with the single word 1. Waiting for it before sending the
        // next keeps one chunk under way at a time.
        if (!c.expect(replyTo(CARILLO_ID_FILE_POST, s), &f) || f.payload != QVector<quint32>({ 1 }))
            return false;
    }
    // The end marker is a post without data whose offset equals the file's size.
    s = c.request(CarilloFileRequests::postFile(id, 0, size, size, nullptr, -1));
    if (!c.expect(replyTo(CARILLO_ID_FILE_POST, s), &f))
        return false;
    // State 2 means busy, so the question is asked again with a new sequence number. There is no
    // limit on the number of rounds; a missing reply is what ends the loop early.
    do {
        s = c.request(CarilloFileRequests::getFileInfo(id, -1));
        if (!c.expect(replyTo(CARILLO_ID_GET_INFO, s), &f))
            return false;
    } while (f.word(3) == 2);
    // State 1 means ready. The mixer's checksum has to agree with one computed here over the same
    // bytes, which shows the chunks were put together correctly.
    if (f.word(3) != 1 || f.word(4) != CRC32_bytes(bytes.constData(), size))
        return false;
    s = c.request(CarilloFileRequests::closeFile(id, -1));
    return c.expect(replyTo(CARILLO_ID_FILE_CLOSE, s), &f) && f.size() == 0;
}

// Sends one PROCESS FILES and returns the result word: 0 for failed, 1 for done, 2 for still busy.
// 99 stands for no reply, so that it cannot be mistaken for one of these. It does not repeat the
// request while the mixer is busy.
quint32 processFiles(RawClient& c)
{
    SimFrame f;
    const quint8 s = c.request(CarilloSystemRequests::processFiles());
    return c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f) ? f.word(1) : 99;
}

// The state archive the application posts back after an update (model 12):
// little-endian header [version, 0, N, CRC-32 of the payload], then name,
// static IP block, snapshot, global and info values, labels and padding.
QByteArray stateArchive(SimulatedMixer& mixer, const QString& name, quint32 snapshot0, quint32 globalLast,
                        const QString& label3)
{
    QByteArray payload;
    // Appends a word low byte first, whatever the byte order of the machine running the test.
    auto word = [&payload](quint32 w) {
        char b[4];
        qToLittleEndian(w, b);
        payload.append(b, 4);
    };
    // Writes text as a fixed-size field. It is cut to size - 1 bytes and filled up with zeros, so
    // at least one zero ends it: a 64-byte field holds up to 63 bytes of UTF-8.
    auto field = [&payload](const QString& text, int size) {
        payload.append(text.toUtf8().left(size - 1).leftJustified(size, '\0'));
    };
    field(name, 64);
    // The static IP flag is one byte, padded to four so that the words after it stay aligned.
    // Address, subnet mask and gateway follow in that order.
    payload.append(char(1)).append(3, '\0');
    word(0xC0A8010A);
    word(0xFFFFFF00);
    word(0xC0A80101);
    // The values the mixer holds now are written back, except for the first. A change at index 0
    // can then only have come from the archive.
    for (int i = 0; i < mixer.parameterCount(5); ++i)
        word(i == 0 ? snapshot0 : mixer.parameter(5, i));
    // The last global value is the changed one. It comes right before the info values, so a reader
    // with a wrong count would pick up the wrong word.
    for (int i = 0; i < mixer.parameterCount(2); ++i)
        word(i == mixer.parameterCount(2) - 1 ? globalLast : mixer.parameter(2, i));
    for (int i = 0; i < mixer.parameterCount(4); ++i)
        word(0);
    // Label 3 alone gets text; the other labels are written as empty fields.
    for (int i = 0; i < mixer.stringCount(5); ++i)
        field(i == 3 ? label3 : QString(), 64);
    // 500 bytes of zero padding in two blocks. They count towards both the length and the checksum
    // in the header.
    payload.append(256, '\0');
    payload.append(244, '\0');
    QByteArray file;
    char h[16];
    qToLittleEndian(quint32(0x00010000), h);
    qToLittleEndian(quint32(0), h + 4);
    // The length is given in 32-bit words, so the payload must be a multiple of 4 bytes. For model
    // 12 it is 27608 bytes, or 6902 words, and with the 16-byte header the file has 27624.
    qToLittleEndian(quint32(payload.size() / 4), h + 8);
    qToLittleEndian(CRC32_bytes(payload.constData(), quint32(payload.size())), h + 12);
    file.append(h, 16);
    file.append(payload);
    return file;
}

// A failure rule built field by field by each failure test.
SimulatedMixer::FailureRule failureRule(SimulatedMixer::Failure mode, int messageId = -1, int subCode = -1)
{
    // The fields not set here, such as code, count, after and delayMs, keep their defaults. A test
    // that needs others sets them before the rule is handed to the mixer.
    SimulatedMixer::FailureRule rule;
    rule.mode = mode;
    rule.messageId = messageId;
    rule.subCode = subCode;
    return rule;
}

// The shared harness of the failure tests: a mixer holding "Music.dat" (2000
// bytes of 'm') with a raw client connected, and the failure rule set once
// the mixer has the client.
class FailureHarness
{
public:
    // config() is static because it runs while the first member is still being built, before the
    // rest of the harness exists.
    FailureHarness()
        : mixer(config())
    {
    }

    // False when a step of the setup failed. The tests check it with QVERIFY, so a broken setup is
    // not reported as a fault that misbehaves.
    bool start(const SimulatedMixer::FailureRule& rule)
    {
        if (!mixer.start())
            return false;
        mixer.setFile(QStringLiteral("Music.dat"), QByteArray(2000, 'm'));
        // TCP can report the connect before the mixer's thread has taken the client, so the mixer
        // is asked as well.
        if (!c.connectTo(mixer.port()) || !mixer.waitForClient())
            return false;
        // Set last, because some faults act without waiting for a request: the second controller
        // and the power cycle need a client that is already there to see them.
        mixer.setFailure(rule);
        return true;
    }

    // Opens "Music.dat" for reading; its id, 0 when refused.
    quint32 openMusic()
    {
        // Works with its own sequence number and frame, so the shared reply and number of the
        // harness are left as they were.
        const quint8 q = c.request(
            CarilloFileRequests::openFile(QStringLiteral("Music.dat"), CARILLO_FILE_BROWSE, true, -1));
        SimFrame r;
        if (!c.expect(replyTo(CARILLO_ID_FILE_OPEN, q), &r))
            return 0;
        // The first reply word says whether the open was granted, and only then is the second one
        // the file's id. With a refusal the second word holds a reason instead.
        return r.word(0) ? r.word(1) : 0u;
    }

    // Asks "Music.dat"'s last 100 bytes; false when no reply came.
    bool getMusicTail(quint32 id)
    {
        // The arguments after the id are count, file size and offset: 1900 + 100 reaches exactly
        // the end of the 2000 bytes, where data beyond the end can be told apart. The reply is
        // left in the harness for the caller's checks.
        s = c.request(CarilloFileRequests::getFile(id, 100, 2000, 1900, -1));
        return c.expect(replyTo(CARILLO_ID_FILE_GET, s), &f);
    }

    // Skips the four header words: file id, size, offset and length. The data comes back in whole
    // words, so callers cut it to the length they asked for.
    QByteArray chunkData() const { return PackedText::unpackBytes(f.payload.constData() + 4, f.size() - 4); }

    // The chunk faults act once: the same request then gets the file's own bytes.
    void expectTailIntact(quint32 id)
    {
        // A failed check returns from this helper and marks the test failed. It is the last call
        // in the tests that use it, so nothing runs on with a bad reply.
        QVERIFY(getMusicTail(id));
        QCOMPARE(f.word(2), 1900u);
        QCOMPARE(f.word(3), 100u);
        QCOMPARE(chunkData().left(100), QByteArray(100, 'm'));
    }

    // Declared before the client, so it is destroyed after it: the client's socket is gone by the
    // time the mixer goes down.
    SimulatedMixer mixer;
    RawClient c;
    // The reply looked at last. The next expect that is given this frame overwrites it, so checks
    // belong directly after the call.
    SimFrame f;
    quint8 s = 0;

private:
    // Small limits make transfers take several messages. 128 words allow chunks of (128 - 7) * 4 =
    // 484 bytes, so the 2000-byte file needs five. With 100 values per message the state dump is
    // long enough to be cut after its third. The show checksum is a known value that the power
    // cycle test finds again.
    static SimulatedMixer::Config config()
    {
        SimulatedMixer::Config config;
        config.maxMessageWords = 128;
        config.dumpValuesPerMessage = 100;
        config.showCrc = 0x11;
        return config;
    }
};

} // namespace

// Each test builds its own mixer and client, so no state passes from one to the next and they can
// run alone or in another order. A slot ending in _data fills the table for the test of the same
// name, which then runs once for each row.
class tst_SimulatedMixer : public QObject
{
    Q_OBJECT

private slots:
    void connectSequence_data();
    void connectSequence();
    void setFromApplicationStoredAndAcknowledged_data();
    void setFromApplicationStoredAndAcknowledged();
    void consoleChangeReachesApplication_data();
    void consoleChangeReachesApplication();
    void metersFlowAfterSubscribe();
    void fileGetInChunks();
    void fileOpenOfMissingFileRefused();
    void pushedShowInstalled();
    void stateArchiveApplied_data();
    void stateArchiveApplied();
    void firmwareInstalledAtReboot();
    void snapshotEvents_data();
    void snapshotEvents();
    void disconnectBothWays();
    void rebootComesBackInRequestedApplication();
    void littleEndianFramesCarryTheSameWords();
    void showInformation_data();
    void showInformation();
    void noReplySkipsOneRequest();
    void nackAnswersMatchingRequests();
    void badHeaderChecksumIsDiscardedByTheParser();
    void badPayloadChecksumIsAParseError();
    void lateReplyComesAfterTheDelay();
    void heldRequestWaitsForItsRelease_data();
    void heldRequestWaitsForItsRelease();
    void dropAfterFramesClosesTheConnection();
    void dropInStateDumpStopsTheDump();
    void dropInFileClosesOnTheNextChunk();
    void silenceAnswersNothingUntilCleared();
    void secondControllerHoldsTheShow();
    void powerCycleComesBackWithItsState();
    void heldConnectsWaitForTheHoldsEnd_data();
    void heldConnectsWaitForTheHoldsEnd();
    void processFilesFailsOnce();
    void refusedFileOpenOnce();
    void wrongFileCrcOnce();
    void corruptFileDataOnce();
    void wrongFileOffsetOnce();
    void fileDataBeyondEndOnce();
    void rejectedFilePostOnce();
    void stopsAfterMaximumLifetime();
};

void tst_SimulatedMixer::connectSequence_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("model 11") << 11;
    QTest::newRow("model 12") << 12;
    // The recorder models, from the first-generation tables.
    QTest::newRow("model 5") << 5;
    QTest::newRow("model 8") << 8;
}

// Walks the opening exchange in the order the application uses it, then the complete state dump.
// The short waits that must find nothing are as important as the answers: they show that the mixer
// holds back its next message until the step before it is done.
void tst_SimulatedMixer::connectSequence()
{
    QFETCH(int, model);
    SimulatedMixer::Config config;
    config.model = model;
    config.userName = QStringLiteral("Stage Left");
    config.mac = QStringLiteral("02:1C:42:AB:CD:EF");
    config.maxMessageWords = 300;
    config.dumpValuesPerMessage = 700;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    QVERIFY(mixer.waitForClient());
    SimFrame f;

    quint8 s = c.request(CarilloSystemRequests::ping());
    // A ping is answered even before CONNECT, with an empty payload.
    QVERIFY(c.expect(replyTo(CARILLO_ID_PING, s), &f));
    QCOMPARE(f.size(), 0);

    // CONNECT, then the mixer's own opening questions, one at a time.
    s = c.request(CarilloSystemRequests::connect(CARILLO_CONNECT_NORMAL));
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_CONNECT }));
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_GET_HARD_INFO), &f));
    QCOMPARE(f.size(), 0);
    QVERIFY(!c.expect(mixerMessage(CARILLO_ID_GET_SYSTEM_STATUS), nullptr, 200));  // waits for the answer
    // This answer releases the mixer's second question. It must carry the sequence of the mixer's
    // frame, not a number of the client's own.
    c.reply(CarilloReplies::getHardwareInfo(0x10400000, 0, f.sequence));
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MAX_MESSAGE_WORDS), &f));
    c.reply(CarilloReplies::getMaxMsgWords(16384, f.sequence));

    s = c.request(CarilloSystemRequests::getHardwareInfo());
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_HARD_INFO, s), &f));
    QCOMPARE(f.size(), 2);
    // Undoes the packing of handleGetHardInfo. For model 12 the first word is 0x100C021C, which
    // gives brand 1, model 12 and the address bytes 02 1C; the second word holds the other four.
    QCOMPARE(f.word(0) >> 28, 1u);
    QCOMPARE((f.word(0) >> 16) & 0xFFF, quint32(model));
    QCOMPARE(f.word(0) & 0xFFFF, 0x021Cu);
    QCOMPARE(f.word(1), 0x42ABCDEFu);

    // The mixer's own CONNECT comes only after it answered the size question.
    QVERIFY(!c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT), nullptr, 200));
    s = c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_MAX_MESSAGE_WORDS));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, s), &f));
    // The status code is repeated before the value: 2 is the question, 300 the limit set in the
    // configuration above.
    QCOMPARE(f.payload, QVector<quint32>({ 2, 300 }));
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_CONNECT, CARILLO_CONNECT_NORMAL }));
    c.reply(CarilloReplies::systemEvent(CARILLO_SE_CONNECT, f.sequence));

    s = c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_DEVICE_NAME));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, s), &f));
    QCOMPARE(f.word(0), quint32(CARILLO_STATUS_DEVICE_NAME));
    QCOMPARE(PackedText::unpackString(f.payload.constData() + 1, f.size() - 1), QStringLiteral("Stage Left"));
    s = c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_IP_ADDRESS));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, s), &f));
    // 0x7F000001 is the loopback address written as one word, the mixer's default here.
    QCOMPARE(f.payload, QVector<quint32>({ 4, 0x7F000001 }));
    s = c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_STATIC_IP_CONFIG));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, s), &f));
    QCOMPARE(f.size(), 5);
    s = c.request(CarilloSystemRequests::getSoftwareInfo());
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SOFT_INFO, s), &f));
    QVERIFY(f.size() >= 3);
    // The protocol version is in the upper half of the first word; the XML version in the lower
    // half is not checked.
    QCOMPARE(f.word(0) >> 16, 0x0106u);
    QCOMPARE(f.word(1), 2u);
    QCOMPARE(f.word(2), config.deviceVersion);

    // The state dump: every global and snapshot value and label, then SYNC OK.
    s = c.request(CarilloSystemRequests::syncCurrentState());
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_SYNC_CURRENT_STATE }));
    // Values are collected per target in the order of arrival, while labels are just counted. Both
    // are compared with the mixer's own numbers once the dump has ended.
    QMap<int, QVector<quint32>> values;
    QMap<int, int> labels;
    for (;;) {
        QVERIFY(c.any(&f, 3000));
        // SYNC OK ends the dump. Until it comes, the frames taken here have to be value or label
        // runs, and another id fails the check further down.
        if (f.id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && f.word(0) == CARILLO_SE_SYNC_OK) {
            QCOMPARE(f.size(), 1);
            break;
        }
        const CarilloAddress a = CarilloAddress::decode(f.word(1));
        QCOMPARE(a.effectiveForm(), CarilloAddress::RUN);
        if (f.id == CARILLO_ID_SET_APP_PARAMETER) {
            // The first word is the id a run starts at. After 100 values for a target the next run
            // has to start at 100, so a gap, an overlap or a swapped run fails here.
            QCOMPARE(int(f.word(0)), values[a.target].size());  // runs follow each other
            // A count of 0 is accepted too. The number of values then follows from the frame's
            // size less its two leading words.
            QVERIFY(a.count == 0 || a.count == f.size() - 2);
            values[a.target] += f.payload.mid(2);
        } else {
            QCOMPARE(f.id, quint8(CARILLO_ID_SET_APP_STRING));
            QVERIFY(a.count >= 1 && a.count <= 127);
            labels[a.target] += a.count;
        }
        // Each run asks for an acknowledgement, sent back under the sequence number the run came
        // with.
        c.reply(CarilloReplies::ack(carillo_message_id(f.id), f.sequence));
    }
    // A map lists its keys in order, so this does not depend on which target was sent first. It
    // also shows that the dump holds no other target.
    QCOMPARE(values.keys(), QList<int>({ 2, 5 }));
    QCOMPARE(values[2].size(), mixer.parameterCount(2));
    QCOMPARE(values[5].size(), mixer.parameterCount(5));
    // The number of snapshot values depends on the model: 3232 for model 11, 5258 for 12, and 8618
    // for both recorder models.
    QCOMPARE(values[5].size(), model == 11 ? 3232 : model == 12 ? 5258 : 8618);
    QCOMPARE(values[5].last(), mixer.parameter(5, values[5].size() - 1));
    QCOMPARE(labels[2], mixer.stringCount(2));
    QCOMPARE(labels[5], mixer.stringCount(5));

    // The record holds both directions in order.
    const int sync = mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT,
                                                                CARILLO_SE_SYNC_CURRENT_STATE));
    // waitForFrame gives the frame's index in the record, and a negative number if none came. The
    // index is then used as the starting point, so a SYNC OK counts only after the request.
    QVERIFY(sync >= 0);
    QVERIFY(mixer.waitForFrame(SimulatedMixer::toApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_OK), 1000, sync)
            > sync);
    QVERIFY(mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_GET_HARD_INFO)) >= 0);
}

void tst_SimulatedMixer::setFromApplicationStoredAndAcknowledged_data()
{
    QTest::addColumn<int>("kind");  // 0 single, 1 multi, 2 string
    QTest::addColumn<int>("target");
    QTest::addColumn<QVector<quint32>>("pids");
    QTest::addColumn<QVector<quint32>>("values");
    QTest::addColumn<QString>("text");
    QTest::newRow("single global") << 0 << 2 << QVector<quint32>{ 3 } << QVector<quint32>{ 0x1234 } << QString();
    // The ids are deliberately apart. 5257 is the last snapshot value of the default model, which
    // has 5258, so the upper end of the range is covered as well.
    QTest::newRow("multi snapshot") << 1 << 5 << QVector<quint32>{ 1, 7, 5257 } << QVector<quint32>{ 11, 77, 99 }
                                    << QString();
    // The label has a letter outside ASCII, which takes two bytes in UTF-8, so a mix-up of
    // characters and bytes would show.
    QTest::newRow("snapshot label") << 2 << 5 << QVector<quint32>{ 2 } << QVector<quint32>() << QStringLiteral("Kick Ö");
    QTest::newRow("global label") << 2 << 2 << QVector<quint32>{ 0 } << QVector<quint32>() << QStringLiteral("Hall");
}

// Sends a change in one of its three forms and checks both halves of the contract: an empty reply
// without an error flag, and the new value in the mixer's state.
void tst_SimulatedMixer::setFromApplicationStoredAndAcknowledged()
{
    QFETCH(int, kind);
    QFETCH(int, target);
    QFETCH(QVector<quint32>, pids);
    QFETCH(QVector<quint32>, values);
    QFETCH(QString, text);
    SimulatedMixer mixer;
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));

    CarilloMessage* m = nullptr;
    if (kind == 0) {
        m = CarilloParameterRequests::singleSet(quint8(target), 0, pids[0], values[0]);
    } else if (kind == 1) {
        QVector<CarilloParameterWord> pairs;
        for (int i = 0; i < pids.size(); ++i)
            pairs.append({ pids[i], values[i] });
        m = CarilloParameterRequests::multiSet(quint8(target), pairs);
    } else {
        m = CarilloParameterRequests::singleStringSet(quint8(target), pids[0], text);
    }
    // The id has to be read now, because request deletes the message.
    const quint8 id = m->getMessageId();
    const quint8 s = c.request(m);
    SimFrame f;
    QVERIFY(c.expect(replyTo(id, s), &f));
    QCOMPARE(f.flags, quint8(CARILLO_FLAG_REPLY));
    QCOMPARE(f.size(), 0);  // the application refuses a SET reply with a payload
    if (kind == 2) {
        QCOMPARE(mixer.string(target, int(pids[0])), text);
    } else {
        // Read without waiting: once the reply has arrived, the values must already be stored.
        for (int i = 0; i < pids.size(); ++i)
            QCOMPARE(mixer.parameter(target, int(pids[i])), values[i]);
    }
}

void tst_SimulatedMixer::consoleChangeReachesApplication_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("label");
    QTest::newRow("global value") << 2 << false;
    QTest::newRow("snapshot value") << 5 << false;
    QTest::newRow("snapshot label") << 5 << true;
    QTest::newRow("show value") << 3 << false;
}

void tst_SimulatedMixer::consoleChangeReachesApplication()
{
    QFETCH(int, target);
    QFETCH(bool, label);
    SimulatedMixer mixer;
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    // The change below is sent to the client of that moment, so the mixer has to have taken the
    // connection first.
    QVERIFY(mixer.waitForClient());
    SimFrame f;

    if (label)
        mixer.consoleSetString(target, 4, QStringLiteral("Vocal"));
    else
        mixer.consoleSetParameter(target, 4, 0xABCD);
    if (target == 3) {
        // A show value is a show edit: inside a level-2 lock that ends after SHOW OK.
        QVERIFY(c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_LOCK_CHANGES), &f));
        // The lock event carries its code, the level and one more word, three in total.
        QCOMPARE(f.word(1), 2u);
        QCOMPARE(f.size(), 3);
    }
    const quint8 id = label ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER;
    QVERIFY(c.expect(mixerMessage(id), &f));
    QCOMPARE(f.flags, quint8(0));  // asks for an ACK
    QCOMPARE(f.word(0), 4u);
    // The address has the target in bits 8 and up and a 1 above it: target 5 gives 0x10500, target
    // 3 gives 0x10300.
    QCOMPARE(f.word(1), 0x10000u + (quint32(target) << 8));
    if (label) {
        QCOMPARE(PackedText::unpackString(f.payload.constData() + 2, f.size() - 2), QStringLiteral("Vocal"));
        QCOMPARE(mixer.string(target, 4), QStringLiteral("Vocal"));
    } else {
        QCOMPARE(f.size(), 3);
        QCOMPARE(f.word(2), 0xABCDu);
        QCOMPARE(mixer.parameter(target, 4), 0xABCDu);
    }
    c.reply(CarilloReplies::ack(carillo_message_id(f.id), f.sequence));
    if (target == 3) {
        // The acknowledgement of the value does not end the lock. The mixer keeps it until the
        // application reports SHOW OK, and then names the same level in the unlock.
        QVERIFY(!c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES), nullptr, 200));
        const quint8 s = c.request(CarilloShowRequests::showOk());
        QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_APP_EVENT, s), &f));
        QVERIFY(c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES), &f));
        QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_UNLOCK_CHANGES, 2 }));
    }
}

void tst_SimulatedMixer::metersFlowAfterSubscribe()
{
    SimulatedMixer::Config config;
    // A short interval keeps the test quick and gives the silent wait before SUBSCRIBE a meaning:
    // 100 ms would have room for about five meter messages.
    config.meterIntervalMs = 20;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    QCOMPARE(mixer.meterCount(), 342);
    mixer.setMeterLevel(1, 0.25f);
    mixer.setMeterLevel(2, -1.0f);
    mixer.setMeterLevel(3, 0.75f);
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;

    // The ids are not in ascending order, so the values further down can only fit if they are sent
    // in the order of the list.
    quint8 s = c.request(CarilloParameterRequests::createList(QVector<quint32>{ 3, 1, 2 }, 1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_CREATE_PARAMETER_LIST, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ 1, 1 }));
    QVERIFY(!c.expect(mixerMessage(CARILLO_ID_SET_APP_PARAMETER), nullptr, 100));  // nothing before SUBSCRIBE
    s = c.request(CarilloParameterRequests::subscribeMeterList(1, 90));
    QVERIFY(c.expect(replyTo(CARILLO_ID_SUBSCRIBE_APP_PARAMETER, s), &f));
    QCOMPARE(f.size(), 0);
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_SET_APP_PARAMETER), &f));
    QCOMPARE(f.flags, quint8(CARILLO_FLAG_NO_ACK));
    // List number and address come first, then one value for each entry: meter 3, meter 1, meter
    // 2. The message has the NO_ACK flag, so nothing is sent back.
    QCOMPARE(f.payload, QVector<quint32>({ 1, 0x10000100, bits(0.75f), bits(0.25f), bits(-1.0f) }));
    QCOMPARE(mixer.meterList(), QVector<quint32>({ 3, 1, 2 }));

    // A new list replaces the old one under the same subscription.
    s = c.request(CarilloParameterRequests::createList(QVector<quint32>{ 2 }, 1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_CREATE_PARAMETER_LIST, s)));
    // Messages of the old list may still be waiting in pending. They have five words, two in front
    // and three values, so a size of 3 picks the first message of the new list.
    QVERIFY(c.expect([](const SimFrame& m) { return !m.isReply() && m.size() == 3 && m.word(0) == 1; }, &f));
    QCOMPARE(f.word(2), bits(-1.0f));
}

void tst_SimulatedMixer::fileGetInChunks()
{
    SimulatedMixer::Config config;
    // The limit leads to 484-byte chunks, and one busy answer is set up so that the file
    // information has to be asked for twice.
    config.maxMessageWords = 128;  // 484-byte chunks on the application's side
    config.fileInfoBusyReplies = 1;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    QByteArray content;
    // Neighbouring bytes differ and the pattern does not line up with 484-byte chunks, so a chunk
    // taken from the wrong offset changes the content.
    for (int i = 0; i < 1000; ++i)
        content.append(char(i * 7 + 3));
    mixer.setFile(QStringLiteral("Notes.txt"), content);
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;

    quint8 s = c.request(CarilloFileRequests::openFile(QStringLiteral("Notes.txt"), CARILLO_FILE_NOTES, true, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_OPEN, s), &f));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.word(0), 1u);
    const quint32 fileId = f.word(1);

    s = c.request(CarilloFileRequests::getFileInfo(fileId, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_INFO, s), &f));
    QCOMPARE(f.word(3), 2u);  // busy once
    s = c.request(CarilloFileRequests::getFileInfo(fileId, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_INFO, s), &f));
    QCOMPARE(f.size(), 5);
    // Size in the third word, state in the fourth, checksum in the fifth.
    QCOMPARE(f.word(2), 1000u);
    QCOMPARE(f.word(3), 1u);
    const quint32 crc = f.word(4);
    QCOMPARE(crc, CRC32_bytes(content.constData(), 1000));

    QByteArray received;
    // Seven words of each message are kept free, which leaves 121 for data. The 1000 bytes come as
    // 484, 484 and 32, the three requests counted at the end.
    const quint32 chunk = (128 - 7) * 4;
    for (quint32 offset = 0; offset < 1000; offset += chunk) {
        const quint32 count = qMin(chunk, 1000 - offset);
        s = c.request(CarilloFileRequests::getFile(fileId, count, 1000, offset, -1));
        QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_GET, s), &f));
        QCOMPARE(f.word(2), offset);
        QCOMPARE(f.word(3), count);
        // Data travels in whole words, so the result is cut to the count asked for, in case
        // padding follows it.
        received += PackedText::unpackBytes(f.payload.constData() + 4, f.size() - 4).left(int(count));
    }
    QCOMPARE(received, content);
    QCOMPARE(CRC32_bytes(received.constData(), quint32(received.size())), crc);
    s = c.request(CarilloFileRequests::closeFile(fileId, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_CLOSE, s), &f));
    QCOMPARE(f.size(), 0);
    QCOMPARE(mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_GET)).size(), 3);
}

// A missing file is told by the first word of an open reply of the usual two words. A client must
// look at that word before it uses the second as a file id.
void tst_SimulatedMixer::fileOpenOfMissingFileRefused()
{
    SimulatedMixer mixer;
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;
    const quint8 s = c.request(CarilloFileRequests::openFile(QStringLiteral("Show.zip"), CARILLO_FILE_SHOW, true, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_OPEN, s), &f));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.word(0), 0u);
}

void tst_SimulatedMixer::pushedShowInstalled()
{
    SimulatedMixer::Config config;
    // 64 words allow chunks of (64 - 7) * 4 = 228 bytes.
    config.maxMessageWords = 64;
    config.processBusyReplies = 1;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    const QByteArray zip = showZip(0xC0FFEE11);
    QVERIFY(!zip.isEmpty());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;

    quint8 s = c.request(CarilloShowRequests::pushShow());
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_APP_EVENT, s)));
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_LOCK_CHANGES), &f));
    // Pushing a show locks it at level 3, where a changed show value uses level 2. The same level
    // has to come back in the unlock at the end.
    QCOMPARE(f.word(1), 3u);

    s = c.request(CarilloFileRequests::openFile(QStringLiteral("Show.zip"), CARILLO_FILE_SHOW, false, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_OPEN, s), &f));
    QCOMPARE(f.word(0), 1u);
    const quint32 fileId = f.word(1);
    const quint32 size = quint32(zip.size());
    const quint32 chunk = (64 - 7) * 4;
    for (quint32 offset = 0; offset < size; offset += chunk) {
        s = c.request(CarilloFileRequests::postFile(fileId, qMin(chunk, size - offset), size, offset, &zip, -1));
        QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_POST, s), &f));
        QCOMPARE(f.payload, QVector<quint32>({ 1 }));
    }
    s = c.request(CarilloFileRequests::postFile(fileId, 0, size, size, nullptr, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_POST, s), &f));
    s = c.request(CarilloFileRequests::getFileInfo(fileId, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_INFO, s), &f));
    QCOMPARE(f.word(3), 1u);
    // The checksum covers the uploaded zip as a whole. It is not the show's checksum, which is
    // read from inside the archive later.
    QCOMPARE(f.word(4), CRC32_bytes(zip.constData(), size));
    s = c.request(CarilloFileRequests::closeFile(fileId, -1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_FILE_CLOSE, s)));
    QVERIFY(!mixer.hasFile(QStringLiteral("Show.zip")));  // installed only by PROCESS FILES

    s = c.request(CarilloSystemRequests::processFiles());
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f));
    // The configured busy round: 2 means still working, so the application has to ask again. The
    // finished answer is one word shorter.
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_PROCESS_FILES, 2, 0 }));
    s = c.request(CarilloSystemRequests::processFiles());
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_PROCESS_FILES, 1 }));
    QCOMPARE(mixer.file(QStringLiteral("Show.zip")), zip);
    // Taken from the last four bytes of Show.dat, where showZip put it.
    QCOMPARE(mixer.showCrc(), 0xC0FFEE11u);

    // The application can also read the show's checksum as an info value, target 4, and gets
    // 0x10400 as its address.
    s = c.request(CarilloParameterRequests::singleGet(quint32(mixer.infoCrcId()), 4));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_APP_PARAMETER, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ quint32(mixer.infoCrcId()), 0x10400, 0xC0FFEE11 }));
    s = c.request(CarilloShowRequests::showOk());
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_APP_EVENT, s)));
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES), &f));
    QCOMPARE(f.word(1), 3u);
}

void tst_SimulatedMixer::stateArchiveApplied_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("valid archive") << false;
    QTest::newRow("damaged archive") << true;
}

void tst_SimulatedMixer::stateArchiveApplied()
{
    QFETCH(bool, damaged);
    SimulatedMixer::Config config;
    // Larger chunks keep the upload short: (2048 - 7) * 4 = 8164 bytes, so the 27624 bytes go out
    // in four.
    config.maxMessageWords = 2048;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    const quint32 globalLast = quint32(mixer.parameterCount(2) - 1);
    QByteArray archive = stateArchive(mixer, QStringLiteral("Restored"), 0xA5A5, 0x77, QStringLiteral("Bass"));
    // Guards the layout written by stateArchive. If a field or a count there changes, this fails
    // before the mixer sees the file.
    QCOMPARE(archive.size(), 27624);  // the size the application writes for model 12
    // Flips one bit after the header was computed. Byte 100 lies behind the 16-byte header, in the
    // second snapshot value, so the stored checksum no longer fits the payload.
    if (damaged)
        archive[100] = char(archive[100] ^ 1);
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    QVERIFY(postFile(c, QStringLiteral("current_state.bin"), CARILLO_FILE_STATE, archive, (2048 - 7) * 4));
    // The upload itself succeeds in both rows, as the file arrives just as it was sent. The damage
    // is noticed when the file is processed, and the result is then 0.
    QCOMPARE(processFiles(c), damaged ? 0u : 1u);
    if (damaged) {
        // A damaged archive must leave the state alone, so the name and the first snapshot value
        // are still the old ones.
        QCOMPARE(mixer.userName(), QStringLiteral("Simulated"));
        QVERIFY(mixer.parameter(5, 0) != 0xA5A5u);
        return;
    }
    QCOMPARE(mixer.userName(), QStringLiteral("Restored"));
    // One value from each part of the archive is checked: name, snapshot, globals, labels and
    // static IP. A part read from a shifted position would give something else.
    QCOMPARE(mixer.parameter(5, 0), 0xA5A5u);
    QCOMPARE(mixer.parameter(2, int(globalLast)), 0x77u);
    QCOMPARE(mixer.string(5, 3), QStringLiteral("Bass"));
    QVERIFY(mixer.staticIpConfig().isStatic);
    QCOMPARE(mixer.staticIpConfig().staticAddress, 0xC0A8010Au);
    QCOMPARE(mixer.processedFiles(), QStringList({ QStringLiteral("current_state.bin") }));
}

void tst_SimulatedMixer::firmwareInstalledAtReboot()
{
    SimulatedMixer::Config config;
    config.rebootMs = 100;
    config.deviceVersion = 0x00050000;
    config.componentVersions = { { 3, 0x10 }, { 4, 0x20 } };
    config.updatedDeviceVersion = 0x00060000;
    // The update lists component 4 alone, so component 3 has to keep its version: new versions are
    // merged into the old table, not put in its place.
    config.updatedComponentVersions = { { 4, 0x21 } };
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;
    quint8 s = c.request(CarilloSystemRequests::beginUpdate());
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_BEGIN_UPDATE }));
    QVERIFY(mixer.updateBegun());
    // Goes up in four chunks, the last of 48 bytes.
    QVERIFY(postFile(c, QStringLiteral("app.bin"), CARILLO_FILE_FIRMWARE, QByteArray(1500, 'f'), 484));
    QCOMPARE(processFiles(c), 1u);
    QCOMPARE(mixer.deviceVersion(), 0x00050000u);  // takes effect at the reboot

    s = c.request(CarilloSystemRequests::reboot(2));
    QVERIFY(c.expect(replyTo(CARILLO_ID_REBOOT, s)));
    // Waiting for the close first matters: until the mixer acts on the reboot, isListening could
    // still report the listener from before it.
    QVERIFY(c.waitForDisconnect());
    QVERIFY(SimulatedMixer::waitUntil([&] { return mixer.isListening(); }, 5000));
    QVERIFY(c.connectTo(mixer.port()));
    s = c.request(CarilloSystemRequests::getSoftwareInfo());
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SOFT_INFO, s), &f));
    // The first word holds the protocol versions and is skipped. Then come application 2, the new
    // device version, component 3 as it was and component 4 updated.
    QCOMPARE(f.payload.mid(1), QVector<quint32>({ 2, 0x00060000, 3, 0x10, 4, 0x21 }));
    QVERIFY(!mixer.updateBegun());
}

void tst_SimulatedMixer::snapshotEvents_data()
{
    QTest::addColumn<bool>("console");
    QTest::addColumn<quint32>("event");
    QTest::newRow("application store") << false << quint32(CARILLO_AE_STORE_SNAPSHOT);
    QTest::newRow("application name") << false << quint32(CARILLO_AE_NAME_SNAPSHOT);
    QTest::newRow("console store") << true << quint32(CARILLO_AE_STORE_SNAPSHOT);
    QTest::newRow("console delete") << true << quint32(CARILLO_AE_DELETE_SNAPSHOT);
}

void tst_SimulatedMixer::snapshotEvents()
{
    QFETCH(bool, console);
    QFETCH(quint32, event);
    SimulatedMixer::Config config;
    config.showCrc = 100;
    SimulatedMixer mixer(config);
    QList<SimulatedMixer::ShowEdit> edits;
    // The handler stands for whoever keeps the show and returns the checksum after the edit: 100
    // becomes 101. It runs on the mixer's side, not in the test's thread.
    mixer.setShowEditHandler([&edits](const SimulatedMixer::ShowEdit& e) {
        edits.append(e);
        return e.oldCrc + 1;
    });
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    QVERIFY(mixer.waitForClient());
    SimFrame f;

    // The console's changes come without a request, the application's are first answered with the
    // event code. After that both must look the same on the wire.
    if (console) {
        if (event == CARILLO_AE_STORE_SNAPSHOT)
            mixer.consoleStoreSnapshot(7, 1234);
        else
            mixer.consoleDeleteSnapshot(7, 1234);
    } else {
        CarilloMessage* m = event == CARILLO_AE_STORE_SNAPSHOT
            ? CarilloShowRequests::storeSnapshot(7, 1234)
            : CarilloShowRequests::nameSnapshot(7, QStringLiteral("Verse"), 1234);
        const quint8 s = c.request(m);
        QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_APP_EVENT, s), &f));
        QCOMPARE(f.payload, QVector<quint32>({ event }));
    }
    // Lock, the event as performed, unlock: in this order.
    QVERIFY(c.any(&f, 3000));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_LOCK_CHANGES, 4 }));
    QVERIFY(c.any(&f, 3000));
    QCOMPARE(f.id, quint8(CARILLO_ID_TRIGGER_APP_EVENT));
    QCOMPARE(f.word(0), event);
    QCOMPARE(f.word(1), 7u);
    QCOMPARE(f.word(2), 1234u);
    if (event == CARILLO_AE_NAME_SNAPSHOT)
        QCOMPARE(PackedText::unpackString(f.payload.constData() + 3, f.size() - 3), QStringLiteral("Verse"));
    QVERIFY(c.any(&f, 3000));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_UNLOCK_CHANGES, 4 }));

    const quint8 s = c.request(CarilloParameterRequests::singleGet(quint32(mixer.infoCrcId()), 4));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_APP_PARAMETER, s), &f));
    // The checksum the handler returned has become the show's, as the application can now read it.
    QCOMPARE(f.word(2), 101u);
    mixer.frameCount();  // the handler ran under the mixer's lock: taking it orders its writes before our reads
    // One edit leads to one call of the handler, with the checksum from before the edit and the
    // side it came from.
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits[0].snapshot, 7);
    QCOMPARE(edits[0].fromApplication, !console);
    QCOMPARE(edits[0].oldCrc, 100u);
}

void tst_SimulatedMixer::disconnectBothWays()
{
    SimulatedMixer mixer;
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    QVERIFY(mixer.waitForClient());
    SimFrame f;
    // First the mixer announces a disconnect, then the client asks for one on the same connection.
    // Neither closes it.
    mixer.sendDisconnect(CARILLO_DISCONNECT_SHOW_LOADED);
    QVERIFY(c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_DISCONNECT, CARILLO_DISCONNECT_SHOW_LOADED }));

    const quint8 s = c.request(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_USER_REQUEST));
    QVERIFY(c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ CARILLO_SE_DISCONNECT }));
    // Closing is left to the application.
    QVERIFY(!c.waitForDisconnect(200));
}

void tst_SimulatedMixer::rebootComesBackInRequestedApplication()
{
    SimulatedMixer::Config config;
    config.rebootMs = 200;
    // A boot code other than 0 shows that a reboot into application 1 keeps it; handleReboot
    // clears it when application 2 starts.
    config.bootCode = 1;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    const quint16 port = mixer.port();
    RawClient c;
    QVERIFY(c.connectTo(port));
    SimFrame f;
    quint8 s = c.request(CarilloSystemRequests::reboot(1));
    QVERIFY(c.expect(replyTo(CARILLO_ID_REBOOT, s), &f));
    QCOMPARE(f.payload, QVector<quint32>({ 1 }));
    QVERIFY(c.waitForDisconnect());
    QVERIFY(SimulatedMixer::waitUntil([&] { return mixer.isListening(); }, 3000));
    // The mixer has to come back on the same port, since the application reconnects to the one it
    // knows.
    QCOMPARE(mixer.port(), port);
    QVERIFY(c.connectTo(port));
    s = c.request(CarilloSystemRequests::getSoftwareInfo());
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SOFT_INFO, s), &f));
    QCOMPARE(f.word(1), 1u);  // the updater
    QCOMPARE(mixer.bootCode(), 1u);
    // Counts the connections taken since the start, the one from before the reboot included.
    QCOMPARE(mixer.connectionCount(), 2);
}

void tst_SimulatedMixer::littleEndianFramesCarryTheSameWords()
{
    SimulatedMixer::Config config;
    // The byte order changes on the wire alone. The flag tells the codec, which turns the words
    // round, so the same checks hold as for the usual order.
    config.littleEndian = true;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;
    const quint8 s = c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_DEVICE_NAME));
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, s), &f));
    QCOMPARE(f.flags, quint8(CARILLO_FLAG_REPLY | CARILLO_FLAG_LITTLE_ENDIAN));
    QCOMPARE(f.word(0), quint32(CARILLO_STATUS_DEVICE_NAME));
    QCOMPARE(PackedText::unpackString(f.payload.constData() + 1, f.size() - 1), QStringLiteral("Simulated"));
    QCOMPARE(c.parseErrors, 0);
}

void tst_SimulatedMixer::showInformation_data()
{
    QTest::addColumn<quint32>("deviceVersion");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("nameWord");  // where the name starts; -1: the short form
    // From device version 0x00080000 on, two more words stand before the name, which moves it from
    // word 3 to word 5. The checksum stays in word 2 in both forms.
    QTest::newRow("older firmware") << 0x00070000u << true << 3;
    QTest::newRow("newer firmware") << 0x00080000u << true << 5;
    QTest::newRow("no show information") << 0x00080000u << false << -1;
}

void tst_SimulatedMixer::showInformation()
{
    QFETCH(quint32, deviceVersion);
    QFETCH(bool, available);
    QFETCH(int, nameWord);
    SimulatedMixer::Config config;
    config.deviceVersion = deviceVersion;
    config.showCrc = 0xDEADBEEF;
    config.showName = QStringLiteral("Sunday Service");
    SimulatedMixer mixer(config);
    mixer.setShowInfoAvailable(available);
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    SimFrame f;
    const quint8 s = c.request(CarilloShowRequests::getShowInfo());
    QVERIFY(c.expect(replyTo(CARILLO_ID_GET_INFO, s), &f));
    if (nameWord < 0) {
        // Without show information the reply ends after the code and a 0, so the later words must
        // not be read.
        QCOMPARE(f.payload, QVector<quint32>({ CARILLO_INFO_SHOW, 0 }));
        return;
    }
    QCOMPARE(f.word(0), quint32(CARILLO_INFO_SHOW));
    QCOMPARE(f.word(2), 0xDEADBEEFu);
    QCOMPARE(PackedText::unpackString(f.payload.constData() + nameWord, f.size() - nameWord),
             QStringLiteral("Sunday Service"));
}

// One test per failure mode over FailureHarness; each checks the fault acts as
// declared (matching requests only, count times) and then clears.

void tst_SimulatedMixer::noReplySkipsOneRequest()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::NoReply, CARILLO_ID_GET_SOFT_INFO)));
    h.s = h.c.request(CarilloSystemRequests::getSoftwareInfo());
    QVERIFY(!h.c.expect(replyTo(CARILLO_ID_GET_SOFT_INFO, h.s), nullptr, 300));
    // The second request has a new sequence number, so a late answer to the first one could not
    // pass for its reply.
    h.s = h.c.request(CarilloSystemRequests::getSoftwareInfo());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SOFT_INFO, h.s), &h.f));
    QCOMPARE(h.f.word(1), 2u);
}

void tst_SimulatedMixer::nackAnswersMatchingRequests()
{
    FailureHarness h;
    // Limited to one status question by the sub-code, here the device name. The rule is used up
    // after two NACKs, and each carries the rule's code as its payload.
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::Nack, CARILLO_ID_GET_SYSTEM_STATUS, 3);
    rule.code = 5;
    rule.count = 2;
    QVERIFY(h.start(rule));
    for (int i = 0; i < 2; ++i) {
        h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_DEVICE_NAME));
        QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), &h.f));
        QCOMPARE(h.f.flags, quint8(CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK));
        QCOMPARE(h.f.payload, QVector<quint32>({ 5 }));
    }
    // Another status code is not matched; the third name request is answered.
    h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_IP_ADDRESS));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), &h.f));
    QCOMPARE(h.f.flags, quint8(CARILLO_FLAG_REPLY));
    h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_DEVICE_NAME));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), &h.f));
    QCOMPARE(h.f.flags, quint8(CARILLO_FLAG_REPLY));
}

void tst_SimulatedMixer::badHeaderChecksumIsDiscardedByTheParser()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::BadHeaderChecksum, CARILLO_ID_PING)));
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(!h.c.expect(replyTo(CARILLO_ID_PING, h.s), nullptr, 300));  // the parser discards it silently
    QCOMPARE(h.c.parseErrors, 0);
    // The mixer's own record shows that a damaged frame really was sent. Without this check, a
    // mixer that just kept quiet would pass as well.
    QVERIFY(h.mixer.waitForFrame([](const SimFrame& x) { return x.direction == SimFrame::ToApp && x.damaged; }) >= 0);
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_PING, h.s)));
}

void tst_SimulatedMixer::badPayloadChecksumIsAParseError()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::BadPayloadChecksum, CARILLO_ID_GET_SYSTEM_STATUS, 4)));
    h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_IP_ADDRESS));
    QVERIFY(!h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), nullptr, 300));
    // Unlike a bad header, a bad payload checksum is reported by the parser, so the client can
    // count it. The frame is dropped all the same.
    QCOMPARE(h.c.parseErrors, 1);
    h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_IP_ADDRESS));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), &h.f));
    QCOMPARE(h.f.payload, QVector<quint32>({ 4, 0x7F000001 }));
}

void tst_SimulatedMixer::lateReplyComesAfterTheDelay()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::LateReply, CARILLO_ID_GET_HARD_INFO);
    rule.delayMs = 400;
    QVERIFY(h.start(rule));
    h.s = h.c.request(CarilloSystemRequests::getHardwareInfo());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_HARD_INFO, h.s), &h.f, 3000));
    const int asked = h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_HARD_INFO));
    const int answered = h.mixer.waitForFrame(SimulatedMixer::replyToApp(CARILLO_ID_GET_HARD_INFO));
    QVERIFY(asked >= 0 && answered > asked);
    const QList<SimFrame> all = h.mixer.frames();
    // Compares the times in the mixer's record, not the test's own clock, so a slow test machine
    // cannot make the delay look different.
    QVERIFY(all[answered].timeMs - all[asked].timeMs >= rule.delayMs);
}

void tst_SimulatedMixer::heldRequestWaitsForItsRelease_data()
{
    QTest::addColumn<bool>("connectionKept");
    QTest::newRow("released on its connection") << true;
    QTest::newRow("its connection gone first") << false;
}

void tst_SimulatedMixer::heldRequestWaitsForItsRelease()
{
    QFETCH(bool, connectionKept);
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::HeldReply, CARILLO_ID_SET_APP_PARAMETER)));
    const int pid = 3;
    const quint32 before = h.mixer.parameter(2, pid);
    const quint32 value = bits(-12.0f);
    // If the new value were equal to the old one, the checks that nothing was stored yet would
    // prove nothing.
    QVERIFY(value != before);
    h.s = h.c.request(CarilloParameterRequests::singleSet(2, 0, pid, value));
    // The request has to have reached the mixer before the ping is sent and the state is looked
    // at.
    QVERIFY(h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER)) >= 0);

    // Later requests are answered meanwhile; the held one is neither
    // answered nor taken.
    const quint8 ping = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_PING, ping)));
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::replyToApp(CARILLO_ID_SET_APP_PARAMETER)).isEmpty());
    QCOMPARE(h.mixer.parameter(2, pid), before);

    if (!connectionKept) {
        // Connecting again drops the old connection. The mixer must have taken the new one before
        // the release, or the held request could still find its own connection open.
        QVERIFY(h.c.connectTo(h.mixer.port()));
        QVERIFY(SimulatedMixer::waitUntil([&] { return h.mixer.connectionCount() == 2; }, 5000));
    }
    // Returns how many held requests were carried out. A request whose connection has gone is
    // thrown away: it is not counted, answered or stored.
    QCOMPARE(h.mixer.releaseHeld(), connectionKept ? 1 : 0);
    if (connectionKept) {
        QVERIFY(h.c.expect(replyTo(CARILLO_ID_SET_APP_PARAMETER, h.s)));
        QCOMPARE(h.mixer.parameter(2, pid), value);
    } else {
        QVERIFY(h.mixer.framesMatching(SimulatedMixer::replyToApp(CARILLO_ID_SET_APP_PARAMETER)).isEmpty());
        QCOMPARE(h.mixer.parameter(2, pid), before);
    }
    // The first release emptied the list, so a second finds nothing in either row.
    QCOMPARE(h.mixer.releaseHeld(), 0);
}

void tst_SimulatedMixer::dropAfterFramesClosesTheConnection()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::DropAfterFrames);
    // The second frame is the one that closes: the first ping still gets its reply, the second
    // does not.
    rule.after = 2;
    QVERIFY(h.start(rule));
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_PING, h.s)));
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.waitForDisconnect());
    // The client can notice the close before the mixer's side has finished with it, so the mixer
    // is waited for as well.
    QVERIFY(h.mixer.waitForNoClient());
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::replyToApp(CARILLO_ID_PING)).size() == 1);
}

void tst_SimulatedMixer::dropInStateDumpStopsTheDump()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::DropInStateDump);
    rule.after = 3;
    QVERIFY(h.start(rule));
    h.s = h.c.request(CarilloSystemRequests::syncCurrentState());
    QVERIFY(h.c.waitForDisconnect());
    int dump = 0;
    // A timeout of 0 goes through what waitForDisconnect left in pending and does not touch the
    // closed socket. The reply to the sync request is among those frames, so value messages alone
    // are counted.
    while (h.c.any(&h.f, 0))
        dump += h.f.id == CARILLO_ID_SET_APP_PARAMETER ? 1 : 0;
    QCOMPARE(dump, rule.after);
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::toApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_OK))
                .isEmpty());
}

void tst_SimulatedMixer::dropInFileClosesOnTheNextChunk()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::DropInFile);
    // One chunk is answered, and the request for the next closes the connection instead.
    rule.after = 1;
    QVERIFY(h.start(rule));
    const quint32 id = h.openMusic();
    QVERIFY(id);
    h.s = h.c.request(CarilloFileRequests::getFile(id, 484, 2000, 0, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_FILE_GET, h.s), &h.f));
    h.s = h.c.request(CarilloFileRequests::getFile(id, 484, 2000, 484, -1));
    QVERIFY(!h.c.expect(replyTo(CARILLO_ID_FILE_GET, h.s), nullptr, 300));
    QVERIFY(h.c.waitForDisconnect());
}

void tst_SimulatedMixer::silenceAnswersNothingUntilCleared()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::Silence);
    // -1 keeps the fault in place until clearFailure; a positive count would run out by itself.
    rule.count = -1;
    QVERIFY(h.start(rule));
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(!h.c.expect(replyTo(CARILLO_ID_PING, h.s), nullptr, 300));
    // Silence is not a lost connection: the client is still connected, and requests are still
    // recorded.
    QVERIFY(h.mixer.isClientConnected());
    QVERIFY(h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_PING)) >= 0);  // still recorded
    h.mixer.clearFailure();
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_PING, h.s)));
}

void tst_SimulatedMixer::secondControllerHoldsTheShow()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::SecondController);
    // The code becomes the show's new checksum when the other controller is done, and the delay is
    // how long it holds the lock.
    rule.code = 0x5EC0;
    rule.delayMs = 300;
    QVERIFY(h.start(rule));
    QVERIFY(h.c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_LOCK_CHANGES), &h.f));
    QCOMPARE(h.f.word(1), 2u);
    h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_LOCK_STATUS));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), &h.f));
    QVERIFY(h.f.word(1) != 0);
    // While the lock is held, an edit from this client is refused with a NACK carrying 3.
    h.s = h.c.request(CarilloShowRequests::setShowAtTime(5));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_TRIGGER_APP_EVENT, h.s), &h.f));
    QVERIFY(h.f.isDeviceNack());
    QCOMPARE(h.f.payload, QVector<quint32>({ 3 }));
    QVERIFY(h.c.expect(mixerMessage(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES), &h.f));
    QCOMPARE(h.f.word(1), 2u);
    QVERIFY(h.c.expect(mixerMessage(CARILLO_ID_SET_APP_PARAMETER), &h.f));
    // The client is told of the changed checksum as an info value, in the same form in which it
    // would read it.
    QCOMPARE(h.f.payload, QVector<quint32>({ quint32(h.mixer.infoCrcId()), 0x10400, rule.code }));
    QCOMPARE(h.mixer.showCrc(), rule.code);
    h.s = h.c.request(CarilloSystemRequests::getSystemStatus(CARILLO_STATUS_LOCK_STATUS));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_SYSTEM_STATUS, h.s), &h.f));
    QCOMPARE(h.f.word(1), 0u);
}

void tst_SimulatedMixer::powerCycleComesBackWithItsState()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::PowerCycle);
    rule.delayMs = 300;
    QVERIFY(h.start(rule));
    // No request is needed, the rule acts by itself. The close is awaited first, so that
    // isListening below speaks of the time after the restart.
    QVERIFY(h.c.waitForDisconnect());
    QVERIFY(SimulatedMixer::waitUntil([&] { return h.mixer.isListening(); }, 3000));
    QVERIFY(h.c.connectTo(h.mixer.port()));
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_PING, h.s)));
    QCOMPARE(h.mixer.connectionCount(), 2);
    QCOMPARE(h.mixer.showCrc(), 0x11u);  // state survives
}

void tst_SimulatedMixer::heldConnectsWaitForTheHoldsEnd_data()
{
    QTest::addColumn<int>("endMs");
    // The hold ends either at once or by itself after 200 ms.
    QTest::newRow("ended now") << 0;
    QTest::newRow("ending after a while") << 200;
}

// While connects are held a new one is neither taken nor refused, and the
// connection in use goes on; after the hold TCP's own next try is taken.
void tst_SimulatedMixer::heldConnectsWaitForTheHoldsEnd()
{
    QFETCH(int, endMs);
    FailureHarness h;
    QVERIFY(h.start(SimulatedMixer::FailureRule()));
    // A negative time holds connects until a later call ends the hold. The mixer still counts as
    // listening meanwhile.
    h.mixer.holdConnects(-1);
    QVERIFY(h.mixer.isListening());
    RawClient late;
    // Uses the socket directly, as connectTo would block until the connect succeeded or timed out.
    late.socket.connectToHost(QHostAddress::LocalHost, h.mixer.port());
    // The wait would end early if the socket connected or was refused. Running out of time in the
    // connecting state is the result wanted here.
    QVERIFY(!QTest::qWaitFor([&] { return late.socket.state() != QAbstractSocket::ConnectingState; }, 300));
    h.s = h.c.request(CarilloSystemRequests::ping());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_PING, h.s)));
    QCOMPARE(h.mixer.connectionCount(), 1);

    h.mixer.holdConnects(endMs);
    // TCP sends the handshake again 1 s after the first, then after longer
    // waits.
    QTRY_COMPARE_WITH_TIMEOUT(late.socket.state(), QAbstractSocket::ConnectedState, 10000);
    QTRY_COMPARE(h.mixer.connectionCount(), 2);
    const quint8 q = late.request(CarilloSystemRequests::ping());
    QVERIFY(late.expect(replyTo(CARILLO_ID_PING, q)));
}

void tst_SimulatedMixer::processFilesFailsOnce()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::ProcessFilesFailure)));
    h.s = h.c.request(CarilloSystemRequests::processFiles());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, h.s), &h.f));
    // The fault gives result 0 even though no file was uploaded, and the next request is back to
    // the usual 1.
    QCOMPARE(h.f.payload, QVector<quint32>({ CARILLO_SE_PROCESS_FILES, 0 }));
    h.s = h.c.request(CarilloSystemRequests::processFiles());
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_TRIGGER_SYSTEM_EVENT, h.s), &h.f));
    QCOMPARE(h.f.payload, QVector<quint32>({ CARILLO_SE_PROCESS_FILES, 1 }));
}

void tst_SimulatedMixer::refusedFileOpenOnce()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::RefuseFileOpen);
    rule.code = 2;
    QVERIFY(h.start(rule));
    h.s = h.c.request(CarilloFileRequests::openFile(QStringLiteral("Music.dat"), CARILLO_FILE_BROWSE, true, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_FILE_OPEN, h.s), &h.f));
    // A refused open has 0 in the first word, and the second then holds the reason from the rule.
    QCOMPARE(h.f.payload, QVector<quint32>({ 0, rule.code }));
    QVERIFY(h.openMusic() != 0);
}

void tst_SimulatedMixer::wrongFileCrcOnce()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::WrongFileCrc)));
    const quint32 id = h.openMusic();
    QVERIFY(id);
    const QByteArray data(2000, 'm');
    h.s = h.c.request(CarilloFileRequests::getFileInfo(id, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_INFO, h.s), &h.f));
    QCOMPARE(h.f.word(3), 1u);
    // The wrong checksum is the true one with its bits inverted, so it differs from it for
    // whatever content.
    QCOMPARE(h.f.word(4), ~CRC32_bytes(data.constData(), 2000));
    h.s = h.c.request(CarilloFileRequests::getFileInfo(id, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_GET_INFO, h.s), &h.f));
    QCOMPARE(h.f.word(4), CRC32_bytes(data.constData(), 2000));
}

void tst_SimulatedMixer::corruptFileDataOnce()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::CorruptFileData)));
    const quint32 id = h.openMusic();
    QVERIFY(id);
    QVERIFY(h.getMusicTail(id));
    QCOMPARE(h.f.word(3), 100u);
    const QByteArray data = h.chunkData();
    // The first byte alone is changed. Offset and length in the header are right, so the damage
    // shows in the data and nowhere else.
    QVERIFY(data.at(0) != 'm');
    QCOMPARE(data.mid(1, 99), QByteArray(99, 'm'));
    h.expectTailIntact(id);
}

void tst_SimulatedMixer::wrongFileOffsetOnce()
{
    FailureHarness h;
    SimulatedMixer::FailureRule rule = failureRule(SimulatedMixer::Failure::WrongFileOffset);
    rule.code = 8;
    QVERIFY(h.start(rule));
    const quint32 id = h.openMusic();
    QVERIFY(id);
    QVERIFY(h.getMusicTail(id));
    // The reported offset is the one asked for plus the rule's code, 1900 + 8. The data is still
    // that of offset 1900.
    QCOMPARE(h.f.word(2), 1908u);
    QCOMPARE(h.chunkData().left(100), QByteArray(100, 'm'));
    h.expectTailIntact(id);
}

void tst_SimulatedMixer::fileDataBeyondEndOnce()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::FileDataBeyondEnd)));
    const quint32 id = h.openMusic();
    QVERIFY(id);
    QVERIFY(h.getMusicTail(id));
    QCOMPARE(h.f.word(2), 1900u);
    // One word too many: 1900 + 104 is 2004, past the 2000 bytes of the file. The length in the
    // header and the data agree with each other, so the end of the file is what shows the fault.
    QCOMPARE(h.f.word(3), 104u);
    QCOMPARE(h.chunkData().size(), 104);
    h.expectTailIntact(id);
}

void tst_SimulatedMixer::rejectedFilePostOnce()
{
    FailureHarness h;
    QVERIFY(h.start(failureRule(SimulatedMixer::Failure::RejectFilePost)));
    h.s = h.c.request(CarilloFileRequests::openFile(QStringLiteral("Image1.png"), CARILLO_FILE_IMAGE, false, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_FILE_OPEN, h.s), &h.f));
    const quint32 id = h.f.word(1);
    const QByteArray data("abcd");
    h.s = h.c.request(CarilloFileRequests::postFile(id, 4, 4, 0, &data, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_FILE_POST, h.s), &h.f));
    QCOMPARE(h.f.payload, QVector<quint32>({ 0 }));
    // The same chunk at the same offset is accepted now: a rejected chunk can simply be sent again
    // without opening the file anew.
    h.s = h.c.request(CarilloFileRequests::postFile(id, 4, 4, 0, &data, -1));
    QVERIFY(h.c.expect(replyTo(CARILLO_ID_FILE_POST, h.s), &h.f));
    QCOMPARE(h.f.payload, QVector<quint32>({ 1 }));
}

void tst_SimulatedMixer::stopsAfterMaximumLifetime()
{
    SimulatedMixer::Config config;
    // The mixer shuts itself down after this time, even if the test does nothing, so a forgotten
    // one cannot run on.
    config.maxLifetimeMs = 200;
    SimulatedMixer mixer(config);
    QVERIFY(mixer.start());
    RawClient c;
    QVERIFY(c.connectTo(mixer.port()));
    QVERIFY(SimulatedMixer::waitUntil([&] { return !mixer.isListening(); }, 5000));
    QVERIFY(c.waitForDisconnect());
    // Not just the client was closed: nothing listens on the port any more, so a new connect
    // fails.
    QVERIFY(!c.connectTo(mixer.port(), 1000));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_SimulatedMixer)
#include "tst_simulatedmixer.moc"
