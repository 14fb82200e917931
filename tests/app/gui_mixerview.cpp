// The mixer view through the program's own start-up, driven with the mouse
// in the real window on a model-12 mixer object connected to the simulated
// mixer: a fader drag sends one SET per move and the readout follows; a
// value and a meter from the mixer move the strip without anything going
// back; mute and solo reach the mixer; linking through the channel menu and
// the alert sends the link switch alone; a name typed in the channel menu
// goes on Return and Tab, not on Escape, and every name field (channel,
// mute group, view group) keeps a rename from the mixer and the typing alike;
// a name given while the mixer is down is refused and said; the selection
// column's selectors choose with a press and drag; right after a switch to
// another mixer the strips scrolled to at once hold, show and send to the
// new mixer; a fader or a mute changed at each moment of a dropped
// connection ends, at rest, as the mixer holds it.
// Screenshots of each state go under the build folder.

#include "DialogPress.h"
#include "StartupHarness.h"
#include "GuiDriver.h"
#include "DesktopDialogs.h"
#include "SimulatedMixerSession.h"

#include "BonjourRecord.h"
#include "CarilloParameterRequests.h"
#include "Channel.h"
#include "ChannelLayout.h"
#include "CarilloDevice.h"
#include "ChannelLinker.h"
#include "ConnectionLifecycle.h"
#include "ConnectionTimings.h"
#include "InputChannelPresetData.h"
#include "ConnectivityManager.h"
#include "DeviceLink.h"
#include "GenericDialogController.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "Parameter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "RootPresenter.h"
#include "Taper.h"
#include "TaperDistributor.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <cstring>

// When the user changes a value as the mixer's connection drops.
enum class DropMoment { SentUnanswered, InsideASilentCut, WhileDown, WhileReconnecting, WhileTheStateIsRead };

class TestMixerView : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestMixerView(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // A second mixer of the same model, holding the show the first holds.
    std::unique_ptr<SimulatedMixer> otherMixer(const QString& name, const QString& mac)
    {
        SimulatedMixer::Config config;
        config.model = 12;
        config.userName = name;
        config.mac = mac;
        config.showCrc = mixer->currentShowSummary().crc;
        return std::make_unique<SimulatedMixer>(config);
    }
    static BonjourRecord recordOf(const QString& name, const SimulatedMixer& sim)
    {
        return BonjourRecord(QStringLiteral("Hollins\u2022") + name, QHostAddress(QHostAddress::LocalHost), sim.port());
    }
    // The devices list open with the mixers of records (as DNS-SD would
    // report them while browsing), the cell at rest.
    QQuickItem* listed(const QList<BonjourRecord>& records, const QString& cell)
    {
        if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_DEVICES
            && !gui.click(QStringLiteral("devicesButton")))
            return nullptr;
        if (!gui.waitSlideoverOpen(QStringLiteral("devices")))
            return nullptr;
        for (const BonjourRecord& record : records)
            MixerManager::singleton()->addDetectedMixerFromRecord(record);
        QQuickItem* item = gui.waitFor(cell);
        return item && GuiDriver::waitAtRest(item) ? item : nullptr;
    }

    // The channel menu of the strip labelled label opened with a click on
    // its name, and its name field focused; the field, or null on a failed
    // step (the menu goes to popover).
    QQuickItem* focusedChannelNameField(const QString& label, QQuickItem** popover)
    {
        window()->requestActivate();
        if (!QTest::qWaitForWindowActive(window()))
            return nullptr;
        if (!gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(label))))
            return nullptr;
        *popover = gui.waitFor(QStringLiteral("channelPopover"));
        if (!GuiDriver::waitShown(*popover))
            return nullptr;
        QQuickItem* field = gui.waitFor(QStringLiteral("channelNameField"), *popover);
        if (!QTest::qWaitFor([&] { return gui.click(field) && field->hasActiveFocus(); }, TestTimeout::bound()))
            return nullptr;
        return field;
    }
    // As focusedChannelNameField, and "XYZ" typed at the end of the name.
    QQuickItem* typedInNameField(const QString& label, QQuickItem** popover)
    {
        QQuickItem* field = focusedChannelNameField(label, popover);
        if (!field)
            return nullptr;
        QTest::keyClick(window(), Qt::Key_End);
        for (const char c : { 'X', 'Y', 'Z' })
            QTest::keyClick(window(), c);
        return field;
    }

    // The field of a name on the mixer, focused: the channel menu's of the
    // strip labelled "8" (input 8), or the name field of mute group 4 or view
    // group D in its panel; the menu or panel comes in *container; null on a
    // failed step.
    QQuickItem* focusedNameField(const QString& field, QQuickItem** container)
    {
        if (field == QLatin1String("channel"))
            return focusedChannelNameField(QStringLiteral("8"), container);
        window()->requestActivate();
        if (!QTest::qWaitForWindowActive(window()))
            return nullptr;
        const bool mute = field == QLatin1String("mute group");
        if (!gui.click(mute ? QStringLiteral("muteSectionArea") : QStringLiteral("viewSectionArea"))
            || !gui.click(mute ? QStringLiteral("muteSelectorAssign") : QStringLiteral("viewSelectorAssign")))
            return nullptr;
        *container = gui.waitFor(mute ? QStringLiteral("muteGroupAssignView") : QStringLiteral("viewGroupAssignView"));
        if (!*container || !GuiDriver::waitAtRest(*container)
            || !gui.click(mute ? QStringLiteral("groupButton_Mute 4") : QStringLiteral("groupButton_View D"), *container))
            return nullptr;
        QQuickItem* item = gui.waitFor(QStringLiteral("groupNameField"), *container);
        if (!item || !QTest::qWaitFor([&] { return gui.click(item) && item->hasActiveFocus(); }, TestTimeout::bound()))
            return nullptr;
        return item;
    }
    // The menu or panel of focusedNameField closed.
    bool closeNameContainer(const QString& field, QQuickItem* container)
    {
        if (field == QLatin1String("channel")) {
            container->setProperty("shown", false);
            return GuiDriver::waitShown(container, false);
        }
        return gui.click(QStringLiteral("groupAssignClose"), container)
            && gui.waitSlideoverClosed(field == QLatin1String("mute group") ? QStringLiteral("muteGroup") : QStringLiteral("viewGroup"));
    }
    // Where a strip's fader cap rests for the level: the strip fader's
    // taper over the fader's travel, 0 dB and above near the top.
    static qreal capYAt(const QQuickItem* fader, float level)
    {
        return (1 - TaperDistributor::singleton()->channelStripFaderTaper()->percentFromValue(level))
               * fader->property("travel").toDouble();
    }
    // The simulated mixer reported found (as DNS-SD reports it again after
    // a drop) until the program has sent it, from the frame from on, what
    // shows that its new connection has come as far as wanted.
    bool reportFoundUntil(const SimulatedMixer::FramePredicate& sent, int from)
    {
        const BonjourRecord record = recordOf(QStringLiteral("Simulated"), *simulator);
        return QTest::qWaitFor([&] {
            MixerManager::singleton()->addDetectedMixerFromRecord(record);
            return !simulator->framesMatching(sent, from).isEmpty();
        }, TestTimeout::bound());
    }
    // The mixer dropped by powerCycle back (DNS-SD reports it again until
    // the program connects anew) and settled.
    bool bringTheMixerBack(int from)
    {
        return reportFoundUntil(SimulatedMixer::fromApp(CARILLO_ID_GET_SOFT_INFO), from)
            && QTest::qWaitFor([&] { return mixer->isOnline(); }, TestTimeout::bound())
            && QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), mixer, 2000); }, TestTimeout::bound());
    }
    // What a row of the name tables starts from, whatever the row before
    // it left: the mixer connected and settled, no menu, panel or alert
    // open, no field focused, the pair 7-8 unlinked.
    bool startFromAQuietWindow()
    {
        if (!mixer->isOnline() && !bringTheMixerBack(simulator->frameCount()))
            return false;
        if (QQuickItem* popover = gui.find(QStringLiteral("channelPopover"), nullptr, false)) {
            if (popover->property("shown").toBool()) {
                popover->setProperty("shown", false);
                if (!GuiDriver::waitShown(popover, false))
                    return false;
            }
        }
        if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_NONE) {
            RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
            if (!QTest::qWaitFor([&] { return !gui.find(QStringLiteral("muteGroupSlideover"))
                                              && !gui.find(QStringLiteral("viewGroupSlideover")); },
                                 TestTimeout::bound()))
                return false;
        }
        if (gui.find(QStringLiteral("quickAssignView")) && gui.click(QStringLiteral("quickAssignClose"))
            && !QTest::qWaitFor([&] { return !gui.find(QStringLiteral("quickAssignView")); }, TestTimeout::bound()))
            return false;
        if (QQuickItem* focused = window()->activeFocusItem())
            focused->setFocus(false);
        if (input(6)->isLinked())
            mixer->channelLinker()->unlinkChannel(input(6));
        waitUntilWireDrained();
        return QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), mixer, 2000); }, TestTimeout::bound());
    }
    // A table row that waits on the mixer runs on a simulated mixer of its
    // own: the one before is released and ended, a new one takes its port
    // and the mixer object connects to it anew, settled, no dialog left up.
    // A failing row's waits then use up no later row's mixer, nor leave it
    // its state.
    bool onAMixerOfItsOwn()
    {
        SimulatedMixer::Config config;
        config.model = 12;
        config.meterIntervalMs = 50;
        config.port = simulator->port();
        config.showCrc = mixer->currentShowSummary().crc;
        const bool released = releaseAndWaitClosed();
        simulator.reset();
        if (!released || !QTest::qWaitFor([this] { return !mixer->isOnline(); }, TestTimeout::bound())
            || !startOnFixedPort(config)) {
            qWarning("The mixer before was not released, or no new one started on its port");
            return false;
        }
        MixerManager::singleton()->addConnectedMixerFromDetected(mixer);
        const bool connected =
            QTest::qWaitFor([this] { return mixer->isOnline(); }, TestTimeout::bound())
            && QTest::qWaitFor([this] { return mixerConnectionSettled(connectivity(), mixer, 2000); }, TestTimeout::bound())
            && QTest::qWaitFor([this] { return MixerManager::singleton()->getCurrentDevice() == mixer; }, TestTimeout::bound())
            && QTest::qWaitFor([this] { return !mixer->hasPendingReports(); }, TestTimeout::bound());
        if (!connected) {
            qWarning("The mixer object did not connect to its new mixer, settled");
            return false;
        }
        // What the row before left to say at the leave (changes it held,
        // say) is answered as the user would, so nothing covers the window.
        GenericDialogController* dialog = GenericDialogController::singleton();
        if (!QTest::qWaitFor([dialog] {
                if (dialog->isShown() && dialog->isAnswerable())
                    dialog->press(1);
                return !dialog->isShown() && dialog->waitingCount() == 0;
            }, TestTimeout::bound())) {
            qWarning("A dialog stays over the window: %s", qPrintable(dialog->getTitleText()));
            return false;
        }
        return true;
    }
    // The leave's bound for sending (closeSendingMs) set to ms, short
    // enough for a test; the bound it had, or -1 when it was not set.
    static int setLeaveBound(int ms)
    {
        int before = -1;
        queuedRun(connectivity(), [&] {
            before = ConnectionTimings::current().closeSendingMs;
            ConnectionTimings::current().closeSendingMs = ms;
        }, TestTimeout::bound());
        return before;
    }
    // The simulated mixer picked again, as found on the network, and
    // connected, settled.
    bool pickAgain(OrvDevice* device)
    {
        MixerManager::singleton()->addDetectedMixerFromRecord(recordOf(QStringLiteral("Simulated"), *simulator));
        MixerManager::singleton()->addConnectedMixerFromDetected(device);
        return QTest::qWaitFor([&] { return device->isOnline() && mixerConnectionSettled(connectivity(), device, 2000); },
                               TestTimeout::bound());
    }

    // Whether a SET of the parameter (carrying value, when one is given)
    // waits in the queue of the mixer's connection, not yet written.
    bool queuedToSend(const Parameter* p, std::optional<quint32> value = std::nullopt) const
    {
        const int pid = p->getPid();
        const int target = p->getTarget();
        OrvDevice* device = mixer;
        ConnectivityManager* manager = connectivity();
        bool queued = false;
        queuedCall(manager, [=] {
            for (CarilloDevice* c : manager->getMixerConnections()) {
                if (c->getDevice() != device)
                    continue;
                for (CarilloMessage* m : c->link().queued()) {
                    quint8 to = 0;
                    QVector<CarilloParameterWord> pairs;
                    if (!CarilloParameterRequests::readSet(*m, to, pairs) || to != target)
                        continue;
                    for (const CarilloParameterWord& pair : qAsConst(pairs)) {
                        if (int(pair.pid) == pid && (!value || pair.value == *value))
                            return true;
                    }
                }
            }
            return false;
        }, &queued, TestTimeout::bound());
        return queued;
    }

    // The channel given name through the gate, and the mixer holding it.
    bool nameHeld(Channel* channel, const QString& name)
    {
        const Parameter* parameter = channel->nameParameter();
        return channel->giveName(name)
            && QTest::qWaitFor([&] { return simulator->string(parameter->getTarget(), parameter->getPid()) == name; },
                               TestTimeout::bound());
    }

    // Strings sent since from that carry the name parameter.
    int namesSent(const Parameter* name, int from) const
    {
        const auto strings = simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_STRING), from);
        return int(std::count_if(strings.cbegin(), strings.cend(), [name](const SimFrame& f) { return carries(f, name); }));
    }

