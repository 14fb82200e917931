// Requests and show edits end to end: the connection's request slots, the
// mixer's application events, the snapshot and show-parameter edits and the
// show image and notes files, own and from another controller, against the
// simulated mixer on loopback. After every edit the show-edit locks are free.

#include "Show.h"
#include "CRC32.h"
#include "CarilloDevice.h"
#include "ConnectionRequests.h"
#include "DeviceRequests.h"
#include "EraseMachine.h"
#include "GenericDialogController.h"
#include "HandlerTestKit.h"
#include "NetworkInfo.h"
#include "OrvDeviceParameterModel.h"
#include "PackedText.h"
#include "ParameterMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "SnapshotEditMachine.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TransferHarness.h"
#include "WriteMachine.h"
#include "TestTimeout.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// A request slot called with its request (a test row's request).
using Ask = std::function<void(DeviceRequests&)>;
// Test rows carry their request as a value in the data table, and Qt Test stores such values by
// metatype, so the function type must be declared to Qt. The macro has to stand at global scope,
// which is why the alias is outside the unnamed namespace below.
Q_DECLARE_METATYPE(Ask)

namespace {

// The simulated mixer is configured with this show checksum and the harness is started with the
// same one, so both sides agree on the show until a case makes them differ.
constexpr quint32 showCrc = 0x5EED0001u;
// A fixed time for edits, so that a case can look for it both in the words on the wire and, as the
// decimal 1593835520, in the show operations recorded. Requests whose time no case checks keep the
// helpers' default of 0.
constexpr quint32 stamp = 0x5F000000u;

using Failure = SimulatedMixer::Failure;
using ShowEdit = SimulatedMixer::ShowEdit;

SimulatedMixer::Config config()
{
    SimulatedMixer::Config c;
    c.model = 12;
    c.showCrc = showCrc;
    return c;
}

// Runs the pending events first, so a dialog raised through a queued signal is there when the
// caller looks. Calling it can therefore run other handlers as well; it is more than a getter.
GenericDialogController* dialog()
{
    QCoreApplication::processEvents();
    return GenericDialogController::singleton();
}

// Compares only the start of the message, so the cases don't depend on the rest of the text. The
// dialog must also be shown: a text left in a closed dialog does not count.
bool waitDialogText(const QString& start)
{
    return waitFor([&] { return dialog()->isShown() && dialog()->getMessageText().startsWith(start); }, TestTimeout::bound());
}

// The file takes its final name only at the commit, so a failed or short write leaves no
// half-written file under that name. All three steps must succeed for a true result.
bool writeTempFile(const QString& name, const QByteArray& bytes)
{
    QSaveFile file(TempFolder::filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Declared ahead because the next function falls back to it before its definition.
QByteArray readTempFile(const QString& name);

// A show file taken into the mixer's current show is moved out of the work
// folder into the show's own.
QByteArray showOrTempFile(OrvDevice* mixer, const QString& name)
{
    // A null mixer, a mixer without a current show and a show without a path all end in the work
    // folder's copy, as does a show that has no such file.
    const Show* show = mixer ? mixer->getCurrentShow() : nullptr;
    if (show && !show->getPath().isEmpty()) {
        // The show's own copy is tried first: where both exist, it is the one returned.
        QFile file(show->permanentPathForFileName(name));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return readTempFile(name);
}

// A missing file and an empty one both give an empty array. The cases compare the result with
// contents that are not empty, so a missing file still fails them.
QByteArray readTempFile(const QString& name)
{
    QFile file(TempFolder::filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList operations()
{
    // The list grows until it is cleared, which init() does before each row and connected() once
    // more after the connect.
    return ShowDatabase::singleton()->operations();
}

// Matches the start of an operation. A caller that means one index ends the text with a space:
// "remoteSetSnapshotNameAtIndex 4 " does not match an operation on index 40.
bool hasOperation(const QString& start)
{
    for (const QString& op : operations()) {
        if (op.startsWith(start))
            return true;
    }
    return false;
}

// A request slot called with its request.
template <typename Request>
Ask ask(void (DeviceRequests::*slot)(Request), const Request& request)
{
    // The slot pointer and the request are captured by copy, because the row is built long before
    // a connection exists. The test supplies the DeviceRequests object when it runs the row. Only
    // slots that take a single request by value fit the template.
    return [slot, request](DeviceRequests& requests) { (requests.*slot)(request); };
}

// The name is needed only for a rename and the time only where a case checks it; both may be left
// out.
SnapshotRequest snapshot(int index, const QString& name = QString(), quint32 time = 0)
{
    return SnapshotRequest { index, name, time };
}

// The form for writing one file: a single id and no id list. The notes go with id -1 and a path of
// their own; for an image the path stays empty and the file is found from the id.
ShowFileRequest showFile(int fileId, const QString& path = QString(), quint32 time = 0)
{
    return ShowFileRequest { fileId, path, {}, time };
}

// The form for deleting: the ids go in the list, while the single id and the path stay unset.
ShowFileRequest showFiles(const QList<int>& fileIds, quint32 time = 0)
{
    return ShowFileRequest { 0, QString(), fileIds, time };
}

// Carries a number and leaves the text empty. Renaming the show uses the same request type with
// the text filled in, so those cases build it directly.
ShowValueRequest showValue(int pid, quint32 value, quint32 time = 0)
{
    return ShowValueRequest { pid, value, QString(), time };
}

// A free lock: no snapshot lock, no show-edit run, the mixer object's show
// operations unlocked.
bool locksFree(TransferHarness& h)
{
    // Only a look at the present state: no event is run here. An edit that ends with a reply from
    // the mixer has to be polled with waitFor, while a refusal made within the call can be checked
    // at once. The push machine is not among those asked; its cases check it themselves.
    CarilloDevice* d = h.device.get();
    return !CarilloDeviceTestAccess::snapshotLockHeld(*d) && !d->machines().storeMachine->isRunning()
        && !d->machines().nameMachine->isRunning() && !d->machines().deleteMachine->isRunning()
        && !d->machines().parameterMachine->isRunning() && !d->machines().writeMachine->isRunning()
        && !d->machines().eraseMachine->isRunning() && !d->machines().readMachine->isRunning() && h.orv->showLockLevel() == 0;
}

} // namespace

class TestShowEditsSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void requestSlots_data();
    void requestSlots();
    void requestsWithoutConnection();
    void pushForOwnMixerOnly_data();
    void pushForOwnMixerOnly();
    void otherRequestSlots();

    void deviceSnapshotMessages_data();
    void deviceSnapshotMessages();

    void snapshotEdits_data();
    void snapshotEdits();
    void showParameterEdits_data();
    void showParameterEdits();
    void collision_data();
    void collision();
    void timeOutMidEdit_data();
    void timeOutMidEdit();

    void writeImage_data();
    void writeImage();
    void remoteFileChange_data();
    void remoteFileChange();
    void eraseOwnFiles();
    void remoteMultipleDelete();

private:
    // Declared outside the private slots, since Qt Test would run it as a test case there.
    std::unique_ptr<TransferHarness> connected();
    // Made once in initTestCase and kept until the test object goes, so that all cases share the
    // one home.
    std::unique_ptr<TestHome> home;
};

void TestShowEditsSimulator::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    // The opener does nothing, so a link the connect sequence would open leads nowhere during the
    // run.
    ConnectMachine::setUrlOpener([](const QUrl&) {});
    registerConnectionRequestTypes();
}

// Qt Test calls this before each row of each case, not once per case, so every row starts with the
// dialog reset and with no shows and no recorded operations.
void TestShowEditsSimulator::init()
{
    GenericDialogController::singleton()->reset(true);
    // Events left over from the row before are run ahead of the two clearing calls. Run after
    // them, they could put an operation into the new row's list.
    QCoreApplication::processEvents();
    ShowDatabase::singleton()->removeAllShows();
    ShowDatabase::singleton()->clearOperations();
}

// Returns null when the start or the synchronisation fails: Qt Test's checks return without a
// value and can't be used in a function that returns one. Each caller therefore checks the pointer
// before it goes on.
std::unique_ptr<TransferHarness> TestShowEditsSimulator::connected()
{
    auto h = std::make_unique<TransferHarness>(config());
    if (!h->start(showCrc))
        return nullptr;
    // Both conditions are needed before an edit is tried: the connection is synchronised and the
    // current show has been loaded at least once.
    if (!waitFor([&] { return h->synchronised() && h->loadCurrent > 0; }, TestTimeout::bound()))
        return nullptr;
    // What the connect itself recorded is dropped, so a case can compare the whole list with the
    // operations of its own edit.
    ShowDatabase::singleton()->clearOperations();
    return h;
}

// ---- Request slots -----------------------------------------------------------------

void TestShowEditsSimulator::requestSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<Ask>("request");
    // The request expected from the application; id -1: refused, nothing sent.
    QTest::addColumn<int>("id");
    QTest::addColumn<QVector<quint32>>("words");  // leading payload words

    // Qt Test compares the type of each streamed value with its column's, so the message ids are
    // held as plain ints here; the later tables cast theirs for the same reason.
    const int app = CARILLO_ID_TRIGGER_APP_EVENT;
    const int state = CARILLO_ID_SET_SYSTEM_STATE;
    // A typed empty list for the refused rows, which have no words to compare.
    const QVector<quint32> none;

    // A load takes the indexes 0 to 99. Both ends are tried, and 100 and -1 just outside them must
    // be refused without a frame.
    QTest::newRow("load 0") << "triggerLoadSnapshot" << ask(&DeviceRequests::triggerLoadSnapshot, snapshot(0)) << app
                            << QVector<quint32> { 1, 0 };
    QTest::newRow("load 99") << "triggerLoadSnapshot" << ask(&DeviceRequests::triggerLoadSnapshot, snapshot(99)) << app
                             << QVector<quint32> { 1, 99 };
    QTest::newRow("load 100") << "triggerLoadSnapshot" << ask(&DeviceRequests::triggerLoadSnapshot, snapshot(100)) << -1
                              << none;
    QTest::newRow("load -1") << "triggerLoadSnapshot" << ask(&DeviceRequests::triggerLoadSnapshot, snapshot(-1)) << -1
                             << none;
    QTest::newRow("store 5") << "triggerStoreSnapshot"
                             << ask(&DeviceRequests::triggerStoreSnapshot, snapshot(5, QString(), stamp)) << app
                             << QVector<quint32> { 2, 5, stamp };
    // Index 0 can be loaded, as above, but not stored to; the rename rows further down show the
    // same limit.
    QTest::newRow("store 0") << "triggerStoreSnapshot" << ask(&DeviceRequests::triggerStoreSnapshot, snapshot(0)) << -1
                             << none;
    QTest::newRow("delete 99") << "triggerDeleteSnapshot"
                               << ask(&DeviceRequests::triggerDeleteSnapshot, snapshot(99, QString(), stamp)) << app
                               << QVector<quint32> { 3, 99, stamp };
    QTest::newRow("delete 100") << "triggerDeleteSnapshot" << ask(&DeviceRequests::triggerDeleteSnapshot, snapshot(100))
                                << -1 << none;
    // The words are the event, the index, the time and then the packed text, so this row checks
    // the whole name and not just the head of the message.
    QTest::newRow("name 7") << "triggerNameSnapshot"
                            << ask(&DeviceRequests::triggerNameSnapshot, snapshot(7, QStringLiteral("Intro"), stamp))
                            << app
                            << (QVector<quint32> { 5, 7, stamp } + PackedText::packString("Intro"));
    // The index is the valid 7 of the row before, so the refusal can only come from the empty
    // name.
    QTest::newRow("name empty") << "triggerNameSnapshot"
                                << ask(&DeviceRequests::triggerNameSnapshot, snapshot(7, QString())) << -1 << none;
    QTest::newRow("name 0") << "triggerNameSnapshot"
                            << ask(&DeviceRequests::triggerNameSnapshot, snapshot(0, QStringLiteral("x"))) << -1
                            << none;
    // The opening message of a show edit carries just the event and the time. The parameter's id
    // and value follow later in a SET of their own, which showParameterEdits checks.
    QTest::newRow("show parameter 1") << "triggerSetShowParameter"
                                      << ask(&DeviceRequests::triggerSetShowParameter, showValue(1, 3, stamp)) << app
                                      << QVector<quint32> { 9, stamp };
    QTest::newRow("show parameter 0") << "triggerSetShowParameter"
                                      << ask(&DeviceRequests::triggerSetShowParameter, showValue(0, 0)) << -1 << none;
    QTest::newRow("show parameter beyond") << "triggerSetShowParameter"
                                           << ask(&DeviceRequests::triggerSetShowParameter, showValue(100000, 0)) << -1
                                           << none;
    // Opens with the same event 9 as a show parameter. The two part ways at the SET that follows,
    // which for the name carries a string.
    QTest::newRow("name show") << "triggerNameShow"
                               << ask(&DeviceRequests::triggerNameShow,
                                      ShowValueRequest { 0, 0, QStringLiteral("Gig"), stamp })
                               << app
                               << QVector<quint32> { 9, stamp };
    // Id 0 is the show picture, Show.png, which the test writes before it connects. No path is
    // given, so the file is found from the id alone.
    QTest::newRow("write image 0") << "triggerWriteShowImage"
                                   << ask(&DeviceRequests::triggerWriteShowImage, showFile(0, QString(), stamp)) << app
                                   << QVector<quint32> { 8, stamp };
    // Just past the user images: 64 is still a valid id, as remoteMultipleDelete uses it.
    QTest::newRow("write image 65") << "triggerWriteShowImage"
                                    << ask(&DeviceRequests::triggerWriteShowImage, showFile(65)) << -1 << none;
    // Id 9 is within the range, but the test removes Image9.png first, so this refusal is for the
    // file and not for the id.
    QTest::newRow("write image missing") << "triggerWriteShowImage"
                                         << ask(&DeviceRequests::triggerWriteShowImage, showFile(9)) << -1 << none;
    // The notes need their path in the request; the next row leaves it out and is refused,
    // although Notes.txt lies in the work folder.
    QTest::newRow("write notes") << "triggerWriteShowNotes"
                                 << ask(&DeviceRequests::triggerWriteShowNotes,
                                        showFile(-1, TempFolder::filePath("Notes.txt"), stamp))
                                 << app << QVector<quint32> { 8, stamp };
    QTest::newRow("write notes no path") << "triggerWriteShowNotes"
                                         << ask(&DeviceRequests::triggerWriteShowNotes, showFile(-1)) << -1 << none;
    // A delete opens with event 9, not with the 8 of a write: it uploads nothing and only sets the
    // file's checksum to 0, as eraseOwnFiles shows.
    QTest::newRow("delete image") << "triggerDeleteShowImage"
                                  << ask(&DeviceRequests::triggerDeleteShowImage, showFiles({ 3 }, stamp)) << app
                                  << QVector<quint32> { 9, stamp };
    QTest::newRow("delete image none") << "triggerDeleteShowImage"
                                       << ask(&DeviceRequests::triggerDeleteShowImage, showFiles({})) << -1
                                       << none;
    QTest::newRow("delete notes") << "triggerDeleteShowNotes"
                                  << ask(&DeviceRequests::triggerDeleteShowNotes, showFiles({ -1 }, stamp)) << app
                                  << QVector<quint32> { 9, stamp };
    // This and the next groups change the mixer itself and not its show, so they go as a system
    // state message and carry no edit time.
    QTest::newRow("device name") << "triggerSetDeviceName"
                                 << ask(&DeviceRequests::triggerSetDeviceName,
                                        DeviceNameRequest { QStringLiteral("Stage"), false })
                                 << state
                                 << (QVector<quint32> { 3 } + PackedText::packString("Stage"));
    QTest::newRow("device name empty") << "triggerSetDeviceName"
                                       << ask(&DeviceRequests::triggerSetDeviceName, DeviceNameRequest()) << -1 << none;
    // The last three numbers of the request reach the wire unchanged and in the order given here.
    // The next row differs in having them all 0 and is refused.
    QTest::newRow("ip change") << "triggerIpChange"
                               << ask(&DeviceRequests::triggerIpChange,
                                      IpChangeRequest { false, true, 0x0A000002u, 0xFFFFFF00u, 0x0A000001u })
                               << state << QVector<quint32> { 6, 1, 0x0A000002u, 0xFFFFFF00u, 0x0A000001u };
    QTest::newRow("ip change no address") << "triggerIpChange"
                                          << ask(&DeviceRequests::triggerIpChange,
                                                 IpChangeRequest { false, true, 0u, 0u, 0u })
                                          << -1 << none;
    // A request with nothing filled in is still taken. Only the first word is compared, so this
    // row says nothing of what follows it.
    QTest::newRow("wifi change") << "triggerWifiChange"
                                 << ask(&DeviceRequests::triggerWifiChange, WifiChangeRequest())
                                 << state << QVector<quint32> { 18 };
}

// A row with id -1 must be refused within the call itself; any other row must put a frame with the
// expected leading words on the wire.
void TestShowEditsSimulator::requestSlots()
{
    QFETCH(QString, slot);
    QFETCH(Ask, request);
    QFETCH(int, id);
    QFETCH(QVector<quint32>, words);

    // Both files are written for every row, so that a write row is not refused for want of its
    // file.
    QVERIFY(writeTempFile("Show.png", QByteArray("picture")));
    QVERIFY(writeTempFile("Notes.txt", QByteArray("notes")));
    QFile::remove(TempFolder::filePath("Image9.png"));
    auto h = connected();
    QVERIFY(h);
    QSignalSpy refused(&h->device->events(), &ConnectionEvents::request_refused);
    // Two spies follow one refusal: the first at the connection's signal, the second at the mixer
    // object's, which the connect below joins to it. Each must count exactly one.
    QSignalSpy reported(h->orv.get(), &OrvDevice::requestRefused);
    QObject::connect(&h->device->events(), &ConnectionEvents::request_refused, h->orv.get(), &OrvDevice::requestRefused);
    // A show edit is asked for with the show's operations locked; a refusal
    // frees them.
    const bool showEdit = slot.contains(QLatin1String("Show")) || slot == QLatin1String("triggerStoreSnapshot")
        || slot == QLatin1String("triggerDeleteSnapshot") || slot == QLatin1String("triggerNameSnapshot");
    // Only a row that expects a refusal takes the lock. The check for level 0 at its end then
    // proves that the refusal freed it, and not that it was free all along.
    if (id < 0 && showEdit)
        h->orv->lockVolatileShowOperations();
    // Taken before the request, so that frames of the connect sequence can't be mistaken for its
    // answer.
    const int from = h->mixer.frameCount();
    const int queued = h->device->link().queuedCount();
    request(h->device->requests());
    if (id < 0) {
        QCOMPARE(refused.count(), 1);
        QCOMPARE(reported.count(), 1);
        // The signal names the slot that refused, then gives a reason, which must not be empty.
        QCOMPARE(refused.at(0).at(0).toString(), slot);
        QVERIFY(!refused.at(0).at(1).toString().isEmpty());
        // An unchanged queue shows that nothing was left behind to be sent later.
        QCOMPARE(h->device->link().queuedCount(), queued);
        QVERIFY(locksFree(*h));
        return;
    }
    QCOMPARE(refused.count(), 0);
    // The first expected word selects the frame together with the message id. This keeps apart the
    // many requests that share one id, such as load (1) and store (2).
    const int at = h->mixer.waitForFrame(SimulatedMixer::fromApp(id, int(words.value(0))), TestTimeout::bound(), from);
    if (at < 0) {
        // Printed before the check below fails, so the log shows what was sent instead.
        for (const SimFrame& f : h->mixer.frames().mid(from))
            qDebug() << f.toString();
    }
    QVERIFY(at >= 0);
    const SimFrame frame = h->mixer.frames().at(at);
    QVERIFY2(frame.payload.size() >= words.size(), qPrintable(frame.toString()));
    // Only the leading words are compared; a longer payload passes.
    QCOMPARE(frame.payload.mid(0, words.size()), words);
}

// The arguments are all valid and the connection is not opened, so each of the five refusals has
// the lack of a connection as its cause. Nothing may be queued for a later connect, and no edit
// may start to run.
void TestShowEditsSimulator::requestsWithoutConnection()
{
    TransferHarness h(config());
    QVERIFY(h.mixer.start());
    // The record names the port of a running mixer, so the address would be good; the device is
    // simply not asked to connect.
    BonjourRecord record(QStringLiteral("Hollins\u2022Simulated"), QHostAddress(QHostAddress::LocalHost), h.mixer.port());
    CarilloDevice device(&record);
    device.link().setTickSource(nullptr);
    QSignalSpy refused(&device.events(), &ConnectionEvents::request_refused);
    device.requests().triggerLoadSnapshot(snapshot(1));
    device.requests().triggerStoreSnapshot(snapshot(1));
    device.requests().triggerSetShowParameter(showValue(1, 0));
    device.requests().triggerSiteSurvey();
    device.requests().triggerSendTransportCommand(1, 2);
    QCOMPARE(refused.count(), 5);
    QCOMPARE(device.link().queuedCount(), 0);
    QVERIFY(!device.machines().storeMachine->isRunning());
}

// The library's push signal reaches every connection; only the one whose
// own mixer object it names takes it, another object of the same name
// included.
void TestShowEditsSimulator::pushForOwnMixerOnly_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("taken");
    QTest::newRow("own mixer") << QStringLiteral("own") << true;
    QTest::newRow("another object of the same name") << QStringLiteral("twin") << false;
    QTest::newRow("another mixer") << QStringLiteral("other") << false;
}

void TestShowEditsSimulator::pushForOwnMixerOnly()
{
    QFETCH(QString, target);
    QFETCH(bool, taken);
    BonjourRecord record(QStringLiteral("Hollins\u2022Simulated"), QHostAddress(QHostAddress::LocalHost), 50001);
    BonjourRecord otherRecord(QStringLiteral("Hollins\u2022Other"), QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice device(&record);
    // Without a tick source the link stays still, and what the case sees comes from the call
    // alone.
    device.link().setTickSource(nullptr);
    OrvDevice own(false, &record);
    // Made from the same record as the mixer's own object, so name and address are equal and only
    // the object's identity can tell them apart.
    OrvDevice twin(false, &record);
    OrvDevice other(false, &otherRecord);
    device.setDevice(&own);
    const QString path = TempFolder::filePath(QStringLiteral("push-target.zip"));
    {
        // The block closes the file before the push reads it, so the bytes are on the disk by
        // then. The archive must be readable here: a push whose archive can't be read is refused,
        // and the row would then say nothing of the target.
        QFile archive(path);
        QVERIFY(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(archive.write("PK\x05\x06", 4) == 4);
    }
    OrvDevice* mixer = target == QLatin1String("own") ? &own : target == QLatin1String("twin") ? &twin : &other;
    device.requests().triggerPushShow(mixer, path);
    // The machine and the transfer must agree: a push not taken may leave neither behind.
    QCOMPARE(device.machines().pushMachine->isRunning(), taken);
    QCOMPARE(device.transfers().getCurrentTransfer() != nullptr, taken);
    QFile::remove(path);
}

void TestShowEditsSimulator::otherRequestSlots()
{
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    int from = m.frameCount();
    h->device->requests().triggerSiteSurvey();
    // The mixer scans before it answers: 12 s for this reply.
    QVERIFY(!CarilloDeviceTestAccess::queue(*h->device).isEmpty());
    // The queue is read straight after the call, before any event is run, while the request is
    // still its last entry.
    QCOMPARE(CarilloDeviceTestAccess::queue(*h->device).last()->getReplyTimeout(), quint8(12));
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SITE_SURVEY), TestTimeout::bound(),
                           from)
            >= 0);
    // The configuration slot, which nothing wires, takes a record by name and
    // neither queues a message nor refuses.
    QSignalSpy configRefused(&h->device->events(), &ConnectionEvents::request_refused);
    const int queued = CarilloDeviceTestAccess::queue(*h->device).size();
    // Called by its name through the meta-object, so the call fails if the slot is renamed or
    // takes another argument type.
    QVERIFY(QMetaObject::invokeMethod(&h->device->requests(), "triggerSetDeviceConfig",
                                      Q_ARG(QVariantHash, (QVariantHash { { "name", "Stage left" },
                                                                          { "isStatic", true },
                                                                          { "staticAddress", "127.0.0.2" } }))));
    QCOMPARE(CarilloDeviceTestAccess::queue(*h->device).size(), queued);
    QCOMPARE(configRefused.count(), 0);
    h->device->requests().triggerGetSubdeviceName();
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_SUBDEVICE_NAME),
                           TestTimeout::bound(), from)
            >= 0);
    from = m.frameCount();
    // With true the slot asks for the transport and then for the multitrack status; with false,
    // further down, it asks for the music status.
    h->device->requests().triggerTidewellStatusMessage(true);
    const int transport = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_TRANSPORT),
                                         TestTimeout::bound(), from);
    QVERIFY(transport >= 0);
    // The search starts at the transport frame, so this also proves the order of the two requests.
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MULTITRACK), TestTimeout::bound(),
                           transport)
            >= 0);
    h->device->requests().triggerTidewellStatusMessage(false);
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS, CARILLO_STATUS_MUSIC), TestTimeout::bound(), from)
            >= 0);
    from = m.frameCount();
    h->device->requests().triggerSendTransportCommand(4, 17);
    const int command = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_TRANSPORT),
                                       TestTimeout::bound(), from);
    QVERIFY(command >= 0);
    // The two arguments follow the event word as they are, and nothing else is added.
    QCOMPARE(m.frames().at(command).payload, (QVector<quint32> { CARILLO_AE_TRANSPORT, 4, 17 }));

    // A name too long for one packed string is refused, not cut: it names a
    // file on the mixer's drive.
    QSignalSpy refused(&h->device->events(), &ConnectionEvents::request_refused);
    h->device->requests().triggerSendStringTransportCommand(5, QString(300, QLatin1Char('a')));
    QCOMPARE(refused.count(), 1);
    // A push whose archive cannot be read is refused and frees the show
    // operations the library locked for it.
    h->orv->lockAllShowOperations();
    h->device->requests().triggerPushShow(h->orv.get(), TempFolder::filePath(QStringLiteral("missing.zip")));
    // The same spy goes on counting: one refusal for the long name, one for the archive.
    QCOMPARE(refused.count(), 2);
    QCOMPARE(h->orv->showLockLevel(), 0);
    QVERIFY(!h->device->machines().pushMachine->isRunning());

    // A long snapshot name is cut to the mixer's 63 bytes at a character
    // boundary, on the wire and in the edit the show receives.
    from = m.frameCount();
    // Each é takes two bytes in UTF-8, so the name has 62 + 4 = 66 bytes. The first é would end at
    // byte 64, one past the limit, so it is left out whole and 62 bytes remain. A cut at exactly
    // 63 would split it.
    const QString longName = QString(62, QLatin1Char('x')) + QStringLiteral("\u00e9\u00e9");
    h->device->requests().triggerNameSnapshot(snapshot(4, longName, stamp));
    const int named = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_NAME_SNAPSHOT),
                                     TestTimeout::bound(), from);
    QVERIFY(named >= 0);
    const SimFrame frame = m.frames().at(named);
    // The text starts after three words: the event, the index and the time.
    QCOMPARE(PackedText::unpackString(frame.payload.constData() + 3, frame.size() - 3),
             QString(62, QLatin1Char('x')));
    QVERIFY(waitFor([&] { return hasOperation(QStringLiteral("remoteSetSnapshotNameAtIndex 4 ")); }, TestTimeout::bound()));
    // The space after the 62 letters shows that the name ends there and that no part of an é came
    // through.
    QVERIFY(hasOperation(QStringLiteral("remoteSetSnapshotNameAtIndex 4 %1 ").arg(QString(62, QLatin1Char('x')))));
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
}

