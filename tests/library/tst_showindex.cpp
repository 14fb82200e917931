// The show library's index on a small file system of the test's own that
// turns full or read-only just before the index is written, once a new show
// is listed: an import, a show pulled from a mixer, a new show and a
// duplicate. The index names the shows
// the next start lists, so a show said added must be named there; one the
// index did not take is said refused and is not listed now either. Needs
// root (a tmpfs in a private mount namespace); skipped otherwise.

#include "PrivateMounts.h"

#include <QtTest>

#include "DiskRoom.h"
#include "FolderRemover.h"
#include "OrvDevice.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "TestHome.h"

#include <memory>

namespace {

// Entered before any thread exists.
const QString mountTrouble = TestMounts::enterPrivateMounts();

constexpr const char* fileSystemSize = "size=16m";

enum class Block { Full, ReadOnly };

} // namespace

Q_DECLARE_METATYPE(Block)

class tst_ShowIndex : public QObject
{
    Q_OBJECT

    TestHome m_home;
    QString m_mount;
    DevicePtr m_mixer;
    QTemporaryDir m_outside;
    TestMounts::Refusal m_refusal { fileSystemSize };

    static ShowDatabase* library() { return ShowDatabase::singleton(); }

    bool block(Block how) { return m_refusal.refuseFiles(m_mount, how == Block::ReadOnly); }
    bool unblock() { return m_refusal.takeFilesAgain(); }

    // The listed shows, each by its folder and name.
    static QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < library()->getShowCount(); ++i) {
            Show* show = library()->showAtIndex(i);
            out << QFileInfo(show->getPath()).fileName() + QLatin1Char(' ') + show->getName();
        }
        return out;
    }

    static QStringList showFolders()
    {
        return QDir(library()->getPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // A show folder as an import stages it, outside the library.
    QString outsideShow(const QString& name)
    {
        const QString folder = m_outside.filePath(name);
        if (!QDir().mkpath(folder))
            return {};
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel()));
        if (!show)
            return {};
        show->setName(name);
        return folder;
    }

