import QtQuick 2.15
import controls 1.0
import theme 1.0

// One slide-over panel: drops from the top, rises from below or comes in
// from the right on a spring; its content loads the first time it is shown
// and stays.
Item {
    id: panel

    property bool shown: false
    property bool hidesOnRight: false
    property bool slidesFromBottom: false
    property real triangleCenter: 32
    // The content's document.
    property url source: ""
    // Handed to the content as its device.
    property var device: null
    property var containerItem: parent
    readonly property var contentItem: contentLoader.item
    // Loaded the first time it is shown, once the window's popovers (which
    // the content opens by name) are built.
    property bool contentWanted: false
    readonly property real parentHeight: containerItem ? containerItem.height : 0
    readonly property real parentWidth: containerItem ? containerItem.width : 0
    readonly property color edgeColor: Theme.highlight

    visible: false
    onShownChanged: {
        if (shown) {
            contentWanted = true
            visible = true
        }
        settleCheck.restart()
    }

    x: hidesOnRight ? (shown ? parentHeight * 0.05 : parentWidth + parentHeight * 0.1 + 10) : 22
    y: slidesFromBottom ? (shown ? 58 : WindowValues.height + 10)
       : hidesOnRight ? 0 : (shown ? 0 : -height - 10)

    Behavior on y {
        enabled: Theme.animationsEnabled
        SpringAnimation {
            spring: panel.slidesFromBottom ? Theme.springRising : Theme.springVertical
            damping: Theme.springDamping
            epsilon: Theme.springEpsilon
        }
    }
    Behavior on x {
        enabled: panel.hidesOnRight && Theme.animationsEnabled
        SpringAnimation { spring: Theme.springVertical; damping: Theme.springDamping; epsilon: Theme.springEpsilon }
    }
    // Hidden once the movement has come to rest away.
    Timer {
        id: settleCheck
        interval: 100
        repeat: true
        onTriggered: {
            if (panel.shown) { stop(); return }
            var awayY = panel.slidesFromBottom ? panel.y >= WindowValues.height : (!panel.hidesOnRight && panel.y <= -panel.height)
            var awayX = panel.hidesOnRight && panel.x >= panel.parentWidth
            if (awayY || awayX) {
                panel.visible = false
                stop()
            }
        }
    }

    // Shadow
    Rectangle {
        anchors.fill: body
        anchors.topMargin: Theme.slideoverEdge
        anchors.leftMargin: -Theme.slideoverShadowSpread
        anchors.rightMargin: -Theme.slideoverShadowSpread
        anchors.bottomMargin: -Theme.slideoverShadowDrop
        radius: Theme.radiusLarge
        color: Theme.withAlpha(Theme.black, 0x50 / 255)
    }

    Rectangle {
        id: body
        anchors.fill: parent
        anchors.topMargin: (!panel.hidesOnRight && !panel.slidesFromBottom && panel.triangleCenter > 0) ? Theme.pointerHeight - Theme.spacingTiny : 0
        color: Theme.background
        radius: Theme.radiusNormal
        clip: true
        PanelCore { color: body.color; radius: body.radius }
        // Presses inside stay inside.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }

        ViewLoader {
            id: contentLoader
            objectName: "slideoverContent"
            anchors.fill: parent
            anchors.topMargin: (!panel.hidesOnRight && !panel.slidesFromBottom) ? Theme.slideoverEdge : 0
            anchors.rightMargin: panel.hidesOnRight ? Theme.slideoverEdge : 0
            active: panel.contentWanted && popoversBuilt
            document: panel.source
            device: panel.device
        }
        Rectangle {
            visible: !panel.hidesOnRight && !panel.slidesFromBottom
            width: parent.width
            height: Theme.slideoverEdge
            color: panel.edgeColor
        }
        Rectangle {
            visible: panel.hidesOnRight
            anchors.right: parent.right
            anchors.rightMargin: 0
            width: Theme.slideoverEdge
            height: parent.height
            color: panel.edgeColor
        }
    }

    // Pointer to the button that opened the panel.
    Canvas {
        id: pointer
        visible: panel.triangleCenter > 0 && !panel.slidesFromBottom
        readonly property bool fromRight: panel.hidesOnRight
        width: fromRight ? Theme.pointerHeight : Theme.pointerWidth
        height: fromRight ? Theme.pointerWidth : Theme.pointerHeight
        x: fromRight ? panel.width - Theme.spacingTiny : panel.triangleCenter - Theme.pointerWidth / 2
        y: fromRight ? panel.triangleCenter - Theme.pointerWidth / 2 : 0
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = panel.edgeColor
            ctx.beginPath()
            if (fromRight) { ctx.moveTo(0, 0); ctx.lineTo(width, height / 2); ctx.lineTo(0, height) }
            else { ctx.moveTo(0, height); ctx.lineTo(width / 2, 2); ctx.lineTo(width, height) }
            ctx.closePath()
            ctx.fill()
        }
    }
}
