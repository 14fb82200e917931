/*
 * Drives one show through its operations and compares three views of the result: the Show object,
 * the last-snapshot and dirty parameters of the mixer, and the files in the show folder, read
 * again through a second Show. Offline, an operation takes effect within the call. Online, it only
 * emits a trigger signal on the mixer object, and the test then plays the mixer's part by calling
 * the remote and finish methods and releasing the lock. Each test starts from a new mixer and an
 * empty show in a folder of its own.
 */
#include <QtTest>

#include "ConnectionRequests.h"
#include "FileChecksum.h"
#include "MessageCapture.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "UserImageList.h"

#include <QImage>
#include <memory>

// The show operations on a show loaded on a mixer object: snapshots stored,
// replaced, deleted, renamed and loaded offline and through the mixer's
// request slots online, with the mixer's reports; the show picture, user
// images and notes.
class tst_ShowOperations : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    QTemporaryDir m_dir;
    // Raised by each init(), so every test and data row gets a folder name not used before.
    int m_count = 0;
    DevicePtr m_mixer;
    // Declared after m_mixer, so it is also destroyed before it, the same order cleanup() keeps.
    std::unique_ptr<Show> m_show;
    QString m_folder;

    // Holds the index of the snapshot last stored or loaded. It becomes -1 when that snapshot is
    // deleted.
    Parameter* last() const { return m_mixer->parameterModel()->lastSnapshot(); }
    // False after a store or a load; deleting the last loaded snapshot offline sets it.
    Parameter* dirty() const { return m_mixer->parameterModel()->snapshotDirty(); }

    // The show as the file on disk holds it.
    std::unique_ptr<Show> reread() const
    {
        // A separate object built from the folder alone, so a change that m_show made in memory
        // but did not write shows up as a difference. The caller owns it.
        return std::unique_ptr<Show>(Show::loadShowFromPath(nullptr, m_folder, nullptr));
    }

    void storeSnapshots(int count)
    {
        for (int i = 0; i < count; ++i)
            m_show->storeNewSnapshot();
    }

    // Lists the file numbers in show order. Index 0 is the default snapshot, so the stored records
    // run from 1 up to and including the stored count. A record's position and its file number are
    // independent: after a delete the list can read 1, 2, 4, 5.
    QList<quint32> fileNumbers(Show* show) const
    {
        QList<quint32> out;
        for (quint32 i = 1; i <= show->storedSnapshotCount(); ++i)
            out << show->snapshotRecord(int(i)).fileNumber;
        return out;
    }

