// Reference pictures: every view and slide-over of the view registry (the
// rows of the first-opening test: each view in the tablet style, the
// desktop's own views in the desktop style too), and the pictures drawn only
// on a gesture (the icon picker, the dialog, a held slider's glow), grabbed
// at two window sizes through the program's own start-up on the first
// opening's mixer state, with every meter held at a fixed level. The suite
// runs this program once per renderer (QT_QUICK_BACKEND=software and
// QT_QUICK_BACKEND=opengl, on a screen of its own, so the scale factor is
// fixed); each grab, scaled to the window's size, is compared
//  - with the reference picture of its renderer in tests/app/references:
//    a few pixels may differ (anti-aliasing), nothing more;
//  - with the other renderer's reference, loosely: the mean colour of each
//    8 x 8 block, so text and edges may be rasterised apart, but what one
//    renderer draws and the other does not, or draws in another colour,
//    fails.
// On a failure the grab and a picture of the difference go under the
// screenshots folder ("references/"). scripts/update_references.sh rewrites
// the references (TESSARA_WRITE_REFERENCES set: each grab is written as its
// renderer's reference instead of compared).
//
// On a screen of 1024 x 768 (a scene scale below 1) it takes every view of
// the tablet style at the screen's size instead, kept at the window's full
// size: there a line one unit thick is the first thing a renderer drops,
// and a run of differing pixels along a row or a column (a line drawn or
// not) fails however few pixels differ in all.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "FirstOpeningState.h"

#include "ChannelIcons.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "RootPresenter.h"
#include "TestTimeout.h"

#include <QDir>
#include <QImage>
#include <QQmlExpression>
#include <QScreen>
#include <QSGRendererInterface>

#include <cmath>

#ifndef TESSARA_REFERENCE_DIR
#define TESSARA_REFERENCE_DIR "references"
#endif

