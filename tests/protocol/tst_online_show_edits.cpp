// The show library's online forms end to end: a real library show as the
// mixer object's current show, connected and synchronised with the simulated
// mixer, edited through Show's own operations (which lock and ask the
// connection) and by another controller on the mixer. The mixer's show
// checksum comes from a twin of the show folder given the same edit, so an
// agreeing checksum means both sides really hold the same show.

#include "CarilloDevice.h"
#include "GenericDialogController.h"
#include "HandlerTestKit.h"
#include "OrvDeviceParameterModel.h"
#include "PackedText.h"
#include "Parameter.h"
#include "ParameterMachine.h"
#include "ShowDeviceLocator.h"
#include "Snapshot.h"
#include "SnapshotEditMachine.h"
#include "TestHome.h"
#include "ShowTwin.h"
#include "TransferHarness.h"
#include "TestTimeout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using ShowEdit = SimulatedMixer::ShowEdit;

SimulatedMixer::Config config()
{
    SimulatedMixer::Config c;
    c.model = 12;
    return c;
}

QStringList snapshotNames(const Show* show)
{
    QStringList out;
    for (int i = 1; i < show->snapshotCount(); ++i) {
        const Snapshot* snapshot = show->snapshotAtIndex(i);
        out << (snapshot ? snapshot->getName() : QStringLiteral("?"));
    }
    return out;
}


bool locksFree(TransferHarness& h)
{
    CarilloDevice* d = h.device.get();
    return !CarilloDeviceTestAccess::snapshotLockHeld(*d) && !d->machines().storeMachine->isRunning()
        && !d->machines().nameMachine->isRunning() && !d->machines().deleteMachine->isRunning()
        && !d->machines().parameterMachine->isRunning() && h.orv->showLockLevel() == 0 && !h.device->session().changesLocked();
}

} // namespace

class TestOnlineShowEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void localEdits_data();
    void localEdits();
    void consoleEdits_data();
    void consoleEdits();

private:
    // Connected and synchronised; the current show is a library show with
    // snapshots "A" and "B" whose checksum the mixer holds.
    std::unique_ptr<TransferHarness> connected();
    // Makes the mixer answer each show edit with the checksum of a twin of
    // the host show given the same edit.
    void followWithTwin(TransferHarness& h);
    // The show's checksum agreed and the show is the same when read back.
    void checkAgreed(TransferHarness& h, const QStringList& names, int from, bool showOk);

    std::unique_ptr<TestHome> home;
};

void TestOnlineShowEdits::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    ConnectMachine::setUrlOpener([](const QUrl&) {});
    registerConnectionRequestTypes();
}

void TestOnlineShowEdits::init()
{
    GenericDialogController::singleton()->reset(true);
    QCoreApplication::processEvents();
    ShowDatabase::singleton()->removeAllShows();
    ShowDatabase::singleton()->clearOperations();
}

void TestOnlineShowEdits::cleanup()
{
    ShowDeviceLocator::uninstall();
}

std::unique_ptr<TransferHarness> TestOnlineShowEdits::connected()
{
    auto h = std::make_unique<TransferHarness>(config());
    SimulatedMixer* mixer = &h->mixer;
    h->hostShow = [mixer](OrvDevice* device) {
        Show* show = ShowDatabase::singleton()->createNewShowFromDevice(device, true);
        ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
        ShowDatabase::singleton()->loadShowOntoDevice(show, device, nullptr);
        show->setName(QStringLiteral("Host show"));
        show->storeNewSnapshot();
        show->storeNewSnapshot();
        show->setSnapshotNameAtIndex(1, QStringLiteral("A"));
        show->setSnapshotNameAtIndex(2, QStringLiteral("B"));
        // The same show on both sides: no synchronisation question.
        mixer->setShowCrc(show->getCrc());
        return show;
    };
    if (!h->start(0))
        return nullptr;
    if (!waitFor([&] { return h->synchronised() && h->loadCurrent > 0; }, TestTimeout::bound()))
        return nullptr;
    if (GenericDialogController::singleton()->isShown())
        return nullptr;
    // The mixer object's requests reach the connection as the connectivity
    // manager wires them.
    OrvDevice* orv = h->orv.get();
    CarilloDevice* c = h->device.get();
    QObject::connect(orv, &OrvDevice::trigger_store_snapshot, &c->requests(), &DeviceRequests::triggerStoreSnapshot);
    QObject::connect(orv, &OrvDevice::trigger_delete_snapshot, &c->requests(), &DeviceRequests::triggerDeleteSnapshot);
    QObject::connect(orv, &OrvDevice::trigger_name_snapshot, &c->requests(), &DeviceRequests::triggerNameSnapshot);
    QObject::connect(orv, &OrvDevice::trigger_set_show_parameter, &c->requests(), &DeviceRequests::triggerSetShowParameter);
    QObject::connect(&c->events(), &ConnectionEvents::request_refused, orv, &OrvDevice::requestRefused);
    ShowDatabase::singleton()->clearOperations();
    return h;
}

