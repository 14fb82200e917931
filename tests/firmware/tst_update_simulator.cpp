// Both firmware update flows end to end: a real connection, its connect
// sequence and the update flows against the simulated mixer on loopback,
// with the test firmware bundle (manifests and small stand-in images) that
// only this test carries. The flows' waits are shortened through
// UpdateTimings; the protocol's own timing is counted in ticks of a fast
// timer.

#include "DialogPress.h"
#include "BlackMachine.h"
#include "ConnectMachine.h"
#include "FileObject.h"
#include "GenericDialogController.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "PostMachine.h"
#include "OrvDeviceFactory.h"
#include "ProgressBarController.h"
#include "Show.h"
#include "ShowDeviceLocator.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TransferHarness.h"
#include "UpdateFlows.h"
#include "UpdateTimings.h"
#include "WhiteMachine.h"
#include "TestTimeout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr quint32 showCrc = 0x5EED0001u;
const auto hollins = TolvanEnums::CORVANE_MODEL_HOLLINS;

using Failure = SimulatedMixer::Failure;

bool waitFor(const std::function<bool()>& condition, int ms = TestTimeout::bound())
{
    return SimulatedMixer::waitUntil(condition, ms);
}

GenericDialogController* dialog()
{
    QCoreApplication::processEvents();
    return GenericDialogController::singleton();
}

bool waitDialog(const QString& title, const QString& containing = QString())
{
    return waitFor([&] {
        return dialog()->isShown() && dialog()->getTitleText() == title
               && (containing.isEmpty() || dialog()->getMessageText().contains(containing));
    });
}

ManifestObject* manifest() { return ManifestParser::singleton()->getManifest(QStringLiteral("hollins")); }

quint32 build(int component) { return manifest()->component(component)->build; }

// A mixer of model 12 whose firmware is older than the test manifest; the
// components listed differ from it, the others match. After installed
// firmware and the reboot it reports the manifest's versions.
SimulatedMixer::Config olderMixer(const QList<int>& differing)
{
    SimulatedMixer::Config c;
    c.model = 12;
    c.showCrc = showCrc;
    c.deviceVersion = manifest()->mainScopeBuild - 1;
    c.updatedDeviceVersion = manifest()->mainScopeBuild;
    c.rebootMs = 300;
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    for (int id = info->firstMainComponentId(hollins); id <= info->lastMainComponentId(hollins); ++id) {
        if (info->isDanteComponentForModel(hollins, id))
            continue;
        c.componentVersions.insert(quint32(id), differing.contains(id) ? build(id) - 1 : build(id));
        c.updatedComponentVersions.insert(quint32(id), build(id));
    }
    return c;
}

// The transfer archive of a real show, as a mixer holding it sends it; crc
// receives the show's checksum.
QByteArray showArchive(quint32* crc)
{
    QTemporaryDir dir;
    std::unique_ptr<OrvDevice> mixer(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Archived")));
    OrvDevice* device = mixer.get();
    ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
    std::unique_ptr<Show> show(
        Show::newShowAtPath(nullptr, dir.path(), TolvanEnums::CORVANE_MODEL_HOLLINS, device->parameterModel()));
    show->loadOntoDevice(device);
    show->setName(QStringLiteral("Archived show"));
    show->storeNewSnapshot();
    QFile zip(show->zipShow(false));
    *crc = show->getCrc();
    show->unloadFromDevice(device);
    ShowDeviceLocator::uninstall();
    return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

// The application's requests on one connection, as "id:word0", without
// pings, parameter traffic and file chunks.
QStringList requests(const SimulatedMixer& mixer, int connection)
{
    QStringList out;
    for (const SimFrame& f : mixer.frames()) {
        if (f.direction != SimFrame::FromApp || f.isReply() || f.connection != connection || f.damaged)
            continue;
        if (f.id == CARILLO_ID_PING || f.id == CARILLO_ID_SET_APP_PARAMETER || f.id == CARILLO_ID_SET_APP_STRING
            || f.id == CARILLO_ID_FILE_POST || f.id == CARILLO_ID_FILE_GET
            || (f.id == CARILLO_ID_GET_INFO && f.word(0) == 2))
            continue;
        out << (f.payload.isEmpty() ? QString::number(f.id) : QStringLiteral("%1:%2").arg(f.id).arg(f.payload[0]));
    }
    return out;
}

} // namespace

class TestUpdateSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fullUpdate();
    void componentUpdate();
    void failures_data();
    void failures();
    void updaterAsks_data();
    void updaterAsks();

private:
    std::unique_ptr<TestHome> home;
    QStringList progress;
    int endUpdates = 0;
    // Joins the harness's connection to the counters; call after start.
    void watch(TransferHarness& h)
    {
        QObject::connect(&h.device->events(), &ConnectionEvents::end_update, h.device.get(), [this] { ++endUpdates; });
        // As the connectivity manager marks a connection that failed.
        QObject::connect(&h.device->events(), &ConnectionEvents::device_fail, h.device.get(),
                         [](CarilloDevice* connection, uint) { connection->wiring().state = ConnectionState::Failed; });
    }
};

