// Import and export through the program's own start-up, driven like a user:
// the menus of the window, the selection popover, the desktop's own folder
// and file dialogs and the result alert, over real libraries and real
// folders in the test's home. Every kind of archive goes out and comes back
// (the libraries equal what they were, file by file, also under names with a
// blank, "#", "%" and "ä"); "Reset Shows and Presets" empties both libraries;
// a ticked clear-all line with a damaged archive keeps them; hostile archives
// are refused and said to be.

#include "StartupHarness.h"

#include "ArchiveTestSupport.h"
#include "GenericDialogController.h"
#include "GuiDriver.h"
#include "TestTimeout.h"
#include "DesktopDialogs.h"
#include "ImportExportPresenter.h"
#include "OrvDeviceFactory.h"
#include "PresetDatabase.h"
#include "ShowDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QLineEdit>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <array>
#include <atomic>

// Counts the lines the QML console writes (console.log and its kin: the
// "qml" category's debug and info messages) while it lives, passing every
// message on to the handler it replaced.
class QmlConsoleLines
{
public:
    QmlConsoleLines()
    {
        count() = 0;
        previous() = qInstallMessageHandler(&QmlConsoleLines::handler);
    }
    ~QmlConsoleLines() { qInstallMessageHandler(previous()); }
    QmlConsoleLines(const QmlConsoleLines&) = delete;
    QmlConsoleLines& operator=(const QmlConsoleLines&) = delete;

    static std::atomic<int>& count()
    {
        static std::atomic<int> lines { 0 };
        return lines;
    }

private:
    static std::atomic<QtMessageHandler>& previous()
    {
        static std::atomic<QtMessageHandler> handler { nullptr };
        return handler;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if ((type == QtDebugMsg || type == QtInfoMsg) && context.category && qstrcmp(context.category, "qml") == 0)
            ++count();
        if (const QtMessageHandler next = previous().load())
            next(type, context, text);
    }
};

class TestArchiveViews : public QObject
{
    Q_OBJECT

public:
    explicit TestArchiveViews(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;
    std::unique_ptr<GuiDriver> m_gui;
    std::unique_ptr<OrvDevice> m_mixer;
    std::unique_ptr<ArchiveTestSupport> m_support;
    QString m_out;
    // What the library keeps through a reset: the offline mixer's current
    // show.
    QStringList m_keptShows;
    QStringList m_keptLines;

    // Unticks the rows of the kept shows, which no archive is to hold.
    bool untickKept()
    {
        for (const QString& name : qAsConst(m_keptShows)) {
            const int row = presenter()->labels().indexOf(name.isEmpty() ? QStringLiteral("(Unnamed)") : name);
            if (row >= 0 && !gui().click(QStringLiteral("importExportRow%1").arg(row)))
                return false;
        }
        return true;
    }

    GuiDriver& gui() { return *m_gui; }
    ImportExportPresenter* presenter() const { return ImportExportPresenter::singleton(); }
    QString resultText() const { return presenter()->resultText(); }

    // Picks the file or folder at path in the open dialog and accepts it.
    static bool pickInDialog(const QString& path)
    {
        QFileDialog* dialog = DesktopDialogs::openFileDialog();
        if (!dialog)
            return false;
        const QFileInfo info(path);
        if (info.isDir()) {
            // A folder dialog accepts the folder it shows.
            dialog->setDirectory(path);
        } else {
            // The file's name typed into the dialog's name field.
            dialog->setDirectory(info.absolutePath());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return false;
            name->setFocus();
            name->selectAll();
            name->insert(info.fileName());
            // A name the dialog does not find would open its modal warning.
            if (name->text() != info.fileName() || !info.isFile())
                return false;
        }
        // As its own button does (QFileDialog keeps accept() protected).
        static_cast<QDialog*>(dialog)->accept();
        return QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, TestTimeout::bound());
    }
    // Typed into a field of the export popover, the editing ended as a user
    // ends it: Tab, and should that reach the next field, a press beside.
    void typeIntoPopover(const QString& field, const QString& text)
    {
        gui().typeIntoAlertField(gui().find(field), text);
        QQuickItem* focused = window()->activeFocusItem();
        if (focused && focused->property("cursorPosition").isValid())
            QVERIFY(gui().click(QStringLiteral("importExportHeader")));
        QVERIFY(!window()->activeFocusItem() || !window()->activeFocusItem()->property("cursorPosition").isValid());
    }

