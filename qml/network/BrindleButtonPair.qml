import QtQuick 2.15
import controls 1.0
import theme 1.0

// The two buttons at the foot of a page: back on the left, the step forward
// (selected, dimmed while not enabled) on the right.
Row {
    property alias leftText: l.text
    property alias rightText: r.text
    property alias leftName: l.objectName
    property alias rightName: r.objectName
    property bool rightEnabled: true
    signal leftClicked()
    signal rightClicked()
    width: parent ? parent.width : 300
    spacing: Theme.spacingRow
    StandardButton { id: l; width: (parent.width - parent.spacing) / 2; textScale: 0.75; onClicked: parent.leftClicked() }
    StandardButton {
        id: r
        width: (parent.width - parent.spacing) / 2
        textScale: 0.75
        selected: true
        isDefault: true
        enabled: parent.rightEnabled
        opacity: enabled ? 1 : 0.5
        onClicked: parent.rightClicked()
    }
}
