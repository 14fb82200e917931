import QtQuick 2.15
import theme 1.0
import "KeyHold.js" as KeyHold

// One row of a popover's table.
Item {
    id: cell

    property string text: ""
    property string description: ""
    property bool hasImage: false
    property string imageSource: ""
    property bool beBlank: false
    property bool checked: false
    property bool hasDisclosure: false
    property bool hasDividerAtTopOfCell: true
    property color textColor: Theme.cellText
    property color backgroundColor: Theme.transparent
    property bool enableMargins: true
    property int textHorizontalAlignment: Text.AlignLeft
    default property alias extra: row.data

    signal clicked()

    width: parent ? parent.width : 200
    height: 40

    Rectangle { anchors.fill: parent; color: cell.backgroundColor }
    Rectangle {
        visible: area.pressed
        anchors.fill: parent
        color: Theme.cellPressed
    }
    Rectangle {
        visible: cell.hasDividerAtTopOfCell
        width: parent.width
        height: Theme.hairline
        color: Theme.popoverDivider
    }

    Row {
        id: row
        x: cell.enableMargins ? Theme.cellMarginLeft : 0
        width: parent.width - (cell.enableMargins ? Theme.cellMarginLeft + Theme.cellMarginRight : 0)
        height: parent.height
        spacing: Theme.spacingRow

        Image {
            visible: cell.hasImage && !cell.beBlank
            anchors.verticalCenter: parent.verticalCenter
            height: cell.height * 0.7
            width: height
            source: cell.imageSource !== "" ? cell.imageSource : "qrc:/images/popup_menu_icons/placeholder.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - (cell.checked || cell.hasDisclosure ? Theme.cellMarginRight : 0)
            text: cell.text
            color: cell.textColor
            font.pixelSize: Theme.fontLarge
            elide: Text.ElideRight
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            horizontalAlignment: cell.textHorizontalAlignment
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: cell.description !== ""
        anchors.right: parent.right
        anchors.rightMargin: cell.enableMargins ? Theme.cellMarginRight : 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingCellDescription
        text: cell.description
        color: Theme.cellDescription
        font.pixelSize: Theme.fontNormal
    }
    Text {
        textFormat: Text.PlainText
        visible: cell.checked || cell.hasDisclosure
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        text: cell.checked ? "\u2713" : "\u203A"
        color: cell.checked ? Theme.popoverMark : Theme.cellDescription
        font.pixelSize: cell.checked ? Theme.fontCheckMark : Theme.fontDisclosureMark
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: cell.clicked()
    }

    // The keyboard, inside a dialog or alert that moves it among its items:
    // Return, Enter or Space chooses the cell that has it.
    function pressByKey() {
        if (!enabled || !visible)
            return
        KeyHold.pressedByKey(cell)
        clicked()
    }
    Keys.onReturnPressed: if (!event.isAutoRepeat) pressByKey()
    Keys.onEnterPressed: if (!event.isAutoRepeat) pressByKey()
    Keys.onSpacePressed: if (!event.isAutoRepeat) pressByKey()
    onVisibleChanged: if (!visible && activeFocus) focus = false
    FocusFrame { inset: true }
}
