import QtQuick 2.15
import QtTest 1.15
import OrvEnums 1.0
import RootPresenter 1.0
import registry 1.0
import testsupport 1.0

// The view registry and the two navigation bars built from it, on the
// program's access limits: the table's rows, each bar's buttons in the
// table's order with their labels and pictures, the buttons an access limit
// hides (a tab named with several limits only while all are on) and those a
// mixer without a recorder leaves out, and a click on each kind of button.
TestWindow {
    id: root

    property var mainWindow: root
    property bool _betaRecording: true
    property var _audioInterface: null
    property var device: _testMixer12
    property var _mixers: QtObject { property var currentDevice: root.device }
    property var _rootPresenter: QtObject {
        property int currentPrimaryView: RootPresenter.PRIMARY_VIEW_MIXERVIEW
        property int currentSlideover: RootPresenter.SLIDEOVER_NONE
        property bool qapVisible: false
    }

    property var tabletComponent: Qt.createComponent("qrc:/qml/shell/NavigationBar.qml")
    property var desktopComponent: Qt.createComponent("qrc:/qml/shell/DesktopNavigationBar.qml")

    TestCase {
        name: "NavigationBars"
        when: windowShown

        property var tablet: null
        property var desktop: null

        function init() {
            root.device = _testMixer12
            _accessLimits.turnAllOff()
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            _rootPresenter.qapVisible = false
            root.toggledSlideovers = []
            compare(tabletComponent.status, Component.Ready, tabletComponent.errorString())
            compare(desktopComponent.status, Component.Ready, desktopComponent.errorString())
            tablet = tabletComponent.createObject(root, { device: root.device, width: root.width, height: 41 })
            desktop = desktopComponent.createObject(root, { device: root.device, y: 100, width: root.width, height: 44 })
            tablet.device = Qt.binding(function () { return root.device })
            desktop.device = Qt.binding(function () { return root.device })
            verify(tablet && desktop)
            waitForRendering(desktop)
        }
        function cleanup() {
            tablet.destroy()
            desktop.destroy()
            _accessLimits.turnAllOff()
            root.device = _testMixer12
        }

        // The visible items under an item whose objectName starts with the
        // prefix, left to right, as their names without it.
        function shownInOrder(item, prefix) {
            var found = []
            var walk = function (it) {
                if (it.objectName.indexOf(prefix) === 0 && it.visible && it.width > 0)
                    found.push({ name: it.objectName.slice(prefix.length), x: it.mapToItem(root, 0, 0).x })
                for (var i = 0; i < it.children.length; ++i)
                    walk(it.children[i])
            }
            walk(item)
            found.sort(function (a, b) { return a.x - b.x })
            return found.map(function (f) { return f.name })
        }
        function desktopLabels() {
            return shownInOrder(desktop, "desktopTab_").map(function (kind) {
                return findChild(findChild(desktop, "desktopTab_" + kind), "desktopTabLabel").text
            })
        }
        function tabletButtons() {
            return shownInOrder(tablet, "").filter(function (name) { return /Button$/.test(name) })
        }
        function segments() { return shownInOrder(tablet, "viewSegment_") }
        // The rows lay out at the next frame.
        function compareSoon(read, expected) {
            tryVerify(function () { return JSON.stringify(read()) === JSON.stringify(expected) })
            compare(read(), expected)
        }

        function test_registryRows() {
            compare(ViewRegistry.views.length, 13)
            compare(ViewRegistry.views[0].kind, "overview")
            compare(ViewRegistry.document("effects"), "qrc:/qml/effects/EffectsView.qml")
            compare(ViewRegistry.desktopTabs().map(function (v) { return v.desktopTab.label }),
                    ["Mixer", "Overview", "Devices", "FX", "Show", "I/O Patch", "Tools", "Recording", "QAP"])
            compare(ViewRegistry.tabletButtons("switch").map(function (v) { return v.tabletButton.label }),
                    ["Overview", "Mixer", "Channel"])
            compare(ViewRegistry.tabletButtons("right").map(function (v) { return v.tabletButton.objectName }),
                    ["effectsButton", "devicesButton", "setupButton", "patchButton", "recordButton", "qapButton",
                     "showsButton"])
            var record = ViewRegistry.tabletButtons("right")[4]
            compare(record.slideover, RootPresenter.SLIDEOVER_RECORDING)
            compare(record.tabletButton.icon, "nav_icons/record")
            compare(ViewRegistry.slideovers().length, 10)
            compare(ViewRegistry.desktopViews().length, 6)
        }

        // Model 12 has no recorder of its own, model 5 has one.
        function test_barsFollowTheRegistry_data() {
            return [
                { tag: "without recorder", mixer: "12",
                  desktop: ["Mixer", "Overview", "Devices", "FX", "Show", "I/O Patch", "Tools", "QAP"],
                  tablet: ["effectsButton", "devicesButton", "setupButton", "patchButton", "qapButton", "showsButton"] },
                { tag: "with recorder", mixer: "5",
                  desktop: ["Mixer", "Overview", "Devices", "FX", "Show", "I/O Patch", "Tools", "Recording", "QAP"],
                  tablet: ["effectsButton", "devicesButton", "setupButton", "patchButton", "recordButton", "qapButton",
                           "showsButton"] }
            ]
        }
        function test_barsFollowTheRegistry(data) {
            root.device = data.mixer === "5" ? _testMixer5 : _testMixer12
            compareSoon(desktopLabels, data.desktop)
            compareSoon(tabletButtons, data.tablet)
            compare(segments(), ["Overview", "Mixer", "Channel"])
            // Pictures and titles as the rows give them; the offline mixer's
            // devices picture.
            compare(findChild(tablet, "effectsButton").iconPrefix, "nav_icons/effects")
            compare(findChild(tablet, "devicesButton").iconPrefix, "nav_icons/devices_offline")
            compare(findChild(tablet, "showsButtonTitle").text, "Shows")
            // Each tab as wide as the bar shares out.
            var tab = findChild(desktop, "desktopTab_mixer")
            fuzzyCompare(tab.width, desktop.width / data.desktop.length, 0.01)
            waitForRendering(tablet)
            grabImage(tablet).save(_screenshotDir + "/qml_navigationbar_tablet_model" + data.mixer + ".png")
            grabImage(desktop).save(_screenshotDir + "/qml_navigationbar_desktop_model" + data.mixer + ".png")
        }

        // A button goes while every limit its row names is on and comes back
        // when they are turned off; one of several leaves it.
        function test_accessLimitsHide_data() {
            return [
                { tag: "fx", limits: ["fx"], desktopGone: "FX", tabletGone: "effectsButton" },
                { tag: "overview", limits: ["overviewView"], desktopGone: "Overview",
                  tabletGone: "viewSegment_Overview" },
                { tag: "shows", limits: ["showsView"], desktopGone: "Show", tabletGone: "showsButton" },
                { tag: "qap", limits: ["qapView"], desktopGone: "QAP", tabletGone: "qapButton" },
                { tag: "devices tab alone", limits: ["devicesTab"], desktopGone: "", tabletGone: "devicesButton" },
                { tag: "devices and controllers", limits: ["devicesTab", "controllersTab"], desktopGone: "Devices",
                  tabletGone: "devicesButton" },
                { tag: "patch alone", limits: ["ioPatchView"], desktopGone: "", tabletGone: "patchButton" },
                { tag: "channel pages", limits: ["fx", "inputDSP", "inputRouting", "masterDSP", "masterRouting"],
                  desktopGone: "FX", tabletGone: "viewSegment_Channel" }
            ]
        }
        function test_accessLimitsHide(data) {
            var desktopBefore = desktopLabels()
            verify(findChild(tablet, data.tabletGone).visible)
            for (var i = 0; i < data.limits.length; ++i)
                _accessLimits[data.limits[i]]().enabled = true
            var expected = desktopBefore.filter(function (label) { return label !== data.desktopGone })
            compareSoon(desktopLabels, expected)
            verify(!findChild(tablet, data.tabletGone).visible)
            _accessLimits.turnAllOff()
            compareSoon(desktopLabels, desktopBefore)
            verify(findChild(tablet, data.tabletGone).visible)
        }

        // The overview and the channel view hidden: the view switch of one
        // view goes.
        function test_switchOfOneViewGoes() {
            verify(findChild(tablet, "viewSwitch").visible)
            for (var name of ["overviewView", "fx", "inputDSP", "inputRouting", "masterDSP", "masterRouting"])
                _accessLimits[name]().enabled = true
            verify(!findChild(tablet, "viewSwitch").visible)
            compareSoon(tabletButtons, ["devicesButton", "setupButton", "patchButton", "qapButton", "showsButton"])
        }

        function test_clicks() {
            // A tablet button toggles its row's slide-over.
            for (var name of ["effectsButton", "devicesButton", "setupButton", "patchButton", "qapButton",
                              "showsButton"])
                mouseClick(findChild(tablet, name))
            compare(root.toggledSlideovers, [RootPresenter.SLIDEOVER_EFFECTS, RootPresenter.SLIDEOVER_DEVICES,
                                             RootPresenter.SLIDEOVER_SETUP, RootPresenter.SLIDEOVER_IO_PATCHING,
                                             RootPresenter.SLIDEOVER_QUICKACCESSPANEL, RootPresenter.SLIDEOVER_SHOWS])
            // A segment selects its view and closes the slide-over.
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_SETUP
            mouseClick(findChild(tablet, "viewSegment_Channel"))
            compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_CHANNELVIEW)
            compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
            // A desktop tab selects its view; the QAP tab toggles the panel.
            mouseClick(findChild(desktop, "desktopTab_patching"))
            compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_IO_PATCH)
            compare(findChild(findChild(desktop, "desktopTab_patching"), "desktopTabLabel").font.bold, true)
            mouseClick(findChild(desktop, "desktopTab_qap"))
            verify(_rootPresenter.qapVisible)
            compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_IO_PATCH)
            mouseClick(findChild(desktop, "desktopTab_qap"))
            verify(!_rootPresenter.qapVisible)
        }

        // The colour mark beside the readout's channel name, as drawn: the
        // channel's colour, the bar's background where the channel has none
        // chosen (-1) or no colour setting at all.
        // The talkback channel has a level and no colour setting.
        function channelWithoutColourSetting() {
            var channel = root.device.channelModel.getChannel(OrvEnums.ORVCHANNEL_TALKBACK, 0)
            return channel && !channel.colorIndexParameter() && channel.faderParameter() ? channel : null
        }
        function test_colourMark_data() {
            return [{ tag: "colour 5", index: 5 }, { tag: "none chosen", index: -1 },
                    { tag: "no colour setting", index: null }]
        }
        function test_colourMark(data) {
            var channel = data.index === null ? channelWithoutColourSetting() : root.device.channelModel.input(2)
            verify(channel, "a channel without a colour setting")
            if (data.index !== null)
                channel.colorIndexParameter().value = data.index
            root.device.readoutViewModel.setCurrentParameter(channel.faderParameter(), true)
            tryCompare(root.device.readoutViewModel, "currentChannel", channel)
            var mark = findChild(tablet, "readoutColourMark")
            verify(mark && mark.visible)
            waitForRendering(tablet)
            var centre = mark.mapToItem(tablet, mark.width / 2, mark.height / 2)
            var drawn = grabImage(tablet).pixel(Math.floor(centre.x), Math.floor(centre.y))
            var expected = data.index === null || data.index === -1 ? tablet.color
                                                                      : _orvColors.colorAtIndex(data.index)
            verify(Math.abs(drawn.r - expected.r) < 0.02 && Math.abs(drawn.g - expected.g) < 0.02
                   && Math.abs(drawn.b - expected.b) < 0.02, drawn + " drawn, " + expected + " expected")
            if (data.index !== null)
                channel.colorIndexParameter().value = -1
        }

        // A slide-over points at the centre of its button; one whose button
        // is hidden, at the bar's centre.
        function test_buttonCentre() {
            var setup = findChild(tablet, "setupButton")
            compare(tablet.buttonCentre(RootPresenter.SLIDEOVER_SETUP), setup.mapToItem(tablet, setup.width / 2, 0).x)
            _accessLimits.fx().enabled = true
            compare(tablet.buttonCentre(RootPresenter.SLIDEOVER_EFFECTS), tablet.width / 2)
            compare(tablet.buttonCentre(RootPresenter.SLIDEOVER_RECORDING), tablet.width / 2)
        }
    }
}