namespace {

// What the environment asked for, read before start-up takes it in.
const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

QString otherRenderer()
{
    return askedRenderer == QLatin1String("software") ? QStringLiteral("opengl") : QStringLiteral("software");
}

bool writingReferences()
{
    return qEnvironmentVariableIsSet("TESSARA_WRITE_REFERENCES");
}

// The two window sizes, in the tablet style and in the desktop style (whose
// window is at least 1440 x 856).
struct WindowSize {
    QSize tablet;
    QSize desktop;
};
const WindowSize windowSizes[] = { { QSize(1024, 768), QSize(1440, 856) }, { QSize(1536, 864), QSize(1536, 864) } };
// The small screen, where the scene is drawn below a scale of 1.
const QSize smallScreen(1024, 768);

// A pixel differs from the reference when a channel is off by more than
// this; a grab may have this share of differing pixels (anti-aliasing).
constexpr int pixelTolerance = 24;
constexpr double differingShare = 0.001;
// The pictures are kept at half the window's size (in its own pixels):
// small files, and still every shape of a few pixels.
constexpr qreal pictureScale = 0.5;
// Between the renderers: the blocks' side (in the picture's pixels, 8 of the
// window's), and how far a block's mean may be off in a channel: text is
// rasterised apart (distance fields under OpenGL), and edges lie a pixel
// apart where the scale factor puts them between pixels (up to 35 seen).
constexpr int blockSide = 4;
constexpr int blockTolerance = 40;
// On the small screen: the longest run of differing pixels a row or a
// column may hold.
constexpr int longestRun = 16;

int channelDistance(QRgb a, QRgb b);

// The longest run of pixels differing by more than the tolerance, along a
// row or a column.
int longestDifferingRun(const QImage& shot, const QImage& reference, int tolerance)
{
    int longest = 0;
    QVector<int> down(reference.width(), 0);
    for (int y = 0; y < reference.height(); ++y) {
        int along = 0;
        for (int x = 0; x < reference.width(); ++x) {
            const bool differs = channelDistance(shot.pixel(x, y), reference.pixel(x, y)) > tolerance;
            along = differs ? along + 1 : 0;
            down[x] = differs ? down[x] + 1 : 0;
            longest = qMax(longest, qMax(along, down[x]));
        }
    }
    return longest;
}

int channelDistance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

// The reference faded, the differing pixels red by how much they differ.
QImage differencePicture(const QImage& shot, const QImage& reference, int tolerance, int* differing, int* worst)
{
    QImage picture(reference.size(), QImage::Format_RGB32);
    *differing = 0;
    *worst = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            const int d = channelDistance(s[x], r[x]);
            *worst = qMax(*worst, d);
            if (d > tolerance) {
                ++*differing;
                out[x] = qRgb(128 + d / 2, 0, 0);
            } else {
                const int grey = 192 + qGray(r[x]) / 4;
                out[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return picture;
}

// The mean colour of each block.
QImage blockMeans(const QImage& image, int blockSide = ::blockSide)
{
    const int columns = image.width() / blockSide;
    const int rows = image.height() / blockSide;
    QImage means(columns, rows, QImage::Format_RGB32);
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx) {
            int r = 0, g = 0, b = 0;
            for (int y = by * blockSide; y < (by + 1) * blockSide; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = bx * blockSide; x < (bx + 1) * blockSide; ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            const int n = blockSide * blockSide;
            means.setPixel(bx, by, qRgb(r / n, g / n, b / n));
        }
    }
    return means;
}

} // namespace

class TestReferences : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestReferences(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    using View = GuiDriver::RegistryRow;
    QList<View> views;

    bool onSmallScreen() const
    {
        const QSize screen = window()->screen()->geometry().size();
        return screen.width() <= smallScreen.width() && screen.height() <= smallScreen.height();
    }
    qreal pictureScaleHere() const { return onSmallScreen() ? 1.0 : pictureScale; }
    // The blocks span the same window pixels whatever the picture's scale.
    int blockSideHere() const { return qRound(blockSide / pictureScale * pictureScaleHere()); }

    static RootPresenter* root() { return RootPresenter::singleton(); }

    // Each meter at its own fixed level, -48 to -6 dB: no clip lamp, peaks
    // at the level.
    static float meterLevel(int meter) { return -48.0f + 6.0f * float(meter % 8); }

    void useStyle(bool desktop, const QSize& size)
    {
        GlobalSettings* settings = GlobalSettings::singleton();
        if ((settings->getTabletModeActive() == 0) != desktop) {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
            settings->setTabletModeActive(desktop ? 0 : 1);
            QTRY_COMPARE(StartupHarness::windowValue(window(), QStringLiteral("isDesktop")).toBool(), desktop);
            QVERIFY(gui.waitFor(desktop ? QStringLiteral("desktopNavigationBar") : QStringLiteral("navigationBar")));
        }
        // On the small screen the window keeps the size start-up gave it
        // within the screen.
        if (onSmallScreen())
            return;
        if (window()->size() != size)
            window()->resize(size);
        QTRY_COMPARE(window()->size(), size);
        QTRY_VERIFY(window()->contentItem()->size() == QSizeF(size));
    }

    // Opens a registry view as its button does; the item shown.
    QQuickItem* open(const View& view, bool desktop)
    {
        if (view.slideover != RootPresenter::SLIDEOVER_NONE && (!desktop || view.primaryView < 0)) {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_TYPE(view.slideover));
            if (!gui.waitSlideoverOpen(view.kind))
                return nullptr;
            return gui.find(view.kind + QStringLiteral("Slideover"));
        }
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW(view.primaryView));
        QQuickItem* content = gui.content();
        QQuickItem* shown = nullptr;
        const bool built = QTest::qWaitFor([&] {
            static const QHash<QString, QString> ids { { QStringLiteral("overview"), QStringLiteral("overviewLoader") },
                                                       { QStringLiteral("mixer"), QStringLiteral("mixerViewLoader") },
                                                       { QStringLiteral("channel"), QStringLiteral("channelViewLoader") } };
            QObject* loader = nullptr;
            if (view.desktopOnly) {
                loader = gui.find(view.kind + QStringLiteral("DesktopView"), nullptr, false);
            } else {
                QQmlExpression expression(qmlContext(content), content, ids.value(view.kind));
                loader = expression.evaluate().value<QObject*>();
            }
            shown = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
            return shown && shown->isVisible();
        }, TestTimeout::bound());
        return built ? shown : nullptr;
    }

    // Every picture under root loaded (or failed): none still loading.
    static bool picturesLoaded(QQuickItem* root)
    {
        if (root->inherits("QQuickImageBase") && root->isVisible() && root->property("status").toInt() == 2)
            return false;
        for (QQuickItem* child : root->childItems()) {
            if (!picturesLoaded(child))
                return false;
        }
        return true;
    }

    // The window's grab, once two grabs in a row agree (pictures loaded,
    // meters settled).
    QImage settledGrab()
    {
        QImage last;
        QImage image;
        const bool settled = QTest::qWaitFor([&] {
            if (!picturesLoaded(window()->contentItem()))
                return false;
            image = window()->grabWindow().convertToFormat(QImage::Format_RGB32);
            const bool same = image == last;
            last = image;
            return same;
        }, TestTimeout::bound());
        return settled ? image : QImage();
    }

    static QString referencePath(const QString& renderer, const QString& name)
    {
        return QStringLiteral(TESSARA_REFERENCE_DIR "/%1/%2.png").arg(renderer, name);
    }
    static QString failurePath(const QString& name)
    {
        const QString folder = QStringLiteral(TESSARA_SCREENSHOT_DIR "/references");
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name + QStringLiteral(".png");
    }

    // Writes the grab as the reference, or compares it with both references.
    void compare(const QString& name)
    {
        const QImage grab = settledGrab();
        QVERIFY(!grab.isNull());
        const QImage shot = grab.scaled(window()->size() * pictureScaleHere(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (writingReferences()) {
            QDir().mkpath(QStringLiteral(TESSARA_REFERENCE_DIR "/") + askedRenderer);
            QVERIFY(shot.save(referencePath(askedRenderer, name), "PNG", 0));
            return;
        }
        const QString own = askedRenderer + QLatin1Char('-') + name;
        QString failures;

        const QImage reference = QImage(referencePath(askedRenderer, name)).convertToFormat(QImage::Format_RGB32);
        if (reference.size() != shot.size()) {
            grab.save(failurePath(own));
            failures += QStringLiteral("no reference of %1x%2 at %3 (scripts/update_references.sh writes it); ")
                            .arg(shot.width())
                            .arg(shot.height())
                            .arg(referencePath(askedRenderer, name));
        } else {
            int differing = 0;
            int worst = 0;
            const QImage picture = differencePicture(shot, reference, pixelTolerance, &differing, &worst);
            if (differing > differingShare * shot.width() * shot.height()) {
                grab.save(failurePath(own));
                picture.save(failurePath(own + QStringLiteral("-diff")));
                failures += QStringLiteral("%1 pixels differ from the reference (worst by %2); ").arg(differing).arg(worst);
            } else if (onSmallScreen()) {
                const int run = longestDifferingRun(shot, reference, pixelTolerance);
                if (run > longestRun) {
                    grab.save(failurePath(own));
                    picture.save(failurePath(own + QStringLiteral("-diff")));
                    failures += QStringLiteral("a run of %1 pixels differs from the reference (a line drawn or not); ").arg(run);
                }
            }
        }

        const QImage other = QImage(referencePath(otherRenderer(), name)).convertToFormat(QImage::Format_RGB32);
        if (other.size() == shot.size()) {
            const QImage mine = blockMeans(shot, blockSideHere());
            const QImage theirs = blockMeans(other, blockSideHere());
            int differing = 0;
            int worst = 0;
            const QImage picture = differencePicture(mine, theirs, blockTolerance, &differing, &worst);
            qInfo("%s: blocks differ from the %s renderer's by %d at most", qPrintable(name), qPrintable(otherRenderer()), worst);
            if (differing > 0) {
                grab.save(failurePath(own));
                picture.scaled(picture.size() * blockSideHere()).save(failurePath(own + QStringLiteral("-vs-") + otherRenderer()));
                failures += QStringLiteral("%1 blocks of %2x%2 window pixels differ from the %3 renderer's picture (by %4 at most)")
                                .arg(differing)
                                .arg(int(blockSideHere() / pictureScaleHere()))
                                .arg(otherRenderer())
                                .arg(worst);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(name + QStringLiteral(": ") + failures));
    }

    // The pictures drawn on a gesture, each opened and closed again.
    void iconPicker()
    {
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_2"));
        QVERIFY(gui.click(QStringLiteral("nameBox"), strip));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QVERIFY(gui.click(QStringLiteral("imageCell"), popover));
        QVERIFY(gui.click(QStringLiteral("imageIconCell"), popover));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("iconPicker"), popover)));
    }
    void closeIconPicker()
    {
        QQuickItem* popover = gui.find(QStringLiteral("channelPopover"));
        if (popover)
            popover->setProperty("shown", false);
        QVERIFY(GuiDriver::waitShown(popover, false));
    }
    void dialog()
    {
        const auto hide = [] { GenericDialogController::singleton()->hide(); };
        GenericDialogController::singleton()->ask(this, QStringLiteral("Delete Show"), QStringLiteral("Delete this show?"),
                                                  { { QStringLiteral("Yes"), hide }, { QStringLiteral("No"), hide } });
        QQuickItem* panel = gui.waitFor(QStringLiteral("genericDialogPanel"));
        QVERIFY(GuiDriver::waitAtRest(panel));
        // Asked by no click, it is held until it could be read (labels
        // greyed); drawn as it is then, its first button framed.
        QTRY_VERIFY_WITH_TIMEOUT(GenericDialogController::singleton()->isAnswerable(), TestTimeout::bound());
    }
    // The dialog casts its shadow: under the panel's lower edge the window
    // is darker than further down (a shadow too faint for the blocks
    // between the renderers: its black at half strength on the veil).
    void dialogCastsShadow()
    {
        QQuickItem* panel = gui.waitFor(QStringLiteral("genericDialogPanel"));
        QVERIFY(panel);
        const QImage grab = settledGrab();
        QVERIFY(!grab.isNull());
        const qreal scale = qreal(grab.width()) / window()->width();
        const QRectF edge = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        const auto meanGrey = [&](qreal top) {
            double sum = 0;
            int n = 0;
            for (int y = int((edge.bottom() + top) * scale); y < int((edge.bottom() + top + 4) * scale); ++y) {
                for (int x = int((edge.left() + 20) * scale); x < int((edge.right() - 20) * scale); ++x, ++n)
                    sum += qGray(grab.pixel(x, y));
            }
            return n ? sum / n : 0.0;
        };
        const double under = meanGrey(2);
        const double beyond = meanGrey(24);
        QVERIFY2(under < beyond - 10, qPrintable(QStringLiteral("grey %1 under the panel, %2 further down").arg(under).arg(beyond)));
    }
    void closeDialog()
    {
        QVERIFY(gui.click(QStringLiteral("genericDialogButton1")));
        QTRY_VERIFY(!GenericDialogController::singleton()->isShown());
        QTRY_VERIFY(!gui.find(QStringLiteral("genericDialogPanel")));
    }
    QPoint heldAt;
    void knobHeld()
    {
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_1"));
        QQuickItem* pan = gui.waitFor(QStringLiteral("panSlider"), strip);
        QQuickItem* knob = gui.waitFor(QStringLiteral("sliderKnob"), pan);
        QVERIFY(GuiDriver::waitAtRest(knob));
        heldAt = gui.centreOf(knob);
        gui.press(heldAt);
        QTRY_VERIFY(knob->property("glowActive").toBool());
    }
    void releaseKnob() { gui.release(heldAt); }