// ---- The mixer's own snapshot messages ------------------------------------------------

void TestShowEditsSimulator::deviceSnapshotMessages_data()
{
    QTest::addColumn<QVector<quint32>>("payload");
    // The refused rows expect 12 for an index outside the range and 7 for a payload of the wrong
    // length.
    QTest::addColumn<int>("nack");          // 0: acknowledged
    QTest::addColumn<QString>("operation"); // expected in the show; empty: none

    // A load from the mixer takes effect at once. The store, delete and name rows below are
    // acknowledged but leave the show alone, because the mixer has taken no lock for them.
    QTest::newRow("load 0") << QVector<quint32> { 1, 0 } << 0 << "remoteLoadSnapshotAtIndex 0";
    QTest::newRow("load 12") << QVector<quint32> { 1, 12 } << 0 << "remoteLoadSnapshotAtIndex 12";
    QTest::newRow("load 100") << QVector<quint32> { 1, 100 } << 12 << "";
    QTest::newRow("load short") << QVector<quint32> { 1 } << 7 << "";
    QTest::newRow("store unlocked") << QVector<quint32> { 2, 5, stamp } << 0 << "";
    // As with the program's own requests, index 0 can be loaded but not stored to.
    QTest::newRow("store 0") << QVector<quint32> { 2, 0, stamp } << 12 << "";
    QTest::newRow("store 99 unlocked") << QVector<quint32> { 2, 99, stamp } << 0 << "";
    QTest::newRow("delete unlocked") << QVector<quint32> { 3, 5, stamp } << 0 << "";
    QTest::newRow("delete long") << QVector<quint32> { 3, 5, stamp, 0 } << 7 << "";
    QTest::newRow("name unlocked") << (QVector<quint32> { 5, 5, stamp } + PackedText::packString("Verse")) << 0
                                   << "";
    // Has the index and the time but no text after them, which counts as a wrong length.
    QTest::newRow("name short") << QVector<quint32> { 5, 5, stamp } << 7 << "";
}