private slots:
    void initTestCase()
    {
        SimulatedMixer::Config config;
        config.meterIntervalMs = 50;
        QVERIFY(startOnModel12(config));
        QVERIFY(strip(QStringLiteral("1")));
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
        gui.screenshot(QStringLiteral("mixerview-01-connected"));
    }

    void faderDragSendsOneSetPerMoveAndTheReadoutFollows()
    {
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
        QVERIFY(fader);
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        Parameter* level = qobject_cast<Parameter*>(fader->property("parameter").value<QObject*>());
        QVERIFY(level);
        QCOMPARE(level, input(0)->faderParameter());
        waitUntilMixerHolds(level);
        waitUntilWireDrained();
        const int start = simulator->frameCount();
        QPoint p = gui.at(cap, cap->width() / 2, cap->height() / 2);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, p);
        const int moves = 5;
        for (int i = 1; i <= moves; ++i) {
            p -= QPoint(0, 40);
            QTest::mouseMove(window(), p);
            // Each move is on the wire before the next.
            waitUntilMixerHolds(level);
            QCOMPARE(setsCarrying(level, start), i);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, p);
        waitUntilWireDrained();
        QCOMPARE(setsCarrying(level, start), moves);
        // The readout shows the fader and its value.
        QCOMPARE(mixer->readoutViewModel()->getLastChangedParameter(), level);
        QCOMPARE(mixer->presenter()->getSelectedChannel(), input(0));
        QQuickItem* shown = gui.waitFor(QStringLiteral("readoutField0"));
        QVERIFY(shown);
        const QString text = mixer->readoutViewModel()->getValues().value(0);
        QVERIFY(!text.isEmpty());
        QTRY_COMPARE(shown->property("text").toString(), text);
        gui.screenshot(QStringLiteral("mixerview-02-fader-dragged"));
    }

    void theMixersValueAndMeterMoveTheStripAndNothingGoesBack()
    {
        QQuickItem* one = strip(QStringLiteral("1"));
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), one);
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        Parameter* level = input(0)->faderParameter();
        waitUntilMixerHolds(level);
        waitUntilWireDrained();
        const int start = simulator->frameCount();
        simulator->consoleSetParameter(level->getTarget(), level->getPid(), SimulatedMixer::floatWord(-40.0f));
        QTRY_COMPARE_WITH_TIMEOUT(level->getValue().toFloat(), -40.0f, TestTimeout::bound());
        const qreal expected = capYAt(fader, -40.0f);
        QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);

        // A meter reading rises in the strip's meter.
        QQuickItem* meter = gui.waitFor(QStringLiteral("stripMeter0"), one);
        QVERIFY(meter);
        simulator->setMeterLevel(input(0)->meterParameter()->getPid(), -6.0f);
        QTRY_VERIFY_WITH_TIMEOUT(meter->property("shownLevel").toDouble() > 0.8, TestTimeout::bound());
        gui.screenshot(QStringLiteral("mixerview-03-from-the-mixer"));
        waitUntilWireDrained();
        QCOMPARE(parameterSets(start).size(), 0);
        simulator->setMeterLevel(input(0)->meterParameter()->getPid(), -300.0f);
    }

    void muteAndSoloReachTheMixer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("mute") << QStringLiteral("muteButton");
        QTest::newRow("solo") << QStringLiteral("soloButton");
    }
    void muteAndSoloReachTheMixer()
    {
        QFETCH(QString, button);
        QQuickItem* item = gui.waitFor(button, strip(QStringLiteral("2")));
        QVERIFY(item);
        Parameter* p = qobject_cast<Parameter*>(item->property("parameter").value<QObject*>());
        QVERIFY(p);
        QCOMPARE(p, button == QLatin1String("muteButton") ? input(1)->muteParameter() : input(1)->soloParameter());
        const bool before = p->getValue().toBool();
        const int start = simulator->frameCount();
        QVERIFY(gui.click(item));
        QCOMPARE(p->getValue().toBool(), !before);
        QVERIFY(item->property("selected").toBool() != before);
        waitUntilMixerHolds(p);
        waitUntilWireDrained();
        QCOMPARE(setsCarrying(p, start), 1);
        gui.screenshot(QStringLiteral("mixerview-04-") + button);
        QVERIFY(gui.click(item));
        waitUntilMixerHolds(p);
    }

    void linkingThroughTheMenuAndTheAlertSendsTheLinkAlone()
    {
        // The readout on input 3: its fader pressed.
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("3"))));
        QVERIFY(gui.click(cap));
        QCOMPARE(mixer->readoutViewModel()->getLastChangedParameter(), input(2)->faderParameter());
        QQuickItem* name = gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("3")));
        QVERIFY(gui.click(name));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(popover && popover->property("shown").toBool());
        QVERIFY(GuiDriver::waitShown(popover));
        gui.screenshot(QStringLiteral("mixerview-05-channel-menu"));
        QQuickItem* cell = gui.waitFor(QStringLiteral("linkCell"));
        QVERIFY(cell);
        QCOMPARE(cell->property("text").toString(), QStringLiteral("Link Ch 3 over Ch 4"));
        QVERIFY(gui.click(cell));
        QQuickItem* title = gui.waitFor(QStringLiteral("linkerAlertTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Link Ch 3 over Ch 4?"));
        QVERIFY(GuiDriver::waitAtRest(title));
        gui.screenshot(QStringLiteral("mixerview-06-link-alert"));
        Parameter* link = input(2)->linkParameter();
        QVERIFY(link);
        const int start = simulator->frameCount();
        QCOMPARE(mixer->readoutViewModel()->getChannelNames(), QStringList { "Ch 3" });
        QVERIFY(gui.click(QStringLiteral("linkerAlertOk")));
        QVERIFY(input(2)->isLinked());
        // The readout names the pair.
        QCOMPARE(mixer->readoutViewModel()->getChannelNames(), QStringList { "Ch 3-4" });
        waitUntilMixerHolds(link);
        waitUntilWireDrained();
        const QList<SimFrame> sent = parameterSets(start);
        QCOMPARE(sent.size(), 1);
        QVERIFY(carries(sent.first(), link));
        QCOMPARE(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_STRING), start).size(), 0);
        // The pair shows once, as its left channel.
        QQuickItem* pair = strip(QStringLiteral("3-4"));
        QVERIFY(pair);
        QVERIFY(!gui.find(QStringLiteral("strip_4")));
        // Two meters: the left and the right channel's.
        QTRY_VERIFY(gui.find(QStringLiteral("stripMeter1"), pair));
        QVERIFY(GuiDriver::waitAtRest(pair));
        gui.screenshot(QStringLiteral("mixerview-07-linked"));
    }

    // "Unlink" in the channel menu of the pair's EQ page, the pair's band
    // gain dragged before: the readout shows the page's channel and the left
    // channel's value at once, with no control touched after.
    void unlinkingShowsThePagesChannelAndItsValue()
    {
        Channel* left = input(2);
        QVERIFY(left->isLinked());
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("eqThumbnail"), strip(QStringLiteral("3-4")))));
        QQuickItem* view = gui.waitFor(QStringLiteral("channelView"));
        QVERIFY(view);
        QCOMPARE(mixer->presenter()->getSelectedChannel(), left);
        QQuickItem* slider = gui.waitFor(QStringLiteral("band2_gain"), view);
        QVERIFY(GuiDriver::waitAtRest(slider));
        Parameter* gain = qobject_cast<Parameter*>(slider->property("parameter").value<QObject*>());
        QVERIFY(gain && left->eqGainParameters().contains(gain));
        QQuickItem* knob = gui.waitFor(QStringLiteral("sliderKnob"), slider);
        QVERIFY(knob);
        const QPoint from = gui.centreOf(knob);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(window(), from + QPoint(8 * i, 0));
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(24, 0));
        QVERIFY(gain->getValue().toFloat() > 0.0f);
        const QString value = mixer->readoutViewModel()->parameterValueForParameter(gain, false).value(0);
        QVERIFY(value.endsWith(QLatin1String(" dB")));
        QTRY_COMPARE(gui.textOf(QStringLiteral("readoutChannelName")), QStringLiteral("Ch 3-4"));
        QTRY_COMPARE(gui.textOf(QStringLiteral("readoutField0")), value);

        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), gui.waitFor(QStringLiteral("channelViewChannelStrip")))));
        QQuickItem* cell = gui.waitFor(QStringLiteral("linkCell"));
        QVERIFY(cell);
        QCOMPARE(cell->property("text").toString(), QStringLiteral("Unlink Ch 3-4"));
        QVERIFY(gui.click(cell));
        QVERIFY(gui.click(QStringLiteral("linkerAlertOk")));
        QVERIFY(!left->isLinked());
        QVERIFY(GuiDriver::waitShown(gui.find(QStringLiteral("linkerAlert"), nullptr, false), false));
        // The page still shows input 3, and so does the readout, with the
        // gain it kept.
        QCOMPARE(mixer->presenter()->getSelectedChannel(), left);
        QCOMPARE(gui.textOf(QStringLiteral("stripName"), gui.waitFor(QStringLiteral("channelViewChannelStrip"))), QStringLiteral("Ch 3"));
        QCOMPARE(gui.textOf(QStringLiteral("readoutChannelName")), QStringLiteral("Ch 3"));
        QCOMPARE(gui.textOf(QStringLiteral("readoutParameterName")), QStringLiteral("EQ\nBand 2 Gain"));
        QCOMPARE(gui.textOf(QStringLiteral("readoutField0")), value);
        gui.screenshot(QStringLiteral("mixerview-07b-unlinked-on-the-eq-page"));
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("3"))));
    }

    // A long name is kept as the mixer keeps it (63 bytes of UTF-8): 40
    // "ä" typed into the channel's and a mute group's name field leave 31,
    // here and on the mixer.
    void longNamesAreKeptAsTheMixerKeepsThem()
    {
        const QString typed(40, QChar(0x00E4));
        const QString kept(31, QChar(0x00E4));

        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("5")))));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        const Parameter* channelName = input(4)->nameParameter();
        gui.typeInto(gui.waitFor(QStringLiteral("channelNameField"), popover), typed);
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(channelName->getTarget(), channelName->getPid()), kept,
                                  TestTimeout::bound());
        QCOMPARE(channelName->getValue().toString(), kept);
        gui.screenshot(QStringLiteral("mixerview-08-long-channel-name"));
        popover->setProperty("shown", false);

        QVERIFY(gui.click(QStringLiteral("muteSectionArea")));
        QVERIFY(gui.click(QStringLiteral("muteSelectorAssign")));
        QQuickItem* view = gui.waitFor(QStringLiteral("muteGroupAssignView"));
        QVERIFY(GuiDriver::waitAtRest(view));
        const Parameter* groupName = mixer->channelModel()->muteGroup(1)->nameParameter();
        QVERIFY(gui.click(QStringLiteral("groupButton_Mute 2"), view));
        gui.typeInto(gui.waitFor(QStringLiteral("groupNameField"), view), typed);
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(groupName->getTarget(), groupName->getPid()), kept,
                                  TestTimeout::bound());
        QCOMPARE(groupName->getValue().toString(), kept);
        QCOMPARE(gui.waitFor(QStringLiteral("groupNameField"), view)->property("text").toString(), kept);
        gui.screenshot(QStringLiteral("mixerview-08-long-group-name"));
        QVERIFY(gui.click(QStringLiteral("groupAssignClose"), view));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("muteGroup")));
        QVERIFY(input(4)->giveName(QString()));
        QVERIFY(mixer->channelModel()->muteGroup(1)->giveName(QString()));
    }

    // Typed after a channel's name in its menu, then a key: Return and Tab
    // send the name with the typing, Escape abandons the typing (the menu
    // closes as Escape closes it, and the mixer keeps the name it had).
    void nameFieldKeysSendOrAbandonTheTyping_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("menuOpen");
        QTest::newRow("Return") << int(Qt::Key_Return) << "KickXYZ" << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "KickXYZ" << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "Kick" << false;
    }
    void nameFieldKeysSendOrAbandonTheTyping()
    {
        QFETCH(int, key);
        QFETCH(QString, sent);
        QFETCH(bool, menuOpen);
        const Parameter* name = input(5)->nameParameter();
        QVERIFY(input(5)->giveName(QStringLiteral("Kick")));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Kick"),
                                  TestTimeout::bound());
        QQuickItem* popover = nullptr;
        QQuickItem* field = typedInNameField(QStringLiteral("6"), &popover);
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("KickXYZ"));
        gui.screenshot(QStringLiteral("mixerview-08-name-typed"));
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_COMPARE(field->hasActiveFocus(), false);
        QCOMPARE(field->property("text").toString(), sent);
        QCOMPARE(popover->property("shown").toBool(), menuOpen);
        gui.screenshot(QStringLiteral("mixerview-08-name-after-%1").arg(QTest::currentDataTag()));
        popover->setProperty("shown", false);
        waitUntilWireDrained();
        QCOMPARE(simulator->string(name->getTarget(), name->getPid()), sent);
        QCOMPARE(name->getValue().toString(), sent);
        QVERIFY(input(5)->giveName(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QString(), TestTimeout::bound());
    }

    // The mixer's connection drops while a channel's name is being typed,
    // and Return comes once the program knows it is down: the mixer would
    // take its own state back over the name when it returns, so the name is
    // not taken (the field and the strip keep the mixer's) and the window
    // says it was not sent. Back, the mixer and the window agree on the name
    // it holds, which nothing sent has changed.
    void aNameTypedAsTheMixerDropsIsNeverLostSilently()
    {
        const Parameter* name = input(6)->nameParameter();
        QVERIFY(input(6)->giveName(QStringLiteral("Kick")));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Kick"),
                                  TestTimeout::bound());
        waitUntilWireDrained();
        QQuickItem* popover = nullptr;
        QQuickItem* field = typedInNameField(QStringLiteral("7"), &popover);
        QVERIFY(field);

        const int from = simulator->frameCount();
        simulator->powerCycle(200);
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QVERIFY(popover->property("shown").toBool());
        QVERIFY(field->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Kick"));
        QCOMPARE(name->getValue().toString(), QStringLiteral("Kick"));
        QQuickItem* notice = gui.find(QStringLiteral("notice"), nullptr, false);
        QVERIFY(notice);
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("noticeText")),
                 QStringLiteral("The name \"KickXYZ\" was not sent: the mixer is not connected."));
        gui.screenshot(QStringLiteral("mixerview-08c-name-not-sent-while-away"));
        popover->setProperty("shown", false);
        QVERIFY(GuiDriver::waitShown(popover, false));
        QCOMPARE(name->getValue().toString(), QStringLiteral("Kick"));

        QVERIFY(bringTheMixerBack(from));
        waitUntilWireDrained();
        QCOMPARE(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Kick"));
        QCOMPARE(name->getValue().toString(), QStringLiteral("Kick"));
        QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), strip(QStringLiteral("7"))), QStringLiteral("Kick"));
        QCOMPARE(namesSent(name, from), 0);
        gui.screenshot(QStringLiteral("mixerview-08d-name-after-the-mixer-is-back"));
        QVERIFY(input(6)->giveName(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QString(), TestTimeout::bound());
    }

    // Every field of a name on the mixer behaves alike. The mixer renames
    // what the field names to "Other" while the field has the focus; the
    // user typed nothing, "Dr" before the rename and "ums" after it, "XY"
    // after it, or "XY" and then the mixer dropped; the editing ends with
    // Tab, Return, Escape or a press outside. Nothing typed: the field
    // follows the rename and nothing is sent. Typed: the typing is never
    // rewritten, Tab, Return and the press send it, Escape takes back the
    // typing alone. Mixer down: nothing is taken and the window says so.
    // The whole name selected before the rename: the selection stays over
    // the whole new name, and the typing replaces it (only what was typed
    // is sent). Each row starts from a quiet window and a connected mixer,
    // whatever the row before it left.
    void everyNameFieldKeepsTheRenameAndTheTyping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("name");
        const int pressOutside = 0;
        const struct { const char* tag; const char* before; const char* after; bool drop; const char* shown; } states[] = {
            { "nothing typed", "", "", false, "Other" },
            { "typed before the rename", "Dr", "ums", false, "BaseDrums" },
            { "typed after the rename", "", "XY", false, "OtherXY" },
            { "mixer down", "", "XY", true, "OtherXY" },
        };
        const struct { const char* tag; int key; } ends[] = {
            { "Tab", Qt::Key_Tab }, { "Return", Qt::Key_Return }, { "Escape", Qt::Key_Escape }, { "press outside", pressOutside },
        };
        for (const char* field : { "channel", "mute group", "view group" }) {
            for (const auto& state : states) {
                for (const auto& end : ends) {
                    const bool given = !state.drop && QByteArray(state.shown) != "Other" && end.key != Qt::Key_Escape;
                    QTest::addRow("%s, %s, %s", field, state.tag, end.tag)
                        << field << state.before << state.after << state.drop << false << end.key
                        << (given ? QString::fromLatin1(state.shown) : QStringLiteral("Other"));
                }
            }
            // The whole name selected (Ctrl+A) before the rename: the
            // selection covers the new name, and the typing replaces it.
            QTest::addRow("%s, selected all, renamed, typed, Return", field)
                << field << "" << "Bass" << false << true << int(Qt::Key_Return) << QStringLiteral("Bass");
        }
    }
    void everyNameFieldKeepsTheRenameAndTheTyping()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, drop);
        QFETCH(bool, selectAll);
        QFETCH(int, end);
        QFETCH(QString, name);
        QVERIFY(startFromAQuietWindow());
        Channel* named = field == QLatin1String("channel") ? input(7)
                       : field == QLatin1String("mute group") ? mixer->channelModel()->muteGroup(3)
                                                              : mixer->channelModel()->viewGroup(3);
        QQuickItem* container = nullptr;
        const Parameter* parameter = named->nameParameter();
        QVERIFY(named->giveName(QStringLiteral("Base")));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(parameter->getTarget(), parameter->getPid()), QStringLiteral("Base"),
                                  TestTimeout::bound());
        waitUntilWireDrained();
        QQuickItem* nameField = focusedNameField(field, &container);
        QVERIFY(nameField);
        QCOMPARE(nameField->property("text").toString(), QStringLiteral("Base"));
        QTest::keyClick(window(), Qt::Key_End);
        for (const QChar c : before)
            QTest::keyClick(window(), c.toLatin1());
        if (selectAll) {
            QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(nameField->property("selectedText").toString(), QStringLiteral("Base"));
        }

        // Another controller's rename, while the field has the focus.
        const int renamed = simulator->frameCount();
        simulator->consoleSetString(parameter->getTarget(), parameter->getPid(), QStringLiteral("Other"));
        QTRY_COMPARE_WITH_TIMEOUT(parameter->getValue().toString(), QStringLiteral("Other"), TestTimeout::bound());
        QVERIFY(nameField->hasActiveFocus());
        QCOMPARE(nameField->property("text").toString(), before.isEmpty() ? QStringLiteral("Other") : QStringLiteral("Base") + before);
        if (selectAll)
            QCOMPARE(nameField->property("selectedText").toString(), QStringLiteral("Other"));
        else
            QTest::keyClick(window(), Qt::Key_End);
        for (const QChar c : after)
            QTest::keyClick(window(), c.toLatin1());
        const QString typed = selectAll ? after
                            : before.isEmpty() && after.isEmpty() ? QStringLiteral("Other")
                            : (before.isEmpty() ? QStringLiteral("Other") : QStringLiteral("Base") + before) + after;
        QCOMPARE(nameField->property("text").toString(), typed);
        if (drop) {
            simulator->powerCycle(200);
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
            QVERIFY(nameField->hasActiveFocus());
        }

        QSignalSpy refused(mixer, &OrvDevice::requestRefused);
        if (end == 0)
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, GuiDriver::at(nameField, -20, nameField->height() / 2));
        else
            QTest::keyClick(window(), Qt::Key(end));
        QTRY_VERIFY(!nameField->hasActiveFocus());
        const bool givenWhileDown = drop && end != Qt::Key_Escape;
        QCOMPARE(nameField->property("text").toString(), name);
        QCOMPARE(parameter->getValue().toString(), name);
        QCOMPARE(refused.count(), givenWhileDown ? 1 : 0);
        if (givenWhileDown) {
            const QString said = QStringLiteral("The name \"%1\" was not sent: the mixer is not connected.").arg(typed);
            QCOMPARE(refused.first().at(1).toString(), said);
            QTRY_COMPARE(gui.textOf(QStringLiteral("noticeText")), said);
        }
        gui.screenshot(QStringLiteral("mixerview-09-name-%1").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                    .replace(QLatin1String(", "), QLatin1String("-"))
                                                                    .replace(QLatin1Char(' '), QLatin1Char('-'))));
        if (end != Qt::Key_Escape || field != QLatin1String("channel"))
            QVERIFY(closeNameContainer(field, container));
        if (drop)
            QVERIFY(bringTheMixerBack(renamed));
        waitUntilWireDrained();
        QCOMPARE(simulator->string(parameter->getTarget(), parameter->getPid()), name);
        QCOMPARE(parameter->getValue().toString(), name);
        QCOMPARE(namesSent(parameter, renamed), name == QLatin1String("Other") ? 0 : 1);
        QVERIFY(named->giveName(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(parameter->getTarget(), parameter->getPid()), QString(), TestTimeout::bound());
    }

    // Another controller links or unlinks the pair 7-8 while the user types
    // into the channel menu's name field, of input 7 or input 8 (a linked
    // pair's menu is its left channel's); the mixer reports both link
    // switches in one message, the menu's channel's or its partner's first.
    // The link's copy between the two channels changes the name the field
    // names (and with the menu on input 8, which channel that is): the
    // typing and the cursor stay as they were, and Return gives what was
    // typed, and only that, to both channels of the pair, whose names the
    // link's copy makes one; so does Tab; Escape takes back the typing
    // alone (the field shows the name the pair's left channel holds now,
    // and nothing is sent). Each row starts from a quiet window, the pair
    // unlinked on the mixer.
    void aNameFieldKeepsTheTypingOverALinkChange_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("partnerFirst");
        QTest::addColumn<int>("end");
        const struct { const char* tag; int key; } ends[] = {
            { "Return", Qt::Key_Return }, { "Tab", Qt::Key_Tab }, { "Escape", Qt::Key_Escape },
        };
        for (const auto& end : ends) {
            for (const bool partnerFirst : { false, true }) {
                const char* first = partnerFirst ? "partner first" : "menu channel first";
                QTest::addRow("link, menu of input 7, %s, %s", first, end.tag) << true << 6 << partnerFirst << end.key;
                QTest::addRow("link, menu of input 8, %s, %s", first, end.tag) << true << 7 << partnerFirst << end.key;
                QTest::addRow("unlink, menu of the pair, %s, %s", first, end.tag) << false << 6 << partnerFirst << end.key;
            }
        }
    }
    void aNameFieldKeepsTheTypingOverALinkChange()
    {
        QFETCH(bool, link);
        QFETCH(int, menu);
        QFETCH(bool, partnerFirst);
        QFETCH(int, end);
        QVERIFY(startFromAQuietWindow());
        Channel* left = input(6);
        Channel* right = input(7);
        const Parameter* leftLink = left->linkParameter();
        const Parameter* rightLink = right->linkParameter();
        QVERIFY(leftLink && rightLink);
        // Another controller's switches of both channels, the row's first.
        const auto switchBoth = [&](bool on) {
            const Parameter* mine = menu == 6 ? leftLink : rightLink;
            const Parameter* other = menu == 6 ? rightLink : leftLink;
            const Parameter* first = partnerFirst ? other : mine;
            const Parameter* second = partnerFirst ? mine : other;
            simulator->consoleSetParameters(first->getTarget(), { { first->getPid(), on ? 1u : 0u },
                                                                  { second->getPid(), on ? 1u : 0u } });
            QVERIFY(simulator->waitForCommands());
            QTRY_COMPARE_WITH_TIMEOUT(left->isLinked(), on, TestTimeout::bound());
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->hasPendingReports(), TestTimeout::bound());
        };
        const auto restore = qScopeGuard([&] {
            switchBoth(false);
            for (Channel* channel : { left, right })
                (void)nameHeld(channel, QString());
        });
        QVERIFY(nameHeld(left, QStringLiteral("Seven")));
        QVERIFY(nameHeld(right, QStringLiteral("Eight")));
        if (!link)
            switchBoth(true);
        waitUntilWireDrained();
        const int from = simulator->frameCount();

        QQuickItem* popover = nullptr;
        QQuickItem* field = focusedChannelNameField(!link ? QStringLiteral("7-8") : menu == 6 ? QStringLiteral("7")
                                                                                               : QStringLiteral("8"),
                                                    &popover);
        QVERIFY(field);
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        for (const char c : { 'S', 'n', 'a' })
            QTest::keyClick(window(), c);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Sna"));
        QCOMPARE(field->property("cursorPosition").toInt(), 3);

        switchBoth(link);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(popover->property("shown").toBool());
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Sna"));
        QCOMPARE(field->property("cursorPosition").toInt(), 3);
        if (end == Qt::Key_Return)
            gui.screenshot(QStringLiteral("mixerview-09b-typing-over-%1")
                               .arg(QString::fromLatin1(QTest::currentDataTag())
                                        .replace(QLatin1String(", "), QLatin1String("-"))
                                        .replace(QLatin1Char(' '), QLatin1Char('-'))));
        for (const char c : { 'r', 'e' })
            QTest::keyClick(window(), c);
        // The names the link's copy left, before anything is given.
        const QStringList copied { left->nameParameter()->getValue().toString(), right->nameParameter()->getValue().toString() };
        QTest::keyClick(window(), Qt::Key(end));
        QTRY_VERIFY(!field->hasActiveFocus());
        if (end == Qt::Key_Escape) {
            // The menu closes with Escape; the field shows the name its
            // channel, the pair's left one, holds.
            QVERIFY(GuiDriver::waitShown(popover, false));
            QCOMPARE(field->property("text").toString(), copied.first());
            waitUntilWireDrained();
            QCOMPARE(left->nameParameter()->getValue().toString(), copied.first());
            QCOMPARE(right->nameParameter()->getValue().toString(), copied.last());
            QCOMPARE(namesSent(left->nameParameter(), from) + namesSent(right->nameParameter(), from), 0);
            return;
        }
        QCOMPARE(field->property("text").toString(), QStringLiteral("Snare"));
        popover->setProperty("shown", false);
        QVERIFY(GuiDriver::waitShown(popover, false));
        waitUntilWireDrained();
        // Both channels hold what was typed, here and on the mixer, and
        // nothing else was sent for their names.
        for (Channel* channel : { left, right }) {
            const Parameter* name = channel->nameParameter();
            QCOMPARE(name->getValue().toString(), QStringLiteral("Snare"));
            QCOMPARE(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Snare"));
            QCOMPARE(namesSent(name, from), 1);
        }
        QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), strip(link ? QStringLiteral("7-8") : QStringLiteral("7"))),
                     QStringLiteral("Snare"));
    }

    // While the mixer is down the other ways of naming a strip are refused
    // alike: "Default Name" in the channel menu and a quick-assign name tile
    // dropped on the strip. Nothing is taken, the window says so, and back,
    // the mixer and the window agree on the name it held.
    void otherNamesGivenWhileTheMixerIsDownAreRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("said");
        QTest::newRow("Default Name") << "Default Name" << "";
        QTest::newRow("quick-assign name tile") << "quick-assign" << "Kick";
    }
    void otherNamesGivenWhileTheMixerIsDownAreRefused()
    {
        QFETCH(QString, way);
        QFETCH(QString, said);
        const Parameter* name = input(7)->nameParameter();
        QVERIFY(input(7)->giveName(QStringLiteral("Base")));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Base"),
                                  TestTimeout::bound());
        waitUntilWireDrained();
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QQuickItem* nameBox = gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("8")));
        QVERIFY(gui.click(nameBox));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QQuickItem* panel = nullptr;
        if (way == QLatin1String("quick-assign")) {
            QVERIFY(gui.click(QStringLiteral("quickAssignCell"), popover));
            panel = gui.waitFor(QStringLiteral("quickAssignView"));
            QVERIFY(GuiDriver::waitAtRest(panel));
        }

        const int from = simulator->frameCount();
        simulator->powerCycle(200);
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        QSignalSpy refused(mixer, &OrvDevice::requestRefused);
        if (panel) {
            QQuickItem* kick = gui.waitFor(QStringLiteral("quickAssignTile_0"), panel);
            QVERIFY(kick && GuiDriver::waitAtRest(kick));
            QCOMPARE(kick->property("quickAssignValue").toString(), QStringLiteral("Kick"));
            gui.drag(gui.centreOf(kick), gui.centreOf(nameBox), 8);
        } else {
            QVERIFY(gui.click(QStringLiteral("defaultNameCell"), popover));
        }
        const QString notice = QStringLiteral("The name \"%1\" was not sent: the mixer is not connected.")
                                   .arg(said.isEmpty() ? input(7)->defaultName() : said);
        QTRY_COMPARE(refused.count(), 1);
        QCOMPARE(refused.first().at(1).toString(), notice);
        QTRY_COMPARE(gui.textOf(QStringLiteral("noticeText")), notice);
        QCOMPARE(name->getValue().toString(), QStringLiteral("Base"));
        QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), strip(QStringLiteral("8"))), QStringLiteral("Base"));
        gui.screenshot(QStringLiteral("mixerview-10-%1-while-down").arg(way.replace(QLatin1Char(' '), QLatin1Char('-'))));
        if (panel) {
            QVERIFY(gui.click(QStringLiteral("quickAssignClose"), panel));
            QTRY_VERIFY(!gui.find(QStringLiteral("quickAssignView")));
        }
        if (popover->property("shown").toBool()) {
            popover->setProperty("shown", false);
            QVERIFY(GuiDriver::waitShown(popover, false));
        }

        QVERIFY(bringTheMixerBack(from));
        waitUntilWireDrained();
        QCOMPARE(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Base"));
        QCOMPARE(name->getValue().toString(), QStringLiteral("Base"));
        QCOMPARE(namesSent(name, from), 0);
        QVERIFY(input(7)->giveName(QString()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->string(name->getTarget(), name->getPid()), QString(), TestTimeout::bound());
    }

    // Every other door to a channel's name passes the same gate: "Paste
    // All" and "Paste Processing" of a named channel from the channel menu,
    // an Input Channel preset of a named channel and its "Reset", and the
    // link of a pair (the right channel's values, its name among them, are
    // copied to the left, as the mixer copies them itself). Connected: the
    // name is taken (sent, or for the link kept here alone). Mixer down:
    // nothing is taken, the window says so, and back, the mixer and the
    // window agree on the name the mixer held. A "Reset" of a channel whose
    // name is the default already changes no name: nothing to send, nothing
    // to say, whether the mixer is there or not. The readout showing a
    // channel's name (as the channel menu shows it) hands QML nothing to
    // write: a view's write there changes no name and sends nothing. Each
    // row on a mixer of its own.
    void everyDoorToANamePassesTheGate_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<bool>("down");
        for (const char* door : { "Paste All", "Paste Processing", "Input Channel preset", "Reset", "Reset of a default name", "link",
                                  "readout name written from QML" }) {
            QTest::addRow("%s, connected", door) << QString::fromLatin1(door) << false;
            QTest::addRow("%s, mixer down", door) << QString::fromLatin1(door) << true;
        }
    }
    void everyDoorToANamePassesTheGate()
    {
        QFETCH(QString, door);
        QFETCH(bool, down);
        QVERIFY(onAMixerOfItsOwn());
        QVERIFY(startFromAQuietWindow());
        Channel* source = input(5);
        Channel* left = input(6);
        Channel* target = input(7);
        QVERIFY(nameHeld(source, QStringLiteral("Lead")));
        QVERIFY(nameHeld(left, QStringLiteral("Left")));
        const bool link = door == QLatin1String("link");
        const bool reset = door.startsWith(QLatin1String("Reset"));
        const bool readout = door.startsWith(QLatin1String("readout"));
        const bool unchanged = door == QLatin1String("Reset of a default name") || readout;
        QVERIFY(nameHeld(target, door == QLatin1String("Reset of a default name") ? QString() : QStringLiteral("Base")));
        waitUntilWireDrained();
        // The channel whose name the door gives, and the name it gives.
        Channel* changed = link ? left : target;
        const QString before = link ? QStringLiteral("Left") : unchanged && !readout ? QString() : QStringLiteral("Base");
        const QString given = reset ? QString() : link ? QStringLiteral("Base") : readout ? before : QStringLiteral("Lead");
        const Parameter* name = changed->nameParameter();

        // The source copied with the menu's "Copy", or as a preset.
        QVariantMap preset;
        if (door.startsWith(QLatin1String("Paste"))) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("6")))));
            QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("copyChannelButton"), popover)));
            QVERIFY(GuiDriver::waitShown(popover, false));
        } else if (door == QLatin1String("Input Channel preset")) {
            InputChannelPresetData::copyFromChannel(source, preset);
            QCOMPARE(preset.value(QStringLiteral("channelName")).toString(), QStringLiteral("Lead"));
        } else if (readout) {
            // As the channel menu shows a name it gave.
            mixer->readoutViewModel()->showNameOf(target);
            QCOMPARE(mixer->readoutViewModel()->getChannelNames(), (QStringList { target->defaultName(), before }));
        }
        QQuickItem* popover = nullptr;
        if (door.startsWith(QLatin1String("Paste"))) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("8")))));
            popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
        }

        const int from = simulator->frameCount();
        if (down) {
            simulator->powerCycle(200);
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        }
        QSignalSpy refused(mixer, &OrvDevice::requestRefused);
        bool handedOut = false;
        if (door == QLatin1String("Paste All"))
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("pasteAllButton"), popover)));
        else if (door == QLatin1String("Paste Processing"))
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("pasteProcessingButton"), popover)));
        else if (door == QLatin1String("Input Channel preset"))
            InputChannelPresetData::pasteToChannel(target, preset, QString());
        else if (reset)
            InputChannelPresetData::applyDefaultsToChannel(target);
        else if (readout)
            handedOut = gui.eval(QStringLiteral("(function () { var shown = _mixers.currentDevice.readoutViewModel"
                                                ".lastChangedParameter; if (shown) shown.value = 'Lead'; return shown !== null })()"))
                            .toBool();
        else
            mixer->channelLinker()->linkChannel(target);
        if (popover)
            QVERIFY(GuiDriver::waitShown(popover, false));

        const QString notice = QStringLiteral("The name \"%1\" was not sent: the mixer is not connected.")
                                   .arg(given.isEmpty() ? changed->defaultName() : given);
        if (down && !unchanged) {
            QTRY_COMPARE(refused.count(), 1);
            QCOMPARE(refused.first().at(1).toString(), notice);
            QTRY_COMPARE(gui.textOf(QStringLiteral("noticeText")), notice);
            QCOMPARE(name->getValue().toString(), before);
        } else {
            QCOMPARE(refused.count(), 0);
            QCOMPARE(name->getValue().toString(), given);
        }
        QVERIFY2(!handedOut, "the readout handed a view a channel's name to write");
        if (!link)
            QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), strip(QStringLiteral("8"))),
                         down && !before.isEmpty() ? before : given.isEmpty() ? target->defaultName() : given);
        gui.screenshot(QStringLiteral("mixerview-10b-%1-%2").arg(QString(door).toLower().replace(QLatin1Char(' '), QLatin1Char('-')),
                                                                down ? QStringLiteral("while-down") : QStringLiteral("connected")));

        if (down)
            QVERIFY(bringTheMixerBack(from));
        waitUntilWireDrained();
        // The link made while the mixer was down was the window's alone: the
        // mixer's state replaced it on the return, and the window says so.
        // No other door leaves anything to say.
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->hasPendingReports(), TestTimeout::bound());
        GenericDialogController* dialog = GenericDialogController::singleton();
        if (down && link) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->isShown(), TestTimeout::bound());
            QCOMPARE(dialog->getTitleText(), QStringLiteral("Changes Replaced"));
            QCOMPARE(dialog->getMessageText(),
                     QStringLiteral("1 change made while the Hollins \"Simulated\" was not connected was replaced by "
                                    "the mixer's own value when it connected again: Base."));
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
            QTRY_VERIFY(!dialog->isShown());
        }
        QVERIFY(!dialog->isShown());
        QCOMPARE(dialog->waitingCount(), 0);
        // The mixer and the window agree; the link's copy is the mixer's
        // own to make, so nothing of it is sent.
        const QString held = down ? before : given;
        if (!link)
            QCOMPARE(simulator->string(name->getTarget(), name->getPid()), held);
        QCOMPARE(name->getValue().toString(), held);
        QCOMPARE(namesSent(name, from), down || link || unchanged ? 0 : 1);
        QCOMPARE(refused.count(), down && !unchanged ? 1 : 0);

        if (left->isLinked())
            mixer->channelLinker()->unlinkChannel(left);
        for (Channel* channel : { source, left, target })
            QVERIFY(nameHeld(channel, QString()));
    }

    void theSelectorsChooseWithAPressAndDrag()
    {
        Channel* aux = mixer->channelModel()->aux(0);
        QQuickItem* mix = gui.waitFor(QStringLiteral("mixSectionArea"));
        QVERIFY(mix);
        const QPoint from = gui.centreOf(mix);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
        QQuickItem* target = gui.waitFor(QStringLiteral("channelButton_") + aux->shortName());
        QVERIFY(target);
        const QPoint to = gui.centreOf(target);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(window(), from + (to - from) * i / 6);
        gui.screenshot(QStringLiteral("mixerview-09-mix-selector"));
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(mixer->presenter()->getMasterChannel(), aux);
        QTRY_VERIFY(!gui.find(QStringLiteral("mixSelector")));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("mixSectionArea"))));
        gui.screenshot(QStringLiteral("mixerview-09-aux-mix"));

        // A tap on the masters column: masters mode, its selector stays
        // open; a tap on "Aux" there shows the auxes only.
        QVERIFY(gui.click(QStringLiteral("mastersSectionArea")));
        ChannelLayout* layout = mixer->presenter()->getChannelLayout();
        QVERIFY(layout->getIsMastersMode());
        QVERIFY(gui.waitFor(QStringLiteral("mastersSelector")));
        QVERIFY(gui.click(QStringLiteral("mastersSelectorAux")));
        QTRY_COMPARE(layout->getChannelCount(), mixer->channelModel()->numberOfAuxes());
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("mastersSectionArea"))));
        gui.screenshot(QStringLiteral("mixerview-10-masters"));
        layout->setIsAllMasters(true);
        layout->setIsMastersMode(false);
        mixer->presenter()->setMasterChannel(mixer->channelModel()->mainout());
    }

    // In masters mode the main strip stands among the auxes, which have a
    // send-source row ("Pre Fader") where it has none: the mute buttons line up all the
    // same, and so do the faders' boxes.
    void mastersModeLinesUpTheMuteButtons()
    {
        ChannelLayout* layout = mixer->presenter()->getChannelLayout();
        layout->setIsAllMasters(true);
        layout->setIsMastersMode(true);
        Channel* aux = mixer->channelModel()->aux(0);
        QQuickItem* auxStrip = strip(aux->property("shortName").toString());
        QQuickItem* mainStrip = strip(mixer->channelModel()->mainout()->property("shortName").toString());
        QVERIFY(auxStrip && mainStrip);
        QVERIFY(GuiDriver::waitAtRest(auxStrip));
        QQuickItem* source = gui.find(QStringLiteral("sendSourceButton"), auxStrip);
        QVERIFY(source);
        QVERIFY((QStringList { "Post Fader", "Pre Fader", "Pre DSP" }).contains(source->property("text").toString()));
        QVERIFY(!gui.find(QStringLiteral("sendSourceButton"), mainStrip));
        const auto sceneY = [this](QQuickItem* within, const char* name) {
            QQuickItem* item = gui.find(QLatin1String(name), within);
            return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
        };
        QVERIFY(sceneY(mainStrip, "muteButton") > 0);
        QCOMPARE(sceneY(mainStrip, "muteButton"), sceneY(auxStrip, "muteButton"));
        QCOMPARE(sceneY(mainStrip, "faderArea"), sceneY(auxStrip, "faderArea"));
        gui.screenshot(QStringLiteral("mixerview-12-masters-mutes-in-line"));
        layout->setIsMastersMode(false);
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
    }

    // The selection column's selectors close with Escape as a popover does,
    // choosing nothing; the view under them stays.
    void escapeClosesASelector_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("selector");
        QTest::newRow("mix") << "mixSectionArea" << "mixSelector";
        QTest::newRow("mute groups") << "muteSectionArea" << "muteGroupSelector";
        QTest::newRow("view groups") << "viewSectionArea" << "viewGroupSelector";
        QTest::newRow("masters") << "mastersSectionArea" << "mastersSelector";
    }
    void escapeClosesASelector()
    {
        QFETCH(QString, area);
        QFETCH(QString, selector);
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        Channel* master = mixer->presenter()->getMasterChannel();
        QVERIFY(gui.click(area));
        QQuickItem* panel = gui.waitFor(selector);
        QVERIFY(panel);
        QVERIFY(GuiDriver::waitAtRest(panel));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!gui.find(selector));
        QCOMPARE(mixer->presenter()->getMasterChannel(), master);
        QVERIFY(gui.find(QStringLiteral("mixerView")));
        // A second Escape, with nothing open, changes nothing.
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(mixer->presenter()->getMasterChannel(), master);
        mixer->presenter()->getChannelLayout()->setIsMastersMode(false);
    }

    // The quick-assign panel (a channel menu's "QuickAssign") closes with
    // Escape as a popover does.
    void escapeClosesTheQuickAssignPanel()
    {
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("6")))));
        QVERIFY(GuiDriver::waitShown(gui.waitFor(QStringLiteral("channelPopover"))));
        QVERIFY(gui.click(QStringLiteral("quickAssignCell")));
        QCOMPARE(RootPresenter::singleton()->currentSlideover(), RootPresenter::SLIDEOVER_QUICKASSIGN);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("quickAssign")));
        QVERIFY(gui.find(QStringLiteral("quickAssignView")));
        gui.screenshot(QStringLiteral("mixerview-12-quick-assign"));
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(RootPresenter::singleton()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("quickAssign")));
        // The strips take presses again: the name box opens its menu.
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("6")))));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(GuiDriver::waitShown(popover, false));
    }

    // "Image From Disk" in a channel's picture menu opens the desktop's
    // file dialog in the pictures folder, not the program's working folder.
    void theImageFileDialogOpensInThePicturesFolder()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(!pictures.isEmpty());
        QVERIFY(QDir().mkpath(pictures));
        QVERIFY(QDir(pictures).canonicalPath() != QDir::current().canonicalPath());
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("7")))));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QVERIFY(gui.click(QStringLiteral("imageCell")));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("imageDiskCell"))));
        QFileDialog* dialog = DesktopDialogs::openFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose an Image"));
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(pictures).canonicalPath());
        dialog->reject();
        QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, TestTimeout::bound()));
        // Nothing was picked: the channel keeps its picture.
        QCOMPARE(input(6)->imageIndexParameter()->getValue().toInt(), 0);
        popover->setProperty("shown", false);
        QVERIFY(GuiDriver::waitShown(popover, false));
    }

    void theOverviewShowsEveryStrip()
    {
        QVERIFY(gui.click(QStringLiteral("viewSegment_Overview")));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("overviewView"))));
        gui.screenshot(QStringLiteral("mixerview-11-overview"));
        QVERIFY(gui.click(QStringLiteral("viewSegment_Mixer")));
        QVERIFY(gui.waitFor(QStringLiteral("mixerView")));
    }

    // Picking another mixer in the devices list: the strips at once draw
    // the new mixer's names and values, and the switch sends nothing to the
    // mixer left or to the mixer picked. From the simulated mixer A to B,
    // back to A, to the offline mixer (which takes over A's values) and back
    // to A.
    void aSwitchDrawsTheNewMixersStripsAndSendsNothing()
    {
        MixerManager* mixers = MixerManager::singleton();
        OrvDevice* a = mixer;
        const Parameter* aName = input(0)->nameParameter();
        Parameter* aLevel = input(0)->faderParameter();
        simulator->consoleSetString(aName->getTarget(), aName->getPid(), QStringLiteral("Lead Vox"));
        simulator->consoleSetParameter(aLevel->getTarget(), aLevel->getPid(), SimulatedMixer::floatWord(-30.0f));
        QTRY_COMPARE_WITH_TIMEOUT(aName->getValue().toString(), QStringLiteral("Lead Vox"), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(aLevel->getValue().toFloat(), -30.0f, TestTimeout::bound());

        // B: its own name and level on the first input, the show A holds.
        SimulatedMixer::Config config;
        config.model = 12;
        config.userName = QStringLiteral("Bee");
        config.mac = QStringLiteral("02:00:00:5E:10:0B");
        config.showCrc = a->currentShowSummary().crc;
        SimulatedMixer b(config);
        b.setString(aName->getTarget(), aName->getPid(), QStringLiteral("Kick In"));
        b.setParameter(aLevel->getTarget(), aLevel->getPid(), SimulatedMixer::floatWord(-12.0f));
        QVERIFY(b.start());
        const BonjourRecord records[2] = { recordOf(QStringLiteral("Simulated"), *simulator),
                                           recordOf(QStringLiteral("Bee"), b) };

        // What the program sent as changes (values and names, set or reset)
        // from frame `from` on.
        const auto changesSent = [](const SimulatedMixer& sim, int from) {
            int n = 0;
            for (int id : { CARILLO_ID_SET_APP_PARAMETER, CARILLO_ID_RESET_APP_PARAMETER, CARILLO_ID_SET_APP_STRING,
                            CARILLO_ID_RESET_APP_STRING })
                n += sim.framesMatching(SimulatedMixer::fromApp(id), from).size();
            return n;
        };
        const struct {
            const char* cell;
            SimulatedMixer* picked; // null: the offline mixer
            SimulatedMixer* left;
            const char* name;
            float level;
        } steps[] = {
            { "detectedCell_Bee", &b, simulator.get(), "Kick In", -12.0f },
            { "detectedCell_Simulated", simulator.get(), &b, "Lead Vox", -30.0f },
            { "offlineCell_Hollins", nullptr, simulator.get(), "Lead Vox", -30.0f },
            { "detectedCell_Simulated", simulator.get(), nullptr, "Lead Vox", -30.0f },
        };
        for (const auto& step : steps) {
            const QString cell = QString::fromLatin1(step.cell);
            const int pickedFrom = step.picked ? step.picked->frameCount() : 0;
            const int leftFrom = step.left ? step.left->frameCount() : 0;
            Device* before = mixers->getCurrentDevice();
            if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_DEVICES)
                QVERIFY(gui.click(QStringLiteral("devicesButton")));
            QVERIFY(gui.waitSlideoverOpen(QStringLiteral("devices")));
            // Browsing, the list hears of both mixers, as DNS-SD would tell it.
            for (const BonjourRecord& record : records)
                mixers->addDetectedMixerFromRecord(record);
            QVERIFY2(gui.click(cell), step.cell);
            auto* now = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
            QVERIFY(now && now != before);
            QCOMPARE(now->isDummy(), step.picked == nullptr);

            // Drawn right after the click: the strip holds the new mixer's
            // channel, its name and its level (the offline mixer took them
            // over; a connected mixer shows what it held, its own values
            // from the mixer follow below).
            QQuickItem* one = strip(QStringLiteral("1"));
            QVERIFY(one);
            QCOMPARE(one->property("channel").value<QObject*>(), now->channelModel()->input(0));
            QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), one);
            QVERIFY(fader);
            QCOMPARE(fader->property("parameter").value<QObject*>(), now->channelModel()->input(0)->faderParameter());
            if (step.picked) {
                QVERIFY(SimulatedMixer::waitUntil([&] { return now->isOnline() && now->isSynchronised(); },
                                                  TestTimeout::bound()));
                QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), now, 2000); },
                                        TestTimeout::bound()));
            }
            QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), one), QString::fromUtf8(step.name));
            Parameter* level = now->channelModel()->input(0)->faderParameter();
            QCOMPARE(level->getValue().toFloat(), step.level);
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
            const qreal expected = capYAt(fader, step.level);
            QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
            QVERIFY(GuiDriver::waitAtRest(one));
            gui.screenshot(QStringLiteral("mixerview-13-switched-to-") + cell.section(QLatin1Char('_'), 1));

            // Nothing went out: the mixer left has closed its connection, so
            // all it was sent has arrived; the mixer picked has received
            // everything sent before a change of the program's own.
            if (step.left) {
                QVERIFY(step.left->waitForNoClient(TestTimeout::bound()));
                QCOMPARE(changesSent(*step.left, leftFrom), 0);
            }
            if (step.picked) {
                Parameter* marker = now->channelModel()->input(15)->muteParameter();
                const bool was = marker->getValue().toBool();
                const int markerFrom = step.picked->frameCount();
                marker->setValue(!was, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
                QTRY_COMPARE_WITH_TIMEOUT(step.picked->parameter(marker->getTarget(), marker->getPid()), marker->getBytes(),
                                          TestTimeout::bound());
                marker->setValue(was, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
                QTRY_COMPARE_WITH_TIMEOUT(step.picked->parameter(marker->getTarget(), marker->getPid()), marker->getBytes(),
                                          TestTimeout::bound());
                QCOMPARE(changesSent(*step.picked, pickedFrom), changesSent(*step.picked, markerFrom));
                QCOMPARE(changesSent(*step.picked, markerFrom), 2);
            }
        }
        QCOMPARE(mixers->getCurrentDevice(), a);
        if (RootPresenter::singleton()->currentSlideover() == RootPresenter::SLIDEOVER_DEVICES)
            QVERIFY(gui.click(QStringLiteral("devicesButton")));
        mixers->removeDetectedMixerFromRecord(records[1]);
    }

    // The mixer comes back and the user drags a fader while the connection
    // is being made, before the mixer was asked for its state: the program
    // sends the move after the mixer's state dump, so the mixer takes it,
    // and the strip keeps it over the dump's older value. The mixer answers
    // one question of the connect late, which holds that moment open.
    void aFaderDraggedAsTheMixerReconnectsStays()
    {
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
        QVERIFY(fader);
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        Parameter* level = input(0)->faderParameter();
        QCOMPARE(fader->property("parameter").value<QObject*>(), level);
        waitUntilWireDrained();
        const float dumped = -18.0f;
        QVERIFY(level->getValue().toFloat() != dumped);

        SimulatedMixer::FailureRule hold;
        hold.mode = SimulatedMixer::Failure::LateReply;
        hold.messageId = CARILLO_ID_GET_SOFT_INFO;
        hold.delayMs = 2500; // within the program's patience for a reply
        simulator->setFailure(hold);
        const int from = simulator->frameCount();
        simulator->powerCycle(200);
        // Away, the mixer's level changes on its own; DNS-SD keeps reporting
        // it until the program, once it has given up, connects again.
        simulator->setParameter(level->getTarget(), level->getPid(), SimulatedMixer::floatWord(dumped));
        QVERIFY(reportFoundUntil(SimulatedMixer::fromApp(CARILLO_ID_GET_SOFT_INFO), from));
        QVERIFY(QTest::qWaitFor([&] { return mixer->isOnline(); }, TestTimeout::bound()));

        const QPoint start = gui.at(cap, cap->width() / 2, cap->height() / 2);
        gui.drag(start, start - QPoint(0, 60));
        QVERIFY(GuiDriver::waitAtRest(fader));
        const quint32 moved = level->getBytes();
        QVERIFY(moved != SimulatedMixer::floatWord(dumped));
        const auto sync = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE);
        QVERIFY2(simulator->framesMatching(sync, from).isEmpty(), "the drag came after the mixer was asked for its state");

        QVERIFY(simulator->waitForFrame(sync, TestTimeout::bound(), from) >= 0);
        QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), mixer, 2000); }, TestTimeout::bound()));
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(level->getTarget(), level->getPid()), moved, TestTimeout::bound());
        QVERIFY(!mixer->hasPendingReports());
        QCOMPARE(level->getBytes(), moved);
        const qreal expected = capYAt(fader, level->getValue().toFloat());
        QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
        QVERIFY(GuiDriver::waitAtRest(fader));
        gui.screenshot(QStringLiteral("mixerview-14-dragged-while-reconnecting"));
    }

    // Right after a switch, the row scrolled at once to its far strips (the
    // scroll bar's end, or a drag along the row, in the click's wake): each
    // strip on screen holds the new mixer's channel, none the mixer left's,
    // shows its name, and a tap on its mute reaches the new mixer and not
    // the one left. Every strip of the row holds the new mixer's channel at
    // its place.
    void farStripsShowAndSendToTheNewMixerRightAfterASwitch()
    {
        MixerManager* mixers = MixerManager::singleton();
        OrvDevice* a = mixer;

        std::unique_ptr<SimulatedMixer> other = otherMixer(QStringLiteral("Far"), QStringLiteral("02:00:00:5E:10:0F"));
        SimulatedMixer& b = *other;
        // Every channel named after its short name, so each strip shows
        // whose it is.
        for (Channel* channel : a->presenter()->getChannelLayout()->getCurrentLayout())
            b.setString(channel->nameParameter()->getTarget(), channel->nameParameter()->getPid(),
                        QStringLiteral("Far ") + channel->shortName());
        QVERIFY(b.start());
        const QList<BonjourRecord> records { recordOf(QStringLiteral("Simulated"), *simulator), recordOf(QStringLiteral("Far"), b) };
        QQuickItem* row = gui.waitFor(QStringLiteral("stripRow"));
        QVERIFY(row);
        QCOMPARE(row->property("contentX").toReal(), 0.0);

        // The switch, and at once the press at the scroll bar's right end.
        QQuickItem* cell = listed(records, QStringLiteral("detectedCell_Far"));
        QVERIFY(cell);
        const int aFrom = simulator->frameCount();
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, gui.centreOf(cell));
        auto* far = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
        QVERIFY(far && far != a);
        // The scroll bar where the window has one, else a drag along the
        // row by its width, on the name boxes.
        QQuickItem* bar = gui.find(QStringLiteral("stripScrollBar"));
        if (bar) {
            const QPointF end = bar->mapToScene(QPointF(bar->width() - 2, bar->height() / 2));
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, end.toPoint());
        } else {
            const qreal y = row->height() - 40;
            gui.drag(row->mapToScene(QPointF(row->width() - 10, y)).toPoint(), row->mapToScene(QPointF(10, y)).toPoint());
        }
        QVERIFY(row->property("contentX").toReal() >= row->width() / 2);

        // Each strip on screen holds a channel of the new mixer.
        const QList<Channel*> farRow = far->presenter()->getChannelLayout()->getCurrentLayout();
        QList<QQuickItem*> shown;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName().startsWith(QLatin1String("strip_")) && item->isVisible())
                shown << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(row);
        QVERIFY(shown.size() > 1);
        for (QQuickItem* item : shown) {
            auto* channel = qobject_cast<Channel*>(item->property("channel").value<QObject*>());
            QVERIFY2(channel && channel->getDevice() == far, qPrintable(item->objectName()));
            QCOMPARE(item->property("device").value<QObject*>(), far);
        }
        // Once the row is at rest, the rightmost strip wholly in it.
        QTRY_VERIFY(!row->property("moving").toBool());
        shown.clear();
        walk(row);
        QQuickItem* last = nullptr;
        const qreal rowRight = row->mapToScene(QPointF(row->width(), 0)).x();
        for (QQuickItem* item : shown) {
            const qreal left = item->mapToScene(QPointF()).x();
            if (left + item->width() <= rowRight + 0.5 && (!last || left > last->mapToScene(QPointF()).x()))
                last = item;
        }
        QVERIFY(last);
        auto* lastChannel = qobject_cast<Channel*>(last->property("channel").value<QObject*>());
        QVERIFY(lastChannel);
        Channel* aLast = a->channelModel()->getChannel(lastChannel->getType(), lastChannel->getInstance());
        QVERIFY(aLast && aLast != lastChannel);
        QVERIFY(SimulatedMixer::waitUntil([&] { return far->isOnline() && far->isSynchronised(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), far, 2000); }, TestTimeout::bound()));
        QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), last, false), QStringLiteral("Far ") + lastChannel->shortName());
        gui.screenshot(QStringLiteral("mixerview-15-far-strips-after-a-switch"));

        // A tap on its mute goes to the new mixer only.
        Parameter* mute = lastChannel->muteParameter();
        const bool was = mute->getValue().toBool();
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("muteButton"), last)));
        QCOMPARE(mute->getValue().toBool(), !was);
        QTRY_COMPARE_WITH_TIMEOUT(b.parameter(mute->getTarget(), mute->getPid()), mute->getBytes(), TestTimeout::bound());
        QCOMPARE(aLast->muteParameter()->getValue().toBool(), was);
        QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
        QCOMPARE(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), aFrom).size(), 0);
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("muteButton"), last)));
        QTRY_COMPARE_WITH_TIMEOUT(b.parameter(mute->getTarget(), mute->getPid()), mute->getBytes(), TestTimeout::bound());

        // Every strip of the row holds the new mixer's channel at its place.
        const auto rowHoldsTheNewMixer = [&] {
            int right = 0;
            const std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
                if (item->objectName() == QLatin1String("stripSlot")) {
                    const int at = qRound(item->x() / item->width());
                    const QList<QQuickItem*> loaders = item->childItems();
                    QQuickItem* built = loaders.isEmpty() ? nullptr : loaders.first()->childItems().value(0);
                    if (built && at < farRow.size() && built->property("channel").value<QObject*>() == farRow.at(at))
                        ++right;
                    return;
                }
                for (QQuickItem* child : item->childItems())
                    count(child);
            };
            count(row);
            return right == farRow.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowHoldsTheNewMixer(), TestTimeout::bound());

        // Back to the first mixer, for the tests that follow.
        row->setProperty("contentX", 0);
        QVERIFY(gui.click(listed(records, QStringLiteral("detectedCell_Simulated"))));
        QCOMPARE(mixers->getCurrentDevice(), a);
        QVERIFY(SimulatedMixer::waitUntil([&] { return a->isOnline() && a->isSynchronised(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), a, 2000); }, TestTimeout::bound()));
        QVERIFY(b.waitForNoClient(TestTimeout::bound()));
        if (RootPresenter::singleton()->currentSlideover() == RootPresenter::SLIDEOVER_DEVICES)
            QVERIFY(gui.click(QStringLiteral("devicesButton")));
        mixers->removeDetectedMixerFromRecord(records[1]);
    }

    // A mute tapped, then at once another mixer picked and this one again,
    // while the mixer has not answered the tap: the tap still reaches it,
    // the program connects to it afresh, and the strip shows the mute as
    // the mixer holds it. The mixer holds the tap unanswered until the
    // program has taken the switch back, however long the switches take.
    void aMuteTappedThenAwayAndBackReachesTheMixer()
    {
        MixerManager* mixers = MixerManager::singleton();
        OrvDevice* a = mixer;
        std::unique_ptr<SimulatedMixer> b = otherMixer(QStringLiteral("Back"), QStringLiteral("02:00:00:5E:10:0C"));
        QVERIFY(b->start());
        const QList<BonjourRecord> records { recordOf(QStringLiteral("Simulated"), *simulator), recordOf(QStringLiteral("Back"), *b) };
        QVERIFY(listed(records, QStringLiteral("detectedCell_Back")));
        QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));

        QQuickItem* button = gui.waitFor(QStringLiteral("muteButton"), strip(QStringLiteral("2")));
        QVERIFY(button);
        Parameter* mute = input(1)->muteParameter();
        QCOMPARE(button->property("parameter").value<QObject*>(), mute);
        waitUntilWireDrained();
        const bool was = mute->getValue().toBool();
        const int connections = simulator->connectionCount();
        SimulatedMixer::FailureRule hold;
        hold.mode = SimulatedMixer::Failure::HeldReply;
        hold.messageId = CARILLO_ID_SET_APP_PARAMETER;
        hold.subCode = mute->getPid();
        simulator->setFailure(hold);
        // Whatever ends the row, nothing stays held for the rows after it.
        const auto released = qScopeGuard([&] {
            simulator->clearFailure();
            simulator->releaseHeld();
        });
        const int from = simulator->frameCount();
        QVERIFY(gui.click(button));
        QCOMPARE(mute->getValue().toBool(), !was);
        const int held = simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER, mute->getPid()),
                                                 TestTimeout::bound(), from);
        QVERIFY(held >= 0);

        QVERIFY(gui.click(listed(records, QStringLiteral("detectedCell_Back"))));
        QVERIFY(mixers->getCurrentDevice() != a);
        QVERIFY(gui.click(listed(records, QStringLiteral("detectedCell_Simulated"))));
        QCOMPARE(mixers->getCurrentDevice(), a);
        // The program's connection to the mixer has taken the switch back
        // (it connects, or waits for the tap's answer first) before the mixer
        // answers the tap.
        ConnectivityManager* manager = connectivity();
        const auto takenBack = [=] {
            bool taken = false;
            queuedCall(manager, [=] {
                for (CarilloDevice* c : manager->getMixerConnections()) {
                    if (c->getDevice() == a && c->wiring().state != ConnectionState::Disconnected)
                        return true;
                }
                return false;
            }, &taken, TestTimeout::bound());
            return taken;
        };
        QVERIFY2(QTest::qWaitFor(takenBack, TestTimeout::bound()), "the switch back did not reach the connection");
        const SimFrame tap = simulator->frames().at(held);
        const auto answersTheTap = [&](const SimFrame& f) {
            return f.direction == SimFrame::ToApp && f.isReply() && f.id == tap.id && f.sequence == tap.sequence;
        };
        QVERIFY2(simulator->framesMatching(answersTheTap, held).isEmpty(), "the mixer answered the tap before the switch back");
        simulator->releaseHeld();
        if (RootPresenter::singleton()->currentSlideover() == RootPresenter::SLIDEOVER_DEVICES)
            QVERIFY(gui.click(QStringLiteral("devicesButton")));

        QVERIFY(SimulatedMixer::waitUntil([&] { return a->isOnline() && a->isSynchronised(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), a, 2000); }, TestTimeout::bound()));
        QCOMPARE(simulator->connectionCount(), connections + 1);
        QCOMPARE(simulator->parameter(mute->getTarget(), mute->getPid()), quint32(was ? 0 : 1));
        QCOMPARE(mute->getValue().toBool(), !was);
        QTRY_COMPARE(button->property("selected").toBool(), !was);
        QVERIFY(GuiDriver::waitAtRest(button));
        gui.screenshot(QStringLiteral("mixerview-16-muted-then-away-and-back"));

        QVERIFY(gui.click(button));
        waitUntilMixerHolds(mute);
        mixers->removeDetectedMixerFromRecord(records[1]);
    }

    // Another controller changes what the user has just changed while the
    // mixer has not answered the user's change yet (answered late, or queued
    // behind an earlier request the mixer holds): the mixer takes the user's
    // change after its own report, so the window keeps the user's value and
    // shows, at rest, what the mixer holds. Each row starts from its own
    // quiet state and makes sure of its situation before the crossing.
    void aChangeTheMixerCrossesBeforeAnsweringEndsAsTheMixerHolds_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("behindAnother");
        QTest::newRow("fader, answered late") << QStringLiteral("fader") << false;
        QTest::newRow("mute, answered late") << QStringLiteral("muteButton") << false;
        QTest::newRow("fader, queued behind another request") << QStringLiteral("fader") << true;
        QTest::newRow("mute, queued behind another request") << QStringLiteral("muteButton") << true;
    }
    void aChangeTheMixerCrossesBeforeAnsweringEndsAsTheMixerHolds()
    {
        QFETCH(QString, control);
        QFETCH(bool, behindAnother);
        QQuickItem* one = strip(QStringLiteral("3"));
        QQuickItem* item = gui.waitFor(control, one);
        QVERIFY(item);
        Parameter* p = parameterOf(item);
        QVERIFY(p);
        const bool fader = control == QLatin1String("fader");
        // The request held before the user's: the solo of the same strip.
        QQuickItem* soloButton = gui.waitFor(QStringLiteral("soloButton"), one);
        QVERIFY(soloButton);
        Parameter* earlier = parameterOf(soloButton);
        QVERIFY(earlier && earlier != p);

        // The quiet start, whatever a row before left: no failure, nothing
        // on the wire, and the mixer itself puts the fader at 0 dB, mute and
        // solo off, which the window then shows.
        simulator->setFailure(SimulatedMixer::FailureRule());
        waitUntilWireDrained();
        const quint32 quiet = fader ? SimulatedMixer::floatWord(0.0f) : 0u;
        simulator->consoleSetParameter(p->getTarget(), p->getPid(), quiet);
        simulator->consoleSetParameter(earlier->getTarget(), earlier->getPid(), 0);
        QVERIFY(simulator->waitForCommands());
        QTRY_COMPARE_WITH_TIMEOUT(p->getBytes(), quiet, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(earlier->getBytes(), 0u, TestTimeout::bound());
        waitUntilWireDrained();
        QCOMPARE(simulator->parameter(p->getTarget(), p->getPid()), quiet);
        QCOMPARE(simulator->parameter(earlier->getTarget(), earlier->getPid()), 0u);
        QVERIFY(GuiDriver::waitAtRest(item));
        const quint32 before = p->getBytes();

        // The request the mixer answers late: the solo pressed first, or the
        // user's own change. Well within the program's reply time-out, so
        // nothing is sent again.
        SimulatedMixer::FailureRule slow;
        slow.mode = SimulatedMixer::Failure::LateReply;
        slow.messageId = CARILLO_ID_SET_APP_PARAMETER;
        slow.subCode = behindAnother ? earlier->getPid() : p->getPid();
        slow.delayMs = 2000;
        simulator->setFailure(slow);
        const int from = simulator->frameCount();
        const auto setOf = [](const Parameter* of) {
            return [of](const SimFrame& f) {
                return f.direction == SimFrame::FromApp && !f.isReply() && f.id == CARILLO_ID_SET_APP_PARAMETER
                       && carries(f, of);
            };
        };
        int held = -1;
        if (behindAnother) {
            // On the wire before the user's change is made, so that change
            // cannot ride in it.
            QVERIFY(gui.click(soloButton));
            held = simulator->waitForFrame(setOf(earlier), TestTimeout::bound(), from);
            QVERIFY(held >= 0);
        }
        if (fader) {
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), item);
            QPoint at = gui.at(cap, cap->width() / 2, cap->height() / 2);
            QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
            at -= QPoint(0, 60);
            QTest::mouseMove(window(), at);
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QVERIFY(gui.click(item));
        }
        const quint32 user = p->getBytes();
        QVERIFY(user != before);

        if (behindAnother) {
            // The user's change waits in the connection's queue, behind the
            // solo the mixer has not answered.
            QVERIFY2(QTest::qWaitFor([&] { return queuedToSend(p); }, TestTimeout::bound()), "the user's change is not queued");
            QVERIFY2(simulator->framesMatching(setOf(p), from).isEmpty(), "the user's change went before the solo's answer");
        } else {
            // The user's change is on the wire, the mixer holding it.
            held = simulator->waitForFrame(setOf(p), TestTimeout::bound(), from);
            QVERIFY(held >= 0);
        }
        const quint8 heldSequence = simulator->frames().at(held).sequence;
        const auto answerOfHeld = [&] {
            const QList<SimFrame> frames = simulator->frames();
            for (int i = held + 1; i < frames.size(); ++i) {
                const SimFrame& f = frames.at(i);
                if (f.direction == SimFrame::ToApp && f.isReply() && f.id == CARILLO_ID_SET_APP_PARAMETER
                    && f.sequence == heldSequence)
                    return i;
            }
            return -1;
        };
        QVERIFY2(answerOfHeld() < 0, "the mixer answered before the other controller's change");
        QVERIFY2(simulator->parameter(p->getTarget(), p->getPid()) == before,
                 "the mixer took the user's change before the other controller's");

        // The other controller: the fader to -30 dB, the mute back. Its
        // report goes out before the mixer answers what it holds.
        const quint32 theirs = fader ? SimulatedMixer::floatWord(-30.0f) : before;
        QVERIFY(theirs != user);
        const int crossing = simulator->frameCount();
        simulator->consoleSetParameter(p->getTarget(), p->getPid(), theirs);
        const int report = simulator->waitForFrame(
            [&](const SimFrame& f) {
                return f.direction == SimFrame::ToApp && !f.isReply() && f.id == CARILLO_ID_SET_APP_PARAMETER
                       && carries(f, p) && f.word(2) == theirs;
            },
            TestTimeout::bound(), crossing);
        QVERIFY(report >= 0);
        const int answered = answerOfHeld();
        QVERIFY2(answered < 0 || answered > report, "the mixer answered before the other controller's change");

        // At rest the mixer holds the user's change, taken after its report,
        // and the window shows it.
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(p->getTarget(), p->getPid()), user, TestTimeout::bound());
        QVERIFY(simulator->waitForCommands());
        waitUntilWireDrained();
        QCOMPARE(p->getBytes(), simulator->parameter(p->getTarget(), p->getPid()));
        if (fader) {
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), item);
            const qreal expected = capYAt(item, p->getValue().toFloat());
            QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
        } else {
            QTRY_COMPARE(item->property("selected").toBool(), user != 0);
        }
        QVERIFY(GuiDriver::waitAtRest(item));
        gui.screenshot(QStringLiteral("mixerview-17-crossed-") + control + (behindAnother ? "-behind" : "-late"));

        // Back as it was.
        simulator->setFailure(SimulatedMixer::FailureRule());
        if (behindAnother) {
            QVERIFY(gui.click(soloButton));
            waitUntilMixerHolds(earlier);
        }
        p->setValue(Parameter::valueFromBytes(p->getFormat(), before), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(p);
    }

    // Another controller holds the mixer's changes (a snapshot lock) while
    // the user moves a fader and leaves the mixer. Released within the
    // leave's bound, the change reaches the mixer before the connection
    // closes; held past it, the change is given up and said, the mixer keeps
    // its value, and picked again the window shows it. Picked again while
    // the leave still waits, the same: the change goes out once the lock
    // ends, or is given up and said at the bound, and the connection
    // reopened shows what the mixer holds. Refused by the mixer once the
    // lock ends, it is said once, and the offline mixer the user landed on
    // shows the mixer's value at once. Only the user's change is named, not
    // the snapshot's tracking the move sets.
    void aChangeHeldByALockAtALeave_data()
    {
        QTest::addColumn<bool>("released");
        QTest::addColumn<bool>("again");   // picked again while the leave waits
        QTest::addColumn<bool>("refused"); // the mixer refuses the change once the lock ends
        QTest::newRow("lock released within the leave's bound") << true << false << false;
        QTest::newRow("lock kept past the leave's bound") << false << false << false;
        QTest::newRow("picked again then unlocked") << true << true << false;
        QTest::newRow("picked again, lock never released") << false << true << false;
        QTest::newRow("lock released, the change refused") << true << false << true;
        QTest::newRow("picked again, unlocked, the change refused") << true << true << true;
    }
    void aChangeHeldByALockAtALeave()
    {
        QFETCH(bool, released);
        QFETCH(bool, again);
        QFETCH(bool, refused);
        OrvDevice* device = mixer;
        MixerManager* mixers = MixerManager::singleton();
        GenericDialogController* dialog = GenericDialogController::singleton();
        int savedBoundMs = -1;
        // A row that fails leaves the next one the mixer as it found it:
        // no notice up, no fault, the bound as it was, the mixer current
        // and connected.
        const auto restore = qScopeGuard([&] {
            simulator->setFailure(SimulatedMixer::FailureRule());
            if (savedBoundMs >= 0)
                setLeaveBound(savedBoundMs);
            if (!QTest::currentTestFailed())
                return;
            simulator->sendUnlockChanges(4);
            const bool answered = QTest::qWaitFor([&] {
                if (dialog->isShown())
                    (void)dialog->press(dialog->getEscapeButton());
                return !dialog->isShown();
            }, TestTimeout::bound());
            Q_UNUSED(answered)
            if (mixers->getCurrentDevice() != device) {
                mixers->addDetectedMixerFromRecord(recordOf(QStringLiteral("Simulated"), *simulator));
                mixers->addConnectedMixerFromDetected(device);
            }
            const bool back = QTest::qWaitFor(
                [&] { return device->isOnline() && mixerConnectionSettled(connectivity(), device, 2000); }, TestTimeout::bound());
            Q_UNUSED(back)
        });
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
        QVERIFY(fader);
        Parameter* level = parameterOf(fader);
        QVERIFY(level);
        // The snapshot's tracking clear: the move sets it.
        Parameter* dirty = device->parameterModel()->snapshotDirty();
        QVERIFY(dirty);
        dirty->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(dirty);
        waitUntilWireDrained();
        const quint32 before = level->getBytes();
        QCOMPARE(simulator->parameter(level->getTarget(), level->getPid()), before);
        const auto saysNotSent = [dialog] {
            return dialog->isShown() && dialog->getTitleText() == QLatin1String("Changes Not Sent");
        };

        simulator->sendLockChanges(4);
        QVERIFY(QTest::qWaitFor([device] { return device->showLockLevel() != 0; }, TestTimeout::bound()));
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        QVERIFY(cap && GuiDriver::waitAtRest(fader));
        const QPoint start = gui.at(cap, cap->width() / 2, cap->height() / 2);
        gui.drag(start, start - QPoint(0, 60));
        QVERIFY(GuiDriver::waitAtRest(fader));
        const quint32 user = level->getBytes();
        QVERIFY(user != before);
        QTRY_VERIFY(dirty->getValue().toBool());
        const QString named = QStringLiteral("input 1 fader %1").arg(QString::number(level->getValue().toDouble(), 'f', 2));
        if (refused)
            simulator->setFailure(showCollision(CARILLO_ID_SET_APP_PARAMETER));

        // The leave: its bound short enough for a test.
        savedBoundMs = setLeaveBound(int(1500 * TestTimeout::scale()));
        QVERIFY(savedBoundMs >= 0);
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
        QVERIFY(mixers->getCurrentDevice() != device);
        QCOMPARE(simulator->parameter(level->getTarget(), level->getPid()), before);
        const int connections = simulator->connectionCount();
        if (again) {
            // Picked again as the leave still waits for the lock.
            mixers->addDetectedMixerFromRecord(recordOf(QStringLiteral("Simulated"), *simulator));
            mixers->addConnectedMixerFromDetected(device);
            QCOMPARE(mixers->getCurrentDevice(), device);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    bool waiting = false;
                    queuedRun(connectivity(), [&] {
                        for (CarilloDevice* c : connectivity()->getMixerConnections()) {
                            if (c->getDevice() == device)
                                waiting = c->lifecycle().phase() == ConnectionLifecycle::Phase::DrainingThenReopen;
                        }
                    }, TestTimeout::bound());
                    return waiting;
                },
                TestTimeout::bound()));
            QCOMPARE(simulator->parameter(level->getTarget(), level->getPid()), before);
        }
        if (released)
            simulator->sendUnlockChanges(4);
        if (released && !refused) {
            QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(level->getTarget(), level->getPid()), user, TestTimeout::bound());
            QVERIFY(!saysNotSent());
        } else {
            // Said in its own alert alone: the mixer's refusal under another
            // controller's snapshot lock raises no show collision notice.
            QStringList earlier;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (dialog->isShown() && !saysNotSent()) {
                        earlier << dialog->getTitleText();
                        (void)dialog->press(dialog->getEscapeButton());
                    }
                    return saysNotSent();
                },
                TestTimeout::bound()));
            QCOMPARE(earlier, QStringList());
            const QString text = dialog->getMessageText();
            const QString why = refused ? QStringLiteral("refused by the mixer") : QStringLiteral("another controller held the mixer's changes");
            QVERIFY2(text.startsWith(QStringLiteral("1 change to the Hollins \"Simulated\" could not be sent (%1): %2.").arg(why, named)),
                     qPrintable(text));
            if (refused) {
                // The window the user landed on, the offline mixer, or the
                // mixer picked again, shows the mixer's value at once, and
                // the alert says so.
                const QString kept = QStringLiteral("input 1 fader %1")
                                         .arg(QString::number(Parameter::valueFromBytes(level->getFormat(), before).toDouble(), 'f', 2));
                QVERIFY2(text.endsWith(QStringLiteral(" The mixer keeps its own value, which the window shows: %1.").arg(kept)),
                         qPrintable(text));
                auto* shown = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
                QVERIFY(shown && (shown == device) == again);
                QQuickItem* landed = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
                QVERIFY(landed);
                QCOMPARE(parameterOf(landed), shown->channelModel()->input(0)->faderParameter());
                QTRY_COMPARE_WITH_TIMEOUT(parameterOf(landed)->getBytes(), before, TestTimeout::bound());
                QQuickItem* landedCap = gui.waitFor(QStringLiteral("faderCap"), landed);
                QTRY_VERIFY(qAbs(landedCap->y() - capYAt(landed, parameterOf(landed)->getValue().toFloat())) < 0.5);
                QVERIFY(again || !device->isOnline());
                gui.screenshot(QStringLiteral("mixerview-18-changes-refused-at-a-leave") + (again ? "-picked-again" : ""));
            } else {
                gui.screenshot(QStringLiteral("mixerview-18-changes-not-sent") + (again ? "-picked-again" : ""));
            }
            QVERIFY(pressWhenReadable(dialog, dialog->getEscapeButton()));
            QTRY_VERIFY(!saysNotSent());
            QCOMPARE(simulator->parameter(level->getTarget(), level->getPid()), before);
        }
        if (!again)
            QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
        simulator->setFailure(SimulatedMixer::FailureRule());
        QVERIFY(setLeaveBound(savedBoundMs) >= 0);
        savedBoundMs = -1;

        // Picked again: the window shows what the mixer holds.
        if (!again) {
            mixers->addDetectedMixerFromRecord(recordOf(QStringLiteral("Simulated"), *simulator));
            mixers->addConnectedMixerFromDetected(device);
        }
        QCOMPARE(mixers->getCurrentDevice(), device);
        QVERIFY(SimulatedMixer::waitUntil([&] { return device->isOnline() && device->isSynchronised(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), device, 2000); }, TestTimeout::bound()));
        QCOMPARE(simulator->connectionCount(), connections + 1);
        const quint32 held = released && !refused ? user : before;
        QCOMPARE(simulator->parameter(level->getTarget(), level->getPid()), held);
        QCOMPARE(level->getBytes(), held);
        fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
        QVERIFY(fader);
        cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        const qreal expected = capYAt(fader, level->getValue().toFloat());
        QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
        QVERIFY(GuiDriver::waitAtRest(fader));
        gui.screenshot(QStringLiteral("mixerview-19-picked-again-after-a-lock-") + (released ? "released" : "kept")
                       + (again ? "-within-the-leave" : "") + (refused ? "-refused" : ""));
        QVERIFY(!saysNotSent());

        // Back as it was.
        if (held != before) {
            level->setValue(Parameter::valueFromBytes(level->getFormat(), before), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            waitUntilMixerHolds(level);
        }
    }

    // A change of the user's that the mixer refuses for good (another
    // controller holds the show), a fader dragged or a name typed: held by
    // another controller's lock and refused once the lock ends, or refused
    // with no lock as it reaches the mixer after the leave began (the mixer
    // held the request before it unanswered meanwhile); at a leave, or in
    // place. The window's strip ends showing what the mixer holds (at a
    // leave, the offline mixer the user lands on, unless the user moved the
    // fader there again meanwhile: that stays, and the alert says so), and
    // the refusal is said once, in an alert at a leave and a notice in
    // place, naming the user's change, the mixer and, at a leave, what the
    // mixer keeps. The snapshot's tracking the drag sets, refused with it,
    // adds no word; nor does the show's collision notice.
    void aRefusedChangeIsToldAsItIs_data()
    {
        QTest::addColumn<bool>("name");   // a name typed, or a fader dragged
        QTest::addColumn<bool>("locked"); // held by a lock, refused once it ends
        QTest::addColumn<bool>("leave");  // at a leave, or in place
        QTest::addColumn<bool>("since");  // the fader moved again in the window the leave landed on
        QTest::newRow("fader, lock held then refused, leave") << false << true << true << false;
        QTest::newRow("fader, refused without a lock, leave") << false << false << true << false;
        QTest::newRow("name, lock held then refused, leave") << true << true << true << false;
        QTest::newRow("name, refused without a lock, leave") << true << false << true << false;
        QTest::newRow("fader, lock held then refused, in place") << false << true << false << false;
        QTest::newRow("name, lock held then refused, in place") << true << true << false << false;
        QTest::newRow("fader, lock held then refused, leave, moved again there meanwhile") << false << true << true << true;
    }
    void aRefusedChangeIsToldAsItIs()
    {
        QFETCH(bool, name);
        QFETCH(bool, locked);
        QFETCH(bool, leave);
        QFETCH(bool, since);
        QVERIFY(onAMixerOfItsOwn());
        OrvDevice* device = mixer;
        MixerManager* mixers = MixerManager::singleton();
        GenericDialogController* dialog = GenericDialogController::singleton();
        int savedBoundMs = -1;
        // The next row starts on a mixer of its own; this one leaves it no
        // fault, no lock, the leave's bound as it was and the mixer picked
        // again (holding its show, which the next mixer takes).
        const auto restore = qScopeGuard([&] {
            simulator->setFailure(SimulatedMixer::FailureRule());
            simulator->releaseHeld();
            if (locked && QTest::currentTestFailed())
                simulator->sendUnlockChanges(4);
            if (savedBoundMs >= 0)
                setLeaveBound(savedBoundMs);
            if (mixers->getCurrentDevice() != device) {
                const bool back = pickAgain(device);
                Q_UNUSED(back)
            }
        });
        Channel* channel = input(0);
        Parameter* level = channel->faderParameter();
        const Parameter* p = name ? channel->nameParameter() : level;
        QVERIFY(p);
        const auto mixerHolds = [&] {
            return name ? QVariant(simulator->string(p->getTarget(), p->getPid()))
                        : QVariant(simulator->parameter(p->getTarget(), p->getPid()));
        };
        const auto valueOf = [name](const Parameter* of) { return name ? QVariant(of->getValue().toString()) : QVariant(of->getBytes()); };
        const auto inWords = [name](const Parameter* of) {
            return name ? QStringLiteral("input 1 name \"%1\"").arg(of->getValue().toString())
                        : QStringLiteral("input 1 fader %1").arg(QString::number(of->getValue().toDouble(), 'f', 2));
        };

        // What the mixer holds, in the window: 0 dB, or the name "Base".
        const QVariant held = name ? QVariant(QStringLiteral("Base")) : QVariant(SimulatedMixer::floatWord(0.0f));
        if (name)
            simulator->consoleSetString(p->getTarget(), p->getPid(), held.toString());
        else
            simulator->consoleSetParameter(p->getTarget(), p->getPid(), held.toUInt());
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(p), held, TestTimeout::bound());
        const QString kept = inWords(p);
        // The snapshot's tracking set, so that clearing it goes out.
        Parameter* dirty = device->parameterModel()->snapshotDirty();
        QVERIFY(dirty);
        dirty->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(dirty);
        waitUntilWireDrained();
        QSignalSpy notices(device, &OrvDevice::requestRefused);
        const SimulatedMixer::FailureRule refuse = showCollision(name ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER);
        // The snapshot's tracking clear: the drag sets it. Without a lock,
        // the mixer holds the clearing unanswered: the user's change waits
        // behind it.
        if (!locked) {
            SimulatedMixer::FailureRule hold;
            hold.mode = SimulatedMixer::Failure::HeldReply;
            hold.messageId = CARILLO_ID_SET_APP_PARAMETER;
            simulator->setFailure(hold);
        }
        const int cleared = simulator->frameCount();
        dirty->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        if (locked) {
            waitUntilMixerHolds(dirty);
            simulator->sendLockChanges(4);
            QVERIFY(QTest::qWaitFor([device] { return device->showLockLevel() != 0; }, TestTimeout::bound()));
        } else {
            QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), TestTimeout::bound(), cleared) >= 0);
        }
        simulator->setFailure(refuse);
        const int from = simulator->frameCount();

        // The user's change, in the window.
        if (name) {
            QQuickItem* popover = nullptr;
            QQuickItem* field = focusedChannelNameField(QStringLiteral("1"), &popover);
            QVERIFY(field);
            gui.typeInto(field, QStringLiteral("Vocal"));
            QTRY_COMPARE(field->hasActiveFocus(), false);
            popover->setProperty("shown", false);
            QVERIFY(GuiDriver::waitShown(popover, false));
        } else {
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1"))));
            QVERIFY(cap && GuiDriver::waitAtRest(cap));
            QPoint at = gui.at(cap, cap->width() / 2, cap->height() / 2);
            if (locked) {
                gui.drag(at, at - QPoint(0, 60));
            } else {
                // Slowly, each step sent as it is made: every one waits
                // behind the request the mixer holds.
                QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
                for (int i = 0; i < 3; ++i) {
                    at -= QPoint(0, 20);
                    QTest::mouseMove(window(), at);
                    QVERIFY(QTest::qWaitFor([&] { return queuedToSend(level, level->getBytes()); }, TestTimeout::bound()));
                }
                QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
            }
            QTRY_VERIFY(dirty->getValue().toBool());
        }
        QVERIFY(valueOf(p) != held);
        const QString asked = inWords(p);
        QVERIFY(simulator->framesMatching(SimulatedMixer::fromApp(refuse.messageId), from).isEmpty());

        const auto refused = [&refuse](const SimFrame& f) { return f.isDeviceNack() && f.id == refuse.messageId; };
        QStringList said;
        QString movedTo; // what the user moved the fader to meanwhile, in words
        if (leave) {
            savedBoundMs = setLeaveBound(int(4000 * TestTimeout::scale()));
            QVERIFY(savedBoundMs >= 0);
            mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(12));
            QVERIFY(mixers->getCurrentDevice() != device);
            // The leave's sending waits for the lock's end, or for the
            // answer the mixer holds.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    bool sending = false;
                    queuedRun(connectivity(), [&] {
                        for (CarilloDevice* c : connectivity()->getMixerConnections())
                            sending = sending || c->lifecycle().phase() == ConnectionLifecycle::Phase::Draining;
                    }, TestTimeout::bound());
                    return sending;
                },
                TestTimeout::bound()));
            if (since) {
                // The user moves the fader again, in the window the leave
                // landed on.
                QQuickItem* landed = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("1")));
                QQuickItem* cap = landed ? gui.waitFor(QStringLiteral("faderCap"), landed) : nullptr;
                QVERIFY(cap && GuiDriver::waitAtRest(cap));
                const QPoint at = gui.at(cap, cap->width() / 2, cap->height() / 2);
                gui.drag(at, at + QPoint(0, 40));
                QVERIFY(GuiDriver::waitAtRest(landed));
                movedTo = inWords(parameterOf(landed));
                QVERIFY(movedTo != asked && movedTo != kept);
            }
            if (locked)
                simulator->sendUnlockChanges(4);
            else
                QCOMPARE(simulator->releaseHeld(), 1);
            QVERIFY(simulator->waitForFrame(refused, TestTimeout::bound(), from) >= 0);
            // Every word said until the connection is closed, answered as
            // the user answers it.
            QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
            QVERIFY(queuedRun(connectivity(), [] {}, TestTimeout::bound()));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (dialog->isShown() && dialog->isAnswerable()) {
                        said << dialog->getTitleText() + QStringLiteral(": ") + dialog->getMessageText();
                        gui.screenshot(QStringLiteral("mixerview-20-refused-") + (name ? "name" : "fader")
                                       + (locked ? "-locked" : "-unlocked") + (since ? "-moved-since" : "") + "-said");
                        (void)dialog->press(1);
                    }
                    return !said.isEmpty() && !dialog->isShown() && dialog->waitingCount() == 0;
                },
                TestTimeout::bound()));
            const QString notSent = QStringLiteral("Changes Not Sent: 1 change to the Hollins \"Simulated\" could not be sent "
                                                   "(refused by the mixer): %1. ").arg(asked);
            QCOMPARE(said, QStringList { notSent + (since ? QStringLiteral("The mixer keeps its own value: %1. The window shows what "
                                                                           "was changed there since: %2.").arg(kept, movedTo)
                                                          : QStringLiteral("The mixer keeps its own value, which the window "
                                                                           "shows: %1.").arg(kept)) });
        } else {
            if (locked)
                simulator->sendUnlockChanges(4);
            QVERIFY(simulator->waitForFrame(refused, TestTimeout::bound(), from) >= 0);
            QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, TestTimeout::bound());
            QQuickItem* notice = gui.find(QStringLiteral("notice"), nullptr, false);
            QVERIFY(notice);
            QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), TestTimeout::bound());
            said << gui.textOf(QStringLiteral("noticeText"));
            QCOMPARE(said, QStringList { QStringLiteral("The Hollins \"Simulated\" did not take the change %1: another "
                                                        "controller holds the show.").arg(asked) });
            simulator->clearFailure();
            waitUntilWireDrained();
            QVERIFY(!dialog->isShown() && dialog->waitingCount() == 0);
        }
        QCOMPARE(notices.count(), leave ? 0 : 1);
        QCOMPARE(mixerHolds(), held);

        // The window's strip shows what the mixer holds: the mixer's own
        // object in place, the offline mixer in its place after a leave
        // (what the user changed there since stays).
        auto* shown = qobject_cast<OrvDevice*>(mixers->getCurrentDevice());
        QVERIFY(shown && (shown == device) == !leave);
        QQuickItem* line = strip(QStringLiteral("1"));
        QVERIFY(line);
        if (name) {
            QQuickItem* label = gui.waitFor(QStringLiteral("stripName"), line);
            QVERIFY(label);
            QTRY_COMPARE_WITH_TIMEOUT(label->property("text").toString(), held.toString(), TestTimeout::bound());
        } else {
            QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), line);
            QVERIFY(fader);
            Parameter* shownLevel = parameterOf(fader);
            QCOMPARE(shownLevel, shown->channelModel()->input(0)->faderParameter());
            if (since)
                QCOMPARE(inWords(shownLevel), movedTo);
            else
                QTRY_COMPARE_WITH_TIMEOUT(shownLevel->getBytes(), held.toUInt(), TestTimeout::bound());
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
            QTRY_VERIFY(qAbs(cap->y() - capYAt(fader, shownLevel->getValue().toFloat())) < 0.5);
        }
        QVERIFY(GuiDriver::waitAtRest(line));
        gui.screenshot(QStringLiteral("mixerview-20-refused-") + (name ? "name" : "fader") + (locked ? "-locked" : "-unlocked")
                       + (leave ? "-leave" : "-in-place") + (since ? "-moved-since" : ""));
        QVERIFY(!dialog->isShown() && dialog->waitingCount() == 0);
    }

    // A fader moved or a mute tapped at each moment of a drop of the
    // mixer's connection, the mixer's own value changed while it was away:
    // - sent, unanswered: the change is on the wire, the mixer holding it,
    //   when the mixer goes; it never took it;
    // - inside a silent cut: the mixer goes silent, the change goes out
    //   into the dead link (or waits behind what went) before the program
    //   notices (at its reply time-out) that the mixer is gone;
    // - while down: the program knows the mixer is gone;
    // - while reconnecting: the mixer is back and connected, one question of
    //   the connect held unanswered, its state not yet asked for;
    // - while the state is read: the mixer asked for its state holds the
    //   question unanswered.
    // A change made before the new connection began is dropped with the old
    // one: the window takes the mixer's own value and nothing of the change
    // goes out again. One made once the new connection began goes out after
    // the mixer's state, so the mixer takes it and the window keeps it. At
    // rest the window shows what the mixer holds, and a change the mixer's
    // return replaced is said once: made while down, or sent and never
    // answered.
    void aChangeAtEachMomentOfADropEndsAsTheMixerHolds_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("moment");
        QTest::addColumn<bool>("mixerTakesIt");
        const struct { const char* tag; DropMoment moment; bool taken; } moments[] = {
            { "sent, unanswered", DropMoment::SentUnanswered, false },
            { "inside a silent cut", DropMoment::InsideASilentCut, false },
            { "while down", DropMoment::WhileDown, false },
            { "while reconnecting", DropMoment::WhileReconnecting, true },
            { "while the state is read", DropMoment::WhileTheStateIsRead, true },
        };
        for (const char* control : { "fader", "muteButton" }) {
            for (const auto& m : moments) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(control), QLatin1String(m.tag))))
                    << QString::fromLatin1(control) << int(m.moment) << m.taken;
            }
        }
    }
    void aChangeAtEachMomentOfADropEndsAsTheMixerHolds()
    {
        QFETCH(QString, control);
        QFETCH(int, moment);
        QFETCH(bool, mixerTakesIt);
        const auto at = DropMoment(moment);
        const bool fader = control == QLatin1String("fader");

        // A failure found while it waits for a reply takes the connection
        // down only after the watchdog: short, so that each row is quick.
        int savedWatchdogMs = 0;
        QVERIFY(queuedRun(connectivity(), [&] {
            savedWatchdogMs = ConnectionTimings::current().watchdogMs;
            ConnectionTimings::current().watchdogMs = int(400 * TestTimeout::scale());
        }, TestTimeout::bound()));
        const auto restore = qScopeGuard([&] {
            simulator->clearFailure();
            simulator->releaseHeld();
            queuedRun(connectivity(), [&] { ConnectionTimings::current().watchdogMs = savedWatchdogMs; },
                      TestTimeout::bound());
            // A failed row's notice, up now or once the mixer is back,
            // goes: the next row starts without it.
            GenericDialogController* left = GenericDialogController::singleton();
            if (QTest::currentTestFailed()) {
                if (!mixer->isOnline())
                    (void)bringTheMixerBack(simulator->frameCount());
                (void)QTest::qWaitFor([&] { return mixer->isSynchronised() && left->isShown(); }, 2000);
                if (left->isShown() && left->getTitleText() == QLatin1String("Changes Replaced"))
                    (void)pressWhenReadable(left, 0);
            }
        });

        // The quiet start: connected, nothing on the wire, the mixer itself
        // puts the fader at 0 dB or the mute off, which the window shows.
        simulator->setFailure(SimulatedMixer::FailureRule());
        if (!mixer->isOnline())
            QVERIFY(bringTheMixerBack(simulator->frameCount()));
        QQuickItem* item = gui.waitFor(control, strip(QStringLiteral("4")));
        QVERIFY(item);
        Parameter* p = parameterOf(item);
        QVERIFY(p);
        waitUntilWireDrained();
        const quint32 before = fader ? SimulatedMixer::floatWord(0.0f) : 0u;
        simulator->consoleSetParameter(p->getTarget(), p->getPid(), before);
        QVERIFY(simulator->waitForCommands());
        QTRY_COMPARE_WITH_TIMEOUT(p->getBytes(), before, TestTimeout::bound());
        waitUntilWireDrained();
        QVERIFY(GuiDriver::waitAtRest(item));
        // What the mixer comes to hold on its own while away: the fader at
        // -20 dB, the mute as it was (it has two values only).
        const quint32 theirs = fader ? SimulatedMixer::floatWord(-20.0f) : before;

        quint32 user = 0;
        const auto change = [&] {
            if (fader) {
                QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), item);
                QVERIFY(cap);
                const QPoint start = gui.at(cap, cap->width() / 2, cap->height() / 2);
                gui.drag(start, start - QPoint(0, 60));
            } else {
                QVERIFY(gui.click(item));
            }
            user = p->getBytes();
            QVERIFY(user != before && user != theirs);
        };
        const auto goAway = [&] {
            simulator->powerCycle(200);
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
            simulator->setParameter(p->getTarget(), p->getPid(), theirs);
        };
        const auto sync = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE);
        const int connections = simulator->connectionCount();
        int back = -1; // the first frame of the new connection's

        switch (at) {
        case DropMoment::SentUnanswered: {
            SimulatedMixer::FailureRule hold;
            hold.mode = SimulatedMixer::Failure::HeldReply;
            hold.messageId = CARILLO_ID_SET_APP_PARAMETER;
            hold.subCode = p->getPid();
            simulator->setFailure(hold);
            const int from = simulator->frameCount();
            change();
            if (QTest::currentTestFailed())
                return;
            QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER, p->getPid()),
                                            TestTimeout::bound(), from) >= 0);
            QCOMPARE(simulator->parameter(p->getTarget(), p->getPid()), before);
            goAway();
            if (QTest::currentTestFailed())
                return;
            simulator->clearFailure();
            back = simulator->frameCount();
            QVERIFY(bringTheMixerBack(back));
            break;
        }
        case DropMoment::InsideASilentCut: {
            // Nothing awaits an answer the silence would swallow.
            QVERIFY(QTest::qWaitFor([&] {
                bool quiet = false;
                queuedCall(connectivity(), [&] {
                    for (CarilloDevice* c : connectivity()->getMixerConnections()) {
                        if (c->getDevice() == mixer)
                            return c->link().queuedCount() == 0 && c->link().replyTimeoutSeconds() == 0;
                    }
                    return false;
                }, &quiet, TestTimeout::bound());
                return quiet;
            }, TestTimeout::bound()));
            SimulatedMixer::FailureRule silence;
            silence.mode = SimulatedMixer::Failure::Silence;
            simulator->setFailure(silence);
            change();
            if (QTest::currentTestFailed())
                return;
            // Still connected for the window: it has heard nothing wrong yet.
            QVERIFY(mixer->isOnline());
            QCOMPARE(simulator->parameter(p->getTarget(), p->getPid()), before);
            // The program's own notice, at its reply time-out.
            QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
            simulator->clearFailure();
            goAway();
            if (QTest::currentTestFailed())
                return;
            back = simulator->frameCount();
            QVERIFY(bringTheMixerBack(back));
            break;
        }
        case DropMoment::WhileDown:
            goAway();
            if (QTest::currentTestFailed())
                return;
            change();
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!mixer->isOnline());
            QCOMPARE(p->getBytes(), user);
            back = simulator->frameCount();
            QVERIFY(bringTheMixerBack(back));
            break;
        case DropMoment::WhileReconnecting:
        case DropMoment::WhileTheStateIsRead: {
            goAway();
            if (QTest::currentTestFailed())
                return;
            const bool reconnecting = at == DropMoment::WhileReconnecting;
            SimulatedMixer::FailureRule hold;
            hold.mode = SimulatedMixer::Failure::HeldReply;
            hold.messageId = int(reconnecting ? CARILLO_ID_GET_SOFT_INFO : CARILLO_ID_TRIGGER_SYSTEM_EVENT);
            hold.subCode = reconnecting ? -1 : int(CARILLO_SE_SYNC_CURRENT_STATE);
            simulator->setFailure(hold);
            back = simulator->frameCount();
            QVERIFY(reportFoundUntil(reconnecting ? SimulatedMixer::fromApp(CARILLO_ID_GET_SOFT_INFO) : sync, back));
            QTRY_VERIFY_WITH_TIMEOUT(mixer->isOnline(), TestTimeout::bound());
            change();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(!reconnecting || simulator->framesMatching(sync, back).isEmpty(),
                     "the change came after the mixer was asked for its state");
            QVERIFY2(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_OK),
                                               back).isEmpty()
                         && !mixer->isSynchronised(),
                     "the change came after the mixer's state was read");
            simulator->clearFailure();
            QCOMPARE(simulator->releaseHeld(), 1);
            break;
        }
        }

        // At rest: one new connection, the state read, nothing left to
        // apply or to send.
        QVERIFY(SimulatedMixer::waitUntil([&] { return mixer->isOnline() && mixer->isSynchronised(); }, TestTimeout::bound()));
        QVERIFY(QTest::qWaitFor([&] { return mixerConnectionSettled(connectivity(), mixer, 2000); }, TestTimeout::bound()));
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->hasPendingReports(), TestTimeout::bound());
        waitUntilWireDrained();
        // One new connection; the silent mixer is also reached by the
        // program's first attempt to reconnect, which its going away ends.
        if (at == DropMoment::InsideASilentCut)
            QVERIFY(simulator->connectionCount() > connections);
        else
            QCOMPARE(simulator->connectionCount(), connections + 1);
        const quint32 held = mixerTakesIt ? user : theirs;
        QCOMPARE(simulator->parameter(p->getTarget(), p->getPid()), held);
        QCOMPARE(p->getBytes(), held);
        if (!mixerTakesIt)
            QCOMPARE(setsCarrying(p, back), 0);
        item = gui.waitFor(control, strip(QStringLiteral("4")));
        QVERIFY(item);
        if (fader) {
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), item);
            QVERIFY(cap);
            const qreal expected = capYAt(item, p->getValue().toFloat());
            QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
        } else {
            QTRY_COMPARE(item->property("selected").toBool(), held != 0);
        }
        QVERIFY(GuiDriver::waitAtRest(item));
        gui.screenshot(QStringLiteral("mixerview-20-%1-%2").arg(control).arg(moment));
        // A change made while the mixer was down, or sent and never
        // answered, and replaced on its return is said.
        GenericDialogController* dialog = GenericDialogController::singleton();
        if (!mixerTakesIt) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->isShown(), TestTimeout::bound());
            QCOMPARE(dialog->getTitleText(), QStringLiteral("Changes Replaced"));
            QCOMPARE(dialog->getMessageText(),
                     at == DropMoment::WhileDown
                         ? QStringLiteral("1 change made while the Hollins \"Simulated\" was not connected was replaced "
                                          "by the mixer's own value when it connected again: Ch 4.")
                         : QStringLiteral("1 change not taken by the Hollins \"Simulated\" because its connection was "
                                          "lost was replaced by the mixer's own value when it connected again: Ch 4."));
            QCOMPARE(dialog->waitingCount(), 0);
            QTRY_COMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Changes Replaced"));
            gui.screenshot(QStringLiteral("mixerview-20-%1-%2-replaced").arg(control).arg(moment));
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
            QTRY_VERIFY(!dialog->isShown());
        }
        QVERIFY(!dialog->isShown());

        // Back as it was.
        p->setValue(Parameter::valueFromBytes(p->getFormat(), before), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(p);
    }

    // The user changes the strip "6" (input 6) while the mixer's connection
    // is down: "Paste Processing" or "Paste All" of input 5 copied before
    // (its EQ and filter its own), "Reset" of input 6's preset page (its EQ
    // off its default), or a fader drag; or changes nothing. The mixer's
    // return puts its own values back, as its state wins at a reconnect,
    // and the window says once how many of the user's changes were
    // replaced, on which channel; with nothing replaced, nothing is said.
    void aReconnectSaysTheChangesItReplaced_data()
    {
        QTest::addColumn<QString>("door");
        for (const char* door : { "Paste Processing", "Paste All", "preset Reset", "fader", "nothing changed" })
            QTest::newRow(door) << QString::fromLatin1(door);
    }
    void aReconnectSaysTheChangesItReplaced()
    {
        QFETCH(QString, door);
        QVERIFY(startFromAQuietWindow());
        GenericDialogController* dialog = GenericDialogController::singleton();
        QVERIFY(!dialog->isShown());
        Channel* source = input(4);
        Channel* target = input(5);
        // Values of the channels' own, on the mixer: the source's EQ and
        // filter for a paste, the target's EQ for the reset.
        struct Held { Parameter* parameter; QVariant value; };
        const QList<Held> own {
            { source->eqGainParameter(1), 6.0f }, { source->hpfEnableParameter(), true },
            { source->hpfFrequencyParameter(), 240.0f }, { target->eqGainParameter(2), -4.0f },
        };
        QList<Held> restore;
        for (const Held& held : own) {
            QVERIFY(held.parameter);
            restore.append({ held.parameter, held.parameter->getValue() });
            held.parameter->setValue(held.value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            waitUntilMixerHolds(held.parameter);
        }
        const auto putBack = qScopeGuard([&] {
            if (!mixer->isOnline())
                (void)bringTheMixerBack(simulator->frameCount());
            if (dialog->isShown() && dialog->getTitleText() == QLatin1String("Changes Replaced"))
                (void)pressWhenReadable(dialog, dialog->getEscapeButton());
            for (const Held& held : restore)
                held.parameter->setValue(held.value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            (void)QTest::qWaitFor([&] {
                return std::all_of(restore.cbegin(), restore.cend(), [&](const Held& held) {
                    return simulator->parameter(held.parameter->getTarget(), held.parameter->getPid())
                           == held.parameter->getBytes();
                });
            }, TestTimeout::bound());
        });
        waitUntilWireDrained();

        // The source copied; the target's menu open on its paste or preset page.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QQuickItem* popover = nullptr;
        if (door.startsWith(QLatin1String("Paste"))) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("5")))));
            popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("copyChannelButton"), popover)));
            QVERIFY(GuiDriver::waitShown(popover, false));
        }
        if (door.startsWith(QLatin1String("Paste")) || door == QLatin1String("preset Reset")) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("6")))));
            popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
        }
        if (door == QLatin1String("preset Reset"))
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("presetsCell"), popover)));

        // What the window holds, which is what the mixer holds; the
        // snapshot-dirty flag, which the program sets itself, left out.
        OrvDeviceParameterModel* model = mixer->parameterModel();
        QList<const Parameter*> all;
        for (const QList<Parameter*>& list :
             { model->globalParameterList(), model->showParameterList(), model->snapshotParameterList() })
            all.append(readOnlyParameters(list));
        all << model->globalStringParameterList() << model->snapshotStringParameterList();
        all.removeAll(model->snapshotDirty());
        QHash<const Parameter*, QVariant> before;
        for (const Parameter* parameter : qAsConst(all))
            before.insert(parameter, parameter->getValue());

        const int from = simulator->frameCount();
        simulator->powerCycle(200);
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->isOnline(), TestTimeout::bound());
        if (door == QLatin1String("Paste Processing")) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("pasteProcessingButton"), popover)));
        } else if (door == QLatin1String("Paste All")) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("pasteAllButton"), popover)));
        } else if (door == QLatin1String("preset Reset")) {
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("resetPresetCell"), popover)));
            QTRY_COMPARE(dialog->getTitleText(), QStringLiteral("Reset"));
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
            QTRY_VERIFY(!dialog->isShown());
        } else if (door == QLatin1String("fader")) {
            QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("6")));
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
            QVERIFY(cap && GuiDriver::waitAtRest(fader));
            const QPoint start = gui.at(cap, cap->width() / 2, cap->height() / 2);
            gui.drag(start, start - QPoint(0, 60));
        }
        if (popover && popover->property("shown").toBool()) {
            popover->setProperty("shown", false);
            QVERIFY(GuiDriver::waitShown(popover, false));
        }
        QVERIFY(!mixer->isOnline());
        QVERIFY(!dialog->isShown());
        // The user's changes, all on the strip changed.
        QList<const Parameter*> changed;
        for (const Parameter* parameter : qAsConst(all)) {
            if (parameter->getValue() != before.value(parameter))
                changed << parameter;
        }
        const bool nothing = door == QLatin1String("nothing changed");
        QCOMPARE(changed.isEmpty(), nothing);
        for (const Parameter* parameter : qAsConst(changed)) {
            QCOMPARE(OrvEnums::OrvChannel(parameter->getChannel()), OrvEnums::ORVCHANNEL_INPUT);
            QCOMPARE(parameter->getChannelInstance(), 6);
        }
        gui.screenshot(QStringLiteral("mixerview-21-%1-while-down").arg(door.toLower().replace(QLatin1Char(' '), QLatin1Char('-'))));

        // Back: the mixer's values everywhere, and the notice once.
        QVERIFY(bringTheMixerBack(from));
        QTRY_VERIFY_WITH_TIMEOUT(!mixer->hasPendingReports(), TestTimeout::bound());
        for (const Parameter* parameter : qAsConst(changed)) {
            QCOMPARE(parameter->getValue(), before.value(parameter));
            if (parameter->getFormat() != TOLVAN_FORMAT_STRING)
                QCOMPARE(simulator->parameter(parameter->getTarget(), parameter->getPid()), parameter->getBytes());
        }
        // Said when the mixer's state is in place, so by now; and once:
        // nothing else waits behind it, nor comes after it.
        if (nothing) {
            QVERIFY(!dialog->isShown());
            QCOMPARE(dialog->waitingCount(), 0);
            return;
        }
        QVERIFY(dialog->isShown());
        QCOMPARE(dialog->getTitleText(), QStringLiteral("Changes Replaced"));
        QCOMPARE(dialog->waitingCount(), 0);
        const QString text = changed.size() == 1
            ? QStringLiteral("1 change made while the Hollins \"Simulated\" was not connected was replaced by the mixer's "
                             "own value when it connected again: Ch 6.")
            : QStringLiteral("%1 changes made while the Hollins \"Simulated\" was not connected were replaced by the "
                             "mixer's own values when it connected again: Ch 6.").arg(changed.size());
        QCOMPARE(dialog->getMessageText(), text);
        QTRY_COMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Changes Replaced"));
        gui.screenshot(QStringLiteral("mixerview-22-%1-replaced").arg(door.toLower().replace(QLatin1Char(' '), QLatin1Char('-'))));
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_VERIFY(!dialog->isShown());
        QCOMPARE(dialog->waitingCount(), 0);
    }

    // A burst of moves of strip "4"'s fader dragged with the mouse, a move
    // every 40 ms as a hand moves, with (as a second hand would) strip "5"'s
    // fader moved at each step and input 5 renamed halfway, on a mixer that
    // answers at once or 100-400 ms late. What waits to be sent takes the
    // newer value in its place: the mixer ends holding the last values, each
    // value sent is one the user moved to, in the order moved, the last one
    // goes once, and from the last move on only the requests in flight and
    // waiting then reach the mixer, never a backlog of older values; the
    // name goes before the values its fader was moved to from its step on.
    void aFaderBurstKeepsUpWithASlowMixer_data()
    {
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("twoAndAName");
        QTest::newRow("answers on time, one fader") << false << false;
        QTest::newRow("answers on time, two faders and a name") << false << true;
        QTest::newRow("answers 100-400 ms late, one fader") << true << false;
        QTest::newRow("answers 100-400 ms late, two faders and a name") << true << true;
    }
    void aFaderBurstKeepsUpWithASlowMixer()
    {
        QFETCH(bool, late);
        QFETCH(bool, twoAndAName);
        QVERIFY(startFromAQuietWindow());
        QQuickItem* fader = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("4")));
        QVERIFY(fader);
        Parameter* dragged = parameterOf(fader);
        Parameter* second = input(4)->faderParameter();
        QVERIFY(dragged && second);
        const QString name = input(4)->name();
        const auto restore = qScopeGuard([&] {
            simulator->clearFailure();
            if (input(4)->name() != name)
                (void)input(4)->giveName(name);
        });
        // From near the top, so the drag has room.
        dragged->setValue(0.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        waitUntilMixerHolds(dragged);
        waitUntilWireDrained();
        QVERIFY(GuiDriver::waitAtRest(fader));
        if (late)
            simulator->setFailure(SimulatedMixer::FailureRule::lateAnswers(100, 400, 96));

        const int from = simulator->frameCount();
        const int moves = 50;
        const int renamedAt = moves / 2;
        QList<quint32> moved[2];
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), fader);
        QVERIFY(cap);
        QPoint at = gui.at(cap, cap->width() / 2, cap->height() / 2);
        gui.press(at);
        quint64 handed = ParameterOutbox::lastBatchSerial();
        for (int i = 0; i < moves; ++i) {
            const quint32 before = dragged->getBytes();
            at += QPoint(0, 3);
            gui.move(at);
            if (twoAndAName) {
                if (i == renamedAt)
                    QVERIFY(input(4)->giveName(QStringLiteral("Burst")));
                second->setValueFromQml(-10.0 - 0.5 * i);
                moved[1] << second->getBytes();
            }
            if (moved[0].isEmpty() || moved[0].last() != dragged->getBytes())
                moved[0] << dragged->getBytes();
            // A hand slower than the send turns: the move is handed over and
            // passed on to the link (sent, or waiting behind a late answer)
            // before the next one.
            const bool changed = twoAndAName || dragged->getBytes() != before;
            QVERIFY(QTest::qWaitFor([&] {
                return (!changed || ParameterOutbox::lastBatchSerial() > handed)
                    && mixerChangesHandedOn(connectivity(), mixer, 2000);
            }, TestTimeout::bound()));
            handed = ParameterOutbox::lastBatchSerial();
        }
        gui.release(at);
        const int afterLastMove = simulator->frameCount();
        QVERIFY(moved[0].size() > moves / 2);

        Parameter* faders[2] = { dragged, second };
        const int faderCount = twoAndAName ? 2 : 1;
        for (int f = 0; f < faderCount; ++f)
            waitUntilMixerHolds(faders[f]);
        if (twoAndAName)
            QTRY_COMPARE_WITH_TIMEOUT(simulator->string(input(4)->nameParameter()->getTarget(),
                                                         input(4)->nameParameter()->getPid()),
                                      QStringLiteral("Burst"), TestTimeout::bound());
        simulator->clearFailure();
        waitUntilWireDrained();
        gui.screenshot(QStringLiteral("mixerview-23-burst-%1-%2").arg(late ? QStringLiteral("late") : QStringLiteral("on-time"),
                                                                    twoAndAName ? QStringLiteral("two-and-a-name") : QStringLiteral("one")));

        // Where the name went among the frames.
        const QList<SimFrame> frames = simulator->frames();
        int nameAt = -1;
        for (int i = from; i < frames.size() && twoAndAName; ++i) {
            const SimFrame& f = frames.at(i);
            if (f.direction == SimFrame::FromApp && !f.isReply() && f.id == CARILLO_ID_SET_APP_STRING
                && f.word(0) == quint32(input(4)->nameParameter()->getPid()))
                nameAt = nameAt < 0 ? i : nameAt;
        }
        QCOMPARE(nameAt >= 0, twoAndAName);
        for (int f = 0; f < faderCount; ++f) {
            const QList<quint32> sent = simulator->valuesSet(faders[f]->getTarget(), faders[f]->getPid(), from);
            int before = -1;
            for (quint32 value : sent) {
                const int index = moved[f].indexOf(value);
                QVERIFY2(index > before, qPrintable(QStringLiteral("fader %1: %2 after move %3").arg(f + 1).arg(value).arg(before)));
                before = index;
            }
            QCOMPARE(before, moved[f].size() - 1);
            QCOMPARE(sent.count(moved[f].last()), 1);
            if (f == 1) {
                // Sent after the name: each value moved to from its step on.
                const QList<quint32> afterName = simulator->valuesSet(second->getTarget(), second->getPid(), nameAt);
                for (quint32 value : sent) {
                    if (moved[1].indexOf(value) >= renamedAt)
                        QVERIFY2(afterName.contains(value), qPrintable(QStringLiteral("%1 before the name").arg(value)));
                }
            }
            // The request in flight and the one waiting as the last move
            // came, and the last value's own at most.
            const int later = simulator->valuesSet(faders[f]->getTarget(), faders[f]->getPid(), afterLastMove).size();
            QVERIFY2(later <= 3, qPrintable(QStringLiteral("fader %1: %2 SETs after the last move").arg(f + 1).arg(later)));
            if (late)
                QVERIFY2(sent.size() < moved[f].size(),
                         qPrintable(QStringLiteral("fader %1: %2 SETs for %3 moves").arg(f + 1).arg(sent.size()).arg(moved[f].size())));
            qInfo("fader %d: %d SETs for %d moves, %d after the last move", f + 1, int(sent.size()), int(moved[f].size()), later);
        }
        QCOMPARE(dragged->getBytes(), moved[0].last());
        const qreal expected = capYAt(fader, dragged->getValue().toFloat());
        QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
    }

    void cleanupTestCase()
    {
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestMixerView)
#include "gui_mixerview.moc"
