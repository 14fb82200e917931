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
        source: "qrc:/images/slider_icons/slider_glow.png"
        smooth: true
        layer.enabled: knob.glowActive
        layer.effect: ShaderEffect {
            property color tint: knob.glowColor
            fragmentShader: "
                varying highp vec2 qt_TexCoord0;
                uniform sampler2D source;
                uniform lowp vec4 tint;
                uniform lowp float qt_Opacity;
                void main() {
                    lowp vec4 p = texture2D(source, qt_TexCoord0);
                    gl_FragColor = vec4(tint.rgb * p.a, p.a) * qt_Opacity;
                }"
        }
    }

    Image {
        anchors.fill: parent
        source: "qrc:/images/slider_icons/" + (knob.vertical ? "vertical_slider_cap" : "horizontal_slider_cap")
                + (knob.enlarged ? "_enlarged" : "") + ".png"
        sourceSize: Qt.size(width, height)
        smooth: true
    }
}
