// The connect sequence and the disconnect machine, step by step: each test
// drives the waypoints as the connection's handlers would and checks what
// the sequence answers, what it changes on the connection, the mixer object
// and the show library, and the dialogs it raises. No socket is involved;
// the end-to-end runs against the simulated mixer are in
// tst_connect_simulator.

#include "DialogPress.h"
#include "ConnectionTimings.h"
#include "DeviceAlerts.h"
#include "ShowRecheck.h"
#include "UpdateFlow.h"
#include "CarilloDevice.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "DisconnectMachine.h"
#include "FileObject.h"
#include "FileTransferObject.h"
#include "GenericDialogController.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "PostMachine.h"
#include "ProgressBarController.h"
#include "PullMachine.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "StateEvent.h"
#include "SubscribeMachine.h"
#include "TempFolder.h"
#include "TestHome.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

// What the cases reach of the connection besides the sequence: its session
// and its outgoing queue.
struct ConnectionAccess {
    // These hand out the session's own fields by reference, so a case that inserts "mac" or sets a
    // flag changes what the sequence reads in its next step.
    static QVariantMap& hardInfo(CarilloDevice& d) { return d.session().hardInfo; }
    // Points at the first element of an array indexed by lock level minus one: level 1 is element
    // 0, and level 2, set in lockWaitAndRecheck() while another user changes the show, is element
    // 1.
    static bool* lockFlags(CarilloDevice& d) { return d.session().lockLevelFlags; }
    static bool& showChanged(CarilloDevice& d) { return d.session().showChanged; }
    // Leaves the queue as it is. The messages still belong to the link, so callers read them and
    // must not delete them.
    static const QList<CarilloMessage*>& queue(const CarilloDevice& d) { return d.link().queued(); }
    // takeQueued() hands the messages over to the caller, so they are deleted here.
    static void clearQueue(CarilloDevice& d) { qDeleteAll(d.link().takeQueued()); }
};
using Access = ConnectionAccess;

namespace {

// Reported component versions, by component id.
using ComponentVersions = QMap<int, quint32>;

// A request as "id:word0" ("14:3" is GET SYSTEM STATUS 3), "id" for requests
// without payload, "-" for none.
QString describe(const CarilloMessage* message)
{
    if (!message)
        return QStringLiteral("-");
    const ConnectionTestPeer::Frame f = decodeFrame(*message->getBytes());
    // Tested before words[0] is read, because indexing an empty list is out of range. It also
    // keeps the forms apart: "4" is the software information request, "14:4" a status request.
    if (f.words.isEmpty())
        return QString::number(f.id);
    return QStringLiteral("%1:%2").arg(f.id).arg(f.words[0]);
}

// Takes the step result: its request described, the event released.
QString take(StateEvent* event)
{
    if (!event)
        return QStringLiteral("-");
    // The message is taken out before the event is deleted. From then on the unique_ptr owns it,
    // so a case can compare a step's answer without releasing anything itself.
    std::unique_ptr<CarilloMessage> message(event->takeMessage());
    delete event;
    return describe(message.get());
}

// Describes the waiting messages in queue order and then empties the queue, so a second call
// reports just what was queued since. A request that a step returns is read through take()
// instead; pushReports() meets both ways.
QStringList queued(CarilloDevice& d)
{
    QStringList out;
    for (const CarilloMessage* m : Access::queue(d))
        out << describe(m);
    Access::clearQueue(d);
    return out;
}

// Joins the model's name and a user name with a bullet (U+2022). The connection takes its identity
// from this string: opening() checks the model it yields, and disconnectMachine() finds "Test" as
// the user name.
QString serviceName(int model)
{
    return OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(model)) + QStringLiteral("\u2022Test");
}

// These strings follow describe(), so they hold the id and at most the first payload word. "6:0"
// is CONNECT, whose id 6 it shares with SYNC ("6:6"), identify ("6:4") and the tunnel request
// ("6:16").
const QString connectRequest = QStringLiteral("6:0");
const QString hardInfoRequest = QStringLiteral("3");
const QString softInfoRequest = QStringLiteral("4");
const QString syncRequest = QStringLiteral("6:6");
const QString showInfoRequest = QStringLiteral("9:5");
QString status(int code) { return QStringLiteral("14:%1").arg(code); }
// The part after the slash is the disconnect code. describe() stops at "6:1" and never gives this
// form, so a comparison with it needs describeDisconnect() or queuedDisconnects().
QString disconnectRequest(int code) { return QStringLiteral("6:1/%1").arg(code); }

// DISCONNECT carries its code in word 1.
QString describeDisconnect(const CarilloMessage* message)
{
    const ConnectionTestPeer::Frame f = decodeFrame(*message->getBytes());
    return QStringLiteral("%1:%2/%3").arg(f.id).arg(f.word(0)).arg(f.word(1));
}

// Like queued(), but a message with exactly two payload words is written with its second word too.
// DISCONNECT 1 becomes "6:1/1" while a lock status request stays "14:5", so one expected list can
// hold either.
QStringList queuedDisconnects(CarilloDevice& d)
{
    QStringList out;
    for (const CarilloMessage* m : Access::queue(d))
        out << (decodeFrame(*m->getBytes()).words.size() == 2 ? describeDisconnect(m) : describe(m));
    Access::clearQueue(d);
    return out;
}

// One connection with its mixer object, ready for its first waypoint. The connection and the mixer
// are built from the record's address, so the record is declared first: members are destroyed in
// reverse order and it goes last. The machine pointer is borrowed from the connection.
struct Fixture {
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> connection;
    std::unique_ptr<OrvDevice> mixer;
    ConnectMachine* machine = nullptr;

    explicit Fixture(int model = 12, bool withMixer = true)
    {
        record.reset(new BonjourRecord(serviceName(model), QHostAddress(QHostAddress::LocalHost), 50001));
        connection.reset(new CarilloDevice(record.get()));
        if (withMixer) {
            mixer.reset(new OrvDevice(false, record.get()));
            connection->setDevice(mixer.get());
        }
        machine = connection->machines().connectMachine;
    }

    int model() const { return connection->identity().model; }
    // The waypoint number the machine stands at: -1 before the first start, and unchanged by
    // CONNECT_STOP. It does not tell whether the sequence runs, so cases check isRunning()
    // besides.
    int step() const { return machine->getCurrentWaypoint(); }
    // Hits one waypoint and describes the request it answers with. An input left at its default
    // holds monostate and is passed on as a null pointer; otherwise the machine gets the address
    // of the argument, which lives until the call returns.
    QString hit(connect_waypoint waypoint, const WaypointInput& input = WaypointInput())
    {
        return take(machine->hitWaypoint(waypoint, std::holds_alternative<std::monostate>(input) ? nullptr : &input));
    }

    // A report that agrees with the program's own tables in data format and main application, so
    // that the version alone decides what the firmware check does. No component versions are
    // included; firmware() adds them.
    SoftwareInfo softInfo(quint32 version = 0x90000) const
    {
        const auto m = TolvanEnums::CORVANE_model(model());
        return SoftwareInfo { quint32(OrvDeviceInfo::singleton()->majorXmlVersionForModel(m)),
                              quint32(OrvDeviceInfo::singleton()->mainAppId(m)), version, {} };
    }

    // The opening of a mixer up to the software information request; the
    // answers on the way are the normal ones.
    bool open()
    {
        machine->hitWaypoint(CONNECT_START, nullptr);
        // The && chain stops at the first unexpected answer, so when this returns false the
        // machine still stands at the step that went wrong. After a full run it stands at step 14,
        // waiting for the software information.
        return hit(CONNECT_PING_REPLY) == connectRequest && hit(CONNECT_ACCEPTED) == QLatin1String("-")
               && hit(CONNECT_HARD_INFO_ASKED) == QLatin1String("-")
               && hit(CONNECT_MAX_WORDS_ASKED) == hardInfoRequest
               && hit(CONNECT_HARD_INFO, HardwareInfo { quint32(1), quint32(model()), 0 })
                      == status(2)
               && hit(CONNECT_MAX_WORDS) == QLatin1String("-") && hit(CONNECT_DEVICE_CONNECT) == status(3)
               && hit(CONNECT_DEVICE_NAME) == status(4) && hit(CONNECT_IP_ADDRESS) == status(6)
               && hit(CONNECT_IP_CONFIG) == softInfoRequest;
    }

    // Up to the first show information request (SYNC OK answered).
    bool synchronise()
    {
        // Relies on no manifest being filed for the model, since the firmware check then lets any
        // version of softInfo() pass. It ends in step 18 with the show information just asked, so
        // the recheck spacing is already running when this returns.
        const bool ok = open() && hit(CONNECT_SOFT_INFO, softInfo()) == syncRequest
                        && hit(CONNECT_SYNC_STARTED) == QLatin1String("-") && hit(CONNECT_SYNC_OK) == showInfoRequest;
        // What the meter subscription queued is its own business.
        Access::clearQueue(*connection);
        return ok;
    }

    // The device's number comes first, then the one of the computer. Swapping them would look up
    // the wrong show in the library.
    QString showInfo(quint32 deviceCrc, quint32 hostCrc)
    {
        return hit(CONNECT_SHOW_INFO, ShowInfo { deviceCrc, hostCrc });
    }
};

// Pending events are processed before the controller is handed out, so that what a step left to
// the event loop has happened by the time a case reads the title or presses a button.
GenericDialogController* dialog()
{
    QCoreApplication::processEvents();
    return GenericDialogController::singleton();
}

// The controller is a singleton that outlives each case, so a dialog left open by one would be
// read by the next.
void resetDialog()
{
    GenericDialogController::singleton()->reset(true);
    QCoreApplication::processEvents();
}