void TestOnlineShowEdits::followWithTwin(TransferHarness& h)
{
    Show* show = h.orv->getCurrentShow();
    const QString folder = show->getPath();
    SimulatedMixer* mixer = &h.mixer;
    mixer->setShowEditHandler([folder, mixer](const ShowEdit& edit) {
        const quint32 timestamp = ShowTwin::timestampOf(*mixer, edit);
        quint32 crc = 0;
        QMetaObject::invokeMethod(
            qApp, [&] { crc = ShowTwin::crcAfterEdit(folder, edit, timestamp); }, Qt::BlockingQueuedConnection);
        return crc;
    });
}

void TestOnlineShowEdits::checkAgreed(TransferHarness& h, const QStringList& names, int from, bool showOk)
{
    SimulatedMixer& m = h.mixer;
    Show* show = h.orv->getCurrentShow();
    // The program compares the show checksums after every edit; a show
    // value's edit ends with SHOW OK once they agree.
    const int asked = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_GET_APP_PARAMETER), TestTimeout::bound(), from);
    QVERIFY(asked >= 0);
    QCOMPARE(m.frames().at(asked).word(0), quint32(h.orv->parameterModel()->infoCrcId()));
    if (showOk)
        QVERIFY(m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK), TestTimeout::bound(), from)
                >= 0);
    QVERIFY(waitFor([&] { return locksFree(h); }, TestTimeout::bound()));
    QVERIFY(m.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), from)
                .isEmpty());
    QVERIFY(!GenericDialogController::singleton()->isShown());
    QCOMPARE(snapshotNames(show), names);
    QCOMPARE(show->getCrc(), m.showCrc());
    // What the show wrote is what it holds.
    quint32 stored = 0;
    std::unique_ptr<Show> reread(Show::loadShowFromPath(nullptr, show->getPath(), &stored));
    QVERIFY(reread);
    QCOMPARE(reread->getCrc(), show->getCrc());
    QCOMPARE(int(reread->storedSnapshotCount()), names.size());
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(QString::fromUtf8(reread->snapshotRecord(i + 1).name), names.at(i));
    QVERIFY(h.device->isReady());
}

// ---- The show's own operations ------------------------------------------------------

void TestOnlineShowEdits::localEdits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("event");              // the request the mixer receives
    QTest::addColumn<QVector<quint32>>("words"); // its leading payload words
    QTest::addColumn<QStringList>("names");      // the show's snapshots afterwards

    const int store = CARILLO_AE_STORE_SNAPSHOT;
    QTest::newRow("store new") << "storeNew" << 3 << store << QVector<quint32> { 2, 3 } << QStringList { "A", "B", "" };
    QTest::newRow("store over 1") << "storeAt" << 1 << store << QVector<quint32> { 2, 1 } << QStringList { "A", "B" };
    QTest::newRow("rename 2") << "rename" << 2 << int(CARILLO_AE_NAME_SNAPSHOT) << QVector<quint32> { 5, 2 }
                              << QStringList { "A", "Chorus" };
    QTest::newRow("delete 1") << "delete" << 1 << int(CARILLO_AE_DELETE_SNAPSHOT) << QVector<quint32> { 3, 1 }
                              << QStringList { "B" };
    QTest::newRow("delete last") << "delete" << 2 << int(CARILLO_AE_DELETE_SNAPSHOT) << QVector<quint32> { 3, 2 }
                                 << QStringList { "A" };
    QTest::newRow("show parameter 1") << "parameter" << 1 << int(CARILLO_AE_SET_SHOW) << QVector<quint32> { 9 }
                                      << QStringList { "A", "B" };
}