// Acknowledged messages go the whole way over the wire; refused ones are handed straight to their
// handler, and its code is compared.
void TestShowEditsSimulator::deviceSnapshotMessages()
{
    QFETCH(QVector<quint32>, payload);
    QFETCH(int, nack);
    QFETCH(QString, operation);

    auto h = connected();
    QVERIFY(h);
    if (nack != 0) {
        // A refused message ends every running operation of the connection
        // (the meter subscription always runs): the handler's answer is read
        // directly.
        TestFrame frame(CARILLO_ID_TRIGGER_APP_EVENT, payload);
        // The handlers report through these. A refusal must fill in the error text and leave both
        // message pointers null, so there is no follow-up and no reply to free.
        QString error;
        QString note;
        CarilloMessage* next = nullptr;
        CarilloMessage* reply = nullptr;
        quint32 code = 0;
        // Each event has its own handler. Only the load's takes a next message and a note as well.
        switch (payload.value(0)) {
        case CARILLO_AE_LOAD_SNAPSHOT:
            code = h->device->handlers().appEvents->handleLoadSnapshotMessage(frame.get(), error, &next, note, &reply);
            break;
        case CARILLO_AE_STORE_SNAPSHOT:
            code = h->device->handlers().appEvents->handleStoreSnapshotMessage(frame.get(), error, &reply);
            break;
        case CARILLO_AE_DELETE_SNAPSHOT:
            code = h->device->handlers().appEvents->handleDeleteSnapshotMessage(frame.get(), error, &reply);
            break;
        default:
            code = h->device->handlers().appEvents->handleNameSnapshotMessage(frame.get(), error, &reply);
            break;
        }
        QCOMPARE(code, quint32(nack));
        QVERIFY(!error.isEmpty());
        QVERIFY(!next && !reply);
        QVERIFY(operations().isEmpty());
        QVERIFY(locksFree(*h));
        return;
    }
    const int from = h->mixer.frameCount();
    h->mixer.sendMessage(CARILLO_ID_TRIGGER_APP_EVENT, payload);
    const int at = h->mixer.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT), TestTimeout::bound(), from);
    QVERIFY(at >= 0);
    const SimFrame answer = h->mixer.frames().at(at);
    QVERIFY2(!(answer.flags & CARILLO_FLAG_NACK), qPrintable(answer.toString()));
    // The acknowledgement repeats the event word alone, not the index or the time.
    QCOMPARE(answer.payload, QVector<quint32> { payload.at(0) });
    // Lets queued signals reach the show before the list is read. Without it, the rows that expect
    // no operation could pass simply by looking too early.
    QCoreApplication::processEvents();
    if (operation.isEmpty())
        QVERIFY2(operations().isEmpty(), qPrintable(operations().join(QLatin1Char('|'))));
    else
        QCOMPARE(operations(), QStringList { operation });
    QVERIFY(locksFree(*h));
    QVERIFY(h->device->isReady());
}

