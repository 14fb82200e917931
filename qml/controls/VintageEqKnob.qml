import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// A rotary knob of the vintage EQ: 276 degrees of travel, 200 pixels of
// vertical drag over the whole range; a double click returns it to flat.
Item {
    id: knob
    objectName: "vintageEqKnob"

    property var parameter: null
    property var taper: null
    property string color: "grey"  // the collar picture's name (fixed: not a colour)
    property bool isThumbnail: false

    signal touched()

    ParameterControl {
        id: binding
        parameter: knob.parameter
        taper: knob.taper
        onTouched: knob.touched()
    }
    readonly property real position: knob.taper ? binding.position : 0
    property real lastY: 0

    width: 80
    height: 80

    function formatEnd(v) {
        return Math.abs(v) >= 1000 ? (v / 1000) + "k" : String(Math.round(v * 10) / 10)
    }

    Image { anchors.fill: parent; source: "qrc:/images/vintage_icons/eq_knob_scale.png"; sourceSize: Qt.size(width, height); smooth: true }
    Image {
        anchors.fill: parent
        source: "qrc:/images/vintage_icons/eq_knob_collar_" + knob.color + ".png"
        sourceSize: Qt.size(width, height)
        smooth: true
    }
    Image {
        objectName: "vintageEqPointer"
        anchors.fill: parent
        source: knob.isThumbnail ? "qrc:/images/vintage_icons/eq_knob_pointer_small.png"
                                 : "qrc:/images/vintage_icons/eq_knob_pointer.png"
        sourceSize: Qt.size(width, height)
        rotation: -138 + 276 * knob.position
        smooth: true
    }
    Text {
        textFormat: Text.PlainText
        visible: !knob.isThumbnail && knob.taper !== null
        x: knob.width * 0.12 - width / 2
        y: knob.height * 0.92
        text: binding.taper ? knob.formatEnd(binding.valueAtPosition(0)) : ""
        font.pixelSize: Theme.fontTiny
        color: Theme.knobScaleText
    }
    Text {
        textFormat: Text.PlainText
        visible: !knob.isThumbnail && knob.taper !== null
        x: knob.width * 0.88 - width / 2
        y: knob.height * 0.92
        text: binding.taper ? knob.formatEnd(binding.valueAtPosition(1)) : ""
        font.pixelSize: Theme.fontTiny
        color: Theme.knobScaleText
    }
    MouseArea {
        anchors.fill: parent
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
        // Back to flat, whatever the parameter's default.
        onDoubleClicked: binding.value = 0.0
    }
}
