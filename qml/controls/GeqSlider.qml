import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// One graphic-EQ band: a vertical linear slider over the analyser.
Item {
    id: slider
    objectName: "geqSlider"

    property var parameter: null
    property bool touchEnabled: true
    property bool greyedOut: false
    property real fillOpacity: 0.5

    signal touched()

    ParameterControl {
        id: binding
        parameter: slider.parameter
        onTouched: slider.touched()
    }

    readonly property real knobHeight: 20
    readonly property real knobTop: (height - knobHeight) * (1 - (parameter ? binding.position : 0.5))
    readonly property color borderColor: greyedOut ? Theme.inkMuted : Theme.brandGreen
    property bool dragging: false

    width: 24
    height: 200
    enabled: touchEnabled

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 2
        height: parent.height
        color: Theme.panelDark
    }
    Rectangle {
        readonly property real centre: slider.knobTop + slider.knobHeight / 2
        anchors.horizontalCenter: parent.horizontalCenter
        width: slider.width * 0.5
        y: Math.min(centre, slider.height / 2)
        height: Math.abs(centre - slider.height / 2)
        opacity: slider.fillOpacity
        color: Qt.darker(slider.borderColor, 1.5)
        border.color: slider.borderColor
    }
    SliderKnob {
        objectName: "geqKnob"
        vertical: true
        anchors.horizontalCenter: parent.horizontalCenter
        y: slider.knobTop
        height: slider.knobHeight
        width: slider.width * (slider.dragging ? 1.5 : 1)
        enlarged: slider.dragging
        glowActive: slider.dragging
        glowColor: slider.borderColor
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: {
            if (!slider.parameter || mouse.y < slider.knobTop || mouse.y > slider.knobTop + slider.knobHeight) {
                mouse.accepted = false
                return
            }
            slider.dragging = true
            binding.touch()
        }
        onPositionChanged: {
            if (!slider.dragging)
                return
            // Past the ends asks for values outside the range; the parameter clamps.
            var f = (mouse.y - slider.knobHeight / 2) / (slider.height - slider.knobHeight)
            binding.value = binding.maximum - (binding.maximum - binding.minimum) * f
        }
        onReleased: slider.dragging = false
        onCanceled: slider.dragging = false
        onDoubleClicked: {
            slider.dragging = false
            binding.reset()
        }
    }
    // A double click anywhere on the track, not only on the knob.
    MouseArea {
        anchors.fill: parent
        z: -1
        onDoubleClicked: binding.reset()
    }
}
