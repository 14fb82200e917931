// Which folder an import or export that failed names, on small file systems
// of the test's own: the library folder (data location), the work folder the
// export is written in, and the folder the user picked. The folder is named
// when the failed write itself was refused (no room left for the item, even
// where a small file would still fit), and not when something else failed
// while the folder happens to be full. Needs root (a tmpfs in a private
// mount namespace); skipped otherwise.

#include "PrivateMounts.h"

#include <QtTest>

#include "ArchiveEntries.h"
#include "Channel.h"
#include "DiskRoom.h"
#include "FolderRemover.h"
#include "ImportExportPresenter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceCompression.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowTestKit.h"
#include "TestHome.h"

#include <QDirIterator>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <memory>

namespace {

// Entered before any thread exists.
const QString mountTrouble = TestMounts::enterPrivateMounts();

constexpr qint64 page = 4096;

// The pages the file system gives the files below folder: what copying them
// takes, whatever their bytes add up to.
qint64 pagesBelow(const QString& folder, qint64* bytes)
{
    qint64 pages = 0;
    *bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const qint64 size = it.fileInfo().size();
        *bytes += size;
        pages += (size + page - 1) / page;
    }
    return pages;
}

} // namespace

class tst_RefusingFolder : public QObject
{
    Q_OBJECT

    TestHome m_home;
    DevicePtr m_mixer;
    QString m_data;                 // the data location: both libraries
    QStringList m_mounts;           // mounted by the current row, undone in cleanup()
    QTemporaryDir m_outside;

    static ImportExportPresenter* presenter() { return ImportExportPresenter::singleton(); }
    static ShowDatabase* shows() { return ShowDatabase::singleton(); }
    static PresetDatabase* presets() { return PresetDatabase::userPresetDatabase(); }

    bool mountSmall(const QString& folder, const char* size)
    {
        if (!TestMounts::mountSmall(folder, size).isEmpty())
            return false;
        m_mounts << folder;
        return true;
    }

    // Fills the file system of folder until exactly left bytes (whole pages)
    // are free.
    static bool leave(const QString& folder, qint64 left)
    {
        QFile filler(folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray chunk(page, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
        filler.close();
        return (left == 0 || filler.resize(qMax<qint64>(0, filler.size() - left)))
            && QStorageInfo(folder).bytesAvailable() == left;
    }

    // A show folder as an archive holds it, with a few bytes of notes: one
    // page more to copy for next to no bytes.
    void makeShowFolder(const QString& folder)
    {
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<Show> show(
            Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel()));
        QVERIFY(show);
        show->setName(QStringLiteral("Imported"));
        QVERIFY(writeBytes(folder + QStringLiteral("/Notes.txt"), "notes"));
    }

    static void makePresetFolder(const QString& folder)
    {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(folder + QStringLiteral("/meta"),
                           PresetFormat::toBinaryJson(QJsonObject { { QStringLiteral("presetname"), QStringLiteral("Gate") },
                                                                    { QStringLiteral("presettype"),
                                                                      int(Preset::PresetTypeGate) } })));
        QVERIFY(writeBytes(folder + QStringLiteral("/data"),
                           PresetFormat::writeData(QVariantMap { { QStringLiteral("threshold"), -10.0 } })));
    }

    bool finished() const
    {
        return QTest::qWaitFor([] { return !presenter()->isBusy(); }, 60000);
    }

private slots:
    void initTestCase()
    {
        if (!mountTrouble.isEmpty())
            QSKIP(qPrintable(mountTrouble));
        QVERIFY(m_home.isValid());
        QVERIFY(m_outside.isValid());
        // Both libraries on a small file system of their own.
        QCOMPARE(TestMounts::mountSmallDataFolder("size=4m", &m_data), QString());
        m_mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QVERIFY(m_mixer);
        QVERIFY(shows()->getPath().startsWith(m_data));
        QVERIFY(presets()->rootPath().startsWith(m_data));
    }

    void cleanup()
    {
        presenter()->setType(ImportExportPresenter::None, false);
        presenter()->clearResultText();
        presenter()->hide();
        QFile::remove(m_data + QStringLiteral("/filler"));
        shows()->deleteAllShows();
        presets()->deleteAllPresets();
        QVERIFY(FolderRemover::waitUntilIdle(60000));
        for (const QString& folder : qAsConst(m_mounts))
            TestMounts::unmount(folder);
        m_mounts.clear();
    }

    void cleanupTestCase()
    {
        if (mountTrouble.isEmpty())
            TestMounts::unmount(m_data);
    }

