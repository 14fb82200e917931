// Start-up on a home that an earlier run set up (library folder and settings
// file made) and that now takes no file: its data folder is a small file
// system of its own, mounted read-only. The window says at once that the
// library cannot be written and that the settings cannot be saved, each
// until the user takes note of it with "OK", not first when a setting
// changes. Needs root (a tmpfs in a private mount namespace); skipped
// otherwise.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "StartupNotices.h"
#include "TestTimeout.h"

#include "DiskRoom.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ShowDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>

#include <sys/mount.h>

using StartupNotices::dismissNotice;
using StartupNotices::shownTitle;

namespace {

// Entered before any thread exists.
const QString mountTrouble = StartupNotices::enterPrivateMounts();

constexpr const char* fileSystemSize = "size=8m";

} // namespace

class TestStartupReadOnlyHome : public QObject
{
    Q_OBJECT

public:
    // Runs before start-up reads the library: the earlier run's folders and
    // settings file are made, then the data folder turns read-only.
    explicit TestStartupReadOnlyHome(StartupHarness* harness)
        : m_harness(harness)
    {
        m_trouble = mountTrouble;
        const QString mount = QDir::homePath() + QStringLiteral("/.qttest/share");
        const QByteArray where = QFile::encodeName(mount);
        if (m_trouble.isEmpty() && !QDir().mkpath(mount))
            m_trouble = QStringLiteral("no folder to mount on");
        if (m_trouble.isEmpty() && ::mount("tmpfs", where.constData(), "tmpfs", 0, fileSystemSize) != 0)
            m_trouble = QStringLiteral("tmpfs cannot be mounted: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        if (!m_trouble.isEmpty())
            return;
        m_library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/showsVersionFive");
        QDir().mkpath(m_library);
        // The settings file as an earlier run left it.
        GlobalSettings::singleton();
        if (!QFileInfo(GlobalSettings::settingsPath()).isFile() || GlobalSettings::singleton()->hasStoreFailed())
            m_trouble = QStringLiteral("the earlier run's settings file could not be made");
        else if (::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, fileSystemSize) != 0)
            m_trouble = QStringLiteral("tmpfs cannot be made read-only: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    }

private:
    StartupHarness* m_harness;
    QString m_trouble;
    QString m_library;

private slots:
    void saidAtStart()
    {
        if (!m_trouble.isEmpty())
            QSKIP(qPrintable(m_trouble));
        ShowDatabase* library = ShowDatabase::singleton();
        QCOMPARE(library->getPath(), m_library);
        QVERIFY(library->isFolderMade());
        GuiDriver gui(m_harness->engine());
        QVERIFY(gui.waitMainWindowUp());
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Library Unavailable"), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Library Unavailable"));
        QCOMPARE(GenericDialogController::singleton()->getMessageText(),
                 DiskRoom::libraryFolderText(m_library) + QStringLiteral(" Shows cannot be stored."));
        gui.screenshot(QStringLiteral("startup_readonlyhome_library"));
        dismissNotice(gui);
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Settings Not Saved"), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Settings Not Saved"));
        gui.screenshot(QStringLiteral("startup_readonlyhome_settings"));
        dismissNotice(gui);
        QTRY_VERIFY_WITH_TIMEOUT(!GenericDialogController::singleton()->isShown(), TestTimeout::bound());
    }
};

STARTUP_TEST_MAIN(TestStartupReadOnlyHome)
#include "gui_startup_readonlyhome.moc"
