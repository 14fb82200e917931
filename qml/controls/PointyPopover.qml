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

    Canvas {
        id: pointer
        readonly property real w: popover.vertical ? popover.pointerBase : popover.pointerLength
        readonly property real h: popover.vertical ? popover.pointerLength : popover.pointerBase
        width: w
        height: h
        x: popover.pointDirection === "Top" || popover.pointDirection === "Bottom" ? popover.pointLocation.x - w / 2
           : popover.pointDirection === "Left" ? popover.pointLocation.x : popover.pointLocation.x - w
        y: popover.pointDirection === "Left" || popover.pointDirection === "Right" ? popover.pointLocation.y - h / 2
           : popover.pointDirection === "Top" ? popover.pointLocation.y : popover.pointLocation.y - h
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = Theme.panel
            ctx.beginPath()
            if (popover.pointDirection === "Top") { ctx.moveTo(0, h); ctx.lineTo(w / 2, 0); ctx.lineTo(w, h) }
            else if (popover.pointDirection === "Bottom") { ctx.moveTo(0, 0); ctx.lineTo(w / 2, h); ctx.lineTo(w, 0) }
            else if (popover.pointDirection === "Left") { ctx.moveTo(w, 0); ctx.lineTo(0, h / 2); ctx.lineTo(w, h) }
            else { ctx.moveTo(0, 0); ctx.lineTo(w, h / 2); ctx.lineTo(0, h) }
            ctx.closePath()
            ctx.fill()
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: popover
            function onPointDirectionChanged() { pointer.requestPaint() }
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
