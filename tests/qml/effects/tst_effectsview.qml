import QtQuick 2.15
import QtTest 1.15
import controls 1.0
import effects 1.0
import testsupport 1.0
import theme 1.0

// The effects view alone on a fresh offline mixer per test, as the tablet's
// slide-over shows it: tabs per FX return, a type chosen in the type list
// (the type id once, the type's rows 200 ms later, only the last of two
// quick picks), a slider's edit reaching its generic word once and a
// mixer's report moving the slider without going back, paging, the
// five-position sweep type, depth and waveform travel, two-button rows and
// tap tempo. Screenshots of each effect go to the build folder.
TestWindow {
    id: root
    width: 1440
    height: 1024

    // The program's point scale.
    property real _pointX: 1
    property real _pointY: 1

    property var mixer: null
    property var _mixers: QtObject { property var currentDevice: root.mixer }
    property var presetsLimit: QtObject { property bool enabled: false }
    property var _accessLimits: QtObject { function presets() { return root.presetsLimit } }

    // The tablet window: the slide-over's ground under the navigation bar.
    Rectangle {
        id: tablet
        width: 1024
        height: 768
        color: Theme.black
        Rectangle {
            id: ground
            y: 41
            width: parent.width
            height: parent.height - y
            color: Theme.background
        }
    }
    // The desktop window: the view fills the area under the bar.
    Rectangle {
        id: desktop
        visible: false
        width: 1440
        height: 900
        color: Theme.background
    }

    FxSelectionPopover { id: fxSelectionPopover; device: root.mixer }
    PointyPopover {
        id: presetPopover
        property int type: -1
        property var channel: null
    }

    property var viewComponent: Qt.createComponent("qrc:/qml/effects/EffectsView.qml")
    property var view: null

    KeyTestCase {
        id: test
        name: "EffectsView"
        when: windowShown

        SignalSpy { id: typeSent; signalName: "valueReadyToBeSent" }

        property real fakeNow: 0

        function init() {
            root.mixer = _testDesk.freshMixer()
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
            root.view = viewComponent.createObject(ground, { device: root.mixer, x: 15, y: 14, width: ground.width - 37,
                                                             height: ground.height * 0.98 - 14 })
            verify(root.view)
            fxSelectionPopover.shown = false
            presetPopover.shown = false
            typeSent.clear()
        }
        function cleanup() {
            fxSelectionPopover.shown = false
            root.view.destroy()
            root.view = null
            root.isDesktop = false
            tablet.width = 1024
            tablet.height = 768
            desktop.visible = false
        }

        function typeId(fx) { return root.mixer.parameterModel.fxTypeid(fx) }
        function generic(fx, n) { return root.mixer.parameterModel.fxGenericParamValue(fx, n - 1) }
        function row(n) { return findChild(root.view, "fxRow_" + n) }
        function shoot(name) {
            var frame = desktop.visible ? desktop : tablet
            waitForItemPolished(findChild(root.view, "fxHeaderButtons"))
            waitForItemPolished(findChild(root.view, "fxRows"))
            grabImage(frame).save(_screenshotDir + "/effects-" + name + ".png")
        }
        // The spies of a return's 30 generic words.
        function spyWords(fx) {
            var spies = []
            for (var n = 1; n <= 30; ++n)
                spies.push(Qt.createQmlObject('import QtTest 1.15; SignalSpy { signalName: "valueReadyToBeSent" }',
                                              test, "spy" + n))
            for (var i = 0; i < 30; ++i)
                spies[i].target = generic(fx, i + 1)
            return spies
        }
        function destroySpies(spies) {
            for (var i = 0; i < spies.length; ++i)
                spies[i].destroy()
        }
        // The type as the mixer reports it: no push follows. The rows and
        // buttons of the type are laid out before the test goes on.
        function holdType(fx, type) {
            _testDesk.reportWord(typeId(fx), type)
            compare(Number(typeId(fx).value), type)
            waitForItemPolished(findChild(root.view, "fxHeaderButtons"))
            waitForItemPolished(findChild(root.view, "fxRows"))
        }
        function chooseInList(type) {
            mouseClick(findChild(root.view, "fxTypeButton"))
            verify(fxSelectionPopover.shown)
            var cell = findChild(fxSelectionPopover, "fxTypeCell_" + type)
            verify(cell, "no entry for type " + type)
            mouseClick(cell)
        }

        // After a type change the readout shows the new type's first row,
        // not the type id, which has no value to show.
        function test_readoutShowsTheNewTypesFirstRow_data() {
            return [ { tag: "phaser", type: 16 }, { tag: "stereo delay", type: 13 }, { tag: "sweep filter", type: 23 } ]
        }
        function test_readoutShowsTheNewTypesFirstRow(data) {
            var readout = root.mixer.readoutViewModel
            readout.setCurrentParameter(root.mixer.channelModel.fxreturn(0).faderParameter(), true)
            chooseInList(data.type)
            var fxModel = root.mixer.fxParameterModel
            var first = null
            for (var n = 1; n < fxModel.numberOfFxParametersForType(data.type) && !first; ++n) {
                var p = fxModel.parameterAt(0, data.type, n)
                if (p && !_parameterFormatter.isHiddenParameter(p))
                    first = p
            }
            verify(first)
            compare(readout.lastChangedParameter, first)
            verify(readout.values.length > 0)
            verify(readout.values[0] !== "")
            // Choosing "None" leaves nothing to show.
            chooseInList(0)
            compare(readout.lastChangedParameter, typeId(0))
        }
        function test_tabsPerReturn() {
            var count = root.mixer.channelModel.numberOfFxReturns()
            verify(count >= 2)
            holdType(1, 11)
            for (var fx = 0; fx < count; ++fx) {
                var tab = findChild(root.view, "fxTab_" + fx)
                verify(tab, "tab " + fx)
                compare(findChild(tab, "fxTabLabel").text, "FX" + (fx + 1))
            }
            verify(!findChild(root.view, "fxTab_" + count))
            var second = findChild(root.view, "fxTab_1")
            compare(findChild(second, "fxTabTypeName").text, "Mono Delay")
            // Selected: filled with the type's colour.
            mouseClick(second)
            compare(root.view.fxIndex, 1)
            verify(Qt.colorEqual(second.color, "#" + root.mixer.fxParameterModel.colorForFxType(11)))
            compare(findChild(root.view, "fxTypeButton").text, "Mono Delay")
            // The keys walk the returns, round the end.
            activateWindow()
            keyClick(Qt.Key_Right)
            compare(root.view.fxIndex, 2 % count)
            activateWindow()
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(root.view.fxIndex, 0)
            activateWindow()
            keyClick(Qt.Key_Left)
            compare(root.view.fxIndex, count - 1)
        }

        // A choice writes the type id once; 200 ms later the type's rows go
        // into the generic words that differ.
        function test_chooseTypePushesItsRows() {
            typeSent.target = typeId(0)
            var words = spyWords(0)
            chooseInList(13)
            verify(!fxSelectionPopover.shown)
            compare(Number(typeId(0).value), 13)
            compare(typeSent.count, 1)
            compare(words[0].count, 0)
            tryCompare(words[0], "count", 1)
            compare(_testDesk.wordOf(generic(0, 1)), 2)
            compare(_testDesk.wordOf(generic(0, 2)), _testDesk.floatWord(250))
            compare(_testDesk.wordOf(generic(0, 3)), _testDesk.floatWord(250))
            compare(_testDesk.wordOf(generic(0, 4)), _testDesk.floatWord(20))
            compare(_testDesk.wordOf(generic(0, 5)), _testDesk.floatWord(20000))
            for (var n = 1; n <= 5; ++n)
                compare(words[n - 1].count, 1, "word " + n)
            for (n = 6; n <= 30; ++n)
                compare(words[n - 1].count, 0, "word " + n)
            compare(typeSent.count, 1)
            // The view shows the delay with its two taps.
            compare(findChild(root.view, "fxTypeButton").text, "Stereo Delay")
            verify(findChild(root.view, "fxTap1").visible)
            compare(findChild(root.view, "fxTap1").label, "Tap L")
            compare(findChild(root.view, "fxTap2").label, "Tap R")
            shoot("stereo-delay")

            // The same type again: nothing is sent.
            mouseClick(findChild(root.view, "fxTypeButton"))
            shoot("type-list")
            mouseClick(findChild(fxSelectionPopover, "fxTypeCell_13"))
            compare(typeSent.count, 1)
            destroySpies(words)
        }

        // Two picks within 200 ms: the type id goes twice, the rows of the
        // last type once, the first type's rows never.
        function test_twoQuickPicksPushOnlyTheLast() {
            typeSent.target = typeId(0)
            var words = spyWords(0)
            chooseInList(7)
            chooseInList(11)
            compare(typeSent.count, 2)
            compare(Number(typeId(0).value), 11)
            // The mono delay's time lands in word 2.
            tryCompare(words[1], "count", 1)
            compare(_testDesk.wordOf(generic(0, 2)), _testDesk.floatWord(250))
            compare(words[3].count, 1)
            compare(_testDesk.wordOf(generic(0, 4)), _testDesk.floatWord(20))
            // The hall's rows (words 6 to 13) were never pushed.
            for (var n = 6; n <= 30; ++n)
                compare(words[n - 1].count, 0, "word " + n)
            destroySpies(words)
        }

        // The list through the keyboard: Down walks the entries in order,
        // Return chooses, Escape leaves without a choice.
        function test_chooseWithTheKeyboard() {
            holdType(0, 2)
            mouseClick(findChild(root.view, "fxTypeButton"))
            compare(fxSelectionPopover.highlightedEntry, 1)
            activateWindow()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            verify(!fxSelectionPopover.shown)
            compare(Number(typeId(0).value), 4)
            mouseClick(findChild(root.view, "fxTypeButton"))
            activateWindow()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Escape)
            verify(!fxSelectionPopover.shown)
            compare(Number(typeId(0).value), 4)
            // The view has the keys again.
            activateWindow()
            keyClick(Qt.Key_Right)
            compare(root.view.fxIndex, 1)
        }

        // A slider's edit sends its generic word once and no other; a word
        // reported by the mixer moves the slider and nothing goes back.
        function test_sliderEditAndReport() {
            holdType(0, 2)
            var words = spyWords(0)
            var decayRow = row(3)
            verify(decayRow)
            compare(findChild(decayRow, "fxRowName").text, "Decay")
            var slider = findChild(decayRow, "fxSlider")
            var body = findChild(slider, "sliderBody")
            var knob = findChild(slider, "sliderKnob")
            var decay = root.mixer.fxParameterModel.reverb_plate_decay(0)
            var x = knob.x + knob.width / 2
            var y = body.height / 2
            mousePress(body, x, y)
            mouseMove(body, x + body.travel / 4, y, -1, Qt.LeftButton)
            mouseRelease(body, x + body.travel / 4, y)
            fuzzyCompare(Number(decay.value), 2.5, 0.01)
            compare(words[2].count, 1)
            for (var n = 1; n <= 30; ++n) {
                if (n !== 3)
                    compare(words[n - 1].count, 0, "word " + n)
            }
            compare(_testDesk.wordOf(generic(0, 3)), _testDesk.floatWord(Number(decay.value)))
            compare(findChild(slider, "sliderReadout").text, Number(decay.value).toFixed(1) + " s")

            _testDesk.reportWord(generic(0, 3), _testDesk.floatWord(1.5))
            fuzzyCompare(Number(decay.value), 1.5, 0.0001)
            fuzzyCompare(knob.x, body.travel * 0.25, 0.01)
            compare(findChild(slider, "sliderReadout").text, "1.5 s")
            compare(words[2].count, 1)
            shoot("plate-reverb")
            destroySpies(words)
        }

        // A second page exactly when row k + 1 exists; hidden rows never
        // show; the pager and the page keys turn the page.
        function test_paging_data() {
            return [
                { tag: "plate reverb, 12 a page", type: 2, rows: 12, pages: 2, first: [2, 12], second: [13, 13], hidden: [1] },
                { tag: "plate reverb, 13 a page", type: 2, rows: 13, pages: 1, first: [2, 13], second: [], hidden: [1] },
                { tag: "sweep filter LFO, 8 a page", type: 25, rows: 8, pages: 2, first: [1, 8], second: [9, 14], hidden: [2, 10, 11, 15] },
                { tag: "mono delay", type: 11, rows: 8, pages: 1, first: [2, 5], second: [], hidden: [1, 3] }
            ]
        }
        function test_paging(data) {
            holdType(0, data.type)
            root.view.rowsPerPage = data.rows
            var pager = findChild(root.view, "fxPager")
            compare(pager.visible, data.pages > 1)
            compare(root.view.pageModel.pageCount, data.pages)
            for (var h = 0; h < data.hidden.length; ++h)
                verify(!row(data.hidden[h]), "hidden row " + data.hidden[h])
            verify(row(data.first[0]))
            verify(row(data.first[1]))
            if (data.pages < 2)
                return
            verify(!row(data.second[0]))
            mouseClick(findChild(pager, "groupButton_Page 2"))
            compare(root.view.pageModel.page, 1)
            verify(row(data.second[0]))
            verify(row(data.second[1]))
            verify(!row(data.first[0]))
            for (h = 0; h < data.hidden.length; ++h)
                verify(!row(data.hidden[h]), "hidden row " + data.hidden[h])
            if (data.type === 25)
                shoot("sweep-filter-page-2")
            root.view.forceActiveFocus()
            activateWindow()
            keyClick(Qt.Key_PageUp)
            compare(root.view.pageModel.page, 0)
            activateWindow()
            keyClick(Qt.Key_PageDown)
            compare(root.view.pageModel.page, 1)
        }

        // The sweep type's five positions write 1, 0, 2, 8 and 3; a value
        // that is none of them shows the first.
        function test_sweepType() {
            holdType(0, 25)
            var sweepRow = row(3)
            verify(sweepRow)
            var selector = findChild(sweepRow, "fxSweepType")
            verify(selector)
            var sweepType = root.mixer.fxParameterModel.sweepfilter_lfo_type(0)
            var names = ["HPF", "LPF", "PEQ", "Bandpass", "Shelf"]
            var values = [1, 0, 2, 8, 3]
            for (var i = 0; i < names.length; ++i) {
                mouseClick(findChild(selector, "groupButton_" + names[i]))
                compare(Number(sweepType.value), values[i], names[i])
                compare(selector.selection, i)
            }
            _testDesk.reportWord(generic(0, 3), 5)
            compare(Number(sweepType.value), 5)
            compare(selector.selection, 0)
            _testDesk.reportWord(generic(0, 3), 8)
            compare(selector.selection, 3)
            shoot("sweep-filter")
        }

        // A depth slider starts at 0.1; a waveform slider ends at reverse saw.
        function test_depthAndWaveform() {
            holdType(0, 19)
            var depth = root.mixer.fxParameterModel.chorus_mono_depth(0)
            var waveform = root.mixer.fxParameterModel.chorus_mono_waveform(0)
            var depthBody = findChild(findChild(row(2), "fxSlider"), "sliderBody")
            var knob = findChild(depthBody, "sliderKnob")
            mousePress(depthBody, knob.x + knob.width / 2, depthBody.height / 2)
            mouseMove(depthBody, -depthBody.width, depthBody.height / 2, -1, Qt.LeftButton)
            mouseRelease(depthBody, -depthBody.width, depthBody.height / 2)
            fuzzyCompare(Number(depth.value), 0.1, 0.0001)
            compare(findChild(findChild(row(2), "fxSlider"), "sliderReadout").text, "1")

            var waveSlider = findChild(row(4), "fxSlider")
            var waveBody = findChild(waveSlider, "sliderBody")
            knob = findChild(waveBody, "sliderKnob")
            mousePress(waveBody, knob.x + knob.width / 2, waveBody.height / 2)
            mouseMove(waveBody, waveBody.width * 3, waveBody.height / 2, -1, Qt.LeftButton)
            mouseRelease(waveBody, waveBody.width * 3, waveBody.height / 2)
            compare(Number(waveform.value), 4)
            compare(findChild(waveSlider, "sliderReadout").text, "Reverse Saw")
            _testDesk.reportWord(generic(0, 4), 2)
            compare(findChild(waveSlider, "sliderReadout").text, "Triangle")
            _testDesk.reportWord(generic(0, 2), _testDesk.floatWord(0.5))
            shoot("chorus")
        }

        // Rows the formatter gives two buttons: a press writes the button's
        // value, the value selects its button.
        function test_twoButtonRows() {
            holdType(0, 19)
            var voices = root.mixer.fxParameterModel.chorus_mono_type(0)
            var buttons = findChild(row(5), "fxButtons")
            verify(buttons)
            mouseClick(findChild(buttons, "groupButton_One"))
            compare(Number(voices.value), 0)
            compare(buttons.selection, 0)
            mouseClick(findChild(buttons, "groupButton_Two"))
            compare(Number(voices.value), 2)
            compare(buttons.selection, 1)
            _testDesk.reportWord(generic(0, 5), 1)
            compare(buttons.selection, -1)

            holdType(0, 21)
            var width = root.mixer.fxParameterModel.flanger_width(0)
            buttons = findChild(row(7), "fxButtons")
            mouseClick(findChild(buttons, "groupButton_Wide"))
            fuzzyCompare(Number(width.value), 0.7, 0.0001)
            compare(buttons.selection, 1)
        }

        // Taps at a steady interval set the delay rows; a pause longer than
        // 1.5 times the row's maximum only starts a new count.
        function test_tapTempo() {
            holdType(0, 13)
            var words = spyWords(0)
            var tapL = findChild(root.view, "fxTap1")
            var tapR = findChild(root.view, "fxTap2")
            tapL.clock = function () { return test.fakeNow }
            tapR.clock = function () { return test.fakeNow }
            var left = root.mixer.fxParameterModel.delay_stereo_delay(0)
            var right = root.mixer.fxParameterModel.delay_stereo_delay2(0)
            var times = [1000, 1400, 1800, 2200]
            for (var i = 0; i < times.length; ++i) {
                test.fakeNow = times[i]
                mouseClick(tapL)
            }
            fuzzyCompare(Number(left.value), 400, 0.001)
            compare(_testDesk.wordOf(generic(0, 2)), _testDesk.floatWord(400))
            compare(words[1].count, 1)
            // A pause of 2.5 s, then 300 ms.
            test.fakeNow = 4700
            mouseClick(tapL)
            fuzzyCompare(Number(left.value), 400, 0.001)
            test.fakeNow = 5000
            mouseClick(tapL)
            fuzzyCompare(Number(left.value), 300, 0.001)

            times = [10000, 10600, 11200]
            for (i = 0; i < times.length; ++i) {
                test.fakeNow = times[i]
                mouseClick(tapR)
            }
            fuzzyCompare(Number(right.value), 600, 0.001)
            compare(_testDesk.wordOf(generic(0, 3)), _testDesk.floatWord(600))
            destroySpies(words)
        }

        function test_noEffect() {
            holdType(0, 0)
            verify(findChild(root.view, "fxEmpty").visible)
            verify(!findChild(root.view, "fxRows").visible)
            verify(!findChild(root.view, "fxTap1").visible)
            shoot("none")
            mouseClick(findChild(root.view, "fxChooseButton"))
            verify(fxSelectionPopover.shown)
            compare(fxSelectionPopover.fxIndex, 0)
            mouseClick(findChild(fxSelectionPopover, "fxTypeCell_8"))
            compare(Number(typeId(0).value), 8)
            verify(!findChild(root.view, "fxEmpty").visible)
        }

        // The presets of the return's effect, hidden by the presets limit.
        function test_presets() {
            holdType(1, 16)
            root.view.fxIndex = 1
            var button = findChild(root.view, "fxPresetsButton")
            mouseClick(button)
            verify(presetPopover.shown)
            compare(presetPopover.type, 9)
            compare(presetPopover.channel, root.mixer.channelModel.fxreturn(1))
            root.presetsLimit.enabled = true
            verify(!button.visible)
            root.presetsLimit.enabled = false
        }

        // The desktop style: the view fills the area under the 44-point bar.
        function test_desktopLayout() {
            root.isDesktop = true
            desktop.visible = true
            tablet.visible = false
            root.view.destroy()
            root.view = viewComponent.createObject(desktop, { device: root.mixer, x: 0, y: 44, width: 1440, height: 856 })
            holdType(0, 7)
            holdType(1, 13)
            holdType(2, 20)
            holdType(3, 24)
            compare(root.view.columns, 2)
            verify(!findChild(root.view, "fxPager").visible)
            shoot("desktop-hall")
            root.view.fxIndex = 3
            shoot("desktop-sweep-auto")
            tablet.visible = true
        }

        // A portrait tablet: one column, tall enough for every row on one
        // page.
        function test_portraitLayout() {
            tablet.width = 768
            tablet.height = 1024
            root.view.width = ground.width - 37
            root.view.height = ground.height * 0.98 - 14
            holdType(0, 25)
            compare(root.view.columns, 1)
            verify(!findChild(root.view, "fxPager").visible)
            verify(row(15) === null)
            verify(row(14))
            shoot("portrait-sweep-lfo")
        }

        // The smallest tablet window (800 x 600): one column of eight, the
        // reverbs and sweep filters on two pages.
        function test_smallWindow() {
            tablet.width = 800
            tablet.height = 600
            root.view.width = ground.width - 37
            root.view.height = ground.height * 0.98 - 14
            holdType(0, 7)
            compare(root.view.columns, 1)
            compare(root.view.pageModel.rowsPerPage, 8)
            verify(findChild(root.view, "fxPager").visible)
            verify(row(8))
            verify(!row(9))
            shoot("small-hall")
        }
    }
}