// Returns true once the file is open and all bytes were accepted. The file is closed when f goes
// out of scope on return, which flushes it, so the sequence can read it right afterwards. Truncate
// drops what an earlier case wrote.
bool writeTempFile(const QString& name, const QByteArray& bytes)
{
    QFile f(TempFolder::filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The manifests made below: the parser files them without owning them, so
// cleanup() deletes them once they are removed from it.
QList<ManifestObject*>& madeManifests()
{
    static QList<ManifestObject*> made;
    return made;
}

// A manifest for the model whose main version is version: every main
// component has build 7 and the files "c<id>a.bin", "c<id>b.bin"; the
// interface component lists "IPIF-PSoC3.cyacd", "IPIF-Bexley-PSoC3.cyacd" and
// "wifi.bin" besides.
ManifestObject* makeManifest(int model, quint32 version)
{
    const auto m = TolvanEnums::CORVANE_model(model);
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    auto* manifest = new ManifestObject(uchar(info->totalFirmwareComponents(m) + 1));
    madeManifests().append(manifest);
    manifest->mainScopeBuild = version;
    // Each component gets its index as id. With build 7 throughout, a case makes a component
    // differ by reporting another build for it; the rows use 3.
    for (int id = 0; id < manifest->components.size(); ++id) {
        ManifestComponent* c = manifest->components[id];
        c->id = id;
        c->build = 7;
        c->files = QStringList { QStringLiteral("c%1a.bin").arg(id), QStringLiteral("c%1b.bin").arg(id) };
        // The three extra files let the firmware rows tell which interface file a model is sent:
        // "wifi.bin" for model 9, "IPIF-PSoC3.cyacd" for model 1 and none for model 12.
        if (id == info->firmwareInterfaceComponentId(m))
            c->files << QStringLiteral("IPIF-PSoC3.cyacd") << QStringLiteral("IPIF-Bexley-PSoC3.cyacd")
                     << QStringLiteral("wifi.bin");
    }
    return manifest;
}

// The name under which a model's manifest is filed in the parser; models 1 to 3 share one.
// cleanup() removes these same seven names before it deletes the manifests, so a name added here
// has to be added there, or the parser keeps a pointer to a deleted object.
QString manifestName(int model)
{
    switch (model) {
    case 1:
    case 2:
    case 3:
        return QStringLiteral("ardwick");
    case 5:
        return QStringLiteral("calder");
    case 8:
        return QStringLiteral("jessop");
    case 9:
        return QStringLiteral("elstow");
    case 10:
        return QStringLiteral("fenwick");
    case 11:
        return QStringLiteral("garrow");
    default:
        return QStringLiteral("hollins");
    }
}

// Keeps the order of the list, so comparing the result also checks the order in which files are to
// be sent.
QStringList fileNames(const QList<FileObject*>& files)
{
    QStringList names;
    for (const FileObject* f : files)
        names << f->name;
    return names;
}

} // namespace

// The cases build their own Fixture or speaker connection, so they share no connection state. What
// they do share are the singletons and the temp folder: the dialog, the show library, the manifest
// parser and the files left for a restore. init() and cleanup() put those back between cases.
class TestConnectMachine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void transitionTable();
    void opening_data();
    void opening();
    void startAndStopRules();
    void pingReply_data();
    void pingReply();
    void refusal();
    void identity_data();
    void identity();
    void unsupportedHardwareNotice();
    void firmware_data();
    void firmware();
    void versionMismatchAnswers_data();
    void versionMismatchAnswers();
    void speaker_data();
    void speaker();
    void tunnel();
    void archivedState_data();
    void archivedState();
    void archivedStateRestore();
    void archivedStateFailedPush();
    void recorderOrder();
    void syncOkWithoutLock();
    void showComparison_data();
    void showComparison();
    void showDialogAnswers_data();
    void showDialogAnswers();
    void lockWaitAndRecheck();
    void unlockWithoutWait();
    void archivedShow_data();
    void archivedShow();
    void pushReports();
    void rechecksAreSpaced();
    void rechecksGiveUp();
    void disconnectMachine();

private:
    std::unique_ptr<TestHome> home;
    // Library shows made by a case, deleted in cleanup(). QPointer turns null when a show is
    // deleted elsewhere first, and deleting null does nothing, so a show is not deleted twice.
    QList<QPointer<Show>> shows;
};

void TestConnectMachine::initTestCase()
{
    // The show rechecks' spacing, waited out by several cases.
    ConnectionTimings::current().busyRecheckMs = 20;
    // Made before the first case runs, because the cases write files and use the show library. The
    // member keeps it alive for the whole run.
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    // An opener that does nothing, so that a "Download" answer does not start a browser.
    // versionMismatchAnswers() swaps in one that records the address.
    ConnectMachine::setUrlOpener([](const QUrl&) {});
}

void TestConnectMachine::init()
{
    resetDialog();
    ShowDatabase::singleton()->removeAllShows();
    ShowDatabase::singleton()->clearOperations();
    // Both files steer the restore after an update: the cookie names the mixer, the other holds
    // its state. Left over from one case, they could start a restore in another.
    for (const char* name : { "mac.cookie", "current_state.bin" })
        QFile::remove(TempFolder::filePath(QString::fromLatin1(name)));
}

void TestConnectMachine::cleanup()
{
    for (const QString& name : { QStringLiteral("ardwick"), QStringLiteral("calder"), QStringLiteral("hollins"),
                                 QStringLiteral("elstow"), QStringLiteral("jessop"), QStringLiteral("fenwick"),
                                 QStringLiteral("garrow") })
        ManifestParser::singleton()->removeManifest(name);
    qDeleteAll(madeManifests());
    madeManifests().clear();
    // This runs after the test function has returned, so its Fixture is gone. That matters because
    // a mixer may have a library show as its current show, as the "load library" outcome checks.
    qDeleteAll(shows);
    shows.clear();
}

// The requests of the identification as the device sees them, by model,
// option card and identification wish.
// The waypoint graph prints as one transition a line, and every waypoint
// has its row.
void TestConnectMachine::transitionTable()
{
    const QString table = ConnectMachine::transitionTable();
    qInfo("%s", qPrintable(table));
    QSet<int> events;
    // The first field of a line is the waypoint the row belongs to: "7 from 6 -> 7: identity
    // check" adds 7. Several rows for one waypoint collapse in the set.
    for (const QString& line : table.split(QLatin1Char('\n')))
        events.insert(line.section(QLatin1Char(' '), 0, 0).toInt());
    for (int w = CONNECT_START; w <= CONNECT_STOP; ++w) {
        // 5 is the one number between the start and the stop for which no row is asked.
        if (w != 5)
            QVERIFY2(events.contains(w), qPrintable(QString::number(w)));
    }
    QVERIFY(table.contains(QStringLiteral("7 from 6 -> 7: identity check")));
}

void TestConnectMachine::opening_data()
{
    // "requests" starts with the answer to CONNECT_DEVICE_CONNECT and ends with the software
    // information request; the steps before it are the same for all rows and are checked in
    // opening() itself.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("optionCard");
    QTest::addColumn<bool>("identify");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("model 12") << 12 << 0 << false
                              << QStringList { status(3), status(4), status(6), softInfoRequest };
    QTest::newRow("model 11") << 11 << 0 << false
                              << QStringList { status(3), status(4), status(6), softInfoRequest };
    QTest::newRow("model 10 asks the Wi-Fi record") << 10 << 0 << false
                                                    << QStringList { status(3), status(4), status(18), softInfoRequest };
    QTest::newRow("model 9 asks the Wi-Fi record") << 9 << 0 << false
                                                   << QStringList { status(3), status(4), status(18), softInfoRequest };
    // The extra question 14:7 needs both model 5 and option card 3. The two rows after it change
    // one of these each and expect it gone.
    QTest::newRow("model 5 with option card 3") << 5 << 3 << false
                                                << QStringList { status(3), status(7), status(4), status(6), softInfoRequest };
    QTest::newRow("model 5 with option card 2") << 5 << 2 << false
                                                << QStringList { status(3), status(4), status(6), softInfoRequest };
    QTest::newRow("model 12 with option card 3") << 12 << 3 << false
                                                 << QStringList { status(3), status(4), status(6), softInfoRequest };
    // With the identification wish the name and address questions are left out: identify goes out,
    // and its reply leads straight to the software information request.
    QTest::newRow("identify first") << 12 << 0 << true << QStringList { QStringLiteral("6:4"), softInfoRequest };
}

void TestConnectMachine::opening()
{
    QFETCH(int, model);
    QFETCH(int, optionCard);
    QFETCH(bool, identify);
    QFETCH(QStringList, requests);

    Fixture f(model);
    QCOMPARE(f.model(), model);
    // Both the wish and the option card are set before the start, because the sequence reads them
    // on its way through the opening.
    f.connection->wiring().identifyOnConnect = identify;
    Access::hardInfo(*f.connection).insert(QStringLiteral("Option Card"), QString::number(optionCard));
    QSignalSpy online(&f.connection->events(), &ConnectionEvents::device_online);

    f.machine->hitWaypoint(CONNECT_START, nullptr);
    QVERIFY(f.machine->isRunning());
    QVERIFY(f.connection->session().changesLocked());
    QCOMPARE(f.hit(CONNECT_PING_REPLY), connectRequest);
    QCOMPARE(online.count(), 0);
    QCOMPARE(f.hit(CONNECT_ACCEPTED), QStringLiteral("-"));
    // The connection counts as online with the acknowledgement of CONNECT, not with its sending:
    // the count was still 0 one step earlier.
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.at(0).at(0).toBool(), true);
    QCOMPARE(f.connection->wiring().state, ConnectionState::Online);
    QCOMPARE(f.hit(CONNECT_HARD_INFO_ASKED), QStringLiteral("-"));
    QCOMPARE(f.hit(CONNECT_MAX_WORDS_ASKED), hardInfoRequest);
    QCOMPARE(f.hit(CONNECT_HARD_INFO, HardwareInfo { quint32(1), quint32(model), 0 }), status(2));
    QCOMPARE(f.hit(CONNECT_MAX_WORDS), QStringLiteral("-"));

    // Each reply in turn, as the device answers the request before.
    QStringList got;
    got << f.hit(CONNECT_DEVICE_CONNECT);
    // Plays the device: each request is mapped to the waypoint that its reply hits. The software
    // information request has no entry.
    const QMap<QString, connect_waypoint> replyOf {
        { status(3), CONNECT_DEVICE_NAME }, { status(7), CONNECT_SUBDEVICE_NAME }, { status(4), CONNECT_IP_ADDRESS },
        { status(6), CONNECT_IP_CONFIG },   { status(18), CONNECT_NETWORK_CONFIG }, { QStringLiteral("6:4"), CONNECT_IDENTIFIED },
    };
    // Answers the latest request until one comes that has no reply in the map. For model 5 with
    // option card 3 the walk is 14:3, 14:7, 14:4, 14:6 and then 4, which ends it.
    while (replyOf.contains(got.last()))
        got << f.hit(replyOf.value(got.last()));
    QCOMPARE(got, requests);
    // The opening alone does not free the session. Changes stay locked until SYNC OK, as
    // recorderOrder() checks.
    QVERIFY(f.connection->session().changesLocked());
    QVERIFY(f.machine->isRunning());
}

void TestConnectMachine::startAndStopRules()
{
    Fixture f;
    // Stopped: nothing but the start acts.
    QCOMPARE(f.hit(CONNECT_PING_REPLY), QStringLiteral("-"));
    QCOMPARE(f.step(), -1);
    f.hit(CONNECT_STOP);
    QCOMPARE(f.step(), -1);

    // Cleared by hand, so that the check after the start proves that the start itself takes the
    // hold.
    f.connection->session().heldForConnect = false;
    f.hit(CONNECT_START);
    QVERIFY(f.connection->session().heldForConnect);
    QCOMPARE(f.step(), 0);
    // A CONNECT acknowledgement before CONNECT was sent is ignored.
    QSignalSpy online(&f.connection->events(), &ConnectionEvents::device_online);
    QCOMPARE(f.hit(CONNECT_ACCEPTED), QStringLiteral("-"));
    QCOMPARE(online.count(), 0);
    QCOMPARE(f.step(), 0);
    // A second start while running changes nothing.
    QCOMPARE(f.hit(CONNECT_PING_REPLY), connectRequest);
    f.hit(CONNECT_START);
    QCOMPARE(f.step(), 1);
    // A reply for a later step is ignored.
    QCOMPARE(f.hit(CONNECT_SOFT_INFO, f.softInfo()), QStringLiteral("-"));
    QCOMPARE(f.step(), 1);
    // Stopping keeps the step number, here 1, so a stopped machine cannot be told by its step.
    f.hit(CONNECT_STOP);
    QVERIFY(!f.machine->isRunning());
    QCOMPARE(f.step(), 1);
}

