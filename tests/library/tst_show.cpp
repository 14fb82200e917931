/*
 * Exercises a show through the files in its folder and through a mixer object, comparing what the
 * object reports with the bytes stored on disk. Before a test runs, init builds a fresh offline
 * mixer and installs it as the device the locator returns; cleanup takes both away again. Tests
 * create a show in a new numbered folder, often delete the object and patch "Show.dat" by byte
 * offset, then load the folder again. Where a mixer is involved, the order is load onto the
 * device, switch it online if requests are to be seen, act, and unload while the mixer still
 * exists.
 */
#include <QtTest>

#include <cstring>

#include "ConnectionRequests.h"
#include "FileChecksum.h"
#include "MessageCapture.h"
#include "OrvDeviceInfo.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TestHome.h"
#include "UserImageList.h"

// The show object: new and loaded shows, renaming offline and through a
// connected mixer, loading onto and unloading from a mixer object, and the
// user images its snapshots and channels refer to.
class tst_Show : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    QTemporaryDir m_dir;
    // Counts across the whole run, since one test object serves all the slots. Resetting it per
    // test would hand out folders that still hold files from an earlier test, as m_dir lasts as
    // long as the object.
    int m_count = 0;
    // Replaced in init and released in cleanup, so parameter values set by one test don't reach
    // the next.
    DevicePtr m_mixer;

    // Makes the next numbered folder, "1", "2" and so on, below the temporary directory.
    QString newFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("%1").arg(++m_count));
        QDir().mkpath(folder);
        return folder;
    }

    // Creates a show in a folder of its own, using the current mixer's parameter model, so init
    // must have run. With a null parent the caller owns the result; the optional folder argument
    // receives the path, which is how a test finds the files again after deleting the object.
    Show* newShow(QObject* parent, QString* folder = nullptr)
    {
        const QString path = newFolder();
        if (folder)
            *folder = path;
        return Show::newShowAtPath(parent, path, TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel());
    }

    // Rewrites "Show.dat" of the folder through an edit of its bytes.
    static void editDataFile(const QString& folder, const std::function<void(QByteArray&)>& edit)
    {
        // The checksum is recomputed after the edit, because the edit changes bytes it covers. It
        // leaves out the first word and the last word, where it is stored: in a file of 7816 bytes
        // it covers 7808 bytes from offset 4 and goes to offset 7812. The edit must keep the
        // file's length. A failing QVERIFY here marks the test as failed but returns from this
        // helper only.
        const QString path = folder + QStringLiteral("/Show.dat");
        QByteArray bytes = fileBytes(path);
        edit(bytes);
        putWord(bytes, bytes.size() - 4, fileChecksum(bytes.constData() + 4, bytes.size() - 8));
        QVERIFY(writeBytes(path, bytes));
    }

    // Offset 348 in "Show.dat": 65 parameter words start at 76 and end at 336, and three more
    // words follow. At 348 comes the snapshot count, at 352 the names in steps of 72 bytes, and at
    // 7556 the image checksums, one word per slot.
    static constexpr int postamble = 76 + 4 * 65 + 12;

