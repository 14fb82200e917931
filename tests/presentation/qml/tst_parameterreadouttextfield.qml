import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

Rectangle {
    id: root
    width: 640
    height: 60
    color: "#1E1F22"

    // The field is handed the offline mixer's models and formatter.

    property var fieldComponent: Qt.createComponent("qrc:/qml/controls/ParameterReadoutTextField.qml")

    TestCase {
        id: test
        name: "ParameterReadoutTextField"
        when: windowShown

        // Keys reach only the active window, which a loaded machine may make
        // active late: called after the last wait before a key.
        function activateWindow() {
            if (!Window.active)
                Window.window.requestActivate()
            tryVerify(function () { return Window.active }, 30000, "the window is not active")
        }

        property var field: null

        function init() {
            compare(fieldComponent.status, Component.Ready, fieldComponent.errorString())
            _testReadout.isEqGraphTouch = false
            field = fieldComponent.createObject(root, {
                readoutModel: _testReadout,
                channelModel: _testChannels,
                formatter: _testFormatter,
                temperatureParameter: _testParameters.temperature(),
                "anchors.centerIn": root
            })
            verify(field)
        }

        function cleanup() {
            field.destroy()
            field = null
            _testReadout.isEqGraphTouch = false
        }

        function textField(index) {
            return findChild(field, "readoutField" + index)
        }

        function texts() {
            var result = []
            for (var i = 0; i < field.fieldCount; ++i) {
                var f = textField(i)
                result.push(f ? f.text : "<missing>")
            }
            return result
        }

        // The field finishes an edit with Qt.callLater: a call deferred
        // after it runs after it.
        function deferredEditsRun() {
            var ran = false
            Qt.callLater(function () { ran = true })
            tryVerify(function () { return ran })
        }

        // Clicks a field, replaces its text by typing and presses return.
        function type(index, text) {
            var f = textField(index)
            verify(f, "field " + index)
            waitForRendering(root)  // the row places its fields when it is drawn
            mouseClick(f)
            activateWindow()
            verify(f.activeFocus, "field " + index + " has the focus")
            f.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
            keyClick(Qt.Key_Return)
            deferredEditsRun()
        }

        function screenshot(name) {
            var image = grabImage(root)  // renders the scene as it is now
            image.save(_screenshotDir + "/readout-" + name + ".png")
        }

        function test_faderTypedAndShown() {
            var fader = _testChannels.input(0).faderParameter()
            fader.value = -10
            field.parameter = fader
            compare(texts(), ["-10.0 dB"])
            type(0, "-6")
            tryCompare(fader, "value", -6)
            tryVerify(function() { return texts()[0] === "-6.0 dB" })
            // A value set elsewhere reaches the field.
            fader.value = -12.5
            compare(texts(), ["-12.5 dB"])
            screenshot("fader")
        }

        function test_returnOnShownTextWritesNothing() {
            var pan = _testChannels.input(1).panOrBalParameter()
            pan.value = -0.25
            field.parameter = pan
            compare(texts(), ["25 L"])
            var f = textField(0)
            mouseClick(f)
            activateWindow()
            keyClick(Qt.Key_Return)
            deferredEditsRun()
            fuzzyCompare(pan.value, -0.25, 1e-6)
            type(0, "50")
            tryVerify(function() { return Math.abs(pan.value - 0.5) < 1e-6 })
            tryVerify(function() { return texts()[0] === "50 R" })
        }

        function test_notANumberKeepsTheValue() {
            var fader = _testChannels.input(2).faderParameter()
            fader.value = -3
            field.parameter = fader
            type(0, "loud")
            compare(fader.value, -3)
            tryVerify(function() { return texts()[0] === "-3.0 dB" })
        }

        function test_boolIsReadOnly() {
            var mute = _testChannels.input(0).muteParameter()
            field.parameter = mute
            compare(field.fieldCount, 1)
            verify(textField(0).readOnly)
            verify(texts()[0] === "on" || texts()[0] === "off")
        }

        function test_delayDistanceThreeUnits() {
            var candidates = [_testChannels.mainout()]
            for (var i = 0; i < 16; ++i)
                candidates.push(_testChannels.aux(i))
            var distance = null
            for (var c = 0; c < candidates.length && !distance; ++c)
                distance = candidates[c] ? candidates[c].alignmentDelayDistanceParameter() : null
            if (!distance)
                skip("this mixer has no alignment delay")
            var temperature = _testParameters.temperature()
            temperature.value = 20
            distance.value = 10
            field.parameter = distance
            compare(texts(), ["10.0 m", "32.8 ft", "29.2 ms"])
            // A change of temperature changes the milliseconds.
            temperature.value = 30
            compare(texts()[2], "28.7 ms")
            temperature.value = 20
            type(1, "10")
            tryVerify(function() { return Math.abs(distance.value - 3.048) < 0.001 }, 10000, "feet: " + distance.value)
            type(2, "10")
            tryVerify(function() { return Math.abs(distance.value - 3.43) < 0.001 }, 10000, "ms: " + distance.value)
            screenshot("distance")
        }

        function test_eqBandPair() {
            var channel = _testChannels.input(0)
            var gain = channel.eqGainParameter(3)
            var frequency = channel.eqFrequencyParameter(3)
            gain.value = 3
            frequency.value = 2500
            _testReadout.isEqGraphTouch = true
            field.parameter = gain
            compare(texts(), ["3.0 dB", "2.50 kHz"])
            verify(field.isBandPair)
            screenshot("eq-band")
            var f = textField(1)
            waitForRendering(root)
            mouseClick(f)
            verify(f.activeFocus)
            verify(_testReadout.isEqGraphTouch)
            f.selectAll()
            activateWindow()
            keyClick(Qt.Key_Delete)
            keyClick("8"); keyClick("0"); keyClick("0")
            keyClick(Qt.Key_Return)
            tryCompare(frequency, "value", 800)
            // Finishing the edit lets go of the graph: the gain alone again.
            tryCompare(_testReadout, "isEqGraphTouch", false)
            tryVerify(function() { return field.fieldCount === 1 && texts()[0] === "3.0 dB" })
        }
    }
}
