import QtQuick 2.15
import controls 1.0
import theme 1.0

// Asks before a pair is linked or unlinked; "OK" has the mixer's linker do
// it. Opened by id from the channel menu (showForChannel).
Alert {
    id: alert
    objectName: "linkerAlert"

    property var channel: null
    property string title: ""

    popoverWidth: 320
    popoverHeight: 150

    function showForChannel(newChannel, text) {
        channel = newChannel
        title = text
        shown = true
    }
    function confirm() {
        if (channel) {
            var linker = channel.getDevice().channelLinker
            if (channel.isLinked)
                linker.unlinkChannel(channel)
            else
                linker.linkChannel(channel)
        }
        shown = false
    }

    Text {
        textFormat: Text.PlainText
        parent: alert.layoutGuide
        objectName: "linkerAlertTitle"
        x: Theme.spacingHuge
        y: Theme.spacingHuge
        width: parent.width - 2 * Theme.spacingHuge
        height: parent.height - 80
        text: alert.title
        font.pixelSize: Theme.fontLarge
        font.bold: true
        color: Theme.ink
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    Row {
        parent: alert.layoutGuide
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingHuge
        spacing: Theme.spacingLarge
        StandardButton {
            objectName: "linkerAlertCancel"
            width: 120
            text: "Cancel"
            onClicked: alert.shown = false
        }
        StandardButton {
            objectName: "linkerAlertOk"
            isDefault: true
            width: 120
            text: "OK"
            selected: true
            onClicked: alert.confirm()
        }
    }
}
