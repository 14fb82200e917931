// The gate and compressor transfer curves on a real scene graph (Mesa's
// OpenGL under Xvfb): the points the handles stand on, the drag maths, and
// a grabbed frame whose line lies within a pixel of the transfer function
// at every pixel column.

#include "DynamicsCurve.h"
#include "TestHome.h"

#include <QDir>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

constexpr int side = 400;
constexpr int offset = 20;

// The transfer function, as a height in the unit square at x (the input
// level's place), with the soft knee's quadratic curve where it applies.
double compressorY(double x, double t, double r, double g, int knee)
{
    const double in = (x - 1) * 80;
    const auto hard = [&](double level) { return level <= t ? level + g : t + (level - t) / r + g; };
    const double kx = 1 + t / 80;
    if (knee == DynamicsCurve::KneeSoft && std::fabs(x - kx) < 5.0 / 80) {
        // Symmetric around the knee point, so the curve's parameter is
        // linear in x.
        const double s = (x - (kx - 5.0 / 80)) / (10.0 / 80);
        const double ya = -hard(t - 5) / 80, yk = -(t + g) / 80, yb = -hard(t + 5) / 80;
        return (1 - s) * (1 - s) * ya + 2 * s * (1 - s) * yk + s * s * yb;
    }
    return -hard(in) / 80;
}

double gateY(double x, double t, double range)
{
    const double in = (x - 1) * 80;
    return in < t ? std::min(1.0, -(in - range) / 80) : -in / 80;
}

// The centre of the line's pixels in one column, -1 without any.
double lineCentre(const QImage& image, int x)
{
    double sum = 0;
    int count = 0;
    for (int y = offset; y < offset + side; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > 200 && c.red() < 60) {
            sum += y;
            ++count;
        }
    }
    return count ? sum / count + 0.5 : -1;
}

} // namespace

