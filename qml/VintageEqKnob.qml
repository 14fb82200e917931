import QtQuick 2.15

// A rotary knob of the vintage EQ: 276 degrees of travel, 200 pixels of
// vertical drag over the whole range; a double click returns it to flat.
Item {
    id: knob
    objectName: "vintageEqKnob"

    property var parameter: null
    property var taper: null
    property string color: "grey"
    property bool isThumbnail: false

    readonly property real position: parameter && taper ? taper.percentFromValue(parameter.value) : 0
    property real lastY: 0

    width: 80
    height: 80

    function formatEnd(v) {
        return Math.abs(v) >= 1000 ? (v / 1000) + "k" : String(Math.round(v * 10) / 10)
    }

    Image { anchors.fill: parent; source: "qrc:/images/vintage_icons/eq_knob_scale.png"; smooth: true; mipmap: true }
    Image {
        anchors.fill: parent
        source: "qrc:/images/vintage_icons/eq_knob_collar_" + knob.color + ".png"
        smooth: true
        mipmap: true
    }
    Image {
        objectName: "vintageEqPointer"
        anchors.fill: parent
        source: knob.isThumbnail ? "qrc:/images/vintage_icons/eq_knob_pointer_small.png"
                                 : "qrc:/images/vintage_icons/eq_knob_pointer.png"
        rotation: -138 + 276 * knob.position
        smooth: true
        mipmap: true
    }
    Text {
        visible: !knob.isThumbnail && knob.taper !== null
        x: knob.width * 0.12 - width / 2
        y: knob.height * 0.92
        text: knob.taper ? knob.formatEnd(knob.taper.valueFromPercent(0)) : ""
        font.pixelSize: 9
        color: "#DDDDDD"
    }
    Text {
        visible: !knob.isThumbnail && knob.taper !== null
        x: knob.width * 0.88 - width / 2
        y: knob.height * 0.92
        text: knob.taper ? knob.formatEnd(knob.taper.valueFromPercent(1)) : ""
        font.pixelSize: 9
        color: "#DDDDDD"
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: {
            knob.lastY = mouse.y
            var presenter = _mixers.currentDevice ? _mixers.currentDevice.presenter : null
            if (knob.parameter && presenter && typeof presenter.setSelectedChannelFromParameter === "function")
                presenter.setSelectedChannelFromParameter(knob.parameter)
        }
        onPositionChanged: {
            if (!knob.parameter || !knob.taper)
                return
            knob.parameter.value = knob.taper.valueFromPercent(knob.position + (knob.lastY - mouse.y) * 0.005)
            knob.lastY = mouse.y
        }
        onDoubleClicked: if (knob.parameter) knob.parameter.value = 0.0
    }
}
