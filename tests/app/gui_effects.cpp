// The effects view and the quick access panel in the real window, driven
// with the mouse and the keyboard, on a model-12 mixer object connected to
// the simulated mixer: a type chosen in the list reaches the mixer once and
// its rows 200 ms later (of two quick picks only the last type's rows), a
// slider's edit sends its generic word once and no other, a word from the
// mixer moves the slider without going back, and taps at a steady interval
// set the delay rows from the view and from the quick access panel. The
// preset menu stays inside the window, and a factory preset of another
// effect leaves the readout on the new effect.
// Screenshots of each state go under the build folder.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "BonjourRecord.h"
#include "CarilloAddress.h"
#include "ConnectivityManager.h"
#include "FxParameterModel.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDeviceReadoutViewModel.h"
#include "Parameter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>

#include <cstring>

namespace {

// One value a SET message from the program carried.
struct Write {
    int target;
    int pid;
    quint32 value;
};

// The values of the program's SET messages from frame `from` on, in every
// form the connection sends (single, run, multi).
QList<Write> writesSince(const SimulatedMixer& mixer, int from)
{
    QList<Write> writes;
    for (const SimFrame& f : mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), from)) {
        const CarilloAddress a = CarilloAddress::decode(f.word(1));
        const int n = f.size();
        if (a.effectiveForm() == CarilloAddress::MULTI) {
            writes << Write{ a.target, int(f.word(0)), f.word(2) };
            for (int i = 3; i + 1 < n; i += 2)
                writes << Write{ a.target, int(f.word(i)), f.word(i + 1) };
        } else if (a.effectiveForm() == CarilloAddress::RUN) {
            const int count = a.count != 0 ? a.count : n - 2;
            for (int i = 0; i < count && 2 + i < n; ++i) {
                const qint64 pid = (a.descending && count != 1) ? qint64(f.word(0)) - i : qint64(f.word(0)) + i;
                writes << Write{ a.target, int(pid), f.word(2 + i) };
            }
        }
    }
    return writes;
}

QList<quint32> valuesFor(const QList<Write>& writes, const Parameter* p)
{
    QList<quint32> values;
    for (const Write& w : writes) {
        if (w.target == p->getTarget() && w.pid == p->getPid())
            values << w.value;
    }
    return values;
}

} // namespace

