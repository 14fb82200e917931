// File transfers, show pull and show push end to end: a real connection with
// its handlers and machines against the simulated mixer on loopback.
// Downloads and uploads of every size class at two message sizes, the
// mixer's faults in the middle of a transfer, the show pull and push of the
// connect sequence, and a mixer that disappears during a transfer.

#include "DialogPress.h"
#include "ConnectionTimings.h"
#include "CRC32.h"
#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ConnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "GetMachine.h"
#include "OrvDeviceCompression.h"
#include "OrvDeviceParameterModel.h"
#include "PostMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ShowDeviceLocator.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TransferHarness.h"
#include "TestTimeout.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The checksum of the simulated mixer's show. connected() starts the harness with the same value,
// so both sides agree and no synchronization question comes up; the push tests start with 0 to
// provoke it.
constexpr quint32 mixerShowCrc = 0x5EED0001u;

using Failure = SimulatedMixer::Failure;

// The seed fixes the sequence, so a failing row sees the same bytes when it is run again.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// (offset, length) of each data request for a file of size bytes.
QList<QPair<quint32, quint32>> expectedChunks(quint32 size, quint32 chunk)
{
    QList<QPair<quint32, quint32>> out;
    // An empty file still takes one request, for 0 bytes at offset 0; the loop below would give
    // none.
    if (size == 0)
        out.append({ 0u, 0u });
    // For 1000 bytes in chunks of 484 this gives (0, 484), (484, 484) and (968, 32): only the last
    // one is cut to what remains.
    for (quint32 offset = 0; offset < size; offset += chunk)
        out.append({ offset, qMin(chunk, size - offset) });
    return out;
}

// Serves downloads and uploads alike, because FILE GET and FILE POST both carry offset and length
// in words 2 and 3.
QList<QPair<quint32, quint32>> requestedChunks(const QList<SimFrame>& frames)
{
    QList<QPair<quint32, quint32>> out;
    for (const SimFrame& f : frames)
        out.append({ f.word(2), f.word(3) });
    return out;
}

// With the default of 128 words a data chunk is 4 * (128 - 7) = 484 bytes.
SimulatedMixer::Config config(quint32 maxWords = 128)
{
    SimulatedMixer::Config c;
    c.model = 12;
    c.showCrc = mixerShowCrc;
    c.maxMessageWords = maxWords;
    return c;
}

QString tempPath(const QString& name)
{
    return TempFolder::filePath(name);
}

// Pending events run first, so a dialog opened or closed by a queued call is already in its new
// state when the caller looks.
GenericDialogController* dialog()
{
    QCoreApplication::processEvents();
    return GenericDialogController::singleton();
}

// The title is compared as well, so another dialog that happens to be open does not end the wait.
bool waitDialog(const QString& title)
{
    return waitFor([&] { return dialog()->isShown() && dialog()->getTitleText() == title; }, TestTimeout::bound());
}

// Files of the private folder other than the ones the connection keeps.
QStringList strayFiles()
{
    QStringList out;
    // Hidden files are listed too, so a partial file cannot escape the check by a leading dot.
    const QStringList names = QDir(TempFolder::path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name != QLatin1String("mac.cookie"))
            out << name;
    }
    return out;
}

// The transfer archive of a real show with two snapshots, as a mixer holding
// it sends it; crc receives the show's checksum.
QByteArray mixerShowArchive(const QString& name, quint32* crc)
{
    // Removed with its contents when the function returns, so the archive is handed back as bytes
    // and not as a path.
    QTemporaryDir dir;
    std::unique_ptr<OrvDevice> mixer(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, name));
    OrvDevice* device = mixer.get();
    // The locator is global and its function holds a raw pointer to the local mixer object. It has
    // to be uninstalled before this function returns, or later show code would reach a deleted
    // object.
    ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
    std::unique_ptr<Show> show(
        Show::newShowAtPath(nullptr, dir.path(), TolvanEnums::CORVANE_MODEL_HOLLINS, device->parameterModel()));
    show->loadOntoDevice(device);
    show->setName(name);
    show->storeNewSnapshot();
    show->storeNewSnapshot();
    // zipShow gives the path of the archive it packed; the file is read at the end, while show and
    // folder still exist.
    QFile zip(show->zipShow(false));
    *crc = show->getCrc();
    // The show leaves the mixer object while both are alive and the locator still answers for it.
    show->unloadFromDevice(device);
    ShowDeviceLocator::uninstall();
    return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

} // namespace

enum class Direction { Download, Upload };
// Qt Test passes data columns through the meta-type system, so both enums must be declared to it
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(SimulatedMixer::Failure)

class TestTransferSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileSelection_data();
    void fileSelection();
    void browseOnce();

    void download_data();
    void download();
    void downloadAfterShortChunks_data();
    void downloadAfterShortChunks();
    void upload_data();
    void upload();
    void busyPollsAreSpaced();
    void faults_data();
    void faults();
    void mixerDisappears_data();
    void mixerDisappears();

    void pullAtConnect_data();
    void pullAtConnect();
    void pushAtConnect();
    void pushRefusedAtConnect();
    void pushProcessingFailsAtConnect();
    void pushChecksumMismatchAtConnect();
    void unaskedShowChecksum_data();
    void unaskedShowChecksum();

private:
    // A harness connected and synchronised with the mixer's show.
    std::unique_ptr<TransferHarness> connected(const SimulatedMixer::Config& c);
    // Starts a download of name through the connection's file list; true
    // when it was started.
    bool startDownload(TransferHarness& h, const QString& name);
    bool startUpload(TransferHarness& h, const QString& name);
    // Waits until no transfer machine is left. This says nothing about success: callers look at
    // the transfer's failed flag themselves.
    bool waitTransfersEnded(TransferHarness& h);
    // A download started after frame from has ended whole: the file holds
    // bytes, no request asked for more than chunk, the file was opened once.
    void verifyDownloaded(TransferHarness& h, const QString& name, const QByteArray& bytes, int from, quint32 chunk);
    std::unique_ptr<TransferHarness> pushChosen(quint32* hostCrc, Show** hostShow,
                                                const SimulatedMixer::FailureRule& failure = SimulatedMixer::FailureRule(),
                                                bool mismatch = false);
    void verifyPushCancelled(TransferHarness& h);
    static bool pushedArchiveLeftBehind();

    std::unique_ptr<TestHome> home;
};

void TestTransferSimulator::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    // Puts an opener that does nothing in place, so connecting in a test cannot open a web page on
    // the computer running it.
    ConnectMachine::setUrlOpener([](const QUrl&) {});
}