// ---- Snapshot edits ------------------------------------------------------------------

void TestShowEditsSimulator::snapshotEdits_data()
{
    QTest::addColumn<int>("event");   // 2 store, 3 delete, 5 name
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("equal");  // the show checksums agree afterwards
    QTest::addColumn<QStringList>("expected");

    const QString t = QString::number(stamp);
    struct Kind {
        const char* name;
        int event;
        QStringList ops;
    };
    // A store and a delete record two operations, the change itself and its finish once the
    // checksums agree; a rename records just one.
    const Kind kinds[] = {
        { "store", 2, { "remoteStoreSnapshotAtIndex 5 " + t, "finishStoreSnapshot" } },
        { "delete", 3, { "remoteDeleteSnapshotAtIndex 5 " + t, "finishDeleteSnapshot" } },
        { "name", 5, { "remoteSetSnapshotNameAtIndex 5 Chorus " + t } },
    };
    // Three kinds, each from both sides and with both outcomes, make twelve rows.
    for (const Kind& k : kinds) {
        for (bool own : { true, false }) {
            for (bool equal : { true, false }) {
                QStringList ops = k.ops;
                QTest::addRow("%s %s %s", k.name, own ? "own" : "remote", equal ? "equal" : "different")
                    << k.event << own << equal << ops;
            }
        }
    }
}

