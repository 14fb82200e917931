// The window through the program's own start-up on a small screen (the
// launcher's: 1024x768 or 1280x720, where the scale factor falls below 1, or
// 1366x900, just above it), under the renderer the environment leaves it
// (the default, the software renderer on Mesa's llvmpipe) or names
// ("opengl"): the frame is drawn at the factor and whole inside the window,
// the window inside the screen, with no seam between the strips, every line
// of the lists and menus drawn (the channel popover, a show's menu, the
// export list), a click lands where the item is drawn, and the two
// renderers' pictures of the window agree.
//
// The default renderer's run writes its picture of the window under the
// screenshots folder; the OpenGL run, which CTest starts after it, compares
// its own with it.

#include "GuiDriver.h"
#include "ImportExportPresenter.h"
#include "RootPresenter.h"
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

    // Each line shows its colour in one row (or column) of screen pixels
    // within its bounds, over most of its length. Lines covered by what is
    // drawn over them fail too, so the lists checked show all of theirs.
    QStringList droppedLines(const QImage& shown, const QList<QQuickItem*>& lines) const
    {
        const double ratio = double(shown.width()) / window()->width();
        QStringList dropped;
        for (QQuickItem* line : lines) {
            const QRectF r = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
            const QRectF px(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
            const bool lying = line->width() >= line->height();
            const QColor colour = line->property("color").value<QColor>();
            // Across: the pixels the line touches; along: inside its ends.
            const int acrossFirst = int(std::floor(lying ? px.top() : px.left()));
            const int acrossLast = int(std::ceil(lying ? px.bottom() : px.right())) - 1;
            const int alongFirst = int(std::ceil(lying ? px.left() : px.top())) + 2;
            const int alongLast = int(std::floor(lying ? px.right() : px.bottom())) - 3;
            int missing = 0;
            int length = 0;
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
                    found = x >= 0 && y >= 0 && x < shown.width() && y < shown.height() && near(shown.pixel(x, y), colour, 24);
                }
                missing += found ? 0 : 1;
            }
            if (length > 0 && missing > length / 10)
                dropped << QStringLiteral("%1 line at %2,%3 %4x%5 (%6): %7 of %8 pixels not drawn")
                               .arg(lying ? QStringLiteral("a lying") : QStringLiteral("an upright"))
                               .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(colour.name())
                               .arg(missing).arg(length);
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

    // The lists and menus draw every line they have: a one-unit line drawn
    // at a scale below 1 is no thinner than a screen pixel, so no renderer
    // drops it, and the panels show no column of what lies behind them.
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
            QQuickItem* strip = m_driver.waitFor(QStringLiteral("strip_1"));
            QVERIFY(strip);
            QVERIFY(m_driver.click(QStringLiteral("nameBox"), strip));
            shownItem = m_driver.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(shownItem);
            close = [shownItem] { shownItem->setProperty("shown", false); };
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
        const QImage shown = grabOnScreen();
        QVERIFY(!shown.isNull());
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        shown.save(QStringLiteral(TESSARA_SCREENSHOT_DIR "/smallscreen-%1-%2-%3.png")
                       .arg(screenTag(), drawsWithOpenGl() ? QStringLiteral("opengl") : QStringLiteral("default"), kind));
        const QList<QQuickItem*> lines = linesUnder(panel ? panel : shownItem);
        QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
        QStringList dropped = droppedLines(shown, lines);
        if (panel)
            dropped << pointerSeam(shown, shownItem, panel);
        QVERIFY2(dropped.isEmpty(), qPrintable(QStringLiteral("%1 of %2 lines: ").arg(dropped.size()).arg(lines.size())
                                               + dropped.join(QStringLiteral("; "))));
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
