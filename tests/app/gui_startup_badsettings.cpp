// Start-up over a settings file that cannot be read (random bytes): the
// window says once that the settings could not be read or saved, until the
// user takes note of it, and the program runs on with the values in memory.

#include "StartupHarness.h"
#include "GuiDriver.h"

#include "GenericDialogController.h"
#include "GlobalSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

class TestStartupBadSettings : public QObject
{
    Q_OBJECT

public:
    // Runs before start-up: the organisation and product names are set.
    explicit TestStartupBadSettings(StartupHarness* harness)
        : m_harness(harness)
    {
        const QString path = GlobalSettings::settingsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("\x00\xff\x13\x8a\x01junk\x02\x7f\nmore\xfe\xfd\n", 17));
    }

private:
    StartupHarness* m_harness;

private slots:
    void noticeShownOnce()
    {
        GuiDriver gui(m_harness->engine());
        QVERIFY(gui.waitMainWindowUp());
        GenericDialogController* dialog = GenericDialogController::singleton();
        QQuickItem* title = gui.waitFor(QStringLiteral("genericDialogTitle"));
        QVERIFY(title);
        QVERIFY(dialog->isShown());
        gui.screenshot(QStringLiteral("startup_badsettings_notice"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Settings Not Saved"));
        QVERIFY(title->isVisible());
        QVERIFY(dialog->getMessageText().contains(QStringLiteral("could not be read or saved")));
        QVERIFY(GlobalSettings::singleton()->hasStoreFailed());

        // The notice stays until its "OK" is pressed; later changes that
        // cannot be saved either do not raise it again, and still apply for
        // this run.
        QCOMPARE(dialog->getButtonCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(gui.find(QStringLiteral("genericDialogButton0")), 20000);
        QCOMPARE(gui.find(QStringLiteral("genericDialogButton0"))->property("label").toString(), QStringLiteral("OK"));
        QVERIFY(dialog->isShown());
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isShown(), 20000);
        GlobalSettings::singleton()->setMeterPeakHold(2);
        QCoreApplication::processEvents();
        QVERIFY(!dialog->isShown());
        QCOMPARE(GlobalSettings::singleton()->getMeterPeakHold(), 2);
        QCOMPARE(GlobalSettings::singleton()->getTabletModeActive(), 1);
    }
};

STARTUP_TEST_MAIN(TestStartupBadSettings)
#include "gui_startup_badsettings.moc"