void TestShowEditsSimulator::snapshotEdits()
{
    QFETCH(int, event);
    QFETCH(bool, own);
    QFETCH(bool, equal);
    QFETCH(QStringList, expected);

    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    // The handler returns the checksum the mixer has after the edit. The old one keeps it equal to
    // that of the show here; flipping the low byte always gives another, for instance 0x5EED00FE
    // from 0x5EED0001.
    m.setShowEditHandler([equal](const ShowEdit& edit) { return equal ? edit.oldCrc : edit.oldCrc ^ 0xFFu; });
    const int from = m.frameCount();
    const SnapshotRequest request = snapshot(5, QStringLiteral("Chorus"), stamp);
    // The same edit is started by the program's own request or at the mixer's side. The checks
    // below hold for both, as the two ways end in the same operations.
    if (own) {
        if (event == 2)
            h->device->requests().triggerStoreSnapshot(request);
        else if (event == 3)
            h->device->requests().triggerDeleteSnapshot(request);
        else
            h->device->requests().triggerNameSnapshot(request);
    } else if (event == 2) {
        m.consoleStoreSnapshot(5, stamp);
    } else if (event == 3) {
        m.consoleDeleteSnapshot(5, stamp);
    } else {
        m.consoleNameSnapshot(5, QStringLiteral("Chorus"), stamp);
    }
    // Whichever side began, the program asks the mixer for its show checksum once the edit is
    // made; the two outcomes part only at the answer.
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_APP_PARAMETER), TestTimeout::bound(), from) >= 0);
    if (equal) {
        QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
        // The whole list is compared, so an extra, missing or reordered operation fails the row.
        QCOMPARE(operations(), expected);
        QVERIFY(m.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), from)
                    .isEmpty());
        // Parameters flow again once the level-4 lock is gone.
        QVERIFY(!h->device->session().changesLocked());
        return;
    }
    // The checksums differ for a reason the program cannot see: the show
    // here is whole, so the mixer's is read again (SHOW READY) and the mixer
    // is neither dropped nor the show called corrupt.
    const int crcReply = m.waitForFrame(
        [](const SimFrame& f) { return f.direction == SimFrame::ToApp && f.isReply() && f.id == CARILLO_ID_GET_APP_PARAMETER; },
        TestTimeout::bound(), from);
    QVERIFY(crcReply >= 0);
    // The search starts at the checksum's reply, so a SHOW READY from the connect or from before
    // the answer does not count.
    const int readAgain = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY),
                                         TestTimeout::bound(), crcReply);
    QVERIFY(readAgain >= 0);
    for (const SimFrame& f : m.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), from))
        QVERIFY2(f.word(1) != quint32(CARILLO_DISCONNECT_SHOW_LOADED), qPrintable(f.toString()));
    // Only the start of the list is compared here, since reading the show again may record more.
    QCOMPARE(operations().mid(0, expected.size()), expected);
    QVERIFY(!h->device->session().snapshotLockHeld);
    QVERIFY(!(dialog()->isShown() && dialog()->getMessageText().contains(QStringLiteral("corrupted"))));
}

