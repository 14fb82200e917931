// What the meters and curves draw, under the renderer the environment names
// (the suite runs this program once with QT_QUICK_BACKEND=software and once
// with QT_QUICK_BACKEND=opengl), through the program's own start-up on a
// model-12 mixer connected to the simulated mixer: grabbed frames of the
// mixer view and of the channel view's EQ and dynamics pages, where a strip
// meter lights up to its level, a gain-reduction cell to its reduction, the
// EQ and compressor curves lie where their values put them, and the strip's
// EQ picture stays inside its box with a curve beyond the scale, and the EQ
// page turned by the model chooser (a turn about its vertical axis) shows
// the face chosen once the turn is over.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "Biquad.h"
#include "Channel.h"
#include "ChannelPresenter.h"
#include "DynamicsCurve.h"
#include "EqualizerWidget.h"
#include "MeterParameter.h"
#include "MeterPresenterManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevicePresenter.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "RendererChoice.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QSGRendererInterface>

#include <cmath>

namespace {

// What the environment asked for, read before start-up takes it in.
const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

} // namespace

class TestDrawing : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestDrawing(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // A grabbed frame and the factor from scene to image pixels.
    struct Frame {
        QImage image;
        qreal scale = 1;
        // The image rectangle of an item (whole pixels inside it).
        QRect rectOf(QQuickItem* item) const
        {
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            return QRect(QPoint(int(std::ceil(r.left() * scale)), int(std::ceil(r.top() * scale))),
                         QPoint(int(std::floor(r.right() * scale)) - 1, int(std::floor(r.bottom() * scale)) - 1));
        }
    };
    Frame grab(const QString& name)
    {
        gui.screenshot(QStringLiteral("drawing-%1-%2").arg(rendererName(), name));
        Frame f;
        f.image = window()->grabWindow().convertToFormat(QImage::Format_RGB32);
        f.scale = qreal(f.image.width()) / window()->width();
        return f;
    }
    static QString rendererName() { return askedRenderer.isEmpty() ? QStringLiteral("default") : askedRenderer; }

    static bool near(QRgb pixel, const QColor& colour, int tolerance = 40)
    {
        return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
                   + std::abs(qBlue(pixel) - colour.blue())
               <= tolerance;
    }

    // The lit length of a meter along its column: from its start (the
    // bottom, or the left of a lying one) to the farthest pixel in a lit
    // colour, on the line through its middle.
    static int litLength(const Frame& f, QQuickItem* meter, const QList<QColor>& lit)
    {
        const QRect r = f.rectOf(meter);
        const bool lying = meter->property("horizontal").toBool();
        int length = 0;
        const int count = lying ? r.width() : r.height();
        for (int i = 0; i < count; ++i) {
            const QPoint p = lying ? QPoint(r.left() + i, r.center().y()) : QPoint(r.center().x(), r.bottom() - i);
            for (const QColor& c : lit) {
                if (near(f.image.pixel(p), c))
                    length = i + 1;
            }
        }
        return length;
    }

    // How many pixels of the colour a meter shows on the line through its
    // middle.
    static int colouredLength(const Frame& f, QQuickItem* meter, const QColor& colour)
    {
        const QRect r = f.rectOf(meter);
        const bool lying = meter->property("horizontal").toBool();
        int count = 0;
        for (int i = 0; i < (lying ? r.width() : r.height()); ++i) {
            const QPoint p = lying ? QPoint(r.left() + i, r.center().y()) : QPoint(r.center().x(), r.bottom() - i);
            count += near(f.image.pixel(p), colour) ? 1 : 0;
        }
        return count;
    }

    // The middle of the pixels in one image column, between two rows, that
    // the test accepts; -1 without any.
    template<typename Accept>
    static double columnCentre(const QImage& image, int x, int top, int bottom, Accept accept)
    {
        double sum = 0;
        int count = 0;
        for (int y = qMax(0, top); y <= qMin(image.height() - 1, bottom); ++y) {
            if (accept(image.pixel(x, y))) {
                sum += y;
                ++count;
            }
        }
        return count ? sum / count + 0.5 : -1;
    }
    static bool white(QRgb p) { return qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225; }

    // The theme's durations: 1 as a user has them, 0 as the tests do.
    void setAnimationScale(int scale)
    {
        QQmlComponent component(m_harness->engine());
        component.setData(QStringLiteral("import QtQml 2.15\nimport theme 1.0\nQtObject { Component.onCompleted: Theme.animationScale = %1 }\n")
                              .arg(scale).toUtf8(),
                          QUrl(QStringLiteral("qrc:/tests/animation-scale.qml")));
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
    }

    // Mean difference of the same rectangle of two pictures, in grey levels.
    static double meanDifference(const QImage& a, const QImage& b, const QRect& r)
    {
        double sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
        return sum / (r.width() * r.height());
    }

    // One face of the EQ page shown, turned to the front and at rest, the
    // other turned away and hidden.
    bool faceShown(const QString& shown, const QString& hidden)
    {
        QQuickItem* front = gui.find(shown, nullptr, false);
        QQuickItem* back = gui.find(hidden, nullptr, false);
        return front && back && front->isVisible() && !back->isVisible()
               && front->property("rotationAngle").toDouble() == 0.0;
    }

    void setValue(Parameter* p, const QVariant& v)
    {
        QVERIFY(p);
        p->setValue(v, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }

    // Input 1's EQ: the parametric bands flat at their frequencies, the
    // filters off; then what the case sets.
    void flatEq()
    {
        Channel* c = input(0);
        setValue(c->eqEnableParameter(), true);
        setValue(c->hpfEnableParameter(), false);
        if (c->hasLowPassFilter())
            setValue(c->lpfEnableParameter(), false);
        setValue(c->eqTypeParameters().at(0), int(OrvEnums::EQ_PARAMETRIC));
        setValue(c->eqTypeParameters().at(1), int(OrvEnums::EQ_PARAMETRIC));
        for (int band = 0; band < 4; ++band)
            setValue(c->eqGainParameters().at(band), 0.0f);
    }

private slots:
    void initTestCase()
    {
        SimulatedMixer::Config config;
        config.meterIntervalMs = 50;
        QVERIFY(startOnModel12(config));
        for (int m = 0; m < simulator->meterCount(); ++m)
            simulator->setMeterLevel(m, -300.0f);
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("strip_") + input(0)->shortName())));
    }

    // The renderer is the one asked for.
    void rendersWithTheRendererAskedFor()
    {
        const QSGRendererInterface::GraphicsApi api = window()->rendererInterface()->graphicsApi();
        const bool software = askedRenderer.isEmpty()
                                  ? RendererChoice::preferredFor(RendererChoice::probeGlRenderer()) == RendererChoice::Renderer::Software
                                  : askedRenderer == QLatin1String("software");
        QCOMPARE(int(api), int(software ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL));
    }

    // The strip meter's lit column follows the level the mixer reports, to
    // within a segment and the lamp.
    void stripMeterLightsToItsLevel_data()
    {
        QTest::addColumn<float>("db");
        QTest::newRow("-40 dB") << -40.0f;
        QTest::newRow("-15 dB") << -15.0f;
        QTest::newRow("-3 dB") << -3.0f;
    }
    void stripMeterLightsToItsLevel()
    {
        QFETCH(float, db);
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + input(0)->shortName());
        auto* meter = gui.waitFor(QStringLiteral("stripMeter0"), strip);
        QVERIFY(meter);
        simulator->setMeterLevel(input(0)->meterParameter()->getPid(), db);
        QTRY_VERIFY_WITH_TIMEOUT(meter->property("shownLevel").toDouble() > 0.05
                                     && std::fabs(meter->property("shownPeak").toDouble()
                                                  - meter->property("shownLevel").toDouble()) < 0.02,
                                 TestTimeout::bound());
        const double level = meter->property("shownLevel").toDouble();
        const Frame f = grab(QStringLiteral("meter-%1dB").arg(int(db)));
        const int lit = litLength(f, meter,
                                  { meter->property("lowColor").value<QColor>(), meter->property("highColor").value<QColor>(),
                                    meter->property("peakColor").value<QColor>() });
        // The column runs below the lamp (6 px at most and 2 px of gap).
        const double column = (meter->height() - qMin(6.0, meter->height() * 0.04) - 2) * f.scale;
        QVERIFY2(std::fabs(lit - level * column) <= 4 * f.scale,
                 qPrintable(QStringLiteral("level %1: %2 of %3 pixels lit").arg(level).arg(lit).arg(column)));
        // The held peak, at the level here, is a line 3 points long, whole
        // device pixels at the window's scale.
        const int peak = colouredLength(f, meter, meter->property("peakColor").value<QColor>());
        QVERIFY2(peak >= std::floor(3 * f.scale) && peak <= std::ceil(3 * f.scale),
                 qPrintable(QStringLiteral("peak line of %1 pixels at scale %2").arg(peak).arg(f.scale)));
    }

    // A gain-reduction cell lights a share of its length: the reduction
    // over 20 dB.
    void gainReductionCellLightsToItsReduction()
    {
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + input(0)->shortName());
        auto* cell = gui.waitFor(QStringLiteral("reductionMeterC"), strip);
        QVERIFY(cell);
        simulator->setMeterLevel(input(0)->compReductionMeterParameter()->getPid(), 10.0f);
        QTRY_VERIFY_WITH_TIMEOUT(std::fabs(cell->property("shownLevel").toDouble() - 0.5) < 0.01, TestTimeout::bound());
        const Frame f = grab(QStringLiteral("reduction"));
        const int lit = litLength(f, cell, { cell->property("reductionColor").value<QColor>() });
        const double length = cell->width() * f.scale;
        QVERIFY2(std::fabs(lit - 0.5 * length) <= 4 * f.scale, qPrintable(QStringLiteral("%1 of %2").arg(lit).arg(length)));
        simulator->setMeterLevel(input(0)->compReductionMeterParameter()->getPid(), 0.0f);
        simulator->setMeterLevel(input(0)->meterParameter()->getPid(), -300.0f);
    }

    // Two +15 dB bands at 1 kHz over a 400 Hz high-pass: a response far
    // above the scale. The strip's EQ picture draws nothing outside its box
    // (the frame around it is as it was with the EQ flat); inside, the curve
    // is not held at the edge: where the response is off the scale its line
    // lies beyond the item, cut away, and the band's area fills the column
    // to the top.
    void stripEqPictureStaysInsideItsBox()
    {
        flatEq();
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + input(0)->shortName());
        QQuickItem* box = gui.waitFor(QStringLiteral("eqThumbnail"), strip);
        auto* curve = qobject_cast<EqualizerWidget*>(gui.waitFor(QStringLiteral("eqCurveThumbnail"), box));
        QVERIFY(curve);
        const Frame flat = grab(QStringLiteral("strip-eq-flat"));

        Channel* c = input(0);
        setValue(c->hpfEnableParameter(), true);
        setValue(c->hpfFrequencyParameter(), 400.0f);
        for (int band : { 1, 2 }) {
            setValue(c->eqFrequencyParameters().at(band), 1000.0f);
            setValue(c->eqGainParameters().at(band), 15.0f);
            setValue(c->eqQParameters().at(band), 1.0f);
        }
        const Frame shaped = grab(QStringLiteral("strip-eq-beyond-the-scale"));
        QCOMPARE(shaped.image.size(), flat.image.size());

        // Every pixel within 40 of the box, outside it, is unchanged.
        const QRect inner = shaped.rectOf(box);
        const QRect around = inner.adjusted(-40, -40, 40, 40).intersected(shaped.image.rect());
        int outside = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (!inner.adjusted(-1, -1, 1, 1).contains(x, y) && shaped.image.pixel(x, y) != flat.image.pixel(x, y))
                    ++outside;
            }
        }
        QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 pixels changed outside the EQ box").arg(outside)));

        // Inside, at 1 kHz: no line in the item's column, and the top row
        // differs from the flat picture's (the band's area reaches it).
        const QRect item = shaped.rectOf(curve);
        const int x = item.left() + int(std::lround(curve->frequency2point(1000.f) * shaped.scale));
        int line = -1;
        for (int y = item.top(); y <= item.bottom() && line < 0; ++y)
            line = white(shaped.image.pixel(x, y)) ? y : -1;
        QVERIFY2(line < 0, qPrintable(QStringLiteral("line at %1, item from %2").arg(line).arg(item.top())));
        QVERIFY(shaped.image.pixel(x, item.top()) != flat.image.pixel(x, item.top()));
        flatEq();
    }

    // The channel view's EQ page: one band raised at 1 kHz; the white line
    // crosses that column where the band's gain puts it, and runs on the
    // 0 dB line far from it.
    void eqPageCurveLiesWhereTheValuesPutIt()
    {
        flatEq();
        setValue(input(0)->eqFrequencyParameters().at(1), 1000.0f);
        setValue(input(0)->eqQParameters().at(1), 2.0f);
        setValue(input(0)->eqGainParameters().at(1), 9.0f);
        mixer->presenter()->setSelectedChannel(input(0));
        QVERIFY(gui.click(QStringLiteral("viewSegment_Channel")));
        QTRY_COMPARE(int(ChannelPresenter::singleton()->currentChannelView()), int(ChannelPresenter::CHANNEL_VIEW_EQUALIZER));
        auto* curve = qobject_cast<EqualizerWidget*>(gui.waitFor(QStringLiteral("eqCurve")));
        QVERIFY(curve);
        QVERIFY(GuiDriver::waitAtRest(curve));
        QTRY_COMPARE(curve->channel(), input(0));
        const Frame f = grab(QStringLiteral("eq-page"));
        const QRect item = f.rectOf(curve);
        const auto yAt = [&](float gain) { return item.top() + curve->gain2point(gain) * f.scale; };
        // Beside the peak (its handle covers it): the band's own response.
        const float beside = 1400.f;
        QVector<BIQUAD_coeffs_direct> sections;
        curve->appendKnobSections(2, sections);
        QCOMPARE(sections.size(), 1);
        float gain = 0;
        BIQUAD_magnitude(&sections.first(), &beside, &gain, 1);
        QVERIFY(gain > 3 && gain < 9);
        const int column = item.left() + int(std::lround(curve->frequency2point(beside) * f.scale));
        const double atColumn = columnCentre(f.image, column, item.top(), item.bottom(), &TestDrawing::white);
        QVERIFY2(std::fabs(atColumn - yAt(gain)) <= 2 * f.scale,
                 qPrintable(QStringLiteral("at 1.4 kHz: line at %1, %2 dB at %3").arg(atColumn).arg(gain).arg(yAt(gain))));
        const int flatColumn = item.left() + int(std::lround(curve->frequency2point(40.f) * f.scale));
        const double atFlat = columnCentre(f.image, flatColumn, item.top(), item.bottom(), &TestDrawing::white);
        QVERIFY2(std::fabs(atFlat - yAt(0.0f)) <= 2 * f.scale,
                 qPrintable(QStringLiteral("at 40 Hz: line at %1, 0 dB at %2").arg(atFlat).arg(yAt(0.0f))));
    }

    // The dynamics page: the compressor's curve at -40 dB threshold and 4:1
    // passes below the threshold level for level and above it at a quarter
    // of the slope.
    void dynamicsPageCurveLiesWhereTheValuesPutIt()
    {
        Channel* c = input(0);
        setValue(c->compThreshParameter(), -40.0f);
        setValue(c->compRatioParameter(), 4.0f);
        setValue(c->compGainParameter(), 0.0f);
        ChannelPresenter::singleton()->setCurrentChannelView(ChannelPresenter::CHANNEL_VIEW_DYNAMICS);
        auto* curve = qobject_cast<DynamicsCurve*>(gui.waitFor(QStringLiteral("compressorCurve")));
        QVERIFY(curve);
        QVERIFY(GuiDriver::waitAtRest(curve));
        QTRY_VERIFY(std::fabs(curve->threshold() + 40) < 0.01 && std::fabs(curve->ratio() - 4) < 0.01
                    && std::fabs(curve->gain()) < 0.01);
        const Frame f = grab(QStringLiteral("dynamics-page"));
        const QRect item = f.rectOf(curve);
        const QColor colour = curve->color();
        const auto onLine = [&](QRgb p) { return near(p, colour, 60); };
        // Input level in dB -> expected output level in dB.
        const QList<QPair<double, double>> points = { { -60, -60 }, { -70, -70 }, { -20, -35 }, { -8, -32 } };
        for (const auto& point : points) {
            const int x = item.left() + int(std::lround((1 + point.first / 80) * curve->width() * f.scale));
            const double expected = item.top() + (-point.second / 80) * curve->height() * f.scale;
            const double centre = columnCentre(f.image, x, item.top(), item.bottom(), onLine);
            QVERIFY2(std::fabs(centre - expected) <= 2 * f.scale,
                     qPrintable(QStringLiteral("input %1 dB: line at %2, expected %3").arg(point.first).arg(centre).arg(expected)));
        }
        ChannelPresenter::singleton()->setCurrentChannelView(ChannelPresenter::CHANNEL_VIEW_EQUALIZER);
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
    }

    // The model chooser turns the EQ page as a user sees it, animated:
    // mid-turn nothing of the face turning away shows mirrored through the
    // other's gaps, and once the turn is over the chosen face is drawn as it
    // is when the mixer turns the page at once: no half-turn left, no face
    // missing or mirrored, nothing of the other face.
    void eqPageTurnsToTheChosenFace()
    {
        Parameter* model = input(0)->eqModelParameter();
        QVERIFY(model);
        setValue(model, int(OrvEnums::MODEL_MODERN));
        mixer->presenter()->setSelectedChannel(input(0));
        ChannelPresenter::singleton()->setCurrentChannelView(ChannelPresenter::CHANNEL_VIEW_EQUALIZER);
        QVERIFY(gui.click(QStringLiteral("viewSegment_Channel")));
        QQuickItem* page = gui.waitFor(QStringLiteral("equalizerView"));
        QVERIFY(page);
        QVERIFY(GuiDriver::waitAtRest(page));
        const QString modern = QStringLiteral("modernEqualizerFace");
        const QString vintage = QStringLiteral("vintageEqualizerFace");

        // Each face as the page shows it when turned at once.
        QTRY_VERIFY(faceShown(modern, vintage));
        QVERIFY(GuiDriver::waitFrame(window()));
        const Frame modernAtOnce = grab(QStringLiteral("eq-modern-at-once"));
        setValue(model, int(OrvEnums::MODEL_VINTAGE));
        QTRY_VERIFY(faceShown(vintage, modern));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("vintageEqualizerView"))));
        QVERIFY(GuiDriver::waitFrame(window()));
        const Frame vintageAtOnce = grab(QStringLiteral("eq-vintage-at-once"));
        setValue(model, int(OrvEnums::MODEL_MODERN));
        QTRY_VERIFY(faceShown(modern, vintage));
        const QRect area = modernAtOnce.rectOf(page);
        const double between = meanDifference(modernAtOnce.image, vintageAtOnce.image, area);
        QVERIFY2(between > 10, qPrintable(QString::number(between)));

        // Turned by the chooser, animated. Mid-turn the face turning away,
        // past a quarter turn, is not drawn: the frame is the same with its
        // content hidden (both grabbed with no event between, so at one
        // moment of the turn). The turn is slowed, so that the waiting sees
        // its second half however busy the machine is.
        setAnimationScale(10);
        const auto turnTo = [&](const QString& button, const QString& choice, const QString& face, const QString& away) {
            QVERIFY(gui.click(gui.waitFor(button)));
            QVERIFY(gui.click(gui.waitFor(choice)));
            QQuickItem* leaving = gui.find(away);
            QVERIFY(leaving);
            const auto angle = [leaving] { return std::fabs(leaving->property("rotationAngle").toDouble()); };
            QVERIFY2(QTest::qWaitFor([&] { return angle() > 100 && angle() < 170; }, TestTimeout::bound()),
                     qPrintable(QString::number(angle())));
            QVERIFY(gui.find(face) && gui.find(away));
            QQuickItem* content = nullptr;
            for (QQuickItem* child : leaving->childItems()) {
                if (child->inherits("QQuickLoader"))
                    content = child->property("item").value<QQuickItem*>();
            }
            QVERIFY(content && content->isVisible());
            const double at = angle();
            const QImage turning = window()->grabWindow().convertToFormat(QImage::Format_RGB32);
            content->setVisible(false);
            const QImage withoutIt = window()->grabWindow().convertToFormat(QImage::Format_RGB32);
            content->setVisible(true);
            QCOMPARE(angle(), at);
            turning.save(gui.screenshot(QStringLiteral("drawing-%1-eq-turning-to-%2").arg(rendererName(), face)));
            const QRect area = Frame { turning, qreal(turning.width()) / window()->width() }.rectOf(page);
            const double shown = meanDifference(turning, withoutIt, area);
            qInfo("mid-turn to %s, %.0f degrees: the face turning away adds %.3f grey levels", qPrintable(face), at,
                  shown);
            QVERIFY2(shown < 0.05, qPrintable(QString::number(shown)));
            QTRY_VERIFY_WITH_TIMEOUT(faceShown(face, away), TestTimeout::bound());
            QVERIFY(GuiDriver::waitFrame(window()));
        };
        turnTo(QStringLiteral("eqModelButton"), QStringLiteral("modelChoice_Vintage"), vintage, modern);
        if (QTest::currentTestFailed())
            return setAnimationScale(0);
        const Frame vintageTurned = grab(QStringLiteral("eq-vintage-turned"));
        turnTo(QStringLiteral("vintageEqModelButton"), QStringLiteral("modelChoice_Modern"), modern, vintage);
        if (QTest::currentTestFailed())
            return setAnimationScale(0);
        const Frame modernTurned = grab(QStringLiteral("eq-modern-turned"));
        setAnimationScale(0);
        QCOMPARE(model->getValue().toInt(), int(OrvEnums::MODEL_MODERN));

        const double vintageOff = meanDifference(vintageAtOnce.image, vintageTurned.image, area);
        const double modernOff = meanDifference(modernAtOnce.image, modernTurned.image, area);
        qInfo("after the turns, from the pages turned at once: vintage %.2f, modern %.2f grey levels (the faces %.2f apart)",
              vintageOff, modernOff, between);
        QVERIFY2(vintageOff < between / 10, qPrintable(QString::number(vintageOff)));
        QVERIFY2(modernOff < between / 10, qPrintable(QString::number(modernOff)));
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
    }

    // Meters held (the mixer still reporting, each reading the same as the
    // one before) leave nothing to move: the meters' timer stops, and a
    // reading that differs starts it again until the meter shows it.
    void heldMetersStopTheMeterTimer()
    {
        QTimer* ticks = MeterPresenterManager::singleton()->timer();
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + input(0)->shortName());
        auto* meter = gui.waitFor(QStringLiteral("stripMeter0"), strip);
        QVERIFY(meter);
        const int pid = input(0)->meterParameter()->getPid();
        simulator->setMeterLevel(pid, -20.0f);
        QTRY_VERIFY_WITH_TIMEOUT(meter->property("shownLevel").toDouble() > 0.05, TestTimeout::bound());
        // Readings keep coming every 50 ms; the fall and the holds run out.
        QTRY_VERIFY_WITH_TIMEOUT(!ticks->isActive(), TestTimeout::bound());
        const double held = meter->property("shownLevel").toDouble();
        // Meter messages of the same readings wake nothing: three more come
        // in with the timer still (a tick lasts 30 ms, the polls are closer).
        const auto meterMessages = SimulatedMixer::toApp(CARILLO_ID_SET_APP_PARAMETER, 1);
        const int from = simulator->frameCount();
        bool woken = false;
        QVERIFY(QTest::qWaitFor([&] {
            woken = woken || ticks->isActive();
            return simulator->framesMatching(meterMessages, from).size() >= 3;
        }, TestTimeout::bound()));
        QVERIFY(!woken);
        QCOMPARE(meter->property("shownLevel").toDouble(), held);
        simulator->setMeterLevel(pid, -6.0f);
        QTRY_VERIFY_WITH_TIMEOUT(meter->property("shownLevel").toDouble() > held + 0.05, TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(!ticks->isActive(), TestTimeout::bound());
        simulator->setMeterLevel(pid, -300.0f);
        QTRY_VERIFY_WITH_TIMEOUT(meter->property("shownLevel").toDouble() < 0.05 && !ticks->isActive(), 3 * TestTimeout::bound());
    }

    void cleanupTestCase()
    {
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestDrawing)
#include "gui_drawing.moc"