    // An item taken into a library: a show or a gate preset, into a folder
    // left with one page less than copying it takes (its bytes would fit,
    // and so would a small file) is refused by the folder; an item not fit
    // to import (a file past its bound) in a full folder is refused for
    // itself.
    void import_data()
    {
        QTest::addColumn<bool>("isShow");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("folderNamed");
        QTest::newRow("show, a page short") << true << true << true;
        QTest::newRow("preset, a page short") << false << true << true;
        QTest::newRow("show not fit, folder full") << true << false << false;
        QTest::newRow("preset not fit, folder full") << false << false << false;
    }
    void import()
    {
        QFETCH(bool, isShow);
        QFETCH(bool, fit);
        QFETCH(bool, folderNamed);
        QTemporaryDir archive;
        QVERIFY(archive.isValid());
        const QString item = archive.path() + (isShow ? QStringLiteral("/shows/1") : QStringLiteral("/presets/gate/1"));
        if (isShow)
            makeShowFolder(item);
        else
            makePresetFolder(item);
        if (QTest::currentTestFailed())
            return;
        const QString library = isShow ? shows()->getPath() : presets()->rootPath();
        qint64 left = 0;
        if (fit) {
            qint64 bytes = 0;
            const qint64 pages = pagesBelow(item, &bytes);
            left = (pages - 1) * page;
            // Where a probe of a page, or a comparison of bytes, finds room.
            QVERIFY2(left >= page && bytes <= left, qPrintable(QStringLiteral("%1 bytes in %2 pages").arg(bytes).arg(pages)));
        } else {
            // Its first file past its bound: refused before anything is
            // written.
            const QString file = item + (isShow ? QStringLiteral("/Notes.txt") : QStringLiteral("/data"));
            QVERIFY(QFile::resize(file, (isShow ? ArchiveEntries::maxNotesBytes : ArchiveEntries::maxPresetDataBytes) + 1));
        }
        presenter()->setType(ImportExportPresenter::System, true);
        presenter()->openUnpackedArchive(archive.path());
        QCOMPARE(presenter()->labels().size(), 2);
        QVERIFY(leave(m_data, left));
        QVERIFY(presenter()->proceedToImportWithIndexes({ 1 }));
        QVERIFY(finished());
        const QString said = presenter()->resultText();
        const QString refused = QStringLiteral("Nothing was imported. 1 item could not be imported.");
        QCOMPARE(said, folderNamed ? refused + QLatin1Char(' ') + DiskRoom::libraryFolderText(library) : refused);
        QCOMPARE(shows()->getShowCount(), 0);
        QCOMPARE(presets()->numberOfPresetsForType(Preset::PresetTypeGate), 0);
    }

    // An export written in the work folder, which keeps more than a
    // megabyte free throughout: a show larger than what is left, or one
    // whose copy fits and whose archive (the show again, not compressible)
    // does not, is refused by the folder; a name that is no plain file name
    // fails for itself in a folder that is full.
    void exportIntoTheWorkFolder_data()
    {
        QTest::addColumn<bool>("plainName");
        QTest::addColumn<qint64>("showBytes");  // of one file in the show's folder
        QTest::addColumn<qint64>("left");
        QTest::addColumn<bool>("folderNamed");
        constexpr qint64 mib = 1 << 20;
        QTest::newRow("the copy does not fit") << true << 2 * mib << mib + 64 * 1024 << true;
        QTest::newRow("the archive does not fit") << true << 3 * mib / 2 << 3 * mib / 2 + mib + 128 * 1024 << true;
        QTest::newRow("no plain name, folder full") << false << 2 * mib << qint64(0) << false;
    }
    void exportIntoTheWorkFolder()
    {
        QFETCH(bool, plainName);
        QFETCH(qint64, showBytes);
        QFETCH(qint64, left);
        QFETCH(bool, folderNamed);
        Show* show = shows()->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, m_mixer->parameterModel(), true);
        QVERIFY(show);
        // Copied with the show's folder.
        QByteArray noise(int(showBytes), Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QVERIFY(writeBytes(show->getPath() + QStringLiteral("/large.bin"), noise));
        const QString work = tempDirectoryPath();
        QVERIFY(!work.isEmpty());
        QVERIFY(mountSmall(work, "size=4m"));
        QVERIFY(leave(work, left));
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        const QString name = plainName ? QStringLiteral("shows") : QStringLiteral("no/such/folder/shows");
        QCOMPARE(presenter()->proceedToExportWithIndexes({ 0 }, QStringLiteral("d"), name), QString());
        QCOMPARE(presenter()->resultText(),
                 folderNamed ? QStringLiteral("Export failed. The folder %1 is full or cannot be written.").arg(work)
                             : QStringLiteral("Export failed. Please try again."));
        // Nothing staged for it is left behind.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { QStringLiteral("filler") });
    }

    // A written archive placed in the folder the user picked: one page left
    // and an archive larger than that is refused by the folder; a name of
    // another extension, or a folder that has gone, fails for itself, the
    // folder full.
    void placeTheArchive_data()
    {
        QTest::addColumn<QString>("to");  // below the picked folder's file system
        QTest::addColumn<qint64>("left");
        QTest::addColumn<bool>("folderNamed");
        QTest::newRow("one page left, a larger archive") << QString() << page << true;
        QTest::newRow("another extension, folder full") << QStringLiteral("/x.zip") << qint64(0) << false;
        QTest::newRow("a folder that has gone, folder full") << QStringLiteral("/gone/") << qint64(0) << false;
    }
    void placeTheArchive()
    {
        QFETCH(QString, to);
        QFETCH(qint64, left);
        QFETCH(bool, folderNamed);
        const QString source = m_outside.filePath(QStringLiteral("x.orvshow"));
        QVERIFY(writeBytes(source, QByteArray(3 * page, 'a')));
        const QString picked = m_outside.filePath(QStringLiteral("picked"));
        QVERIFY(mountSmall(picked, "size=256k"));
        QVERIFY(leave(picked, left));
        presenter()->moveFromTo(source, QUrl::fromLocalFile(picked + to).toString());
        QCOMPARE(presenter()->resultText(),
                 folderNamed ? QStringLiteral("Export failed. The folder %1 is full or cannot be written.").arg(picked)
                             : QStringLiteral("Export failed. Please try again."));
        QCOMPARE(QDir(picked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { QStringLiteral("filler") });
    }
};

QTEST_GUILESS_MAIN(tst_RefusingFolder)
#include "tst_refusingfolder.moc"
