import QtQuick 2.15

// One graphic-EQ band: a vertical linear slider over the analyser.
Item {
    id: slider
    objectName: "geqSlider"

    property var parameter: null
    property bool touchEnabled: true
    property bool greyedOut: false
    property real fillOpacity: 0.5

    readonly property real minimum: parameter ? parameter.min : -15
    readonly property real maximum: parameter ? parameter.max : 15
    readonly property real value: parameter ? parameter.value : 0
    readonly property real knobHeight: 20
    readonly property real knobTop: (height - knobHeight) * (1 - (value - minimum) / (maximum - minimum))
    readonly property color borderColor: greyedOut ? "grey" : _colorScheme.corvaneGreen
    property bool dragging: false

    width: 24
    height: 200
    enabled: touchEnabled

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 2
        height: parent.height
        color: "#333333"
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
            var presenter = _mixers.currentDevice ? _mixers.currentDevice.presenter : null
            if (presenter && typeof presenter.setSelectedChannelFromParameter === "function")
                presenter.setSelectedChannelFromParameter(slider.parameter)
        }
        onPositionChanged: {
            if (!slider.dragging)
                return
            var f = (mouse.y - slider.knobHeight / 2) / (slider.height - slider.knobHeight)
            slider.parameter.value = slider.maximum - (slider.maximum - slider.minimum) * f
        }
        onReleased: slider.dragging = false
        onCanceled: slider.dragging = false
        onDoubleClicked: {
            slider.dragging = false
            if (slider.parameter)
                slider.parameter.value = slider.parameter.defaultValue
        }
    }
    // A double click anywhere on the track, not only on the knob.
    MouseArea {
        anchors.fill: parent
        z: -1
        onDoubleClicked: if (slider.parameter) slider.parameter.value = slider.parameter.defaultValue
    }
}
