import QtQuick 2.15
import theme 1.0

// A row of picture buttons in one frame; several may be selected.
Rectangle {
    id: group

    property var imageNames: []
    property var selections: []
    property var disableds: []
    property real imageScale: 1
    readonly property int count: imageNames ? imageNames.length : 0

    signal selectedButtonAtIndex(int newIndex)

    height: WindowValues.gButtonHeight
    radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
    color: Theme.buttonFace
    border.width: Theme.borderNormal
    border.color: Theme.buttonBorder

    Row {
        anchors.fill: parent
        anchors.margins: Theme.borderNormal
        Repeater {
            model: group.count
            delegate: Item {
                width: (group.width - 2 * Theme.borderNormal) / Math.max(1, group.count)
                height: group.height - 2 * Theme.borderNormal
                IconButton {
                    anchors.fill: parent
                    iconPrefix: group.imageNames[index]
                    iconSuffix: ".png"
                    imageScale: group.imageScale
                    enabled: group.disableds.indexOf(index) < 0
                    selected: enabled && group.selections.indexOf(index) >= 0
                    onClicked: group.selectedButtonAtIndex(index)
                }
                Rectangle {
                    visible: index > 0
                    width: Theme.hairline
                    height: parent.height
                    color: Theme.buttonBorder
                }
            }
        }
    }
}
