#include <QtTest>

#include "LibraryTimings.h"
#include "MessageCapture.h"
#include "OrvDeviceCompression.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TempFolder.h"
#include "TestTimeout.h"
#include "TestHome.h"
#include "UserImageList.h"
#include "ZipTestKit.h"
#include "Zipper.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <memory>
#include <type_traits>

// A Load's archive reaches the connection only as the mixer object's show
// request, with its pass: the library has no signal of its own that sends
// one without it, and its second half, which carries none, is its own.
template <typename Library, typename = void>
struct PushesWithoutAPass : std::false_type {};
template <typename Library>
struct PushesWithoutAPass<Library, std::void_t<decltype(std::declval<Library&>().triggerPushShow(
                                       std::declval<OrvDevice*>(), QString()))>> : std::true_type {};
template <typename Library, typename = void>
struct SecondHalfFromOutside : std::false_type {};
template <typename Library>
struct SecondHalfFromOutside<Library, std::void_t<decltype(std::declval<Library&>().signalPushShowOntoDevice(
                                          std::declval<Show*>(), std::declval<OrvDevice*>()))>> : std::true_type {};
struct LibraryOfOld {
    void triggerPushShow(OrvDevice*, QString);
    void signalPushShowOntoDevice(Show*, OrvDevice*);
};
static_assert(PushesWithoutAPass<LibraryOfOld>::value, "the check sees no push without a pass");
static_assert(SecondHalfFromOutside<LibraryOfOld>::value, "the check sees no second half called from outside");
static_assert(!PushesWithoutAPass<ShowDatabase>::value, "a Load's archive sent without a pass");
static_assert(!SecondHalfFromOutside<ShowDatabase>::value, "a Load's second half started past the gate");

