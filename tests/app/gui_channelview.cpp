// The channel view through the program's own start-up, on a model-12 mixer
// object connected to the simulated mixer: the Channel tab shows the
// selected channel's EQ; a band slider, a dynamics handle, a vintage switch,
// the analyser button, graphic-EQ draw mode and a mic pre-amp's phantom
// power each reach the mixer in one message for their parameter; a value
// from the mixer moves the control and nothing is sent back. Screenshots of
// each state go under the build folder.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "BonjourRecord.h"
#include "Channel.h"
#include "ChannelPresenter.h"
#include "ConnectivityManager.h"
#include "MeterParameter.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "Parameter.h"
#include "RtaManager.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "Taper.h"
#include "TaperDistributor.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <cmath>
#include <cstring>

namespace {

// Whether a SET frame carries a value for (target, pid): the first pair
// sits around the address word, a multi form adds pairs after it.
bool carriesInAnyForm(const SimFrame& frame, int target, int pid)
{
    const quint32 address = frame.word(1);
    if (int((address >> 8) & 0xFF) != target)
        return false;
    if (frame.word(0) == quint32(pid))
        return true;
    if ((address >> 28) != 2)
        return false;
    for (int i = 3; i + 1 < frame.size(); i += 2) {
        if (frame.word(i) == quint32(pid))
            return true;
    }
    return false;
}

} // namespace

