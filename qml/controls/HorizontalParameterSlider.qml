import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// A horizontal slider bound to a parameter, through a taper or linearly,
// with an optional readout beside or below it. A press reports touched();
// the view placing the slider decides what that selects.
Item {
    id: control
    objectName: "horizontalParameterSlider"

    property var parameter: null
    property var taper: null
    property bool hasParameterReadout: WindowValues.isDesktop
    property bool readoutBelow: false
    property real stepValue: 0
    property alias defaultValueOnDoublePress: body.defaultValueOnDoublePress
    property alias type: body.type
    property alias fillColor: body.fillColor
    property color color: Theme.sliderTrack
    property real radius: Theme.radiusSmall
    property alias hideCap: body.hideCap
    property alias fillInset: body.fillInset
    property real borderWidth: 0
    property color borderColor: Theme.black
    property var flickable: null
    property alias slider: body
    readonly property alias binding: binding

    signal touched()

    readonly property real readoutWidth: hasParameterReadout && !readoutBelow ? Math.max(70, width * 0.2) : 0

    height: 32
    width: 240

    ParameterControl {
        id: binding
        parameter: control.parameter
        taper: control.taper
        stepValue: control.stepValue
        onTouched: control.touched()
    }

    HorizontalSlider {
        id: body
        objectName: "sliderBody"
        width: control.width - control.readoutWidth - (control.readoutWidth > 0 ? 8 : 0)
        height: control.hasParameterReadout && control.readoutBelow ? control.height / 2 : control.height
        min: 0
        max: 1
        value: binding.position
        onPressed: binding.touch()
        onValueUpdated: binding.position = Math.max(0, Math.min(1, newValue))
        onResetSlider: binding.reset()
    }
    Loader {
        active: control.hasParameterReadout
        x: control.readoutBelow ? 0 : body.width + 8
        y: control.readoutBelow ? body.height : 0
        width: control.readoutBelow ? control.width : control.readoutWidth
        height: control.readoutBelow ? control.height / 2 : control.height
        sourceComponent: Rectangle {
            color: Theme.ink
            radius: Theme.radiusSmall
            Text {
                objectName: "sliderReadout"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                color: Theme.textOnDark
                font.pixelSize: Math.min(Theme.fontMedium, parent.height * 0.6)
                text: binding.text
            }
        }
    }
}