// Dialog, show library, private folder and timings are shared by the whole process, so each data
// row starts by putting them back. Events still queued from the row before run first, so that they
// cannot add anything after the clearing.
void TestTransferSimulator::init()
{
    GenericDialogController::singleton()->reset(true);
    QCoreApplication::processEvents();
    ShowDatabase::singleton()->removeAllShows();
    ShowDatabase::singleton()->clearOperations();
    for (const QString& name : strayFiles())
        QFile::remove(tempPath(name));
    // faults() and busyPollsAreSpaced() shorten these times and may return early, so the defaults
    // are restored here and not left to them.
    ConnectionTimings::current() = ConnectionTimings();
}

// Gives a null pointer on failure because QVERIFY cannot be used in a function that returns a
// value; callers must check it before use. Both sides start with mixerShowCrc, and the wait ends
// only when the show has also been loaded, so later frames belong to the test.
std::unique_ptr<TransferHarness> TestTransferSimulator::connected(const SimulatedMixer::Config& c)
{
    auto h = std::make_unique<TransferHarness>(c);
    if (!h->start(mixerShowCrc))
        return nullptr;
    if (!waitFor([&] { return h->synchronised() && h->loadCurrent > 0; }, TestTimeout::bound()))
        return nullptr;
    return h;
}

// Takes the route of the file list, with a list of one entry. The cast is there because
// FileObject's constructor does not take a const name.
bool TestTransferSimulator::startDownload(TransferHarness& h, const QString& name)
{
    QList<QObject*> files { new FileObject(const_cast<QString&>(name), CARILLO_FILE_IMAGE) };
    return h.device->transfers().getNextFileFrom(&files);
}

// Does by hand what a file list would do: open the local file, make its transfer the current one,
// then start the machine. The transfer is made current before the start so that
// getCurrentTransfer() gives the tests this one. A file that cannot be opened, an empty one
// included, gives false and sends nothing.
bool TestTransferSimulator::startUpload(TransferHarness& h, const QString& name)
{
    QString n = name;
    FileTransferObject* transfer = h.device->transfers().selectAndOpenFile(n, CARILLO_FILE_IMAGE);
    if (!transfer)
        return false;
    h.device->transfers().replaceCurrentTransfer(transfer);
    h.device->transfers().startPostMachine(transfer);
    return true;
}

bool TestTransferSimulator::waitTransfersEnded(TransferHarness& h)
{
    return waitFor([&] { return h.device->transfers().transferMachineCount() == 0; }, TestTimeout::bound());
}

// The caller passes in from the frame count taken before the start, so frames of the connect
// sequence are left out. A failed check here returns only from this function; the caller has to
// ask currentTestFailed() before it goes on.
void TestTransferSimulator::verifyDownloaded(TransferHarness& h, const QString& name, const QByteArray& bytes, int from,
                                             quint32 chunk)
{
    QVERIFY(waitTransfersEnded(h));
    FileTransferObject* transfer = h.device->transfers().getCurrentTransfer();
    QVERIFY(transfer);
    // On failure the message shows the connection's own account of what went wrong.
    QVERIFY2(!transfer->failed, qPrintable(h.device->session().lastTransferProblem));
    QFile f(tempPath(name));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);

    for (const SimFrame& g : h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_GET), from))
        QVERIFY2(g.word(3) <= chunk, qPrintable(QStringLiteral("%1 bytes asked at %2").arg(g.word(3)).arg(g.word(2))));
    // Fetched once, not again whole after a failed check.
    QCOMPARE(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), from).size(), 1);
    QVERIFY(h.device->isReady());
}

// ---- Building transfers ------------------------------------------------------------

void TestTransferSimulator::fileSelection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("model");  // -1: the private folder
    QTest::addColumn<bool>("opened");

    QTest::newRow("a file of the private folder") << QStringLiteral("Notes.txt") << QByteArray("notes") << -1 << true;
    QTest::newRow("an empty file") << QStringLiteral("Empty.txt") << QByteArray() << -1 << false;
    QTest::newRow("a missing file") << QStringLiteral("Missing.txt") << QByteArray() << -1 << false;
    QTest::newRow("a name reaching out of the folder") << QStringLiteral("../Notes.txt") << QByteArray("x") << -1
                                                       << false;
    QTest::newRow("a name with a folder") << QStringLiteral("sub/Notes.txt") << QByteArray("x") << -1 << false;
    QTest::newRow("a model without a firmware folder") << QStringLiteral("image.bin") << QByteArray() << 4 << false;
    QTest::newRow("a firmware file that is not there") << QStringLiteral("absent.bin") << QByteArray() << 12
                                                       << false;
}

