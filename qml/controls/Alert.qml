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
    }
}