// ---- Show parameter and show name ------------------------------------------------------

void TestShowEditsSimulator::showParameterEdits_data()
{
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("equal");

    for (bool name : { false, true }) {
        for (bool own : { true, false }) {
            for (bool equal : { true, false })
                QTest::addRow("%s %s %s", name ? "show name" : "parameter", own ? "own" : "remote",
                              equal ? "equal" : "different")
                    << name << own << equal;
        }
    }
}

// Unlike a snapshot edit, a show parameter or name that leaves the checksums different ends the
// connection and is said in a dialog; when they agree, the program confirms with SHOW OK.
void TestShowEditsSimulator::showParameterEdits()
{
    QFETCH(bool, name);
    QFETCH(bool, own);
    QFETCH(bool, equal);

    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    // One more than the old checksum is different for any value, even where the sum wraps round to
    // 0.
    m.setShowEditHandler([equal](const ShowEdit& edit) { return equal ? edit.oldCrc : edit.oldCrc + 1; });
    const int from = m.frameCount();
    if (own && name) {
        h->orv->lockVolatileShowOperations();  // as the show's own rename does
        h->device->requests().triggerNameShow(ShowValueRequest { 0, 0, QStringLiteral("Gig"), stamp });
    } else if (own) {
        h->orv->lockVolatileShowOperations();
        h->device->requests().triggerSetShowParameter(showValue(1, 7, stamp));
    } else if (name) {
        // The name's id is asked from the simulator and not written as a number, so the case
        // follows the mixer's own table.
        m.consoleSetString(3, m.showNameId(), QStringLiteral("Gig"));
    } else {
        m.consoleSetParameter(3, 1, 7);
    }
    if (own) {
        // Only the program's own edit has a SET to look for. It goes as a string or as a number,
        // and its first word is the id.
        const int set = m.waitForFrame(
            SimulatedMixer::fromApp(name ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), from);
        QVERIFY(set >= 0);
        QCOMPARE(m.frames().at(set).word(0), quint32(name ? m.showNameId() : 1));
    }
    // The mixer's report carries the value as its format reads it.
    const QString operation = name ? QStringLiteral("remoteSetName Gig ")
        : own                      ? QStringLiteral("remoteSetShowParameterAt 1 7 ")
                                   : QStringLiteral("remoteSetShowParameterAt 1 ");
    // The space that ends the text keeps the id or the value whole: "1 7 " does not match a value
    // of 70.
    QVERIFY(waitFor([&] { return hasOperation(operation); }, TestTimeout::bound()));
    if (equal) {
        QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK), TestTimeout::bound(), from)
                >= 0);
        QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
        return;
    }
    // The disconnect comes first, then the dialog, and the locks must be free although the edit
    // failed.
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), TestTimeout::bound(),
                           from)
            >= 0);
    QVERIFY(waitDialogText(QStringLiteral("An error occurred during the last Show parameter change")));
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
}

// ---- Collisions and time-outs -----------------------------------------------------------

