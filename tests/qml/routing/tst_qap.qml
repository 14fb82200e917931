import QtQuick 2.15
import QtTest 1.15
import RootPresenter 1.0
import theme 1.0

// The quick access panel as the slide-over holds it (243 wide at the
// right): "Clear Solo" lit while any solo is on and clearing the solos of
// inputs and masters, not the solo bus; the FX returns' mutes; the
// monitor's delay and level; the talkback level and switch; the limits
// that take sections, or the whole panel, away.
RoutingTestWindow {
    id: root

    readonly property var channels: _testMixer12.channelModel
    readonly property var parameters: _testMixer12.parameterModel

    Rectangle {
        id: slideover
        x: root.width - width - 38
        y: 41
        width: 243
        height: panel ? Math.min(root.height - y, panel.implicitHeight + 30) : 0
        color: Theme.background
        property var panel: null
    }

    TestCase {
        name: "QuickAccess"
        when: windowShown

        property var panel: null

        function init() {
            _routingTest.setCurrentDevice(_testMixer12)
            _routingTest.resetLimits()
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_QUICKACCESSPANEL
            panel = root.make(this, "qrc:/qml/routing/QapSlideoverView.qml", { parent: slideover, y: 4, width: slideover.width, height: 600 })
            slideover.panel = panel
            panel.height = Qt.binding(function () { return slideover.height - 4 })
        }
        function cleanup() {
            slideover.panel = null
            panel.destroy()
            panel = null
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            _rootPresenter.qapVisible = false
            _routingTest.resetLimits()
        }

        // Scrolled to the foot, within a pixel (the content's height need not
        // be whole pixels).
        function footInSight(flick) {
            return flick.contentY + flick.height >= flick.contentHeight - 1
        }

        function test_clearSolo() {
            var soloLocation = parameters.soloLocation()
            var location = soloLocation.value
            var solos = [channels.input(3).soloParameter(), channels.fxreturn(1).soloParameter(),
                         channels.aux(2).soloParameter(), channels.subgroup(0).soloParameter(),
                         channels.vca(4).soloParameter(), channels.fxsend(0).soloParameter()]
            var button = findChild(panel, "clearSoloButton")
            verify(!button.selected)
            for (var i = 0; i < solos.length; ++i)
                solos[i].value = true
            tryVerify(function () { return button.selected })
            verify(Qt.colorEqual(button.selectedColor, "#DEA300"))
            root.shoot(this, "qap-solo", slideover)
            mouseClick(button)
            for (var j = 0; j < solos.length; ++j)
                compare(solos[j].value, false, "solo " + j)
            tryVerify(function () { return !button.selected })
            compare(soloLocation.value, location)
        }

        function test_sections() {
            var fx = findChild(panel, "fxQuickAccess")
            verify(fx.visible)
            var mute = findChild(panel, "quickFxMute_0")
            compare(mute.text, "Mute 1")
            var fxMute = channels.fxreturn(0).muteParameter()
            fxMute.value = false
            mouseClick(mute)
            compare(fxMute.value, true)
            fxMute.value = false
            verify(findChild(panel, "qapMonitorSection").visible)
            verify(findChild(panel, "talkbackButton").visible)
            compare(findChild(panel, "qapSlider_D").parameter, parameters.monitorDelayDistance(0))
            root.shoot(this, "qap", slideover)
            var flick = findChild(panel, "qapFlick")
            verify(flick.interactive)
            mouseWheel(flick, flick.width / 2, flick.height / 2, 0, -2400)
            tryVerify(function () { return footInSight(flick) })
            root.shoot(this, "qap-scrolled", slideover)
        }

        function test_levels_data() {
            return [
                { tag: "monitor delay", section: "qapMonitorSection", slider: "qapSlider_D", parameter: "monitorDelayDistance" },
                { tag: "monitor level", section: "qapMonitorSection", slider: "qapSlider_L", parameter: "monitorFader" },
                { tag: "talkback level", section: "qapTalkbackSection", slider: "qapSlider_L", parameter: "talkbackFader" }
            ]
        }
        function test_levels(data) {
            var parameter = parameters[data.parameter](0)
            parameter.value = parameter.min
            var slider = findChild(findChild(panel, data.section), data.slider)
            compare(slider.parameter, parameter)
            var spy = root.spyOn(parameter)
            root.dragSlider(this, slider, 60)
            verify(parameter.value > parameter.min)
            verify(spy.count >= 1)
            root.unspy(spy)
            parameter.value = parameter.min
        }

        function test_talk() {
            var talk = parameters.talkbackEnable(0)
            _globalSettings.talkbackMode = 1
            talk.value = false
            // At the foot of the panel, scrolled into sight with the wheel.
            var flick = findChild(panel, "qapFlick")
            mouseWheel(flick, flick.width / 2, flick.height / 2, 0, -2400)
            // At rest: a press on a flickable still moving only stops it and
            // never reaches the button.
            tryVerify(function () { return footInSight(flick) && !flick.moving })
            // 1.8 button heights high.
            compare(findChild(panel, "talkbackButton").height, WindowValues.gButtonHeight * 1.8)
            mouseClick(findChild(panel, "talkbackButton"))
            compare(talk.value, true)
            mouseClick(findChild(panel, "talkbackButton"))
            compare(talk.value, false)
        }

        function test_limitsTakeSectionsAway_data() {
            return [
                { tag: "channel solo", limit: "channelSolo", section: "qapSoloSection" },
                { tag: "fx", limit: "fx", section: "fxQuickAccess" }
            ]
        }
        function test_limitsTakeSectionsAway(data) {
            var section = findChild(panel, data.section)
            verify(section.visible)
            _accessLimits[data.limit]().enabled = true
            verify(!section.visible)
            verify(findChild(panel, "qapMonitorSection").visible)
        }

        function test_quickAccessLimitClosesThePanel() {
            _rootPresenter.qapVisible = true
            _accessLimits.qapView().enabled = true
            compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
            compare(_rootPresenter.qapVisible, false)
        }
    }
}
