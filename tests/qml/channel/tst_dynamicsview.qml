import QtQuick 2.15
import QtTest 1.15
import OrvEnums 1.0

// The dynamics page: the compressor and gate graphs' handles, the modern
// sliders, the vintage knobs, stepped switches and needle meter, and the
// time-alignment row of outputs, on real channels of offline mixers.
ChannelTestWindow {
    id: root

    TestCase {
        name: "DynamicsView"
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
        }
        function open(channel, vintage) {
            if (channel.gateModelParameter())
                channel.gateModelParameter().value = vintage ? 1 : 0
            if (channel.compModelParameter())
                channel.compModelParameter().value = vintage ? 1 : 0
            _channelTest.currentDevice.presenter.selectedChannel = channel
            page = root.make(this, "qrc:/qml/channel/DynamicsView.qml", { channel: channel })
            return page
        }
        function model() { return _channelTest.currentDevice.channelModel }

        // Drags a handle of a graph from its centre to a height (a fraction
        // of the graph); the fraction the drag gives, as the bed measures it.
        function dragHandle(bed, handleName, toFraction) {
            var area = findChild(bed, bed.objectName === "compressorBed" ? "compressorTouchArea" : "gateTouchArea")
            var handle = findChild(bed, handleName)
            var graph = bed.graph
            var px = Math.round(handle.x + handle.width / 2)
            var py = Math.round(handle.y + handle.height / 2)
            var centreY = handle.centre.y
            var ty = Math.round(graph.y + toFraction * graph.height + (py - centreY))
            mousePress(area, px, py)
            mouseMove(area, px, Math.round((py + ty) / 2), -1, Qt.LeftButton)
            mouseMove(area, px, ty, -1, Qt.LeftButton)
            mouseRelease(area, px, ty)
            return (ty - (py - centreY) - graph.y) / graph.height
        }

        // Threshold and ratio at the top, the middle and the foot of the
        // graph, and the ratio at the threshold's height; each value is
        // what the drag maths give, clamped by the parameter.
        function test_compressorHandles_data() {
            return [
                { tag: "threshold top", handle: "threshold", to: 0, expected: 0 },
                { tag: "threshold middle", handle: "threshold", to: 0.5, expected: -40 },
                { tag: "threshold foot", handle: "threshold", to: 1, expected: -80 },
                { tag: "ratio top", handle: "ratio", to: 0, expected: 1 },
                { tag: "ratio 4:1", handle: "ratio", to: 0.1875, expected: 4, tolerance: 0.05 },
                { tag: "ratio at the threshold", handle: "ratio", to: 0.25, expected: "max" },
                { tag: "ratio middle", handle: "ratio", to: 0.5, expected: "max" },
                { tag: "gain top", handle: "gain", to: 0, expected: "max" },
                { tag: "gain middle", handle: "gain", to: 0.9, expected: 8 }
            ]
        }
        function test_compressorHandles(data) {
            var channel = model().input(4)
            channel.compThreshParameter().value = -20
            channel.compRatioParameter().value = 2
            channel.compGainParameter().value = 0
            open(channel, false)
            var bed = findChild(page, "compressorBed")
            var parameter = data.handle === "threshold" ? channel.compThreshParameter()
                          : data.handle === "ratio" ? channel.compRatioParameter() : channel.compGainParameter()
            var handleName = data.handle === "threshold" ? "compressorThresholdHandle"
                           : data.handle === "ratio" ? "compressorRatioHandle" : "compressorGainHandle"
            // The threshold handle lies over the others where they meet.
            if (data.handle === "gain")
                channel.compThreshParameter().value = -60
            var spy = root.spyOn(parameter)
            var y = dragHandle(bed, handleName, data.to)
            var t = channel.compThreshParameter().value
            var expected = data.handle === "threshold" ? -80 * y
                         : data.handle === "ratio" ? -t / Math.max(0.001, -(t + 80 * y)) : (1 - y) * 80
            expected = Math.max(parameter.min, Math.min(parameter.max, expected))
            compare(root.near(parameter.value, expected, 1e-3), true, parameter.value + " vs " + expected)
            if (data.expected === "max")
                compare(parameter.value, parameter.max)
            else
                compare(root.near(parameter.value, data.expected, data.tolerance || 0.02), true, parameter.value + " vs " + data.expected)
            compare(spy.count, 2)
            compare(_testMixer12.readoutViewModel.lastChangedParameter, parameter)
            root.unspy(spy)
        }

        // The curve follows the parameters: the handles stand on its points
        // and a report from the mixer moves them without sending anything.
        function test_compressorFollowsTheMixer() {
            var channel = model().input(5)
            open(channel, false)
            var bed = findChild(page, "compressorBed")
            var spy = root.spyOn(channel.compThreshParameter())
            _channelTest.report(channel.compThreshParameter(), -20)
            _channelTest.report(channel.compRatioParameter(), 4)
            _channelTest.report(channel.compGainParameter(), 0)
            compare(bed.curve.thresholdPoint, Qt.point(0.75, 0.25))
            compare(bed.curve.ratioPoint, Qt.point(1, 0.1875))
            compare(bed.curve.gainPoint, Qt.point(0, 1))
            var handle = findChild(bed, "compressorThresholdHandle")
            compare(handle.x + handle.width / 2, bed.graph.x + 0.75 * bed.graph.width)
            compare(spy.count, 0)
            // Off: grey, and the handles still work.
            channel.compEnableParameter().value = false
            compare(Qt.colorEqual(bed.curve.color, "#808080"), true)
            root.shoot(this, "dynamics-compressor-off")
            dragHandle(bed, "compressorThresholdHandle", 0.5)
            compare(root.near(channel.compThreshParameter().value, -40, 0.02), true)
            channel.compEnableParameter().value = true
            root.unspy(spy)
        }

        function test_gateHandles_data() {
            return [
                { tag: "threshold middle", handle: "threshold", threshold: -40, range: 20, to: 0.5 },
                { tag: "threshold top", handle: "threshold", threshold: -40, range: 20, to: 0 },
                { tag: "range foot", handle: "range", threshold: -40, range: 20, to: 1 },
                { tag: "range middle", handle: "range", threshold: -20, range: 20, to: 0.5 }
            ]
        }
        function test_gateHandles(data) {
            var channel = model().input(6)
            channel.gateThreshParameter().value = data.threshold
            channel.gateRangeParameter().value = data.range
            open(channel, false)
            var bed = findChild(page, "gateBed")
            var parameter = data.handle === "threshold" ? channel.gateThreshParameter() : channel.gateRangeParameter()
            var y = dragHandle(bed, data.handle === "threshold" ? "gateThresholdHandle" : "gateRangeHandle", data.to)
            var m = channel.gateThreshParameter().min
            var expected = data.handle === "threshold" ? y * m : y * -m + channel.gateThreshParameter().value
            expected = Math.max(parameter.min, Math.min(parameter.max, expected))
            compare(root.near(parameter.value, expected, 1e-3), true, parameter.value + " vs " + expected)
            compare(bed.rangeOnTop, data.handle === "range")
        }

        // A threshold pushed within 5 dB of its minimum stays reachable
        // under the range handle; above that the range handle on top wins.
        function test_gateThresholdUnderRange_data() {
            return [
                { tag: "at the minimum", threshold: -80, taken: "threshold" },
                { tag: "4 dB above", threshold: -76, taken: "threshold" },
                { tag: "6 dB above", threshold: -74, taken: "range" }
            ]
        }
        function test_gateThresholdUnderRange(data) {
            var channel = model().input(7)
            channel.gateThreshParameter().value = data.threshold
            channel.gateRangeParameter().value = 1
            open(channel, false)
            var bed = findChild(page, "gateBed")
            bed.rangeOnTop = true
            var area = findChild(bed, "gateTouchArea")
            var handle = findChild(bed, "gateRangeHandle")
            mousePress(area, Math.round(handle.x + handle.width / 2), Math.round(handle.y + handle.height / 2))
            compare(bed.taken, data.taken)
            mouseRelease(area, Math.round(handle.x + handle.width / 2), Math.round(handle.y + handle.height / 2))
        }

        // A modern slider writes through its taper.
        function test_modernSliders_data() {
            return [
                { tag: "compressor attack", name: "compAttack", taper: "attack" },
                { tag: "compressor ratio", name: "compRatio", taper: "ratio" },
                { tag: "gate hold", name: "gateHold", taper: "hold" },
                { tag: "gate range", name: "gateRange", taper: "range" }
            ]
        }
        function test_modernSliders(data) {
            var channel = model().input(8)
            open(channel, false)
            var slider = findChild(page, data.name)
            verify(slider && slider.visible)
            var taper = { attack: _tapers.attackTaper(), ratio: _tapers.ratioTaper(), hold: _tapers.holdTaper(),
                          range: _tapers.linearZeroToSixty() }[data.taper]
            compare(slider.taper, taper)
            var position = root.dragSlider(this, slider, 45)
            compare(root.near(slider.parameter.value, root.valueAt(taper, position), 1e-3), true)
        }

        // The knee choice writes 0 and 1.
        function test_knee() {
            var channel = model().input(9)
            channel.compKneeParameter().value = 1
            open(channel, false)
            var knee = findChild(findChild(page, "modernCompressor"), "kneeChoice")
            compare(knee.selection, 1)
            mouseClick(findChild(knee, "groupButton_Soft Knee"))
            compare(channel.compKneeParameter().value, 0)
            root.shoot(this, "dynamics-soft-knee")
        }

        // A stepped switch shows the step nearest to the value; a value
        // exactly at a midpoint shows the higher step.
        function test_steppedChoices_data() {
            return [
                { tag: "ratio 5", control: "Ratio", value: 5, shown: "4:1" },
                { tag: "ratio 6", control: "Ratio", value: 6, shown: "8:1" },
                { tag: "ratio 2.9", control: "Ratio", value: 2.9, shown: "2:1" },
                { tag: "ratio 3", control: "Ratio", value: 3, shown: "4:1" },
                { tag: "ratio 30", control: "Ratio", value: 30, shown: "20:1" },
                { tag: "ratio 1", control: "Ratio", value: 1, shown: "2:1" },
                { tag: "attack 25", control: "Attack", value: 25, shown: "Fast" },
                { tag: "attack 25.05", control: "Attack", value: 25.05, shown: "Medium" },
                { tag: "attack 175", control: "Attack", value: 175, shown: "Slow" },
                { tag: "release 275", control: "Release", value: 275, shown: "Medium" },
                { tag: "release 1749", control: "Release", value: 1749, shown: "Medium" },
                { tag: "release 1750", control: "Release", value: 1750, shown: "Slow" }
            ]
        }
        function test_steppedChoices(data) {
            var channel = model().input(10)
            var parameter = data.control === "Ratio" ? channel.compRatioParameter()
                          : data.control === "Attack" ? channel.compAttackParameter() : channel.compReleaseParameter()
            parameter.value = data.value
            open(channel, true)
            var block = findChild(page, "vintageCompressor")
            var group = findChild(block, "stepped_" + data.control)
            compare(group.buttonNames[group.selection], data.shown)
        }

        // Choosing a step writes its value once and points the readout at it.
        function test_steppedChoiceWrites() {
            var channel = model().input(11)
            channel.gateReleaseParameter().value = 50
            open(channel, true)
            var block = findChild(page, "vintageGate")
            var spy = root.spyOn(channel.gateReleaseParameter())
            mouseClick(findChild(findChild(block, "stepped_Release"), "groupButton_Slow"))
            compare(channel.gateReleaseParameter().value, 3000)
            compare(spy.count, 1)
            compare(_testMixer12.readoutViewModel.lastChangedParameter, channel.gateReleaseParameter())
            // The gate has no ratio.
            verify(!findChild(block, "stepped_Ratio").visible)
            root.unspy(spy)
        }

        // The vintage knobs turn through their tapers.
        function test_vintageKnobs_data() {
            return [
                { tag: "compressor threshold", block: "vintageCompressor", knob: "vintageThreshold", taper: "threshold" },
                { tag: "compressor gain", block: "vintageCompressor", knob: "vintageGain", taper: "gain" },
                { tag: "gate hold", block: "vintageGate", knob: "vintageHold", taper: "hold" }
            ]
        }
        function test_vintageKnobs(data) {
            var channel = model().input(12)
            channel.compThreshParameter().value = -40
            channel.compGainParameter().value = 5
            channel.gateHoldParameter().value = 100
            open(channel, true)
            var knob = findChild(findChild(page, data.block), data.knob)
            var taper = { threshold: _tapers.linearNegativeEightyToZero(), gain: _tapers.linearZeroToTwenty(),
                          hold: _tapers.holdKnobTaper() }[data.taper]
            var parameter = knob.parameter
            var before = root.positionOf(taper, parameter.value)
            var x = knob.width / 2
            var y = 18 + knob.width / 2
            mousePress(knob, x, y)
            mouseMove(knob, x, y - 30, -1, Qt.LeftButton)
            mouseRelease(knob, x, y - 30)
            compare(root.near(parameter.value, root.valueAt(taper, Math.min(1, before + 0.15)), 1e-3), true,
                    parameter.value + " vs " + root.valueAt(taper, Math.min(1, before + 0.15)))
        }

        // The needle meter's choices keep their meaning when the channel is
        // linked or unlinked: In, GR, Out and In L, GR, Out L.
        function test_needleChoices_data() {
            return [
                { tag: "In to In L", linkedBefore: false, selection: 0, after: "In L" },
                { tag: "GR to GR (mono to stereo)", linkedBefore: false, selection: 1, after: "GR" },
                { tag: "Out to Out L", linkedBefore: false, selection: 2, after: "Out L" },
                { tag: "In L to In", linkedBefore: true, selection: 0, after: "In" },
                { tag: "In R to In", linkedBefore: true, selection: 1, after: "In" },
                { tag: "GR to GR (stereo to mono)", linkedBefore: true, selection: 2, after: "GR" },
                { tag: "Out L to Out", linkedBefore: true, selection: 3, after: "Out" },
                { tag: "Out R to Out", linkedBefore: true, selection: 4, after: "Out" }
            ]
        }
        function test_needleChoices(data) {
            var channel = model().input(14)
            var link = channel.linkParameter()
            link.value = data.linkedBefore
            tryCompare(channel, "isLinked", data.linkedBefore)
            open(channel, true)
            var needle = findChild(findChild(page, "vintageCompressor"), "needleMeter")
            compare(needle.names.length, data.linkedBefore ? 5 : 3)
            needle.selection = data.selection
            link.value = !data.linkedBefore
            tryCompare(channel, "isLinked", !data.linkedBefore)
            compare(needle.names[needle.selection], data.after)
            link.value = false
            tryCompare(channel, "isLinked", false)
        }

        // The needle shows the chosen meter on -20 to 0 dB, the gain
        // reduction negated; the right channel's meter for "In R".
        function test_needleReading() {
            var channel = model().input(16)
            channel.linkParameter().value = true
            tryCompare(channel, "isLinked", true)
            open(channel, true)
            var needle = findChild(findChild(page, "vintageCompressor"), "needleMeter")
            _channelTest.setMeter(channel.compInputMeterParameter(), -10)
            _channelTest.setMeter(channel.rightChannel().compInputMeterParameter(), -4)
            _channelTest.setMeter(channel.compReductionMeterParameter(), 6)
            _channelTest.tickMeters(1)
            // A meter's presenter shows its reading from its first tick.
            needle.selection = 0
            _channelTest.tickMeters(1)
            compare(needle.reading, -10)
            needle.selection = 1
            _channelTest.tickMeters(1)
            compare(needle.reading, -4)
            needle.selection = 2
            _channelTest.tickMeters(1)
            compare(needle.reading, -6)
            compare(needle.angle, -needle.sweep / 2 + needle.sweep * 14 / 20)
            root.shoot(this, "dynamics-vintage-linked")
            channel.linkParameter().value = false
            tryCompare(channel, "isLinked", false)
        }

        // Outputs other than subgroups carry the time-alignment row.
        function test_alignmentDelay_data() {
            return [
                { tag: "main", kind: "main", shown: true },
                { tag: "aux", kind: "aux", shown: true },
                { tag: "subgroup", kind: "subgroup", shown: false },
                { tag: "input", kind: "input", shown: false }
            ]
        }
        function test_alignmentDelay(data) {
            var m = model()
            var channel = data.kind === "main" ? m.mainout() : data.kind === "aux" ? m.aux(0)
                        : data.kind === "subgroup" ? m.subgroup(0) : m.input(0)
            open(channel, false)
            var row = findChild(page, "alignmentDelay")
            compare(row.visible, data.shown)
            compare(findChild(page, "gateView").visible, channel.hasGate())
            if (!data.shown)
                return
            var temperature = findChild(page, "temperatureSlider")
            compare(temperature.parameter, _testMixer12.parameterModel.temperature())
            var position = root.dragSlider(this, temperature, 30)
            compare(root.near(temperature.parameter.value, root.valueAt(_tapers.linearZeroToForty(), position), 1e-3), true)
            var delay = findChild(page, "delaySlider")
            position = root.dragSlider(this, delay, 40)
            compare(root.near(delay.parameter.value, root.valueAt(_tapers.linearZeroToMaxDelayDistanceInMeters(), position), 1e-3), true)
            mouseClick(findChild(page, "delayEnableButton"))
            compare(channel.alignmentDelayEnableParameter().value, false)
            mouseClick(findChild(page, "delayEnableButton"))
            root.shoot(this, "dynamics-" + data.kind)
        }

        // Each block turns to the form its model parameter names.
        function test_forms() {
            var channel = model().input(18)
            open(channel, false)
            verify(findChild(page, "modernGateFace").visible)
            verify(findChild(page, "modernCompressorFace").visible)
            channel.gateModelParameter().value = OrvEnums.MODEL_VINTAGE
            tryCompare(findChild(page, "vintageGateFace"), "visible", true)
            verify(findChild(page, "modernCompressorFace").visible)
            root.shoot(this, "dynamics-mixed-forms")
            channel.compModelParameter().value = OrvEnums.MODEL_VINTAGE
            tryCompare(findChild(page, "vintageCompressorFace"), "visible", true)
            root.shoot(this, "dynamics-vintage")
        }

        function test_model11() {
            _channelTest.setCurrentDevice(_testMixer11)
            var channel = _testMixer11.channelModel.input(1)
            channel.compThreshParameter().value = -30
            channel.compRatioParameter().value = 4
            channel.gateThreshParameter().value = -50
            channel.gateRangeParameter().value = 30
            open(channel, false)
            var bed = findChild(page, "compressorBed")
            dragHandle(bed, "compressorThresholdHandle", 0.5)
            compare(root.near(channel.compThreshParameter().value, -40, 0.02), true)
            root.shoot(this, "dynamics-model11")
        }
    }
}
