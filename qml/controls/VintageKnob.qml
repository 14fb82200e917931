import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// A rotary knob of the vintage dynamics: 270 degrees of travel, 200 pixels
// of vertical drag over the whole range.
Item {
    id: knob
    objectName: "vintageKnob"

    property var parameter: null
    property var taper: null
    property string label: ""

    signal touched()

    ParameterControl {
        id: binding
        parameter: knob.parameter
        taper: knob.taper
        onTouched: knob.touched()
    }
    readonly property real position: knob.taper ? binding.position : 0
    property real lastY: 0

    width: 90
    height: 110

    function formatEnd(v, isMaximum) {
        if (isMaximum && v >= 1000)
            return String(Math.round(v / 100) / 10)
        return String(Math.round(v * 10) / 10)
    }

    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: knob.label
        font.pixelSize: Theme.fontNormal
        color: Theme.textOnDark
    }
    Item {
        id: face
        y: 18
        width: knob.width
        height: knob.width
        Image { anchors.fill: parent; source: "qrc:/images/vintage_icons/dyn_knob_flange.png"; sourceSize: Qt.size(width, height); smooth: true }
        Image {
            objectName: "vintageKnobCap"
            anchors.fill: parent
            source: "qrc:/images/vintage_icons/dyn_knob_cap.png"
            sourceSize: Qt.size(width, height)
            rotation: -135 + 270 * knob.position
            smooth: true
        }
        Text {
            textFormat: Text.PlainText
            x: face.width * 0.12 - width / 2; y: face.height * 0.9
            text: binding.taper ? knob.formatEnd(binding.valueAtPosition(0), false) : ""
            font.pixelSize: Theme.fontTiny; color: Theme.knobScaleText
        }
        Text {
            textFormat: Text.PlainText
            x: face.width * 0.88 - width / 2; y: face.height * 0.9
            text: binding.taper ? knob.formatEnd(binding.valueAtPosition(1), true) : ""
            font.pixelSize: Theme.fontTiny; color: Theme.knobScaleText
        }
        MouseArea {
            anchors.centerIn: parent
            width: parent.width * 0.85
            height: parent.height * 0.8
            preventStealing: true
            onPressed: {
                knob.lastY = mouse.y
                binding.touch()
            }
            onPositionChanged: {
                if (!knob.taper)
                    return
                // 200 pixels of vertical drag over the whole range.
                binding.position = knob.position + (knob.lastY - mouse.y) * 0.005
                knob.lastY = mouse.y
            }
        }
    }
}
