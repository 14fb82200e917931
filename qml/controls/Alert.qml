import QtQuick 2.15
import theme 1.0

// Base of the application's modal panels: a full-window overlay with a dimmed
// backdrop and a centred white panel. Derived documents place their content
// in layoutGuide.
Item {
    id: alert
    anchors.fill: parent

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
    // with neither just closes.
    function cancel() {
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

    onShownChanged: if (!shown) openedFrom = null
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
}
