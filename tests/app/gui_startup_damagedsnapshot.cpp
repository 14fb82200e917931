// A library show one of whose snapshot files does not read (cut to 0 bytes,
// or one byte changed), through the program's own start-up: the show's Load
// and the snapshot's recall, offline and on the simulated mixer, say so in
// the window naming the show and the snapshot; the recall is refused (the
// mixer not asked, the window's mark and dirty flag as they were, the fader
// where it stood), the show's other snapshot still recalls, and the file
// keeps its bytes. The show's Load onto the mixer is refused before anything
// is sent, so the damaged file never reaches the mixer; the picture only the
// damaged snapshot names stays in the show. Run once under each renderer.

#include "DialogPress.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "StartupHarness.h"
#include "TestTimeout.h"

#include "BonjourRecord.h"
#include "GlobalSettings.h"
#include "GenericDialogController.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "RootPresenter.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "Snapshot.h"
#include "Taper.h"
#include "TaperDistributor.h"
#include "carillo_vocabulary.h"

#include "OrvDeviceCompression.h"
#include "UserImageList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// As asked before start-up, which takes the variable in.
const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

constexpr float quietLevel = -81.0f;   // input 1 in snapshot 1, the damaged one
constexpr float steadyLevel = -40.0f;  // input 1 in snapshot 2
constexpr float mixLevel = -9.5f;      // input 1 as the mix stands

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

} // namespace

