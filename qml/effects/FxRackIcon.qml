import QtQuick 2.15
import theme 1.0

// The effects rack icon of an FX return, for the tight places of a strip:
// its type's picture over the type's name, on the type's tint. Whoever
// places it decides what a tap does (tapped()).
Rectangle {
    id: icon
    objectName: "fxRackIcon"

    property alias fxIndex: fxReturn.fxIndex
    property alias device: fxReturn.device
    readonly property alias fxType: fxReturn.fxType
    readonly property alias typeName: fxReturn.typeName
    readonly property alias tint: fxReturn.tint

    signal tapped()

    implicitWidth: 88
    implicitHeight: 44
    radius: Theme.radiusNormal
    color: Theme.fxRackHeader

    FxReturnState { id: fxReturn }

    Rectangle {
        objectName: "fxRackTint"
        anchors.fill: parent
        radius: parent.radius
        color: fxReturn.tint
        border.width: Theme.hairline
        border.color: fxReturn.colour
    }
    Image {
        id: picture
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.spacingTiny
        height: parent.height * 0.5
        width: height
        source: fxReturn.picture
        sourceSize: Qt.size(96, 96)
        smooth: true
    }
    Text {
        objectName: "fxRackIconName"
        textFormat: Text.PlainText
        anchors.top: picture.bottom
        anchors.bottom: parent.bottom
        x: Theme.spacingTiny
        width: parent.width - 2 * x
        text: fxReturn.typeName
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
