import QtQuick 2.15
import controls 1.0
import theme 1.0

// The oscillator page: on/off, level, signal type and, for the variable
// tone, its frequency.
Item {
    id: view
    objectName: "oscillatorView"

    property var device: null
    readonly property var model: device ? device.parameterModel : null
    readonly property var enableParameter: model ? model.functionGeneratorEnable() : null
    readonly property var levelParameter: model ? model.functionGeneratorFader() : null
    readonly property var functionParameter: model ? model.functionGeneratorFunction() : null
    readonly property var frequencyParameter: model ? model.functionGeneratorFrequency() : null
    readonly property bool variable: functionParameter ? functionParameter.value === 5 : false

    width: 700
    height: 300

    // A slider taken hold of: the readout shows its parameter from the press.
    function touched(parameter) {
        view.device.presenter.setSelectedChannelFromParameter(parameter)
    }

    Column {
        width: parent.width
        Item {
            width: parent.width; height: 75
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Oscillator"; font.pixelSize: Theme.fontHeader; color: Theme.ink }
            HorizontalButtonGroup {
                objectName: "oscillatorOnOff"
                x: 200; anchors.verticalCenter: parent.verticalCenter
                width: 240; height: WindowValues.gButtonHeight
                buttonNames: ["Off", "On"]
                selection: view.enableParameter && view.enableParameter.value ? 1 : 0
                onSelectedButtonAtIndex: if (view.enableParameter) view.enableParameter.value = newIndex === 1
            }
        }
        Item {
            width: parent.width; height: 75
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Level"; font.pixelSize: Theme.fontHeader; color: Theme.ink }
            HorizontalParameterSlider {
                objectName: "oscillatorLevel"
                x: 200; anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 216; height: 28
                parameter: view.levelParameter
                taper: _tapers.oscillatorTaper()
                onTouched: view.touched(parameter)
            }
        }
        Item {
            width: parent.width; height: 75
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Type"; font.pixelSize: Theme.fontHeader; color: Theme.ink }
            HorizontalButtonGroup {
                objectName: "oscillatorType"
                x: 200; anchors.verticalCenter: parent.verticalCenter
                width: Math.min(parent.width - 216, 480); height: WindowValues.gButtonHeight
                textScale: 0.8
                buttonNames: ["Pink", "White", "100 Hz", "1 kHz", "10 kHz", "Var"]
                selection: view.functionParameter ? view.functionParameter.value : 0
                onSelectedButtonAtIndex: if (view.functionParameter) view.functionParameter.value = newIndex
            }
        }
        Item {
            width: parent.width; height: 75
            opacity: view.variable ? 1 : 0.5
            enabled: view.variable
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Frequency"; font.pixelSize: Theme.fontHeader; color: Theme.ink }
            HorizontalParameterSlider {
                objectName: "oscillatorFrequency"
                x: 200; anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 216; height: 28
                parameter: view.frequencyParameter
                taper: _tapers.eqFrequencyTaper()
                onTouched: view.touched(parameter)
            }
        }
    }
}
