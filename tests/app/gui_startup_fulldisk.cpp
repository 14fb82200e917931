// The program's own start-up with its data folder on a small file system of
// its own, which the test then fills or makes read-only: a snapshot store,
// an export, an import and the pull of a mixer's show each say in the window
// that the folder is full or cannot be written; the simulated mixer stays
// connected and the library keeps every show it had. Past a pull that could
// not be stored (library or temporary folder full), no show operation from
// the window or the mixer touches the library or sets the window from it,
// and a reconnect with room takes the mixer's show in. A snapshot store the
// folder refuses moves no mark (the snapshot recalled last, the modified
// star), in the window or on the mixer. Needs root (a tmpfs in a private
// mount namespace); skipped otherwise.

#include "DialogPress.h"
#include "TestTimeout.h"
#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "StartupNotices.h"
#include "LibraryFiles.h"

#include "ArchiveEntries.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ImportExportPresenter.h"
#include "MixerManager.h"
#include "OrvDeviceCompression.h"
#include "OrvDevice.h"
#include "DiskRoom.h"
#include "FileChecksum.h"
#include "FolderRemover.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "ShowTwin.h"
#include "Snapshot.h"
#include "ShowUserImage.h"
#include "UserImageList.h"
#include "SimulatedMixer.h"
#include "TempFolder.h"
#include "Channel.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "RootPresenter.h"
#include "carillo_vocabulary.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include <sys/mount.h>

namespace {

// Entered before any thread exists.
const QString mountTrouble = StartupNotices::enterPrivateMounts();

constexpr const char* fileSystemSize = "size=8m";

// Every file below the folder with its bytes: what "no show lost" compares.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A show deleted earlier waits in a trash folder that is removed in
        // the background: gone from the library already.
        if (path.contains(QLatin1String("/.trash-")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(path, f.readAll());
    }
    return files;
}


} // namespace

// Full to the last byte, read-only, or nearly full: one page left (room
// for a small file, not for "Show.dat" written beside its old copy), room
// for a snapshot's file and that page, room for "Show.dat" and a page but
// not for a snapshot's file, or a page less than the files of an item take
// (where their bytes, and a small file, would still fit).
enum class Block { Full, ReadOnly, OnePage, SnapshotRoom, ShowDataRoom, PageShort };
Q_DECLARE_METATYPE(Block)

class TestStartupFullDisk : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    // Runs before start-up resolves the data location: the data folder of
    // the test home becomes a small file system.
    explicit TestStartupFullDisk(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
        m_trouble = mountTrouble;
        m_mount = QDir::homePath() + QStringLiteral("/.qttest/share");
        if (m_trouble.isEmpty())
            m_trouble = TestMounts::mountSmall(m_mount, fileSystemSize);
    }

private:
    QString m_trouble;
    QString m_mount;
    QString m_exports;  // a folder on the small file system
    QTemporaryDir m_outside;
    QString m_archive;  // an export of the library, outside the small file system
    Block m_blocked = Block::Full;
    QString m_mixerName;
    QString m_temporary;  // the temporary folder while a small file system covers it
    bool m_isBlocked = false;
    QString m_tempMount;  // a small file system over this copy's temporary folder
    qint64 m_snapshotBytes = 0;  // a snapshot file as the file system counts it
    qint64 m_showDataBytes = 0;  // "Show.dat" as the file system counts it
    Show* m_rowShow = nullptr;   // the show each row's mixer starts with
    int m_rowMixers = 0;         // mixers started for rows so far
    qint64 m_pageShortBytes = 0;  // what a page short leaves, set by the row

    static GenericDialogController* dialog() { return GenericDialogController::singleton(); }
    static ImportExportPresenter* presenter() { return ImportExportPresenter::singleton(); }
    static ShowDatabase* library() { return ShowDatabase::singleton(); }
    QString libraryText() const
    {
        return QStringLiteral("The library folder is full or cannot be written (%1).").arg(library()->getPath());
    }

    static QString blockName(Block how)
    {
        switch (how) {
        case Block::Full:
            return QStringLiteral("full");
        case Block::ReadOnly:
            return QStringLiteral("read-only");
        case Block::OnePage:
            return QStringLiteral("one page left");
        case Block::SnapshotRoom:
            return QStringLiteral("a snapshot's room left");
        case Block::ShowDataRoom:
            return QStringLiteral("room for Show.dat, not a snapshot");
        case Block::PageShort:
            return QStringLiteral("a page short");
        }
        return {};
    }
    // What a nearly full file system keeps free.
    qint64 roomLeft(Block how) const
    {
        return how == Block::OnePage        ? 4096
            : how == Block::SnapshotRoom ? m_snapshotBytes + 4096
            : how == Block::ShowDataRoom ? m_showDataBytes + 4096
            : how == Block::PageShort    ? m_pageShortBytes
                                         : 0;
    }

    // Fills the file system to its last byte (or to the room the block
    // leaves), or makes it read-only (until the test function ends).
    bool block(Block how)
    {
        m_blocked = how;
        m_isBlocked = true;
        if (how == Block::ReadOnly)
            return TestMounts::remountReadOnly(m_mount, fileSystemSize);
        return topUp();
    }
    // Files removed since (the program's own, in the background) leave
    // room: the filler takes it again, unbuffered so that it ends where the
    // disk does.
    bool topUp() const
    {
        if (!m_isBlocked || m_blocked == Block::ReadOnly)
            return true;
        QFile filler(m_mount + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
        filler.close();
        const qint64 left = roomLeft(m_blocked);
        return left == 0 || filler.resize(qMax<qint64>(0, filler.size() - left));
    }
    bool unblock(Block how)
    {
        m_isBlocked = false;
        return TestMounts::takeFilesAgain(m_mount, fileSystemSize, how == Block::ReadOnly);
    }

    static void addRows()
    {
        QTest::addColumn<Block>("how");
        QTest::newRow("full") << Block::Full;
        QTest::newRow("read-only") << Block::ReadOnly;
    }

    std::unique_ptr<QSignalSpy> m_refusals;  // the mixer's requestRefused since the edit

    // After an edit the library folder refused: the mixer stays connected,
    // its show counts as not stored here, the library is as it was, and the
    // refusal is said once, as the "Show Not Stored" dialog.
    bool editNotStoredSaid(const QMap<QString, QByteArray>& files, int connections, const QString& shot)
    {
        const QString expected = QStringLiteral("The change of the %1's Show could not be stored. %2 The %1 stays "
                                                "connected; make room in the folder and reconnect to take its Show in.")
                                     .arg(mixer->modelName(), libraryText());
        if (!QTest::qWaitFor([&] { return dialogTitle() == QStringLiteral("Show Not Stored") || !mixer->isOnline(); },
                             TestTimeout::bound())) {
            qWarning("no dialog; notice: %s", qPrintable(gui.textOf(QStringLiteral("noticeText"))));
            return false;
        }
        gui.screenshot(shot + shotTag());
        bool ok = true;
        auto check = [&ok](bool good, const QString& what) {
            if (!good) {
                qWarning("%s", qPrintable(what));
                ok = false;
            }
        };
        check(dialogTitle() == QStringLiteral("Show Not Stored"), QStringLiteral("dialog: ") + dialogTitle());
        check(dialog()->getMessageText() == expected, QStringLiteral("message: ") + dialog()->getMessageText());
        awaitSettled();
        check(m_refusals && m_refusals->isEmpty(),
              QStringLiteral("also said by the notice: ") + gui.textOf(QStringLiteral("noticeText")));
        check(mixer->getCurrentShow() == nullptr, QStringLiteral("the mixer still holds a show"));
        check(mixer->isShowNotStored(), QStringLiteral("not in the not-stored state"));
        const QString changed = TestMounts::changedEntries(files, filesBelow(library()->getPath()));
        check(changed.isEmpty(), QStringLiteral("library: ") + changed);
        const QString disagreements = libraryDisagreements();
        check(disagreements.isEmpty(), QStringLiteral("files disagree: ") + disagreements);
        check(mixer->isOnline(), QStringLiteral("mixer offline"));
        check(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT) == 0, QStringLiteral("disconnect sent"));
        check(simulator->connectionCount() == connections, QStringLiteral("reconnected"));
        return ok;
    }

    // The one rule over the library's files (LibraryFiles.h): what breaks
    // it, or "".
    QString libraryDisagreements() const { return ::libraryDisagreements(library()); }

    // A reconnect to the mixer, its show the library's again (crc), takes
    // the library's show back and leaves the not-stored state.
    bool reconnectWithLibraryShow(Show* show, quint32 crc)
    {
        simulator->setShowEditHandler({});
        simulator->setShowCrc(crc);
        if (!releaseAndWaitClosed())
            return false;
        MixerManager::singleton()->addConnectedMixerFromDetected(mixer);
        // Asked which show to keep (the mixer's) when the mixer object held
        // none as the shows were compared, which may come after the offline
        // mixer has handed the library's show over: answered whenever it is
        // up, until the connect sequence is over with the library's show.
        bool answered = false;
        if (!QTest::qWaitFor([&] {
                const bool asked = dialogTitle() == QStringLiteral("Show Synchronization");
                // Pressed once it can be read (a press before is refused).
                if (asked && !answered && (!dialog()->isAnswerable() || !dialog()->press(1)))
                    return false;
                answered = asked;
                return !asked && mixer->getCurrentShow() == show && mixerConnectionSettled(connectivity(), mixer, 2000);
            }, TestTimeout::bound()))
            return false;
        awaitSettled();
        return !mixer->isShowNotStored() && framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT) == 0;
    }

    // The pages the file system gives the show files in folder (what an
    // import copies of it), and their bytes.
    static qint64 showFilePages(const QString& folder, qint64* bytes)
    {
        qint64 pages = 0;
        *bytes = 0;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (!ArchiveEntries::isShowFile(file.fileName()))
                continue;
            *bytes += file.size();
            pages += (file.size() + 4095) / 4096;
        }
        return pages;
    }

    // The presenter's result as the window tells it: the generic dialog's notice.
    QString shownResult() const { return gui.textOf(QStringLiteral("genericDialogMessage")); }

