// The routing page, quick assign, the group configurations, the quick
// access panel, the access limits and the passcode through the program's
// own start-up, driven with the mouse and the keyboard in the real window
// on a model-12 mixer object connected to the simulated mixer: what each
// control changes is asserted on the wire (one SET per assignment, the
// name strings), each limit hides what it names in the navigation bar, the
// mixer view and the channel view, and the passcode locks the limits
// without its digits ever reaching the settings store. Screenshots of each
// state go under the build folder.

#include "TestTimeout.h"
#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "BonjourRecord.h"
#include "Channel.h"
#include "ConnectivityManager.h"
#include "GlobalSettings.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "carillo_vocabulary.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QSettings>

namespace {


} // namespace

// Drives one running window and one simulated mixer through a chain of tests that share both, so
// each slot has to leave the state the next one expects: limits off, panels closed or in a known
// place. Qt Test runs the slots in the order they are declared. A typical test clicks a control,
// checks the parameter in the program, waits until the mixer holds the same value, drains the wire
// and then counts the frames since a remembered position. The helpers below filter those frames,
// drag, type the passcode and open the limits view.
class TestRouting : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestRouting(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // Indices here start at 0 while the object names and labels on screen start at 1: input(0) is
    // strip "1", subgroup assign 1 is "Sub2", vca(0) is "VCA1".
    OrvDeviceChannelModel* channels() const { return mixer->channelModel(); }
    // One object for the whole process, so a limit that a test leaves on still holds in the tests
    // after it.
    AccessLimits* limits() const { return AccessLimits::singleton(); }

    // The SETs of the mixer's state (the snapshot table the channels live
    // in); the controller follow mode may send the view it shows besides.
    // The drain marker's own SETs are not counted.
    QList<SimFrame> stateSets(int start, const Parameter* like) const
    {
        // The target sits in bits 8 to 15 of a frame's second word: a word of 0x1203 gives 0x12,
        // that is 18. Only the target is compared, not the parameter, so a SET for another
        // parameter of the same target is counted too. That is how a test notices that a click
        // sent more than it should.
        QList<SimFrame> list;
        for (const SimFrame& f : parameterSets(start)) {
            if (int((f.word(1) >> 8) & 0xFF) == like->getTarget())
                list << f;
        }
        return list;
    }
    // Drags with the mouse from one item's centre to another's.
    void drag(QQuickItem* from, QQuickItem* to)
    {
        // Both items must have stopped moving before their centres are read; an item still sliding
        // would leave the press or the release at a stale point. A failed check returns from this
        // helper only: the test is marked as failed, but its caller carries on.
        QVERIFY(GuiDriver::waitAtRest(from) && GuiDriver::waitAtRest(to));
        const QPoint a = gui.centreOf(from);
        const QPoint b = gui.centreOf(to);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, a);
        // The pointer travels in eight steps, since a drag starts only once the pointer has moved
        // past a threshold with the button held. From x = 100 to x = 180 the moves go to 110, 120
        // and so on, and the eighth lands exactly on the target's centre before the release.
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(window(), a + (b - a) * i / 8);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, b);
        QVERIFY(GuiDriver::waitFrame(window()));
    }
    void tapCode(const QString& code)
    {
        // Each digit has its own key on the pad, so "7395" clicks key7, key3, key9 and key5 in
        // turn.
        for (const QChar digit : code)
            QVERIFY(gui.click(QStringLiteral("key") + digit));
    }
    void openAccessLimits()
    {
        // The setup button closes the panel when it is already open, so it is clicked only if the
        // limits view is not there. This lets a test call the helper whatever the one before it
        // left open, and call it again halfway through.
        if (!gui.find(QStringLiteral("accessLimitsView"))) {
            QVERIFY(gui.click(QStringLiteral("setupButton")));
            QQuickItem* tabs = gui.waitFor(QStringLiteral("setupTabs"));
            QVERIFY(tabs);
            QVERIFY(gui.click(QStringLiteral("groupButton_Access Limits"), tabs));
        }
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("accessLimitsView"))));
    }

