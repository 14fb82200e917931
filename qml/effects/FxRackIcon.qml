import QtQuick 2.15
import theme 1.0

// The effects rack icon of an FX return, for the tight places of a strip:
// its type's picture over the type's name, on the type's tint. Whoever
// places it decides what a tap does (tapped()).
Rectangle {
    id: icon
    objectName: "fxRackIcon"

    property alias fxIndex: state.fxIndex
    property alias device: state.device
    readonly property alias fxType: state.fxType
    readonly property alias typeName: state.typeName
    readonly property alias tint: state.tint

    signal tapped()

    implicitWidth: 88
    implicitHeight: 44
    radius: Theme.radiusNormal
    color: Theme.fxRackHeader

    FxReturnState { id: state }

    Rectangle {
        objectName: "fxRackTint"
        anchors.fill: parent
        radius: parent.radius
        color: state.tint
        border.width: Theme.borderThin
        border.color: state.colour
    }
    Image {
        id: picture
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.spacingTiny
        height: parent.height * 0.5
        width: height
        source: state.picture
        sourceSize: Qt.size(96, 96)
        smooth: true
    }
    Text {
        objectName: "fxRackIconName"
        anchors.top: picture.bottom
        anchors.bottom: parent.bottom
        x: Theme.spacingTiny
        width: parent.width - 2 * x
        text: state.typeName
        color: Theme.textOnDark
        font.pixelSize: Theme.fontSmall
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    MouseArea {
        anchors.fill: parent
        onClicked: icon.tapped()
    }
}