void TestTransferSimulator::fileSelection()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, model);
    QFETCH(bool, opened);

    // A name with a folder in it is not created: it has to be refused for the name alone.
    // Empty.txt is created without content, while the other rows with empty content leave the file
    // missing, so both cases are covered.
    if (!content.isEmpty() && !name.contains(QLatin1Char('/'))) {
        QFile f(tempPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    } else if (name == QLatin1String("Empty.txt")) {
        QFile f(tempPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The connection object is built but not opened; choosing a file needs no mixer.
    BonjourRecord record(QStringLiteral("Hollins\u2022Test"), QHostAddress(QHostAddress::LocalHost), 1);
    CarilloDevice device(&record);
    // The caller owns the transfer it gets, so the unique_ptr deletes it; a refusal is a null
    // pointer.
    std::unique_ptr<FileTransferObject> transfer(
        model < 0 ? device.transfers().selectAndOpenFile(name, CARILLO_FILE_NOTES)
                  : device.transfers().selectAndOpenFile(name, CARILLO_FILE_FIRMWARE, TolvanEnums::CORVANE_model(model)));
    QCOMPARE(transfer != nullptr, opened);
    if (opened) {
        QCOMPARE(transfer->file->name, name);
        QCOMPARE(*transfer->data, content);
        QCOMPARE(transfer->error, -1);
        QVERIFY(!transfer->failed);
    }

    // The full-path form names the transfer after the path's last part.
    if (opened) {
        QString path = tempPath(name);
        std::unique_ptr<FileTransferObject> full(device.transfers().selectAndOpenFileFromFullPath(path, CARILLO_FILE_SHOW));
        QVERIFY(full);
        QCOMPARE(full->file->name, name);
    }
}

// A second browse of a name being downloaded starts nothing; once the first
// has ended, a new one starts.
void TestTransferSimulator::browseOnce()
{
    // No connection is opened, so the download cannot progress and stays active until the test
    // ends it.
    BonjourRecord record(QStringLiteral("Hollins\u2022Test"), QHostAddress(QHostAddress::LocalHost), 1);
    CarilloDevice device(&record);
    QVERIFY(device.requests().triggerFileBrowse(QStringLiteral("Songs.dat")));
    QVERIFY(!device.requests().triggerFileBrowse(QStringLiteral("Songs.dat")));
    QCOMPARE(device.transfers().transferMachineCount(), 1);
    // An empty name is refused as well.
    QVERIFY(!device.requests().triggerFileBrowse(QString()));
    auto* get = qobject_cast<GetMachine*>(device.transfers().transferMachine(1));
    QVERIFY(get);
    // Ended by hand, since no mixer will answer. The count of 1 after the next browse shows that
    // the ended machine is gone and not merely joined by a second one.
    get->end();
    QVERIFY(device.requests().triggerFileBrowse(QStringLiteral("Songs.dat")));
    QCOMPARE(device.transfers().transferMachineCount(), 1);

    // An empty list starts nothing and leaves the current transfer alone.
    QList<FileObject*> none;
    QVERIFY(!device.transfers().postNextFileFrom(&none));
    QList<QObject*> noneToGet;
    QVERIFY(!device.transfers().getNextFileFrom(&noneToGet));
}

// ---- Sizes ---------------------------------------------------------------------------

namespace {

// The rows for both download() and upload(): six sizes around the chunk limits for each of two
// message sizes, and one more of 1000 bytes, 13 in all.
void sizeRows()
{
    QTest::addColumn<quint32>("words");
    QTest::addColumn<int>("size");
    for (quint32 words : { 128u, 1024u }) {
        // The largest data part of a message: seven of its words are not available for data, so
        // 128 words leave 484 bytes and 1024 words leave 4068.
        const int chunk = int(4 * (words - 7));
        const struct {
            const char* name;
            int size;
        } sizes[] = { { "empty", 0 },           { "one byte", 1 },          { "a chunk less one", chunk - 1 },
                      { "one chunk", chunk },   { "a chunk and one", chunk + 1 }, { "1 MiB", 1 << 20 } };
        for (const auto& s : sizes)
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2 words").arg(QLatin1String(s.name)).arg(words)))
                << words << s.size;
    }
    // Has a row of its own because its chunks are also written out by hand in the tests.
    QTest::newRow("1000 bytes at 128 words") << 128u << 1000;
}

} // namespace

void TestTransferSimulator::download_data()
{
    sizeRows();
}

void TestTransferSimulator::download()
{
    QFETCH(quint32, words);
    QFETCH(int, size);

    auto h = connected(config(words));
    QVERIFY(h);
    const QString name = QStringLiteral("Image7.png");
    // The seed depends on size and message size, so the rows do not share their data.
    const QByteArray bytes = randomBytes(size, quint32(size) * 7 + words);
    h->mixer.setFile(name, bytes);
    // Taken before the start, so that the checks below see only this download's frames.
    const int from = h->mixer.frameCount();
    const quint32 chunk = 4 * (words - 7);
    QVERIFY(startDownload(*h, name));
    verifyDownloaded(*h, name, bytes, from, chunk);
    // A failed check in the helper ends only the helper; without this the test would go on with a
    // broken download and index into lists that may be empty.
    if (QTest::currentTestFailed())
        return;

    const QList<SimFrame> gets = h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_GET), from);
    // The requests must come in order, without gap, overlap or repetition. An empty file gives the
    // single pair (0, 0).
    QCOMPARE(requestedChunks(gets), expectedChunks(quint32(size), chunk));
    for (const SimFrame& g : gets)
        QCOMPARE(g.word(1), quint32(size));
    if (size == 1000 && words == 128) {
        // Written out by hand, so that a mistake in expectedChunks() cannot agree with the same
        // mistake in the connection.
        const QList<QPair<quint32, quint32>> pinned { { 0u, 484u }, { 484u, 484u }, { 968u, 32u } };
        QCOMPARE(requestedChunks(gets), pinned);
    }
    // Opened for reading, closed after the check.
    const QList<SimFrame> opens = h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), from);
    // The top bit asks for reading; upload() expects the same word without it.
    QCOMPARE(opens[0].word(0), 0x80000000u | CARILLO_FILE_IMAGE);
    QCOMPARE(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_CLOSE), from).size(), 1);
}

// A mixer may serve less than was asked; the next requests go on from what
// came, none asks for more than a chunk (the mixer's largest message), and
// the download ends when the size is reached, not after as many requests as
// the size takes in whole chunks.
void TestTransferSimulator::downloadAfterShortChunks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shortChunks");
    const int chunk = 4 * (128 - 7);
    // 3 * 484 - 20 = 1432 bytes, which full chunks would cover as 484, 484 and 464. With the first
    // one short, the later offsets no longer fall on multiples of 484.
    QTest::newRow("one short chunk of three") << 3 * chunk - 20 << 1;
    // The count is far above the number of requests a file of 1452 bytes needs, so the rule is not
    // used up before the end.
    QTest::newRow("every chunk short") << 3 * chunk << 1000;
    // The second request, for the rest, is short too: more is asked.
    QTest::newRow("both chunks short of a file of one chunk and one byte") << chunk + 1 << 2;
}

void TestTransferSimulator::downloadAfterShortChunks()
{
    QFETCH(int, size);
    QFETCH(int, shortChunks);

    auto h = connected(config());
    QVERIFY(h);
    const QString name = QStringLiteral("Image5.png");
    const QByteArray bytes = randomBytes(size, quint32(size) * 3);
    h->mixer.setFile(name, bytes);
    SimulatedMixer::FailureRule rule;
    rule.mode = Failure::ShortFileData;
    rule.count = shortChunks;
    // The rule applies to this many data replies; those after it are served in full.
    h->mixer.setFailure(rule);
    const int from = h->mixer.frameCount();
    QVERIFY(startDownload(*h, name));
    // The exact list of requests is not compared here, as it follows from how much the mixer
    // served. What counts is the content, the limit on each request and the single open.
    verifyDownloaded(*h, name, bytes, from, 4 * (128 - 7));
}

void TestTransferSimulator::upload_data()
{
    sizeRows();
}

