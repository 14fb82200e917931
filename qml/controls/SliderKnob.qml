import QtQuick 2.15
import theme 1.0

// The cap of a slider, enlarged and glowing while held.
Item {
    id: knob

    property bool vertical: false
    property bool enlarged: false
    property bool glowActive: false
    property color glowColor: Theme.sliderFill

    width: 28
    height: 48

    Image {
        id: glow
        visible: knob.glowActive
        opacity: 0.8
        x: -knob.width * 0.75
        y: -knob.height * 0.75
        width: knob.width * 2.5
        height: knob.height * 2.5
        // The glow's own alpha at full strength of the colour; loaded while it shows.
        source: knob.glowActive ? Theme.tinted("qrc:/images/slider_icons/slider_glow.png", Theme.withAlpha(knob.glowColor, 1)) : ""
        smooth: true
    }

    Image {
        anchors.fill: parent
        source: "qrc:/images/slider_icons/" + (knob.vertical ? "vertical_slider_cap" : "horizontal_slider_cap")
                + (knob.enlarged ? "_enlarged" : "") + ".png"
        sourceSize: Qt.size(width, height)
        smooth: true
    }
}
