import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0
import theme 1.0

// The pan slider alone on an input of an offline model-12 mixer, handed its
// channel, master and main output: shown only where a move pans the mix
// shown, and a drag of the knob writes the channel's pan.
TestWindow {
    id: root
    width: 300
    height: 100

    readonly property var model: _testMixer12.channelModel
    property var panComponent: Qt.createComponent("qrc:/qml/controls/PanSlider.qml")

    TestCase {
        name: "PanSlider"
        when: windowShown

        function makePan(properties) {
            compare(panComponent.status, Component.Ready, panComponent.errorString())
            var base = { x: 20, y: 20, width: 200, height: 32, channel: model.input(0),
                         masterChannel: model.mainout(), mainout: model.mainout() }
            for (var key in properties)
                base[key] = properties[key]
            var pan = panComponent.createObject(root, base)
            verify(pan)
            return pan
        }

        SignalSpy { id: touches; signalName: "touched" }

        function test_shownPerMaster_data() {
            return [
                { tag: "main output", master: function () { return model.mainout() }, locked: false, shown: true },
                { tag: "main output, pan locked", master: function () { return model.mainout() }, locked: true, shown: false },
                { tag: "the channel itself", master: function () { return model.input(0) }, locked: false, shown: true },
                { tag: "a mono aux", master: function () { return model.aux(0) }, locked: false, shown: false },
                { tag: "no master", master: function () { return null }, locked: false, shown: false },
            ]
        }

        function test_shownPerMaster(data) {
            var pan = makePan({ masterChannel: data.master(), panLocked: data.locked })
            compare(pan.visible, data.shown)
            compare(findChild(pan, "panBody").visible, data.shown)
            pan.destroy()
        }

        function test_dragWritesThePan() {
            var pan = makePan({})
            var parameter = model.input(0).panOrBalParameter()
            compare(pan.parameter, parameter)
            parameter.value = 0
            touches.target = pan
            touches.clear()
            var knob = findChild(pan, "sliderKnob")
            var body = findChild(pan, "panBody")
            var x = knob.x + knob.width / 2
            var y = body.height / 2
            mousePress(body, x, y)
            compare(touches.count, 1)
            // Right to the end of the travel: fully right.
            mouseMove(body, x + body.width, y, -1, Qt.LeftButton)
            mouseRelease(body, x + body.width, y)
            compare(parameter.value, 1)
            // A change from elsewhere moves the knob back to the centre.
            parameter.value = 0
            tryCompare(knob, "x", (body.width - knob.width) / 2)
            pan.destroy()
        }

        // The main pan takes the main output's colour, the slider's own fill
        // while the main output has none.
        function test_mainPanTakesTheMainOutputsColour() {
            var pan = makePan({})
            var colour = model.mainout().colorIndexParameter()
            colour.value = -1
            verify(Qt.colorEqual(pan.tint, Theme.sliderFill))
            colour.value = 3
            verify(Qt.colorEqual(pan.tint, _orvColors.colorAtIndex(3)))
            colour.value = -1
            pan.destroy()
        }

        function test_withoutChannelNothingIsDrawn() {
            var pan = makePan({ channel: null })
            compare(pan.parameter, null)
            verify(!pan.visible)
            pan.channel = model.input(1)
            compare(pan.parameter, model.input(1).panOrBalParameter())
            verify(pan.visible)
            pan.destroy()
        }
    }
}
