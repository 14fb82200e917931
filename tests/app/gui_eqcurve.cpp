// The EQ curve item on a real scene graph (Mesa's OpenGL under Xvfb): a
// grabbed frame against the summed filter response at the sample columns,
// the geometry's vertex counts and colours, and redraws that follow the
// parameters, whoever changes them.

#include "Biquad.h"
#include "Channel.h"
#include "EqualizerWidget.h"
#include "Knob.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "TestHome.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QtTest>

#include <cmath>
#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

// Exposes the node update so the geometry can be read without a frame.
class ProbeWidget : public EqualizerWidget
{
public:
    using EqualizerWidget::updatePaintNode;
};

void setValue(Parameter* p, const QVariant& v)
{
    QVERIFY(p);
    p->setValue(v, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

} // namespace

class tst_EqCurve : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<OrvDevice> mixer;
    Channel* channel = nullptr;
    std::unique_ptr<QQuickWindow> window;
    EqualizerWidget* curve = nullptr;
    EqualizerWidget* thin = nullptr;  // the same curve drawn one pixel wide, below

    // A mix of every kind of band, all inside +-15 dB over most of the range.
    void shapeTheChannel()
    {
        setValue(channel->eqEnableParameter(), true);
        setValue(channel->hpfEnableParameter(), true);
        setValue(channel->hpfFrequencyParameter(), 40.0f);
        setValue(channel->hpfSlopeParameter(), int(OrvEnums::SLOPE_SLOPE_12));
        setValue(channel->lpfEnableParameter(), true);
        setValue(channel->lpfFrequencyParameter(), 15000.0f);
        setValue(channel->lpfSlopeParameter(), int(OrvEnums::SLOPE_SLOPE_6));
        const float freq[4] = { 120.f, 500.f, 2000.f, 8000.f };
        const float gain[4] = { 5.f, -7.f, 9.f, 4.f };
        const float q[4] = { 1.f, 2.f, 3.f, 0.7f };
        for (int i = 0; i < 4; ++i) {
            setValue(channel->eqFrequencyParameters().at(i), freq[i]);
            setValue(channel->eqGainParameters().at(i), gain[i]);
            setValue(channel->eqQParameters().at(i), q[i]);
        }
        setValue(channel->eqTypeParameters().at(0), int(OrvEnums::EQ_LO_SHELF));
        setValue(channel->eqTypeParameters().at(1), int(OrvEnums::EQ_PARAMETRIC));
    }

    // The summed response at frequency f from the designs themselves.
    double expectedTotal(float f) const
    {
        double total = 0;
        for (int k = 0; k < EqualizerWidget::knobCount; ++k) {
            Parameter* enable = curve->knobAtIndex(k)->enableParameter();
            if (!enable || !enable->getValue().toBool())
                continue;
            QVector<BIQUAD_coeffs_direct> sections;
            curve->appendKnobSections(k, sections);
            for (const auto& s : sections) {
                float db = 0;
                BIQUAD_magnitude(&s, &f, &db, 1);
                total += db;
            }
        }
        return total;
    }

    // grabWindow() polishes, synchronises and renders the scene as it is now.
    QImage frame(const QString& name)
    {
        QImage image = window->grabWindow();
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        image.save(QStringLiteral(TESSARA_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
        return image;
    }

    // The centre of the white line in one pixel column, -1 without one.
    static double lineCentre(const QImage& image, int x, int top, int bottom)
    {
        double sum = 0;
        int count = 0;
        for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 235 && c.green() > 235 && c.blue() > 235) {
                sum += y;
                ++count;
            }
        }
        // A pixel row y covers y .. y + 1.
        return count ? sum / count + 0.5 : -1;
    }

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        QVERIFY(home->isValid());
        mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(12), "Curve"));
        QVERIFY(mixer);
        // A channel with both filters when the model has one, so every knob draws.
        const QList<Channel*> candidates = { mixer->channelModel()->aux(0), mixer->channelModel()->mainout(),
                                             mixer->channelModel()->input(0) };
        for (Channel* c : candidates) {
            if (c && c->hasParametricEqualizer() && (!channel || (c->hasHighPassFilter() && c->hasLowPassFilter())))
                channel = channel && !(c->hasHighPassFilter() && c->hasLowPassFilter()) ? channel : c;
        }
        QVERIFY(channel && channel->hasParametricEqualizer());
        qInfo("channel %s: high-pass %d, low-pass %d", qPrintable(channel->defaultName()), channel->hasHighPassFilter(),
              channel->hasLowPassFilter());

        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::black);
        window->resize(640, 640);
        curve = new EqualizerWidget(window->contentItem());
        curve->setPosition(QPointF(20, 10));
        curve->setSize(QSizeF(600, 300));
        curve->setLineWidth(3);
        thin = new EqualizerWidget(window->contentItem());
        thin->setPosition(QPointF(20, 330));
        thin->setSize(QSizeF(600, 300));
        thin->setLineWidth(1);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void knobsFollowTheChannel()
    {
        QSignalSpy changed(curve, &EqualizerWidget::channelChanged);
        curve->setChannel(channel);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(curve->knobAtIndex(0)->frequencyParameter(), channel->hpfFrequencyParameter());
        QCOMPARE(curve->knobAtIndex(0)->gainParameter(), nullptr);
        QCOMPARE(curve->knobAtIndex(1)->typeParameter(), channel->eqTypeParameters().at(0));
        QCOMPARE(curve->knobAtIndex(2)->typeParameter(), nullptr);
        QCOMPARE(curve->knobAtIndex(4)->typeParameter(), channel->eqTypeParameters().at(1));
        QCOMPARE(curve->knobAtIndex(4)->shelfType(), int(OrvEnums::EQ_HI_SHELF));
        QCOMPARE(curve->knobAtIndex(3)->qParameter(), channel->eqQParameters().at(2));
        QCOMPARE(curve->knobAtIndex(5)->slopeParameter(), channel->lpfSlopeParameter());
        QCOMPARE(curve->knobAtIndex(2)->enableParameter(), channel->eqEnableParameter());
        QCOMPARE(curve->knobAtIndex(6), nullptr);
        QCOMPARE(curve->knobAtIndex(-1), nullptr);

        // Shelf switching writes the type as an edit; band 2 has no type.
        curve->knobAtIndex(4)->setIsShelf(true);
        QCOMPARE(channel->eqTypeParameters().at(1)->getValue().toInt(), int(OrvEnums::EQ_HI_SHELF));
        QVERIFY(!curve->knobAtIndex(4)->isParametricType());
        curve->knobAtIndex(4)->setIsShelf(false);
        QVERIFY(curve->knobAtIndex(4)->isParametricType());
        QVERIFY(curve->knobAtIndex(2)->isParametricType());
    }

    void scales()
    {
        QCOMPARE(curve->frequency2point(20.f), 0.f);
        QVERIFY(std::fabs(curve->frequency2point(20000.f) - 600.f) < 0.01f);
        QCOMPARE(curve->gain2point(15.f), 0.f);
        QCOMPARE(curve->gain2point(0.f), 150.f);
        QCOMPARE(curve->gain2point(-15.f), 300.f);
        QVERIFY(std::fabs(curve->point2frequency(curve->frequency2point(1234.f)) - 1234.f) < 0.01f);
        QCOMPARE(curve->point2gain(75.f), 7.5f);
    }

    // The white line of a grabbed frame lies, at every sample column, within
    // a pixel of the summed response.
    void frameMatchesTheResponse()
    {
        shapeTheChannel();
        const QImage image = frame(QStringLiteral("eqcurve-shaped"));
        const int W = 600, H = 300, step = EqualizerWidget::sampleStep();
        const QVector<float> columns = EqualizerWidget::sampleColumns(W, step);
        int checked = 0;
        for (float x : columns) {
            const float f = float(std::pow(10.0, 3.0 * x / W + 1.30103));
            const double y = (15.0 - expectedTotal(f)) * H / 30.0;
            if (y < 3 || y > H - 3 || x < 2 || x > W - 3)
                continue;  // the line's ends and anything off the item
            // The line runs between columns; its slope spreads it in y, so
            // look at the column's own pixel row band around the expected y.
            const double centre = lineCentre(image, int(x) + 20, int(y) + 10 - 12, int(y) + 10 + 13);
            QVERIFY2(centre >= 0, qPrintable(QStringLiteral("no line at x=%1").arg(x)));
            const double slope = std::fabs(x + 2 < W ? ((15.0 - expectedTotal(float(std::pow(10.0, 3.0 * (x + step) / W + 1.30103)))) * H / 30.0 - y) : 0);
            if (slope > 1.0)
                continue;  // steep: the stroke's centre is not a point sample
            QVERIFY2(std::fabs(centre - (y + 10)) <= 1.0,
                     qPrintable(QStringLiteral("x=%1: line at %2, response at %3").arg(x).arg(centre - 10).arg(y)));
            ++checked;
        }
        QVERIFY2(checked > 60, qPrintable(QString::number(checked)));

        // One pixel wide, every sample column: a line pixel at the column
        // (or the one before, where the rasteriser puts a vertex on a pixel
        // edge) lies within a pixel of the response.
        thin->setChannel(channel);
        const QImage thinImage = frame(QStringLiteral("eqcurve-thin"));
        int all = 0;
        for (float x : columns) {
            const float f = float(std::pow(10.0, 3.0 * x / W + 1.30103));
            const double y = (15.0 - expectedTotal(f)) * H / 30.0 + 330;
            if (y < 331 || y > 330 + H - 1)
                continue;
            double best = 1e9;
            for (int px = int(x) + 20 - 1; px <= int(x) + 20; ++px) {
                for (int py = int(y) - 4; py <= int(y) + 4; ++py) {
                    const QColor c = thinImage.pixelColor(px, py);
                    if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                        best = qMin(best, std::fabs(py + 0.5 - y));
                }
            }
            QVERIFY2(best <= 1.0, qPrintable(QStringLiteral("x=%1: nearest line pixel %2 away").arg(x).arg(best)));
            ++all;
        }
        QVERIFY2(all > 280, qPrintable(QString::number(all)));
    }

    // A gain reported by the mixer redraws without any user action.
    void reportedChangeRedraws()
    {
        Parameter* gain = channel->eqGainParameters().at(2);
        gain->externalValueReceived(false, 12.0f, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        const QImage image = frame(QStringLiteral("eqcurve-reported"));
        const int x = int(std::round(curve->frequency2point(2000.f)));
        const double y = (15.0 - expectedTotal(float(std::pow(10.0, 3.0 * x / 600 + 1.30103)))) * 300 / 30.0;
        const double centre = lineCentre(image, x + 20, int(y) + 10 - 12, int(y) + 10 + 13);
        QVERIFY2(std::fabs(centre - (y + 10)) <= 1.5, qPrintable(QStringLiteral("%1 vs %2").arg(centre).arg(y + 10)));
    }

    void vertexCountsAndColours_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("lineVertices");
        QTest::addColumn<int>("fillVertices");
        QTest::newRow("600 wide") << 600 << 2 << 301 << 36 * 300;
        QTest::newRow("601 wide") << 601 << 2 << 302 << 36 * 300;
        QTest::newRow("605 wide, step 10") << 605 << 10 << 62 << 36 * 61;
    }
    void vertexCountsAndColours()
    {
        QFETCH(int, width);
        QFETCH(int, step);
        QFETCH(int, lineVertices);
        QFETCH(int, fillVertices);
        QCOMPARE(EqualizerWidget::lineVertexCount(width, step), lineVertices);
        QCOMPARE(EqualizerWidget::fillVertexCount(width, step), fillVertices);
        QCOMPARE(EqualizerWidget::sampleColumns(width, step).size() - 1, fillVertices / 36);
        if (step != EqualizerWidget::sampleStep())
            return;

        ProbeWidget probe;
        probe.setSize(QSizeF(width, 200));
        probe.setChannel(channel);
        // The counts fit: no index warning.
        static int indexWarnings;
        indexWarnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.startsWith(QLatin1String("** warning")))
                ++indexWarnings;
        });
        QSGNode* root = probe.updatePaintNode(nullptr, nullptr);
        qInstallMessageHandler(previous);
        QCOMPARE(indexWarnings, 0);
        QVERIFY(root);
        auto* fill = static_cast<QSGGeometryNode*>(root->childAtIndex(0));
        auto* line = static_cast<QSGGeometryNode*>(root->childAtIndex(1));
        QCOMPARE(fill->geometry()->vertexCount(), fillVertices);
        QCOMPARE(line->geometry()->vertexCount(), lineVertices);
        QCOMPARE(int(fill->geometry()->drawingMode()), 4);
        QCOMPARE(int(line->geometry()->drawingMode()), 3);
        QVERIFY(dynamic_cast<QSGVertexColorMaterial*>(fill->material()));
        QCOMPARE(line->geometry()->lineWidth(), 5.0f);
        const auto* v = fill->geometry()->vertexDataAsColoredPoint2D();
        const int perBand = fillVertices / 6;
        // Every knob enabled: the band colours, premultiplied.
        const unsigned char expected[6][4] = { { 0, 128, 0, 128 }, { 0, 94, 111, 144 }, { 11, 43, 122, 144 },
                                               { 88, 57, 129, 144 }, { 104, 37, 112, 144 }, { 33, 100, 92, 128 } };
        for (int k = 0; k < 6; ++k) {
            const auto& c = v[k * perBand];
            QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(c.r).arg(c.g).arg(c.b).arg(c.a),
                     QStringLiteral("%1 %2 %3 %4").arg(expected[k][0]).arg(expected[k][1]).arg(expected[k][2]).arg(expected[k][3]));
        }
        // Off: 105 grey; in a strip 26 grey, and the line folds to (0, 0).
        setValue(channel->eqEnableParameter(), false);
        setValue(channel->hpfEnableParameter(), false);
        setValue(channel->lpfEnableParameter(), false);
        probe.updatePaintNode(root, nullptr);
        QCOMPARE(QVector<int>({ v[perBand].r, v[perBand].a }), QVector<int>({ 105, 128 }));
        QCOMPARE(line->geometry()->vertexDataAsPoint2D()[10].y, 100.0f);
        probe.setIsChannelStrip(true);
        probe.updatePaintNode(root, nullptr);
        QCOMPARE(QVector<int>({ v[perBand].r, v[perBand].a }), QVector<int>({ 26, 32 }));
        QCOMPARE(line->geometry()->vertexDataAsPoint2D()[10].y, 0.0f);
        QCOMPARE(line->geometry()->vertexDataAsPoint2D()[10].x, 0.0f);
        // Enabled in a strip: the disabled fill colour.
        setValue(channel->eqEnableParameter(), true);
        probe.updatePaintNode(root, nullptr);
        QCOMPARE(QVector<int>({ v[perBand].r, v[perBand].a }), QVector<int>({ 105, 128 }));
        setValue(channel->hpfEnableParameter(), true);
        setValue(channel->lpfEnableParameter(), true);
        delete root;
    }

    // A slope outside 0..3 draws as 18 dB/octave; 24 dB/octave is two
    // two-pole sections; a shelf ignores its Q parameter.
    void sectionsOfTheKnobs()
    {
        QVector<BIQUAD_coeffs_direct> sections;
        setValue(channel->hpfSlopeParameter(), int(OrvEnums::SLOPE_SLOPE_24));
        curve->appendKnobSections(0, sections);
        QCOMPARE(sections.size(), 2);
        QVERIFY(sections[1].a2 != 0.0);
        sections.clear();
        BIQUAD_coeffs_direct s[4];
        BIQUAD_mzt_four_pole_high_pass(6, &s[0], &s[1], &s[2], &s[3], channel->hpfFrequencyParameter()->getValue().toFloat(), 48000);
        Knob probeKnob;
        Parameter* slope = channel->hpfSlopeParameter();
        slope->setValue(7, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (slope->getValue().toInt() == 7) {  // the range may clamp it
            curve->appendKnobSections(0, sections);
            QCOMPARE(sections[0].b0, s[0].b0);
            QCOMPARE(sections[1].a1, s[1].a1);
        }
        sections.clear();
        setValue(channel->eqTypeParameters().at(0), int(OrvEnums::EQ_LO_SHELF));
        curve->appendKnobSections(1, sections);
        const BIQUAD_band shelf{ channel->eqFrequencyParameters().at(0)->getValue().toFloat(), 0.786f,
                                 channel->eqGainParameters().at(0)->getValue().toFloat(), 3 };
        BIQUAD_mzt_two_pole_shelf(&shelf, &s[0], 48000);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections[0].b1, s[0].b1);
    }

    void cleanupTestCase()
    {
        curve->setChannel(nullptr);
        thin->setChannel(nullptr);
        window.reset();
        mixer.reset();
    }
};

QTEST_MAIN(tst_EqCurve)
#include "gui_eqcurve.moc"