void TestTransferSimulator::upload()
{
    QFETCH(quint32, words);
    QFETCH(int, size);

    auto h = connected(config(words));
    QVERIFY(h);
    const QString name = QStringLiteral("Image9.png");
    const QByteArray bytes = randomBytes(size, quint32(size) * 11 + words);
    {
        QFile f(tempPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const int from = h->mixer.frameCount();
    if (size == 0) {
        // An empty file gives no transfer: nothing is sent.
        QVERIFY(!startUpload(*h, name));
        QCOMPARE(h->device->transfers().transferMachineCount(), 0);
        // Pending traffic is let through first; otherwise finding no FILE OPEN could just mean
        // that it had not arrived yet.
        QVERIFY(h->drained());
        QVERIFY(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), from).isEmpty());
        return;
    }
    QVERIFY(startUpload(*h, name));
    // The mixer has to report the file as processed, which comes after the last data, before its
    // stored bytes are compared.
    QVERIFY(waitFor([&] { return h->mixer.processedFiles().contains(name); }, TestTimeout::bound()));
    QVERIFY(waitTransfersEnded(*h));
    QCOMPARE(h->mixer.file(name), bytes);

    const quint32 chunk = 4 * (words - 7);
    QList<SimFrame> posts = h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_POST), from);
    QVERIFY(!posts.isEmpty());
    // The data, then the end of the data: [id, size, size, 0].
    const SimFrame end = posts.takeLast();
    QCOMPARE(end.word(2), quint32(size));
    QCOMPARE(end.word(3), 0u);
    QCOMPARE(end.size(), 4);
    QCOMPARE(requestedChunks(posts), expectedChunks(quint32(size), chunk));
    // Four header words and the data rounded up to whole words: 484 bytes make 4 + 121 = 125
    // words, 32 bytes make 12, a single byte makes 5.
    for (const SimFrame& p : posts)
        QCOMPARE(p.size(), 4 + int((p.word(3) + 3) / 4));
    if (size == 1000 && words == 128) {
        const QList<QPair<quint32, quint32>> pinned { { 0u, 484u }, { 484u, 484u }, { 968u, 32u } };
        QCOMPARE(requestedChunks(posts), pinned);
    }

    // FILE OPEN for writing, the posts, GET INFO, FILE CLOSE, PROCESS FILES.
    QStringList order;
    for (const SimFrame& f : h->mixer.framesMatching(
             [](const SimFrame& f) {
                 const bool file = f.id == CARILLO_ID_FILE_OPEN || f.id == CARILLO_ID_FILE_POST || f.id == CARILLO_ID_FILE_CLOSE
                     || (f.id == CARILLO_ID_GET_INFO && f.word(0) == CARILLO_INFO_FILE)
                     || (f.id == CARILLO_ID_TRIGGER_SYSTEM_EVENT && f.word(0) == CARILLO_SE_PROCESS_FILES);
                 // Replies carry the id of their request, so they are left out to keep each step
                 // from being counted from both sides.
                 return f.direction == SimFrame::FromApp && !f.isReply() && file;
             },
             from)) {
        const QString text = QStringLiteral("%1").arg(f.id);
        if (order.isEmpty() || order.last() != text)
            order << text;
    }
    // The ids stand in the order just named: 10 is the open, 13 the posts, 9 the info request, 11
    // the close and 6 the system event that asks for processing.
    QCOMPARE(order, QStringList({ QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("9"), QStringLiteral("11"),
                                  QStringLiteral("6") }));
    const QList<SimFrame> opens = h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), from);
    // Without the top bit the open is for writing.
    QCOMPARE(opens[0].word(0), quint32(CARILLO_FILE_IMAGE));
    QCOMPARE(h->device->transfers().getCurrentTransfer()->crc, CRC32_bytes(bytes.constData(), quint32(bytes.size())));
}

// A device that takes a while to have a file ready is asked again, spaced
// by the busy recheck time, and the file then arrives.
void TestTransferSimulator::busyPollsAreSpaced()
{
    const int spacingMs = 100;
    ConnectionTimings::current().busyRecheckMs = spacingMs;
    SimulatedMixer::Config c = config();
    // Three busy answers and then a ready one, hence the four info requests expected below.
    c.fileInfoBusyReplies = 3;
    auto h = connected(c);
    QVERIFY(h);
    const QString name = QStringLiteral("Notes.txt");
    const QByteArray bytes = randomBytes(2000, 3);
    h->mixer.setFile(name, bytes);
    const int from = h->mixer.frameCount();
    QVERIFY(startDownload(*h, name));
    QVERIFY(waitTransfersEnded(*h));
    QVERIFY(!h->device->transfers().getCurrentTransfer()->failed);
    const QList<SimFrame> infos = h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_GET_INFO, 2), from);
    QCOMPARE(infos.size(), 4);
    for (int i = 1; i < infos.size(); ++i)
        QVERIFY2(infos[i].timeMs - infos[i - 1].timeMs >= spacingMs * 4 / 5,
                 qPrintable(QStringLiteral("%1 ms").arg(infos[i].timeMs - infos[i - 1].timeMs)));
}

// ---- Faults ---------------------------------------------------------------------------

void TestTransferSimulator::faults_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<Failure>("mode");
    QTest::addColumn<int>("messageId");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("problem");  // empty: the transfer succeeds

    const auto D = Direction::Download;
    const auto U = Direction::Upload;
    // The one fault the connection recovers from by itself: the message fails its own checksum, so
    // the file must still arrive whole.
    QTest::newRow("download, a chunk damaged on the wire") << D << Failure::BadPayloadChecksum << int(CARILLO_ID_FILE_GET)
                                                           << 1 << QString();
    // Here the message is intact and the file data is not, so it comes to light only at the
    // checksum over the whole file.
    QTest::newRow("download, a chunk with damaged data") << D << Failure::CorruptFileData << -1 << 1
                                                         << QStringLiteral("GET FILE reply CRC mismatch");
    QTest::newRow("download, a wrong checksum") << D << Failure::WrongFileCrc << -1 << 1
                                                << QStringLiteral("GET FILE reply CRC mismatch");
    QTest::newRow("download, a wrong offset") << D << Failure::WrongFileOffset << -1 << 1
                                              << QStringLiteral("GET FILE reply file offset mismatch");
    QTest::newRow("download, data beyond the end") << D << Failure::FileDataBeyondEnd << -1 << 1
                                                   << QStringLiteral("GET FILE reply outside the file");
    QTest::newRow("download, a refused open") << D << Failure::RefuseFileOpen << -1 << 1
                                              << QStringLiteral("Unable to open a required file");
    QTest::newRow("download, busy for ever") << D << Failure::None << -1 << 0
                                             << QStringLiteral("did not make the file");
    QTest::newRow("upload, a refused open") << U << Failure::RefuseFileOpen << -1 << 1
                                            << QStringLiteral("Unable to open a required file");
    QTest::newRow("upload, a chunk not accepted") << U << Failure::RejectFilePost << -1 << 1
                                                  << QStringLiteral("did not accept the file");
    QTest::newRow("upload, busy for ever") << U << Failure::None << -1 << 0 << QStringLiteral("did not take the file");
    QTest::newRow("upload, processing busy for ever") << U << Failure::None << -2 << 0
                                                      << QStringLiteral("did not finish processing");
}

