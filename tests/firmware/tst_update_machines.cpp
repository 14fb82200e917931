// The two update flows step by step on a connection without a socket: which
// waypoints each step takes, the confirmation and Wi-Fi warning, the waits
// set before a reboot, and what is left for the connect sequence.

#include "DialogPress.h"
#include "BlackMachine.h"
#include "DeviceAlerts.h"
#include "CarilloDevice.h"
#include "ConnectionLifecycle.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "FileObject.h"
#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "StateEvent.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "UpdateFlows.h"
#include "WhiteMachine.h"

#include <QtTest>

#include <memory>

namespace {


// Turns a message into "id:first word", such as "6:8", or just the id when it has no words, or "-"
// for null. Later words are not shown, so a check on this text says nothing about them. The
// message stays with the caller.
QString describe(const CarilloMessage* message)
{
    if (!message)
        return QStringLiteral("-");
    const ConnectionTestPeer::Frame f = decodeFrame(*message->getBytes());
    if (f.words.isEmpty())
        return QString::number(f.id);
    return QStringLiteral("%1:%2").arg(f.id).arg(f.words[0]);
}

// Consumes what a waypoint returned. The message is taken out before the event is deleted and is
// freed on return. "-" stands both for no event and for an event without a message.
QString take(StateEvent* event)
{
    if (!event)
        return QStringLiteral("-");
    std::unique_ptr<CarilloMessage> message(event->takeMessage());
    delete event;
    return describe(message.get());
}

// Lets pending events run first, so that a dialog change queued by the last step is in place when
// a test reads it.
GenericDialogController* dialog()
{
    QCoreApplication::processEvents();
    return GenericDialogController::singleton();
}

// One connection with its mixer and both update machines, made afresh for each test. The record is
// declared first and so destroyed last, because the connection and the mixer are built from a
// pointer to it. The machines are borrowed from the connection and not deleted here.
struct Fixture {
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> connection;
    std::unique_ptr<OrvDevice> mixer;
    BlackMachine* black = nullptr;
    WhiteMachine* white = nullptr;
    // Number of end_update signals seen, which tells whether a flow announced its end.
    int endUpdates = 0;

    explicit Fixture(int model = 12)
    {
        const QString name = OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_model(model))
                             + QStringLiteral("\u2022Test");
        record.reset(new BonjourRecord(name, QHostAddress(QHostAddress::LocalHost), 50001));
        connection.reset(new CarilloDevice(record.get()));
        mixer.reset(new OrvDevice(false, record.get()));
        connection->setDevice(mixer.get());
        // qobject_cast gives null if the machine is of another type; startOnly() checks both
        // pointers before the other tests rely on them.
        black = qobject_cast<BlackMachine*>(connection->machines().blackMachine);
        white = qobject_cast<WhiteMachine*>(connection->machines().whiteMachine);
        // The lambda holds the address of this fixture, so the fixture must not be moved. With the
        // connection as context, the link ends with it.
        QObject::connect(&connection->events(), &ConnectionEvents::end_update, connection.get(), [this] { ++endUpdates; });
    }

    // Hits a waypoint and returns the reply as text. An input left at its default holds
    // std::monostate and is passed on as null, meaning a waypoint without data.
    QString hitBlack(int waypoint, const WaypointInput& input = WaypointInput())
    {
        return take(black->hitWaypoint(waypoint, std::holds_alternative<std::monostate>(input) ? nullptr : &input));
    }
    QString hitWhite(int waypoint, const WaypointInput& input = WaypointInput())
    {
        return take(white->hitWaypoint(waypoint, std::holds_alternative<std::monostate>(input) ? nullptr : &input));
    }
    // Describes the messages waiting to be sent and empties the queue, so a second call shows just
    // what was added since. The messages are handed over by takeQueued() and have to be deleted
    // here.
    QStringList queued()
    {
        QStringList out;
        const QList<CarilloMessage*> q = connection->link().takeQueued();
        for (const CarilloMessage* m : q)
            out << describe(m);
        qDeleteAll(q);
        return out;
    }
};

} // namespace

class TestUpdateMachines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startOnly();
    void yesUpdate_data();
    void yesUpdate();
    void archiveCollection();
    void returnOfTheMixer_data();
    void returnOfTheMixer();
    void rebootWaits_data();
    void rebootWaits();
    void updaterConfirmation();
    void finalReboot();