void TestUpdateSimulator::initTestCase()
{
    home.reset(new TestHome);
    QVERIFY(home->isValid());
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
    ConnectMachine::setUrlOpener([](const QUrl&) {});
    installUpdateFlows();
    ManifestParser::singleton()->parseManifest(QStringLiteral("hollins"), hollins,
                                               new ManifestObject(uchar(OrvDeviceInfo::singleton()->totalFirmwareComponents(hollins) + 1)));
    QVERIFY(manifest());
    QCOMPARE(manifest()->mainScopeBuild, 0x001d000au);
    connect(ProgressBarController::singleton(), &ProgressBarController::descriptionChanged, this,
            [this] { progress << ProgressBarController::singleton()->getDescription(); });
}

void TestUpdateSimulator::init()
{
    GenericDialogController::singleton()->reset(true);
    QCoreApplication::processEvents();
    ShowDatabase::singleton()->removeAllShows();
    ShowDatabase::singleton()->clearOperations();
    for (const char* name : { "current_state.bin", "mac.cookie", "Show.zip" })
        QFile::remove(TempFolder::filePath(QString::fromLatin1(name)));
    UpdateTimings& t = UpdateTimings::current();
    t.updaterRebootMs = t.updaterRebootWifiMs = 100;
    t.componentRebootMs = 100;
    t.finalRebootMs = 100;
    t.rebootMarginMs = 20000;
    t.componentTimerMs = 20000;
    t.finalTimerMs = 20000;
    progress.clear();
    endUpdates = 0;
}

void TestUpdateSimulator::cleanup()
{
    UpdateTimings::current() = UpdateTimings();
}

