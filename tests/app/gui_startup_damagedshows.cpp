// Start-up over a library that holds shows whose files cannot be read (a
// "Show.dat" of 0 bytes, one whose checksum fails): the window says once
// which shows could not be read, until the user takes note of it; their
// files stay as they are, what a crash left among them too, and the next
// reading of the library says nothing more. A show that reads whole beside
// them loses what a change cut short by a crash left in its folder, or has
// it take its place where "Show.dat" already names it, and its files agree.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "LibraryFiles.h"

#include "GenericDialogController.h"
#include "OrvDeviceInfo.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "ShowMetaInfo.h"
#include "Snapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstring>

namespace {

constexpr auto model = TolvanEnums::CORVANE_model(12);
// As asked before start-up, which takes the variable in.
const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(file.fileName(), file.readAll());
    }
    return files;
}

} // namespace

class TestStartupDamagedShows : public QObject
{
    Q_OBJECT

public:
    // Runs before start-up: the library folder holds two show folders that
    // do not read, and an index that does not either, so that the folders
    // are what start-up reads.
    explicit TestStartupDamagedShows(StartupHarness* harness)
        : m_harness(harness)
    {
        const QString library = Show::libraryFolderPath();
        m_empty = library + QStringLiteral("/1");
        m_broken = library + QStringLiteral("/2");
        bool ok = QDir().mkpath(m_empty) && QDir().mkpath(m_broken)
                  && writeFile(library + QStringLiteral("/showdatabase"), QByteArrayLiteral("not an index"));
        for (const QString& folder : { m_empty, m_broken })
            ok = ok && ShowMetaInfo::writeDefaultShowMetaInfoToPath(folder + QStringLiteral("/Show.meta"), model);
        ok = ok && writeFile(m_empty + QStringLiteral("/Show.dat"), QByteArray());
        // A whole "Show.dat" named "Broken Show" whose trailer is off by one.
        ShowMetaHdrPreamble_tag preamble;
        std::memset(&preamble, 0, sizeof preamble);
        preamble.version = OrvDeviceInfo::singleton()->fullXmlVersionForModel(model);
        ShowData::fillField(preamble.name, QStringLiteral("Broken Show"));
        ShowMetaHdrExpansion_tag expansion {};
        ShowMetaHdrPostamble_tag postamble;
        std::memset(&postamble, 0, sizeof postamble);
        const QByteArray words(4 * OrvDeviceInfo::singleton()->numberOfShowParametersForModel(model), '\0');
        QByteArray bytes = ShowData::build(preamble, words, &expansion, &postamble);
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x5a);
        ok = ok && writeFile(m_broken + QStringLiteral("/Show.dat"), bytes) && writeFile(m_broken + QStringLiteral("/Snapshot1.dat"), QByteArrayLiteral("kept"))
             // What a crash leaves beside a show's files stays with a show that does not read.
             && writeFile(m_broken + QStringLiteral("/.staged-Snapshot1.dat"), QByteArrayLiteral("staged"))
             && writeFile(m_broken + QStringLiteral("/Snapshot2.dat"), QByteArrayLiteral("unnamed"));
        ok = ok && layOutCrashedShow(preamble.version);
        if (!ok)
            m_trouble = QStringLiteral("the damaged library could not be laid out");
        m_files = filesBelow(library);
        m_files.remove(library + QStringLiteral("/showdatabase"));
    }

private:
    // Folder "3": a show that reads whole, with one snapshot, and what
    // crashes in its changes left: a replacing snapshot file "Show.dat" does
    // not name yet, replacing notes it names already (the old notes still in
    // place), a new snapshot's and a new picture's file it does not name, a
    // temporary copy of "Show.dat".
    bool layOutCrashedShow(quint32 version)
    {
        m_intact = Show::libraryFolderPath() + QStringLiteral("/3");
        const auto snapshot = [version](char fill) {
            return Snapshot::build(version, QByteArray(64, fill), QByteArray(Snapshot::labelSize, '\0'));
        };
        ShowMetaHdrPreamble_tag preamble;
        std::memset(&preamble, 0, sizeof preamble);
        preamble.version = version;
        ShowData::fillField(preamble.name, QStringLiteral("Whole Show"));
        ShowMetaHdrExpansion_tag expansion {};
        expansion.notesCrc = fileChecksum(m_newNotes);
        ShowMetaHdrPostamble_tag postamble;
        std::memset(&postamble, 0, sizeof postamble);
        postamble.snapshotCount = 1;
        for (quint32 i = 1; i < 100; ++i)
            postamble.records[i].fileNumber = i;
        m_snapshot = snapshot('\1');
        QByteArray values;
        QByteArray strings;
        quint32 stored = 0;
        quint32 read = 0;
        if (Snapshot::parse(m_snapshot, &values, &strings, &read, &stored) != Snapshot::ParseResult::Ok)
            return false;
        postamble.records[1].crc = stored;
        const QByteArray words(4 * OrvDeviceInfo::singleton()->numberOfShowParametersForModel(model), '\0');
        const QByteArray show = ShowData::build(preamble, words, &expansion, &postamble);
        const QString at = m_intact + QLatin1Char('/');
        return QDir().mkpath(m_intact)
               && ShowMetaInfo::writeDefaultShowMetaInfoToPath(at + QStringLiteral("Show.meta"), model)
               && writeFile(at + QStringLiteral("Show.dat"), show)
               && writeFile(at + QStringLiteral("Snapshot1.dat"), m_snapshot)
               && writeFile(at + QStringLiteral(".staged-Snapshot1.dat"), snapshot('\2'))
               && writeFile(at + QStringLiteral("Notes.txt"), QByteArrayLiteral("the notes before"))
               && writeFile(at + QStringLiteral(".staged-Notes.txt"), m_newNotes)
               && writeFile(at + QStringLiteral("Snapshot2.dat"), snapshot('\3'))
               && writeFile(at + QStringLiteral("Image5.png"), QByteArrayLiteral("a picture"))
               && writeFile(at + QStringLiteral("Show.dat.Ab12Cd"), show.left(100));
    }

    StartupHarness* m_harness;
    QString m_intact;
    QByteArray m_snapshot;  // the intact show's one snapshot
    const QByteArray m_newNotes = QByteArrayLiteral("the notes stored at the crash");
    QString m_trouble;
    QString m_empty;
    QString m_broken;
    QMap<QString, QByteArray> m_files;  // the damaged shows' files before start-up

