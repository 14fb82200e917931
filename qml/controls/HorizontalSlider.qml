import QtQuick 2.15
import theme 1.0

// A horizontal slider. It reports where the user drags the knob as a fraction
// of the travel (not limited to 0..1); its user converts that into its own
// value and writes value back.
Item {
    id: slider

    property string type: "LeftFill"
    property color fillColor: Theme.sliderFill
    property real value: 0
    property real min: 0
    property real max: 1
    readonly property real position: max > min ? (value - min) / (max - min) : 0
    property bool hideCap: false
    property real capGrowAmount: 0
    property real fillInset: 3
    property bool defaultValueOnDoublePress: true
    property var flickable: null
    property alias knob: knob

    signal pressed()
    signal valueUpdated(real newValue)
    signal resetSlider()

    height: 32
    width: 200
    opacity: enabled ? 1 : 0.6

    property real pressOffset: 0
    readonly property real travel: width - knob.width
    readonly property real knobX: travel * Math.max(0, Math.min(1, position))

    Rectangle {
        id: track
        anchors.fill: parent
        radius: Theme.radiusControl
        color: Theme.sliderTrack
    }

    Rectangle {
        id: fill
        readonly property real knobCentre: slider.knobX + knob.width / 2
        readonly property real middle: slider.width / 2
        y: slider.fillInset
        height: slider.height - 2 * slider.fillInset
        radius: slider.type === "CenterFill" ? 0 : Theme.radiusFill
        color: slider.fillColor
        border.width: Theme.hairline
        border.color: Qt.lighter(slider.fillColor, 1.5)
        x: slider.type === "LeftFill" ? slider.fillInset
           : slider.type === "RightFill" ? knobCentre
           : Math.min(middle, knobCentre > middle ? middle : slider.knobX + knob.width)
        width: slider.type === "LeftFill" ? Math.max(0, knobCentre - slider.fillInset)
               : slider.type === "RightFill" ? Math.max(0, slider.width - slider.fillInset - knobCentre)
               : (knobCentre > middle ? Math.max(0, slider.knobX - middle) : Math.max(0, middle - slider.knobX - knob.width))
    }

    SliderKnob {
        id: knob
        objectName: "sliderKnob"
        visible: !slider.hideCap
        height: slider.height + slider.capGrowAmount
        width: height * 28 / 48
        y: -slider.capGrowAmount / 2
        x: slider.knobX
        enlarged: mouse.pressed
        glowActive: mouse.pressed
        glowColor: slider.fillColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        preventStealing: true
        onPressed: {
            slider.pressOffset = mouse.x - knob.x
            slider.pressed()
        }
        onPositionChanged: {
            if (pressed && slider.travel > 0)
                slider.valueUpdated((mouse.x - slider.pressOffset) / slider.travel)
        }
        onDoubleClicked: if (slider.defaultValueOnDoublePress) slider.resetSlider()
        onWheel: wheel.accepted = false
    }
}