// A PING reply (the keep-alive's) by step: CONNECT from step 0, nothing
// where the sequence waits on purpose, back to step 0 elsewhere.
void TestConnectMachine::pingReply_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("after");

    // Each row gives the step to stand in, the answer to the PING reply and the step afterwards. A
    // restart answers nothing at once; it goes back to step 0, and the next PING reply sends
    // CONNECT.
    QTest::newRow("0 sends CONNECT") << 0 << connectRequest << 1;
    QTest::newRow("1 waits for the acknowledgement") << 1 << QStringLiteral("-") << 1;
    QTest::newRow("2 restarts") << 2 << QStringLiteral("-") << 0;
    QTest::newRow("8 restarts") << 8 << QStringLiteral("-") << 0;
    QTest::newRow("13 restarts") << 13 << QStringLiteral("-") << 0;
    // Steps 16, 21 and 23 wait for something a keep-alive must not cut short: a firmware decision
    // or restore, the user's answer about the show, or another user's change.
    QTest::newRow("16 waits for the firmware decision") << 16 << QStringLiteral("-") << 16;
    QTest::newRow("17 restarts") << 17 << QStringLiteral("-") << 0;
    QTest::newRow("18 restarts") << 18 << QStringLiteral("-") << 0;
    QTest::newRow("21 waits for the show answer") << 21 << QStringLiteral("-") << 21;
    QTest::newRow("22 restarts") << 22 << QStringLiteral("-") << 0;
    QTest::newRow("23 waits for another user") << 23 << QStringLiteral("-") << 23;
}

void TestConnectMachine::pingReply()
{
    QFETCH(int, step);
    QFETCH(QString, answer);
    QFETCH(int, after);

    Fixture f;
    // The walk of the normal path, with a version mismatch held at 16 and
    // the dialog held at 21.
    f.hit(CONNECT_START);
    const QList<QPair<connect_waypoint, WaypointInput>> walk {
        { CONNECT_PING_REPLY, {} },
        { CONNECT_ACCEPTED, {} },
        { CONNECT_HARD_INFO_ASKED, {} },
        { CONNECT_MAX_WORDS_ASKED, {} },
        { CONNECT_HARD_INFO, HardwareInfo { quint32(1), quint32(12), 0 } },
        { CONNECT_MAX_WORDS, {} },
        { CONNECT_DEVICE_CONNECT, {} },
        { CONNECT_DEVICE_NAME, {} },
        { CONNECT_IP_ADDRESS, {} },
    };
    // The step is tested before each hit, so step 0 needs no hit after the start. For 16 and above
    // no entry matches, the list runs to its end and the block below goes on from there.
    for (const auto& w : walk) {
        if (f.step() == step)
            break;
        f.hit(w.first, w.second);
    }
    if (step >= 16) {
        f.hit(CONNECT_IP_CONFIG);
        if (step == 16) {
            // A newer firmware than the manifest: the sequence waits in 16.
            ManifestParser::singleton()->fileManifest(QStringLiteral("hollins"), makeManifest(12, 0x10000));
        }
        // softInfo() reports version 0x90000. Against the 0x10000 of the manifest filed for step
        // 16 that is newer and the sequence waits; without a manifest the same report leads on to
        // the synchronisation.
        f.hit(CONNECT_SOFT_INFO, f.softInfo());
        if (step > 16) {
            f.hit(CONNECT_SYNC_STARTED);
            if (step > 17)
                f.hit(CONNECT_SYNC_OK);
            // The dialog of step 21 needs a current show, a previous model equal to the mixer's
            // and two different CRCs. With another previous model the device's show would be taken
            // without a question.
            if (step == 21) {
                f.mixer->setCurrentShow(new Show(f.mixer.get()));
                f.mixer->setPreviousModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
                f.showInfo(1, 2);
            } else if (step == 22) {
                f.hit(CONNECT_NO_SHOW_INFO);
            } else if (step == 23) {
                // Step 23 is reached through the missing show information, which asks the lock
                // status; level 2 in the reply then means that another user holds the show.
                f.hit(CONNECT_NO_SHOW_INFO);
                f.hit(CONNECT_LOCK_STATUS, LockStatus { 2 });
            }
        }
    }
    QCOMPARE(f.step(), step);

    QCOMPARE(f.hit(CONNECT_PING_REPLY), answer);
    QCOMPARE(f.step(), after);
    QVERIFY(f.machine->isRunning());
    // A restart must leave the session locked and the machine ready: one more PING reply sends
    // CONNECT again.
    if (after == 0) {
        QVERIFY(f.connection->session().changesLocked());
        QCOMPARE(f.hit(CONNECT_PING_REPLY), connectRequest);
    }
    ManifestParser::singleton()->removeManifest(QStringLiteral("hollins"));
}

void TestConnectMachine::refusal()
{
    Fixture f;
    f.hit(CONNECT_START);
    // Before CONNECT went out a refusal does not concern it.
    QCOMPARE(f.hit(CONNECT_REFUSED), QStringLiteral("-"));
    QVERIFY(f.machine->isRunning());
    f.hit(CONNECT_PING_REPLY);
    // The refusal is answered with one more CONNECT, although the sequence stops in the same call.
    // The returned request therefore counts even when isRunning() is false afterwards.
    QCOMPARE(f.hit(CONNECT_REFUSED), connectRequest);
    QVERIFY(!f.machine->isRunning());
    QCOMPARE(f.step(), 3);
}

void TestConnectMachine::identity_data()
{
    // "own" is the model the connection was made for, "reported" the one in the hardware
    // information. The outcome is the next request when the device is accepted, "DISCONNECT 2"
    // when it is turned away, or "mismatch" when another known model answers.
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("brand");
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("same model") << 12 << 1 << 12 << status(2);
    QTest::newRow("combined model accepts 1") << 3 << 1 << 1 << status(2);
    // Brand 7 leads to DISCONNECT 2 on the combined model as well; what the combined model is
    // lenient about is the model number.
    QTest::newRow("combined model accepts 2 of any brand") << 3 << 7 << 2 << QStringLiteral("DISCONNECT 2");
    QTest::newRow("model 1 accepts the combined model") << 1 << 1 << 3 << status(2);
    QTest::newRow("model 2 accepts the combined model") << 2 << 1 << 3 << status(2);
    // Models 1 and 2 both go with the combined model 3 but not with each other, so this is a
    // mismatch and not an unsupported device.
    QTest::newRow("model 1 does not accept 2") << 1 << 1 << 2 << QStringLiteral("mismatch");
    QTest::newRow("unsupported model") << 12 << 1 << 4 << QStringLiteral("DISCONNECT 2");
    QTest::newRow("other brand") << 12 << 2 << 12 << QStringLiteral("DISCONNECT 2");
    // Brand and model fields wider than the values this program knows.
    QTest::newRow("brand beyond the known brands") << 12 << 15 << 12 << QStringLiteral("DISCONNECT 2");
    // The low byte of 0x800C is 0x0C, which is 12. Cut down to a byte the value would pass for the
    // connection's own model, so the row holds just when the full width is compared.
    QTest::newRow("model beyond the known models") << 12 << 1 << 0x800C << QStringLiteral("DISCONNECT 2");
    QTest::newRow("model 12 on a model 11 connection") << 11 << 1 << 12 << QStringLiteral("mismatch");
}

void TestConnectMachine::identity()
{
    QFETCH(int, own);
    QFETCH(int, brand);
    QFETCH(int, reported);
    QFETCH(QString, outcome);

    Fixture f(own);
    QCOMPARE(f.model(), own);
    f.hit(CONNECT_START);
    for (connect_waypoint w : { CONNECT_PING_REPLY, CONNECT_ACCEPTED, CONNECT_HARD_INFO_ASKED, CONNECT_MAX_WORDS_ASKED })
        f.hit(w);
    QSignalSpy online(&f.connection->events(), &ConnectionEvents::device_online);
    QSignalSpy gone(&f.connection->events(), &ConnectionEvents::go_offline);
    const WaypointInput r = HardwareInfo { quint32(brand), quint32(reported), 0 };
    // The event is kept instead of using hit(), because describe() would show DISCONNECT as "6:1"
    // and lose the code that this case is about.
    StateEvent* event = f.machine->hitWaypoint(CONNECT_HARD_INFO, &r);

    if (outcome == QLatin1String("DISCONNECT 2")) {
        QVERIFY(event);
        std::unique_ptr<CarilloMessage> m(event->takeMessage());
        delete event;
        QCOMPARE(describeDisconnect(m.get()), disconnectRequest(2));
        // The sequence keeps running in step 7 after sending DISCONNECT. The notice follows once
        // the device has replied, which unsupportedHardwareNotice() plays through.
        QVERIFY(f.machine->isRunning());
        QCOMPARE(f.step(), 7);
    } else if (outcome == QLatin1String("mismatch")) {
        QCOMPARE(take(event), QStringLiteral("-"));
        // Unlike an unsupported device, a mismatch ends the sequence at once: no request is
        // returned, the connection reports itself offline and the notice is up without waiting for
        // a reply.
        QVERIFY(!f.machine->isRunning());
        QCOMPARE(online.count(), 1);
        QCOMPARE(online.at(0).at(0).toBool(), false);
        GenericDialogController* d = dialog();
        QVERIFY(d->isShown());
        QCOMPARE(d->getTitleText(), QStringLiteral("Device Mismatch"));
        QCOMPARE(d->getMessageText(),
                 QStringLiteral("The device at 127.0.0.1 is a %1 and does not match the selected device type, %2.\n"
                                "Please select the correct device type and try again.")
                     .arg(OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(reported)),
                          f.mixer->modelName()));
        QCOMPARE(d->getButtonsText(), QStringList { QStringLiteral("OK") });
        // A notice: Escape takes its "OK".
        QCOMPARE(d->getEscapeButton(), 1);
        QVERIFY(pressWhenReadable(d, 1));
        QCoreApplication::processEvents();
        QVERIFY(!d->isShown());
        // Neither the mismatch nor the "OK" queues a DISCONNECT.
        QVERIFY(Access::queue(*f.connection).isEmpty());
    } else {
        QCOMPARE(take(event), outcome);
        QCOMPARE(f.step(), 7);
    }
    // Only a mixer of another model makes the window leave the entry.
    QCOMPARE(gone.count(), outcome == QLatin1String("mismatch") ? 1 : 0);
}

