// The parameter-bound controls, the EQ editor with its analyser, the patch
// page and the picture menu driven by mouse and keyboard in the real window,
// on a model-12 mixer object connected to the simulated mixer: every gesture
// leaves the parameter at the value the taper gives, an edit reaches the
// mixer once, and a value from the mixer moves the control without being
// sent back. Also the mixer's name as the rename alert leaves it, and the
// notice of a request the connection refused. Screenshots of each state go
// under the build folder.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "BonjourRecord.h"
#include "Channel.h"
#include "ConnectivityManager.h"
#include "EqualizerWidget.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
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

#include <QCryptographicHash>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

namespace {

// Relative comparison with an absolute floor: the margin is the tolerance times the size of `b`,
// but at least the tolerance itself. Against 20000 a tolerance of 1e-3 allows 20, against 0.5 it
// allows 0.001. Only `b` scales the margin, so the expected value belongs in second place.
bool near(double a, double b, double tolerance = 1e-4)
{
    return std::fabs(a - b) <= tolerance * qMax(1.0, std::fabs(b));
}

} // namespace

// An item over the window's views and under the notice, counting the
// presses that reach it.
class PressCounter : public QQuickItem
{
public:
    // The size is taken from the parent once, so the counter covers the window as it is at
    // construction and does not follow a later resize. `parent` must not be null. Without the
    // accepted left button Qt Quick would deliver no mouse press here and the count would stay 0.
    explicit PressCounter(QQuickItem* parent)
        : QQuickItem(parent)
    {
        setSize(parent->size());
        setZ(800);
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepting the event ends its delivery here, so a press that is counted goes no further
        // down to the views beneath.
        ++presses;
        event->accept();
    }
};

// QtTest runs the slots in the order they are declared, and they share one window, one mixer and
// the page in `page`. The slots up to the text field test work on the controls page loaded at the
// start; that test unloads it, and the patch and picture tests each load and unload their own. A
// new slot has to stand where its page is loaded, and has to cope with the values the earlier ones
// leave on the mixer.
class TestControls : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestControls(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // The page under test, owned by this class. It is null after unload(), so a further unload()
    // deletes nothing and does no harm.
    QQuickItem* page = nullptr;

    // Builds a page from the test's QML folder inside the running window and returns it once it
    // has come to rest. Null means that the window has no content, that the QML did not build (its
    // errors are then printed) or that the page did not settle, so callers check the result before
    // using it.
    QQuickItem* load(const QString& file)
    {
        QQmlEngine* engine = m_harness->application->engine();
        QQmlComponent component(engine, QUrl::fromLocalFile(QStringLiteral(TESSARA_TEST_QML_DIR "/") + file));
        // In the context of the window's content, where the views live and
        // find the popovers and the dialog by id.
        QQuickItem* content = gui.waitForContent();
        if (!content)
            return nullptr;
        QObject* object = component.create(qmlContext(content));
        if (!object) {
            qWarning() << component.errors();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(object);
        // Only the visual parent is set here. The item is shown and laid out in the window's
        // content, but that does not make the content its owner; unload() has to delete it.
        item->setParentItem(content);
        item->setSize(content->size());
        item->setZ(50);  // above the frame, below the popovers and the dialog
        // An object returned to C++ could otherwise come under the QML engine's garbage collector.
        // Explicit C++ ownership keeps the page alive until unload() and leaves a single place
        // that deletes it.
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        if (!GuiDriver::waitAtRest(item))
            return nullptr;
        return item;
    }
    void unload()
    {
        delete page;
        page = nullptr;
    }

    // Takes a window point back into an item's own coordinates. The tests aim with whole pixels,
    // so a computed centre may be rounded on its way to the window; the expected values are worked
    // out from the point really pressed, mapped back here, and not from the one asked for.
    QPointF local(QQuickItem* item, const QPoint& p) const { return item->mapFromScene(QPointF(p)); }

    // QtTest's event times keep it clear of the clicks before.
    void doubleClick(const QPoint& p) { QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, p); }
    // Sends a wheel turn straight to the window; the handlers have run when this returns. The
    // pixel delta is left null, so a handler has to read the angle delta, where 120 is one notch
    // of an ordinary wheel and the sign gives the direction.
    void wheel(const QPoint& p, int delta)
    {
        QWheelEvent event(QPointF(p), window()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &event);
    }

    // Counts the messages from the app that set a value, numbers and strings together, beginning
    // at frame index `from`. Take `from` out of frameCount() before the gesture, or its first
    // messages are missed.
    int setFrames(int from) const
    {
        return parameterSets(from).size()
               + simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_STRING), from).size();
    }
    // A value reported by the mixer: the parameter takes it, and nothing
    // goes back to the mixer.
    void reportFromMixer(Parameter* p, quint32 raw)
    {
        // Earlier edits first reach the mixer.
        waitUntilMixerHolds(p);
        waitUntilWireDrained();
        // The starting index is taken after the wire has drained. Taken earlier, a late message of
        // a previous edit would be counted as an echo of the report.
        const int start = simulator->frameCount();
        simulator->consoleSetParameter(p->getTarget(), p->getPid(), raw);
        QTRY_COMPARE_WITH_TIMEOUT(p->getBytes(), raw, TestTimeout::bound());
        // The parameter already holds the new value here, but an echo could still be on its way.
        // Draining the wire first gives it time to arrive, so that a count of 0 means that none
        // was sent.
        waitUntilWireDrained();
        QCOMPARE(setFrames(start), 0);
    }
    // One user edit: exactly one message carries it to the mixer, which
    // then holds the parameter's word. (The edit may also mark the snapshot
    // modified, which is a message of its own.)
    void expectSentOnce(Parameter* p, int start)
    {
        waitUntilMixerHolds(p);
        waitUntilWireDrained();
        int carrying = 0;
        // A message is matched by its first word, the parameter's id, and the target is not
        // compared. Other sets after `start`, such as the one for the modified snapshot, carry
        // another id and are left out of the count.
        for (const SimFrame& f : parameterSets(start))
            carrying += f.word(0) == quint32(p->getPid());
        QCOMPARE(carrying, 1);
    }