class TestChannelView : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestChannelView(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // One step: press, one move, release; one write.
    void stroke(const QPoint& from, const QPoint& to) { gui.drag(from, to, 1); }

    int framesCarrying(Parameter* p, int from) const
    {
        int count = 0;
        for (const SimFrame& f : simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), from))
            count += carriesInAnyForm(f, p->getTarget(), p->getPid());
        return count;
    }
    // The mixer holds the parameter's word, carried by exactly one message
    // since start.
    void expectSentOnce(Parameter* p, int start)
    {
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(p->getTarget(), p->getPid()), p->getBytes(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(framesCarrying(p, start) >= 1, TestTimeout::bound());
        QCOMPARE(framesCarrying(p, start), 1);
    }
    // A value from the mixer: the parameter takes it; a later edit of
    // another (bool) parameter, switched and switched back, reaches the
    // mixer with nothing for this one before it (the connection sends in
    // order).
    void reportFromMixer(Parameter* p, quint32 raw, Parameter* marker)
    {
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(p->getTarget(), p->getPid()), p->getBytes(), TestTimeout::bound());
        const int start = simulator->frameCount();
        simulator->consoleSetParameter(p->getTarget(), p->getPid(), raw);
        QTRY_COMPARE_WITH_TIMEOUT(p->getBytes(), raw, TestTimeout::bound());
        const bool was = marker->getValue().toBool();
        marker->setValueFromQml(!was);
        QTRY_VERIFY_WITH_TIMEOUT(framesCarrying(marker, start) >= 1, TestTimeout::bound());
        QCOMPARE(framesCarrying(p, start), 0);
        marker->setValueFromQml(was);
    }
    // The pages keep a margin free of controls at their head and foot;
    // a stroke starting there is a swipe.
    void swipe(int dy)
    {
        QQuickItem* area = gui.waitFor(QStringLiteral("channelDetailArea"));
        QVERIFY(area);
        const QPoint from = gui.at(area, area->width() * 0.55, dy < 0 ? area->height() - 4 : 3);
        stroke(from, from + QPoint(0, dy));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startOnModel12());
        // A quiet stage: every meter well below the top.
        for (int m = 0; m < simulator->meterCount(); ++m)
            simulator->setMeterLevel(m, -30.0f - (m % 7) * 3);
    }

    // The Channel tab shows the selected channel's page; a tap on an input
    // strip's EQ picture in the mixer view opens that input's EQ page.
    void channelTabAndStripTap()
    {
        QVERIFY(gui.click(QStringLiteral("viewSegment_Channel")));
        QQuickItem* view = gui.waitFor(QStringLiteral("channelView"));
        QVERIFY(view);
        QTRY_VERIFY(gui.find(QStringLiteral("equalizerView")));
        gui.screenshot(QStringLiteral("channelview-01-main-eq"));

        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + input(0)->shortName());
        QVERIFY(strip);
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("eqThumbnail"), strip)));
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(mixer->presenter()->getSelectedChannel(), input(0));
        QCOMPARE(int(ChannelPresenter::singleton()->currentChannelView()), int(ChannelPresenter::CHANNEL_VIEW_EQUALIZER));
        QTRY_VERIFY(gui.find(QStringLiteral("eqBand2"), view));
        QTRY_VERIFY(gui.find(QStringLiteral("channelViewChannelStrip"), view));
        gui.screenshot(QStringLiteral("channelview-02-input-eq"));
    }

    // A band's gain slider: one step of a drag is one message with the
    // taper's value; the mixer's value moves it back without an echo.
    void bandSliderReachesTheMixer()
    {
        Parameter* gain = input(0)->eqGainParameter(1);
        QQuickItem* slider = gui.waitFor(QStringLiteral("band2_gain"));
        QVERIFY(slider);
        QCOMPARE(parameterOf(slider), gain);
        QQuickItem* body = gui.waitFor(QStringLiteral("sliderBody"), slider);
        QQuickItem* knob = gui.waitFor(QStringLiteral("sliderKnob"), body);
        const double travel = body->width() - knob->width();
        const QPoint from = gui.at(knob, knob->width() / 2, knob->height() / 2);
        const QPoint to = from + QPoint(40, 0);
        // The knob keeps its offset from the pointer.
        const double position = qBound(0.0, (knob->x() + 40) / travel, 1.0);
        const int start = simulator->frameCount();
        stroke(from, to);
        Taper* taper = TaperDistributor::singleton()->linearNegativeFifteenToFifteen();
        QVERIFY2(std::fabs(gain->getValue().toDouble() - taper->valueFromPercent(float(position))) < 1e-3,
                 qPrintable(gain->getValue().toString()));
        expectSentOnce(gain, start);
        gui.screenshot(QStringLiteral("channelview-03-band-moved"));

        reportFromMixer(gain, SimulatedMixer::floatWord(-6.0f), input(0)->polarityParameter());
        QTRY_VERIFY(std::fabs(knob->x() - taper->percentFromValue(-6.0f) * travel) < 1e-3);
    }

    // Swiping up shows the dynamics; the compressor's threshold handle
    // dragged to the middle of the graph asks for -40 dB, in one message.
    void dynamicsHandleReachesTheMixer()
    {
        QCOMPARE(int(ChannelPresenter::singleton()->currentChannelView()), int(ChannelPresenter::CHANNEL_VIEW_EQUALIZER));
        swipe(-30);
        QTRY_COMPARE(int(ChannelPresenter::singleton()->currentChannelView()), int(ChannelPresenter::CHANNEL_VIEW_DYNAMICS));
        QQuickItem* bed = gui.waitFor(QStringLiteral("compressorBed"));
        QVERIFY(bed);
        Parameter* threshold = input(0)->compThreshParameter();
        QQuickItem* handle = gui.waitFor(QStringLiteral("compressorThresholdHandle"), bed);
        QQuickItem* graph = gui.waitFor(QStringLiteral("compressorGraph"), bed);
        const QPoint from = gui.at(handle, handle->width() / 2, handle->height() / 2);
        const QPointF centre = handle->mapToItem(graph, QPointF(handle->width() / 2, handle->height() / 2));
        const int dy = int(std::round(graph->height() / 2 - centre.y()));
        const QPoint to = from + QPoint(0, dy);
        const int start = simulator->frameCount();
        stroke(from, to);
        // The handle keeps its offset from the pointer.
        const double y = (centre.y() + dy) / graph->height();
        QVERIFY2(std::fabs(threshold->getValue().toDouble() - (-80.0 * y)) < 1e-3, qPrintable(threshold->getValue().toString()));
        QVERIFY(std::fabs(threshold->getValue().toDouble() + 40) < 0.5);
        expectSentOnce(threshold, start);
        gui.screenshot(QStringLiteral("channelview-04-dynamics"));
    }

    // The vintage compressor: the model chooser turns the block; a ratio
    // step is one message with the step's value.
    void vintageRatioReachesTheMixer()
    {
        Parameter* model = input(0)->compModelParameter();
        int start = simulator->frameCount();
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("compModelButton"))));
        QVERIFY(gui.click(QStringLiteral("modelChoice_Vintage")));
        QCOMPARE(model->getValue().toInt(), 1);
        expectSentOnce(model, start);
        QQuickItem* block = gui.waitFor(QStringLiteral("vintageCompressor"));
        QVERIFY(block);
        Parameter* ratio = input(0)->compRatioParameter();
        start = simulator->frameCount();
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("groupButton_8:1"), block)));
        QCOMPARE(ratio->getValue().toFloat(), 8.0f);
        expectSentOnce(ratio, start);
        gui.screenshot(QStringLiteral("channelview-05-vintage-compressor"));
        // Back to modern, as the mixer reports it: the page turns at once.
        reportFromMixer(model, 0, input(0)->polarityParameter());
        QTRY_VERIFY(gui.find(QStringLiteral("modernCompressor")));
    }

    // The analyser button on the EQ page switches the mixer's analyser on
    // for this channel; its bars follow the band meters.
    void analyserOnTheEqPage()
    {
        swipe(30);
        QTRY_COMPARE(int(ChannelPresenter::singleton()->currentChannelView()), int(ChannelPresenter::CHANNEL_VIEW_EQUALIZER));
        Parameter* enable = mixer->parameterModel()->rtaEnable();
        Parameter* source = mixer->parameterModel()->rtaInputChannel();
        const int start = simulator->frameCount();
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("rtaButton"))));
        QVERIFY(mixer->rtaManager()->getRtaEnabledForCurrentSource());
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(enable->getTarget(), enable->getPid()), 1u, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(int(simulator->parameter(source->getTarget(), source->getPid())),
                                  input(0)->routingSourceForRta(), TestTimeout::bound());
        QCOMPARE(framesCarrying(enable, start), 1);
        const auto level = [](int b) { return float(-42 + 30 * std::sin(b / 4.0)); };
        for (int b = 0; b < 31; ++b)
            simulator->setMeterLevel(mixer->parameterModel()->rtaMeterBand(b)->getPid(), level(b));
        QTRY_COMPARE_WITH_TIMEOUT(mixer->parameterModel()->rtaMeterBand(30)->getValue().toFloat(), level(30), TestTimeout::bound());
        gui.screenshot(QStringLiteral("channelview-06-analyser"));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("rtaButton"))));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(enable->getTarget(), enable->getPid()), 0u, TestTimeout::bound());
    }

    // An aux's graphic EQ (opened as a strip's thumbnail does): a draw
    // stroke over five skipped bands sets them on the line, one message
    // carrying each.
    void graphicEqDrawMode()
    {
        Channel* aux = mixer->channelModel()->aux(0);
        mixer->presenter()->setSelectedChannel(aux);
        ChannelPresenter::singleton()->setCurrentChannelView(ChannelPresenter::CHANNEL_VIEW_GRAPHIC_EQUALIZER);
        QQuickItem* geq = gui.waitFor(QStringLiteral("graphicEqualizer"));
        QVERIFY(geq);
        QVERIFY(gui.click(QStringLiteral("drawButton")));
        QTRY_VERIFY(geq->property("drawMode").toBool());
        QQuickItem* area = gui.waitFor(QStringLiteral("geqDrawArea"), geq);
        const double band = area->width() / 31;
        const QPoint from = gui.at(area, std::round(band * 4.5), std::round(area->height() * 0.25));
        const QPoint to = gui.at(area, std::round(band * 10.5), std::round(area->height() * 0.75));
        const int start = simulator->frameCount();
        stroke(from, to);
        const float first = aux->geqGainParameter(4)->getValue().toFloat();
        const float last = aux->geqGainParameter(10)->getValue().toFloat();
        QVERIFY(first > 0 && last < 0);
        for (int b = 4; b <= 10; ++b) {
            Parameter* p = aux->geqGainParameter(b);
            const float expected = first + (b - 4) / 6.0f * (last - first);
            QVERIFY2(std::fabs(p->getValue().toFloat() - expected) < 1e-3, qPrintable(QString::number(b)));
            expectSentOnce(p, start);
        }
        QCOMPARE(framesCarrying(aux->geqGainParameter(11), start), 0);
        gui.screenshot(QStringLiteral("channelview-07-graphic-eq-drawn"));
    }

    // I/O Patch -> Mic Pre: phantom power of input 1 in one message.
    void micPrePage()
    {
        QVERIFY(gui.click(QStringLiteral("patchButton")));
        QQuickItem* page = gui.waitFor(QStringLiteral("micPreView"));
        QVERIFY(page);
        Parameter* phantom = input(0)->preAmp48VParameter();
        const bool before = phantom->getValue().toBool();
        const int start = simulator->frameCount();
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("phantomButton1"), page)));
        QCOMPARE(phantom->getValue().toBool(), !before);
        expectSentOnce(phantom, start);
        QTRY_VERIFY(gui.find(QStringLiteral("micPreMeter1"), page));
        gui.screenshot(QStringLiteral("channelview-08-mic-pre"));
        QVERIFY(gui.click(QStringLiteral("patchButton")));
    }

    void cleanupTestCase()
    {
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestChannelView)
#include "gui_channelview.moc"
