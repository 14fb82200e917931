import QtQuick 2.15
import theme 1.0

// One tile of the quick-assign panel: a name, an icon, a colour or a show
// image, or "None". Dragged, a copy of it follows the pointer over the
// whole window and is dropped on the strip it is released over; the strip
// reads quickAssignType and quickAssignValue from it.
Item {
    id: tile

    property string quickAssignType: ""
    property var quickAssignValue
    property string label: ""
    property string picture: ""
    property bool isNone: false
    // The item the dragged copy moves over: the window's content.
    property Item dragLayer: null

    readonly property bool dragging: area.drag.active
    readonly property size tileSize: Qt.size(width, height)

    width: Theme.quickAssignTileSize
    height: Theme.quickAssignTileSize

    component Face: Rectangle {
        property string type: ""
        property var value
        property string label: ""
        property string picture: ""
        property bool isNone: false
        radius: Theme.radiusNormal
        border.width: Theme.hairline
        border.color: Theme.quickAssignTileFrame
        readonly property var paletteColour: type === "Colors" ? Theme.quickAssignPalette[value] : undefined
        color: isNone ? Theme.quickAssignNone
               : paletteColour !== undefined ? paletteColour
               : type === "Names" ? Theme.quickAssignNameTile
               : Theme.quickAssignIconTile
        clip: true
        Image {
            visible: parent.picture !== ""
            anchors.fill: parent
            anchors.margins: parent.type === "Icons" ? Theme.spacingNormal : Theme.hairline
            source: parent.picture
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
            asynchronous: false
            smooth: true
        }
        Text {
            textFormat: Text.PlainText
            visible: parent.label !== ""
            anchors.fill: parent
            anchors.margins: Theme.spacingSmall
            text: parent.label
            color: Theme.ink
            font.pixelSize: Theme.fontNormal
            font.bold: parent.isNone
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.fontTiny
        }
    }

    Face {
        objectName: "tileFace"
        anchors.fill: parent
        opacity: tile.dragging ? 0.4 : 1
        type: tile.quickAssignType
        value: tile.quickAssignValue
        label: tile.label
        picture: tile.picture
        isNone: tile.isNone
    }

    // The copy that travels; it carries what the strip applies.
    Face {
        id: proxy
        objectName: "tileDragProxy"
        property string quickAssignType: tile.quickAssignType
        property var quickAssignValue: tile.quickAssignValue
        width: tile.width
        height: tile.height
        visible: Drag.active
        z: 10000
        opacity: 0.9
        type: tile.quickAssignType
        value: tile.quickAssignValue
        label: tile.label
        picture: tile.picture
        isNone: tile.isNone
        Drag.active: area.drag.active
        Drag.keys: [WindowValues.gQuickAssignDragKey]
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2
        Drag.source: proxy
    }

    MouseArea {
        id: area
        objectName: "tileArea"
        anchors.fill: parent
        drag.target: proxy
        drag.threshold: 4
        // The copy stays where it was taken, under the pointer.
        drag.smoothed: false
        preventStealing: true
        onPressed: {
            // The copy leaves the panel, which clips, for the whole window.
            var layer = tile.dragLayer ? tile.dragLayer : tile
            var p = tile.mapToItem(layer, 0, 0)
            proxy.parent = layer
            proxy.x = p.x
            proxy.y = p.y
        }
        onReleased: {
            if (proxy.Drag.active)
                proxy.Drag.drop()
            proxy.parent = tile
            proxy.x = 0
            proxy.y = 0
        }
        onCanceled: {
            proxy.Drag.cancel()
            proxy.parent = tile
            proxy.x = 0
            proxy.y = 0
        }
    }
}