void TestConnectMachine::unsupportedHardwareNotice()
{
    Fixture f;
    f.hit(CONNECT_START);
    for (connect_waypoint w : { CONNECT_PING_REPLY, CONNECT_ACCEPTED, CONNECT_HARD_INFO_ASKED, CONNECT_MAX_WORDS_ASKED })
        f.hit(w);
    // Model 4 is turned away with a DISCONNECT. The reply to it, hit on the next line, is what
    // stops the sequence and raises the notice.
    f.hit(CONNECT_HARD_INFO, HardwareInfo { quint32(1), quint32(4), 0 });
    QCOMPARE(f.hit(CONNECT_DISCONNECTED), QStringLiteral("-"));
    QVERIFY(!f.machine->isRunning());
    QCOMPARE(f.step(), 29);
    GenericDialogController* d = dialog();
    QVERIFY(d->isShown());
    QCOMPARE(d->getTitleText(), QStringLiteral("Disconnection Notice"));
    QCOMPARE(d->getMessageText(),
             QStringLiteral("Unrecognized device hardware!  Tessara cannot communicate with this device - going offline!"));

    // Elsewhere a DISCONNECT reply passes the sequence by.
    Fixture g;
    QVERIFY(g.open());
    QCOMPARE(g.hit(CONNECT_DISCONNECTED), QStringLiteral("-"));
    QVERIFY(g.machine->isRunning());
    // Still the step in which open() left it, so the reply neither moved nor stopped the sequence.
    QCOMPARE(g.step(), 14);
}

// The firmware decision at the software information: versions against the
// manifest, per model. Each row gives what follows: the request sent, whether
// the sequence goes on, which update flow runs with which files, the notice,
// and whether the connection ends.
namespace {

// The defaults describe a sequence that stopped without a request, an update flow or a notice. The
// functions below each start from them and set just what differs for their kind of ending, so a
// field added here needs a default that leaves the other rows as they are.
struct FirmwareOutcome {
    QString answer = QStringLiteral("-");  // the request the decision sends
    bool sequenceGoesOn = false;
    bool fullFlowRuns = false;             // the full update from the main application
    bool updaterFlowRuns = false;          // the update of a mixer in its updater
    QStringList files;                     // of the flow that runs
    bool fullUpdate = false;               // checked when the full flow runs
    int syncingReports = -1;               // -1: not checked
    int deviceXmlVersion = -1;             // remembered for later; -1: not checked
    QString title;                         // the notice shown; empty: none checked
    QString message;                       // its text starts so
    bool wholeMessage = false;             // ... or is exactly so
    QStringList buttons;                   // checked when not empty
    QStringList disconnects;               // queued DISCONNECTs, checked with a notice
    int wentOffline = 0;
};

// The firmware is accepted: SYNC goes out as the step's answer and syncing_changed is emitted
// once.
FirmwareOutcome synchronises()
{
    FirmwareOutcome o;
    o.answer = syncRequest;
    o.sequenceGoesOn = true;
    o.syncingReports = 1;
    return o;
}

// The sequence stays alive but sends nothing, and the data-format version it remembers is compared
// with the given one.
FirmwareOutcome waits(int deviceXmlVersion)
{
    FirmwareOutcome o;
    o.sequenceGoesOn = true;
    o.deviceXmlVersion = deviceXmlVersion;
    return o;
}

// The sequence itself stops when the update flow takes over, so sequenceGoesOn stays false.
// fullUpdate is a separate flag because an empty file list alone does not say what is to be
// updated.
FirmwareOutcome fullFlow(const QStringList& files, bool fullUpdate)
{
    FirmwareOutcome o;
    o.fullFlowRuns = true;
    o.files = files;
    o.fullUpdate = fullUpdate;
    return o;
}

FirmwareOutcome updaterFlow(const QStringList& files)
{
    FirmwareOutcome o;
    o.updaterFlowRuns = true;
    o.files = files;
    return o;
}

// The machine keeps running behind the dialog, and going offline is left to the answer;
// versionMismatchAnswers() presses the buttons.
FirmwareOutcome newerFirmware(const QString& modelName)
{
    FirmwareOutcome o;
    o.sequenceGoesOn = true;
    o.title = QStringLiteral("Version Mismatch");
    o.message = QStringLiteral("The firmware on the %1 is newer than this Tessara app.  Please "
                               "download the latest version of Tessara.")
                    .arg(modelName);
    o.wholeMessage = true;
    o.buttons = QStringList { QStringLiteral("Download Tessara"), QStringLiteral("Work Offline") };
    return o;
}

// The connection ends with a notice that names the reason.
FirmwareOutcome endsWith(const QString& reason, int disconnectCode)
{
    FirmwareOutcome o;
    o.title = QStringLiteral("Disconnection Notice");
    o.message = reason;
    o.disconnects = QStringList { disconnectRequest(disconnectCode) };
    o.wentOffline = 1;
    return o;
}

} // namespace

// QTest needs the type registered to carry it in a data column. The macro has to stand at global
// scope, which is why the anonymous namespace is closed above it.
Q_DECLARE_METATYPE(FirmwareOutcome)

void TestConnectMachine::firmware_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("withManifest");
    QTest::addColumn<quint32>("appId");          // 0: the main application
    QTest::addColumn<int>("xmlOffset");          // added to the model's data-format version
    QTest::addColumn<int>("versionOffset");      // device32 against the manifest's main version
    QTest::addColumn<ComponentVersions>("components");  // reported versions (id -> build)
    QTest::addColumn<FirmwareOutcome>("outcome");

    const auto info = OrvDeviceInfo::singleton();
    // Reports the same build for all main components of a model. 7 agrees with makeManifest()
    // throughout, 3 differs throughout.
    auto mains = [info](int model, quint32 build) {
        ComponentVersions c;
        const auto m = TolvanEnums::CORVANE_model(model);
        for (int id = info->firstMainComponentId(m); id <= info->lastMainComponentId(m); ++id)
            c.insert(id, build);
        return c;
    };
    const auto m12 = TolvanEnums::CORVANE_MODEL_HOLLINS;
    const QString name12 = info->stringFromModel(m12);
    const int xml12 = info->majorXmlVersionForModel(m12);
    const quint32 updater12 = quint32(info->bootAppId(m12));
    const int os12 = info->firmwareOSComponentId(m12);
    const int if12 = info->firmwareInterfaceComponentId(m12);
    // The first main component that is neither the OS nor the interface. Those two have rules of
    // their own, so a difference in this one shows the plain case: its two files are sent.
    int other12 = info->firstMainComponentId(m12);
    while (other12 == os12 || other12 == if12)
        ++other12;
    const QString otherFormat = QStringLiteral("The %1 uses data format version %2, but this Tessara app uses version %3")
                                    .arg(name12).arg(xml12 + 1).arg(xml12);

    QTest::newRow("equal version") << 12 << true << 0u << 0 << 0 << mains(12, 7) << synchronises();
    // With equal main versions the component builds are not acted on: all of them differ here and
    // the sequence still synchronises.
    QTest::newRow("equal version, components differ") << 12 << true << 0u << 0 << 0 << mains(12, 3) << synchronises();
    // The data format decides on its own: with an equal firmware version, a format one higher than
    // the program's still ends the connection with code 3.
    QTest::newRow("equal version, other data format") << 12 << true << 0u << 1 << 0 << mains(12, 7)
                                                      << endsWith(otherFormat, 3);
    // Five versions ahead would be a newer firmware, but without a manifest there is nothing to
    // compare with, so the connection goes on.
    QTest::newRow("no manifest") << 12 << false << 0u << 0 << 5 << mains(12, 7) << synchronises();
    QTest::newRow("no manifest, other data format") << 12 << false << 0u << 1 << 0 << mains(12, 7)
                                                    << endsWith(otherFormat, 3);
    {
        ComponentVersions c = mains(12, 7);
        // Build 3 against 7 in one component gives a list of just its two files and no full
        // update.
        c[other12] = 3;
        const QStringList files { QStringLiteral("c%1a.bin").arg(other12), QStringLiteral("c%1b.bin").arg(other12) };
        QTest::newRow("older, one component differs") << 12 << true << 0u << 0 << -1 << c << fullFlow(files, false);
        // The OS adds no files of its own to the list; its difference shows in the fullUpdate
        // flag, so the same two files are expected with the flag set.
        c[os12] = 3;
        QTest::newRow("older, the OS differs too") << 12 << true << 0u << 0 << -1 << c << fullFlow(files, true);
    }
    {
        ComponentVersions c = mains(12, 7);
        c[os12] = 3;
        QTest::newRow("older, only the OS differs") << 12 << true << 0u << 0 << -1 << c << fullFlow({}, true);
        c = mains(12, 7);
        // The interface component of model 12 has five files in the manifest, yet none is sent.
        // The list stays empty, and that makes it a full update, as in the next two rows.
        c[if12] = 3;
        QTest::newRow("older, interface of model 12 sends nothing") << 12 << true << 0u << 0 << -1 << c
                                                                   << fullFlow({}, true);
    }
    // The main version is older although each component agrees, so there is nothing to pick. The
    // update then runs as a full one with an empty list.
    QTest::newRow("older, nothing differs") << 12 << true << 0u << 0 << -1 << mains(12, 7) << fullFlow({}, true);
    QTest::newRow("older, no component reported") << 12 << true << 0u << 0 << -1 << ComponentVersions()
                                                  << fullFlow({}, true);
    {
        const auto m9 = TolvanEnums::CORVANE_MODEL_ELSTOW;
        ComponentVersions c = mains(9, 7);
        // Of the interface component's files a single one is sent, chosen by model; "c<id>a.bin"
        // and "c<id>b.bin" of that component are not.
        c[info->firmwareInterfaceComponentId(m9)] = 3;
        QTest::newRow("older, interface of model 9 sends wifi.bin")
            << 9 << true << 0u << 0 << -1 << c << fullFlow({ QStringLiteral("wifi.bin") }, false);
        const auto m1 = TolvanEnums::CORVANE_MODEL_ARDWICK;
        c = mains(1, 7);
        c[info->firmwareInterfaceComponentId(m1)] = 3;
        QTest::newRow("older, interface of model 1")
            << 1 << true << 0u << 0 << -1 << c << fullFlow({ QStringLiteral("IPIF-PSoC3.cyacd") }, false);
        const auto m5 = TolvanEnums::CORVANE_MODEL_CALDER;
        // All main components of model 5 differ here, so the loop below spells out the rule for
        // the list: in id order, without Dante, OS and interface components. The OS difference
        // sets fullUpdate as well.
        c = mains(5, 3);
        QStringList files;
        for (int id = info->firstMainComponentId(m5); id <= info->lastMainComponentId(m5); ++id) {
            if (!info->isDanteComponentForModel(m5, id) && id != info->firmwareOSComponentId(m5)
                && id != info->firmwareInterfaceComponentId(m5))
                files << QStringLiteral("c%1a.bin").arg(id) << QStringLiteral("c%1b.bin").arg(id);
        }
        QTest::newRow("older, model 5 leaves out Dante") << 5 << true << 0u << 0 << -1 << c << fullFlow(files, true);
    }
    QTest::newRow("newer") << 12 << true << 0u << 0 << 1 << mains(12, 7) << newerFirmware(name12);
    // A mixer in its updater reports no components. It gets the OS files whatever the versions
    // say: the main version here is equal to the manifest's.
    QTest::newRow("updater") << 12 << true << updater12 << 0 << 0 << ComponentVersions()
                             << updaterFlow({ QStringLiteral("c%1a.bin").arg(os12), QStringLiteral("c%1b.bin").arg(os12) });
    // Nothing to send to an updater without a manifest: refused, not waited on.
    QTest::newRow("updater, no manifest")
        << 12 << false << updater12 << 0 << 0 << ComponentVersions()
        << endsWith(QStringLiteral("The %1 is running its firmware updater").arg(name12), 1);
    // An application that is neither the main one nor the updater is not answered; the sequence
    // stays in step 16, where a PING reply does not restart it.
    QTest::newRow("other application") << 12 << true << 77u << 0 << 0 << mains(12, 7) << waits(0);
}

