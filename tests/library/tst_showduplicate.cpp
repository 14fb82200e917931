/*
 * Runs background duplication on the ShowDatabase singleton, with an offline mixer object that the
 * device locator hands out as the current device. One test fills a show with contents worth
 * comparing, starts the copy and lets the event loop run until showDuplicated delivers the new
 * show. The other takes the show's folder away first, so the signal delivers a null show. Both
 * work on the same library, so counts are measured against a value read just before the copy
 * starts.
 */
#include <QtTest>

#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "ProgressBarController.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TestHome.h"

#include <QDir>
#include <QSignalSpy>

// A show duplicated in the background for the shows view: the copy holds
// the same files under the copy's name and is listed once it is complete,
// with the progress dialog up meanwhile; a copy that fails leaves nothing
// behind and is said.
class tst_ShowDuplicate : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    DevicePtr m_mixer;

    ShowDatabase* library() const { return ShowDatabase::singleton(); }
    // The names start with a dot, so entryList() would leave them out without QDir::Hidden and a
    // leftover folder would go unnoticed.
    QStringList workFolders() const
    {
        return QDir(library()->getPath()).entryList({ QStringLiteral(".work-*") }, QDir::Dirs | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* device = m_mixer.get();
        // The lambdas keep the bare pointer, so m_mixer must stay alive until cleanupTestCase()
        // uninstalls them.
        ShowDeviceLocator::install([device] { return device; }, [device] { return QList<OrvDevice*>({ device }); });
    }
    void cleanupTestCase() { ShowDeviceLocator::uninstall(); }

    void copyIsListedWhenComplete()
    {
        Show* show = library()->createNewShowFromDevice(m_mixer.get(), true);
        QVERIFY(show);
        library()->loadShowOntoDevice(show, m_mixer.get(), nullptr);
        show->setName(QStringLiteral("Festival"));
        for (int i = 0; i < 5; ++i)
            show->storeNewSnapshot();
        show->setSnapshotNameAtIndex(3, QStringLiteral("Encore"));
        show->setNotes(QStringLiteral("Two wedges per side"));
        // Read once the source show is listed, so the copy is expected at index before and the
        // count at before + 1.
        const int before = library()->getShowCount();

        QSignalSpy done(library(), &ShowDatabase::showDuplicated);
        GenericDialogController* dialog = GenericDialogController::singleton();
        library()->duplicateShowInBackground(show);
        // The dialog shows the work, with its progress bar.
        QVERIFY(dialog->isShown());
        QCOMPARE(dialog->getTitleText(), QStringLiteral("Duplicating Show"));
        QVERIFY(dialog->getShowProgressBar());
        // wait() counts only a signal that arrives while it runs, so the copy has to report after
        // duplicateShowInBackground() has returned.
        QVERIFY(done.wait(10000));
        auto* copy = done.first().first().value<Show*>();
        QVERIFY(copy);
        QCOMPARE(library()->getShowCount(), before + 1);
        QCOMPARE(library()->showAtIndex(before), copy);
        QCOMPARE(copy->getName(), QStringLiteral("Festival Copy"));
        QCOMPARE(copy->getNotes(), QStringLiteral("Two wedges per side"));
        QCOMPARE(int(copy->storedSnapshotCount()), 5);
        QCOMPARE(QString::fromUtf8(copy->snapshotRecord(3).name), QStringLiteral("Encore"));
        QVERIFY(copy->getPath() != show->getPath());
        for (int i = 1; i <= 5; ++i) {
            // The file number comes from the source's record but is used in both folders, so the
            // copy must keep the numbers as well as the bytes.
            const QString file = QStringLiteral("/Snapshot%1.dat").arg(show->snapshotRecord(i).fileNumber);
            QCOMPARE(fileBytes(copy->getPath() + file), fileBytes(show->getPath() + file));
        }
        QCOMPARE(ProgressBarController::singleton()->getProgress(), 1.0);
        // Polled, since the dialog may close a little after the signal.
        QTRY_VERIFY(!dialog->isShown());
        QVERIFY(workFolders().isEmpty());
        // Read again from disk, the library lists it.
        library()->initializeShows();
        QCOMPARE(library()->getShowCount(), before + 1);
    }

    void failedCopyLeavesNothing()
    {
        Show* show = library()->createNewShowFromDevice(m_mixer.get(), true);
        QVERIFY(show);
        const QString folder = show->getPath();
        const QString away = folder + QStringLiteral("-away");
        // After the rename the show object still holds its old path, where there is nothing left
        // to read.
        QVERIFY(QDir().rename(folder, away));
        const int before = library()->getShowCount();
        QSignalSpy done(library(), &ShowDatabase::showDuplicated);
        QSignalSpy refusals(m_mixer.get(), &OrvDevice::requestRefused);
        library()->duplicateShowInBackground(show);
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().value<Show*>(), nullptr);
        // Said, without blaming the library folder: the show's own files
        // were not there to copy.
        QCOMPARE(refusals.count(), 1);
        QCOMPARE(refusals.first().at(1).toString(), QStringLiteral("The Show could not be duplicated."));
        QCOMPARE(library()->getShowCount(), before);
        QVERIFY(workFolders().isEmpty());
        QTRY_VERIFY(!GenericDialogController::singleton()->isShown());
        // Gives the show its folder back under the path it still holds.
        QVERIFY(QDir().rename(away, folder));
    }
};

QTEST_GUILESS_MAIN(tst_ShowDuplicate)
#include "tst_showduplicate.moc"
