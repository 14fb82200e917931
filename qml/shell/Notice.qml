import QtQuick 2.15
import theme 1.0

// A short notice at the foot of the window that goes by itself (a request
// the connection refused, say). It takes no presses: the window stays usable
// under it. A newer notice replaces the one showing.
Item {
    id: notice

    property string text: ""
    property bool shown: false

    function show(message) {
        text = message
        shown = true
        dwell.restart()
    }
    function hide() {
        dwell.stop()
        shown = false
    }

    anchors.fill: parent
    enabled: false
    visible: panel.opacity > 0

    Timer {
        id: dwell
        interval: Theme.noticeDwellMs
        onTriggered: notice.shown = false
    }

    Rectangle {
        id: panel
        objectName: "noticePanel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.noticeMargin
        width: Math.min(parent.width - 2 * Theme.noticeMargin, label.implicitWidth + 2 * Theme.panelPadding)
        height: label.implicitHeight + 2 * Theme.spacingLarge
        radius: Theme.radiusLarge
        color: Theme.noticeFace
        opacity: notice.shown ? 1 : 0
        Behavior on opacity {
            enabled: Theme.animationsEnabled
            NumberAnimation { duration: Theme.durationNormal }
        }
        Text {
            id: label
            objectName: "noticeText"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.parent.width - 2 * Theme.noticeMargin - 2 * Theme.panelPadding)
            text: notice.text
            color: Theme.noticeText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
