// The window through the program's own start-up on a small screen (the
// launcher's: 1024x768 or 1280x720, where the scale factor falls below 1, or
// 1366x900, just above it), under the renderer the environment leaves it
// (the default, the software renderer on Mesa's llvmpipe) or names
// ("opengl"): the frame is drawn at the factor and whole inside the window,
// the window inside the screen, with no seam between the strips, a click
// lands where the item is drawn, and the two renderers' pictures of the
// window agree.
//
// The default renderer's run writes its picture of the window under the
// screenshots folder; the OpenGL run, which CTest starts after it, compares
// its own with it.

#include "GuiDriver.h"
#include "ScaleFactor.h"
#include "SizeClasses.h"
#include "StartupHarness.h"

#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSGRendererInterface>

#include <cmath>

class TestSmallScreen : public QObject
{
    Q_OBJECT

public:
    explicit TestSmallScreen(StartupHarness* harness)
        : m_harness(harness)
        , m_driver(harness->engine())
    {
    }

private:
    StartupHarness* m_harness;
    GuiDriver m_driver;

    QQuickWindow* window() const { return m_harness->window(); }
    bool drawsWithOpenGl() const
    {
        const QSGRendererInterface* renderer = window()->rendererInterface();
        return renderer && renderer->graphicsApi() != QSGRendererInterface::Software;
    }
    QString screenTag() const
    {
        const QSize size = window()->screen()->geometry().size();
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }
    // The factor start-up measured, from the screen as Qt (at its factor of
    // 1 here) reports it.
    double measuredFactor() const
    {
        const QScreen* screen = window()->screen();
        return ScaleFactor::factorForScreen(screen->geometry().width(), screen->geometry().height(),
                                            qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    }
    // The screen's pixels where the window is.
    QImage grabOnScreen() const
    {
        QQuickWindow* w = window();
        return w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Mean difference of two pictures in grey levels (0-255), each shrunk to
    // an eighth so that text and edges may be rasterised differently.
    static double meanDifference(const QImage& a, const QImage& b)
    {
        const QSize small(std::max(1, a.width() / 8), std::max(1, a.height() / 8));
        const QImage x = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
        const QImage y = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
        double sum = 0;
        for (int row = 0; row < small.height(); ++row) {
            const uchar* p = x.constScanLine(row);
            const uchar* q = y.constScanLine(row);
            for (int column = 0; column < small.width(); ++column)
                sum += std::abs(int(p[column]) - int(q[column]));
        }
        return sum / (small.width() * small.height());
    }

    // The items shown, in the visual tree under an item.
    static QList<QQuickItem*> visibleItems(QQuickItem* under)
    {
        QList<QQuickItem*> items;
        for (QQuickItem* child : under->childItems()) {
            if (!child->isVisible())
                continue;
            items << child << visibleItems(child);
        }
        return items;
    }
    static QString p2hex(QRgb p) { return QString::number(p & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0')); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_driver.waitMainWindowUp());
        qInfo("screen %s, factor %f, renderer %s", qPrintable(screenTag()), measuredFactor(),
              drawsWithOpenGl() ? "OpenGL" : "software");
    }

    // Qt is handed a factor of 1 and the scene draws at the measured one:
    // Qt's software renderer draws no device pixel ratio below 1.
    void theSceneCarriesTheFactor()
    {
        if (!(measuredFactor() < 1.0))
            QSKIP("The screen's scale factor is not below 1 (run it on a small screen, e.g. 1024x768).");
        QQuickWindow* w = window();
        const double factor = measuredFactor();
        QCOMPARE(qgetenv(ScaleFactor::environmentVariable), QByteArray("1.000000"));
        QVERIFY(w->effectiveDevicePixelRatio() >= 1.0);
        // The factor as start-up wrote it, with six decimals.
        const double scale = ScaleFactor::sceneScale();
        QCOMPARE(ScaleFactor::textForFactor(scale), ScaleFactor::textForFactor(factor));
        QCOMPARE(w->contentItem()->scale(), scale);
        // The interface's units: the window's pixels divided by the factor.
        QCOMPARE(w->contentItem()->width(), w->width() / scale);
        QCOMPARE(w->contentItem()->height(), w->height() / scale);
        QCOMPARE(StartupHarness::windowValue(w, QStringLiteral("width")).toInt(), qRound(w->width() / scale));
        QCOMPARE(StartupHarness::windowValue(w, QStringLiteral("height")).toInt(), qRound(w->height() / scale));
        auto* sizeClasses = qobject_cast<SizeClasses*>(
            m_harness->engine()->rootContext()->contextProperty(QStringLiteral("_sizeClasses")).value<QObject*>());
        QVERIFY(sizeClasses);
        QCOMPARE(sizeClasses->getHorizontalSizeClass(), SizeClasses::horizontalClassForWidth(qRound(w->width() / scale)));
    }

    void theWindowIsInsideTheScreen()
    {
        QQuickWindow* w = window();
        QVERIFY2(w->screen()->availableGeometry().contains(w->geometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4")
                                .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    }

    // The navigation bar, the strips, the master strip and the right column
    // (mute groups, mix, views, masters) lie inside the window.
    void theFrameIsInsideTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("navigation bar") << "navigationBar";
        QTest::newRow("strips") << "stripRow";
        QTest::newRow("master strip") << "masterStrip";
        QTest::newRow("right column") << "mixSelectionView";
        QTest::newRow("views") << "viewSection";
    }
    void theFrameIsInsideTheWindow()
    {
        QFETCH(QString, name);
        QQuickWindow* w = window();
        QQuickItem* item = m_driver.waitFor(name);
        QVERIFY(item);
        QVERIFY(item->width() > 0 && item->height() > 0);
        const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF inside = QRectF(0, 0, w->width(), w->height()).adjusted(-0.5, -0.5, 0.5, 0.5);
        QVERIFY2(inside.contains(drawn), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a %6x%7 window")
                                                        .arg(name).arg(drawn.x()).arg(drawn.y()).arg(drawn.width())
                                                        .arg(drawn.height()).arg(w->width()).arg(w->height())));
    }

    // Between a strip's boxes and its edges the strip's own colour shows in
    // every column of the screen's pixels: a column the renderer leaves
    // unpainted keeps what was drawn there before (the splash).
    void theStripsHaveNoSeams()
    {
        QQuickWindow* w = window();
        QVERIFY(GuiDriver::waitFrame(w));
        const QImage shown = grabOnScreen();
        QVERIFY(!shown.isNull());
        const double ratio = double(shown.width()) / w->width();
        QQuickItem* row = m_driver.waitFor(QStringLiteral("stripRow"));
        QVERIFY(row);
        const QRectF rowArea = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        const auto inPixels = [ratio](const QRectF& r) {
            return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        };
        const auto sceneRect = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        int strips = 0;
        int columns = 0;
        QStringList seams;
        for (QQuickItem* strip : visibleItems(w->contentItem())) {
            if (!strip->objectName().startsWith(QStringLiteral("strip_")))
                continue;
            QQuickItem* content = m_driver.find(QStringLiteral("stripContent"), strip);
            QQuickItem* divider = m_driver.find(QStringLiteral("stripDivider"), strip);
            QVERIFY(content && divider);
            const QRectF whole = sceneRect(strip);
            // The strips in the row show as far as the row does.
            const QRectF shownArea = inPixels(rowArea.contains(whole.center()) ? whole & rowArea : whole);
            const QRectF boxes = inPixels(sceneRect(content));
            const QRectF line = inPixels(sceneRect(divider));
            if (shownArea.isEmpty())
                continue;
            ++strips;
            const QColor colour = strip->property("color").value<QColor>();
            // The margins left and right of the boxes, over the boxes' height:
            // the pixel columns wholly inside them.
            const QVector<QPair<double, double>> margins = { { whole.left() * ratio, boxes.left() },
                                                             { boxes.right(), line.left() } };
            const int top = int(std::ceil(boxes.top())) + 1;
            const int bottom = int(std::floor(boxes.bottom())) - 1;
            for (const auto& margin : margins) {
                const int first = std::max(int(std::ceil(std::max(margin.first, shownArea.left()))), 0);
                const int last = std::min(int(std::floor(std::min(margin.second, shownArea.right()))) - 1, shown.width() - 1);
                for (int x = first; x <= last; ++x) {
                    ++columns;
                    int wrong = 0;
                    QRgb first = 0;
                    for (int y = top; y <= bottom && y < shown.height(); ++y) {
                        const QRgb p = shown.pixel(x, y);
                        if (std::abs(qRed(p) - colour.red()) > 2 || std::abs(qGreen(p) - colour.green()) > 2
                            || std::abs(qBlue(p) - colour.blue()) > 2) {
                            if (wrong++ == 0)
                                first = p;
                        }
                    }
                    if (wrong > 0)
                        seams << QStringLiteral("%1: column %2, %3 of rows %4-%5 not %6 (first #%7)")
                                     .arg(strip->objectName()).arg(x).arg(wrong).arg(top).arg(bottom)
                                     .arg(colour.name()).arg(p2hex(first));
                }
            }
        }
        QVERIFY(strips >= 2);
        QVERIFY(columns >= strips);
        QVERIFY2(seams.isEmpty(), qPrintable(seams.join(QStringLiteral("; "))));
    }

    // What the screen shows of the window: the default renderer's picture
    // is kept, the OpenGL renderer's compared with it.
    void bothRenderersDrawTheSameFrame()
    {
        QVERIFY(GuiDriver::waitFrame(window()));
        const QImage shown = grabOnScreen();
        QVERIFY(!shown.isNull());
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        const QString path = QStringLiteral(TESSARA_SCREENSHOT_DIR "/smallscreen-%1-%2.png")
                                 .arg(screenTag(), drawsWithOpenGl() ? QStringLiteral("opengl") : QStringLiteral("default"));
        QVERIFY(shown.save(path));
        if (!drawsWithOpenGl())
            return;
        const QImage reference(QStringLiteral(TESSARA_SCREENSHOT_DIR "/smallscreen-%1-default.png").arg(screenTag()));
        if (reference.isNull())
            QSKIP("No picture from the default renderer's run on this screen.");
        QCOMPARE(reference.size(), shown.size());
        const double difference = meanDifference(reference, shown);
        qInfo("mean difference of the two renderers' pictures: %.2f grey levels", difference);
        QVERIFY2(difference < 6.0, qPrintable(QString::number(difference)));
    }

    // A click where the right column's masters cell is drawn (the window's
    // bottom right corner) reaches it: its selector opens, inside the window
    // too, and Escape closes it.
    void aClickLandsWhereTheItemIsDrawn()
    {
        QQuickWindow* w = window();
        w->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(m_driver.click(QStringLiteral("mastersSectionArea")));
        QQuickItem* selector = m_driver.waitFor(QStringLiteral("mastersSelector"));
        QVERIFY(selector);
        QVERIFY(GuiDriver::waitAtRest(selector));
        const QRectF drawn = selector->mapRectToScene(QRectF(0, 0, selector->width(), selector->height()));
        QVERIFY(QRectF(0, 0, w->width(), w->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn));
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!m_driver.find(QStringLiteral("mastersSelector")));
    }
};

STARTUP_TEST_MAIN(TestSmallScreen)
#include "gui_smallscreen.moc"