void TestTransferSimulator::faults()
{
    QFETCH(Direction, direction);
    QFETCH(Failure, mode);
    QFETCH(int, messageId);
    QFETCH(int, count);
    QFETCH(QString, problem);

    SimulatedMixer::Config c = config();
    const bool busy = mode == Failure::None && messageId == -1;
    const bool processBusy = mode == Failure::None && messageId == -2;
    if (busy) {
        // Far more busy answers than can be asked for in the test, so only the connection's time
        // limit can end the transfer. Asking every 50 ms for at most 500 ms keeps that to about
        // ten polls.
        c.fileInfoBusyReplies = 1000000;
        ConnectionTimings::current().busyRecheckMs = 50;
        ConnectionTimings::current().fileBusyLimitMs = 500;
    }
    if (processBusy) {
        c.processBusyReplies = 1000000;
        ConnectionTimings::current().busyRecheckMs = 50;
        ConnectionTimings::current().processFilesBusyLimitMs = 500;
    }
    auto h = connected(c);
    QVERIFY(h);
    const QString name = QStringLiteral("Image3.png");
    const QByteArray bytes = randomBytes(3000, 17);
    h->mixer.setFile(name, bytes);
    if (direction == Direction::Upload) {
        // The mixer must not hold the file beforehand, or the comparison after an upload could
        // succeed on the copy stored two lines above.
        h->mixer.removeFile(name);
        QFile f(tempPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    if (mode != Failure::None) {
        SimulatedMixer::FailureRule rule;
        rule.mode = mode;
        rule.messageId = messageId;
        rule.count = count;
        rule.code = mode == Failure::RefuseFileOpen ? 1u : 0u;
        h->mixer.setFailure(rule);
    }
    QVERIFY(direction == Direction::Download ? startDownload(*h, name) : startUpload(*h, name));

    // A defined end within the bound.
    if (!waitTransfersEnded(*h)) {
        for (const SimFrame& f : h->mixer.frames().mid(h->mixer.frameCount() - 30))
            qInfo("%s", qPrintable(f.toString()));
        QFAIL("transfer did not end");
    }
    FileTransferObject* transfer = h->device->transfers().getCurrentTransfer();
    QVERIFY(transfer);
    if (problem.isEmpty()) {
        QVERIFY2(!transfer->failed, qPrintable(h->device->session().lastTransferProblem));
        if (direction == Direction::Download) {
            QFile f(tempPath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        } else {
            QVERIFY(waitFor([&] { return h->mixer.processedFiles().contains(name); }, TestTimeout::bound()));
            QCOMPARE(h->mixer.file(name), bytes);
        }
        return;
    }
    // The rows give only a fragment of the text. It is waited for because the machine may be gone
    // slightly before the problem is recorded.
    QVERIFY2(waitFor([&] { return h->device->session().lastTransferProblem.contains(problem); }, TestTimeout::bound()),
             qPrintable(h->device->session().lastTransferProblem));
    QVERIFY(transfer->failed);
    // A failed download must leave no file under its name, and a failed upload must not be
    // processed by the mixer.
    if (direction == Direction::Download)
        QVERIFY(!QFile::exists(tempPath(name)));
    else
        QVERIFY(!h->mixer.processedFiles().contains(name));
    // The mixer has to see a close wherever it had a file open. A refused open left nothing to
    // close, and processing begins only after the close, so those two rows are left out.
    if (direction == Direction::Upload && !processBusy && mode != Failure::RefuseFileOpen)
        QVERIFY(waitFor([&] { return h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_CLOSE)).size() > 0; },
                        TestTimeout::bound()));

    // The faults that reset the running operations ask the mixer to
    // DISCONNECT (the meter subscription always runs); the notice tells the
    // user to reconnect. Reconnected, the connection takes the next transfer.
    h->mixer.clearFailure();
    // Only some faults lead to a disconnect. Up to a second is given for it to happen; if the
    // connection stays ready, it has to be synchronised before the test goes on.
    if (!waitFor([&] { return !h->device->isReady(); }, 1000) && !h->synchronised())
        QVERIFY(waitFor([&] { return h->synchronised(); }, TestTimeout::bound()));
    if (!h->device->isReady()) {
        QVERIFY(waitDialog(QStringLiteral("Disconnection Notice")));
        // The notice names the problem, except for the faults in GET FILE replies, whose texts are
        // accepted without appearing in it.
        QVERIFY2(dialog()->getMessageText().contains(problem) || problem.startsWith(QLatin1String("GET FILE")),
                 qPrintable(dialog()->getMessageText()));
        // Set back to zero so that the wait below needs a new load of the show and is not met by
        // the one from the first connect.
        h->loadCurrent = 0;
        h->device->lifecycle().connectToDevice();
        QVERIFY(waitFor([&] { return h->synchronised() && h->loadCurrent > 0; }, TestTimeout::bound()));
    }
    QCOMPARE(h->device->transfers().transferMachineCount(), 0);
    // The shortened limits must not cut off the next transfer.
    ConnectionTimings::current() = ConnectionTimings();
    if (busy || processBusy)
        return;  // the busy answers are the mixer's configuration
    // Another name, so that nothing left from the failed transfer can pass for the result.
    const QString next = QStringLiteral("Image4.png");
    h->mixer.setFile(next, bytes);
    QVERIFY(startDownload(*h, next));
    QVERIFY(waitTransfersEnded(*h));
    QVERIFY(!h->device->transfers().getCurrentTransfer()->failed);
    QFile f(tempPath(next));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

// The mixer goes silent or away in the middle of a transfer: the connection
// resets, no machine is left, nothing half-written lies in the work folder,
// and the connection comes back.
void TestTransferSimulator::mixerDisappears_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<bool>("silent");
    QTest::newRow("download, silent") << Direction::Download << true;
    QTest::newRow("download, gone") << Direction::Download << false;
    QTest::newRow("upload, silent") << Direction::Upload << true;
    QTest::newRow("upload, gone") << Direction::Upload << false;
}

void TestTransferSimulator::mixerDisappears()
{
    QFETCH(Direction, direction);
    QFETCH(bool, silent);

    auto h = connected(config());
    QVERIFY(h);
    const QString name = QStringLiteral("Image5.png");
    // 1 MiB takes 2167 chunks of 484 bytes, so after 20 requests the transfer is still near its
    // beginning.
    const QByteArray bytes = randomBytes(1 << 20, 5);
    if (direction == Direction::Download) {
        h->mixer.setFile(name, bytes);
        QVERIFY(startDownload(*h, name));
    } else {
        QFile f(tempPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed by hand, because the file object is still alive when the upload opens the file
        // and its buffer has to be written by then.
        f.close();
        QVERIFY(startUpload(*h, name));
    }
    const int id = direction == Direction::Download ? CARILLO_ID_FILE_GET : CARILLO_ID_FILE_POST;
    // Some way into the file.
    QVERIFY(waitFor([&] { return h->mixer.framesMatching(SimulatedMixer::fromApp(id)).size() >= 20; }, TestTimeout::bound()));
    if (silent) {
        SimulatedMixer::FailureRule rule;
        rule.mode = Failure::NoReply;
        rule.messageId = id;
        // With -1 the rule is not used up by a number of messages; it stays until clearFailure().
        rule.count = -1;
        h->mixer.setFailure(rule);
    } else {
        h->mixer.powerCycle(300);
    }
    // The state between loss and return can be short. If the wait misses it, a second connection
    // at the mixer proves just as well that the first one was lost.
    QVERIFY(waitFor([&] { return h->device->transfers().transferMachineCount() == 0 && !h->device->isReady(); }, TestTimeout::bound())
            || h->mixer.connectionCount() >= 2);
    QVERIFY(waitTransfersEnded(*h));
    // An upload is not required to be marked as failed; for it the check below, that the mixer did
    // not process the file, decides.
    QVERIFY(h->device->transfers().getCurrentTransfer()->failed || direction == Direction::Upload);
    // Only a download can leave a partial file in the private folder. In an upload the source file
    // lies there rightfully.
    if (direction == Direction::Download)
        QCOMPARE(strayFiles(), QStringList());
    else
        QVERIFY(!h->mixer.processedFiles().contains(name));
    // Lifted before the wait, since a mixer that stays silent could not serve the connection after
    // its return.
    h->mixer.clearFailure();
    // The test does not reconnect by hand: the connection has to come back on its own. The longer
    // limit leaves time for noticing the loss, connecting and synchronising.
    QVERIFY(waitFor([&] { return h->mixer.connectionCount() >= 2 && h->synchronised(); }, 3 * TestTimeout::bound()));
}

// ---- Show pull and push at connect -----------------------------------------------------

void TestTransferSimulator::pullAtConnect_data()
{
    // One text column selects the case. For the hostile rows, what follows "hostile " is the entry
    // name to put into the archive; it must have the eight characters of "Show.dat".
    QTest::addColumn<QString>("variant");
    QTest::newRow("normal") << QStringLiteral("normal");
    QTest::newRow("ready at once") << QStringLiteral("ready at once");
    QTest::newRow("refused, then unlocked") << QStringLiteral("refused");
    QTest::newRow("damaged archive") << QStringLiteral("damaged");
    // Archives that try to write outside the show folder.
    QTest::newRow("hostile: parent folder") << QStringLiteral("hostile ../x.dat");
    QTest::newRow("hostile: absolute path") << QStringLiteral("hostile /tmp/x.d");
    QTest::newRow("hostile: backslashes") << QStringLiteral("hostile ..\\x.dat");
}

void TestTransferSimulator::pullAtConnect()
{
    QFETCH(QString, variant);

    // The mixer holds a real show that the library does not have.
    quint32 mixerCrc = 0;
    const QByteArray archive = mixerShowArchive(QStringLiteral("Mixer show"), &mixerCrc);
    QVERIFY(!archive.isEmpty());
    SimulatedMixer::Config c = config();
    c.showCrc = mixerCrc;
    c.showReadyAtOnce = variant == QLatin1String("ready at once");
    TransferHarness h(c);
    const bool hostile = variant.startsWith(QLatin1String("hostile "));
    if (hostile) {
        // The show data file's entry renamed in place (same length).
        QByteArray patched = archive;
        // Names and offsets inside a zip depend on lengths, so a replacement of equal length keeps
        // the archive readable. Each occurrence is replaced, so the name next to the entry and the
        // one in the directory at the end still agree.
        patched.replace(QByteArray("Show.dat"), variant.mid(8).toUtf8());
        h.mixer.setFile(QStringLiteral("Show.zip"), patched);
    } else {
        h.mixer.setFile(QStringLiteral("Show.zip"), archive);
    }
    const int showsBefore = ShowDatabase::singleton()->getShowCount();
    // One more than the mixer's checksum, so the two shows are sure to differ and the user is
    // asked which one to keep.
    QVERIFY(h.start(mixerCrc + 1));
    QVERIFY(waitDialog(QStringLiteral("Show Synchronization")));
    // The failure is set only when the question is on screen, so it hits the pull and not the
    // connect sequence before it.
    if (variant == QLatin1String("refused")) {
        SimulatedMixer::FailureRule rule;
        rule.mode = Failure::Nack;
        rule.messageId = CARILLO_ID_TRIGGER_APP_EVENT;
        rule.subCode = CARILLO_AE_SHOW_READY;
        rule.code = 3;
        h.mixer.setFailure(rule);
    } else if (variant == QLatin1String("damaged")) {
        SimulatedMixer::FailureRule rule;
        rule.mode = Failure::CorruptFileData;
        // Each attempt must get damaged data; a rule that ran out would let a later attempt
        // succeed.
        rule.count = -1;
        h.mixer.setFailure(rule);
    }
    QVERIFY(pressWhenReadable(dialog(), 1));  // the mixer's show
    PullMachine* pull = h.device->machines().pullMachine;

    if (variant == QLatin1String("refused")) {
        // A refusal ends neither the pull nor the connection. Show operations stay locked until
        // the mixer reports the end of the other change, and the pull then asks again.
        QVERIFY(waitFor([&] { return pull->refused; }, TestTimeout::bound()));
        QVERIFY(h.orv->isAllShowOperationsLocked());
        // The other user's change ends; the pull starts again.
        h.mixer.sendUnlockChanges(2);
    }
    if (variant == QLatin1String("damaged") || hostile) {
        // The connection gives up by sending DISCONNECT; its reason word is checked next to tell
        // it from other disconnects.
        const int at = h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT),
                                            TestTimeout::bound());
        QVERIFY(at >= 0);
        QCOMPARE(h.mixer.frames().at(at).word(1), quint32(CARILLO_DISCONNECT_SHOW_LOADED));
        // Four attempts: the first and three more.
        QCOMPARE(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY)).size(),
                 4);
        QVERIFY(waitDialog(QStringLiteral("Disconnection Notice")));
        QCOMPARE(dialog()->getMessageText(),
                 QStringLiteral("The Show file received from the %1 is corrupt or partial.  Please reconnect and resync.")
                     .arg(h.orv->modelName()));
        QVERIFY(!pull->pulling);
        QVERIFY(!ShowDatabase::singleton()->showExistsWithCrc(mixerCrc));
        // Nothing of the mixer's show may remain in the library, and the mixer object keeps the
        // show it had before.
        QCOMPARE(ShowDatabase::singleton()->getShowCount(), showsBefore);
        QCOMPARE(h.orv->getCurrentShow()->getCrc(), mixerCrc + 1);
        // The places where the renamed entries would end up if the archive were unpacked without a
        // check of its names.
        QVERIFY(!QFileInfo::exists(QFileInfo(ShowDatabase::singleton()->getPath()).absolutePath() + "/x.dat"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/x.d")));
        // A damaged download is dropped by the connection, a refused archive
        // by the library: none is left in the private folder.
        QVERIFY(!QFile::exists(tempPath(QStringLiteral("Show.zip"))));
        return;
    }

    // Both conditions are needed: the machine is also idle before it starts, and the show is
    // replaced before the machine has finished.
    QVERIFY(waitFor([&] { return !pull->isRunning() && h.orv->getCurrentShow()
                                 && h.orv->getCurrentShow()->getCrc() == mixerCrc; },
                    TestTimeout::bound()));
    QVERIFY(!pull->pulling);
    QCOMPARE(pull->getRetries(), 0);
    QVERIFY(!h.orv->isShowOperationsLocked());
    QVERIFY(!h.device->machines().connectMachine->isRunning());
    QVERIFY(ShowDatabase::singleton()->showExistsWithCrc(mixerCrc));
    const QStringList ops = ShowDatabase::singleton()->operations();
    // The log writes checksums as eight hexadecimal digits with leading zeros, so 0xAB0001 reads
    // 00ab0001.
    QVERIFY(ops.contains(QStringLiteral("addPulledShowForDevice %1").arg(mixerCrc, 8, 16, QLatin1Char('0'))));
    QVERIFY(ops.contains(QStringLiteral("loadPulledShowOntoDevice")));
    const int readies =
        h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY)).size();
    // The refused variant asks twice, once refused and once after the unlock. A file is opened
    // only after an accepted request, so the open below is single in each case.
    QCOMPARE(readies, variant == QLatin1String("refused") ? 2 : 1);
    const QList<SimFrame> opens = h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN));
    QCOMPARE(opens.size(), 1);
    QCOMPARE(opens[0].word(0), 0x80000000u | CARILLO_FILE_SHOW);
    // The library took the archive in once, as a show of its own, and
    // removed it.
    QCOMPARE(ShowDatabase::singleton()->getShowCount(), showsBefore + 1);
    Show* pulled = ShowDatabase::singleton()->showWithCrc(mixerCrc);
    QCOMPARE(h.orv->getCurrentShow(), pulled);
    QVERIFY(QFile::exists(pulled->getPath() + QStringLiteral("/Show.dat")));
    QCOMPARE(pulled->getName(), QStringLiteral("Mixer show"));
    // One more than the two snapshots that mixerShowArchive() stored.
    QCOMPARE(pulled->snapshotCount(), 3);
    QVERIFY(!QFile::exists(tempPath(QStringLiteral("Show.zip"))));
}

