import QtQuick 2.15
import OrvEnums 1.0

// The equalizer page: the modern and the vintage form back to back, turned
// to the form the channel's EQ model parameter names.
ChannelDetailView {
    id: page
    objectName: "equalizerView"

    property var device: null
    readonly property var modelParameter: channel ? channel.eqModelParameter() : null
    readonly property bool vintage: modelParameter ? modelParameter.value === OrvEnums.MODEL_VINTAGE : false

    FlippableView {
        id: modernFace
        objectName: "modernEqualizerFace"
        anchors.fill: parent
        rotationAngle: page.vintage ? 180 : 0
        z: page.vintage ? 0 : 1
        Loader {
            anchors.fill: parent
            active: modernFace.visible
            sourceComponent: ModernEqualizerView { device: page.device; channel: page.channel }
        }
    }
    FlippableView {
        id: vintageFace
        objectName: "vintageEqualizerFace"
        anchors.fill: parent
        rotationAngle: page.vintage ? 0 : -180
        z: page.vintage ? 1 : 0
        Loader {
            anchors.fill: parent
            active: vintageFace.visible
            sourceComponent: VintageEqualizerView { device: page.device; channel: page.channel }
        }
    }
}