void TestConnectMachine::firmware()
{
    QFETCH(int, model);
    QFETCH(bool, withManifest);
    QFETCH(quint32, appId);
    QFETCH(int, xmlOffset);
    QFETCH(int, versionOffset);
    QFETCH(ComponentVersions, components);
    QFETCH(FirmwareOutcome, outcome);

    // The offset of a row is added to this: -1 reports 0x1d0008, which is older than the manifest,
    // and 1 reports 0x1d000a, which is newer.
    const quint32 mainVersion = 0x1d0009;
    if (withManifest)
        ManifestParser::singleton()->fileManifest(manifestName(model), makeManifest(model, mainVersion));
    Fixture f(model);
    QCOMPARE(f.model(), model);
    // A stale list from an earlier update is replaced.
    QString stale = QStringLiteral("stale.bin");
    f.connection->machines().blackMachine->files << new FileObject(stale, CARILLO_FILE_FIRMWARE);
    // Started so that there is something to stop: an updater flow must end the deadline, which is
    // then read back as -1.
    f.connection->alerts().startUpdateDeadline(60000);

    f.hit(CONNECT_START);
    f.hit(CONNECT_PING_REPLY);
    for (connect_waypoint w : { CONNECT_ACCEPTED, CONNECT_HARD_INFO_ASKED, CONNECT_MAX_WORDS_ASKED })
        f.hit(w);
    f.hit(CONNECT_HARD_INFO, HardwareInfo { quint32(1), quint32(model), 0 });
    f.hit(CONNECT_MAX_WORDS);
    // The identification wish shortens the way to the software information: the reply to identify
    // leads there directly, without the name and address questions.
    f.connection->wiring().identifyOnConnect = true;
    f.hit(CONNECT_DEVICE_CONNECT);
    f.hit(CONNECT_IDENTIFIED);

    const auto m = TolvanEnums::CORVANE_model(model);
    // The sum is formed in a signed 64-bit number, so that a negative offset is subtracted before
    // the result is narrowed to quint32.
    SoftwareInfo r = f.softInfo(quint32(qint64(mainVersion) + versionOffset));
    r.xmlVersion = quint32(OrvDeviceInfo::singleton()->majorXmlVersionForModel(m) + xmlOffset);
    if (appId != 0)
        r.appId = appId;
    for (auto it = components.cbegin(); it != components.cend(); ++it)
        r.components.insert(it.key(), it.value());
    QSignalSpy syncing(&f.connection->events(), &ConnectionEvents::syncing_changed);
    QSignalSpy goOffline(&f.connection->events(), &ConnectionEvents::go_offline);
    // A dialog raised on the way here must not be taken for the notice of the firmware decision.
    resetDialog();

    QCOMPARE(f.hit(CONNECT_SOFT_INFO, r), outcome.answer);
    // The step is 16 whatever the decision was. What differs between the rows is whether the
    // sequence still runs and which flow took over.
    QCOMPARE(f.step(), 16);
    UpdateFlow* black = f.connection->machines().blackMachine;
    UpdateFlow* white = f.connection->machines().whiteMachine;
    QCOMPARE(f.machine->isRunning(), outcome.sequenceGoesOn);
    QCOMPARE(black->isRunning(), outcome.fullFlowRuns);
    QCOMPARE(white->isRunning(), outcome.updaterFlowRuns);
    if (outcome.fullFlowRuns || outcome.updaterFlowRuns) {
        UpdateFlow* flow = outcome.fullFlowRuns ? black : white;
        QCOMPARE(fileNames(flow->files), outcome.files);
        // The flow keeps its count apart from the list, so both are checked. The stale file added
        // above must be in neither.
        QCOMPARE(int(flow->fileCount), outcome.files.size());
        for (const FileObject* file : flow->files)
            QCOMPARE(file->type, CARILLO_FILE_FIRMWARE);
    }
    if (outcome.fullFlowRuns)
        QCOMPARE(f.machine->firmware().fullUpdate, outcome.fullUpdate);
    if (outcome.updaterFlowRuns)
        QCOMPARE(f.connection->alerts().updateDeadlineMs(), -1);
    if (outcome.syncingReports >= 0)
        QCOMPARE(syncing.count(), outcome.syncingReports);
    if (outcome.deviceXmlVersion >= 0)
        QCOMPARE(int(f.machine->firmware().deviceXmlVersion), outcome.deviceXmlVersion);
    if (!outcome.title.isEmpty()) {
        GenericDialogController* d = dialog();
        QVERIFY(d->isShown());
        QCOMPARE(d->getTitleText(), outcome.title);
        if (outcome.wholeMessage)
            QCOMPARE(d->getMessageText(), outcome.message);
        else
            QVERIFY2(d->getMessageText().startsWith(outcome.message), qPrintable(d->getMessageText()));
        if (!outcome.buttons.isEmpty())
            QCOMPARE(d->getButtonsText(), outcome.buttons);
        // Reading the queue empties it, so this has to be the last look at it in this case.
        if (!outcome.disconnects.isEmpty())
            QCOMPARE(queuedDisconnects(*f.connection), outcome.disconnects);
    }
    QCOMPARE(goOffline.count(), outcome.wentOffline);
    f.connection->alerts().stopUpdateDeadline();
}

void TestConnectMachine::versionMismatchAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("opened");

    // Buttons are numbered from 1. Both answers queue a DISCONNECT and go offline, but the
    // download has code 3 and opens one address, while working offline has code 1 and opens none.
    QTest::newRow("download") << 1 << QStringList { disconnectRequest(3) } << true << true;
    QTest::newRow("work offline") << 2 << QStringList { disconnectRequest(1) } << true << false;
    QTest::newRow("a number that is no button: refused") << 4 << QStringList() << false << false;
}

void TestConnectMachine::versionMismatchAnswers()
{
    QFETCH(int, button);
    QFETCH(QStringList, queued);
    QFETCH(bool, offline);
    QFETCH(bool, opened);

    ManifestParser::singleton()->fileManifest(QStringLiteral("hollins"), makeManifest(12, 0x10000));
    QList<QUrl> urls;
    // The opener holds a reference to the local list, so the harmless one is put back at the end
    // of the case before the list goes out of scope.
    ConnectMachine::setUrlOpener([&urls](const QUrl& url) { urls << url; });
    Fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.hit(CONNECT_SOFT_INFO, f.softInfo(0x20000)), QStringLiteral("-"));
    GenericDialogController* d = dialog();
    QVERIFY(d->isShown());
    QSignalSpy goOffline(&f.connection->events(), &ConnectionEvents::go_offline);

    // The dialog has two buttons, so 4 is not one of them. press() must then return false and
    // leave the dialog, the queue and the sequence as they were.
    const bool isButton = button <= d->getButtonCount();
    // The dialog does not take an answer at once after it is shown; a press before isAnswerable()
    // would be refused and look like a wrong button.
    QVERIFY(QTest::qWaitFor([d] { return d->isAnswerable(); }, TestTimeout::bound()));
    QCOMPARE(d->press(button), isButton);
    QCoreApplication::processEvents();
    QCOMPARE(queuedDisconnects(*f.connection), queued);
    QCOMPARE(goOffline.count(), offline ? 1 : 0);
    QCOMPARE(f.machine->isRunning(), !offline);
    QCOMPARE(urls.size(), opened ? 1 : 0);
    QVERIFY(dialog()->shouldHideImmediately() == false || !dialog()->isShown());
    QCOMPARE(dialog()->isShown(), !isButton);
    ConnectMachine::setUrlOpener([](const QUrl&) {});
}

void TestConnectMachine::speaker_data()
{
    QTest::addColumn<int>("app");
    QTest::addColumn<int>("xml");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("running");

    // 18 is the data format that goes on to SYNC. With 17 the sequence sends nothing, keeps
    // running and remembers 17 as the device's format.
    QTest::newRow("main application") << 2 << 18 << syncRequest << true;
    QTest::newRow("main application, other data format") << 2 << 17 << QStringLiteral("-") << true;
    // "6:1" stands here for DISCONNECT with code 1; the body compares it in the longer form
    // "6:1/1".
    QTest::newRow("boot application") << 1 << 18 << QStringLiteral("6:1") << false;
    QTest::newRow("other application") << 5 << 18 << QStringLiteral("-") << true;
}

void TestConnectMachine::speaker()
{
    QFETCH(int, app);
    QFETCH(int, xml);
    QFETCH(QString, answer);
    QFETCH(bool, running);

    // A connection for a speaker: what differs from the Fixture's record is the name, and no mixer
    // object is set. Both objects live on the stack, with the record declared first so that it is
    // destroyed last.
    BonjourRecord record(QStringLiteral("SKERRY_A\u20221A2B3C"), QHostAddress(QHostAddress::LocalHost), 50001);
    CarilloDevice connection(&record);
    QCOMPARE(connection.identity().kind, DeviceKind::Speaker);
    ConnectMachine* machine = connection.machines().connectMachine;
    // hitWaypoint() hands its event to the caller. Deleting the result frees it, and does nothing
    // when the step returned null.
    delete machine->hitWaypoint(CONNECT_START, nullptr);
    // A speaker goes from its CONNECT message straight to the software
    // information.
    machine->placeAt(CONNECT_MAX_WORDS);
    QCOMPARE(take(machine->hitWaypoint(CONNECT_DEVICE_CONNECT, nullptr)), softInfoRequest);
    QSignalSpy goOffline(&connection.events(), &ConnectionEvents::go_offline);
    QSignalSpy syncing(&connection.events(), &ConnectionEvents::syncing_changed);
    const WaypointInput r = SoftwareInfo { quint32(xml), quint32(app), 1, {} };
    StateEvent* e = machine->hitWaypoint(CONNECT_SOFT_INFO, &r);
    std::unique_ptr<CarilloMessage> m(e ? e->takeMessage() : nullptr);
    delete e;
    QCOMPARE(m ? (answer == QLatin1String("6:1") ? describeDisconnect(m.get()) : describe(m.get())) : QStringLiteral("-"),
             answer == QLatin1String("6:1") ? disconnectRequest(1) : answer);
    QCOMPARE(machine->isRunning(), running);
    QCOMPARE(goOffline.count(), app == 1 ? 1 : 0);
    QCOMPARE(syncing.count(), answer == syncRequest ? 1 : 0);
    // The format is remembered when it is not 18; otherwise the field stays 0.
    QCOMPARE(int(machine->firmware().deviceXmlVersion), xml == 18 ? 0 : xml);
    if (answer == syncRequest) {
        // The speaker's sequence ends with its state.
        delete machine->hitWaypoint(CONNECT_SYNC_STARTED, nullptr);
        // A mixer would be asked for its show information here. The speaker gets no further
        // request: the sequence stops and changes are unlocked.
        QCOMPARE(take(machine->hitWaypoint(CONNECT_SYNC_OK, nullptr)), QStringLiteral("-"));
        QVERIFY(!machine->isRunning());
        QVERIFY(!connection.session().changesLocked());
    }
}

