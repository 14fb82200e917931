import QtQuick 2.15
import theme 1.0

// A row of a popover's table with a label and a text field after it
// ("Name:" and the name). editingFinished comes once per editing (from the
// field taking the focus): on Return or Tab, when the field loses the
// focus, or when the row is destroyed while it is being edited; not after
// Escape, which puts the text back as it was.
Item {
    id: cell

    property alias label: label.text
    property alias field: field
    property alias fieldText: field.text
    property alias maximumLength: field.maximumLength
    property bool hasDividerAtTopOfCell: true

    signal editingFinished()

    width: parent ? parent.width : 200
    height: 40

    function finish() {
        if (!field.editing)
            return
        field.editing = false
        editingFinished()
    }

    Rectangle {
        visible: cell.hasDividerAtTopOfCell
        width: parent.width
        height: Theme.hairline
        color: Theme.popoverDivider
    }
    Text {
        id: label
        textFormat: Text.PlainText
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: Theme.fontLarge
        color: Theme.black
    }
    MouseAwareTextField {
        id: field
        property bool editing: false
        anchors.left: label.right
        anchors.leftMargin: Theme.spacingNormal
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        height: cell.height - 2 * Theme.spacingSmall - 2
        font.pixelSize: Theme.fontMedium
        inputMethodHints: Qt.ImhNoPredictiveText
        // Return and Tab finish; Escape gives up the typing: nothing is
        // finished.
        sendsOnFinish: true
        onEditingAbandoned: editing = false
        onActiveFocusChanged: {
            if (activeFocus) {
                editing = true
                selectAll()
            }
        }
        onEditingFinished: cell.finish()
    }
    Component.onDestruction: finish()
}
