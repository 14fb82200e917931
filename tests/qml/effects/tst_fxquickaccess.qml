import QtQuick 2.15
import QtTest 1.15
import effects 1.0
import routing 1.0
import testsupport 1.0
import theme 1.0

// The quick access panel's effects on a fresh offline mixer: per FX return
// a rack tile with its type's name on the type's tint, the return's mute,
// and, for the delays 11 to 15, tap buttons feeding rows 2 and 3 with the
// labels of their type. Also the rack icon of the strips.
TestWindow {
    id: root
    width: 1024
    height: 900

    property real _pointX: 1
    property real _pointY: 1
    property var mixer: null
    property var _mixers: QtObject { property var currentDevice: root.mixer }
    property var _rootPresenter: QtObject {
        property int currentSlideover: 9
        property bool qapVisible: false
    }

    FxSelectionPopover { id: fxSelectionPopover; device: root.mixer }

    // The panel as the slide-over holds it: 243 wide at the right.
    Rectangle {
        id: slideover
        x: root.width - width - 38
        y: 41
        width: 243
        height: panel ? Math.min(root.height - y, panel.implicitHeight + 30) : 0
        color: Theme.background
        property var panel: null
    }

    property var panelComponent: Qt.createComponent("qrc:/qml/routing/QapSlideoverView.qml")
    property var iconComponent: Qt.createComponent("qrc:/qml/effects/FxRackIcon.qml")

    TestCase {
        id: test
        name: "FxQuickAccess"
        when: windowShown

        property real fakeNow: 0

        function init() {
            root.mixer = _testDesk.freshMixer()
            compare(panelComponent.status, Component.Ready, panelComponent.errorString())
            slideover.panel = panelComponent.createObject(slideover, { device: root.mixer, y: 4, width: slideover.width })
            verify(slideover.panel)
            fxSelectionPopover.shown = false
        }
        function cleanup() {
            fxSelectionPopover.shown = false
            slideover.panel.destroy()
            slideover.panel = null
        }

        function typeId(fx) { return root.mixer.parameterModel.fxTypeid(fx) }
        function holdType(fx, type) {
            _testDesk.reportWord(typeId(fx), type)
            compare(Number(typeId(fx).value), type)
            waitForItemPolished(findChild(slideover.panel, "fxQuickTaps_" + fx))
            waitForItemPolished(findChild(slideover.panel, "fxQuickAccess"))
        }
        function taps(fx) {
            var buttons = []
            for (var i = 0; i < 3; ++i) {
                var b = findChild(slideover.panel, "quickTap_" + fx + "_" + i)
                if (b && b.visible)
                    buttons.push(b)
            }
            return buttons
        }

        function test_tapLabels_data() {
            return [
                { tag: "mono delay", type: 11, labels: ["Tap"] },
                { tag: "tape echo", type: 12, labels: ["Tap"] },
                { tag: "stereo delay", type: 13, labels: ["Tap L", "Tap R"] },
                { tag: "ping pong", type: 14, labels: ["Tap L", "Tap R"] },
                { tag: "multitap", type: 15, labels: ["Tap 1", "Tap 2"] },
                { tag: "mod delay: none here", type: 22, labels: [] },
                { tag: "hall reverb", type: 7, labels: [] },
                { tag: "none", type: 0, labels: [] }
            ]
        }
        function test_tapLabels(data) {
            holdType(1, data.type)
            var buttons = taps(1)
            compare(buttons.length, data.labels.length)
            for (var i = 0; i < buttons.length; ++i) {
                compare(buttons[i].label, data.labels[i])
                compare(buttons[i].parameter, root.mixer.fxParameterModel.parameterAt(1, data.type, 2 + i))
            }
            // The other returns hold nothing.
            compare(taps(0).length, 0)
        }

        // Taps at a steady interval set rows 2 and 3 of the return's delay.
        function test_tapsSetTheDelayRows() {
            holdType(0, 15)
            var buttons = taps(0)
            compare(buttons.length, 2)
            buttons[0].clock = function () { return test.fakeNow }
            buttons[1].clock = function () { return test.fakeNow }
            var times = [5000, 5500, 6000]
            for (var i = 0; i < times.length; ++i) {
                test.fakeNow = times[i]
                mouseClick(buttons[0])
            }
            fuzzyCompare(Number(root.mixer.fxParameterModel.delay_multitap_delay(0).value), 500, 0.001)
            compare(_testDesk.wordOf(root.mixer.parameterModel.fxGenericParamValue(0, 1)), _testDesk.floatWord(500))
            times = [8000, 8320, 8640]
            for (i = 0; i < times.length; ++i) {
                test.fakeNow = times[i]
                mouseClick(buttons[1])
            }
            fuzzyCompare(Number(root.mixer.fxParameterModel.delay_multitap_delay2(0).value), 320, 0.001)
            compare(_testDesk.wordOf(root.mixer.parameterModel.fxGenericParamValue(0, 2)), _testDesk.floatWord(320))
        }

        // A tile names its return's type on the type's tint (alpha 0x44)
        // and follows a change; a click opens the type list for its return.
        function test_rackTiles() {
            var count = root.mixer.channelModel.numberOfFxReturns()
            holdType(0, 3)
            holdType(1, 13)
            holdType(2, 20)
            for (var fx = 0; fx < count; ++fx)
                verify(findChild(slideover.panel, "quickRackTile_" + fx), "tile " + fx)
            var tile = findChild(slideover.panel, "quickRackTile_1")
            compare(findChild(tile, "fxRackTileLabel").text, "FX2")
            compare(findChild(tile, "fxRackTileName").text, "Stereo Delay")
            verify(Qt.colorEqual(findChild(tile, "fxRackTint").color, "#442e70b7"))
            verify(Qt.colorEqual(findChild(findChild(slideover.panel, "quickRackTile_0"), "fxRackTint").color, "#44ee3524"))
            verify(Qt.colorEqual(findChild(findChild(slideover.panel, "quickRackTile_3"), "fxRackTint").color, "#44999999"))
            waitForItemPolished(slideover.panel)
            grabImage(slideover).save(_screenshotDir + "/effects-quick-access.png")
            holdType(1, 23)
            compare(findChild(tile, "fxRackTileName").text, "Sweep Filter Manual")
            verify(Qt.colorEqual(findChild(tile, "fxRackTint").color, "#44854d9e"))

            mouseClick(tile)
            verify(fxSelectionPopover.shown)
            compare(fxSelectionPopover.fxIndex, 1)
            mouseClick(findChild(fxSelectionPopover, "fxTypeCell_11"))
            compare(Number(typeId(1).value), 11)
            compare(taps(1).length, 1)
        }

        function test_mute() {
            var mute = root.mixer.channelModel.fxreturn(2).muteParameter()
            var button = findChild(slideover.panel, "quickFxMute_2")
            compare(button.text, "Mute 3")
            var before = mute.value === true
            mouseClick(button)
            compare(mute.value === true, !before)
            compare(button.selected, !before)
        }

        // The strips' rack icon: the type's name on its tint.
        function test_rackIcon() {
            holdType(3, 9)
            var icon = iconComponent.createObject(root, { device: root.mixer, x: 20, y: 60, width: 96, height: 48, fxIndex: 3 })
            verify(icon)
            compare(findChild(icon, "fxRackIconName").text, "Gated Reverb")
            verify(Qt.colorEqual(icon.tint, "#44ee3524"))
            holdType(3, 0)
            compare(findChild(icon, "fxRackIconName").text, "None")
            verify(Qt.colorEqual(icon.tint, "#44999999"))
            icon.destroy()
        }
    }
}