void TestShowEditsSimulator::collision_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<Ask>("request");
    // The event the mixer refuses. It is both the failure rule's sub-code and the frame waited
    // for.
    QTest::addColumn<int>("event");

    QTest::newRow("store") << "triggerStoreSnapshot" << ask(&DeviceRequests::triggerStoreSnapshot, snapshot(5))
                           << int(CARILLO_AE_STORE_SNAPSHOT);
    QTest::newRow("name") << "triggerNameSnapshot"
                          << ask(&DeviceRequests::triggerNameSnapshot, snapshot(5, QStringLiteral("A")))
                          << int(CARILLO_AE_NAME_SNAPSHOT);
    QTest::newRow("delete") << "triggerDeleteSnapshot" << ask(&DeviceRequests::triggerDeleteSnapshot, snapshot(5))
                            << int(CARILLO_AE_DELETE_SNAPSHOT);
    // A show parameter and the deletion of an image, further down, open with the same event, so
    // both are refused by the same rule.
    QTest::newRow("show parameter") << "triggerSetShowParameter"
                                    << ask(&DeviceRequests::triggerSetShowParameter, showValue(1, 2))
                                    << int(CARILLO_AE_SET_SHOW);
    QTest::newRow("write image") << "triggerWriteShowImage" << ask(&DeviceRequests::triggerWriteShowImage, showFile(0))
                                 << int(CARILLO_AE_WRITE_SHOW);
    QTest::newRow("delete image") << "triggerDeleteShowImage"
                                  << ask(&DeviceRequests::triggerDeleteShowImage, showFiles({ 0 }))
                                  << int(CARILLO_AE_SET_SHOW);
}

// The mixer refuses the opening message of an edit because someone else is editing. The program
// must tell the user, give back its locks and stay connected.
void TestShowEditsSimulator::collision()
{
    QFETCH(QString, slot);
    QFETCH(Ask, request);
    QFETCH(int, event);

    // Without the picture the write row would be refused before it sent anything, and the mixer
    // would have nothing to refuse.
    QVERIFY(writeTempFile("Show.png", QByteArray("picture")));
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer::FailureRule failure;
    failure.mode = Failure::Nack;
    failure.messageId = CARILLO_ID_TRIGGER_APP_EVENT;
    // Limits the failure to the one event of this row; other application events are answered as
    // usual.
    failure.subCode = event;
    failure.code = 3;
    h->mixer.setFailure(failure);
    h->orv->lockAllShowOperations();  // as the show's local form does before asking
    const int from = h->mixer.frameCount();
    request(h->device->requests());
    QVERIFY(h->mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, event), TestTimeout::bound(), from) >= 0);
    QVERIFY(waitDialogText(QStringLiteral("Another user is trying to modify the show right now")));
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
    QVERIFY(h->device->isReady());
    // Nothing of the edit went further than the refused request.
    QVERIFY(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), from).isEmpty());
    // No file may be opened on the mixer either: an upload starts only after the opening message
    // is accepted.
    QVERIFY(h->mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), from).isEmpty());
    // The list may be empty. What stands in it may only take back a change the show had made
    // ahead.
    const QStringList ops = operations();
    for (const QString& op : ops)
        QVERIFY2(op.startsWith(QLatin1String("cancel")), qPrintable(op));
}

void TestShowEditsSimulator::timeOutMidEdit_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<Ask>("request");
    QTest::addColumn<int>("silentId");   // the request the mixer leaves unanswered
    // Each row leaves this at -1, so the rows differ by the message id alone.
    QTest::addColumn<int>("silentSub");

    // Here the store itself is accepted and the silence comes at the checksum question after it.
    // The other rows stop at the value, at the upload and at the checksums of a delete, so each
    // leaves a different machine in the middle of its work.
    QTest::newRow("store, show checksum") << "triggerStoreSnapshot"
                                          << ask(&DeviceRequests::triggerStoreSnapshot, snapshot(5))
                                          << int(CARILLO_ID_GET_APP_PARAMETER) << -1;
    QTest::newRow("show parameter, value") << "triggerSetShowParameter"
                                           << ask(&DeviceRequests::triggerSetShowParameter, showValue(1, 2))
                                           << int(CARILLO_ID_SET_APP_PARAMETER) << -1;
    QTest::newRow("write image, upload") << "triggerWriteShowImage"
                                         << ask(&DeviceRequests::triggerWriteShowImage, showFile(0))
                                         << int(CARILLO_ID_FILE_POST) << -1;
    QTest::newRow("delete image, checksums") << "triggerDeleteShowImage"
                                             << ask(&DeviceRequests::triggerDeleteShowImage, showFiles({ 0 }))
                                             << int(CARILLO_ID_SET_APP_PARAMETER) << -1;
}

void TestShowEditsSimulator::timeOutMidEdit()
{
    QFETCH(QString, slot);
    QFETCH(Ask, request);
    QFETCH(int, silentId);
    QFETCH(int, silentSub);

    // Gives the upload row contents to send, so that it gets as far as the post that goes
    // unanswered.
    QVERIFY(writeTempFile("Show.png", QByteArray(2000, 'p')));
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer::FailureRule failure;
    failure.mode = Failure::NoReply;
    failure.messageId = silentId;
    failure.subCode = silentSub;
    failure.count = -1;
    h->mixer.setFailure(failure);
    h->orv->lockAllShowOperations();
    const int from = h->mixer.frameCount();
    request(h->device->requests());
    // Makes sure that the edit reached the silent step, and was not ended by something earlier.
    QVERIFY(h->mixer.waitForFrame(SimulatedMixer::fromApp(silentId, silentSub), TestTimeout::bound(), from) >= 0);
    // The connection gives up on the request and starts again; the edit is
    // over and nothing of it stays locked.
    QVERIFY(waitFor([&] { return !h->device->isReady(); }, 60000));
    // Checked while the mixer is still silent: the locks must be freed by the failure itself and
    // not by the connection that comes after.
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
    // From here on the mixer answers again, so the new connection can complete.
    h->mixer.clearFailure();
    QVERIFY(waitFor([&] { return h->synchronised(); }, 60000));
    // Asked once more after the reconnect, which must not bring back any part of the old edit.
    QVERIFY(locksFree(*h));
}

// ---- Show image and notes files ---------------------------------------------------------

void TestShowEditsSimulator::writeImage_data()
{
    QTest::addColumn<int>("fileId");
    QTest::addColumn<bool>("equal");

    QTest::newRow("user image 5") << 5 << true;
    QTest::newRow("show picture") << 0 << true;
    QTest::newRow("notes") << -1 << true;
    QTest::newRow("user image 5, checksums differ") << 5 << false;
}