private:
    std::unique_ptr<TestHome> home;
};

void TestUpdateMachines::initTestCase()
{
    // Kept in a member so that the test home lasts for all tests of the class and not just for
    // this function.
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    // yesUpdate() expects this name in the dialog text, so it is set before any flow runs.
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    installUpdateFlows();
}

void TestUpdateMachines::init()
{
    // The dialog controller is a singleton; without the reset a dialog left by one test or row
    // would be seen by the next.
    GenericDialogController::singleton()->reset(true);
    QCoreApplication::processEvents();
}

// Nothing happens before the start; a second start changes nothing.
void TestUpdateMachines::startOnly()
{
    Fixture f;
    QVERIFY(f.black && f.white);
    QCOMPARE(f.hitBlack(BLACK_WAYPOINT_SOFT_INFO), QStringLiteral("-"));
    QVERIFY(!f.black->isRunning());
    // -1 is the step before the start; START leads to 0 and the first soft info to 1.
    QCOMPARE(f.black->getStep(), -1);
    QVERIFY(!dialog()->isShown());
    f.hitBlack(BLACK_WAYPOINT_START);
    QVERIFY(f.black->isRunning());
    QCOMPARE(f.black->getStep(), 0);
    f.hitBlack(BLACK_WAYPOINT_SOFT_INFO);
    QCOMPARE(f.black->getStep(), 1);
    // If a second start were obeyed, the step would fall back from 1 to 0.
    f.hitBlack(BLACK_WAYPOINT_START);
    QCOMPARE(f.black->getStep(), 1);
    // A waypoint that does not fit the step changes nothing.
    QCOMPARE(f.hitBlack(BLACK_WAYPOINT_FILE_CLOSED), QStringLiteral("-"));
    QCOMPARE(f.black->getStep(), 1);
}

void TestUpdateMachines::yesUpdate_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("warning");
    QTest::newRow("model 10: the Wi-Fi warning first") << 10 << true;
    QTest::newRow("model 12: at once") << 12 << false;
}

void TestUpdateMachines::yesUpdate()
{
    QFETCH(int, model);
    // When set, one more dialog stands between the first "yes" and the update.
    QFETCH(bool, warning);
    Fixture f(model);
    f.hitBlack(BLACK_WAYPOINT_START);
    f.hitBlack(BLACK_WAYPOINT_SOFT_INFO);
    QVERIFY(dialog()->isShown());
    QCOMPARE(dialog()->getTitleText(), QStringLiteral("Device Firmware Update"));
    QVERIFY(dialog()->getMessageText().startsWith(QStringLiteral("The %1 requires a firmware update to work with "
                                                                "this version of Tessara.")
                                                      .arg(f.mixer->modelName())));
    // Buttons are counted from 1, so this presses the first one.
    QVERIFY(pressWhenReadable(dialog(), 1));
    if (warning) {
        QVERIFY(dialog()->getMessageText().startsWith(QStringLiteral("This update will restart your")));
        // While the warning is open the mixer has not been told anything; the update request may
        // follow just after the second press.
        QVERIFY(f.queued().isEmpty());
        QVERIFY(pressWhenReadable(dialog(), 1));
    }
    QCOMPARE(dialog()->getTitleText(), QStringLiteral("Firmware Update In Progress"));
    QCOMPARE(dialog()->getButtonsText(), QStringList { "Abort" });
    // A component update without a data-format change: the manifest joins
    // the files and the update begins at once.
    QCOMPARE(f.queued(), QStringList { "6:8" });
    QCOMPARE(f.black->files.size(), 1);
    QCOMPARE(f.black->files[0]->name, QStringLiteral("manifest.xml"));
    QCOMPARE(int(f.black->fileCount), 1);
    // "Abort" ends it without a word to the mixer.
    QVERIFY(pressWhenReadable(dialog(), 1));
    // The flow stops, end_update is sent once, and the empty queue shows that no message went out.
    QVERIFY(!f.black->isRunning());
    QCOMPARE(f.endUpdates, 1);
    QVERIFY(f.queued().isEmpty());
}

