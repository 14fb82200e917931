// The window through the program's own start-up on a small screen (the
// launcher's: 1024x768 or 1280x720, where the scale factor falls below 1, or
// 1366x900, just above it), under the renderer the environment leaves it
// (the default, the software renderer on Mesa's llvmpipe) or names
// ("opengl"): the frame is drawn at the factor and whole inside the window,
// the window inside the screen, with no seam between the strips, every line
// of the lists and menus drawn and every field's frame whole (the channel
// popover over meters that move, a show's menu, the export list), a click
// lands where the item is drawn, and the two renderers' pictures of the
// window agree.
//
// The default renderer's run writes its picture of the window under the
// screenshots folder; the OpenGL run, which CTest starts after it, compares
// its own with it.

#include "GuiDriver.h"
#include "ImportExportPresenter.h"
#include "RootPresenter.h"
#include "ScaleFactor.h"
#include "SimulatedMixerSession.h"
#include "SizeClasses.h"
#include "StartupHarness.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSGRendererInterface>
#include <QTimer>

#include <cmath>

class TestSmallScreen : public QObject
{
    Q_OBJECT

public:
    explicit TestSmallScreen(StartupHarness* harness)
        : m_harness(harness)
        , m_driver(harness->engine())
    {
        // No DNS-SD: the simulated mixer is reported found by the test.
        ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
        // Every meter moves: a slow wave per meter, phase by id.
        m_wave.setInterval(50);
        connect(&m_wave, &QTimer::timeout, this, [this] {
            const double t = m_clock.elapsed() / 1000.0;
            for (int id = 0; id < m_mixer.simulator->meterCount(); ++id)
                m_mixer.simulator->setMeterLevel(id, float(-30 + 26 * std::sin(t * 2.1 + id * 0.37)));
        });
    }

private:
    StartupHarness* m_harness;
    GuiDriver m_driver;
    SimulatedMixerSession m_mixer;
    QTimer m_wave;
    QElapsedTimer m_clock;

    // The program connected to a simulated mixer whose meters all move.
    bool metersMoving()
    {
        SimulatedMixer::Config config;
        config.model = 12;
        config.meterIntervalMs = 50;
        if (!m_mixer.connectFound(config))
            return false;
        m_clock.start();
        m_wave.start();
        return true;
    }
    // The offline mixer again, the simulated one gone.
    void metersGone()
    {
        m_wave.stop();
        if (m_mixer.simulator && m_mixer.releaseAndWaitClosed())
            m_mixer.simulator.reset();
    }
    // The strip meters drawn under an item.
    QList<QQuickItem*> metersUnder(QQuickItem* item) const
    {
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QList<QQuickItem*> meters;
        for (QQuickItem* meter : visibleItems(window()->contentItem())) {
            if (meter->inherits("StripMeter")
                && meter->mapRectToScene(QRectF(0, 0, meter->width(), meter->height())).intersects(area))
                meters << meter;
        }
        return meters;
    }
    // Frames drawn until each meter has drawn itself anew a few times.
    static bool waitMetersRedrawn(const QList<QQuickItem*>& meters)
    {
        QHash<QQuickItem*, int> before;
        for (QQuickItem* meter : meters)
            before[meter] = meter->property("repaintCount").toInt();
        return QTest::qWaitFor([&] {
            for (QQuickItem* meter : meters) {
                if (meter->property("repaintCount").toInt() < before[meter] + 5)
                    return false;
            }
            return true;
        }, TestTimeout::bound()) && GuiDriver::waitFrame(meters.first()->window());
    }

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
    // From the panel's edge half way to the pointer's tip, along the
    // pointer's middle, the screen shows the panel's colour: no pixel row
    // between the two is left to what lies under them (the shadow).
    QStringList pointerSeam(const QImage& shown, QQuickItem* popover, QQuickItem* panel) const
    {
        const double ratio = double(shown.width()) / window()->width();
        const QString direction = popover->property("pointDirection").toString();
        const QPointF tip = popover->mapToScene(popover->property("pointLocation").toPointF());
        const double length = popover->property("pointerLength").toDouble();
        const QRectF edge = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        const QColor colour = panel->property("color").value<QColor>();
        QPointF from;
        QPointF to;
        if (direction == QLatin1String("Bottom")) {
            from = QPointF(tip.x(), edge.bottom() - 2);
            to = QPointF(tip.x(), tip.y() - length / 2);
        } else if (direction == QLatin1String("Top")) {
            from = QPointF(tip.x(), edge.top() + 2);
            to = QPointF(tip.x(), tip.y() + length / 2);
        } else if (direction == QLatin1String("Left")) {
            from = QPointF(edge.left() + 2, tip.y());
            to = QPointF(tip.x() + length / 2, tip.y());
        } else {
            from = QPointF(edge.right() - 2, tip.y());
            to = QPointF(tip.x() - length / 2, tip.y());
        }
        const QPoint a = (from * ratio).toPoint();
        const QPoint b = (to * ratio).toPoint();
        const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        QStringList seams;
        for (int i = 0; i <= steps; ++i) {
            const QPoint p = a + (b - a) * i / std::max(steps, 1);
            if (p.x() < 0 || p.y() < 0 || p.x() >= shown.width() || p.y() >= shown.height())
                continue;
            if (!near(shown.pixel(p), colour, 24))
                seams << QStringLiteral("pointer (%1) at %2,%3: #%4 not %5")
                             .arg(direction).arg(p.x()).arg(p.y()).arg(p2hex(shown.pixel(p)), colour.name());
        }
        return seams;
    }

