import QtQuick 2.15
import QtTest 1.15

// The mic pre-amp page of I/O Patch: a strip per input with phantom power,
// the gain in its steps, and the input's meter only while the input listens
// to its own pre-amp.
ChannelTestWindow {
    id: root

    TestCase {
        name: "MicPreView"
        when: windowShown

        property var page: null

        function init() {
            _channelTest.setCurrentDevice(_testMixer12)
        }
        function cleanup() {
            if (page)
                page.destroy()
            page = null
        }
        function open() {
            page = root.make(this, "qrc:/qml/channel/MicPreView.qml")
            return page
        }

        function test_stripPerInput_data() {
            return [{ tag: "model 12", model: 12 }, { tag: "model 11", model: 11 }]
        }
        function test_stripPerInput(data) {
            var mixer = data.model === 12 ? _testMixer12 : _testMixer11
            _channelTest.setCurrentDevice(mixer)
            open()
            verify(page.inputs.length > 0)
            for (var i = 0; i < page.inputs.length; ++i)
                verify(page.inputs[i].preAmpGainParameter() !== null)
            verify(findChild(page, "micPre1"))
            verify(findChild(page, "micPre" + page.inputs.length))
            compare(findChild(page, "micPre1").step, 0.5)
            root.shoot(this, "micpre-model" + data.model)
        }

        // The gain moves in 0.5 dB steps, one message per move; a value
        // from the mixer moves the slider and is not sent back.
        function test_gain() {
            open()
            var channel = _testMixer12.channelModel.input(2)
            var gain = channel.preAmpGainParameter()
            gain.value = 0
            var slider = findChild(page, "micPreGain3")
            var spy = root.spyOn(gain)
            var x = Math.round(slider.width / 2)
            var y = Math.round(slider.knobTop + slider.knobHeight / 2)
            mousePress(slider, x, y)
            mouseMove(slider, x, y - 77, -1, Qt.LeftButton)
            mouseRelease(slider, x, y - 77)
            var position = 77 / (slider.height - slider.knobHeight)
            var linear = gain.min + (gain.max - gain.min) * position
            compare(gain.value, 0.5 * Math.floor(linear / 0.5 + 1e-9))
            compare(gain.value % 0.5, 0)
            compare(spy.count, 1)
            spy.clear()
            _channelTest.report(gain, 30)
            compare(root.near(slider.position, 1 - 30 / gain.max, 1e-6), true)
            compare(findChild(page, "micPreGainText3").text, "30.0 dB")
            compare(spy.count, 0)
            root.unspy(spy)
        }

        function test_phantomPower() {
            open()
            var phantom = _testMixer12.channelModel.input(0).preAmp48VParameter()
            phantom.value = false
            var spy = root.spyOn(phantom)
            mouseClick(findChild(page, "phantomButton1"))
            compare(phantom.value, true)
            verify(findChild(page, "phantomButton1").selected)
            compare(spy.count, 1)
            mouseClick(findChild(page, "phantomButton1"))
            compare(phantom.value, false)
            root.unspy(spy)
        }

        // Input 5 shows its meter only while its selected source (A when
        // the select is on, else B) is mic pre-amp 5.
        function test_meterFollowsTheSource_data() {
            return [
                { tag: "A, own pre-amp", select: true, a: 1004, b: 2004, shown: true },
                { tag: "A, pre-amp 4", select: true, a: 1003, b: 1004, shown: false },
                { tag: "B, own pre-amp", select: false, a: 1003, b: 1004, shown: true },
                { tag: "B, USB", select: false, a: 1004, b: 2004, shown: false }
            ]
        }
        function test_meterFollowsTheSource(data) {
            var channel = _testMixer12.channelModel.input(4)
            channel.inputRoutingABSelectParameter().value = data.select
            channel.inputRoutingASourceParameter().value = data.a
            channel.inputRoutingBSourceParameter().value = data.b
            open()
            compare(findChild(page, "micPreMeter5").visible, data.shown)
            // The mixer switching the source is followed too.
            _channelTest.report(channel.inputRoutingABSelectParameter(), !data.select)
            compare(findChild(page, "micPreMeter5").visible, (data.select ? data.b : data.a) === 1004)
        }
    }
}
