/*
 * Checks how window sizes map to size classes, when changes are signalled, which window is picked
 * after loading, and the unit and orientation helpers. Slots ending in _data supply rows to the
 * slot of the same name, which runs once per row. The windows are never shown; resizing them is
 * enough to drive the checks. Each slot builds its own objects, but the application's list of
 * top-level windows is shared, so a window must not outlive its slot.
 */
#include "SizeClasses.h"
#include "TolvanUtils.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <memory>

class TestSizeClasses : public QObject
{
    Q_OBJECT

private slots:
    void horizontal_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        // The rows sit on both sides of each bound: 499 is the last compact width, 500 the first
        // regular, 1623 the last regular and 1624 the first large.
        QTest::newRow("499") << 499 << int(SizeClasses::SIZE_CLASS_COMPACT);
        QTest::newRow("500") << 500 << int(SizeClasses::SIZE_CLASS_REGULAR);
        QTest::newRow("1623") << 1623 << int(SizeClasses::SIZE_CLASS_REGULAR);
        QTest::newRow("1624") << 1624 << int(SizeClasses::SIZE_CLASS_LARGE);
    }
    void horizontal()
    {
        QFETCH(int, width);
        QFETCH(int, size);
        QWindow window;
        window.resize(width, 700);
        SizeClasses classes;
        // Sized before it is attached, so the class must come from the window's present size,
        // without a resize to trigger it.
        classes.setWindow(&window);
        QCOMPARE(int(classes.getHorizontalSizeClass()), size);
    }

    void vertical_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        QTest::newRow("499") << 499 << int(SizeClasses::SIZE_CLASS_COMPACT);
        QTest::newRow("500") << 500 << int(SizeClasses::SIZE_CLASS_REGULAR);
        QTest::newRow("1000") << 1000 << int(SizeClasses::SIZE_CLASS_REGULAR);
        // Height turns large at 1001, far below the 1624 needed for width, so the two axes need
        // separate bounds.
        QTest::newRow("1001") << 1001 << int(SizeClasses::SIZE_CLASS_LARGE);
    }
    void vertical()
    {
        QFETCH(int, height);
        QFETCH(int, size);
        QWindow window;
        window.resize(800, height);
        SizeClasses classes;
        classes.setWindow(&window);
        QCOMPARE(int(classes.getVerticalSizeClass()), size);
    }

    void signalsOnlyWhenAClassChanges()
    {
        QWindow window;
        window.resize(800, 700);
        SizeClasses classes;
        // The spies are in place before setWindow, so a signal sent on attaching would be counted
        // too.
        QSignalSpy horizontal(&classes, &SizeClasses::horizontalSizeClassChanged);
        QSignalSpy vertical(&classes, &SizeClasses::verticalSizeClassChanged);
        classes.setWindow(&window);
        QCOMPARE(horizontal.count() + vertical.count(), 0); // both regular from the start
        window.resize(1200, 900);
        QCOMPARE(horizontal.count() + vertical.count(), 0);
        window.resize(1700, 900);
        QCOMPARE(horizontal.count(), 1);
        QCOMPARE(vertical.count(), 0);
        // Spy counts add up: horizontal stays at 1 from the step to 1700, while 400 falls below
        // 500 and adds the one vertical signal.
        window.resize(1700, 400);
        QCOMPARE(horizontal.count(), 1);
        QCOMPARE(vertical.count(), 1);
        QCOMPARE(classes.getVerticalSizeClass(), SizeClasses::SIZE_CLASS_COMPACT);
    }

    void mainQmlLoadedObservesTheFirstWindow()
    {
        SizeClasses classes;
        classes.mainQmlLoaded(); // no window yet: nothing
        QVERIFY(!classes.window());

        auto first = std::make_unique<QWindow>();
        first->resize(400, 400);
        classes.mainQmlLoaded();
        QCOMPARE(classes.window(), first.get());
        QCOMPARE(classes.getHorizontalSizeClass(), SizeClasses::SIZE_CLASS_COMPACT);

        auto second = std::make_unique<QWindow>();
        // Must precede the call that warns; the test also fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("More than one top level window exists"));
        SizeClasses other;
        other.mainQmlLoaded();
        // Compared with the list's own first entry, so the check does not depend on the order in
        // which Qt lists the two windows.
        QCOMPARE(other.window(), QGuiApplication::topLevelWindows().first());
    }

    void appStyleAndUnits()
    {
        SizeClasses classes;
        QCOMPARE(classes.getAppStyle(), SizeClasses::APP_STYLE_DESKTOP);
        QCOMPARE(classes.getNavBarStyle(), SizeClasses::NAV_BAR_STYLE_DESKTOP);
        QSignalSpy style(&classes, &SizeClasses::appStyleChanged);
        classes.setAppStyle(SizeClasses::APP_STYLE_TABLET);
        classes.setAppStyle(SizeClasses::APP_STYLE_TABLET);
        QCOMPARE(style.count(), 1);
        // The rounded factor gives 1.00000054, not 1, a gap QCOMPARE would reject; the expected
        // value therefore repeats the factor.
        QCOMPARE(classes.convertMillimetreToInches(25.4), 25.4 * 0.0393701);
        QCOMPARE(classes.convertInchesToMillimetres(2.0), 50.8);
    }

    void windowOrientationQueries_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("landscape") << QSize(1280, 800) << false << true;
        QTest::newRow("portrait") << QSize(600, 900) << true << false;
        // A square is neither, so one answer cannot be had by negating the other.
        QTest::newRow("square") << QSize(700, 700) << false << false;
    }
    void windowOrientationQueries()
    {
        QFETCH(QSize, size);
        QFETCH(bool, portrait);
        QFETCH(bool, landscape);
        TolvanUtils utils;
        QVERIFY(!utils.isPortraitOrientation() && !utils.isLandscapeOrientation());
        QWindow window;
        window.resize(size);
        QVERIFY(!utils.isRunningOnIosDeviceWithHomeIndicator(&window));
        QCOMPARE(utils.isPortraitOrientation(), portrait);
        QCOMPARE(utils.isLandscapeOrientation(), landscape);
        // A null window must answer false and leave the orientation answer unchanged.
        QVERIFY(!utils.isRunningOnIosDeviceWithHomeIndicator(nullptr));
        QCOMPARE(utils.isPortraitOrientation(), portrait);
    }
};

QTEST_MAIN(TestSizeClasses)
#include "gui_sizeclasses.moc"
