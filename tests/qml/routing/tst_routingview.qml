import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0

// The routing page of the channel view on real channels of offline mixers,
// driven with the mouse and the keyboard: the A/B source, the gain of the
// pre-amp that feeds the channel in its steps, the "Mic Preamps" limit, one
// parameter per assignment button, linked pairs, the sends a page at a
// time, and the output form's sections per master kind.
RoutingTestWindow {
    id: root

    readonly property var mixer: _routingTest.currentDevice
    readonly property var channels: mixer.channelModel

    KeyTestCase {
        name: "RoutingView"
        when: windowShown

        property var page: null

        function init() {
            _routingTest.setCurrentDevice(_testMixer12)
            _routingTest.resetLimits()
        }
        function cleanup() {
            if (page)
                page.destroy()
            page = null
            root.isDesktop = false
            _routingTest.resetLimits()
            _routingTest.setCurrentDevice(_testMixer12)
            var input = _testMixer12.channelModel.input(4)
            input.linkParameter().value = false
            input.handleLinkedChanged()
            input.rightChannel().handleLinkedChanged()
            var aux = _testMixer12.channelModel.aux(0)
            aux.linkParameter().value = false
            aux.handleLinkedChanged()
            aux.rightChannel().handleLinkedChanged()
        }
        // As wide as the channel view leaves it between the two strips and
        // the mix selection (the whole width in desktop mode).
        function open(channel) {
            var width = function () { return root.isDesktop ? root.width : root.width - 52 - 2 * 108 }
            page = root.make(this, "qrc:/qml/routing/RoutingView.qml", { channel: channel, width: width(), height: root.height })
            page.width = Qt.binding(width)
            page.height = Qt.binding(function () { return root.height })
            return page
        }
        function click(name, from) {
            var item = findChild(from || page, name)
            verify(item, name)
            verify(item.visible, name + " visible")
            mouseClick(item)
            return item
        }

        function test_sourceButtonsWriteOneAndZero() {
            var input = channels.input(0)
            var select = input.inputRoutingABSelectParameter()
            input.inputRoutingASourceParameter().value = 1000
            input.inputRoutingBSourceParameter().value = 2003
            select.value = false
            open(input)
            compare(findChild(page, "sourceNameA").text, "Mic Pre 1")
            compare(findChild(page, "sourceNameB").text, "USB 4")
            var spy = root.spyOn(select)
            click("sourceA")
            compare(Number(select.value), 1)
            verify(findChild(page, "sourceA").selected)
            verify(!findChild(page, "sourceB").selected)
            root.shoot(this, "input-source-a")
            click("sourceB")
            compare(Number(select.value), 0)
            verify(findChild(page, "sourceB").selected)
            // The same choice again sends nothing.
            click("sourceB")
            compare(spy.count, 2)
            root.unspy(spy)
        }

        // The gain shown is the pre-amp's that the selected source names;
        // a source without a pre-amp has no gain.
        function test_gainOfThePreampThatFeedsTheChannel() {
            var input = channels.input(0)
            input.inputRoutingASourceParameter().value = 1002
            input.inputRoutingBSourceParameter().value = 2000
            input.inputRoutingABSelectParameter().value = true
            open(input)
            var block = findChild(page, "routingPreAmp")
            compare(block.gainParameter, channels.input(2).preAmpGainParameter())
            compare(block.phantomParameter, channels.input(2).preAmp48VParameter())
            var phantom = channels.input(2).preAmp48VParameter()
            phantom.value = false
            click("phantomButton")
            compare(phantom.value, true)
            phantom.value = false
            click("sourceB")
            compare(block.gainParameter, null)
            verify(!findChild(page, "gainSlider").visible)
            verify(findChild(page, "noPreampText").visible)
            root.shoot(this, "input-source-b-usb")
            // The trim stays the channel's own.
            compare(block.trimParameter, input.trimParameter())
            input.inputRoutingASourceParameter().value = 1000
        }

        function test_gainSteps_data() {
            return [
                { tag: "second generation", mixer: "12", step: 0.5 },
                { tag: "first generation", mixer: "5", step: 3.0 }
            ]
        }
        function test_gainSteps(data) {
            var device = data.mixer === "12" ? _testMixer12 : _routingTest.mixer5
            _routingTest.setCurrentDevice(device)
            var input = device.channelModel.input(1)
            input.inputRoutingASourceParameter().value = 1001
            input.inputRoutingABSelectParameter().value = true
            var gain = input.preAmpGainParameter()
            verify(gain)
            gain.value = gain.min
            open(input)
            var slider = findChild(page, "gainSlider")
            compare(slider.stepValue, data.step)
            var spy = root.spyOn(gain)
            root.dragSlider(this, slider, 37)
            verify(gain.value > gain.min)
            var steps = gain.value / data.step
            verify(Math.abs(steps - Math.round(steps)) < 1e-6, "gain " + gain.value + " in steps of " + data.step)
            verify(spy.count >= 1)
            root.unspy(spy)
            compare(findChild(page, "gainText").text, root.textOf(gain))
            gain.value = gain.min
        }

        function test_micPreampsLimitLocksThePreamp() {
            var input = channels.input(3)
            input.inputRoutingASourceParameter().value = 1003
            input.inputRoutingABSelectParameter().value = true
            open(input)
            var phantom = input.preAmp48VParameter()
            var polarity = input.polarityParameter()
            phantom.value = false
            polarity.value = false
            _accessLimits.micPre().enabled = true
            verify(findChild(page, "micPreLockedNote").visible)
            for (var name of ["gainSlider", "trimSlider", "phantomButton", "polarityButton"]) {
                var item = findChild(page, name)
                verify(item.visible, name + " is shown")
                verify(!item.enabled, name + " is locked")
            }
            mouseClick(findChild(page, "phantomButton"))
            mouseClick(findChild(page, "polarityButton"))
            compare(phantom.value, false)
            compare(polarity.value, false)
            // The source choice is routing, not the pre-amp.
            verify(findChild(page, "sourceA").enabled)
            root.shoot(this, "input-micpre-locked")
            _accessLimits.micPre().enabled = false
            click("polarityButton")
            compare(polarity.value, true)
            polarity.value = false
        }

        // Every assignment button toggles exactly its own parameter.
        function test_assignmentButtons_data() {
            return [
                { tag: "main", master: "mainout", index: 0 },
                { tag: "sub 2", master: "subgroup", index: 1 },
                { tag: "vca 3", master: "vca", index: 2 },
                { tag: "mute 4", master: "muteGroup", index: 3, colour: "#AB3B2C" },
                { tag: "view 5", master: "viewGroup", index: 4, colour: "#6DA800" }
            ]
        }
        function test_assignmentButtons(data) {
            var input = channels.input(6)
            var master = data.master === "mainout" ? channels.mainout() : channels[data.master](data.index)
            var parameter = input.assignParameterForMasterChannel(master)
            verify(parameter)
            parameter.value = false
            open(input)
            var spies = []
            var all = [input.lrAssignParameter()].concat(input.subGroupAssignParameters(), input.vcaAssignParameters(),
                                                        input.muteGroupAssignParameters(), input.viewGroupAssignParameters())
            for (var i = 0; i < all.length; ++i)
                spies.push(root.spyOn(all[i]))
            var button = click("assign_" + input.unlinkedShortName() + "_" + master.unlinkedShortName())
            compare(parameter.value, true)
            verify(button.selected)
            if (data.colour)
                verify(Qt.colorEqual(button.selectedColor, data.colour), String(button.selectedColor))
            for (var j = 0; j < all.length; ++j)
                compare(spies[j].count, all[j] === parameter ? 1 : 0, all[j].name)
            if (data.master === "viewGroup")
                root.shoot(this, "input-assigned")
            mouseClick(button)
            compare(parameter.value, false)
            for (var k = 0; k < spies.length; ++k)
                root.unspy(spies[k])
        }

        function test_limitedMasterDisablesItsButton() {
            var input = channels.input(7)
            open(input)
            var button = findChild(page, "assign_8_Sub2")
            verify(button.enabled)
            _accessLimits.subgroup(1).enabled = true
            verify(!button.enabled)
            var before = input.subGroupAssignParameter(1).value
            mouseClick(button)
            compare(input.subGroupAssignParameter(1).value, before)
        }

        // Desktop mode shows both sides of a linked pair; the tablet one at
        // a time. The assignments act on the left channel.
        function test_linkedPair() {
            var left = channels.input(4)
            left.linkParameter().value = true
            left.handleLinkedChanged()
            left.rightChannel().handleLinkedChanged()
            open(left)
            var side = findChild(page, "preAmpSide")
            verify(side.visible)
            compare(findChild(page, "routingPreAmp").channel, left)
            mouseClick(findChild(side, "groupButton_Right"))
            compare(findChild(page, "routingPreAmp").channel, left.rightChannel())
            root.shoot(this, "input-linked-tablet")
            var sub = left.subGroupAssignParameter(0)
            sub.value = false
            click("assign_5_Sub1")
            compare(sub.value, true)
            sub.value = false
            page.destroy()
            root.isDesktop = true
            open(left)
            verify(!findChild(page, "preAmpSide").visible)
            compare(findChild(page, "routingPreAmp").title, "Left")
            compare(findChild(page, "routingPreAmpRight").title, "Right")
            compare(findChild(page, "routingPreAmpRight").channel, left.rightChannel())
            root.shoot(this, "input-linked-desktop")
        }

        // Twelve sends on a model 12 take two pages at this height; the
        // page buttons and Page Down turn them.
        function test_sendsPageWhenTheyDoNotFit() {
            var input = channels.input(9)
            open(input)
            var sends = findChild(page, "routingSends")
            verify(sends.visible)
            compare(sends.masters.length, channels.numberOfInputRoutingSends())
            verify(sends.pageCount > 1)
            verify(findChild(page, "send_A1"))
            verify(!findChild(page, "send_FX4"))
            root.shoot(this, "input-sends-page1")
            // The keys are the page's once the sends are touched.
            verify(!sends.activeFocus)
            mouseClick(findChild(page, "send_A1"), 40, 4)
            activateWindow()
            verify(sends.activeFocus)
            keyClick(Qt.Key_PageDown)
            compare(sends.page, 1)
            verify(findChild(page, "send_FX4"))
            root.shoot(this, "input-sends-page2")
            activateWindow()
            keyClick(Qt.Key_PageUp)
            compare(sends.page, 0)
            mouseClick(findChild(findChild(page, "sendPages"), "groupButton_2"))
            compare(sends.page, 1)
            // A tall window fits them all.
            root.height = 1400
            tryCompare(sends, "pageCount", 1)
            compare(sends.page, 0)
            root.height = 727
        }

        function test_sendFaderMovesItsSend() {
            var input = channels.input(10)
            var aux = channels.aux(1)
            var send = input.sendFaderParameterForMasterChannel(aux)
            send.value = send.min
            open(input)
            var row = findChild(page, "send_A2")
            compare(row.parameter, send)
            compare(findChild(row, "sendTitle").text, "Aux 2")
            var spy = root.spyOn(send)
            root.dragSlider(this, findChild(row, "sendSlider"), 120)
            verify(send.value > send.min)
            verify(spy.count >= 1)
            compare(findChild(row, "sendText").text, root.textOf(send))
            root.unspy(spy)
            send.value = send.min
        }

        // A linked aux pair is one send; a limited aux has none.
        function test_sendsFollowLinksAndLimits() {
            var input = channels.input(11)
            open(input)
            var sends = findChild(page, "routingSends")
            var count = sends.masters.length
            var aux = channels.aux(0)
            aux.linkParameter().value = true
            aux.handleLinkedChanged()
            aux.rightChannel().handleLinkedChanged()
            tryCompare(sends.masters, "length", count - 1)
            compare(sends.masters[0], aux)
            compare(findChild(page, "send_A1").defaultTitle, "Aux 1-2")
            _accessLimits.aux(2).enabled = true
            tryCompare(sends.masters, "length", count - 2)
            verify(sends.masters.indexOf(channels.aux(2)) < 0)
        }

        function test_outputSections_data() {
            return [
                { tag: "main output", master: "mainout", sections: ["Inputs", "Returns", "FX Returns", "Subgroups"] },
                { tag: "subgroup", master: "subgroup", sections: ["Inputs", "Returns", "FX Returns"] },
                { tag: "vca", master: "vca", sections: ["Inputs", "Main", "Auxes", "Returns", "FX Returns", "Subgroups"] },
                { tag: "aux", master: "aux", sections: [] },
                { tag: "fx send", master: "fxsend", sections: [] }
            ]
        }
        function test_outputSections(data) {
            var master = data.master === "mainout" ? channels.mainout() : channels[data.master](0)
            open(master)
            verify(findChild(page, "outputRoutingView"))
            var reverse = findChild(page, "masterReverseAssignments")
            compare(reverse.sections.map(function (s) { return s.title }), data.sections)
            compare(reverse.visible, data.sections.length > 0)
            root.shoot(this, "output-" + data.master)
        }

        function test_reverseAssignmentTogglesTheChannel() {
            var vca = channels.vca(0)
            var input = channels.input(2)
            var parameter = input.vcaAssignParameter(0)
            parameter.value = false
            open(vca)
            var spy = root.spyOn(parameter)
            var button = click("assign_3_VCA1")
            compare(parameter.value, true)
            compare(spy.count, 1)
            root.unspy(spy)
            // The main output's buttons light in its grey.
            page.destroy()
            open(channels.mainout())
            var lr = channels.input(0).lrAssignParameter()
            lr.value = true
            var mainButton = findChild(page, "assign_1_LR")
            verify(mainButton.selected)
            verify(Qt.colorEqual(mainButton.selectedColor, "#4A4A4A"))
            // A linked pair is one button, twice as wide.
            var left = channels.input(4)
            left.linkParameter().value = true
            left.handleLinkedChanged()
            left.rightChannel().handleLinkedChanged()
            var pair = findChild(page, "assign_5_LR")
            tryVerify(function () { return pair.width > 2 * pair.unitWidth })
            verify(!findChild(page, "assign_6_LR").visible)
            root.shoot(this, "output-mainout-linked")
            parameter.value = false
        }

        function test_masterOwnAssignments() {
            var aux = channels.aux(3)
            open(aux)
            var own = findChild(page, "masterAssignments")
            var titles = own.shownColumns.map(function (c) { return c.title })
            verify(titles.indexOf("Main") < 0)
            verify(titles.indexOf("Mute") >= 0)
            var mute = aux.muteGroupAssignParameter(0)
            mute.value = false
            click("assign_A4_MG1")
            compare(mute.value, true)
            mute.value = false
            page.destroy()
            var sub = channels.subgroup(0)
            open(sub)
            titles = findChild(page, "masterAssignments").shownColumns.map(function (c) { return c.title })
            compare(titles[0], "Main")
        }

        // On a low-resolution tablet one of the two shows at a time.
        // The oscillator's sliders point the readout at their parameter as
        // soon as they are pressed.
        function test_oscillatorSlidersTakeTheReadoutOnPress_data() {
            return [
                { tag: "level", slider: "oscillatorLevel", parameter: "functionGeneratorFader" },
                { tag: "frequency", slider: "oscillatorFrequency", parameter: "functionGeneratorFrequency" }
            ]
        }
        function test_oscillatorSlidersTakeTheReadoutOnPress(data) {
            var model = mixer.parameterModel
            model.functionGeneratorFunction().value = 5 // "Var": the frequency row takes presses
            page = root.make(this, "qrc:/qml/routing/OscillatorView.qml")
            var readout = mixer.readoutViewModel
            readout.setCurrentParameter(channels.input(0).faderParameter(), true)
            var body = findChild(findChild(page, data.slider), "sliderBody")
            verify(body)
            mousePress(body, body.width / 2, body.height / 2)
            compare(readout.lastChangedParameter, model[data.parameter]())
            compare(readout.channelNames[0], "Oscillator ")
            verify(readout.values.length > 0)
            mouseRelease(body, body.width / 2, body.height / 2)
            root.shoot(this, "oscillator-" + data.tag)
            model.functionGeneratorFunction().value = 0
        }

        function test_lowResolutionChoice() {
            root.height = 600
            open(channels.mainout())
            var choice = findChild(page, "groupChannelChoice")
            tryVerify(function () { return choice.visible })
            verify(findChild(page, "masterAssignments").visible)
            verify(!findChild(page, "masterReverseAssignments").visible)
            mouseClick(findChild(choice, "groupButton_Channel"))
            verify(!findChild(page, "masterAssignments").visible)
            verify(findChild(page, "masterReverseAssignments").visible)
            root.shoot(this, "output-lowres")
            root.height = 727
        }
    }
}
