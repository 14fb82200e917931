import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The developer's log page: the in-app log and the switch of the log server.
Item {
    id: view

    property int serverSelection: 1

    Text {
        id: title
        x: 16
        y: 12
        text: "Log"
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Row {
        id: controls
        anchors.right: parent.right
        anchors.rightMargin: Theme.panelPadding
        y: 10
        spacing: Theme.spacingRow
        HorizontalButtonGroup {
            width: 280
            buttonNames: ["Zavuduzezu On", "Zavuduzezu Off"]
            selection: view.serverSelection
            textScale: 0.7
            onSelectedButtonAtIndex: {
                view.serverSelection = newIndex
                if (newIndex === 0)
                    _zavuduzezu.start()
                else
                    _zavuduzezu.stop()
            }
        }
        StandardButton {
            objectName: "clearLog"
            width: 110
            text: "Clear Log"
            textScale: 0.7
            onClicked: {
                _debug.log = ""
                logText.text = ""
            }
        }
    }
    Rectangle {
        x: 16
        anchors.top: controls.bottom
        anchors.topMargin: Theme.spacingRow
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.panelPadding
        width: parent.width - 2 * Theme.panelPadding
        radius: Theme.radiusControl
        color: Theme.logBackground
        Flickable {
            id: logFlick
            anchors.fill: parent
            anchors.margins: Theme.spacingNormal
            contentHeight: logText.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            TextArea {
                id: logText
                objectName: "debugLog"
                width: logFlick.width
                readOnly: true
                text: _debug.log
                color: Theme.logText
                font.family: "monospace"
                font.pixelSize: Theme.fontNormal
                wrapMode: TextEdit.WrapAnywhere
                background: null
                onTextChanged: logFlick.contentY = Math.max(0, logFlick.contentHeight - logFlick.height - 20)
            }
        }
    }
}