private slots:
    void initTestCase()
    {
        // If the start-up fails here, Qt Test skips the test slots, so they can rely on the mixer
        // being connected. Strip 1 at rest means the mixer view has been laid out and can be
        // clicked.
        QVERIFY(startOnModel12());
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
    }

    // A strip's routing box opens the routing page; "B" writes the A/B
    // select as 0 and an assignment button sends its own parameter alone.
    void theRoutingPageReachesTheMixer()
    {
        Channel* input = channels()->input(0);
        QVERIFY(gui.click(QStringLiteral("routingButton"), strip(QStringLiteral("1"))));
        QQuickItem* page = gui.waitFor(QStringLiteral("routingView"));
        QVERIFY(page);
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("inputRoutingView"), page)));
        gui.screenshot(QStringLiteral("routing-01-input-page"));

        Parameter* select = input->inputRoutingABSelectParameter();
        QVERIFY(select);
        // The mixer must agree with the program and the wire must be empty before the frame
        // position is taken; otherwise SETs left from the start-up would be counted as the clicks'
        // own.
        waitUntilMixerHolds(select);
        waitUntilWireDrained();
        int start = simulator->frameCount();
        QVERIFY(gui.click(QStringLiteral("sourceB"), page));
        waitUntilMixerHolds(select);
        // Source B is 0 and source A is 1. Waiting for the mixer between the two clicks makes each
        // one arrive as a change of its own.
        QCOMPARE(simulator->parameter(select->getTarget(), select->getPid()), 0u);
        QVERIFY(gui.click(QStringLiteral("sourceA"), page));
        waitUntilMixerHolds(select);
        QCOMPARE(simulator->parameter(select->getTarget(), select->getPid()), 1u);
        waitUntilWireDrained();
        // Two clicks, two SETs. The first count takes the frames that carry the select, the second
        // all frames for its target; both being 2 shows that no other parameter of that target was
        // sent in a frame of its own.
        QCOMPARE(setsCarrying(select, start), 2);
        QCOMPARE(stateSets(start, select).size(), 2);

        Parameter* sub = input->subGroupAssignParameter(1);
        // The test does not assume how the mixer starts out: the button toggles, so the expected
        // value is the opposite of what was there, true if it was false.
        const bool before = sub->getValue().toBool();
        start = simulator->frameCount();
        QVERIFY(gui.click(QStringLiteral("assign_1_Sub2"), page));
        QCOMPARE(sub->getValue().toBool(), !before);
        waitUntilMixerHolds(sub);
        // Holding the value shows only that one SET has arrived. Draining the wire lets any
        // further SET arrive too, so that a count of 1 means there was no second one.
        waitUntilWireDrained();
        QCOMPARE(stateSets(start, sub).size(), 1);
        QVERIFY(carries(stateSets(start, sub).first(), sub));
        gui.screenshot(QStringLiteral("routing-02-assigned"));

        // The VCA's page assigns channels to it.
        Parameter* vcaAssign = channels()->input(2)->vcaAssignParameter(0);
        // Selecting the VCA through the presenter while the routing page is open swaps the page's
        // content: it now lists channels to assign to the master instead of buses for an input.
        // Its button "assign_3_VCA1" belongs to input(2) and vca(0).
        mixer->presenter()->setSelectedChannel(channels()->vca(0));
        QQuickItem* reverse = gui.waitFor(QStringLiteral("masterReverseAssignments"));
        QVERIFY(reverse);
        start = simulator->frameCount();
        QVERIFY(gui.click(QStringLiteral("assign_3_VCA1"), reverse));
        waitUntilMixerHolds(vcaAssign);
        waitUntilWireDrained();
        QCOMPARE(stateSets(start, vcaAssign).size(), 1);
        QVERIFY(carries(stateSets(start, vcaAssign).first(), vcaAssign));
        QVERIFY(GuiDriver::waitAtRest(reverse));
        gui.screenshot(QStringLiteral("routing-03-vca-page"));
        // Back to the mixer view, because the next test looks for its strips there.
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
        QVERIFY(gui.waitFor(QStringLiteral("mixerView")));
    }

    // The channel menu's "QuickAssign" opens the panel; a name tile dragged
    // onto a strip names the channel on the mixer.
    void quickAssignNamesAStrip()
    {
        // Strip "2" is input(1). The name box serves twice in this test: a click opens the channel
        // menu, and later it is the place where the tile is dropped.
        QVERIFY(gui.click(QStringLiteral("nameBox"), strip(QStringLiteral("2"))));
        QVERIFY(GuiDriver::waitShown(gui.waitFor(QStringLiteral("channelPopover"))));
        QVERIFY(gui.click(QStringLiteral("quickAssignCell")));
        QQuickItem* panel = gui.waitFor(QStringLiteral("quickAssignView"));
        QVERIFY(GuiDriver::waitAtRest(panel));
        gui.screenshot(QStringLiteral("routing-04-quick-assign"));

        const Parameter* name = channels()->input(1)->nameParameter();
        QQuickItem* kick = gui.waitFor(QStringLiteral("quickAssignTile_0"), panel);
        QVERIFY(kick);
        // Checks what the tile stands for before it is dragged, so a changed tile order fails here
        // and not as a wrong name on the mixer.
        QCOMPARE(kick->property("quickAssignValue").toString(), QStringLiteral("Kick"));
        drag(kick, gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("2"))));
        // The program's own value has changed as soon as the drop is handled, so it is compared at
        // once; the mixer gets the name over the wire and is given time.
        QCOMPARE(name->getValue().toString(), QStringLiteral("Kick"));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Kick"), TestTimeout::bound());

        // A colour tile on the next strip.
        QVERIFY(gui.click(QStringLiteral("groupButton_Colors"), panel));
        QQuickItem* colour = gui.waitFor(QStringLiteral("quickAssignTile_4"), panel);
        QVERIFY(colour);
        // The tile's number is the colour index it sets: tile 4 dropped on strip "3" makes the
        // colour index of input(2) equal 4.
        Parameter* colourIndex = channels()->input(2)->colorIndexParameter();
        drag(colour, gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("3"))));
        QCOMPARE(colourIndex->getValue().toInt(), 4);
        waitUntilMixerHolds(colourIndex);
        QVERIFY(GuiDriver::waitFrame(window()));
        gui.screenshot(QStringLiteral("routing-05-quick-assigned"));
        QVERIFY(gui.click(QStringLiteral("quickAssignClose"), panel));
        QTRY_VERIFY(!gui.find(QStringLiteral("quickAssignView")));
    }

    // Renames the first mute group in the assign panel, then puts input 4 into it from the same
    // panel. The name and the assignment travel differently: the name is looked up among the
    // mixer's strings, the assignment among its numeric parameters.
    void muteGroupRenameAndAssign()
    {
        QVERIFY(gui.click(QStringLiteral("muteSectionArea")));
        QVERIFY(gui.click(QStringLiteral("muteSelectorAssign")));
        QQuickItem* view = gui.waitFor(QStringLiteral("muteGroupAssignView"));
        QVERIFY(GuiDriver::waitAtRest(view));
        const Parameter* name = channels()->muteGroup(0)->nameParameter();
        gui.typeInto(gui.waitFor(QStringLiteral("groupNameField"), view), QStringLiteral("Drums"));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Drums"), TestTimeout::bound());

        Parameter* assign = channels()->input(3)->muteGroupAssignParameter(0);
        const bool before = assign->getValue().toBool();
        // Taken after the mixer has the new name, so only what the assign click causes is counted.
        const int start = simulator->frameCount();
        QVERIFY(gui.click(QStringLiteral("assign_4_MG1"), view));
        QCOMPARE(assign->getValue().toBool(), !before);
        waitUntilMixerHolds(assign);
        waitUntilWireDrained();
        QCOMPARE(stateSets(start, assign).size(), 1);
        QVERIFY(carries(stateSets(start, assign).first(), assign));
        gui.screenshot(QStringLiteral("routing-06-mute-group"));
        QVERIFY(gui.click(QStringLiteral("groupAssignClose"), view));
        // The column is read only once the panel has slid away, so the text checked below is that
        // of the column itself.
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("muteGroup")));
        // The selection column shows the new name.
        QQuickItem* cell = gui.waitFor(QStringLiteral("muteCell1"));
        QVERIFY(cell);
        QCOMPARE(cell->property("text").toString(), QStringLiteral("Drums"));
    }

    // The same rename for a view group, this time the second one: the panel's "View B" button has
    // to be chosen first so that the name field edits viewGroup(1).
    void viewGroupRename()
    {
        QVERIFY(gui.click(QStringLiteral("viewSectionArea")));
        QVERIFY(gui.click(QStringLiteral("viewSelectorAssign")));
        QQuickItem* view = gui.waitFor(QStringLiteral("viewGroupAssignView"));
        QVERIFY(GuiDriver::waitAtRest(view));
        QVERIFY(gui.click(QStringLiteral("groupButton_View B"), view));
        const Parameter* name = channels()->viewGroup(1)->nameParameter();
        gui.typeInto(gui.waitFor(QStringLiteral("groupNameField"), view), QStringLiteral("Band"));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Band"), TestTimeout::bound());
        gui.screenshot(QStringLiteral("routing-07-view-group"));
        QVERIFY(gui.click(QStringLiteral("groupAssignClose"), view));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("viewGroup")));
    }

    // Another controller renames a group on the mixer while its name field
    // here has the focus: an untouched field shows the mixer's name, typing
    // is kept as typed and goes nowhere before the editing ends, and Escape
    // takes back only what was typed here, back to "Other"; nothing is sent
    // after the rename.
    void escapeInAGroupNameKeepsAnotherControllersRename_data()
    {
        // Three columns: which kind of group, what is typed before the rename and what is typed
        // after it. No row fills both typing columns, so each shows one order of events.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<QString>("typedAfter");
        QTest::newRow("mute group, nothing typed") << "mute" << "" << "";
        QTest::newRow("view group, nothing typed") << "view" << "" << "";
        QTest::newRow("typed before the rename") << "mute" << "XY" << "";
        QTest::newRow("typed after the rename") << "view" << "" << "XY";
    }
    // Follows the field's text through the rename. With "XY" typed before, it reads "Drums",
    // "DrumsXY", still "DrumsXY" after the rename, then "Other" on Escape. With "XY" typed after,
    // it reads "Drums", "Other", "OtherXY", then "Other". The group's parameter is "Other" at the
    // end in both cases.
    void escapeInAGroupNameKeepsAnotherControllersRename()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typedBefore);
        QFETCH(QString, typedAfter);
        const bool mute = kind == QLatin1String("mute");
        Channel* group = mute ? channels()->muteGroup(2) : channels()->viewGroup(2);
        const Parameter* name = group->nameParameter();
        // The group starts with a name known to both sides. The mixer must hold it before the test
        // goes on, or this first name could still be on its way when the rename comes.
        QVERIFY(group->giveName(QStringLiteral("Drums")));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Drums"),
                                  TestTimeout::bound());
        // An item gets active focus only in an active window, and the keys and the focus checks
        // below depend on it.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));

        QVERIFY(gui.click(mute ? QStringLiteral("muteSectionArea") : QStringLiteral("viewSectionArea")));
        QVERIFY(gui.click(mute ? QStringLiteral("muteSelectorAssign") : QStringLiteral("viewSelectorAssign")));
        QQuickItem* view = gui.waitFor(mute ? QStringLiteral("muteGroupAssignView") : QStringLiteral("viewGroupAssignView"));
        QVERIFY(GuiDriver::waitAtRest(view));
        QVERIFY(gui.click(mute ? QStringLiteral("groupButton_Mute 3") : QStringLiteral("groupButton_View C"), view));
        QQuickItem* field = gui.waitFor(QStringLiteral("groupNameField"), view);
        QVERIFY(field);
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("Drums"));
        // The click is repeated until the field really has the focus, as a single click may come
        // before the panel is ready to take it.
        QVERIFY(QTest::qWaitFor([&] { return gui.click(field) && field->hasActiveFocus(); }, TestTimeout::bound()));
        // The click may have put the cursor anywhere in the text; End moves it behind the last
        // letter, so that the typed letters are appended.
        QTest::keyClick(window(), Qt::Key_End);
        for (const QChar c : typedBefore)
            QTest::keyClick(window(), c.toLatin1());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Drums") + typedBefore);

        // The other controller's rename, while the field has the focus.
        waitUntilWireDrained();
        // The wire is empty at this point, so the test's own "Drums" lies before this position and
        // is not taken for a name sent after the rename.
        const int renamed = simulator->frameCount();
        simulator->consoleSetString(name->getTarget(), name->getPid(), QStringLiteral("Other"));
        QTRY_COMPARE_WITH_TIMEOUT(name->getValue().toString(), QStringLiteral("Other"), TestTimeout::bound());
        QVERIFY(field->hasActiveFocus());
        // The text expected after the rename: an untouched field follows the mixer to "Other", a
        // field with typing in it keeps what it showed.
        const QString shown = typedBefore.isEmpty() ? QStringLiteral("Other") : QStringLiteral("Drums") + typedBefore;
        QCOMPARE(field->property("text").toString(), shown);
        // An untouched field has just had its text replaced, so the cursor is sent to the end
        // again before more is typed.
        QTest::keyClick(window(), Qt::Key_End);
        for (const QChar c : typedAfter)
            QTest::keyClick(window(), c.toLatin1());
        QCOMPARE(field->property("text").toString(), shown + typedAfter);
        gui.screenshot(QStringLiteral("routing-07b-%1-renamed-elsewhere").arg(kind));

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Other"));
        QCOMPARE(name->getValue().toString(), QStringLiteral("Other"));
        // Without this wait, a name sent by Escape or by the loss of focus could still be under
        // way, and the checks below would pass too early.
        waitUntilWireDrained();
        QCOMPARE(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Other"));
        // No name went out after the rename.
        const auto strings = simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_STRING), renamed);
        // Other strings may have been sent in the meantime; only a frame that carries this group's
        // name counts against the test.
        QVERIFY(std::none_of(strings.cbegin(), strings.cend(), [name](const SimFrame& f) { return carries(f, name); }));
        gui.screenshot(QStringLiteral("routing-07c-%1-escape-after-a-rename-elsewhere").arg(kind));

        QVERIFY(gui.click(QStringLiteral("groupAssignClose"), view));
        QVERIFY(gui.waitSlideoverClosed(mute ? QStringLiteral("muteGroup") : QStringLiteral("viewGroup")));
        // Takes the name off again and waits for the mixer, so the next row with the same group
        // finds it as this one did.
        QVERIFY(group->giveName(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QString(), TestTimeout::bound());
    }

    // "Clear Solo" turns off every solo on the mixer.
    void quickAccessClearsSolo()
    {
        Parameter* solo = channels()->input(4)->soloParameter();
        QVERIFY(gui.click(QStringLiteral("soloButton"), strip(QStringLiteral("5"))));
        QVERIFY(solo->getValue().toBool());
        waitUntilMixerHolds(solo);
        // A second solo on an aux, set directly as a user's change, since the strip click covers
        // only an input. Clearing must reach both kinds of channel.
        Parameter* auxSolo = channels()->aux(1)->soloParameter();
        auxSolo->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(auxSolo);
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QQuickItem* clear = gui.waitFor(QStringLiteral("clearSoloButton"));
        QVERIFY(GuiDriver::waitAtRest(clear));
        // The button is lit while solos are on and, as checked further down, goes out once they
        // are cleared.
        QVERIFY(clear->property("selected").toBool());
        gui.screenshot(QStringLiteral("routing-08-quick-access"));
        QVERIFY(gui.click(clear));
        waitUntilMixerHolds(solo);
        waitUntilMixerHolds(auxSolo);
        QCOMPARE(simulator->parameter(solo->getTarget(), solo->getPid()), 0u);
        QCOMPARE(simulator->parameter(auxSolo->getTarget(), auxSolo->getPid()), 0u);
        QTRY_VERIFY(!clear->property("selected").toBool());
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!gui.find(QStringLiteral("clearSoloButton")), TestTimeout::bound());
    }

    // In the smallest window the panel ends inside the window and scrolls:
    // "Talk" at its foot is brought into sight and talks on the mixer.
    void quickAccessTalkIsReachedInTheSmallestWindow()
    {
        // A precondition that is checked, not set: the window must already have this size, because
        // in a taller one the panel might fit whole and have nothing to scroll.
        QCOMPARE(gui.window()->size(), QSize(1024, 768));
        Parameter* talk = mixer->parameterModel()->talkbackEnable(0);
        QVERIFY(talk);
        // In this mode "Talk" latches: the first click below turns it on, the second turns it off.
        // The next test switches to mode 0, where it is on only while pressed.
        GlobalSettings::singleton()->setTalkbackMode(1);
        talk->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(talk);
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("qap")));
        QQuickItem* panel = gui.find(QStringLiteral("qapSlideover"));
        QQuickItem* flick = gui.waitFor(QStringLiteral("qapFlick"));
        QQuickItem* button = gui.waitFor(QStringLiteral("talkbackButton"));
        QVERIFY(panel && flick && button);
        // An item's rectangle in window coordinates, so that items with different parents can be
        // compared with each other.
        const auto place = [](QQuickItem* item) { return item->mapRectToScene(QRectF(QPointF(0, 0), item->size())); };
        // This local name hides the window() helper for the rest of the test, which is why the
        // window itself is reached through gui.window() here.
        const QRectF window(QPointF(0, 0), QSizeF(gui.window()->size()));
        QVERIFY(window.contains(place(panel)));
        // The panel can be scrolled at all; otherwise the wheel event below would do nothing.
        QVERIFY(flick->property("interactive").toBool());
        // In the panel's margin, where no control takes the wheel.
        const QPoint centre(int(place(flick).left()) + 4, int(place(flick).center().y()));
        QTest::mouseMove(gui.window(), centre);
        // A wheel notch is 120 units, so -2400 is twenty notches downwards in one event. The check
        // that follows shows whether that was enough to reach the foot.
        QWheelEvent wheel(QPointF(centre), QPointF(gui.window()->mapToGlobal(centre)), QPoint(), QPoint(0, -2400),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Stamped later than the test's mouse events, as the window system's
        // are: a flickable takes no wheel that seems older than the last press.
        wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::sendEvent(gui.window(), &wheel);
        // At the foot, within a pixel (the content's height need not be
        // whole pixels).
        QTRY_VERIFY(flick->property("contentY").toReal() + flick->height()
                    >= flick->property("contentHeight").toReal() - 1);
        QVERIFY(GuiDriver::waitAtRest(button));
        QVERIFY2(place(flick).contains(place(button)), "Talk inside the panel");
        QVERIFY(window.contains(place(button)));
        gui.screenshot(QStringLiteral("routing-08b-quick-access-talk"));
        // The talkback channel, which has no colour setting, in the readout:
        // its colour mark is drawn in the bar's background.
        Channel* talkback = mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_TALKBACK, 0);
        // Asserts what makes this channel the special case: it has a fader, which the readout can
        // show, but no colour index to take a colour from.
        QVERIFY(talkback && !talkback->colorIndexParameter() && talkback->faderParameter());
        mixer->readoutViewModel()->setCurrentParameter(talkback->faderParameter(), true);
        QQuickItem* mark = gui.waitFor(QStringLiteral("readoutColourMark"));
        QVERIFY(mark && mark->parentItem() && mark->parentItem()->parentItem());
        // The bar is found as the mark's grandparent in the item tree, so a change of nesting in
        // the readout has to be followed here.
        const QColor barColour = mark->parentItem()->parentItem()->property("color").value<QColor>();
        QTRY_COMPARE(mark->property("color").value<QColor>(), barColour);
        const QImage frame = gui.window()->grabWindow();
        // The grabbed image is in device pixels, the item's place in logical ones. On a display
        // with a scale of 2 the image is 2048 wide for a window of 1024, so a centre at (100, 20)
        // is looked up at (200, 40).
        const QPointF markCentre = place(mark).center() * (qreal(frame.width()) / gui.window()->width());
        // The colour property was compared above; this looks at what was really drawn. Only red,
        // green and blue are compared, not the opacity.
        QCOMPARE(QColor(frame.pixel(markCentre.toPoint())).rgb(), barColour.rgb());
        gui.screenshot(QStringLiteral("routing-08c-readout-talkback-mark"));
        QVERIFY(gui.click(button));
        waitUntilMixerHolds(talk);
        QCOMPARE(talk->getValue().toBool(), true);
        QVERIFY(gui.click(button));
        waitUntilMixerHolds(talk);
        QCOMPARE(talk->getValue().toBool(), false);
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("qap")));
    }

    // A short tap on "Talk" in momentary mode, press and release in one
    // turn of the event loop: the mixer hears talkback on, then off.
    void aShortMomentaryTalkTapReachesTheMixerAsOnThenOff()
    {
        Parameter* talk = mixer->parameterModel()->talkbackEnable(0);
        QVERIFY(talk);
        // Momentary mode: pressing turns talkback on and releasing turns it off.
        GlobalSettings::singleton()->setTalkbackMode(0);
        talk->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(talk);
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("qap")));
        QQuickItem* flick = gui.waitFor(QStringLiteral("qapFlick"));
        QQuickItem* button = gui.waitFor(QStringLiteral("talkbackButton"));
        QVERIFY(flick && button);
        // "Talk" at the panel's foot brought into sight.
        flick->setProperty("contentY", qMax(0.0, flick->property("contentHeight").toReal() - flick->height()));
        QVERIFY(GuiDriver::waitAtRest(button));
        const QRectF place = button->mapRectToScene(QRectF(QPointF(0, 0), button->size()));
        // The tap below goes to a point and not to an item, so that point must lie within the
        // window.
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(window()->size())).contains(place));
        waitUntilWireDrained();
        // Set after the drain, so the "off" written at the start of the test is not among the
        // collected values.
        const int from = simulator->frameCount();
        // QTest's click delivers the press and the release before it lets
        // the event loop run.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, place.center().toPoint());
        // Both halves of the tap have been handled by now, so the value is back at false. It was
        // false before as well; that it was true in between can be seen only on the wire.
        QCOMPARE(talk->getValue().toBool(), false);
        // Collects the values sent for the talk parameter since the tap, in the order sent. A
        // frame holds a parameter number in word 0, the target within word 1 and the value in word
        // 2, then further pairs of number and value from word 3 on. A frame of seven words has two
        // such pairs, at 3 and 5.
        const auto talkValues = [&] {
            QList<quint32> values;
            for (const SimFrame& f : parameterSets(from)) {
                // Parameter numbers are compared together with the target, since the same number
                // under another target is not this parameter.
                if (int((f.word(1) >> 8) & 0xFF) != talk->getTarget())
                    continue;
                if (f.word(0) == quint32(talk->getPid()))
                    values << f.word(2);
                // The bound is i + 1, so a last word without a partner is never read as a number
                // with a value behind it.
                for (int i = 3; i + 1 < f.size(); i += 2) {
                    if (f.word(i) == quint32(talk->getPid()))
                        values << f.word(i + 1);
                }
            }
            return values;
        };
        // The wire keeps the order: once a later change has arrived, so has
        // everything the tap sent.
        waitUntilWireDrained();
        // Exactly on, then off. If the two changes had been merged into the last one, the list
        // would be a single 0, and the mixer's final state, checked next, would look the same.
        QCOMPARE(talkValues(), (QList<quint32> { 1u, 0u }));
        QCOMPARE(simulator->parameter(talk->getTarget(), talk->getPid()), 0u);
        gui.screenshot(QStringLiteral("routing-08c-talk-tapped"));
        QVERIFY(gui.click(QStringLiteral("qapButton")));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("qap")));
    }

    // Each limit, toggled in the limits view, hides what it names and
    // brings it back when turned off.
    void eachLimitHidesWhatItNames_data()
    {
        // An empty strip column means the control is looked for in the whole window. Controls that
        // sit on the strips, such as the solo button, are looked for in strip "1" alone.
        QTest::addColumn<QStringList>("limitNames");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("FX") << QStringList { "FX" } << QString() << "effectsButton";
        QTest::newRow("Devices") << QStringList { "Devices" } << QString() << "devicesButton";
        QTest::newRow("I/O Patchbay") << QStringList { "I/O Patchbay" } << QString() << "patchButton";
        QTest::newRow("Quick Access") << QStringList { "Quick Access" } << QString() << "qapButton";
        QTest::newRow("Shows") << QStringList { "Shows" } << QString() << "showsButton";
        QTest::newRow("Overview") << QStringList { "Overview" } << QString() << "viewSegment_Overview";
        // The Channel segment is expected to go when these five limits are on together, so they
        // are set and taken back as a group.
        QTest::newRow("channel pages")
            << QStringList { "FX", "Input DSP", "Input Routing", "Master DSP", "Master Routing" } << QString()
            << "viewSegment_Channel";
        QTest::newRow("Settings") << QStringList { "Settings" } << QString() << "groupButton_Settings";
        QTest::newRow("Mute Groups") << QStringList { "Mute Groups" } << QString() << "muteSection";
        QTest::newRow("View Groups") << QStringList { "View Groups" } << QString() << "viewSection";
        QTest::newRow("Masters") << QStringList { "Masters" } << QString() << "mastersSection";
        QTest::newRow("Channel Solo") << QStringList { "Channel Solo" } << "1" << "soloButton";
        QTest::newRow("Pan") << QStringList { "Pan" } << "1" << "panSlider";
        QTest::newRow("Input Routing") << QStringList { "Input Routing" } << "1" << "routingButton";
        QTest::newRow("Input DSP") << QStringList { "Input DSP" } << "1" << "eqThumbnail";
    }
    void eachLimitHidesWhatItNames()
    {
        QFETCH(QStringList, limitNames);
        QFETCH(QString, strip);
        QFETCH(QString, hidden);
        openAccessLimits();
        // The fetched column hides the inherited strip() function, hence the explicit this->.
        QQuickItem* root = strip.isEmpty() ? nullptr : this->strip(strip);
        // The control must be there first; otherwise a misspelt name in the table would pass the
        // "hidden" check without testing anything.
        QVERIFY(gui.find(hidden, root));
        for (const QString& name : limitNames)
            QVERIFY2(gui.click(QStringLiteral("limit_") + name), qPrintable(name));
        QTRY_VERIFY2(!gui.find(hidden, root), qPrintable(hidden));
        if (QTest::currentDataTag() == QLatin1String("channel pages"))
            gui.screenshot(QStringLiteral("routing-09-limits-on"));
        // The same clicks again turn the limits off. Later rows and tests rely on this, as the
        // limits outlive the test. The setup panel stays open, and the next call of
        // openAccessLimits() finds it so.
        for (const QString& name : limitNames)
            QVERIFY(gui.click(QStringLiteral("limit_") + name));
        QTRY_VERIFY2(gui.find(hidden, root), qPrintable(hidden));
    }

    // A limit on a bus takes its sends off the routing page.
    void anAuxLimitTakesItsSendAway()
    {
        openAccessLimits();
        QVERIFY(gui.click(QStringLiteral("limit_Aux 2")));
        // The label "Aux 2" belongs to aux(1). Checking the limit itself separates a click that
        // missed from a routing page that ignores the limit.
        QVERIFY(limits()->aux(1)->enabled());
        // The setup panel has to be closed completely before the strip's routing button is
        // clicked.
        QVERIFY(gui.click(QStringLiteral("setupButton")));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("setup")));
        QVERIFY(gui.click(QStringLiteral("routingButton"), strip(QStringLiteral("1"))));
        QQuickItem* page = gui.waitFor(QStringLiteral("routingView"));
        QVERIFY(page);
        // Waiting for the first aux's send shows that the page has been built, so the second one's
        // absence is due to the limit and not to a page still loading.
        QVERIFY(gui.waitFor(QStringLiteral("send_A1"), page));
        QVERIFY(!gui.find(QStringLiteral("send_A2"), page));
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
        // The limit is taken back through the same view; left on, it would stay in force for the
        // next test.
        openAccessLimits();
        QVERIFY(gui.click(QStringLiteral("limit_Aux 2")));
        QVERIFY(!limits()->aux(1)->enabled());
    }

    // The passcode locks the limits; the store holds only a digest; a wrong
    // passcode leaves them locked; the right one unlocks.
    void thePasscodeLocksAndUnlocks()
    {
        openAccessLimits();
        QVERIFY(gui.click(QStringLiteral("accessLimitsLockButton")));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("passcodeView"))));
        gui.screenshot(QStringLiteral("routing-10-passcode"));
        tapCode(QStringLiteral("7395"));
        // Setting a passcode takes two entries. The pad empties after the first one, and the
        // second must not start before that, or its digits would be added to the old ones.
        QTRY_COMPARE(gui.find(QStringLiteral("passcodeView"))->property("entry").toString(), QString());
        tapCode(QStringLiteral("7395"));
        QTRY_VERIFY(limits()->isLocked());
        QTRY_VERIFY_WITH_TIMEOUT(!gui.find(QStringLiteral("passcodeView")), TestTimeout::bound());

        // While locked, the limit's button and the menu are disabled. The click on the disabled
        // button is made all the same, and its own result is not looked at: what counts is that
        // the limit stays off.
        QQuickItem* toggle = gui.waitFor(QStringLiteral("limit_Aux 1"));
        QVERIFY(toggle);
        QVERIFY(!toggle->isEnabled());
        QVERIFY(!gui.find(QStringLiteral("accessLimitsMenuButton"))->isEnabled());
        gui.click(toggle);
        QVERIFY(!limits()->aux(0)->enabled());
        QVERIFY(GuiDriver::waitFrame(window()));
        gui.screenshot(QStringLiteral("routing-11-locked"));

        QSettings* store = limits()->store();
        // QSettings may hold changes back in memory; sync() writes them out, so the file read next
        // holds what was just stored.
        store->sync();
        QFile file(store->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read as raw bytes and not through QSettings, so the digits would be found
        // under whatever key they were written.
        const QByteArray stored = file.readAll();
        QVERIFY(stored.contains("passcodeHash"));
        QVERIFY2(!stored.contains("7395"), stored.constData());
        QVERIFY(!store->contains(QStringLiteral("passcode")));

        // A wrong passcode from the keyboard, then the right one.
        QVERIFY(gui.click(QStringLiteral("accessLimitsLockButton")));
        QQuickItem* entry = gui.waitFor(QStringLiteral("passcodeView"));
        QVERIFY(GuiDriver::waitAtRest(entry));
        // 7394 differs from the passcode in its last digit only. It is typed on the keyboard,
        // while the right code is tapped on the pad, so both ways of entry are used.
        for (const Qt::Key key : { Qt::Key_7, Qt::Key_3, Qt::Key_9, Qt::Key_4 })
            QTest::keyClick(window(), key);
        // The error count shows that the wrong code has been fully judged; only then does "still
        // locked" mean anything. The view stays open and takes the right code straight away.
        QTRY_COMPARE(entry->property("errorCount").toInt(), 1);
        QVERIFY(limits()->isLocked());
        tapCode(QStringLiteral("7395"));
        QTRY_VERIFY(!limits()->isLocked());
        QTRY_VERIFY_WITH_TIMEOUT(!gui.find(QStringLiteral("passcodeView")), TestTimeout::bound());
        // The buttons become usable again together with the unlocking, which shows that the view
        // follows the lock's state without being reopened.
        QTRY_VERIFY(gui.find(QStringLiteral("limit_Aux 1"))->isEnabled());
        QVERIFY(gui.click(QStringLiteral("setupButton")));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("setup")));
    }

    // Runs once after the last test, also when tests have failed, and waits until the window has
    // closed.
    void cleanupTestCase()
    {
        QVERIFY(releaseAndWaitClosed());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// file has to be included below it, where the class is fully known.
STARTUP_TEST_MAIN(TestRouting)
#include "gui_routing.moc"
