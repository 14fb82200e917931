#include "ScaleFactor.h"

#include <QtTest>

class TestScaleFactor : public QObject
{
    Q_OBJECT

private slots:
    void factorForScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("1920x1080 at 96") << 1920 << 1080 << 96 << 96 << QByteArray("1.234302");
        QTest::newRow("1440x900 at 72") << 1440 << 900 << 72 << 72 << QByteArray("1.066039");
        QTest::newRow("2560x1440 at 72") << 2560 << 1440 << 72 << 72 << QByteArray("1.479070");
        QTest::newRow("800x600 at 96") << 800 << 600 << 96 << 96 << QByteArray("0.500000");
        // A 15-inch diagonal at 100 dpi: h is exactly 1.
        QTest::newRow("h exactly 1") << 900 << 1200 << 100 << 100 << QByteArray("1.000000");
        // Different horizontal and vertical densities: the diagonal uses
        // both, h only the horizontal one.
        QTest::newRow("anisotropic") << 1920 << 1080 << 96 << 48 << QByteArray("1.463328");
        // No usable measurement: never an infinite or undefined factor.
        QTest::newRow("no dots per inch") << 1920 << 1080 << 0 << 0 << QByteArray("1.000000");
        QTest::newRow("no vertical dpi") << 1920 << 1080 << 96 << 0 << QByteArray("1.000000");
        QTest::newRow("no screen") << 0 << 0 << 96 << 96 << QByteArray("1.000000");
    }
    void factorForScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(QByteArray, text);
        QCOMPARE(ScaleFactor::textForFactor(ScaleFactor::factorForScreen(width, height, dpiX, dpiY)), text);
    }

    void applyReplacesAnEarlierValue()
    {
        qputenv(ScaleFactor::environmentVariable, "3");
        ScaleFactor::apply("1.234302");
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.234302"));
        qunsetenv(ScaleFactor::environmentVariable);
    }

    // Qt gets the factor when it is 1 or more; below 1 it gets 1 and the
    // scene the factor (Qt's software renderer draws no device pixel ratio
    // below 1).
    void applySharesTheFactor_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("forQt");
        QTest::addColumn<double>("sceneScale");
        QTest::newRow("1920x1080 at 96") << QByteArray("1.234302") << QByteArray("1.234302") << 1.0;
        QTest::newRow("h exactly 1") << QByteArray("1.000000") << QByteArray("1.000000") << 1.0;
        QTest::newRow("1280x720 at 96") << QByteArray("0.968605") << QByteArray("1.000000") << 0.968605;
        QTest::newRow("1024x768 at 96") << QByteArray("0.780000") << QByteArray("1.000000") << 0.78;
        QTest::newRow("800x600 at 96") << QByteArray("0.500000") << QByteArray("1.000000") << 0.5;
        // A screen so small that the formula falls to 0 or below: no scale.
        QTest::newRow("zero") << QByteArray("0.000000") << QByteArray("1.000000") << 1.0;
        QTest::newRow("negative") << QByteArray("-0.100000") << QByteArray("1.000000") << 1.0;
    }
    void applySharesTheFactor()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, forQt);
        QFETCH(double, sceneScale);
        qputenv(ScaleFactor::environmentVariable, "3");
        ScaleFactor::apply(text);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), forQt);
        QCOMPARE(ScaleFactor::sceneScale(), sceneScale);
        qunsetenv(ScaleFactor::environmentVariable);
    }
};

QTEST_APPLESS_MAIN(TestScaleFactor)
#include "tst_scalefactor.moc"
