/*
 * Exercises the show library as one long-lived singleton over a folder on disk, comparing the
 * shows it holds in memory with the index file it writes. init() empties the folder and makes the
 * library start again, so tests share the object but not its contents; it also installs a new
 * offline mixer, which cleanup() takes down. Helpers put show folders and index files on disk
 * behind the library's back, and it takes notice of them at initializeShows() or in the upgrade.
 * libraryFolders() gives the state in memory and indexNames() that on disk, both in order.
 */
#include <QtTest>

#include "BinaryJson.h"
#include "GlobalSettings.h"
#include "MessageCapture.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TestHome.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// The show library on disk: first start, numbering of show folders, the
// index and its fallbacks, creating, duplicating and deleting shows with
// their refusals, and the upgrade from the previous library.
class tst_ShowDatabase : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    DevicePtr m_mixer;
    bool m_firstLaunchBefore = false;

    ShowDatabase* library() const { return ShowDatabase::singleton(); }
    QString libraryPath() const { return library()->getPath(); }

    // Leaves a loadable show folder on disk without telling the library. A failing QVERIFY in here
    // returns from this helper, not from the test that called it.
    void makeShowFolder(const QString& name, const QString& root = QString())
    {
        const QString folder = (root.isEmpty() ? libraryPath() : root) + "/" + name;
        QVERIFY(QDir().mkpath(folder));
        // The Show object is dropped at the end of this helper, so the name set below must be on
        // disk by then: upgradeFromVersionFour reads it back through the library.
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel()));
        QVERIFY(show);
        // Distinct content per folder.
        show->setName(name);
    }

    void writeIndex(const QJsonObject& object, const QString& root = QString())
    {
        QVERIFY(writeBytes((root.isEmpty() ? libraryPath() : root) + "/showdatabase", BinaryJson::fromObject(object)));
    }

    // A negative version leaves the key out altogether, which is how the "no version" row is made.
    static QJsonObject index(int version, const QStringList& names)
    {
        QJsonObject object;
        if (version >= 0)
            object.insert("version", version);
        object.insert("showarray", QJsonArray::fromStringList(names));
        return object;
    }

    // The marker for an unreadable index equals no list of folder names, so a missing or broken
    // file cannot pass for an empty list.
    QStringList indexNames() const
    {
        QJsonObject object;
        if (!BinaryJson::toObject(fileBytes(libraryPath() + "/showdatabase"), &object))
            return { "<unreadable>" };
        QStringList names;
        for (const QJsonValue& value : object.value("showarray").toArray())
            names << value.toString();
        return names;
    }

    QStringList libraryFolders() const
    {
        QStringList names;
        for (int i = 0; i < library()->getShowCount(); ++i)
            names << QFileInfo(library()->showAtIndex(i)->getPath()).fileName();
        return names;
    }