private slots:
    void initTestCase()
    {
        QVERIFY(askedRenderer == QLatin1String("software") || askedRenderer == QLatin1String("opengl"));
        QVERIFY(startGui());
        const QSGRendererInterface::GraphicsApi api = window()->rendererInterface()->graphicsApi();
        QCOMPARE(int(api), int(askedRenderer == QLatin1String("software") ? QSGRendererInterface::Software
                                                                          : QSGRendererInterface::OpenGL));
        views = gui.registryRows();
        QVERIFY(views.size() >= 10);

        SimulatedMixer::Config config;
        config.meterIntervalMs = 50;
        QVERIFY(FirstOpeningState::connect(*this, [](SimulatedMixer& m, OrvDevice* offline) {
            // The second input in the view group shown, with a built-in icon.
            Channel* second = offline->channelModel()->input(1);
            const Parameter* inViewGroup = second->viewGroupAssignParameter(FirstOpeningState::selectedViewGroup);
            m.setParameter(inViewGroup->getTarget(), inViewGroup->getPid(), 1);
            const Parameter* icon = second->imageIndexParameter();
            m.setParameter(icon->getTarget(), icon->getPid(), ChannelIcons::FirstPicture + 1);
            // The main output with an icon too (tinted apart on masters), and
            // a colour: its pan sliders' fill and glow.
            Channel* mainout = offline->channelModel()->mainout();
            const Parameter* mainIcon = mainout->imageIndexParameter();
            m.setParameter(mainIcon->getTarget(), mainIcon->getPid(), ChannelIcons::FirstPicture + 30);
            const Parameter* mainColour = mainout->colorIndexParameter();
            m.setParameter(mainColour->getTarget(), mainColour->getPid(), 12);
            for (int meter = 0; meter < m.meterCount(); ++meter)
                m.setMeterLevel(meter, meterLevel(meter));
        }, config));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("strip_1"))));
    }

    void pictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("kind");
        if (onSmallScreen()) {
            const auto row = [&](const QString& kind) {
                const QString name = QStringLiteral("screen%1x%2-tablet-%3").arg(smallScreen.width()).arg(smallScreen.height()).arg(kind);
                QTest::newRow(qPrintable(name)) << smallScreen << false << kind;
            };
            for (const View& view : qAsConst(views))
                row(view.kind);
            row(QStringLiteral("iconPicker"));
            row(QStringLiteral("dialog"));
            row(QStringLiteral("knobHeld"));
            return;
        }
        for (const WindowSize& sizes : windowSizes) {
            const auto row = [&](bool desktop, const QString& kind) {
                const QSize size = desktop ? sizes.desktop : sizes.tablet;
                const QString name = QStringLiteral("%1x%2-%3-%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(desktop ? QStringLiteral("desktop") : QStringLiteral("tablet"), kind);
                QTest::newRow(qPrintable(name)) << size << desktop << kind;
            };
            for (const View& view : qAsConst(views))
                row(false, view.kind);
            for (const View& view : qAsConst(views)) {
                if (view.desktopOnly)
                    row(true, view.kind);
            }
            row(false, QStringLiteral("iconPicker"));
            row(false, QStringLiteral("dialog"));
            row(false, QStringLiteral("knobHeld"));
        }
    }
    void pictures()
    {
        QFETCH(QSize, size);
        QFETCH(bool, desktop);
        QFETCH(QString, kind);
        useStyle(desktop, size);
        if (QTest::currentTestFailed())
            return;
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const auto it = std::find_if(views.cbegin(), views.cend(), [&](const View& v) { return v.kind == kind; });
        if (it != views.cend()) {
            QQuickItem* shown = open(*it, desktop);
            QVERIFY2(shown, qPrintable(kind));
            QVERIFY(GuiDriver::waitAtRest(shown));
            compare(name);
            return;
        }
        // The gestures draw over the mixer view.
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("strip_1"))));
        if (kind == QLatin1String("iconPicker")) {
            iconPicker();
            if (!QTest::currentTestFailed())
                compare(name);
            closeIconPicker();
        } else if (kind == QLatin1String("dialog")) {
            dialog();
            if (!QTest::currentTestFailed())
                dialogCastsShadow();
            if (!QTest::currentTestFailed())
                compare(name);
            closeDialog();
        } else {
            QCOMPARE(kind, QStringLiteral("knobHeld"));
            knobHeld();
            if (!QTest::currentTestFailed())
                compare(name);
            releaseKnob();
        }
    }

    void cleanup()
    {
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        // A closed slide-over stays on screen until it has come to rest
        // away: gone before the next picture.
        QTRY_VERIFY_WITH_TIMEOUT(!gui.leavingOverlay(), TestTimeout::bound());
    }

    void cleanupTestCase()
    {
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestReferences)

#include "gui_references.moc"
