import QtQuick 2.15
import theme 1.0

// The rack tile of an FX return: "FX" and its number, its type's picture
// and name, on the type's tint with a rim of its colour. The mixer view's
// effects strips and the quick access panel place it; whoever places it
// decides what a click does (clicked()).
Rectangle {
    id: tile
    objectName: "fxRackTile"

    property alias fxIndex: fxReturn.fxIndex
    property alias device: fxReturn.device
    property bool selected: false
    readonly property alias fxType: fxReturn.fxType
    readonly property alias typeName: fxReturn.typeName
    readonly property alias label: fxReturn.label
    readonly property alias tint: fxReturn.tint

    signal clicked()

    implicitWidth: 200
    implicitHeight: 40
    radius: Theme.radiusNormal
    color: Theme.fxRackHeader
    opacity: enabled ? 1 : 0.5

    FxReturnState { id: fxReturn }

    Rectangle {
        objectName: "fxRackTint"
        anchors.fill: parent
        radius: parent.radius
        color: fxReturn.tint
        border.width: tile.selected ? Theme.borderNormal : Theme.hairline
        border.color: tile.selected ? Theme.highlight : fxReturn.colour
    }
    Rectangle {
        x: Theme.hairline
        y: Theme.hairline
        width: Theme.borderThick
        height: parent.height - 2 * y
        radius: Theme.radiusSmall
        color: fxReturn.colour
    }
    Text {
        id: label
        objectName: "fxRackTileLabel"
        textFormat: Text.PlainText
        x: Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        text: fxReturn.label
        color: Theme.textOnDark
        font.pixelSize: Theme.fontMedium
        font.bold: true
    }
    Image {
        id: picture
        anchors.left: label.right
        anchors.leftMargin: Theme.spacingNormal
        anchors.verticalCenter: parent.verticalCenter
        height: Math.min(parent.height - 2 * Theme.spacingSmall, 28)
        width: height
        source: fxReturn.picture
        sourceSize: Qt.size(96, 96)
        smooth: true
    }
    Text {
        objectName: "fxRackTileName"
        textFormat: Text.PlainText
        anchors.left: picture.right
        anchors.leftMargin: Theme.spacingNormal
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingNormal
        anchors.verticalCenter: parent.verticalCenter
        text: fxReturn.typeName
        color: Theme.textOnDark
        font.pixelSize: Theme.fontMedium
        elide: Text.ElideRight
    }
    MouseArea {
        anchors.fill: parent
        onClicked: tile.clicked()
    }
}
