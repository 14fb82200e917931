import QtQuick 2.15
import QtTest 1.15
import OrvEnums 1.0
import Preset 1.0

// The equalizer page on real channels of offline mixers: the modern form's
// band sliders, shelf choice, filters and slopes; the turn to the vintage
// form and back; the vintage columns' stepped choices; the analyser button.
ChannelTestWindow {
    id: root

    TestCase {
        name: "EqualizerView"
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
            rtaPopover.shown = false
            presetPopover.shown = false
            modernVintagePopover.shown = false
            if (_testMixer12.rtaManager.rtaEnabled)
                _testMixer12.rtaManager.setRtaEnabled(false)
        }
        function open(channel, vintage) {
            channel.eqModelParameter().value = vintage ? OrvEnums.MODEL_VINTAGE : OrvEnums.MODEL_MODERN
            _testMixer12.presenter.selectedChannel = channel
            page = root.make(this, "qrc:/qml/channel/EqualizerView.qml", { channel: channel })
            return page
        }
        function input(i) { return _channelTest.currentDevice.channelModel.input(i) }

        // Each band slider writes its parameter through its taper, one
        // message per move, and follows a value from the mixer without
        // sending it back.
        function test_bandSliders_data() {
            return [
                { tag: "band 1 F", band: 1, role: "frequency", dx: 40 },
                { tag: "band 2 Q", band: 2, role: "q", dx: 30 },
                { tag: "band 3 G", band: 3, role: "gain", dx: -25 },
                { tag: "band 4 F", band: 4, role: "frequency", dx: -50 }
            ]
        }
        function test_bandSliders(data) {
            var channel = input(2)
            open(channel, false)
            var slider = findChild(page, "band" + data.band + "_" + data.role)
            verify(slider)
            verify(slider.visible)
            var parameter = slider.parameter
            var spy = root.spyOn(parameter)
            var position = root.dragSlider(this, slider, data.dx)
            compare(root.near(parameter.value, root.valueAt(slider.taper, position), 1e-3), true,
                    parameter.value + " vs " + root.valueAt(slider.taper, position))
            compare(spy.count, 2)   // two moves, two writes
            spy.clear()
            // From the mixer: the knob moves there, nothing goes back.
            var reported = root.valueAt(slider.taper, 0.25)
            _channelTest.report(parameter, reported)
            compare(slider.binding.position, root.positionOf(slider.taper, parameter.value))
            compare(root.near(slider.binding.position, 0.25, 1e-3), true)
            compare(spy.count, 0)
            root.unspy(spy)
        }

        // A double press returns the gain to its default.
        function test_gainResetsOnDoublePress() {
            open(input(3), false)
            var slider = findChild(page, "band2_gain")
            slider.parameter.value = 7
            mouseDoubleClickSequence(slider.slider, slider.slider.width / 2, slider.slider.height / 2)
            compare(slider.parameter.value, slider.parameter.defaultValue)
        }

        // Band 1 as a shelf hides its Q; "Bell" makes it a peaking band.
        function test_shelfOrBell() {
            var channel = input(1)
            channel.eqTypeParameter(0).value = OrvEnums.EQ_LO_SHELF
            open(channel, false)
            verify(!findChild(page, "band1_q").parent.visible)
            var spy = root.spyOn(channel.eqTypeParameter(0))
            mouseClick(findChild(findChild(page, "shelfChoice1"), "groupButton_Bell"))
            compare(channel.eqTypeParameter(0).value, OrvEnums.EQ_PARAMETRIC)
            compare(spy.count, 1)
            verify(findChild(page, "band1_q").parent.visible)
            // Bands 2 and 3 have no choice.
            verify(!findChild(page, "shelfChoice2").visible)
            root.unspy(spy)
        }

        // The high-pass slider runs on the EQ frequency taper on masters and
        // on the high-pass taper on other channels.
        function test_highPassTaper_data() {
            return [
                { tag: "input", kind: "input", taper: "hpf" },
                { tag: "aux", kind: "aux", taper: "eq" },
                { tag: "main", kind: "main", taper: "eq" }
            ]
        }
        function test_highPassTaper(data) {
            var model = _testMixer12.channelModel
            var channel = data.kind === "input" ? model.input(0) : data.kind === "aux" ? model.aux(0) : model.mainout()
            open(channel, false)
            var slider = findChild(page, "hpfFrequencySlider")
            verify(slider.visible)
            compare(slider.taper, data.taper === "hpf" ? _tapers.hpfFrequencyTaper() : _tapers.eqFrequencyTaper())
            var position = root.dragSlider(this, slider, 60)
            compare(root.near(slider.parameter.value, root.valueAt(slider.taper, position), 1e-3), true)
            // Slopes and the low-pass filter on masters only.
            compare(findChild(page, "hpfSlopeButton").visible, data.kind !== "input")
            compare(findChild(page, "lpfFrequencySlider").visible, data.kind !== "input")
        }

        function test_slopeTexts_data() {
            return [
                { tag: "0", value: 0, text: "6dB/oct" },
                { tag: "1", value: 1, text: "12dB/oct" },
                { tag: "2", value: 2, text: "18dB/oct" },
                { tag: "3", value: 3, text: "24dB/oct" },
                { tag: "4", value: 4, text: "Unknown" },
                { tag: "-1", value: -1, text: "Unknown" },
                { tag: "1.5", value: 1.5, text: "Unknown" }
            ]
        }
        function test_slopeTexts(data) {
            open(_testMixer12.channelModel.aux(0), false)
            var button = findChild(page, "hpfSlopeButton")
            compare(button.textOf(data.value), data.text)
        }

        // The slope list sets the slope; the button reads it.
        function test_slopeList() {
            var channel = _testMixer12.channelModel.aux(1)
            open(channel, false)
            var button = findChild(page, "lpfSlopeButton")
            mouseClick(button)
            var list = findChild(button, "slopeList")
            verify(list.shown)
            root.shoot(this, "eq-slope-list")
            mouseClick(findChild(list, "tableCell_24dB/oct"))
            compare(channel.lpfSlopeParameter().value, 3)
            compare(button.text, "24dB/oct")
            verify(!list.shown)
        }

        // Writing vintage turns the page; the mixer reporting modern turns
        // it back, and nothing is sent for that.
        function test_modelFlips() {
            var channel = input(4)
            open(channel, false)
            var modern = findChild(page, "modernEqualizerFace")
            var vintage = findChild(page, "vintageEqualizerFace")
            verify(modern.visible)
            verify(!vintage.visible)
            root.shoot(this, "eq-modern")
            mouseClick(findChild(page, "eqModelButton"))
            verify(modernVintagePopover.shown)
            var spy = root.spyOn(channel.eqModelParameter())
            mouseClick(root.itemWithText(modernVintagePopover, "Vintage"))
            verify(!modernVintagePopover.shown)
            compare(channel.eqModelParameter().value, OrvEnums.MODEL_VINTAGE)
            compare(spy.count, 1)
            compare(_channelPresenter.viewFlippingEnabled, false)
            tryCompare(vintage, "visible", true)
            tryCompare(modern, "visible", false)
            root.shoot(this, "eq-vintage")
            spy.clear()
            _channelTest.report(channel.eqModelParameter(), OrvEnums.MODEL_MODERN)
            tryCompare(modern, "visible", true)
            tryCompare(vintage, "visible", false)
            compare(spy.count, 0)
            root.unspy(spy)
        }

        // Each vintage column lights the entry nearest to the value: below
        // a midpoint the lower entry, at or above it the higher.
        function test_vintageNearest_data() {
            return [
                { tag: "high pass 119 Hz", column: "hpf", band: -1, value: 119, lit: "80 Hz" },
                { tag: "high pass 120 Hz", column: "hpf", band: -1, value: 120, lit: "160 Hz" },
                { tag: "high pass 20 Hz", column: "hpf", band: -1, value: 20, lit: "50 Hz" },
                { tag: "high pass 700 Hz", column: "hpf", band: -1, value: 700, lit: "300 Hz" },
                { tag: "low 47 Hz", column: "low", band: 0, value: 47, lit: "35 Hz" },
                { tag: "low 47.5 Hz", column: "low", band: 0, value: 47.5, lit: "60 Hz" },
                { tag: "low 20 Hz", column: "low", band: 0, value: 20, lit: "35 Hz" },
                { tag: "low 275 Hz", column: "low", band: 0, value: 275, lit: "330 Hz" },
                { tag: "mid 1150 Hz", column: "mid", band: 1, value: 1150, lit: "1.6 kHz" },
                { tag: "mid 1149 Hz", column: "mid", band: 1, value: 1149, lit: "700 Hz" },
                { tag: "mid 6000 Hz", column: "mid", band: 1, value: 6000, lit: "7.2 kHz" },
                { tag: "mid 20 kHz", column: "mid", band: 1, value: 20000, lit: "7.2 kHz" },
                { tag: "high 8399 Hz", column: "high", band: 3, value: 8399, lit: "6.8 kHz" },
                { tag: "high 8400 Hz", column: "high", band: 3, value: 8400, lit: "10 kHz" },
                { tag: "high 12500 Hz", column: "high", band: 3, value: 12500, lit: "15 kHz" }
            ]
        }
        function test_vintageNearest(data) {
            var channel = input(5)
            if (data.column === "hpf") {
                channel.hpfEnableParameter().value = true
                channel.hpfFrequencyParameter().value = data.value
            } else {
                channel.eqFrequencyParameter(data.band).value = data.value
            }
            open(channel, true)
            var columnName = { hpf: "vintageHighPass", low: "vintageLow", mid: "vintageMid", high: "vintageHigh" }[data.column]
            var column = findChild(page, columnName)
            verify(column)
            var litNames = []
            for (var i = 0; i < column.children.length; ++i) {
                var child = column.children[i]
                if (child.selected === true && child.visible)
                    litNames.push(child.text)
            }
            compare(litNames, [data.lit])
        }

        // With the filter off only "Off" is lit; "Off" writes 0 Hz, which
        // the parameter clamps to its lowest frequency, and switches the
        // filter off; a frequency switches it on.
        function test_vintageHighPass() {
            var channel = input(6)
            channel.hpfEnableParameter().value = false
            channel.hpfFrequencyParameter().value = 160
            open(channel, true)
            var off = findChild(page, "vintageFrequency_Off")
            var f160 = findChild(page, "vintageFrequency_160 Hz")
            verify(off.selected)
            verify(!f160.selected)
            mouseClick(findChild(page, "vintageFrequency_80 Hz"))
            compare(channel.hpfEnableParameter().value, true)
            compare(channel.hpfFrequencyParameter().value, 80)
            verify(!off.selected)
            var spy = root.spyOn(channel.hpfFrequencyParameter())
            mouseClick(off)
            compare(channel.hpfFrequencyParameter().value, channel.hpfFrequencyParameter().min)
            compare(channel.hpfEnableParameter().value, false)
            compare(spy.count, 1)
            verify(off.selected)
            root.unspy(spy)
        }

        // The mid band's Q: "Wide" 0.5 and "Narrow" 1.0, the nearest lit.
        function test_vintageMidWidth_data() {
            return [
                { tag: "0.5", q: 0.5, lit: 0 },
                { tag: "0.74", q: 0.74, lit: 0 },
                { tag: "0.75", q: 0.75, lit: 1 },
                { tag: "4", q: 4, lit: 1 }
            ]
        }
        function test_vintageMidWidth(data) {
            var channel = input(7)
            channel.eqQParameter(1).value = data.q
            open(channel, true)
            var group = findChild(page, "vintageMidWidth")
            compare(group.selection, data.lit)
            mouseClick(findChild(group, data.lit === 0 ? "groupButton_Narrow" : "groupButton_Wide"))
            compare(channel.eqQParameter(1).value, data.lit === 0 ? 1.0 : 0.5)
        }

        // A frequency button writes its frequency once; a knob turns its
        // band's gain through the vintage gain taper and a double click
        // returns it to flat.
        function test_vintageControls() {
            var channel = input(8)
            open(channel, true)
            var spy = root.spyOn(channel.eqFrequencyParameter(1))
            mouseClick(findChild(page, "vintageFrequency_1.6 kHz"))
            compare(channel.eqFrequencyParameter(1).value, 1600)
            compare(spy.count, 1)
            verify(findChild(page, "vintageFrequency_1.6 kHz").selected)
            var knob = findChild(page, "vintageGain_High")
            var gain = channel.eqGainParameter(3)
            gain.value = 0
            var before = root.positionOf(_tapers.eqGainTaper(), 0)
            mousePress(knob, knob.width / 2, knob.height / 2)
            mouseMove(knob, knob.width / 2, knob.height / 2 - 40, -1, Qt.LeftButton)
            mouseRelease(knob, knob.width / 2, knob.height / 2 - 40)
            compare(root.near(gain.value, root.valueAt(_tapers.eqGainTaper(), before + 0.2), 1e-3), true)
            mouseDoubleClickSequence(knob, knob.width / 2, knob.height / 2)
            compare(gain.value, 0)
            root.shoot(this, "eq-vintage-set")
            root.unspy(spy)
        }

        // The analyser button switches the mixer's analyser on for this
        // channel and off again; its selector chooses bars or spectrogram;
        // the bars show the band meters.
        function test_analyser() {
            var channel = input(9)
            open(channel, false)
            var rta = _testMixer12.rtaManager
            var enable = _testMixer12.parameterModel.rtaEnable()
            var source = _testMixer12.parameterModel.rtaInputChannel()
            var button = findChild(page, "rtaButton")
            verify(!button.selected)
            mouseClick(button)
            verify(rta.rtaEnabled)
            verify(button.selected)
            compare(enable.value, true)
            compare(source.value, channel.routingSourceForRta())
            var levels = []
            for (var b = 0; b < 31; ++b)
                levels.push(-50 + 40 * Math.sin(b / 5))
            _channelTest.setAnalyserBands(levels)
            _channelTest.tickMeters(2)
            root.shoot(this, "eq-analyser-bars")
            mouseClick(findChild(page, "rtaSelector"))
            verify(rtaPopover.shown)
            mouseClick(findChild(rtaPopover, "rtaChoice_Spectrum"))
            verify(rtaPopover.spectrumMode)
            compare(button.text, "Spectrum")
            root.shoot(this, "eq-analyser-spectrum")
            mouseClick(button)
            verify(!rta.rtaEnabled)
            compare(enable.value, false)
            rtaPopover.spectrumMode = false
        }

        // The analyser on for another channel (RTA follow off) turns to
        // this one at a press, with only the input sent.
        function test_analyserFromAnotherChannel() {
            _globalSettings.rtaFollow = 0
            var rta = _testMixer12.rtaManager
            rta.setRtaEnabled(true, input(0))
            var channel = input(10)
            open(channel, false)
            verify(!rta.rtaEnabled)
            var enableSpy = root.spyOn(_testMixer12.parameterModel.rtaEnable())
            var sourceSpy = root.spyOn(_testMixer12.parameterModel.rtaInputChannel())
            mouseClick(findChild(page, "rtaButton"))
            verify(rta.rtaEnabled)
            compare(_testMixer12.parameterModel.rtaInputChannel().value, channel.routingSourceForRta())
            compare(enableSpy.count, 0)
            compare(sourceSpy.count, 1)
            _globalSettings.rtaFollow = 1
            root.unspy(enableSpy)
            root.unspy(sourceSpy)
        }

        // "Presets" opens the window's preset list for the block; the
        // "Presets" limit hides it.
        function test_presets_data() {
            return [
                { tag: "input", kind: "input", type: Preset.PresetTypeEqualizer },
                { tag: "aux", kind: "aux", type: Preset.PresetTypeOutputEqualizer },
                { tag: "subgroup", kind: "subgroup", type: Preset.PresetTypeEqualizer }
            ]
        }
        function test_presets(data) {
            var model = _testMixer12.channelModel
            var channel = data.kind === "input" ? model.input(0) : data.kind === "aux" ? model.aux(0) : model.subgroup(0)
            open(channel, false)
            var button = findChild(page, "presetsButton")
            mouseClick(button)
            verify(presetPopover.shown)
            compare(presetPopover.type, data.type)
            compare(presetPopover.channel, channel)
            presetPopover.shown = false
            _accessLimits.presets().enabled = true
            verify(!button.visible)
            _accessLimits.presets().enabled = false
        }

        // The strip's vintage picture: the low, mid and high gains (bands
        // 0, 1 and 3), dimmed while the EQ is off; it takes no presses.
        function test_vintageThumbnail() {
            var channel = input(11)
            page = root.make(this, "qrc:/qml/channel/VintageEqualizerThumbnail.qml", { channel: channel, width: 93, height: 40 })
            var bands = [0, 1, 3]
            for (var i = 0; i < bands.length; ++i)
                compare(findChild(page, "vintageThumbnailKnob" + bands[i]).parameter, channel.eqGainParameter(bands[i]))
            verify(!findChild(page, "vintageThumbnailKnob2"))
            channel.eqGainParameter(3).value = 15
            var pointer = findChild(findChild(page, "vintageThumbnailKnob3"), "vintageEqPointer")
            compare(pointer.rotation, 138)
            channel.eqEnableParameter().value = false
            verify(findChild(page, "vintageThumbnailKnob0").parent.opacity < 1)
            var before = channel.eqGainParameter(0).value
            mousePress(page, 15, 20)
            mouseMove(page, 15, 0, -1, Qt.LeftButton)
            mouseRelease(page, 15, 0)
            compare(channel.eqGainParameter(0).value, before)
            channel.eqEnableParameter().value = true
            root.shoot(this, "eq-vintage-thumbnail")
        }

        // Model 11's page.
        function test_model11() {
            _channelTest.setCurrentDevice(_testMixer11)
            var channel = _testMixer11.channelModel.input(2)
            channel.eqModelParameter().value = OrvEnums.MODEL_MODERN
            page = root.make(this, "qrc:/qml/channel/EqualizerView.qml", { channel: channel })
            var slider = findChild(page, "band2_frequency")
            var position = root.dragSlider(this, slider, 35)
            compare(root.near(slider.parameter.value, root.valueAt(slider.taper, position), 1e-3), true)
            root.shoot(this, "eq-model11")
        }
    }
}
