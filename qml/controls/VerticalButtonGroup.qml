import QtQuick 2.15
import theme 1.0

// A column of standard buttons joined into one shape.
Item {
    id: group

    property var buttonNames: []
    property int selection: 0
    property var disableds: []
    property real textScale: 1
    property bool darkStyle: false
    property color selectedColor: Theme.greenButton
    readonly property real radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
    readonly property int count: buttonNames ? buttonNames.length : 0

    signal selectedButtonAtIndex(int newIndex)

    width: 120
    height: count * WindowValues.gButtonHeight

    Column {
        anchors.fill: parent
        spacing: -group.radius
        Repeater {
            id: buttons
            model: group.count
            delegate: StandardButton {
                objectName: "groupButton_" + group.buttonNames[index]
                readonly property bool edge: index === 0 || index === group.count - 1
                width: group.width
                height: group.count > 0 ? (group.height + group.radius * (group.count - 1)) / group.count : 0
                text: group.buttonNames[index]
                textScale: edge ? group.textScale * (WindowValues.gButtonHeight + 2 * group.radius) / (WindowValues.gButtonHeight + group.radius) : group.textScale
                textDownShift: index === 0 ? -group.radius / 2 : (index === group.count - 1 ? group.radius / 2 : 0)
                darkStyle: group.darkStyle
                selectedColor: group.selectedColor
                selected: index === group.selection
                enabled: group.disableds.indexOf(index) < 0
                z: selected ? 1 : 0
                drawsFocusFrame: false
                onClicked: group.selectedButtonAtIndex(index)
            }
        }
    }
    // The frame of the button with the keyboard, over the whole column: the
    // selected button lies over its neighbours' ends, and a button's own
    // frame would lose a side under it.
    FocusFrame {
        z: 3
        targetRadius: group.radius
        target: {
            for (var i = 0; i < buttons.count; ++i) {
                var button = buttons.itemAt(i)
                if (button && button.activeFocus)
                    return button
            }
            return null
        }
    }
}
