import QtQuick 2.15
import theme 1.0

// The colour page of the channel menu: the palette in four columns and
// "None". A choice sets the strip's colour (the left channel's for a
// linked pair) and closes the menu.
Item {
    id: picker
    objectName: "channelColorPicker"

    readonly property var channel: channelPopover.pictureChannel
    readonly property var colourParameter: channel ? channel.colorIndexParameter() : null
    readonly property int current: colourParameter ? colourParameter.value : -1
    readonly property int columns: 4
    readonly property real cell: (width - (columns + 1) * Theme.spacingNormal) / columns

    width: channelPopover.popoverWidth
    height: grid.height + noneCell.height + 3 * Theme.spacingNormal

    function choose(index) {
        if (colourParameter)
            colourParameter.value = index
        channelPopover.close()
    }

    Grid {
        id: grid
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        columns: picker.columns
        spacing: Theme.spacingNormal
        Repeater {
            model: _orvColors.numberOfColors()
            Rectangle {
                objectName: "colourCell" + index
                width: picker.cell
                height: picker.cell * 0.6
                radius: Theme.radiusNormal
                color: _orvColors.colorAtIndex(index)
                border.width: picker.current === index ? Theme.colourPickerSelectedBorder : Theme.hairline
                border.color: picker.current === index ? Theme.ink : Theme.separatorDark
                MouseArea { anchors.fill: parent; onClicked: picker.choose(index) }
            }
        }
    }
    Rectangle {
        id: noneCell
        objectName: "colourCellNone"
        x: Theme.spacingNormal
        anchors.top: grid.bottom
        anchors.topMargin: Theme.spacingNormal
        width: picker.width - 2 * Theme.spacingNormal
        height: 34
        radius: Theme.radiusNormal
        color: Theme.quickAssignNone
        border.width: picker.current === -1 ? Theme.colourPickerSelectedBorder : Theme.hairline
        border.color: picker.current === -1 ? Theme.ink : Theme.separatorDark
        Text {
            anchors.centerIn: parent
            text: "None"
            font.pixelSize: Theme.fontLarge
            color: Theme.ink
        }
        MouseArea { anchors.fill: parent; onClicked: picker.choose(-1) }
    }
}
