import QtQuick 2.15

// A vertical slider bound to a parameter, through a taper or linearly.
Item {
    id: control
    objectName: "verticalParameterSlider"

    property var parameter: null
    property var taper: null
    property real stepValue: 0
    property color fillColor: "#006991"
    property bool hideCap: false

    readonly property real knobHeight: Math.min(width * 28 / 48, 28)
    readonly property real position: {
        if (!parameter)
            return 1
        if (taper)
            return 1 - taper.percentFromValue(parameter.value)
        return parameter.max > parameter.min ? 1 - (parameter.value - parameter.min) / (parameter.max - parameter.min) : 1
    }
    readonly property real knobTop: (height - knobHeight) * position
    property real grabOffset: 0
    property bool dragging: false

    width: 40
    height: 200

    Rectangle { anchors.fill: parent; radius: 4; color: "#111111" }
    Rectangle {
        x: 3
        width: control.width - 6
        y: control.knobTop + control.knobHeight / 2
        height: Math.max(0, control.height - 3 - y)
        color: control.fillColor
        border.color: Qt.lighter(control.fillColor, 1.5)
        radius: 2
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
            var presenter = _mixers.currentDevice ? _mixers.currentDevice.presenter : null
            if (control.parameter && presenter && typeof presenter.setSelectedChannelFromParameter === "function")
                presenter.setSelectedChannelFromParameter(control.parameter)
        }
        onPositionChanged: {
            if (!control.dragging || !control.parameter)
                return
            var position = 1 - (mouse.y - control.grabOffset) / (control.height - control.knobHeight)
            position = Math.max(0, Math.min(1, position))
            if (control.taper) {
                control.parameter.value = control.taper.valueFromPercent(position)
                return
            }
            var v = control.parameter.min + (control.parameter.max - control.parameter.min) * position
            if (control.stepValue > 0)
                v = control.stepValue * Math.floor(v / control.stepValue)
            control.parameter.value = v
        }
        onReleased: control.dragging = false
        onCanceled: control.dragging = false
        onWheel: wheel.accepted = true
    }
}
