// Export and import through the program's own start-up: the presenter as QML
// reaches it (_importExportPresenter, the ImportExportPresenter module), a
// show exported and taken in again through the main window's import call,
// and a system backup written and read back from the settings view's menu.

#include "StartupHarness.h"
#include "GuiDriver.h"

#include "BinaryJson.h"
#include "FolderRemover.h"
#include "GenericDialogController.h"
#include "ImportExportPresenter.h"
#include "ShowDatabase.h"
#include "TempFolder.h"
#include "TestTimeout.h"
#include "Zipper.h"

#include <QFontMetricsF>
#include <QJsonObject>

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TestImportExport : public QObject
{
    Q_OBJECT

public:
    explicit TestImportExport(StartupHarness* harness)
        : m_harness(harness)
    {
        // An earlier run that quit with a finished export still waiting for
        // its folder, a copy still running with an export of its own, and a
        // firmware restore pending for the next connection.
        const QString shared = TempFolder::sharedPath();
        QDir().mkpath(shared + QStringLiteral("/run-earlier/OrvDevice_tmp"));
        writeFile(shared + QStringLiteral("/run-earlier/OrvDevice_tmp/backup.orvbackup"), QByteArray(4 << 20, 'x'));
        writeFile(shared + QStringLiteral("/run-earlier.lock"), QByteArray());
        QDir().mkpath(shared + QStringLiteral("/run-running/OrvDevice_tmp"));
        writeFile(shared + QStringLiteral("/run-running/OrvDevice_tmp/backup.orvbackup"), QByteArray(1 << 20, 'y'));
        // Locked as the running copy holds it.
        m_runningLock = ::open(QFile::encodeName(shared + QStringLiteral("/run-running.lock")).constData(),
                               O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_runningLock >= 0 && ::flock(m_runningLock, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_runningLock);
            m_runningLock = -1;
        }
        writeFile(shared + QStringLiteral("/current_state.bin"), "state");
        writeFile(shared + QStringLiteral("/mac.cookie"), "A1:B2:C3:D4:E5:F6");
    }
    ~TestImportExport() override
    {
        if (m_runningLock >= 0)
            ::close(m_runningLock);
    }

private:
    StartupHarness* m_harness;
    int m_runningLock = -1;

    QQmlApplicationEngine* engine() const { return m_harness->engine(); }
    QQuickWindow* window() const { return m_harness->window(); }

    // The window's import file dialog (desktop systems only).
    QObject* importDialog() const
    {
        QQuickItem* content = GuiDriver(engine()).waitForContent();
        QQmlExpression item(qmlContext(content), content, QStringLiteral("importFileDialog.item"));
        return item.evaluate().value<QObject*>();
    }

    // The open import dialog accepted with a file, as the user picks it.
    bool pick(const QString& path)
    {
        QObject* dialog = importDialog();
        if (!dialog || !QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }))
            return false;
        QMetaObject::invokeMethod(dialog, "close");
        return dialog->setProperty("file", QUrl::fromLocalFile(path)) && QMetaObject::invokeMethod(dialog, "accepted");
    }

    // Runs a script body in a document of its own, as a view would, and
    // gives what it returns.
    QVariant run(const QString& body, QString* error = nullptr)
    {
        QQmlComponent component(engine());
        component.setData(("import QtQml 2.15\nimport ImportExportPresenter 1.0\nQtObject { property var value: "
                           "(function() { "
                           + body + " })() }")
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/probe.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            if (error)
                *error = component.errorString();
            return QVariant();
        }
        return object->property("value");
    }

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    // The start removed the export of the run that ended; the export of the
    // copy still running and what the firmware restore reads are still there.
    void startClearsTheEarlierRunsTemporaryFiles()
    {
        QVERIFY(m_runningLock >= 0);
        QVERIFY(FolderRemover::waitUntilIdle(TestTimeout::bound()));
        const QString shared = TempFolder::sharedPath();
        QVERIFY(!QFileInfo::exists(shared + QStringLiteral("/run-earlier")));
        QVERIFY(!QFileInfo::exists(shared + QStringLiteral("/run-earlier.lock")));
        QCOMPARE(QFileInfo(shared + QStringLiteral("/run-running/OrvDevice_tmp/backup.orvbackup")).size(),
                 qint64(1 << 20));
        QVERIFY(QFileInfo(TempFolder::filePath(QStringLiteral("current_state.bin"))).isFile());
        QVERIFY(QFileInfo(TempFolder::filePath(QStringLiteral("mac.cookie"))).isFile());
        QVERIFY(StartupHarness::texts(QtInfoMsg).contains(
            QStringLiteral("1 other running copies of the program keep their temporary folders")));
    }

    void publishedToQml()
    {
        QString error;
        QObject* published = run("return _importExportPresenter", &error).value<QObject*>();
        QVERIFY2(published, qPrintable(error));
        QCOMPARE(published, static_cast<QObject*>(ImportExportPresenter::singleton()));
        QCOMPARE(run("return [ImportExportPresenter.None, ImportExportPresenter.System, ImportExportPresenter.Shows, "
                     "ImportExportPresenter.FirstPresetType, ImportExportPresenter.LastPresetType].join(',')",
                     &error)
                     .toString(),
                 QStringLiteral("0,2,3,4,13"));
        // A preset view passes its preset type as a number.
        QCOMPARE(run("_importExportPresenter.setTypeFromPreset(2, false); return _importExportPresenter.type", &error)
                     .toInt(),
                 int(ImportExportPresenter::GatePreset));
        QCOMPARE(run("return _importExportPresenter.headerText").toString(), QStringLiteral("Export Gate"));
        // Uncreatable: a document cannot make its own.
        QQmlComponent component(engine());
        component.setData("import QtQml 2.15\nimport ImportExportPresenter 1.0\nImportExportPresenter {}",
                          QUrl(QStringLiteral("qrc:/make.qml")));
        QVERIFY(component.isError());
    }

    void exportAndImportAShow()
    {
        QQuickWindow* w = window();
        QVERIFY(w);
        // The offline mixer is built once the first frame is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(w->property("firstFrameShown").toBool());
        QTemporaryDir outside;
        ShowDatabase* shows = ShowDatabase::singleton();
        QString error;
        // A show of the current (offline) mixer, named for the test.
        QVERIFY2(run("var show = _showDatabase.createNewShowFromDevice(_mixers.currentDevice, true);"
                     "show.name = 'Exported show'; return _showDatabase.showCount",
                     &error)
                     .isValid(),
                 qPrintable(error));
        const int before = shows->getShowCount();
        QVERIFY(before >= 1);
        const int exported = before - 1;

        const QString placed =
            run(QStringLiteral("var p = _importExportPresenter;"
                               "p.setType(ImportExportPresenter.Shows, false); p.addAllShows();"
                               "var archive = p.proceedToExportWithIndexes([%1], 'through QML', 'e2e');"
                               "if (archive === '') return 'no archive';"
                               "p.moveFromTo(archive, '%2'); p.hide(); return p.resultText")
                    .arg(exported)
                    .arg(QUrl::fromLocalFile(outside.path()).toString()),
                &error)
                .toString();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString archive = outside.path() + "/e2e.orvshow";
        QCOMPARE(placed, "Successfully exported to " + archive + "!");
        QVERIFY(QFileInfo(archive).isFile());
        // Under a name a URL must encode, beside a decoy that a path cut from
        // the URL as text and decoded later would reach.
        const QString named = outside.path() + "/dup%20name #1.orvshow";
        QVERIFY(QFile::rename(archive, named));
        {
            QFile descr(outside.path() + "/meta_descr");
            QVERIFY(descr.open(QIODevice::WriteOnly));
            descr.write(BinaryJson::fromObject(QJsonObject { { "description", "decoy" } }));
        }
        Zipper decoy(outside.path() + "/dup name #1.orvshow");
        QVERIFY(decoy.add(outside.path() + "/meta_descr"));
        QVERIFY(decoy.close());

        // The main window's own import call, as its file dialog makes it.
        QVERIFY(run("_importExportPresenter.setType(ImportExportPresenter.Shows, true); return true").toBool());
        // The window's import dialog, accepted with that file: it hands over
        // the URL, which the presenter decodes once. The window builds its
        // dialogs once its ready frame is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(w->property("everythingBuilt").toBool(), 30000);
        QObject* dialog = nullptr;
        for (QQuickItem* item : w->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickLoader")
                && item->property("source").toUrl().toString().endsWith(QLatin1String("ImportFileDialog.qml")))
                dialog = item->property("item").value<QObject*>();
        }
        QVERIFY(dialog);
        QVERIFY(dialog->setProperty("file", QUrl::fromLocalFile(named)));
        QCOMPARE(dialog->property("file").toUrl(), QUrl::fromLocalFile(named));
        QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
        ImportExportPresenter* presenter = ImportExportPresenter::singleton();
        QTRY_VERIFY_WITH_TIMEOUT(presenter->isShown(), 30000);
        QCOMPARE(run("return _importExportPresenter.importDescription").toString(), QStringLiteral("through QML"));
        QCOMPARE(run("return _importExportPresenter.labels.length").toInt(), 2);
        QCOMPARE(run("return _importExportPresenter.labels[1]").toString(), QStringLiteral("Exported show"));
        QVERIFY(run("var ok = _importExportPresenter.proceedToImportWithIndexes([1]);"
                    "_importExportPresenter.hide(); return ok")
                    .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!presenter->isBusy(), 30000);
        QCOMPARE(presenter->resultText(), QStringLiteral("Successfully imported 1 show!"));
        QCOMPARE(shows->getShowCount(), before + 1);
        QCOMPARE(shows->showAtIndex(before)->getName(), QStringLiteral("Exported show"));
        QVERIFY(shows->showAtIndex(before)->getPath() != shows->showAtIndex(exported)->getPath());
        run("_importExportPresenter.clearResultText(); return true");
        QCOMPARE(presenter->resultText(), QString());
    }

    // Setup, Settings, System Backup: Export lists every show for the
    // archive; Import takes an archive of that kind (any other kind is
    // refused) and brings the shows back.
    void systemBackupFromTheSettingsMenu()
    {
        GuiDriver gui(engine());
        QVERIFY(gui.waitMainWindowUp());
        ImportExportPresenter* presenter = ImportExportPresenter::singleton();
        ShowDatabase* shows = ShowDatabase::singleton();
        QTemporaryDir outside;
        QString error;
        QVERIFY2(run("var show = _showDatabase.createNewShowFromDevice(_mixers.currentDevice, true);"
                     "show.name = 'Backed up show'; return true",
                     &error)
                     .toBool(),
                 qPrintable(error));
        const int count = shows->getShowCount();

        // The settings page of the setup slide-over, then its menu.
        const auto openMenu = [&] {
            if (!gui.find(QStringLiteral("settingSystemBackup")) && !gui.click(QStringLiteral("setupButton")))
                return false;
            return gui.click(QStringLiteral("settingSystemBackup")) && gui.waitFor(QStringLiteral("systemBackupExport"));
        };
        QVERIFY(openMenu());
        QTRY_VERIFY(gui.find(QStringLiteral("systemBackupPopover")));
        gui.screenshot(QStringLiteral("archive-01-system-backup-menu"));
        QVERIFY(gui.click(QStringLiteral("systemBackupExport")));
        QTRY_VERIFY(!gui.find(QStringLiteral("systemBackupPopover")));
        QVERIFY(presenter->isShown());
        QCOMPARE(presenter->type(), ImportExportPresenter::System);
        QVERIFY(!presenter->getIsImport());
        const QStringList labels = presenter->labels();
        QCOMPARE(labels.value(0), ImportExportPresenter::headerMarker() + QStringLiteral("Shows"));
        QCOMPARE(labels.count(QStringLiteral("Backed up show")), 1);
        QList<int> rows;
        for (int i = 0; i < labels.size(); ++i) {
            if (!labels.at(i).startsWith(ImportExportPresenter::headerMarker()))
                rows << i;
        }
        QCOMPARE(rows.size(), count);
        // What the import/export popover does with the rows the user keeps.
        const QString archive = presenter->proceedToExportWithIndexes(rows, QStringLiteral("the whole system"),
                                                                      QStringLiteral("backup"));
        QVERIFY(archive.endsWith(QStringLiteral(".orvbackup")));
        presenter->moveFromTo(archive, QUrl::fromLocalFile(outside.path()).toString());
        presenter->hide();
        const QString placed = outside.path() + QStringLiteral("/backup.orvbackup");
        QVERIFY(QFileInfo(placed).isFile());
        presenter->clearResultText();

        // The show goes, and comes back from the backup.
        for (int i = 0; i < shows->getShowCount(); ++i) {
            if (shows->showAtIndex(i)->getName() == QLatin1String("Backed up show"))
                shows->deleteShow(shows->showAtIndex(i));
        }
        QCOMPARE(shows->getShowCount(), count - 1);

        gui.screenshot(QStringLiteral("archive-02-before-import"));
        QVERIFY(openMenu());
        QVERIFY(gui.click(QStringLiteral("systemBackupImport")));
        QTRY_VERIFY(!gui.find(QStringLiteral("systemBackupPopover")));
        QCOMPARE(presenter->type(), ImportExportPresenter::System);
        QVERIFY(presenter->getIsImport());
        // The import file dialog is open; the user picks the backup in it.
        QVERIFY(pick(placed));
        QTRY_VERIFY_WITH_TIMEOUT(presenter->isShown(), 30000);
        QVERIFY(!GenericDialogController::singleton()->isShown());
        QCOMPARE(presenter->importDescription(), QStringLiteral("the whole system"));
        const QStringList imported = presenter->labels();
        QCOMPARE(imported.value(0), ImportExportPresenter::headerMarker() + QStringLiteral("Shows"));
        const int backedUp = imported.indexOf(QStringLiteral("Backed up show"));
        QVERIFY(backedUp > 0);
        QVERIFY(presenter->proceedToImportWithIndexes({ backedUp }));
        presenter->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!presenter->isBusy(), 30000);
        QCOMPARE(shows->getShowCount(), count);
        QCOMPARE(shows->showAtIndex(count - 1)->getName(), QStringLiteral("Backed up show"));
        presenter->clearResultText();

        // A shows archive is not a backup: refused, and said so.
        QVERIFY(QFile::copy(placed, outside.path() + QStringLiteral("/shows.orvshow")));
        QVERIFY(openMenu());
        QVERIFY(gui.click(QStringLiteral("systemBackupImport")));
        QVERIFY(pick(outside.path() + QStringLiteral("/shows.orvshow")));
        QTRY_VERIFY(GenericDialogController::singleton()->isShown());
        QCOMPARE(GenericDialogController::singleton()->getTitleText(), QStringLiteral("Import Unsuccessful"));
        // A notice: Escape takes its lone "Ok".
        QCOMPARE(GenericDialogController::singleton()->getButtonsText(), QStringList { QStringLiteral("Ok") });
        QCOMPARE(GenericDialogController::singleton()->getEscapeButton(), 1);
        // A notice goes by its own button only.
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_VERIFY(!gui.find(QStringLiteral("genericDialog")));
        QCOMPARE(shows->getShowCount(), count);
    }

    // The result alert in the window: an export placed in a folder and
    // under a name that hold markup says so in the characters they hold (as
    // wide as the plain text, where markup would hide the tags and break the
    // line).
    void resultAlertShowsNamesPlainly()
    {
        GuiDriver gui(engine());
        QVERIFY(gui.waitMainWindowUp());
        QTemporaryDir outside;
        const QString folder = outside.path() + QStringLiteral("/<b>Stage");
        QVERIFY(QDir().mkpath(folder));
        ImportExportPresenter* presenter = ImportExportPresenter::singleton();
        QString error;
        QVERIFY2(run("var show = _showDatabase.createNewShowFromDevice(_mixers.currentDevice, true);"
                     "show.name = 'Plain'; return true", &error).toBool(), qPrintable(error));
        presenter->setType(ImportExportPresenter::Shows, false);
        presenter->addAllShows();
        const QString archive = presenter->proceedToExportWithIndexes({ 0 }, QString(), QStringLiteral("A<br>B"));
        QVERIFY(!archive.isEmpty());
        presenter->moveFromTo(archive, QUrl::fromLocalFile(folder).toString());
        const QString expected = QStringLiteral("Successfully exported to ") + folder + QStringLiteral("/A<br>B.orvshow!");
        QCOMPARE(presenter->resultText(), expected);
        // Told as a notice of the generic dialog.
        QQuickItem* text = gui.waitFor(QStringLiteral("genericDialogMessage"));
        QVERIFY(text);
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("genericDialogPanel"))));
        QTRY_COMPARE(text->property("text").toString(), expected);
        const qreal plain = QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(expected);
        QVERIFY2(std::fabs(text->implicitWidth() - plain) <= qMax(2.0, plain / 100),
                 qPrintable(QStringLiteral("%1 drawn, %2 as plain text").arg(text->implicitWidth()).arg(plain)));
        gui.screenshot(QStringLiteral("archive-03-result-names-plain"));
        QTRY_VERIFY(GenericDialogController::singleton()->isAnswerable());
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_COMPARE(presenter->resultText(), QString());
    }
};

STARTUP_TEST_MAIN(TestImportExport)
#include "gui_importexport.moc"
