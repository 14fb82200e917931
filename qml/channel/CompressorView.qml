import QtQuick 2.15
import OrvEnums 1.0

// The compressor of the dynamics page: modern and vintage back to back, turned
// to the form its model parameter names.
Item {
    id: view
    objectName: "compressorView"

    property var device: null
    property var channel: null
    readonly property var modelParameter: channel ? channel.compModelParameter() : null
    readonly property bool vintage: modelParameter ? modelParameter.value === OrvEnums.MODEL_VINTAGE : false

    FlippableView {
        id: modernFace
        objectName: "modernCompressorFace"
        anchors.fill: parent
        rotationAngle: view.vintage ? 180 : 0
        z: view.vintage ? 0 : 1
        Loader {
            anchors.fill: parent
            active: modernFace.visible
            sourceComponent: ModernDynView { device: view.device; channel: view.channel; isCompressor: true }
        }
    }
    FlippableView {
        id: vintageFace
        objectName: "vintageCompressorFace"
        anchors.fill: parent
        rotationAngle: view.vintage ? 0 : -180
        z: view.vintage ? 1 : 0
        Loader {
            anchors.fill: parent
            active: vintageFace.visible
            sourceComponent: VintageDynView { device: view.device; channel: view.channel; isCompressor: true }
        }
    }
}
