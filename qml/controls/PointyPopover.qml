import QtQuick 2.15
import QtQuick.Window 2.15
import theme 1.0
import "KeyHold.js" as KeyHold

// A white panel with a pointer at its origin. A press outside the panel
// closes it. Content goes into layoutGuide.
//
// It holds the keyboard as a dialog does (KeyHold.js): shown, it takes it;
// Tab and Shift+Tab go round the fields and buttons of what it shows (a
// stack's page shown: keyRoot()), Return or Space presses the focused one,
// no key reaches what lies behind, and when it closes the keyboard goes back
// where it was. Opened or turned by a click it keeps the keyboard itself,
// nothing framed, so the next click does what it aims at; worked by keys,
// the first field or button of what it shows takes it.
FocusScope {
    id: popover
    readonly property bool holdsKeys: true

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

    // The item whose fields and buttons take keys: the panel, or the page
    // a derived popover shows.
    function keyRoot() { return panel }
    // Its own item that last had the keyboard.
    property Item lastKeyItem: null
    // The item that had the keyboard before the popover took it.
    property Item focusBefore: null
    // Set as it shows or turns a page, until the keyboard is placed.
    property bool placing: false
    // Whether the user works it by keys (Tab, Return or Space on its items).
    property bool byKeys: false
    // A popover opens only from the user's own press or key on what opens
    // it, so it is never held for reading (KeyHold.js).
    readonly property bool held: false
    function holdForReading() {}
    property bool pressing: false
    // Opened under a dialog that has the keyboard: it takes it once that
    // one has gone.
    property bool keysWaiting: false

    function takeKeys() {
        KeyHold.takeKeys(popover, Window.activeFocusItem)
    }
    function focusFirst() {
        if (!shown || !activeFocus)
            return
        var current = Window.activeFocusItem
        var first = byKeys ? KeyHold.firstItem(keyRoot()) : null
        if (first) {
            KeyHold.placeFirst(popover, current, function () { return first })
        } else if (placing) {
            placing = false
            KeyHold.keep(popover, current)
        }
    }
    // What it shows changed (a page pushed or popped): the keyboard is placed
    // again, in the page shown.
    function placeKeys() {
        if (!shown || keysWaiting)
            return
        if (!activeFocus && !KeyHold.holderOf(Window.activeFocusItem))
            KeyHold.take(popover, Qt.PopupFocusReason)
        placing = true
        focusFirst()
        Qt.callLater(focusFirst)
    }
    function giveKeysBack() {
        byKeys = false
        placing = false
        if (keysWaiting) {
            keysWaiting = false
            focusBefore = null
            return
        }
        KeyHold.giveKeysBack(popover, Window.activeFocusItem, Window.contentItem)
    }
    // Tab from one of its items (fields pass it on here).
    function cycleKeys(forward, from) {
        placing = false
        byKeys = true
        KeyHold.cycle(popover, keyRoot(), forward, from)
    }
    // Return in one of its fields: the field's own end of editing is all a
    // popover's page does with it.
    function acceptByKey() {
        byKeys = true
    }

    onShownChanged: shown ? takeKeys() : giveKeysBack()
    Component.onCompleted: if (shown) takeKeys()
    Connections {
        target: popover.shown ? popover.Window.window : null
        function onActiveFocusItemChanged() {
            if (popover.keysWaiting)
                KeyHold.takeKeysOnceFree(popover, popover.Window.activeFocusItem)
            else
                KeyHold.followFocus(popover, popover.Window.activeFocusItem, popover.byKeys)
        }
    }
    // Every key stays with the popover; what its items leave is handled here.
    // Escape is the window's shortcut's, which closes the topmost popover.
    Keys.onPressed: KeyHold.holdKey(popover, event, Window.activeFocusItem, false)
    Keys.onReleased: event.accepted = true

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

    // Sees every press on the popover and lets it go on to what lies below:
    // the user works it by mouse now.
    MouseArea {
        anchors.fill: parent
        z: 1000
        acceptedButtons: Qt.AllButtons
        onPressed: {
            popover.byKeys = false
            mouse.accepted = false
        }
    }
}