void TestConnectMachine::tunnel()
{
    Fixture f(8);
    QCOMPARE(f.connection->identity().kind, DeviceKind::MixerWithoutSendLists);
    QVERIFY(f.open());
    // On model 8 the software information is answered with the tunnel request ("6:16") where other
    // mixers get SYNC.
    QCOMPARE(f.hit(CONNECT_SOFT_INFO, f.softInfo()), QStringLiteral("6:16"));
    // While the tunnel request is unanswered, a PING reply sends nothing.
    QCOMPARE(f.hit(CONNECT_PING_REPLY), QStringLiteral("-"));
    QSignalSpy tunnel(&f.connection->events(), &ConnectionEvents::tunnel_to_mixer);
    // The acknowledgement ends the sequence in step 28 and emits tunnel_to_mixer once; there is no
    // synchronisation on this connection.
    QCOMPARE(f.hit(CONNECT_TUNNEL_ENABLED), QStringLiteral("-"));
    QVERIFY(!f.machine->isRunning());
    QCOMPARE(f.step(), 28);
    QCOMPARE(tunnel.count(), 1);

    // A disarmed tunnel is re-armed and reported to the disconnect machine,
    // which stays stopped.
    f.machine->firmware().tunnelArmed = false;
    QCOMPARE(take(f.machine->firmware().testTunnel(true)), QStringLiteral("-"));
    QVERIFY(f.machine->firmware().tunnelArmed);
    QVERIFY(!f.connection->machines().disconnectMachine->isRunning());
    // With false the test asks for the tunnel again, in contrast to the call above, which arms the
    // flag and sends nothing.
    QCOMPARE(take(f.machine->firmware().testTunnel(false)), QStringLiteral("6:16"));
}

// After an update the archived state is posted back only to the mixer it
// was taken from.
void TestConnectMachine::archivedState_data()
{
    QTest::addColumn<QString>("cookie");  // "-" for none
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("archive");
    QTest::addColumn<bool>("restored");

    const QString mac = QStringLiteral("02:00:00:5E:10:01");
    // The cookie may have more lines than the MAC address; the first one alone is compared, so
    // "\nrest" does not spoil the match.
    QTest::newRow("same mixer") << mac + QStringLiteral("\nrest") << mac << true << true;
    QTest::newRow("other mixer") << QStringLiteral("02:00:00:5E:10:02") << mac << true << false;
    QTest::newRow("same mixer, no archive") << mac << mac << false << false;
    // Two missing values must not count as the same mixer. This row has no cookie file, the next
    // an empty one, and neither may restore the archive although it exists.
    QTest::newRow("no cookie, no MAC") << QStringLiteral("-") << QString() << true << false;
    QTest::newRow("empty cookie, no MAC") << QString() << QString() << true << false;
}

void TestConnectMachine::archivedState()
{
    QFETCH(QString, cookie);
    QFETCH(QString, mac);
    QFETCH(bool, archive);
    QFETCH(bool, restored);

    if (cookie != QLatin1String("-"))
        QVERIFY(writeTempFile(QStringLiteral("mac.cookie"), cookie.toUtf8()));
    if (archive)
        QVERIFY(writeTempFile(QStringLiteral("current_state.bin"), QByteArray(400, '\x5a')));
    Fixture f;
    Access::hardInfo(*f.connection).insert(QStringLiteral("mac"), mac);
    // Stands for the state after an update. The address is set before it as well, because the
    // software information step compares it with the cookie.
    f.machine->firmware().archivedStatePending = true;
    QVERIFY(f.open());

    const QString answer = f.hit(CONNECT_SOFT_INFO, f.softInfo());
    // The wish is used up whether or not the state goes back, so a later connect does not try
    // again.
    QVERIFY(!f.machine->firmware().archivedStatePending);
    QCOMPARE(f.machine->firmware().applyingArchivedState, restored);
    if (!restored) {
        QCOMPARE(answer, syncRequest);
        QCOMPARE(f.connection->transfers().transferMachineCount(), 0);
        return;
    }
    // SYNC is held back while the archive is posted. The sequence waits in step 16 and the post
    // machine does the sending.
    QCOMPARE(answer, QStringLiteral("-"));
    QCOMPARE(f.step(), 16);
    QCOMPARE(f.connection->transfers().transferMachineCount(), 1);
    // Only direct children of the connection are searched, so the machine found is one the
    // connection itself owns.
    auto* post = f.connection->findChild<PostMachine*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(post);
    QVERIFY(post->isRunning());
    FileTransferObject* transfer = f.connection->transfers().getCurrentTransfer();
    QVERIFY(transfer);
    // The post machine and the connection must refer to the same transfer object, not to two
    // copies of the file.
    QCOMPARE(post->getFileToPost(), transfer);
    QCOMPARE(transfer->file->name, QStringLiteral("current_state.bin"));
    QCOMPARE(transfer->file->type, CARILLO_FILE_STATE);
    QCOMPARE(transfer->data->size(), 400);
    QCoreApplication::processEvents();
    QCOMPARE(ProgressBarController::singleton()->getDescription(), QStringLiteral("Applying archived state..."));
}

void TestConnectMachine::archivedStateRestore()
{
    const QString mac = QStringLiteral("02:00:00:5E:10:01");
    QVERIFY(writeTempFile(QStringLiteral("mac.cookie"), mac.toUtf8()));
    QVERIFY(writeTempFile(QStringLiteral("current_state.bin"), QByteArray(64, '\1')));
    Fixture f;
    Access::hardInfo(*f.connection).insert(QStringLiteral("mac"), mac);
    // Processing reported without a restore running changes nothing.
    QVERIFY(f.open());
    QCOMPARE(f.hit(CONNECT_FILES_PROCESSED), QStringLiteral("-"));
    f.machine->firmware().archivedStatePending = true;
    QCOMPARE(f.hit(CONNECT_SOFT_INFO, f.softInfo()), QStringLiteral("-"));
    QVERIFY(f.machine->firmware().applyingArchivedState);
    // A PING reply must not restart the sequence during the restore, or the state being posted
    // would be overtaken by a new CONNECT.
    QCOMPARE(f.hit(CONNECT_PING_REPLY), QStringLiteral("-"));
    QCOMPARE(f.step(), 16);

    // Once the mixer has processed the files, the archive is deleted and the device name is asked
    // again. applyingArchivedState stays set, because the reply to that question still belongs to
    // the restore.
    QCOMPARE(f.hit(CONNECT_FILES_PROCESSED), status(3));
    QVERIFY(!QFile::exists(TempFolder::filePath(QStringLiteral("current_state.bin"))));
    QVERIFY(f.machine->firmware().applyingArchivedState);
    QCOMPARE(f.step(), 16);
    QSignalSpy syncing(&f.connection->events(), &ConnectionEvents::syncing_changed);
    // In the opening this reply leads to 14:4. With applyingArchivedState set it sends SYNC
    // instead and clears the flag, so the step goes back from 16 to 11 and then on to 17.
    QCOMPARE(f.hit(CONNECT_DEVICE_NAME), syncRequest);
    QCOMPARE(syncing.count(), 1);
    QCOMPARE(f.step(), 11);
    QVERIFY(!f.machine->firmware().applyingArchivedState);
    QCOMPARE(f.hit(CONNECT_SYNC_STARTED), QStringLiteral("-"));
    QCOMPARE(f.step(), 17);
}

void TestConnectMachine::archivedStateFailedPush()
{
    const QString mac = QStringLiteral("02:00:00:5E:10:01");
    QVERIFY(writeTempFile(QStringLiteral("mac.cookie"), mac.toUtf8()));
    QVERIFY(writeTempFile(QStringLiteral("current_state.bin"), QByteArray(64, '\1')));
    Fixture f;
    Access::hardInfo(*f.connection).insert(QStringLiteral("mac"), mac);
    f.machine->firmware().archivedStatePending = true;
    QVERIFY(f.open());
    f.hit(CONNECT_SOFT_INFO, f.softInfo());
    QVERIFY(f.machine->firmware().applyingArchivedState);
    // A failed push does not hold up the connection: SYNC goes out at once, and the archive is
    // deleted so that it is not posted again later.
    QCOMPARE(f.hit(CONNECT_PUSH_FAILED), syncRequest);
    QVERIFY(!f.machine->firmware().applyingArchivedState);
    QVERIFY(!QFile::exists(TempFolder::filePath(QStringLiteral("current_state.bin"))));
}

void TestConnectMachine::recorderOrder()
{
    Fixture f(5);
    QVERIFY(f.open());
    QCOMPARE(f.hit(CONNECT_SOFT_INFO, f.softInfo()), syncRequest);
    f.hit(CONNECT_SYNC_STARTED);
    // Model 5 asks for its recorder's state after SYNC OK; the show information follows at the end
    // of that chain. The subscription runs and changes are unlocked already at this point.
    QCOMPARE(f.hit(CONNECT_SYNC_OK), status(8));
    QVERIFY(f.connection->machines().subscribeMachine->isRunning());
    QVERIFY(!f.connection->session().changesLocked());
    // A music list that arrives before the transport state moves nothing.
    QCOMPARE(f.hit(CONNECT_MUSIC_STATE), QStringLiteral("-"));
    QCOMPARE(f.hit(CONNECT_TRANSPORT_STATE), status(10));
    QCOMPARE(f.step(), 19);
    // "Songs.dat" ending in step 19 does not move; "Music.dat" does.
    QCOMPARE(f.hit(CONNECT_TRANSPORT_STATE), QStringLiteral("-"));
    QCOMPARE(f.step(), 19);
    QCOMPARE(f.hit(CONNECT_MUSIC_STATE), status(9));
    QCOMPARE(f.step(), 20);
    // The same waypoint acts by step: from 18 it asks 14:10, in 19 it does nothing, and from 20 it
    // asks the show information and goes back to 19. From there a music state can ask 14:9 again.
    QCOMPARE(f.hit(CONNECT_TRANSPORT_STATE), showInfoRequest);
    QCOMPARE(f.step(), 19);
    QCOMPARE(f.hit(CONNECT_MUSIC_STATE), status(9));
}

