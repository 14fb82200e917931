import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// A vertical slider bound to a parameter, through a taper or linearly. A
// press reports touched(); the view placing it decides what that selects.
Item {
    id: control
    objectName: "verticalParameterSlider"

    property var parameter: null
    property var taper: null
    property real stepValue: 0
    property color fillColor: Theme.sliderFill
    property bool hideCap: false

    signal touched()

    ParameterControl {
        id: binding
        parameter: control.parameter
        taper: control.taper
        stepValue: control.stepValue
        onTouched: control.touched()
    }

    readonly property real knobHeight: Math.min(width * 28 / 48, 28)
    // From the top of the travel.
    readonly property real position: 1 - binding.position
    readonly property real knobTop: (height - knobHeight) * position
    property real grabOffset: 0
    property bool dragging: false

    width: 40
    height: 200

    Rectangle { anchors.fill: parent; radius: Theme.radiusSmall; color: Theme.sliderTrack }
    Rectangle {
        x: 3
        width: control.width - 6
        y: control.knobTop + control.knobHeight / 2
        height: Math.max(0, control.height - 3 - y)
        color: control.fillColor
        border.color: Qt.lighter(control.fillColor, 1.5)
        radius: Theme.radiusFill
    }
    SliderKnob {
        visible: !control.hideCap
        vertical: true
        width: control.width
        height: control.knobHeight
        y: control.knobTop
        enlarged: control.dragging
        glowActive: control.dragging
        glowColor: control.fillColor
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: {
            control.grabOffset = mouse.y - control.knobTop
            control.dragging = true
            binding.touch()
        }
        onPositionChanged: {
            if (!control.dragging)
                return
            var position = 1 - (mouse.y - control.grabOffset) / (control.height - control.knobHeight)
            binding.position = Math.max(0, Math.min(1, position))
        }
        onReleased: control.dragging = false
        onCanceled: control.dragging = false
        onWheel: wheel.accepted = true
    }
}