class TestStartupDamagedSnapshot : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestStartupDamagedSnapshot(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    Show* m_show = nullptr;
    QString m_path;      // the damaged snapshot's file
    QByteArray m_bytes;  // its bytes once damaged
    int m_picture = 0;   // the user picture only snapshot 1 names (1 to 64)
    QMap<QString, QByteArray> m_files;  // the show's folder once damaged
    QTemporaryDir m_scratch;

    static ShowDatabase* library() { return ShowDatabase::singleton(); }
    static OrvDevice* current() { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }
    static GenericDialogController* dialog() { return GenericDialogController::singleton(); }
    static Parameter* level(OrvDevice* device) { return device->channelModel()->input(0)->faderParameter(); }
    static int lastSnapshot(OrvDevice* device) { return device->parameterModel()->lastSnapshot()->getValue().toInt(); }
    static bool dirty(OrvDevice* device) { return device->parameterModel()->snapshotDirty()->getValue().toBool(); }
    static QString shotTag()
    {
        QString tag = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                      + QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('_')
                      + (askedRenderer.isEmpty() ? QStringLiteral("default") : askedRenderer);
        return tag.replace(QLatin1Char(' '), QLatin1Char('_'));
    }

    // The mix as it stands before each row: input 1 at the mix level,
    // snapshot 2 the one recalled last, the mix changed since.
    void setMix(OrvDevice* device)
    {
        const auto user = ParameterEnums::SPECIAL_SETTER::SETTER_USER;
        level(device)->setValue(mixLevel, user);
        device->parameterModel()->lastSnapshot()->setValue(2, user);
        device->parameterModel()->snapshotDirty()->setValue(true, user);
        if (device->isOnline()) {
            waitUntilMixerHolds(level(device));
            waitUntilMixerHolds(device->parameterModel()->lastSnapshot());
            waitUntilMixerHolds(device->parameterModel()->snapshotDirty());
        }
    }

    // Every file of the show's folder with its bytes.
    QMap<QString, QByteArray> showFiles() const
    {
        QMap<QString, QByteArray> files;
        const QDir folder(m_show->getPath());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            files.insert(name, fileBytes(folder.filePath(name)));
        return files;
    }

    // The picture only snapshot 1 names is still the show's, its file kept.
    void pictureKept()
    {
        QVERIFY(m_picture >= 1);
        QCOMPARE(m_show->getUserImages()->imageStateAtIndex(m_picture - 1), ShowUserImage::Used);
        QVERIFY(m_show->userImageChecksum(m_picture - 1) != 0);
        const QString name = QStringLiteral("Image%1.png").arg(m_picture);
        QCOMPARE(fileBytes(QDir(m_show->getPath()).filePath(name)), m_files.value(name));
    }

    // Each row's own state: offline, a show of its own made and loaded with
    // snapshot 1 "Quiet" (input 1 at -81 dB, with a picture of the user's
    // that no other snapshot names) and snapshot 2 "Steady" (at -40 dB, no
    // picture), the first one's file damaged as the row says (or "intact");
    // with a mixer of its own when the row is connected, or when the Load
    // is onto the mixer (which then holds the library's default show).
    void prepareRow(const QString& damage, bool connected, const QString& when)
    {
        // Whatever a failed row left up is answered first, by its last
        // button (a notice's "OK", "Go Offline" at the show question).
        for (int i = 0; i < 8 && dialog()->isShown(); ++i)
            (void)pressWhenReadable(dialog(), dialog()->getButtonCount());
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        if (simulator) {
            QVERIFY(releaseAndWaitClosed());
            simulator.reset();
        }
        mixer = nullptr;
        OrvDevice* offline = current();
        QVERIFY(offline && !offline->isOnline());
        QVERIFY(level(offline)->getMin().toFloat() <= quietLevel);
        m_show = library()->createNewShowFromDevice(offline, true);
        QVERIFY(m_show);
        m_show->setName(QStringLiteral("Gig %1, %2").arg(damage, when));
        library()->pushShowToDevice(m_show, offline);
        QTRY_COMPARE_WITH_TIMEOUT(offline->getCurrentShow(), m_show, TestTimeout::bound());
        const auto user = ParameterEnums::SPECIAL_SETTER::SETTER_USER;
        level(offline)->setValue(quietLevel, user);
        Channel* first = offline->channelModel()->input(0);
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 90));
        const QString picture = m_scratch.filePath(QStringLiteral("picture.png"));
        QVERIFY(image.save(picture, "PNG"));
        m_show->addUserImageAtPath(picture, first);
        m_picture = first->imageIndexParameter()->getValue().toInt();
        QVERIFY(m_picture >= 1 && m_picture <= 64);
        m_show->storeNewSnapshot();
        first->imageIndexParameter()->setValue(0, user);
        level(offline)->setValue(steadyLevel, user);
        m_show->storeNewSnapshot();
        QCOMPARE(m_show->snapshotCount(), 3);
        m_show->setSnapshotNameAtIndex(1, QStringLiteral("Quiet"));
        m_show->setSnapshotNameAtIndex(2, QStringLiteral("Steady"));
        QCOMPARE(m_show->snapshotAtIndex(1)->getName(), QStringLiteral("Quiet"));
        m_path = m_show->snapshotAtIndex(1)->getPath();

        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("0 bytes")) {
            QVERIFY(file.resize(0));
        } else if (damage != QLatin1String("intact")) {
            // A byte of the value block, past the header.
            QVERIFY(file.seek(Snapshot::headerSize + 401));
            char byte = 0;
            QVERIFY(file.getChar(&byte));
            QVERIFY(file.seek(Snapshot::headerSize + 401));
            QVERIFY(file.putChar(char(byte ^ 0x20)));
        }
        file.close();
        m_bytes = fileBytes(m_path);
        m_files = showFiles();
        QVERIFY(m_files.contains(QStringLiteral("Image%1.png").arg(m_picture)));

        if (when == QLatin1String("Load onto the mixer")) {
            // The mixer holds another show, which the offline mixer hands on.
            library()->pushShowToDevice(library()->defaultShowForDevice(offline), offline);
            QTRY_VERIFY_WITH_TIMEOUT(offline->getCurrentShow() && offline->getCurrentShow() != m_show,
                                     TestTimeout::bound());
            QVERIFY(connectFound(SimulatedMixer::Config { }, {}, damage + QStringLiteral(" load")));
            QVERIFY(mixer->getCurrentShow() && mixer->getCurrentShow() != m_show);
            return;
        }
        if (connected) {
            QVERIFY(connectFound(SimulatedMixer::Config { }, {}, damage));
            QCOMPARE(mixer->getCurrentShow(), m_show);
        }
        setMix(current());
    }


    // "Recall" in the snapshot's menu of the current show, as a user asks
    // it (its question answered "Yes").
    void recallFromWindow(int index)
    {
        openShowsTab(0, QStringLiteral("currentShowView"));
        if (QTest::currentTestFailed())
            return;
        QQuickItem* button = gui.waitFor(QStringLiteral("snapshotButton_%1").arg(index));
        QVERIFY(button);
        QVERIFY(gui.scrollTo(button, QStringLiteral("currentShowScroller")));
        QVERIFY(gui.waitAtRest(button));
        QQuickItem* view = gui.find(QStringLiteral("currentShowView"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->isEnabled(), TestTimeout::bound());
        QVERIFY(gui.click(button));
        QQuickItem* popover = gui.waitFor(QStringLiteral("snapshotButtonPopover"));
        QVERIFY(popover);
        QQuickItem* panel = gui.find(QStringLiteral("popoverPanel"), popover);
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = gui.find(QStringLiteral("snapshotPopoverTableView"), popover)) && panel
                                     && qAbs(page->mapToItem(panel, QPointF(0, 0)).x()) < 0.5,
                                 TestTimeout::bound());
        QQuickItem* cell = gui.find(QStringLiteral("snapshotRecallCell"), page);
        QVERIFY(cell);
        QVERIFY(gui.waitAtRest(cell));
        QVERIFY(gui.click(cell));
        if (GlobalSettings::singleton()->getConfirmSnapshotRecall()) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog()->isShown() ? dialog()->getTitleText() : QString(),
                                      QStringLiteral("Recall Snapshot"), TestTimeout::bound());
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isShown(), TestTimeout::bound());
        }
    }

    // "Load" pressed on the library's tile of the show.
    void loadFromWindow(Show* show)
    {
        openShowsTab(1, QStringLiteral("offlineShowsView"));
        if (QTest::currentTestFailed())
            return;
        QQuickItem* tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (int i = 0; i < library()->getShowCount() && !tile; ++i) {
                                         QQuickItem* t = gui.find(QStringLiteral("offlineShow_%1").arg(i), nullptr, false);
                                         if (t && t->property("show").value<QObject*>() == show)
                                             tile = t;
                                     }
                                     return tile != nullptr;
                                 }()),
                                 TestTimeout::bound());
        QVERIFY(gui.scrollTo(tile, QStringLiteral("offlineShowsScroller")));
        QVERIFY(gui.waitAtRest(tile));
        QVERIFY(gui.click(tile));
        QQuickItem* cell = gui.waitFor(QStringLiteral("showLoadCell"));
        QVERIFY(cell);
        QVERIFY(gui.waitAtRest(cell));
        QVERIFY(gui.click(cell));
    }

    // What the window shows of the snapshots and input 1: the button of the
    // snapshot recalled last marked (with "*" while the mix differs), the
    // shows button naming it, input 1's fader where the level puts it.
    void checkWindow(OrvDevice* device, int last, bool changed, float at)
    {
        openShowsTab(0, QStringLiteral("currentShowView"));
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < m_show->snapshotCount(); ++i) {
            QQuickItem* button = gui.waitFor(QStringLiteral("snapshotButton_%1").arg(i));
            QVERIFY(button);
            QTRY_COMPARE_WITH_TIMEOUT(button->property("selected").toBool(), i == last, TestTimeout::bound());
            QCOMPARE(button->property("modified").toBool(), i == last && changed);
        }
        QCOMPARE(gui.textOf(QStringLiteral("showsButtonNumber"), nullptr, false), QString::number(last));
        QCOMPARE(gui.textOf(QStringLiteral("showsButtonName"), nullptr, false),
                 m_show->snapshotAtIndex(last)->getName());
        QCOMPARE(gui.textOf(QStringLiteral("showsButtonDirty"), nullptr, false),
                 changed ? QStringLiteral("*") : QString());
        QCOMPARE(lastSnapshot(device), last);
        QCOMPARE(dirty(device), changed);
        QCOMPARE(level(device)->getValue().toFloat(), at);
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
        QVERIFY(fader);
        QCOMPARE(fader->property("parameter").value<QObject*>(), level(device));
        const qreal position = TaperDistributor::singleton()->channelStripFaderTaper()->percentFromValue(at);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(fader->property("position").toReal() - position) < 1e-3, TestTimeout::bound());
    }

    int loadRequestsSince(int mark) const
    {
        return simulator ? simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                             CARILLO_AE_LOAD_SNAPSHOT),
                                                     mark)
                               .size()
                         : 0;
    }

    static void addDamageRows()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("0 bytes") << QStringLiteral("0 bytes");
        QTest::newRow("one byte changed") << QStringLiteral("one byte changed");
    }

    // What the mixer was sent from frame `from` on: the show's push asked,
    // a file opened, a parameter set (but for the drain marker's).
    QString sentSince(int from) const
    {
        QStringList sent;
        if (const int pushes = simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                                  CARILLO_AE_PUSH_SHOW), from).size())
            sent << QStringLiteral("%1 PUSH SHOW").arg(pushes);
        if (const int opens = simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), from).size())
            sent << QStringLiteral("%1 FILE OPEN").arg(opens);
        if (const int sets = parameterSets(from).size())
            sent << QStringLiteral("%1 parameter SET").arg(sets);
        return sent.join(QStringLiteral(", "));
    }

    // The snapshot files of the show the mixer took in, by name.
    QMap<QString, QByteArray> snapshotsTheMixerHolds() const
    {
        QMap<QString, QByteArray> files;
        QTemporaryDir unpacked;
        const QString zip = unpacked.filePath(QStringLiteral("Show.zip"));
        QFile out(zip);
        if (!out.open(QIODevice::WriteOnly) || out.write(simulator->file(QStringLiteral("Show.zip"))) < 0)
            return files;
        out.close();
        const QString folder = unpacked.filePath(QStringLiteral("show"));
        if (OrvDeviceCompression::unzipSingleShow(zip, folder).isEmpty())
            return files;
        for (const QString& name : QDir(folder).entryList({ QStringLiteral("Snapshot*.dat") }, QDir::Files))
            files.insert(name, fileBytes(QDir(folder).filePath(name)));
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startGui());
        QVERIFY(current());
        gui.screenshot(QStringLiteral("damagedsnapshot_start"));
        // Drawn by the renderer asked for (the test runs once under each).
        QVERIFY(window() && window()->rendererInterface());
        QCOMPARE(window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software,
                 askedRenderer != QLatin1String("opengl"));
    }

    // Each moment it is met as its own function (a failing row waits its
    // bounds out within its function's time), for either damage.
    void recallOffline_data() { addDamageRows(); }
    void recallOffline()
    {
        QFETCH(QString, damage);
        damagedSnapshotIsSaid(damage, QStringLiteral("recall offline"));
    }
    void recallConnected_data() { addDamageRows(); }
    void recallConnected()
    {
        QFETCH(QString, damage);
        damagedSnapshotIsSaid(damage, QStringLiteral("recall connected"));
    }
    void showLoad_data() { addDamageRows(); }
    void showLoad()
    {
        QFETCH(QString, damage);
        damagedSnapshotIsSaid(damage, QStringLiteral("the show's Load"));
    }

    // "Load" of the library's show onto the simulated mixer: a show whose
    // snapshot file does not read is refused and said before anything is
    // sent (no push asked, no file opened, no picture reset), naming the
    // show and the snapshot; the mixer keeps its show and the library's
    // files stay as they are. Intact, the show goes whole and the mixer
    // holds its snapshot files byte for byte.
    void loadOntoTheMixer_data()
    {
        addDamageRows();
        QTest::newRow("intact") << QStringLiteral("intact");
    }
    void loadOntoTheMixer()
    {
        QFETCH(QString, damage);
        prepareRow(damage, true, QStringLiteral("Load onto the mixer"));
        if (QTest::currentTestFailed())
            return;
        Show* before = mixer->getCurrentShow();
        const quint32 crc = simulator->showCrc();
        const QByteArray held = simulator->file(QStringLiteral("Show.zip"));
        QSignalSpy said(mixer, &OrvDevice::requestRefused);
        const int mark = simulator->frameCount();
        loadFromWindow(m_show);
        if (QTest::currentTestFailed())
            return;
        if (damage == QLatin1String("intact")) {
            QTRY_COMPARE_WITH_TIMEOUT(mixer->getCurrentShow(), m_show, TestTimeout::bound());
            QTRY_VERIFY_WITH_TIMEOUT(mixerConnectionSettled(connectivity(), mixer, 2000), TestTimeout::bound());
            QCOMPARE(said.count(), 0);
            QCOMPARE(simulator->showCrc(), m_show->getCrc());
            QMap<QString, QByteArray> stored;
            for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
                if (it.key().startsWith(QLatin1String("Snapshot")))
                    stored.insert(it.key(), it.value());
            }
            QCOMPARE(stored.size(), 2);
            QCOMPARE(snapshotsTheMixerHolds(), stored);
        } else {
            const QString refused = QStringLiteral("The Show \"%1\" was not loaded. Its snapshot 1 \"Quiet\" cannot be "
                                                   "recalled: its file is damaged or cut short. Nothing was sent to "
                                                   "the %2, and the file is kept as it is.")
                                        .arg(m_show->getName(), mixer->modelName());
            QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), refused, TestTimeout::bound());
            gui.screenshot(QStringLiteral("damagedsnapshot_") + shotTag());
            QCOMPARE(said.count(), 1);
            // Said before anything was sent, and nothing was sent after.
            QCOMPARE(sentSince(mark), QString());
            waitUntilWireDrained();
            QTRY_VERIFY_WITH_TIMEOUT(mixerConnectionSettled(connectivity(), mixer, 2000), TestTimeout::bound());
            QCOMPARE(sentSince(mark), QString());
            QCOMPARE(simulator->showCrc(), crc);
            QCOMPARE(simulator->file(QStringLiteral("Show.zip")), held);
            QCOMPARE(mixer->getCurrentShow(), before);
            QVERIFY(mixer->isOnline());
        }
        QCOMPARE(showFiles(), m_files);
        pictureKept();
    }

    // The damaged show held by the offline mixer, and a mixer holding
    // another show found and picked: keeping this computer's show at the
    // question is refused and said before anything is sent, and the
    // question comes again; the mixer's show taken then, the mixer is in use
    // with its own show, and the library's files are as they were.
    void keptAtConnect_data() { addDamageRows(); }
    void keptAtConnect()
    {
        QFETCH(QString, damage);
        prepareRow(damage, false, QStringLiteral("kept at connect"));
        if (QTest::currentTestFailed())
            return;
        OrvDevice* offline = current();
        QCOMPARE(offline->getCurrentShow(), m_show);
        Show* other = library()->defaultShowForDevice(offline);
        QVERIFY(other && other != m_show && other->getCrc() != m_show->getCrc());
        SimulatedMixer::Config config;
        config.showCrc = other->getCrc();
        simulator = std::make_unique<SimulatedMixer>(config);
        QVERIFY(simulator->start());
        MixerManager* mixers = MixerManager::singleton();
        mixers->addDetectedMixerFromRecord(BonjourRecord(QString::fromUtf8("Hollins\u2022%1 connect").arg(damage),
                                                         QHostAddress(QHostAddress::LocalHost), simulator->port()));
        mixer = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().last());
        QVERIFY(mixer);
        QSignalSpy said(mixer, &OrvDevice::requestRefused);
        mixers->addConnectedMixerFromDetected(mixer);
        const auto sayings = [&] {
            QStringList texts;
            for (const QList<QVariant>& call : qAsConst(said))
                texts << call.at(1).toString();
            return texts.join(QLatin1Char('|'));
        };
        const auto asked = [] { return dialog()->isShown() && dialog()->getTitleText() == QLatin1String("Show Synchronization"); };
        QTRY_VERIFY_WITH_TIMEOUT(asked(), TestTimeout::bound());
        const int mark = simulator->frameCount();
        // The question goes with the answer (and may come again).
        bool answered = false;
        QObject watch;
        connect(dialog(), &GenericDialogController::shownChanged, &watch, [&] { answered |= !dialog()->isShown(); });
        QVERIFY(pressWhenReadable(dialog(), 2));  // this computer's show
        const QString refused = QStringLiteral("The Show \"%1\" was not loaded. Its snapshot 1 \"Quiet\" cannot be "
                                               "recalled: its file is damaged or cut short. Nothing was sent to "
                                               "the %2, and the file is kept as it is.")
                                    .arg(m_show->getName(), mixer->modelName());
        // The show the mixer object was handed is said as any Load of it
        // is; the refusal comes once.
        const auto refusals = [&] {
            int n = 0;
            for (const QList<QVariant>& call : qAsConst(said))
                n += call.at(1).toString() == refused;
            return n;
        };
        QVERIFY2(QTest::qWaitFor([&] { return refusals() == 1; }, TestTimeout::bound()), qPrintable(sayings()));
        // Asked again.
        QTRY_VERIFY_WITH_TIMEOUT(answered && asked(), TestTimeout::bound());
        gui.screenshot(QStringLiteral("damagedsnapshot_") + shotTag());
        QCOMPARE(sentSince(mark), QString());
        QVERIFY(pressWhenReadable(dialog(), 1));  // the mixer's show
        // The answer runs on the connection's thread; the mixer object may
        // hold that show already.
        QTRY_VERIFY2_WITH_TIMEOUT(!dialog()->isShown() && mixer->getCurrentShow() == other
                                      && mixerConnectionSettled(connectivity(), mixer, 2000),
                                  qPrintable(dialog()->getTitleText() + QStringLiteral(": ") + dialog()->getMessageText()),
                                  TestTimeout::bound());
        QVERIFY2(refusals() == 1, qPrintable(sayings()));
        QCOMPARE(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_PUSH_SHOW),
                                           mark).size(),
                 0);
        QVERIFY(!simulator->hasFile(QStringLiteral("Show.zip")));
        QCOMPARE(simulator->showCrc(), other->getCrc());
        QCOMPARE(showFiles(), m_files);
        pictureKept();
    }

    void cleanupTestCase()
    {
        if (simulator)
            QVERIFY(releaseAndWaitClosed());
    }