private slots:
    void init()
    {
        // The mixer must exist before the locator is installed, because both lambdas capture its
        // raw pointer and don't keep it alive.
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* mixer = m_mixer.get();
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
    }
    void cleanup()
    {
        // Uninstalling comes first, so the locator can't hand out the mixer's pointer once reset
        // has released it.
        ShowDeviceLocator::uninstall();
        m_mixer.reset();
        QDir(Show::libraryFolderPath()).removeRecursively();
    }

    void newShowInAnEmptyFolder()
    {
        QString folder;
        std::unique_ptr<Show> show(newShow(nullptr, &folder));
        QVERIFY(show);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({ "Show.dat", "Show.meta" }));
        // The size follows from the layout: 348 bytes, the 4-byte count, 7200 bytes of names, 4
        // bytes more, 256 bytes of image words and the 4-byte checksum make 7816. The offsets used
        // in the other tests depend on it.
        QCOMPARE(QFileInfo(folder + "/Show.dat").size(), 7816);
        QVERIFY(show->getName().isEmpty());
        QCOMPARE(show->getCreatedString(), QStringLiteral("N/A"));
        QCOMPARE(show->getModifiedString(), QStringLiteral("N/A"));
        QCOMPARE(show->snapshotCount(), 0);
        QCOMPARE(show->userImageCount(), 0);
        QCOMPARE(show->getXmlVersionString(), QStringLiteral("1.0"));
        QCOMPARE(show->getDeviceModel(), TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(show->getDeviceName(), OrvDeviceInfo::singleton()->stringFromModel(TolvanEnums::CORVANE_MODEL_HOLLINS));
        // The show's checksum is the last word of the file, at 7816 - 4 = 7812.
        QCOMPARE(show->getCrc(), wordOf(fileBytes(folder + "/Show.dat"), 7812));
        QVERIFY(show->getCrc() != 0);
    }

    void foldersThatDoNotLoad_data()
    {
        // An empty message means that only the null result is checked for that row. The second row
        // expects the data file's own error, so its metadata has to get the load as far as reading
        // that file.
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<bool>("removeData");
        QTest::addColumn<QString>("message");
        QTest::newRow("meta names model 7") << QByteArray("<device>7</device><version>1</version>") << false
                                            << QString();
        QTest::newRow("no data file") << QByteArray("<device>12</device><version>1</version>") << true
                                      << QStringLiteral("ShowData::readFromFile Error: file does not exist.");
    }
    void foldersThatDoNotLoad()
    {
        QFETCH(QByteArray, meta);
        QFETCH(bool, removeData);
        QFETCH(QString, message);
        QString folder;
        // Only the object goes; the files it wrote stay and are then altered.
        delete newShow(nullptr, &folder);
        QVERIFY(writeBytes(folder + "/Show.meta", meta));
        if (removeData)
            QFile::remove(folder + "/Show.dat");
        // Installed before the load, since it has to be in place when the messages are logged. The
        // same capture serves the second load, of a folder that doesn't exist.
        MessageCapture capture;
        QVERIFY(!Show::loadShowFromPath(nullptr, folder, nullptr));
        if (!message.isEmpty())
            QVERIFY(capture.contains(message));
        QVERIFY(!Show::loadShowFromPath(nullptr, folder + "/missing", nullptr));
        QVERIFY(capture.contains(QStringLiteral("Show::loadShowFromPath Error: Directory does not exist at ")));
    }

    void renameOffline()
    {
        QString folder;
        std::unique_ptr<Show> show(newShow(nullptr, &folder));
        // A spy records only what is emitted after it is connected, so all three are set up before
        // the first rename.
        QSignalSpy created(show.get(), &Show::createdChanged);
        QSignalSpy modified(show.get(), &Show::modifiedChanged);
        QSignalSpy named(show.get(), &Show::nameChanged);
        const quint32 before = show->getCrc();
        show->setName(QStringLiteral("Matinee"));
        QCOMPARE(show->getName(), QStringLiteral("Matinee"));
        // The first name gives the show its creation time, and the modification time starts out
        // equal to it. The second rename below moves only the latter, so the created spy stays at
        // 1 while the modified spy reaches 2.
        QVERIFY(show->getCreated() != 0);
        QCOMPARE(show->getModified(), show->getCreated());
        QCOMPARE(created.count(), 1);
        QCOMPARE(modified.count(), 1);
        QCOMPARE(named.count(), 1);
        QVERIFY(show->getCrc() != before);
        QCOMPARE(ShowData::getShowNameFromFile(folder + "/Show.dat"), QStringLiteral("Matinee"));
        show->setName(QStringLiteral("Evening"));
        QCOMPARE(created.count(), 1);
        QCOMPARE(modified.count(), 2);
        // Loading a second object from the folder shows that the rename reached the disk, checksum
        // included.
        std::unique_ptr<Show> reread(Show::loadShowFromPath(nullptr, folder, nullptr));
        QCOMPARE(reread->getName(), QStringLiteral("Evening"));
        QCOMPARE(reread->getCrc(), show->getCrc());
    }

    // A show taken back to its files holds again every member "Show.dat"
    // fills: the file it would write is the stored one. A file that does not
    // read leaves the show as it was.
    void revertReadsEveryStoredMember()
    {
        QString folder;
        std::unique_ptr<Show> show(newShow(nullptr, &folder));
        QVERIFY(show);
        show->setName(QStringLiteral("Before"));
        // The same folder edited by a second copy: the first one's memory
        // now differs from the files in every edited member.
        std::unique_ptr<Show> other(Show::loadShowFromPath(nullptr, folder, nullptr));
        QVERIFY(other);
        other->setName(QStringLiteral("Stored"));
        other->internalSetShowParameterAt(3, 1u, 1234u);
        other->internalSetSnapshotNameAtIndex(1, QStringLiteral("Record"), 1235u);
        // Read after all three edits, so these bytes are the state the first show has to arrive
        // at.
        const QByteArray stored = fileBytes(folder + "/Show.dat");
        const quint32 storedCrc = other->getCrc();
        QVERIFY(show->getCrc() != storedCrc);
        QSignalSpy named(show.get(), &Show::nameChanged);
        QVERIFY(show->revertToStored());
        QCOMPARE(show->getName(), QStringLiteral("Stored"));
        QCOMPARE(show->getCrc(), storedCrc);
        QCOMPARE(show->showParameterWords(), other->showParameterWords());
        QCOMPARE(named.count(), 1);
        // The copy goes to another folder so that writing it can't touch the file the show reverts
        // from. Equal bytes cover members that have no getter compared here.
        const QString copy = newFolder() + "/Show.dat";
        QVERIFY(ShowData::writeToFile(copy, show.get()));
        QCOMPARE(fileBytes(copy), stored);

        // An empty file can't be read, so the revert must report false. Writing the show out once
        // more then proves that the failed read changed nothing in memory.
        QVERIFY(writeBytes(folder + "/Show.dat", QByteArray()));
        QVERIFY(!show->revertToStored());
        QCOMPARE(show->getName(), QStringLiteral("Stored"));
        QCOMPARE(show->getCrc(), storedCrc);
        QVERIFY(ShowData::writeToFile(copy, show.get()));
        QCOMPARE(fileBytes(copy), stored);
    }

    void renameThroughAConnectedMixer()
    {
        QString folder;
        std::unique_ptr<Show> show(newShow(nullptr, &folder));
        // Loaded while the mixer is still offline and only then switched online, so the rename is
        // the first edit made over the connection.
        show->loadOntoDevice(m_mixer.get());
        m_mixer->setOnline(true);
        const QByteArray before = fileBytes(folder + "/Show.dat");
        QSignalSpy requests(m_mixer.get(), &OrvDevice::trigger_name_show);
        show->setName(QStringLiteral("Festival"));
        // The show waits for the mixer's answer.
        QVERIFY(show->getName().isEmpty());
        QCOMPARE(fileBytes(folder + "/Show.dat"), before);
        QCOMPARE(requests.count(), 1);
        // The first argument of the first emission carries the whole request: the new name and a
        // time stamp taken on this side.
        const ShowValueRequest record = requests.at(0).at(0).value<ShowValueRequest>();
        QCOMPARE(record.name, QStringLiteral("Festival"));
        QVERIFY(record.timestamp > 0);
        // The mixer's parameter already has the new name while the show and its file still have
        // the old one. Show operations stay locked in this state, which is why the next setName
        // sends nothing.
        QCOMPARE(m_mixer->parameterModel()->showName()->getValue().toString(), QStringLiteral("Festival"));
        QVERIFY(m_mixer->isShowOperationsLocked());
        // A second edit while the first is under way is not sent.
        show->setName(QStringLiteral("Other"));
        QCOMPARE(requests.count(), 1);
        QVERIFY(show->getName().isEmpty());
        QCOMPARE(fileBytes(folder + "/Show.dat"), before);

        // The mixer's report applies it with the mixer's time stamp.
        show->remoteSetName(QStringLiteral("Festival"), 1700000000u);
        QCOMPARE(show->getName(), QStringLiteral("Festival"));
        QCOMPARE(show->getModified(), 1700000000u);
        QCOMPARE(show->getCreated(), 1700000000u);
        const QByteArray after = fileBytes(folder + "/Show.dat");
        // Offset 344, the last word before the postamble, now holds the mixer's time and not the
        // one sent with the request.
        QCOMPARE(wordOf(after, 76 + 4 * 65 + 8), 1700000000u);
        QCOMPARE(show->getCrc(), wordOf(after, after.size() - 4));
        // Unloaded by hand because the mixer outlives the local show and would otherwise still
        // refer to it.
        show->unloadFromDevice(m_mixer.get());
    }

    void remoteShowParameterStampsWithTheMixerTime()
    {
        QString folder;
        std::unique_ptr<Show> show(newShow(nullptr, &folder));
        show->loadOntoDevice(m_mixer.get());
        m_mixer->setOnline(true);
        QSignalSpy requests(m_mixer.get(), &OrvDevice::trigger_set_show_parameter);
        Parameter* safe = m_mixer->parameterModel()->inputSafe(0);
        // Online, this only sends a request: word 1 stays 0 until the remote call below applies
        // the value to the show, the mixer's parameter and the file together.
        show->setShowParameter(safe, true);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(show->showParameterWords().at(1), 0u);
        show->remoteSetShowParameterAt(1, QVariant(1u), 1234u);
        QCOMPARE(show->showParameterWords().at(1), 1u);
        QVERIFY(safe->getValue().toBool());
        QCOMPARE(show->getModified(), 1234u);
        const QByteArray bytes = fileBytes(folder + "/Show.dat");
        // Parameter words start at 76, so word 1 is at offset 80.
        QCOMPARE(wordOf(bytes, 76 + 4), 1u);
        QCOMPARE(show->getCrc(), wordOf(bytes, bytes.size() - 4));
        show->unloadFromDevice(m_mixer.get());
    }

    void loadOntoAnOfflineMixer()
    {
        QString folder;
        delete newShow(nullptr, &folder);
        // Two stored snapshots (file numbers 1 and 2), a name, and the input
        // 1 safe flag on.
        for (int file = 1; file <= 2; ++file)
            QVERIFY(Snapshot::writeToFile(folder + QStringLiteral("/Snapshot%1.dat").arg(file), m_mixer.get(), nullptr,
                                          true));
        // With postamble at 348, the flag goes to 80, the count to 348, "Intro" to 424 and
        // "Finale" to 496. The name slot at 352 is skipped because index 0 belongs to the default
        // snapshot, so a name's index matches its file number. The bytes copied carry no
        // terminator and rely on the zeros of a new file.
        editDataFile(folder, [](QByteArray& bytes) {
            std::memcpy(bytes.data() + 8, "Gig", 3);
            putWord(bytes, 76 + 4 * 1, 1);
            putWord(bytes, postamble, 2);
            std::memcpy(bytes.data() + postamble + 4 + 72, "Intro", 5);
            std::memcpy(bytes.data() + postamble + 4 + 144, "Finale", 6);
        });
        std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder, nullptr));
        QVERIFY(show);
        // Still 0 although the file says 2: the list is built when the show goes onto a mixer. It
        // then has 3 entries, the default one plus the two stored.
        QCOMPARE(show->snapshotCount(), 0);

        QSignalSpy current(m_mixer.get(), &OrvDevice::currentShowChanged);
        // Marked as pushed first, to check that loading makes the show current and clears the
        // pushed one.
        m_mixer->setPushedShow(show.get());
        show->loadOntoDevice(m_mixer.get());
        QCOMPARE(current.count(), 1);
        QCOMPARE(m_mixer->getCurrentShow(), show.get());
        QVERIFY(!m_mixer->getPushedShow());
        QCOMPARE(show->snapshotCount(), 3);
        QCOMPARE(show->snapshotAtIndex(0)->getName(), QStringLiteral("Default"));
        QCOMPARE(show->snapshotAtIndex(1)->getName(), QStringLiteral("Intro"));
        QCOMPARE(show->snapshotAtIndex(2)->getName(), QStringLiteral("Finale"));
        QCOMPARE(show->snapshotAtIndex(2)->getPath(), folder + "/Snapshot2.dat");
        QVERIFY(!show->snapshotAtIndex(3));
        const QString defaultPath = Show::defaultSnapshotPathForDeviceModel(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QVERIFY(QFile::exists(defaultPath));
        QCOMPARE(show->snapshotAtIndex(0)->getCrc(), Snapshot::crcOfSnapshotAtPath(defaultPath));
        QVERIFY(m_mixer->parameterModel()->inputSafe(0)->getValue().toBool());
        QCOMPARE(m_mixer->parameterModel()->showName()->getValue().toString(), QStringLiteral("Gig"));

        show->unloadFromDevice(m_mixer.get());
        QVERIFY(!m_mixer->getCurrentShow());
        // One entry remains after unloading, not the 0 from before the load.
        QCOMPARE(show->snapshotCount(), 1);
    }

    void incompatibleMixerIsRefused()
    {
        std::unique_ptr<Show> show(newShow(nullptr));
        // A second mixer of another model. The refusal must leave both sides untouched: no current
        // show on the mixer and no snapshots in the show.
        DevicePtr other = offlineMixer(TolvanEnums::CORVANE_MODEL_GARROW);
        MessageCapture capture;
        show->loadOntoDevice(other.get());
        QVERIFY(!other->getCurrentShow());
        QCOMPARE(show->snapshotCount(), 0);
        QVERIFY(capture.contains(
            QStringLiteral("Attempting to load a Show that is for a device that doesn't match the current device")));
    }

    void notesStopAtTheFirstNul()
    {
        QString folder;
        delete newShow(nullptr, &folder);
        // The length is passed explicitly, 3 + 1 + 9 = 13, because without it QByteArray would
        // stop at the NUL and the file would hold just "abc".
        QVERIFY(writeBytes(folder + "/Notes.txt", QByteArray("abc\0more text", 13)));
        MessageCapture capture;
        std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder, nullptr));
        QCOMPARE(show->getNotes(), QStringLiteral("abc"));
        QVERIFY(capture.contains(QStringLiteral("Show notes failed CRC check, but it's not a huge deal. Continuing.")));
    }

    // Loading takes the show as it is (it may be the mixer's own); the
    // push's build of the lists drops what nothing shows.
    void unreferencedUserImagesStayWhenLoadedAndGoBeforeAPush_data()
    {
        // Thumb values count from 1 and slots from 0, so value 5 refers to slot 4 and
        // "Image5.png". The other two values refer to no slot, so the picture is dropped.
        QTest::addColumn<int>("thumb");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a channel shows it") << 5 << true;
        QTest::newRow("a built-in icon") << 1004 << false;
        QTest::newRow("no picture") << 0 << false;
    }
    void unreferencedUserImagesStayWhenLoadedAndGoBeforeAPush()
    {
        QFETCH(int, thumb);
        QFETCH(bool, kept);
        QString folder;
        delete newShow(nullptr, &folder);
        QVERIFY(writeBytes(folder + "/Image5.png", QByteArray("png")));
        // Slot 4's checksum word is at 348 + 4 + 7200 + 4 + 16 = 7572. A nonzero word there makes
        // the slot count as used once the folder is loaded.
        editDataFile(folder, [](QByteArray& bytes) { putWord(bytes, postamble + 4 + 7200 + 4 + 4 * 4, 0xABCDu); });
        std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder, nullptr));
        ShowUserImage* slot = show->getUserImages()->userImageAtIndex(4);
        QCOMPARE(slot->getState(), ShowUserImage::Used);
        QCOMPARE(slot->getCrc(), 0xABCDu);
        QCOMPARE(slot->getPath(), folder + "/Image5.png");
        QCOMPARE(show->userImageCount(), 1);

        m_mixer->parameterModel()->inputThumb(3)->setLocalValue(thumb, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Taken before loading onto the mixer, to show that this step neither rewrites the file
        // nor changes the checksum, even in the rows where nothing refers to the picture.
        const QByteArray loaded = fileBytes(folder + "/Show.dat");
        const quint32 crc = show->getCrc();
        show->loadOntoDevice(m_mixer.get());
        QCOMPARE(slot->getState(), ShowUserImage::Used);
        QVERIFY(QFile::exists(folder + "/Image5.png"));
        QCOMPARE(fileBytes(folder + "/Show.dat"), loaded);
        QCOMPARE(show->getCrc(), crc);

        // This step does the dropping. For a picture that isn't kept, the slot, the image file,
        // the checksum in memory and the word in "Show.dat" must all be cleared together.
        show->loadSnapshotsAndImages(m_mixer.get());
        QCOMPARE(slot->getState() == ShowUserImage::Used, kept);
        QCOMPARE(QFile::exists(folder + "/Image5.png"), kept);
        QCOMPARE(show->userImageChecksum(4), kept ? 0xABCDu : 0u);
        const QByteArray bytes = fileBytes(folder + "/Show.dat");
        QCOMPARE(wordOf(bytes, postamble + 4 + 7200 + 4 + 4 * 4), kept ? 0xABCDu : 0u);
        show->unloadFromDevice(m_mixer.get());
    }

    void clearingAPictureDeletesWhatNothingShows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("deleted");
        // Only a change to 0 deletes. Going from 5 to 6 also leaves slot 4 without a channel
        // showing it, yet the picture stays.
        QTest::newRow("5 to 0") << 5 << 0 << true;
        QTest::newRow("0 to 5") << 0 << 5 << false;
        QTest::newRow("5 to 6") << 5 << 6 << false;
    }
    void clearingAPictureDeletesWhatNothingShows()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, deleted);
        QString folder;
        delete newShow(nullptr, &folder);
        editDataFile(folder, [](QByteArray& bytes) { putWord(bytes, postamble + 4 + 7200 + 4 + 4 * 4, 0x1u); });
        std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder, nullptr));
        Parameter* thumb = m_mixer->parameterModel()->inputThumb(0);
        // Channel 1 shows the picture while the show is loaded, so the slot is known to be in use
        // before the change under test.
        thumb->setLocalValue(5, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        show->loadOntoDevice(m_mixer.get());
        QCOMPARE(show->getUserImages()->imageStateAtIndex(4), ShowUserImage::Used);
        // Sets the starting value without triggering a deletion: in the row "0 to 5" this goes
        // from 5 to 0 and the picture must survive. The edit under test is the setValueFromQml
        // call that follows.
        thumb->setLocalValue(from, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        thumb->setValueFromQml(to);
        QCOMPARE(show->getUserImages()->imageStateAtIndex(4) == ShowUserImage::Empty, deleted);
        show->unloadFromDevice(m_mixer.get());
        // Unloaded, the picture parameters are no longer watched.
        thumb->setLocalValue(5, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The same 5 to 0 edit that deleted the picture in the first row. The rows whose slot is
        // still used do the checking here, as the first row's slot is already empty.
        thumb->setValueFromQml(0);
        QCOMPARE(show->getUserImages()->imageStateAtIndex(4) == ShowUserImage::Empty, deleted);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it must
// stay, because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Show)
#include "tst_show.moc"