private slots:
    void initTestCase()
    {
        if (!m_trouble.isEmpty())
            QSKIP(qPrintable(m_trouble));
        QVERIFY(library()->getPath().startsWith(m_mount));
        QVERIFY(m_outside.isValid());
        m_exports = m_mount + QStringLiteral("/exports");
        QVERIFY(QDir().mkpath(m_exports));
        QVERIFY(startOnModel12());
        m_rowShow = mixer->getCurrentShow();
        QVERIFY(m_rowShow);
        // An archive of the whole library to import later, written while
        // there is room.
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        QList<int> all;
        for (int i = 0; i < library()->getShowCount(); ++i)
            all << i;
        const QString archive = presenter()->proceedToExportWithIndexes(all, QStringLiteral("all"), QStringLiteral("all"));
        QVERIFY(!archive.isEmpty());
        presenter()->moveFromTo(archive, QUrl::fromLocalFile(m_outside.path()).toString());
        const QStringList written = QDir(m_outside.path()).entryList(QDir::Files);
        QVERIFY2(written.size() == 1, qPrintable(presenter()->resultText()));
        m_archive = m_outside.filePath(written.first());
        presenter()->clearResultText();
    }

    // Each row from its own state, whatever the row before it left (a row
    // that failed may leave its mixer dropped, its show not stored, a
    // dialog up): no dialog or panel up, and a simulated mixer of its own,
    // connected with the show the first one held, which holds a snapshot of
    // the user's, notes and a picture. The library takes files again
    // (cleanup).
    void init()
    {
        if (!m_trouble.isEmpty())
            QSKIP(qPrintable(m_trouble));
        dismissEveryDialog();
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        m_refusals.reset();
        if (simulator) {
            simulator->setShowEditHandler({});
            QVERIFY(releaseAndWaitClosed());
            simulator.reset();
        }
        mixer = nullptr;
        dismissEveryDialog();
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(offline && !offline->isOnline());
        QVERIFY(library()->indexOf(m_rowShow) >= 0);
        if (offline->getCurrentShow() != m_rowShow) {
            library()->pushShowToDevice(m_rowShow, offline);
            QTRY_COMPARE_WITH_TIMEOUT(offline->getCurrentShow(), m_rowShow, TestTimeout::bound());
        }
        SimulatedMixer::Config config;
        config.model = 12;
        QVERIFY(connectFound(config, {}, QStringLiteral("Full row %1").arg(++m_rowMixers)));
        m_mixerName = QString::fromUtf8("Hollins\u2022Full row %1").arg(m_rowMixers);
        QCOMPARE(mixer->getCurrentShow(), m_rowShow);
        awaitSettled();
        ShowTwin::follow(*simulator, mixer);
        if (m_rowShow->snapshotCount() < 2) {
            m_rowShow->storeNewSnapshot();
            QTRY_COMPARE_WITH_TIMEOUT(m_rowShow->snapshotCount(), 2, TestTimeout::bound());
            awaitSettled();
        }
        if (m_rowShow->getNotes().isEmpty()) {
            m_rowShow->setNotes(QStringLiteral("Notes kept"));
            QTRY_COMPARE_WITH_TIMEOUT(m_rowShow->getNotes(), QStringLiteral("Notes kept"), TestTimeout::bound());
            awaitSettled();
        }
        if (m_rowShow->showImageCount() == 0) {
            m_rowShow->setShowImageToIconAtIndex(1);
            QTRY_COMPARE_WITH_TIMEOUT(m_rowShow->showImageCount(), 1, TestTimeout::bound());
            awaitSettled();
        }
        QCOMPARE(simulator->showCrc(), m_rowShow->getCrc());
        // What the mixer a row left dropped never took is said as it is
        // let go, which may come after the new one is up.
        dismissEveryDialog();
        QCOMPARE(dialogTitle(), QString());
    }

    // A snapshot edit the mixer agrees to, its show's checksum changed as a
    // real mixer's is (that of the show given the same edit), which the
    // library folder takes no file of. Asked from the window or made on the
    // mixer, the mixer stays connected, the window says why once, and the
    // mixer's show counts as not stored here (as after a pull that could not
    // be stored) until a reconnect, which finds the library's show as it
    // was. A recall writes nothing, and nothing is said.
    void snapshotEditNotStored_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("onMixer");
        for (const char* edit : { "store", "replace", "rename", "delete", "recall" }) {
            for (const bool onMixer : { false, true }) {
                // Room for the snapshot's file but not for "Show.dat" matters
                // to a new snapshot's store alone, room for "Show.dat" but
                // not for the file to a replacing one's (the others write no
                // snapshot).
                const bool stores = edit == QLatin1String("store");
                const bool replaces = edit == QLatin1String("replace");
                for (const Block how : { Block::Full, Block::ReadOnly, Block::OnePage, Block::SnapshotRoom,
                                         Block::ShowDataRoom }) {
                    if ((how == Block::SnapshotRoom && !stores) || (how == Block::ShowDataRoom && !replaces)
                        || (how == Block::OnePage && replaces))
                        continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3")
                                                 .arg(blockName(how), QLatin1String(edit),
                                                      QLatin1String(onMixer ? "on the mixer" : "from the window"))))
                        << how << QString::fromLatin1(edit) << onMixer;
                }
            }
        }
    }
    void snapshotEditNotStored()
    {
        QFETCH(Block, how);
        QFETCH(QString, edit);
        QFETCH(bool, onMixer);
        Show* show = mixer->getCurrentShow();
        QVERIFY(show);
        ShowTwin::follow(*simulator, mixer);
        // A snapshot of the user's to rename, delete or recall, stored while
        // there is room.
        if (show->snapshotCount() < 2) {
            show->storeNewSnapshot();
            QTRY_COMPARE_WITH_TIMEOUT(show->snapshotCount(), 2, TestTimeout::bound());
            awaitSettled();
        }
        const quint32 crc = show->getCrc();
        QCOMPARE(simulator->showCrc(), crc);
        const int count = show->snapshotCount();
        QVERIFY(show->snapshotAtIndex(1));
        const QString name = show->snapshotAtIndex(1)->getName();
        // A snapshot's file as the file system counts it (whole pages).
        m_snapshotBytes = (QFileInfo(show->snapshotAtIndex(1)->getPath()).size() + 4095) / 4096 * 4096;
        QVERIFY(m_snapshotBytes > 0);
        m_showDataBytes = (QFileInfo(show->getPath() + QStringLiteral("/Show.dat")).size() + 4095) / 4096 * 4096;
        QVERIFY(m_showDataBytes > 0);
        // Room for "Show.dat" and a page leaves none for a snapshot's file.
        if (how == Block::ShowDataRoom)
            QVERIFY(m_showDataBytes + 4096 < m_snapshotBytes);
        const int connections = simulator->connectionCount();
        const int request = edit == QLatin1String("store") || edit == QLatin1String("replace") ? CARILLO_AE_STORE_SNAPSHOT
                            : edit == QLatin1String("rename") ? CARILLO_AE_NAME_SNAPSHOT
                            : edit == QLatin1String("delete") ? CARILLO_AE_DELETE_SNAPSHOT
                                                              : CARILLO_AE_LOAD_SNAPSHOT;
        openShowsTab(0, QStringLiteral("currentShowView"));
        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QVERIFY(topUp());
        m_refusals.reset(new QSignalSpy(mixer, &OrvDevice::requestRefused));
        const int mark = simulator->frameCount();
        if (onMixer) {
            if (edit == QLatin1String("store"))
                simulator->consoleStoreSnapshot(count);
            else if (edit == QLatin1String("replace"))
                simulator->consoleStoreSnapshot(1);
            else if (edit == QLatin1String("rename"))
                simulator->consoleNameSnapshot(1, QStringLiteral("Renamed on the mixer"));
            else if (edit == QLatin1String("delete"))
                simulator->consoleDeleteSnapshot(1);
            else
                simulator->consoleLoadSnapshot(1);
            QVERIFY(simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT, request),
                                            TestTimeout::bound(), mark) >= 0);
        } else {
            askSnapshotEdit(edit);
            if (QTest::currentTestFailed())
                return;
            // The mixer was asked: a refusal is the library's own.
            QTRY_VERIFY_WITH_TIMEOUT(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, request, mark) > 0,
                                     TestTimeout::bound());
        }
        if (edit == QLatin1String("recall")) {
            awaitSettled();
            waitUntilWireDrained();
            QCOMPARE(dialogTitle(), QString());
            QCOMPARE(m_refusals->count(), 0);
            QVERIFY(!mixer->isShowNotStored());
            QCOMPARE(mixer->getCurrentShow(), show);
        } else {
            QVERIFY(editNotStoredSaid(files, connections, QStringLiteral("fulldisk_snapshot_")));
        }
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, request, mark), onMixer ? 0 : 1);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), connections);
        if (edit == QLatin1String("recall"))
            return;
        dismissDialog();

        // What can come next: a store asked again is refused by the gate and
        // sends nothing (the mixer object holds no snapshot to rename or
        // delete); a reconnect to the mixer, its show the library's again,
        // takes the library's show back as it was stored.
        const int again = simulator->frameCount();
        show->storeNewSnapshot();
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), mixer->showRequestRefusal(),
                                  TestTimeout::bound());
        awaitSettled();
        waitUntilWireDrained();
        QCOMPARE(requestsSince(again), QString());
        // Another controller renames a snapshot meanwhile: nothing here to
        // store or to say, and the mixer stays.
        const int renamed = simulator->frameCount();
        m_refusals->clear();
        simulator->consoleNameSnapshot(1, QStringLiteral("Renamed later"));
        QVERIFY(simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                     CARILLO_AE_NAME_SNAPSHOT),
                                        TestTimeout::bound(), renamed) >= 0);
        awaitSettled();
        waitUntilWireDrained();
        QCOMPARE(dialogTitle(), QString());
        QCOMPARE(m_refusals->count(), 0);
        QCOMPARE(requestsSince(renamed), QString());
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), connections);
        QVERIFY(unblock(how));
        QVERIFY(reconnectWithLibraryShow(show, crc));
        QCOMPARE(show->snapshotCount(), count);
        QVERIFY(show->snapshotAtIndex(1));
        QCOMPARE(show->snapshotAtIndex(1)->getName(), name);
        QCOMPARE(libraryDisagreements(), QString());
    }

    // The other show edits whose checksum is compared afterwards (show
    // values and name, notes and picture written or removed), made on the
    // mixer or asked from the window, the mixer's checksum changed as a real
    // mixer's is: a library folder that refuses them keeps the mixer
    // connected and says so once, as after a refused store; the library's
    // show stays as it was stored.
    void showEditNotStored_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("edit");
        for (const char* where : { "on the mixer", "from the window" }) {
            for (const char* what : { "value", "name", "notes", "notes removed", "picture", "picture removed" }) {
                const QString edit = QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(where));
                for (const Block how : { Block::Full, Block::ReadOnly, Block::OnePage })
                    QTest::newRow(qPrintable(blockName(how) + QStringLiteral(", ") + edit)) << how << edit;
            }
        }
    }
    void showEditNotStored()
    {
        QFETCH(Block, how);
        QFETCH(QString, edit);
        Show* show = mixer->getCurrentShow();
        QVERIFY(show);
        ShowTwin::follow(*simulator, mixer);
        openShowsTab(0, QStringLiteral("currentShowView"));
        // Notes and a picture to remove, given while there is room.
        if (show->getNotes().isEmpty()) {
            typeNotes(QStringLiteral("Notes kept"));
            QTRY_COMPARE_WITH_TIMEOUT(show->getNotes(), QStringLiteral("Notes kept"), TestTimeout::bound());
            awaitSettled();
        }
        if (show->showImageCount() == 0) {
            show->setShowImageToIconAtIndex(1);
            QTRY_COMPARE_WITH_TIMEOUT(show->showImageCount(), 1, TestTimeout::bound());
            awaitSettled();
        }
        const quint32 crc = show->getCrc();
        QCOMPARE(simulator->showCrc(), crc);
        const QString name = show->getName();
        const QString notes = show->getNotes();
        const quint32 pictureCrc = show->getShowImageCrc();
        const int connections = simulator->connectionCount();
        Parameter* safe = input(0)->safeParameter();
        const quint32 flipped = safe->getValue().toBool() ? 0u : 1u;
        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QVERIFY(topUp());
        m_refusals.reset(new QSignalSpy(mixer, &OrvDevice::requestRefused));
        const int mark = simulator->frameCount();
        const bool onMixer = edit.endsWith(QLatin1String("on the mixer"));
        const QString what = edit.left(edit.indexOf(onMixer ? QLatin1String(" on the mixer")
                                                            : QLatin1String(" from the window")));
        if (onMixer) {
            if (what == QLatin1String("value"))
                simulator->consoleSetParameter(ORV_TARGET_SHOW, safe->getPid(), flipped);
            else if (what == QLatin1String("name"))
                simulator->consoleSetString(ORV_TARGET_SHOW, simulator->showNameId(), QStringLiteral("Named there"));
            else if (what == QLatin1String("notes"))
                simulator->consoleSetShowFile(-1, QByteArrayLiteral("Notes of the mixer"));
            else if (what == QLatin1String("notes removed"))
                simulator->consoleRemoveShowFile(-1);
            else if (what == QLatin1String("picture"))
                simulator->consoleSetShowFile(0, pictureBytes());
            else
                simulator->consoleRemoveShowFile(0);
        } else {
            if (what == QLatin1String("value"))
                show->setShowParameter(safe, bool(flipped));
            else if (what == QLatin1String("name"))
                show->setName(QStringLiteral("Named here"));
            else if (what == QLatin1String("notes"))
                typeNotes(QStringLiteral("Notes typed here"));
            else if (what == QLatin1String("notes removed"))
                typeNotes(QString());
            else if (what == QLatin1String("picture"))
                show->setShowImageToIconAtIndex(2);
            else
                show->removeShowImage();
        }
        QVERIFY(editNotStoredSaid(files, connections, QStringLiteral("fulldisk_edit_")));
        // Asked of the mixer: the window's edit once (a value, a name or a
        // removal under SET SHOW, a file under WRITE SHOW), another
        // controller's none.
        const int sets = framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SET_SHOW, mark);
        const int writes = framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_WRITE_SHOW, mark);
        const bool written = what == QLatin1String("notes") || what == QLatin1String("picture");
        QCOMPARE(sets, onMixer || written ? 0 : 1);
        QCOMPARE(writes, !onMixer && written ? 1 : 0);
        dismissDialog();
        QVERIFY(unblock(how));
        QVERIFY(reconnectWithLibraryShow(show, crc));
        QCOMPARE(show->getName(), name);
        QCOMPARE(show->getNotes(), notes);
        QCOMPARE(show->getShowImageCrc(), pictureCrc);
        QCOMPARE(show->showImageCount(), 1);
        QCOMPARE(libraryDisagreements(), QString());
    }

    // An edit of the offline mixer's own show that the library folder does
    // not take (a rename of the show or of a snapshot, notes, a picture) is
    // said and undone: the window shows what the library holds, the files
    // are as they were, and the next connection finds the library's show as
    // it was stored, pushing nothing.
    void offlineEditUndone_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("edit");
        for (const char* edit : { "show name", "snapshot name", "notes", "picture" }) {
            for (const Block how : { Block::Full, Block::ReadOnly, Block::OnePage })
                QTest::newRow(qPrintable(blockName(how) + QStringLiteral(", ") + QLatin1String(edit)))
                    << how << QString::fromLatin1(edit);
        }
    }
    void offlineEditUndone()
    {
        QFETCH(Block, how);
        QFETCH(QString, edit);
        Show* show = mixer->getCurrentShow();
        QVERIFY(show);
        QVERIFY(show->snapshotCount() >= 2);
        QVERIFY(show->showImageCount() == 1);
        const quint32 crc = show->getCrc();
        QCOMPARE(simulator->showCrc(), crc);
        const QString name = show->getName();
        const QString snapshotName = show->snapshotAtIndex(1)->getName();
        const QString notes = show->getNotes();
        const quint32 pictureCrc = show->getShowImageCrc();
        QVERIFY(releaseAndWaitClosed());
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(offline && !offline->isOnline());
        QTRY_COMPARE_WITH_TIMEOUT(offline->getCurrentShow(), show, TestTimeout::bound());
        openShowsTab(0, QStringLiteral("currentShowView"));
        QQuickItem* button = gui.waitFor(QStringLiteral("currentShowButton"));
        QVERIFY(button);
        const QString shownName = gui.textOf(QStringLiteral("showName"), button);
        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QVERIFY(topUp());
        if (edit == QLatin1String("show name"))
            show->setName(QStringLiteral("Renamed offline"));
        else if (edit == QLatin1String("snapshot name"))
            show->setSnapshotNameAtIndex(1, QStringLiteral("Renamed offline"));
        else if (edit == QLatin1String("notes"))
            typeNotes(QStringLiteral("Notes typed offline"));
        else
            show->setShowImageToIconAtIndex(3);
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")),
                                  QStringLiteral("The change could not be stored. ") + libraryText(),
                                  TestTimeout::bound());
        // Undone in the show the offline mixer holds, and so in the window.
        QTRY_COMPARE_WITH_TIMEOUT(show->getName(), name, TestTimeout::bound());
        QCOMPARE(offline->getCurrentShow(), show);
        QTRY_VERIFY_WITH_TIMEOUT(show->snapshotAtIndex(1) && show->snapshotAtIndex(1)->getName() == snapshotName,
                                 TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(show->getNotes(), notes, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(show->getShowImageCrc(), pictureCrc, TestTimeout::bound());
        QCOMPARE(show->getCrc(), crc);
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("showName"), button), shownName, TestTimeout::bound());
        QQuickItem* first = gui.waitFor(QStringLiteral("snapshotButton_1"));
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("snapshotName"), first), snapshotName, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("notesArea")), notes, TestTimeout::bound());
        gui.screenshot(QStringLiteral("fulldisk_offline_") + shotTag());
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
        QCOMPARE(libraryDisagreements(), QString());
        QVERIFY(unblock(how));
        // The next connection: the mixer's show is the library's, as stored.
        const int mark = simulator->frameCount();
        MixerManager::singleton()->addConnectedMixerFromDetected(mixer);
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getCurrentShow() == show && mixerConnectionSettled(connectivity(), mixer, 2000),
                                 TestTimeout::bound());
        awaitSettled();
        QCOMPARE(dialogTitle(), QString());
        QCOMPARE(simulator->showCrc(), crc);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_WRITE_SHOW, mark), 0);
        QCOMPARE(show->getName(), name);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
    }

    // Export into a folder that takes nothing more, and import into a
    // library that does not: the alert says which folder and why. A show
    // duplicated from its popover into that library is not made, and the
    // notice says so with the folder's sentence.
    void exchange_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("operation");
        QTest::newRow("export, full") << Block::Full << QStringLiteral("export");
        QTest::newRow("export, read-only") << Block::ReadOnly << QStringLiteral("export");
        QTest::newRow("import, full") << Block::Full << QStringLiteral("import");
        QTest::newRow("import, read-only") << Block::ReadOnly << QStringLiteral("import");
        QTest::newRow("export, a page short") << Block::PageShort << QStringLiteral("export");
        QTest::newRow("import, a page short") << Block::PageShort << QStringLiteral("import");
        QTest::newRow("duplicate, full") << Block::Full << QStringLiteral("duplicate");
        QTest::newRow("duplicate, read-only") << Block::ReadOnly << QStringLiteral("duplicate");
    }
    void exchange()
    {
        QFETCH(Block, how);
        QFETCH(QString, operation);
        const int shows = library()->getShowCount();
        // A page short is full until the item it is measured by is known.
        m_pageShortBytes = 0;
        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QString expected;
        if (operation == QLatin1String("duplicate")) {
            // Whatever an earlier row left at the foot of the window goes.
            QQuickItem* notice = gui.find(QStringLiteral("notice"), nullptr, false);
            QVERIFY(notice);
            notice->setProperty("shown", false);
            QSignalSpy refusals(mixer, &OrvDevice::requestRefused);
            pressCellOfFirstLibraryShow(QStringLiteral("showDuplicateCell"));
            if (QTest::currentTestFailed())
                return;
            expected = QStringLiteral("The Show could not be duplicated. ") + libraryText();
            QTRY_VERIFY_WITH_TIMEOUT(notice->property("shown").toBool(), TestTimeout::bound());
            QCOMPARE(gui.textOf(QStringLiteral("noticeText")), expected);
            // The copy's progress dialog does not stay.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isShown(), TestTimeout::bound());
            QCOMPARE(refusals.count(), 1);
        } else if (operation == QLatin1String("import")) {
            presenter()->setType(ImportExportPresenter::Shows, true);
            presenter()->pickedImportArchiveAtPath(m_archive);
            QTRY_VERIFY_WITH_TIMEOUT(presenter()->isShown(), TestTimeout::bound());
            QList<int> rows;
            for (int i = 0; i < presenter()->labels().size(); ++i)
                rows << i;
            presenter()->hide();
            if (how == Block::PageShort) {
                // A page less than the smallest show takes; the bytes of the
                // largest still fit.
                qint64 fewestPages = -1;
                qint64 mostBytes = 0;
                const QDir unpacked(presenter()->importFolder() + QStringLiteral("/shows"));
                for (const QString& show : unpacked.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    qint64 bytes = 0;
                    const qint64 pages = showFilePages(unpacked.filePath(show), &bytes);
                    fewestPages = fewestPages < 0 ? pages : qMin(fewestPages, pages);
                    mostBytes = qMax(mostBytes, bytes);
                }
                m_pageShortBytes = (fewestPages - 1) * 4096;
                QVERIFY2(m_pageShortBytes >= 4096 && mostBytes <= m_pageShortBytes,
                         qPrintable(QStringLiteral("%1 bytes, %2 pages").arg(mostBytes).arg(fewestPages)));
            }
            QVERIFY(topUp());
            QVERIFY(presenter()->proceedToImportWithIndexes(rows));
            QTRY_VERIFY_WITH_TIMEOUT(!presenter()->resultText().isEmpty(), TestTimeout::bound());
            QVERIFY2(presenter()->resultText().endsWith(libraryText()), qPrintable(presenter()->resultText()));
            expected = presenter()->resultText();
        } else {
            presenter()->setType(ImportExportPresenter::Shows, false);
            presenter()->addAllShows();
            const QString archive = presenter()->proceedToExportWithIndexes({ 0 }, QStringLiteral("one"),
                                                                            QStringLiteral("one"));
            QVERIFY(!archive.isEmpty());
            if (how == Block::PageShort)
                m_pageShortBytes = (QFileInfo(archive).size() + 4095) / 4096 * 4096 - 4096;
            QVERIFY(topUp());
            presenter()->moveFromTo(archive, QUrl::fromLocalFile(m_exports).toString());
            expected = QStringLiteral("Export failed. The folder %1 is full or cannot be written.").arg(m_exports);
            QCOMPARE(presenter()->resultText(), expected);
            // No empty or cut archive is left in the folder either.
            QCOMPARE(QDir(m_exports).entryList(QDir::Files), QStringList());
        }
        if (operation != QLatin1String("duplicate"))
            QTRY_COMPARE_WITH_TIMEOUT(shownResult(), expected, TestTimeout::bound());
        gui.screenshot(QStringLiteral("fulldisk_") + QString::fromLatin1(QTest::currentDataTag()).replace(", ", "_"));
        presenter()->clearResultText();
        QCOMPARE(library()->getShowCount(), shows);
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
        QVERIFY(mixer->isOnline());
    }

    // The user presets, on a folder that takes no file: store, rename and
    // delete from the preset popover, and an import of a preset archive.
    // Each is decided by its own writes and, refused, said once with the
    // folder's sentence (a notice; the import's result alert); the
    // library's files stay as they were, the popover lists only what is
    // stored, and the mixer stays connected. A delete needs no room.
    void presetNotStored_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("operation");
        for (const char* operation : { "store", "rename", "delete", "import" }) {
            QTest::newRow(qPrintable(QStringLiteral("%1, full").arg(QLatin1String(operation))))
                << Block::Full << QString::fromLatin1(operation);
            QTest::newRow(qPrintable(QStringLiteral("%1, read-only").arg(QLatin1String(operation))))
                << Block::ReadOnly << QString::fromLatin1(operation);
        }
    }
    void presetNotStored()
    {
        QFETCH(Block, how);
        QFETCH(QString, operation);
        PresetDatabase* user = PresetDatabase::userPresetDatabase();
        const Preset::PresetType type = Preset::PresetTypeCompressor;
        Channel* channel = input(1);
        QVERIFY(channel);
        // A preset of the user's, stored while there is room, and an
        // archive of it to import.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("_"));
        QVERIFY(user->createAndAddNewPreset(type, channel, tag));
        QString archive;
        if (operation == QLatin1String("import")) {
            presenter()->setTypeFromPreset(type, false);
            presenter()->addAllPresetsForCurrentType();
            const QList<int> all = presenter()->getPresetIndices();
            const QString written = presenter()->proceedToExportWithIndexes(all, tag, tag);
            QVERIFY(!written.isEmpty());
            presenter()->moveFromTo(written, QUrl::fromLocalFile(m_outside.path()).toString());
            archive = m_outside.filePath(tag + QStringLiteral(".orvpreset"));
            QVERIFY2(QFileInfo::exists(archive), qPrintable(presenter()->resultText()));
            presenter()->clearResultText();
        }
        const QStringList listed = presetNames(type);
        const int row = listed.indexOf(tag);
        QVERIFY(row >= 0);
        const QString deletedPath = qobject_cast<Preset*>(user->presetsForTypeAsObjects(type).at(row))->getPath();
        const QString presetsText = DiskRoom::libraryFolderText(user->rootPath());
        const int connections = simulator->connectionCount();

        QVERIFY(block(how));
        const auto files = filesBelow(user->rootPath());
        QVERIFY(topUp());
        m_refusals.reset(new QSignalSpy(mixer, &OrvDevice::requestRefused));
        QString said;
        if (operation == QLatin1String("import")) {
            presenter()->setTypeFromPreset(type, true);
            presenter()->pickedImportArchiveAtPath(archive);
            QTRY_VERIFY_WITH_TIMEOUT(presenter()->isShown(), TestTimeout::bound());
            QList<int> rows;
            for (int i = 0; i < presenter()->labels().size(); ++i)
                rows << i;
            presenter()->hide();
            QVERIFY(topUp());
            QVERIFY(presenter()->proceedToImportWithIndexes(rows));
            QTRY_VERIFY_WITH_TIMEOUT(!presenter()->resultText().isEmpty(), TestTimeout::bound());
            QVERIFY2(presenter()->resultText().endsWith(presetsText), qPrintable(presenter()->resultText()));
            QTRY_COMPARE_WITH_TIMEOUT(shownResult(), presenter()->resultText(), TestTimeout::bound());
        } else {
            QQuickItem* page = openPresetPopover(channel, type);
            QVERIFY(page);
            if (operation == QLatin1String("store")) {
                QVERIFY(gui.click(gui.find(QStringLiteral("storePresetCell"), page)));
                QQuickItem* store = waitForPage(QStringLiteral("presetPopover"), QStringLiteral("storePresetTableView"));
                QVERIFY(store);
                gui.typeInto(gui.find(QStringLiteral("storePresetNameField"), store), QStringLiteral("Never stored"));
                said = QStringLiteral("The preset could not be stored. ") + presetsText;
            } else {
                QQuickItem* cell = gui.find(QStringLiteral("userPreset_%1").arg(row), page);
                QVERIFY(cell);
                QVERIFY(gui.click(gui.find(QStringLiteral("presetInfoButton"), cell)));
                QQuickItem* info = waitForPage(QStringLiteral("presetPopover"), QStringLiteral("presetInfoTableView"));
                QVERIFY(info);
                if (operation == QLatin1String("rename")) {
                    gui.typeInto(gui.find(QStringLiteral("presetNameField"), info), QStringLiteral("Never named"));
                    said = QStringLiteral("The preset could not be renamed. ") + presetsText;
                } else {
                    QVERIFY(gui.click(gui.find(QStringLiteral("presetDeleteCell"), info)));
                    QTRY_COMPARE_WITH_TIMEOUT(dialogTitle(), QStringLiteral("Delete Preset"), TestTimeout::bound());
                    QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
                    // Only a folder that cannot be written keeps it.
                    if (how == Block::ReadOnly)
                        said = QStringLiteral("The preset could not be deleted. ") + presetsText;
                }
            }
            QQuickItem* popover = gui.find(QStringLiteral("presetPopover"), nullptr, false);
            QTRY_VERIFY_WITH_TIMEOUT(!popover->property("shown").toBool(), TestTimeout::bound());
            if (!said.isEmpty())
                QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), said, TestTimeout::bound());
        }
        gui.screenshot(QStringLiteral("fulldisk_preset_") + tag);
        QCOMPARE(m_refusals->count(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty())
            QCOMPARE(m_refusals->first().at(1).toString(), said);
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), connections);
        QStringList expected = listed;
        if (operation == QLatin1String("delete") && how == Block::Full) {
            // Gone from the list and from the disk.
            expected.removeAll(tag);
            QCOMPARE(presetNames(type), expected);
            QVERIFY(!QFileInfo::exists(deletedPath));
        } else {
            QCOMPARE(presetNames(type), expected);
            QVERIFY2(TestMounts::changedEntries(files, filesBelow(user->rootPath())).isEmpty(),
                     qPrintable(TestMounts::changedEntries(files, filesBelow(user->rootPath()))));
        }
        // The popover, opened again, lists what the library holds.
        QQuickItem* again = openPresetPopover(channel, type);
        QVERIFY(again);
        for (int i = 0; i < expected.size(); ++i) {
            QQuickItem* cell = gui.find(QStringLiteral("userPreset_%1").arg(i), again, false);
            QVERIFY(cell);
            QCOMPARE(gui.textOf(QStringLiteral("presetName"), cell, false), expected.at(i));
        }
        QVERIFY(!gui.find(QStringLiteral("userPreset_%1").arg(expected.size()), again, false));
        QMetaObject::invokeMethod(gui.find(QStringLiteral("presetPopover"), nullptr, false), "closeAll");
        presenter()->clearResultText();
    }

    // An import into a library with room for about one show of several:
    // what came in is listed, and the result says why the rest did not,
    // although what the failed items held is free again by the end.
    void importIntoANearlyFullLibrary()
    {
        Show* original = library()->showAtIndex(0);
        QVERIFY(original);
        const int shows = library()->getShowCount();
        QList<Show*> copies;
        const qint64 roomBefore = QStorageInfo(m_mount).bytesAvailable();
        for (int i = 0; i < 5; ++i) {
            library()->duplicateShow(original);
            QCOMPARE(library()->getShowCount(), shows + i + 1);
            copies << library()->showAtIndex(shows + i);
        }
        // A show as the file system counts it.
        const qint64 showBytes = (roomBefore - QStorageInfo(m_mount).bytesAvailable()) / 5;
        QVERIFY(showBytes > 0);
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        QList<int> rows;
        for (int i = shows - 1; i < library()->getShowCount(); ++i)
            rows << i;
        const QString archive = presenter()->proceedToExportWithIndexes(rows, QStringLiteral("six"), QStringLiteral("six"));
        QVERIFY(!archive.isEmpty());
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        presenter()->moveFromTo(archive, QUrl::fromLocalFile(outside.path()).toString());
        const QStringList written = QDir(outside.path()).entryList(QDir::Files);
        QVERIFY2(written.size() == 1, qPrintable(presenter()->resultText()));
        presenter()->clearResultText();
        for (Show* copy : copies)
            library()->deleteShow(copy);
        QCOMPARE(library()->getShowCount(), shows);
        // The deleted copies leave in the background: gone before the fill,
        // or their room comes back under the import.
        QVERIFY(FolderRemover::waitUntilIdle(TestTimeout::bound()));

        // Room for one show and a half.
        QVERIFY(block(Block::Full));
        QFile filler(m_mount + QStringLiteral("/filler"));
        QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - showBytes * 3 / 2)));

        presenter()->setType(ImportExportPresenter::Shows, true);
        presenter()->pickedImportArchiveAtPath(outside.filePath(written.first()));
        QTRY_VERIFY_WITH_TIMEOUT(presenter()->isShown(), TestTimeout::bound());
        QList<int> all;
        for (int i = 0; i < presenter()->labels().size(); ++i)
            all << i;
        presenter()->hide();
        QVERIFY(presenter()->proceedToImportWithIndexes(all));
        QTRY_VERIFY_WITH_TIMEOUT(!presenter()->resultText().isEmpty(), TestTimeout::bound());
        const QString result = presenter()->resultText();
        QVERIFY2(library()->getShowCount() > shows, qPrintable(result));
        QVERIFY2(result.startsWith(QStringLiteral("Imported ")) && result.contains(QStringLiteral(" could not be imported."))
                     && result.endsWith(libraryText()),
                 qPrintable(result));
        QTRY_COMPARE_WITH_TIMEOUT(shownResult(), result, TestTimeout::bound());
        gui.screenshot(QStringLiteral("fulldisk_import_nearlyfull"));
        presenter()->clearResultText();
        QVERIFY(unblock(Block::Full));
        while (library()->getShowCount() > shows)
            library()->deleteShow(library()->showAtIndex(library()->getShowCount() - 1));
        QVERIFY(mixer->isOnline());
    }

    // An archive unpacked into a temporary folder that takes only part of
    // it: the result says which folder failed, in words, and does not blame
    // the archive.
    void importWithAFullTemporaryFolder()
    {
        const QString temp = TempFolder::path();
        QVERIFY(!temp.isEmpty());
        const QByteArray where = QFile::encodeName(temp);
        QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k") == 0);
        m_tempMount = temp;
        // Left with one page: the first larger write is cut short.
        QVERIFY(fillLeavingOnePage(temp));
        presenter()->setType(ImportExportPresenter::Shows, true);
        presenter()->pickedImportArchiveAtPath(m_archive);
        QTRY_VERIFY_WITH_TIMEOUT(!presenter()->resultText().isEmpty(), TestTimeout::bound());
        const QString result = presenter()->resultText();
        m_tempMount.clear();
        QVERIFY(::umount2(where.constData(), MNT_DETACH) == 0);
        QCOMPARE(result, QStringLiteral("Import failed. The folder %1 is full or cannot be written.").arg(temp));
        QTRY_COMPARE_WITH_TIMEOUT(shownResult(), result, TestTimeout::bound());
        gui.screenshot(QStringLiteral("fulldisk_import_fulltemp"));
        presenter()->clearResultText();
        QVERIFY(mixer->isOnline());
    }

    // An export whose staged copies fill the temporary folder, or that
    // cannot write there at all: the result names that folder and why, no
    // archive or staged copy is left, the library is as it was; an export
    // with room leaves no staged copy behind either.
    void exportWithATemporaryFolderThatRefuses_data() { addRows(); }
    void exportWithATemporaryFolderThatRefuses()
    {
        QFETCH(Block, how);
        // The work folder in it, where exports are staged and written.
        const QString temp = tempDirectoryPath();
        QVERIFY(!temp.isEmpty() && QDir().mkpath(temp));
        const int shows = library()->getShowCount();
        const auto files = filesBelow(library()->getPath());
        const QByteArray where = QFile::encodeName(temp);
        QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k") == 0);
        m_tempMount = temp;
        if (how == Block::Full) {
            // Left with one page: the first show's staged copy does not fit.
            QVERIFY(fillLeavingOnePage(temp));
        } else {
            QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0);
        }
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        QList<int> all;
        for (int i = 0; i < library()->getShowCount(); ++i)
            all << i;
        const QString archive = presenter()->proceedToExportWithIndexes(all, QStringLiteral("all"), QStringLiteral("all"));
        const QString result = presenter()->resultText();
        const QStringList left = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        m_tempMount.clear();
        QVERIFY(::umount2(where.constData(), MNT_DETACH) == 0);
        QCOMPARE(archive, QString());
        QCOMPARE(result, QStringLiteral("Export failed. The folder %1 is full or cannot be written.").arg(temp));
        QCOMPARE(left, how == Block::Full ? QStringList { QStringLiteral("filler") } : QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(shownResult(), result, TestTimeout::bound());
        gui.screenshot(QStringLiteral("fulldisk_export_temporary_") + shotTag());
        presenter()->clearResultText();
        QCOMPARE(library()->getShowCount(), shows);
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));

        // With room: the archive, and nothing staged beside it.
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        const QString written = presenter()->proceedToExportWithIndexes(all, QStringLiteral("all"), QStringLiteral("all"));
        QVERIFY2(!written.isEmpty(), qPrintable(presenter()->resultText()));
        QVERIFY(!QFileInfo::exists(temp + QStringLiteral("/shows")));
        QVERIFY(!QFileInfo::exists(temp + QStringLiteral("/meta_descr")));
        QFile::remove(written);
        QVERIFY(mixer->isOnline());
    }