    static bool cancelDialog()
    {
        QFileDialog* dialog = DesktopDialogs::openFileDialog();
        if (!dialog)
            return false;
        dialog->reject();
        return QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, TestTimeout::bound());
    }

    // A key pressed in the dialog's window. With the focus elsewhere, it
    // comes while no window of the program is the active one: typed before
    // the window system's focus has reached the dialog, or sent to its
    // window by a tool.
    static void press(QFileDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers, bool focusElsewhere)
    {
        if (focusElsewhere)
            QApplication::setActiveWindow(nullptr);
        QTest::keyClick(dialog->windowHandle(), key, modifiers);
    }
    // Over what the name field holds, text typed key by key.
    static void typeInto(QFileDialog* dialog, const QString& text, bool focusElsewhere)
    {
        press(dialog, Qt::Key_A, Qt::ControlModifier, focusElsewhere);
        press(dialog, Qt::Key_Backspace, Qt::NoModifier, focusElsewhere);
        for (const QChar c : text) {
            if (focusElsewhere)
                QApplication::setActiveWindow(nullptr);
            QTest::keyClick(dialog->windowHandle(), c.toLatin1());
        }
    }
    // Presses Return in the dialog's window; the text of the warning the
    // dialog opens inside its accept (a modal box, pictured when a name is
    // given, then answered with its OK), or empty when none comes.
    static QString pressReturn(QFileDialog* dialog, const QString& shot = QString())
    {
        QString warning;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&warning, shot] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
                return;
            warning = box->text();
            if (!shot.isEmpty())
                screenshotOfTheScreen(shot);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        answer.start();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        return warning;
    }
    // The whole screen: the desktop's dialog is a window of its own.
    static void screenshotOfTheScreen(const QString& name)
    {
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(TESSARA_SCREENSHOT_DIR "/") + name
                                                             + QStringLiteral(".png"));
    }
    // Setup's "Import / Export", "Export", the popover's "Export": the
    // system backup written, its folder dialog open.
    QFileDialog* openSystemExportDialog()
    {
        if (m_support->showNames().isEmpty() && !m_support->makeShows({ QStringLiteral("Resident") }))
            return nullptr;
        if (!openSystemBackupMenu() || !gui().click(QStringLiteral("systemBackupExport")) || !popoverOpen()
            || !gui().click(QStringLiteral("importExportProceed")))
            return nullptr;
        return DesktopDialogs::openFileDialog();
    }

    bool idle() const
    {
        return QTest::qWaitFor([this] { return m_support->idle(); }, 2 * TestTimeout::bound());
    }
    bool popoverOpen()
    {
        return QTest::qWaitFor(
            [this] {
                // Over it, the progress dialog takes every press until gone.
                QQuickItem* popover = gui().find(QStringLiteral("importExportPopover"));
                return popover && popover->opacity() == 1.0 && !gui().find(QStringLiteral("genericDialog"));
            },
            TestTimeout::bound());
    }
    // The popover's proceed button, then the folder dialog with the folder.
    bool exportTo(const QString& folder)
    {
        return popoverOpen() && gui().click(QStringLiteral("importExportProceed")) && pickInDialog(folder)
            && QTest::qWaitFor([this] { return !resultText().isEmpty(); }, TestTimeout::bound());
    }
    // The result told: the generic dialog's notice of it, at rest.
    bool alertShown()
    {
        return QTest::qWaitFor(
                   [this] {
                       QQuickItem* message = gui().find(QStringLiteral("genericDialogMessage"));
                       return message && !resultText().isEmpty() && message->property("text").toString() == resultText();
                   },
                   TestTimeout::bound())
            && GuiDriver::waitAtRest(gui().find(QStringLiteral("genericDialogPanel")));
    }
    // The notice's "OK", once it takes a press.
    bool acknowledge()
    {
        GenericDialogController* dialog = GenericDialogController::singleton();
        if (!alertShown() || !QTest::qWaitFor([dialog] { return dialog->isAnswerable(); }, TestTimeout::bound()))
            return false;
        return gui().click(QStringLiteral("genericDialogButton0"))
            && QTest::qWaitFor([this, dialog] { return resultText().isEmpty() && !dialog->isShown(); }, TestTimeout::bound());
    }

    QQuickWindow* window() const { return m_harness->window(); }

    // Setup, Settings, "Import / Export".
    bool openSystemBackupMenu()
    {
        if (!gui().find(QStringLiteral("settingSystemBackup")) && !gui().click(QStringLiteral("setupButton")))
            return false;
        return gui().click(QStringLiteral("settingSystemBackup")) && gui().waitFor(QStringLiteral("systemBackupExport"));
    }
    // The preset list's "Import/Export" page: the window's preset popover
    // opened for the first input's block of the type (pointing at the
    // navigation bar), as a block's presets button opens it, then its
    // "Import/Export" entry.
    bool openPresetPage(int type)
    {
        QQuickItem* content = m_gui->waitForContent();
        QQmlExpression open(qmlContext(content), content,
                            QStringLiteral("presetPopover.openForChannel(_mixers.currentDevice.channelModel.input(0), %1,"
                                           " navigationBar)")
                                .arg(type));
        open.evaluate();
        if (open.hasError()) {
            qWarning() << open.error().toString();
            return false;
        }
        if (!gui().click(QStringLiteral("presetImportExportCell")))
            return false;
        QQuickItem* page = gui().waitFor(QStringLiteral("presetArchiveExportCell"));
        QQuickItem* presets = gui().find(QStringLiteral("presetPopover"));
        // The menu has grown to the page and slid it in.
        return page && presets && QTest::qWaitFor([presets, page] {
            return qFuzzyCompare(presets->property("contentHeight").toReal(), page->parentItem()->height())
                && presets->contains(presets->mapFromItem(page, QPointF(page->width() / 2, page->height() / 2)));
        }, 5000);
    }
    // Shows, "Offline Shows", "Import/Export".
    bool openShowsMenu()
    {
        if (!gui().find(QStringLiteral("showsImportExportButton"))) {
            if (!gui().find(QStringLiteral("showsTabs")) && !gui().click(QStringLiteral("showsButton")))
                return false;
            if (!gui().click(QStringLiteral("groupButton_Offline Shows")))
                return false;
        }
        return gui().click(QStringLiteral("showsImportExportButton")) && gui().waitFor(QStringLiteral("showsExportCell"));
    }

    // Imports an archive through a menu's "Import" entry and the file
    // dialog, every row ticked, the clear-all line as given; the QML
    // console writes nothing meanwhile.
    bool importThrough(const std::function<bool()>& openImport, const QString& archive, bool clearAll = false,
                       const QString& shot = QString())
    {
        const QmlConsoleLines console;
        if (!importSteps(openImport, archive, clearAll, shot))
            return false;
        if (QmlConsoleLines::count() != 0) {
            qWarning("the import wrote %d line(s) on the QML console", QmlConsoleLines::count().load());
            return false;
        }
        return true;
    }
    bool importSteps(const std::function<bool()>& openImport, const QString& archive, bool clearAll,
                     const QString& shot)
    {
        if (!openImport()) {
            qWarning("the menu's Import was not reached");
            return false;
        }
        if (!pickInDialog(archive)) {
            qWarning("the file dialog did not take %s", qPrintable(archive));
            return false;
        }
        if (!idle() || !popoverOpen()) {
            qWarning("the archive was not opened: %s", qPrintable(resultText()));
            return false;
        }
        if (clearAll && !gui().click(QStringLiteral("importExportClearAllLine")))
            return false;
        if (!shot.isEmpty())
            gui().screenshot(shot);
        return gui().click(QStringLiteral("importExportProceed")) && idle()
            && QTest::qWaitFor([this] { return !resultText().isEmpty(); }, TestTimeout::bound());
    }
    bool importSystem(const QString& archive, bool clearAll = false, const QString& shot = QString())
    {
        return importThrough([this] { return openSystemBackupMenu() && gui().click(QStringLiteral("systemBackupImport")); },
                             archive, clearAll, shot);
    }

    // "Reset Shows and Presets", "Delete All".
    bool resetLibraries(const QString& shot = QString())
    {
        if (!openSystemBackupMenu() || !gui().click(QStringLiteral("systemBackupReset")))
            return false;
        if (!QTest::qWaitFor([] { return GenericDialogController::singleton()->isShown(); }, TestTimeout::bound())
            || GenericDialogController::singleton()->getTitleText() != QLatin1String("Delete all shows & presets?"))
            return false;
        QQuickItem* button = gui().waitFor(QStringLiteral("genericDialogButton1"));
        if (!button)
            return false;
        if (!shot.isEmpty()) {
            // The dialog has come down to its place.
            if (!QTest::qWaitFor([button] { return button->mapToScene(QPointF()).y() > 100; }, 3000))
                return false;
            gui().screenshot(shot);
        }
        return gui().click(button) && idle() && m_support->showNames() == m_keptShows
            && QTest::qWaitFor([this] { return !gui().find(QStringLiteral("genericDialog")); }, TestTimeout::bound());
    }