// Full update: archive (show pull, state dump, "current_state.bin"), boot
// code, reboot into the updater, the OS files posted and processed one by
// one, reboot into the main application, then the archived state goes back
// and the mixer is in use again with its values.
void TestUpdateSimulator::fullUpdate()
{
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    const int os = info->firmwareOSComponentId(hollins);
    SimulatedMixer::Config c = olderMixer({ os });
    // The mixer holds a real show, which the archive pulls and checks.
    quint32 mixerShowCrc = 0;
    const QByteArray archive = showArchive(&mixerShowCrc);
    QVERIFY(!archive.isEmpty());
    c.showCrc = mixerShowCrc;
    TransferHarness h(c);
    h.mixer.setFile(QStringLiteral("Show.zip"), archive);
    // The show archived before the update goes back unchanged.
    h.mixer.setShowEditHandler([mixerShowCrc](const SimulatedMixer::ShowEdit& edit) {
        return edit.kind == SimulatedMixer::ShowEdit::PushedShow ? mixerShowCrc : edit.oldCrc;
    });
    const int snapshotPid = 10;
    const quint32 kept = 0x3F000000u;
    h.mixer.setParameter(5, snapshotPid, kept);
    h.mixer.setString(5, 2, QStringLiteral("Kept label"));
    QVERIFY(h.start(mixerShowCrc));
    watch(h);

    QVERIFY(waitDialog(QStringLiteral("Device Firmware Update"), QStringLiteral("requires a firmware update")));
    QCOMPARE(dialog()->getButtonsText(), (QStringList { "Yes, Update", "No, Go Offline" }));
    // Going offline changes nothing on the mixer: Escape and the first
    // focus take it, never the update.
    QCOMPARE(dialog()->getEscapeButton(), 2);
    QVERIFY(h.device->machines().blackMachine->isRunning());
    QVERIFY(h.device->machines().connectMachine->firmware().fullUpdate);
    QVERIFY(pressWhenReadable(dialog(), 1));
    QVERIFY(waitDialog(QStringLiteral("Firmware Update In Progress")));

    // In the updater: what a new firmware would reset.
    QVERIFY(h.mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_REBOOT, 1), TestTimeout::bound()) >= 0);
    QVERIFY(QFile::exists(TempFolder::filePath(QStringLiteral("current_state.bin"))));
    QVERIFY(h.device->machines().connectMachine->firmware().archivedStatePending);
    QVERIFY(waitFor([&] { return h.mixer.runningAppId() == 1 && h.mixer.isListening(); }));
    h.mixer.setParameter(5, snapshotPid, 0);
    h.mixer.setString(5, 2, QString());

    // Back in the main application with the manifest's firmware, the state
    // restored and the update ended.
    QVERIFY(waitFor([&] { return h.mixer.deviceVersion() == manifest()->mainScopeBuild; }, 2 * TestTimeout::bound()));
    QVERIFY(waitFor([&] { return h.mixer.processedFiles().contains(QStringLiteral("current_state.bin")); },
                    2 * TestTimeout::bound()));
    const bool done = waitFor([&] { return h.synchronised() && endUpdates > 0; }, 2 * TestTimeout::bound());
    if (!done) {
        for (int n = 1; n <= h.mixer.connectionCount(); ++n)
            qInfo("connection %d: %s", n, qPrintable(requests(h.mixer, n).join(' ')));
        qInfo("progress: %s", qPrintable(progress.join('|')));
        qInfo("dialog: %s / %s", qPrintable(dialog()->getTitleText()), qPrintable(dialog()->getMessageText()));
        qInfo("synchronised %d, end %d, connect running %d waypoint %d", h.synchronised(), endUpdates,
              h.device->machines().connectMachine->isRunning(), int(h.device->machines().connectMachine->getCurrentWaypoint()));
    }
    QVERIFY(done);
    QCOMPARE(h.mixer.parameter(5, snapshotPid), kept);
    QCOMPARE(h.mixer.string(5, 2), QStringLiteral("Kept label"));
    QCOMPARE(h.mixer.userName(), QStringLiteral("Simulated"));
    QVERIFY(!h.device->machines().blackMachine->isRunning());
    QVERIFY(!h.device->machines().whiteMachine->isRunning());

    const QStringList first = requests(h.mixer, 1);
    const QStringList order { QStringLiteral("9:5"),   // GET SHOW INFO
                              QStringLiteral("6:6"),   // SYNC CURRENT STATE (the archive)
                              QStringLiteral("15:1"),  // SET BOOT CODE 1
                              QStringLiteral("5:1") }; // REBOOT into the updater
    int at = -1;
    for (const QString& r : order) {
        const int next = first.indexOf(r, at + 1);
        QVERIFY2(next > at, qPrintable(r + QStringLiteral(" in ") + first.join(' ')));
        at = next;
    }
    QVERIFY(!first.contains(QStringLiteral("6:8")));  // no BEGIN UPDATE in the main application

    const QStringList updater = requests(h.mixer, 2);
    const QStringList updaterOrder { QStringLiteral("14:1"), QStringLiteral("6:8"), QStringLiteral("10:1"),
                                     QStringLiteral("6:10"), QStringLiteral("6:10"), QStringLiteral("5:2") };
    at = -1;
    for (const QString& r : updaterOrder) {
        const int next = updater.indexOf(r, at + 1);
        QVERIFY2(next > at, qPrintable(r + QStringLiteral(" in ") + updater.join(' ')));
        at = next;
    }
    QCOMPARE(updater.count(QStringLiteral("6:10")), 2);  // each OS file processed on its own
    QCOMPARE(h.mixer.processedFiles().mid(0, 2), manifest()->component(os)->files);
    for (const char* text : { "Posting file 1 of 2...", "Processing file 1 of 2...", "Posting file 2 of 2...",
                                 "Processing file 2 of 2..." })
        QVERIFY2(progress.contains(QString::fromLatin1(text)), qPrintable(progress.join('|')));
    QVERIFY(progress.contains(QStringLiteral("Archiving mixer's current Show...")));
    QVERIFY(progress.contains(QStringLiteral("Applying archived state...")));
}