void TestConnectMachine::syncOkWithoutLock()
{
    Fixture f;
    QVERIFY(f.open());
    f.hit(CONNECT_SOFT_INFO, f.softInfo());
    f.hit(CONNECT_SYNC_STARTED);
    // Takes away the hold that the start set. SYNC OK still moves to step 18, but without the hold
    // it neither subscribes nor asks for the show.
    f.connection->session().heldForConnect = false;
    QCOMPARE(f.hit(CONNECT_SYNC_OK), QStringLiteral("-"));
    QCOMPARE(f.step(), 18);
    QVERIFY(!f.connection->machines().subscribeMachine->isRunning());
    // The next PING reply starts over.
    QCOMPARE(f.hit(CONNECT_PING_REPLY), QStringLiteral("-"));
    QCOMPARE(f.step(), 0);
}

// The comparison of the device's show with the mixer object's.
void TestConnectMachine::showComparison_data()
{
    QTest::addColumn<quint32>("deviceCrc");
    QTest::addColumn<quint32>("hostCrc");
    QTest::addColumn<bool>("hasShow");
    QTest::addColumn<int>("previousModel");
    QTest::addColumn<bool>("inLibrary");
    QTest::addColumn<int>("lockLevel");     // 0: none
    QTest::addColumn<bool>("showChanged");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("equal") << 5u << 5u << true << 12 << false << 0 << false << "load current";
    // Equal CRCs settle it, even when both are 0 and the mixer object has no show.
    QTest::newRow("both 0") << 0u << 0u << false << 0 << false << 0 << false << "load current";
    // The mixer object has no show to lose, so nothing is asked; and the library does not know the
    // device's show, so it is pulled.
    QTest::newRow("no current show, unknown show") << 5u << 0u << false << 12 << false << 0 << false << "pull";
    // The user is not asked when the previous model is not the mixer's own. The next row has the
    // same CRCs with model 12 and gets the dialog.
    QTest::newRow("other previous model, known show") << 5u << 6u << true << 11 << true << 0 << false << "load library";
    QTest::newRow("same previous model") << 5u << 6u << true << 12 << true << 0 << false << "dialog";
    // Level 1 lets the device's show be taken over, since nothing is changed on the mixer;
    // showDialogAnswers() finds that it does stop a push. Level 2 stops both.
    QTest::newRow("lock level 1 does not stop the device's show") << 5u << 6u << true << 11 << true << 1 << false
                                                                  << "load library";
    QTest::newRow("lock level 2 asks the lock status") << 5u << 6u << true << 11 << false << 2 << false << "lock status";
    QTest::newRow("show changed meanwhile") << 5u << 6u << true << 11 << false << 0 << true << "recheck";
}

void TestConnectMachine::showComparison()
{
    QFETCH(quint32, deviceCrc);
    QFETCH(quint32, hostCrc);
    QFETCH(bool, hasShow);
    QFETCH(int, previousModel);
    QFETCH(bool, inLibrary);
    QFETCH(int, lockLevel);
    QFETCH(bool, showChanged);
    QFETCH(QString, outcome);

    Fixture f;
    if (hasShow) {
        auto* show = new Show(f.mixer.get());
        show->setCrc(hostCrc);
        f.mixer->setCurrentShow(show);
    }
    f.mixer->setPreviousModel(TolvanEnums::CORVANE_model(previousModel));
    if (inLibrary) {
        // Known to the library by the device's CRC. It has no parent, so "shows" keeps it for
        // cleanup().
        auto* known = new Show;
        known->setCrc(deviceCrc);
        shows << known;
        ShowDatabase::singleton()->addShow(known);
    }
    QVERIFY(f.synchronise());
    if (lockLevel)
        Access::lockFlags(*f.connection)[lockLevel - 1] = true;
    Access::showChanged(*f.connection) = showChanged;
    QSignalSpy loadCurrent(&f.connection->events(), &ConnectionEvents::load_current_show);
    // synchronise() has just asked for the show information, and a recheck that comes too soon is
    // held back instead of queued. Waiting until one is due lets the rows that expect a request
    // find it in the queue at once.
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());

    QCOMPARE(f.showInfo(deviceCrc, hostCrc), QStringLiteral("-"));
    QCOMPARE(f.step(), 21);
    const QStringList operations = ShowDatabase::singleton()->operations();
    const QStringList sent = queued(*f.connection);
    if (outcome == QLatin1String("load current")) {
        QCOMPARE(loadCurrent.count(), 1);
        QVERIFY(!f.machine->isRunning());
        QVERIFY(operations.isEmpty());
    } else if (outcome == QLatin1String("pull")) {
        QVERIFY(f.connection->machines().pullMachine->isRunning());
        QVERIFY(f.machine->isRunning());
        QVERIFY(!f.machine->showComparison().deviceShowKnown);
        // The pull starts by asking the device to make its show ready.
        QCOMPARE(sent, QStringList { QStringLiteral("7:6") });
    } else if (outcome == QLatin1String("load library")) {
        // The library logs its operations as text, with the CRC as eight hex digits: 5 is written
        // "00000005".
        QCOMPARE(operations, QStringList { QStringLiteral("loadShowWithCrcOntoDevice %1").arg(deviceCrc, 8, 16, QLatin1Char('0')) });
        QVERIFY(!f.machine->isRunning());
        QCOMPARE(f.machine->showComparison().deviceShowCrc, deviceCrc);
        QCOMPARE(f.mixer->getCurrentShow(), shows.last().data());
    } else if (outcome == QLatin1String("dialog")) {
        GenericDialogController* d = dialog();
        QVERIFY(d->isShown());
        QCOMPARE(d->getTitleText(), QStringLiteral("Show Synchronization"));
        QCOMPARE(d->getMessageText(),
                 QStringLiteral("The %1 is running a different Show than this computer.  The two must be synchronized, "
                                "which can take up to 2 seconds per Snapshot and 30 seconds per Image.  Which Show would "
                                "you like to use?")
                     .arg(f.mixer->modelName()));
        QCOMPARE(d->getButtonsText(),
                 (QStringList { f.mixer->modelName(), QStringLiteral("computer"), QStringLiteral("Go Offline") }));
        QVERIFY(f.machine->isRunning());
        QVERIFY(operations.isEmpty());
        QVERIFY(f.machine->showComparison().deviceShowKnown);
    } else if (outcome == QLatin1String("lock status")) {
        QCOMPARE(sent, QStringList { status(5) });
        QVERIFY(f.machine->isRunning());
    } else if (outcome == QLatin1String("recheck")) {
        QCOMPARE(sent, QStringList { showInfoRequest });
        QCOMPARE(dialog()->getMessageText(), QStringLiteral("Another user has changed the mixer's Show.  Rechecking..."));
    }
    // The other outcomes settle the matter on the computer, so they must leave the queue empty.
    if (outcome != QLatin1String("lock status") && outcome != QLatin1String("recheck") && outcome != QLatin1String("pull"))
        QVERIFY(sent.isEmpty());
}

void TestConnectMachine::showDialogAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("lockLevel");
    QTest::addColumn<int>("showModel");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("running");

    const QString known = QStringLiteral("loadShowWithCrcOntoDevice 00000005");
    QTest::newRow("the mixer's show") << 1 << 0 << 12 << QStringList { known } << QStringList() << false;
    // Button 1 is the mixer's show, 2 the computer's, 3 goes offline. The push leaves the sequence
    // running, while taking the mixer's show ends it.
    QTest::newRow("the computer's show") << 2 << 0 << 12 << QStringList { QStringLiteral("pushCurrentShowToDevice") }
                                         << QStringList() << true;
    // A push would change the mixer's show, so even level 1 prevents it: the lock status is asked
    // and no operation is logged.
    QTest::newRow("the computer's show under lock level 1") << 2 << 1 << 12 << QStringList() << QStringList { status(5) }
                                                            << true;
    QTest::newRow("go offline") << 3 << 0 << 12 << QStringList() << QStringList { disconnectRequest(1) } << false;
    // The computer's show is of model 11 and the mixer is model 12, so going offline also loads
    // the device's current show; with a show of model 12 it does not.
    QTest::newRow("go offline with a show of another model")
        << 3 << 0 << 11 << QStringList { QStringLiteral("loadDevicesCurrentShow") } << QStringList { disconnectRequest(1) }
        << false;
    QTest::newRow("a number that is no button: refused") << 5 << 0 << 12 << QStringList() << QStringList() << true;
}

void TestConnectMachine::showDialogAnswers()
{
    QFETCH(int, button);
    QFETCH(int, lockLevel);
    QFETCH(int, showModel);
    QFETCH(QStringList, operations);
    QFETCH(QStringList, sent);
    QFETCH(bool, running);

    Fixture f;
    auto* show = new Show(f.mixer.get());
    show->setCrc(6);
    show->setDeviceModel(TolvanEnums::CORVANE_model(showModel));
    f.mixer->setCurrentShow(show);
    f.mixer->setPreviousModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
    auto* known = new Show;
    known->setCrc(5);
    shows << known;
    ShowDatabase::singleton()->addShow(known);
    QVERIFY(f.synchronise());
    // Different CRCs with an unchanged previous model raise the dialog. The library knows CRC 5,
    // so button 1 can load that show without a pull.
    f.showInfo(5, 6);
    GenericDialogController* d = dialog();
    QVERIFY(d->isShown());
    // Set after the dialog is up, so that it is the answer and not the comparison that meets the
    // lock.
    if (lockLevel)
        Access::lockFlags(*f.connection)[lockLevel - 1] = true;
    QSignalSpy goOffline(&f.connection->events(), &ConnectionEvents::go_offline);
    // The locked row expects its status request right after the press, which needs the spacing
    // since the last ask to have passed.
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());

    const bool isButton = button <= d->getButtonCount();
    QVERIFY(QTest::qWaitFor([d] { return d->isAnswerable(); }, TestTimeout::bound()));
    QCOMPARE(d->press(button), isButton);
    QCoreApplication::processEvents();
    QCOMPARE(ShowDatabase::singleton()->operations(), operations);
    QCOMPARE(queuedDisconnects(*f.connection), sent);
    QCOMPARE(f.machine->isRunning(), running);
    QCOMPARE(goOffline.count(), button == 3 ? 1 : 0);
    QCOMPARE(dialog()->isShown(), !isButton);
}