class tst_DynamicsCurve : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<QQuickWindow> window;
    DynamicsCurve* curve = nullptr;

    // The frame after the latest change (grabbing renders one).
    QImage frame(const QString& name)
    {
        const QImage image = window->grabWindow();
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        image.save(QStringLiteral(TESSARA_SCREENSHOT_DIR "/dynamicscurve-") + name + QStringLiteral(".png"));
        return image;
    }

    // Every column whose expected height lies inside the graph, away from
    // the item's edges and from the given vertical steps, holds the line
    // within a pixel.
    void compareColumns(const QImage& image, const std::function<double(double)>& expected,
                        const QList<double>& steps)
    {
        int checked = 0;
        for (int px = 2; px < side - 2; ++px) {
            const double x = (px + 0.5) / side;
            bool nearStep = false;
            for (double s : steps)
                nearStep = nearStep || std::fabs(x - s) * side < 3;
            const double y = expected(x) * side;
            if (nearStep || y < 3 || y > side - 3)
                continue;
            const double centre = lineCentre(image, px + offset);
            QVERIFY2(centre >= 0, qPrintable(QStringLiteral("no line at column %1").arg(px)));
            QVERIFY2(std::fabs(centre - offset - y) <= 1.0,
                     qPrintable(QStringLiteral("column %1: line at %2, transfer at %3").arg(px).arg(centre - offset).arg(y)));
            ++checked;
        }
        QVERIFY2(checked > side / 2, qPrintable(QString::number(checked)));
    }

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::black);
        window->resize(side + 2 * offset, side + 2 * offset);
        curve = new DynamicsCurve(window->contentItem());
        curve->setPosition(QPointF(offset, offset));
        curve->setSize(QSizeF(side, side));
        curve->setClip(true);
        curve->setLineWidth(2);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void compressorPoints()
    {
        curve->setKind(DynamicsCurve::Compressor);
        curve->setThreshold(-20);
        curve->setRatio(4);
        curve->setGain(0);
        QCOMPARE(curve->thresholdPoint(), QPointF(0.75, 0.25));
        QCOMPARE(curve->ratioPoint(), QPointF(1, 0.1875));
        QCOMPARE(curve->gainPoint(), QPointF(0, 1));
        QCOMPARE(curve->kneePoint(), QPointF(0.75, 0.25));
        QCOMPARE(curve->endPoint(), QPointF(1, 0.1875));
        // Make-up gain lifts the knee and the end by the same amount.
        curve->setGain(8);
        QCOMPARE(curve->gainPoint(), QPointF(0, 0.9));
        QCOMPARE(curve->kneePoint(), QPointF(0.75, 0.15));
        QCOMPARE(curve->endPoint(), QPointF(1, 0.0875));
    }

    void gatePoints_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("range");
        QTest::addColumn<QPointF>("rangePoint");
        QTest::addColumn<double>("start");
        QTest::newRow("-40, 20") << -40.0 << 20.0 << QPointF(0.5, 0.75) << 0.25;
        QTest::newRow("-40, 60: range below the graph") << -40.0 << 60.0 << QPointF(0.5, 1.0) << 0.5;
        QTest::newRow("0, 0") << 0.0 << 0.0 << QPointF(1, 0) << 0.0;
    }
    void gatePoints()
    {
        QFETCH(double, threshold);
        QFETCH(double, range);
        QFETCH(QPointF, rangePoint);
        QFETCH(double, start);
        QCOMPARE(DynamicsCurve::rangePointOf(threshold, range), rangePoint);
        const QVector<QPointF> points = DynamicsCurve::gateCurve(threshold, range);
        QCOMPARE(points.first(), QPointF(start, 1));
        QCOMPARE(points.at(1), rangePoint);
        QCOMPARE(points.at(2), DynamicsCurve::thresholdPointOf(threshold));
        QCOMPARE(points.last(), QPointF(1, 0));
    }

    // The values a handle asks for at the top, the middle and the foot of
    // the graph, and at the heights that matter for the ratio.
    void dragMaths_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("expected");
        QTest::newRow("threshold top") << "threshold" << 0.0 << 0.0 << 0.0;
        QTest::newRow("threshold middle") << "threshold" << 0.5 << 0.0 << -40.0;
        QTest::newRow("threshold foot") << "threshold" << 1.0 << 0.0 << -80.0;
        QTest::newRow("ratio top") << "ratio" << 0.0 << -20.0 << 1.0;
        QTest::newRow("ratio at 4:1") << "ratio" << 0.1875 << -20.0 << 4.0;
        QTest::newRow("ratio at the threshold") << "ratio" << 0.25 << -20.0 << 20000.0;
        QTest::newRow("ratio below the threshold") << "ratio" << 0.75 << -20.0 << 20000.0;
        QTest::newRow("gain top") << "gain" << 0.0 << 0.0 << 80.0;
        QTest::newRow("gain foot") << "gain" << 1.0 << 0.0 << 0.0;
        QTest::newRow("gate threshold middle") << "gateThreshold" << 0.5 << 0.0 << -40.0;
        QTest::newRow("gate range at the threshold") << "range" << 0.25 << -20.0 << 0.0;
        QTest::newRow("gate range foot") << "range" << 1.0 << -20.0 << 60.0;
    }
    void dragMaths()
    {
        QFETCH(QString, handle);
        QFETCH(double, y);
        QFETCH(double, threshold);
        QFETCH(double, expected);
        double value = 0;
        if (handle == QLatin1String("threshold"))
            value = DynamicsCurve::compressorThresholdAt(y);
        else if (handle == QLatin1String("ratio"))
            value = DynamicsCurve::compressorRatioAt(y, threshold);
        else if (handle == QLatin1String("gain"))
            value = DynamicsCurve::compressorGainAt(y);
        else if (handle == QLatin1String("gateThreshold"))
            value = DynamicsCurve::gateThresholdAt(y, -80);
        else
            value = DynamicsCurve::gateRangeAt(y, -80, threshold);
        QVERIFY2(std::fabs(value - expected) < 1e-9 * std::max(1.0, std::fabs(expected)),
                 qPrintable(QStringLiteral("%1 vs %2").arg(value).arg(expected)));
    }

    void compressorFrame_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("gain");
        QTest::addColumn<int>("knee");
        QTest::newRow("hard, -20, 4:1") << -20.0 << 4.0 << 0.0 << int(DynamicsCurve::KneeHard);
        QTest::newRow("soft, -30, 3:1, +6") << -30.0 << 3.0 << 6.0 << int(DynamicsCurve::KneeSoft);
        QTest::newRow("soft, -50, 20:1, +12") << -50.0 << 20.0 << 12.0 << int(DynamicsCurve::KneeSoft);
    }
    void compressorFrame()
    {
        QFETCH(double, threshold);
        QFETCH(double, ratio);
        QFETCH(double, gain);
        QFETCH(int, knee);
        curve->setKind(DynamicsCurve::Compressor);
        curve->setThreshold(threshold);
        curve->setRatio(ratio);
        curve->setGain(gain);
        curve->setKnee(knee);
        curve->setColor(QColor(0x04, 0xE6, 0x02));
        const QImage image = frame(QStringLiteral("compressor-%1-%2").arg(-threshold).arg(knee));
        compareColumns(image, [=](double x) { return compressorY(x, threshold, ratio, gain, knee); },
                       knee == DynamicsCurve::KneeHard ? QList<double> { 1 + threshold / 80 } : QList<double> {});
    }

    void gateFrame()
    {
        curve->setKind(DynamicsCurve::Gate);
        curve->setThreshold(-30);
        curve->setRange(25);
        const QImage image = frame(QStringLiteral("gate"));
        compareColumns(image, [](double x) { return gateY(x, -30, 25); }, { 1 - 30.0 / 80 });
        // The area right of the curve is filled, at half strength.
        const QColor fill = image.pixelColor(offset + int(0.9 * side), offset + side - 5);
        QVERIFY2(fill.green() > 90 && fill.green() < 140, qPrintable(fill.name()));
        QCOMPARE(image.pixelColor(offset + int(0.1 * side), offset + side - 5), QColor(Qt::black));
    }

    // A disabled block is drawn in grey; the shape stays.
    void colourFollows()
    {
        curve->setColor(QColor(0x80, 0x80, 0x80));
        const QImage image = frame(QStringLiteral("gate-disabled"));
        const QColor line = image.pixelColor(offset + side - 20, offset + 20);
        QVERIFY2(line.red() == line.green() && line.green() > 100, qPrintable(line.name()));
    }

    void cleanupTestCase()
    {
        window.reset();
    }
};

QTEST_MAIN(tst_DynamicsCurve)
#include "gui_dynamicscurve.moc"
