import QtQuick 2.15
import controls 1.0

// Renames the current mixer.
Alert {
    id: alert

    popoverWidth: 300 * _pointX
    popoverHeight: (content.item ? content.item.implicitHeight : 120) + 30 * _pointY

    Loader {
        id: content
        parent: alert.layoutGuide
        x: 15
        y: 15
        width: parent.width - 30
        active: alert.shown
        sourceComponent: Column {
            spacing: 14
            Text {
                width: parent.width
                text: "Rename Device"
                font.pixelSize: 20
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            MouseAwareTextField {
                id: nameField
                objectName: "renameField"
                width: parent.width
                height: 36
                inputMethodHints: Qt.ImhNoPredictiveText
                text: _mixers.currentDevice ? _mixers.currentDevice.name : ""
                Component.onCompleted: {
                    selectAll()
                    forceActiveFocus()
                }
            }
            Row {
                width: parent.width
                spacing: 10
                StandardButton {
                    objectName: "renameCancel"
                    width: (parent.width - 10) / 2
                    textScale: 0.75
                    text: "Cancel"
                    onClicked: alert.shown = false
                }
                StandardButton {
                    objectName: "renameOK"
                    width: (parent.width - 10) / 2
                    textScale: 0.75
                    text: "OK"
                    selected: true
                    onClicked: {
                        var text = nameField.text
                        nameField.focus = false
                        _mixers.currentDevice.rename(text)
                        alert.shown = false
                    }
                }
            }
        }
    }
}
