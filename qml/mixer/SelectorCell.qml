import QtQuick 2.15
import theme 1.0

// One choice of a selector: lit while selected, lighter while the finger
// is over it; a tap (or a release over it after a drag) chooses it.
Rectangle {
    id: cell

    readonly property bool isSelectorCell: true
    property string text: ""
    property string detail: ""
    property bool selected: false
    property bool checkMark: false
    property color selectedColor: Theme.selectionCellOn
    property var owner: null
    readonly property bool hovered: owner !== null && owner.hoverCell === cell

    signal chosen()

    height: 36
    radius: Theme.radiusNormal
    color: selected ? selectedColor : (hovered || area.pressed) ? Theme.selectorCellHover : Theme.selectorCell
    border.width: hovered ? Theme.borderNormal : Theme.hairline
    border.color: hovered ? Theme.highlight : Theme.selectorPanelBorder
    opacity: enabled ? 1 : 0.4

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: cell.text + (cell.checkMark ? "  \u2713" : "")
            color: cell.selected ? _tolvanUtils.optimumTextColor(cell.selectedColor) : Theme.selectionCellText
            font.pixelSize: Theme.fontMedium
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            visible: cell.detail !== ""
            width: parent.width
            text: cell.detail
            color: cell.selected ? _tolvanUtils.optimumTextColor(cell.selectedColor) : Theme.stripBoxMuted
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: cell.chosen()
    }
}
