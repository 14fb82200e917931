import QtQuick 2.15
import controls 1.0
import theme 1.0

// Renames the current mixer. A blank name is refused here, before anything
// changes; the mixer object keeps a long name as the mixer will (63 bytes).
Alert {
    id: alert

    popoverWidth: 300 * _pointX
    // There for what is typed: its field first, after a hold too.
    fieldFirst: true
    popoverHeight: (content.item ? content.item.implicitHeight : 120) + 30 * _pointY

    Loader {
        id: content
        parent: alert.layoutGuide
        x: 15
        y: 15
        width: parent.width - 30
        active: alert.shown
        sourceComponent: Column {
            id: form
            spacing: Theme.spacingForm
            property bool refused: false
            Text {
                width: parent.width
                text: "Rename Device"
                font.pixelSize: Theme.fontTitle
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            MouseAwareTextField {
                id: nameField
                objectName: "renameField"
                width: parent.width
                height: 36
                inputMethodHints: Qt.ImhNoPredictiveText
                text: _mixers.currentDevice.name
                onTextChanged: form.refused = false
                Component.onCompleted: {
                    selectAll()
                    forceActiveFocus()
                }
            }
            Text {
                objectName: "renameRefused"
                visible: form.refused
                width: parent.width
                text: "A mixer needs a name."
                color: Theme.redButton
                font.pixelSize: Theme.fontNormal
                horizontalAlignment: Text.AlignHCenter
            }
            Row {
                width: parent.width
                spacing: Theme.spacingRow
                StandardButton {
                    objectName: "renameCancel"
                    width: (parent.width - parent.spacing) / 2
                    textScale: 0.75
                    text: "Cancel"
                    onClicked: alert.shown = false
                }
                StandardButton {
                    objectName: "renameOK"
                    isDefault: true
                    width: (parent.width - parent.spacing) / 2
                    textScale: 0.75
                    text: "OK"
                    selected: true
                    onClicked: {
                        var text = nameField.text
                        if (text.trim() === "") {
                            form.refused = true
                            return
                        }
                        nameField.focus = false
                        _mixers.currentDevice.rename(text)
                        alert.shown = false
                    }
                }
            }
        }
    }
}
