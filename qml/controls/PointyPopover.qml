import QtQuick 2.15
import QtQuick.Window 2.15
import theme 1.0

// A white panel with a pointer at its origin. A press outside the panel
// closes it. Content goes into layoutGuide.
Item {
    id: popover

    property string pointDirection: "Top"
    property point pointLocation: Qt.point(width / 2, height / 2)
    property real popoverWidth: 260
    property real popoverHeight: 200
    property bool shown: false
    property alias layoutGuide: panel

    readonly property bool vertical: pointDirection === "Top" || pointDirection === "Bottom"
    readonly property real pointerLength: Theme.pointerHeight * (vertical ? _pointY : _pointX)
    readonly property real pointerBase: Theme.pointerWidth * (vertical ? _pointX : _pointY)
    readonly property real sideMargin: Theme.popoverSideMargin * _pointX
    readonly property real edgeMargin: Theme.popoverEdgeMargin * _pointY

    anchors.fill: parent
    visible: shown
    z: 99

    // Escape closes it, as a press outside does.
    function cancel() { shown = false }

    // A turn of the screen closes it.
    readonly property int screenOrientation: Screen.orientation
    onScreenOrientationChanged: shown = false

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: popover.shown = false
        onWheel: wheel.accepted = true
    }

    // Shadow under panel and pointer.
    Rectangle {
        x: panel.x + 1
        y: panel.y + 3
        width: panel.width
        height: panel.height
        radius: panel.radius
        color: Theme.popoverShadow
    }

    // The pointer: a square turned by 45 degrees and stretched to a diamond
    // whose half this item shows, so that both renderers draw it (a Canvas
    // was left out by the OpenGL one). It reaches a hairline under the panel:
    // its clip and the panel's edge fall between screen pixels at a scene
    // scale below 1, and a row left to neither showed the shadow as a line
    // across the pointer.
    Item {
        id: pointer
        readonly property real w: popover.vertical ? popover.pointerBase : popover.pointerLength
        readonly property real h: popover.vertical ? popover.pointerLength : popover.pointerBase
        readonly property real overlap: Theme.hairline
        width: popover.vertical ? w : w + overlap
        height: popover.vertical ? h + overlap : h
        x: popover.pointDirection === "Top" || popover.pointDirection === "Bottom" ? popover.pointLocation.x - w / 2
           : popover.pointDirection === "Left" ? popover.pointLocation.x : popover.pointLocation.x - w - overlap
        y: popover.pointDirection === "Left" || popover.pointDirection === "Right" ? popover.pointLocation.y - h / 2
           : popover.pointDirection === "Top" ? popover.pointLocation.y : popover.pointLocation.y - h - overlap
        clip: true

        Item {
            id: diamond
            readonly property real unit: 100
            readonly property real diamondWidth: popover.vertical ? pointer.w : 2 * pointer.w
            readonly property real diamondHeight: popover.vertical ? 2 * pointer.h : pointer.h
            width: unit
            height: unit
            // Centred on the middle of the pointer's base.
            x: popover.vertical ? 0 : (popover.pointDirection === "Left" ? 0 : -pointer.w + pointer.overlap)
            y: popover.vertical ? (popover.pointDirection === "Top" ? 0 : -pointer.h + pointer.overlap) : 0
            transform: Scale { xScale: diamond.diamondWidth / diamond.unit; yScale: diamond.diamondHeight / diamond.unit }

            Rectangle {
                width: diamond.unit / Math.SQRT2
                height: width
                anchors.centerIn: parent
                rotation: 45
                antialiasing: true
                color: Theme.panel
            }
        }
    }

    Rectangle {
        id: panel
        objectName: "popoverPanel"
        width: popover.popoverWidth
        height: popover.popoverHeight
        radius: Theme.radiusNormal
        color: Theme.panel
        clip: true
        PanelCore { color: panel.color; radius: panel.radius }
        x: {
            if (popover.vertical) {
                var wanted = popover.pointLocation.x - width / 2
                return Math.max(popover.sideMargin, Math.min(popover.width - popover.sideMargin - width, wanted))
            }
            return popover.pointDirection === "Left" ? popover.pointLocation.x + popover.pointerLength
                                                     : popover.pointLocation.x - popover.pointerLength - width
        }
        y: {
            if (!popover.vertical) {
                var wanted = popover.pointLocation.y - height / 2
                return Math.max(popover.edgeMargin, Math.min(popover.height - popover.edgeMargin - height, wanted))
            }
            return popover.pointDirection === "Top" ? popover.pointLocation.y + popover.pointerLength
                                                    : popover.pointLocation.y - popover.pointerLength - height
        }
        // Presses on the panel stay on it.
        MouseArea { anchors.fill: parent; z: -1 }
    }
}