private slots:
    void saidOnceFilesKept()
    {
        if (!m_trouble.isEmpty())
            QFAIL(qPrintable(m_trouble));
        GuiDriver gui(m_harness->engine());
        QVERIFY(gui.waitMainWindowUp());
        GenericDialogController* dialog = GenericDialogController::singleton();
        QQuickItem* title = gui.waitFor(QStringLiteral("genericDialogTitle"));
        QVERIFY(title);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isShown(), 20000);
        // Drawn by the renderer asked for (the test runs once under each).
        QVERIFY(gui.window() && gui.window()->rendererInterface());
        QCOMPARE(gui.window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software,
                 askedRenderer != QLatin1String("opengl"));
        gui.screenshot(QStringLiteral("startup_damagedshows_notice_") + (askedRenderer.isEmpty() ? QStringLiteral("default") : askedRenderer));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Shows Not Readable"));
        QVERIFY(title->isVisible());
        const QString library = ShowDatabase::singleton()->getPath();
        QCOMPARE(dialog->getMessageText(),
                 QStringLiteral("These shows could not be read and are not listed: folder \"1\", \"Broken Show\" "
                                "(folder \"2\"). Their files are kept in %1.")
                     .arg(QDir::toNativeSeparators(library)));
        QCOMPARE(dialog->getButtonCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(gui.find(QStringLiteral("genericDialogButton0")), 20000);
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isShown(), 20000);

        // No longer listed, their files as they were.
        for (int i = 0; i < ShowDatabase::singleton()->getShowCount(); ++i) {
            const QString path = ShowDatabase::singleton()->showAtIndex(i)->getPath();
            QVERIFY2(path != m_empty && path != m_broken, qPrintable(path));
        }
        QMap<QString, QByteArray> now = filesBelow(library);
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            if (!it.key().startsWith(m_intact + QLatin1Char('/')))
                QVERIFY2(now.value(it.key(), QByteArrayLiteral("<gone>")) == it.value(), qPrintable(it.key()));
        }

        // The whole show is listed with its files as "Show.dat" names them,
        // the notes it names in place and shown.
        Show* whole = nullptr;
        for (int i = 0; i < ShowDatabase::singleton()->getShowCount(); ++i) {
            if (ShowDatabase::singleton()->showAtIndex(i)->getPath() == m_intact)
                whole = ShowDatabase::singleton()->showAtIndex(i);
        }
        QVERIFY(whole);
        QCOMPARE(QDir(m_intact).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList { "Notes.txt", "Show.dat", "Show.meta", "Snapshot1.dat" }));
        QCOMPARE(now.value(m_intact + QStringLiteral("/Snapshot1.dat")), m_snapshot);
        QCOMPARE(now.value(m_intact + QStringLiteral("/Notes.txt")), m_newNotes);
        QCOMPARE(whole->getNotes(), QString::fromUtf8(m_newNotes));
        QCOMPARE(libraryDisagreements(ShowDatabase::singleton()), QString());

        // Read again as the next start reads it: the index names them no
        // more, and nothing is said.
        ShowDatabase::singleton()->initializeShows();
        QCOMPARE(ShowDatabase::singleton()->unreadableShows(), QStringList());
        QCoreApplication::processEvents();
        QVERIFY(!dialog->isShown());
    }
};

STARTUP_TEST_MAIN(TestStartupDamagedShows)
#include "gui_startup_damagedshows.moc"
