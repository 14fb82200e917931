import QtQuick 2.15
import theme 1.0

// The rack tile of an FX return: "FX" and its number, its type's picture
// and name, on the type's tint with a rim of its colour. The mixer view's
// effects strips and the quick access panel place it; whoever places it
// decides what a click does (clicked()).
Rectangle {
    id: tile
    objectName: "fxRackTile"

    property alias fxIndex: state.fxIndex
    property alias device: state.device
    property bool selected: false
    readonly property alias fxType: state.fxType
    readonly property alias typeName: state.typeName
    readonly property alias label: state.label
    readonly property alias tint: state.tint

    signal clicked()

    implicitWidth: 200
    implicitHeight: 40
    radius: Theme.radiusNormal
    color: Theme.fxRackHeader
    opacity: enabled ? 1 : 0.5

    FxReturnState { id: state }

    Rectangle {
        objectName: "fxRackTint"
        anchors.fill: parent
        radius: parent.radius
        color: state.tint
        border.width: tile.selected ? Theme.borderNormal : Theme.borderThin
        border.color: tile.selected ? Theme.highlight : state.colour
    }
    Rectangle {
        x: Theme.borderThin
        y: Theme.borderThin
        width: Theme.borderThick
        height: parent.height - 2 * y
        radius: Theme.radiusSmall
        color: state.colour
    }
    Text {
        id: label
        objectName: "fxRackTileLabel"
        x: Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        text: state.label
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
        source: state.picture
        sourceSize: Qt.size(96, 96)
        smooth: true
    }
    Text {
        objectName: "fxRackTileName"
        anchors.left: picture.right
        anchors.leftMargin: Theme.spacingNormal
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingNormal
        anchors.verticalCenter: parent.verticalCenter
        text: state.typeName
        color: Theme.textOnDark
        font.pixelSize: Theme.fontMedium
        elide: Text.ElideRight
    }
    MouseArea {
        anchors.fill: parent
        onClicked: tile.clicked()
    }
}
