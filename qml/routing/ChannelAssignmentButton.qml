import QtQuick 2.15
import OrvEnums 1.0
import mixer 1.0
import theme 1.0

// An assignment button of the routing and group views: lit in the colour
// of what it assigns to (red for a mute group, green for a view group, the
// master's colour otherwise, "#4A4A4A" for the main output and for a master
// without colour or in white). It names the master, or with showsChannel
// the channel: its name, with its number in the corner once the user named
// it. A linked pair shows once, as its left channel, twice as wide.
AssignChannelButton {
    id: button

    property bool showsChannel: false
    // The width of one channel; a linked pair takes two and the gap.
    property real unitWidth: 76
    property real gap: Theme.spacingSmall

    readonly property var shownChannel: showsChannel ? channel : masterChannel
    readonly property bool named: shownChannel !== null && shownChannel.explicitUserName !== ""
    readonly property bool wide: showsChannel && channel !== null && channel.isLinked

    objectName: "assign_" + (channel ? channel.unlinkedShortName() : "") + "_" + (masterChannel ? masterChannel.unlinkedShortName() : "")
    labelIsChannel: showsChannel
    // Light while unassigned, so that every master colour (the main
    // output's dark grey too) stands out when assigned.
    darkStyle: false
    width: wide ? 2 * unitWidth + gap : unitWidth
    height: WindowValues.gButtonHeight + Theme.spacingSmall
    textScale: 0.6
    text: {
        if (!shownChannel)
            return ""
        if (!showsChannel)
            return shownChannel.isLinked ? shownChannel.unlinkedShortName() : shownChannel.shortName
        return shownChannel.name
    }

    function colourOf(master) {
        if (!master)
            return Theme.mainOutputAssign
        if (master.type === OrvEnums.ORVCHANNEL_MUTEGROUP)
            return Theme.muteGroupOn
        if (master.type === OrvEnums.ORVCHANNEL_VIEWGROUP)
            return Theme.viewGroupOn
        if (master.isMainout())
            return Theme.mainOutputAssign
        var index = master.colorIndexParameter()
        // 16 is white: no colour to light a button with.
        if (!index || index.value === -1 || index.value === 16)
            return Theme.mainOutputAssign
        return master.getBackgroundColor()
    }
    selectedColor: colourOf(masterChannel)

    // The channel's number in the corner once the user named it.
    Text {
        textFormat: Text.PlainText
        visible: button.showsChannel && button.named
        x: Theme.spacingSmall
        y: Theme.spacingTiny
        text: button.channel ? button.channel.shortName : ""
        color: button.selected ? button.selectedTextColor : button.unselectedTextColor
        opacity: 0.7
        font.pixelSize: Theme.fontTiny
    }
}