void TestShowEditsSimulator::writeImage()
{
    QFETCH(int, fileId);
    QFETCH(bool, equal);

    // The name under which the work folder holds each id: -1 is the notes, 0 the show picture, and
    // any other number a user image, such as Image5.png.
    const QString name = fileId < 0 ? QStringLiteral("Notes.txt")
        : fileId == 0               ? QStringLiteral("Show.png")
                                    : QStringLiteral("Image%1.png").arg(fileId);
    // The contents depend on the position and on the id, so a shifted, cut or exchanged file would
    // not compare equal. For image 5 the bytes begin 5, 12, 19.
    QByteArray bytes(3000, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + fileId);
    QVERIFY(writeTempFile(name, bytes));
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    // Set after the connect, so it decides only the checksum that follows this edit.
    m.setShowEditHandler([equal](const ShowEdit& edit) { return equal ? edit.oldCrc : edit.oldCrc + 1; });
    h->orv->lockVolatileShowOperations();
    const int from = m.frameCount();
    if (fileId < 0)
        h->device->requests().triggerWriteShowNotes(
            showFile(-1, TempFolder::filePath(name), stamp));
    else
        h->device->requests().triggerWriteShowImage(showFile(fileId, QString(), stamp));

    // The SET must carry the checksum id of this very file; a SET of another parameter is passed
    // over.
    const int set = m.waitForFrame(
        [&](const SimFrame& f) {
            return f.direction == SimFrame::FromApp && !f.isReply() && f.id == CARILLO_ID_SET_APP_PARAMETER
                && f.word(0) == quint32(fileId < 0 ? m.notesCrcId() : m.imageCrcId(fileId));
        },
        TestTimeout::bound(), from);
    QVERIFY(set >= 0);
    // In the SET's payload the id and the address come first, so the checksum is the third word.
    QCOMPARE(m.frames().at(set).word(2), CRC32_bytes(bytes.constData(), quint32(bytes.size())));
    // The file is complete on the mixer by the time its checksum is set: the upload goes first,
    // then the checksum that vouches for it.
    QCOMPARE(m.file(name), bytes);
    // The search starts at the SET, so the show's checksum must be asked for after the file's was
    // changed.
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_APP_PARAMETER), TestTimeout::bound(), set) >= 0);
    if (equal) {
        QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK), TestTimeout::bound(), set)
                >= 0);
        QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
        // A finish is the only operation recorded, since the change began in the program itself;
        // one from another controller is recorded as a remote add, as in remoteFileChange.
        QCOMPARE(operations(), QStringList { fileId < 0 ? "finishSetNotes" : "finishSetImage" });
    } else {
        QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), TestTimeout::bound(),
                               set)
                >= 0);
        // The message begins alike for images and notes, and the rest is left unchecked.
        QVERIFY(waitDialogText(QStringLiteral("The file received by the")));
        QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
    }
    // The file written is in the show (once the mixer agreed) or still in
    // the work folder, as it was.
    QCOMPARE(showOrTempFile(h->orv.get(), name), bytes);
}

void TestShowEditsSimulator::remoteFileChange_data()
{
    QTest::addColumn<int>("fileId");
    QTest::newRow("user image 3") << 3;
    QTest::newRow("show picture") << 0;
    QTest::newRow("notes") << -1;
}

void TestShowEditsSimulator::remoteFileChange()
{
    QFETCH(int, fileId);

    const QString name = fileId < 0 ? QStringLiteral("Notes.txt")
        : fileId == 0               ? QStringLiteral("Show.png")
                                    : QStringLiteral("Image%1.png").arg(fileId);
    // Removes what an earlier case may have left, so the contents found at the end can only have
    // come from the mixer.
    QFile::remove(TempFolder::filePath(name));
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    // The name is part of the contents, so one file taken for another would be noticed.
    const QByteArray bytes = QByteArray("changed by another controller ") + name.toLatin1();
    const int from = m.frameCount();
    m.consoleSetShowFile(fileId, bytes, stamp);
    // SHOW OK is the program's word that it has fetched the file and that the checksums agree, so
    // the contents can be compared after it.
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK), TestTimeout::bound(), from)
            >= 0);
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
    QCOMPARE(showOrTempFile(h->orv.get(), name), bytes);
    // The operation records the path in the work folder, where the download arrived, even if the
    // file has since moved into the show's own folder.
    const QString path = TempFolder::filePath(name);
    // The notes have no id to record, so their operation holds just the path and the time.
    const QString expected = fileId < 0 ? QStringLiteral("remoteAddNotesAt %1 %2").arg(path).arg(stamp)
                                        : QStringLiteral("remoteAddUserImageAt %1 %2 %3").arg(fileId).arg(path).arg(stamp);
    QCOMPARE(operations(), QStringList { expected });
}

void TestShowEditsSimulator::eraseOwnFiles()
{
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    h->orv->lockVolatileShowOperations();
    const int from = m.frameCount();
    // One request mixes the picture, the notes and an id out of range. The image slot takes -1 for
    // the notes as well, and 70 is passed over without refusing the other two.
    h->device->requests().triggerDeleteShowImage(showFiles({ 0, -1, 70 }, stamp));
    const int set = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), from);
    QVERIFY(set >= 0);
    // One multi-form SET: the show picture's and the notes' checksums, 0 each.
    const SimFrame frame = m.frames().at(set);
    // The payload is id, address, value and then one more id and value. The address stands only
    // once, so the second id is word 3 and not word 4.
    QCOMPARE(frame.word(0), quint32(m.imageCrcId(0)));
    QCOMPARE(frame.word(2), 0u);
    QCOMPARE(frame.word(3), quint32(m.notesCrcId()));
    QCOMPARE(frame.word(4), 0u);
    // One address and two pairs make five words. Had 70 been taken, a third pair would make it
    // seven.
    QCOMPARE(frame.size(), 5);
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK), TestTimeout::bound(), set) >= 0);
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
    // Each file has its own operation, in the order of the request, and there is no separate
    // finish as there is after a write.
    QCOMPARE(operations(), (QStringList { QStringLiteral("remoteRemoveUserImageAt 0 %1").arg(stamp),
                                          QStringLiteral("remoteRemoveNotes %1").arg(stamp) }));
}

void TestShowEditsSimulator::remoteMultipleDelete()
{
    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    const int from = m.frameCount();
    // Another controller removes three images in one edit, with 64 as the highest id in use here.
    // The show must receive one removal for each, in the order given and with the same time.
    m.consoleRemoveUserImages({ 2, 4, 64 }, stamp);
    QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK), TestTimeout::bound(), from)
            >= 0);
    QVERIFY(waitFor([&] { return locksFree(*h); }, TestTimeout::bound()));
    QCOMPARE(operations(), (QStringList { QStringLiteral("remoteRemoveUserImageAt 2 %1").arg(stamp),
                                          QStringLiteral("remoteRemoveUserImageAt 4 %1").arg(stamp),
                                          QStringLiteral("remoteRemoveUserImageAt 64 %1").arg(stamp) }));
}

// Generates the program's main function. The include after it brings in the meta-object code,
// which a Q_OBJECT class declared in a source file needs.
QTEST_MAIN(TestShowEditsSimulator)
#include "tst_show_edits_simulator.moc"
