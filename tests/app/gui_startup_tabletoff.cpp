// Start-up over a settings file that an earlier run left with the tablet
// style switched off: the window still opens in the tablet style, and the
// stored preferences are kept.

#include "StartupHarness.h"

#include "GlobalSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>

class TestStartupTabletOff : public QObject
{
    Q_OBJECT

public:
    // Runs before start-up: the organisation and product names are set.
    explicit TestStartupTabletOff(StartupHarness* harness)
        : m_harness(harness)
    {
        const QString path = GlobalSettings::settingsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("settings/useTabletAppStyle"), 0);
        file.setValue(QStringLiteral("settings/meterPeakHold"), 2);
        file.sync();
    }

private:
    StartupHarness* m_harness;

private slots:
    void startsInTabletStyle()
    {
        QCOMPARE(GlobalSettings::singleton()->getTabletModeActive(), 1);
        QSettings file(GlobalSettings::settingsPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("settings/useTabletAppStyle")).toInt(), 1);

        QQuickWindow* window = m_harness->window();
        QVERIFY(window);
        QCOMPARE(StartupHarness::windowValue(window, QStringLiteral("isDesktop")).toBool(), false);
        QCOMPARE(window->size(), QSize(1024, 768));
    }

    void storedPreferencesStay()
    {
        QCOMPARE(GlobalSettings::singleton()->getMeterPeakHold(), 2);
    }
};

STARTUP_TEST_MAIN(TestStartupTabletOff)
#include "gui_startup_tabletoff.moc"
