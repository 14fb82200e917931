// Start-up where the application-data folder cannot be made (its path is
// past the system's limit): the window says that the library folder could
// not be made and that the settings could not be saved, one after the other,
// each until the user takes note of it with "OK".

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "StartupNotices.h"
#include "TestTimeout.h"

#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ShowDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

using StartupNotices::dismissNotice;
using StartupNotices::shownTitle;

class TestStartupNoFolder : public QObject
{
    Q_OBJECT

public:
    // Runs before start-up resolves the data location: the test home is
    // moved below a path longer than the system takes.
    explicit TestStartupNoFolder(StartupHarness* harness)
        : m_harness(harness)
    {
        QString home = QDir::homePath();
        for (int i = 0; i < 17; ++i)
            home += QLatin1Char('/') + QString(250, QLatin1Char('a' + i));
        qputenv("HOME", QFile::encodeName(home));
    }

private:
    StartupHarness* m_harness;


private slots:
    void noticesShown()
    {
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).size() > 4096);
        QVERIFY(!ShowDatabase::singleton()->isFolderMade());
        QVERIFY(GlobalSettings::singleton()->hasStoreFailed());
        GuiDriver gui(m_harness->engine());
        QVERIFY(gui.waitMainWindowUp());
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Library Unavailable"), 20000);
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Library Unavailable"));
        gui.screenshot(QStringLiteral("startup_nofolder_notice"));
        QVERIFY(GenericDialogController::singleton()->getMessageText().contains(QStringLiteral("library folder")));
        // Neither notice goes by itself: each waits for its "OK", and the
        // second for the first to go.
        dismissNotice(gui);
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Settings Not Saved"), 30000);
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Settings Not Saved"));
        dismissNotice(gui);
        QTRY_VERIFY_WITH_TIMEOUT(!GenericDialogController::singleton()->isShown(), 20000);
    }
};

STARTUP_TEST_MAIN(TestStartupNoFolder)
#include "gui_startup_nofolder.moc"