// A harness whose mixer holds another show than this computer's library
// show (its checksum into hostCrc, the show into hostShow), at the point
// where the user chose to push this computer's show (the mixer has its PUSH
// SHOW). failure: the mixer's failure from the choice on; mismatch: the mixer
// takes another checksum than the pushed show's (else the one ending its
// "Show.dat").
std::unique_ptr<TransferHarness> TestTransferSimulator::pushChosen(quint32* hostCrc, Show** hostShow,
                                                                    const SimulatedMixer::FailureRule& failure,
                                                                    bool mismatch)
{
    auto h = std::make_unique<TransferHarness>(config());
    // Creates the library show that start() takes as this computer's. The locator is needed while
    // the show is loaded and its snapshots are stored; it is uninstalled afterwards because its
    // function holds the raw device pointer.
    h->hostShow = [](OrvDevice* device) {
        Show* show = ShowDatabase::singleton()->createNewShowFromDevice(device, true);
        ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
        ShowDatabase::singleton()->loadShowOntoDevice(show, device, nullptr);
        show->setName(QStringLiteral("Host show"));
        show->storeNewSnapshot();
        show->storeNewSnapshot();
        ShowDeviceLocator::uninstall();
        return show;
    };
    if (mismatch) {
        // Captures the pointer and not the value, because the checksum is known only after
        // start(). The caller's variable therefore has to outlive the harness, so the tests
        // declare it first.
        h->mixer.setShowEditHandler([hostCrc](const SimulatedMixer::ShowEdit& edit) {
            // A value one higher cannot match the pushed show. Other edits keep the mixer's old
            // checksum, so only the push is disturbed.
            if (edit.kind == SimulatedMixer::ShowEdit::PushedShow)
                return *hostCrc + 1;
            return edit.oldCrc;
        });
    }
    if (!h->start(0))
        return nullptr;
    *hostCrc = h->orv->getCurrentShow()->getCrc();
    *hostShow = h->orv->getCurrentShow();
    if (!waitDialog(QStringLiteral("Show Synchronization")))
        return nullptr;
    // Set after the question has appeared, so the connect sequence before it runs undisturbed.
    if (failure.mode != Failure::None)
        h->mixer.setFailure(failure);
    if (!pressWhenReadable(dialog(), 2))  // this computer's show
        return nullptr;
    // Gives the index of the frame, or a negative number when the time runs out. Callers can thus
    // rely on the push having been requested.
    if (h->mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_PUSH_SHOW), TestTimeout::bound()) < 0)
        return nullptr;
    return h;
}