// Component update: the differing components' files and the manifest posted
// to the running mixer, processed together, then a reboot.
void TestUpdateSimulator::componentUpdate()
{
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    const int app = info->firmwareAppComponentId(hollins);
    const int dsp = info->firmwareDSPComponentId(hollins);
    TransferHarness h(olderMixer({ app, dsp }));
    QVERIFY(h.start(showCrc));
    watch(h);
    QVERIFY(waitDialog(QStringLiteral("Device Firmware Update")));
    QCOMPARE(int(h.device->machines().blackMachine->fileCount), 3);
    QVERIFY(pressWhenReadable(dialog(), 1));

    QVERIFY(waitFor([&] { return h.mixer.connectionCount() >= 2 && h.synchronised() && endUpdates > 0; },
                    2 * TestTimeout::bound()));
    QCOMPARE(h.mixer.deviceVersion(), manifest()->mainScopeBuild);
    const QStringList expected { "BlackApp", "OrvT32-DSPA.ldr", "OrvT32-DSPB.ldr", "manifest.xml" };
    QCOMPARE(h.mixer.processedFiles(), expected);
    // The images went unchanged.
    QFile image(QStringLiteral(":/firmware/hollins/BlackApp"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    QCOMPARE(h.mixer.file(QStringLiteral("BlackApp")), image.readAll());

    const QStringList first = requests(h.mixer, 1);
    QCOMPARE(first.count(QStringLiteral("6:10")), 1);  // one PROCESS FILES after the last file
    QVERIFY(first.indexOf(QStringLiteral("6:8")) < first.indexOf(QStringLiteral("6:10")));
    QVERIFY(first.indexOf(QStringLiteral("6:10")) < first.indexOf(QStringLiteral("5:2")));
    QVERIFY(!first.contains(QStringLiteral("6:6")));  // no archive without a data-format change
    for (int n = 1; n <= 4; ++n)
        QVERIFY2(progress.contains(QStringLiteral("Posting file %1 of 4...").arg(n)), qPrintable(progress.join('|')));
    QVERIFY(progress.contains(QStringLiteral("Processing update files...")));
    QVERIFY(progress.contains(QStringLiteral("Firmware update completed - rebooting.\nThis may take a while...")));
    QVERIFY(!QFile::exists(TempFolder::filePath(QStringLiteral("current_state.bin"))));
}

void TestUpdateSimulator::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("reboot never comes back") << "reboot" << "Device Firmware Update" << "doesn't appear to be connected";
    QTest::newRow("file refused") << "post" << "Disconnection Notice" << "did not accept the file BlackApp";
    QTest::newRow("file open refused") << "open" << "Disconnection Notice" << "Unable to open a required file";
    QTest::newRow("processing failed") << "process" << "Device Firmware Update" << "could not install";
}

void TestUpdateSimulator::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const int app = OrvDeviceInfo::singleton()->firmwareAppComponentId(hollins);
    SimulatedMixer::Config c = olderMixer({ app });
    if (fault == QLatin1String("reboot")) {
        c.rebootMs = 10 * 60 * 1000;
        // Beyond the connection's own retry (its play-dead time, 2 s and a
        // 4 s watchdog), so that the mixer counts as offline.
        UpdateTimings::current().componentTimerMs = 8000;
    }
    TransferHarness h(c);
    QVERIFY(h.start(showCrc));
    watch(h);
    QVERIFY(waitDialog(QStringLiteral("Device Firmware Update")));
    SimulatedMixer::FailureRule rule;
    if (fault == QLatin1String("post"))
        rule.mode = Failure::RejectFilePost;
    else if (fault == QLatin1String("open"))
        rule.mode = Failure::RefuseFileOpen;
    else if (fault == QLatin1String("process"))
        rule.mode = Failure::ProcessFilesFailure;
    if (rule.mode != Failure::None)
        h.mixer.setFailure(rule);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(pressWhenReadable(dialog(), 1));
    QVERIFY(waitDialog(title, text));
    if (fault == QLatin1String("reboot")) {
        // The update timer: the play-dead time and the margin, not longer.
        QVERIFY(clock.elapsed() >= 7500);
        QCOMPARE(dialog()->getButtonsText(), QStringList { "Continue" });
        QCOMPARE(dialog()->getEscapeButton(), 0);
    } else {
        QVERIFY(waitFor([&] { return endUpdates > 0; }));
        QVERIFY(!h.device->machines().blackMachine->isRunning());
        // Nothing was rebooted after a failure.
        QVERIFY(h.mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_REBOOT)).isEmpty());
    }
}

// A mixer found in its updater without a full update begun asks the user.
void TestUpdateSimulator::updaterAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("request");
    QTest::newRow("No, Reboot") << 2 << "5:2";
    QTest::newRow("No, Go Offline") << 3 << "6:1";
}

void TestUpdateSimulator::updaterAsks()
{
    QFETCH(int, button);
    QFETCH(QString, request);
    SimulatedMixer::Config c = olderMixer({});
    c.appId = 1;
    c.bootCode = 1;
    TransferHarness h(c);
    QVERIFY(h.start(showCrc));
    QVERIFY(waitDialog(QStringLiteral("Device Firmware Update")));
    QCOMPARE(dialog()->getButtonsText(), (QStringList { "Yes, Update", "No, Reboot", "No, Go Offline" }));
    QCOMPARE(dialog()->getEscapeButton(), 3);
    QVERIFY(h.device->machines().whiteMachine->isRunning());
    QVERIFY(pressWhenReadable(dialog(), button));
    QVERIFY(waitFor([&] { return requests(h.mixer, 1).contains(request); }));
    QVERIFY(!h.device->machines().whiteMachine->isRunning());
    QVERIFY(!requests(h.mixer, 1).contains(QStringLiteral("6:8")));
}

QTEST_GUILESS_MAIN(TestUpdateSimulator)
#include "tst_update_simulator.moc"
