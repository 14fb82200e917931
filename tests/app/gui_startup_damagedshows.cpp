// Start-up over a library that holds shows whose files cannot be read (a
// "Show.dat" of 0 bytes, one whose checksum fails): the window says once
// which shows could not be read, until the user takes note of it; their
// files stay as they are, and the next reading of the library says nothing
// more.

#include "StartupHarness.h"
#include "GuiDriver.h"

#include "GenericDialogController.h"
#include "OrvDeviceInfo.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "ShowMetaInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>

#include <cstring>

namespace {

constexpr auto model = TolvanEnums::CORVANE_model(12);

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
        ok = ok && writeFile(m_broken + QStringLiteral("/Show.dat"), bytes) && writeFile(m_broken + QStringLiteral("/Snapshot1.dat"), QByteArrayLiteral("kept"));
        if (!ok)
            m_trouble = QStringLiteral("the damaged library could not be laid out");
        m_files = filesBelow(library);
        m_files.remove(library + QStringLiteral("/showdatabase"));
    }

private:
    StartupHarness* m_harness;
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
        gui.screenshot(QStringLiteral("startup_damagedshows_notice"));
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
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
            QVERIFY2(now.value(it.key(), QByteArrayLiteral("<gone>")) == it.value(), qPrintable(it.key()));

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