// The packed archive was read whole for the push and is not left behind.
bool TestTransferSimulator::pushedArchiveLeftBehind()
{
    // The pushed show is packed in the system's temporary directory, not in the private folder
    // that strayFiles() looks through.
    return QFile::exists(tempDirectoryPath() + QStringLiteral("/Show.zip"));
}

// Refused or failed while connecting: the push is cancelled, nothing is
// confirmed, and the sequence checks the mixer's show again (the user is
// asked again).
void TestTransferSimulator::verifyPushCancelled(TransferHarness& h)
{
    // The cancelling is waited for first, since the checks that follow describe the state after
    // it. The mixer's checksum must still be the configured one, as no SHOW OK may have confirmed
    // the push.
    QVERIFY(waitFor([&] { return ShowDatabase::singleton()->operations().contains(QStringLiteral("cancelShowPushForDevice")); },
                    TestTimeout::bound()));
    QVERIFY(waitDialog(QStringLiteral("Show Synchronization")));
    QVERIFY(!h.device->machines().pushMachine->isRunning());
    QVERIFY(!h.orv->getPushedShow());
    QVERIFY(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK)).isEmpty());
    QCOMPARE(h.mixer.showCrc(), mixerShowCrc);
}

// This computer's show pushed at connect: it ends with the SET of the pushed
// show's checksum, and the show stays the current one.
void TestTransferSimulator::pushAtConnect()
{
    quint32 hostCrc = 0;
    Show* hostShow = nullptr;
    auto h = pushChosen(&hostCrc, &hostShow);
    QVERIFY(h);
    QVERIFY(!pushedArchiveLeftBehind());
    const int infoCrcId = h->orv->parameterModel()->infoCrcId();
    // The final SET is picked out by its parameter id in word 0; its value, the new checksum, is
    // in word 2.
    const int at = h->mixer.waitForFrame(
        [&](const SimFrame& f) {
            return f.direction == SimFrame::FromApp && !f.isReply() && f.id == CARILLO_ID_SET_APP_PARAMETER
                && f.word(0) == quint32(infoCrcId);
        },
        TestTimeout::bound());
    QVERIFY(at >= 0);
    QCOMPARE(h->mixer.frames().at(at).word(2), hostCrc);
    // The mixer takes the checksum over before the push machine is necessarily idle, so both are
    // waited for before the end state is checked.
    QVERIFY(waitFor([&] { return h->mixer.showCrc() == hostCrc && !h->device->machines().pushMachine->isRunning(); },
                    TestTimeout::bound()));
    QVERIFY(h->mixer.processedFiles().contains(QStringLiteral("Show.zip")));
    QVERIFY(!h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK)).isEmpty());
    QVERIFY(ShowDatabase::singleton()->operations().contains(QStringLiteral("loadPushedShowOntoDevice")));
    // The same object and not just an equal show: pushing must not replace the library's show with
    // a copy.
    QCOMPARE(h->orv->getCurrentShow(), hostShow);
    QCOMPARE(h->orv->getCurrentShow()->getCrc(), hostCrc);
    QVERIFY(!h->orv->isShowOperationsLocked());
    QVERIFY(!h->device->machines().connectMachine->isRunning());
}