private:
    void damagedSnapshotIsSaid(const QString& damage, const QString& when)
    {
        const bool connected = when == QLatin1String("recall connected");
        prepareRow(damage, connected, when);
        if (QTest::currentTestFailed())
            return;
        OrvDevice* device = current();
        QVERIFY(device);
        const QString show = QStringLiteral("\"%1\"").arg(m_show->getName());
        const QString refused = QStringLiteral("Snapshot 1 \"Quiet\" of the Show %1 cannot be recalled: its file is "
                                               "damaged or cut short. Nothing was changed, and the file is kept as it is.")
                                    .arg(show);
        QSignalSpy said(device, &OrvDevice::requestRefused);

        if (when == QLatin1String("the show's Load")) {
            // Another show current first; then the damaged one's Load.
            library()->pushShowToDevice(library()->defaultShowForDevice(device), device);
            QTRY_VERIFY_WITH_TIMEOUT(device->getCurrentShow() && device->getCurrentShow() != m_show,
                                     TestTimeout::bound());
            setMix(device);
            said.clear();
            loadFromWindow(m_show);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(device->getCurrentShow(), m_show, TestTimeout::bound());
            const QString loaded = QStringLiteral("The Show %1 is loaded, but its snapshot 1 \"Quiet\" cannot be "
                                                  "recalled: its file is damaged or cut short. The file is kept as it is.")
                                       .arg(show);
            QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), loaded, TestTimeout::bound());
            gui.screenshot(QStringLiteral("damagedsnapshot_") + shotTag());
            QCOMPARE(said.count(), 1);
            QCOMPARE(fileBytes(m_path), m_bytes);
            // Read after the damage: which pictures snapshot 1 names is not
            // known, and none goes.
            QCOMPARE(showFiles(), m_files);
            pictureKept();
            said.clear();
        }

        // The damaged snapshot's recall, asked in the window: said, and
        // nothing changes, nor is the mixer asked.
        const int mark = simulator ? simulator->frameCount() : 0;
        recallFromWindow(1);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), refused, TestTimeout::bound());
        if (when != QLatin1String("the show's Load"))
            gui.screenshot(QStringLiteral("damagedsnapshot_") + shotTag());
        QCOMPARE(said.count(), 1);
        checkWindow(device, 2, true, mixLevel);
        if (QTest::currentTestFailed())
            return;
        if (simulator) {
            waitUntilWireDrained();
            QCOMPARE(loadRequestsSince(mark), 0);
            QCOMPARE(simulator->parameter(level(device)->getTarget(), level(device)->getPid()),
                     SimulatedMixer::floatWord(mixLevel));
            QVERIFY(device->isOnline());
        }
        QCOMPARE(fileBytes(m_path), m_bytes);

        // The show's other snapshot recalls, marked recalled and clean.
        const int before = simulator ? simulator->frameCount() : 0;
        recallFromWindow(2);
        if (QTest::currentTestFailed())
            return;
        if (simulator) {
            // Asked of the mixer, which recalls it and reports the recall,
            // as it reports every one.
            QTRY_COMPARE_WITH_TIMEOUT(loadRequestsSince(before), 1, TestTimeout::bound());
            const int reported = simulator->frameCount();
            simulator->consoleLoadSnapshot(2);
            QVERIFY(simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                         CARILLO_AE_LOAD_SNAPSHOT),
                                            TestTimeout::bound(), reported)
                    >= 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(level(device)->getValue().toFloat(), steadyLevel, TestTimeout::bound());
        // Its recall takes away pictures nothing names: not the damaged
        // snapshot's.
        if (simulator)
            waitUntilWireDrained();
        pictureKept();
        if (QTest::currentTestFailed())
            return;
        checkWindow(device, 2, false, steadyLevel);
        if (QTest::currentTestFailed())
            return;

        // Asked again, the damaged one is refused again and the recalled
        // one stays marked clean.
        said.clear();
        const int again = simulator ? simulator->frameCount() : 0;
        recallFromWindow(1);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, TestTimeout::bound());
        QCOMPARE(said.first().at(1).toString(), refused);
        checkWindow(device, 2, false, steadyLevel);
        if (QTest::currentTestFailed())
            return;
        if (simulator) {
            waitUntilWireDrained();
            QCOMPARE(loadRequestsSince(again), 0);
        }
        QCOMPARE(fileBytes(m_path), m_bytes);
        QCOMPARE(m_show->snapshotCount(), 3);
        if (!simulator)
            return;

        // Another controller recalls it on the mixer: said, and the window
        // does not call the mix that snapshot's.
        said.clear();
        const int recalled = simulator->frameCount();
        simulator->consoleLoadSnapshot(1);
        QVERIFY(simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                     CARILLO_AE_LOAD_SNAPSHOT),
                                        TestTimeout::bound(), recalled)
                >= 0);
        const QString onMixer = QStringLiteral("The %1 recalled snapshot 1 \"Quiet\" of the Show %2, whose file on this "
                                               "computer is damaged or cut short: the window does not show its values. "
                                               "The file is kept as it is.")
                                    .arg(mixer->modelName(), show);
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), onMixer, TestTimeout::bound());
        QCOMPARE(said.count(), 1);
        checkWindow(device, 2, false, steadyLevel);
        QVERIFY(device->isOnline());
        QCOMPARE(fileBytes(m_path), m_bytes);
    }

};

STARTUP_TEST_MAIN(TestStartupDamagedSnapshot)
#include "gui_startup_damagedsnapshot.moc"