// The state dump is kept only between SYNC CURRENT STATE and SYNC OK.
void TestUpdateMachines::archiveCollection()
{
    Fixture f(11);
    // Set by hand so that the flow archives the show and state first. Without it, as in
    // yesUpdate(), the same press leads straight to "6:8".
    f.connection->machines().connectMachine->firmware().fullUpdate = true;
    f.hitBlack(BLACK_WAYPOINT_START);
    f.hitBlack(BLACK_WAYPOINT_SOFT_INFO);
    QVERIFY(pressWhenReadable(dialog(), 1));
    QCOMPARE(f.queued(), QStringList { "9:5" });  // GET SHOW INFO
    f.hitBlack(BLACK_WAYPOINT_SHOW_INFO, ShowInfo { 1u, 2u });
    // Empties the queue so that messages from the show step do not mix with later ones.
    f.queued();
    QCOMPARE(f.hitBlack(BLACK_WAYPOINT_SHOW_PULLED), QStringLiteral("6:6"));
    QVERIFY(f.connection->machines().connectMachine->showComparison().archivedShowPending);
    f.hitBlack(BLACK_WAYPOINT_SYNC_STARTED);

    // Builds a run with a single value: three words, with the pid in word 0, the header left zero
    // in word 1 and the value in word 2.
    auto values = [](quint32 pid, quint32 value) {
        QByteArray bytes(12, '\0');
        auto* w = reinterpret_cast<quint32*>(bytes.data());
        w[0] = pid;
        w[2] = value;
        return WaypointInput(StateRun { pid, 5, true, 1, bytes, 0 });
    };
    f.hitBlack(BLACK_WAYPOINT_PARAMETERS, values(4, 0xABCDu));
    QVERIFY(f.black->snapshotInitializers[4].initialized);
    QCOMPARE(f.black->snapshotInitializers[4].value, 0xABCDu);
    QCOMPARE(f.hitBlack(BLACK_WAYPOINT_SYNC_OK), QStringLiteral("15:1"));  // SET BOOT CODE 1
    // The full update is now marked as done and the pending state as still to be restored. These
    // two flags are how the connect sequence learns what is left to do after the reboot.
    QVERIFY(!f.connection->machines().connectMachine->firmware().fullUpdate);
    QVERIFY(f.connection->machines().connectMachine->firmware().archivedStatePending);
    QFile archive(TempFolder::filePath(QStringLiteral("current_state.bin")));
    QVERIFY(archive.open(QIODevice::ReadOnly));
    // The size for model 11: 16 bytes of head and 4568 words, 16 + 18272.
    QCOMPARE(archive.size(), qint64(18288));

    // After SYNC OK nothing more is stored.
    f.hitBlack(BLACK_WAYPOINT_PARAMETERS, values(5, 0x1234u));
    QVERIFY(!f.black->snapshotInitializers[5].initialized);
    // The late values are dropped and do not move the flow either; it still waits at the sync
    // step.
    QCOMPARE(f.black->getStep(), int(BLACK_WAYPOINT_SYNC_OK));
    // Closes the file and deletes it, so that no archive is left behind for a later test.
    archive.remove();
}

// When the mixer comes back the flow ends; with an archive to restore the
// dialog stays for the connect sequence.
void TestUpdateMachines::returnOfTheMixer_data()
{
    QTest::addColumn<bool>("archiveWritten");
    QTest::newRow("nothing archived") << false;
    QTest::newRow("archive written") << true;
}

void TestUpdateMachines::returnOfTheMixer()
{
    QFETCH(bool, archiveWritten);
    Fixture f;
    f.hitBlack(BLACK_WAYPOINT_START);
    f.hitBlack(BLACK_WAYPOINT_SOFT_INFO);
    QVERIFY(pressWhenReadable(dialog(), 1));
    QVERIFY(dialog()->isShown());
    // Set by hand in place of the whole archive collection; the flag is all this step looks at to
    // tell the two rows apart.
    f.connection->machines().connectMachine->firmware().archivedStatePending = archiveWritten;
    // The same waypoint as at the beginning, but the update has been confirmed by now, so the flow
    // takes it as the mixer's return.
    f.hitBlack(BLACK_WAYPOINT_SOFT_INFO);
    QVERIFY(!f.black->isRunning());
    // With an archive pending, end_update is held back, because the restore is still to come.
    QCOMPARE(f.endUpdates, archiveWritten ? 0 : 1);
    // The dialog closes through the event loop, so the check is repeated until it holds or times
    // out.
    QTRY_COMPARE(dialog()->isShown(), archiveWritten);
}

void TestUpdateMachines::rebootWaits_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("delay");
    QTest::newRow("model 10") << 10 << 105000;
    QTest::newRow("model 12") << 12 << 20000;
}