private slots:
    void initTestCase()
    {
        // Must be read before the singleton first exists: creating it counts as the first launch,
        // and firstStart later finds the setting at 1.
        m_firstLaunchBefore = GlobalSettings::singleton()->intValue("SHOW_DATABASE_FIRST_LAUNCH", 0) == 0;
        MessageCapture capture;
        ShowDatabase::singleton();
        QVERIFY(capture.contains("IS FIRST LAUNCH"));
    }

    void init()
    {
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        // The locator's functions hold a bare pointer that does not keep the mixer alive, so they
        // must be uninstalled before m_mixer is reset.
        OrvDevice* mixer = m_mixer.get();
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
        // This removes the library folder itself, not just its contents. initializeShows() then
        // has to forget the shows held since the last test and bring the folder back, which
        // firstStart checks.
        QDir(libraryPath()).removeRecursively();
        library()->initializeShows();
        QCOMPARE(library()->getShowCount(), 0);
    }
    void cleanup()
    {
        // The order matters: the show is unloaded while the mixer and the locator still exist,
        // then the locator lets go of the mixer, then the mixer is destroyed. The library outlives
        // the mixer, so a show must not stay loaded on it.
        if (Show* current = m_mixer->getCurrentShow())
            current->unloadFromDevice(m_mixer.get());
        ShowDeviceLocator::uninstall();
        m_mixer.reset();
    }

    void firstStart()
    {
        QVERIFY(m_firstLaunchBefore);
        QCOMPARE(GlobalSettings::singleton()->intValue("SHOW_DATABASE_FIRST_LAUNCH", 0), 1);
        QVERIFY(QFileInfo(libraryPath()).isDir());
        QVERIFY(libraryPath().endsWith("/showsVersionFive"));
        // In an empty library the default show is made on request, in folder 1, and is in the
        // index right away.
        Show* show = library()->defaultShowForDevice(m_mixer.get());
        QVERIFY(show);
        QCOMPARE(libraryFolders(), QStringList { "1" });
        QCOMPARE(indexNames(), QStringList { "1" });
        // The family's default is found again, also for the sibling model.
        DevicePtr sibling = offlineMixer(TolvanEnums::CORVANE_MODEL_FENWICK);
        // A mixer of another model gets the same Show object, and the count of 1 below confirms
        // that nothing was created for it.
        QCOMPARE(library()->defaultShowForDevice(sibling.get()), show);
        QCOMPARE(library()->getShowCount(), 1);
    }

    void numbering_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList() << "1";
        // The next number is the highest plus one, not the first gap: 1, 2, 7 gives 8 and not 3.
        // The digit in Snapshot0 does not count, so numbering there starts at 1.
        QTest::newRow("1, 2, 7") << QStringList { "1", "2", "7" } << "8";
        QTest::newRow("only the default snapshots") << QStringList { "Snapshot0" } << "1";
    }
    void numbering()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, next);
        // These folders are empty and made after init() loaded the library, so it holds no shows
        // for them and the number has to come from the disk. The index afterwards lists the new
        // show alone.
        for (const QString& folder : folders)
            QVERIFY(QDir().mkpath(libraryPath() + "/" + folder));
        Show* show = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        QVERIFY(show);
        QCOMPARE(QFileInfo(show->getPath()).fileName(), next);
        QCOMPARE(indexNames(), QStringList { next });
    }

    void indexFallbacks_data()
    {
        QTest::addColumn<QByteArray>("indexBytes");  // empty: no index file
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("indexAfter");  // empty: unchanged
        QTest::newRow("no index") << QByteArray() << QStringList() << QStringList();
        // A readable index with an empty list sends the library to the folders on disk, whereas no
        // index file at all, in the row above, loads nothing.
        QTest::newRow("empty list: every folder that loads")
            << BinaryJson::fromObject(index(4, {})) << QStringList { "1", "2" } << QStringList { "1", "2" };
        // 5 is above the version 4 that the library writes: nothing is loaded and the index stays
        // as it is, although folder 1 exists. Version 3 and a missing version are accepted, and
        // the listed order 2, 1 is kept.
        QTest::newRow("version 5 loads nothing") << BinaryJson::fromObject(index(5, { "1" })) << QStringList()
                                                 << QStringList();
        QTest::newRow("version 3") << BinaryJson::fromObject(index(3, { "2", "1" })) << QStringList { "2", "1" }
                                   << QStringList();
        QTest::newRow("no version") << BinaryJson::fromObject(index(-1, { "1" })) << QStringList { "1" }
                                    << QStringList();
        QTest::newRow("neither binary JSON nor a keyed archive")
            << QByteArray("not an index") << QStringList { "1", "2" } << QStringList { "1", "2" };
        QTest::newRow("a listed show is gone") << BinaryJson::fromObject(index(4, { "1", "5", "2" }))
                                               << QStringList { "1", "2" } << QStringList { "1", "2" };
        // Entries must be plain folder names. 2/../1 would lead to the real folder 1, yet it adds
        // nothing, like ../1, /tmp and the two dots, and the second 1 is dropped as a duplicate.
        // The remaining 1 and 2 are written back.
        QTest::newRow("names that are no folder names")
            << BinaryJson::fromObject(index(4, { "1", "../1", "2/../1", "/tmp", "..", "2", "1" }))
            << QStringList { "1", "2" } << QStringList { "1", "2" };
    }
    void indexFallbacks()
    {
        QFETCH(QByteArray, indexBytes);
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, indexAfter);
        makeShowFolder("1");
        makeShowFolder("2");
        // Present in every row, so the rows that go through the folders also prove that the
        // default snapshots are not taken for a show.
        QVERIFY(QDir().mkpath(libraryPath() + "/Snapshot0/Hollins"));
        if (!indexBytes.isEmpty())
            QVERIFY(writeBytes(libraryPath() + "/showdatabase", indexBytes));
        library()->initializeShows();
        QCOMPARE(libraryFolders(), loaded);
        // In the row without an index both sides are empty, so this also checks that loading did
        // not create the file with contents.
        if (indexAfter.isEmpty())
            QCOMPARE(fileBytes(libraryPath() + "/showdatabase"), indexBytes);
        else
            QCOMPARE(indexNames(), indexAfter);
        // The next change writes a version-4 index of the shows now known.
        library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        // In the rows that loaded nothing, folders 1 and 2 are still on disk, so by the numbering
        // rule the new show goes to folder 3 and the index names 3 alone.
        QJsonObject object;
        QVERIFY(BinaryJson::toObject(fileBytes(libraryPath() + "/showdatabase"), &object));
        QCOMPARE(object.value("version").toInt(), 4);
        QCOMPARE(indexNames(), libraryFolders());
    }

    void createNewShowMatches()
    {
        Show* first = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), false);
        // With false, a show that equals a new default one is handed out again instead of a second
        // one being made.
        Show* again = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), false);
        QCOMPARE(again, first);
        QCOMPARE(library()->getShowCount(), 1);
        // Hidden folders are listed too, so a leftover work folder with a leading dot would break
        // the comparison.
        QCOMPARE(QDir(libraryPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList { "1" });
        Show* forced = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        QVERIFY(forced != first);
        // Two untouched default shows of a model share their checksum, so a checksum does not pick
        // out one show, and showCrcs() below lists the value twice.
        QCOMPARE(forced->getCrc(), first->getCrc());
        QCOMPARE(library()->getShowCount(), 2);
        QCOMPARE(library()->showCrcs(), (QList<unsigned> { first->getCrc(), first->getCrc() }));
        QVERIFY(!library()->showAtIndex(-1));
        QVERIFY(!library()->showAtIndex(2));
        Show foreign;
        QCOMPARE(library()->indexOf(&foreign), -1);
    }

    void duplicate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("copyName");
        QTest::newRow("named") << "Gig" << "Gig Copy";
        QTest::newRow("unnamed") << "" << "Unnamed Copy";
    }
    void duplicate()
    {
        QFETCH(QString, name);
        QFETCH(QString, copyName);
        Show* show = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        if (!name.isEmpty())
            show->setName(name);
        library()->loadShowOntoDevice(show, m_mixer.get(), nullptr);
        show->storeNewSnapshot();
        show->storeNewSnapshot();
        library()->duplicateShow(show);
        QCOMPARE(library()->getShowCount(), 2);
        // The copy is appended, so it has index 1 and folder 2.
        Show* copy = library()->showAtIndex(1);
        QCOMPARE(copy->getName(), copyName);
        QCOMPARE(copy->storedSnapshotCount(), 2u);
        // The snapshot files have to match byte for byte; the count alone would not show that they
        // came along.
        QCOMPARE(fileBytes(copy->getPath() + "/Snapshot2.dat"), fileBytes(show->getPath() + "/Snapshot2.dat"));
        QCOMPARE(indexNames(), (QStringList { "1", "2" }));
        // Nothing of the work is left behind.
        QCOMPARE(QDir(libraryPath()).entryList({ ".*" }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
    }

    void deleteRefusals()
    {
        // The three shows get folders 1, 2 and 3 in this order, which the index checks below rely
        // on.
        Show* current = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        Show* pushed = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        Show* other = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        library()->loadShowOntoDevice(current, m_mixer.get(), nullptr);
        m_mixer->setPushedShow(pushed);
        Show foreign;
        MessageCapture capture;
        library()->deleteShow(&foreign);
        library()->deleteShow(current);
        library()->deleteShow(pushed);
        QVERIFY(capture.contains("ERROR IN SHOW DATABASE: tried to delete a show that does not exist."));
        QVERIFY(capture.contains("ERROR IN SHOW DATABASE: tried to delete current show."));
        QVERIFY(capture.contains("ERROR IN SHOW DATABASE: tried to delete pushed show."));
        QCOMPARE(library()->getShowCount(), 3);
        const QString folder = other->getPath();
        library()->deleteShow(other);
        QCOMPARE(library()->getShowCount(), 2);
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(indexNames(), (QStringList { "1", "2" }));
        // With the pushed show cleared, the current show is the one that deleteAllShows() still
        // has to spare, so folder 1 stays and folder 2 goes.
        m_mixer->setPushedShow(nullptr);
        library()->deleteAllShows();
        QCOMPARE(libraryFolders(), QStringList { "1" });
    }

    void unknownChecksumLeavesNoShow()
    {
        Show* show = library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        library()->loadShowOntoDevice(show, m_mixer.get(), nullptr);
        // The library holds a single show, so its checksum plus one matches nothing. The mixer
        // must then end up without a show instead of keeping the old one.
        library()->loadShowWithCrcOntoDevice(show->getCrc() + 1, m_mixer.get());
        QVERIFY(!m_mixer->getCurrentShow());
        library()->loadShowWithCrcOntoDevice(show->getCrc(), m_mixer.get());
        QCOMPARE(m_mixer->getCurrentShow(), show);
    }

    // Every pull, push and remote edit of a long session passes through the
    // record; only the newest are kept.
    void operationsKeepOnlyTheNewest()
    {
        library()->clearOperations();
        // Ending 7 past a multiple of the limit means that a record trimmed in whole blocks would
        // have the wrong size here. The calls are recorded even with a null device and no matching
        // show.
        const int calls = 10 * ShowDatabase::keptOperations + 7;
        for (int i = 0; i < calls; ++i)
            library()->loadShowWithCrcOntoDevice(quint32(i), nullptr);
        const QStringList kept = library()->operations();
        QCOMPARE(kept.size(), ShowDatabase::keptOperations);
        // The oldest entry comes first, and the number is hexadecimal, padded to 8 digits. If the
        // limit were 100, calls would be 1007 and the record would run from 907, as 0000038b, to
        // 1006, as 000003ee.
        QCOMPARE(kept.last(), QStringLiteral("loadShowWithCrcOntoDevice %1").arg(calls - 1, 8, 16, QLatin1Char('0')));
        QCOMPARE(kept.first(), QStringLiteral("loadShowWithCrcOntoDevice %1")
                                   .arg(calls - ShowDatabase::keptOperations, 8, 16, QLatin1Char('0')));
        library()->clearOperations();
        QVERIFY(library()->operations().isEmpty());
    }

    void upgradeFromVersionFour()
    {
        // Gives the upgrade something to replace: afterwards show 3 of the previous library is the
        // only one left, and this show in folder 1 is gone.
        library()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        const QString four = ShowDatabase::versionFourDirectory().absolutePath();
        QVERIFY(QDir().mkpath(four));
        makeShowFolder("3", four);
        writeIndex(index(4, { "3" }), four);
        library()->doUpgradeFromVersionFour();
        QCOMPARE(libraryFolders(), QStringList { "3" });
        // makeShowFolder() stored this name inside the show, so finding it proves that the
        // contents came over and not just the folder name.
        QCOMPARE(library()->showAtIndex(0)->getName(), QStringLiteral("3"));
        // init() itself removes just libraryPath(), so the previous library's directory is cleared
        // here.
        QDir(four).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(tst_ShowDatabase)
#include "tst_showdatabase.moc"
