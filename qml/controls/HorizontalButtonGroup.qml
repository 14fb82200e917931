import QtQuick 2.15
import theme 1.0

// A row of standard buttons joined into one shape. The group never changes
// its own selection: its user sets selection in answer to the signal.
Item {
    id: group

    property var buttonNames: []
    property int selection: 0
    property real textScale: 1
    property bool darkStyle: false
    property bool vintageStyle: false
    property color vintageUnselectedUnpressedColor: Theme.undefinedColour
    property bool disableNameReset: false
    readonly property real radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
    readonly property int count: buttonNames ? buttonNames.length : 0

    signal selectedButtonAtIndex(int newIndex)

    height: WindowValues.gButtonHeight
    width: 240

    // A shrunk list selects its first button. An empty one (a view not yet
    // given its mixer) leaves the selection alone: the assignment would cut
    // the user's binding for good.
    onButtonNamesChanged: {
        var length = buttonNames ? buttonNames.length : 0
        if (!disableNameReset && length > 0 && selection >= length)
            selection = 0
    }

    Row {
        anchors.fill: parent
        spacing: -group.radius
        Repeater {
            id: buttons
            model: group.count
            delegate: StandardButton {
                id: b
                objectName: "groupButton_" + group.buttonNames[index]
                readonly property bool first: index === 0
                readonly property bool last: index === group.count - 1
                width: group.count > 0 ? (group.width + group.radius * (group.count - 1)) / group.count : 0
                height: group.height
                text: group.buttonNames[index]
                textScale: group.textScale
                darkStyle: group.darkStyle
                vintageStyle: group.vintageStyle
                unselectedColor: (group.vintageStyle && !Qt.colorEqual(group.vintageUnselectedUnpressedColor, Theme.undefinedColour))
                                 ? group.vintageUnselectedUnpressedColor
                                 : (vintageStyle ? Theme.buttonFaceVintage : (darkStyle ? Theme.buttonFaceDark : Theme.buttonFace))
                selected: index === group.selection
                textRightShift: first ? -group.radius / 2 : (last ? group.radius / 2 : 0)
                z: selected ? 1 : 0
                drawsFocusFrame: false
                onClicked: group.selectedButtonAtIndex(index)
            }
        }
    }
    // The frame of the button with the keyboard, over the whole row: the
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
    // Thin separators between neighbours, each in the middle of the right
    // one's left edge, so that each join shows one line: apart from that
    // edge, a gap of under a screen pixel showed or not by where it fell.
    // The selected button lies over its right neighbour: no separator there.
    Repeater {
        model: Math.max(0, group.count - 1)
        delegate: Rectangle {
            z: 2
            visible: index !== group.selection
            width: Theme.hairline
            height: group.height - 2 * Theme.borderNormal
            y: Theme.borderNormal
            color: Theme.buttonBorder
            x: (index + 1) * ((group.width + group.radius * (group.count - 1)) / group.count - group.radius)
               + (Theme.borderNormal - width) / 2
        }
    }
}