void TestUpdateMachines::rebootWaits()
{
    QFETCH(int, model);
    QFETCH(int, delay);
    Fixture f(model);
    f.hitBlack(BLACK_WAYPOINT_START);
    f.hitBlack(BLACK_WAYPOINT_SOFT_INFO);
    // The flow accepts this waypoint straight after the soft info, so the archive steps need not
    // be played through to reach the reboot.
    const QString reboot = f.hitBlack(BLACK_WAYPOINT_BOOT_CODE_SET);
    // Message 5 is the reboot, and its first word names the application to start, which depends on
    // the model.
    QCOMPARE(reboot, QStringLiteral("5:%1").arg(OrvDeviceInfo::singleton()->bootAppId(TolvanEnums::CORVANE_model(model))));
    QCOMPARE(int(f.connection->lifecycle().pendingDelay()), delay);
    // The alert waits 15 seconds longer than the reconnect, so it cannot fire first: 20000 gives
    // 35000 for model 12, and 105000 gives 120000 for model 10.
    QCOMPARE(f.connection->alerts().updateDeadlineMs(), delay + 15000);
    QVERIFY(!f.black->isRunning());  // the updater takes over
}

// A mixer in its updater without a full update begun: the user is asked.
void TestUpdateMachines::updaterConfirmation()
{
    Fixture f;
    f.hitWhite(WHITE_WAYPOINT_START);
    QCOMPARE(f.hitWhite(WHITE_WAYPOINT_SOFT_INFO), QStringLiteral("14:1"));  // GET BOOT CODE
    // Boot code 1 produces no message, as the next move is up to the user.
    QCOMPARE(f.hitWhite(WHITE_WAYPOINT_BOOT_CODE, BootCode { 1u }), QStringLiteral("-"));
    QCOMPARE(dialog()->getButtonsText(), (QStringList { "Yes, Update", "No, Reboot", "No, Go Offline" }));
    QVERIFY(pressWhenReadable(dialog(), 1));
    QCOMPARE(dialog()->getTitleText(), QStringLiteral("Firmware Update In Progress"));
    // The same request that the black flow queues in yesUpdate().
    QCOMPARE(f.queued(), QStringList { "6:8" });
}

// The last processed file: the longest wait of all before the mixer returns.
void TestUpdateMachines::finalReboot()
{
    Fixture f;
    QString name = QStringLiteral("OrvT32-DSPA.ldr");
    // Put in place before the start. With a single file, its successful processing is also the end
    // of the list and leads to the reboot.
    f.white->files.append(new FileObject(name, CARILLO_FILE_FIRMWARE));
    f.white->fileCount = 1;
    f.hitWhite(WHITE_WAYPOINT_START);
    f.hitWhite(WHITE_WAYPOINT_SOFT_INFO);
    // With boot code 0 the flow goes on without a dialog, unlike the case in
    // updaterConfirmation().
    f.hitWhite(WHITE_WAYPOINT_BOOT_CODE, BootCode { 0u });
    f.hitWhite(WHITE_WAYPOINT_UPDATE_BEGUN);
    QVERIFY(f.white->files.isEmpty());  // taken off for posting
    // These must be hit in this order, as the steps of posting one file; none of them returns a
    // message.
    for (int w : { WHITE_WAYPOINT_FILE_OPENED, WHITE_WAYPOINT_FILE_SENT, WHITE_WAYPOINT_FILE_CLOSED })
        QCOMPARE(f.hitWhite(w), QStringLiteral("-"));
    QCOMPARE(f.hitWhite(WHITE_WAYPOINT_PROCESS_SUCCESS), QStringLiteral("5:2"));
    QCOMPARE(int(f.connection->lifecycle().pendingDelay()), 120000);
    // Again 15 seconds more than the wait itself: 120000 + 15000.
    QCOMPARE(f.connection->alerts().updateDeadlineMs(), 135000);
    // The black flow ends at its reboot, but this one keeps running and still takes the REBOOTED
    // waypoint.
    QVERIFY(f.white->isRunning());
    f.hitWhite(WHITE_WAYPOINT_REBOOTED);
    QCOMPARE(f.white->getStep(), int(WHITE_WAYPOINT_REBOOTED));
}

QTEST_GUILESS_MAIN(TestUpdateMachines)
#include "tst_update_machines.moc"
