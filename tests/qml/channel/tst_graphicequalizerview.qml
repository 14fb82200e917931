import QtQuick 2.15
import QtTest 1.15

// The graphic EQ page on the graphic EQ of an aux and of the main output:
// sliders, draw mode with its filling of skipped bands, the double width
// and the analyser behind the sliders.
ChannelTestWindow {
    id: root

    TestCase {
        name: "GraphicEqualizerView"
        when: windowShown

        property var page: null

        function init() {
            _channelTest.setCurrentDevice(_testMixer12)
            _testMixer12.presenter.setViewIsMixerView(false)
        }
        function cleanup() {
            if (page)
                page.destroy()
            page = null
            rtaPopover.spectrumMode = false
            if (_channelTest.currentDevice.rtaManager.rtaEnabled)
                _channelTest.currentDevice.rtaManager.setRtaEnabled(false)
        }
        function open(channel) {
            for (var b = 0; b < 31; ++b)
                channel.geqGainParameter(b).value = 0
            _channelTest.currentDevice.presenter.selectedChannel = channel
            page = root.make(this, "qrc:/qml/channel/GraphicEqualizerView.qml", { channel: channel })
            return findChild(page, "graphicEqualizer")
        }
        function aux(i) { return _channelTest.currentDevice.channelModel.aux(i) }
        // The value a band shows at height y of the screen.
        function valueAtHeight(geq, parameter, y) {
            var screen = findChild(geq, "geqScreen")
            var f = Math.max(0, Math.min(1, (y - geq.knobHeight / 2) / (screen.height - geq.knobHeight)))
            return parameter.max - (parameter.max - parameter.min) * f
        }
        function bandCentre(geq, band) { return Math.round(geq.bandWidth * (band + 0.5)) }

        // A drag moves one slider linearly over its range, one message per
        // move; a value from the mixer moves the knob and is not sent back.
        function test_sliderDrag() {
            var channel = aux(0)
            var geq = open(channel)
            var slider = findChild(geq, "geqBand7")
            var parameter = slider.parameter
            var spy = root.spyOn(parameter)
            var x = Math.round(slider.width / 2)
            var y = Math.round(slider.knobTop + slider.knobHeight / 2)
            mousePress(slider, x, y)
            mouseMove(slider, x, y - 60, -1, Qt.LeftButton)
            mouseRelease(slider, x, y - 60)
            var f = (y - 60 - slider.knobHeight / 2) / (slider.height - slider.knobHeight)
            compare(root.near(parameter.value, parameter.max - (parameter.max - parameter.min) * f, 1e-3), true, parameter.value + " vs " + (parameter.max - (parameter.max - parameter.min) * f))
            compare(spy.count, 1)
            // Its neighbours stay.
            compare(channel.geqGainParameter(6).value, 0)
            compare(channel.geqGainParameter(8).value, 0)
            spy.clear()
            _channelTest.report(parameter, -9)
            compare(root.near(slider.knobTop, (slider.height - slider.knobHeight) * (1 - (-9 - parameter.min) / (parameter.max - parameter.min)), 1e-3), true)
            compare(spy.count, 0)
            root.unspy(spy)
        }

        // Draw mode: a stroke sets each band under the finger to its height;
        // bands skipped between two touches (up to 9) lie on the straight
        // line between them; a longer jump fills nothing.
        function test_drawStroke_data() {
            return [
                { tag: "1 skipped", from: 3, to: 5 },
                { tag: "5 skipped", from: 10, to: 16 },
                { tag: "9 skipped", from: 2, to: 12 },
                { tag: "9 skipped, right to left", from: 28, to: 18 },
                { tag: "10 skipped", from: 4, to: 15 },
                { tag: "neighbours", from: 20, to: 21 }
            ]
        }
        function test_drawStroke(data) {
            var channel = aux(1)
            var geq = open(channel)
            mouseClick(findChild(page, "drawButton"))
            verify(geq.drawMode)
            var area = findChild(geq, "geqDrawArea")
            var y1 = Math.round(area.height * 0.2)
            var y2 = Math.round(area.height * 0.7)
            var spies = []
            for (var b = 0; b < 31; ++b)
                spies.push(root.spyOn(channel.geqGainParameter(b)))
            mousePress(area, bandCentre(geq, data.from), y1)
            mouseMove(area, bandCentre(geq, data.to), y2, -1, Qt.LeftButton)
            mouseRelease(area, bandCentre(geq, data.to), y2)
            var first = valueAtHeight(geq, channel.geqGainParameter(data.from), y1)
            var last = valueAtHeight(geq, channel.geqGainParameter(data.to), y2)
            compare(root.near(channel.geqGainParameter(data.from).value, first, 1e-3), true, channel.geqGainParameter(data.from).value + " vs " + first)
            compare(root.near(channel.geqGainParameter(data.to).value, last, 1e-3), true)
            var skipped = Math.abs(data.to - data.from) - 1
            var step = data.to > data.from ? 1 : -1
            for (var i = 1; i <= skipped; ++i) {
                var band = data.from + i * step
                var expected = skipped <= 9 ? first + i / (skipped + 1) * (last - first) : 0
                compare(root.near(channel.geqGainParameter(band).value, expected, 1e-3), true,
                        "band " + band + ": " + channel.geqGainParameter(band).value + " vs " + expected)
                compare(spies[band].count, skipped <= 9 ? 1 : 0)
            }
            // Nothing outside the stroke, and each touched band once.
            for (b = 0; b < 31; ++b) {
                var inside = (b - data.from) * (b - data.to) <= 0
                if (!inside)
                    compare(spies[b].count, 0, "band " + b)
                root.unspy(spies[b])
            }
            root.shoot(this, "geq-draw-" + data.from + "-" + data.to)
        }

        // A release ends the stroke: the next press starts afresh.
        function test_releaseEndsStroke() {
            var channel = aux(2)
            var geq = open(channel)
            geq.drawMode = true
            var area = findChild(geq, "geqDrawArea")
            mousePress(area, bandCentre(geq, 2), area.height * 0.3)
            mouseRelease(area, bandCentre(geq, 2), area.height * 0.3)
            mousePress(area, bandCentre(geq, 6), area.height * 0.6)
            mouseRelease(area, bandCentre(geq, 6), area.height * 0.6)
            for (var b = 3; b <= 5; ++b)
                compare(channel.geqGainParameter(b).value, 0)
        }

        // "2X" shows the sliders at twice the width, without draw mode; a
        // narrow tablet in portrait always shows it.
        function test_doubleWidth() {
            var channel = aux(3)
            open(channel)
            mouseClick(findChild(page, "doubleWidthButton"))
            verify(findChild(page, "doubleGraphicEqualizer"))
            verify(!findChild(page, "drawButton").visible)
            var geq = findChild(page, "graphicEqualizer")
            compare(geq.width, 2 * findChild(page, "doubleGraphicEqualizer").width)
            root.shoot(this, "geq-double")
            mouseClick(findChild(page, "doubleWidthButton"))
            verify(findChild(page, "drawButton").visible)
            page.destroy()
            root.resize(this, 600, 900)
            page = root.make(this, "qrc:/qml/channel/GraphicEqualizerView.qml", { channel: channel })
            verify(page.doubleWidthForced)
            verify(findChild(page, "doubleWidthButton").selected)
            verify(findChild(page, "doubleGraphicEqualizer"))
            root.shoot(this, "geq-portrait")
            page.destroy()
            page = null
            root.resize(this, 1024, 727)
        }

        // The analyser's bars stand behind the sliders while it is on for
        // this channel; the spectrogram replaces them, except at double
        // width.
        function test_analyser() {
            var channel = _channelTest.currentDevice.channelModel.mainout()
            var geq = open(channel)
            var bars = findChild(geq, "rtaBars")
            verify(!bars.visible)
            mouseClick(findChild(page, "rtaButton"))
            verify(bars.visible)
            var levels = []
            for (var b = 0; b < 31; ++b)
                levels.push(-45 + 30 * Math.cos(b / 4))
            _channelTest.setAnalyserBands(levels)
            _channelTest.tickMeters(2)
            var bar = findChild(bars, "rtaBar3")
            verify(bar.level > 0)
            verify(findChild(bars, "rtaPeak3").visible)
            channel.geqGainParameter(4).value = 6
            channel.geqGainParameter(20).value = -8
            root.shoot(this, "geq-analyser")
            rtaPopover.spectrumMode = true
            verify(!bars.visible)
            root.shoot(this, "geq-spectrum")
            mouseClick(findChild(page, "doubleWidthButton"))
            verify(findChild(findChild(page, "graphicEqualizer"), "rtaBars").visible)
        }

        // The enable greys the sliders; model 11 has the same page.
        function test_enableAndModel11() {
            _channelTest.setCurrentDevice(_testMixer11)
            var channel = _testMixer11.channelModel.aux(0)
            var geq = open(channel)
            var enable = channel.geqEnableParameter()
            enable.value = true
            mouseClick(findChild(page, "geqEnableButton"))
            compare(enable.value, false)
            verify(findChild(geq, "geqBand0").greyedOut)
            root.shoot(this, "geq-model11-off")
            mouseClick(findChild(page, "geqEnableButton"))
            compare(enable.value, true)
        }
    }
}