void TestConnectMachine::lockWaitAndRecheck()
{
    Fixture f;
    f.mixer->setOnline(true);
    QVERIFY(f.synchronise());
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());
    // Without show information the lock status is asked, to learn whether another user is at work
    // on the show.
    QCOMPARE(f.hit(CONNECT_NO_SHOW_INFO), status(5));
    QCOMPARE(f.step(), 22);
    // Element 1 is level 2, matching the LockStatus in the next line.
    Access::lockFlags(*f.connection)[1] = true;
    QCOMPARE(f.hit(CONNECT_LOCK_STATUS, LockStatus { 2 }), QStringLiteral("-"));
    QCOMPARE(f.step(), 23);
    QVERIFY(f.machine->showComparison().awaitingShowChange);
    QVERIFY(f.mixer->isAllShowOperationsLocked());
    QCOMPARE(dialog()->getMessageText(),
             QStringLiteral("Another user is already changing the mixer's Show.  Tessara will recheck the Show when the "
                            "change in progress is finished."));
    // Quiet while it waits.
    QCOMPARE(f.hit(CONNECT_PING_REPLY), QStringLiteral("-"));
    QCOMPARE(f.step(), 23);

    // The end of the other user's change clears the flag and the wait, closes the notice, marks
    // the show as changed and asks for the show information again.
    QCOMPARE(f.hit(CONNECT_UNLOCKED), showInfoRequest);
    QCOMPARE(f.step(), 24);
    QVERIFY(!f.machine->showComparison().awaitingShowChange);
    QVERIFY(!Access::lockFlags(*f.connection)[1]);
    QVERIFY(Access::showChanged(*f.connection));
    QVERIFY(!f.mixer->isShowOperationsLocked());
    QVERIFY(!dialog()->isShown());
    // The show information after the change compares again.
    QSignalSpy loadCurrent(&f.connection->events(), &ConnectionEvents::load_current_show);
    // showChanged was set by the unlock, yet equal CRCs still end in loading the current show.
    f.showInfo(9, 9);
    QCOMPARE(loadCurrent.count(), 1);
}

void TestConnectMachine::unlockWithoutWait()
{
    Fixture f;
    QVERIFY(f.synchronise());
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());
    f.hit(CONNECT_NO_SHOW_INFO);
    // Each ask starts the spacing anew, so the wait is needed again before the next one; otherwise
    // the request would be held and the step would answer "-".
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());
    QCOMPARE(f.hit(CONNECT_LOCK_STATUS, LockStatus { 0 }), showInfoRequest);
    QCOMPARE(f.step(), 23);
    // Nobody was waiting for a change, so the unlock moves the step but asks nothing and does not
    // mark the show as changed.
    QCOMPARE(f.hit(CONNECT_UNLOCKED), QStringLiteral("-"));
    QCOMPARE(f.step(), 24);
    QVERIFY(!Access::showChanged(*f.connection));
}

// A show pulled before an update is pushed back, only to the same mixer.
void TestConnectMachine::archivedShow_data()
{
    QTest::addColumn<bool>("sameMixer");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("stillPending");

    QTest::newRow("same mixer") << true << false << QStringList { QStringLiteral("pushCurrentShowToDevice") }
                                << QStringList() << false;
    // A lock only postpones the push: the lock status is asked and the archived show stays pending
    // for the next comparison.
    QTest::newRow("same mixer, locked") << true << true << QStringList() << QStringList { status(5) } << true;
    // For another mixer the wish is dropped and the shows are compared as usual, which ends the
    // sequence here because the CRCs are equal.
    QTest::newRow("other mixer") << false << false << QStringList() << QStringList() << false;
}

void TestConnectMachine::archivedShow()
{
    QFETCH(bool, sameMixer);
    QFETCH(bool, locked);
    QFETCH(QStringList, operations);
    QFETCH(QStringList, sent);
    QFETCH(bool, stillPending);

    QVERIFY(writeTempFile(QStringLiteral("mac.cookie"), QByteArrayLiteral("02:00:00:5E:10:01")));
    Fixture f;
    Access::hardInfo(*f.connection).insert(QStringLiteral("mac"),
                                           sameMixer ? QStringLiteral("02:00:00:5E:10:01") : QStringLiteral("02:00:00:5E:10:09"));
    // Set before synchronise(), standing for an update that pulled the show earlier.
    f.machine->showComparison().archivedShowPending = true;
    QVERIFY(f.synchronise());
    if (locked)
        Access::lockFlags(*f.connection)[0] = true;
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());
    QSignalSpy loadCurrent(&f.connection->events(), &ConnectionEvents::load_current_show);

    // The CRCs are equal on purpose. On the same mixer the archived show comes before the
    // comparison, so load_current_show must not be emitted there.
    f.showInfo(3, 3);
    QCOMPARE(ShowDatabase::singleton()->operations(), operations);
    QCOMPARE(queued(*f.connection), sent);
    QCOMPARE(f.machine->showComparison().archivedShowPending, stillPending);
    // Without the push the shows compare as usual.
    QCOMPARE(loadCurrent.count(), sameMixer ? 0 : 1);
    QCOMPARE(f.machine->isRunning(), sameMixer);
    if (sameMixer && !locked) {
        QCoreApplication::processEvents();
        QCOMPARE(ProgressBarController::singleton()->getDescription(), QStringLiteral("Posting archived show..."));
    }
}

void TestConnectMachine::pushReports()
{
    Fixture f;
    QVERIFY(f.synchronise());
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());
    // A refused push puts the lock status request in the queue itself and returns nothing, while a
    // failed push, further down, returns the same request as its answer. Neither moves the step
    // from 18.
    QCOMPARE(f.hit(CONNECT_PUSH_REFUSED), QStringLiteral("-"));
    QCOMPARE(queued(*f.connection), QStringList { status(5) });
    QCOMPARE(f.step(), 18);
    QTRY_VERIFY(f.machine->showComparison().rechecks().isDue());
    QCOMPARE(f.hit(CONNECT_PUSH_FAILED), status(5));
    QCOMPARE(f.step(), 18);
    f.hit(CONNECT_STOP);
    QVERIFY(!f.machine->isRunning());
    // After the stop a late report from a push must not send anything.
    QCOMPARE(f.hit(CONNECT_PUSH_REFUSED), QStringLiteral("-"));
    QVERIFY(queued(*f.connection).isEmpty());
}

// A recheck right after the last ask waits for its spacing, then goes out.
void TestConnectMachine::rechecksAreSpaced()
{
    // A spacing that even a sanitizer build on a busy machine does not
    // outlast between the ask and the recheck that must wait for it.
    const int shortSpacing = ConnectionTimings::current().busyRecheckMs;
    ConnectionTimings::current().busyRecheckMs = 1000;
    // Restores the short spacing on each way out of the function, also when a failing check
    // returns early; the cases after this one rely on it.
    const auto restore = qScopeGuard([shortSpacing] { ConnectionTimings::current().busyRecheckMs = shortSpacing; });
    Fixture f;
    QVERIFY(f.synchronise());
    // The show information was asked just now.
    QCOMPARE(f.hit(CONNECT_NO_SHOW_INFO), QStringLiteral("-"));
    // The request is neither returned nor queued yet, but held until the second since the last ask
    // is over.
    QVERIFY(f.machine->showComparison().rechecks().isHeld());
    QVERIFY(queued(*f.connection).isEmpty());
    QVERIFY(waitFor([&] { return !Access::queue(*f.connection).isEmpty(); }, TestTimeout::bound()));
    QCOMPARE(queued(*f.connection), QStringList { status(5) });
    QVERIFY(!f.machine->showComparison().rechecks().isHeld());

    // A held recheck is dropped when the sequence stops.
    f.hit(CONNECT_LOCK_STATUS, LockStatus { 0 });
    QVERIFY(f.machine->showComparison().rechecks().isHeld());
    f.hit(CONNECT_STOP);
    QVERIFY(!f.machine->showComparison().rechecks().isHeld());
    // A timer of the recheck's spacing started now fires after the machine's.
    bool spaced = false;
    QTimer::singleShot(ConnectionTimings::current().busyRecheckMs, Qt::PreciseTimer, [&spaced] { spaced = true; });
    QTRY_VERIFY(spaced);
    QVERIFY(queued(*f.connection).isEmpty());
}

// A device that never has show information: the loop ends after its bound
// with a notice and the connection goes offline.
void TestConnectMachine::rechecksGiveUp()
{
    Fixture f;
    QVERIFY(f.synchronise());
    QSignalSpy goOffline(&f.connection->events(), &ConnectionEvents::go_offline);
    int asks = 0;
    // The second condition is a safety stop: should the machine not give up, the loop still ends
    // and the check after it fails instead of hanging.
    while (f.machine->isRunning() && asks < 3 * ConnectShowComparison::maxRechecks) {
        // Chooses the reply the device owes: in steps 18 and 23 the show information was asked, so
        // it reports none; otherwise the lock status was asked, and it reports level 0. The two
        // then alternate.
        const bool noInfo = f.step() == CONNECT_SYNC_OK || f.step() == CONNECT_LOCK_STATUS;
        StateEvent* e = noInfo ? f.machine->hitWaypoint(CONNECT_NO_SHOW_INFO, nullptr) : nullptr;
        if (!noInfo) {
            const WaypointInput r = LockStatus { 0 };
            e = f.machine->hitWaypoint(CONNECT_LOCK_STATUS, &r);
        }
        // A request returned at once is released here. A held one reaches the queue when its
        // spacing is over, so the loop waits for it and clears the queue before it plays the next
        // reply.
        if (e) {
            take(e);
        } else if (f.machine->showComparison().rechecks().isHeld()) {
            QVERIFY(waitFor([&] { return !Access::queue(*f.connection).isEmpty(); }, 2000));
            queued(*f.connection);
        }
        ++asks;
    }
    QVERIFY(!f.machine->isRunning());
    // The count ends one above the bound, because the recheck that goes over it is counted too and
    // gives the notice instead of another ask.
    QCOMPARE(f.machine->showComparison().rechecks().count(), ConnectShowComparison::maxRechecks + 1);
    QCOMPARE(goOffline.count(), 1);
    QCOMPARE(queuedDisconnects(*f.connection), QStringList { disconnectRequest(1) });
    GenericDialogController* d = dialog();
    QCOMPARE(d->getTitleText(), QStringLiteral("Disconnection Notice"));
    QVERIFY(d->getMessageText().contains(QStringLiteral("did not settle its Show")));
}

void TestConnectMachine::disconnectMachine()
{
    Fixture f;
    DisconnectMachine* machine = f.connection->machines().disconnectMachine;
    QCOMPARE(machine->getStep(), -1);
    QVERIFY(!machine->isRunning());
    NetworkChange change;
    change.name = QStringLiteral("Renamed");
    change.isStatic = true;
    change.staticAddress = 0x0A000001u;
    const WaypointInput r = change;
    // The connection was never opened. The start moves the step from -1 to 0, but the machine does
    // not stay running and sends nothing.
    QCOMPARE(take(machine->hitWaypoint(DISCONNECT_START, &r)), QStringLiteral("-"));
    QVERIFY(!machine->isRunning());
    QCOMPARE(machine->getStep(), 0);
    // The name asked for was "Renamed"; the connection keeps the one from its service name.
    QCOMPARE(f.connection->identity().userName, QStringLiteral("Test"));
    // With the machine stopped in step 0 the later waypoints and the cancel have no effect,
    // although the same change is handed in each time.
    for (disconnect_waypoint w : { DISCONNECT_TUNNEL_TESTED, DISCONNECT_LABEL_SET, DISCONNECT_CANCEL }) {
        QCOMPARE(take(machine->hitWaypoint(w, &r)), QStringLiteral("-"));
        QVERIFY(!machine->isRunning());
        QCOMPARE(machine->getStep(), 0);
    }
    QVERIFY(Access::queue(*f.connection).isEmpty());
}


QTEST_GUILESS_MAIN(TestConnectMachine)
#include "tst_connect_machine.moc"