void TestOnlineShowEdits::localEdits()
{
    QFETCH(QString, operation);
    QFETCH(int, index);
    QFETCH(int, event);
    QFETCH(QVector<quint32>, words);
    QFETCH(QStringList, names);

    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    Show* show = h->orv->getCurrentShow();
    QVERIFY(show && !show->getPath().isEmpty());
    QCOMPARE(snapshotNames(show), (QStringList { "A", "B" }));
    followWithTwin(*h);
    // The snapshot a store makes current already is, so the twin stores the
    // same mixer state as the show.
    if (operation.startsWith(QLatin1String("store"))) {
        OrvDeviceParameterModel* model = h->orv->parameterModel();
        if (Parameter* last = model->lastSnapshot())
            last->setLocalValue(index, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (Parameter* dirty = model->snapshotDirty())
            dirty->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
    const int from = m.frameCount();
    const quint32 before = show->getCrc();
    if (operation == QLatin1String("storeNew"))
        show->storeNewSnapshot();
    else if (operation == QLatin1String("storeAt"))
        show->storeSnapshotAtIndex(index);
    else if (operation == QLatin1String("rename"))
        show->setSnapshotNameAtIndex(index, QStringLiteral("Chorus"));
    else if (operation == QLatin1String("delete"))
        show->deleteSnapshotAtIndex(index);
    else
        show->setShowParameterAt(unsigned(index), 7u);

    // Online nothing changes before the mixer has taken the edit, and the
    // show's operations stay locked until the edit is over.
    QCOMPARE(show->getCrc(), before);
    if (operation != QLatin1String("rename"))
        QVERIFY(h->orv->showLockLevel() > 0);
    const int at = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, event), TestTimeout::bound(), from);
    QVERIFY(at >= 0);
    const SimFrame request = m.frames().at(at);
    QVERIFY2(request.payload.size() >= words.size(), qPrintable(request.toString()));
    QCOMPARE(request.payload.mid(0, words.size()), words);
    if (operation == QLatin1String("rename"))
        QCOMPARE(PackedText::unpackString(request.payload.constData() + 3, request.size() - 3),
                 QStringLiteral("Chorus"));
    if (operation == QLatin1String("parameter")) {
        const int set = m.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), at);
        QVERIFY(set >= 0);
        QCOMPARE(m.frames().at(set).word(0), quint32(index));
        QVERIFY(waitFor([&] { return show->showParameterWords().value(index) == 7u; }, TestTimeout::bound()));
    }
    checkAgreed(*h, names, from, operation == QLatin1String("parameter"));
    // Storing the unchanged state over a snapshot in the same second may
    // leave the show as it was.
    if (operation != QLatin1String("storeAt"))
        QVERIFY(show->getCrc() != before);
}

// ---- Another controller ---------------------------------------------------------------

void TestOnlineShowEdits::consoleEdits_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("held");  // the mixer announced the snapshot lock beforehand

    QTest::newRow("store new") << int(CARILLO_AE_STORE_SNAPSHOT) << 3 << QStringList { "A", "B", "" } << false;
    QTest::newRow("name 1") << int(CARILLO_AE_NAME_SNAPSHOT) << 1 << QStringList { "Verse", "B" } << false;
    QTest::newRow("delete 2") << int(CARILLO_AE_DELETE_SNAPSHOT) << 2 << QStringList { "A" } << false;
    QTest::newRow("delete 1, lock held") << int(CARILLO_AE_DELETE_SNAPSHOT) << 1 << QStringList { "B" } << true;
}

void TestOnlineShowEdits::consoleEdits()
{
    QFETCH(int, event);
    QFETCH(int, index);
    QFETCH(QStringList, names);
    QFETCH(bool, held);

    auto h = connected();
    QVERIFY(h);
    SimulatedMixer& m = h->mixer;
    followWithTwin(*h);
    if (held) {
        const int lockFrom = m.frameCount();
        m.sendLockChanges(4);
        QVERIFY(m.waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT), TestTimeout::bound(), lockFrom) >= 0);
        QVERIFY(waitFor([&] { return h->device->session().changesLocked(); }, TestTimeout::bound()));
    }
    if (event == CARILLO_AE_STORE_SNAPSHOT) {
        OrvDeviceParameterModel* model = h->orv->parameterModel();
        if (Parameter* last = model->lastSnapshot())
            last->setLocalValue(index, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (Parameter* dirty = model->snapshotDirty())
            dirty->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
    const int from = m.frameCount();
    // Each console form comes inside the mixer's own snapshot lock (LOCK
    // CHANGES 4 ... UNLOCK CHANGES 4).
    if (event == CARILLO_AE_STORE_SNAPSHOT)
        m.consoleStoreSnapshot(index);
    else if (event == CARILLO_AE_NAME_SNAPSHOT)
        m.consoleNameSnapshot(index, QStringLiteral("Verse"));
    else
        m.consoleDeleteSnapshot(index);
    checkAgreed(*h, names, from, false);
}

QTEST_MAIN(TestOnlineShowEdits)
#include "tst_online_show_edits.moc"