private:
    // Starts the simulated mixer holding a show the library does not have;
    // false on a failed step. Its checksum goes to crc.
    bool startMixerWithUnknownShow(quint32* crc, const QString& tag)
    {
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        if (!offline)
            return false;
        // The mixer's show: a show of this library, named apart and taken
        // out again, so the library has no show with its checksum.
        Show* made = library()->createNewShowFromDevice(offline, true);
        if (!made)
            return false;
        made->setName(QStringLiteral("On the mixer"));
        QFile zip(made->zipShow(false));
        if (!zip.open(QIODevice::ReadOnly))
            return false;
        const QByteArray archive = zip.readAll();
        zip.close();
        zip.remove();
        *crc = made->getCrc();
        library()->deleteShow(made);
        if (library()->showWithCrc(*crc))
            return false;
        SimulatedMixer::Config config;
        config.model = 12;
        config.showCrc = *crc;
        simulator = std::make_unique<SimulatedMixer>(config);
        if (!simulator->start())
            return false;
        simulator->setFile(QStringLiteral("Show.zip"), archive);
        m_mixerName = QString::fromUtf8("Hollins\u2022Full ") + tag;
        return true;
    }
    void connectMixer()
    {
        MixerManager* mixers = MixerManager::singleton();
        mixers->addDetectedMixerFromRecord(BonjourRecord(m_mixerName, QHostAddress(QHostAddress::LocalHost),
                                                         simulator->port()));
        mixers->addConnectedMixerFromDetected(mixers->getDetectedDevices().last());
        mixer = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().last());
    }
    // The row's name as a file name.
    static QString shotTag()
    {
        return QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("_"))
            .replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    static QString dialogTitle() { return dialog()->isShown() ? dialog()->getTitleText() : QString(); }
    // Fills the (small, mounted) folder until one page of it is left.
    static bool fillLeavingOnePage(const QString& folder)
    {
        QFile filler(folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
        filler.close();
        return filler.resize(qMax<qint64>(0, filler.size() - 4096));
    }
    // The item scrolled into the view's flickable.
    void scrollTo(QQuickItem* item, const QString& scrollerName)
    {
        QVERIFY(gui.scrollTo(item, scrollerName));
        QVERIFY(gui.waitAtRest(item));
    }
    // Another controller's edit of the mixer's show (store, rename, delete,
    // recall, value, name, notes, picture), answered by the program.
    void editOnTheMixer(const QString& edit, int mark)
    {
        int answer = CARILLO_AE_SHOW_OK;
        bool reply = false;
        if (edit == QLatin1String("store")) {
            simulator->consoleStoreSnapshot(1);
            answer = CARILLO_AE_STORE_SNAPSHOT;
            reply = true;
        } else if (edit == QLatin1String("rename")) {
            simulator->consoleNameSnapshot(1, QStringLiteral("Renamed on the mixer"));
            answer = CARILLO_AE_NAME_SNAPSHOT;
            reply = true;
        } else if (edit == QLatin1String("delete")) {
            simulator->consoleDeleteSnapshot(1);
            answer = CARILLO_AE_DELETE_SNAPSHOT;
            reply = true;
        } else if (edit == QLatin1String("recall")) {
            simulator->consoleLoadSnapshot(1);
            answer = CARILLO_AE_LOAD_SNAPSHOT;
            reply = true;
        } else if (edit == QLatin1String("value")) {
            Parameter* safe = input(0)->safeParameter();
            simulator->consoleSetParameter(ORV_TARGET_SHOW, safe->getPid(), safe->getValue().toBool() ? 0u : 1u);
        } else if (edit == QLatin1String("name")) {
            simulator->consoleSetString(ORV_TARGET_SHOW, simulator->showNameId(), QStringLiteral("Named there"));
        } else if (edit == QLatin1String("notes")) {
            simulator->consoleSetShowFile(-1, QByteArrayLiteral("Notes of the mixer"));
        } else if (edit == QLatin1String("picture")) {
            simulator->consoleSetShowFile(0, pictureBytes());
        } else {
            QFAIL("no such edit");
        }
        QVERIFY(simulator->waitForFrame(reply ? SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT, answer)
                                              : SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, answer),
                                        TestTimeout::bound(), mark)
                >= 0);
    }
    // The current show's notes typed as a user does: the text replaces
    // them, and a press beside the field ends the editing.
    void typeNotes(const QString& text)
    {
        QQuickItem* area = gui.waitFor(QStringLiteral("notesArea"));
        QVERIFY(area);
        scrollTo(area, QStringLiteral("currentShowScroller"));
        QVERIFY(gui.replaceText(area, text));
        QVERIFY(gui.click(QStringLiteral("createdText")));
        QTRY_VERIFY(!area->hasActiveFocus());
    }
    // A picture of the show's size, as PNG.
    static QByteArray pictureBytes()
    {
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(QColor(40, 90, 160));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // The current show's snapshot menu of that snapshot, once its page has
    // slid into the panel.
    QQuickItem* openSnapshotMenu(int index)
    {
        QQuickItem* button = gui.waitFor(QStringLiteral("snapshotButton_%1").arg(index));
        if (!button)
            return nullptr;
        scrollTo(button, QStringLiteral("currentShowScroller"));
        QQuickItem* view = gui.find(QStringLiteral("currentShowView"));
        // While the mixer holds its snapshot lock the view takes no press.
        if (!view || !QTest::qWaitFor([view] { return view->isEnabled(); }, TestTimeout::bound()))
            return nullptr;
        if (!gui.click(button))
            return nullptr;
        // Built at its first opening.
        return waitForPage(QStringLiteral("snapshotButtonPopover"), QStringLiteral("snapshotPopoverTableView"));
    }
    // The names of the user presets of the type, in library order.
    static QStringList presetNames(Preset::PresetType type)
    {
        QStringList names;
        for (QObject* o : PresetDatabase::userPresetDatabase()->presetsForTypeAsObjects(type))
            names << qobject_cast<Preset*>(o)->getName();
        return names;
    }
    // The preset popover opened on the channel as a block's view opens it;
    // its first page once it has slid in.
    QQuickItem* openPresetPopover(Channel* channel, Preset::PresetType type)
    {
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QQuickItem* popover = gui.find(QStringLiteral("presetPopover"), nullptr, false);
        QQuickItem* anchor = gui.find(QStringLiteral("showsButton"));
        if (!popover || !anchor
            || !QMetaObject::invokeMethod(popover, "openForChannel",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(channel)),
                                          Q_ARG(QVariant, int(type)),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(anchor))))
            return nullptr;
        return waitForPage(QStringLiteral("presetPopover"), QStringLiteral("presetsTableView"));
    }
    // The popover's page once it has slid into the panel.
    QQuickItem* waitForPage(const QString& popoverName, const QString& pageName)
    {
        return gui.waitForPage(gui.waitFor(popoverName), pageName);
    }
    // A snapshot edit asked as a user does: the store button, or the first
    // stored snapshot's menu (its question answered "Yes").
    void askSnapshotEdit(const QString& edit)
    {
        if (edit == QLatin1String("store")) {
            QQuickItem* button = gui.waitFor(QStringLiteral("storeSnapshotButton"));
            QVERIFY(button);
            scrollTo(button, QStringLiteral("currentShowScroller"));
            QVERIFY(gui.click(button));
            return;
        }
        QQuickItem* page = openSnapshotMenu(1);
        QVERIFY(page);
        if (edit == QLatin1String("rename")) {
            QQuickItem* field = gui.find(QStringLiteral("snapshotNameField"), page);
            QVERIFY(field);
            gui.typeInto(field, QStringLiteral("Renamed"));
            return;
        }
        const bool deletes = edit == QLatin1String("delete");
        const bool replaces = edit == QLatin1String("replace");
        QVERIFY(gui.click(gui.find(deletes    ? QStringLiteral("snapshotDeleteCell")
                                   : replaces ? QStringLiteral("snapshotReplaceCell")
                                              : QStringLiteral("snapshotRecallCell"),
                                   page)));
        if (deletes || replaces || GlobalSettings::singleton()->getConfirmSnapshotRecall()) {
            QTRY_COMPARE_WITH_TIMEOUT(dialogTitle(), deletes    ? QStringLiteral("Delete Snapshot")
                                                     : replaces ? QStringLiteral("Replace Snapshot")
                                                                : QStringLiteral("Recall Snapshot"),
                                      TestTimeout::bound());
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isShown(), TestTimeout::bound());
        }
    }
    // "Load" pressed on the library's first show.
    void pressLoadOfFirstLibraryShow() { pressCellOfFirstLibraryShow(QStringLiteral("showLoadCell")); }
    // A cell of the first library show's popover, its tile pressed first.
    void pressCellOfFirstLibraryShow(const QString& cellName)
    {
        openShowsTab(1, QStringLiteral("offlineShowsView"));
        QQuickItem* tile = gui.waitFor(QStringLiteral("offlineShow_0"));
        QVERIFY(tile);
        QTRY_COMPARE_WITH_TIMEOUT(tile->parentItem()->property("status").toInt(), 1 /* Loader.Ready */,
                                  TestTimeout::bound());
        scrollTo(tile, QStringLiteral("offlineShowsScroller"));
        QVERIFY(gui.click(tile));
        QQuickItem* cell = gui.waitFor(cellName);
        QVERIFY(cell);
        QVERIFY(gui.waitAtRest(cell));
        QVERIFY(gui.click(cell));
    }
    // Every value the mixer holds (global, show and snapshot parameters and
    // labels): what "nothing reached the mixer" compares.
    QStringList mixerValues() const
    {
        QStringList values;
        for (int target : { 2, 3, 5 }) {
            for (int pid = 0; pid < simulator->parameterCount(target); ++pid)
                values << QStringLiteral("%1/%2 %3").arg(target).arg(pid).arg(simulator->parameter(target, pid));
            for (int id = 0; id < simulator->stringCount(target); ++id)
                values << QStringLiteral("%1/%2 \"%3\"").arg(target).arg(id).arg(simulator->string(target, id));
        }
        return values;
    }
    static QString valueChanges(const QStringList& before, const QStringList& after)
    {
        QStringList changed;
        for (int i = 0; i < qMax(before.size(), after.size()); ++i) {
            if (before.value(i) != after.value(i))
                changed << before.value(i) + QStringLiteral(" -> ") + after.value(i);
        }
        return changed.mid(0, 6).join(QStringLiteral("; "));
    }
    // What the program sent from frame `from` on, but for the frames of the
    // connection's own upkeep, the drain marker's toggles and the app events
    // allowed ("" when none).
    QString requestsSince(int from, const QList<int>& allowedEvents = {}) const
    {
        QStringList sent;
        for (const SimFrame& f : simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT), from)) {
            const int event = f.size() > 0 ? int(f.word(0)) : -1;
            if (!allowedEvents.contains(event))
                sent << QStringLiteral("app event %1").arg(event);
        }
        for (const SimFrame& f : parameterSets(from))
            sent << QStringLiteral("parameter set of %1 words").arg(f.size());
        return sent.join(QStringLiteral("; "));
    }
    // Waits for the notice that the mixer's show was not stored, answering
    // which show to keep (the mixer's) when asked first.
    void awaitNotStored(const QString& folderText)
    {
        // A row that left a dropped mixer with changes it never took (a Load
        // there resets its pictures) hears of them as the window leaves it.
        QTRY_VERIFY_WITH_TIMEOUT(dialogTitle() == QStringLiteral("Show Synchronization")
                                     || dialogTitle() == QStringLiteral("Show Not Stored")
                                     || dialogTitle() == QStringLiteral("Changes Not Sent"),
                                 TestTimeout::bound());
        if (dialogTitle() == QStringLiteral("Changes Not Sent")) {
            QVERIFY(pressWhenReadable(dialog(), dialog()->getEscapeButton()));
            QTRY_VERIFY_WITH_TIMEOUT(dialogTitle() == QStringLiteral("Show Synchronization")
                                         || dialogTitle() == QStringLiteral("Show Not Stored"),
                                     TestTimeout::bound());
        }
        if (dialogTitle() == QStringLiteral("Show Synchronization"))
            QVERIFY(pressWhenReadable(dialog(), 1));
        QTRY_COMPARE_WITH_TIMEOUT(dialogTitle(), QStringLiteral("Show Not Stored"), TestTimeout::bound());
        const QString text = QStringLiteral("The Show received from the %1 could not be stored. %2 The %1 stays "
                                            "connected; make room in the folder and reconnect to take its Show in.")
                                 .arg(mixer->modelName(), folderText);
        QCOMPARE(dialog()->getMessageText(), text);
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Show Not Stored"));
    }
    // Whatever dialogs a row left, answered with the button Escape presses,
    // else their first.
    void dismissEveryDialog()
    {
        for (int i = 0; i < 8 && dialog()->isShown(); ++i) {
            const QString title = dialog()->getTitleText();
            const int waiting = dialog()->waitingCount();
            (void)pressWhenReadable(dialog(), qMax(1, dialog()->getEscapeButton()));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isShown() || dialog()->getTitleText() != title
                                         || dialog()->waitingCount() != waiting,
                                     TestTimeout::bound());
        }
        QVERIFY(!dialog()->isShown());
    }
    void dismissDialog()
    {
        QVERIFY(pressWhenReadable(dialog(), dialog()->getEscapeButton()));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isShown(), TestTimeout::bound());
    }
    // No dialog left up by an earlier row.
    bool dismissAnyDialog()
    {
        if (dialog()->isShown())
            (void)pressWhenReadable(dialog(), dialog()->getEscapeButton());
        return QTest::qWaitFor([] { return !dialog()->isShown(); }, TestTimeout::bound());
    }

    int framesFromApp(int id, int subCode, int from = 0) const
    {
        return simulator->framesMatching(SimulatedMixer::fromApp(id, subCode), from).size();
    }
    // The mixer's snapshot values that the mixer object holds otherwise
    // ("" when none): what the window shows is the mixer's.
    QString snapshotDifferences() const
    {
        QStringList diffs;
        for (Parameter* p : mixer->parameterModel()->snapshotParameterList()) {
            if (!p || p->getFormat() == TOLVAN_FORMAT_STRING)
                continue;
            const int kind = p->getParameter();
            if (kind == OrvEnums::ORVPARAMETER_LAST_SNAPSHOT || kind == OrvEnums::ORVPARAMETER_SNAPSHOT_DIRTY)
                continue;
            if (p->getBytes() != simulator->parameter(ORV_TARGET_SNAPSHOT, p->getPid()))
                diffs << QStringLiteral("%1: object %2, mixer %3")
                             .arg(p->getPid())
                             .arg(p->getBytes())
                             .arg(simulator->parameter(ORV_TARGET_SNAPSHOT, p->getPid()));
        }
        return diffs.mid(0, 6).join(QStringLiteral("; "));
    }
    // The current show's snapshot buttons as drawn: count of them, the
    // one recalled last selected (its face the selected colour), "*" after
    // its number while the mix differs from it. Waited for whole: the list
    // is built again as the show changes.
    void snapshotButtonsDrawn(int count, int last, bool changed)
    {
        QQuickItem* flow = gui.waitFor(QStringLiteral("snapshotFlow"));
        QVERIFY(flow);
        QVERIFY(gui.scrollTo(flow, QStringLiteral("currentShowScroller")));
        // What differs from the buttons asked for ("" when nothing).
        const auto differences = [&] {
            if (!gui.find(QStringLiteral("snapshotButton_%1").arg(count - 1), flow)
                || gui.find(QStringLiteral("snapshotButton_%1").arg(count), flow, false))
                return QStringLiteral("not %1 buttons").arg(count);
            // A point of the face above the number (a notice at the foot of
            // the window may cover the rest), in the grabbed picture's pixels.
            const QImage grabbed = window()->grabWindow();
            QStringList wrong;
            for (int i = 0; i < count; ++i) {
                QQuickItem* button = gui.find(QStringLiteral("snapshotButton_%1").arg(i), flow);
                if (!button)
                    return QStringLiteral("no button %1").arg(i);
                const bool selected = button->property("selected").toBool();
                const QString number = gui.textOf(QStringLiteral("snapshotNumber"), button);
                const QColor face = button->property(i == last ? "selectedColor" : "unselectedColor").value<QColor>();
                const QColor drawn = grabbed.pixelColor(GuiDriver::at(button, button->width() * 0.5, button->height() * 0.06)
                                                        * window()->effectiveDevicePixelRatio());
                const int off = qAbs(drawn.red() - face.red()) + qAbs(drawn.green() - face.green())
                                + qAbs(drawn.blue() - face.blue());
                const QString wanted = QString::number(i) + (i == last && changed ? QStringLiteral("*") : QString());
                if (selected != (i == last) || number != wanted || off >= 24)
                    wrong << QStringLiteral("button %1 %2 \"%3\" drawn %4").arg(i).arg(selected ? "selected" : "not selected", number, drawn.name());
            }
            return wrong.join(QStringLiteral("; "));
        };
        QString now;
        if (!QTest::qWaitFor([&] { return (now = differences()).isEmpty(); }, TestTimeout::bound()))
            QFAIL(qPrintable(now));
    }
    // The connection is at rest: no exchange under way, no show lock held.
    void awaitSettled()
    {
        QVERIFY(QTest::qWaitFor([this] { return mixerConnectionSettled(connectivity(), mixer, 2000); },
                                TestTimeout::bound()));
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isShowOperationsLocked(), TestTimeout::bound());
    }

    // A mixer whose show the read-only library could not store, connected
    // and at rest. The mixer's channel pictures use its own images 3 and 7,
    // and its third input's fader stands apart from a blank show's.
    void enterNotStored(const QString& tag)
    {
        QVERIFY(releaseAndWaitClosed());
        quint32 crc = 0;
        QVERIFY(startMixerWithUnknownShow(&crc, tag));
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(offline);
        const QList<QPair<int, quint32>> pictures { { 0, 3 }, { 1, 7 } };
        for (const auto& picture : pictures) {
            Parameter* p = offline->channelModel()->input(picture.first)->imageIndexParameter();
            QVERIFY(p);
            simulator->setParameter(p->getTarget(), p->getPid(), picture.second);
        }
        Parameter* fader = offline->channelModel()->input(2)->faderParameter();
        simulator->setParameter(fader->getTarget(), fader->getPid(), SimulatedMixer::floatWord(-12.0f));
        QVERIFY(block(Block::ReadOnly));
        connectMixer();
        QVERIFY(mixer);
        awaitNotStored(libraryText());
        dismissDialog();
        awaitSettled();
        QVERIFY(unblock(Block::ReadOnly));
        QCOMPARE(input(0)->imageIndexParameter()->getValue().toInt(), 3);
        QVERIFY(mixer->isShowNotStored());
    }

    // Past the notice every show operation, from the window and from the
    // mixer, leaves the library's files as they were, and the window shows
    // the mixer's values.
    void operationsPastNotStored(const QMap<QString, QByteArray>& files, const QString& shot)
    {
        // The mixer object holds none of the library's shows.
        QCOMPARE(mixer->getCurrentShow(), static_cast<Show*>(nullptr));
        const QString refusal = QStringLiteral("The Show of the %1 is not stored on this computer; make room in "
                                               "the folder and reconnect to take its Show in.")
                                    .arg(mixer->modelName());

        // The window: a show of the library asked to store, recall, rename
        // or change a show value (they address the current mixer) is
        // refused with the notice's words; nothing reaches the mixer.
        Show* own = library()->showAtIndex(0);
        QVERIFY(own);
        int mark = simulator->frameCount();
        own->storeNewSnapshot();
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), refusal, TestTimeout::bound());
        gui.screenshot(shot + QStringLiteral("_refused"));
        own->loadSnapshotAtIndex(0);
        own->setSnapshotNameAtIndex(0, QStringLiteral("Renamed"));
        awaitSettled();
        waitUntilWireDrained();
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_STORE_SNAPSHOT, mark), 0);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_LOAD_SNAPSHOT, mark), 0);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_NAME_SNAPSHOT, mark), 0);
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));

        // The mixer: another controller recalls a snapshot that moves the
        // first input's fader; the window follows the mixer.
        Parameter* fader = input(0)->faderParameter();
        QVERIFY(fader);
        QCOMPARE(fader->getTarget(), int(ORV_TARGET_SNAPSHOT));
        QVector<quint32> values;
        for (int pid = 0; pid < simulator->parameterCount(ORV_TARGET_SNAPSHOT); ++pid)
            values << simulator->parameter(ORV_TARGET_SNAPSHOT, pid);
        QStringList labels;
        for (int id = 0; id < simulator->stringCount(ORV_TARGET_SNAPSHOT); ++id)
            labels << simulator->string(ORV_TARGET_SNAPSHOT, id);
        const quint32 before = fader->getBytes();
        const quint32 moved = before == SimulatedMixer::floatWord(-40.0f) ? SimulatedMixer::floatWord(-20.0f)
                                                                          : SimulatedMixer::floatWord(-40.0f);
        values[fader->getPid()] = moved;
        mark = simulator->frameCount();
        simulator->consoleLoadSnapshot(1, values, labels);
        QVERIFY(simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                     CARILLO_AE_LOAD_SNAPSHOT),
                                        TestTimeout::bound(), mark) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(fader->getBytes(), moved, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(snapshotDifferences(), QString(), TestTimeout::bound());
        awaitSettled();
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));

        // Another controller stores a snapshot: nothing of the library is
        // rewritten, and the mixer is not dropped for it.
        mark = simulator->frameCount();
        simulator->consoleStoreSnapshot(1);
        QVERIFY(simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT,
                                                                     CARILLO_AE_STORE_SNAPSHOT),
                                        TestTimeout::bound(), mark) >= 0);
        awaitSettled();
        waitUntilWireDrained();
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), 1);
        QCOMPARE(mixer->getCurrentShow(), static_cast<Show*>(nullptr));
        QCOMPARE(snapshotDifferences(), QString());
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
    }

    // After a reconnect: with room the mixer's show is taken in; without,
    // the same notice.
    void reconnectAfter(bool roomMade, quint32 crc, int shows, const QMap<QString, QByteArray>& files,
                        const QString& folderText)
    {
        QVERIFY(releaseAndWaitClosed());
        QVERIFY(topUp());
        MixerManager::singleton()->addConnectedMixerFromDetected(mixer);
        if (roomMade) {
            // Asked which show to keep when the mixer object holds one of
            // the library's since it went offline; the mixer's.
            QTRY_VERIFY_WITH_TIMEOUT(dialogTitle() == QStringLiteral("Show Synchronization") || library()->showWithCrc(crc),
                                     TestTimeout::bound());
            if (dialogTitle() == QStringLiteral("Show Synchronization"))
                QVERIFY(pressWhenReadable(dialog(), 1));
            QTRY_VERIFY_WITH_TIMEOUT(library()->showWithCrc(crc), TestTimeout::bound());
            QTRY_COMPARE_WITH_TIMEOUT(mixer->getCurrentShow(), library()->showWithCrc(crc), TestTimeout::bound());
            QCOMPARE(library()->getShowCount(), shows + 1);
            awaitSettled();
            QCOMPARE(simulator->connectionCount(), 2);
        } else {
            awaitNotStored(folderText);
            dismissDialog();
            QCOMPARE(mixer->getCurrentShow(), static_cast<Show*>(nullptr));
            QCOMPARE(library()->getShowCount(), shows);
            QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
        }
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
    }

    static void addPullRows()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<bool>("roomMade");
        QTest::newRow("full") << Block::Full << false;
        QTest::newRow("full, room made") << Block::Full << true;
        QTest::newRow("read-only") << Block::ReadOnly << false;
        QTest::newRow("read-only, room made") << Block::ReadOnly << true;
        QTest::newRow("one page left") << Block::OnePage << false;
        QTest::newRow("one page left, room made") << Block::OnePage << true;
    }

    bool unmountTemporary()
    {
        if (m_temporary.isEmpty())
            return true;
        const bool ok = ::umount2(QFile::encodeName(m_temporary).constData(), MNT_DETACH) == 0;
        m_temporary.clear();
        return ok;
    }

