import QtQuick 2.15
import theme 1.0

// The built-in icons, four to a row, as a page of the channel, preset or
// show menu. Where a pick goes is decided when the page is made: the channel
// popover while it is shown (the preset it hosts when it hosts the preset
// pages), else the preset popover while it is shown, else the show menu.
Grid {
    id: picker
    objectName: "iconPicker"

    // "channel", "preset" or "show", and the objects, fixed at creation.
    property string target: ""
    property var preset: null
    property var channel: null
    property var show: null
    Component.onCompleted: {
        if (channelPopover.shown)
            target = presetPopover.delegateToChannelPopover ? "preset" : "channel"
        else
            target = presetPopover.shown ? "preset" : "show"
        preset = presetPopover.preset
        channel = channelPopover.channel !== undefined ? channelPopover.channel : null
        show = showsButtonPopover.show
    }

    readonly property real cell: width / columns

    width: parent ? parent.width : 260
    columns: 4

    function pick(i) {
        if (target === "preset") {
            if (preset)
                preset.setImageToIcon(_icons.iconAtIndex(i))
            // Closing one popover may take this page with it.
            var popovers = [presetPopover, channelPopover]
            popovers[0].shown = false
            popovers[1].shown = false
        } else if (target === "channel") {
            var strip = channel && channel.isLinked ? channel.leftChannel() : channel
            var parameter = strip ? strip.imageIndexParameter() : null
            if (parameter)
                parameter.value = i + _icons.firstIconIndex()
            channelPopover.shown = false
        } else {
            if (show)
                show.setShowImageToIconAtIndex(i)
            showsButtonPopover.shown = false
        }
    }

    Repeater {
        model: _icons.icons
        delegate: Item {
            objectName: "icon_" + index
            width: picker.cell
            height: picker.cell
            Rectangle {
                anchors.fill: parent
                anchors.margins: Theme.spacingTiny
                radius: Theme.radiusNormal
                color: area.pressed ? Theme.buttonFace : Theme.transparent
            }
            Image {
                objectName: "iconPicture"
                anchors.fill: parent
                anchors.margins: picker.cell * 0.16
                source: Theme.tinted(modelData, Theme.iconTint)
                sourceSize: Qt.size(96, 96)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            MouseArea {
                id: area
                anchors.fill: parent
                onClicked: picker.pick(index)
            }
        }
    }
}