// Pushing a library show to a mixer object (offline at once, online through
// the second half and the transfer archive) and taking in the archive
// a mixer sent: de-duplicated by checksum, refused when it does not match or
// is hostile, the library and the current show unchanged then.
class tst_PushPull : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    QTemporaryDir m_dir;
    DevicePtr m_mixer;

    ShowDatabase* library() const { return ShowDatabase::singleton(); }

    Show* newLibraryShow(int snapshots, const QString& name)
    {
        Show* show = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        library()->loadShowOntoDevice(show, m_mixer.get(), nullptr);
        show->setName(name);
        for (int i = 0; i < snapshots; ++i)
            show->storeNewSnapshot();
        return show;
    }

    // The archive a mixer would send for a show built outside the library.
    QString foreignArchive(int snapshots, const QString& name, quint32* crc)
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel()));
        Show* previous = m_mixer->getCurrentShow();
        if (previous)
            previous->unloadFromDevice(m_mixer.get());
        show->loadOntoDevice(m_mixer.get());
        show->setName(name);
        show->setNotes(QStringLiteral("notes of ") + name);
        for (int i = 0; i < snapshots; ++i)
            show->storeNewSnapshot();
        const QString zip = show->zipShow(false);
        *crc = show->getCrc();
        show->unloadFromDevice(m_mixer.get());
        if (previous)
            previous->loadOntoDevice(m_mixer.get());
        const QString downloaded = TempFolder::filePath(QStringLiteral("Show.zip"));
        QFile::remove(downloaded);
        QFile::copy(zip, downloaded);
        return downloaded;
    }

    QStringList libraryEntries() const
    {
        return QDir(library()->getPath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The archives a push's worker has finished (written whole) in the work
    // folder.
    static QStringList packedArchives()
    {
        static const QRegularExpression packed(QStringLiteral("^Show\\.zip\\.packing-\\d+$"));
        return QDir(tempDirectoryPath()).entryList(QDir::Files).filter(packed);
    }

    // Waits for a condition without handling any event on this thread (so
    // no timer of the library fires meanwhile), bounded.
    static bool waitWithoutEvents(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    static QByteArray entryBytes(const QString& zipPath, const QString& name)
    {
        QTemporaryDir out;
        QString error;
        if (!Zipper::extract(zipPath, out.filePath("x"), &error))
            return QByteArray();
        return fileBytes(out.filePath("x/" + name));
    }

private slots:
    // An online push's second half is due at once here: a posted call that
    // the next pass of the event loop runs (200 ms later in the program).
    static void runDueSecondHalf() { QCoreApplication::processEvents(); }

    void init()
    {
        LibraryTimings::current().pushSecondHalfMs = 0;
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* mixer = m_mixer.get();
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
        QDir(library()->getPath()).removeRecursively();
        library()->initializeShows();
    }
    void cleanup()
    {
        if (Show* current = m_mixer->getCurrentShow())
            current->unloadFromDevice(m_mixer.get());
        ShowDeviceLocator::uninstall();
        m_mixer.reset();
    }

    void archiveLayout()
    {
        Show* show = newLibraryShow(3, QStringLiteral("Layout"));
        show->setNotes(QStringLiteral("n"));
        QImage picture(128, 128, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        show->setShowImage(&picture);
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QVERIFY(image.save(m_dir.filePath("u.png")));
        show->addUserImageAtPath(m_dir.filePath("u.png"), nullptr);
        QCOMPARE(show->userImageCount(), 1);

        QStringList names;
        QVERIFY(Zipper::checkEntries(show->zipShow(false), &names, nullptr));
        QCOMPARE(names, (QStringList { "Show.dat", "Show.png", "Notes.txt", "Snapshot1.dat", "Snapshot2.dat",
                                       "Snapshot3.dat", "Image1.png" }));
        QVERIFY(Zipper::checkEntries(show->zipShow(true), &names, nullptr));
        QCOMPARE(names.mid(0, 2), (QStringList { "Show.dat", "Show.meta" }));
    }

    void offlinePushIsALoad()
    {
        Show* first = newLibraryShow(0, QStringLiteral("A"));
        Show* second = newLibraryShow(0, QStringLiteral("B"));
        library()->loadShowOntoDevice(first, m_mixer.get(), nullptr);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        library()->pushShowToDevice(second, m_mixer.get());
        QCOMPARE(m_mixer->getCurrentShow(), second);
        QVERIFY(!m_mixer->getPushedShow());
        // No online push's second half was due: nothing locked, nothing came.
        runDueSecondHalf();
        QVERIFY(!m_mixer->isAllShowOperationsLocked());
        QCOMPARE(trigger.count(), 0);
    }

    void onlinePush()
    {
        Show* show = newLibraryShow(2, QStringLiteral("Push"));
        OrvDeviceParameterModel* model = m_mixer->parameterModel();
        model->inputThumb(0)->setLocalValue(12, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        model->inputThumb(1)->setLocalValue(1003, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        model->inputThumb(2)->setLocalValue(0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        m_mixer->setOnline(true);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        library()->pushCurrentShowToDevice(m_mixer.get());
        QCOMPARE(m_mixer->getPushedShow(), show);
        QCOMPARE(model->inputThumb(0)->getValue().toInt(), 0);
        QCOMPARE(model->inputThumb(1)->getValue().toInt(), 1003);
        QCOMPARE(model->inputThumb(2)->getValue().toInt(), 0);
        // A second push while one is under way changes nothing.
        library()->pushShowToDevice(show, m_mixer.get());
        runDueSecondHalf();
        QVERIFY(m_mixer->isAllShowOperationsLocked());
        QTRY_COMPARE(trigger.count(), 1);
        QVERIFY(m_mixer->isAllShowOperationsLocked());
        const QString path = trigger.at(0).at(1).toString();
        QCOMPARE(path, tempDirectoryPath() + "/Show.zip");
        QStringList names;
        QVERIFY(Zipper::checkEntries(path, &names, nullptr));
        QCOMPARE(names, (QStringList { "Show.dat", "Snapshot1.dat", "Snapshot2.dat" }));
        // No second half of the second push was due: no second push.
        runDueSecondHalf();
        QCOMPARE(trigger.count(), 1);

        // The mixer confirmed: the pushed show becomes the current show.
        library()->loadPushedShowOntoDevice(m_mixer.get());
        QVERIFY(!m_mixer->getPushedShow());
        QCOMPARE(m_mixer->getCurrentShow(), show);
        m_mixer->unlockShowOperations();
    }

    // The archive is packed off this thread from the start of the push, so
    // the wait before the second half covers it; the second half announces
    // it only while it holds the show's files as they are then.
    void pushPacksDuringItsWaitAndAnnouncesTheShowAsLocked()
    {
        Show* show = newLibraryShow(2, QStringLiteral("Packed"));
        m_mixer->setOnline(true);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        const QString snapshot = show->getPath() + "/Snapshot2.dat";
        const QByteArray before = fileBytes(snapshot);
        QVERIFY(!before.isEmpty());
        library()->pushShowToDevice(show, m_mixer.get());
        // Packed with no event handled here: not by the second half.
        QVERIFY(waitWithoutEvents([] { return !packedArchives().isEmpty(); }));
        QCOMPARE(trigger.count(), 0);
        // A file of the show changes after it was packed, before the lock.
        const QByteArray after = before + QByteArray("changed");
        QVERIFY(writeBytes(snapshot, after));
        QVERIFY(trigger.wait(5000));
        QCOMPARE(trigger.count(), 1);
        const QString path = trigger.at(0).at(1).toString();
        QCOMPARE(path, tempDirectoryPath() + "/Show.zip");
        QCOMPARE(entryBytes(path, "Snapshot2.dat"), after);
        QCOMPARE(entryBytes(path, "Snapshot1.dat"), fileBytes(show->getPath() + "/Snapshot1.dat"));
        QVERIFY(m_mixer->isAllShowOperationsLocked());
        // No worker's archive is left beside the announced one.
        QTRY_VERIFY(packedArchives().isEmpty());
        library()->cancelShowPushForDevice(m_mixer.get());
        m_mixer->unlockShowOperations();
    }

    // The archive leaves only past the mixer's show gate, asked again as it
    // goes: no pass is kept over the wait and the packing. A mixer whose own
    // show became one this computer does not store meanwhile gets nothing;
    // the refusal is said once, naming the show, and the push ends with the
    // lock freed and no archive left.
    void theArchiveAsksTheShowGateAgainAsItLeaves()
    {
        Show* show = newLibraryShow(1, QStringLiteral("Late"));
        m_mixer->setOnline(true);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        QSignalSpy refused(m_mixer.get(), &OrvDevice::requestRefused);
        library()->pushShowToDevice(show, m_mixer.get());
        QCOMPARE(m_mixer->getPushedShow(), show);
        QCOMPARE(refused.count(), 0);
        m_mixer->setShowNotStored(true);
        QTRY_COMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("pushShowToDevice"));
        QCOMPARE(refused.at(0).at(1).toString(),
                 QStringLiteral("The Show \"Late\" was not loaded. ") + m_mixer->showRequestRefusal());
        QCOMPARE(trigger.count(), 0);
        QVERIFY(!m_mixer->getPushedShow());
        QVERIFY(!m_mixer->isShowOperationsLocked());
        QVERIFY(!QFile::exists(tempDirectoryPath() + "/Show.zip"));
        QTRY_VERIFY2(packedArchives().isEmpty(), qPrintable(packedArchives().join(',')));
    }

    // A push cancelled and started again with another show before its
    // second half: each second half runs as the library's timers give it
    // (the first takes the lock and announces its own show, the second finds
    // the lock taken), each announced archive holds its own show, and no
    // worker's archive is left behind.
    void pushStartedAgainBeforeItsSecondHalf()
    {
        Show* first = newLibraryShow(1, QStringLiteral("First"));
        Show* second = newLibraryShow(3, QStringLiteral("Second"));
        library()->loadShowOntoDevice(first, m_mixer.get(), nullptr);
        m_mixer->setOnline(true);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        QSignalSpy failed(library(), &ShowDatabase::pushShowFailed);
        library()->pushShowToDevice(first, m_mixer.get());
        library()->cancelShowPushForDevice(m_mixer.get());
        library()->pushShowToDevice(second, m_mixer.get());
        QCOMPARE(m_mixer->getPushedShow(), second);
        QVERIFY(trigger.wait(5000));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(trigger.count(), 1);
        QStringList names;
        QVERIFY(Zipper::checkEntries(trigger.at(0).at(1).toString(), &names, nullptr));
        QCOMPARE(names, (QStringList { "Show.dat", "Snapshot1.dat" }));
        QTRY_VERIFY2(packedArchives().isEmpty(), qPrintable(packedArchives().join(',')));
        library()->cancelShowPushForDevice(m_mixer.get());
        m_mixer->unlockShowOperations();
    }

    void refusedLockReportsFailure()
    {
        Show* show = newLibraryShow(0, QStringLiteral("Locked"));
        m_mixer->setOnline(true);
        QVERIFY(m_mixer->lockAllShowOperations());
        QSignalSpy failed(library(), &ShowDatabase::pushShowFailed);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        library()->pushShowToDevice(show, m_mixer.get());
        QVERIFY(failed.wait(2000));
        QCOMPARE(trigger.count(), 0);
        QCOMPARE(failed.at(0).at(1).toString(), QString()); // the show operations were taken
        QCOMPARE(m_mixer->getPushedShow(), show);
        // The connection gives up: the mixer keeps its current show.
        library()->cancelShowPushForDevice(m_mixer.get());
        library()->loadDevicesCurrentShow(m_mixer.get());
        QVERIFY(!m_mixer->getPushedShow());
        QCOMPARE(m_mixer->getCurrentShow(), show);
        m_mixer->unlockShowOperations();
    }

    // A show whose snapshot file does not read is refused at either door to
    // the mixer (the Load, the connect sequence's) before anything changes:
    // said naming the show and the snapshot, no push started, no channel
    // picture reset, no archive. The connect sequence hears of it and asks
    // again.
    void aDamagedSnapshotIsNotPushed_data()
    {
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("cut");
        QTest::newRow("Load, cut to 0 bytes") << false << true;
        QTest::newRow("Load, one byte changed") << false << false;
        QTest::newRow("connecting, cut to 0 bytes") << true << true;
        QTest::newRow("connecting, one byte changed") << true << false;
    }
    void aDamagedSnapshotIsNotPushed()
    {
        QFETCH(bool, connecting);
        QFETCH(bool, cut);
        Show* show = newLibraryShow(2, QStringLiteral("Damaged"));
        show->setSnapshotNameAtIndex(2, QStringLiteral("Chorus"));
        const QString path = show->getPath() + "/Snapshot2.dat";
        QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.size() > Snapshot::headerSize + 8);
        if (cut)
            bytes.clear();
        else
            bytes[Snapshot::headerSize + 5] = char(bytes.at(Snapshot::headerSize + 5) ^ 0x01);
        QVERIFY(writeBytes(path, bytes));
        OrvDeviceParameterModel* model = m_mixer->parameterModel();
        model->inputThumb(0)->setLocalValue(12, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        m_mixer->setOnline(true);
        QSignalSpy said(m_mixer.get(), &OrvDevice::requestRefused);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        QSignalSpy failed(library(), &ShowDatabase::pushShowFailed);
        if (connecting)
            library()->pushCurrentShowToDevice(m_mixer.get());
        else
            library()->pushShowToDevice(show, m_mixer.get());
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.at(0).at(1).toString(),
                 QStringLiteral("The Show \"Damaged\" was not loaded. Its snapshot 2 \"Chorus\" cannot be recalled: its "
                                "file is damaged or cut short. Nothing was sent to the %1, and the file is kept as it is.")
                     .arg(m_mixer->modelName()));
        QCOMPARE(failed.count(), connecting ? 1 : 0);
        QVERIFY(!m_mixer->getPushedShow());
        QCOMPARE(model->inputThumb(0)->getValue().toInt(), 12);
        runDueSecondHalf();
        QVERIFY(!m_mixer->isShowOperationsLocked());
        QCOMPARE(trigger.count(), 0);
        QCOMPARE(fileBytes(path), bytes);
    }

    void failedArchiveEndsThePush()
    {
        Show* show = newLibraryShow(1, QStringLiteral("Broken"));
        QVERIFY(QFile::remove(show->getPath() + "/Show.dat"));
        m_mixer->setOnline(true);
        QSignalSpy failed(library(), &ShowDatabase::pushShowFailed);
        QSignalSpy trigger(m_mixer.get(), &OrvDevice::trigger_push_show);
        library()->pushShowToDevice(show, m_mixer.get());
        QVERIFY(failed.wait(2000));
        QCOMPARE(trigger.count(), 0);
        // The cause, not a show collision.
        const QString reason = failed.at(0).at(1).toString();
        QVERIFY2(reason.startsWith(QStringLiteral("The show could not be sent to the mixer: it could not be packed ("))
                     && reason.contains(QStringLiteral("Show.dat")),
                 qPrintable(reason));
        QVERIFY(!m_mixer->getPushedShow());
        QVERIFY(!m_mixer->isShowOperationsLocked());
        QCOMPARE(m_mixer->getCurrentShow(), show);
        QVERIFY(!QFile::exists(tempDirectoryPath() + "/Show.zip"));
    }

    void pullAddsOnce()
    {
        Show* current = newLibraryShow(0, QStringLiteral("Here"));
        quint32 crc = 0;
        const QString archive = foreignArchive(4, QStringLiteral("There"), &crc);
        const QByteArray bytes = fileBytes(archive);
        QCOMPARE(library()->getShowCount(), 1);
        QVERIFY(library()->addPulledShowForDevice(archive, m_mixer.get(), crc, false));
        QCOMPARE(library()->getShowCount(), 2);
        Show* pulled = library()->pulledShow();
        QVERIFY(pulled && pulled != current);
        QCOMPARE(pulled->getCrc(), crc);
        QCOMPARE(pulled->getName(), QStringLiteral("There"));
        QVERIFY(QFile::exists(pulled->getPath() + "/Show.meta"));
        QCOMPARE(pulled->getNotes(), QStringLiteral("notes of There"));
        library()->loadPulledShowOntoDevice(m_mixer.get());
        QCOMPARE(m_mixer->getCurrentShow(), pulled);
        QCOMPARE(pulled->snapshotCount(), 5);

        // The same show again: nothing new, the existing show is the pulled one.
        const QStringList entries = libraryEntries();
        QVERIFY(writeBytes(archive, bytes));
        QVERIFY(library()->addPulledShowForDevice(archive, m_mixer.get(), crc, false));
        QCOMPARE(library()->getShowCount(), 2);
        QCOMPARE(library()->pulledShow(), pulled);
        QCOMPARE(libraryEntries(), entries);
        QVERIFY(!QFileInfo::exists(archive));
    }

    // The connection says when the download is whole: the archive is
    // unpacked and read in a work folder off the library's thread, and the
    // hand-over takes that result in.
    void pullPreparedOffTheLibraryThread()
    {
        newLibraryShow(0, QStringLiteral("Here"));
        quint32 crc = 0;
        const QString archive = foreignArchive(3, QStringLiteral("Prepared"), &crc);
        const QStringList before = libraryEntries();
        library()->preparePulledShow(archive, m_mixer.get());
        library()->awaitPulledShow(archive);
        // Unpacked before the hand-over, in a work folder of the library.
        const QStringList during = libraryEntries();
        QCOMPARE(during.size(), before.size() + 1);
        QStringList work = during;
        for (const QString& entry : before)
            work.removeAll(entry);
        QVERIFY(work.first().startsWith(QLatin1String(".work-")));
        QVERIFY(QFileInfo::exists(library()->getPath() + "/" + work.first() + "/show/Snapshot3.dat"));
        QVERIFY(QFileInfo::exists(library()->getPath() + "/" + work.first() + "/show/Show.meta"));

        QVERIFY(library()->addPulledShowForDevice(archive, m_mixer.get(), crc, false));
        QCOMPARE(library()->getShowCount(), 2);
        QCOMPARE(library()->pulledShow()->getName(), QStringLiteral("Prepared"));
        QCOMPARE(library()->pulledShow()->getCrc(), crc);
        QVERIFY(!libraryEntries().contains(work.first()));
        QVERIFY(!QFileInfo::exists(archive));
    }

    // An archive downloaded again after it was prepared (another pull) is
    // taken in as it is now, not as it was prepared; a preparation of
    // another file is dropped. Neither leaves a work folder.
    void pullPreparedArchiveReplacedMeanwhile()
    {
        newLibraryShow(0, QStringLiteral("Here"));
        quint32 oldCrc = 0;
        quint32 newCrc = 0;
        const QString oldArchive = foreignArchive(1, QStringLiteral("Old"), &oldCrc);
        const QByteArray oldBytes = fileBytes(oldArchive);
        const QString archive = foreignArchive(2, QStringLiteral("New"), &newCrc);
        const QByteArray newBytes = fileBytes(archive);
        QVERIFY(writeBytes(archive, oldBytes));
        const QStringList before = libraryEntries();
        library()->preparePulledShow(archive, m_mixer.get());
        library()->awaitPulledShow(archive);
        QVERIFY(QFile::remove(archive));
        QVERIFY(writeBytes(archive, newBytes));
        QVERIFY(library()->addPulledShowForDevice(archive, m_mixer.get(), newCrc, false));
        QCOMPARE(library()->pulledShow()->getName(), QStringLiteral("New"));
        QCOMPARE(library()->getShowCount(), 2);

        const QString elsewhere = m_dir.filePath("elsewhere.zip");
        QVERIFY(writeBytes(elsewhere, oldBytes));
        QVERIFY(writeBytes(archive, oldBytes));
        library()->preparePulledShow(elsewhere, m_mixer.get());
        QVERIFY(library()->addPulledShowForDevice(archive, m_mixer.get(), oldCrc, false));
        QCOMPARE(library()->pulledShow()->getName(), QStringLiteral("Old"));
        QStringList leftovers = libraryEntries();
        QTRY_VERIFY((leftovers = libraryEntries()).filter(QStringLiteral(".work-")).isEmpty());
        QCOMPARE(leftovers.size(), before.size() + 2);
    }

    void pullWithAnotherChecksum()
    {
        newLibraryShow(0, QStringLiteral("Here"));
        quint32 crc = 0;
        const QString archive = foreignArchive(1, QStringLiteral("Odd"), &crc);
        const QByteArray bytes = fileBytes(archive);
        const QStringList entries = libraryEntries();
        QVERIFY(!library()->addPulledShowForDevice(archive, m_mixer.get(), crc + 1, false));
        QCOMPARE(library()->getShowCount(), 1);
        QCOMPARE(libraryEntries(), entries);
        // A refused archive is not left behind; the retry downloads it again.
        QVERIFY(!QFileInfo::exists(archive));
        QVERIFY(writeBytes(archive, bytes));
        QVERIFY(library()->addPulledShowForDevice(archive, m_mixer.get(), crc + 1, true));
        QCOMPARE(library()->getShowCount(), 2);
        QVERIFY(!QFileInfo::exists(archive));
    }

    // The mixer's own show read again takes the place of the library's copy
    // of it: the same show, the same entry of the index, the old folder gone.
    // A show the library does not take leaves the copy whole, and so does an
    // index that cannot be written (said as a write the folder refused).
    void pullInPlaceOfTheMixersShow_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("taken") << QString();
        QTest::newRow("another checksum") << "checksum";
        QTest::newRow("index not written") << "index";
    }
    void pullInPlaceOfTheMixersShow()
    {
        QFETCH(QString, refusal);
        newLibraryShow(1, QStringLiteral("Before"));
        Show* current = newLibraryShow(2, QStringLiteral("Mine"));
        const QString folder = current->getPath();
        const quint32 oldCrc = current->getCrc();
        const QByteArray oldDat = fileBytes(folder + "/Show.dat");
        quint32 crc = 0;
        const QString archive = foreignArchive(4, QStringLiteral("Mine read again"), &crc);
        const QString index = library()->getPath() + "/showdatabase";
        if (refusal == QLatin1String("index")) {
            QVERIFY(QFile::remove(index));
            QVERIFY(QDir().mkpath(index + "/blocked"));
        }
        const auto unblocked = qScopeGuard([&index] {
            if (QFileInfo(index).isDir())
                QDir(index).removeRecursively();
        });
        const bool taken = library()->replacePulledShowForDevice(archive, m_mixer.get(),
                                                                 refusal == QLatin1String("checksum") ? crc + 1 : crc);
        QCOMPARE(taken, refusal.isEmpty());
        QCOMPARE(library()->getShowCount(), 2);
        QCOMPARE(library()->indexOf(current), 1);
        QCOMPARE(library()->folderRefusedPull().isEmpty(), refusal != QLatin1String("index"));
        QVERIFY(libraryEntries().filter(QStringLiteral(".work-")).isEmpty());
        QVERIFY(!QFileInfo::exists(archive));
        if (!taken) {
            QCOMPARE(current->getPath(), folder);
            QCOMPARE(current->getCrc(), oldCrc);
            QCOMPARE(current->getName(), QStringLiteral("Mine"));
            QCOMPARE(fileBytes(folder + "/Show.dat"), oldDat);
            return;
        }
        QCOMPARE(library()->pulledShow(), current);
        QCOMPARE(current->getCrc(), crc);
        QCOMPARE(current->getName(), QStringLiteral("Mine read again"));
        QCOMPARE(current->getNotes(), QStringLiteral("notes of Mine read again"));
        QVERIFY(!QFileInfo::exists(folder));
        library()->loadPulledShowOntoDevice(m_mixer.get());
        QCOMPARE(m_mixer->getCurrentShow(), current);
        QCOMPARE(current->snapshotCount(), 5);
        QVERIFY(QFileInfo::exists(current->getPath() + "/Snapshot4.dat"));
        // As the library is read at the next start.
        current->unloadFromDevice(m_mixer.get());
        library()->initializeShows();
        QCOMPARE(library()->getShowCount(), 2);
        QCOMPARE(library()->showAtIndex(1)->getName(), QStringLiteral("Mine read again"));
        QCOMPARE(library()->showAtIndex(1)->getCrc(), crc);
        // A reconnect finds it by the mixer's checksum.
        QCOMPARE(library()->showWithCrc(crc), library()->showAtIndex(1));
    }

    void hostilePull_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        const QByteArray data("x");
        QTest::newRow("parent folder") << QList<RawEntry> { { "Show.dat", data }, { "../x", data } };
        QTest::newRow("absolute path") << QList<RawEntry> { { "Show.dat", data }, { "/tmp/x", data } };
        QTest::newRow("backslash path") << QList<RawEntry> { { "Show.dat", data }, { "..\\x", data } };
        QTest::newRow("symbolic link") << QList<RawEntry> { { "Show.dat", "/etc/passwd", 0120777 } };
        QTest::newRow("inflates past the cap")
            << QList<RawEntry> { { "Show.dat", data, 0100644, qint64(5) * 1024 * 1024 * 1024 } };
        QTest::newRow("not a show") << QList<RawEntry> { { "Show.dat", data } };
    }
    void hostilePull()
    {
        QFETCH(QList<RawEntry>, entries);
        Show* current = newLibraryShow(1, QStringLiteral("Safe"));
        const quint32 crc = current->getCrc();
        const QStringList entriesBefore = libraryEntries();
        const QString archive = TempFolder::filePath(QStringLiteral("Show.zip"));
        QVERIFY(writeZip(archive, entries));
        QVERIFY(!library()->addPulledShowForDevice(archive, m_mixer.get(), 0, true));
        QCOMPARE(library()->getShowCount(), 1);
        QCOMPARE(libraryEntries(), entriesBefore);
        QCOMPARE(m_mixer->getCurrentShow(), current);
        QCOMPARE(current->getCrc(), crc);
        QVERIFY(!QFileInfo::exists(QFileInfo(library()->getPath()).absolutePath() + "/x"));
        QVERIFY(!QFileInfo::exists(archive));
    }

    void tooManyEntriesPull()
    {
        Show* current = newLibraryShow(0, QStringLiteral("Safe"));
        const QString archive = TempFolder::filePath(QStringLiteral("Show.zip"));
        QVERIFY(writeManyEntryZip(archive, 30000, "Image"));
        const QStringList before = libraryEntries();
        QVERIFY(!library()->addPulledShowForDevice(archive, m_mixer.get(), 0, true));
        QCOMPARE(libraryEntries(), before);
        QCOMPARE(m_mixer->getCurrentShow(), current);
    }
};

QTEST_GUILESS_MAIN(tst_PushPull)
#include "tst_pushpull.moc"