    // The item scrolled into the offline shows' grid.
    void scrollTo(QQuickItem* item)
    {
        QQuickItem* scroller = m_driver.find(QStringLiteral("offlineShowsScroller"));
        if (!scroller)
            return;
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        const qreal origin = scroller->property("originY").toReal();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal most = origin + qMax(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        scroller->setProperty("contentY", qBound(origin, top - 20, most));
    }
    // The shows made for the show menu and the export list.
    static constexpr int showsListed = 6;
    static bool near(QRgb p, const QColor& c, int tolerance)
    {
        return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance
               && std::abs(qBlue(p) - c.blue()) <= tolerance;
    }

    // The lines under an item: opaque rectangles at most a hairline thick
    // and longer than a few units.
    QList<QQuickItem*> linesUnder(QQuickItem* root) const
    {
        const double hairline = std::max(1.0, 1.0 / ScaleFactor::sceneScale());
        QList<QQuickItem*> lines;
        for (QQuickItem* item : visibleItems(root)) {
            if (!item->inherits("QQuickRectangle") || item->opacity() < 1.0)
                continue;
            const QColor colour = item->property("color").value<QColor>();
            const double thin = std::min(item->width(), item->height());
            const double long_ = std::max(item->width(), item->height());
            if (colour.alpha() == 255 && thin > 0 && thin <= hairline + 1e-6 && long_ >= 8)
                lines << item;
        }
        return lines;
    }

    // How far a pixel may be from a colour and still count as it: less
    // than half way to the colour beneath (a light divider on a white panel
    // is near white).
    static int toleranceFor(const QColor& colour, const QColor& beneath)
    {
        const int apart = std::max({ std::abs(colour.red() - beneath.red()), std::abs(colour.green() - beneath.green()),
                                     std::abs(colour.blue() - beneath.blue()) });
        return std::min(24, (apart - 1) / 2);
    }

    // Each line shows its colour in one row (or column) of screen pixels
    // within its bounds, over most of its length and with no gap of a few
    // pixels (where something redrawn beneath cut through it). Lines covered
    // by what is drawn over them fail too, so the lists checked show all of
    // theirs.
    QStringList droppedLines(const QImage& shown, const QList<QQuickItem*>& lines, const QColor& beneath) const
    {
        const double ratio = double(shown.width()) / window()->width();
        QStringList dropped;
        for (QQuickItem* line : lines) {
            const QRectF r = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
            const QRectF px(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
            const bool lying = line->width() >= line->height();
            const QColor colour = line->property("color").value<QColor>();
            const int tolerance = toleranceFor(colour, beneath);
            // Across: the pixels the line touches; along: inside its ends.
            const int acrossFirst = int(std::floor(lying ? px.top() : px.left()));
            const int acrossLast = int(std::ceil(lying ? px.bottom() : px.right())) - 1;
            const int alongFirst = int(std::ceil(lying ? px.left() : px.top())) + 2;
            const int alongLast = int(std::floor(lying ? px.right() : px.bottom())) - 3;
            int missing = 0;
            int length = 0;
            int gap = 0;
            int widestGap = 0;
            for (int along = alongFirst; along <= alongLast; ++along) {
                const int x0 = lying ? along : 0;
                const int y0 = lying ? 0 : along;
                if ((lying ? x0 : y0) < 0 || (lying ? x0 >= shown.width() : y0 >= shown.height()))
                    continue;
                ++length;
                bool found = false;
                for (int across = acrossFirst; across <= acrossLast && !found; ++across) {
                    const int x = lying ? along : across;
                    const int y = lying ? across : along;
                    found = x >= 0 && y >= 0 && x < shown.width() && y < shown.height() && near(shown.pixel(x, y), colour, tolerance);
                }
                missing += found ? 0 : 1;
                gap = found ? 0 : gap + 1;
                widestGap = std::max(widestGap, gap);
            }
            if (length > 0 && (missing > length / 10 || widestGap >= 3))
                dropped << QStringLiteral("%1 line at %2,%3 %4x%5 (%6): %7 of %8 pixels not drawn, %9 in a row")
                               .arg(lying ? QStringLiteral("a lying") : QStringLiteral("an upright"))
                               .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(colour.name())
                               .arg(missing).arg(length).arg(widestGap);
        }
        return dropped;
    }

    // The framed items under an item (fields, boxes): rectangles with an
    // opaque border, larger than a line. A rectangle's border reads black
    // and one unit wide until it is given one: a black border counts as
    // none.
    QList<QQuickItem*> framesUnder(QQuickItem* root) const
    {
        QList<QQuickItem*> frames;
        for (QQuickItem* item : visibleItems(root)) {
            if (!item->inherits("QQuickRectangle") || item->opacity() < 1.0)
                continue;
            const QObject* border = item->property("border").value<QObject*>();
            const QColor ink = border ? border->property("color").value<QColor>() : QColor();
            if (border && border->property("width").toReal() > 0 && ink.alpha() == 255 && ink != QColor(Qt::black)
                && std::min(item->width(), item->height()) >= 8)
                frames << item;
        }
        return frames;
    }

    // Each side of each frame is drawn over most of its length, between its
    // rounded corners: across the border's band, the screen's pixels hold at
    // least half a pixel's worth of the border's colour over the fill's
    // (antialiased edges spread it over two pixels). What lies outside a
    // field is taken to be of the field's colour or further from the
    // border's.
    QStringList droppedFrames(const QImage& shown, const QList<QQuickItem*>& frames) const
    {
        const double ratio = double(shown.width()) / window()->width();
        QStringList dropped;
        for (QQuickItem* frame : frames) {
            const QRectF r = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
            const QRectF px(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
            const QObject* border = frame->property("border").value<QObject*>();
            // Item units to screen pixels.
            const double unit = r.width() / frame->width() * ratio;
            const double thick = border->property("width").toReal() * unit;
            const QColor ink = border->property("color").value<QColor>();
            const QColor fill = frame->property("color").value<QColor>();
            const double corner = std::min(frame->property("radius").toReal() * unit, std::min(px.width(), px.height()) / 2);
            const double dr = ink.red() - fill.red();
            const double dg = ink.green() - fill.green();
            const double db = ink.blue() - fill.blue();
            const double span = dr * dr + dg * dg + db * db;
            if (span < 1)
                continue;
            // The border's share of a pixel, 0 (the fill) to 1 (the border).
            const auto share = [&](QRgb p) {
                const double s = ((qRed(p) - fill.red()) * dr + (qGreen(p) - fill.green()) * dg + (qBlue(p) - fill.blue()) * db) / span;
                return std::clamp(s, 0.0, 1.0);
            };
            struct Side {
                const char* name;
                bool lying;
                double edge; // the border's outer edge, across
                int inward;  // +1: the band runs to larger coordinates
            };
            const Side sides[] = { { "top", true, px.top(), +1 },
                                   { "bottom", true, px.bottom(), -1 },
                                   { "left", false, px.left(), +1 },
                                   { "right", false, px.right(), -1 } };
            for (const Side& side : sides) {
                const double from = std::min(side.edge, side.edge + side.inward * thick);
                const double to = std::max(side.edge, side.edge + side.inward * thick);
                // A pixel more on either side: the renderers round edges
                // that fall between pixels either way.
                const int acrossFirst = int(std::floor(from)) - 1;
                const int acrossLast = int(std::ceil(to));
                const double start = (side.lying ? px.left() : px.top()) + corner;
                const double end = (side.lying ? px.right() : px.bottom()) - corner;
                int missing = 0;
                int length = 0;
                for (int along = int(std::ceil(start)) + 2; along <= int(std::floor(end)) - 3; ++along) {
                    double sum = 0;
                    for (int across = acrossFirst; across <= acrossLast; ++across) {
                        const int x = side.lying ? along : across;
                        const int y = side.lying ? across : along;
                        if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height())
                            sum += share(shown.pixel(x, y));
                    }
                    ++length;
                    missing += sum >= 0.5 * std::min(1.0, thick) ? 0 : 1;
                }
                if (length > 0 && missing > length / 10)
                    dropped << QStringLiteral("%1 (%2) at %3,%4 %5x%6: %7 side, %8 of %9 pixels not drawn")
                                   .arg(frame->objectName().isEmpty() ? QString::fromLatin1(frame->parentItem()->metaObject()->className())
                                                                      : frame->objectName())
                                   .arg(ink.name()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                   .arg(QLatin1String(side.name)).arg(missing).arg(length);
            }
        }
        return dropped;
    }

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

    // The lists and menus draw every line they have and every side of their
    // fields' frames: a one-unit line drawn at a scale below 1 is no thinner
    // than a screen pixel, so no renderer drops it, the panels show no column
    // of what lies behind them, and the channel menu stays whole over meters
    // that move, whose redraw must not cut through what lies over them.
    void theListsAndMenusDrawEveryLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("channel popover") << QStringLiteral("channel");
        QTest::newRow("show menu") << QStringLiteral("showMenu");
        QTest::newRow("export list") << QStringLiteral("export");
    }
    void theListsAndMenusDrawEveryLine()
    {
        QFETCH(QString, kind);
        QQuickWindow* w = window();
        QQuickItem* shownItem = nullptr;
        QQuickItem* panel = nullptr;
        // Whatever fails, what the row opened is closed again.
        std::function<void()> close;
        struct Closer {
            std::function<void()>& close;
            ~Closer()
            {
                if (close)
                    close();
            }
        } closer { close };
        if (kind == QLatin1String("channel")) {
            // Over meters that move: the default renderer redraws only what
            // changed, and what lies over a meter must stay drawn.
            close = [this] { metersGone(); };
            QVERIFY(metersMoving());
            QQuickItem* strip = m_driver.waitFor(QStringLiteral("strip_1"));
            QVERIFY(strip);
            QVERIFY(GuiDriver::waitAtRest(strip));
            QVERIFY(m_driver.click(QStringLiteral("nameBox"), strip));
            shownItem = m_driver.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(shownItem);
            close = [this, shownItem] {
                shownItem->setProperty("shown", false);
                metersGone();
            };
            QVERIFY(GuiDriver::waitShown(shownItem));
        } else {
            // Shows to list, made as the user makes them.
            RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_SHOWS);
            close = [] { RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE); };
            QVERIFY(m_driver.waitSlideoverOpen(QStringLiteral("shows")));
            if (QQuickItem* tabs = m_driver.find(QStringLiteral("showsTabs")))
                QVERIFY(m_driver.click(m_driver.find(QStringLiteral("groupButton_Offline Shows"), tabs)));
            QVERIFY(m_driver.waitFor(QStringLiteral("offlineShowsView")));
            for (int i = 0; i < showsListed; ++i) {
                const QString name = QStringLiteral("offlineShow_%1").arg(i);
                if (!m_driver.find(name)) {
                    QQuickItem* newShow = m_driver.waitFor(QStringLiteral("newShowButton"));
                    QVERIFY(newShow);
                    scrollTo(newShow);
                    QVERIFY(m_driver.click(newShow));
                    QVERIFY(m_driver.waitFor(name));
                }
            }
            if (kind == QLatin1String("showMenu")) {
                QQuickItem* tile = m_driver.waitFor(QStringLiteral("offlineShow_1"));
                QVERIFY(tile);
                // Made between frames: it takes presses once its loader finished it.
                QTRY_COMPARE(tile->parentItem()->property("status").toInt(), 1 /* Loader.Ready */);
                scrollTo(tile);
                QVERIFY(m_driver.click(tile));
                shownItem = m_driver.waitFor(QStringLiteral("showsButtonPopover"));
                QVERIFY(shownItem);
                close = [shownItem] {
                    shownItem->setProperty("shown", false);
                    RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
                };
                QVERIFY(GuiDriver::waitShown(shownItem));
                QVERIFY(m_driver.waitFor(QStringLiteral("showDeleteCell"), shownItem));
            } else {
                close();
                ImportExportPresenter* presenter = ImportExportPresenter::singleton();
                presenter->setType(ImportExportPresenter::Shows, false);
                presenter->addAllShows();
                presenter->show();
                close = [presenter] { presenter->hide(); };
                shownItem = m_driver.waitFor(QStringLiteral("importExportPopover"));
                QVERIFY(shownItem);
                QVERIFY(m_driver.waitFor(QStringLiteral("importExportTick%1").arg(showsListed - 1), shownItem));
            }
        }
        QVERIFY(shownItem);
        panel = m_driver.find(QStringLiteral("popoverPanel"), shownItem);
        QVERIFY(GuiDriver::waitAtRest(panel ? panel : shownItem));
        QVERIFY(GuiDriver::waitFrame(w));
        if (kind == QLatin1String("channel")) {
            const QList<QQuickItem*> meters = metersUnder(panel);
            QVERIFY2(meters.size() >= 2, qPrintable(QString::number(meters.size())));
            QVERIFY(waitMetersRedrawn(meters));
        }
        const QImage shown = grabOnScreen();
        QVERIFY(!shown.isNull());
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        shown.save(QStringLiteral(TESSARA_SCREENSHOT_DIR "/smallscreen-%1-%2-%3.png")
                       .arg(screenTag(), drawsWithOpenGl() ? QStringLiteral("opengl") : QStringLiteral("default"), kind));
        const QList<QQuickItem*> lines = linesUnder(panel ? panel : shownItem);
        QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
        const QList<QQuickItem*> frames = framesUnder(panel ? panel : shownItem);
        // The channel menu's name field at least.
        QVERIFY2(kind != QLatin1String("channel") || !frames.isEmpty(), "no frame");
        const QColor beneath = (panel ? panel : shownItem)->property("color").value<QColor>();
        QStringList dropped = droppedLines(shown, lines, beneath.isValid() ? beneath : QColor(Qt::white));
        dropped << droppedFrames(shown, frames);
        if (panel)
            dropped << pointerSeam(shown, shownItem, panel);
        QVERIFY2(dropped.isEmpty(), qPrintable(QStringLiteral("%1 of %2 lines and frames: ").arg(dropped.size()).arg(lines.size() + frames.size())
                                               + dropped.join(QStringLiteral("; "))));
    }