private slots:
    void initTestCase()
    {
        m_gui.reset(new GuiDriver(m_harness->engine()));
        QVERIFY(gui().waitMainWindowUp());
        m_mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                             QStringLiteral("Archive views")));
        m_support.reset(new ArchiveTestSupport(m_mixer.get()));
        m_out = m_support->newFolder(QString::fromUtf8("out dir \u00e4 #1 100%"));
        QVERIFY(!m_out.isEmpty());
        m_support->emptyLibraries();
        QVERIFY(idle());
        m_keptShows = m_support->showNames();
        m_keptLines = m_support->libraryFingerprint();
    }

    // Each test starts with no popover, alert or dialog up.
    void init()
    {
        GenericDialogController::singleton()->hide(true);
        for (const char* menu : { "systemBackupPopover", "showsImportExportPopover" }) {
            if (QQuickItem* item = gui().find(QLatin1String(menu), nullptr, false))
                item->setProperty("shown", false);
        }
        presenter()->hide();
        presenter()->clearResultText();
        QTRY_VERIFY(!gui().find(QStringLiteral("importExportPopover"))
                    && !GenericDialogController::singleton()->isShown());
    }

    // A test that failed leaves no modal dialog up for the next.
    void cleanup()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        }
    }

    void roundTripsThroughTheWindow()
    {
        QVERIFY(m_support->makeShows({ "Matinee", "Late show #2", "100% live", QString::fromUtf8("B\u00fchne \u00e4") }));
        QVERIFY(m_support->makePresets(Preset::PresetTypeGate, { "Soft", "Hard #1" }));
        const QStringList before = m_support->libraryFingerprint();
        QVERIFY(before.size() > 8);

        // All shows from the offline shows' menu; the folder dialog
        // cancelled first keeps the popover and the written archive.
        QVERIFY(openShowsMenu());
        gui().screenshot(QStringLiteral("archive-views-01-shows-menu"));
        QVERIFY(gui().click(QStringLiteral("showsExportCell")));
        QVERIFY(popoverOpen());
        QVERIFY(untickKept());
        typeIntoPopover(QStringLiteral("importExportDescriptionField"), QStringLiteral("Every show"));
        gui().screenshot(QStringLiteral("archive-views-02-export-shows"));
        QVERIFY(gui().click(QStringLiteral("importExportProceed")));
        QVERIFY(cancelDialog());
        QQuickItem* popover = gui().find(QStringLiteral("importExportPopover"));
        QVERIFY(popover);
        const QString written = popover->property("tempLocation").toString();
        QVERIFY(QFileInfo(written).isFile());
        QVERIFY(presenter()->isShown());
        QVERIFY(exportTo(m_out));
        const QString showsArchive = m_out + QStringLiteral("/shows.orvshow");
        QCOMPARE(resultText(), "Successfully exported to " + showsArchive + "!");
        // The archive written before the dialog was cancelled went there.
        QVERIFY(!QFileInfo::exists(written));
        QVERIFY(alertShown());
        gui().screenshot(QStringLiteral("archive-views-03-exported"));
        QVERIFY(acknowledge());

        // One show, as the show view opens it, under a typed name.
        presenter()->setType(ImportExportPresenter::Shows, false);
        Show* named = nullptr;
        for (int i = 0; i < ShowDatabase::singleton()->getShowCount(); ++i) {
            if (ShowDatabase::singleton()->showAtIndex(i)->getName() == QString::fromUtf8("B\u00fchne \u00e4"))
                named = ShowDatabase::singleton()->showAtIndex(i);
        }
        QVERIFY(named);
        presenter()->addShow(named);
        presenter()->show();
        QVERIFY(popoverOpen());
        QCOMPARE(gui().find(QStringLiteral("importExportNameField"))->property("text").toString(),
                 QString::fromUtf8("B\u00fchne \u00e4"));
        const QString singleName = QString::fromUtf8("Late #2 100% \u00e4");
        typeIntoPopover(QStringLiteral("importExportNameField"), singleName);
        QVERIFY(exportTo(m_out));
        const QString singleArchive = m_out + QLatin1Char('/') + singleName + QStringLiteral(".orvshow");
        QCOMPARE(resultText(), "Successfully exported to " + singleArchive + "!");
        QVERIFY(acknowledge());

        // The gate presets from the preset list's page.
        QVERIFY(openPresetPage(Preset::PresetTypeGate));
        gui().screenshot(QStringLiteral("archive-views-04-preset-page"));
        QVERIFY(gui().click(QStringLiteral("presetArchiveExportCell")));
        QVERIFY(!gui().find(QStringLiteral("presetPopover")));
        QVERIFY(exportTo(m_out));
        const QString presetsArchive = m_out + QStringLiteral("/gate_presets.orvpreset");
        QCOMPARE(resultText(), "Successfully exported to " + presetsArchive + "!");
        QVERIFY(acknowledge());

        // The whole system from Setup.
        QVERIFY(openSystemBackupMenu());
        gui().screenshot(QStringLiteral("archive-views-05-system-menu"));
        QVERIFY(gui().click(QStringLiteral("systemBackupExport")));
        QVERIFY(popoverOpen());
        QVERIFY(untickKept());
        gui().screenshot(QStringLiteral("archive-views-06-export-system"));
        QVERIFY(exportTo(m_out));
        const QString backup = m_out + QStringLiteral("/system.orvbackup");
        QCOMPARE(resultText(), "Successfully exported to " + backup + "!");
        QVERIFY(acknowledge());

        // Everything back from the backup.
        QVERIFY(resetLibraries(QStringLiteral("archive-views-07-reset-asked")));
        QVERIFY(importSystem(backup, false, QStringLiteral("archive-views-08-import-backup")));
        QCOMPARE(resultText(), QStringLiteral("Successfully imported 4 shows and 2 presets!"));
        QVERIFY(alertShown());
        gui().screenshot(QStringLiteral("archive-views-09-imported"));
        QVERIFY(acknowledge());
        QCOMPARE(m_support->libraryFingerprint(), before);

        // The shows archive and the presets archive, each by its own menu.
        QVERIFY(resetLibraries());
        QVERIFY(importThrough(
            [this] {
                return openShowsMenu() && gui().click(QStringLiteral("showsImportCell"));
            },
            showsArchive));
        QCOMPARE(resultText(), QStringLiteral("Successfully imported 4 shows!"));
        QVERIFY(acknowledge());
        QVERIFY(importThrough(
            [this] {
                return openPresetPage(Preset::PresetTypeGate) && gui().click(QStringLiteral("presetArchiveImportCell"));
            },
            presetsArchive));
        QCOMPARE(resultText(), QStringLiteral("Successfully imported 2 presets!"));
        QVERIFY(acknowledge());
        QCOMPARE(m_support->libraryFingerprint(), before);

        // The single show, under its typed name.
        QVERIFY(resetLibraries());
        QVERIFY(importThrough(
            [this] {
                return openShowsMenu() && gui().click(QStringLiteral("showsImportCell"));
            },
            singleArchive));
        QVERIFY(acknowledge());
        QStringList single;
        for (const QString& line : before) {
            if (line.startsWith(QString::fromUtf8("show B\u00fchne \u00e4: ")))
                single << line;
        }
        QVERIFY(!single.isEmpty());
        single += m_keptLines;
        single.sort();
        QCOMPARE(m_support->libraryFingerprint(), single);

        // The backup again with "Clear all presets and shows before
        // importing?" ticked: the one show gives way to the backup's.
        QVERIFY(importSystem(backup, true, QStringLiteral("archive-views-10-import-clear-all")));
        QCOMPARE(resultText(), QStringLiteral("Successfully imported 4 shows and 2 presets!"));
        QVERIFY(acknowledge());
        QCOMPARE(m_support->libraryFingerprint(), before);

        // A backup whose second show is damaged, with the line ticked:
        // nothing is deleted, nothing imported, and the result says so.
        const QString damaged = m_support->craftArchive(
            m_out, QStringLiteral("damaged.orvbackup"),
            { QStringLiteral("show:Fine"), QStringLiteral("badshow:Broken"), QStringLiteral("preset:gate:New") },
            QStringLiteral("damaged"));
        QVERIFY(!damaged.isEmpty());
        QVERIFY(importSystem(damaged, true));
        QCOMPARE(resultText(), QStringLiteral("The import failed: 1 item could not be imported. Nothing was deleted or "
                                              "imported: your shows and presets are as they were."));
        QVERIFY(alertShown());
        gui().screenshot(QStringLiteral("archive-views-11-clear-all-kept"));
        QVERIFY(acknowledge());
        QCOMPARE(m_support->libraryFingerprint(), before);
    }

    // The export's folder dialog opens in the documents folder; a folder
    // the user types into it (here one with a dot in its name) and accepts
    // with Enter is where the archive goes, not the folder the dialog shows.
    void exportIntoTheFolderTyped()
    {
        if (m_support->showNames().isEmpty())
            QVERIFY(m_support->makeShows({ QStringLiteral("Resident") }));
        const QString typed = QStringLiteral("Backups.2024");
        const QString shown = m_support->newFolder(QStringLiteral("shown in the dialog"));
        QVERIFY(QDir(shown).mkpath(typed));
        QVERIFY(!m_support->documentsFolder().isEmpty());
        QVERIFY(openSystemBackupMenu());
        QVERIFY(gui().click(QStringLiteral("systemBackupExport")));
        QVERIFY(popoverOpen());
        QVERIFY(gui().click(QStringLiteral("importExportProceed")));
        QFileDialog* dialog = DesktopDialogs::openFileDialog();
        QVERIFY(dialog);
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_support->documentsFolder()).canonicalPath());
        dialog->setDirectory(shown);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->selectAll();
        name->insert(typed);
        QCOMPARE(name->text(), typed);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([this] { return !resultText().isEmpty(); }, TestTimeout::bound()));
        const QString backup = shown + QLatin1Char('/') + typed + QStringLiteral("/system.orvbackup");
        QCOMPARE(resultText(), "Successfully exported to " + backup + "!");
        QVERIFY(QFileInfo(backup).isFile());
        QVERIFY(!QFileInfo::exists(shown + QStringLiteral("/system.orvbackup")));
        QVERIFY(alertShown());
        gui().screenshot(QStringLiteral("archive-views-13-exported-to-typed-folder"));
        QVERIFY(acknowledge());
    }

    // The export's folder dialog opens in the documents folder of the
    // user's home, not in the program's working folder, also before
    // anything has made the documents folder.
    void exportDialogOpensInDocuments_data()
    {
        QTest::addColumn<bool>("made");
        QTest::newRow("documents folder there") << true;
        QTest::newRow("documents folder not made yet") << false;
    }
    void exportDialogOpensInDocuments()
    {
        QFETCH(bool, made);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY2(documents.startsWith(m_harness->home->path() + QLatin1Char('/')), qPrintable(documents));
        QVERIFY(QDir::current().absolutePath() != documents);
        QVERIFY(made ? QDir().mkpath(documents) : QDir(documents).removeRecursively());
        QFileDialog* dialog = openSystemExportDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), documents);
        QVERIFY(QFileInfo(documents).isDir());
        screenshotOfTheScreen(QStringLiteral("archive-views-15-export-folder-dialog"));
        QVERIFY(cancelDialog());
        QVERIFY(presenter()->isShown());
    }

    // A folder typed into the export's folder dialog key by key and taken
    // with Return, with the dialog the active window or with the keys
    // coming while the focus is elsewhere: the archive goes to the folder
    // typed, or the dialog says it has no such folder and the export waits
    // with its archive; never to another folder, never without one.
    void exportToATypedFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder"); // where the archive goes; empty: the dialog refuses
        QTest::addColumn<bool>("focusElsewhere");
        // <out>: a fresh folder of the row; <documents>: where the dialog opens.
        const QList<std::array<const char*, 3>> doors = {
            { "absolute", "<out>/Typed", "<out>/Typed" },
            { "trailing slash", "<out>/Typed/", "<out>/Typed" },
            { "relative to the folder shown", "Typed", "<documents>/Typed" },
            { "in the home", "~/Typed", "<home>/Typed" },
            { "not made yet", "<out>/Not made", "" },
            { "not a local file", "smb://server/share", "" },
        };
        for (const bool elsewhere : { false, true }) {
            for (const auto& door : doors) {
                QTest::addRow("%s, %s", door[0], elsewhere ? "focus elsewhere" : "focused")
                    << QString::fromLatin1(door[1]) << QString::fromLatin1(door[2]) << elsewhere;
            }
        }
    }
    void exportToATypedFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(bool, focusElsewhere);
        const QString out = m_support->newFolder(QStringLiteral("typed"));
        QVERIFY(!out.isEmpty());
        const QString documents = m_support->documentsFolder();
        const auto resolved = [&](QString text) {
            return text.replace(QStringLiteral("<out>"), out)
                .replace(QStringLiteral("<documents>"), documents)
                .replace(QStringLiteral("<home>"), QDir::homePath());
        };
        typed = resolved(typed);
        folder = resolved(folder);
        if (!folder.isEmpty()) {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QDir().mkpath(folder));
        }

        QFileDialog* dialog = openSystemExportDialog();
        QVERIFY(dialog);
        QQuickItem* popover = gui().find(QStringLiteral("importExportPopover"));
        QVERIFY(popover);
        const QString archive = popover->property("tempLocation").toString();
        QVERIFY(QFileInfo(archive).isFile());
        if (!focusElsewhere)
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        typeInto(dialog, typed, focusElsewhere);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        const QString shownText = name->text();
        const bool pictured = QTest::currentDataTag() == QByteArray("not made yet, focus elsewhere");
        const QString warning
            = pressReturn(dialog, pictured ? QStringLiteral("archive-views-17-no-such-folder") : QString());

        if (folder.isEmpty()) {
            // The dialog's own word, and it stays open; cancelled, it
            // leaves the popover with the archive written.
            QVERIFY2(warning.contains(QStringLiteral("Directory not found")), qPrintable(warning));
            QVERIFY(dialog->isVisible());
            QVERIFY(cancelDialog());
            QVERIFY(presenter()->isShown());
            QCOMPARE(popover->property("tempLocation").toString(), archive);
            QVERIFY(QFileInfo(archive).isFile());
            QCOMPARE(resultText(), QString());
            QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            QCOMPARE(shownText, typed);
            return;
        }
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([this] { return !resultText().isEmpty(); }, TestTimeout::bound()));
        const QString backup = folder + QStringLiteral("/system.orvbackup");
        QCOMPARE(resultText(), "Successfully exported to " + backup + "!");
        QVERIFY(QFileInfo(backup).isFile());
        QVERIFY(!QFileInfo::exists(archive));
        QVERIFY(alertShown());
        if (QTest::currentDataTag() == QByteArray("absolute, focus elsewhere"))
            screenshotOfTheScreen(QStringLiteral("archive-views-16-exported-to-typed-folder"));
        QVERIFY(acknowledge());
        QVERIFY(QFile::remove(backup));
        // Nothing the dialog selected was written over the path typed.
        QCOMPARE(shownText, typed);
    }

    // A folder dialog that reports more than one folder names no place: it
    // is asked again, the archive kept, and the folder then chosen takes it.
    void exportWhenTheDialogReportsSeveralFolders()
    {
        const QString out = m_support->newFolder(QStringLiteral("several"));
        QVERIFY(QDir(out).mkpath(QStringLiteral("One")) && QDir(out).mkpath(QStringLiteral("Two")));
        QFileDialog* dialog = openSystemExportDialog();
        QVERIFY(dialog);
        QQuickItem* popover = gui().find(QStringLiteral("importExportPopover"));
        QVERIFY(popover);
        const QString archive = popover->property("tempLocation").toString();
        dialog->setDirectory(out);
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        QVERIFY(list);
        auto* model = qobject_cast<QFileSystemModel*>(list->model());
        QVERIFY(model);
        for (const char* name : { "One", "Two" }) {
            list->selectionModel()->select(model->index(out + QLatin1Char('/') + QLatin1String(name)),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QCOMPARE(dialog->selectedFiles().size(), 2);
        static_cast<QDialog*>(dialog)->accept();
        QFileDialog* again = DesktopDialogs::openFileDialog();
        QVERIFY(again);
        QCOMPARE(QDir(again->directory()).canonicalPath(), QDir(m_support->documentsFolder()).canonicalPath());
        QCOMPARE(resultText(), QString());
        QCOMPARE(popover->property("tempLocation").toString(), archive);
        QVERIFY(QFileInfo(archive).isFile());
        QVERIFY(QTest::qWaitForWindowActive(again));
        typeInto(again, out + QStringLiteral("/Two"), false);
        QCOMPARE(pressReturn(again), QString());
        QVERIFY(QTest::qWaitFor([this] { return !resultText().isEmpty(); }, TestTimeout::bound()));
        QCOMPARE(resultText(), "Successfully exported to " + out + QStringLiteral("/Two/system.orvbackup!"));
        QVERIFY(acknowledge());
        QCOMPARE(QDir(out + QStringLiteral("/One")).entryList(QDir::Files), QStringList());
    }

    // Archives of the shapes the archive layer refuses, picked through the
    // file dialog: refused, said so, and the libraries unchanged.
    void hostileArchives_data()
    {
        QTest::addColumn<QStringList>("layout");
        const QString show = QStringLiteral("show:Innocent");
        QTest::newRow("climbs out") << QStringList { show, QStringLiteral("entry:shows/../../../escaped.txt") };
        QTest::newRow("absolute path") << QStringList { show, QStringLiteral("entry:/tmp/tessara-absolute.txt") };
        QTest::newRow("drive letter") << QStringList { show, QStringLiteral("entry:C:/escaped.txt") };
        QTest::newRow("backslashes climb") << QStringList { show, QStringLiteral("entry:..\\..\\escaped.txt") };
        QTest::newRow("symbolic link") << QStringList { QStringLiteral("link:shows/1/Show.dat") };
        QTest::newRow("size that lies") << QStringList { QStringLiteral("lie:shows/1/Show.dat") };
        QTest::newRow("one path twice")
            << QStringList { QStringLiteral("entry:shows/9/Show.dat"), QStringLiteral("entry:shows/9/Show.dat") };
        QTest::newRow("control character") << QStringList { show, QStringLiteral("entry:shows/1/a\tb") };
        // About 2 MB that would write a picture of 2 GiB into the library.
        QTest::newRow("show picture of 2 GiB")
            << QStringList { show, QStringLiteral("zeros:shows/1/Show.png:2147483648") };
    }
    void hostileArchives()
    {
        QFETCH(QStringList, layout);
        if (m_support->showNames().isEmpty())
            QVERIFY(m_support->makeShows({ QStringLiteral("Resident") }));
        const QStringList before = m_support->libraryFingerprint();
        const QString folder = m_support->newFolder(QStringLiteral("hostile/deep/er"));
        const QString archive = m_support->craftArchive(folder, QStringLiteral("hostile.orvbackup"), layout,
                                                        QStringLiteral("hostile"));
        QVERIFY(!archive.isEmpty());

        QVERIFY(openSystemBackupMenu());
        QVERIFY(gui().click(QStringLiteral("systemBackupImport")));
        QVERIFY(pickInDialog(archive));
        QVERIFY(idle());
        QTRY_VERIFY_WITH_TIMEOUT(!resultText().isEmpty(), 30000);
        QVERIFY2(resultText().startsWith(QStringLiteral("This archive was refused and nothing was imported (")),
                 qPrintable(resultText()));
        QVERIFY(!presenter()->isShown());
        if (QTest::currentDataTag() == QByteArray("climbs out"))
            QVERIFY(alertShown());
        if (QTest::currentDataTag() == QByteArray("show picture of 2 GiB")) {
            QCOMPARE(resultText(), QStringLiteral("This archive was refused and nothing was imported (the entry "
                                                  "\"shows/1/Show.png\" inflates to 2147483648 bytes, more than a "
                                                  "show picture may have (4194304 bytes))."));
            QVERIFY(alertShown());
            gui().screenshot(QStringLiteral("archive-views-14-refused-large-picture"));
        }
        gui().screenshot(QStringLiteral("archive-views-12-refused"));
        QVERIFY(acknowledge());
        QCOMPARE(m_support->libraryFingerprint(), before);
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/escaped.txt")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/tessara-absolute.txt")));
    }

    void cleanupTestCase() { m_support.reset(); m_mixer.reset(); }
};

STARTUP_TEST_MAIN(TestArchiveViews)
#include "gui_archiveviews.moc"