// Another controller refuses the push: no file is even opened.
void TestTransferSimulator::pushRefusedAtConnect()
{
    SimulatedMixer::FailureRule refused;
    refused.mode = Failure::Nack;
    refused.messageId = CARILLO_ID_TRIGGER_APP_EVENT;
    // Limits the refusal to the PUSH SHOW request; other application events are still answered
    // normally.
    refused.subCode = CARILLO_AE_PUSH_SHOW;
    refused.code = 3;
    quint32 hostCrc = 0;
    Show* hostShow = nullptr;
    auto h = pushChosen(&hostCrc, &hostShow, refused);
    QVERIFY(h);
    QVERIFY(!pushedArchiveLeftBehind());
    verifyPushCancelled(*h);
    QVERIFY(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN)).isEmpty());
}

// The mixer fails to process the pushed show: its own show is loaded again.
void TestTransferSimulator::pushProcessingFailsAtConnect()
{
    SimulatedMixer::FailureRule failed;
    // The upload itself succeeds; only the processing that follows it fails.
    failed.mode = Failure::ProcessFilesFailure;
    quint32 hostCrc = 0;
    Show* hostShow = nullptr;
    auto h = pushChosen(&hostCrc, &hostShow, failed);
    QVERIFY(h);
    QVERIFY(!pushedArchiveLeftBehind());
    verifyPushCancelled(*h);
    QVERIFY(ShowDatabase::singleton()->operations().contains(QStringLiteral("loadDevicesCurrentShow")));
}

// The mixer's checksum after the push is not the pushed show's: the mixer is
// told the show arrived damaged and the user reconnects.
void TestTransferSimulator::pushChecksumMismatchAtConnect()
{
    quint32 hostCrc = 0;
    Show* hostShow = nullptr;
    auto h = pushChosen(&hostCrc, &hostShow, SimulatedMixer::FailureRule(), true);
    QVERIFY(h);
    QVERIFY(!pushedArchiveLeftBehind());
    const int at = h->mixer.waitForFrame(
        SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), TestTimeout::bound());
    QVERIFY(at >= 0);
    // The same reason word as for a damaged pull, while the notice text says "received by" instead
    // of "received from".
    QCOMPARE(h->mixer.frames().at(at).word(1), quint32(CARILLO_DISCONNECT_SHOW_LOADED));
    QVERIFY(waitDialog(QStringLiteral("Disconnection Notice")));
    QCOMPARE(dialog()->getMessageText(),
             QStringLiteral("The Show file received by the %1 is corrupt or partial.  Please reconnect and resync.")
                 .arg(h->orv->modelName()));
    QVERIFY(!h->device->machines().pushMachine->isRunning());
    QVERIFY(ShowDatabase::singleton()->operations().contains(QStringLiteral("cancelShowPushForDevice")));
    QVERIFY(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK)).isEmpty());
}

// The mixer reports a show checksum unasked (another controller loaded a
// show): the same show as the mixer object's, or one the library has, is only
// loaded; an unknown one is pulled.
void TestTransferSimulator::unaskedShowChecksum_data()
{
    QTest::addColumn<quint32>("crc");
    QTest::addColumn<bool>("inLibrary");
    QTest::addColumn<bool>("pulled");
    QTest::newRow("the current show") << mixerShowCrc << false << false;
    QTest::newRow("a show of the library") << 0xAB0001u << true << false;
    QTest::newRow("an unknown show") << 0xAB0002u << false << true;
}

void TestTransferSimulator::unaskedShowChecksum()
{
    QFETCH(quint32, crc);
    QFETCH(bool, inLibrary);
    QFETCH(bool, pulled);

    // Declared first, so it outlives the mixer object it may be loaded onto.
    Show known;
    known.setCrc(crc);
    auto h = connected(config());
    QVERIFY(h);
    // The library gets a pointer to the local show, which is why it is emptied at the end of the
    // test.
    if (inLibrary)
        ShowDatabase::singleton()->addShow(&known);
    if (pulled) {
        // An unknown show: a real archive, and its checksum is the mixer's.
        h->mixer.setFile(QStringLiteral("Show.zip"), mixerShowArchive(QStringLiteral("Elsewhere"), &crc));
        // Moves the local show to another checksum, so it cannot be taken for the unknown one.
        known.setCrc(crc + 1);
    }
    // The connect sequence has already logged operations of its own; cleared here, a match below
    // can only come from the report.
    ShowDatabase::singleton()->clearOperations();
    const int from = h->mixer.frameCount();
    // The mixer's own checksum is set along with the announced parameter, so that what it reports
    // and what it holds agree.
    h->mixer.setShowCrc(crc);
    h->mixer.consoleSetParameter(4, h->mixer.infoCrcId(), crc);
    // Built only now, after a pulled row has replaced crc, so the text names the checksum really
    // sent.
    const QString load = QStringLiteral("loadShowWithCrcOntoDevice %1").arg(crc, 8, 16, QLatin1Char('0'));
    if (pulled) {
        QVERIFY(waitFor([&] { return h->orv->getCurrentShow() && h->orv->getCurrentShow()->getCrc() == crc
                                     && !h->device->machines().pullMachine->isRunning(); },
                        TestTimeout::bound()));
        QVERIFY(ShowDatabase::singleton()->operations().contains(QStringLiteral("loadPulledShowOntoDevice")));
    } else {
        QVERIFY(waitFor([&] { return ShowDatabase::singleton()->operations().contains(load); }, TestTimeout::bound()));
        // Pending traffic is finished first, so that a late SHOW READY would still be seen.
        QVERIFY(h->drained());
        QVERIFY(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY), from)
                    .isEmpty());
        QVERIFY(!h->device->machines().pullMachine->isRunning());
    }
    QVERIFY(!h->orv->isShowOperationsLocked());
    QVERIFY(h->device->isReady());
    // The library must let go of the local show before it is destroyed at the end of this
    // function.
    ShowDatabase::singleton()->removeAllShows();
}

QTEST_GUILESS_MAIN(TestTransferSimulator)
#include "tst_transfer_simulator.moc"
