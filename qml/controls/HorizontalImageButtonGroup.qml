import QtQuick 2.15

// A row of picture buttons in one frame; several may be selected.
Rectangle {
    id: group

    property var imageNames: []
    property var selections: []
    property var disableds: []
    property real imageScale: 1
    readonly property int count: imageNames ? imageNames.length : 0

    signal selectedButtonAtIndex(int newIndex)

    height: gButtonHeight
    radius: gButtonHeight / 6
    color: "#DDDDDD"
    border.width: 2
    border.color: "black"

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: group.count
            delegate: Item {
                width: (group.width - 4) / Math.max(1, group.count)
                height: group.height - 4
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
                    width: 1
                    height: parent.height
                    color: "black"
                }
            }
        }
    }
}
