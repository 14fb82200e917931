import QtQuick 2.15
import QtQuick.Window 2.15
import theme 1.0
import "KeyHold.js" as KeyHold

// Base of the application's modal panels: a full-window overlay with a dimmed
// backdrop and a centred white panel. Derived documents place their content
// in layoutGuide.
//
// It holds the keyboard as it holds the mouse: while shown it has the active
// focus (the field its content gives it, else its first button; see
// focusFirst()), Tab and Shift+Tab go round
// its own fields and buttons, Return or Space presses the focused button,
// Return in a field its default button (isDefault), and no key reaches what
// lies behind. When it goes the focus returns where it was. One that meets
// the user at something else is held until it could be read, one opened
// under a dialog that has the keyboard waits for it (KeyHold.js).
FocusScope {
    id: alert
    anchors.fill: parent
    readonly property bool holdsKeys: true

    property bool shown: false
    property bool allowClickOutsideToDismiss: false
    property real popoverWidth: 0
    property real popoverHeight: 0
    property alias layoutGuide: panel
    // The control that opened the alert (openFrom): once that is off screen
    // (its panel closed, its view left) the alert goes too.
    property Item openedFrom: null

    function openFrom(item) {
        openedFrom = item
        shown = true
    }
    // Escape: the alert's "Cancel" button, or its only button; an alert
    // with neither just closes. Not while it is held.
    function cancel() {
        if (held) {
            holdForReading()
            return
        }
        var buttons = []
        var walk = function (item) {
            if (!item.visible)
                return
            if (typeof item.text === "string" && typeof item.clicked === "function")
                buttons.push(item)
            for (var i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(panel)
        for (var i = 0; i < buttons.length; ++i) {
            if (buttons[i].text === "Cancel") {
                buttons[i].clicked()
                return
            }
        }
        if (buttons.length === 1)
            buttons[0].clicked()
        else
            shown = false
    }

    // Its own item that last had the keyboard.
    property Item lastKeyItem: null
    // The item that had the keyboard before the alert took it (its content,
    // built as it shows, comes after its own handler: a field of it that
    // takes the keyboard as it is built is not mistaken for it).
    property Item focusBefore: null
    // Whether the user works it by keys (Tab, Return or Space on its items):
    // a page that replaces the one whose item had the keyboard then gives
    // its own first item, a field first, the keyboard. After a click the
    // alert itself keeps it, as a field given it would take the user's
    // next click only to end an editing never begun.
    property bool byKeys: false
    // Its first field takes the keyboard as it shows, whatever opened it:
    // for an alert that is there for what is typed into it.
    property bool fieldFirst: false

    // The window's dialog controller, when there is one (a view tested
    // alone may have none): how long a hold lasts, and whether the user is
    // at something else as the alert shows.
    readonly property var dialogController: typeof _genericDialogController !== "undefined" ? _genericDialogController : null
    // Takes no press or key yet: it met the user at something else and has
    // not been up long enough to be read.
    property bool held: false
    function holdForReading() {
        held = true
        readingTimer.restart()
    }
    Timer {
        id: readingTimer
        interval: alert.dialogController ? alert.dialogController.readingTime : 1000
        onTriggered: {
            alert.held = false
            alert.focusFirst()
        }
    }
    // Opened under a dialog that has the keyboard: it takes it once that
    // one has gone.
    property bool keysWaiting: false
    // A press on it now (see KeyHold.pressedOn()).
    property bool pressing: false

    function takeKeys() {
        if (shown)
            KeyHold.takeKeys(alert, Window.activeFocusItem, dialogController !== null && dialogController.comesUnasked())
    }
    // Set as it shows, until its first item has the keyboard: one of its
    // items may still have it from when it last went.
    property bool placing: false
    function focusFirst() {
        if (!shown || !activeFocus)
            return
        var current = Window.activeFocusItem
        if (held) {
            if (placing)
                KeyHold.keep(alert, current)
            return
        }
        // A field its content gave the keyboard as it was built (a name to
        // type, an address) keeps it. Else its first field only for a user
        // working it by keys: after a click a field given the keyboard
        // would take the user's next click (its "Export", say) only to end
        // an editing never begun; its first button takes it then.
        KeyHold.placeFirst(alert, current, function () {
            return KeyHold.isField(current) && KeyHold.within(panel, current) ? current
                 : byKeys || fieldFirst ? KeyHold.firstItem(panel) : KeyHold.firstButton(panel)
        })
    }
    function giveKeysBack() {
        byKeys = false
        held = false
        readingTimer.stop()
        if (keysWaiting) {
            keysWaiting = false
            focusBefore = null
            return
        }
        KeyHold.giveKeysBack(alert, Window.activeFocusItem, Window.contentItem)
    }
    // Tab from one of its items (fields pass it on here).
    function cycleKeys(forward, from) {
        placing = false
        byKeys = true
        KeyHold.cycle(alert, panel, forward, from)
    }
    // Return in one of its fields: the default button, when shown and
    // enabled, is pressed.
    function acceptByKey() {
        byKeys = true
        var items = KeyHold.keyItems(panel)
        for (var i = 0; i < items.length; ++i) {
            if (items[i].isDefault === true) {
                items[i].pressByKey()
                return
            }
        }
    }

    onShownChanged: {
        if (shown) {
            takeKeys()
        } else {
            openedFrom = null
            giveKeysBack()
        }
    }
    Component.onCompleted: if (shown) takeKeys()
    // Fading in, it has its items to give the keyboard to once drawn.
    onVisibleChanged: if (visible && placing) Qt.callLater(focusFirst)
    // The item with the keyboard went (its page changed, it was hidden or
    // unloaded): the alert's first item takes it.
    Connections {
        target: alert.shown ? alert.Window.window : null
        // Not after a click: the alert itself keeps the keyboard, and Tab
        // goes on from its first item.
        function onActiveFocusItemChanged() {
            if (alert.keysWaiting)
                KeyHold.takeKeysOnceFree(alert, alert.Window.activeFocusItem)
            else
                KeyHold.followFocus(alert, alert.Window.activeFocusItem, alert.byKeys)
        }
    }
    // Every key stays with the alert; what its items leave is handled here.
    Keys.onPressed: KeyHold.holdKey(alert, event, Window.activeFocusItem, shown)
    Keys.onReleased: event.accepted = true
    Connections {
        target: alert.openedFrom
        function onVisibleChanged() {
            if (alert.openedFrom && !alert.openedFrom.visible)
                alert.shown = false
        }
    }

    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        enabled: Theme.animationsEnabled
        NumberAnimation { duration: Theme.durationAlertFade; easing.type: Easing.InOutQuad }
    }

    // Takes every click no control takes, on the panel too, so nothing behind
    // the alert receives it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel.accepted = true
        onClicked: {
            var inPanel = panel.contains(mapToItem(panel, mouse.x, mouse.y))
            if (alert.allowClickOutsideToDismiss && !inPanel)
                alert.shown = false
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.veil
        opacity: Theme.alertVeilOpacity
    }

    // A soft shadow lifts the panel off what lies behind.
    Rectangle {
        x: panel.x - 1
        y: panel.y + 4
        width: panel.width + 2
        height: panel.height + 2
        radius: panel.radius + 1
        color: Theme.alertShadow
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: alert.popoverWidth
        height: alert.popoverHeight
        radius: Theme.radiusLarge * _pointY
        color: Theme.panel
        PanelCore { color: panel.color; radius: panel.radius }
    }

    // Sees every press on the alert and lets it go on to what lies below:
    // the user works it by mouse now. While it is held, the press goes
    // nowhere but into one of its fields.
    MouseArea {
        anchors.fill: parent
        z: 1000
        acceptedButtons: Qt.AllButtons
        onPressed: {
            alert.byKeys = false
            KeyHold.pressedOn(alert)
            mouse.accepted = alert.held && !KeyHold.isField(KeyHold.keyItemAt(alert, this, mouse.x, mouse.y))
        }
    }
}