private slots:
    void init()
    {
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* mixer = m_mixer.get();
        // The lambdas keep the bare pointer, so cleanup() uninstalls them before it lets the mixer
        // go.
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
        m_folder = m_dir.filePath(QString::number(++m_count));
        QDir().mkpath(m_folder);
        m_show.reset(Show::newShowAtPath(nullptr, m_folder, TolvanEnums::CORVANE_MODEL_HOLLINS, mixer->parameterModel()));
        QVERIFY(m_show);
        m_show->loadOntoDevice(mixer);
        // snapshotCount() includes the default snapshot at index 0, so an empty show gives 1 while
        // storedSnapshotCount() gives 0.
        QCOMPARE(m_show->snapshotCount(), 1);
    }
    void cleanup()
    {
        // m_show can be null here: freeRecordOutOfRangeStoresNothing() releases it before reading
        // the show again, and may stop there. The show is unloaded while both objects still exist,
        // then destroyed before the mixer.
        if (m_show && m_mixer)
            m_show->unloadFromDevice(m_mixer.get());
        m_show.reset();
        ShowDeviceLocator::uninstall();
        m_mixer.reset();
    }

    void storeOffline()
    {
        // The test only needs some parameter that is part of a snapshot, so that changing it
        // changes the snapshot's contents.
        Parameter* fader = m_mixer->parameterModel()->snapshotParameterList().at(0);
        QSignalSpy count(m_show.get(), &Show::snapshotCountChanged);
        // -1 asks for the next free place: with only the default snapshot present that is index 1,
        // and the count goes from 1 to 2.
        m_show->storeSnapshotAtIndex(-1);
        QCOMPARE(m_show->snapshotCount(), 2);
        // How often the signal comes is left open; at least once is enough.
        QVERIFY(count.count() >= 1);
        QCOMPARE(last()->getValue().toInt(), 1);
        QCOMPARE(dirty()->getValue().toBool(), false);
        const QString path = m_folder + "/Snapshot1.dat";
        QVERIFY(QFile::exists(path));
        QCOMPARE(m_show->snapshotRecord(1).crc, Snapshot::crcOfSnapshotAtPath(path));
        QVERIFY(m_show->getCreated() > 0);

        // Replacing keeps the file and renews its checksum.
        fader->setLocalValue(otherValue(fader), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The fader has just been moved, so the replacing snapshot has other contents and its
        // checksum has to differ from this one.
        const quint32 before = m_show->snapshotRecord(1).crc;
        m_show->storeSnapshotAtIndex(1);
        QCOMPARE(m_show->snapshotCount(), 2);
        QVERIFY(m_show->snapshotRecord(1).crc != before);
        QCOMPARE(m_show->snapshotRecord(1).crc, Snapshot::crcOfSnapshotAtPath(path));

        // The file on disk agrees with the object.
        std::unique_ptr<Show> disk = reread();
        QCOMPARE(disk->getCrc(), m_show->getCrc());
        QCOMPARE(disk->storedSnapshotCount(), 1u);
    }

    void storeRefusals_data()
    {
        // With one snapshot stored, the places that can be written are 1, to replace it, and 2,
        // the next free one; -1 stands for the latter. The rows lie just outside these: 0, 3 and
        // -2.
        QTest::addColumn<int>("index");
        QTest::newRow("the default snapshot") << 0;
        QTest::newRow("past the next free place") << 3;
        QTest::newRow("negative") << -2;
    }
    void storeRefusals()
    {
        QFETCH(int, index);
        m_show->storeNewSnapshot();
        // The show's checksum serves as the proof that a refused store changed nothing.
        const quint32 crc = m_show->getCrc();
        MessageCapture capture;
        m_show->storeSnapshotAtIndex(index);
        QVERIFY(capture.contains(QStringLiteral("tried to store a snapshot at: %1").arg(index)));
        QCOMPARE(m_show->snapshotCount(), 2);
        QCOMPARE(m_show->getCrc(), crc);
    }

    void ninetyNineIsTheLimit()
    {
        // 99 stored snapshots and the default one make a count of 100. The next free place would
        // then be index 100, which is the number the message names.
        storeSnapshots(99);
        QCOMPARE(m_show->snapshotCount(), 100);
        MessageCapture capture;
        m_show->storeNewSnapshot();
        QVERIFY(capture.contains(QStringLiteral("tried to store a snapshot at: 100")));
        QCOMPARE(m_show->storedSnapshotCount(), 99u);
        QCOMPARE(reread()->storedSnapshotCount(), 99u);
    }

    // The next free record names the new snapshot's file: a number no show
    // can hold there stores nothing, asks nothing of the mixer, and the
    // window is told the show is damaged.
    void freeRecordOutOfRangeStoresNothing_data()
    {
        // Snapshot file numbers run from 1 to 99. The rows take the value below that range, the
        // one just above it and the largest a 32-bit field can hold, each offline and online.
        QTest::addColumn<quint32>("number");
        QTest::addColumn<bool>("online");
        for (const bool online : { false, true }) {
            const char* where = online ? "online" : "offline";
            QTest::addRow("0, %s", where) << 0u << online;
            QTest::addRow("100, %s", where) << 100u << online;
            QTest::addRow("4294967295, %s", where) << 4294967295u << online;
        }
    }
    void freeRecordOutOfRangeStoresNothing()
    {
        QFETCH(quint32, number);
        QFETCH(bool, online);
        // The object is unloaded and released before its file is edited, so the changed bytes are
        // seen only by the Show read from them afterwards.
        m_show->unloadFromDevice(m_mixer.get());
        m_show.reset();
        // Record 1 sits after the count, from the end: count, 100 records of
        // 72 bytes, a word, 64 picture checksums, the trailer.
        QByteArray bytes = fileBytes(m_folder + "/Show.dat");
        // Offset of the count field, found from the end: the parts from the count onwards take 4 +
        // 7200 + 4 + 256 + 4 = 7468 bytes, so it is the file size less 7468.
        const int count = bytes.size() - 4 - 256 - 4 - 100 * 72 - 4;
        // Skips the 4-byte count and the 72 bytes of record 0, then goes 64 bytes into record 1,
        // where its file number is kept: 140 bytes past the count.
        qToLittleEndian<quint32>(number, bytes.data() + count + 4 + 72 + 64);
        // The checksum covers the file without its first and last 4 bytes, hence size - 8 bytes
        // from offset 4, and is kept in the last 4. It is renewed after the edit so that the odd
        // file number is the only thing wrong with the file.
        qToLittleEndian<quint32>(fileChecksum(bytes.constData() + 4, bytes.size() - 8), bytes.data() + bytes.size() - 4);
        QVERIFY(writeBytes(m_folder + "/Show.dat", bytes));
        m_show = reread();
        QVERIFY(m_show);
        m_show->loadOntoDevice(m_mixer.get());
        m_mixer->setOnline(online);
        // The file list and the last snapshot are noted before the attempt, so that a stray file
        // or a moved index would be seen.
        const QStringList before = QDir(m_folder).entryList(QDir::Files);
        const int lastBefore = last()->getValue().toInt();
        QSignalSpy refused(m_mixer.get(), &OrvDevice::requestRefused);
        QSignalSpy asked(m_mixer.get(), &OrvDevice::trigger_store_snapshot);
        m_show->storeNewSnapshot();
        QCOMPARE(m_show->storedSnapshotCount(), 0u);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), before);
        QCOMPARE(asked.count(), 0);
        // The refusal must also leave the lock free, or later store and delete requests would be
        // ignored.
        QVERIFY(!m_mixer->isVolatileShowOperationsLocked());
        QCOMPARE(last()->getValue().toInt(), lastBefore);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(1).toString(),
                 QStringLiteral("This show is damaged: a new snapshot cannot be stored in it."));

        // The mixer's own new snapshot cannot be taken in either.
        m_show->remoteStoreSnapshotAtIndex(1, 1700000001u);
        QCOMPARE(m_show->storedSnapshotCount(), 0u);
        // The report is refused with a second message of its own, whether the mixer is online or
        // not.
        QCOMPARE(refused.count(), 2);
        m_mixer->setOnline(false);
    }

    void deleteShiftsTheRecords()
    {
        storeSnapshots(5);
        for (int i = 1; i <= 5; ++i)
            m_show->setSnapshotNameAtIndex(i, QStringLiteral("S%1").arg(i));
        m_show->deleteSnapshotAtIndex(3);
        // Records 4 and 5 have moved down to places 3 and 4 but keep their file numbers, so no
        // snapshot file has to be renamed.
        QCOMPARE(fileNumbers(m_show.get()), (QList<quint32> { 1, 2, 4, 5 }));
        // Four snapshots remain, so record 5 is the first free one. The freed number 3 is parked
        // there with a checksum of 0, ready for the next store.
        QCOMPARE(m_show->snapshotRecord(5).fileNumber, 3u);
        QCOMPARE(m_show->snapshotRecord(5).crc, 0u);
        QVERIFY(!QFile::exists(m_folder + "/Snapshot3.dat"));
        QCOMPARE(m_show->snapshotAtIndex(3)->getName(), QStringLiteral("S4"));
        std::unique_ptr<Show> disk = reread();
        QCOMPARE(fileNumbers(disk.get()), (QList<quint32> { 1, 2, 4, 5 }));
        // The name has moved with its record: S4 is now at index 3 on disk too.
        QCOMPARE(ShowData::textOfField(disk->snapshotRecord(3).name), QStringLiteral("S4"));
        // The freed file number serves the next new snapshot.
        m_show->storeNewSnapshot();
        QVERIFY(QFile::exists(m_folder + "/Snapshot3.dat"));
        QCOMPARE(m_show->snapshotRecord(5).fileNumber, 3u);
        QCOMPARE(m_show->snapshotRecord(5).crc, Snapshot::crcOfSnapshotAtPath(m_folder + "/Snapshot3.dat"));
    }

    void deleteTracksTheLastSnapshot_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("dirty");
        // Snapshot 3 of 4 is the last one loaded. Deleting it leaves no last snapshot, so the
        // index turns to -1 and the dirty flag is set.
        QTest::newRow("the one loaded last") << 3 << -1 << true;
        // Deleting snapshot 1 moves the loaded one from 3 to 2; it is still the same snapshot, so
        // nothing becomes dirty.
        QTest::newRow("one below it") << 1 << 2 << false;
        // Deleting snapshot 4 moves nothing at or below 3.
        QTest::newRow("one above it") << 4 << 3 << false;
    }
    void deleteTracksTheLastSnapshot()
    {
        QFETCH(int, deleted);
        QFETCH(int, last);
        QFETCH(bool, dirty);
        storeSnapshots(4);
        // The stores leave the index at the newest snapshot, so 3 has to be loaded to have
        // neighbours on both sides.
        m_show->loadSnapshotAtIndex(3);
        QCOMPARE(this->last()->getValue().toInt(), 3);
        QCOMPARE(this->dirty()->getValue().toBool(), false);
        m_show->deleteSnapshotAtIndex(deleted);
        // The fetched locals hide the methods of the same name, hence the explicit this.
        QCOMPARE(this->last()->getValue().toInt(), last);
        QCOMPARE(this->dirty()->getValue().toBool(), dirty);
    }

    void deleteIgnoresTheDefaultAndStrangers()
    {
        storeSnapshots(1);
        const quint32 crc = m_show->getCrc();
        m_show->deleteSnapshotAtIndex(0);
        // With one snapshot stored, 2 is the first index that has none.
        m_show->deleteSnapshotAtIndex(2);
        QCOMPARE(m_show->snapshotCount(), 2);
        QCOMPARE(m_show->getCrc(), crc);
    }

    void loadRecallsAndSignals()
    {
        Parameter* fader = m_mixer->parameterModel()->snapshotParameterList().at(0);
        // Taken before the store, so this is the value the snapshot holds and the load must bring
        // back.
        const QVariant stored = fader->getValue();
        storeSnapshots(1);
        fader->setLocalValue(otherValue(fader), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QStringList order;
        connect(m_show.get(), &Show::snapshotLoadDidStart, this, [&] { order << QStringLiteral("start"); });
        connect(m_show.get(), &Show::snapshotLoadDidEnd, this, [&] { order << QStringLiteral("end"); });
        // Valid indexes end at snapshotCount() - 1, so this is one past the end: nothing is loaded
        // and neither signal comes.
        m_show->loadSnapshotAtIndex(m_show->snapshotCount());
        QVERIFY(order.isEmpty());
        m_show->loadSnapshotAtIndex(1);
        // Both signals have come by the time the call returns; no event loop runs in between.
        QCOMPARE(order, (QStringList { "start", "end" }));
        QCOMPARE(fader->getValue(), stored);
        QCOMPARE(last()->getValue().toInt(), 1);
    }

    void renameKeeps64BytesOnDisk()
    {
        storeSnapshots(1);
        const QString name = QString(35, QChar(0x00E9));  // 70 bytes of UTF-8
        m_show->setSnapshotNameAtIndex(1, name);
        // In memory the name keeps its 35 characters; only the record on disk is limited.
        QCOMPARE(m_show->snapshotAtIndex(1)->getName(), name);
        std::unique_ptr<Show> disk = reread();
        // Each character takes 2 bytes, so the 64-byte field holds 64 / 2 = 32 of them and the
        // last 3 are dropped.
        QCOMPARE(ShowData::textOfField(disk->snapshotRecord(1).name), QString(32, QChar(0x00E9)));
        MessageCapture capture;
        // Only snapshot 1 is stored, so index 2 has no snapshot to name.
        m_show->setSnapshotNameAtIndex(2, QStringLiteral("x"));
        QVERIFY(capture.contains(QStringLiteral("Error: Tried to set a snapshot name at index 2")));
    }

    void onlineFormsAskTheMixer()
    {
        // Stored before going online, so these two are in the show at once and the next request
        // must name index 3.
        storeSnapshots(2);
        m_mixer->setOnline(true);
        QSignalSpy store(m_mixer.get(), &OrvDevice::trigger_store_snapshot);
        QSignalSpy remove(m_mixer.get(), &OrvDevice::trigger_delete_snapshot);
        QSignalSpy name(m_mixer.get(), &OrvDevice::trigger_name_snapshot);
        QSignalSpy load(m_mixer.get(), &OrvDevice::trigger_load_snapshot);
        // Stays the reference through the requests below: asking the mixer must not change the
        // show until the mixer reports.
        const quint32 crc = m_show->getCrc();

        m_show->storeNewSnapshot();
        QCOMPARE(store.count(), 1);
        const SnapshotRequest record = store.at(0).at(0).value<SnapshotRequest>();
        QCOMPARE(record.snapshot, 3);
        QVERIFY(record.timestamp > 0);
        // Storing takes the lock and holds it after the call returns, until the mixer's answer has
        // been dealt with.
        QVERIFY(m_mixer->isVolatileShowOperationsLocked());
        // Still the default snapshot and two stored ones, as the third is only asked for.
        QCOMPARE(m_show->snapshotCount(), 3);
        QCOMPARE(m_show->getCrc(), crc);
        // Locked: a second store and a delete do nothing.
        m_show->storeNewSnapshot();
        m_show->deleteSnapshotAtIndex(1);
        QCOMPARE(store.count(), 1);
        QCOMPARE(remove.count(), 0);
        // Rename and load go without the lock.
        m_show->setSnapshotNameAtIndex(1, QStringLiteral("Verse"));
        m_show->loadSnapshotAtIndex(2);
        QCOMPARE(name.count(), 1);
        QCOMPARE(name.at(0).at(0).value<SnapshotRequest>().name, QStringLiteral("Verse"));
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.at(0).at(0).value<SnapshotRequest>().snapshot, 2);
        QCOMPARE(m_show->getCrc(), crc);

        // The mixer's reports apply them with its time stamps.
        m_show->remoteStoreSnapshotAtIndex(3, 1700000001u);
        QCOMPARE(m_show->snapshotCount(), 4);
        QCOMPARE(m_show->getModified(), 1700000001u);
        QCOMPARE(last()->getValue().toInt(), 3);
        // Ends the store as the mixer's answer would. The lock must then be released, or the
        // delete further down would be ignored like the one tried above.
        m_show->finishStoreSnapshot();
        m_mixer->unlockShowOperations();
        m_show->remoteSetSnapshotNameAtIndex(1, QStringLiteral("Verse"), 1700000002u);
        QCOMPARE(m_show->snapshotAtIndex(1)->getName(), QStringLiteral("Verse"));
        m_show->deleteSnapshotAtIndex(3);
        // The delete is only a request as well; the count drops with the report that follows.
        QCOMPARE(remove.count(), 1);
        m_show->remoteDeleteSnapshotAtIndex(3, 1700000003u);
        QCOMPARE(m_show->snapshotCount(), 3);
        // The snapshot just stored at 3 was the last one, so deleting it leaves -1. The dirty flag
        // stays false here, unlike after the same delete offline.
        QCOMPARE(last()->getValue().toInt(), -1);
        QCOMPARE(dirty()->getValue().toBool(), false);
        m_show->finishDeleteSnapshot();
        std::unique_ptr<Show> disk = reread();
        QCOMPARE(disk->getCrc(), m_show->getCrc());
        // The time stamp of the last report applied has reached the disk, not the time at which
        // the test ran.
        QCOMPARE(disk->getModified(), 1700000003u);

        MessageCapture capture;
        // Reports are checked too: 9 lies past the last snapshot and 0 is the default one, so both
        // are logged and leave the count alone.
        m_show->remoteDeleteSnapshotAtIndex(9, 1u);
        m_show->remoteStoreSnapshotAtIndex(0, 1u);
        QVERIFY(capture.contains(QStringLiteral("Error: Remote tried to delete a snapshot at 9")));
        QVERIFY(capture.contains(QStringLiteral("remote tried to store a snapshot at 0")));
        QCOMPARE(m_show->snapshotCount(), 3);
    }

    void notes()
    {
        QSignalSpy changed(m_show.get(), &Show::notesChanged);
        m_show->setNotes(QStringLiteral("Bring spare cables"));
        QCOMPARE(m_show->getNotes(), QStringLiteral("Bring spare cables"));
        QCOMPARE(fileBytes(m_folder + "/Notes.txt"), QByteArray("Bring spare cables"));
        // The checksum is taken over the bytes of the notes file, and the show's own file keeps a
        // copy of it.
        QCOMPARE(m_show->crcForNotes(), fileChecksum(QByteArray("Bring spare cables")));
        QCOMPARE(reread()->getNotesCrc(), m_show->crcForNotes());
        const quint32 crc = m_show->getCrc();
        // The trailing underscore keeps the name clear of the signals macro that Qt defines.
        const int signals_ = changed.count();
        // Setting the same text again is recognised: no signal is sent and the show's checksum
        // stays as it was.
        m_show->setNotes(QStringLiteral("Bring spare cables"));
        QCOMPARE(changed.count(), signals_);
        QCOMPARE(m_show->getCrc(), crc);
        // Empty notes have no file: it is removed and the checksum goes back to 0.
        m_show->setNotes(QString());
        QVERIFY(m_show->getNotes().isEmpty());
        QVERIFY(!QFile::exists(m_folder + "/Notes.txt"));
        QCOMPARE(m_show->crcForNotes(), 0u);

        // Online the text waits for the mixer; a cancel leaves the text.
        m_mixer->setOnline(true);
        QSignalSpy write(m_mixer.get(), &OrvDevice::trigger_write_show_notes);
        m_show->setNotes(QStringLiteral("Online"));
        QCOMPARE(write.count(), 1);
        QVERIFY(m_show->getNotes().isEmpty());
        // The request carries the path of a temporary file with the new text. The show's own notes
        // stay empty until the mixer has answered.
        const QString temp = write.at(0).at(0).value<ShowFileRequest>().path;
        QCOMPARE(fileBytes(temp), QByteArray("Online"));
        // Cancelling also has to remove that temporary file, since nothing else will pick it up.
        m_show->cancelSetNotes();
        QVERIFY(!QFile::exists(temp));
        m_mixer->unlockShowOperations();

        // A download from the mixer: text up to the NUL, checksum of all.
        const QString downloaded = TempFolder::filePath(QStringLiteral("Notes.txt"));
        // The length is given because QByteArray would otherwise end the text at the NUL and write
        // only 3 bytes.
        QVERIFY(writeBytes(downloaded, QByteArray("abc\0def", 7)));
        m_show->remoteAddNotesAt(downloaded, 42u);
        QCOMPARE(m_show->getNotes(), QStringLiteral("abc"));
        // The checksum covers the 7 bytes received, though only the 3 before the NUL are shown as
        // notes.
        QCOMPARE(m_show->crcForNotes(), fileChecksum(QByteArray("abc\0def", 7)));
        QCOMPARE(m_show->getModified(), 42u);
        // The downloaded file does not stay behind in the temporary folder once it has been taken
        // in.
        QVERIFY(!QFile::exists(downloaded));
    }

    void showPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("128 square") << QSize(128, 128) << true;
        QTest::newRow("300 x 128") << QSize(300, 128) << true;
        // Differs from the row above only in height: 300 wide is accepted at 128 high and refused
        // at 200.
        QTest::newRow("300 x 200") << QSize(300, 200) << false;
    }
    void showPicture()
    {
        QFETCH(QSize, size);
        QFETCH(bool, taken);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        MessageCapture capture;
        m_show->setShowImage(&image);
        QCOMPARE(m_show->showImageCount(), taken ? 1 : 0);
        QCOMPARE(QFile::exists(m_folder + "/Show.png"), taken);
        if (taken) {
            // Index 0 is the show picture, and its checksum is that of the PNG file as written to
            // the folder.
            QCOMPARE(m_show->crcForImageAtIndex(0), fileChecksum(fileBytes(m_folder + "/Show.png")));
            QCOMPARE(reread()->getShowImageCrc(), m_show->crcForImageAtIndex(0));
            m_show->removeShowImage();
            QCOMPARE(m_show->showImageCount(), 0);
            QVERIFY(!QFile::exists(m_folder + "/Show.png"));
        }
        // A picture of the wrong size is turned down without a warning. This is checked before the
        // out-of-range call below, whose message is expected.
        QVERIFY(capture.messages(QtWarningMsg).isEmpty());
        MessageCapture range;
        // Out of range gives 0xFFFFFFFF rather than 0, which is the checksum of an empty place.
        QCOMPARE(m_show->crcForImageAtIndex(65), 0xFFFFFFFFu);
        QVERIFY(range.contains(QStringLiteral("Attempted to get an image crc that is out of range: ")));
    }

    void unknownIconChangesNothing()
    {
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // A picture is set first, so the unknown icon would be caught both replacing it and
        // clearing it.
        m_show->setShowImage(&image);
        const quint32 crc = m_show->getCrc();
        m_show->setShowImageToIconAtIndex(40);
        QCOMPARE(m_show->showImageCount(), 1);
        QCOMPARE(m_show->getCrc(), crc);
    }

    void userImageOffline()
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        // Lies beside the show folder rather than in it, so the file found there later must have
        // been put there by the show.
        const QString source = m_dir.filePath(QStringLiteral("pick.png"));
        QVERIFY(image.save(source));
        // No channel is named, so the image is only added to the show's list.
        Channel* channel = nullptr;
        m_show->addUserImageAtPath(source, channel);
        ShowUserImage* slot = m_show->getUserImages()->userImageAtIndex(0);
        QCOMPARE(slot->getState(), ShowUserImage::Used);
        // Indexes start at 0 and file names at 1, so the image at index 0 is Image1.png.
        QCOMPARE(slot->getPath(), m_folder + "/Image1.png");
        QCOMPARE(slot->getCrc(), fileChecksum(fileBytes(m_folder + "/Image1.png")));
        QCOMPARE(reread()->userImageChecksum(0), slot->getCrc());
        // -1 means that no image is waiting for the mixer; offline the work is done when the call
        // returns.
        QCOMPARE(m_show->pendingImageIndex(), -1);
    }

    // A file that is no picture changes nothing: the show keeps its picture,
    // and no user image comes from what an earlier pick left behind.
    void unreadablePictureChangesNothing()
    {
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(Qt::red);
        m_show->setShowImage(&image);
        const QByteArray picture = fileBytes(m_folder + "/Show.png");
        const QString earlier = m_dir.filePath(QStringLiteral("earlier.png"));
        QVERIFY(image.save(earlier));
        // A successful pick comes first, so that something of it could be left to be used again by
        // mistake for the broken file.
        m_show->addUserImageAtPath(earlier, nullptr);
        QCOMPARE(m_show->userImageCount(), 1);
        const quint32 withImage = m_show->getCrc();

        const QString broken = m_dir.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes begin with the genuine PNG signature, so the file looks like a PNG at its
        // start and fails only when it is decoded.
        file.write("\x89PNG\r\n\x1a\nnot a picture at all");
        // Closing writes out what is buffered, so that the show reads the complete file.
        file.close();
        MessageCapture capture;
        m_show->addShowImageAtPath(broken);
        m_show->addUserImageAtPath(broken, nullptr);
        QVERIFY(capture.contains(QStringLiteral("addShowImageAtPath(): no picture could be read at ") + broken));
        QVERIFY(capture.contains(QStringLiteral("addUserImageAtPath(): no picture could be read at ") + broken));
        QCOMPARE(m_show->showImageCount(), 1);
        // Compared byte for byte, as a count of 1 would also fit a picture that had been replaced.
        QCOMPARE(fileBytes(m_folder + "/Show.png"), picture);
        QCOMPARE(m_show->userImageCount(), 1);
        QCOMPARE(m_show->getCrc(), withImage);
    }

    void userImageOnlineWhileLocked()
    {
        m_mixer->setOnline(true);
        // The test takes the lock itself, standing in for another operation that is still waiting
        // for the mixer.
        QVERIFY(m_mixer->lockVolatileShowOperations());
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::green);
        const QString source = m_dir.filePath(QStringLiteral("pick2.png"));
        QVERIFY(image.save(source));
        MessageCapture capture;
        m_show->addUserImageAtPath(source, nullptr);
        QVERIFY(capture.contains(QStringLiteral("Cannot add user image. Volatile show operations are locked.")));
        // The refusal comes before a place is set aside: the first one stays empty, its checksum
        // is 0 and no image is pending.
        QCOMPARE(m_show->getUserImages()->imageStateAtIndex(0), ShowUserImage::Empty);
        QCOMPARE(m_show->userImageChecksum(0), 0u);
        QCOMPARE(m_show->pendingImageIndex(), -1);
    }
};

// No window system is needed: the pictures are QImage objects, which work without a GUI
// application.
QTEST_GUILESS_MAIN(tst_ShowOperations)
#include "tst_showoperations.moc"