private slots:
    void initTestCase()
    {
        // When a check in initTestCase() fails, QtTest runs none of the test slots, so the slots
        // below can rely on a connected mixer and do not check it again.
        QVERIFY(startOnModel12());

        page = load(QStringLiteral("ControlsPage.qml"));
        QVERIFY(page);
        gui.screenshot(QStringLiteral("controls-01-strip"));
    }

    void muteButtonSendsOnceAndFollowsTheMixer()
    {
        QQuickItem* button = gui.waitFor(QStringLiteral("muteButton"));
        Parameter* mute = parameterOf(button);
        QVERIFY(mute);
        const bool before = mute->getValue().toBool();
        // The frame index is read before the click, since the message may leave as soon as the
        // button is released.
        const int start = simulator->frameCount();
        QVERIFY(gui.click(button));
        QCOMPARE(mute->getValue().toBool(), !before);
        QCOMPARE(button->property("selected").toBool(), !before);
        expectSentOnce(mute, start);
        // The report is the opposite of what the click has just set, so waiting for it proves a
        // real change. With the mute off at first, the click makes it 1 and the mixer then reports
        // 0. It also leaves the mute as the test found it.
        reportFromMixer(mute, before ? 1u : 0u);
        QCOMPARE(button->property("selected").toBool(), before);
    }

    void faderFollowsItsTaper()
    {
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"));
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        Parameter* level = parameterOf(fader);
        QVERIFY(level);
        Taper* taper = TaperDistributor::singleton()->channelStripFaderTaper();
        // The distance the cap's top edge can move. At fraction p of the taper the cap lies at (1
        // - p) * travel, so the maximum is at y = 0 and the minimum at y = travel.
        const double travel = fader->property("travel").toDouble();

        // A press on the track away from the cap moves nothing.
        const QVariant untouched = level->getValue();
        // Picks the end of the track that the cap is not near: with the cap lower than y = 100 the
        // press goes 10 pixels from the top, otherwise 10 pixels from the bottom. A press that hit
        // the cap would start a real drag and spoil the check.
        const qreal away = cap->y() > 100 ? 10 : fader->height() - 10;
        gui.drag(gui.at(fader, fader->width() / 2, away), gui.at(fader, fader->width() / 2, away + 30));
        QCOMPARE(level->getValue(), untouched);

        const QPoint grab = gui.at(cap, cap->width() / 2, cap->height() / 2);
        // The cap keeps the distance between the pointer and its top edge for the whole drag. The
        // expected value therefore takes this offset off the end point first: with a travel of
        // 300, an offset of 20 and a pointer at 60, the cap's top is at 40 and the fraction is 1 -
        // 40 / 300, about 0.867.
        const double offset = local(fader, grab).y() - cap->y();
        const QPoint target = gui.at(fader, fader->width() / 2, 60);
        const int start = simulator->frameCount();
        gui.drag(grab, target);
        const double expected = taper->valueFromPercent(float(1 - (local(fader, target).y() - offset) / travel));
        QVERIFY2(near(level->getValue().toDouble(), expected), qPrintable(level->getValue().toString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(level->getTarget(), level->getPid()), level->getBytes(), TestTimeout::bound());
        // A drag passes through several positions and may send a value for more than one of them,
        // so only a lower bound is checked. What has to agree is the last value, which the line
        // before waits for on the mixer.
        QVERIFY(setFrames(start) >= 1);

        // Past the upper end: the taper's maximum.
        gui.drag(gui.at(cap, cap->width() / 2, cap->height() / 2), gui.at(fader, fader->width() / 2, -80));
        // The pointer ends 80 pixels above the fader, where the fraction would come out above 1.
        // It has to be held at 1, which gives exactly the taper's value for the top.
        QCOMPARE(level->getValue().toFloat(), taper->valueFromPercent(1));
        gui.screenshot(QStringLiteral("controls-02-fader-top"));

        // From the mixer: the cap moves to the taper's place, nothing is sent.
        reportFromMixer(level, SimulatedMixer::floatWord(-20.0f));
        QVERIFY(near(cap->y(), (1 - taper->percentFromValue(-20.0f)) * travel, 1e-3));

        // Assigned to a VCA: the ghost cap shows the level with the VCA's.
        Channel* input = mixer->channelModel()->input(0);
        Parameter* assign = input->vcaAssignParameter(0);
        Channel* vca = mixer->channelModel()->vca(0);
        // The ghost is checked only if this mixer offers the assignment and the VCA has a fader;
        // otherwise the part is passed over without a failure.
        if (assign && vca && vca->faderParameter()) {
            // The last argument lets find() return an item that is not visible. The ghost has to
            // exist and be hidden before the assignment, so a search among visible items alone
            // would not do.
            QQuickItem* ghost = gui.find(QStringLiteral("faderGhost"), fader, false);
            QVERIFY(ghost);
            QVERIFY(!ghost->isVisible());
            vca->faderParameter()->setValue(-5.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            assign->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            QTRY_VERIFY(ghost->isVisible());
            // The levels add up in decibels: the fader stands at -20 from the report above and the
            // VCA at -5, so the ghost belongs at the taper's place for -25. Changing the reported
            // level means changing this number too.
            QVERIFY(near(ghost->y(), (1 - taper->percentFromValue(-25.0f)) * travel, 1e-3));
            // The assignment is taken back so that the tests after this one find the channel
            // without a VCA. The VCA's own fader stays at -5.
            assign->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        }
    }

    void panDragsAndResets()
    {
        QQuickItem* pan = gui.waitFor(QStringLiteral("panSlider"));
        Parameter* p = parameterOf(pan);
        QVERIFY(p);
        QQuickItem* knob = gui.waitFor(QStringLiteral("sliderKnob"), pan);
        // The knob stays inside the slider, so its left edge runs from 0 to the slider's width
        // less its own.
        const double travel = pan->width() - knob->width();
        const QPoint from = gui.at(knob, knob->width() / 2, knob->height() / 2);
        const double offset = local(pan, from).x() - knob->x();
        const QPoint to = from + QPoint(-25, 0);
        gui.drag(from, to);
        // The knob's left edge maps linearly to -1 at the left end and 1 at the right. With a
        // travel of 100, a knob moved from 50 to 25 gives -1 + 2 * 25 / 100 = -0.5. The bounds
        // matter if the 25 pixel drag would run past the end.
        const double expected = qBound(-1.0, -1 + 2 * (local(pan, to).x() - offset) / travel, 1.0);
        QVERIFY2(near(p->getValue().toDouble(), expected), qPrintable(p->getValue().toString()));
        doubleClick(gui.at(pan, pan->width() / 2, pan->height() / 2));
        QCOMPARE(p->getValue(), p->getDefaultValue());
    }

    void geqSliderDragsAndResets()
    {
        QQuickItem* slider = gui.waitFor(QStringLiteral("geqSlider2"));
        Parameter* p = parameterOf(slider);
        QVERIFY(p);
        const double kh = slider->property("knobHeight").toDouble();
        const double top = slider->property("knobTop").toDouble();
        const QPoint to = gui.at(slider, slider->width() / 2, 40);
        const int start = simulator->frameCount();
        gui.drag(gui.at(slider, slider->width() / 2, top + kh / 2), to);
        // The knob's middle goes to the pointer, so half its height comes off before dividing by
        // the free travel. `f` is 0 at the top, where the maximum lies, and 1 at the bottom: for a
        // range of -12 to 12, f = 0.25 gives 12 - 24 * 0.25 = 6.
        const double f = (local(slider, to).y() - kh / 2) / (slider->height() - kh);
        const double max = p->getMax().toDouble(), min = p->getMin().toDouble();
        QVERIFY2(near(p->getValue().toDouble(), qBound(min, max - (max - min) * f, max)), qPrintable(p->getValue().toString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(p->getTarget(), p->getPid()), p->getBytes(), TestTimeout::bound());
        QVERIFY(setFrames(start) >= 1);
        // Past the end: the parameter keeps its maximum.
        gui.drag(gui.at(slider, slider->width() / 2, slider->property("knobTop").toDouble() + kh / 2), gui.at(slider, slider->width() / 2, -100));
        QCOMPARE(p->getValue().toDouble(), max);
        // The value is at its maximum and the knob at the top, so this double click near the
        // bottom edge falls on the bare track. The reset therefore has to work away from the knob
        // as well.
        doubleClick(gui.at(slider, slider->width() / 2, slider->height() - 3));
        QCOMPARE(p->getValue(), p->getDefaultValue());
        reportFromMixer(p, SimulatedMixer::floatWord(-6.0f));
        // The same mapping the other way round, from value to place. For a range of -12 to 12 the
        // value -6 lies a quarter of the way up, so the knob's top is at three quarters of the
        // free travel.
        const double knobTop = (slider->height() - kh) * (1 - (-6.0 - min) / (max - min));
        QVERIFY(near(slider->property("knobTop").toDouble(), knobTop, 1e-3));
    }

    void vintageKnobsTurnWithVerticalDrags()
    {
        QQuickItem* knob = gui.waitFor(QStringLiteral("vintageEqKnob"));
        Parameter* p = parameterOf(knob);
        QVERIFY(p);
        Taper* taper = TaperDistributor::singleton()->eqGainTaper();
        const float before = taper->percentFromValue(p->getValue().toFloat());
        const QPoint centre = gui.at(knob, knob->width() / 2, knob->height() / 2);
        gui.drag(centre, centre + QPoint(15, -40), 4);  // 40 up, sideways ignored
        // The drag moves the taper's fraction, not the value itself, by 1 for every 200 pixels: 40
        // pixels up add 0.2, so a start at 0.5 ends at 0.7. The minimum with 1 covers a knob that
        // starts too near its upper end to take the whole step.
        QVERIFY2(near(taper->percentFromValue(p->getValue().toFloat()), qMin(1.0f, before + 0.2f), 1e-3),
                 qPrintable(p->getValue().toString()));
        doubleClick(centre);
        QCOMPARE(p->getValue().toFloat(), 0.0f);
        QQuickItem* pointer = gui.waitFor(QStringLiteral("vintageEqPointer"), knob);
        // The pointer sweeps 276 degrees, from -138 at fraction 0 to 138 at fraction 1. A fraction
        // of 0.5 leaves it at 0 degrees, straight up.
        QVERIFY(near(pointer->rotation(), -138 + 276 * taper->percentFromValue(0.0f), 1e-3));

        QQuickItem* dynamics = gui.waitFor(QStringLiteral("vintageKnob"));
        Parameter* frequency = parameterOf(dynamics);
        Taper* frequencyTaper = TaperDistributor::singleton()->eqFrequencyTaper();
        const float start = frequencyTaper->percentFromValue(frequency->getValue().toFloat());
        const QPoint face = gui.at(dynamics, dynamics->width() / 2, 18 + dynamics->width() / 2);
        gui.drag(face, face + QPoint(0, 30), 3);  // down: anticlockwise
        // The same rate of 200 pixels for the full range, this time downwards: 30 pixels take off
        // 0.15, and the fraction does not fall below 0.
        QVERIFY(near(frequencyTaper->percentFromValue(frequency->getValue().toFloat()), qMax(0.0f, start - 0.15f), 1e-3));
    }

    void horizontalSlidersWithTaperAndSteps()
    {
        QQuickItem* slider = gui.waitFor(QStringLiteral("qSlider"));
        Parameter* q = parameterOf(slider);
        QVERIFY(q);
        QQuickItem* body = gui.waitFor(QStringLiteral("sliderBody"), slider);
        QQuickItem* knob = gui.waitFor(QStringLiteral("sliderKnob"), body);
        Taper* taper = TaperDistributor::singleton()->eqQTaper();
        const QPoint from = gui.at(knob, knob->width() / 2, knob->height() / 2);
        const double offset = local(body, from).x() - knob->x();
        const QPoint to = from + QPoint(40, 0);
        gui.drag(from, to);
        // The fraction of the free travel, with the grab offset taken off so that the knob does
        // not jump to the pointer. The 40 pixel drag may reach the end, hence the bounds. The
        // value then follows from the Q taper and not from a straight line.
        const double position = qBound(0.0, (local(body, to).x() - offset) / (body->width() - knob->width()), 1.0);
        QVERIFY2(near(q->getValue().toFloat(), taper->valueFromPercent(float(position))), qPrintable(q->getValue().toString()));
        QVERIFY(!gui.find(QStringLiteral("sliderReadout"), slider)->property("text").toString().isEmpty());

        // Linear with a step of 3: snapped down to a multiple.
        QQuickItem* labelled = gui.waitFor(QStringLiteral("stepSlider"));
        // The labelled control wraps the real slider and hands it out through its `slider`
        // property. The parameter, the step and the body all belong to that inner item.
        QQuickItem* inner = labelled->property("slider").value<QQuickItem*>();
        inner->setProperty("stepValue", 3);
        Parameter* gain = parameterOf(inner);
        QQuickItem* innerBody = gui.waitFor(QStringLiteral("sliderBody"), inner);
        QQuickItem* innerKnob = gui.waitFor(QStringLiteral("sliderKnob"), innerBody);
        const QPoint grab = gui.at(innerKnob, innerKnob->width() / 2, innerKnob->height() / 2);
        const double grabOffset = local(innerBody, grab).x() - innerKnob->x();
        const QPoint end = grab + QPoint(37, 0);
        gui.drag(grab, end);
        const double min = gain->getMin().toDouble(), max = gain->getMax().toDouble();
        const double p = qBound(0.0, (local(innerBody, end).x() - grabOffset) / (innerBody->width() - innerKnob->width()), 1.0);
        const double v = min + (max - min) * p;
        // The step goes down to the next lower multiple, also below zero, since floor does not cut
        // towards zero: 7.9 becomes 6, and -4 becomes -6.
        QCOMPARE(gain->getValue().toDouble(), 3 * std::floor(v / 3));

        // Vertical, through the frequency taper.
        QQuickItem* vertical = gui.waitFor(QStringLiteral("verticalSlider"));
        Parameter* hpf = parameterOf(vertical);
        const double kh = vertical->property("knobHeight").toDouble();
        const double top = vertical->property("knobTop").toDouble();
        const QPoint vFrom = gui.at(vertical, vertical->width() / 2, top + kh / 2);
        const double vOffset = local(vertical, vFrom).y() - top;
        const QPoint vTo = vFrom + QPoint(0, -30);
        gui.drag(vFrom, vTo);
        // Window coordinates grow downwards while the value grows upwards, so the fraction is 1
        // less the knob's relative place. Dragging 30 pixels up raises it.
        const double vPos = qBound(0.0, 1 - (local(vertical, vTo).y() - vOffset) / (vertical->height() - kh), 1.0);
        // The taper may give a frequency outside what this parameter accepts, so the expected
        // value is held within the parameter's own limits as well.
        const double vExpected = qBound(hpf->getMin().toDouble(),
                                        double(TaperDistributor::singleton()->eqFrequencyTaper()->valueFromPercent(float(vPos))),
                                        hpf->getMax().toDouble());
        QVERIFY2(near(hpf->getValue().toFloat(), vExpected, 1e-3),
                 qPrintable(QStringLiteral("%1 vs %2").arg(hpf->getValue().toString()).arg(vExpected)));
    }

    void eqEditorHandles()
    {
        QQuickItem* editor = gui.waitFor(QStringLiteral("eqEditor"));
        auto* curve = qobject_cast<EqualizerWidget*>(gui.waitFor(QStringLiteral("eqCurve"), editor));
        QVERIFY(curve && curve->channel());
        Channel* channel = curve->channel();
        // The parameter lists count from 0 while the handles and the selected index count from 1:
        // band index 1 is `eqHandle2`, and pressing it selects 2.
        Parameter* frequency = channel->eqFrequencyParameters().at(1);
        Parameter* gain = channel->eqGainParameters().at(1);
        Parameter* q = channel->eqQParameters().at(1);
        Parameter* enable = channel->eqEnableParameter();
        if (!enable->getValue().toBool())
            enable->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Frequency and gain get fixed values, so that the handle starts at a known place away
        // from the graph's edges and the later drag of 120 to the right and 50 up has a
        // predictable end.
        frequency->setValue(1000.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        gain->setValue(0.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

        QQuickItem* handle = gui.waitFor(QStringLiteral("eqHandle2"), editor);
        QVERIFY(handle);
        const QPointF centre(curve->frequency2point(1000.f), curve->gain2point(0.f));
        // The handle may be placed a little after its parameters change. Pressing before it has
        // arrived could miss it, so the test waits for its centre to reach the computed point.
        QTRY_VERIFY(near(handle->x() + handle->width() / 2, centre.x(), 1e-3));
        // The press is deliberately off the centre, 3 pixels right and 2 up. A handle that jumped
        // to the pointer would then end up beside the expected place, and the comparison below
        // would show it.
        const QPoint pressAt = gui.at(curve, centre.x() + 3, centre.y() - 2);
        const QPointF offset = local(curve, pressAt) - centre;
        const QPoint to = gui.at(curve, centre.x() + 120, centre.y() - 50);
        const int start = simulator->frameCount();
        gui.press(pressAt);
        QCOMPARE(editor->property("selectedIndex").toInt(), 2);
        // Five moves along a straight line; the fifth lands exactly on `to`, so the release adds
        // no movement of its own.
        for (int i = 1; i <= 5; ++i)
            gui.move(pressAt + (to - pressAt) * i / 5);
        gui.screenshot(QStringLiteral("controls-03-eq-dragging"));
        gui.release(to);
        QCOMPARE(editor->property("selectedIndex").toInt(), -1);
        // The handle's centre ends at the pointer less the grab offset. Frequency and gain are
        // expected from that point, through the curve's own conversions.
        const QPointF end = local(curve, to) - offset;
        QVERIFY2(near(frequency->getValue().toFloat(), curve->point2frequency(float(end.x())), 1e-3),
                 qPrintable(frequency->getValue().toString()));
        QVERIFY2(near(gain->getValue().toFloat(), curve->point2gain(float(end.y())), 1e-3), qPrintable(gain->getValue().toString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(gain->getTarget(), gain->getPid()), gain->getBytes(), TestTimeout::bound());
        QVERIFY(setFrames(start) >= 1);

        // The wheel narrows or widens a peaking band.
        const QPoint handleAt = gui.at(handle, handle->width() / 2, handle->height() / 2);
        // The Q is read before the wheel turns, because one notch changes it by a factor: 120
        // divides it by 1.1, so 2.2 becomes 2.0, and -120 multiplies it back. The handle's place
        // is also asked for anew above, since the drag has moved it.
        const float q0 = q->getValue().toFloat();
        wheel(handleAt, 120);
        QVERIFY(near(q->getValue().toFloat(), q0 / 1.1f, 1e-3));
        wheel(handleAt, -120);
        QVERIFY(near(q->getValue().toFloat(), q0, 1e-3));

        // A double click returns the gain to its default.
        doubleClick(handleAt);
        QCOMPARE(gain->getValue(), gain->getDefaultValue());
        gui.screenshot(QStringLiteral("controls-04-eq-editor"));

        // Two fingers spread over band 3: its Q narrows by steps of 1.1,
        // closing them widens it again.
        Parameter* q3 = channel->eqQParameters().at(2);
        const float q3Start = q3->getValue().toFloat();
        QQuickItem* handle3 = gui.waitFor(QStringLiteral("eqHandle3"), editor);
        const QPoint c3 = gui.at(handle3, handle3->width() / 2, handle3->height() / 2);
        // One touch device serves the whole run. createTouchDevice() registers a new device on
        // each call, and the static keeps it to one.
        static QTouchDevice* touch = QTest::createTouchDevice();
        // Touch events carry the real time, not QtTest's: with no double-click
        // interval, the gestures' first touches never make a double tap. Qt
        // Quick delivers touches at the next frame, so each step waits for it.
        GuiDriver::setDoubleClickInterval(0);
        // A touch sequence is sent when the temporary object is destroyed, at the end of the
        // statement. Both fingers are therefore given in one statement: they reach the window as
        // one event with two points, which a pinch needs, and not as two separate touches.
        QTest::touchEvent(window(), touch).press(0, c3 - QPoint(30, 0), window()).press(1, c3 + QPoint(30, 0), window());
        QVERIFY(GuiDriver::waitFrame(window()));
        for (int i = 1; i <= 6; ++i) {
            // Each finger moves 12 pixels outwards per step. They start 60 pixels apart and end
            // 204 apart, with both still centred on the handle.
            QTest::touchEvent(window(), touch).move(0, c3 - QPoint(30 + 12 * i, 0), window()).move(1, c3 + QPoint(30 + 12 * i, 0), window());
            QVERIFY(GuiDriver::waitFrame(window()));
        }
        QTest::touchEvent(window(), touch).release(0, c3 - QPoint(102, 0), window()).release(1, c3 + QPoint(102, 0), window());
        QVERIFY(GuiDriver::waitFrame(window()));
        // Counts the steps of 1.1 between the two values: from 1.21 down to 1.0 is log(1.21) /
        // log(1.1) = 2. The number depends on how the gesture is divided up, so the test asks only
        // for a whole number of at least 1.
        const double steps = std::log(double(q3Start) / q3->getValue().toDouble()) / std::log(1.1);
        QVERIFY2(steps >= 1 && std::fabs(steps - std::round(steps)) < 1e-3,
                 qPrintable(QStringLiteral("%1 -> %2").arg(q3Start).arg(q3->getValue().toFloat())));
        QCOMPARE(channel->eqQParameters().at(1)->getValue().toFloat(), q->getValue().toFloat());  // only the nearest band
        const float q3Narrow = q3->getValue().toFloat();
        QTest::touchEvent(window(), touch).press(0, c3 - QPoint(100, 0), window()).press(1, c3 + QPoint(100, 0), window());
        QVERIFY(GuiDriver::waitFrame(window()));
        for (int i = 1; i <= 4; ++i) {
            // The reverse gesture: from 200 pixels apart, 15 less per finger and step, down to 80.
            // It does not mirror the first one exactly, so the Q only has to be wider than before
            // and need not return to its start.
            QTest::touchEvent(window(), touch).move(0, c3 - QPoint(100 - 15 * i, 0), window()).move(1, c3 + QPoint(100 - 15 * i, 0), window());
            QVERIFY(GuiDriver::waitFrame(window()));
        }
        QTest::touchEvent(window(), touch).release(0, c3 - QPoint(40, 0), window()).release(1, c3 + QPoint(40, 0), window());
        QVERIFY(GuiDriver::waitFrame(window()));
        QVERIFY(q3->getValue().toFloat() > q3Narrow);
        GuiDriver::setDoubleClickInterval();

        // A gain from the mixer moves the handle; nothing goes back.
        reportFromMixer(gain, SimulatedMixer::floatWord(6.0f));
        // The handle's centre is compared without waiting, as reportFromMixer() returns only after
        // the parameter has taken the value.
        QVERIFY(near(handle->y() + handle->height() / 2, curve->gain2point(6.f), 1e-3));
    }

    // A band at either end of the graph (20 Hz, 20 kHz) is grabbed on the
    // whole of its handle, also the half beyond the graph.
    void eqHandleAtTheGraphsEdgeIsGrabbedWhole_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<float>("frequency");
        // `side` points out of the graph: -1 to the left for the low band, 1 to the right for the
        // high one. The press point, the drag and the final comparison all take their direction
        // from it.
        QTest::addColumn<int>("side");
        QTest::newRow("low band at 20 Hz") << 0 << 20.0f << -1;
        QTest::newRow("high band at 20 kHz") << 3 << 20000.0f << 1;
    }
    void eqHandleAtTheGraphsEdgeIsGrabbedWhole()
    {
        QFETCH(int, band);
        QFETCH(float, frequency);
        QFETCH(int, side);
        QQuickItem* editor = gui.waitFor(QStringLiteral("eqEditor"));
        auto* curve = qobject_cast<EqualizerWidget*>(gui.waitFor(QStringLiteral("eqCurve"), editor));
        QVERIFY(curve && curve->channel());
        Parameter* f = curve->channel()->eqFrequencyParameters().at(band);
        Parameter* g = curve->channel()->eqGainParameters().at(band);
        f->setValue(frequency, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        g->setValue(0.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Makes sure that the parameter really accepts the end of the scale. If it were limited to
        // a value further in, the handle would not stand on the edge and the test would prove
        // nothing.
        QCOMPARE(f->getValue().toFloat(), frequency);
        QQuickItem* handle = gui.waitFor(QStringLiteral("eqHandle%1").arg(band + 1), editor);
        const QPointF centre(curve->frequency2point(frequency), curve->gain2point(0.f));
        QTRY_VERIFY(near(handle->x() + handle->width() / 2, centre.x(), 1e-3));
        QVERIFY(GuiDriver::waitFrame(window()));
        gui.screenshot(QStringLiteral("controls-05-eq-edge-band%1").arg(band + 1));
        // Beyond the graph's edge, a third of the handle out from its centre.
        const QPoint pressAt = gui.at(curve, centre.x() + side * handle->width() / 3, centre.y());
        // Guards the premise of the test. If the pressed point lay inside the curve item, grabbing
        // the handle would say nothing about the half that sticks out.
        QVERIFY(!curve->contains(local(curve, pressAt)));
        // The drag goes 80 pixels back into the graph and 30 up. With `side` at -1 the horizontal
        // part is +80, so the low band has to rise in frequency and the high band has to fall;
        // both gain level.
        const QPoint to = pressAt + QPoint(-side * 80, -30);
        const int start = simulator->frameCount();
        gui.press(pressAt);
        QCOMPARE(editor->property("selectedIndex").toInt(), band + 1);
        for (int i = 1; i <= 4; ++i)
            gui.move(pressAt + (to - pressAt) * i / 4);
        gui.release(to);
        QVERIFY2(side < 0 ? f->getValue().toFloat() > frequency : f->getValue().toFloat() < frequency,
                 qPrintable(f->getValue().toString()));
        QVERIFY(g->getValue().toFloat() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(f->getTarget(), f->getPid()), f->getBytes(), TestTimeout::bound());
        QVERIFY(setFrames(start) >= 1);
        // Both bands share the mixer with the next row and with the tests that follow, so the
        // frequency goes back to its default and the gain to 0.
        f->setValue(f->getDefaultValue(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        g->setValue(0.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }

    // The editor shows the analyser while the mixer's analyser is on for the
    // channel on view: the bars with their held peaks, or in spectrum mode
    // the spectrogram fed by the mixer's analyser; when the mixer switches
    // it off, they go.
    void eqEditorFollowsTheAnalyser()
    {
        QQuickItem* editor = gui.waitFor(QStringLiteral("eqEditor"));
        QVERIFY(editor);
        RtaManager* rta = mixer->rtaManager();
        Parameter* enable = mixer->parameterModel()->rtaEnable();
        QVERIFY(rta && enable);
        Channel* channel = mixer->channelModel()->input(0);
        // The editor shows the analyser for the channel on view, so the channel is selected first.
        // Switching the analyser on for another one would not bring up the bars.
        mixer->presenter()->setSelectedChannel(channel);
        QVERIFY(!editor->property("analyserOn").toBool());
        QVERIFY(!gui.find(QStringLiteral("rtaBar0"), editor));

        // A quiet room, then one band's level from the mixer.
        for (int i = 0; i < 31; ++i)
            simulator->setMeterLevel(mixer->parameterModel()->rtaMeterBand(i)->getPid(), -60.0f - i);
        rta->setRtaEnabled(true, channel);
        QTRY_VERIFY(editor->property("analyserOn").toBool());
        // The editor follows the app's own state and may change before the mixer has heard of it,
        // so the mixer's copy is awaited separately. For this first input the word is 1; 0 means
        // off, as the console sends it further down.
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(enable->getTarget(), enable->getPid()), 1u, TestTimeout::bound());
        QVERIFY(gui.find(QStringLiteral("rtaBar0"), editor));
        QVERIFY(gui.find(QStringLiteral("rtaBar30"), editor));
        // The band's bar rises and its peak shows.
        const int band = mixer->parameterModel()->rtaMeterBand(12)->getPid();
        simulator->setMeterLevel(band, -12.0f);
        QQuickItem* peak = gui.waitFor(QStringLiteral("rtaPeak12"), editor);
        QVERIFY(peak);
        QTRY_VERIFY_WITH_TIMEOUT(peak->isVisible(), TestTimeout::bound());
        // The quiet bands have fallen below it.
        QQuickItem* quiet = gui.find(QStringLiteral("rtaBar11"), editor);
        QQuickItem* loud = gui.find(QStringLiteral("rtaBar12"), editor);
        // A bar needs time to fall, so the test waits for the quiet neighbour first. By then the
        // loud band must already stand above 0.7, and it is checked without another wait.
        QTRY_VERIFY_WITH_TIMEOUT(quiet->property("level").toDouble() < 0.4, TestTimeout::bound());
        QVERIFY(loud->property("level").toDouble() > 0.7);
        QVERIFY(GuiDriver::waitFrame(window()));
        gui.screenshot(QStringLiteral("controls-06-eq-analyser-bars"));
        for (int i = 0; i < 31; ++i)
            simulator->setMeterLevel(mixer->parameterModel()->rtaMeterBand(i)->getPid(), -300.0f);

        editor->setProperty("spectrumMode", true);
        QQuickItem* spectrogram = gui.waitFor(QStringLiteral("eqSpectrogram"), editor);
        QVERIFY(spectrogram);
        QCOMPARE(spectrogram->property("rtaManager").value<QObject*>(), static_cast<QObject*>(rta));
        QVERIFY(!gui.find(QStringLiteral("rtaBar0"), editor));
        // The count is 1 while the one spectrogram exists and drops to 0 once it is gone; the
        // timer runs along with it. A spectrogram that left without giving up its count would keep
        // the timer going, which the checks after switching off would catch.
        QCOMPARE(rta->spectroCount(), 1);
        QVERIFY(rta->isTimerRunning());
        QTRY_VERIFY(!rta->getHuesAndLightnesses().isEmpty());
        gui.screenshot(QStringLiteral("controls-06-eq-spectrogram"));

        // The console switches the analyser off.
        simulator->consoleSetParameter(enable->getTarget(), enable->getPid(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->property("analyserOn").toBool(), TestTimeout::bound());
        QTRY_VERIFY(!gui.find(QStringLiteral("eqSpectrogram"), editor));
        QCOMPARE(rta->spectroCount(), 0);
        QVERIFY(!rta->isTimerRunning());
        // Back in bar mode with the analyser still off: the bars must stay away, so it is not the
        // mode alone that brings them up. It also leaves the editor in the mode in which the test
        // found it.
        editor->setProperty("spectrumMode", false);
        QVERIFY(!gui.find(QStringLiteral("rtaBar0"), editor));
    }

    void talkbackModes()
    {
        QQuickItem* talk = gui.find(QStringLiteral("talkbackButton"));
        if (!talk)
            QSKIP("this mixer has no talkback");
        Parameter* p = qobject_cast<Parameter*>(talk->property("parameter").value<QObject*>());
        QVERIFY(p);
        const QPoint c = gui.centreOf(talk);
        // The talkback mode is an application-wide setting, not part of the button. The test
        // changes it between the gestures and sets it back to 0 at the end.
        GlobalSettings* settings = GlobalSettings::singleton();

        settings->setTalkbackMode(0);  // momentary
        gui.press(c);
        QCOMPARE(p->getValue().toBool(), true);
        gui.release(c);
        QCOMPARE(p->getValue().toBool(), false);

        settings->setTalkbackMode(1);  // latch
        QVERIFY(gui.click(talk));
        QCOMPARE(p->getValue().toBool(), true);
        QVERIFY(gui.click(talk));
        QCOMPARE(p->getValue().toBool(), false);

        settings->setTalkbackMode(2);  // auto: a tap latches, a hold is momentary
        QVERIFY(gui.click(talk));
        QCOMPARE(p->getValue().toBool(), true);
        QVERIFY(gui.click(talk));
        QCOMPARE(p->getValue().toBool(), false);
        // A hold: pressed until the button's hold timer has run out.
        QObject* hold = talk->findChild<QObject*>(QStringLiteral("talkbackHoldTimer"));
        QVERIFY(hold);
        gui.press(c);
        QVERIFY(hold->property("running").toBool());
        QTRY_VERIFY(!hold->property("running").toBool());
        QCOMPARE(p->getValue().toBool(), true);
        gui.release(c);
        QCOMPARE(p->getValue().toBool(), false);
        settings->setTalkbackMode(0);
    }

    void textFieldKeepsSixtyThreeCharacters()
    {
        QQuickItem* field = gui.waitFor(QStringLiteral("nameField"));
        const Parameter* name = mixer->channelModel()->input(0)->nameParameter();
        QVERIFY(name);
        const QString text = QString(70, QLatin1Char('x'));
        gui.typeInto(field, text);
        // The parameter is cut as soon as the text is entered, so the window never shows more than
        // the mixer keeps: 70 typed characters leave 63 on both sides. The mixer's copy arrives
        // later and is waited for.
        QCOMPARE(name->getValue().toString(), QString(63, QLatin1Char('x')));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QString(63, QLatin1Char('x')), TestTimeout::bound());
        gui.typeInto(field, QStringLiteral("Kick"));
        QCOMPARE(name->getValue().toString(), QStringLiteral("Kick"));
        gui.screenshot(QStringLiteral("controls-05-strip-edited"));
        unload();
    }

    void patchPanel()
    {
        page = load(QStringLiteral("PatchPage.qml"));
        QVERIFY(page);
        QVERIFY(gui.click(QStringLiteral("groupButton_Input A")));
        QQuickItem* panel = gui.waitFor(QStringLiteral("patchPanel"));
        QCOMPARE(panel->property("patchingType").toInt(), 1);
        QQuickItem* area = gui.waitFor(QStringLiteral("patchGridArea"), panel);
        QVariant result;
        // Functions written in QML take and return QVariant when called from C++, so the arguments
        // and the result are wrapped as such. A call with plain types would not find the function.
        QMetaObject::invokeMethod(panel, "parameterFromDestination", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, 0));
        Parameter* routing = qobject_cast<Parameter*>(result.value<QObject*>());
        QVERIFY(routing);
        const QVariant sourceList = panel->property("sources");
        QVariantList sources = sourceList.toList();
        // The property may hold a list of integers that does not convert to a list of variants,
        // and toList() then comes back empty. In that case the integers are copied one by one.
        if (sources.isEmpty()) {
            for (int source : sourceList.value<QList<int>>())
                sources << source;
        }
        // The click below uses the source at index 3, so at least four are needed.
        QVERIFY(sources.size() > 3);

        // Release on a cell: that source; on it again: no source.
        const int start = simulator->frameCount();
        // The cells are 50 pixels square and 25 is the middle of one. x = 25 is the first column,
        // destination 0, and y = 3 * 50 + 25 = 175 the fourth row, the source at index 3.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, gui.at(area, 25, 3 * 50 + 25));
        QCOMPARE(routing->getValue().toInt(), sources.at(3).toInt());
        expectSentOnce(routing, start);
        gui.screenshot(QStringLiteral("patch-01-input-a"));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, gui.at(area, 25, 3 * 50 + 25));
        QCOMPARE(routing->getValue().toInt(), 0);
        // Dragging away from the pressed cell changes nothing.
        gui.drag(gui.at(area, 25, 1 * 50 + 25), gui.at(area, 25 + 50, 1 * 50 + 25), 3);
        QCOMPARE(routing->getValue().toInt(), 0);

        // Gear menu: "Reset Patching to Default" asks first; "Yes" restores
        // the default patch.
        QVERIFY(gui.click(QStringLiteral("patchGear")));
        QVERIFY(gui.waitFor(QStringLiteral("patchAllACell")));
        gui.screenshot(QStringLiteral("patch-02-gear-menu"));
        QVERIFY(gui.click(QStringLiteral("patchResetCell")));
        QQuickItem* yes = gui.waitFor(QStringLiteral("genericDialogButton0"));
        // The button can be found while the dialog is still opening. The test waits until the
        // dialog is fully shown, so that the click is not lost.
        QVERIFY(GuiDriver::waitShown(gui.find(QStringLiteral("genericDialog"), nullptr, false)));
        QCOMPARE(gui.waitFor(QStringLiteral("genericDialogTitle"))->property("text").toString(), QStringLiteral("Reset Patching"));
        // Escape answers its "No".
        QCOMPARE(GenericDialogController::singleton()->getButtonsText(), QStringList({ "Yes", "No" }));
        // The dialog counts its buttons from 1 here, while the object names count from 0: "Yes" is
        // `genericDialogButton0` and "No" is button 2.
        QCOMPARE(GenericDialogController::singleton()->getEscapeButton(), 2);
        QVERIFY(gui.click(yes));
        QCOMPARE(routing->getValue(), routing->getDefaultValue());

        // On the USB page the input-only entries are gone. The closing
        // dialog would take the page button's click.
        QTRY_VERIFY_WITH_TIMEOUT(!gui.find(QStringLiteral("genericDialogButton0")), TestTimeout::bound());
        QVERIFY(gui.click(QStringLiteral("groupButton_USB")));
        QTRY_COMPARE_WITH_TIMEOUT(gui.waitFor(QStringLiteral("patchPanel"))->property("patchingType").toInt(), 3, TestTimeout::bound());
        QVERIFY(gui.click(QStringLiteral("patchGear")));
        QTRY_VERIFY_WITH_TIMEOUT(!gui.find(QStringLiteral("patchAllACell")), TestTimeout::bound());
        QVERIFY(gui.waitFor(QStringLiteral("patchClearCell")));
        // The point lies 5 pixels inside the window's lower left corner, outside the menu. The
        // menu has to close without one of its cells being chosen.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, window()->height() - 5));  // outside: closes
        QTRY_VERIFY(!gui.find(QStringLiteral("patchClearCell")));

        // The oscillator page: the frequency follows only the variable tone.
        QVERIFY(gui.click(QStringLiteral("groupButton_Oscillator")));
        QQuickItem* frequency = gui.waitFor(QStringLiteral("oscillatorFrequency"));
        QVERIFY(frequency);
        QVERIFY(gui.click(QStringLiteral("groupButton_On")));
        QCOMPARE(mixer->parameterModel()->functionGeneratorEnable()->getValue().toBool(), true);
        QVERIFY(gui.click(QStringLiteral("groupButton_Pink")));
        // The frequency control is switched off through its parent item, so the test looks at the
        // parent's state.
        QVERIFY(!frequency->parentItem()->isEnabled());
        QVERIFY(gui.click(QStringLiteral("groupButton_Var")));
        QCOMPARE(mixer->parameterModel()->functionGeneratorFunction()->getValue().toInt(), 5);
        QVERIFY(frequency->parentItem()->isEnabled());
        gui.screenshot(QStringLiteral("patch-03-oscillator"));
        unload();
    }

    void pictureAssignment()
    {
        page = load(QStringLiteral("PicturePage.qml"));
        QVERIFY(page);
        QObject* menu = page->property("menu").value<QObject*>();
        QVERIFY(menu);
        QTemporaryDir dir;
        const QString original = dir.filePath(QStringLiteral("stage.png"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor("#336699"));
        QVERIFY(picture.save(original));
        QFile file(original);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The hash of the chosen file is taken before the menu gets it and compared afterwards. A
        // change of content shows up even if the size of the file stays the same.
        const QByteArray before = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        file.close();

        // A file from disk: copied, made an upright 128 x 128 square and
        // given to the show; the chosen file stays as it was.
        menu->setProperty("typeOverride", QStringLiteral("SHOW"));
        QMetaObject::invokeMethod(menu, "pickedImage", Q_ARG(QVariant, original), Q_ARG(QVariant, true));
        const QStringList received = page->property("received").toStringList();
        QCOMPARE(received.size(), 1);
        QVERIFY(received.first().startsWith(QLatin1String("show:")));
        // Drops the five characters of "show:" and leaves the path of the copy. Comparing it with
        // the original proves that the show did not get the user's own file.
        const QString copy = received.first().mid(5);
        QVERIFY(copy != original);
        // The picture is 300 x 200 and so not square; a mere copy, or one scaled with its
        // proportions kept, would fail here.
        QCOMPARE(QImage(copy).size(), QSize(128, 128));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
        file.close();

        // "Clear Image" on a channel: its picture parameter becomes 0.
        Channel* channel = mixer->channelModel()->input(1);
        Parameter* image = channel->imageIndexParameter();
        QVERIFY(image);
        // A picture is set first, so that clearing it is a real change. If the parameter were 0
        // already, the check after the click would pass without the cell doing anything.
        image->setValue(3, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        menu->setProperty("typeOverride", QStringLiteral("CHANNEL"));
        menu->setProperty("channel", QVariant::fromValue<QObject*>(channel));
        QVERIFY(gui.waitFor(QStringLiteral("imageShowImagesCell")));
        gui.screenshot(QStringLiteral("picture-01-menu"));
        QVERIFY(gui.click(QStringLiteral("imageClearCell")));
        QCOMPARE(image->getValue().toInt(), 0);

        // The camera view without a camera: it says so, and "Cancel" closes it.
        QVERIFY(gui.click(QStringLiteral("imageCameraCell")));
        QQuickItem* capturer = gui.waitFor(QStringLiteral("cameraCapturer"));
        QVERIFY(capturer);
        QVERIFY(capturer->property("showCameraInterface").toBool());
        QQuickItem* status = gui.waitFor(QStringLiteral("cameraStatusText"));
        QVERIFY(status);
        QCOMPARE(status->property("text").toString(), QStringLiteral("No camera"));
        QVERIFY(!gui.find(QStringLiteral("cameraProceed")));
        QVERIFY(GuiDriver::waitAtRest(status));
        gui.screenshot(QStringLiteral("picture-02-no-camera"));
        QVERIFY(gui.click(QStringLiteral("cameraCancel")));
        QTRY_VERIFY(!capturer->property("showCameraInterface").toBool());
        QVERIFY(!capturer->isVisible());
        unload();
    }

    // The window and the mixer agree on the name: a blank one is refused in
    // the alert before anything changes; a long one is cut at a character to
    // the 63 bytes the mixer keeps, in the window as on the mixer.
    void renameKeepsWhatTheMixerHolds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // An empty `kept` marks a name that must be refused; the test body takes its other branch
        // on it. This row comes first and leaves the mixer's name as it was.
        QTest::newRow("blank refused") << "   " << "";
        // 62 letters, then a two-byte character that would end at byte 64.
        QTest::newRow("long, cut at a character") << QString(62, QLatin1Char('L')) + QString::fromUtf8("\u00fcber")
                                                   << QString(62, QLatin1Char('L'));
    }
    void renameKeepsWhatTheMixerHolds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        unload();
        QVERIFY(mixer->isOnline());
        const QString before = mixer->name();
        // The alert is part of the window and exists while hidden, so the search includes
        // invisible items. Setting `shown` then opens it without going through a menu.
        QQuickItem* alert = gui.find(QStringLiteral("deviceRenameAlert"), nullptr, false);
        QVERIFY(alert);
        alert->setProperty("shown", true);
        QQuickItem* field = gui.waitFor(QStringLiteral("renameField"));
        QVERIFY(field);
        gui.typeIntoAlertField(field, typed);
        // The spy starts after the typing and before the click, so it counts only what OK causes:
        // no request for a blank name, exactly one for a valid name.
        QSignalSpy sent(mixer, &OrvDevice::trigger_name_change);
        QVERIFY(gui.click(QStringLiteral("renameOK")));
        if (kept.isEmpty()) {
            QVERIFY(gui.waitFor(QStringLiteral("renameRefused")));
            QVERIFY(alert->property("shown").toBool());
            QCOMPARE(sent.count(), 0);
            QCOMPARE(mixer->name(), before);
            gui.screenshot(QStringLiteral("controls-07-rename-blank"));
            // Typing again takes the refusal away.
            gui.typeIntoAlertField(field, QStringLiteral("X"));
            QVERIFY(!gui.find(QStringLiteral("renameRefused")));
            QVERIFY(gui.click(QStringLiteral("renameCancel")));
            QTRY_VERIFY(!alert->isVisible());
            QCOMPARE(mixer->name(), before);
            // The simulated mixer is asked as well as the window, as a refused name must not have
            // reached either of them.
            QCOMPARE(simulator->userName(), before);
            return;
        }
        QTRY_VERIFY(!alert->isVisible());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(mixer->name(), kept);
        QTRY_COMPARE_WITH_TIMEOUT(simulator->userName(), kept, TestTimeout::bound());
    }

    // A request the connection refuses is told in the window, over it but
    // not in its way, and goes by itself.
    void refusedRequestIsShownAsANotice()
    {
        unload();
        QVERIFY(mixer->isOnline());
        QQuickItem* notice = gui.find(QStringLiteral("notice"), nullptr, false);
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        // A snapshot the mixer cannot have.
        QVERIFY(mixer->throughShowGate<ShowDoor::LoadSnapshot>(QStringLiteral("recall snapshot"), [&](const auto& pass) {
            mixer->triggerLoadSnapshot(pass, SnapshotRequest { 100, QString(), 0 });
        }));
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), TestTimeout::bound());
        QQuickItem* text = gui.find(QStringLiteral("noticeText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QStringLiteral("Snapshot 100 is out of range."));
        gui.screenshot(QStringLiteral("controls-08-refused-notice"));
        // A press on the notice reaches what lies beneath it.
        QQuickItem* panel = gui.find(QStringLiteral("noticePanel"));
        QVERIFY(panel);
        // The counter sits on the stack and lives until the end of the slot. Its destructor takes
        // it out of the window again, so it covers nothing in later tests. Its z of 800 puts it
        // above the views, where it catches what the notice lets pass.
        PressCounter below(gui.window()->contentItem());
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, gui.centreOf(panel));
        QCOMPARE(below.presses, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), TestTimeout::bound());
    }

    void cleanupTestCase()
    {
        // This slot also runs after failed tests. A failed check leaves its slot at once, before
        // the unload() at its end, so a page may still be loaded here; it is removed before the
        // connection is released.
        unload();
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestControls)
#include "gui_controls.moc"