    // The tabs of the mute-group and view-group pages: each join of two
    // tabs shows one line, as thick as the others to a pixel (a sub-pixel
    // gap beside the separator showed at some and not at others).
    void theTabDividersAreEven_data()
    {
        QTest::addColumn<int>("slideover");
        QTest::addColumn<QString>("kind");
        QTest::newRow("mute groups") << int(RootPresenter::SLIDEOVER_MUTE_GROUP_CONFIG) << QStringLiteral("muteGroup");
        QTest::newRow("view groups") << int(RootPresenter::SLIDEOVER_VIEW_GROUP_CONFIG) << QStringLiteral("viewGroup");
    }
    void theTabDividersAreEven()
    {
        QFETCH(int, slideover);
        QFETCH(QString, kind);
        struct Closer {
            ~Closer() { RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE); }
        } closer;
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_TYPE(slideover));
        QVERIFY(m_driver.waitSlideoverOpen(kind));
        QQuickItem* tabs = m_driver.waitFor(QStringLiteral("groupTabs"), m_driver.find(kind + QStringLiteral("Slideover")));
        QVERIFY(GuiDriver::waitAtRest(tabs));
        QVERIFY(GuiDriver::waitFrame(window()));
        const QImage shown = grabOnScreen();
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        shown.save(QStringLiteral(TESSARA_SCREENSHOT_DIR "/smallscreen-%1-%2-%3.png")
                       .arg(screenTag(), drawsWithOpenGl() ? QStringLiteral("opengl") : QStringLiteral("default"), kind));
        const double ratio = double(shown.width()) / window()->width();
        const QList<QQuickItem*> dividers = linesUnder(tabs);
        QVERIFY2(dividers.size() >= 2, qPrintable(QString::number(dividers.size())));
        const double overlap = tabs->property("radius").toReal() * ratio * ScaleFactor::sceneScale();
        QMap<int, QStringList> byWidth;
        QStringList split;
        for (QQuickItem* divider : dividers) {
            const QRectF r = divider->mapRectToScene(QRectF(0, 0, divider->width(), divider->height()));
            const QColor colour = divider->property("color").value<QColor>();
            // Across the join at its middle height, from a pixel before the
            // right tab's edge to a pixel past the two tabs' overlap: the
            // runs of the line's colour.
            const int y = int(r.center().y() * ratio);
            int runs = 0;
            int width = 0;
            bool in = false;
            for (int x = int(std::floor(r.left() * ratio)) - 2; x <= int(std::ceil(r.left() * ratio + overlap)) + 1; ++x) {
                const bool dark = x >= 0 && x < shown.width() && near(shown.pixel(x, y), colour, 24);
                runs += dark && !in ? 1 : 0;
                width += dark ? 1 : 0;
                in = dark;
            }
            const QString at = QString::number(r.x() * ratio, 'f', 2);
            if (runs != 1)
                split << QStringLiteral("%1 lines at x %2").arg(runs).arg(at);
            byWidth[width] << at;
        }
        QStringList widths;
        for (auto it = byWidth.cbegin(); it != byWidth.cend(); ++it)
            widths << QStringLiteral("%1 px at x %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
        // One line at each join, as thick as the others to a pixel.
        QVERIFY2(split.isEmpty(), qPrintable(split.join(QStringLiteral("; "))));
        QVERIFY2(byWidth.lastKey() - byWidth.firstKey() <= 1, qPrintable(widths.join(QStringLiteral("; "))));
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