class TestEffects : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestEffects(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    Parameter* typeId(int fx) const { return mixer->parameterModel()->fxTypeid(fx); }
    Parameter* generic(int fx, int n) const { return mixer->parameterModel()->fxGenericParamValue(fx, n - 1); }
    FxParameterModel* fxModel() const { return mixer->fxParameterModel(); }

    // A click without the driver's pause against double clicks, for quick
    // successions on different items.
    void quickClick(QQuickItem* item)
    {
        QVERIFY(item && item->isVisible());
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, gui.centreOf(item));
    }
    // Gives a tap button a clock of the test's own: its presses read
    // clockNow instead of the wall clock.
    void useTestClock(QQuickItem* button)
    {
        QJSEngine* engine = qjsEngine(button);
        QVERIFY(engine);
        QJSValue factory = engine->evaluate(QStringLiteral("(function (test) { return function () { return test.clockNow } })"));
        QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
        QJSValue clock = factory.call({ engine->newQObject(this) });
        QVERIFY(clock.isCallable());
        QVERIFY(button->setProperty("clock", QVariant::fromValue(clock)));
    }
    // The button pressed at each of the times (ms on the test's clock).
    void tapAt(QQuickItem* button, const QList<int>& times)
    {
        for (int t : times) {
            m_clockNow = t;
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, gui.centreOf(button));
        }
    }
    // A sentinel edit (the last generic word of the last return, which no
    // type uses) sent after everything the program had to send: once the
    // mixer holds it, any send-back of an earlier report has arrived too.
    void sentinelArrived()
    {
        Parameter* sentinel = generic(fxModel()->numberOfFxReturns() - 1, 30);
        sentinel->setValue(sentinel->getValue().toUInt() + 1, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(sentinel);
    }
    QQuickItem* effectsView() { return gui.waitFor(QStringLiteral("effectsView")); }

    int m_clockNow = 0;

public:
    Q_PROPERTY(int clockNow READ clockNow)
    int clockNow() const { return m_clockNow; }

private slots:
    void initTestCase()
    {
        QVERIFY(startOnModel12());
        QVERIFY(fxModel()->numberOfFxReturns() >= 2);
    }

    // The effects button opens the view; a type chosen in its list goes to
    // the mixer once, and the type's rows follow.
    void chooseTypeReachesTheMixer()
    {
        QVERIFY(gui.click(QStringLiteral("effectsButton")));
        QQuickItem* view = effectsView();
        QVERIFY(view);
        gui.screenshot(QStringLiteral("effects-gui-01-open"));

        const int start = simulator->frameCount();
        QVERIFY(gui.click(QStringLiteral("fxTypeButton"), view));
        QQuickItem* list = gui.waitFor(QStringLiteral("fxSelectionPopover"));
        QVERIFY(list);
        gui.screenshot(QStringLiteral("effects-gui-02-type-list"));
        QVERIFY(generic(0, 2)->getBytes() != SimulatedMixer::floatWord(250.0f));
        QVERIFY(gui.click(QStringLiteral("fxTypeCell_13"), list));
        QCOMPARE(typeId(0)->getValue().toInt(), 13);
        // The push, 200 ms later, then at the mixer.
        QTRY_COMPARE_WITH_TIMEOUT(generic(0, 2)->getBytes(), SimulatedMixer::floatWord(250.0f), TestTimeout::bound());
        for (int n = 1; n <= 5; ++n)
            waitUntilMixerHolds(generic(0, n));
        QCOMPARE(simulator->parameter(generic(0, 2)->getTarget(), generic(0, 2)->getPid()), SimulatedMixer::floatWord(250.0f));
        sentinelArrived();

        const QList<Write> writes = writesSince(*simulator, start);
        QCOMPARE(valuesFor(writes, typeId(0)), QList<quint32>{ 13u });
        // Each row's word at most once: only those that differed go.
        for (int n = 1; n <= 5; ++n)
            QVERIFY(valuesFor(writes, generic(0, n)).size() <= 1);
        QCOMPARE(valuesFor(writes, generic(0, 2)).size(), 1);
        for (int n = 6; n < 30; ++n)
            QCOMPARE(valuesFor(writes, generic(0, n)).size(), 0);
        QTRY_VERIFY(gui.find(QStringLiteral("fxTap2"), view));
        gui.screenshot(QStringLiteral("effects-gui-03-stereo-delay"));
    }

    // The presets of the return's effect: the popover's panel stays inside
    // the window with its bottom edge, and its last row can be reached.
    void presetsStayInTheWindow()
    {
        QQuickItem* view = effectsView();
        QVERIFY(view);
        QVERIFY(gui.click(QStringLiteral("fxPresetsButton"), view));
        QQuickItem* popover = gui.find(QStringLiteral("presetPopover"), nullptr, false);
        QVERIFY(GuiDriver::waitShown(popover));
        QQuickItem* panel = gui.waitFor(QStringLiteral("popoverPanel"), popover);
        QVERIFY(GuiDriver::waitAtRest(panel));
        gui.screenshot(QStringLiteral("effects-gui-06-presets"));
        const QRectF inWindow = panel->mapRectToItem(window()->contentItem(), QRectF(0, 0, panel->width(), panel->height()));
        const QRectF content(0, 0, window()->contentItem()->width(), window()->contentItem()->height());
        // Its bottom edge in sight, the edge margin above the window's.
        const qreal margin = popover->property("edgeMargin").toReal();
        QVERIFY(margin > 0);
        QVERIFY2(content.adjusted(0, 0, 0, -margin).contains(inWindow),
                 qPrintable(QStringLiteral("panel %1,%2 %3x%4 in %5x%6")
                                .arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width())
                                .arg(inWindow.height()).arg(content.width()).arg(content.height())));
        // A press outside closes it.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, window()->height() - 5));
        QVERIFY(GuiDriver::waitShown(popover, false));
    }

    // A factory preset of another effect recalled from the menu: the
    // readout, which showed a row of the return's former effect, reads the
    // new effect on the same return.
    void presetOfAnotherEffectLeavesNoFormerRowInTheReadout()
    {
        QQuickItem* view = effectsView();
        QVERIFY(view);
        QVERIFY(gui.click(QStringLiteral("fxPresetsButton"), view));
        QQuickItem* popover = gui.find(QStringLiteral("presetPopover"), nullptr, false);
        QVERIFY(GuiDriver::waitShown(popover));
        const int former = typeId(0)->getValue().toInt();
        QVERIFY(former != 0);
        // A typed row of the former effect shown, as a slider's edit leaves it.
        mixer->readoutViewModel()->setCurrentParameter(fxModel()->parameterAt(0, former, 1), true);
        QCOMPARE(gui.textOf(QStringLiteral("readoutChannelName")), QStringLiteral("FX 1"));
        const QString formerRow = gui.textOf(QStringLiteral("readoutParameterName"));
        QVERIFY(!formerRow.isEmpty());
        // "Cathedral - Choir", first of the factory rows.
        QQuickItem* preset = gui.waitFor(QStringLiteral("factoryPreset_0"), popover);
        QVERIFY(preset);
        QVERIFY(gui.click(preset));
        if (GuiDriver::waitShown(gui.find(QStringLiteral("genericDialog"), nullptr, false)))
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_VERIFY_WITH_TIMEOUT(typeId(0)->getValue().toInt() != former, TestTimeout::bound());
        const QString effect = fxModel()->nameForFxType(typeId(0)->getValue().toInt());
        QTRY_COMPARE_WITH_TIMEOUT(mixer->readoutViewModel()->getValues(), QStringList { effect }, TestTimeout::bound());
        QCOMPARE(mixer->readoutViewModel()->getLastChangedParameter(), typeId(0));
        QCOMPARE(gui.textOf(QStringLiteral("readoutChannelName")), QStringLiteral("FX 1"));
        QVERIFY(gui.textOf(QStringLiteral("readoutParameterName")) != formerRow);
        QVERIFY(GuiDriver::waitShown(popover, false));
        gui.screenshot(QStringLiteral("effects-gui-07-preset-of-another-effect"));

        // The return runs its former effect again, with that effect's own
        // values, as the functions after this one expect.
        QVERIFY(gui.click(QStringLiteral("fxTypeButton"), view));
        QQuickItem* list = gui.waitFor(QStringLiteral("fxSelectionPopover"));
        QVERIFY(list);
        QVERIFY(gui.click(QStringLiteral("fxTypeCell_%1").arg(former), list));
        QCOMPARE(typeId(0)->getValue().toInt(), former);
        QTRY_COMPARE_WITH_TIMEOUT(generic(0, 2)->getBytes(), SimulatedMixer::floatWord(250.0f), TestTimeout::bound());
        for (int n = 1; n <= 5; ++n)
            waitUntilMixerHolds(generic(0, n));
    }

    // Two picks within the delay: the type goes twice, and only the last
    // type's rows follow.
    void twoQuickPicksPushOnlyTheLast()
    {
        QQuickItem* view = effectsView();
        QVERIFY(gui.click(QStringLiteral("fxTab_1"), view));
        QTRY_COMPARE(view->property("fxIndex").toInt(), 1);
        QQuickItem* typeButton = gui.waitFor(QStringLiteral("fxTypeButton"), view);
        QQuickItem* list = gui.find(QStringLiteral("fxSelectionPopover"), nullptr, false);
        QVERIFY(list);

        QVERIFY(generic(1, 2)->getBytes() != SimulatedMixer::floatWord(250.0f));
        const int start = simulator->frameCount();
        QElapsedTimer picks;
        picks.start();
        quickClick(typeButton);
        quickClick(gui.find(QStringLiteral("fxTypeCell_7"), list));
        quickClick(typeButton);
        quickClick(gui.find(QStringLiteral("fxTypeCell_11"), list));
        const qint64 took = picks.elapsed();
        QCOMPARE(typeId(1)->getValue().toInt(), 11);
        if (took >= 200)
            QSKIP("the two picks took 200 ms or more on this machine, so the first one's push was due");

        // The mono delay's push; the hall's, had it been kept, came before.
        QTRY_COMPARE_WITH_TIMEOUT(generic(1, 2)->getBytes(), SimulatedMixer::floatWord(250.0f), TestTimeout::bound());
        waitUntilMixerHolds(generic(1, 2));
        sentinelArrived();
        const QList<Write> writes = writesSince(*simulator, start);
        // Both picks, unless one send phase took them together: the last is
        // the mono delay.
        const QList<quint32> types = valuesFor(writes, typeId(1));
        QVERIFY(types == (QList<quint32>{ 7u, 11u }) || types == QList<quint32>{ 11u });
        // The hall's rows 6 to 13 never went to the mixer; the mono delay
        // has rows 1 to 5 only.
        for (int n = 6; n < 30; ++n)
            QCOMPARE(valuesFor(writes, generic(1, n)).size(), 0);
        QVERIFY(valuesFor(writes, generic(1, 2)).size() == 1);
    }

    // A slider moved once sends its generic word once and no other; a word
    // from the mixer moves the slider and nothing goes back.
    void sliderSendsOnceAndFollowsTheMixer()
    {
        QQuickItem* view = effectsView();
        QVERIFY(gui.click(QStringLiteral("fxTab_0"), view));
        QTRY_COMPARE(view->property("fxIndex").toInt(), 0);
        QQuickItem* row = gui.waitFor(QStringLiteral("fxRow_4"), view);
        QVERIFY(row);
        QQuickItem* body = gui.waitFor(QStringLiteral("sliderBody"), row);
        QQuickItem* knob = gui.waitFor(QStringLiteral("sliderKnob"), body);
        Parameter* feedback = fxModel()->delay_stereo_feedback(0);
        const double travel = body->property("travel").toDouble();
        QVERIFY(travel > 0);

        QVERIFY(GuiDriver::waitAtRest(knob));
        const double before = feedback->getValue().toDouble();
        const int start = simulator->frameCount();
        const QPoint grab = knob->mapToScene(QPointF(knob->width() / 2, knob->height() / 2)).toPoint();
        const QPoint to = grab + QPoint(int(travel / 4), 0);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, grab);
        QTest::mouseMove(window(), to);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, to);
        // A quarter of the travel: a quarter of the feedback's range.
        QVERIFY2(qAbs(feedback->getValue().toDouble() - (before + 25.0)) < 1.0, qPrintable(feedback->getValue().toString()));
        QVERIFY(qAbs(knob->x() - travel * feedback->getValue().toDouble() / 100.0) < 0.5);
        waitUntilMixerHolds(generic(0, 4));
        sentinelArrived();
        QList<Write> writes = writesSince(*simulator, start);
        QCOMPARE(valuesFor(writes, generic(0, 4)), QList<quint32>{ SimulatedMixer::floatWord(feedback->getValue().toFloat()) });
        for (int n = 1; n < 30; ++n) {
            if (n != 4)
                QCOMPARE(valuesFor(writes, generic(0, n)).size(), 0);
        }
        gui.screenshot(QStringLiteral("effects-gui-04-feedback-edited"));

        // From the mixer: the slider moves to the reported value.
        const int reported = simulator->frameCount();
        simulator->consoleSetParameter(generic(0, 4)->getTarget(), generic(0, 4)->getPid(), SimulatedMixer::floatWord(80.0f));
        QTRY_COMPARE_WITH_TIMEOUT(feedback->getValue().toFloat(), 80.0f, TestTimeout::bound());
        QTRY_VERIFY(qAbs(knob->x() - travel * 0.8) < 0.5);
        QQuickItem* readout = gui.waitFor(QStringLiteral("sliderReadout"), row);
        QCOMPARE(readout->property("text").toString(), QStringLiteral("80%"));
        sentinelArrived();
        writes = writesSince(*simulator, reported);
        QCOMPARE(valuesFor(writes, generic(0, 4)).size(), 0);
    }

    // The view's keys: Right and Left walk the returns.
    void keysWalkTheReturns()
    {
        QQuickItem* view = effectsView();
        view->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Right);
        QTRY_COMPARE(view->property("fxIndex").toInt(), 1);
        QTest::keyClick(window(), Qt::Key_Left);
        QTRY_COMPARE(view->property("fxIndex").toInt(), 0);
    }

    // Taps at a steady interval on the view's "Tap L" set the left delay.
    void tapTempoOnTheView()
    {
        QQuickItem* view = effectsView();
        QQuickItem* tap = gui.waitFor(QStringLiteral("fxTap1"), view);
        QVERIFY(tap);
        QCOMPARE(tap->property("label").toString(), QStringLiteral("Tap L"));
        useTestClock(tap);
        tapAt(tap, { 20000, 20450, 20900, 21350 });
        Parameter* left = fxModel()->delay_stereo_delay(0);
        QCOMPARE(left->getValue().toFloat(), 450.0f);
        waitUntilMixerHolds(generic(0, 2));
        QCOMPARE(simulator->parameter(generic(0, 2)->getTarget(), generic(0, 2)->getPid()), SimulatedMixer::floatWord(450.0f));
    }

    // The quick access panel: a rack tile per return, and the taps of the
    // return's delay.
    void tapTempoOnTheQuickAccessPanel()
    {
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QQuickItem* panel = gui.waitFor(QStringLiteral("qapView"));
        QVERIFY(panel);
        QQuickItem* tile = gui.waitFor(QStringLiteral("quickRackTile_1"), panel);
        QVERIFY(tile);
        QCOMPARE(gui.waitFor(QStringLiteral("fxRackTileName"), tile)->property("text").toString(),
                 QStringLiteral("Mono Delay"));
        QQuickItem* tap = gui.waitFor(QStringLiteral("quickTap_1_0"), panel);
        QVERIFY(tap);
        QCOMPARE(tap->property("label").toString(), QStringLiteral("Tap"));
        QVERIFY(!gui.find(QStringLiteral("quickTap_1_1"), panel));
        // The effects panel has gone up out of the way.
        QTRY_VERIFY(!gui.find(QStringLiteral("effectsView")));
        gui.screenshot(QStringLiteral("effects-gui-05-quick-access"));

        useTestClock(tap);
        tapAt(tap, { 40000, 40375, 40750 });
        QCOMPARE(fxModel()->delay_mono_delay(1)->getValue().toFloat(), 375.0f);
        waitUntilMixerHolds(generic(1, 2));
        QCOMPARE(simulator->parameter(generic(1, 2)->getTarget(), generic(1, 2)->getPid()), SimulatedMixer::floatWord(375.0f));
    }
};

STARTUP_TEST_MAIN(TestEffects)

#include "gui_effects.moc"