private slots:
    // A mixer whose show the library does not have: the show arrives whole
    // and cannot be stored. The mixer is not dropped nor asked again.
    void pull_data() { addPullRows(); }
    void pull()
    {
        QFETCH(Block, how);
        QFETCH(bool, roomMade);
        QVERIFY(releaseAndWaitClosed());
        quint32 crc = 0;
        QVERIFY(startMixerWithUnknownShow(&crc, QString::fromLatin1(QTest::currentDataTag())));
        const int shows = library()->getShowCount();
        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QVERIFY(topUp());
        connectMixer();
        QVERIFY(mixer);
        awaitNotStored(libraryText());
        if (QTest::currentTestFailed())
            return;
        const QString shot = QStringLiteral("fulldisk_pull_") + shotTag();
        gui.screenshot(shot);
        QVERIFY(QTest::qWaitFor([this] { return mixerConnectionSettled(connectivity(), mixer, 2000); },
                                TestTimeout::bound()));
        QVERIFY(mixer->isOnline());
        QCOMPARE(MixerManager::singleton()->getCurrentDevice(), mixer);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY), 1);
        QCOMPARE(simulator->connectionCount(), 1);
        QCOMPARE(library()->getShowCount(), shows);
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
        QCOMPARE(libraryDisagreements(), QString());
        dismissDialog();

        if (roomMade)
            QVERIFY(unblock(how));
        else
            QVERIFY(topUp());
        operationsPastNotStored(files, shot);
        if (QTest::currentTestFailed())
            return;
        reconnectAfter(roomMade, crc, shows, files, libraryText());
    }

    // A reconnect that meets the same refusal while its notice is still up
    // (the mixer went away and came back by itself) says it once: the
    // notice stays, and no second one waits behind it.
    void reconnectWhileNotStoredUp()
    {
        QVERIFY(releaseAndWaitClosed());
        quint32 crc = 0;
        QVERIFY(startMixerWithUnknownShow(&crc, QStringLiteral("notice up")));
        QVERIFY(block(Block::ReadOnly));
        connectMixer();
        QVERIFY(mixer);
        awaitNotStored(libraryText());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog()->waitingCount(), 0);
        QSignalSpy states(mixer, &OrvDevice::showNotStoredChanged);
        simulator->powerCycle(200);
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QCOMPARE(dialogTitle(), QStringLiteral("Show Not Stored"));
        // Announced on the network again until the mixer object connects
        // afresh (once its connection has given up the one lost).
        const BonjourRecord found(m_mixerName, QHostAddress(QHostAddress::LocalHost), simulator->port());
        QTRY_VERIFY_WITH_TIMEOUT((MixerManager::singleton()->addDetectedMixerFromRecord(found),
                                  simulator->connectionCount() >= 2),
                                 TestTimeout::bound());
        // The state ends with the new connection and comes again with its
        // pull; the notice of it is posted right after.
        QTRY_VERIFY2_WITH_TIMEOUT(states.count() >= 2 && mixer->isShowNotStored() && mixer->isOnline(),
                                  qPrintable(QStringLiteral("%1 changes, not stored %2, online %3, %4 connections")
                                                 .arg(states.count())
                                                 .arg(mixer->isShowNotStored())
                                                 .arg(mixer->isOnline())
                                                 .arg(simulator->connectionCount())),
                                  TestTimeout::bound());
        awaitSettled();
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY), 2);
        QCoreApplication::processEvents();
        QCOMPARE(dialogTitle(), QStringLiteral("Show Not Stored"));
        QCOMPARE(dialog()->waitingCount(), 0);
        gui.screenshot(QStringLiteral("fulldisk_reconnect_notice_up"));
        dismissDialog();
        QTRY_COMPARE_WITH_TIMEOUT(dialogTitle(), QString(), TestTimeout::bound());
        QCOMPARE(dialog()->waitingCount(), 0);
        QVERIFY(mixer->isOnline());
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
    }

    // Each request the window can make while the mixer's show is stored
    // nowhere on this computer (read-only library): the one show gate
    // refuses it before anything is changed or sent, and says so once, as
    // every refusal is said. The mixer's channel pictures use its own images
    // 3 and 7, which a Load once set to 0 before it was refused. Every row
    // told "notice" or "load" fails with the gate let open (a New Show, a
    // library show's name and picture are the library folder's to refuse).
    void requestsPastNotStored_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("told");  // "notice", "load" (the notice of a Load) or the notice's own text
        QTest::newRow("load a library show") << QStringLiteral("load") << QStringLiteral("load");
        QTest::newRow("channel safe of an input") << QStringLiteral("safe_Ch 1") << QStringLiteral("notice");
        QTest::newRow("channel safe of a master") << QStringLiteral("safe of a master") << QStringLiteral("notice");
        QTest::newRow("all routing safe") << QStringLiteral("safe_All Routing") << QStringLiteral("notice");
        QTest::newRow("store a snapshot") << QStringLiteral("store") << QStringLiteral("notice");
        QTest::newRow("recall a snapshot") << QStringLiteral("recall") << QStringLiteral("notice");
        QTest::newRow("rename a snapshot") << QStringLiteral("rename snapshot") << QStringLiteral("notice");
        QTest::newRow("show parameter") << QStringLiteral("show parameter") << QStringLiteral("notice");
        QTest::newRow("show notes") << QStringLiteral("notes") << QStringLiteral("notice");
        QTest::newRow("remove the show picture") << QStringLiteral("remove picture") << QStringLiteral("notice");
        QTest::newRow("paste a preset with a picture") << QStringLiteral("paste picture") << QStringLiteral("notice");
        QTest::newRow("channel picture from a file") << QStringLiteral("channel picture") << QStringLiteral("notice");
        QTest::newRow("channel picture, a show image") << QStringLiteral("show image for a channel")
                                                       << QStringLiteral("notice");
        QTest::newRow("new show") << QStringLiteral("new show")
                                  << QStringLiteral("The new Show could not be made. ") + libraryText();
        // A show of the library's own, not the mixer's: taken, but not
        // stored, as said.
        const QString notStored = QStringLiteral("The change could not be stored. ") + libraryText();
        QTest::newRow("name of a library show") << QStringLiteral("show name") << notStored;
        QTest::newRow("picture of a library show") << QStringLiteral("show picture") << notStored;
        // The mixer's own edits: nothing here to store or to say.
        for (const char* edit : { "store", "rename", "delete", "recall", "value", "name", "notes", "picture" }) {
            const QString request = QLatin1String(edit) + QStringLiteral(" on the mixer");
            QTest::newRow(qPrintable(request)) << request << QStringLiteral("nothing");
        }
    }
    void requestsPastNotStored()
    {
        QFETCH(QString, request);
        QFETCH(QString, told);
        if (!mixer || !mixer->isShowNotStored() || !mixer->isOnline())
            enterNotStored(QStringLiteral("requests ") + QString::fromLatin1(QTest::currentDataTag()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(block(Block::ReadOnly));
        QVERIFY(mixer->isShowNotStored());
        QCOMPARE(mixer->getCurrentShow(), static_cast<Show*>(nullptr));
        const auto files = filesBelow(library()->getPath());
        QStringList values = mixerValues();
        const int shows = library()->getShowCount();
        // A show of the library (they address the current mixer), which
        // holds its default snapshot.
        Show* own = library()->showAtIndex(0);
        QVERIFY(own && own->snapshotCount() > 0);
        const QString ownName = own->getName();
        const quint32 ownCrc = own->getCrc();
        const quint32 ownPicture = own->getShowImageCrc();
        const QString refusal = QStringLiteral("The Show of the %1 is not stored on this computer; make room in the "
                                               "folder and reconnect to take its Show in.")
                                    .arg(mixer->modelName());
        // The Load comes right after another request's refusal, still at
        // the foot of the window.
        if (request == QLatin1String("load")) {
            own->storeNewSnapshot();
            QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), refusal, TestTimeout::bound());
        }
        QSignalSpy refusals(mixer, &OrvDevice::requestRefused);
        const int mark = simulator->frameCount();
        const bool onMixer = request.endsWith(QLatin1String(" on the mixer"));

        if (request == QLatin1String("load")) {
            pressLoadOfFirstLibraryShow();
            if (QTest::currentTestFailed())
                return;
        } else if (request.startsWith(QLatin1String("safe"))) {
            openShowsTab(0, QStringLiteral("currentShowView"));
            const QString name = request == QLatin1String("safe of a master")
                                     ? QStringLiteral("safe_") + mixer->channelModel()->masterChannelAtIndex(0)->defaultName()
                                     : request;
            QQuickItem* safe = gui.waitFor(name);
            QVERIFY2(safe, qPrintable(name));
            scrollTo(safe, QStringLiteral("currentShowScroller"));
            QVERIFY(gui.click(safe));
        } else if (request == QLatin1String("new show")) {
            openShowsTab(1, QStringLiteral("offlineShowsView"));
            QQuickItem* button = gui.waitFor(QStringLiteral("newShowButton"));
            QVERIFY(button);
            scrollTo(button, QStringLiteral("offlineShowsScroller"));
            QVERIFY(gui.click(button));
        } else if (request == QLatin1String("store")) {
            own->storeNewSnapshot();
        } else if (request == QLatin1String("recall")) {
            own->loadSnapshotAtIndex(0);
        } else if (request == QLatin1String("rename snapshot")) {
            own->setSnapshotNameAtIndex(0, QStringLiteral("Renamed"));
        } else if (request == QLatin1String("show parameter")) {
            own->setShowParameter(input(0)->safeParameter(), !input(0)->safeParameter()->getValue().toBool());
        } else if (request == QLatin1String("notes")) {
            own->setNotes(QStringLiteral("Notes of another show"));
        } else if (request == QLatin1String("remove picture")) {
            own->removeShowImage();
        } else if (request == QLatin1String("show name")) {
            own->setName(QStringLiteral("Renamed here"));
        } else if (request == QLatin1String("show picture")) {
            own->setShowImageToIconAtIndex(2);
        } else if (request == QLatin1String("paste picture")) {
            // A whole-channel preset that carries a user picture (its slot 1
            // and its file), pasted onto the fourth input; its other values
            // are the channel's own.
            QVERIFY(m_outside.isValid());
            std::unique_ptr<Preset> preset(Preset::presetWithPath(m_outside.filePath(QStringLiteral("pictured")),
                                                                  Preset::PresetTypeInputChannel, QStringLiteral("Pictured")));
            QVERIFY(preset);
            preset->copyFromChannel(input(3));
            QFile data(preset->getPath() + QStringLiteral("/data"));
            QVERIFY(data.open(QIODevice::ReadOnly));
            QVariantMap map = PresetFormat::readData(data.readAll());
            data.close();
            QVERIFY(!map.isEmpty());
            map.insert(QStringLiteral("channelImageIndex"), 1);
            QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(data.write(PresetFormat::writeData(map)) > 0);
            data.close();
            QFile picture(preset->getPath() + QStringLiteral("/channelImage.png"));
            QVERIFY(picture.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(picture.write(pictureBytes()) > 0);
            picture.close();
            const int pictureBefore = input(3)->imageIndexParameter()->getValue().toInt();
            preset->pasteToChannel(input(3));
            QCOMPARE(input(3)->imageIndexParameter()->getValue().toInt(), pictureBefore);
        } else if (request == QLatin1String("channel picture")) {
            // "Image From Disk" in the fourth input's channel menu, the file
            // picked.
            RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("4")))));
            QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("imageCell"), popover)));
            QQuickItem* menu = gui.waitFor(QStringLiteral("channelImagePage"), popover);
            QVERIFY(menu);
            QVERIFY(m_outside.isValid());
            QFile picture(m_outside.filePath(QStringLiteral("picked.png")));
            QVERIFY(picture.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(picture.write(pictureBytes()) > 0);
            picture.close();
            const int pictureBefore = input(3)->imageIndexParameter()->getValue().toInt();
            QVERIFY(QMetaObject::invokeMethod(menu, "pickedImage", Q_ARG(QVariant, picture.fileName()),
                                              Q_ARG(QVariant, true)));
            QVERIFY(GuiDriver::waitShown(popover, false));
            QCOMPARE(input(3)->imageIndexParameter()->getValue().toInt(), pictureBefore);
        } else if (request == QLatin1String("show image for a channel")) {
            // User image 3 of the mixer's show, given to the fourth input
            // from the quick-assign tiles' door.
            const int pictureBefore = input(3)->imageIndexParameter()->getValue().toInt();
            QVERIFY(pictureBefore != 3);
            input(3)->applyQuickAssign(Channel::QuickAssignShowImage, 2);
            QCOMPARE(input(3)->imageIndexParameter()->getValue().toInt(), pictureBefore);
        } else if (onMixer) {
            editOnTheMixer(request.left(request.size() - int(qstrlen(" on the mixer"))), mark);
            if (QTest::currentTestFailed())
                return;
            // What the mixer holds now is its own.
            values = mixerValues();
        } else {
            QFAIL("no such request");
        }

        // Said once, by the window's notice; a Load names the show it did
        // not load, and its notice replaces the earlier one at the foot.
        if (told == QLatin1String("load") || told == QLatin1String("notice") || told.startsWith(QLatin1String("The "))) {
            const QString text = told == QLatin1String("notice") ? refusal
                : told == QLatin1String("load")
                    ? (own->getName().isEmpty() ? QStringLiteral("The Show was not loaded. ")
                                                : QStringLiteral("The Show \"%1\" was not loaded. ").arg(own->getName()))
                        + refusal
                    : told;
            QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), 1, TestTimeout::bound());
            QCOMPARE(refusals.first().at(1).toString(), text);
            QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), text, TestTimeout::bound());
            QVERIFY(!dialog()->isShown());
            if (told == QLatin1String("load"))
                gui.screenshot(QStringLiteral("fulldisk_refused_load"));
            else if (request == QLatin1String("safe_Ch 1"))
                gui.screenshot(QStringLiteral("fulldisk_refused_safe"));
            else if (request == QLatin1String("channel picture"))
                gui.screenshot(QStringLiteral("fulldisk_refused_channel_picture"));
        } else if (told == QLatin1String("nothing")) {
            awaitSettled();
            QCOMPARE(dialogTitle(), QString());
        } else {
            QFAIL("no such way to tell");
        }
        awaitSettled();
        waitUntilWireDrained();
        // The mixer's own show edit is answered SHOW OK: there is nothing
        // here it could differ from.
        QCOMPARE(requestsSince(mark, onMixer ? QList<int> { CARILLO_AE_SHOW_OK } : QList<int>()), QString());
        QCOMPARE(valueChanges(values, mixerValues()), QString());
        QCOMPARE(refusals.count(), told == QLatin1String("nothing") ? 0 : 1);
        QCOMPARE(library()->getShowCount(), shows);
        // The library's show as stored.
        QTRY_COMPARE_WITH_TIMEOUT(own->getName(), ownName, TestTimeout::bound());
        QCOMPARE(own->getShowImageCrc(), ownPicture);
        QCOMPARE(own->getCrc(), ownCrc);
        QVERIFY2(TestMounts::changedEntries(files, filesBelow(library()->getPath())).isEmpty(),
                 qPrintable(TestMounts::changedEntries(files, filesBelow(library()->getPath()))));
        QVERIFY(mixer->isOnline());
        QCOMPARE(mixer->getCurrentShow(), static_cast<Show*>(nullptr));
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
    }

    // The mixer goes while its show is stored nowhere here: its connection
    // lost (the mixer object stays, shown offline), or taken offline (as a
    // disconnect does: the offline mixer takes over). Either keeps the
    // values the window showed (not a blank show's) and refuses the show
    // requests the same way; a Load then replaces them (the mixer keeps its
    // own show).
    void dropPastNotStored_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("connection lost") << true;
        QTest::newRow("taken offline") << false;
    }
    void dropPastNotStored()
    {
        QFETCH(bool, lost);
        enterNotStored(QStringLiteral("drop ") + QTest::currentDataTag());
        if (QTest::currentTestFailed())
            return;
        const auto valuesOf = [](OrvDevice* device) {
            QStringList list;
            for (int i = 0; i < 4; ++i) {
                Channel* channel = device->channelModel()->input(i);
                list << channel->faderParameter()->getValue().toString() << channel->safeParameter()->getValue().toString()
                     << channel->imageIndexParameter()->getValue().toString();
            }
            return list;
        };
        QCOMPARE(input(2)->faderParameter()->getBytes(), SimulatedMixer::floatWord(-12.0f));
        const QStringList before = valuesOf(mixer);
        OrvDevice* dropped = mixer;
        if (lost) {
            simulator->stop();
            QTRY_VERIFY_WITH_TIMEOUT(!dropped->isOnline(), TestTimeout::bound());
        } else {
            QVERIFY(releaseAndWaitClosed());
        }
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(offline && !offline->isOnline());
        QCOMPARE(offline == dropped, lost);
        QCOMPARE(valuesOf(offline), before);
        QCOMPARE(offline->channelModel()->input(2)->faderParameter()->getBytes(), SimulatedMixer::floatWord(-12.0f));
        QCOMPARE(offline->channelModel()->input(0)->imageIndexParameter()->getValue().toInt(), 3);
        QCOMPARE(offline->getCurrentShow(), static_cast<Show*>(nullptr));
        QVERIFY(offline->isShowNotStored());
        gui.screenshot(QStringLiteral("fulldisk_dropped_not_stored_") + shotTag());

        // A channel safe is refused with the notice.
        QSignalSpy refusals(offline, &OrvDevice::requestRefused);
        openShowsTab(0, QStringLiteral("currentShowView"));
        QQuickItem* toggle = gui.waitFor(QStringLiteral("safe_Ch 1"));
        QVERIFY(toggle);
        scrollTo(toggle, QStringLiteral("currentShowScroller"));
        QVERIFY(gui.click(toggle));
        QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), 1, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), offline->showRequestRefusal(),
                                  TestTimeout::bound());
        QCOMPARE(valuesOf(offline), before);

        // A Load from the window replaces what the window shows.
        Show* own = library()->showAtIndex(0);
        pressLoadOfFirstLibraryShow();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(offline->getCurrentShow(), own, TestTimeout::bound());
        QVERIFY(!offline->isShowNotStored());
        QVERIFY(!dialog()->isShown());
        QCOMPARE(refusals.count(), 1);
    }

    // The computer's temporary folder (where the download lands) is full:
    // said as such, and the mixer kept as for a full library.
    void pullTemporaryFolderFull_data()
    {
        QTest::addColumn<bool>("roomMade");
        QTest::newRow("full") << false;
        QTest::newRow("room made") << true;
    }
    void pullTemporaryFolderFull()
    {
        QFETCH(bool, roomMade);
        QVERIFY(releaseAndWaitClosed());
        quint32 crc = 0;
        QVERIFY(startMixerWithUnknownShow(&crc, QStringLiteral("temporary ") + QTest::currentDataTag()));
        const int shows = library()->getShowCount();
        const auto files = filesBelow(library()->getPath());
        m_temporary = TempFolder::path();
        QVERIFY(!m_temporary.isEmpty());
        QCOMPARE(::mount("tmpfs", QFile::encodeName(m_temporary).constData(), "tmpfs", 0, "size=64k,mode=0700"), 0);
        {
            QFile filler(m_temporary + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray chunk(4096, 'f');
            while (filler.write(chunk) == chunk.size()) {
            }
        }
        connectMixer();
        QVERIFY(mixer);
        const QString folderText = QStringLiteral("The computer's temporary folder is full or cannot be written (%1).")
                                       .arg(TempFolder::path());
        awaitNotStored(folderText);
        if (QTest::currentTestFailed())
            return;
        const QString shot = QStringLiteral("fulldisk_pull_temporary_") + shotTag();
        gui.screenshot(shot);
        QVERIFY(QTest::qWaitFor([this] { return mixerConnectionSettled(connectivity(), mixer, 2000); },
                                TestTimeout::bound()));
        QVERIFY(mixer->isOnline());
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), 0);
        QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY), 1);
        QCOMPARE(simulator->connectionCount(), 1);
        QCOMPARE(library()->getShowCount(), shows);
        dismissDialog();
        if (roomMade)
            QVERIFY(unmountTemporary());
        operationsPastNotStored(files, shot);
        if (QTest::currentTestFailed())
            return;
        reconnectAfter(roomMade, crc, shows, files, folderText);
    }

    // A mixer address added in the window while the data folder takes no
    // file: listed at once and held (the first refusal of the run said), and
    // in the settings file once the folder takes files again, so that the
    // next start lists it.
    void addressAddedWhileBlockedIsKept_data() { addRows(); }
    void addressAddedWhileBlockedIsKept()
    {
        QFETCH(Block, how);
        GlobalSettings* settings = GlobalSettings::singleton();
        const QString address = QStringLiteral("127.0.0.%1").arg(how == Block::Full ? 21 : 22);
        const QString entry = QStringLiteral("12/") + address;
        const bool saidBefore = settings->hasStoreFailed();
        QVERIFY(block(how));
        if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_DEVICES)
            QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QTRY_COMPARE(RootPresenter::singleton()->currentSlideover(), RootPresenter::SLIDEOVER_DEVICES);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("devices")));
        QVERIFY(gui.click(QStringLiteral("addByIpCell")));
        QQuickItem* field = gui.waitFor(QStringLiteral("addByIpField"));
        QVERIFY(field);
        gui.typeIntoAlertField(field, address);
        QQuickItem* models = gui.find(QStringLiteral("addByIpModel"));
        QVERIFY(models);
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Hollins"), models)));
        QVERIFY(gui.click(QStringLiteral("addByIpOK")));
        QVERIFY(gui.waitFor(QStringLiteral("fixedCell_") + address));
        if (!saidBefore) {
            QTRY_COMPARE_WITH_TIMEOUT(dialogTitle(), QStringLiteral("Settings Not Saved"), TestTimeout::bound());
            gui.screenshot(QStringLiteral("fulldisk_address_") + blockName(how));
            dismissDialog();
        }
        QVERIFY(settings->hasUnsavedChanges());
        // A copy of the file read by a store of its own, as the next start reads it.
        const auto listedAtNextStart = [this, &entry] {
            const QString copy = m_outside.filePath(QStringLiteral("TS5settings"));
            QFile::remove(copy);
            return QFile::copy(GlobalSettings::settingsPath(), copy) && GlobalSettings(copy).getFixedIPs().contains(entry);
        };
        QVERIFY(!listedAtNextStart());

        QVERIFY(unblock(how));
        QTRY_VERIFY_WITH_TIMEOUT(!settings->hasUnsavedChanges(), 4 * GlobalSettings::retryIntervalMs);
        QVERIFY(listedAtNextStart());
        QVERIFY(gui.find(QStringLiteral("fixedCell_") + address));
        settings->removeFixedIP(address, TolvanEnums::CORVANE_model(12));
        QVERIFY(!listedAtNextStart());
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
    }

    // A picture given to the first input from a file while the library
    // folder is full or nearly so, on the offline mixer or on a mixer of the
    // row's own: refused and said, and nothing changes. The channel keeps its
    // picture (in the window and on the mixer, which is sent no image and no
    // picture), the show holds the images it held, and a snapshot stored
    // once there is room again names no picture the show does not hold.
    void aRefusedPictureChangesNothing_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<bool>("connected");
        for (const bool connected : { false, true }) {
            for (const Block how : { Block::Full, Block::OnePage })
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how == Block::Full ? QStringLiteral("0 KB left")
                                                                                         : QStringLiteral("4 KB left"),
                                                                     connected ? QStringLiteral("connected")
                                                                               : QStringLiteral("offline"))))
                    << how << connected;
        }
    }
    void aRefusedPictureChangesNothing()
    {
        QFETCH(Block, how);
        QFETCH(bool, connected);
        // The row's own state: the offline mixer, and for a connected row a
        // simulated mixer of its own that holds the offline mixer's show.
        if (simulator && mixer && mixer->isOnline())
            QVERIFY(releaseAndWaitClosed());
        QVERIFY(dismissAnyDialog());
        auto* device = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(device && !device->isOnline());
        QTRY_VERIFY_WITH_TIMEOUT(device->getCurrentShow(), TestTimeout::bound());
        device->channelModel()->input(0)->imageIndexParameter()->setValue(0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (connected) {
            SimulatedMixer::Config config;
            config.model = 12;
            static int mixers = 0;
            QVERIFY(connectFound(config, {}, QStringLiteral("Pictures %1").arg(++mixers)));
            device = mixer;
            ShowTwin::follow(*simulator, mixer);
            awaitSettled();
        }
        Show* show = device->getCurrentShow();
        QVERIFY(show);
        Parameter* picture = device->channelModel()->input(0)->imageIndexParameter();
        const int before = picture->getValue().toInt();
        QVERIFY(before == 0 || before >= 1000);
        const int images = show->userImageCount();
        QList<quint32> crcs;
        for (int slot = 0; slot < 64; ++slot)
            crcs << show->userImageChecksum(slot);
        QVERIFY(m_outside.isValid());
        QFile file(m_outside.filePath(QStringLiteral("refused.png")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(pictureBytes()) > 0);
        file.close();

        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QVERIFY(topUp());
        QSignalSpy refusals(device, &OrvDevice::requestRefused);
        const int mark = connected ? simulator->frameCount() : 0;
        // "Image From Disk" in the first input's channel menu, the file
        // picked.
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("1")))));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("imageCell"), popover)));
        QQuickItem* menu = gui.waitFor(QStringLiteral("channelImagePage"), popover);
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "pickedImage", Q_ARG(QVariant, file.fileName()), Q_ARG(QVariant, true)));
        QVERIFY(GuiDriver::waitShown(popover, false));
        const QString said = QStringLiteral("The change could not be stored. ") + libraryText();
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")), said, TestTimeout::bound());
        QCOMPARE(refusals.count(), 1);
        gui.screenshot(QStringLiteral("fulldisk_picture_") + shotTag());
        // The channel's picture as it was, in the window and on the mixer.
        QCOMPARE(picture->getValue().toInt(), before);
        QQuickItem* box = gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("1")));
        QVERIFY(box);
        QCOMPARE(box->property("imageValue").toInt(), before);
        if (connected) {
            awaitSettled();
            waitUntilWireDrained();
            QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_WRITE_SHOW, mark), 0);
            QCOMPARE(setsCarrying(picture, mark), 0);
            QCOMPARE(simulator->parameter(picture->getTarget(), picture->getPid()), quint32(before));
            QVERIFY(!mixer->isShowNotStored());
        }
        // The show's images and files as they were.
        QTRY_COMPARE_WITH_TIMEOUT(show->userImageCount(), images, TestTimeout::bound());
        for (int slot = 0; slot < 64; ++slot)
            QCOMPARE(show->userImageChecksum(slot), crcs.at(slot));
        QCOMPARE(TestMounts::changedEntries(files, filesBelow(library()->getPath())), QString());
        QCOMPARE(libraryDisagreements(), QString());

        // Room again: a snapshot stored now names only pictures the show
        // holds.
        QVERIFY(unblock(how));
        openShowsTab(0, QStringLiteral("currentShowView"));
        const int count = show->snapshotCount();
        askSnapshotEdit(QStringLiteral("store"));
        QTRY_COMPARE_WITH_TIMEOUT(show->snapshotCount(), count + 1, TestTimeout::bound());
        if (connected)
            awaitSettled();
        Snapshot* stored = show->snapshotAtIndex(count);
        QVERIFY(stored);
        for (int slot : stored->getImageIndexes())
            QVERIFY2(show->getUserImages()->imageStateAtIndex(slot) == ShowUserImage::Used,
                     qPrintable(QStringLiteral("the snapshot names picture %1, which the show does not hold").arg(slot + 1)));
        QCOMPARE(picture->getValue().toInt(), before);
        QCOMPARE(libraryDisagreements(), QString());
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
    }
    // A snapshot stored by real clicks ("Replace" in snapshot 1's menu and
    // "Yes", or "Store Snapshot") while the library folder takes no file of
    // it, offline or on a mixer of the row's own: refused and said, and the
    // snapshot recalled last (2) and its modified mark stay as they were, in
    // the window (the buttons as drawn, the shows button) and on the mixer,
    // which is sent no mark. The files are as they were. With room again a
    // store marks the snapshot stored, and clean.
    void aRefusedStoreChangesNoMark_data()
    {
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<Block>("how");
        QTest::addColumn<bool>("connected");
        for (const bool connected : { false, true }) {
            for (const bool replaces : { true, false }) {
                for (const Block how : { Block::Full, Block::OnePage, Block::ReadOnly, Block::ShowDataRoom }) {
                    const QString room = how == Block::Full      ? QStringLiteral("0 KB left")
                                         : how == Block::OnePage ? QStringLiteral("4 KB left")
                                                                 : blockName(how);
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(replaces ? QStringLiteral("replace") : QStringLiteral("new"), room,
                                                      connected ? QStringLiteral("connected") : QStringLiteral("offline"))))
                        << replaces << how << connected;
                }
            }
        }
    }
    void aRefusedStoreChangesNoMark()
    {
        QFETCH(bool, replaces);
        QFETCH(Block, how);
        QFETCH(bool, connected);
        Show* show = mixer->getCurrentShow();
        QVERIFY(show);
        // Snapshots 1 and 2 of the user's, stored while there is room.
        while (show->snapshotCount() < 3) {
            const int stored = show->snapshotCount();
            show->storeNewSnapshot();
            QTRY_COMPARE_WITH_TIMEOUT(show->snapshotCount(), stored + 1, TestTimeout::bound());
            awaitSettled();
        }
        m_snapshotBytes = (QFileInfo(show->snapshotAtIndex(1)->getPath()).size() + 4095) / 4096 * 4096;
        m_showDataBytes = (QFileInfo(show->getPath() + QStringLiteral("/Show.dat")).size() + 4095) / 4096 * 4096;
        QVERIFY(m_showDataBytes + 4096 < m_snapshotBytes);
        const quint32 crc = show->getCrc();
        QCOMPARE(simulator->showCrc(), crc);
        const int connections = simulator->connectionCount();
        OrvDevice* device = mixer;
        if (!connected) {
            QVERIFY(releaseAndWaitClosed());
            device = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
            QVERIFY(device && !device->isOnline());
            QTRY_COMPARE_WITH_TIMEOUT(device->getCurrentShow(), show, TestTimeout::bound());
        }
        const int count = show->snapshotCount();
        const int index = replaces ? 1 : count;
        Parameter* last = device->parameterModel()->lastSnapshot();
        Parameter* dirty = device->parameterModel()->snapshotDirty();
        Parameter* fader = device->channelModel()->input(0)->faderParameter();
        // The mix as it stands: snapshot 2 recalled last, changed since.
        const auto user = ParameterEnums::SPECIAL_SETTER::SETTER_USER;
        fader->setValue(-9.5f, user);
        last->setValue(2, user);
        dirty->setValue(true, user);
        if (connected) {
            waitUntilMixerHolds(fader);
            waitUntilMixerHolds(last);
            waitUntilMixerHolds(dirty);
        }
        openShowsTab(0, QStringLiteral("currentShowView"));
        snapshotButtonsDrawn(count, 2, true);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(block(how));
        const auto files = filesBelow(library()->getPath());
        QVERIFY(topUp());
        m_refusals.reset(new QSignalSpy(device, &OrvDevice::requestRefused));
        const int mark = connected ? simulator->frameCount() : 0;
        askSnapshotEdit(replaces ? QStringLiteral("replace") : QStringLiteral("store"));
        if (QTest::currentTestFailed())
            return;
        if (connected) {
            // The mixer stored it; this computer did not.
            QVERIFY(editNotStoredSaid(files, connections, QStringLiteral("fulldisk_mark_")));
            QCOMPARE(framesFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_STORE_SNAPSHOT, mark), 1);
            waitUntilWireDrained();
            QCOMPARE(setsCarrying(last, mark), 0);
            QCOMPARE(setsCarrying(dirty, mark), 0);
            QCOMPARE(simulator->parameter(last->getTarget(), last->getPid()), 2u);
            QCOMPARE(simulator->parameter(dirty->getTarget(), dirty->getPid()), 1u);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("noticeText")),
                                      QStringLiteral("The snapshot could not be stored. ") + libraryText(),
                                      TestTimeout::bound());
            QCOMPARE(m_refusals->count(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(show->snapshotCount(), count, TestTimeout::bound());
            snapshotButtonsDrawn(count, 2, true);
            if (QTest::currentTestFailed())
                return;
            gui.screenshot(QStringLiteral("fulldisk_mark_") + shotTag());
        }
        QCOMPARE(last->getValue().toInt(), 2);
        QCOMPARE(dirty->getValue().toBool(), true);
        QCOMPARE(fader->getValue().toFloat(), -9.5f);
        QCOMPARE(gui.textOf(QStringLiteral("showsButtonNumber"), nullptr, false), QStringLiteral("2"));
        QCOMPARE(gui.textOf(QStringLiteral("showsButtonDirty"), nullptr, false), QStringLiteral("*"));
        QCOMPARE(TestMounts::changedEntries(files, filesBelow(library()->getPath())), QString());
        QCOMPARE(libraryDisagreements(), QString());

        // Room again. Connected, a reconnect takes the library's show back
        // with the mixer's marks, as they were; then (and offline at once)
        // a store by the same clicks is marked stored and clean.
        QVERIFY(unblock(how));
        if (connected) {
            dismissDialog();
            QVERIFY(reconnectWithLibraryShow(show, crc));
            QCOMPARE(last->getValue().toInt(), 2);
            QCOMPARE(dirty->getValue().toBool(), true);
            openShowsTab(0, QStringLiteral("currentShowView"));
            snapshotButtonsDrawn(count, 2, true);
            if (QTest::currentTestFailed())
                return;
            gui.screenshot(QStringLiteral("fulldisk_mark_") + shotTag());
        }
        askSnapshotEdit(replaces ? QStringLiteral("replace") : QStringLiteral("store"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(show->snapshotCount(), replaces ? count : count + 1, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(last->getValue().toInt(), index, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(dirty->getValue().toBool(), false, TestTimeout::bound());
        if (connected) {
            awaitSettled();
            QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(last->getTarget(), last->getPid()), quint32(index),
                                      TestTimeout::bound());
            QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(dirty->getTarget(), dirty->getPid()), 0u,
                                      TestTimeout::bound());
        }
        snapshotButtonsDrawn(show->snapshotCount(), index, false);
        QCOMPARE(libraryDisagreements(), QString());
    }
    void cleanup()
    {
        if (!m_tempMount.isEmpty())
            ::umount2(QFile::encodeName(m_tempMount).constData(), MNT_DETACH);
        m_tempMount.clear();
        presenter()->clearResultText();
        QVERIFY(unmountTemporary());
        if (m_isBlocked)
            QVERIFY(unblock(m_blocked));
    }

    void cleanupTestCase()
    {
        if (m_trouble.isEmpty() && simulator)
            QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestStartupFullDisk)
#include "gui_startup_fulldisk.moc"