private slots:
    void initTestCase()
    {
        if (!mountTrouble.isEmpty())
            QSKIP(qPrintable(mountTrouble));
        QVERIFY(m_home.isValid());
        QVERIFY(m_outside.isValid());
        QCOMPARE(TestMounts::mountSmallDataFolder(fileSystemSize, &m_mount), QString());
        QVERIFY(library()->getPath().startsWith(m_mount));
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* mixer = m_mixer.get();
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
    }

    void cleanup()
    {
        QVERIFY(unblock());
    }

    void cleanupTestCase()
    {
        ShowDeviceLocator::uninstall();
        if (!m_mount.isEmpty()) {
            QVERIFY(FolderRemover::waitUntilIdle(60000));
            TestMounts::unmount(m_mount);
        }
    }

    void refusedAtTheIndex_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("operation");
        for (const QString& operation : { QStringLiteral("import"), QStringLiteral("pulled show"), QStringLiteral("new show"),
                                          QStringLiteral("duplicate"), QStringLiteral("duplicate in background") }) {
            QTest::newRow(qPrintable(operation + QStringLiteral(", full"))) << Block::Full << operation;
            QTest::newRow(qPrintable(operation + QStringLiteral(", read-only"))) << Block::ReadOnly << operation;
        }
    }
    void refusedAtTheIndex()
    {
        QFETCH(Block, how);
        QFETCH(QString, operation);
        // A show of its own to duplicate, stored while there is room.
        Show* original = library()->createNewShowFromDevice(m_mixer.get(), true);
        QVERIFY(original);
        original->setName(QString::fromLatin1(QTest::currentDataTag()));
        QStringList staged;
        if (operation == QLatin1String("import")) {
            for (const QString& name : { QStringLiteral("Matinee"), QStringLiteral("Evening") }) {
                const QString folder = outsideShow(name);
                QVERIFY(!folder.isEmpty());
                bool refused = false;
                staged << library()->stageImportedShow(folder, &refused);
                QVERIFY(!staged.last().isEmpty());
                QVERIFY(!refused);
            }
        }
        QString pulledArchive;
        if (operation == QLatin1String("pulled show")) {
            const QString folder = outsideShow(QStringLiteral("Pulled ") + QString::fromLatin1(QTest::currentDataTag()));
            QVERIFY(!folder.isEmpty());
            std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder, nullptr));
            QVERIFY(show);
            pulledArchive = show->zipShow(false);
            QVERIFY(!pulledArchive.isEmpty());
        }
        const QStringList before = listed();
        const QStringList foldersBefore = showFolders();

        // The folder refuses files from the moment the first new show is
        // listed: its folder is in place, the index is still to be written.
        bool blocked = false;
        bool blockedOk = false;
        const int count = library()->getShowCount();
        const QMetaObject::Connection hook = connect(library(), &ShowDatabase::showCountChanged, this, [&] {
            if (!blocked && library()->getShowCount() > count) {
                blocked = true;
                blockedOk = block(how);
            }
        });
        QSignalSpy refusals(m_mixer.get(), &OrvDevice::requestRefused);
        QSignalSpy duplicated(library(), &ShowDatabase::showDuplicated);
        bool saidAdded = false;
        if (operation == QLatin1String("import")) {
            bool folderRefused = false;
            saidAdded = library()->addStagedShows(staged, &folderRefused) > 0;
            if (!saidAdded)
                QVERIFY(folderRefused);
        } else if (operation == QLatin1String("pulled show")) {
            saidAdded = library()->addPulledShowForDevice(pulledArchive, m_mixer.get(), 0, true);
            if (!saidAdded)
                QCOMPARE(library()->folderRefusedPull(), library()->getPath());
        } else if (operation == QLatin1String("new show")) {
            saidAdded = library()->createNewShowFromDevice(m_mixer.get(), true) != nullptr;
            if (!saidAdded) {
                QCOMPARE(refusals.count(), 1);
                QCOMPARE(refusals.at(0).at(1).toString(), QStringLiteral("The new Show could not be made. ")
                                                              + DiskRoom::libraryFolderText(library()->getPath()));
            }
        } else {
            if (operation == QLatin1String("duplicate")) {
                library()->duplicateShow(original);
                saidAdded = library()->getShowCount() > count;
            } else {
                library()->duplicateShowInBackground(original);
                QTRY_COMPARE_WITH_TIMEOUT(duplicated.count(), 1, 60000);
                saidAdded = duplicated.at(0).at(0).value<Show*>() != nullptr;
            }
            if (!saidAdded) {
                QCOMPARE(refusals.count(), 1);
                QCOMPARE(refusals.at(0).at(1).toString(), QStringLiteral("The Show could not be duplicated. ")
                                                              + DiskRoom::libraryFolderText(library()->getPath()));
            }
        }
        disconnect(hook);
        QVERIFY(blocked);
        QVERIFY(blockedOk);
        const QStringList now = listed();
        if (saidAdded)
            QVERIFY(now.size() > before.size());
        else
            QCOMPARE(now, before);

        // The next start lists what the index names: what was said.
        QVERIFY(unblock());
        library()->initializeShows();
        QCOMPARE(listed(), now);
        QVERIFY(library()->unreadableShows().isEmpty());
        // A full folder keeps no new folder of a show it does not list (a
        // read-only one cannot let it go; the index does not name it).
        if (how == Block::Full) {
            QStringList names;
            for (const QString& entry : now)
                names << entry.section(QLatin1Char(' '), 0, 0);
            for (const QString& folder : showFolders()) {
                if (!foldersBefore.contains(folder))
                    QVERIFY2(names.contains(folder), qPrintable(folder));
            }
        }
    }
};

QTEST_MAIN(tst_ShowIndex)
#include "tst_showindex.moc"
