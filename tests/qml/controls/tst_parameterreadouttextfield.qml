import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0

// The readout field alone, handed an offline model-12 mixer and the
// formatter: it shows the mixer readout's text of the parameter and writes
// what is typed (the unit conversions are tested in tests/presentation).
TestWindow {
    id: root
    width: 400
    height: 80

    property var fieldComponent: Qt.createComponent("qrc:/qml/controls/ParameterReadoutTextField.qml")

    KeyTestCase {
        name: "ParameterReadoutTextField"
        when: windowShown

        function makeField(properties) {
            compare(fieldComponent.status, Component.Ready, fieldComponent.errorString())
            var base = { x: 20, y: 20, device: _testMixer12, formatter: _parameterFormatter }
            for (var key in properties)
                base[key] = properties[key]
            var field = fieldComponent.createObject(root, base)
            verify(field)
            return field
        }

        function test_takesItsModelsFromTheDevice() {
            var field = makeField({})
            compare(field.readoutModel, _testMixer12.readoutViewModel)
            compare(field.channelModel, _testMixer12.channelModel)
            compare(field.temperatureParameter, _testMixer12.parameterModel.temperature())
            field.device = null
            compare(field.readoutModel, null)
            compare(field.fieldCount, 0)
            field.destroy()
        }

        function test_showsAndWritesTheValue() {
            var fader = _testMixer12.channelModel.input(3).faderParameter()
            fader.value = -10
            var field = makeField({ parameter: fader })
            compare(field.fieldCount, 1)
            var text = findChild(field, "readoutField0")
            compare(text.text, "-10.0 dB")
            verify(!text.readOnly)
            waitForRendering(root)
            mouseClick(text)
            activateWindow()
            verify(text.activeFocus)
            text.selectAll()
            keyClick(Qt.Key_Delete)
            keyClick("-")
            keyClick("6")
            keyClick(Qt.Key_Return)
            tryCompare(fader, "value", -6)
            tryCompare(text, "text", "-6.0 dB")
            field.destroy()
        }

        // Without a formatter a typed number is dropped and the value shown again.
        function test_withoutFormatterNothingIsWritten() {
            var fader = _testMixer12.channelModel.input(4).faderParameter()
            fader.value = -3
            var field = makeField({ parameter: fader, formatter: null })
            var text = findChild(field, "readoutField0")
            waitForRendering(root)
            mouseClick(text)
            text.selectAll()
            activateWindow()
            keyClick(Qt.Key_Delete)
            keyClick("5")
            keyClick(Qt.Key_Return)
            tryCompare(text, "text", "-3.0 dB")
            compare(fader.value, -3)
            field.destroy()
        }
    }
}
